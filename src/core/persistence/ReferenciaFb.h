// Owner of one object of the engine's interface (a parameter-block builder, a
// status vector, an attachment, a transaction, a statement, its metadata or
// metadata builder, a cursor, a blob, the provider): the object goes back to the
// engine when its owner goes out of scope, so that an error between acquiring an
// object and closing it never leaves one behind.
#pragma once

#include <type_traits>
#include <utility>

namespace Firebird {
class IReferenceCounted;
}

namespace tuvo {

// T must be complete where the owner is destroyed (only the sources that include
// the engine's interface header release objects).
template <class T>
class TReferenciaFb {
 public:
  TReferenciaFb() = default;
  explicit TReferenciaFb(T* objeto) : objeto_(objeto) {}
  ~TReferenciaFb() { Liberar(); }

  TReferenciaFb(TReferenciaFb&& outra) noexcept : objeto_(outra.Soltar()) {}
  TReferenciaFb& operator=(TReferenciaFb&& outra) noexcept {
    if (this != &outra) {
      Liberar();
      objeto_ = outra.Soltar();
    }
    return *this;
  }
  TReferenciaFb(const TReferenciaFb&) = delete;
  TReferenciaFb& operator=(const TReferenciaFb&) = delete;

  T* Objeto() const { return objeto_; }
  T* operator->() const { return objeto_; }
  explicit operator bool() const { return objeto_ != nullptr; }

  // Gives the object up without releasing it: for after a call that released it
  // on success (commit, rollback, free, close, detach). When such a call fails the
  // object is still owned and is released as usual.
  T* Soltar() { return std::exchange(objeto_, nullptr); }

  // Gives the object back to the engine now: a reference-counted object loses its
  // reference, a builder or status vector is disposed of.
  void Liberar() noexcept {
    T* objeto = std::exchange(objeto_, nullptr);
    if (!objeto) return;
    if constexpr (std::is_base_of_v<Firebird::IReferenceCounted, T>)
      objeto->release();
    else
      objeto->dispose();
  }

 private:
  T* objeto_ = nullptr;
};

}  // namespace tuvo
