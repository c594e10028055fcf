/*
 * Solves two linear equations by eliminating x2 with the second row, then gets x2 back from the
 * first row.
 */
#include "calc/pmchar/solve_2x2.h"

#include <cmath>

namespace quelm::calc {

bool solve_2x2(const std::array<double, 4>& a, const std::array<double, 2>& b,
               std::array<double, 2>& x) {
  const double a11 = a[0], a21 = a[1], a12 = a[2], a22 = a[3];
  if (a22 == 0.0 || a12 == 0.0) return false;
  // For a = {2, 1, 1, 3} and b = {3, 4} the pivot is 5/3, which gives x1 = 1 and x2 = 1.
  const double pivot = a11 - a21 * a12 / a22;
  if (pivot == 0.0) return false;
  const double x1 = (b[0] - b[1] * a12 / a22) / pivot;
  const double x2 = (b[0] - a11 * x1) / a12;
  if (!std::isfinite(x1) || !std::isfinite(x2)) return false;
  x = {x1, x2};
  return true;
}

}  // namespace quelm::calc
