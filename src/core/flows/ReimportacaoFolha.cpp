#include "ReimportacaoFolha.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <tuple>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "persistence/IbxUtils.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

// Employer type and inscription, PIS, category and admission as DDMMYYYY ("" none).
using TChave = std::tuple<int, int64_t, int64_t, int, std::string>;

// The import refuses larger files before reading a byte of them.
constexpr std::uintmax_t kLimiteArquivo = std::uintmax_t{512} << 20;
// Longer than any record of the layout: the rest of such a line is skipped.
constexpr std::streamsize kLinhaMaxima = 4096;

bool Digitos(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int64_t Numero(std::string_view s) {
  int64_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// The key of a "40" record (1-based positions: type 3, inscription 4-17, PIS
// 33-43, admission 44-51 as DDMMYYYY, category 52-53); false when it names none.
bool ChaveRegistro(std::string_view linha, TChave& chave) {
  if (linha.size() < 53 || linha.substr(0, 2) != "40") return false;
  const auto tipo = linha.substr(2, 1), inscricao = linha.substr(3, 14), pis = linha.substr(32, 11),
             admissao = linha.substr(43, 8), categoria = linha.substr(51, 2);
  if (!Digitos(tipo) || !Digitos(inscricao) || !Digitos(pis) || !Digitos(categoria)) return false;
  std::string dia;
  if (admissao.find_first_not_of("0 ") != std::string_view::npos) {
    if (!Digitos(admissao)) return false;
    dia = std::string(admissao);
  }
  chave = {static_cast<int>(Numero(tipo)), Numero(inscricao), Numero(pis), static_cast<int>(Numero(categoria)), dia};
  return true;
}

}  // namespace

int TReimportacaoFolha::VinculosQueVoltam(TIbxUtils& sessao, const std::filesystem::path& arquivo) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(arquivo, ec)) return 0;
  const auto tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec || tamanho > kLimiteArquivo) return 0;

  // The closed links are few next to a file's: they are read once, the file's
  // records looked up among them.
  std::set<TChave> encerrados;
  auto r = sessao.AbrirConsulta(
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM "
      "ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO IN (2, 3)");
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const TChaveVinculo c = TChaveVinculo::DaLinha(*r);
    encerrados.emplace(c.TipoInscricao, c.Inscricao, c.Pis, c.Categoria,
                       c.TemAdmissao() ? datas::Formatar("ddmmyyyy", c.DataAdmissao()) : std::string());
  }
  if (encerrados.empty()) return 0;

  std::ifstream entrada(arquivo, std::ios::binary);
  std::set<TChave> achados;  // a link named twice counts once
  char buffer[kLinhaMaxima];
  while (entrada) {
    entrada.getline(buffer, kLinhaMaxima);
    if (entrada.fail() && !entrada.eof()) {
      // A line longer than the buffer: no record; skip what is left of it.
      entrada.clear();
      entrada.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      continue;
    }
    TChave chave;
    if (ChaveRegistro(std::string_view(buffer), chave) && encerrados.count(chave)) achados.insert(chave);
  }
  return static_cast<int>(achados.size());
}

std::string TReimportacaoFolha::Pergunta(int quantos) {
  const std::string vinculos =
      quantos == 1 ? "1 vínculo com movimento fechado ou guia processada volta"
                   : std::to_string(quantos) + " vínculos com movimento fechado ou guia processada voltam";
  return "Este arquivo já foi importado: " + vinculos +
         " a \"não participante\". As guias já geradas permanecem. Confirma a importação?";
}

bool TReimportacaoFolha::Confirmar(TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                   const std::filesystem::path& arquivo) {
  const int quantos = VinculosQueVoltam(sessao, arquivo);
  if (quantos == 0) return true;
  return mensageiro.Exibir(ui::PerguntaSimNao(Pergunta(quantos), ui::BotaoNao)) == ui::ResultadoSim;
}

}  // namespace tuvo
