/*
 * Cuts a new polyline and the stored lines or node chains where they cross, so that both end in a
 * common point or node there. merge_lines_crossing tests the kept polyline segments against the
 * entry list, lets find_crossing choose the straight or the arc calculation, and hands the entry
 * to split_geom_line or split_ndchn. Both lists grow while they are walked: split pieces go to the
 * end of the entry list, inserted vertices into the polyline. Entries hold keys and no
 * coordinates; a negative key marks an arc about the origin.
 */
#include "model/chains/ndchn_crossings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/geometry/intersect_lines.h"
#include "model/mesh/mesh_delete.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_relations.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_store_steps.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "grf/view_state.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {
// Sets how finely arc_line_cross divides an arc: a quarter circle gives 1.5708 / 0.2094 = 7.5, cut
// to 7, plus 3 = 10 chords of 9 degrees.
constexpr double kChordAngle = 0.20943952;  // 12 degrees

double crossing_sq(double v) { return v * v; }

// Two points meet within the merge distance (its square `d0`), or are one point as the tables
// hold them (4-byte reals): a crossing that falls on a vertex is that vertex also when the
// merge distance is 0, so that it is never laid again beside it.
bool meet(double x, double y, double ax, double ay, double d0) {
  // The comparison is strict, so with d0 = 0 this line accepts nothing, not even equal points, and
  // the 4-byte comparison below decides alone.
  if (crossing_sq(x - ax) + crossing_sq(y - ay) < d0) return true;
  return static_cast<float>(x) == static_cast<float>(ax) &&
         static_cast<float>(y) == static_cast<float>(ay);
}

// A segment given by its two ends; with arc set it bends about the origin, and the radii of its
// ends may differ slightly.
struct Seg {
  double ax, ay, bx, by;
  bool arc;
};

struct CrossingPolar {
  double r, a;
};

CrossingPolar crossing_polar(double x, double y) { return {std::hypot(x, y), std::atan2(y, x)}; }

// Point at the fraction f of the arc about the origin from (ra, aa) to (rb, ab).
void arc_point(const CrossingPolar& a, const CrossingPolar& b, double f, double& x, double& y) {
  // Radius and angle both run linearly with f, so ends of unequal radius are joined without a
  // jump: from r = 50 to 50.2, f = 0.5 gives 50.1 at the middle angle. The angles must be
  // unwrapped first, or the arc would run the long way round.
  const double r = a.r + f * (b.r - a.r), phi = a.a + f * (b.a - a.a);
  x = r * std::cos(phi);
  y = r * std::sin(phi);
}

// The two end angles of an arc brought within pi of each other.
void unwrap_pair(CrossingPolar& a, CrossingPolar& b) {
  while (b.a - a.a > kPiD) b.a -= kTwoPiD;
  while (b.a - a.a < -kPiD) b.a += kTwoPiD;
}

bool straight_cross(const Seg& s, const Seg& t, double& cx, double& cy) {
  return intersect_lines_d(s.ax, s.bx, s.ay, s.by, t.ax, t.bx, t.ay, t.by, cx, cy) == 2;
}

// Crossing of an arc (as chords) with a straight segment.
bool arc_line_cross(const Seg& arc, const Seg& line, double& cx, double& cy) {
  CrossingPolar a = crossing_polar(arc.ax, arc.ay), b = crossing_polar(arc.bx, arc.by);
  unwrap_pair(a, b);
  // After unwrap_pair the angle is at most pi, so k lies between 3 and 17.
  const int k = std::min(static_cast<int>(std::fabs(b.a - a.a) / kChordAngle) + 3, 25);
  for (int q = 0; q < k; ++q) {
    Seg chord{};
    arc_point(a, b, static_cast<double>(q) / k, chord.ax, chord.ay);
    arc_point(a, b, static_cast<double>(q + 1) / k, chord.bx, chord.by);
    // The first crossing chord, counted from the arc's start, decides. cx and cy then already hold
    // its crossing, which stays if none of the fifths reports one.
    if (!straight_cross(chord, line, cx, cy)) continue;
    // Refined on the fifths of the crossing chord.
    for (int s = 0; s < 5; ++s) {
      Seg sub{};
      // With k = 10, q = 3 and s = 2 the piece runs from f = 0.34 to 0.36. Shorter chords lie
      // closer to the arc, and so does the point found on them.
      arc_point(a, b, (q + s / 5.0) / k, sub.ax, sub.ay);
      arc_point(a, b, (q + (s + 1) / 5.0) / k, sub.bx, sub.by);
      double sx, sy;
      if (straight_cross(sub, line, sx, sy)) {
        cx = sx;
        cy = sy;
        break;
      }
    }
    return true;
  }
  return false;
}

