#include "model/airgap/band_closing_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "base/control_state.h"
#include "model/chains/mesh_boundary_lists.h"
#include "model/chains/ndchn_loops.h"
#include "model/geometry/plane_geometry.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/db/model_scans.h"
#include "model/mesh/ele_refine.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_ring.h"
#include "model/regions/se_classify.h"

namespace quelm::model::band {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

struct Xy {
  double x, y;
};
Xy xy_of(int node) {
  float x = 0.0f, y = 0.0f;
  node_xy(node, x, y);
  return {x, y};
}
}  // namespace

Polar polar_of(int node) {
  const Xy p = xy_of(node);
  return {std::hypot(p.x, p.y), std::atan2(p.y, p.x)};
}

double node_distance(int a, int b) {
  const Xy p = xy_of(a), q = xy_of(b);
  return std::hypot(q.x - p.x, q.y - p.y);
}

int list_stride() {
  get_mesh_order();
  get_ndchn_order();
  const ControlState& c = control();
  return c.ndchn_order_flag >= 2.0f || c.elem_order_flag >= 2 ? 2 : 1;
}

int corner_count(int count, int stride) { return count < 1 ? 0 : (count - 1) / stride + 1; }

int new_node(double x, double y) {
  int key = 0;
  nxt_nkey(key);
  writ_nod(key, 0, 0, 0, 0, static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f);
  return key;
}

int new_chain(int a, int b, bool arc) {
  const int start = arc ? -a : a, end = arc ? -b : b;
  const int mid = control().ndchn_order_flag > 1.0f ? ndchn_mid_node(start, end) : 0;
  int key = 0;
  nxt_nckey(key);
  writ_ndchn(key, start, end, mid);
  return key;
}

std::vector<std::int32_t> straight_line(int from, int to, int segments) {
  std::vector<std::int32_t> inner;
  const Xy s = xy_of(from), e = xy_of(to);
  int prev = from;
  for (int k = 2; k <= segments; ++k) {
    const double f = static_cast<double>(k - 1) / segments;
    const int node = new_node(s.x + f * (e.x - s.x), s.y + f * (e.y - s.y));
    new_chain(prev, node, false);
    inner.push_back(node);
    prev = node;
  }
  if (prev != to) new_chain(prev, to, false);
  return inner;
}

int node_code(int node) {
  NodFields f;
  int key = node;
  return read_nod_raw(2, key, f) ? f.bc : 0;
}

void set_node_code(int node, int code, int partner) {
  NodFields f;
  int key = node;
  if (!read_nod_raw(2, key, f)) return;
  f.bc = code;
  f.per_nd = partner;
  rewr_nod(node, f);
}

namespace {
void set_code_only(int node, int code) {
  NodFields f;
  int key = node;
  if (!read_nod_raw(2, key, f)) return;
  f.bc = code;
  rewr_nod(node, f);
}
}  // namespace

void link_periodic(int new_node, int counterpart, int anchor_code, int other_code) {
  if (anchor_code >= 3) {
    set_node_code(new_node, anchor_code, counterpart);
    set_node_code(counterpart, 0, new_node);
  } else if (other_code >= 3) {
    set_node_code(counterpart, other_code, new_node);
    set_node_code(new_node, 0, counterpart);
  } else {
    set_code_only(new_node, 0);
    set_code_only(counterpart, 0);
  }
}

