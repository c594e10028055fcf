/*
 * Moves each node away from the nodes' common mean in proportion to its distance, so a temperature
 * of 20 gives zero displacement and the displacements average to zero apart from rounding.
 */
#include "model/windings/ele_free_expansion.h"

namespace quelm::model {

namespace {
constexpr double kFreeExpansionReference = 20.0;
}  // namespace

void ele_free_expansion(int n, const float* x, const float* y, double alpha, double t, double* u,
                        double* v) {
  if (n <= 0) return;
  double xm = 0.0, ym = 0.0;
  for (int i = 0; i < n; ++i) {
    xm += x[i];
    ym += y[i];
  }
  xm /= n;
  ym /= n;
  const double e = alpha * (t - kFreeExpansionReference);
  for (int i = 0; i < n; ++i) {
    u[i] = e * (x[i] - xm);
    v[i] = e * (y[i] - ym);
  }
}

}  // namespace quelm::model
