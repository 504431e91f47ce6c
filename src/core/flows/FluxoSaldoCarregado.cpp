/*
 * Implements the balance-load consultation. List readers map query rows into plain structs, and
 * two deletes run their writes inside one TTransacaoNegocio, touching the tree only after
 * Confirmar. Exigir turns a business object's false answer into EBancoDados, so a single catch per
 * delete covers both kinds of failure, skips Confirmar and reports "0144" through Mostrar. Mostrar
 * builds every outcome, adds the company's remaining balance to the successful ones and shows the
 * message.
 */
#include "flows/FluxoSaldoCarregado.h"

#include "base/Texto.h"
#include "domain/AlteracaoCadastral.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Empresa.h"
#include "domain/EscopoVinculos.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Resultado.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// A write of a business object that answered false: the unit is undone.
void Exigir(bool ok, const char* oque) {
  // The message is "Falha ao " followed by the action, e.g. "Falha ao ler as contas da empresa".
  if (!ok) throw EBancoDados(std::string("Falha ao ") + oque);
}

}  // namespace

std::string TEmpresaComSaldo::InscricaoTexto() const { return U::FormatarInscricao(tipoInscricao, inscricao); }

TFluxoSaldoCarregado::TFluxoSaldoCarregado(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao,
                                           ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(sessao), mensageiro_(mensageiro) {}

std::vector<TEmpresaComSaldo> TFluxoSaldoCarregado::CarregarComSaldo(int64_t pis) {
  TEmpresa empresa(sessao_);
  // The second argument is true only when no PIS is given. Any load failure raises.
  Exigir(empresa.CarregarComSaldo(0, pis <= 0, "EMP.NO_RAZAO_SOCIAL", pis, 0), "ler as empresas com saldo");
  std::vector<TEmpresaComSaldo> lista;
  TResultado& r = empresa.Dados();
  for (r.Primeiro(); !r.Fim(); r.Proximo()) {
    TEmpresaComSaldo e;
    e.tipoInscricao = r.Campo("NU_TIPO_INSO_EMPRA").AsInteger();
    e.inscricao = r.Campo("NU_INSCRICAO").AsInt64();
    // Names are trimmed and upper-cased before they reach the list.
    e.razaoSocial = texto::Maiusculas(texto::Aparar(r.Campo("NO_RAZAO_SOCIAL").AsString()));
    e.saldo = r.Campo("SALDO_EMPRESA").AsFloat();
    lista.push_back(std::move(e));
  }
  return lista;
}

// Pis keeps the default column. Example: (Saldo, false) gives "VR_SALDO_RESCISORIO DESC ", and the
// trailing space lets the caller append the next clause.
std::string TFluxoSaldoCarregado::TextoOrdem(OrdemContas ordem, bool ascendente) {
  const char* coluna = "NU_PIS";
  switch (ordem) {
    case OrdemContas::Pis:
      break;
    case OrdemContas::Nome:
      coluna = "NO_EMPREGADO";
      break;
    case OrdemContas::Admissao:
      coluna = "DT_ADMISSAO_VINCULO";
      break;
    case OrdemContas::Saldo:
      coluna = "VR_SALDO_RESCISORIO";
      break;
  }
  return std::string(coluna) + (ascendente ? " ASC " : " DESC ");
}

std::vector<TContaSaldoCarregada> TFluxoSaldoCarregado::CarregarPorEmpresa(int tipo, int64_t inscricao,
                                                                           OrdemContas ordem, bool ascendente) {
  TContaSaldoTrabalhador contas(sessao_);
  contas.CarregaRelacionados = false;
  contas.NU_TIPO_INSO_EMPRA = tipo;
  contas.NU_INSCRICAO = inscricao;
  // The CTAEPR alias is prefixed here because TextoOrdem returns the column bare.
  // NU_EMPREGADO_TORVI breaks ties after the chosen column.
  Exigir(contas.CarregarPorEmpresa("CTAEPR." + TextoOrdem(ordem, ascendente) + ", CTAEPR.NU_EMPREGADO_TORVI"),
         "ler as contas da empresa");
  std::vector<TContaSaldoCarregada> lista;
  TResultado& r = contas.Dados();
  // Reserves from the row count so the loop does not reallocate.
  lista.reserve(static_cast<size_t>(r.QuantidadeRegistros()));
  // Each column looked up once: a company may have many accounts.
  const auto chave = TChaveVinculo::PosicoesChave(r);
  const size_t nome = r.Indice("NO_EMPREGADO"), credito = r.Indice("DT_CREDITO_JUROS"),
               saldo = r.Indice("VR_SALDO_RESCISORIO"), numero = r.Indice("NU_EMPREGADO_TORVI"),
               situacao = r.Indice("NU_SITUACAO_PIS");
  for (r.Primeiro(); !r.Fim(); r.Proximo()) {
    TContaSaldoCarregada c;
    c.chave = TChaveVinculo::DaLinha(r, chave);
    c.nome = texto::Aparar(r.Campo(nome).AsString());
    c.creditoJuros = r.Campo(credito).AsData();
    c.saldo = r.Campo(saldo).AsFloat();
    c.numeroTorvi = r.Campo(numero).AsInt64();
    c.situacaoPis = r.Campo(situacao).AsInteger();
    lista.push_back(std::move(c));
  }
  return lista;
}

std::vector<TEmpresaComSaldo> TFluxoSaldoCarregado::EmpresasDoPis(const std::string& pisDigitado) {
  const std::string digitos = U::ApenasDigitos(pisDigitado);
  // Only a PIS's digits and its mask: any other text names no PIS.
  if (digitos.empty() || digitos.size() > 11 || DigitosCampo(pisDigitado, 11) != digitos) return {};
  const int64_t pis = U::TextoParaInt64(digitos);
  // An all-zero PIS is rejected here because CarregarComSaldo treats a PIS of 0 or less as no
  // filter and would list every company.
  if (pis <= 0) return {};
  return CarregarComSaldo(pis);
}

std::pair<double, bool> TFluxoSaldoCarregado::SaldoEmpresa(int tipo, int64_t inscricao) {
  // Accounts with NU_SITUACAO_CONTA_EMPREGADO 3 are left out. The count tells a company with no
  // qualifying accounts apart from one whose balances add up to zero.
  auto r = sessao_.AbrirConsulta(
      "SELECT COUNT(*) AS QT, SUM(VR_SALDO_RESCISORIO) AS SOMA FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " +
      TChaveVinculo::CondicaoEmpresa(tipo, inscricao) + " AND NU_SITUACAO_CONTA_EMPREGADO <> 3");
  return {r->Campo("SOMA").AsFloat(), r->Campo("QT").AsInteger() > 0};
}

TResultadoExclusaoSaldo TFluxoSaldoCarregado::Mostrar(DesfechoExclusaoSaldo desfecho, const std::string& numero,
                                                      int tipo, int64_t inscricao) {
  TResultadoExclusaoSaldo r;
  r.desfecho = desfecho;
  // CodigoTela joins the prefix and the number, e.g. "SR" and "0068".
  r.codigo = CodigoTela(Prefixo, numero);
  // Only outcomes that Feito counts as done query the remaining balance. Refusals and failures
  // keep saldoEmpresa 0 and empresaNaLista false.
  if (r.Feito()) std::tie(r.saldoEmpresa, r.empresaNaLista) = SaldoEmpresa(tipo, inscricao);
  const ui::TipoMensagem tipoMensagem =
      desfecho == DesfechoExclusaoSaldo::FalhaBanco ? ui::TipoMensagem::Erro : ui::TipoMensagem::Informacao;
  TUtilitarios(sessao_, mensageiro_).ExibirMensagemSimples(r.codigo, tipoMensagem);
  return r;
}

void TFluxoSaldoCarregado::RemoverAlteracoesDaArvore(int tipo, int64_t inscricao, int64_t pis) {
  // Node handles are gathered first and deleted in a second loop, so the walk over Registros()
  // finishes before any node is removed.
  std::vector<TNoArvore> nos;
  for (size_t i = 0; i < arvore_.Registros().size(); ++i) {
    const TRecArvore& r = arvore_.Registros()[i];
    // A pis of 0 matches every change node of the company; any other value matches only that
    // worker's nodes.
    if (r.Alteracao() && r.Chave.TipoInscricao == tipo && r.Chave.Inscricao == inscricao &&
        (pis == 0 || r.Chave.Pis == pis))
      nos.push_back(r.NoArvore);
  }
  for (TNoArvore no : nos) arvore_.ExcluirNo(visao_, no);
}

TResultadoExclusaoSaldo TFluxoSaldoCarregado::ExcluirEmpresa(int tipo, int64_t inscricao) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string pergunta = CodigoTela(Prefixo, "0036");
  // No is the default; a refusal returns before any query is run, carrying the question code.
  if (!Confirmar(u, pergunta, ui::BotaoNao)) return {DesfechoExclusaoSaldo::NaoConfirmada, pergunta};

  const std::string daEmpresa = "SELECT COUNT(*) AS QT FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " +
                                TChaveVinculo::CondicaoEmpresa(tipo, inscricao);
  int64_t removidas = 0;
  try {
    TTransacaoNegocio transacao(sessao_);
    // Counting before and after inside the same transaction gives the number removed. For example,
    // 10 rows before and 4 after give 6.
    const int64_t antes = sessao_.AbrirConsulta(daEmpresa)->Campo("QT").AsInt64();
    TAlteracaoCadastral(sessao_).ExcluirDoEscopo(TEscopoVinculos::Empresa(tipo, inscricao));
    TContaSaldoTrabalhador contas(sessao_);
    contas.NU_TIPO_INSO_EMPRA = tipo;
    contas.NU_INSCRICAO = inscricao;
    // If ExcluirContas fails, Exigir throws, which skips Confirmar and reaches the catch below.
    Exigir(contas.ExcluirContas(true, false, true), "excluir as contas da empresa");
    // The open links' rescission rows must not keep balances of accounts that
    // are gone.
    TTrabalhador(sessao_).AtualizarSaldosRescisorios(tipo, inscricao);
    // The second count runs after the cadastral changes and accounts are deleted and the
    // rescission balances updated, still before Confirmar.
    removidas = antes - sessao_.AbrirConsulta(daEmpresa)->Campo("QT").AsInt64();
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return Mostrar(DesfechoExclusaoSaldo::FalhaBanco, "0144", tipo, inscricao);
  }

  // Pis 0 drops every change node of the company from the tree.
  RemoverAlteracoesDaArvore(tipo, inscricao, 0);
  {
    // The employer's links left without accounts show no account situation.
    std::vector<TChaveVinculo> semConta;
    // The NOT EXISTS subquery joins on the link key and keeps only the company's links with no row
    // left in the account table. The tree then forgets their account situation.
    auto r = sessao_.AbrirConsulta(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO "
        "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC WHERE " +
        TChaveVinculo::CondicaoEmpresa(tipo, inscricao, "VINC.") +
        " AND NOT EXISTS (SELECT 1 FROM ZQMTBG10_CONTA_EMPREGADO_VELK CTA WHERE " +
        TChaveVinculo::Juncao("CTA", "VINC") + ")");
    for (r->Primeiro(); !r->Fim(); r->Proximo()) semConta.push_back(TChaveVinculo::DaLinha(*r));
    arvore_.EsquecerSituacaoConta(semConta);
  }
  // With no qualifying accounts left the outcome is "0068". Otherwise it is "0362" if anything was
  // removed and "0381" if nothing was. The before/after count includes state-3 accounts, but
  // SaldoEmpresa excludes them.
  if (!SaldoEmpresa(tipo, inscricao).second) return Mostrar(DesfechoExclusaoSaldo::Excluida, "0068", tipo, inscricao);
  return removidas > 0 ? Mostrar(DesfechoExclusaoSaldo::ParteMantida, "0362", tipo, inscricao)
                       : Mostrar(DesfechoExclusaoSaldo::NadaExcluido, "0381", tipo, inscricao);
}

