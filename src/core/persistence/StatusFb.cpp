/*
 * Builds the status vector used by the wrapper's calls and turns an engine exception into
 * EBancoDados carrying its formatted message, SQL code and first engine error code.
 */
#include "persistence/StatusFb.h"

#include <ibase.h>

#include "persistence/ConexaoFb.h"
#include "persistence/EBancoDados.h"

using namespace Firebird;

namespace tuvo {

// st_ is declared before w_, so the status object exists before the wrapper is built around it.
TStatusFb::TStatusFb() : st_(MestreFb()->getStatus()), w_(st_.Objeto()) {}

void RelancarFb(const FbException& e) {
  char buf[2048];
  MestreFb()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
  const ISC_STATUS* v = e.getStatus()->getErrors();
  const int sqlcode = static_cast<int>(isc_sqlcode(v));
  // The engine code is read only when the vector opens with isc_arg_gds; otherwise it is 0.
  const long gds = (v && v[0] == isc_arg_gds) ? static_cast<long>(v[1]) : 0;
  throw EBancoDados(buf, sqlcode, gds);
}

}  // namespace tuvo
