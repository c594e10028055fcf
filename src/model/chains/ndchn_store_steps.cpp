/*
 * Fits a new polyline into the existing network in three passes over one StoreRun: points take
 * over chain ends they meet, chain ends lying on a segment are put into it, and points lying on a
 * chain split that chain. The first two change only the list of points, while the third also
 * writes to the model's tables. Entry i, counted from 1, is both a point and the segment to point
 * i + 1: a negative flag drops the segment, a key of 0 means no vertex yet. A limit reached sets
 * the run's status and ends the pass.
 */
#include "model/chains/ndchn_store_steps.h"

#include <cmath>
#include <cstdlib>

#include "model/chains/ndchn_crossings.h"
#include "grf/view_state.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {
double store_steps_sq(double v) { return v * v; }

double arc_tolerance() { return grf::view().draw_param.arc_tolerance; }

// The two end keys of entry j equal the two keys, in either order.
bool same_ends(const ChainList& e, int j, int k1, int k2) {
  // Keys in the chain list carry a sign (a negative start marks an arc), so only their absolute
  // values name the vertex.
  const int a = std::abs(e.la[j]), b = std::abs(e.lb[j]);
  return (k1 == a && k2 == b) || (k1 == b && k2 == a);
}

// Segments whose start is an existing vertex (flag at least `min_flag`) and whose two keys are
// the ends of an existing entry are dropped.
void drop_duplicates(StoreRun& r, int min_flag) {
  PolyList& p = r.p;
  for (int i = 1; i < p.n; ++i) {
    if (p.flag[i] < min_flag || p.key[i] == 0 || p.key[i + 1] == 0) continue;
    for (int j = 1; j <= r.e.m; ++j) {
      if (same_ends(r.e, j, p.key[i], p.key[i + 1])) {
        p.flag[i] = -1;
        break;
      }
    }
  }
}
}  // namespace

void ndchn_snap_points(StoreRun& r) {
  PolyList& p = r.p;
  const ChainList& e = r.e;
  const double t2 = static_cast<double>(r.t) * r.t;
  const double tiny = 2.0 * static_cast<double>(r.width) * 1e-20;
  for (int i = 1; i <= p.n; ++i) {
    const double qx = p.x[i], qy = p.y[i];
    // The search radius is the root of this, about 1.41 t; with strict comparisons a tie stays
    // with the entry met first, the one with the highest number.
    double best = 2.0 * t2;
    int chosen = 0, other = 0;
    double cx = 0, cy = 0, ox = 0, oy = 0;
    for (int j = e.m; j >= 1; --j) {
      double sx, sy, ex, ey;
      entry_xy(r.mode, e.la[j], sx, sy);
      entry_xy(r.mode, e.lb[j], ex, ey);
      const double chord2 = store_steps_sq(ex - sx) + store_steps_sq(ey - sy);
      const double dm2 =
          store_steps_sq(qx - 0.5 * (sx + ex)) + store_steps_sq(qy - 0.5 * (sy + ey));
      // Squared form of chord < 0.8 x distance to the chain's middle: a chain 1 m long is passed
      // over for points more than 1.25 m from its middle.
      if (chord2 < 0.64 * dm2) continue;
      const double ds = store_steps_sq(qx - sx) + store_steps_sq(qy - sy);
      if (ds < best) {
        best = ds;
        chosen = std::abs(e.la[j]);
        other = std::abs(e.lb[j]);
        cx = sx, cy = sy, ox = ex, oy = ey;
      }
      const double de = store_steps_sq(qx - ex) + store_steps_sq(qy - ey);
      if (de < best) {
        best = de;
        chosen = std::abs(e.lb[j]);
        other = std::abs(e.la[j]);
        cx = ex, cy = ey, ox = sx, oy = sy;
      }
    }
    if (chosen == 0) continue;
    (void)other;
    const double chord2 = store_steps_sq(ox - cx) + store_steps_sq(oy - cy);
    // A chain without length has no direction to test against, so its end is taken on distance
    // alone.
    if (chord2 >= tiny) {
      // Only a point in line with the chain snaps onto its end.
      double fx, fy;
      line_foot(cx, cy, ox, oy, qx, qy, fx, fy);
      if (std::hypot(qx - fx, qy - fy) >= 0.001 * std::sqrt(chord2)) continue;
    }
    p.key[i] = chosen;
    // A negative flag must survive the snap, or a dropped segment would come back.
    if (p.flag[i] >= 0) p.flag[i] = 1;
    p.x[i] = static_cast<float>(cx);
    p.y[i] = static_cast<float>(cy);
  }
  // Runs after the whole loop because a segment can be compared only when both of its ends have
  // their final keys.
  drop_duplicates(r, 1);
}

