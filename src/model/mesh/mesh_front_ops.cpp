// Front operations of the front mesh generator: ear cuts, the cleaning and corner passes, the
// merge of two front nodes into one inner node, apex insertion, and the validity tests that
// every step applies before it changes the front.
//
// For a pointer Q the nodes A = NEXT(Q), B = NEXT(A), C = NEXT(B), D = NEXT(C) are "the nodes
// after Q". Every move is checked before the front changes; a rejected move leaves the front
// as it was, apart from the marks. Besides the tests of each step, every triangle a step
// makes must turn counter-clockwise with a positive area, so that no step can fold the mesh.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_front_internal.h"
#include "model/mesh/mesh_ring.h"
#include "base/numbers.h"

namespace quelm::model::front {

namespace {

// The shortest new edges of an apex in a region, as a share of the edge it stands on, and the
// length over the size up to which an edge is taken at the size and stands an equilateral apex.
constexpr double kApexShortest = 0.85;
constexpr double kApexAtSize = 1.01;

// The least distance of a new inner node from the other front nodes, as a share of the
// shorter of its new front edges.
constexpr double kNodeClearance = 0.1;

double dist(const Pt& a, const Pt& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

bool same_point(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; }

// Strictly inside the triangle (either orientation); points on its edges are not inside.
bool strictly_inside(const Pt& q, const Pt& a, const Pt& b, const Pt& c) {
  const double d1 = cross3(a, b, q), d2 = cross3(b, c, q), d3 = cross3(c, a, q);
  return (d1 > 0.0 && d2 > 0.0 && d3 > 0.0) || (d1 < 0.0 && d2 < 0.0 && d3 < 0.0);
}

// Whether q lies on the segment a-b between its ends: within a millionth of the segment's
// length of the line, its foot strictly between a and b. A point with the coordinates of an
// end is not on it.
bool on_open_segment(const Pt& q, const Pt& a, const Pt& b) {
  if (same_point(q, a) || same_point(q, b)) return false;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 <= 0.0) return false;
  const double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
  if (t <= 0.0 || t >= 1.0) return false;
  return std::fabs(cross3(a, b, q)) <= 1e-6 * len2;
}

// Whether every front node other than the one at index `moved` keeps at least `clearance` from
// the point. A new inner node at (or next to) a node already on the front would pinch the
// front there with two different nodes, and the ear tests could then cut triangles over each
// other.
bool clear_of_front_nodes(const Front& f, int moved, const Pt& p, double clearance) {
  int i = f.nx(moved);
  for (int k = 0; k < f.length; ++k) {
    if (i != moved && dist(f.pt(i), p) <= clearance) return false;
    i = f.nx(i);
  }
  return true;
}

// A triangle the generator may write: counter-clockwise with a positive area.
bool ccw(const Pt& a, const Pt& b, const Pt& c) { return cross3(a, b, c) > 0.0; }

// Whether the new segment p1-p2 meets the front edge q1-q2; edges that end at exactly the
// coordinates of p1 or p2 (neighbours of the segment, or the twin nodes where the boundary
// touches itself) are not counted.
bool crosses_edge(const Pt& p1, const Pt& p2, const Pt& q1, const Pt& q2) {
  if (same_point(q1, p1) || same_point(q1, p2) || same_point(q2, p1) || same_point(q2, p2))
    return false;
  return segments_meet(p1, p2, q1, q2);
}

// Copies the front from `start` into the scratch polygon.
void fill_scratch(Front& f, int start) {
  const auto n = static_cast<std::size_t>(f.length);
  f.scratch_x.resize(n);
  f.scratch_y.resize(n);
  int i = start;
  for (std::size_t k = 0; k < n; ++k) {
    f.scratch_x[k] = f.x[static_cast<std::size_t>(i)];
    f.scratch_y[k] = f.y[static_cast<std::size_t>(i)];
    i = f.nx(i);
  }
}

bool inside_scratch(const Front& f, const Pt& p) {
  return model::pnt_in_poly(f.scratch_x, f.scratch_y, static_cast<float>(p.x),
                         static_cast<float>(p.y)) == 0;
}

void set_point(Front& f, int i, const Pt& p) {
  f.move(i, static_cast<float>(p.x), static_cast<float>(p.y));
}

int key(const Front& f, int i) { return f.keys[static_cast<std::size_t>(i)]; }

EdgeGrid& current_grid(Front& f) {
  if (!f.grid.built()) f.grid.build(f);
  return f.grid;
}

// Marks of the given value on the front become `to`.
void reset_marks(Front& f, int from, int to) {
  int i = f.p;
  for (int k = 0; k < f.length; ++k) {
    if (f.mark(i) == from) f.set_mark(i, to);
    i = f.nx(i);
  }
}

void clear_marks(Front& f) {
  int i = f.p;
  for (int k = 0; k < f.length; ++k) {
    f.set_mark(i, kMarkCleared);
    i = f.nx(i);
  }
}

// The angles of the ear at B after q: at C (gamma) and at A (alpha), in degrees.
void ear_angles(const Front& f, int q, float& alpha, float& gamma) {
  const int a = f.nx(q), b = f.nx(a), c = f.nx(b);
  const Pt pa = f.pt(a), pc = f.pt(c);
  gamma = dir_angle(static_cast<float>(pa.y - pc.y), static_cast<float>(pa.x - pc.x)) + kHalfTurnDegF -
          front_edge_dir(f, b);
  if (gamma < 0.0f) gamma += 360.0f;
  if (gamma > 360.0f) gamma -= 360.0f;
  alpha = kHalfTurnDegF - f.ang(b) - gamma;
}

double twice_area(const Front& f, int q) {
  const int a = f.nx(q), b = f.nx(a), c = f.nx(b);
  return std::fabs(cross3(f.pt(a), f.pt(b), f.pt(c)));
}

// The ear kind of the order views with these limits, -1 when it has none.
int ear_kind(float lower, float upper) {
  for (int k = 0; k < FrontOrder::kEarKinds; ++k) {
    if (FrontOrder::kEarLimits[k][0] == lower && FrontOrder::kEarLimits[k][1] == upper) return k;
  }
  return -1;
}

// The best ear (smallest twice-area, ties to the later one) over one walk of the front from P;
// P comes back where it began. Returns its pointer, 0 when there is none.
template <class Accept>
int best_ear(Front& f, double& best_area, Accept accept) {
  best_area = std::numeric_limits<double>::max();
  int winner = 0;
  const int n = f.length;
  for (int k = 0; k < n; ++k) {
    const int q = f.p;
    const int a = f.nx(q), b = f.nx(a);
    if (f.mark(a) != kMarkRejected && accept(q, b)) {
      const double area = twice_area(f, q);
      if (area <= best_area) {
        best_area = area;
        winner = q;
      }
    }
    f.p = a;
  }
  return winner;
}

}  // namespace

bool ear_acceptable(const Front& f, int q, float lower, float upper) {
  bool ok = false;
  const float limits[1][2] = {{lower, upper}};
  ears_acceptable(f, q, limits, 1, &ok);
  return ok;
}

void ears_acceptable(const Front& f, int q, const float (*limits)[2], int kinds, bool* ok) {
  const int a = f.nx(q), b = f.nx(a), c = f.nx(b);
  const float angle_b = f.ang(b);
  bool angles_known = false;
  float alpha = 0.0f, gamma = 0.0f;
  for (int k = 0; k < kinds; ++k) {
    const float lower = limits[k][0], upper = limits[k][1];
    ok[k] = false;
    if (angle_b < lower || angle_b > upper) continue;
    if (!angles_known) {
      ear_angles(f, q, alpha, gamma);
      angles_known = true;
    }
    ok[k] = alpha >= lower && gamma >= lower && gamma <= 0.7f * f.ang(c) &&
            alpha <= 0.7f * f.ang(a);
  }
}

double ear_twice_area(const Front& f, int q) { return twice_area(f, q); }

// The best ear of the test with the limits: the smallest twice-area, ties to the later one on
// the walk from P, among ears whose A is not rejected.
int best_ear_with(Front& f, float lower, float upper, double& best_area) {
  const int kind = ear_kind(lower, upper);
  if (kind >= 0) {
    f.order.sync(f);
    return f.order.best_ear(f, kind, best_area);
  }
  return best_ear(f, best_area,
                  [&f, lower, upper](int q, int) { return ear_acceptable(f, q, lower, upper); });
}

double cross3(const Pt& a, const Pt& b, const Pt& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool segments_meet(const Pt& p1, const Pt& p2, const Pt& q1, const Pt& q2) {
  const double d1 = cross3(p1, p2, q1), d2 = cross3(p1, p2, q2);
  const double d3 = cross3(q1, q2, p1), d4 = cross3(q1, q2, p2);
  if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
      ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0)))
    return true;
  // Touching or collinear: a point of one segment lies on the other.
  auto on_segment = [](const Pt& a, const Pt& b, const Pt& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
  };
  if (d1 == 0.0 && on_segment(p1, p2, q1)) return true;
  if (d2 == 0.0 && on_segment(p1, p2, q2)) return true;
  if (d3 == 0.0 && on_segment(q1, q2, p1)) return true;
  if (d4 == 0.0 && on_segment(q1, q2, p2)) return true;
  return false;
}

