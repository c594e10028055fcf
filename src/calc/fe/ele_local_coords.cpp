/*
 * Inverts the element mapping for one point by Newton steps on its two equations.
 */
#include "calc/fe/ele_local_coords.h"

#include <algorithm>
#include <cmath>

#include "calc/fe/shape_functions.h"

namespace quelm::calc {

int interp_ele_field(int type, int n, const float* xs, const float* ys, float x, float y, float& u,
                     float& v) {
  const int ng = std::min(n, calc::ele_geo_nodes(type));
  if (ng < 1) return 1;
  const calc::ShapeSet geo = calc::geo_shape_set(type);
  float uu = 0.0f, vv = 0.0f;
  for (int it = 0; it < 10; ++it) {
    // Starting from -x and -y makes fx and fy the residual of the mapping once the node sums are
    // added.
    float fx = -x, fy = -y, xu = 0, xv = 0, yu = 0, yv = 0;
    for (int k = 0; k < ng; ++k) {
      const float nk = geo.val(k + 1, uu, vv);
      const float du = geo.dxi(k + 1, uu, vv), dv = geo.deta(k + 1, uu, vv);
      fx += nk * xs[k];
      fy += nk * ys[k];
      xu += du * xs[k];
      xv += dv * xs[k];
      yu += du * ys[k];
      yv += dv * ys[k];
    }
    const float d = xu * yv - xv * yu;
    if (std::fabs(d) <= 1e-19f) return 1;
    const float du = (yv * fx - xv * fy) / d;
    const float dv = (xu * fy - yu * fx) / d;
    uu -= du;
    vv -= dv;
    // Tested after the update, so the last step counts. A linear mapping is solved by the first
    // step, and the next one, near zero, ends the loop.
    if (std::fabs(du) + std::fabs(dv) <= 0.01f) break;
  }
  u = uu;
  v = vv;
  return 0;
}

}  // namespace quelm::calc
