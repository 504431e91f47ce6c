// The employer/worker tree model.
#pragma once

namespace tuvo {

class TArvore {
 public:
  TArvore() = default;
};

}  // namespace tuvo