namespace {

// A rotor turned by half a node spacing of the band leaves each rotor node of the band midway
// between two stator nodes: the quadrilaterals of the band may then lean either way, equally
// good, and which way is a matter of rounding. A band leaning one way at one position and the
// other way a slot pitch further gives the two positions different torques, and neither way
// is the mirror image of the other. Such quadrilaterals are split along the diagonal that joins
// their two midway nodes, into the two triangles that either leaning shares: the band is the
// same at every such position and mirrors itself. First-order elements only.
void split_even_band_quads(float x, float y) {
  int se = 0, status = 1;
  find_se_at_xy(x, y, se, status);
  if (status != 0 || se <= 0) return;
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);
  for (const std::int32_t e : elements) {
    int ek = e, type = 0, sekey = 0;
    float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
    read_ele(kByKey, ek, type, sekey, r1, r2, m1, m2);
    if (type != kEleQuad4) continue;
    EleNodes nodes{};
    int nk = e;
    if (read_ele_nd(kByKey, nk, nodes) != 4) continue;
    std::array<Polar, 4> p{};
    for (std::size_t i = 0; i < 4; ++i) p[i] = polar_of(nodes[i]);
    // A node midway (in angle) between the two nodes of the quadrilateral across the band from
    // it: the two nodes of its own side are its neighbours in the cycle by the side edge, so the
    // nodes across are those of the opposite edge.
    auto midway = [&](std::size_t i) {
      const std::size_t a = (i + 1) % 4, b = (i + 2) % 4, c = (i + 3) % 4;
      const bool own_side_next = std::fabs(p[a].r - p[i].r) < std::fabs(p[c].r - p[i].r);
      const std::size_t y1 = own_side_next ? b : a, y2 = own_side_next ? c : b;
      const double spacing = std::remainder(p[y2].phi - p[y1].phi, kTwoPi);
      const double off = std::remainder(p[i].phi - p[y1].phi, kTwoPi) - 0.5 * spacing;
      return std::fabs(spacing) > 0.0 && std::fabs(off) <= 1e-4 * std::fabs(spacing);
    };
    std::size_t diag = 4;
    for (std::size_t i = 0; i < 2; ++i)
      if (midway(i) && midway(i + 2)) diag = i;
    if (diag == 4) continue;
    // The split runs along the diagonal from the first corner.
    if (diag == 1) {
      const std::array<std::int32_t, 4> turned{nodes[1], nodes[2], nodes[3], nodes[0]};
      writ_ele_nd(e, turned);
    }
    std::array<std::int32_t, 2> halves{};
    split_quad_ele(e, kEleQuad4, halves, 0);
  }
}

}  // namespace

int report_mesh_failure() {
  std::string message;
  const int status = mesh_all_regions(message);
  if (status == kStatusModelLimit) count_mesh_limit_refusal(message);
  return status;
}

bool mesh_defined() { return control().ctrl_word_block.integer(kWordMeshComplete) != 0; }

int close_interior_cut(InteriorCuts& cuts, int segments, InteriorCutRoad road, float& mesh_x,
                       float& mesh_y) {
  const bool mean_radius = road == InteriorCutRoad::Pairs;
  if (polar_of(cuts.first(1)).r > polar_of(cuts.second(1)).r) {
    std::swap(cuts.first(1), cuts.second(1));
  }
  const int inner = cuts.first(1), outer = cuts.second(1);
  const Polar pi = polar_of(inner), po = polar_of(outer);
  // The square root of the cut's length (in metres) bounds the distance to the inner boundary.
  const double threshold = std::sqrt(node_distance(inner, outer));
  const double r_near = mean_radius ? 0.5 * (pi.r + po.r)
                                    : 0.8 * std::max(pi.r, po.r) + 0.2 * std::min(pi.r, po.r);
  mesh_x = static_cast<float>(r_near * std::cos(po.phi));
  mesh_y = static_cast<float>(r_near * std::sin(po.phi));

  std::vector<std::int32_t> list;
  mesh_boundary_node_list(inner, list);
  // The outer end itself is passed over: a loop that runs across the band (a sector whose sides
  // still join rotor and stator) holds it, and a line of length 0 would be no line.
  int nearest = inner;
  double best = 1e20;
  for (const int node : list) {
    if (node == outer) continue;
    const double d = node_distance(node, outer);
    if (d < best) {
      best = d;
      nearest = node;
    }
  }
  // The pairs road measures the nearest boundary node only: without one, nothing is near.
  const double gap = road == InteriorCutRoad::Pairs ? best : node_distance(nearest, outer);
  if (gap < threshold) {
    const double rn = polar_of(nearest).r;
    const double rho = 0.8 * std::max(rn, po.r) + 0.2 * std::min(rn, po.r);
    // Just past the polar angle 0 (0.5 degree).
    mesh_x = static_cast<float>(rho * 0.9999619);
    mesh_y = static_cast<float>(rho * 0.008726535);
    const int line = std::max(segments, 1);
    if (!chain_run_room(line - 1, line)) return kStatusModelLimit;
    straight_line(nearest, outer, line);
  }
  int status = -1;
  status = mesh_se_at_point(mesh_x, mesh_y, status).code;
  if (status == 0) return 5;
  status = report_mesh_failure();
  return mesh_defined() ? 5 : status;
}

