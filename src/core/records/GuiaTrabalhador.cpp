/*
 * Reads and writes the worker rows of ZQMTBG09_GUIA_INDIVIDUAL, which are keyed by bar-code line,
 * PIS, admission date and category. The column names are kept once in kColunasChave and
 * kColunasDados. The SELECT list, the insert, the update and the batch column list are all built
 * from those two arrays, so Valores(), CarregarCampos and ParcelasDe must keep the same order. The
 * values sit in three owned objects (worker, link and rescission): Inicializar replaces them and
 * CarregarCampos fills them from the current row. Writes bind Valores() either to the cached
 * insert or to the update, whose parameters put the data first and the key last.
 */
#include "records/GuiaTrabalhador.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "base/Texto.h"
#include "base/Valores.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/LoteInsercoes.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;
namespace P = parametros;

namespace {

// The columns after the key, in the order of the insert and of Valores().
constexpr const char* kColunasDados[] = {
    "NO_EMPREGADO",
    "DT_NASCIMENTO",
    "NU_CTPS",
    "NU_SERIE_CTPS",
    "DT_OPCAO",
    "DT_MOVIMENTACAO",
    "CO_MOVIMENTACAO_GUIA",
    "IC_AVISO_PREVIO",
    "NU_TIPO_INSO_TMDR_GUIA",
    "NU_INSCRICAO_TMDR_GUIA",
    "DT_DISSIDIO",
    "VR_REMUNERACAO_ANTERIOR_RSCSO",
    "VR_REMUNERACAO_RESCISAO",
    "VR_AVISO_PREVIO",
    "VR_MULTA_RESCISORIA",
    "VR_DEPOSITO_ANTERIOR_RESCISAO",
    "VR_JAM_ANTERIOR_RESCISAO",
    "VR_MULTA_ANTERIOR_RESCISAO",
    "VR_CNTRO_ANTERIOR_RESCISAO",
    "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
    "VR_DEPOSITO_RESCISAO",
    "VR_JAM_RESCISAO",
    "VR_MULTA_RESCISAO",
    "VR_CNTRO_RESCISAO",
    "VR_MULTA_CNTRO_RESCISAO",
    "VR_DEPOSITO_AVISO_PREVIO",
    "VR_JAM_AVISO_PREVIO",
    "VR_MULTA_AVISO_PREVIO",
    "VR_CNTRO_AVISO_PREVIO",
    "VR_MULTA_CNTRO_AVISO_PREVIO",
    "VR_DEPOSITO_MULTA_RESCISORIA",
    "VR_JAM_MULTA_RESCISORIA",
    "VR_MULTA_MULTA_RESCISORIA",
    "VR_CNTRO_MULTA_RESCISORIA",
    "VR_MULTA_CNTRO_MULTA_RESCISORIA",
};

constexpr const char* kColunasChave[] = {"CO_BARRAS", "NU_PIS_GUIA", "DT_ADMISSAO_GUIA", "NU_CATEGORIA_GUIA"};

// The columns joined by ", ", each as the pattern gives it ("%" is the name).
std::string Lista(const std::string& padrao) {
  std::string r;
  auto mais = [&](const char* c) {
    if (!r.empty()) r += ", ";
    r += texto::Substituir(padrao, "%", c);
  };
  // The key comes first, and Valores() and the insert's list of marks depend on that order:
  // Lista("?") gives 39 marks, 4 for the key and 35 for the data.
  for (const char* c : kColunasChave) mais(c);
  for (const char* c : kColunasDados) mais(c);
  return r;
}

std::string Insercao() {
  // The column list and the list of marks come from the same Lista, so the 39 names always line up
  // with the 39 marks and with the 39 values of Valores().
  return "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (" + Lista("%") + ") VALUES (" + Lista("?") + ")";
}

// The data columns, then the key: an absent admission date is stored as NULL,
// which "=" would never match.
std::string Alteracao() {
  std::string r = "UPDATE ZQMTBG09_GUIA_INDIVIDUAL SET ";
  for (const char* c : kColunasDados) r += std::string(c) + " = ?, ";
  // Drops the trailing ", " left by the loop, so the SET list ends with
  // "VR_MULTA_CNTRO_MULTA_RESCISORIA = ?".
  r.resize(r.size() - 2);
  return r +
         " WHERE CO_BARRAS = ? AND NU_PIS_GUIA = ? AND DT_ADMISSAO_GUIA IS NOT DISTINCT FROM ? AND "
         "NU_CATEGORIA_GUIA = ?";
}

// Built on first use and then kept, since the text depends only on the constant column arrays.
const std::string& TextoInsercao() {
  static const std::string s = Insercao();
  return s;
}

const std::string& TextoAlteracao() {
  static const std::string s = Alteracao();
  return s;
}

// The worker part of a link key (PIS, category, admission day): what identifies
// a worker on one guide.
TChaveVinculo ChaveGuia(const TChaveVinculo& c) { return TChaveVinculo(0, 0, c.Pis, c.Categoria, c.DataAdmissao()); }

// Key lists up to this size are compared in the statement; longer ones would
// take the statement past the engine's text limit, so the guide's rows are read
// and the listed ones kept.
constexpr size_t kMaximoChavesNaConsulta = 300;

}  // namespace