// ---- Ear cut -------------------------------------------------------------------------------

bool ear_cut_valid(Front& f, int q) {
  const int a = f.nx(q), b = f.nx(a), c = f.nx(b);
  const Pt pa = f.pt(a), pb = f.pt(b), pc = f.pt(c);
  // The ear must be a proper triangle of two different nodes besides B.
  if (key(f, a) == key(f, c) || !ccw(pc, pb, pa)) return false;
  // Every edge that could fail a test lies in the box of the ear (a node, as the start of its
  // edge, with it), widened by the reach of the test on the new edge.
  const double reach = 1e-6 * dist(pa, pc) + 1e-30;
  bool valid = true;
  current_grid(f).visit(
      std::min({pa.x, pb.x, pc.x}) - reach, std::min({pa.y, pb.y, pc.y}) - reach,
      std::max({pa.x, pb.x, pc.x}) + reach, std::max({pa.y, pb.y, pc.y}) + reach, [&](int i) {
        if (i == a || i == b || i == c) return true;
        const Pt qi = f.pt(i);
        // The new front edge C-A crosses none of the edges that touch none of A, B, C (the
        // edges of Q, A, B and C are the ones at them).
        if (i != q) {
          const Pt qj = f.pt(f.nx(i));
          const bool at_end = same_point(qi, pc) || same_point(qi, pa) || same_point(qj, pc) ||
                              same_point(qj, pa);
          if (!at_end && segments_meet(pc, pa, qi, qj)) valid = false;
        }
        // No other front node lies strictly inside the ear, nor on its new edge C-A: the cut
        // would leave that node on a front edge, with a triangle of no area to close later.
        if (strictly_inside(qi, pa, pb, pc) || on_open_segment(qi, pc, pa)) valid = false;
        return valid;  // the first failed test decides
      });
  return valid;
}