double BoundaryList::angle(int pos, bool reverse) const {
  const int n = count();
  int prev = at(pos == 1 ? n : pos - 1), next = at(pos == n ? 1 : pos + 1);
  if (reverse) std::swap(prev, next);
  float ax, ay, ox, oy, bx, by;
  node_xy(prev, ax, ay);
  node_xy(at(pos), ox, oy);
  node_xy(next, bx, by);
  return angle_two_vectors(ax, ay, ox, oy, bx, by) * kRadToDeg;
}

int BoundaryList::forward_to_corner(int from, double min_angle) const {
  for (int pos = from; pos <= count(); pos += stride) {
    if (angle(pos) >= min_angle) return pos;
  }
  return 0;
}

int BoundaryList::backward_to_corner(double max_angle) const {
  for (int pos = last_corner(); pos >= 1; pos -= stride) {
    if (angle(pos, true) <= max_angle) return pos;
  }
  return 0;
}

int BoundaryList::position_of(int node) const {
  for (int pos = 1; pos <= count(); ++pos) {
    if (at(pos) == node) return pos;
  }
  return 0;
}

BoundaryList list_through(int node, int stride, int& status) {
  BoundaryList l;
  l.stride = stride;
  status = mesh_boundary_node_list_mid(node, l.keys);
  return l;
}

namespace {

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
      shortest = std::min(shortest, node_distance(l.at(pos), l.at(pos + 1)));
    }
    h = 0.5 * shortest;
  }
  double r_max = polar_of(a.first(1)).r;
  for (const int node : l.keys) r_max = std::max(r_max, polar_of(node).r);
  // The surface node nearest to `target`, passing over the position `skip`. Two nodes at the
  // same distance (a rotor turned by half a node spacing has one on either side of the stator
  // corner) are told apart by the side, not by the rounding of their co-ordinates: the node
  // ahead of the corner in the positive sense of rotation ends the line, at every position
  // alike, so that the band of a turn by whole slot pitches more is the same mesh turned.
  const double tie = 1e-4 * (h < 5e9 ? 2.0 * h : 0.0);
  auto nearest = [&](int target, int skip) {
    double best = 1e20, best_ahead = 0.0;
    int found = 1;
    const double target_phi = polar_of(target).phi;
    for (int pos = 1; pos <= l.count(); pos += l.stride) {
      const int node = l.at(pos);
      const Polar p = polar_of(node);
      if (pos == skip || !(p.r * p.r > (r_max - h) * (r_max - h))) continue;
      const double d = node_distance(node, target);
      const double ahead = std::remainder(p.phi - target_phi, kTwoPi);
      if (d < best - tie || (d <= best + tie && ahead > best_ahead)) {
        best = std::min(best, d);
        best_ahead = ahead;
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
  bool refused = false;       // the tables had no room: nothing laid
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
  // The arc's nodes and chains and the two lines: a closing the tables have no room for is not
  // begun.
  const int arc_nodes = std::max(out.k, 0);
  if (!chain_run_room(arc_nodes + 2 * (segments - 1), arc_nodes + 2 * segments)) {
    out.refused = true;
    return out;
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
      const int node = new_node(tp.r * std::cos(phi), tp.r * std::sin(phi));
      new_chain(prev, node, true);
      out.last = {out.last[1], node};
      prev = node;
    }
  }
  // The first line from the last arc point, the second from the surface node nearest to the
  // other outer end.
  const int to_first = first_form ? a.second(1) : a.second(2);
  const int from_second = first_form ? l.at(p.qa) : l.at(p.qb);
  const int to_second = first_form ? a.second(2) : a.second(1);
  straight_line(prev, to_first, segments);
  straight_line(from_second, to_second, segments);
  out.first_end = to_first;
  return out;
}

}  // namespace

