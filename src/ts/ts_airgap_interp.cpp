/*
 * Expresses the potential at a point between two neighbouring air-gap nodes through all nodes of
 * the element they share. The element is found by intersecting the two nodes' element lists, the
 * point is located in it by local coordinates, and the shape functions there become the
 * coefficients.
 */
#include "ts/ts_airgap_interp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/fe/ele_local_coords.h"
#include "calc/fe/shape_functions.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::ts {

int get_el_vp_eq(std::vector<int>& nodes, std::vector<double>& coef, double w, int q, int r,
                 double s) {
  // Cleared first and filled only after the point is located, so both lists are empty whenever 0
  // is returned.
  nodes.clear();
  coef.clear();
  std::vector<std::int32_t> of_q, of_r;
  int kq = q, kr = r;
  model::read_nd_ele(model::kByKey, kq, 1000, of_q);
  model::read_nd_ele(model::kByKey, kr, 1000, of_r);
  int element = 0;
  for (const std::int32_t e : of_q) {
    if (e > 0 && std::find(of_r.begin(), of_r.end(), e) != of_r.end()) {
      element = e;
      break;
    }
  }
  if (element == 0) {
    std::printf("Fehler - Element nicht gefunden\n");
    return 0;
  }
  model::EleNodes en{};
  int key = element;
  const int count = model::read_ele_nd(model::kByKey, key, en);
  int type = 0, sekey = 0;
  float r1 = 0.0f, r2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
  key = element;
  model::read_ele(model::kByKey, key, type, sekey, r1, r2, m1, m2);
  std::vector<float> xs(static_cast<std::size_t>(count)), ys(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    model::node_xy(en[static_cast<std::size_t>(k)], xs[static_cast<std::size_t>(k)],
                   ys[static_cast<std::size_t>(k)]);
  }
  float xq = 0.0f, yq = 0.0f;
  model::node_xy(q, xq, yq);
  float rad = 0.0f, phi = 0.0f;
  model::cart_to_pol(xq, yq, rad, phi);
  // Turning in polar form keeps the point on q's radius. For w = -0.7 and s = 0.1 it moves 0.03
  // rad and the coefficients are negated; |w| = 1 leaves it on q itself.
  phi += static_cast<float>((1.0 - std::fabs(w)) * s);
  float xp = 0.0f, yp = 0.0f;
  model::pol_to_cart(rad, phi, xp, yp);
  float u = 0.0f, v = 0.0f;
  if (calc::interp_ele_field(type, count, xs.data(), ys.data(), xp, yp, u, v) != 0) return 0;
  const double sign = w < 0.0 ? -1.0 : 1.0;
  for (int k = 0; k < count; ++k) {
    nodes.push_back(en[static_cast<std::size_t>(k)]);
    coef.push_back(sign * calc::shape_val(type, k + 1, u, v));
  }
  return count;
}

}  // namespace quelm::ts
