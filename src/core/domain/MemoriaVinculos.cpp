/*
 * Reads, for one scope of links, everything the per-link business objects would otherwise query
 * one by one, and answers later lookups from memory. Carregar resets all state and runs four
 * queries with the same scope filter. The first two stream their rows into packed row stores. The
 * accounts are folded into one TContas per link. The employers stay as a result set. Each query is
 * counted for Consultas. The Prepar* methods copy a stored row into a TVinculo, TRescisao or
 * TEmpresa and position it. The lookups return defaults for keys not read, so Carregar must come
 * first.
 */
#include "domain/MemoriaVinculos.h"

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// " AND <alias>IC_ESTADO_MOVIMENTO IN (...)", or nothing for every state.
std::string CondicaoEstados(const std::vector<int64_t>& estados, const std::string& p) {
  // With states {2, 3} and prefix "VINC.", the result is " AND VINC.IC_ESTADO_MOVIMENTO IN ("
  // followed by the list ListaInteiros makes and ")". The leading " AND " lets it follow any
  // WHERE.
  return estados.empty() ? std::string() : " AND " + p + "IC_ESTADO_MOVIMENTO IN (" + U::ListaInteiros(estados) + ")";
}

// The position of a column by name, as TResultado looks it up.
size_t Posicao(const std::vector<TColuna>& colunas, const std::string& nome) {
  // Only the column side is uppercased, so nome must be given in capitals. The first matching
  // column wins, and a missing one throws, which aborts the whole Carregar.
  for (size_t i = 0; i < colunas.size(); ++i)
    if (texto::Maiusculas(colunas[i].nome) == nome) return i;
  throw EResultado("Campo '" + nome + "' não encontrado");
}

TChaveVinculo::TPosicoes PosicoesChave(const std::vector<TColuna>& colunas) {
  // Positions are kept in the order ChaveDaLinha passes them to the TChaveVinculo constructor:
  // type, inscription, PIS, category, admission. This is not the ORDER BY order.
  return {Posicao(colunas, "NU_TIPO_INSO_EMPRA"), Posicao(colunas, "NU_INSCRICAO"), Posicao(colunas, "NU_PIS"),
          Posicao(colunas, "NU_CATEGORIA"), Posicao(colunas, "DT_ADMISSAO_VINCULO")};
}

// The key of a row, read as TChaveVinculo::DaLinha reads it from a result set.
TChaveVinculo ChaveDaLinha(const std::vector<TColuna>& colunas, const std::vector<TValor>& linha,
                           const TChaveVinculo::TPosicoes& p) {
  // TCampo pairs a column with its value so the same As* conversions as on a result set apply.
  auto campo = [&](size_t i) { return TCampo(colunas[i], linha[i]); };
  return TChaveVinculo(campo(p[0]).AsInteger(), campo(p[1]).AsInt64(), campo(p[2]).AsInt64(), campo(p[3]).AsInteger(),
                       campo(p[4]).AsData());
}

}  // namespace

PResultado TMemoriaVinculos::Consultar(const std::string& sql) {
  // Every query that Carregar sends passes through here or through Percorrer, which is what
  // Consultas reports.
  ++consultas_;
  return sessao_.AbrirConsulta(sql);
}

void TMemoriaVinculos::Percorrer(const std::string& sql,
                                 const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                                 const std::function<void(std::vector<TValor>&)>& linhaLida) {
  ++consultas_;
  sessao_.Percorrer(sql, nullptr, false, colunasLidas, linhaLida);
}

