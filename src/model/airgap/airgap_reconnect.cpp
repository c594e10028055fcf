// Closing the band at one or two cut lines after the rotor was turned. The two lines are put in
// order along the stator's gap surface, their ends moved to the corners of the two sides, the
// part of the rotor surface that slid out of the sector is laid again as new arc nodes at the
// other end, two straight lines join the rotor surface to the stator corners, the band is
// meshed and the periodic partners along the sides restored.
#include "model/airgap/airgap_reconnect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "model/airgap/band_closing_steps.h"
#include "model/chains/mesh_boundary_lists.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/db_nodes.h"
#include "model/geometry/plane_geometry.h"
#include "model/mesh/mesh_at_point.h"

namespace quelm::model {

namespace {

using band::Polar;
using band::polar_of;
using Keys = std::vector<std::int32_t>;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// A boundary node list read at 1-based positions, cyclic for the neighbours of an entry.
struct BoundaryList {
  Keys keys;
  int stride = 1;

  int count() const { return static_cast<int>(keys.size()); }
  int at(int pos) const { return keys[static_cast<std::size_t>(pos - 1)]; }
  int corners() const { return band::corner_count(count(), stride); }
  int last_corner() const { return 1 + (corners() - 1) * stride; }
  // Counter-clockwise angle at the entry, in degrees, from the direction towards the previous
  // entry to the direction towards the next one; `reverse` exchanges the two.
  double angle(int pos, bool reverse = false) const {
    const int n = count();
    int prev = at(pos == 1 ? n : pos - 1), next = at(pos == n ? 1 : pos + 1);
    if (reverse) std::swap(prev, next);
    float ax, ay, ox, oy, bx, by;
    node_xy(prev, ax, ay);
    node_xy(at(pos), ox, oy);
    node_xy(next, bx, by);
    return angle_two_vectors(ax, ay, ox, oy, bx, by) * kRadToDeg;
  }
  // First corner position of the list with the angle at least `min_angle`, walking forwards from
  // `from`; 0 when none.
  int forward_to_corner(int from, double min_angle) const {
    for (int pos = from; pos <= count(); pos += stride) {
      if (angle(pos) >= min_angle) return pos;
    }
    return 0;
  }
  // First corner position, walking backwards from the last, whose reverse angle is at most
  // `max_angle`; 0 when none.
  int backward_to_corner(double max_angle) const {
    for (int pos = last_corner(); pos >= 1; pos -= stride) {
      if (angle(pos, true) <= max_angle) return pos;
    }
    return 0;
  }
  int position_of(int node) const {
    for (int pos = 1; pos <= count(); ++pos) {
      if (at(pos) == node) return pos;
    }
    return 0;
  }
};

BoundaryList list_through(int node, int stride, int& status) {
  BoundaryList l;
  l.stride = stride;
  status = mesh_boundary_node_list_mid(node, l.keys);
  return l;
}

// A polar angle in [0, 2 pi).
double angle_0_2pi(double phi) { return phi < 0.0 ? phi + kTwoPi : phi; }
double angle_diff(double a, double b) {
  const double d = angle_0_2pi(a) - angle_0_2pi(b);
  return d < 0.0 ? d + kTwoPi : d;
}

int nint(double v) { return static_cast<int>(std::lround(v)); }

// What step 1 keeps of a line: the angle of its outer end (just below a full turn taken as
// negative) and the radius 0.8 of the larger plus 0.2 of the smaller end radius.
struct LineKeep {
  double phi = 0.0;
  double rho = 0.0;
};

LineKeep order_line(BoundaryCuts& a, int k) {
  Polar inner = polar_of(a.first(k)), outer = polar_of(a.second(k));
  if (inner.r > outer.r) {
    std::swap(a.first(k), a.second(k));
    std::swap(inner, outer);
  }
  LineKeep keep;
  keep.phi = angle_0_2pi(outer.phi);
  if (keep.phi > 6.1889377) keep.phi -= kTwoPi;  // above 354.6 degrees
  keep.rho = 0.8 * std::max(inner.r, outer.r) + 0.2 * std::min(inner.r, outer.r);
  return keep;
}

void swap_lines(BoundaryCuts& a, std::array<LineKeep, 2>& keep) {
  std::swap(a.first(1), a.first(2));
  std::swap(a.second(1), a.second(2));
  std::swap(keep[0], keep[1]);
}

// Steps 2 to 4: the outer ends of the lines go to the corners of the stator's gap surface, and
// the lines are put in the order in which that surface is walked from line 2 to line 1.
void order_outer_ends(BoundaryCuts& a, std::array<LineKeep, 2>& keep, int stride) {
  int status = 0;
  const BoundaryList l = list_through(a.second(2), stride, status);
  int convex = 0, pos22 = 0, pos12 = 0;
  bool flat22 = false, flat12 = false, in_order = false;
  for (int pos = 1; pos <= l.count() && l.count() > 0; pos += stride) {
    const double theta = l.angle(pos);
    if (theta > 240.0) ++convex;
    if (l.at(pos) == a.second(2)) {
      pos22 = pos;
      flat22 = theta < 220.0;
    }
    if (l.at(pos) == a.second(1)) {
      pos12 = pos;
      flat12 = theta < 220.0;
      in_order = convex == 0 || convex == 2;
    }
  }
  if (pos22 != 0 && flat22) {
    const int pos = l.backward_to_corner(150.0);
    if (pos != 0) a.second(2) = l.at(pos);
  }
  if (pos12 != 0 && flat12) {
    const int pos = l.forward_to_corner(pos12, 220.0);
    if (pos != 0) a.second(1) = l.at(pos);
  }
  if (!in_order) swap_lines(a, keep);
}

// Step 5: the inner ends go to the corners of the rotor's gap surface. False when the rotor
// boundary has no list.
bool order_inner_ends(BoundaryCuts& a, int stride) {
  int status = 0;
  const BoundaryList l = list_through(a.first(1), stride, status);
  if (l.count() == 0) return false;
  const int pos21 = l.position_of(a.first(2));
  if (pos21 != 0 && l.angle(pos21) < 220.0) {
    const int pos = l.forward_to_corner(pos21, 220.0);
    if (pos != 0) a.first(2) = l.at(pos);
  }
  if (360.0 - l.angle(1) > 150.0) {
    const int pos = l.backward_to_corner(150.0);
    if (pos != 0) a.first(1) = l.at(pos);
  }
  return true;
}

// Step 6: positions in the rotor list of the two inner ends and of the surface nodes nearest to
// the two outer ends, among the corners on the outer surface of the rotor.
struct SurfacePositions {
  int p11 = 1, p21 = 1, qa = 1, qb = 1;
};

SurfacePositions surface_positions(const BoundaryList& l, const BoundaryCuts& a) {
  SurfacePositions s;
  double h = 5e9;
  if (l.count() >= 2) {
    double shortest = 1e30;
    for (int pos = 1; pos < l.count(); ++pos) {
      shortest = std::min(shortest, band::node_distance(l.at(pos), l.at(pos + 1)));
    }
    h = 0.5 * shortest;
  }
  double r_max = polar_of(a.first(1)).r;
  for (const int node : l.keys) r_max = std::max(r_max, polar_of(node).r);
  // The surface node nearest to `target`, passing over the position `skip`.
  auto nearest = [&](int target, int skip) {
    double best = 1e20;
    int found = 1;
    for (int pos = 1; pos <= l.count(); pos += l.stride) {
      const int node = l.at(pos);
      const double r = polar_of(node).r;
      if (pos == skip || !(r * r > (r_max - h) * (r_max - h))) continue;
      const double d = band::node_distance(node, target);
      if (d * d < best) {
        best = d * d;
        found = pos;
      }
    }
    return found;
  };
  for (int pos = 1; pos <= l.count(); pos += l.stride) {
    const int node = l.at(pos);
    if (node == a.first(1)) s.p11 = pos;
    if (node == a.first(2)) s.p21 = pos;
  }
  s.qa = nearest(a.second(2), 0);
  s.qb = nearest(a.second(1), 0);
  // A rotor corner nearest to both stator corners (a turn of nearly a whole sector, the surface
  // beside that corner without nodes for a while) cannot end both lines: the line at the other
  // stator corner takes the nearest other node, as a turn a little shorter would.
  if (s.qa == s.qb && s.p11 != s.p21) {
    if (s.qa == s.p11) {
      s.qa = nearest(a.second(2), s.p11);
    } else if (s.qb == s.p21) {
      s.qb = nearest(a.second(1), s.p21);
    }
  }
  return s;
}

// Steps 7 to 9 build the arc and the two lines; the result gives what the mesh point needs.
struct BandLines {
  int k = 0;                  // arc nodes made (negative: none, the positions ran backwards)
  int first_end = 0;          // outer end reached by the first line
  std::array<int, 2> last{};  // the last two arc points (arc point 0 is the arc's start)
};

BandLines build_band_lines(const BoundaryList& l, const BoundaryCuts& a, int segments) {
  const SurfacePositions p = surface_positions(l, a);
  int e, t, f, m;
  if (p.p11 == p.qa) {
    e = m = p.p21;
    f = 1;
    t = p.p21 == p.qb ? p.p11 : p.qb;
  } else {
    e = m = p.qa;
    t = p.p21 != p.qb ? p.qb : p.p11;
    f = p.qa < p.p21 ? p.p21 : 1;
  }
  int s;
  bool first_form;
  if (p.p11 < t || t != p.p11 || m != p.p21) {
    s = p.p11 < t ? p.p11 : f;
    first_form = m < p.p21;
  } else {
    s = p.p21;
    first_form = false;
  }
  const int start = l.at(s);
  const int stride = l.stride;

  BandLines out;
  // The arc mirrors the stretch of the list from S, walked backwards (first form) or forwards
  // (second form), and starts at T, the image of S.
  int arc_start = 0;  // T: the node the arc is laid from
  int walk = 0;
  if (first_form) {
    if (m != s) {
      arc_start = l.at(t);
      out.k = nint(static_cast<double>(s - m) / stride);
      walk = -stride;
    }
  } else {
    if (t != s) {
      arc_start = l.at(e);
      out.k = nint(static_cast<double>(t - s) / stride);
      walk = stride;
    }
  }
  int prev = first_form ? l.at(e) : start;
  out.last = {prev, prev};
  if (out.k > 0) {
    const Polar tp = polar_of(arc_start);
    const double phi_s = polar_of(start).phi;
    prev = arc_start;
    out.last = {arc_start, arc_start};
    for (int i = 1; i <= out.k; ++i) {
      // Each new node is the periodic image of its node of the stretch: its angle from T is
      // that of the stretch node from S, whatever the spacing of the nodes along the stretch.
      const int pos = std::clamp(s + i * walk, 1, l.count());
      const double phi_i = polar_of(l.at(pos)).phi;
      const double offset = first_form ? -angle_diff(phi_s, phi_i) : angle_diff(phi_i, phi_s);
      const double phi = tp.phi + offset;
      const int node = band::new_node(tp.r * std::cos(phi), tp.r * std::sin(phi));
      band::new_chain(prev, node, true);
      out.last = {out.last[1], node};
      prev = node;
    }
  }
  // The first line from the last arc point, the second from the surface node nearest to the
  // other outer end.
  const int to_first = first_form ? a.second(1) : a.second(2);
  const int from_second = first_form ? l.at(p.qa) : l.at(p.qb);
  const int to_second = first_form ? a.second(2) : a.second(1);
  band::straight_line(prev, to_first, segments);
  band::straight_line(from_second, to_second, segments);
  out.first_end = to_first;
  return out;
}

// Step 11: periodic partners at the ends of the lines, or along the sides between the corners.
int repair_periodic(const BoundaryCuts& a, int switch_on, int stride, int k, int segments,
                    const std::array<std::int32_t, 4>& d) {
  int code1 = 0, code2 = 0;
  if (switch_on != 0) {
    code1 = std::max(band::node_code(a.first(1)), band::node_code(a.second(1)));
    code2 = std::max(band::node_code(a.first(2)), band::node_code(a.second(2)));
    if (code1 >= 3) {
      code2 = 0;
    } else if (code2 >= 3) {
      code1 = 0;
    }
  }
  int status = 0;
  BoundaryList l = list_through(a.second(1), stride, status);
  if (status != 0 || l.count() < 3) {
    int node = 0;
    status = find_ndchn_nearest_pt(1e20f, 1e20f, node, l.keys);
  }
  if (status == 0) status = 5;

  if (d[0] < 1 || d[0] == d[1]) {
    // Pair walk outwards from the two outer ends.
    int i1 = l.position_of(a.second(1)), i2 = l.position_of(a.second(2));
    if (i1 == 0 || i2 == 0) return status;
    const int n = l.count();
    const int limit = std::min(stride * std::max(k, 0) + segments + 1, n);
    for (int step = 0; step < limit; ++step) {
      i1 = i1 == 1 ? n : i1 - 1;
      i2 = i2 == n ? 1 : i2 + 1;
      const int p = l.at(i1), q = l.at(i2);
      if (p <= 0 || q <= 0) continue;
      if (band::node_code(p) != 0 || band::node_code(q) != 0) break;
      if (code1 >= 3) {
        band::set_node_code(p, code1, q);
        band::set_node_code(q, 0, p);
      } else if (code2 >= 3) {
        band::set_node_code(q, code2, p);
        band::set_node_code(p, 0, q);
      }
    }
    return status;
  }

  // Range pairing: the side from D1 to D2 against the side from D4 backwards.
  int list_status = 0;
  const BoundaryList r = list_through(d[0], stride, list_status);
  if (r.count() == 0) return status;
  std::array<int, 4> pos{};
  int code = 0;
  for (int i = 1; i <= r.count(); ++i) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (r.at(i) == d[c]) pos[c] = i;
    }
    if (band::node_code(r.at(i)) >= 3) code = band::node_code(r.at(i));
  }
  if (code < 3) code = code1;
  if (pos[0] == 0 || pos[1] == 0 || pos[2] == 0 || pos[3] == 0 || pos[0] == pos[1] || code < 3) {
    return status;
  }
  if (pos[0] < pos[1]) {
    for (int j = 0; j <= pos[1] - pos[0]; ++j) {
      // The walk back from D4 stops at the first entry of the list.
      if (pos[3] - j < 1) break;
      const int p = r.at(pos[0] + j), q = r.at(pos[3] - j);
      band::set_node_code(p, code, q);
      band::set_node_code(q, 0, p);
    }
  }
  for (const int corner : d) band::set_node_code(corner, 1, 0);
  return status;
}

}  // namespace

