// The company form's commands without the screen (message prefix "10"): the
// existing-inscription check of the number exit (the responsible's row copied
// into a new company, a company already on file refused), the rule chain,
// Salvar and Excluir - each write one transaction, the company tree changed
// only after the commit.
#pragma once

#include <cstdint>
#include <string>

#include "flows/CamposEstabelecimento.h"
#include "flows/ResultadoFormulario.h"

namespace tuvo {

class TArvore;
class TEmpresa;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TFluxoEmpresa {
 public:
  TFluxoEmpresa(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "10";

  // The existing-inscription check (with a type chosen and a number other than
  // zero). A row in state "R" with that key: with copiar, the fields take the
  // responsible's type, inscription, name, address, area code and telephone,
  // the SIMPLES option is cleared and the mode becomes Inserindo; the answer
  // goes on. A row in state "A" or "E": "100207" shown, the number cleared, a
  // refusal on the inscription. No row: go on.
  TResultadoFormulario VerificarInscricao(TCamposEstabelecimento& campos, ModoEdicao& modo, bool copiar);

  // Copies the fields into the entity and runs the rules in the form's order
  // (type, inscription, name, street, district, postal code, city, state, area
  // code, telephone, CNAE, FPAS, SIMPLES, the domestic employer). The first
  // failure is shown as an error "10" + code; the type and inscription keep
  // the focus only while inserting, the others unless only viewing.
  TResultadoFormulario ObterDados(const TCamposEstabelecimento& campos, ModoEdicao modo, TEmpresa& empresa);

  // Salvar: while inserting, the existing-inscription check (without copying)
  // first; ObterDados; the question "100035"; the insert (Inserindo) or the
  // update (Alterando) in one transaction. After the commit an inserted
  // company's node is added under the root, which is expanded (the root turns
  // "A" when the responsible became the company as well) and the tree
  // re-sorted, "100078"; an altered company's node is relabelled, "100001". An
  // insert of a key already on file is refused with "100207" (on the type). A
  // database failure rolls back, leaves the tree and shows "100144".
  TResultadoFormulario Salvar(const TCamposEstabelecimento& campos, ModoEdicao modo);

  // The delete question's code behind the prefix: "100446" when the company has
  // closed or guide-processed workers in the tree, "100002" when it has any,
  // "100036" otherwise.
  std::string PerguntaExclusao(int tipo, int64_t inscricao) const;

  // Excluir: the question (No by default); on Yes the company with everything
  // hanging on it is deleted in one transaction (the responsible's own company
  // row stays as the responsible only). After the commit its node goes (the
  // root turns "R" when it was the responsible's) and "100068" is shown. A
  // database failure rolls back, leaves the tree and shows "100144".
  TResultadoFormulario Excluir(int tipo, int64_t inscricao);

 private:
  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
