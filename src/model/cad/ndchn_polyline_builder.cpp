/*
 * Turns a run of outline vertices into a list of points and hands its pieces, one after another,
 * to ndchn_between_points. The run is first found by key and measured; its pieces then get arc
 * marks from the signed line keys and are compared with the chains already in the database, which
 * flags pieces to skip and moves points onto existing chain ends. Merging and building come last
 * because they rely on those flags and moved points. The global coordinate system is switched
 * while this goes on and put back on return.
 */
#include "model/cad/ndchn_polyline_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/cad/ndchn_two_point_builder.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/point_search.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace ndchn_polyline_detail {

// Upper bound for the points of a stretch. Collecting vertices stops one short of it so that the
// end point still fits.
constexpr int kStretchRoom = 30500;
constexpr int kFlagBuild = 0;
constexpr int kFlagShort = -1;
constexpr int kFlagCovered = 1;
constexpr int kPolylinePickMode = 4;

struct Xy {
  float x = 0, y = 0;
};

float length(Xy a, Xy b) { return std::hypot(b.x - a.x, b.y - a.y); }

// A distance in window units.
float window_distance(Xy a, Xy b, float w, float h) {
  const float dx = (b.x - a.x) / w, dy = (b.y - a.y) / h;
  return std::sqrt(dx * dx + dy * dy);
}

// The foot of N on the piece P-Q: the perpendicular foot on a straight piece, on an arc piece
// the projection in the (r, mean radius * phi) plane.
Xy foot_on_piece(Xy p, Xy q, Xy node, bool arc, float a) {
  if (!arc) {
    float d2 = 0;
    std::array<float, 2> f{};
    dist_pnt_line({p.x, p.y}, {q.x, q.y}, {node.x, node.y}, d2, f);
    return {f[0], f[1]};
  }
  float rp = 0, fp = 0, rq = 0, fq = 0, rn = 0, fn = 0;
  cart_to_pol(p.x, p.y, rp, fp);
  cart_to_pol(q.x, q.y, rq, fq);
  cart_to_pol(node.x, node.y, rn, fn);
  // Near the origin an angle means nothing, so such an end takes the angle of the other end.
  if (rp < a) fp = fq;
  if (rq < a) fq = fp;
  // Brings both angles into one turn so the piece runs the short way. With fp = 3.0 and fq = -3.0,
  // fp becomes -3.283 and the piece spans 0.283 instead of 6.
  if (std::fabs(fp - fq) > kPi) {
    if (fp > fq) fp -= kTwoPi;
    else fq -= kTwoPi;
  }
  // Shifts the lowest angle to 0 and folds the rest into one turn, so the node lands beside the
  // piece. Continuing with fp = -3.283, fq = -3.0 and fn = 3.1, they become 0, 0.283 and, after
  // folding 6.383, 0.1.
  const float low = std::min(fn, std::min(fp, fq));
  fp -= low;
  fq -= low;
  fn -= low;
  if (fp > kTwoPi) fp -= kTwoPi;
  if (fq > kTwoPi) fq -= kTwoPi;
  if (fn > kTwoPi) fn -= kTwoPi;
  const float rm = 0.333f * (rp + rq + rn);
  float d2 = 0;
  std::array<float, 2> f{};
  dist_pnt_line({rp, rm * fp}, {rq, rm * fq}, {rn, rm * fn}, d2, f);
  Xy out;
  // Undoes the scaling by rm and the shift by low; a zero mean radius would otherwise divide by
  // zero.
  pol_to_cart(f[0], rm != 0.0f ? f[1] / rm + low : low, out.x, out.y);
  return out;
}

// Piece i runs from s[i] to s[i + 1], and a negative k[i + 1] marks it as an arc, so flag has one
// entry fewer than s and k. Insertions must keep the three in step. lsum is measured before points
// are moved and is not updated afterwards.
struct Stretch {
  std::vector<Xy> s;
  std::vector<int> k;
  std::vector<int> flag;  // per piece
  float lsum = 0;
};

}  // namespace ndchn_polyline_detail

