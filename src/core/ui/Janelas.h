// What the business code may ask of the windowing side: which window is active
// and which control has the focus (for the logs). Without windows, nothing.
#pragma once

#include <optional>
#include <string>

namespace tuvo::ui {

class IJanelas {
 public:
  virtual ~IJanelas() = default;
  virtual std::optional<std::string> TituloJanelaAtiva() const { return std::nullopt; }
  virtual std::optional<std::string> NomeJanelaAtiva() const { return std::nullopt; }
  virtual std::optional<std::string> NomeControleFocado() const { return std::nullopt; }
};

}  // namespace tuvo::ui
