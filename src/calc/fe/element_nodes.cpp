#include "calc/fe/element_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/fe/field_constants.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::calc {

int read_element_nodes(int key, EleNodeData& d) {
  d = EleNodeData{};
  if (!model::db().ele_table.in_use(key)) return 0;
  model::EleNodes nodes{};
  int k = key;
  const int count = std::min(model::read_ele_nd(2, k, nodes), kEleDim);
  for (int i = 0; i < count; ++i) {
    int node = std::abs(nodes[static_cast<std::size_t>(i)]);
    d.keys[i] = node;
    float vp_im = 0.0f;
    model::read_nod(2, node, 0, d.bc[i], d.partner[i], d.eq[i], d.x[i], d.y[i], d.vp[i], vp_im);
  }
  d.n = count;
  return count;
}

int element_type(int key) {
  const auto& et = model::db().ele_table;
  return et.in_use(key) ? et.type[static_cast<std::size_t>(key)] : 0;
}

float relative_length(int se_key) {
  const auto& se = model::db().se_table;
  const int k = std::abs(se_key);
  if (!se.in_range(k)) return 1.0f;
  const float len = se.rlength[static_cast<std::size_t>(k)];
  return len > 0.0f ? len : 1.0f;
}

bool read_element_energy_data(int key, EleEnergyData& e) {
  const model::ModelDb& db = model::db();
  if (!db.ele_table.in_use(key)) return false;
  const auto K = static_cast<std::size_t>(key);
  e.type = db.ele_table.type[K];
  read_element_nodes(key, e.d);
  e.nu = std::fabs(db.ele_table.reluc_1[K]) * kNu0;
  e.m1 = db.ele_table.mag_1[K];
  e.m2 = db.ele_table.mag_2[K];
  const int se = std::abs(db.ele_table.sekey[K]);
  e.j = db.se_table.in_use(se) ? db.se_table.curd_re[static_cast<std::size_t>(se)] : 0.0f;
  e.len = relative_length(se);
  return true;
}

}  // namespace quelm::calc
