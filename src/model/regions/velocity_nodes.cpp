#include "model/regions/velocity_nodes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/regions/slim_couplings.h"

namespace quelm::model {

namespace {

int couple_slim_elements_all() {
  std::vector<std::int32_t> superelements;
  return couple_slim_elements(superelements);
}

// Every superelement, or with `listed` only those in `only`.
void mark_velocity_nodes(int& status, int& count, std::span<const std::int32_t> only,
                         bool listed) {
  // First the slim elements are simplified (the nodes of their flat triangles tied); then the
  // nodes of the elements of superelements with a velocity are counted once each.
  status = listed ? couple_slim_elements_listed(only) : couple_slim_elements_all();
  count = 0;
  const ModelDb& d = db();
  const EleTable& et = d.ele_table;
  std::vector<char> seen(static_cast<std::size_t>(d.nod_table.hwm) + 1, 0);
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const int se = std::abs(et.sekey[static_cast<std::size_t>(e)]);
    if (!d.se_table.in_use(se)) continue;
    if (listed && std::none_of(only.begin(), only.end(),
                               [&](std::int32_t k) { return std::abs(k) == se; })) {
      continue;
    }
    const auto S = static_cast<std::size_t>(se);
    if (d.se_table.vel_sys[S] < 0 || (d.se_table.velo_1[S] == 0.0f && d.se_table.velo_2[S] == 0.0f)) {
      continue;
    }
    EleNodes nodes{};
    int k = e;
    const int n = read_ele_nd(kByKey, k, nodes);
    for (int i = 0; i < n; ++i) {
      const int node = std::abs(nodes[static_cast<std::size_t>(i)]);
      if (node < 1 || node >= static_cast<int>(seen.size()) || seen[static_cast<std::size_t>(node)]) continue;
      seen[static_cast<std::size_t>(node)] = 1;
      ++count;
    }
  }
}

}  // namespace

void se_velocity_nodes(int& status, int& count) { mark_velocity_nodes(status, count, {}, false); }

void se_velocity_nodes(int& status, int& count, std::span<const std::int32_t> se_keys) {
  mark_velocity_nodes(status, count, se_keys, true);
}

}  // namespace quelm::model
