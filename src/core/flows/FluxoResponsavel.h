// The responsible form's commands without the screen: the number exit that
// brings up a row already on file, the rule chain over the form's fields
// (message prefix "00"), and Salvar - the question, the save as one
// transaction, and the company tree after the commit.
#pragma once

#include <optional>

#include "flows/CamposEstabelecimento.h"
#include "flows/ResultadoFormulario.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

class TArvore;
class TIbxUtils;
class TResponsavel;
class TUtilitarios;

namespace ui {
class IMensageiro;
}

class TFluxoResponsavel {
 public:
  TFluxoResponsavel(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "00";

  // The number exit: with a type chosen and a number other than zero, the row
  // of the employer table with that key (any state), shown as the form shows
  // it; nullopt when there is none.
  static std::optional<TCamposEstabelecimento> SairNumero(const TCamposEstabelecimento& campos, TIbxUtils& sessao);

  // Copies the fields into the entity and runs its rules in the form's order
  // (type, inscription, name, contact, area code, telephone, e-mail, street,
  // district, postal code, city, state). The first failure is shown (through
  // the utilities' message port) as an error "00" + code and answered with its
  // field. Needs no tree: the first-run wizard's form runs it too.
  static TResultadoFormulario ObterDados(const TCamposEstabelecimento& campos, TResponsavel& responsavel,
                                         TUtilitarios utilitarios);
  static TResultadoFormulario ObterDados(const TCamposEstabelecimento& campos, TResponsavel& responsavel,
                                         TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  // ObterDados, the question "000035" and the save (a new key inserted, the
  // former responsible left an employer or deleted, the movement opening
  // following the key) in one transaction. After the commit the tree's root
  // is added (an empty tree) or takes the key, state and name, and "000078"
  // (inserted) or "000001" (altered) is shown. A database failure rolls back,
  // leaves the tree and shows "000144".
  TResultadoFormulario Salvar(const TCamposEstabelecimento& campos);

 private:
  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
