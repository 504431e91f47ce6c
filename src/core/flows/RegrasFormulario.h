// What the data-entry flows share: a form's rule chain (each rule with the
// field it points to), the code shown behind the form's prefix, the yes/no
// question before a write and the answer to a failed database write.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flows/ResultadoFormulario.h"

namespace tuvo {

class TNegocio;
class TUtilitarios;

// A failed rule: its code (four digits, or already with a prefix) and where the
// focus goes.
struct TFalhaRegra {
  std::string codigo;
  std::string campo;
  int pagina = 0;
  std::vector<std::string> parametros;  // of the message ("&" replaced in order)
};

// One rule of a chain: nullopt when it passes.
using TRegraFormulario = std::function<std::optional<TFalhaRegra>()>;

// The digits of a digit field, the mask's characters (".", "/", "-") and
// blanks dropped, cut to n; "X", which no digit rule accepts, when the text
// holds anything else.
std::string DigitosCampo(const std::string& texto, size_t n);

// A rule of an entity: its check, and on failure the entity's CodigoErro with
// the field and page.
TRegraFormulario Regra(std::function<bool()> valida, const TNegocio& entidade, std::string campo, int pagina = 0);
// A rule with a code of its own.
TRegraFormulario Regra(std::function<bool()> valida, std::string codigo, std::string campo, int pagina = 0);

// The code as a form shows it: the prefix and four digits ("10", "19" ->
// "100019"); a code that already has six characters is kept.
std::string CodigoTela(const std::string& prefixo, const std::string& codigo);

// Runs the rules in order; the first failure is shown as an error (prefix +
// code) and answered as a refusal with its field and page. With `rotulo`, the
// message names the refused field by its caption ("Campo: Razão Social").
TResultadoFormulario AplicarRegras(std::span<const TRegraFormulario> regras, const std::string& prefixo,
                                   TUtilitarios utilitarios,
                                   const std::function<std::string(const std::string&)>& rotulo = {});

// A Yes/No question; true only for Yes.
bool Confirmar(TUtilitarios& utilitarios, const std::string& codigo, int botaoPadrao);

// A database write that failed and was rolled back: prefix + "0144" shown as an
// error and answered; when its statement met another copy of the program
// holding or changing the same rows, prefix + "0521" (Concorrencia) instead,
// with the engine's detail in LogErro.log.
TResultadoFormulario FalhaBanco(TUtilitarios& utilitarios, const std::string& prefixo);

}  // namespace tuvo