TGuiaTrabalhador::TGuiaTrabalhador(TIbxUtils& sessao) : TNegocio(sessao) { TGuiaTrabalhador::Inicializar(); }

TGuiaTrabalhador::~TGuiaTrabalhador() = default;

void TGuiaTrabalhador::Inicializar() {
  CodigoErro.clear();
  CodigoBarras.clear();
  BaseMultaRescisoria = 0;
  // A fresh object is made on every reset, so no value of an earlier guide survives it. Any
  // reference taken from Trabalhador(), Vinculo() or Rescisao() before the call points at a freed
  // object afterwards.
  trabalhador_ = std::make_unique<TTrabalhador>(Sessao());
  vinculo_ = std::make_unique<TVinculo>(Sessao());
  rescisao_ = std::make_unique<TRescisao>(Sessao());
  trabalhador_->CarregaRelacionados = vinculo_->CarregaRelacionados = rescisao_->CarregaRelacionados = false;
  // These are the SELECT and FROM parts that the loads complete through SelectCompleto with their
  // own JOIN, WHERE and ORDER BY. Lista prefixes each column, giving "GUIATRA.CO_BARRAS,
  // GUIATRA.NU_PIS_GUIA, ...".
  SelectCampos = "SELECT " + Lista("GUIATRA.%") + " ";
  SelectTabelas = "FROM ZQMTBG09_GUIA_INDIVIDUAL GUIATRA ";
}

