// Stand-in of the field solution's element flux density: first-order fields from the corner
// nodes (exact for three-node triangles, the bilinear field at the centre of quadrilaterals).
// The element numerics with the shape functions of every element type take its place.
#include "calc/ele_induc.h"

#include <cmath>

#include "app/errors.h"
#include "calc/control_state.h"
#include "model/db_elements.h"
#include "model/model_db.h"

namespace quelm::calc {

void ele_induc(int element, float& bx, float& by) {
  model::ModelDb& d = model::db();
  if (!d.ele_table.in_use(element))
    QUELM_THROW(DataStructureError, " F-ERROR  element not found: ELE_INDUC");
  model::EleNodes nodes{};
  int key = element;
  const int count = model::read_ele_nd(2, key, nodes);
  const int type = d.ele_table.type[static_cast<std::size_t>(element)];
  // Corner nodes: every node of first-order elements, every second one of second-order ones.
  const int step = (type == 3 || type == 4) ? 2 : 1;
  const int corners = (type == 2 || type == 4) ? 4 : 3;
  double x[4] = {}, y[4] = {}, a[4] = {};
  for (int i = 0; i < corners; ++i) {
    const int pos = i * step;
    if (pos >= count) {
      bx = by = 0.0f;
      return;
    }
    const auto n = static_cast<std::size_t>(nodes[static_cast<std::size_t>(pos)]);
    x[i] = d.nod_table.x[n];
    y[i] = d.nod_table.y[n];
    a[i] = d.nod_table.vp_re[n];
  }
  double dadx = 0.0, dady = 0.0;
  if (corners == 3) {
    const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (det != 0.0) {
      dadx = ((a[1] - a[0]) * (y[2] - y[0]) - (a[2] - a[0]) * (y[1] - y[0])) / det;
      dady = ((a[2] - a[0]) * (x[1] - x[0]) - (a[1] - a[0]) * (x[2] - x[0])) / det;
    }
  } else {
    // Bilinear map at the centre (s = t = 0): derivatives by s and t, then the inverse Jacobian.
    const double xs = (-x[0] + x[1] + x[2] - x[3]) / 4.0, xt = (-x[0] - x[1] + x[2] + x[3]) / 4.0;
    const double ys = (-y[0] + y[1] + y[2] - y[3]) / 4.0, yt = (-y[0] - y[1] + y[2] + y[3]) / 4.0;
    const double as = (-a[0] + a[1] + a[2] - a[3]) / 4.0, at = (-a[0] - a[1] + a[2] + a[3]) / 4.0;
    const double det = xs * yt - xt * ys;
    if (det != 0.0) {
      dadx = (as * yt - at * ys) / det;
      dady = (at * xs - as * xt) / det;
    }
  }
  double b1 = dady, b2 = -dadx;
  const int se = std::abs(d.ele_table.sekey[static_cast<std::size_t>(element)]);
  if (d.se_table.in_use(se)) {
    const float length = d.se_table.rlength[static_cast<std::size_t>(se)];
    if (length > 0.0f) {
      b1 /= length;
      b2 /= length;
    }
  }
  if (control().coord_system == kCoordPolar) {
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < corners; ++i) {
      cx += x[i] / corners;
      cy += y[i] / corners;
    }
    const double phi = std::atan2(cy, cx);
    const double br = b1 * std::cos(phi) + b2 * std::sin(phi);
    const double bt = -b1 * std::sin(phi) + b2 * std::cos(phi);
    b1 = br;
    b2 = bt;
  }
  bx = static_cast<float>(b1);
  by = static_cast<float>(b2);
}

}  // namespace quelm::calc
