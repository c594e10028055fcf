/*
 * Scans the element table and classes each candidate by comparing its nodes' distances from the
 * origin with the radius.
 */
#include "calc/eval/airgap_elements.h"

#include <cmath>

#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/mesh/mesh_order.h"
#include "model/db/model_db.h"

namespace quelm::calc {

int find_ele_at_radius(int ele_class, float radius, std::vector<std::int32_t>& keys) {
  const model::EleTable& t = model::db().ele_table;
  std::vector<std::int32_t> found;
  for (int ele = 1; ele <= t.hwm; ++ele) {
    const auto u = static_cast<std::size_t>(ele);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    model::EleNodes nodes{};
    int key = ele;
    const int n =
        std::min(model::read_ele_nd(model::kByKey, key, nodes), model::ele_type_nodes(t.type[u]));
    bool in = false, out = false;
    for (int i = 0; i < n; ++i) {
      float x, y;
      model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
      const float r = std::sqrt(x * x + y * y);
      in = in || r <= radius;
      out = out || r >= radius;
    }
    // The two bits add up to the class: with radius 10, nodes at 9 and 10 set both and give 3,
    // nodes at 8 and 9 give 1. An element without nodes gives 0.
    if ((in ? 1 : 0) + (out ? 2 : 0) == ele_class) found.push_back(ele);
  }
  if (!found.empty()) keys = found;
  return static_cast<int>(found.size());
}

}  // namespace quelm::calc
