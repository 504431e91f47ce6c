// The closing's inconsistency listing (file kind 3): the layout of the load
// listing without the record and line columns, headed by the registered
// responsible party. The closing and the restore ask TemInconsistencias first
// and show the listing only on a yes to FE0367; the rows are listed once.
#pragma once

#include <memory>

#include "reports/RelInconsistencia.h"

namespace tuvo {

class TRelInconsistenciaFechamento : public TRelInconsistencia {
 public:
  static constexpr const char* Titulo = "RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO";

  explicit TRelInconsistenciaFechamento(TIbxUtils& sessao);
  ~TRelInconsistenciaFechamento() override;

  // Lists the closing inconsistencies and answers whether there is at least one.
  // False also on a database error (ErroBanco() tells).
  bool TemInconsistencias();
  bool ErroBanco() const { return erroBanco_; }
  // The listing of those rows (listed now unless TemInconsistencias did).
  SituacaoRelatorio Montar(const TEmissao& emissao);

 private:
  std::unique_ptr<TInconsistencia> lista_;
  bool listado_ = false;
  bool erroBanco_ = false;
};

}  // namespace tuvo
