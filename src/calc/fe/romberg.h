// Romberg extrapolation over step halving: after evaluation k (with 2^k steps) the table row
// R(k, m) = R(k, m-1) + (R(k, m-1) - R(k-1, m-1)) / (4^m - 1), m = 1 .. k.
#pragma once

#include <array>

namespace quelm::calc {

// T is the precision the whole table is kept and extrapolated in.
template <int kLevels, class T = double>
class RombergColumn {
 public:
  // Adds evaluation k (k = 0, 1, ... in order) and returns the extrapolated value R(k, k).
  T add(int k, T value) {
    std::array<T, kLevels> row{};
    row[0] = value;
    T divisor = 1;
    for (int m = 1; m <= k; ++m) {
      divisor *= 4;
      row[m] = row[m - 1] + (row[m - 1] - prev_[m - 1]) / (divisor - 1);
    }
    correction_ = k > 0 ? row[k] - row[k - 1] : T{0};
    prev_ = row;
    best_ = row[k];
    return best_;
  }
  T best() const { return best_; }
  // R(k, k) - R(k, k-1) of the last evaluation; 0 after the first.
  T correction() const { return correction_; }

 private:
  std::array<T, kLevels> prev_{};
  T best_ = 0;
  T correction_ = 0;
};

}  // namespace quelm::calc
