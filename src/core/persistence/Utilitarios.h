// The utilities object: message operations and the shared validation, conversion
// and formatting routines.
#pragma once

namespace tuvo {

class TUtilitarios {
 public:
  TUtilitarios() = default;
};

}  // namespace tuvo
