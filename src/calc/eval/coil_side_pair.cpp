#include "calc/eval/coil_side_pair.h"

#include <cstdlib>

#include "model/windings/winding_tables.h"

namespace quelm::calc {

void find_coil_side_pair(int& first, int& last, int& status) {
  status = 1;
  first = 0;
  const model::CoilSideTab& cs = model::windings().coil_sides;
  const int n = cs.num_coil_sides;
  int best = 0;
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const std::int32_t a = cs.cs_wkey[u];
    for (int j = i + 1; j < n; ++j) {
      const auto v = static_cast<std::size_t>(j);
      // The same winding, the opposite direction.
      if (a == 0 || a != cs.cs_wkey[v] || cs.cs_dir[u] != -cs.cs_dir[v]) continue;
      if (best == 0 || j - i < best) {
        best = j - i;
        first = i + 1;
        last = j + 1;
        status = 0;
      }
      break;  // a later partner of side i lies further away
    }
  }
}

}  // namespace quelm::calc