int front_cut_ear(Front& f, int& q) {
  const int a = f.nx(q), b = f.nx(a), c = f.nx(b);
  f.selected = 1;
  if (!ear_cut_valid(f, q)) {
    f.selected = 0;
    f.p = a;
    return 0;
  }
  if (int status = mesh_limit_check(0, 1); status != 0) return status;
  front_new_tria(f, key(f, c), key(f, b), key(f, a));
  f.length -= 1;
  f.link(a, c);
  f.release(b);
  // Only the angles at A and C change; the sharpest node is then sought over the whole front
  // (as a recomputation of every angle from Q would find it).
  int refresh = q;
  front_angles(f, refresh, 2);
  q = front_sharpest(f, q, f.length);
  f.p = q;
  return 0;
}

// ---- Segment test and corner points --------------------------------------------------------

bool front_segment_valid(const Front& f, int k, int s, double r, const Pt& p1, const Pt& p3,
                         const Pt& p2) {
  const double v = dist(p1, p2);
  const Pt m{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
  auto near_segment = [&](const Pt& q) {
    if (v <= 0.0) return false;
    const double d_line = std::fabs(cross3(p1, p2, q)) / v;
    return d_line < r * v / 2.0 && dist(q, m) < 0.98 * v / 2.0;
  };
  int i = f.nx(s);
  for (int e = 0; e < f.length - k; ++e) {
    const int j = f.nx(i);
    const Pt q1 = f.pt(i), q2 = f.pt(j);
    if (strictly_inside(q1, p1, p3, p2)) return false;
    if (f.length > 4 && strictly_inside(q2, p1, p3, p2)) return false;
    if (near_segment(q1) || near_segment(q2)) return false;
    if (crosses_edge(p1, p2, q1, q2)) return false;
    i = j;
  }
  return true;
}

namespace {
Pt corner_point_at(const Front& f, int v, double d) {
  const int w = f.nx(v);
  const double a = front_edge_len(f, v), b = front_edge_len(f, w);
  const double theta = f.ang(w);
  const double s = std::sin((kHalfTurnDeg - theta) * kDegToRad),
               c = std::cos((kHalfTurnDeg - theta) * kDegToRad);
  const double phi = dir_angle(a * s, b - a * c);
  const double delta = (front_edge_dir(f, w) - phi) * kDegToRad;
  const Pt pw = f.pt(w);
  return {pw.x + d * std::cos(delta), pw.y + d * std::sin(delta)};
}
}  // namespace

Pt corner_point_scaled(const Front& f, int v, int mode) {
  const double a = front_edge_len(f, v), b = front_edge_len(f, f.nx(v));
  double d = 0.0;
  if (mode == 2) d = std::sqrt(a * b);
  if (mode == 3) d = 0.75 * std::sqrt(a * b);
  return corner_point_at(f, v, d);
}

Pt corner_point_rect(const Front& f, int v) {
  const double a = front_edge_len(f, v), b = front_edge_len(f, f.nx(v));
  return corner_point_at(f, v, std::sqrt(a * a + b * b));
}

// ---- Cleaning pass -------------------------------------------------------------------------

int front_cut_uneven(Front& f) {
  if (f.length < 4) return 0;
  const int count = f.length;
  for (int k = 0; k < count; ++k) {
    const int a = f.nx(f.p), b = f.nx(a);
    if (f.ang(b) <= 140.0f) {
      const float l1 = front_edge_len(f, a), l2 = front_edge_len(f, b);
      if (l1 > 4.0f * l2 || l2 > 4.0f * l1) {
        if (int status = front_cut_ear(f, f.p); status != 0) return status;
      }
    }
    f.p = a;
    if (f.length <= 3) break;
  }
  return 0;
}

// ---- Corner pass ---------------------------------------------------------------------------

int front_corner_quads(Front& f, int& new_key) {
  new_key = 0;
  fill_scratch(f, f.nx(f.p));
  int stop = f.p;
  int v_prev = f.nx(f.p);
  bool first = true;
  while (f.length > 3 && v_prev != stop) {
    const int v = f.nx(f.p), w = f.nx(v), u = f.nx(w);
    v_prev = v;
    const float av = f.ang(v), aw = f.ang(w), au = f.ang(u);
    if (!(av >= 100.0f && av <= 310.0f && au >= 100.0f && au <= 310.0f && aw >= 70.0f &&
          aw <= 125.0f)) {
      f.p = v;
      continue;
    }
    const Pt point = aw > 100.0f ? corner_point_scaled(f, v, 2) : corner_point_rect(f, v);
    const Pt old_w = f.pt(w), pv = f.pt(v), pu = f.pt(u);
    if (first) {
      stop = f.p;
      first = false;
    }
    set_point(f, w, point);
    const Pt pn = f.pt(w);  // the point as the front stores it
    bool valid = inside_scratch(f, pn) && front_segment_valid(f, 3, w, 0.7, pv, old_w, pn) &&
                 front_segment_valid(f, 3, u, 0.7, pn, old_w, pu) &&
                 clear_of_front_nodes(f, w, pn,
                                      kNodeClearance * std::min(dist(pv, pn), dist(pn, pu)));
    if (valid) {
      valid = aw > 100.0f ? (ccw(pn, old_w, pv) && ccw(pn, pu, old_w))
                          : (ccw(pv, pu, old_w) && ccw(pn, pu, pv));
    }
    if (!valid) {
      set_point(f, w, old_w);
      f.p = v;
      continue;
    }
    int q = f.p;
    front_angles(f, q, 3);
    if (int status = mesh_limit_check(1, 2); status != 0) return status;
    const int kv = key(f, v), kw = key(f, w), ku = key(f, u);
    front_new_node(f, w, static_cast<float>(pn.x), static_cast<float>(pn.y));
    const int kn = key(f, w);
    new_key = kn;
    if (aw > 100.0f) {
      front_new_tria(f, kn, kw, kv);
      front_new_tria(f, kn, ku, kw);
    } else {
      front_new_tria(f, kv, ku, kw);
      front_new_tria(f, kn, ku, kv);
    }
    fill_scratch(f, f.nx(f.p));
    f.p = w;
  }
  return 0;
}

// ---- Merge of a node pair ------------------------------------------------------------------

int front_merge_pair(Front& f, int& new_key) {
  new_key = 0;
  reset_marks(f, kMarkRejected, kMarkCleared);
  if (f.length < 4) return 0;
  for (;;) {
    // Search: the middle edge B-C of A, B, C, D is short and the two angles there are flat.
    double best = 1e20;
    int q = 0;
    for (int k = 0; k < f.length; ++k) {
      const int p = f.p, a = f.nx(p), b = f.nx(a), c = f.nx(b), d = f.nx(c);
      const float aa = f.ang(a), ab = f.ang(b), ac = f.ang(c), ad = f.ang(d);
      if (f.mark(a) != kMarkRejected && (aa >= 88.0f || ad >= 88.0f) && ab >= 95.0f &&
          ab <= 136.0f && ac >= 95.0f && ac <= 136.0f) {
        const double lab = front_edge_len(f, a), lbc = front_edge_len(f, b),
                     lcd = front_edge_len(f, c);
        if (lab >= 1.2 * lbc || lcd >= 1.2 * lbc) {
          const double score = lab + lbc + lcd;
          if (score <= best) {
            best = score;
            q = p;
          }
        }
      }
      f.p = a;
    }
    if (q == 0) return 0;

    const int a = f.nx(q), b = f.nx(a), c = f.nx(b), d = f.nx(c);
    const Pt c1 = corner_point_scaled(f, a, 3), c2 = corner_point_scaled(f, b, 3);
    const Pt point{(c1.x + c2.x) / 2.0, (c1.y + c2.y) / 2.0};
    const Pt old_b = f.pt(b), pa = f.pt(a), pc = f.pt(c), pd = f.pt(d);
    const float old_angle_a = f.ang(a), old_angle_d = f.ang(d);
    f.link(b, d);
    set_point(f, b, point);
    --f.length;  // tentatively: A, point, D
    const Pt pn = f.pt(b);
    bool valid = ccw(pn, old_b, pa) && ccw(pn, pc, old_b) && ccw(pn, pd, pc) &&
                 front_segment_valid(f, 3, b, 0.7, pa, old_b, pn) &&
                 front_segment_valid(f, 3, d, 0.7, pn, pc, pd) &&
                 clear_of_front_nodes(f, b, pn,
                                      kNodeClearance * std::min(dist(pa, pn), dist(pn, pd)));
    int sharp = q;
    if (valid) {
      front_angles(f, sharp, f.length);
      valid = f.ang(a) >= 0.25f * old_angle_a && f.ang(d) >= 0.25f * old_angle_d;
    }
    if (!valid) {
      ++f.length;
      f.set_mark(a, kMarkRejected);
      f.link(b, c);
      set_point(f, b, old_b);
      int back = q;
      front_angles(f, back, f.length);
      if (f.length < 4) return 0;
      continue;
    }

    if (int status = mesh_limit_check(1, 3); status != 0) return status;
    const int ka = key(f, a), kb = key(f, b), kc = key(f, c), kd = key(f, d);
    front_new_node(f, b, static_cast<float>(pn.x), static_cast<float>(pn.y));
    const int kn = key(f, b);
    new_key = kn;
    front_new_tria(f, kn, kb, ka);
    front_new_tria(f, kn, kc, kb);
    front_new_tria(f, kn, kd, kc);
    f.release(c);

    // Follow-up: the ear at the new node when it is sharp and a neighbour is flat.
    if (f.length != 4 && f.ang(b) <= 110.0f && (f.ang(a) >= 95.0f || f.ang(d) >= 95.0f)) {
      int ear = q;
      if (int status = front_cut_ear(f, ear); status != 0) return status;
      f.p = ear;
    } else {
      f.p = sharp;
    }
    return 0;
  }
}

// ---- Ear cutting ---------------------------------------------------------------------------

int front_cut_ears(Front& f) {
  reset_marks(f, kMarkRejected, kMarkCleared);
  for (;;) {
    f.selected = 0;
    if (f.length < 4) return 0;
    double best = 0.0;
    const int winner = best_ear_with(f, 30.0f, 100.0f, best);
    if (winner == 0) return 0;
    if (f.area_tol < 1e-25f) {
      f.area_tol = static_cast<float>(best);
    } else if (best > 1.8 * f.area_tol) {
      return 0;
    }
    const int a = f.nx(winner);
    int q = winner;
    if (int status = front_cut_ear(f, q); status != 0) return status;
    if (f.selected == 1) {
      f.area_tol = static_cast<float>(best);
    } else {
      f.set_mark(a, kMarkRejected);
    }
  }
}

int front_cut_ears_near(Front& f, int count, float upper, float lower) {
  int cuts = 0;
  for (;;) {
    f.selected = 0;
    if (f.length < 4) return 0;
    double best = 0.0;
    const int winner = best_ear_with(f, lower, upper, best);
    if (winner == 0) return 0;
    if (f.area_tol < 1e-25f) {
      f.area_tol = static_cast<float>(best);
    } else if (best > 2.1 * f.area_tol) {
      return 0;
    }
    const int a = f.nx(winner);
    int q = winner;
    if (int status = front_cut_ear(f, q); status != 0) return status;
    if (f.selected == 1) {
      f.set_mark(a, kMarkTried);
      if (++cuts >= count) return 0;
    } else {
      f.set_mark(a, kMarkRejected);
    }
  }
}

int front_cut_fallback(Front& f) {
  static constexpr float kLimits[] = {95.0f, 105.0f, 115.0f, 125.0f};
  for (float limit : kLimits) {
    for (int pass = 0; pass < 3; ++pass) {
      clear_marks(f);
      while (f.length >= 4) {
        float best = std::numeric_limits<float>::max();
        int winner = 0;
        const int n = f.length;
        for (int k = 0; k < n; ++k) {
          const int q = f.p, a = f.nx(q), b = f.nx(a);
          if (f.mark(a) != kMarkRejected && f.ang(b) <= limit && f.ang(b) <= best) {
            best = f.ang(b);
            winner = q;
          }
          if (k + 1 < n) f.p = a;
        }
        if (winner == 0) break;
        const int a = f.nx(winner);
        int q = winner;
        if (int status = front_cut_ear(f, q); status != 0) return status;
        if (f.selected == 1) {
          // The angles at the pointer, at A and at C have changed: their ears may be tried again.
          f.set_mark(winner, kMarkCleared);
          f.set_mark(a, kMarkCleared);
          f.set_mark(f.nx(a), kMarkCleared);
        } else {
          f.set_mark(a, kMarkRejected);
        }
      }
    }
  }
  return 0;
}

// ---- Closing ------------------------------------------------------------------------------

int front_close_ears(Front& f) {
  // The fallback cutting without its angle limit: the sharpest convex corner whose ear is
  // valid, until one triangle is left.
  struct Ear {
    float angle;
    int q;
  };
  std::vector<Ear> ears;
  while (f.length > 3) {
    ears.clear();
    int q = f.p;
    for (int k = 0; k < f.length; ++k) {
      const int a = f.nx(q), b = f.nx(a);
      if (f.ang(b) < kHalfTurnDegF) ears.push_back({f.ang(b), q});
      q = a;
    }
    std::stable_sort(ears.begin(), ears.end(),
                     [](const Ear& x, const Ear& y) { return x.angle < y.angle; });
    bool cut = false;
    for (const Ear& ear : ears) {
      if (!ear_cut_valid(f, ear.q)) continue;
      int pointer = ear.q;
      if (int status = front_cut_ear(f, pointer); status != 0) return status;
      cut = true;
      break;
    }
    if (!cut) return 1;
  }
  return 0;
}

// ---- Apex insertion ------------------------------------------------------------------------

int front_advance(Front& f, int capacity, int& new_key) {
  new_key = 0;
  float size_factor = 1.6f;
  bool retried = false;
  for (;;) {
    if (f.length < 4) return 0;
    f.apex_flag = 0;
    f.selected = 0;
    // The shortest first-choice edge (one end angle in (95, 145], the other in (110, 285]),
    // unless an edge with both end angles in (110, 285] is shorter than half of it; among edges
    // of equal length the one met first on the walk from P; edges whose A is marked are out.
    f.order.sync(f);
    const int edge = f.order.apex_edge(f);

    if (edge != 0) {
      int key_made = 0;
      if (int status = front_add_apex(f, edge, size_factor, key_made); status != 0) return status;
      if (key_made != 0) new_key = key_made;
      if (f.selected == 1) {
        size_factor = 1.6f;
        retried = false;
      }
      continue;
    }

    bool reset = false;
    int i = f.p;
    for (int k = 0; k < f.length; ++k) {
      if (f.mark(i) < 0) {
        f.set_mark(i, kMarkInit);
        reset = true;
      }
      i = f.nx(i);
    }
    if (reset) f.area_tol = 0.0f;
    if (f.length >= capacity - 2) return 1;
    if (reset && !retried) {
      size_factor *= size_factor;
      retried = true;
      continue;
    }
    return 0;
  }
}

// ---- Edge grid -----------------------------------------------------------------------------

EdgeGrid::EdgeGrid()
    : range_(static_cast<std::size_t>(kFrontCapacity) + 1, {-1, 0, 0, 0}),
      seen_(static_cast<std::size_t>(kFrontCapacity) + 1, 0) {}

std::uint32_t EdgeGrid::next_query() {
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  return query_;
}

void EdgeGrid::cell_range(double x0, double y0, double x1, double y1, int& i0, int& j0, int& i1,
                          int& j1) const {
  auto clamp = [](double v, int n) {
    if (!(v > 0.0)) return 0;  // also NaN
    if (v >= static_cast<double>(n - 1)) return n - 1;
    return static_cast<int>(v);
  };
  i0 = clamp((x0 - ox_) * inv_, nx_);
  i1 = clamp((x1 - ox_) * inv_, nx_);
  j0 = clamp((y0 - oy_) * inv_, ny_);
  j1 = clamp((y1 - oy_) * inv_, ny_);
}

void EdgeGrid::remove(int i) {
  std::array<std::int32_t, 4>& r = range_[static_cast<std::size_t>(i)];
  if (r[0] < 0) return;
  for (int j = r[1]; j <= r[3]; ++j) {
    for (int c = r[0]; c <= r[2]; ++c) {
      std::vector<std::int32_t>& cell = cells_[static_cast<std::size_t>(j * nx_ + c)];
      const auto at = std::find(cell.begin(), cell.end(), i);
      if (at != cell.end()) {
        *at = cell.back();
        cell.pop_back();
      }
    }
  }
  r[0] = -1;
}

void EdgeGrid::enter(const Front& f, int i) {
  const Pt a = f.pt(i), b = f.pt(f.nx(i));
  int i0, j0, i1, j1;
  cell_range(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), i0,
             j0, i1, j1);
  for (int j = j0; j <= j1; ++j) {
    for (int c = i0; c <= i1; ++c) cells_[static_cast<std::size_t>(j * nx_ + c)].push_back(i);
  }
  range_[static_cast<std::size_t>(i)] = {i0, j0, i1, j1};
  top_ = std::max(top_, static_cast<std::size_t>(i) + 1);
}