CutLineClosing close_cut_lines(BoundaryCuts& a, int n, std::span<const int> cut_segments,
                               int stride, float& mesh_x, float& mesh_y) {
  CutLineClosing out;
  std::array<LineKeep, 2> keep{};
  for (int k = 1; k <= std::min(n, 2); ++k) {
    keep[static_cast<std::size_t>(k - 1)] = order_line(a, k);
  }
  // Both lines must have both ends: a missing second line (one cut line) leaves no band
  // region to close, and a chain to node 0 would corrupt the chain table.
  if (a.first(1) <= 0 || a.second(1) <= 0 || a.first(2) <= 0 || a.second(2) <= 0) {
    out.status = 1;
    return out;
  }
  order_outer_ends(a, keep, stride);
  int list_status = 0;
  if (!order_inner_ends(a, stride)) {
    out.status = 1;
    return out;
  }
  const BoundaryList surface = list_through(a.first(1), stride, list_status);
  if (surface.count() == 0) {
    out.status = 1;
    return out;
  }
  auto count_at = [&](std::size_t i) { return i < cut_segments.size() ? cut_segments[i] : 0; };
  out.segments = std::max(std::min(count_at(0), count_at(1)), 1);
  const BandLines lines = build_band_lines(surface, a, out.segments);
  if (lines.refused) {
    out.status = kStatusModelLimit;
    return out;
  }
  out.arc_nodes = lines.k;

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
  int status = -1;
  status = mesh_se_at_point(mesh_x, mesh_y, status).code;
  c.mesh_order_setting = order_setting;
  if (status > 0) {
    status = report_mesh_failure();
    if (!mesh_defined()) {
      out.status = status;
      return out;
    }
  }
  split_even_band_quads(mesh_x, mesh_y);
  out.status = status;
  out.meshed = true;
  return out;
}

std::array<int, 2> cut_line_codes(const BoundaryCuts& a, bool periodic) {
  if (!periodic) return {0, 0};
  int code1 = std::max(node_code(a.first(1)), node_code(a.second(1)));
  int code2 = std::max(node_code(a.first(2)), node_code(a.second(2)));
  if (code1 >= 3) {
    code2 = 0;
  } else if (code2 >= 3) {
    code1 = 0;
  }
  return {code1, code2};
}

int repair_list(const BoundaryCuts& a, int stride, BoundaryList& list) {
  int status = 0;
  list = list_through(a.second(1), stride, status);
  if (status != 0 || list.count() < 3) {
    int node = 0;
    status = find_ndchn_nearest_pt(1e20f, 1e20f, node, list.keys);
  }
  return status == 0 ? 5 : status;
}

void pair_walk(const BoundaryList& l, const BoundaryCuts& a, const std::array<int, 2>& codes,
               int stride, int arc_nodes, int segments) {
  int i1 = l.position_of(a.second(1)), i2 = l.position_of(a.second(2));
  if (i1 == 0 || i2 == 0) return;
  const int n = l.count();
  const int limit = std::min(stride * std::max(arc_nodes, 0) + segments + 1, n);
  for (int step = 0; step < limit; ++step) {
    i1 = i1 == 1 ? n : i1 - 1;
    i2 = i2 == n ? 1 : i2 + 1;
    const int p = l.at(i1), q = l.at(i2);
    if (p <= 0 || q <= 0) continue;
    if (node_code(p) != 0 || node_code(q) != 0) break;
    if (codes[0] >= 3) {
      set_node_code(p, codes[0], q);
      set_node_code(q, 0, p);
    } else if (codes[1] >= 3) {
      set_node_code(q, codes[1], p);
      set_node_code(p, 0, q);
    }
  }
}

}  // namespace quelm::model::band
