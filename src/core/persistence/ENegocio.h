// Error raised by business objects for misuse (an operation called in a state
// where it makes no sense), never for bad data: failed business rules report
// through TNegocio::CodigoErro instead.
#pragma once

#include <stdexcept>
#include <string>

namespace tuvo {

class ENegocio : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The texts business objects raise ENegocio with.
namespace erros_negocio {
// An operation that needs the current result set was called without one.
inline constexpr const char* DataSetNaoInicializado = "DataSet não inicializado";
// The message operation was called with a blank code.
inline constexpr const char* CodigoMensagemInvalido = "Código de mensagem inválida: ''";
// A grid search was asked for a column it does not know.
inline constexpr const char* CampoNaoLocalizado = "Campo não localizado na Coleção.";
}  // namespace erros_negocio

}  // namespace tuvo
