// Pseudo-random numbers for generated samples and test mutations: SplitMix64,
// the same sequence on every platform and library, so a seed always gives the
// same output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tuvo {

class TAleatorio {
 public:
  explicit TAleatorio(uint64_t semente) : estado_(semente) {}
  uint64_t Proximo() {
    uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [a, b].
  int64_t Entre(int64_t a, int64_t b) { return a + static_cast<int64_t>(Proximo() % static_cast<uint64_t>(b - a + 1)); }
  // True once in `vezes`.
  bool UmEm(int vezes) { return Entre(1, vezes) == 1; }
  template <class T, size_t N>
  const T& Um(const T (&itens)[N]) {
    return itens[static_cast<size_t>(Entre(0, static_cast<int64_t>(N) - 1))];
  }
  // Below n (0 when n is 0).
  size_t Ate(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Proximo() % n); }
  char Byte() { return static_cast<char>(Proximo() & 0xFF); }

 private:
  uint64_t estado_;
};

}  // namespace tuvo
