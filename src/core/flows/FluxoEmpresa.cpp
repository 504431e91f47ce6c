/*
 * Turns the company form's commands into checks, writes and tree updates. VerificarInscricao and
 * ObterDados produce a refusal or an empty result. Salvar calls both before asking for
 * confirmation and writing. Excluir asks the question built by PerguntaExclusao. Each write runs
 * in one business transaction, and the tree is touched only after the commit, so a database
 * failure leaves the tree unchanged.
 */
#include "flows/FluxoEmpresa.h"

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/Responsavel.h"
#include "domain/TransacaoNegocio.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"
#include "ui/Mensageiro.h"

namespace tuvo {

TFluxoEmpresa::TFluxoEmpresa(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(sessao), mensageiro_(mensageiro) {}

TResultadoFormulario TFluxoEmpresa::VerificarInscricao(TCamposEstabelecimento& campos, ModoEdicao& modo, bool copiar) {
  const int tipo = campos.TipoNumero();
  const int64_t inscricao = campos.InscricaoNumero();
  // A missing type or a zero number skips the check, because there is no key to look up yet.
  if (tipo == 0 || inscricao == 0) return {};
  TResponsavel existente(sessao_);
  if (!existente.Carregar(tipo, inscricao) || !existente.TemRegistro()) return {};
  const std::string estado = texto::Aparar(existente.Estado);
  // A responsible's row ("R") never refuses; without copiar the fields and the mode stay as they
  // are.
  if (estado == "R") {
    if (copiar) {
      // The responsible's row is converted through DoResponsavel, and only the listed fields are
      // copied, so any other field keeps what was typed.
      const TCamposEstabelecimento r = TCamposEstabelecimento::DoResponsavel(existente);
      campos.tipo = r.tipo;
      campos.inscricao = r.inscricao;
      campos.razaoSocial = r.razaoSocial;
      campos.logradouro = r.logradouro;
      campos.bairro = r.bairro;
      campos.cidade = r.cidade;
      campos.cep = r.cep;
      campos.uf = r.uf;
      campos.ddd = r.ddd;
      campos.telefone = r.telefone;
      campos.simples.clear();
      modo = ModoEdicao::Inserindo;
    }
    return {};
  }
  const std::string codigo = CodigoTela(Prefixo, "0207");
  TUtilitarios(sessao_, mensageiro_).ExibirMensagemSimples(codigo, ui::TipoMensagem::Erro);
  // The number is cleared on the caller's fields, which is why VerificarInscricao takes them by
  // reference.
  campos.inscricao.clear();
  return TResultadoFormulario::Recusa(codigo, campo::Inscricao);
}

TResultadoFormulario TFluxoEmpresa::ObterDados(const TCamposEstabelecimento& campos, ModoEdicao modo, TEmpresa& e) {
  campos.ParaEmpresa(e);
  TEndereco& end = e.Endereco();
  const bool inserindo = modo == ModoEdicao::Inserindo;
  const bool editando = modo != ModoEdicao::Visualizando;
  // When a field is not permitted this returns an empty name, so the failure is shown with no
  // field to focus.
  const auto foco = [&](const char* chave, bool permitido) { return permitido ? std::string(chave) : std::string(); };
  const auto preenchido = [](const std::string& s) { return !texto::Aparar(s).empty(); };
  const TRegraFormulario regras[] = {
      Regra([&] { return e.ValidarTipoInscricao(); }, e, foco(campo::Tipo, inserindo)),
      Regra([&] { return e.ValidarInscricao(); }, e, foco(campo::Inscricao, inserindo)),
      Regra([&] { return e.ValidarRazaoSocial(); }, e, foco(campo::RazaoSocial, editando)),
      Regra([&] { return end.ValidarLogradouro(); }, end, foco(campo::Logradouro, editando)),
      Regra([&] { return end.ValidarBairro(); }, end, foco(campo::Bairro, editando)),
      Regra([&] { return end.ValidarCEP(); }, end, foco(campo::CEP, editando)),
      Regra([&] { return end.ValidarLocalidade(); }, end, foco(campo::Cidade, editando)),
      Regra([&] { return end.ValidarUF(); }, end, foco(campo::UF, editando)),
      Regra([&] { return e.ValidarDDD(); }, e, foco(campo::DDD, editando)),
      Regra([&] { return e.ValidarTelefone(); }, e, foco(campo::Telefone, editando)),
      Regra([&] { return preenchido(e.CNAE); }, "0019", foco(campo::CNAE, editando)),
      Regra([&] { return e.ValidarCNAE(); }, e, foco(campo::CNAE, editando)),
      Regra([&] { return preenchido(e.FPAS); }, "0070", foco(campo::FPAS, editando)),
      // A code "0020" of the FPAS rule is about the activity code.
      [&]() -> std::optional<TFalhaRegra> {
        if (e.ValidarFPAS()) return std::nullopt;
        // The FPAS rule's own code is kept. Only the focus moves to CNAE when that code is "0020".
        return TFalhaRegra{e.CodigoErro, foco(e.CodigoErro == "0020" ? campo::CNAE : campo::FPAS, editando), 0, {}};
      },
      Regra([&] { return e.Simples != 0; }, "0125", foco(campo::Simples, editando)),
      Regra([&] { return e.ValidarSimples(); }, e, foco(campo::Simples, editando)),
      // A domestic employer (FPAS 868) alone may have links of category 6.
      Regra(
          [&] {
            // The rule passes for FPAS 868, or when ContarVinculos finds no category 6 links for
            // this company's key.
            return TUtilitarios::TextoParaInt64(texto::Aparar(e.FPAS)) == 868 ||
                   e.ContarVinculos(e.TipoInscricao, 6, true, e.InscricaoNumero()) == 0;
          },
          "0429", foco(campo::FPAS, editando)),
  };
  return AplicarRegras(regras, Prefixo, TUtilitarios(sessao_, mensageiro_), TCamposEstabelecimento::Rotulo);
}

TResultadoFormulario TFluxoEmpresa::Salvar(const TCamposEstabelecimento& campos, ModoEdicao modo) {
  TUtilitarios u(sessao_, mensageiro_);
  if (modo == ModoEdicao::Inserindo) {
    // The check works on a copy, so clearing the inscription on refusal cannot alter the caller's
    // fields. With copiar false the mode is left as it is.
    TCamposEstabelecimento verificados = campos;
    TResultadoFormulario v = VerificarInscricao(verificados, modo, false);
    if (!v.Feito()) return v;
  }
  TEmpresa e(sessao_);
  TResultadoFormulario r = ObterDados(campos, modo, e);
  if (!r.Feito()) return r;
  if (!Confirmar(u, CodigoTela(Prefixo, "0035"), ui::BotaoSim))
    return {DesfechoFormulario::NaoConfirmado, CodigoTela(Prefixo, "0035"), {}, 0, {}};

  // The key is taken before the transaction and is used afterwards to find or add the tree node.
  const int tipo = e.TipoInscricao;
  const int64_t inscricao = e.InscricaoNumero();
  try {
    TTransacaoNegocio transacao(sessao_);
    if (modo == ModoEdicao::Inserindo) {
      if (!e.Incluir()) {
        transacao.Desfazer();
        const std::string codigo = CodigoTela(Prefixo, e.CodigoErro);
        u.ExibirMensagemSimples(codigo, ui::TipoMensagem::Erro);
        // An insert refused by the entity shows the entity's own code, with the focus on the type,
        // not the generic database failure.
        return TResultadoFormulario::Recusa(codigo, campo::Tipo);
      }
    } else if (!e.Alterar()) {
      transacao.Desfazer();
      return FalhaBanco(u, Prefixo);
    }
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, Prefixo);
  }

  // The tree after the commit.
  if (modo == ModoEdicao::Inserindo) {
    // The first record's node is the root. An empty tree gives an empty node, and the company is
    // then added with no parent.
    const TNoArvore raiz = arvore_.Quantidade() > 0 ? arvore_.Registros()[0].NoArvore : TNoArvore{};
    TRecArvore registro;
    registro.Chave = TChaveVinculo::Empresa(tipo, inscricao);
    registro.TipoNo = e.Estado;
    r.no = arvore_.IncluirNo(visao_, raiz, e.RazaoSocial, registro, IconeEmpresa(0));
    if (raiz) visao_.Expandir(raiz);
    TResponsavel responsavel(sessao_);
    // The root is updated only when the loaded responsible is in state "A" and has this exact type
    // and inscription.
    if (responsavel.CarregarResponsavel() && responsavel.TemRegistro() && texto::Aparar(responsavel.Estado) == "A" &&
        responsavel.TipoInscricao == tipo && responsavel.InscricaoNumero() == inscricao)
      arvore_.AtualizarResponsavel(visao_, tipo, inscricao, "A", e.RazaoSocial);
    // Re-sorting comes after the node and any root update are in place.
    arvore_.Reordenar(visao_);
    r.codigo = CodigoTela(Prefixo, "0078");
  } else {
    r.no = arvore_.NoEmpresa(tipo, inscricao);
    // A company with no node in the tree is still saved and reported as "100001", with no rename.
    if (r.no) arvore_.RenomearNo(visao_, r.no, e.RazaoSocial);
    r.codigo = CodigoTela(Prefixo, "0001");
  }
  u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Informacao);
  return r;
}

