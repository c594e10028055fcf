#include "model/regions/se_classify.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/mesh/mesh_ring.h"
#include "model/geometry/plane_geometry.h"
#include "model/geometry/polygon_strips.h"
#include "model/draw/chain_drawing.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {
constexpr const char* kRoutine = "SPEL_COHER";

// Coordinates of a node that must exist; a missing one is an integrity fault.
void node_must(int node, float& x, float& y) {
  if (!node_xy(node, x, y)) db_stop(ds_error(kRoutine));
}

int chain_colour() {
  const grf::ViewState& v = grf::view();
  return v.background_colour == 7 ? 8 : v.colours[grf::kColourNodeChains - 1];
}

// Writes the chain from `from` to `to` with its middle node (when the chains carry them).
void write_link_chain(int from, int to) {
  int chain;
  nxt_nckey(chain);
  const int mid = ndchn_mid_node(from, to);
  writ_ndchn(chain, from, to, mid);
  model::draw_ndchn_ends(2, chain, chain_colour());
}
}  // namespace

int spel_coher(std::span<const float> x, std::span<const float> y,
               std::span<const std::int32_t> chains) {
  const NdchnTable& t = db().ndchn_table;
  // The end nodes of the cycle: a chain touching one of them is no island.
  std::vector<std::int32_t> cycle_nodes;
  for (std::int32_t c : chains) {
    const int k = std::abs(c);
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    cycle_nodes.push_back(std::abs(t.ncnod1[u]));
    cycle_nodes.push_back(std::abs(t.ncnod2[u]));
  }
  std::sort(cycle_nodes.begin(), cycle_nodes.end());
  auto on_cycle = [&](int n) {
    return std::binary_search(cycle_nodes.begin(), cycle_nodes.end(), n);
  };
  const std::size_t n = std::min(x.size(), y.size());
  // A start node that lies above, below or beside every vertex cannot be inside the cycle: the
  // horizontal through it meets no edge (tested exactly), or it meets edges on one side only
  // (beside the box by more than the rounding of the crossing points). A cycle with a vertex
  // that is not finite is left to the full test.
  bool boxed = n >= 3;
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
  for (std::size_t i = 0; i < n && boxed; ++i) {
    boxed = std::isfinite(x[i]) && std::isfinite(y[i]);
    x0 = i == 0 ? x[i] : std::min<double>(x0, x[i]);
    x1 = i == 0 ? x[i] : std::max<double>(x1, x[i]);
    y0 = i == 0 ? y[i] : std::min<double>(y0, y[i]);
    y1 = i == 0 ? y[i] : std::max<double>(y1, y[i]);
  }
  const double margin = 1e-9 * (1.0 + std::max(std::fabs(x0), std::fabs(x1)));
  auto beyond_cycle = [&](float px, float py) {
    return boxed && (py < y0 || !(py < y1) || px < x0 - margin || px > x1 + margin);
  };

  // The start nodes are located in strips of the cycle (the answers of pnt_in_poly), made
  // when the first one is to be tested.
  PolygonStrips strips;
  bool strips_built = false;

  // Distances and the run to the cycle are computed in double from the stored coordinates: of
  // two vertices the nearer wins however close their distances lie.
  double best = 1e20;
  int island = 0;
  std::size_t vertex = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    if (on_cycle(s) || on_cycle(e)) continue;
    float sx, sy;
    node_must(s, sx, sy);
    if (beyond_cycle(sx, sy)) continue;
    if (!strips_built) {
      strips.build(x.first(n), y.first(n));
      strips_built = true;
    }
    if (strips.locate(sx, sy) != 0) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const double dx = static_cast<double>(sx) - x[i], dy = static_cast<double>(sy) - y[i];
      const double d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        island = k;
        vertex = i;
      }
    }
  }
  if (island == 0) return 1;

  // The island chain S'-E' and the node V of the chosen vertex with the cycle chain at it (the
  // chain that ends at the vertex; for the first vertex the chain that starts there).
  const auto iu = static_cast<std::size_t>(island);
  const int s = std::abs(t.ncnod1[iu]), e = std::abs(t.ncnod2[iu]);
  const int cycle_chain = vertex == 0 ? chains[0] : chains[vertex - 1];
  const auto cu = static_cast<std::size_t>(std::abs(cycle_chain));
  const int c_start = std::abs(t.ncnod1[cu]), c_end = std::abs(t.ncnod2[cu]);
  int v;
  if (vertex == 0) {
    v = cycle_chain > 0 ? c_start : c_end;
  } else {
    v = cycle_chain > 0 ? c_end : c_start;
  }
  float sx, sy, ex, ey, vx, vy, ax, ay, bx, by;
  node_must(s, sx, sy);
  node_must(e, ex, ey);
  node_must(v, vx, vy);
  node_must(c_start, ax, ay);
  node_must(c_end, bx, by);
  auto dist = [](float xa, float ya, float xb, float yb) {
    return std::hypot(static_cast<double>(xb) - xa, static_cast<double>(yb) - ya);
  };
  const double c_len = dist(sx, sy, vx, vy);
  const double d_len = dist(sx, sy, ex, ey);
  const double e_len = dist(ax, ay, bx, by);
  // Halves away from zero.
  const int m = d_len + e_len > 0.0 ? static_cast<int>(std::lround(2.0 * c_len / (d_len + e_len)))
                                    : 0;

  // The run is laid whole or not at all: a table without room for its nodes and chains
  // refuses the region's mesh.
  const int inner = m > 1 && c_len > 0.0 ? m - 1 : 0;
  if (!chain_run_room(inner, inner + 1)) {
    count_mesh_limit_refusal(ndchn_state().last_room_refusal);
    return kCoherNoRoom;
  }
  // Intermediate nodes on the straight line S' -> V, the spacing growing evenly from D to E.
  int prev = s;
  if (m > 1 && c_len > 0.0) {
    const double step_growth = (e_len - d_len) / (2.0 * m);
    const double ux = (static_cast<double>(vx) - sx) / c_len,
                 uy = (static_cast<double>(vy) - sy) / c_len;
    for (int j = 1; j <= m - 1; ++j) {
      const double fj = j;
      const double f = std::fabs(fj * d_len + fj * (fj - 1.0) * step_growth);
      if (!(f < c_len)) break;
      int node;
      nxt_nkey(node);
      writ_nod(node, 0, 0, 0, 0, static_cast<float>(sx + f * ux), static_cast<float>(sy + f * uy),
               0.0f, 0.0f);
      write_link_chain(prev, node);
      prev = node;
    }
  }
  write_link_chain(prev, v);
  return 0;
}