void reconnect_cut_lines(BoundaryCuts& cuts, int n, InteriorCuts& b, int m,
                         std::span<const int> cut_segments, std::span<const int> interior_segments,
                         float x0, float y0, int periodic_repair, int& status, float& mesh_x,
                         float& mesh_y, const std::array<std::int32_t, 4>& corners) {
  status = 0;
  if (n == 0 && m == 0) return;
  mesh_x = x0;
  mesh_y = y0;
  const int stride = band::list_stride();
  if (n <= 0) {
    if (m <= 0) return;
    const int segments = interior_segments.empty() ? 1 : interior_segments[0];
    status = band::close_interior_cut(b, segments, false, mesh_x, mesh_y);
    return;
  }

  // The caller keeps its table; the ends are moved to corners on a copy.
  BoundaryCuts a = cuts;
  std::array<LineKeep, 2> keep{};
  for (int k = 1; k <= std::min(n, 2); ++k) {
    keep[static_cast<std::size_t>(k - 1)] = order_line(a, k);
  }
  // Both lines must have both ends: a missing second line (one cut line) leaves no band
  // region to close, and a chain to node 0 would corrupt the chain table.
  if (a.first(1) <= 0 || a.second(1) <= 0 || a.first(2) <= 0 || a.second(2) <= 0) {
    status = 1;
    return;
  }
  order_outer_ends(a, keep, stride);
  int list_status = 0;
  if (!order_inner_ends(a, stride)) {
    status = 1;
    return;
  }
  const BoundaryList surface = list_through(a.first(1), stride, list_status);
  if (surface.count() == 0) {
    status = 1;
    return;
  }
  auto count_at = [&](std::size_t i) { return i < cut_segments.size() ? cut_segments[i] : 0; };
  const int segments = std::max(std::min(count_at(0), count_at(1)), 1);
  const BandLines lines = build_band_lines(surface, a, segments);

  if (lines.k > 0) {
    float x[3], y[3];
    node_xy(lines.first_end, x[0], y[0]);
    node_xy(lines.last[0], x[1], y[1]);
    node_xy(lines.last[1], x[2], y[2]);
    mesh_x = (x[0] + x[1] + x[2]) / 3.0f;
    mesh_y = (y[0] + y[1] + y[2]) / 3.0f;
  } else if (lines.k < 0) {
    auto reduced = [](double phi) { return phi > std::numbers::pi ? phi - kTwoPi : phi; };
    const double p1 = reduced(keep[0].phi), p2 = reduced(keep[1].phi);
    const double phi = p1 + 0.5 * (p2 - p1) + 0.003;
    mesh_x = static_cast<float>(keep[0].rho * std::cos(phi));
    mesh_y = static_cast<float>(keep[0].rho * std::sin(phi));
  }

  ControlState& c = control();
  const int order_setting = c.mesh_order_setting;
  if (c.ndchn_order_flag > 1.0f) c.mesh_order_setting = 2;
  status = -1;
  mesh_se_at_point(mesh_x, mesh_y, status);
  c.mesh_order_setting = order_setting;
  if (status > 0) {
    status = band::report_mesh_failure();
    if (!band::mesh_defined()) return;
  }
  status = repair_periodic(a, periodic_repair, stride, lines.k, segments, corners);
}

}  // namespace quelm::model
