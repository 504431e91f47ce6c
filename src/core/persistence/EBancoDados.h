// Error raised for every failure of the database engine; carries the engine's own
// message (all lines of its status vector) and the SQL error code.
#pragma once

#include <stdexcept>
#include <string>

namespace tuvo {

class EBancoDados : public std::runtime_error {
 public:
  EBancoDados(const std::string& mensagem, int codigoSQL = 0, long codigoMotor = 0)
      : std::runtime_error(mensagem), codigoSQL_(codigoSQL), codigoMotor_(codigoMotor) {}

  int CodigoSQL() const { return codigoSQL_; }
  // The engine's first error code (isc_...), 0 when not known.
  long CodigoMotor() const { return codigoMotor_; }
  // The statement was cancelled on request (see TConexaoFb::Cancelar).
  bool Cancelada() const;
  // A unique index or key refused the row (SQLCODE -803).
  bool ChaveRepetida() const { return codigoSQL_ == -803; }

 private:
  int codigoSQL_;
  long codigoMotor_;
};

}  // namespace tuvo
