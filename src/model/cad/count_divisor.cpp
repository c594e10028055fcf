#include "model/cad/count_divisor.h"

#include <algorithm>

namespace quelm::model {

int gcd_of_counts(std::span<const int> values) {
  if (values.empty()) return 1;
  if (std::find(values.begin(), values.end(), 0) != values.end()) return -1;
  const int top = std::max(*std::max_element(values.begin(), values.end()), 1);
  int best = 1;
  for (int d = 1; d <= top; ++d) {
    if (std::all_of(values.begin(), values.end(), [d](int v) { return v % d == 0; })) best = d;
  }
  return best;
}

}  // namespace quelm::model