void EdgeGrid::update(const Front& f, int i) {
  remove(i);
  if (f.on(i)) enter(f, i);
}

void EdgeGrid::build(const Front& f) {
  for (std::size_t k = 0; k < top_; ++k) range_[k][0] = -1;
  top_ = 0;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  int i = f.p;
  for (int k = 0; k < f.length; ++k) {
    const Pt q = f.pt(i);
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
    i = f.nx(i);
  }
  // About one cell per edge; points that come later lie inside the front, and any that did
  // not would count in the border cells.
  const double w = std::max(x1 - x0, 1e-30), h = std::max(y1 - y0, 1e-30);
  const double cell = std::max(std::sqrt(w * h / std::max(f.length, 1)), std::max(w, h) / 4096.0);
  ox_ = x0;
  oy_ = y0;
  inv_ = 1.0 / cell;
  nx_ = std::max(1, std::min(4096, static_cast<int>(w / cell) + 1));
  ny_ = std::max(1, std::min(4096, static_cast<int>(h / cell) + 1));
  cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_), {});
  i = f.p;
  for (int k = 0; k < f.length; ++k) {
    enter(f, i);
    i = f.nx(i);
  }
  built_ = true;
}

bool inside_front(Front& f, const Pt& p) {
  // The crossing count of the point-in-polygon test in the single precision of the front's
  // points: an edge counts when it spans the horizontal through the point (its lower end on or
  // below it, its upper end above); the point is inside when the counts on both sides are odd,
  // and on the boundary when an edge crosses at the point. The edges that span the horizontal
  // are even in number, so one side's count decides.
  const double px = static_cast<float>(p.x), py = static_cast<float>(p.y);
  int left = 0, right = 0;
  bool boundary = false;
  const int side = current_grid(f).visit_row(px, py, [&](int i) {
    const int j = f.nx(i);
    const int at = edge_crossing_side(f.x[static_cast<std::size_t>(i)],
                                      f.y[static_cast<std::size_t>(i)],
                                      f.x[static_cast<std::size_t>(j)],
                                      f.y[static_cast<std::size_t>(j)], px, py);
    if (at == 0) boundary = true;
    if (at == -1) ++left;
    if (at == 1) ++right;
  });
  return !boundary && (side > 0 ? right : left) % 2 == 1;
}

