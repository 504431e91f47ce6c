// The data-entry commands over the responsible and the companies, through the
// same flows as the forms: responsible save K=V..., employer add K=V...,
// employer update E K=V..., employer delete E. Keys not given keep the stored
// values (add: empty). Questions are answered by --yes / --no (default no).
// Output: the code the screen shows on success (exit 0); a refusal prints
// CODE<TAB>KEY, a question not answered yes its code (exit 2); a database
// failure its code (exit 1).
#include <iostream>

#include "Argumentos.h"
#include "ArvoreCli.h"
#include "CadastroCli.h"
#include "app/Global.h"
#include "domain/Empresa.h"
#include "domain/Responsavel.h"
#include "flows/FluxoEmpresa.h"
#include "flows/FluxoResponsavel.h"
#include "tree/Arvore.h"

namespace tuvo::cli {

namespace {

const char* const UsoResponsavel =
    "Uso: tuvo-cli responsible save CHAVE=VALOR... (type inscription name street district cep city uf ddd phone "
    "contact email)";
const char* const UsoEmpresa =
    "Uso: tuvo-cli employer add CHAVE=VALOR... | employer update TIPO,INSCRICAO CHAVE=VALOR... | employer delete "
    "TIPO,INSCRICAO (type inscription name street district cep city uf ddd phone cnae fpas simples)";

bool AplicarChaves(TCamposEstabelecimento& campos, const std::vector<std::string>& args,
                   const std::vector<TChaveCadastro>& chaves, const std::string& uso) {
  TValoresChave valores;
  if (!LerValoresChave(args, NomesChaves(chaves), valores, uso)) return false;
  for (const auto& [chave, valor] : valores) *campos.Campo(chave) = valor;
  return true;
}

// Builds the tree; a database without a responsible leaves it empty (the
// responsible's first save adds its root).
int AbrirArvoreCadastro(TOpcoes& o, TVisaoArvoreMemoria& visao) {
  if (!AbrirPrograma(o)) return SaidaErro;
  TArvore& arvore = ArvoreGlobal();
  if (arvore.MontarArvore(visao) || arvore.SemResponsavel) return SaidaOk;
  std::cerr << arvore.MensagemErro << "\n";
  return SaidaErro;
}

}  // namespace

int ComandoResponsible(TOpcoes& o) {
  auto& args = o.argumentos;
  if (args.empty() || args[0] != "save") {
    std::cerr << UsoResponsavel << "\n";
    return SaidaErro;
  }
  args.erase(args.begin());
  TVisaoArvoreMemoria visao;
  if (const int s = AbrirArvoreCadastro(o, visao); s != SaidaOk) return s;
  TIbxUtils& sessao = global::SessaoAtual();
  TCamposEstabelecimento campos;
  TResponsavel atual(sessao);
  if (atual.CarregarResponsavel() && atual.TemRegistro()) campos = TCamposEstabelecimento::DoResponsavel(atual);
  if (!AplicarChaves(campos, args, ChavesResponsavel(), UsoResponsavel)) return SaidaErro;
  TFluxoResponsavel fluxo(ArvoreGlobal(), visao, sessao, *global::Mensageiro);
  return SaidaFormulario(fluxo.Salvar(campos));
}

int ComandoEmployer(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string acao = args.empty() ? std::string() : args[0];
  if (acao != "add" && acao != "update" && acao != "delete") {
    std::cerr << UsoEmpresa << "\n";
    return SaidaErro;
  }
  args.erase(args.begin());
  std::optional<TChaveEmpresa> chave;
  if (acao != "add") {
    std::string erro;
    if (!args.empty()) chave = LerEmpresa(args[0], erro);
    if (!chave) {
      std::cerr << (erro.empty() ? "Falta a empresa" : erro) << "\n" << UsoEmpresa << "\n";
      return SaidaErro;
    }
    args.erase(args.begin());
    if (acao == "delete" && !args.empty()) {
      std::cerr << "argumento desconhecido: " << args.front() << "\n" << UsoEmpresa << "\n";
      return SaidaErro;
    }
  }
  TVisaoArvoreMemoria visao;
  if (const int s = AbrirArvoreCadastro(o, visao); s != SaidaOk) return s;
  TIbxUtils& sessao = global::SessaoAtual();
  TFluxoEmpresa fluxo(ArvoreGlobal(), visao, sessao, *global::Mensageiro);
  const std::vector<TChaveCadastro>& chaves = ChavesEmpresa();

  if (acao == "add") {
    TCamposEstabelecimento campos;
    if (!AplicarChaves(campos, args, chaves, UsoEmpresa)) return SaidaErro;
    // The number exit: a responsible's row is copied, the keys given win.
    ModoEdicao modo = ModoEdicao::Inserindo;
    TCamposEstabelecimento copiados = campos;
    const TResultadoFormulario v = fluxo.VerificarInscricao(copiados, modo, true);
    if (!v.Feito()) return SaidaFormulario(v);
    if (!(copiados == campos) && !AplicarChaves(copiados, args, chaves, UsoEmpresa)) return SaidaErro;
    return SaidaFormulario(fluxo.Salvar(copiados, ModoEdicao::Inserindo));
  }

  TEmpresa empresa(sessao);
  if (!empresa.CarregarAtiva(chave->TipoInscricao, chave->Inscricao)) return SaidaErro;
  if (!empresa.TemRegistro()) {
    std::cerr << "Empresa não encontrada: " << EscreverEmpresa(chave->TipoInscricao, chave->Inscricao) << "\n";
    return SaidaRecusado;
  }
  if (acao == "delete") return SaidaFormulario(fluxo.Excluir(chave->TipoInscricao, chave->Inscricao));

  TCamposEstabelecimento campos = TCamposEstabelecimento::DaEmpresa(empresa);
  const TCamposEstabelecimento chaveAntes = campos;
  if (!AplicarChaves(campos, args, chaves, UsoEmpresa)) return SaidaErro;
  // The key of a company on file cannot change (the form disables it).
  if (campos.TipoNumero() != chaveAntes.TipoNumero() || campos.InscricaoNumero() != chaveAntes.InscricaoNumero()) {
    std::cerr << "O tipo e o número de inscrição de uma empresa não podem ser alterados.\n";
    return SaidaErro;
  }
  return SaidaFormulario(fluxo.Salvar(campos, ModoEdicao::Alterando));
}

}  // namespace tuvo::cli
