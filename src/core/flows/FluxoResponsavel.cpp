/*
 * Drives the responsible-party form without a screen: SairNumero brings an existing row back as
 * form fields, ObterDados copies the fields into a TResponsavel and checks them in a fixed order
 * through AplicarRegras, and Salvar chains ObterDados, a confirmation, the entity's own Gravar and
 * then the tree update. The object keeps only references to the tree, its view, the session and
 * the message port, so all four must outlive it. The static members need no tree, so another form
 * can reuse the checks.
 */
#include "flows/FluxoResponsavel.h"

#include <functional>

#include "domain/Endereco.h"
#include "domain/Responsavel.h"
#include "flows/RegrasFormulario.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"
#include "ui/Mensageiro.h"

namespace tuvo {

TFluxoResponsavel::TFluxoResponsavel(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao,
                                     ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(sessao), mensageiro_(mensageiro) {}

// Returns nullopt without any query when the type or the number is 0. Otherwise it loads through a
// fresh TResponsavel on the given session, so a failed load and a missing row both give nullopt.
std::optional<TCamposEstabelecimento> TFluxoResponsavel::SairNumero(const TCamposEstabelecimento& campos,
                                                                    TIbxUtils& sessao) {
  const int tipo = campos.TipoNumero();
  const int64_t inscricao = campos.InscricaoNumero();
  if (tipo == 0 || inscricao == 0) return std::nullopt;
  TResponsavel responsavel(sessao);
  if (!responsavel.Carregar(tipo, inscricao) || !responsavel.TemRegistro()) return std::nullopt;
  return TCamposEstabelecimento::DoResponsavel(responsavel);
}

TResultadoFormulario TFluxoResponsavel::ObterDados(const TCamposEstabelecimento& campos, TResponsavel& e,
                                                   TUtilitarios utilitarios) {
  campos.ParaResponsavel(e);
  TEndereco& end = e.Endereco();
  // Each rule pairs one validator with the object whose error code it reports and the field to
  // focus. The address rules capture end by reference, so they check the address object owned by e
  // after ParaResponsavel has filled it. The array is handed to AplicarRegras in this order.
  const TRegraFormulario regras[] = {
      Regra([&] { return e.ValidarTipoInscricao(); }, e, campo::Tipo),
      Regra([&] { return e.ValidarInscricao(); }, e, campo::Inscricao),
      Regra([&] { return e.ValidarRazaoSocial(); }, e, campo::RazaoSocial),
      Regra([&] { return e.ValidarContato(); }, e, campo::Contato),
      Regra([&] { return e.ValidarDDD(); }, e, campo::DDD),
      Regra([&] { return e.ValidarTelefone(); }, e, campo::Telefone),
      Regra([&] { return e.ValidarEmail(); }, e, campo::Email),
      Regra([&] { return end.ValidarLogradouro(); }, end, campo::Logradouro),
      Regra([&] { return end.ValidarBairro(); }, end, campo::Bairro),
      Regra([&] { return end.ValidarCEP(); }, end, campo::CEP),
      Regra([&] { return end.ValidarLocalidade(); }, end, campo::Cidade),
      Regra([&] { return end.ValidarUF(); }, end, campo::UF),
  };
  return AplicarRegras(regras, Prefixo, utilitarios, TCamposEstabelecimento::Rotulo);
}

TResultadoFormulario TFluxoResponsavel::ObterDados(const TCamposEstabelecimento& campos, TResponsavel& responsavel,
                                                   TIbxUtils& sessao, ui::IMensageiro& mensageiro) {
  // Builds the utilities from the session and message port and delegates to the overload above.
  return ObterDados(campos, responsavel, TUtilitarios(sessao, mensageiro));
}

TResultadoFormulario TFluxoResponsavel::Salvar(const TCamposEstabelecimento& campos) {
  TUtilitarios u(sessao_, mensageiro_);
  TResponsavel e(sessao_);
  TResultadoFormulario r = ObterDados(campos, e, u);
  if (!r.Feito()) return r;
  // The default button is Yes; any other answer returns NaoConfirmado with the question code,
  // before anything is written.
  if (!Confirmar(u, "000035", ui::BotaoSim)) return {DesfechoFormulario::NaoConfirmado, "000035", {}, 0, {}};

  // Gravar is the unit: its own transaction, committed or rolled back whole.
  if (!e.Gravar()) return FalhaBanco(u, Prefixo);

  // The tree after the commit.
  TResponsavel atual(sessao_);
  // The stored responsible is reloaded after the commit; when that load fails or finds no row, the
  // state of the entity just saved is used instead.
  const bool recarregado = atual.CarregarResponsavel() && atual.TemRegistro();
  const std::string estado = recarregado ? atual.Estado : e.Estado;
  // An empty tree has no root yet, so one is created with the company key. Otherwise the first
  // record is taken as the root, updated in place, and its node returned.
  const bool novaRaiz = arvore_.Quantidade() == 0;
  if (novaRaiz) {
    TRecArvore raiz;
    raiz.Chave = TChaveVinculo::Empresa(e.TipoInscricao, e.InscricaoNumero());
    raiz.TipoNo = estado;
    r.no = arvore_.IncluirNo(visao_, {}, e.RazaoSocial, raiz, icone::Responsavel);
  } else {
    arvore_.AtualizarResponsavel(visao_, e.TipoInscricao, e.InscricaoNumero(), estado, e.RazaoSocial);
    r.no = arvore_.Registros()[0].NoArvore;
  }
  // "000078" reports that the root was created and "000001" that it was updated, chosen by the
  // same novaRaiz test.
  r.codigo = novaRaiz ? "000078" : "000001";
  u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Informacao);
  return r;
}

}  // namespace tuvo
