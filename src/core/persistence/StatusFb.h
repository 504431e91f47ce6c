// What every source that calls the engine's object interface shares: the status
// vector whose failures arrive as exceptions, their translation into EBancoDados,
// and the dialect and character set the program's statements are prepared with.
// Included only by the sources of the engine wrapper.
#pragma once

#include <firebird/Interface.h>

#include "persistence/ReferenciaFb.h"

namespace tuvo {

inline constexpr unsigned DialetoSql = 3;
// Character-set number of UTF8, the connection's character set.
inline constexpr unsigned CharsetUtf8 = 4;

// A status vector for one or more calls: a failing call raises FbException.
class TStatusFb {
 public:
  TStatusFb();
  Firebird::ThrowStatusWrapper* operator&() { return &w_; }

 private:
  TReferenciaFb<Firebird::IStatus> st_;
  Firebird::ThrowStatusWrapper w_;
};

// Raises the engine's failure again as EBancoDados with its message and codes.
[[noreturn]] void RelancarFb(const Firebird::FbException& e);

// Runs f, turning an engine failure into EBancoDados.
template <typename F>
auto ProtegerFb(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const Firebird::FbException& e) {
    RelancarFb(e);
  }
}

}  // namespace tuvo