void ndchn_along_polyline(int dist_type, int side, int merge,
                          std::span<const PolylineVertex> vertices,
                          std::span<const std::int32_t> lines, int nvert, int& n, int& status,
                          float bx, float by, float ex, float ey, int bkey, int ekey, int& bidx,
                          int& eidx, float& node_dist, float& mean_dist) {
  using namespace ndchn_polyline_detail;  // NOLINT(google-build-using-namespace)
  (void)lines;
  status = 0;
  ControlState& control_words = control();
  const int entry_system = control_words.coord_system;
  // The destructor puts the caller's coordinate system back on each return path, including the
  // early ones.
  struct Restore {
    ControlState& c;
    int system;
    ~Restore() { c.coord_system = system; }
  } restore{control_words, entry_system};
  control_words.coord_system = kCoordCartesian;
  if (n < 2) {
    status = kChainTooFewNodes;
    return;
  }
  nvert = std::min(nvert, static_cast<int>(vertices.size()));
  if (nvert < 1) {
    status = kChainIllegalPosition;
    return;
  }
  auto key_at = [&](int idx) { return vertices[static_cast<std::size_t>(idx - 1)].key; };

  // The stretch: forward from bidx + 1 to the vertex with ekey.
  int idx = bidx;
  bool found = false;
  // Two turns are enough to meet bkey and then ekey. With four vertices, bidx 1, bkey at 3 and
  // ekey at 1, the walk visits 2, 3, 4, 1 and leaves bidx 3 and eidx 1. When both keys are equal
  // the first hit ends it and bidx stays, so a bidx already on that vertex gives the whole turn.
  for (int step = 0; step < 2 * nvert + 1; ++step) {
    idx = idx % nvert + 1;
    const int key = key_at(idx);
    if (key == bkey) {
      if (bkey == ekey) {
        found = true;
        break;
      }
      bidx = idx;
    } else if (key == ekey) {
      found = true;
      break;
    }
  }
  if (!found) {
    status = kChainIllegalPosition;
    return;
  }
  eidx = idx;

  Stretch st;
  st.s.push_back({bx, by});
  st.k.push_back(bkey);
  for (int v = bidx % nvert + 1; v != eidx; v = v % nvert + 1) {
    if (static_cast<int>(st.s.size()) >= kStretchRoom - 1) break;
    int key = key_at(v);
    Xy p;
    read_pnt(kByKey, key, p.x, p.y);
    st.s.push_back(p);
    st.k.push_back(key_at(v));
  }
  st.s.push_back({ex, ey});
  st.k.push_back(ekey);
  for (std::size_t i = 0; i + 1 < st.s.size(); ++i) st.lsum += length(st.s[i], st.s[i + 1]);

  // Arc marks.
  std::vector<std::array<int, 2>> arc_lines;
  const int line_count = get_numln();
  for (int i = 0; i < line_count; ++i) {
    int key = 0, a = 0, b = 0;
    if (!read_lin_sign(i == 0 ? kFirstRecord : kNextRecord, key, a, b)) break;
    if (a < 0 || b < 0) arc_lines.push_back({a, b});
  }
  for (std::size_t i = 0; i + 1 < st.k.size(); ++i) {
    // The previous pass may have put a signed key into k[i], hence the absolute values. A line
    // matches in either direction, and the far vertex takes over the signed key stored for it.
    const int ka = std::abs(st.k[i]), kb = std::abs(st.k[i + 1]);
    for (const auto& [a, b] : arc_lines) {
      if (std::abs(a) == ka && std::abs(b) == kb) {
        st.k[i + 1] = b;
        break;
      }
      if (std::abs(b) == ka && std::abs(a) == kb) {
        st.k[i + 1] = a;
        break;
      }
    }
  }

  float pick = 0, w = 0, h = 0;
  get_pick_tolerance(pick, w, h);
  // m0 is a length in model units, while a is compared with distances divided by w and h. With
  // pick 0.02 and w = h = 100, m0 is 0.1 and a is 0.005, which is 0.5 model units along x.
  const float m0 = 0.025f * pick * (w + h);
  const float a = 0.25f * pick;

  // Chains already there: their end nodes.
  std::vector<std::array<Xy, 2>> chain_ends;
  const int chain_count = get_numnc();
  for (int i = 0; i < chain_count; ++i) {
    int key = 0, s = 0, e = 0, mid = 0;
    read_ndchn(i == 0 ? kFirstRecord : kNextRecord, key, s, e, mid);
    Xy pa, pb;
    node_xy(std::abs(s), pa.x, pa.y);
    node_xy(std::abs(e), pb.x, pb.y);
    chain_ends.push_back({pa, pb});
  }

  const int pieces = static_cast<int>(st.s.size()) - 1;
  st.flag.assign(static_cast<std::size_t>(pieces), kFlagBuild);
  for (int i = 0; i < pieces; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    // Tests the system on entry, since the current one is already Cartesian. In that system x is
    // kept from going below zero.
    if (entry_system == kCoordRz) {
      st.s[ui].x = std::max(st.s[ui].x, 0.0f);
      st.s[ui + 1].x = std::max(st.s[ui + 1].x, 0.0f);
    }
    // Copies, so all chains are compared with the unmoved ends of this piece. A moved s[i + 1] is
    // what the next piece starts from.
    const Xy p = st.s[ui], q = st.s[ui + 1];
    const float len = length(p, q);
    const Xy m{0.5f * (p.x + q.x), 0.5f * (p.y + q.y)};
    // Short means less than about twice m0: with m0 = 0.1, below roughly 0.2.
    if (m0 > 0.498f * len) {
      st.flag[ui] = kFlagShort;
      continue;
    }
    if (len <= 0.0f) continue;
    const bool arc_piece = st.k[ui + 1] < 0;
    for (const auto& [A, B] : chain_ends) {
      // Cheap rejection: an end lying on p or q is half a length from the midpoint. For a length
      // of 10, a chain with both ends farther than 5.03 from it is passed over.
      if (!(length(A, m) <= 0.503f * len || length(B, m) <= 0.503f * len)) continue;
      if ((window_distance(A, p, w, h) <= a && window_distance(B, q, w, h) <= a) ||
          (window_distance(A, q, w, h) <= a && window_distance(B, p, w, h) <= a))
        st.flag[ui] = kFlagCovered;
      // A chain lying inside the piece, both ends close to it, blocks the whole piece even if it
      // spans just a part. Its ends are not used to move p or q.
      if (length(A, m) < 0.498f * len && length(B, m) < 0.498f * len &&
          window_distance(A, foot_on_piece(p, q, A, arc_piece, a), w, h) < a &&
          window_distance(B, foot_on_piece(p, q, B, arc_piece, a), w, h) < a) {
        st.flag[ui] = kFlagCovered;
        continue;
      }
      if (window_distance(A, p, w, h) <= a) st.s[ui] = A;
      if (window_distance(A, q, w, h) <= a) st.s[ui + 1] = A;
      if (window_distance(B, p, w, h) <= a) st.s[ui] = B;
      if (window_distance(B, q, w, h) <= a) st.s[ui + 1] = B;
    }
  }

  const bool any_flag = std::any_of(st.flag.begin(), st.flag.end(), [](int f) { return f != 0; });
  // One flagged piece is enough to prevent merging. The merged piece takes the arc mark of the
  // first piece, while lsum remains the length along the original vertices.
  if (merge == 2 && !any_flag && st.s.size() > 2) {
    const int k2 = st.k[1];
    st.s = {st.s.front(), st.s.back()};
    st.k = {st.k.front(), k2};
    st.flag = {kFlagBuild};
  }

  // One chain from S(from) to S(to), an arc about the origin on an arc piece of nearly one radius.
  const float arc_tol = grf::view().draw_param.arc_tolerance;
  auto build = [&](std::size_t from, std::size_t to, std::size_t piece, int count) {
    control_words.coord_system = kCoordCartesian;
    Xy p1 = st.s[from], p2 = st.s[to];
    if (st.k[piece + 1] < 0) {
      float r1 = 0, f1 = 0, r2 = 0, f2 = 0;
      cart_to_pol(p1.x, p1.y, r1, f1);
      cart_to_pol(p2.x, p2.y, r2, f2);
      // An arc needs nearly equal radii; otherwise the piece is built straight in spite of its
      // mark. With arc_tol 0.001, radii 50 and 50.5 pass, as 1.005 exceeds 0.5.
      if (10.0f * arc_tol * (r1 + r2) > std::fabs(r1 - r2)) {
        control_words.coord_system = kCoordPolar;
        if (f1 < 0.0f) f1 += kTwoPi;
        if (f2 < 0.0f) f2 += kTwoPi;
        const float d = f2 - f1;
        // Orders the ends so the short way runs counter-clockwise. Angles 0.3 and 6.0 differ by
        // 5.7, more than half a turn, and are swapped; 6.0 to 0.3 stays.
        if ((d > -kPi && d < 0.0f) || d > kPi) std::swap(p1, p2);
      }
    }
    int type = dist_type;
    // A walk of growing factors that places no inner node gives the equidistant chain.
    const float piece_len = length(p1, p2);
    if (type == kChainGrowingFactors && count > 2) {
      // Same first element as the two-point builder derives from lsum, plus its look-ahead on the
      // next one. With lsum 100 and count 11, e1 is 6.31, so pieces up to about 11.6 long become
      // equidistant.
      const float e1 = 0.63099635f * st.lsum / static_cast<float>(count - 1);
      if (e1 + 0.8f * 1.05f * e1 >= piece_len) type = kChainEquidistant;
    }
    float r1 = 0, r2 = 0, phi1 = 0, phi2 = 0;
    // A zero distance makes the two-point builder go by count. The result is then kept out of
    // node_dist, which still belongs to the growing distribution.
    float dist = type == kChainEquidistant && dist_type != kChainEquidistant ? 0.0f : node_dist;
    // The dense side is fixed at the start, so callers choose it by the order of from and to. Each
    // call overwrites status.
    ndchn_between_points(p1.x, p1.y, p2.x, p2.y, 0.0f, 0.0f, type, kDenseAtStart, count, st.lsum,
                         r1, r2, phi1, phi2, kPolylinePickMode, status, dist, 0.0f, 0, 1);
    if (dist_type != kChainEquidistant && type == dist_type) node_dist = dist;
    control_words.coord_system = kCoordCartesian;
    return count;
  };
  // Node count and first element of a growing stretch when the spacing is derived here.
  auto adapt = [&] {
    if (node_dist != 0.0f) return;
    if (dist_type == kChainGrowing) {
      // First of m elements growing by 1.6 that add up to lsum. With lsum 100 and m0 0.3, n = 12
      // gives 0.214, so n drops to 11 and node_dist becomes 0.343. The lowered n goes back to the
      // caller.
      auto e_of = [&](int m) { return 0.6f * st.lsum / (std::pow(1.6f, static_cast<float>(m)) - 1.0f); };
      float e1 = e_of(n);
      while (e1 < m0 && n > 10) {
        --n;
        e1 = e_of(n);
      }
      node_dist = e1;
    }
  };

  const std::size_t k = st.s.size();
  if (side <= 2) {
    if (node_dist == 0.0f) mean_dist = st.lsum / static_cast<float>(n - 1);
    adapt();
    for (std::size_t j = 0; j + 1 < k; ++j) {
      const std::size_t piece = side == 1 ? k - 2 - j : j;
      if (st.flag[piece] != kFlagBuild) continue;
      int count = n;
      if (dist_type == kChainEquidistant && k > 2 && mean_dist > 0.0f) {
        const float len = length(st.s[piece], st.s[piece + 1]);
        // Nodes per piece from the mean spacing: length 9 at 2.5 gives 3 + 1 = 4 nodes. The
        // two-point builder uses this count when node_dist is zero and goes by the distance
        // otherwise.
        count = std::max(2, static_cast<int>(0.99f * len / mean_dist) + 1);
      }
      if (side == 1) build(piece + 1, piece, piece, count);
      else build(piece, piece + 1, piece, count);
    }
    return;
  }
  if (side != 3 || dist_type != kChainGrowing) return;

  // Both ends: up to the middle from the begin, then from the end back to the middle.
  float sum = 0;
  std::size_t j = 0;
  for (; j + 1 < k; ++j) {
    const float len = length(st.s[j], st.s[j + 1]);
    if (sum + len > 0.5f * st.lsum) break;
    sum += len;
  }
  // Moved or merged points can make the pieces shorter than lsum says, so half may not be reached;
  // the last piece is then taken.
  if (j + 1 >= k) j = k - 2;
  for (std::size_t i = 0; i <= j; ++i) {
    if (st.flag[i] != kFlagBuild) {
      status = kChainExists;
      return;
    }
  }
  std::size_t middle = j + 1;  // index of the middle point in S
  const float len_j = length(st.s[j], st.s[j + 1]);
  // The part of piece j beyond the middle. Pieces 30, 50, 20 leave 30, more than a third of 50, so
  // piece j is split at u = 0.4. Pieces 20, 35, 45 leave 5, and the existing vertex serves as the
  // middle.
  const float from_end = sum + len_j - 0.5f * st.lsum;
  if (from_end > len_j / 3.0f) {
    if (static_cast<int>(k) >= kStretchRoom) {
      status = kChainTooManyNodes;
      return;
    }
    const float u = (0.5f * st.lsum - sum) / len_j;
    const Xy mid{st.s[j].x + u * (st.s[j + 1].x - st.s[j].x), st.s[j].y + u * (st.s[j + 1].y - st.s[j].y)};
    st.s.insert(st.s.begin() + static_cast<std::ptrdiff_t>(j + 1), mid);
    // The inserted vertex splits piece j: both halves keep its arc mark.
    st.k.insert(st.k.begin() + static_cast<std::ptrdiff_t>(j + 1), st.k[j + 1]);
    st.flag.insert(st.flag.begin() + static_cast<std::ptrdiff_t>(j + 1), kFlagBuild);
    middle = j + 1;
  }
  const std::size_t kk = st.s.size();
  int count = n / 2 + 1;
  adapt();
  // The count stored for one piece is the count wanted for the next, unlike the one-sided case,
  // where each piece starts again from n or its own length.
  for (std::size_t i = 0; i < middle; ++i) count = build(i, i + 1, i, count);
  adapt();
  for (std::size_t i = kk - 1; i > middle; --i) count = build(i, i - 1, i - 1, count);
}

}  // namespace quelm::model
