// How a consultation window asks for a search key: the key dialog of the kind
// wanted answers the tagged text ("INSCRICAO-...", "RAZAO-...", "PIS/PASEP-...",
// "NOME-...", "PROTOCOLO-...") or nothing when cancelled. A window without a
// source keeps its "&Localizar" button disabled.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tuvo::gui {

enum class TipoChaveConsulta {
  EmpresaMatriz,  // the company key dialog in mode 1
  Empresa,        // the company key dialog in mode 3
  Trabalhador,    // the worker key dialog
  Protocolo,      // the protocol key dialog with the PIS field
};

using TPedirChave = std::function<std::optional<std::string>(TipoChaveConsulta)>;

}  // namespace tuvo::gui
