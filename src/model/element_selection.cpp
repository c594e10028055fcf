/*
 * Picks the elements that lie wholly inside a closed polygon by testing their outlines against it
 * in one scan of the element table, and averages a reference point over those found.
 */
#include "model/element_selection.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "io/polygon_tests.h"
#include "model/db_elements.h"
#include "model/db_nodes.h"
#include "model/model_db.h"
#include "model/model_scans.h"

namespace quelm::model {

void sel_elements_region(std::span<const float> x, std::span<const float> y,
                         std::vector<std::int32_t>& keys, float& xm, float& ym) {
  keys.clear();
  xm = ym = 0.0f;
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return;
  // The repeated closing point is dropped for the test; fewer than two points leave the result
  // empty.
  const auto px = x.first(n - 1), py = y.first(n - 1);
  const EleTable& t = db().ele_table;
  float sx = 0.0f, sy = 0.0f;
  for (int e = 1; e <= t.hwm; ++e) {
    const auto u = static_cast<std::size_t>(e);
    if (!t.in_use(e) || t.sekey[u] == 0) continue;
    EleNodes nodes{};
    int k = e;
    // Only the nodes on the outline are tested, in order, so that they form a polygon themselves.
    const int count = std::min(read_ele_nd(2, k, nodes), ele_outline_nodes(t.type[u]));
    if (count <= 0) continue;
    std::array<float, kEleNodeReadMax> ex{}, ey{};
    for (int i = 0; i < count; ++i) {
      node_xy(std::abs(nodes[static_cast<std::size_t>(i)]), ex[static_cast<std::size_t>(i)],
              ey[static_cast<std::size_t>(i)]);
    }
    const auto uc = static_cast<std::size_t>(count);
    if (io::pnt_list_in_region(px, py, std::span<const float>(ex.data(), uc),
                               std::span<const float>(ey.data(), uc)) != 0) {
      continue;
    }
    keys.push_back(e);
    // The outline's last node stands for the element in the mean, not its centroid.
    sx += ex[uc - 1];
    sy += ey[uc - 1];
  }
  if (!keys.empty()) {
    xm = sx / static_cast<float>(keys.size());
    ym = sy / static_cast<float>(keys.size());
  }
}

}  // namespace quelm::model
