// The live elements of a finished part with their subregion (name, colour), centroid and
// magnetisation direction, for tests that check materials and magnets element by element.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model::test {

struct SubregionElement {
  int k = 0;
  std::string name;  // subregion name; empty: in no subregion
  int colour = -1;
  double cx = 0.0, cy = 0.0;     // centroid of the corners
  double reluc = 0.0;            // first reluctivity word
  double magnet_angle = 0.0;     // direction of the magnetisation (rad)
};

inline std::vector<SubregionElement> subregion_elements() {
  std::vector<SubregionElement> out;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    SubregionElement e;
    e.k = k;
    const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
    if (sr > 0) {
      const auto& name = db().sr_table.name[static_cast<std::size_t>(sr)];
      e.name.assign(name.begin(), name.end());
      e.colour = db().sr_table.col[static_cast<std::size_t>(sr)];
    }
    int type = 0;
    const std::vector<int> corners = corners_of(k, type);
    for (int c : corners) {
      float x = 0.0f, y = 0.0f;
      node_xy(c, x, y);
      e.cx += x / static_cast<double>(corners.size());
      e.cy += y / static_cast<double>(corners.size());
    }
    e.reluc = t.reluc_1[u];
    e.magnet_angle = std::atan2(t.mag_2[u], t.mag_1[u]);
    out.push_back(e);
  }
  return out;
}

}  // namespace quelm::model::test