// Crossing of two arcs about the origin in the plane of radius and arc length.
bool arc_arc_cross(const Seg& s, const Seg& t, double& cx, double& cy) {
  // A curve of arc_point is a straight line when radius is plotted against angle, so one straight
  // intersection is enough here and no chords are needed.
  CrossingPolar p[4] = {crossing_polar(s.ax, s.ay), crossing_polar(s.bx, s.by),
                        crossing_polar(t.ax, t.ay), crossing_polar(t.bx, t.by)};
  unwrap_pair(p[0], p[1]);
  unwrap_pair(p[2], p[3]);
  // The second arc on the branch of the first.
  const double shift_t = std::round(((p[0].a + p[1].a) - (p[2].a + p[3].a)) / (2.0 * kTwoPiD));
  // The shift is the difference of the middle angles in whole turns: middles at 170 and -170
  // degrees give 340 / 360, rounded to 1, and the second arc moves to 190 degrees, next to the
  // first.
  p[2].a += shift_t * kTwoPiD;
  p[3].a += shift_t * kTwoPiD;
  double lo = p[0].a;
  for (const CrossingPolar& q : p) lo = std::min(lo, q.a);
  for (CrossingPolar& q : p) q.a -= lo;
  // rm turns angles into lengths and is divided out again below: four radii of 50 give 60, an
  // angle of 0.5 becomes 30, and 30 / 60 returns 0.5. With all radii 0 there is nothing to divide
  // by, hence the refusal.
  const double rm = 0.3 * (p[0].r + p[1].r + p[2].r + p[3].r);
  if (rm <= 0.0) return false;
  double r, l;
  if (intersect_lines_d(p[0].r, p[1].r, p[0].a * rm, p[1].a * rm, p[2].r, p[3].r, p[2].a * rm,
                        p[3].a * rm, r, l) != 2) {
    return false;
  }
  const double phi = l / rm + lo;
  cx = r * std::cos(phi);
  cy = r * std::sin(phi);
  return true;
}

bool find_crossing(const Seg& s, const Seg& t, double& cx, double& cy) {
  if (!s.arc && !t.arc) {
    // No crossing when the segment lies wholly on one side of the line through t.
    const double d1 = (t.bx - t.ax) * (s.ay - t.ay) - (t.by - t.ay) * (s.ax - t.ax);
    const double d2 = (t.bx - t.ax) * (s.by - t.ay) - (t.by - t.ay) * (s.bx - t.ax);
    // A zero product, an end of s exactly on the line through t, is not rejected here, so a
    // touching end still reaches the intersection.
    if ((d1 > 0.0 && d2 > 0.0) || (d1 < 0.0 && d2 < 0.0)) return false;
    return straight_cross(s, t, cx, cy);
  }
  if (s.arc && t.arc) return arc_arc_cross(s, t, cx, cy);
  // arc_line_cross takes the arc first, so the pair is swapped when t is the arc.
  return s.arc ? arc_line_cross(s, t, cx, cy) : arc_line_cross(t, s, cx, cy);
}