void ndchn_insert_nodes(StoreRun& r) {
  PolyList& p = r.p;
  const ChainList& e = r.e;
  const double t2 = static_cast<double>(r.t) * r.t;
  int last_inserted = 0;
  int i = 1;
  while (i < p.n) {
    if (p.flag[i] < 0) {
      ++i;
      continue;
    }
    const double px = p.x[i], py = p.y[i], qx = p.x[i + 1], qy = p.y[i + 1];
    const double rp = std::hypot(px, py), rq = std::hypot(qx, qy);
    // For kind 4 the squared radii are compared with the squared tolerance, so a segment whose
    // ends lie at nearly the same radius is followed along the arc.
    const bool along_arc = r.arc != 0 || (r.kind == 4 && std::fabs(rp * rp - rq * rq) < t2);
    double len2 = store_steps_sq(qx - px) + store_steps_sq(qy - py);
    if (along_arc) {
      // The remainder takes the short way round: from 3.1 to -3.1 the plain difference is -6.2,
      // which becomes about 0.083.
      const double dphi =
          std::remainder(std::atan2(qy, qx) - std::atan2(py, px), kTwoPiD);
      len2 = store_steps_sq(rq - rp) + store_steps_sq(dphi * 0.5 * (rp + rq));
    }
    if (len2 < 1e-20) {
      // A segment without length: dropped, and the scan ends here.
      p.flag[i] = -1;
      p.x[i + 1] = p.x[i];
      p.y[i + 1] = p.y[i];
      if (p.key[i] == 0) p.key[i] = p.key[i + 1];
      if (p.key[i + 1] == 0) p.key[i + 1] = p.key[i];
      break;
    }
    // Squared radius of a circle about the middle, just short of half the chord: 4.999 m for a 10
    // m segment. Nodes at the segment's own ends therefore fall outside it.
    const double c = 0.2499 * (store_steps_sq(qx - px) + store_steps_sq(qy - py));
    const double mx = 0.5 * (px + qx), my = 0.5 * (py + qy);
    // Besides the merge tolerance, the offset may be at most about 1.1 % of the chord, or 5 % for
    // kind 4: 0.11 m or 0.5 m on a 10 m segment. Short segments are thus not bent by a coarse
    // tolerance.
    const double limit = r.kind == 4 ? c / 100.0 : c / 2000.0;
    double best = t2;
    int winner = 0;
    double wx = 0.0, wy = 0.0;
    for (int j = 1; j <= e.m; ++j) {
      double sx, sy, ex, ey;
      entry_xy(r.mode, e.la[j], sx, sy);
      entry_xy(r.mode, e.lb[j], ex, ey);
      const bool s_in = store_steps_sq(sx - mx) + store_steps_sq(sy - my) < c;
      const bool e_in = store_steps_sq(ex - mx) + store_steps_sq(ey - my) < c;
      if (!s_in && !e_in) continue;
      const double R = 0.25 * (rp + rq + std::hypot(sx, sy) + std::hypot(ex, ey));
      for (int end = 0; end < 2; ++end) {
        if (end == 0 ? !s_in : !e_in) continue;
        const int key = std::abs(end == 0 ? e.la[j] : e.lb[j]);
        // Without these exclusions the repeated look at the first half could insert the same node
        // again.
        if (key == last_inserted || key == p.key[i] || key == p.key[i + 1]) continue;
        const double xx = end == 0 ? sx : ex, xy = end == 0 ? sy : ey;
        double fx, fy;
        if (along_arc) {
          if (!arc_foot(px, py, qx, qy, xx, xy, R, 0.0, fx, fy)) continue;
        } else {
          line_foot(px, py, qx, qy, xx, xy, fx, fy);
        }
        const double d2 = store_steps_sq(xx - fx) + store_steps_sq(xy - fy);
        if (d2 < best && d2 < limit && store_steps_sq(fx - mx) + store_steps_sq(fy - my) < c) {
          best = d2;
          winner = key;
          wx = xx;
          wy = xy;
        }
      }
    }
    if (winner == 0) {
      ++i;
      continue;
    }
    // The list is checked before the insertion, so on this return it still holds the points found
    // so far.
    if (p.n + 1 > kPolyListSize - 1) {
      r.status = 1;
      return;
    }
    p.open_at(i + 1);
    p.x[i + 1] = static_cast<float>(wx);
    p.y[i + 1] = static_cast<float>(wy);
    p.key[i + 1] = winner;
    p.flag[i + 1] = 1;
    last_inserted = winner;
    // The first half is examined again.
  }
  // An inserted node can leave a piece whose two ends are already joined by a chain, hence the
  // second comparison.
  drop_duplicates(r, 1);
}

