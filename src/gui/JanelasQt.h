// What the desktop program tells the error log about its windows: the active
// window's caption and name and the focused control's name. Asked from another
// thread, it answers nothing (the widgets belong to the user-interface thread).
#pragma once

#include "ui/Janelas.h"

namespace tuvo::gui {

class TJanelasQt : public ui::IJanelas {
 public:
  std::optional<std::string> TituloJanelaAtiva() const override;
  std::optional<std::string> NomeJanelaAtiva() const override;
  std::optional<std::string> NomeControleFocado() const override;
};

}  // namespace tuvo::gui
