// Closing the band at four cut lines, taken as two pairs: each pair bounds one region of the
// band. The stretch of the followed side that slid out of the region is copied, as its
// periodic image, to the other end of the region, two new lines join the followed side to the
// other side, and the region is meshed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "model/airgap/airgap_reconnect.h"
#include "model/airgap/band_closing_steps.h"
#include "model/chains/mesh_boundary_lists.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_room.h"
#include "model/mesh/mesh_commands.h"

namespace quelm::model {

namespace {

using band::Polar;
using band::polar_of;

// One pair of cut lines: rows r1 and r2 of the table, P the end on the followed side (column
// 1), Q the other end.
struct Pair {
  int r1 = 0, r2 = 0;
  bool p_outer = false;  // the P side is the outer one
  bool leading = false;  // angle(P1) < angle(Q1)
};

// An angle difference brought into (-pi, pi], so that a stretch that crosses the negative
// x axis is not copied round the whole circle.
double angle_step(double from, double to) {
  double d = to - from;
  while (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  while (d <= -std::numbers::pi) d += 2.0 * std::numbers::pi;
  return d;
}

// First pass: orders the rows of the pair and fixes its kind and mesh point. Angles are
// compared as differences brought into (-pi, pi], so that a pair whose band crosses the
// negative x axis is ordered as one that does not.
Pair classify_pair(BoundaryCuts& cuts, int r1, int r2, float& mesh_x, float& mesh_y) {
  Pair p{r1, r2};
  Polar q1 = polar_of(cuts.second(r1)), q2 = polar_of(cuts.second(r2));
  Polar p1 = polar_of(cuts.first(r1)), p2 = polar_of(cuts.first(r2));
  // The first line lies beyond the second one's Q end: the rows change places.
  if (angle_step(q2.phi, p1.phi) + angle_step(q2.phi, q1.phi) > 0.0) {
    std::swap(cuts.first(r1), cuts.first(r2));
    std::swap(cuts.second(r1), cuts.second(r2));
    std::swap(p1, p2);
    std::swap(q1, q2);
  }
  p.p_outer = !(q2.r > p2.r);
  p.leading = angle_step(q1.phi, p1.phi) < 0.0;
  const double rho = 0.8 * std::max(p2.r, q2.r) + 0.2 * std::min(p2.r, q2.r);
  const double phi = q2.phi + 0.5 * angle_step(q2.phi, q1.phi) + 0.003;
  mesh_x = static_cast<float>(rho * std::cos(phi));
  mesh_y = static_cast<float>(rho * std::sin(phi));
  return p;
}

// Second pass for one pair; returns the status of the boundary list, or that of the meshing.
int close_pair(BoundaryCuts& cuts, const Pair& pair, int stride, int segments, float mesh_x,
               float mesh_y) {
  // The target line is the one whose end on the other side the copied stretch must reach; the
  // anchor line's P node is where the copy is attached.
  const bool target_second = !pair.leading;                 // cases a and c
  const bool increasing = pair.p_outer == !pair.leading;    // cases a and d
  const int rt = target_second ? pair.r2 : pair.r1;
  const int ra = target_second ? pair.r1 : pair.r2;
  const int pt = cuts.first(rt), qt = cuts.second(rt);
  const int pa = cuts.first(ra), qa = cuts.second(ra);
  const int through = pair.p_outer ? cuts.first(pair.r2) : cuts.first(pair.r1);

  std::vector<std::int32_t> list;
  int status = mesh_boundary_node_list_mid(through, list);
  const int count = static_cast<int>(list.size());
  auto at = [&](int pos) { return list[static_cast<std::size_t>(pos - 1)]; };

  // The corner nearest to the target line's other end, and the position of its P node.
  int nearest_pos = 0, looked_up = 0;
  double best = 1e20;
  for (int i = 0, pos = 1; i < band::corner_count(count, stride); ++i, pos += stride) {
    const double d = band::node_distance(at(pos), qt);
    if (d * d < best) {
      best = d * d;
      nearest_pos = pos;
    }
    if (at(pos) == pt) looked_up = pos;
  }
  // Without the P node in the list there is no stretch to copy and no side to join: the pair
  // is left open with the status of the list search.
  if (nearest_pos == 0 || looked_up == 0) return status == 0 ? 1 : status;
  const int nearest = at(nearest_pos);

  const int anchor_code = band::node_code(pa);
  const int other_code = band::node_code(pt);

  // The image of the stretch from Pt to the nearest node, attached at Pa.
  int prev = pa;
  double phi = polar_of(pa).phi;
  int steps = 0;
  if (increasing) {
    if (looked_up <= nearest_pos - 1) steps = (nearest_pos - 1 - looked_up) / stride + 1;
  } else if (looked_up >= nearest_pos + 1) {
    steps = (looked_up - nearest_pos - 1) / stride + 1;
  }
  // The image's nodes and chains and the two lines: a pair the tables have no room for is not
  // closed.
  if (!chain_run_room(steps + 2 * (segments - 1), steps + 2 * segments)) return kStatusModelLimit;
  const int dir = increasing ? stride : -stride;
  for (int i = 0, pos = looked_up; i < steps; ++i, pos += dir) {
    const int next_pos = pos + dir;
    if (next_pos < 1 || next_pos > count) break;
    const int a = at(pos), b = at(next_pos);
    const Polar pb = polar_of(b);
    phi += angle_step(polar_of(a).phi, pb.phi);
    const int k = band::new_node(pb.r * std::cos(phi), pb.r * std::sin(phi));
    band::new_chain(prev, k, true);
    band::link_periodic(k, b, anchor_code, other_code);
    prev = k;
  }

  const std::vector<std::int32_t> line1 = band::straight_line(prev, qa, segments);
  const std::vector<std::int32_t> line2 = band::straight_line(nearest, qt, segments);
  for (std::size_t i = 0; i < line1.size() && i < line2.size(); ++i) {
    band::link_periodic(line1[i], line2[i], anchor_code, other_code);
  }

  status = mesh_se_short(mesh_x, mesh_y).code;
  if (status > 0) status = band::report_mesh_failure();
  return status == 0 ? 5 : status;
}

}  // namespace

void reconnect_cut_pairs(BoundaryCuts& cuts, int n, InteriorCuts& internal_cuts, int m,
                         std::span<const int> cut_segments, std::span<const int> internal_segments,
                         int& status, std::array<float, 2>& mesh_x, std::array<float, 2>& mesh_y) {
  status = 0;
  if (n == 0 && m == 0) return;
  const int stride = band::list_stride();
  if (n > 0) {
    const int pairs = std::min((n - 1) / 2 + 1, 2);
    std::array<Pair, 2> kinds{};
    for (int p = 0; p < pairs; ++p) {
      const auto u = static_cast<std::size_t>(p);
      kinds[u] = classify_pair(cuts, 2 * p + 1, 2 * p + 2, mesh_x[u], mesh_y[u]);
    }
    auto count_at = [&](std::size_t i) { return i < cut_segments.size() ? cut_segments[i] : 0; };
    const int segments = std::max(std::min(count_at(0), count_at(1)), 1);
    for (int p = 0; p < pairs; ++p) {
      const auto u = static_cast<std::size_t>(p);
      const Pair& pair = kinds[u];
      // A pair with an unset end has no region to close.
      if (cuts.first(pair.r1) <= 0 || cuts.first(pair.r2) <= 0 || cuts.second(pair.r1) <= 0 ||
          cuts.second(pair.r2) <= 0) {
        continue;
      }
      status = close_pair(cuts, pair, stride, segments, mesh_x[u], mesh_y[u]);
      if (status == kStatusModelLimit) return;
    }
    return;
  }
  if (m > 0) {
    const int segments = internal_segments.empty() ? 1 : internal_segments[0];
    status = band::close_interior_cut(internal_cuts, segments, band::InteriorCutRoad::Pairs,
                                      mesh_x[0], mesh_y[0]);
  }
}

}  // namespace quelm::model