void TGuiaTrabalhador::CarregarCampos() {
  TNegocio::CarregarCampos();
  CodigoBarras = Campo("CO_BARRAS").AsString();
  TTrabalhador& t = *trabalhador_;
  TVinculo& v = *vinculo_;
  TRescisao& r = *rescisao_;
  v.Pis = Campo("NU_PIS_GUIA").AsInt64();
  // The number becomes 11-character text through CompletarZeros. A PIS of 0 or below leaves the
  // worker's Pis empty.
  t.Pis = v.Pis > 0 ? U::CompletarZeros(std::to_string(v.Pis), 11) : std::string();
  v.DataAdmissao = Campo("DT_ADMISSAO_GUIA").AsData();
  v.Categoria = Campo("NU_CATEGORIA_GUIA").AsInteger();
  t.Nome = Campo("NO_EMPREGADO").AsString();
  t.DataNascimento = Campo("DT_NASCIMENTO").AsData();
  t.Ctps = Campo("NU_CTPS").AsString();
  t.SerieCtps = Campo("NU_SERIE_CTPS").AsString();
  v.DataOpcao = Campo("DT_OPCAO").AsData();
  v.DataMovimentacao = Campo("DT_MOVIMENTACAO").AsData();
  v.CodigoMovimentacao = Campo("CO_MOVIMENTACAO_GUIA").AsString();
  v.AvisoPrevio = Campo("IC_AVISO_PREVIO").AsInteger();
  v.TipoInscricaoTomador = Campo("NU_TIPO_INSO_TMDR_GUIA").AsInteger();
  v.InscricaoTomador = Campo("NU_INSCRICAO_TMDR_GUIA").AsInt64();
  r.DT_DISSIDIO = Campo("DT_DISSIDIO").AsData();
  r.VR_REMUNERACAO_ANTERIOR_RSCSO = Campo("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat();
  r.VR_REMUNERACAO_RESCISAO = Campo("VR_REMUNERACAO_RESCISAO").AsFloat();
  r.VR_AVISO_PREVIO = Campo("VR_AVISO_PREVIO").AsFloat();
  // VR_MULTA_RESCISORIA goes to this object's own field, not to the rescission object.
  BaseMultaRescisoria = Campo("VR_MULTA_RESCISORIA").AsFloat();
  // The 20 amounts are the last 20 data columns, in the same order.
  const auto valores = Parcelas();
  // 35 data columns minus 20 gives 15. So kColunasDados[15] (VR_DEPOSITO_ANTERIOR_RESCISAO) feeds
  // valores[0] and kColunasDados[34] feeds valores[19]. A data column added before the amounts
  // keeps this right; one added after them does not.
  constexpr size_t primeiro = std::size(kColunasDados) - 20;
  for (size_t i = 0; i < 20; ++i) *valores[i] = Campo(kColunasDados[primeiro + i]).AsFloat();
}

// ==================================================================== loads

bool TGuiaTrabalhador::CarregarGuiaQuitada() {
  CodigoErro.clear();
  const TVinculo& v = *vinculo_;
  // The employer inscription comes from the link object and is matched on the employer-level
  // guide, because the worker rows do not store it. The date test comes from CondicaoData, as in
  // Salvar's look-up. The DESC ordering puts the latest settlement, then the latest processing, in
  // the first row, which is the one CarregarCampos reads.
  return CarregarSQL(SelectCompleto(
             "  JOIN ZQMTBG08_GUIA_TOTALIZADORA GUIATOT   ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS "
             "WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = " +
             std::to_string(v.TipoInscricao) + " AND GUIATOT.NU_INSCRICAO_GUIA = " + std::to_string(v.Inscricao) +
             " AND GUIATRA.NU_PIS_GUIA = " + std::to_string(v.Pis) +
             " AND GUIATRA.NU_CATEGORIA_GUIA = " + std::to_string(v.Categoria) + " AND " +
             TChaveVinculo::CondicaoData("GUIATRA.DT_ADMISSAO_GUIA", v.DataAdmissao) +
             " AND GUIATOT.DT_QUITACAO IS NOT NULL AND GUIATOT.DT_PROCESSAMENTO IS NOT NULL"
             " ORDER BY GUIATOT.DT_QUITACAO DESC, GUIATOT.DT_PROCESSAMENTO DESC")) &&
         TemRegistro();
}

std::string TGuiaTrabalhador::ConsultaPorGuia(const std::optional<std::vector<TChaveVinculo>>& chaves, bool filtrar,
                                              const std::string& ordem, bool decrescente) const {
  // CodigoBarras is trimmed before SQLTexto quotes it, just as Valores() trims it before storing,
  // so a padded field still finds its rows.
  std::string sql = SelectCompleto(
      "  JOIN ZQMTBG08_GUIA_TOTALIZADORA GUIATOT   ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS "
      "WHERE GUIATRA.CO_BARRAS = " +
      U::SQLTexto(texto::Aparar(CodigoBarras)));
  if (filtrar) {
    std::string lista;
    // Each key adds one parenthesised PIS, date and category test, and the tests are joined by OR:
    // two keys give "(...) OR (...)". The employer part of a key is never read.
    for (const auto& c : *chaves)
      lista += (lista.empty() ? "" : " OR ") + std::string("(GUIATRA.NU_PIS_GUIA = ") + std::to_string(c.Pis) +
               " AND " + TChaveVinculo::CondicaoData("GUIATRA.DT_ADMISSAO_GUIA", c.DataAdmissao()) +
               " AND GUIATRA.NU_CATEGORIA_GUIA = " + std::to_string(c.Categoria) + ")";
    // An empty key list becomes "1 = 0", which matches no row, instead of an empty "AND ()".
    sql += " AND (" + (lista.empty() ? std::string("1 = 0") : lista) + ")";
  }
  // ordem is spliced in as text, so callers check it with NomeColuna first. The key columns always
  // close the list: ordem "NO_EMPREGADO" descending gives "ORDER BY GUIATRA.NO_EMPREGADO DESC,
  // GUIATRA.NU_PIS_GUIA, GUIATRA.DT_ADMISSAO_GUIA, GUIATRA.NU_CATEGORIA_GUIA".
  sql += " ORDER BY " + (ordem.empty() ? std::string() : "GUIATRA." + ordem + (decrescente ? " DESC, " : ", ")) +
         "GUIATRA.NU_PIS_GUIA, GUIATRA.DT_ADMISSAO_GUIA, GUIATRA.NU_CATEGORIA_GUIA";
  return sql;
}

bool TGuiaTrabalhador::PercorrerPorGuia(const std::string& ordem, bool decrescente,
                                        const std::function<void()>& registro) {
  // Checked before any text is built, because the name goes into the statement unquoted. The
  // exception leaves the call before CodigoErro is cleared.
  if (!ordem.empty() && !U::NomeColuna(ordem)) throw ENegocio("Coluna de ordenação inválida: " + ordem);
  CodigoErro.clear();
  return ProtegerBanco([&] { PercorrerSQL(ConsultaPorGuia(std::nullopt, false, ordem, decrescente), registro); });
}

bool TGuiaTrabalhador::CarregarPorGuia(const std::optional<std::vector<TChaveVinculo>>& chaves,
                                       const std::string& ordem, bool decrescente) {
  if (!ordem.empty() && !U::NomeColuna(ordem)) throw ENegocio("Coluna de ordenação inválida: " + ordem);
  CodigoErro.clear();
  // Up to 300 keys go into the WHERE clause. With 301 or more, every worker of the guide is read
  // and the filtering is done here. An empty list counts as 300 or fewer, so it reaches the "1 =
  // 0" condition.
  const bool filtrarNaConsulta = chaves && chaves->size() <= kMaximoChavesNaConsulta;
  const std::string sql = ConsultaPorGuia(chaves, filtrarNaConsulta, ordem, decrescente);
  // Without keys, or with the filter already in the statement, the ordinary load is enough.
  if (!chaves || filtrarNaConsulta) return CarregarSQL(sql);

  std::unordered_set<TChaveVinculo> procuradas;
  // Each key is reduced to its worker part so that it compares equal to the rows built below,
  // which pass 0 for the first two constructor arguments.
  for (const auto& c : *chaves) procuradas.insert(ChaveGuia(c));
  return ProtegerBanco([&] {
    PResultado todas = Sessao().AbrirConsulta(sql);
    // A new result with the same columns. It receives only the matching rows, in the order the
    // statement returned them, so the ORDER BY still holds.
    auto escolhidas = std::make_unique<TResultado>(todas->Colunas());
    const size_t colunas = todas->Colunas().size();
    for (todas->Primeiro(); !todas->Fim(); todas->Proximo()) {
      const TChaveVinculo linha(0, 0, todas->Campo("NU_PIS_GUIA").AsInt64(),
                                todas->Campo("NU_CATEGORIA_GUIA").AsInteger(),
                                todas->Campo("DT_ADMISSAO_GUIA").AsData());
      if (!procuradas.count(linha)) continue;
      std::vector<TValor> valores;
      valores.reserve(colunas);
      // Every column is copied by position, so each kept row is complete and CarregarCampos can
      // read it by name.
      for (size_t i = 0; i < colunas; ++i) valores.push_back(todas->Campo(i).Valor());
      escolhidas->AcrescentarLinha(std::move(valores));
    }
    // The filtered set becomes current and is positioned at its first row. When nothing matched,
    // CarregarCampos is not called and the fields keep their earlier values.
    DefinirDados(std::move(escolhidas));
    Dados().Primeiro();
    if (TemRegistro()) CarregarCampos();
  });
}

// =================================================================== writes

std::array<double*, 20> TGuiaTrabalhador::Parcelas() { return ParcelasDe(*rescisao_); }

// The order must match the last 20 entries of kColunasDados, which CarregarCampos and Valores()
// rely on. The pointers stay valid only while that rescission object lives.
std::array<double*, 20> TGuiaTrabalhador::ParcelasDe(TRescisao& r) {
  return {&r.VR_DEPOSITO_ANTERIOR_RESCISAO,
          &r.VR_JAM_ANTERIOR_RESCISAO,
          &r.VR_MULTA_ANTERIOR_RESCISAO,
          &r.VR_CNTRO_ANTERIOR_RESCISAO,
          &r.VR_MULTA_CNTRO_ANTERIOR_RSCSO,
          &r.VR_DEPOSITO_RESCISAO,
          &r.VR_JAM_RESCISAO,
          &r.VR_MULTA_RESCISAO,
          &r.VR_CNTRO_RESCISAO,
          &r.VR_MULTA_CNTRO_RESCISAO,
          &r.VR_DEPOSITO_AVISO_PREVIO,
          &r.VR_JAM_AVISO_PREVIO,
          &r.VR_MULTA_AVISO_PREVIO,
          &r.VR_CNTRO_AVISO_PREVIO,
          &r.VR_MULTA_CNTRO_AVISO_PREVIO,
          &r.VR_DEPOSITO_MULTA_RESCISORIA,
          &r.VR_JAM_MULTA_RESCISORIA,
          &r.VR_MULTA_MULTA_RESCISORIA,
          &r.VR_CNTRO_MULTA_RESCISORIA,
          &r.VR_MULTA_CNTRO_MULTA_RESCISORIA};
}

double TGuiaTrabalhador::Total() {
  double total = 0;
  for (const double* valor : Parcelas()) total += *valor;
  // Rounding happens once, after the sum, so the cents come from the exact total rather than from
  // rounding each amount.
  return valores::ArredondarCentavos(total);
}

std::vector<std::optional<std::string>> TGuiaTrabalhador::Valores() {
  const TTrabalhador& t = *trabalhador_;
  const TVinculo& v = *vinculo_;
  const TRescisao& res = *rescisao_;
  // The order follows kColunasChave and then kColunasDados: 4 key values, then 15 data values,
  // then the 20 amounts pushed below, 39 in all. The bar code is trimmed here, as it is in the
  // queries.
  std::vector<std::optional<std::string>> r{P::Texto(texto::Aparar(CodigoBarras)),
                                            P::Inteiro(v.Pis),
                                            P::Data(v.DataAdmissao),
                                            P::Inteiro(v.Categoria),
                                            P::Texto(t.Nome),
                                            P::Data(t.DataNascimento),
                                            P::Texto(t.Ctps),
                                            P::Texto(t.SerieCtps),
                                            P::Data(v.DataOpcao),
                                            P::Data(v.DataMovimentacao),
                                            P::Texto(v.CodigoMovimentacao),
                                            P::Inteiro(v.AvisoPrevio),
                                            P::Inteiro(v.TipoInscricaoTomador),
                                            P::Inteiro(v.InscricaoTomador),
                                            P::Data(res.DT_DISSIDIO),
                                            P::Valor(res.VR_REMUNERACAO_ANTERIOR_RSCSO),
                                            P::Valor(res.VR_REMUNERACAO_RESCISAO),
                                            P::Valor(res.VR_AVISO_PREVIO),
                                            P::Valor(BaseMultaRescisoria)};
  for (const double* valor : Parcelas()) r.push_back(P::Valor(*valor));
  return r;
}

bool TGuiaTrabalhador::Salvar() {
  const TVinculo& v = *vinculo_;
  bool existe = false;
  return Tentar([&] {
           // The look-up runs in its own Tentar, so when the query fails the && never reaches
           // Salvar(existe) and nothing is written. existe is true when the result is not empty.
           existe = !Sessao()
                         .AbrirConsulta("SELECT CO_BARRAS FROM ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = " +
                                        U::SQLTexto(texto::Aparar(CodigoBarras)) +
                                        " AND NU_PIS_GUIA = " + std::to_string(v.Pis) + " AND " +
                                        TChaveVinculo::CondicaoData("DT_ADMISSAO_GUIA", v.DataAdmissao) +
                                        " AND NU_CATEGORIA_GUIA = " + std::to_string(v.Categoria))
                         ->Vazio();
         }) &&
         Salvar(existe);
}

bool TGuiaTrabalhador::Salvar(bool existe) {
  const std::string codigo = texto::Aparar(CodigoBarras);
  return Tentar([&] {
    auto valores = Valores();
    // A blank bar code never inserts: it falls through to the update, which changes only a row
    // already stored with a blank line.
    if (!codigo.empty() && !existe) {
      Sessao().ExecutarParametros(TextoInsercao(), valores);
      return;
    }
    // The data values, then the key's.
    std::vector<std::optional<std::string>> alteracao(valores.begin() + 4, valores.end());
    alteracao.insert(alteracao.end(), valores.begin(), valores.begin() + 4);
    Sessao().ExecutarParametros(TextoAlteracao(), alteracao);
  });
}

bool TGuiaTrabalhador::SalvarSemConsulta() {
  const std::string codigo = texto::Aparar(CodigoBarras);
  return Tentar([&] {
    auto valores = Valores();
    // The data values, then the key's.
    std::vector<std::optional<std::string>> alteracao(valores.begin() + 4, valores.end());
    alteracao.insert(alteracao.end(), valores.begin(), valores.begin() + 4);
    // ExecutarParametros answers the number of affected rows. 0 means no row has the key, and only
    // then, with a non-blank bar code, is the row inserted. A stored row therefore costs one
    // statement and a new row two.
    if (Sessao().ExecutarParametros(TextoAlteracao(), alteracao) == 0 && !codigo.empty())
      Sessao().ExecutarParametros(TextoInsercao(), valores);
  });
}

bool TGuiaTrabalhador::Incluir() {
  return Tentar([&] { Sessao().ExecutarParametros(TextoInsercao(), Valores()); });
}

bool TGuiaTrabalhador::IncluirValores(std::vector<std::optional<std::string>> valores,
                                      const std::string& codigoBarras) {
  // With no values, answers false without touching the database.
  if (valores.empty()) return false;
  // Only the first value, the bar code, is replaced; the others stay as Valores() produced them.
  // This lets rows captured before the guide's line was known be stored under that line.
  valores.front() = P::Texto(texto::Aparar(codigoBarras));
  return Tentar([&] { Sessao().ExecutarParametros(TextoInsercao(), valores); });
}

size_t TGuiaTrabalhador::TipoLote(TLoteInsercoes& lote) {
  std::vector<std::string> colunas;
  // The columns are listed key first, in the order of Valores(), so that each queued row lines up
  // with them.
  for (const char* c : kColunasChave) colunas.emplace_back(c);
  for (const char* c : kColunasDados) colunas.emplace_back(c);
  return lote.Tabela("ZQMTBG09_GUIA_INDIVIDUAL", colunas);
}

void TGuiaTrabalhador::AcrescentarValores(TLoteInsercoes& lote, size_t tipo,
                                          std::vector<std::optional<std::string>> valores,
                                          const std::string& codigoBarras) {
  // Unlike IncluirValores, an empty row throws, because this method has no answer to return.
  if (valores.empty()) throw EBancoDados("Guia do trabalhador sem valores");
  valores.front() = P::Texto(texto::Aparar(codigoBarras));
  lote.Acrescentar(tipo, std::move(valores), 0);
}

bool TGuiaTrabalhador::TrocarCodigoBarras(const std::string& antigo, const std::string& novo) {
  return Tentar([&] {
    // Both lines are trimmed, as stored lines are. When no row has the old line, the statement
    // still runs and the call answers true.
    Sessao().ExecutarParametros("UPDATE ZQMTBG09_GUIA_INDIVIDUAL SET CO_BARRAS = ? WHERE CO_BARRAS = ?",
                                {P::Texto(texto::Aparar(novo)), P::Texto(texto::Aparar(antigo))});
  });
}

}  // namespace tuvo
