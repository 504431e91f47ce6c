/*
 * Runs the complementary data form's commands against the database: it loads the three complement
 * lists and the totals, checks and inserts one complement, and deletes one. Each command builds
 * its message code from Prefixo, so every code shown carries the complement type's prefix. Incluir
 * repeats PodeIncluir and ValidarCompetencia itself, so calling it alone still applies every check
 * before the write.
 */
#include "flows/FluxoComplemento.h"

#include "base/Texto.h"
#include "domain/ComplementoSaldo.h"
#include "domain/Rescisao.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "flows/CamposTrabalhador.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// Left-pads with zeros to two digits: 3 becomes "03" and 12 stays "12".
std::string DoisDigitos(int n) { return U::CompletarZeros(std::to_string(n), 2); }

}  // namespace

std::string TLinhaComplemento::Competencia() const { return DoisDigitos(mes) + "/" + std::to_string(ano); }

TFluxoComplemento::TFluxoComplemento(TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : sessao_(sessao), mensageiro_(mensageiro) {}

// A type outside 1 to 3 falls back to type 1. Type 2 gives 42 + 2 = "44", and type 7 gives "43".
std::string TFluxoComplemento::Prefixo(int tipo) { return std::to_string(42 + (tipo >= 1 && tipo <= 3 ? tipo : 1)); }

TPainelComplementos TFluxoComplemento::Carregar(const TChaveVinculo& chave) {
  TPainelComplementos p;
  auto r = sessao_.AbrirConsulta(
      "SELECT NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO FROM "
      "ZQMTBG07_COMPLEMENTO_SALDO WHERE " +
      chave.Condicao() + " ORDER BY NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA");
  // Rows come sorted by type, then year, then month, so each tab's list is in competence order.
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const int tipo = r->Campo("NU_COMPLEMENTO").AsInteger();
    // Rows with a type outside 1 to 3 are skipped, so they add to neither the lists nor the
    // totals.
    if (tipo < 1 || tipo > 3) continue;
    TLinhaComplemento l{r->Campo("MM_COMPETENCIA").AsInteger(), r->Campo("AA_COMPETENCIA").AsInteger(),
                        r->Campo("VR_REMUNERACAO").AsFloat(), r->Campo("VR_DEPOSITO").AsFloat()};
    p.linhas[static_cast<size_t>(tipo - 1)].push_back(l);
    p.totais[static_cast<size_t>(tipo - 1)] += l.deposito;
  }
  auto v =
      sessao_.AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao());
  // Without a link row the state stays 0, so the panel counts as open and totalTuvo stays 0.
  if (!v->Vazio()) p.estadoMovimento = v->Campo("IC_ESTADO_MOVIMENTO").AsInteger();
  TRescisao resc(sessao_);
  if (resc.CarregarPorVinculo(chave)) {
    // A positive dissídio value replaces the balance. With a dissídio of 0, a balance of 100 and
    // JAM of 5, saldoBase is 105.
    p.saldoBase = resc.VR_DISSIDIO > 0 ? resc.VR_DISSIDIO : resc.VR_SALDO_RESCISORIO + resc.VR_JAM_SALDO_RESCISORIO;
    if (p.Fechado())
      p.totalTuvo = resc.VR_DEPOSITO_RESCISAO + resc.VR_DEPOSITO_ANTERIOR_RESCISAO + resc.VR_DEPOSITO_AVISO_PREVIO +
                    resc.VR_JAM_RESCISAO + resc.VR_JAM_ANTERIOR_RESCISAO + resc.VR_JAM_AVISO_PREVIO;
    // For an open link totalTuvo is 0. With saldoBase 105 and complement deposits of 20,
    // totalGeral is 125. Without a termination row all three totals stay 0.
    p.totalGeral = p.saldoBase + resc.VR_DEPOSITO_CMPLO_SALDO + p.totalTuvo;
  }
  return p;
}

TResultadoFormulario TFluxoComplemento::PodeIncluir(const TChaveVinculo& chave, int tipo) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string prefixo = Prefixo(tipo);
  // This is checked before the entity, so without an open movement the link's own rule never runs.
  if (!sessao_.Datas().MovimentoAberto()) {
    const std::string codigo = CodigoTela(prefixo, "0062");
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
    return TResultadoFormulario::Recusa(codigo, {});
  }
  TComplementoSaldo c(sessao_);
  c.DefinirChave(chave);
  if (!c.ValidarComplementoPermitido()) {
    const std::string codigo = CodigoTela(prefixo, c.CodigoErro);
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
    return TResultadoFormulario::Recusa(codigo, {});
  }
  return {};
}