// Moves an existing node (nc_mode) or point onto (x, y).
void move_vertex(int nc_mode, int key, float x, float y) {
  // Only the position changes; the other values of a node are read and written back as they were.
  // Entries name their ends by key, so all that join this vertex follow it.
  if (nc_mode != 0) {
    int bc, per, sv;
    float ox, oy, vr, vi;
    if (!read_nod(kByKey, key, 0, bc, per, sv, ox, oy, vr, vi)) return;
    rewr_nod(key, 0, bc, per, sv, x, y, vr, vi);
  } else {
    float ox, oy;
    if (!read_pnt(kByKey, key, ox, oy)) return;
    rewr_pnt(key, x, y);
  }
}

void append_entry(ChainList& e, int key, int a, int b) {
  ++e.m;
  e.lk[e.m] = key;
  e.la[e.m] = a;
  e.lb[e.m] = b;
  e.lk[e.m + 1] = 0;
  e.la[e.m + 1] = 0;
  e.lb[e.m + 1] = 0;
}
}  // namespace

// A flag belongs to the segment from vertex i to i + 1: -1 drops it, and 1 is set where a crossing
// became its start vertex. An early return leaves the crossings already made in place.
void merge_lines_crossing(PolyList& p, ChainList& e, float tol, int arc, int& status, int nc_mode) {
  status = 0;
  // The square of 0.1 tol: tol = 0.5 gives 0.0025, a distance of 0.05.
  const double d0 = 0.01 * static_cast<double>(tol) * tol;
  float pick, width, height;
  get_pick_tolerance(pick, width, height);
  const double tiny = (static_cast<double>(width) + height) * 1e-20;
  const double arc_tol = grf::view().draw_param.arc_tolerance;
  for (int i = 1; i < p.n; ++i) {
    if (p.flag[i] == -1) continue;
    for (int j = 1; j <= e.m; ++j) {
      // Read again for each entry, because a crossing with an earlier entry may have shortened
      // segment i.
      const double px = p.x[i], py = p.y[i], qx = p.x[i + 1], qy = p.y[i + 1];
      const double half = 0.5 * std::hypot(qx - px, qy - py);
      if (1.1 * half < tiny) break;
      const int ka = std::abs(e.la[j]), kb = std::abs(e.lb[j]);
      double ax, ay, bx, by;
      entry_xy(nc_mode, ka, ax, ay);
      entry_xy(nc_mode, kb, bx, by);
      const double ra = std::hypot(ax, ay), rb = std::hypot(bx, by);
      // A negative key alone does not make an arc; the end radii must also agree. Radii 50 and
      // 50.2 differ by 0.2 with a sum of 100.2, so arc_tol must exceed about 0.002.
      const bool j_arc = (e.la[j] < 0 || e.lb[j] < 0) && (ra + rb) * arc_tol > std::fabs(ra - rb);
      const bool s_arc = arc != 0;
      const int k1 = p.key[i], k2 = p.key[i + 1];
      if ((k1 == ka && k2 == kb) || (k1 == kb && k2 == ka)) {
        // An arc and a straight line between the same two points are different curves: both stay,
        // and no crossing is sought between them.
        if (j_arc == s_arc) {
          p.flag[i] = -1;
          break;
        }
        continue;
      }
      // Neighbours that share a vertex meet there already. Key 0 stands for a vertex not yet
      // stored and must not count as a match.
      if ((k1 != 0 && (k1 == ka || k1 == kb)) || (k2 != 0 && (k2 == ka || k2 == kb))) continue;
      const double half_j = 0.5 * std::hypot(bx - ax, by - ay);
      // A cheap rejection before the real calculation: half lengths 10 and 5 give a reach of 16.5,
      // so middles 20 apart in x or y are skipped.
      const double reach = 1.1 * (half + half_j);
      if (std::fabs(0.5 * (px + qx - ax - bx)) > reach ||
          std::fabs(0.5 * (py + qy - ay - by)) > reach) {
        continue;
      }
      bool near_end = false;
      for (double ex : {0.0, 1.0}) {
        const double vx = ex == 0.0 ? px : qx, vy = ex == 0.0 ? py : qy;
        if (meet(vx, vy, ax, ay, d0) || meet(vx, vy, bx, by, d0)) near_end = true;
      }
      if (near_end) continue;
      double cx, cy;
      if (!find_crossing({px, py, qx, qy, s_arc}, {ax, ay, bx, by, j_arc}, cx, cy)) continue;
      // Room for the node at the crossing and the piece of the split entry, before either is
      // written (a crossing at an end of the entry moves that end and writes neither).
      const bool on_entry_end = meet(cx, cy, ax, ay, d0) || meet(cx, cy, bx, by, d0);
      if (!on_entry_end && !store_room(nc_mode, 1 + split_vertices(nc_mode), 1)) {
        status = kStoreNoRoom;
        return;
      }

      const double s1 = crossing_sq(cx - px) + crossing_sq(cy - py),
                   s2 = crossing_sq(cx - qx) + crossing_sq(cy - qy);
      const double e1 = crossing_sq(cx - ax) + crossing_sq(cy - ay),
                   e2 = crossing_sq(cx - bx) + crossing_sq(cy - by);
      const bool on_start = meet(cx, cy, px, py, d0), on_end = meet(cx, cy, qx, qy, d0);
      // On a short segment both ends can be within the distance; the nearer one wins, the start on
      // a tie, so at_start and at_end never hold together.
      const bool at_start = on_start && (s1 <= s2 || !on_end);
      const bool at_end = !at_start && on_end;
      int ck;
      bool at_entry_end = false;
      if (on_entry_end) {
        // The crossing lies at an end of the existing entry: that end moves onto it.
        ck = e1 <= e2 ? ka : kb;
        move_vertex(nc_mode, ck, static_cast<float>(cx), static_cast<float>(cy));
        at_entry_end = true;
      } else {
        // The meshes go before the split, while the chain they are found by still has its old
        // ends.
        if (nc_mode != 0) del_ndchn_se_meshes(e.lk[j]);
        // A vertex with a key keeps its place and the crossing snaps to it; otherwise a new point
        // or node is laid.
        if (at_start && k1 != 0) {
          ck = k1;
          cx = px;
          cy = py;
        } else if (at_end && k2 != 0) {
          ck = k2;
          cx = qx;
          cy = qy;
        } else {
          ck = new_vertex(nc_mode, static_cast<float>(cx), static_cast<float>(cy));
        }
      }
      const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
      if (at_start) {
        p.x[i] = fx;
        p.y[i] = fy;
        p.key[i] = ck;
        p.flag[i] = 1;
      } else if (at_end) {
        p.x[i + 1] = fx;
        p.y[i + 1] = fy;
        p.key[i + 1] = ck;
        // A following segment that was dropped stays dropped.
        if (p.flag[i + 1] >= 0) p.flag[i + 1] = 1;
      } else {
        if (p.n + 1 > kPolyListSize - 1) {
          status = 1;
          return;
        }
        // Segment i now ends at the crossing and goes on through the remaining entries; the rest
        // of it becomes segment i + 1 and meets the whole list in its own turn.
        p.open_at(i + 1);
        p.x[i + 1] = fx;
        p.y[i + 1] = fy;
        p.key[i + 1] = ck;
        p.flag[i + 1] = 1;
      }
      if (!at_entry_end) {
        if (e.m + 1 > kChainListSize - 1) {
          status = 1;
          return;
        }
        // Both pieces inherit the arc sign. They also share ck with segment i, so the key test
        // above skips them from now on and the same crossing is not found twice.
        const int reverse = e.la[j] < 0 ? 1 : 0;
        if (nc_mode != 0) {
          split_ndchn(j, e, ka, ck, ck, kb, reverse);
        } else {
          split_geom_line(j, e, ka, ck, ck, kb, reverse);
        }
      }
    }
  }
  // New segments between two ends of an existing entry are not stored again.
  for (int i = 1; i < p.n; ++i) {
    // Keys given at crossings can make a segment match an entry only after the two were compared,
    // so the test is repeated, here by keys in either direction.
    if (p.flag[i] != 1) continue;
    for (int j = 1; j <= e.m; ++j) {
      const int ka = std::abs(e.la[j]), kb = std::abs(e.lb[j]);
      if ((p.key[i] == ka && p.key[i + 1] == kb) || (p.key[i] == kb && p.key[i + 1] == ka)) {
        p.flag[i] = -1;
        break;
      }
    }
  }
}

