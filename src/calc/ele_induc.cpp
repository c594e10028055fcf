#include "calc/ele_induc.h"

#include <cmath>

#include "model/model_db.h"

namespace quelm::calc {

void ele_induc(int key, float& b1, float& b2) {
  b1 = 0.0f;
  b2 = 0.0f;
  const model::ModelDb& d = model::db();
  if (key < 1 || !d.ele_table.in_use(key)) return;
  // The element's nodes in list order.
  int nodes[model::kEleNodeReadMax] = {};
  int n = 0;
  int cell = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
  while (cell > 0 && n < model::kEleNodeReadMax) {
    nodes[n++] = d.el_nd_pool.value[static_cast<std::size_t>(cell)];
    cell = d.el_nd_pool.link[static_cast<std::size_t>(cell)];
  }
  int type = d.ele_table.type[static_cast<std::size_t>(key)];
  // Corners of the triangle that carries the linear part of the field.
  int c[3] = {0, 1, 2};
  if ((type == 3 || type == 4) && n >= 5) {
    c[1] = 2;
    c[2] = 4;
  }
  if (n < 3) return;
  double x[3], y[3], a[3];
  for (int i = 0; i < 3; ++i) {
    auto nd = static_cast<std::size_t>(nodes[c[i]]);
    if (nd == 0 || nd >= d.nod_table.x.size()) return;
    x[i] = d.nod_table.x[nd];
    y[i] = d.nod_table.y[nd];
    a[i] = d.nod_table.vp_re[nd];
  }
  double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (std::fabs(det) < 1e-30) return;
  double dadx = ((a[1] - a[0]) * (y[2] - y[0]) - (a[2] - a[0]) * (y[1] - y[0])) / det;
  double dady = ((x[1] - x[0]) * (a[2] - a[0]) - (x[2] - x[0]) * (a[1] - a[0])) / det;
  b1 = static_cast<float>(dady);
  b2 = static_cast<float>(-dadx);
}

}  // namespace quelm::calc