// ---- Apex tests ------------------------------------------------------------------------------

bool apex_clearance_ok(Front& f, double p, int a, const Pt& apex, const Pt& ref) {
  const double t = dist(apex, ref);
  const int b = f.nx(a);
  // No edge allows more than its length, at most the longest of the front, gives; a little
  // more for the rounding of the lengths.
  const double longest = front_edge_stats(f).longest;
  const double reach = (0.4 * longest + 0.6 * t) * 1.1 * 1.001 + 1e-12;
  bool ok = true;
  current_grid(f).visit(apex.x - reach, apex.y - reach, apex.x + reach, apex.y + reach,
                        [&](int i) {
                          const int j = f.nx(i);
                          if (i == a || i == b || j == a) return true;
                          const Pt pi = f.pt(i), pj = f.pt(j);
                          const double l = dist(pi, pj);
                          const double allowed =
                              (0.4 * l + 0.6 * t) * (l > 3.0 * t ? 1.0 : 0.85 * p) * 1.1;
                          if (dist(apex, pi) < allowed || dist(apex, pj) < allowed) ok = false;
                          return ok;  // one edge too near rejects the apex
                        });
  return ok;
}

bool apex_edges_free(Front& f, int a, int b, const Pt& apex) {
  const Pt pa = f.pt(a), pb = f.pt(b);
  bool ok = true;
  current_grid(f).visit(std::min({pa.x, pb.x, apex.x}), std::min({pa.y, pb.y, apex.y}),
                        std::max({pa.x, pb.x, apex.x}), std::max({pa.y, pb.y, apex.y}),
                        [&](int i) {
                          const int j = f.nx(i);
                          if (i == a || i == b || j == a) return true;
                          const Pt qi = f.pt(i), qj = f.pt(j);
                          if (crosses_edge(pa, apex, qi, qj) || crosses_edge(apex, pb, qi, qj))
                            ok = false;
                          return ok;  // one crossing rejects the apex
                        });
  return ok;
}

