// The parabola peak of three scan points.
#include "calc/pmsim/calc_parabola_peak.h"

#include <algorithm>
#include <cmath>

namespace quelm::calc {

namespace parabola_peak {

constexpr double kSingular = 1e-14;
constexpr double kShortStep = 0.1;    // of the step before
constexpr double kNoPeakShare = 1.002;
constexpr double kBelowLast = 0.999;

}  // namespace parabola_peak

void calc_parabola_peak(float x1, float x2, float x3, float y1, float y2, float y3, float x_m,
                        float& slope, float& x_best, float& y_best) {
  using namespace parabola_peak;  // NOLINT(google-build-using-namespace)
  // The squares and their differences are formed in double, because close scan points would lose
  // their digits in `float`.
  const double X1 = x1, X2 = x2, X3 = x3, Y1 = y1, Y2 = y2, Y3 = y3;
  slope = 0.0f;
  x_best = x3;
  y_best = y3;
  if (X3 - X2 > kShortStep * (X2 - X1)) {
    // y = a x^2 + b x + c through the three points.
    const double h = (X2 - X3) * (X1 * X1 - X2 * X2) - (X1 - X2) * (X2 * X2 - X3 * X3);
    if (std::abs(h) > kSingular) {
      const double a = ((X2 - X3) * (Y1 - Y2) - (X1 - X2) * (Y2 - Y3)) / h;
      const double b = ((X1 * X1 - X2 * X2) * (Y2 - Y3) - (X2 * X2 - X3 * X3) * (Y1 - Y2)) / h;
      slope = static_cast<float>(2.0 * a * x_m + b);
      if (a != 0.0) {
        // For the points (0, 0), (1, 3) and (3, 3), `a` is -1 and `b` is 4, so the vertex lies at
        // 2 with the value 4.
        double v = -b / (2.0 * a);
        v = std::max(std::min(v, X3), X1);
        x_best = static_cast<float>(v);
        y_best = static_cast<float>(Y2 + a * (v * v - X2 * X2) + b * (v - X2));
      }
    }
  } else if (X2 != X1) {
    slope = static_cast<float>((Y2 - Y1) / (X2 - X1));
  }
  // For a positive `y3`, a result that does not beat it by 0.2 percent is put just below it, so a
  // comparison with the last point shows no gain: 4.005 against 4 becomes 3.996.
  if (y_best < kNoPeakShare * Y3) y_best = static_cast<float>(kBelowLast * Y3);
}

}  // namespace quelm::calc
