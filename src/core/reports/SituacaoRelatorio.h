// What building a report came to: pages to show, nothing to print (the caller
// shows its message), or a database failure (CodigoErro "0144" of the loader).
#pragma once

namespace tuvo {

enum class SituacaoRelatorio { Pronto, SemDados, ErroBanco };

}  // namespace tuvo
