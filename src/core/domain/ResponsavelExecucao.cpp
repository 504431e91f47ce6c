/*
 * Loads the responsible on the first Obter call only, and a failed load is not retried.
 */
#include "domain/ResponsavelExecucao.h"

namespace tuvo {

TEstabelecimento& TResponsavelExecucao::Obter() {
  if (!lido_) {
    lido_ = true;
    responsavel_.CarregarResponsavel();
  }
  return responsavel_;
}

}  // namespace tuvo