TResultadoFormulario TFluxoComplemento::ValidarCompetencia(const TChaveVinculo& chave, int tipo,
                                                           const std::string& mesTexto, const std::string& anoTexto,
                                                           const std::string& remuneracao) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string prefixo = Prefixo(tipo);
  const std::string mes = texto::Aparar(mesTexto), ano = texto::Aparar(anoTexto);
  const double valor = TCamposTrabalhador::Valor(remuneracao);
  TComplementoSaldo c(sessao_);
  c.DefinirChave(chave);
  // A one-digit month is padded for the competence rule, so "3" is checked as "03". Year and type
  // are set so that the rule sees the full key.
  c.MesCompetencia = mes.size() == 1 ? "0" + mes : mes;
  c.AnoCompetencia = ano;
  c.NumeroComplemento = std::to_string(tipo);
  // The rules run in this order and the first failure stops the chain, so an empty month is
  // reported before an empty year or a bad value.
  const TRegraFormulario regras[] = {
      Regra([&] { return !mes.empty(); }, "0278", "month"),
      Regra([&] { return !ano.empty(); }, "0279", "year"),
      Regra([&] { return valor > 0; }, "0274", "remuneration"),
      Regra([&] { return c.ValidarCompetencia(false); }, c, "month"),
      Regra(
          [&] {
            // The query's result set is empty when no complement of this type and competence
            // exists. That empty result is what lets the rule pass.
            return sessao_
                .AbrirConsulta("SELECT FIRST 1 1 AS X FROM ZQMTBG07_COMPLEMENTO_SALDO WHERE " + chave.Condicao() +
                               " AND NU_COMPLEMENTO = " + std::to_string(tipo) +
                               " AND AA_COMPETENCIA = " + std::to_string(U::TextoParaInteiro(ano)) +
                               " AND MM_COMPETENCIA = " + std::to_string(U::TextoParaInteiro(mes)))
                ->Vazio();
          },
          "0292", "month"),
  };
  for (const auto& regra : regras) {
    const auto falha = regra();
    if (!falha) continue;
    const std::string codigo = CodigoTela(prefixo, falha->codigo);
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
    return TResultadoFormulario::Recusa(codigo, falha->campo);
  }
  return {};
}

TResultadoFormulario TFluxoComplemento::Incluir(const TChaveVinculo& chave, int tipo, const std::string& mes,
                                                const std::string& ano, const std::string& remuneracao) {
  // The result of the last check is kept and reused as the success result, with only its code
  // replaced later.
  TResultadoFormulario r = PodeIncluir(chave, tipo);
  if (!r.Feito()) return r;
  r = ValidarCompetencia(chave, tipo, mes, ano, remuneracao);
  if (!r.Feito()) return r;

  TUtilitarios u(sessao_, mensageiro_);
  const std::string prefixo = Prefixo(tipo);
  TComplementoSaldo c(sessao_);
  c.DefinirChave(chave);
  c.NumeroComplemento = std::to_string(tipo);
  // Year and month go through TextoParaInteiro so the stored key matches the duplicate query. A
  // month "3" is stored as "03".
  c.AnoCompetencia = std::to_string(U::TextoParaInteiro(ano));
  c.MesCompetencia = DoisDigitos(U::TextoParaInteiro(mes));
  c.Remuneracao = TCamposTrabalhador::Valor(remuneracao);
  try {
    TTransacaoNegocio transacao(sessao_);
    if (!c.Incluir()) {
      // The transaction is undone before any message, so nothing stays written while the user
      // reads it.
      transacao.Desfazer();
      // Only code "0372" gets its own message. Any other insert failure is reported as a database
      // failure.
      if (c.CodigoErro != "0372") return FalhaBanco(u, prefixo);
      const std::string codigo = CodigoTela(prefixo, "0372");
      u.ExibirMensagem(
          codigo, ui::TipoMensagem::Erro, 0, {}, ui::BotaoSim,
          {c.MesCompetencia + "/" + c.AnoCompetencia, TCamposTrabalhador::TextoData(sessao_.Datas().EditalProrata)},
          ui::BotoesOK);
      return TResultadoFormulario::Recusa(codigo, "remuneration");
    }
    // The link's total is updated inside the same transaction, so the complement and the total are
    // committed together or not at all.
    c.AtualizarTotalRescisao();
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, prefixo);
  }
  r.codigo = CodigoTela(prefixo, "0078");
  u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Informacao);
  return r;
}

TResultadoFormulario TFluxoComplemento::Excluir(const TChaveVinculo& chave, int tipo, int mes, int ano) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string prefixo = Prefixo(tipo);
  // The existence check runs before the question, so a missing complement gets "0290" without
  // asking anything.
  const bool existe = !sessao_
                           .AbrirConsulta("SELECT FIRST 1 1 AS X FROM ZQMTBG07_COMPLEMENTO_SALDO WHERE " +
                                          chave.Condicao() + " AND NU_COMPLEMENTO = " + std::to_string(tipo) +
                                          " AND AA_COMPETENCIA = " + std::to_string(ano) +
                                          " AND MM_COMPETENCIA = " + std::to_string(mes))
                           ->Vazio();
  if (!existe) {
    const std::string codigo = CodigoTela(prefixo, "0290");
    u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
    return TResultadoFormulario::Recusa(codigo, {});
  }
  const std::string pergunta = CodigoTela(prefixo, "0036");
  // A No answer returns NaoConfirmado carrying the question's code, and nothing is written.
  if (!Confirmar(u, pergunta, ui::BotaoNao)) return {DesfechoFormulario::NaoConfirmado, pergunta, {}, 0, {}};
  try {
    TTransacaoNegocio transacao(sessao_);
    TComplementoSaldo c(sessao_);
    c.CarregaRelacionados = false;
    c.DefinirChave(chave);
    c.NumeroComplemento = std::to_string(tipo);
    c.AnoCompetencia = std::to_string(ano);
    // The key is built the way Incluir stores it: the year as a plain number and the month with
    // two digits.
    c.MesCompetencia = DoisDigitos(mes);
    c.Excluir(false, true);
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, prefixo);
  }
  TResultadoFormulario r;
  r.codigo = CodigoTela(prefixo, "0068");
  u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Informacao);
  return r;
}

}  // namespace tuvo
