// Columns of the fixed-capacity tables that start all zero.
//
// `zeroed_column<T>(n)` is `std::vector<T>(n)`: n value-initialised elements, size and capacity
// n, in a block of its own. In the builds with the address sanitizer a value-initialised vector
// is filled by an instrumented loop over its elements, several times slower than a block fill,
// and a new program state holds some fifty megabytes of such columns (every test builds one).
// There the column is copied from a read-only block of zeros instead: the compiler makes that
// copy one memcpy, which the sanitizer checks as a range and runs at the speed of the C
// library. Every other build fills the vector itself (the optimiser makes that a memset).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace quelm {

// True when a value-initialised T is all zero bytes (so that a copy of zeros is the same
// column): integers, reals, characters and the plain records and arrays of them whose members
// all start at 0. Decided by the compiler, from the value itself.
template <class T>
constexpr bool starts_as_zero_bytes() {
  if constexpr (!std::is_trivially_copyable_v<T> || !std::is_default_constructible_v<T>) {
    return false;
  } else {
    const auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(T{});
    for (unsigned char b : bytes)
      if (b != 0) return false;
    return true;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// Bytes of the block of zeros: the largest column built from it (longer ones fill themselves).
inline constexpr std::size_t kZeroBlockBytes = std::size_t{4} << 20;
alignas(64) extern const unsigned char zero_block[kZeroBlockBytes];
#endif

template <class T>
#if defined(__SANITIZE_ADDRESS__)
[[gnu::flatten]]  // the copy must reach the compiler with the block in view to become a memcpy
#endif
std::vector<T> zeroed_column(std::size_t n) {
  static_assert(starts_as_zero_bytes<T>(), "a column of this type does not start as zero bytes");
#if defined(__SANITIZE_ADDRESS__)
  if (n <= kZeroBlockBytes / sizeof(T)) {
    const T* zeros = reinterpret_cast<const T*>(zero_block);
    return std::vector<T>(zeros, zeros + n);
  }
#endif
  return std::vector<T>(n);
}

}  // namespace quelm
