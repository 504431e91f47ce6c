/*
 * Builds the INSERT statements and the list of report cases that the report tests run. Inserir
 * walks a table's columns as the database lists them. For each column it writes either the case's
 * fixed literal or a value of the chosen hostility from ValorHostil. Each case pairs the rows its
 * report needs with a lambda that builds the report over the session and yields it only when the
 * report says it is ready. The fixed key values are shared constants, so rows of different tables
 * point at one another.
 */
#include "reports/CasosRelatorio.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Empresa.h"
#include "persistence/Utilitarios.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelAlteracaoCadastral.h"
#include "reports/RelArquivosEnviados.h"
#include "reports/RelEmpresas.h"
#include "reports/RelGuiaTotalizadora.h"
#include "reports/RelInconsistencia.h"
#include "reports/RelInconsistenciaFechamento.h"
#include "reports/RelOcorrenciaChaveIdentificacao.h"
#include "reports/RelOcorrenciaSaldo.h"
#include "reports/RelSaldoEmpresa.h"
#include "reports/RelSaldoTrabalhador.h"
#include "reports/RelTrabalhadores.h"
#include "support/ColunasTabela.h"

namespace tuvo::teste {

using U = TUtilitarios;

namespace {

// Repeats the pattern and cuts the result to the asked length, capped at 500; "MOTIVO: " (8
// characters) with length 20 gives two whole copies and "MOTI".
std::string Repetir(const std::string& padrao, int comprimento) {
  std::string r;
  const size_t n = static_cast<size_t>(std::min(comprimento, 500));
  while (r.size() < n) r += padrao;
  return r.substr(0, n);
}

// The SQL literal of the hostility for a column of that type.
std::string ValorHostil(const TColunaTabela& c, Hostil h) {
  const bool texto = c.tipo == 14 || c.tipo == 37;
  const bool inteiro = c.tipo == 7 || c.tipo == 8 || c.tipo == 16;
  const bool data = c.tipo == 12;
  const bool momento = c.tipo == 35;
  // An optional column gets NULL whatever its type; a required one goes on to its type's value for
  // Nulos below: '' for text, 0 for numbers, 1900-01-01 for dates.
  if (h == Hostil::Nulos && !c.obrigatoria) return "NULL";
  if (texto) {
    switch (h) {
      case Hostil::Nulos:
        return "''";
      case Hostil::TextosLongos:
        return U::SQLTexto(Repetir("W", c.tamanho));
      case Hostil::MotivoRepetido:
        return U::SQLTexto(Repetir("MOTIVO: ", c.tamanho));
      case Hostil::NaoDigitos:
        return U::SQLTexto(Repetir("9X-8/7.A ", c.tamanho));
      case Hostil::Curtos:
        return "'1'";
    }
  }
  // The highest value is the TextosLongos hostility and its negative the MotivoRepetido one, so
  // each text extreme is paired with a numeric extreme.
  if (inteiro) {
    // The widest amounts both ways; a NUMERIC(18,2) holds 16 digits and cents.
    const std::string maximo = c.tipo == 7    ? "32767"
                               : c.tipo == 8  ? "2147483647"
                               : c.escala > 0 ? "9999999999999999.99"
                                              : "999999999999999999";
    switch (h) {
      case Hostil::TextosLongos:
        return maximo;
      case Hostil::MotivoRepetido:
        return "-" + maximo;
      case Hostil::NaoDigitos:
        return "-1";
      case Hostil::Nulos:
      case Hostil::Curtos:
        return "0";
    }
  }
  // Dates take the two ends of the range for TextosLongos and MotivoRepetido; a timestamp column
  // gets the same day with 23:59:59, e.g. '9999-12-31 23:59:59'.
  if (data || momento) {
    const char* dia = h == Hostil::TextosLongos     ? "9999-12-31"
                      : h == Hostil::MotivoRepetido ? "0001-01-01"
                      : h == Hostil::NaoDigitos     ? "1899-12-30"
                                                    : "1900-01-01";
    return std::string("'") + dia + (momento ? " 23:59:59" : "") + "'";
  }
  // Columns of any other type code get 0, or NULL under Nulos.
  return h == Hostil::Nulos ? "NULL" : "0";
}

}  // namespace

// Names every column of the table in the order ColunasDaTabela returns them, and a fixed entry
// wins over the hostile value. A fixed name that is not a column of the table is never used. Fixed
// values are pasted verbatim, so texts among them must already be quoted, as "'E'" is.
std::string Inserir(TIbxUtils& sessao, const TLinhaFixa& l, Hostil h) {
  std::string nomes, valores;
  for (const auto& c : ColunasDaTabela(sessao, l.tabela)) {
    const auto fixo = l.fixos.find(c.nome);
    nomes += (nomes.empty() ? "" : ", ") + c.nome;
    valores += (valores.empty() ? "" : ", ") + (fixo != l.fixos.end() ? fixo->second : ValorHostil(c, h));
  }
  return "INSERT INTO " + l.tabela + " (" + nomes + ") VALUES (" + valores + ")";
}

// ------------------------------------------------------------- the reports

namespace {

const std::string kCnpj = "11222333000181";
const std::string kPis = "12345678919";
const std::string kAdmissao = "'2010-01-04'";
const std::string kArquivo = "'202403011030150001234567890123'";
// Computed once at start-up; the Guide and Receipt cases store it as CO_BARRAS and ask their
// reports for the same value, so the rows and the request match.
const std::string kLinha = U::LinhaDigitavel(
    U::CodigoBarrasGuia(11222333000181, datas::CodificarData(2024, 3, 15), 1234.56, datas::CodificarData(2024, 3, 1)));

// Hands back the built report only when Montar returned Pronto; any other status becomes nullopt,
// which the tests report as nothing listed. The report is moved out of rel, so rel must not be
// read afterwards.
template <class R>
std::optional<TRelatorio> SePronto(SituacaoRelatorio s, R& rel) {
  if (s != SituacaoRelatorio::Pronto) return std::nullopt;
  return std::move(rel.Relatorio());
}

// NU_TIPO_INSO_EMPRA 1 with kCnpj is the key that the link, account and change rows also carry, so
// those rows join to this company.
TLinhaFixa Empresa() {
  return {"ZQMTBG02_EMPRESA", {{"NU_TIPO_INSO_EMPRA", "1"}, {"NU_INSCRICAO", kCnpj}, {"IC_ESTADO_EMPRESA", "'E'"}}};
}
// The responsible company, whose data every listing's heading prints.
TLinhaFixa Responsavel() {
  return {"ZQMTBG02_EMPRESA",
          {{"NU_TIPO_INSO_EMPRA", "2"}, {"NU_INSCRICAO", "1234567890"}, {"IC_ESTADO_EMPRESA", "'R'"}}};
}
TLinhaFixa Empregado() { return {"ZQMTBG03_EMPREGADO", {{"NU_PIS", kPis}}}; }
// Its key columns match Conta's one for one, including the date 2010-01-04 that WorkerBalance
// encodes again to load the account.
TLinhaFixa Vinculo() {
  return {"ZQMTBG04_VINCULO_EMPREGATICIO",
          {{"NU_TIPO_INSO_EMPRA", "1"},
           {"NU_INSCRICAO", kCnpj},
           {"NU_PIS", kPis},
           {"NU_CATEGORIA", "1"},
           {"DT_ADMISSAO_VINCULO", kAdmissao},
           {"IC_ESTADO_MOVIMENTO", "0"}}};
}
// situacaoConta is the one column that differs between cases: CompanyBalance and WorkerBalance
// pass "1", BalanceOccurrences "2".
TLinhaFixa Conta(const std::string& situacaoConta) {
  return {"ZQMTBG10_CONTA_EMPREGADO_VELK",
          {{"NU_TIPO_INSO_EMPRA", "1"},
           {"NU_INSCRICAO", kCnpj},
           {"NU_PIS", kPis},
           {"NU_CATEGORIA", "1"},
           {"DT_ADMISSAO_VINCULO", kAdmissao},
           {"NU_SITUACAO_CONTA_EMPRESA", "0"},
           {"NU_SITUACAO_CONTA_EMPREGADO", situacaoConta}}};
}
// The same code goes in the total guide row and in one individual row for kPis; the code is quoted
// here, so callers pass it bare.
std::vector<TLinhaFixa> Guias(const std::string& codigo) {
  return {{"ZQMTBG08_GUIA_TOTALIZADORA", {{"CO_BARRAS", U::SQLTexto(codigo)}}},
          {"ZQMTBG09_GUIA_INDIVIDUAL", {{"CO_BARRAS", U::SQLTexto(codigo)}, {"NU_PIS_GUIA", kPis}}}};
}
// Four rows numbered 1 to 4, each with its own message code; tipo is the same number the matching
// Montar receives.
std::vector<TLinhaFixa> Inconsistencias(int tipo) {
  std::vector<TLinhaFixa> r;
  int n = 0;
  for (const char* mensagem : {"372", "201", "93", "109"})
    r.push_back({"ZQMTBG18_INCONSISTENCIA_ARQUIVO",
                 {{"NU_INCONSISTENCIA", std::to_string(++n)},
                  {"NU_ARQUIVO", std::to_string(tipo)},
                  {"NU_MENSAGEM", mensagem}}});
  return r;
}
// The company and worker sending rows share one key map; MontarArquivoEnviado asks for this
// identifier, written without the quotes kArquivo carries.
std::vector<TLinhaFixa> ArquivoEnviado(int tipo) {
  const std::map<std::string, std::string> chave = {
      {"NU_IDENTIFICADOR_ARQUIVO", kArquivo}, {"NU_TIPO_INSCRICAO_ENVIO", "1"}, {"NU_INSCRICAO_ENVIO", kCnpj}};
  return {{"ZQMTBG13_ARQUIVO", {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo}, {"NU_ARQUIVO", std::to_string(tipo)}}},
          {"ZQMTBG15_ENVIO_EMPRESA", chave},
          {"ZQMTBG16_ENVIO_EMPREGADO", chave}};
}

TMontagem MontarInconsistencias(int tipo) {
  return [tipo](TIbxUtils& s, const TEmissao& e) {
    TRelInconsistencia rel(s);
    return SePronto(rel.Montar(tipo, e), rel);
  };
}
TMontagem MontarArquivoEnviado() {
  return [](TIbxUtils& s, const TEmissao& e) {
    TRelArquivosEnviados rel(s);
    return SePronto(rel.Montar("202403011030150001234567890123", {}, std::nullopt, e), rel);
  };
}

// The tests pick a case by its position here and build test names from nome, so each nome must
// stay unique.
std::vector<TCasoRelatorio> Casos() {
  // Shared by the two guide cases; the second passes a code that CodigoBarrasGuia did not compute
  // and still requires a listing.
  auto guia = [](const std::string& codigo) {
    return [codigo](TIbxUtils& s, const TEmissao& e) {
      TRelGuiaTotalizadora rel(s);
      return SePronto(rel.Montar(rel.EntradasDe({codigo}), {}, e), rel);
    };
  };
  return {
      {"Guide", Guias(kLinha), guia(kLinha)},
      {"GuideOfALineThatDoesNotCheck", Guias("GUIA-PROVISORIA"), guia("GUIA-PROVISORIA")},
      {"Receipt", Guias(kLinha),
       [](TIbxUtils& s, const TEmissao& e) {
         TREL_Padrao_Recolhimento rel(s);
         return SePronto(rel.Montar(kLinha, std::nullopt, std::nullopt, e), rel);
       }},
      {"PayrollInconsistencies", Inconsistencias(1), MontarInconsistencias(1)},
      {"BalanceInconsistencies", Inconsistencias(2), MontarInconsistencias(2)},
      {"GuideInconsistencies", Inconsistencias(4), MontarInconsistencias(4)},
      {"ProcessedGuideInconsistencies", Inconsistencias(5), MontarInconsistencias(5)},
      {"ClosingInconsistencies", Inconsistencias(3),
       [](TIbxUtils& s, const TEmissao& e) {
         TRelInconsistenciaFechamento rel(s);
         return SePronto(rel.Montar(e), rel);
       }},
      {"Workers",
       {Empresa(), Empregado(), Vinculo()},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelTrabalhadores rel(s, {}, true);
         return SePronto(rel.Montar(OrdemTrabalhadores::Nome, OrdemEmpresas::RazaoSocial, e), rel);
       }},
      {"Companies",
       {Empresa(), Responsavel()},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelEmpresas rel(s);
         return SePronto(rel.Montar(e), rel);
       }},
      {"CadastralChanges",
       {Empresa(),
        Empregado(),
        {"ZQMTBG05_ALTERACAO_CADASTRAL",
         {{"NU_TIPO_INSO_EMPRA", "1"},
          {"NU_INSCRICAO", kCnpj},
          {"NU_PIS", kPis},
          {"NU_CATEGORIA", "1"},
          {"NU_TIPO_ALTERACAO", "1"},
          {"IC_CONFIRMACAO", "'S'"}}}},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelAlteracaoCadastral rel(s);
         return SePronto(rel.Montar(e), rel);
       }},
      {"SentRescissionFile", ArquivoEnviado(3), MontarArquivoEnviado()},
      {"SentFileToSend", ArquivoEnviado(9), MontarArquivoEnviado()},
      {"SentResendRequest", ArquivoEnviado(6), MontarArquivoEnviado()},
      {"SentBalanceRequest", ArquivoEnviado(7), MontarArquivoEnviado()},
      {"KeyOccurrences",
       {{"ZQMTBG19_RESPONSAVEL_HMLGO", {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo}}},
        {"ZQMTBG20_EMPRESA_HMLGO", {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo}, {"NU_LINHA_ARQUIVO_EMPRESA", "2"}}},
        {"ZQMTBG21_EMPREGADO_HMLGO",
         {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo},
          {"NU_LINHA_ARQUIVO_EMPRESA", "2"},
          {"NU_LINHA_ARQUIVO_EMPREGADO", "3"}}}},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelOcorrenciaChaveIdentificacao rel(s);
         return SePronto(rel.Montar("202403011030150001234567890123", {}, {}, {}, e), rel);
       }},
      {"CompanyBalance",
       {Empresa(), Empregado(), Vinculo(), Conta("1")},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelSaldoEmpresa rel(s);
         return SePronto(rel.Montar(1, std::stoll(kCnpj), {OrdemSaldos::Nome}, e), rel);
       }},
      {"WorkerBalance",
       {Empresa(), Empregado(), Vinculo(), Conta("1")},
       [](TIbxUtils& s, const TEmissao& e) -> std::optional<TRelatorio> {
         // Repeats Vinculo's fixed key column by column; changing one side alone leaves no account
         // to load, and the case yields nullopt.
         const TChaveVinculo vinculo(1, std::stoll(kCnpj), std::stoll(kPis), 1, datas::CodificarData(2010, 1, 4));
         TContaSaldoTrabalhador conta(s);
         conta.CarregaRelacionados = false;
         conta.DefinirChave(vinculo);
         TEmpresa empresa(s);
         // Any failed load, or an account without a record, becomes nullopt, which the tests treat
         // as nothing listed.
         if (!conta.CarregarPorVinculo({0, 1, 2, 3}) || !conta.TemRegistro() || !empresa.Carregar(1, vinculo.Inscricao))
           return std::nullopt;
         return TRelSaldoTrabalhador::Montar(TDadosSaldoTrabalhador::De(conta, empresa.RazaoSocial), e);
       }},
      {"BalanceOccurrences",
       {Empresa(), Empregado(), Vinculo(), Conta("2")},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelOcorrenciaSaldo rel(s);
         return SePronto(rel.Montar(std::nullopt, e), rel);
       }},
  };
}

}  // namespace

const std::vector<TCasoRelatorio>& CasosRelatorio() {
  // Built on the first call and kept for the process; the test instantiations call this while
  // registering, before any test runs, so Casos only builds descriptions and lambdas and the
  // database is touched only when a lambda runs.
  static const std::vector<TCasoRelatorio> casos = Casos();
  return casos;
}

// These names make up the second half of each hostile-row test name, so they must stay unique
// among themselves.
std::string NomeHostil(Hostil h) {
  switch (h) {
    case Hostil::Nulos:
      return "Nulls";
    case Hostil::TextosLongos:
      return "LongTextsAndHighestValues";
    case Hostil::MotivoRepetido:
      return "RepeatedMotivoAndLowestValues";
    case Hostil::NaoDigitos:
      return "NonDigits";
    case Hostil::Curtos:
      return "OneCharacterTexts";
  }
  // Reached only for a value outside the enum, giving an empty name.
  return {};
}

}  // namespace tuvo::teste
