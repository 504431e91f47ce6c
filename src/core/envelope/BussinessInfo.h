// One business-information entry of an envelope's seal: the field name (written
// after "VNTStamp.bussinessinfo.field.") and its value.
#pragma once

#include <string>

namespace tuvo {

struct TBussinessInfo {
  std::string Campo;
  std::string Valor;
  bool operator==(const TBussinessInfo&) const = default;
};

}  // namespace tuvo
