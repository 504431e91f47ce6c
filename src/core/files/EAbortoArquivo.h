// The silent error that ends a file run at once: raised when an inconsistency
// names a message number that the message catalogue lacks. The file object's
// error code is then "0396"; the run shows it, nothing else.
#pragma once

#include <stdexcept>

namespace tuvo {

class EAbortoArquivo : public std::runtime_error {
 public:
  EAbortoArquivo() : std::runtime_error("") {}
};

}  // namespace tuvo