int front_add_apex(Front& f, int q, float size_factor, int& new_key) {
  new_key = 0;
  const int a = f.nx(f.nx(q)), b = f.nx(a);
  f.p = f.nx(q);
  f.selected = 0;
  f.set_mark(a, kMarkTried);

  const double alpha = f.ang(a), beta = f.ang(b);
  const Pt pa = f.pt(a), pb = f.pt(b);
  const double w = dist(pa, pb);
  const bool close = f.sign_flag == 0;
  // The sizes the edge is weighed against: the shortest t and longest u edge, the mean m and the
  // target h. The infinite layer (sign flag 0) takes them from the whole front. A region takes t
  // from the edge and the two beside it, u from them and the region's border (a border of mixed
  // node distances coarsens its fine stretches at the sharper end, as the whole front's edges
  // had it), and m and h from the size the border asks for where the apex goes: the choices
  // then follow the region's own geometry, not the state of the front far away (an edge drawn
  // out by an ear cut elsewhere changes nothing here), and a region turned is meshed as the
  // region.
  double t, u, m, h;
  double side = w;  // the length of the apex's two new edges
  if (close || f.sizes.empty()) {
    const EdgeStats stats = front_edge_stats(f);
    t = stats.shortest;
    u = stats.longest;
    m = stats.mean;
    h = f.h;
  } else {
    const double before = front_edge_len(f, f.p), after = front_edge_len(f, b);
    t = std::min({before, w, after});
    u = std::max({before, w, after, f.sizes.longest()});
    const double towards = (front_edge_dir(f, a) - 60.0) * kDegToRad;
    m = h = f.sizes.at(pa.x + w * std::cos(towards), pa.y + w * std::sin(towards));
    // An edge clearly longer than that size gets a flatter apex, its new edges down to
    // kApexShortest of it, so that a layer of elements drawn out by the ear cuts comes back to
    // the size; an edge much shorter than the size is coarsened at its sharper end (the bisector
    // placement below). An edge within kApexAtSize of the size is at it: the size is a mean over
    // the border's edges, not a length to the last per cent, and an apex a hair flatter than
    // equilateral over such an edge mends no drawn-out layer; it only moves the node off the
    // even rows of a region of one border size, an air gap above all.
    side = w < kApexAtSize * m ? w : std::clamp(m, kApexShortest * w, w);
  }
  if (!(w < size_factor * m)) return 0;

  // Placement: an apex over the edge with two new edges of the side length (equilateral when
  // the side is the edge's length), or one on the bisector of the sharper end.
  const double c = f.relax;
  const Pt mid{(pa.x + pb.x) / 2.0, (pa.y + pb.y) / 2.0};
  Pt base = pa, ref = mid;
  double turn = 60.0, distance = w;
  if (u <= 5.0 * (1.0 + c) * t && w > 0.55 * h / (1.0 + c) && w > 0.75 * m / (1.0 + c)) {
    if (close) {
      distance *= 0.6;
    } else if (side != w) {
      turn = std::acos(0.5 * w / side) / kDegToRad;
      distance = side;
    }
  } else {
    if (beta <= alpha) {
      base = pa;
      turn = alpha > 200.0 ? 90.0 : alpha / 2.0;
    } else {
      base = pb;
      turn = beta > 200.0 ? 90.0 : kHalfTurnDeg - beta / 2.0;
    }
    ref = base;
    if (close) distance *= 0.8;
  }
  if (u > 3.0 * t && distance > 1.2 * m) {
    base = pa;
    ref = mid;
    turn = 60.0;
    if (close) distance *= 0.6;
  }
  const double direction = (front_edge_dir(f, a) - turn) * kDegToRad;
  const Pt raw{base.x + distance * std::cos(direction), base.y + distance * std::sin(direction)};
  const Pt apex{static_cast<float>(raw.x), static_cast<float>(raw.y)};

  // The cheap tests first; the scratch polygon is copied only for a point that passed them.
  if (!ccw(apex, pb, pa)) return 0;
  if (!apex_clearance_ok(f, 0.9, a, apex, ref)) return 0;
  if (!apex_edges_free(f, a, b, apex)) return 0;
  if (!inside_front(f, apex)) return 0;
  // The front indices are exhausted: no further point can join the front.
  if (f.length >= kFrontCapacity - 2) return 0;

  const double v = std::fabs(cross3(pa, pb, apex));
  f.area_tol = f.area_tol < 1e-10f ? static_cast<float>(v)
                                   : static_cast<float>((0.8 * v + f.area_tol) / 2.0);

  if (int status = mesh_limit_check(1, 1); status != 0) return status;
  const int slot = f.take();
  set_point(f, slot, apex);
  front_new_node(f, slot, static_cast<float>(apex.x), static_cast<float>(apex.y));
  const int kn = key(f, slot);
  new_key = kn;
  front_new_tria(f, kn, key(f, b), key(f, a));
  f.link(a, slot);
  f.link(slot, b);
  f.join(slot);
  front_angles(f, f.p, 3);
  f.length += 1;
  f.set_mark(slot, kMarkTried);

  if (int status = front_cut_ears_near(f, 4, 95.0f, 5.0f); status != 0) return status;
  f.selected = 1;
  f.apex_flag = 1;
  return 0;
}

}  // namespace quelm::model::front
