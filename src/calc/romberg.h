// Romberg extrapolation over step halving: after evaluation k (with 2^k steps) the table row
// R(k, m) = R(k, m-1) + (R(k, m-1) - R(k-1, m-1)) / (4^m - 1), m = 1 .. k.
#pragma once

#include <array>

namespace quelm::calc {

template <int kLevels>
class RombergColumn {
 public:
  // Adds evaluation k (k = 0, 1, ... in order) and returns the extrapolated value R(k, k).
  double add(int k, double value) {
    std::array<double, kLevels> row{};
    row[0] = value;
    double divisor = 1.0;
    for (int m = 1; m <= k; ++m) {
      divisor *= 4.0;
      row[m] = row[m - 1] + (row[m - 1] - prev_[m - 1]) / (divisor - 1.0);
    }
    correction_ = k > 0 ? row[k] - row[k - 1] : 0.0;
    prev_ = row;
    best_ = row[k];
    return best_;
  }
  double best() const { return best_; }
  // R(k, k) - R(k, k-1) of the last evaluation; 0 after the first.
  double correction() const { return correction_; }

 private:
  std::array<double, kLevels> prev_{};
  double best_ = 0.0;
  double correction_ = 0.0;
};

}  // namespace quelm::calc
