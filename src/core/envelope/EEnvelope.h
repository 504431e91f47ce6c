// Error raised when bytes cannot be read as an envelope: not a ZIP archive, no
// seal or a malformed one, or sizes beyond the reader's limits. The message is
// the user's explanation, in Portuguese.
#pragma once

#include <stdexcept>

namespace tuvo {

class EEnvelope : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tuvo