std::string TFluxoEmpresa::PerguntaExclusao(int tipo, int64_t inscricao) const {
  const TNoArvore no = arvore_.NoEmpresa(tipo, inscricao);
  std::string codigo = "0036";
  // Workers in state 2 or 3 are counted first, so a company with such workers gets "0446" even if
  // it also has others. A company with no node gets "0036".
  if (no && arvore_.ContarTrabalhadoresPorEstado(no, {2, 3}) > 0)
    codigo = "0446";
  else if (no && arvore_.ContarTrabalhadores(no) > 0)
    codigo = "0002";
  return CodigoTela(Prefixo, codigo);
}

TResultadoFormulario TFluxoEmpresa::Excluir(int tipo, int64_t inscricao) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string pergunta = PerguntaExclusao(tipo, inscricao);
  if (!Confirmar(u, pergunta, ui::BotaoNao)) return {DesfechoFormulario::NaoConfirmado, pergunta, {}, 0, {}};

  TEmpresa e(sessao_);
  try {
    TTransacaoNegocio transacao(sessao_);
    // A failed load is raised as a database error, so it is caught below and reported like any
    // other failure.
    if (!e.Carregar(tipo, inscricao)) throw EBancoDados("Falha ao ler a empresa");
    // The state is trimmed before the delete and kept for the tree step after the commit.
    e.Estado = texto::Aparar(e.Estado);
    e.Excluir();
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    return FalhaBanco(u, Prefixo);
  }

  // The tree after the commit.
  TResultadoFormulario r;
  const TNoArvore no = arvore_.NoEmpresa(tipo, inscricao);
  if (no) arvore_.ExcluirNo(visao_, no);
  // The root is relabelled through AtualizarResponsavel with its current text and state "R".
  if (e.Estado == "R" && arvore_.Quantidade() > 0) {
    const TNoArvore raiz = arvore_.Registros()[0].NoArvore;
    arvore_.AtualizarResponsavel(visao_, tipo, inscricao, "R", visao_.Texto(raiz));
  }
  r.codigo = CodigoTela(Prefixo, "0068");
  u.ExibirMensagemSimples(r.codigo, ui::TipoMensagem::Informacao);
  return r;
}

}  // namespace tuvo
