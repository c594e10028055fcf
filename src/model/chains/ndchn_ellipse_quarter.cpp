/*
 * Lays a quarter ellipse by projecting both end points on the ellipse's own axes, stepping evenly
 * along u and computing the offset along v from the ellipse equation. The inner points go back to
 * global coordinates between the two given ends, then all are turned about the origin and stored
 * as one chain.
 */
#include "model/chains/ndchn_ellipse_quarter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/chains/ndchn_store.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/plane_geometry.h"

namespace quelm::model {

void ndchn_ellipse_quarter(float cx, float cy, float a, float b, float x1, float y1, float x2,
                           float y2, float theta, float psi, int n) {
  const double ux = std::cos(static_cast<double>(psi)), uy = std::sin(static_cast<double>(psi));
  const double c_x = cx, c_y = cy;
  // A point in the ellipse's own axes: t along u, s along v = (-uy, ux).
  const auto own = [&](double px, double py, double& t, double& s) {
    const double dx = px - c_x, dy = py - c_y;
    t = dx * ux + dy * uy;
    s = -dx * uy + dy * ux;
  };
  double t1 = 0.0, s1 = 0.0, t2 = 0.0, s2 = 0.0;
  own(x1, y1, t1, s1);
  own(x2, y2, t2, s2);
  const double aa = std::fabs(static_cast<double>(a)), bb = std::fabs(static_cast<double>(b));

  std::vector<double> px{static_cast<double>(x1)}, py{static_cast<double>(y1)};
  // The test keeps the division by aa * aa below away from zero; with a = 0 the two end points
  // remain.
  if (aa > 0.0) {
    // The point on the v axis is the one nearer to it (t = 0); its side gives the sign of s.
    const double s_axis = std::fabs(t1) <= std::fabs(t2) ? s1 : s2;
    const double sigma = s_axis < 0.0 ? -1.0 : 1.0;
    // n = 40 gives 10 intervals and so 11 nodes; n below 8 gives one interval and no inner point.
    const int m = std::clamp(n / 4, 1, kMaxQuarterIntervals);
    for (int k = 1; k < m; ++k) {
      const double t = t1 + (t2 - t1) * k / m;
      const double q = 1.0 - (t * t) / (aa * aa);
      // With a = 2, b = 1, t from 2 to 0 and m = 4, t = 1.5, 1, 0.5 give s = 0.661, 0.866, 0.968.
      // The lower limit 0 keeps the root real when t reaches slightly past the semi-axis.
      const double s = sigma * bb * std::sqrt(std::max(q, 0.0));
      px.push_back(c_x + t * ux - s * uy);
      py.push_back(c_y + t * uy + s * ux);
    }
  }
  px.push_back(x2);
  py.push_back(y2);

  std::vector<float> x, y;
  for (std::size_t i = 0; i < px.size(); ++i) {
    double r = 0.0, phi = 0.0, qx = px[i], qy = py[i];
    if (theta != 0.0f) {
      cart_to_polar_dbl(px[i], py[i], r, phi);
      pol_to_cart_dbl(r, phi + static_cast<double>(theta), qx, qy);
    }
    x.push_back(static_cast<float>(qx));
    y.push_back(static_cast<float>(qy));
  }
  int status = 0;
  ndchn_store(static_cast<int>(x.size()), x, y, status, 1);
}

}  // namespace quelm::model
