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

  // A failure of the program's own that comes from another copy of the program
  // changing the same data (rows a job counted changed under it): reported as
  // Concorrencia().
  static EBancoDados OutraCopia(const std::string& mensagem);

  int CodigoSQL() const { return codigoSQL_; }
  // The engine's first error code (isc_...), 0 when not known.
  long CodigoMotor() const { return codigoMotor_; }
  // The statement was cancelled on request (see TConexaoFb::Cancelar).
  bool Cancelada() const;
  // A unique index or key refused the row (SQLCODE -803).
  bool ChaveRepetida() const { return codigoSQL_ == -803; }
  // Another copy of the program is changing, or has just changed, the same
  // rows: an update conflict, a deadlock, a lock conflict or time-out, or a
  // unique key a concurrent writer took first (every writer of the program
  // looks for the key before inserting it). The job can be repeated once the
  // other copy is done.
  bool Concorrencia() const;
  // A lock conflict (a row another transaction holds or changed), not a key.
  bool TravaOcupada() const;

 private:
  int codigoSQL_;
  long codigoMotor_;
  bool outraCopia_ = false;
};

}  // namespace tuvo