void split_geom_line(int i, ChainList& e, int a1, int a2, int b1, int b2, int reverse) {
  const grf::ViewState& v = grf::view();
  int line = e.lk[i];
  const int sign = reverse != 0 ? -1 : 1;
  // Erased while the record still holds the old ends; after rewr_lin the key stands for the first
  // piece only.
  model::draw_lin(2, line, v.background_colour);
  int p1, p2;
  read_lin_sign(kByKey, line, p1, p2);
  rewr_lin(line, sign * std::abs(a1), sign * std::abs(a2));
  e.la[i] = sign * std::abs(a1);
  e.lb[i] = sign * std::abs(a2);
  model::draw_lin(2, line, grf::colour_var(grf::kColourGeometry));
  int fresh;
  nxt_lnkey(fresh);
  writ_lin(fresh, sign * std::abs(b1), sign * std::abs(b2));
  model::draw_lin(2, fresh, grf::colour_var(grf::kColourGeometry));
  append_entry(e, fresh, sign * std::abs(b1), sign * std::abs(b2));
}

void split_ndchn(int i, ChainList& e, int a1, int a2, int b1, int b2, int reverse) {
  const grf::ViewState& v = grf::view();
  int chain = e.lk[i];
  const int sign = reverse != 0 ? -1 : 1;
  const int s1 = sign * std::abs(a1), s2 = sign * std::abs(a2);
  model::draw_ndchn_ends(2, chain, v.background_colour);
  int start, end, mid;
  read_ndchn(kByKey, chain, start, end, mid);
  float x1, y1, x2, y2, mx, my;
  node_xy(std::abs(a1), x1, y1);
  node_xy(std::abs(a2), x2, y2);
  // s1 carries the arc sign, which the coordinates alone cannot tell.
  chain_mid_xy(s1, x1, y1, x2, y2, mx, my);
  if (mid != 0) {
    move_vertex(1, std::abs(mid), mx, my);
  } else if (control().elem_order_flag == 2) {
    mid = new_vertex(1, mx, my);
  }
  // Read into old_mid because mid may hold a node created just above, which rewr_ndchn must still
  // receive.
  int old_mid;
  read_ndchn(kByKey, chain, start, end, old_mid);  // the chain is the record read last again
  rewr_ndchn(chain, s1, s2, mid);
  e.la[i] = s1;
  e.lb[i] = s2;
  model::draw_ndchn_ends(2, chain, grf::colour_var(grf::kColourNodeChains));
  int fresh;
  nxt_nckey(fresh);
  const int t1 = sign * std::abs(b1), t2 = sign * std::abs(b2);
  writ_ndchn(fresh, t1, t2, ndchn_mid_node(t1, t2));
  model::draw_ndchn_ends(2, fresh, grf::colour_var(grf::kColourNodeChains));
  append_entry(e, fresh, t1, t2);
}

void del_ndchn_se_meshes(int chain) {
  model::draw_ndchn_ends(2, chain, grf::view().background_colour);
  std::vector<std::int32_t> superelements;
  get_ndchn_se_list(chain, superelements);
  for (std::int32_t se : superelements) {
    del_se_mesh(se);
  }
  ndchn_reset_if_empty();
}

}  // namespace quelm::model
