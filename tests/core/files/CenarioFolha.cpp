/*
 * Builds payroll import scenarios for tests. A generated valid file from FolhaBase is edited with
 * Trocar and Complemento, written by GravarFolha and imported by ImportarFolha, which then reads
 * back the stored inconsistencies. PrepararEdicaoFolha must run first on the test database so that
 * the March 2024 edition's collection dates and index rows exist. Codigos reduces the
 * inconsistencies it reads to number@line strings.
 */
#include "core/files/CenarioFolha.h"

#include <fstream>

#include "amostras/GeradorFolha.h"
#include "base/Texto.h"
#include "files/ArqFolha.h"
#include "persistence/Utilitarios.h"
#include "support/EdicaoTeste.h"

namespace tuvo::teste {

namespace {
using A = TArquivo;
}

TDataHora EditalFolha() { return datas::CodificarData(2024, 3, 1); }

void PrepararEdicaoFolha(TBancoTeste& db) {
  std::vector<TDataHora> dias;
  auto uteis = db.Sessao().AbrirConsulta(
      "SELECT DT_UTIL FROM ZQMTBT15_DIA_UTIL WHERE DT_UTIL BETWEEN '2024-03-10' AND '2024-04-09' ORDER BY 1");
  // The dates come from the business-day table, so the list holds whatever rows it has in that
  // range, in date order.
  for (uteis->Primeiro(); !uteis->Fim(); uteis->Proximo()) dias.push_back(uteis->Campo("DT_UTIL").AsData());
  InserirProrata(db, EditalFolha(), dias);
  InserirSimplificado(db, EditalFolha(), datas::CodificarData(2010, 1, 1), EditalFolha(), 0.1);
}

std::vector<std::string> FolhaBase(int empresas, int trabalhadores, uint64_t semente, bool complementos) {
  TOpcoesFolha o;
  o.empresas = empresas;
  o.trabalhadores = trabalhadores;
  o.anoEdital = 2024;
  o.mesEdital = 3;
  o.semente = semente;
  o.complementos = complementos;
  return TGeradorFolha::Gerar(o).linhas;
}

std::string Trocar(std::string linha, int posicao, const std::string& texto) {
  // A short line is padded with spaces first: "ABC" with position 5 and "XY" needs 6 characters,
  // becomes "ABC   " and then "ABC XY".
  if (linha.size() < static_cast<size_t>(posicao - 1) + texto.size())
    linha.resize(static_cast<size_t>(posicao - 1) + texto.size(), ' ');
  return linha.replace(static_cast<size_t>(posicao - 1), texto.size(), texto);
}

std::string Complemento(const std::string& linha40, int numero,
                        const std::vector<std::pair<std::string, double>>& pares) {
  // The record code is 42 plus numero, so numero 1 gives "43". The worker line's key and a later
  // block are copied, with zeros between them.
  std::string r =
      std::to_string(42 + numero) + linha40.substr(2, 15) + "0" + std::string(14, '0') + linha40.substr(32, 21);
  // There are always 14 slots: missing pairs become 21 zeros, and pairs past the fourteenth are
  // ignored.
  for (size_t i = 0; i < 14; ++i)
    r += i < pares.size() ? pares[i].first + A::EscreverValor(pares[i].second) : std::string(21, '0');
  return r + std::string(12, ' ') + "*";
}

std::string GravarFolha(const std::vector<std::string>& linhas, const std::string& nome) {
  const auto arquivo = PastaTeste(NomeTesteAtual() + "_arquivo") / nome;
  // Binary mode keeps the CR LF written below from being translated.
  std::ofstream saida(arquivo, std::ios::binary);
  for (const auto& l : linhas) saida << l << "\r\n";
  return arquivo.string();
}

std::vector<TInconsistenciaLida> InconsistenciasFolha(TBancoTeste& db) {
  std::vector<TInconsistenciaLida> r;
  auto q = db.Sessao().AbrirConsulta(
      "SELECT NU_MENSAGEM, NU_LINHA_ERRO, CO_REGISTRO, DE_CONTEUDO_CAMPO FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO "
      "WHERE NU_ARQUIVO = 1 ORDER BY NU_INCONSISTENCIA");
  for (q->Primeiro(); !q->Fim(); q->Proximo())
    r.push_back({q->Campo("NU_MENSAGEM").AsInteger(), q->Campo("NU_LINHA_ERRO").AsInteger(),
                 q->Campo("CO_REGISTRO").AsString(), texto::ApararDireita(q->Campo("DE_CONTEUDO_CAMPO").AsString())});
  return r;
}

std::vector<TInconsistenciaLida> ImportarFolha(TBancoTeste& db, const std::vector<std::string>& linhas,
                                               bool* importou) {
  TArqFolha arquivo(db.Sessao());
  arquivo.NomeArquivo = GravarFolha(linhas);
  const bool ok = arquivo.Importar();
  // The success flag is optional, and the inconsistencies are read whether or not the import
  // succeeded.
  if (importou) *importou = ok;
  return InconsistenciasFolha(db);
}

std::vector<std::string> Codigos(const std::vector<TInconsistenciaLida>& lidas) {
  std::vector<std::string> r;
  for (const auto& i : lidas) r.push_back(std::to_string(i.numero) + "@" + std::to_string(i.linha));
  return r;
}

}  // namespace tuvo::teste