void TMemoriaVinculos::Carregar(const TEscopoVinculos& escopo, const std::vector<int64_t>& estados) {
  // Everything from an earlier Carregar is dropped first, so a second call replaces the scope
  // rather than adding to it.
  consultas_ = 0;
  escopo_ = escopo;
  vinculos_.clear();
  linhaRescisao_.clear();
  linhaEmpresa_.clear();
  movimentacaoDesconhecida_.clear();
  contas_.clear();
  nomes_.clear();
  chaves_.clear();
  // "WHERE 1 = 1" lets the scope condition and the state list, each of which begins with " AND "
  // when present, be appended unconditionally. The same filter, on alias VINC, serves three
  // queries.
  const std::string filtro = " WHERE 1 = 1" + escopo.Condicao("VINC.") + CondicaoEstados(estados, "VINC.");
  const std::string dosVinculos =
      " JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON ";  // followed by the join of the table's alias

  // The links, through the link's own select (its movement table join included).
  TVinculo modeloVinculo(sessao_);
  // Filled by the column callback, which runs before any row, and reassigned by the second query's
  // own callback.
  TChaveVinculo::TPosicoes posicoes{};
  Percorrer(
      modeloVinculo.SelectCampos + " " + modeloVinculo.SelectTabelas + filtro +
          " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
          "VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA",
      [&](const std::vector<TColuna>& colunas) {
        vinculosLidos_ = TLinhasCompactas(colunas);
        posicoes = PosicoesChave(colunas);
      },
      [&](std::vector<TValor>& linha) {
        const TChaveVinculo chave = ChaveDaLinha(vinculosLidos_.Colunas(), linha, posicoes);
        // Quantidade before Acrescentar is the index the row is about to take: the first row gets
        // 0. For a repeated key, emplace fails, so only the first row is indexed and listed in
        // chaves_. Later rows with that key are appended but never looked up.
        if (vinculos_.emplace(chave, static_cast<int>(vinculosLidos_.Quantidade())).second) chaves_.push_back(chave);
        vinculosLidos_.Acrescentar(linha);
      });

  // One row per link of the scope: its rescission row (the rescission's own
  // columns first, NULL when it has none), then its key, whether the movement
  // table knows its movement code, and its worker's name. Only the rows of the
  // links with a rescission are kept, with the rescission's own columns.
  TRescisao modeloRescisao(sessao_);
  // The eight MEM_ columns appended after the rescission's own SelectCampos. They are counted off
  // the end to leave only the rescission's columns for rescisoes_.
  static constexpr size_t kColunasExtras = 8;
  std::vector<TColuna> colunasLidas;
  size_t pis = 0, movimentacao = 0, conhecida = 0, nome = 0;
  Percorrer(
      modeloRescisao.SelectCampos +
          ", VINC.NU_TIPO_INSO_EMPRA AS MEM_TIPO, VINC.NU_INSCRICAO AS MEM_INSCRICAO, "
          "VINC.NU_PIS AS MEM_PIS, VINC.NU_CATEGORIA AS MEM_CATEGORIA, "
          "VINC.DT_ADMISSAO_VINCULO AS MEM_ADMISSAO, VINC.CO_MOVIMENTACAO AS MEM_MOVIMENTACAO, "
          "TIPMOV.CO_MOVIMENTACAO AS MEM_MOVIMENTACAO_CONHECIDA, TRAB.NO_EMPREGADO AS MEM_NOME "
          "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC "
          "LEFT JOIN ZQMTBG06_INFORMACAO_RESCISAO RESC ON " +
          TChaveVinculo::Juncao("VINC", "RESC") +
          " LEFT JOIN ZQMTBT07_TIPO_MOVIMENTACAO TIPMOV ON TIPMOV.CO_MOVIMENTACAO = VINC.CO_MOVIMENTACAO"
          " LEFT JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS" +
          filtro,
      [&](const std::vector<TColuna>& colunas) {
        colunasLidas = colunas;
        // The size guard keeps the subtraction from wrapping when fewer than eight columns arrive.
        const size_t proprias = colunas.size() >= kColunasExtras ? colunas.size() - kColunasExtras : 0;
        rescisoes_ = TLinhasCompactas(std::vector<TColuna>(colunas.begin(), colunas.begin() + proprias));
        posicoes = {Posicao(colunas, "MEM_TIPO"), Posicao(colunas, "MEM_INSCRICAO"), Posicao(colunas, "MEM_PIS"),
                    Posicao(colunas, "MEM_CATEGORIA"), Posicao(colunas, "MEM_ADMISSAO")};
        // The first NU_PIS is RESC.NU_PIS, since the rescission's columns come first and Posicao
        // returns the first match. It is NULL when the left join found no rescission row, which is
        // the presence test used below.
        pis = Posicao(colunas, "NU_PIS");
        movimentacao = Posicao(colunas, "MEM_MOVIMENTACAO");
        conhecida = Posicao(colunas, "MEM_MOVIMENTACAO_CONHECIDA");
        nome = Posicao(colunas, "MEM_NOME");
      },
      [&](std::vector<TValor>& linha) {
        auto campo = [&](size_t i) { return TCampo(colunasLidas[i], linha[i]); };
        const TChaveVinculo chave = ChaveDaLinha(colunasLidas, linha, posicoes);
        // Acrescentar returns the stored row's index, which PrepararRescisao later hands to
        // CopiaDaLinha.
        if (!campo(pis).IsNull()) linhaRescisao_.emplace(chave, static_cast<int>(rescisoes_.Acrescentar(linha)));
        // TIPMOV's code is NULL when the movement table has no row for the link's code.
        if (campo(conhecida).IsNull()) movimentacaoDesconhecida_.emplace(chave, campo(movimentacao).AsString());
        // Keyed by PIS alone, so a worker with several links keeps the first name met.
        if (!campo(nome).IsNull()) nomes_.emplace(chave.Pis, campo(nome).AsString());
      });

  // The accounts, in bank worker number order within each link (the order the
  // account questions of one link take).
  auto contas = Consultar(
      "SELECT CTA.NU_TIPO_INSO_EMPRA, CTA.NU_INSCRICAO, CTA.NU_PIS, CTA.NU_CATEGORIA, CTA.DT_ADMISSAO_VINCULO, "
      "CTA.NU_SITUACAO_CONTA_EMPREGADO, CTA.NU_SITUACAO_PIS, CTA.VR_SALDO_RESCISORIO, CTA.DT_GRAVACAO_ARQUIVO, "
      "CTA.DT_CREDITO_JUROS FROM ZQMTBG10_CONTA_EMPREGADO_VELK CTA" +
      dosVinculos + TChaveVinculo::Juncao("VINC", "CTA") + filtro + " ORDER BY CTA.NU_EMPREGADO_TORVI");
  // The ORDER BY is over all accounts, so within each link the accounts also arrive in bank worker
  // number order. The "first account" fields rely on that order. For example, accounts in
  // situation 3 then 1 set gravacao from the first and creditoJuros from the second.
  for (contas->Primeiro(); !contas->Fim(); contas->Proximo()) {
    // operator[] creates a zeroed TContas at a link's first account.
    TContas& c = contas_[TChaveVinculo::DaLinha(*contas)];
    const int situacao = contas->Campo("NU_SITUACAO_CONTA_EMPREGADO").AsInteger();
    const double saldo = contas->Campo("VR_SALDO_RESCISORIO").AsFloat();
    if (!c.temConta123 && (situacao == 1 || situacao == 2 || situacao == 3)) {
      c.temConta123 = true;
      c.gravacao = contas->Campo("DT_GRAVACAO_ARQUIVO").AsData();
    }
    if (saldo > 0 && contas->Campo("NU_SITUACAO_PIS").AsInteger() == 2) c.saldoPis2 = true;
    c.soma += saldo;
    // Only the first account outside situation 3 is consulted. If its interest date is NULL,
    // creditoJuros stays empty even when a later account has one.
    if (!c.temContaAtiva && situacao != 3) {
      c.temContaAtiva = true;
      if (!contas->Campo("DT_CREDITO_JUROS").IsNull()) c.creditoJuros = contas->Campo("DT_CREDITO_JUROS").AsData();
    }
  }

  // The active employers of the scope, through the employer's own select.
  TEmpresa modeloEmpresa(sessao_);
  std::string empresas =
      modeloEmpresa.SelectCampos + " " + modeloEmpresa.SelectTabelas + " WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A')";
  // The employer part of the scope's key restricts the list, unless the scope is every link.
  if (!escopo.TodosOsVinculos()) empresas += " AND " + escopo.chave.CondicaoEmpresa("EMP.");
  empresas_ = Consultar(empresas);
  int i = 0;
  // i follows the result set's row order, the index CopiaDaLinha expects. A repeated employer key
  // keeps its first row.
  for (empresas_->Primeiro(); !empresas_->Fim(); empresas_->Proximo(), ++i)
    linhaEmpresa_.emplace(TChaveVinculo::Empresa(empresas_->Campo("NU_TIPO_INSO_EMPRA").AsInteger(),
                                                 empresas_->Campo("NU_INSCRICAO").AsInt64()),
                          i);
}