TResultadoExclusaoSaldo TFluxoSaldoCarregado::ExcluirVinculo(const TChaveVinculo& vinculo) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string pergunta = CodigoTela(Prefixo, "0036");
  if (!Confirmar(u, pergunta, ui::BotaoNao)) return {DesfechoExclusaoSaldo::NaoConfirmada, pergunta};

  bool pis2 = false;
  try {
    // A null state or a missing link reads as 0. States 2 and 3 are refused before the transaction
    // opens, so nothing is written.
    auto estado = sessao_.AbrirConsulta(
        "SELECT COALESCE(IC_ESTADO_MOVIMENTO, 0) AS ESTADO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
        vinculo.Condicao());
    const int e = estado->Vazio() ? 0 : estado->Campo("ESTADO").AsInteger();
    if (e == 2 || e == 3)
      return Mostrar(DesfechoExclusaoSaldo::Recusada, "0231", vinculo.TipoInscricao, vinculo.Inscricao);

    TTransacaoNegocio transacao(sessao_);
    // Tested before the accounts are deleted, since afterwards no account would be left to test.
    pis2 = !sessao_
                .AbrirConsulta("SELECT FIRST 1 1 AS UM FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + vinculo.Condicao() +
                               " AND NU_SITUACAO_PIS = 2")
                ->Vazio();
    TContaSaldoTrabalhador contas(sessao_);
    contas.DefinirChave(vinculo);
    Exigir(contas.ExcluirContas(false, false, false), "excluir as contas do vínculo");
    // The link's cadastral changes go only when one of its accounts had PIS situation 2.
    if (pis2) TAlteracaoCadastral(sessao_).ExcluirDoEscopo(TEscopoVinculos::Vinculo(vinculo));
    TTrabalhador(sessao_).AtualizarSaldoRescisorio(vinculo);
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return Mostrar(DesfechoExclusaoSaldo::FalhaBanco, "0144", vinculo.TipoInscricao, vinculo.Inscricao);
  }
  // Change nodes are removed only for this worker's PIS and only in the situation-2 case. The
  // link's account situation is forgotten in every successful case.
  if (pis2) RemoverAlteracoesDaArvore(vinculo.TipoInscricao, vinculo.Inscricao, vinculo.Pis);
  arvore_.EsquecerSituacaoConta({vinculo});
  return Mostrar(DesfechoExclusaoSaldo::Excluida, "0068", vinculo.TipoInscricao, vinculo.Inscricao);
}

}  // namespace tuvo
