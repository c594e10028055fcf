// A fixed array indexed from Lo to Hi, for the records whose words are numbered around a
// fixed point (the loss quantities keep two words in front of the words of loss sets 1 and 2).
#pragma once

#include <array>
#include <cstddef>

namespace quelm {

template <class T, int Lo, int Hi>
class OffsetArray {
  static_assert(Lo <= Hi);

 public:
  static constexpr int kLo = Lo;
  static constexpr int kHi = Hi;
  static constexpr std::size_t kSize = static_cast<std::size_t>(Hi - Lo + 1);

  T& operator[](int k) { return values_.at(static_cast<std::size_t>(k - Lo)); }
  const T& operator[](int k) const { return values_.at(static_cast<std::size_t>(k - Lo)); }
  void fill(const T& v) { values_.fill(v); }
  bool operator==(const OffsetArray&) const = default;

  // The words in storage order, for the files that write them.
  std::array<T, kSize>& values() { return values_; }
  const std::array<T, kSize>& values() const { return values_; }

 private:
  std::array<T, kSize> values_{};
};

}  // namespace quelm
