#include "model/airgap/band_regions.h"

#include <array>
#include <cmath>
#include <vector>

#include "model/chains/ndchn_relations.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_at_point.h"

namespace quelm::model {

namespace {

// Distance of the probe points from a chain, as a fraction of its length.
constexpr float kProbeOffset = 0.02f;

struct Outline {
  std::vector<float> x, y;
  bool usable() const { return x.size() >= 3; }
  bool holds(float px, float py) const { return usable() && pnt_in_poly(x, y, px, py) == 0; }
};

Outline outline_of(std::span<const std::int32_t> nodes) {
  Outline o;
  for (const std::int32_t key : nodes) {
    float x = 0.0f, y = 0.0f;
    node_xy(std::abs(key), x, y);
    o.x.push_back(x);
    o.y.push_back(y);
  }
  return o;
}

bool meshed_at(float x, float y) {
  int element = 0, status = 0;
  find_ele_at_xy(x, y, element, status);
  return element != 0;
}

// The empty centre of a hollow part: the loop of chains round the origin when no element lies
// there and the loop holds it; none otherwise.
Outline empty_centre() {
  if (meshed_at(0.0f, 0.0f)) return {};
  int nearest = 0;
  std::vector<std::int32_t> loop;
  if (find_se_loop(0.0f, 0.0f, nearest, loop) != 0) return {};
  Outline o = outline_of(loop);
  if (!o.holds(0.0f, 0.0f)) return {};
  return o;
}

}  // namespace

int mesh_band_regions(std::span<const std::int32_t> outer, int& error) {
  error = 0;
  const Outline model = outline_of(outer);
  const Outline centre = empty_centre();
  int meshed = 0;
  for (bool more = true; more;) {
    more = false;
    const NdchnTable& t = db().ndchn_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      // A chain with elements on one side only: the other side may be a region to mesh.
      std::array<std::int32_t, 2> elements{};
      if (get_ndchn_ele(k, elements) != 1) continue;
      const auto u = static_cast<std::size_t>(k);
      float sx = 0.0f, sy = 0.0f, ex = 0.0f, ey = 0.0f;
      node_xy(std::abs(t.ncnod1[u]), sx, sy);
      node_xy(std::abs(t.ncnod2[u]), ex, ey);
      float mx = 0.5f * (sx + ex), my = 0.5f * (sy + ey);
      // A second-order chain: its sides meet at the middle node.
      if (t.ncnodmid[u] != 0) node_xy(std::abs(t.ncnodmid[u]), mx, my);
      const float nx = -(ey - sy), ny = ex - sx;
      for (const float f : {-kProbeOffset, kProbeOffset}) {
        const float px = mx + f * nx, py = my + f * ny;
        if (meshed_at(px, py) || centre.holds(px, py)) continue;
        if (model.usable() && !model.holds(px, py)) continue;
        const int status = mesh_se_at_point(px, py).code;
        if (status == 0) {
          ++meshed;
          more = true;
        } else if (status > 2) {
          error = status;
        }
      }
    }
  }
  return meshed;
}

}  // namespace quelm::model