bool TMemoriaVinculos::PrepararVinculo(const TChaveVinculo& chave, TVinculo& v) const {
  auto it = vinculos_.find(chave);
  if (it == vinculos_.end()) return false;
  // The link gets its own copy of the row. Primeiro then positions on it as a load would.
  v.DefinirDados(vinculosLidos_.CopiaDaLinha(it->second));
  v.Primeiro();
  // Set before the related objects are filled, so none of them goes back to the database on first
  // use.
  v.CarregaRelacionados = false;
  PrepararRescisao(chave, v.Rescisao());
  // An employer outside the scope leaves v.Empresa untouched; the false result is not used here.
  PrepararEmpresa(chave.TipoInscricao, chave.Inscricao, v.Empresa());
  v.Trabalhador().Nome = NomeTrabalhador(chave.Pis);
  return true;
}

void TMemoriaVinculos::PrepararRescisao(const TChaveVinculo& chave, TRescisao& r) const {
  auto it = linhaRescisao_.find(chave);
  // -1 asks CopiaDaLinha for no row, giving the rescission an empty row set with the same columns.
  r.DefinirDados(rescisoes_.CopiaDaLinha(it == linhaRescisao_.end() ? -1 : it->second));
  r.Primeiro();
}

bool TMemoriaVinculos::PrepararEmpresa(int tipoInscricao, int64_t inscricao, TEmpresa& e) const {
  const TChaveVinculo empresa = TChaveVinculo::Empresa(tipoInscricao, inscricao);
  // False before any Carregar (no employer result yet) or for an employer that the scope's key
  // does not match.
  if (!empresas_ || !(escopo_.TodosOsVinculos() || escopo_.chave.MesmaEmpresa(empresa))) return false;
  auto it = linhaEmpresa_.find(empresa);
  // An employer of the scope that is not active gets an empty result with the employer columns,
  // not false.
  e.DefinirDados(it == linhaEmpresa_.end() ? std::make_unique<TResultado>(empresas_->Colunas())
                                           : empresas_->CopiaDaLinha(it->second));
  e.Primeiro();
  return true;
}

std::optional<std::string> TMemoriaVinculos::MovimentacaoDesconhecida(const TChaveVinculo& chave) const {
  auto it = movimentacaoDesconhecida_.find(chave);
  if (it == movimentacaoDesconhecida_.end()) return std::nullopt;
  return it->second;
}

TMemoriaVinculos::TContas TMemoriaVinculos::Contas(const TChaveVinculo& chave) const {
  auto it = contas_.find(chave);
  // A link with no account, or not read, gets every flag false, soma 0 and no dates.
  return it == contas_.end() ? TContas{} : it->second;
}

std::string TMemoriaVinculos::NomeTrabalhador(int64_t pis) const {
  auto it = nomes_.find(pis);
  return it == nomes_.end() ? std::string() : it->second;
}

}  // namespace tuvo