void ndchn_split_at_points(StoreRun& r) {
  PolyList& p = r.p;
  ChainList& e = r.e;
  const double t2 = static_cast<double>(r.t) * r.t;
  const double tiny = 2.0 * static_cast<double>(r.width) * 1e-20;
  for (int i = 1; i < p.n; ++i) {
    if (p.flag[i] < 0) continue;
    // Each of the segment's two ends can split a chain, so two places must be free before it is
    // examined.
    if (e.m > kChainListSize - 2) {
      r.status = 1;
      return;
    }
    const double pt[2][2] = {{p.x[i], p.y[i]}, {p.x[i + 1], p.y[i + 1]}};
    const double rp = std::hypot(pt[0][0], pt[0][1]), rq = std::hypot(pt[1][0], pt[1][1]);
    bool new_arc = false;
    double best[2] = {t2, t2};
    int hit_j[2] = {0, 0};
    bool hit_arc[2] = {false, false};
    double foot[2][2] = {{0, 0}, {0, 0}};
    for (int j = e.m; j >= 1; --j) {
      double sx, sy, ex, ey;
      entry_xy(r.mode, e.la[j], sx, sy);
      entry_xy(r.mode, e.lb[j], ex, ey);
      const double mx = 0.5 * (sx + ex), my = 0.5 * (sy + ey);
      const double chord2 = store_steps_sq(ex - sx) + store_steps_sq(ey - sy);
      const double c = 0.2499 * chord2;
      bool in[2];
      for (int k = 0; k < 2; ++k)
        in[k] = store_steps_sq(pt[k][0] - mx) + store_steps_sq(pt[k][1] - my) <= c;
      if (!in[0] && !in[1]) continue;
      const double rs = std::hypot(sx, sy), re = std::hypot(ex, ey);
      bool own_arc = (e.la[j] < 0 && std::fabs(rs - re) < (rs + re) * arc_tolerance()) ||
                     (r.kind == 4 && std::fabs(rs * rs - re * re) < t2);
      // An arc that is short against its radius counts as straight: at 50 m radius a 0.5 m chord
      // lies within about 0.6 mm of its arc.
      if (own_arc && 2.0 * std::sqrt(c) < 0.01 * rs) own_arc = false;
      if (r.kind == 4 && std::fabs(rp * rp - rq * rq) < t2) new_arc = true;
      const bool use_arc = own_arc || new_arc;
      const double limit = r.kind == 4 ? c / 100.0 : c / 900.0;
      const double R = 0.25 * (rp + rq + rs + re);
      for (int k = 0; k < 2; ++k) {
        if (!in[k]) continue;
        double fx, fy;
        if (use_arc) {
          if (!arc_foot(sx, sy, ex, ey, pt[k][0], pt[k][1], R, 0.0, fx, fy)) continue;
        } else {
          if (chord2 < tiny) continue;
          line_foot(sx, sy, ex, ey, pt[k][0], pt[k][1], fx, fy);
        }
        const double d2 = store_steps_sq(pt[k][0] - fx) + store_steps_sq(pt[k][1] - fy);
        // The foot must fall inside the circle too, which keeps splits away from the chain's ends.
        // Equal distances go to the entry visited last, the one with the lowest number.
        if (d2 <= best[k] && d2 < limit && store_steps_sq(fx - mx) + store_steps_sq(fy - my) < c) {
          best[k] = d2;
          hit_j[k] = j;
          // Keeps the nature of the existing chain, not the way the distance was measured: a
          // straight chain met by a new arc still splits into straight pieces.
          hit_arc[k] = own_arc;
          foot[k][0] = fx;
          foot[k][1] = fy;
        }
      }
    }
    if (hit_j[0] == 0 && hit_j[1] == 0) continue;
    // Room for the keys of the points and the pieces of the chains they split, before any of
    // them is written.
    int vertices = 0, splits = 0;
    // Counts the largest need: two points without keys on two chains, at two middle nodes a split,
    // take 2 + 2 x 2 = 6 nodes and 2 chains. Both ends on one chain need less.
    for (int k = 0; k < 2; ++k) {
      if (hit_j[k] == 0) continue;
      ++splits;
      if (p.key[i + k] == 0) ++vertices;
    }
    if (!store_room(r.mode, vertices + splits * split_vertices(r.mode), splits)) {
      r.status = kStoreNoRoom;
      return;
    }
    // Move the points onto their feet and give them keys (new ones in point order).
    for (int k = 0; k < 2; ++k) {
      if (hit_j[k] == 0) continue;
      const int idx = i + k;
      p.x[idx] = static_cast<float>(foot[k][0]);
      p.y[idx] = static_cast<float>(foot[k][1]);
      if (p.flag[idx] >= 0) p.flag[idx] = 1;
      if (r.mode != 0) del_ndchn_se_meshes(e.lk[hit_j[k]]);
      // Point i + 1 is the first point of the next segment, so the key given here is found there
      // and no second vertex is made.
      if (p.key[idx] == 0) p.key[idx] = new_vertex(r.mode, p.x[idx], p.y[idx]);
    }
    auto split = [&](int j, int a2, int b1, bool arc_piece) {
      const int a1 = std::abs(e.la[j]), b2 = std::abs(e.lb[j]);
      if (r.mode != 0) {
        split_ndchn(j, e, a1, a2, b1, b2, arc_piece ? 1 : 0);
      } else {
        split_geom_line(j, e, a1, a2, b1, b2, arc_piece ? 1 : 0);
      }
    };
    // With both ends on one chain, a single split leaves a gap for the new segment: chain 5-9 met
    // at 12 and 13 becomes 5-12 and 13-9, and the segment 12-13 closes it.
    if (hit_j[0] != 0 && hit_j[0] == hit_j[1]) {
      if (p.key[i] == p.key[i + 1]) continue;
      const int j = hit_j[0];
      double sx, sy;
      entry_xy(r.mode, e.la[j], sx, sy);
      // The polyline may run against the chain's direction, so the distance from the chain's start
      // decides which key ends the first piece.
      const double d0 = store_steps_sq(foot[0][0] - sx) + store_steps_sq(foot[0][1] - sy);
      const double d1 = store_steps_sq(foot[1][0] - sx) + store_steps_sq(foot[1][1] - sy);
      const int near = d0 < d1 ? p.key[i] : p.key[i + 1];
      const int far = d0 < d1 ? p.key[i + 1] : p.key[i];
      split(j, near, far, hit_arc[0]);
    } else {
      for (int k = 0; k < 2; ++k) {
        if (hit_j[k] == 0) continue;
        const int key = p.key[i + k];
        const int j = hit_j[k];
        // The point is already an end of this chain, for example after the split made for the
        // previous segment; another split would give a piece without length.
        if (key == std::abs(e.la[j]) || key == std::abs(e.lb[j])) continue;
        split(j, key, key, hit_arc[k]);
      }
    }
  }
}

}  // namespace quelm::model
