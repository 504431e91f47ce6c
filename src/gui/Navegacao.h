// What a data frame may ask of the window that holds it: lock or release the
// main navigation (tree, tabs, menus, toolbar) and reload the selected record.
#pragma once

namespace tuvo::gui {

class INavegacao {
 public:
  virtual ~INavegacao() = default;
  // Enables or disables the tab control, the tree, the menus and the toolbar;
  // on enable also the right panel, on disable the right panel as `painel` says.
  virtual void HabilitarNavegacao(bool habilitar, bool painel) = 0;
  // Shows the selected node's record again (a frame's Cancelar).
  virtual void ExibirCadastroSelecionado() = 0;
  // Gives the focus back to the company tree (a frame command that ended
  // without doing anything).
  virtual void FocarArvore() {}
};

}  // namespace tuvo::gui
