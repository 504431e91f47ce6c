/*
 * Builds the choice lists of the data-entry forms from the reference tables, one query each
 * through PrimeiraColuna, which walks the result set and keeps its first column as text. A few
 * lists are then reformatted in memory: codes brought to a fixed number of digits, or
 * one-character codes given a leading zero. The two existence checks stop at the first row the
 * database returns.
 */
#include "domain/ListasCadastro.h"

#include "base/Texto.h"
#include "domain/ChaveVinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

// The first column of every row of the query.
std::vector<std::string> PrimeiraColuna(TIbxUtils& sessao, const std::string& sql) {
  std::vector<std::string> r;
  auto c = sessao.AbrirConsulta(sql);
  // size_t{0} picks the by-position overload of Campo, because a bare 0 could also be read as a
  // null pointer for the by-name one. An empty table gives an empty vector.
  for (c->Primeiro(); !c->Fim(); c->Proximo()) r.push_back(c->Campo(size_t{0}).AsString());
  return r;
}

// "code - description" by a numeric code keyed by two characters: "1 - ..."
// becomes "01 - ...".
std::vector<std::string> CodigoDuasCasas(TIbxUtils& sessao, const std::string& codigo, const std::string& descricao,
                                         const std::string& tabela) {
  // The text is joined in SQL, so ORDER BY still sorts on the code column itself.
  auto r = PrimeiraColuna(sessao,
                          "SELECT " + codigo + " || ' - ' || " + descricao + " FROM " + tabela + " ORDER BY " + codigo);
  // A space at position 1 means a one-character code, so "1 - ..." becomes "01 - ...". "10 - ..."
  // (space at 2) and an empty text (no space at all) stay as read.
  for (auto& c : r)
    if (c.find(' ') == 1) c = "0" + c;
  return r;
}

}  // namespace

std::vector<std::string> TListasCadastro::Ufs(TIbxUtils& sessao) {
  return PrimeiraColuna(sessao, "SELECT SG_UF FROM ZQMTBT08_UNIDADE_FEDERACAO ORDER BY 1");
}

std::vector<std::string> TListasCadastro::Cnaes(TIbxUtils& sessao) {
  auto r = PrimeiraColuna(sessao, "SELECT NU_IBGE FROM ZQMTBT03_ATIVIDADE_CNAE_NIVEL_5 ORDER BY 1");
  // Separators are dropped and the digits brought to 7 with CompletarZeros, whatever form the
  // column holds.
  for (auto& c : r) c = TUtilitarios::CompletarZeros(TUtilitarios::ApenasDigitos(c), 7);
  return r;
}

std::vector<std::string> TListasCadastro::Fpas(TIbxUtils& sessao) {
  return PrimeiraColuna(sessao, "SELECT NU_INSS FROM ZQMTBT01_FPAS ORDER BY 1");
}

std::vector<std::string> TListasCadastro::OpcoesSimples(TIbxUtils& sessao) {
  // The number is cast to text and trimmed so it can be concatenated, while the order stays
  // numeric on NU_SIMPLES rather than on the joined text.
  return PrimeiraColuna(sessao,
                        "SELECT TRIM(CAST(NU_SIMPLES AS CHAR(5))) || ' - ' || DE_SIMPLES FROM "
                        "ZQMTBT02_TIPO_OPCAO_SIMPLES ORDER BY NU_SIMPLES");
}

std::vector<std::string> TListasCadastro::Categorias(TIbxUtils& sessao) {
  return CodigoDuasCasas(sessao, "NU_CATEGORIA", "DE_CATEGORIA", "ZQMTBT04_CATEGORIA_EMPREGADO");
}

std::vector<std::string> TListasCadastro::GrausInstrucao(TIbxUtils& sessao) {
  return CodigoDuasCasas(sessao, "NU_GRAU_INSTRUCAO", "DE_GRAU_INSTRUCAO", "ZQMTBT09_TIPO_GRAU_INSTRUCAO");
}

std::vector<std::string> TListasCadastro::Cbos(TIbxUtils& sessao) {
  auto r = PrimeiraColuna(sessao, "SELECT CO_CBO FROM ZQMTBT05_OCUPACAO_NIVEL_4 ORDER BY 1");
  for (auto& c : r) c = TUtilitarios::CompletarZeros(TUtilitarios::ApenasDigitos(c), 6);
  return r;
}

std::vector<std::string> TListasCadastro::Movimentacoes(TIbxUtils& sessao) {
  // ORDER BY 1 sorts on the joined text, which starts with the trimmed code. "I6" is only left out
  // of the list, not out of the table.
  return PrimeiraColuna(sessao,
                        "SELECT TRIM(CO_MOVIMENTACAO) || ' - ' || DE_MOVIMENTACAO FROM ZQMTBT07_TIPO_MOVIMENTACAO "
                        "WHERE CO_MOVIMENTACAO <> 'I6' ORDER BY 1");
}

std::vector<std::string> TListasCadastro::Saques(TIbxUtils& sessao) {
  return PrimeiraColuna(sessao, "SELECT TRIM(CO_SAQUE) || '- ' || DE_SAQUE FROM ZQMTBT06_MOTIVO_SAQUE ORDER BY 1");
}

std::vector<std::string> TListasCadastro::Consignatarias(TIbxUtils& sessao) {
  return PrimeiraColuna(sessao,
                        "SELECT CO_INSTITUICAO_CNSGTRA || ' - ' || DE_INSTITUICAO_CNSGTRA FROM "
                        "ZQMTBT24_INSTITUICAO_CNSGTRA ORDER BY 1");
}

bool TListasCadastro::ExisteEmpresa(TIbxUtils& sessao) {
  // FIRST 1 stops the query at one row; only emptiness is read.
  return !sessao.AbrirConsulta("SELECT FIRST 1 NU_INSCRICAO FROM ZQMTBG02_EMPRESA")->Vazio();
}

bool TListasCadastro::ExisteVinculo(TIbxUtils& sessao, const TChaveVinculo& chave) {
  return !sessao.AbrirConsulta("SELECT FIRST 1 NU_PIS FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao())
              ->Vazio();
}

}  // namespace tuvo