int se_type_from_chains(std::span<const std::int32_t> chains) {
  if (chains.size() <= 2) return kChainsFirstOrder;
  bool first = false, second = false;
  for (std::int32_t c : chains) {
    if (c == 0) break;
    int key = std::abs(c), s, e, mid;
    read_ndchn(kByKey, key, s, e, mid);
    if (mid == 0) {
      first = true;
    } else if (mid > 0) {
      if (first) return kChainsMixed;
      second = true;
    }
  }
  if (first && second) return kChainsMixed;
  return second ? kChainsSecondOrder : kChainsFirstOrder;
}

namespace {
// Counter-clockwise angle at vertex `cur` from the direction to `prev` to the direction to
// `next` (0-based indices): the interior angle of a clockwise polygon, in [0, 2 pi).
float vertex_angle(std::span<const float> x, std::span<const float> y, int prev, int cur,
                   int next) {
  const auto p = static_cast<std::size_t>(prev), c = static_cast<std::size_t>(cur),
             q = static_cast<std::size_t>(next);
  return angle_two_vectors(x[p], y[p], x[c], y[c], x[q], y[q]);
}
}  // namespace

int se_type_from_corners(std::span<std::int32_t> keys, std::span<float> x, std::span<float> y,
                         int& side_a, int& side_b) {
  side_a = 0;
  side_b = 0;
  const int n = static_cast<int>(std::min({keys.size(), x.size(), y.size()}));
  if (n <= 0) return kSeFree;

  // Vertex classes: 1 corner, 0 straight, 2 other.
  std::vector<int> cls(static_cast<std::size_t>(n), 2);
  int corners = 0;
  int c[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const float a = vertex_angle(x, y, i == 0 ? n - 1 : i - 1, i, i == n - 1 ? 0 : i + 1);
    if (a > 3.927f) return kSeFree;
    if (a >= 0.5f && a <= 2.44f) {
      cls[static_cast<std::size_t>(i)] = 1;
      if (corners < 4) c[corners] = i;
      ++corners;
    } else if (a >= 2.88f && a <= 3.15f) {
      cls[static_cast<std::size_t>(i)] = 0;
    }
  }
  if (corners != 4) return kSeFree;

  auto positive = [n](int d) { return d > 0 ? d : d + n; };
  const int d1 = positive(c[1] - c[0]), d2 = positive(c[2] - c[1]), d3 = positive(c[3] - c[2]);
  const int d4 = n - d1 - d2 - d3;
  if (d4 != d2 || d1 != d3) return kSeFree;

  // A side is straight when every vertex strictly between its corners is straight.
  auto straight = [&](int from, int count) {
    for (int k = 1; k < count; ++k) {
      if (cls[static_cast<std::size_t>((from + k) % n)] != 0) return false;
    }
    return true;
  };
  const bool s1 = straight(c[0], d1), s2 = straight(c[1], d2), s3 = straight(c[2], d3),
             s4 = straight(c[3], d4);

  int type, start;
  if (s1 && s2 && s3 && s4) {
    type = kSeMappedStraight;
    if (d1 < d2) {
      start = c[0], side_a = d1, side_b = d2;
    } else {
      start = c[1], side_a = d2, side_b = d3;
    }
  } else {
    type = kSeMapped;
    if (s1 && s3) {
      if (d1 < d2) {
        start = c[0], side_a = d1, side_b = d2;
      } else {
        start = c[2], side_a = d3, side_b = d4;
      }
    } else if (s2 && s4) {
      if (d3 > d2) {
        start = c[1], side_a = d2, side_b = d3;
      } else {
        start = c[3], side_a = d4, side_b = d1;
      }
    } else {
      start = c[0], side_a = d1, side_b = d2;
    }
  }
  if (start > 0) {
    std::rotate(keys.begin(), keys.begin() + start, keys.begin() + n);
    std::rotate(x.begin(), x.begin() + start, x.begin() + n);
    std::rotate(y.begin(), y.begin() + start, y.begin() + n);
  }
  return type;
}

void get_ndchn_order() {
  ControlState& control = quelm::control();
  control.ndchn_order_flag = 1.0f;
  const NdchnTable& t = db().ndchn_table;
  bool without = false, with = false;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (t.ncnodmid[u] == 0) {
      without = true;
    } else if (t.ncnodmid[u] > 0) {
      with = true;
    }
    if (with && without) {
      control.ndchn_order_flag = 3.0f;
      return;
    }
  }
  control.ndchn_order_flag = with ? 2.0f : 1.0f;
}

}  // namespace quelm::model
