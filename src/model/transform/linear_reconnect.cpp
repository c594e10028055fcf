#include "model/transform/linear_reconnect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/airgap/band_closing_steps.h"
#include "model/chains/mesh_boundary_lists.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_relations.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_ring.h"
#include "model/mesh/mesh_settings.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/se_classify.h"
#include "msk/mask_library.h"

namespace quelm::model {

namespace {

constexpr int kMaxCuts = 300;
constexpr int kFailed = 100;
constexpr int kMeshed = 5;
constexpr int kMeshFailed = 1;
// A move whose direction differs from the cut chain of pair 1 by at least this runs along the
// air gap; a smaller difference moves the part across it.
constexpr double kAlongGapDeg = 20.0;
constexpr double kMinPairDistance = 1e-6;

struct Point {
  double x = 0.0, y = 0.0;
};

Point node_point(int key) {
  float x = 0.0f, y = 0.0f;
  node_xy(key, x, y);
  return {x, y};
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The condition a new node of a pair takes.
struct PairCondition {
  int code = 0;
  float re = 0.0f, im = 0.0f;
};

// The move-path polygon, already shifted with the moved part.
struct MovePolygon {
  std::span<const float> xs, ys;
  // 0 inside, 1 on the outline, 2 outside (-2 without a polygon).
  int test(int node) const {
    const Point p = node_point(node);
    return pnt_in_poly(xs, ys, static_cast<float>(p.x), static_cast<float>(p.y));
  }
  int test(Point p) const {
    return pnt_in_poly(xs, ys, static_cast<float>(p.x), static_cast<float>(p.y));
  }
  // Inside or on the outline.
  bool holds(int node) const {
    const int r = test(node);
    return r == 0 || r == 1;
  }
};

bool chains_cross() {
  std::vector<std::int32_t> work;
  return sel_ndchn_in_region(work) == 0;
}

bool mesh_stands() { return control().ctrl_word_block.integer(kWordMeshComplete) != 0; }

int new_node(Point p, const PairCondition& c) {
  int key = 0;
  nxt_nkey(key);
  writ_nod(key, 0, c.code, 0, 0, static_cast<float>(p.x), static_cast<float>(p.y), c.re, c.im);
  return key;
}

// A straight run of `steps` chains from node a to node b; the inner nodes are new, at equal
// steps, with the condition c. Every chain gets its middle node when the model's chains carry
// them. False, with nothing laid, when the node or node-chain table has no room for the run
// (the refusal counted for ChainRoomWatch).
[[nodiscard]] bool lay_chain_run(int a, int b, int steps, const PairCondition& c) {
  const Point pa = node_point(a), pb = node_point(b);
  steps = std::max(steps, 1);
  if (!chain_run_room(steps - 1, steps)) return false;
  int previous = a;
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const int next =
        i == steps ? b : new_node({pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y)}, c);
    int chain = 0;
    nxt_nckey(chain);
    writ_ndchn(chain, previous, next, ndchn_mid_node(previous, next));
    previous = next;
  }
  return true;
}

// Chains through the listed nodes in turn, the first and the last given, the others made at
// the listed points with the condition c (the room asked for by the caller).
void lay_chain_through(int first, const std::vector<Point>& points, int last,
                       const PairCondition& c) {
  int previous = first;
  for (std::size_t i = 0; i <= points.size(); ++i) {
    const int next = i == points.size() ? last : new_node(points[i], c);
    int chain = 0;
    nxt_nckey(chain);
    writ_ndchn(chain, previous, next, ndchn_mid_node(previous, next));
    previous = next;
  }
}

void write_condition(int node, int code, int partner) {
  NodFields f;
  int key = node;
  if (!read_nod_raw(2, key, f)) return;
  f.bc = code;
  f.per_nd = partner;
  if (code == kBcZero) f.vp_re = f.vp_im = 0.0f;
  rewr_nod(node, f);
}

// Position (0-based) of the key in the list, -1 when missing.
int position(const std::vector<std::int32_t>& list, int key) {
  const auto it = std::find(list.begin(), list.end(), key);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Steps forward from position a to position b in a ring of n.
int ring_forward(int a, int b, int n) { return ((b - a) % n + n) % n; }

// The periodic pairing of the two side boundaries: in the boundary loop through `start`, the
// nodes from `start` to `end` are paired, in order, with the nodes from `partner_start` walking
// towards `partner_end` (the other side runs the other way round the loop). The first node of
// each pair gets `code` and its partner, the other code 0 and the first node as partner; the
// four corners then get value zero and no partner. The loop is walked in the sense in which
// `end` comes before `partner_start`, whichever sense the list runs in.
void pair_sides(int start, int end, int partner_start, int partner_end, int code) {
  std::vector<std::int32_t> loop;
  mesh_boundary_node_list_mid(start, loop);
  const int n = static_cast<int>(loop.size());
  const int ps = position(loop, start), pe = position(loop, end);
  const int qs = position(loop, partner_start), qe = position(loop, partner_end);
  if (n < 4 || ps < 0 || pe < 0 || qs < 0 || qe < 0) return;
  // Forward when the side start..end does not pass the other side's nodes.
  const int sense = ring_forward(ps, pe, n) < ring_forward(ps, qe, n) ? 1 : -1;
  const int length = sense > 0 ? ring_forward(ps, pe, n) : ring_forward(pe, ps, n);
  const int other = sense > 0 ? ring_forward(qe, qs, n) : ring_forward(qs, qe, n);
  // Sides of different node counts cannot be paired node by node: only the corners are set.
  if (length == other) {
    for (int i = 0; i <= length; ++i) {
      const int a = loop[static_cast<std::size_t>(((ps + sense * i) % n + n) % n)];
      const int b = loop[static_cast<std::size_t>(((qs - sense * i) % n + n) % n)];
      if (a == b) continue;
      write_condition(a, code, b);
      write_condition(b, kBcNone, a);
    }
  }
  for (int corner : {start, end, partner_start, partner_end})
    if (corner > 0) write_condition(corner, kBcZero, 0);
}

struct Pair {
  int moved = 0;  // first node: on the moved part
  int fixed = 0;  // second node: on the standing part
  int count = 0;  // steps of the chain the move path cut
  PairCondition condition;
};

// Meshes every region; status 0, kStatusModelLimit when the mesh was refused for want of room
// in a table (counted for MeshLimitWatch with its text), or 1 when the mesh generator failed.
int mesh_everything() {
  std::string message;
  const int status = mesh_all_regions(message);
  if (status == kStatusModelLimit) {
    count_mesh_limit_refusal(message);
    return status;
  }
  return status != 0 ? kMeshFailed : 0;
}

class LinearRejoin {
 public:
  LinearRejoin(BoundaryCuts& pairs, int npairs, InteriorCuts& cuts, int ncuts,
               const MovePolygon& polygon, std::span<const int> counts, double dx, double dy,
               int keep_values, const std::array<std::int32_t, 4>& corners)
      : table_(pairs), cuts_(cuts), ncuts_(ncuts), polygon_(polygon), dx_(dx), dy_(dy),
        corners_(corners) {
    for (int k = 1; k <= npairs; ++k) {
      Pair p;
      p.moved = pairs.first(k);
      p.fixed = pairs.second(k);
      p.count = k - 1 < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(k - 1)]
                                                        : 0;
      pairs_.push_back(p);
    }
    take_conditions(keep_values);
  }

  int run() {
    // A pair without its two nodes cannot be joined again.
    for (const Pair& p : pairs_)
      if (!db().nod_table.in_use(p.moved) || !db().nod_table.in_use(p.fixed)) return kFailed;
    if (chains_cross()) return kFailed;
    if (ncuts_ >= 1) {
      order_cuts();
      mesh_boundary_node_list_mid(cuts_.second(1), fixed_list_);
      mesh_boundary_node_list_mid(cuts_.first(1), moving_list_);
    }
    if (pairs_.size() < 2) return pairs_.empty() ? rejoin_cuts(1e20) : 0;
    order_pairs();
    double step = 1e20;
    for (const Pair& p : pairs_) {
      const Point m = node_point(p.moved), f = node_point(p.fixed);
      const double length = distance({m.x - dx_, m.y - dy_}, f);
      if (length < kMinPairDistance || p.count == 0) return 0;
      step = std::min(step, length / p.count);
    }
    if (along_gap()) return move_along_gap(step);
    return move_across_gap(step);
  }

 private:
  // The boundary code of each pair (the larger of its two nodes) and the largest code of the
  // moved nodes, which the re-paired sides take. With keep_values a given value (code 2) of
  // the first two pairs is carried into their new nodes.
  void take_conditions(int keep_values) {
    const NodTable& t = db().nod_table;
    const int type = control().problem_type;
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
      Pair& p = pairs_[k];
      if (!t.in_use(p.moved) || !t.in_use(p.fixed)) continue;
      const int a = t.bc[static_cast<std::size_t>(p.moved)];
      const int b = t.bc[static_cast<std::size_t>(p.fixed)];
      p.condition.code = std::max(a, b);
      side_code_ = std::max(side_code_, a);
      if (keep_values != 0 && k < 2 && p.condition.code == kBcValue) {
        p.condition.re = t.vp_re[static_cast<std::size_t>(p.moved)];
        if (type == kProblemMagnetodynamic || type == kProblemTransient)
          p.condition.im = t.vp_im[static_cast<std::size_t>(p.moved)];
      }
    }
  }

  // The first node of every cut inside the moved part, the second outside.
  void order_cuts() {
    for (int i = 1; i <= ncuts_; ++i)
      if (polygon_.holds(cuts_.second(i))) std::swap(cuts_.first(i), cuts_.second(i));
  }

  // The moved node of every pair first: a pair whose first node lies outside the moved part
  // while its second does not is turned round.
  void order_pairs() {
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
      Pair& p = pairs_[k];
      if (polygon_.test(p.moved) == 2 && polygon_.holds(p.fixed)) {
        std::swap(p.moved, p.fixed);
        const int u = static_cast<int>(k) + 1;
        std::swap(table_.first(u), table_.second(u));
      }
    }
  }

  bool along_gap() const {
    const Pair& p = pairs_.front();
    const Point m = node_point(p.moved), f = node_point(p.fixed);
    const double alpha = std::atan2(std::abs(m.y - dy_ - f.y), std::abs(m.x - dx_ - f.x));
    const double beta = std::atan2(std::abs(dy_), std::abs(dx_));
    return std::abs(alpha - beta) >= kAlongGapDeg * kDegToRad;
  }

  // Coordinate along the move.
  double along(int node) const {
    const Point p = node_point(node);
    return std::abs(dx_) < std::abs(dy_) ? p.y : p.x;
  }

  // Four pairs: the pair whose standing node comes next to that of pair 1 on the standing
  // boundary closes the air-gap band of pair 1 and becomes pair 2.
  void regroup_sides() {
    if (pairs_.size() < 4) return;
    std::vector<std::int32_t> loop;
    mesh_boundary_node_list_mid(pairs_[0].fixed, loop);
    const int n = static_cast<int>(loop.size());
    std::size_t best = 1;
    int best_steps = n + 1;
    for (std::size_t k = 1; k < 4; ++k) {
      const int pos = position(loop, pairs_[k].fixed);
      if (pos < 0) continue;
      const int steps = std::min(pos, n - pos);
      if (steps < best_steps) {
        best_steps = steps;
        best = k;
      }
    }
    if (best != 1) std::swap(pairs_[1], pairs_[best]);
  }

  // The moved part's gap surface of a band, from the moved node of `ahead` to that of
  // `behind` (corner nodes of the boundary loop, both ends included): the walk along the loop
  // that keeps to the straight line between the two. Empty when neither way round does (a
  // surface that is not straight is closed by the slanted side chains).
  std::vector<std::int32_t> gap_surface(int ahead, int behind) const {
    std::vector<std::int32_t> loop;
    mesh_boundary_node_list_mid(ahead, loop);
    const int n = static_cast<int>(loop.size());
    const int from = position(loop, ahead), to = position(loop, behind);
    if (n < 3 || from < 0 || to < 0 || from == to) return {};
    const int stride = band::list_stride();
    const Point a = node_point(ahead), b = node_point(behind);
    const double length = distance(a, b);
    if (length < kMinPairDistance) return {};
    // Off the line or outside the stretch between its ends by more than this: not the surface.
    const double tolerance = 1e-4 * length;
    for (const int sense : {1, -1}) {
      std::vector<std::int32_t> surface{ahead};
      bool straight = true;
      for (int pos = from; straight && loop[static_cast<std::size_t>(pos)] != behind;) {
        pos = ((pos + sense * stride) % n + n) % n;
        const int node = loop[static_cast<std::size_t>(pos)];
        const Point p = node_point(node);
        const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / length;
        const double off = ((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / length;
        straight = std::abs(off) <= tolerance && t >= -tolerance && t <= length + tolerance &&
                   surface.size() < static_cast<std::size_t>(n);
        if (straight) surface.push_back(node);
      }
      if (straight && surface.size() >= 2) return surface;
    }
    return {};
  }

  // A band whose moved surface was shifted past the periodic side ahead of the move is closed
  // as a turned band is: the stretch of the surface beyond that side, up to its node nearest to
  // the standing corner there, is laid again at the other side as new nodes, each at the
  // periodic image of its node (the moved nodes of the two pairs are images of each other), and
  // the two side chains run from the nearest node and from its image to the standing corners:
  // short and both alike, however far the part moved. False, with nothing laid, where the
  // sides are not periodic, the surface is not straight or no node lies beyond the side (the
  // band is then closed by chains from the moved nodes); `status` kStatusModelLimit when the
  // tables have no room for it.
  bool wrap_band(const Pair& a, const Pair& b, double step, int& status) {
    status = 0;
    if (side_code_ < kBcPeriodicNeg) return false;
    const double shift = std::abs(dx_) < std::abs(dy_) ? dy_ : dx_;
    if (shift == 0.0) return false;
    // a is the pair further along the move axis.
    const Pair& ahead = shift > 0.0 ? a : b;
    const Pair& behind = shift > 0.0 ? b : a;
    const std::vector<std::int32_t> surface = gap_surface(ahead.moved, behind.moved);
    if (surface.size() < 2) return false;
    // Of two nodes as near as each other (the part shifted by half a node spacing more than
    // whole ones), the one beyond the side ends the stretch, whatever the rounding of the
    // shift: a run and a single shift to the same place close the band alike.
    const Point corner = node_point(ahead.fixed);
    const double tie = 1e-4 * distance(node_point(surface[0]), node_point(surface[1]));
    std::size_t nearest = 0;
    double best = 1e30;
    for (std::size_t i = 0; i < surface.size(); ++i) {
      const double d = distance(node_point(surface[i]), corner);
      if (d < best - tie) {
        best = d;
        nearest = i;
      }
    }
    if (nearest == 0 || nearest + 1 == surface.size()) return false;
    const Point ma = node_point(ahead.moved), mb = node_point(behind.moved);
    const Point period{ma.x - mb.x, ma.y - mb.y};
    std::vector<Point> images;
    for (std::size_t i = 1; i <= nearest; ++i) {
      const Point p = node_point(surface[i]);
      images.push_back({p.x - period.x, p.y - period.y});
    }
    const Point image = images.back();
    images.pop_back();
    const double length = std::max(distance(node_point(surface[nearest]), corner),
                                   distance(image, node_point(behind.fixed)));
    const int steps = std::max(nint(static_cast<float>(length / step)), 1);
    const int laid = static_cast<int>(nearest);
    if (!chain_run_room(laid + 2 * (steps - 1), laid + 2 * steps)) {
      status = kStatusModelLimit;
      return true;
    }
    // The image of the nearest node ends the laid stretch and starts the side chain behind.
    const int image_node = new_node(image, behind.condition);
    lay_chain_through(behind.moved, images, image_node, behind.condition);
    if (!lay_chain_run(image_node, behind.fixed, steps, behind.condition) ||
        !lay_chain_run(surface[nearest], ahead.fixed, steps, ahead.condition))
      status = kStatusModelLimit;
    mesh_point_ = {0.25 * (image.x + node_point(surface[nearest]).x + corner.x +
                           node_point(behind.fixed).x),
                   0.25 * (image.y + node_point(surface[nearest]).y + corner.y +
                           node_point(behind.fixed).y)};
    return true;
  }

  // Along the air gap: each band gets new side chains from the moved to the standing node of
  // its pairs (or, shifted past a periodic side, from the moved surface where it meets that
  // side: wrap_band), both with the same count so that the two sides stay images of each other,
  // and is meshed; then the side boundaries are paired again.
  int move_along_gap(double step) {
    regroup_sides();
    int status = 0;
    for (std::size_t side = 0; side + 1 < pairs_.size(); side += 2) {
      Pair& a = pairs_[side];
      Pair& b = pairs_[side + 1];
      if (along(b.fixed) > along(a.fixed)) std::swap(a, b);
      Point centre;
      int wrap_status = 0;
      if (wrap_band(a, b, step, wrap_status)) {
        if (wrap_status != 0) return wrap_status;
        centre = mesh_point_;
      } else {
        const double length =
            std::max(distance(node_point(a.moved), node_point(a.fixed)),
                     distance(node_point(b.moved), node_point(b.fixed)));
        const int steps = std::max(nint(static_cast<float>(length / step)), 1);
        if (!lay_chain_run(a.moved, a.fixed, steps, a.condition) ||
            !lay_chain_run(b.moved, b.fixed, steps, b.condition))
          return kStatusModelLimit;
        for (int node : {a.moved, a.fixed, b.moved, b.fixed}) {
          const Point p = node_point(node);
          centre.x += 0.25 * p.x;
          centre.y += 0.25 * p.y;
        }
      }
      int mesh_status = 0;
      mesh_status =
          mesh_se_at_point(static_cast<float>(centre.x), static_cast<float>(centre.y)).code;
      if (mesh_status > 0) status = mesh_everything();
      if (status == kStatusModelLimit) return status;
      if (status == 0 && mesh_stands()) status = kMeshed;
    }
    pair_outer_sides(std::abs(dx_) > std::abs(dy_));
    if (ncuts_ >= 1) return rejoin_cuts(step);
    return status;
  }

  // The sides C1-C2 and C4-C3 (`horizontal`: the move runs along x) or C4-C1 and C3-C2.
  // Only periodic sides are paired; other side conditions stay as they are.
  void pair_outer_sides(bool horizontal) {
    const auto& c = corners_;
    if (side_code_ < kBcPeriodicNeg) return;
    if (c[0] <= 0 || c[1] <= 0 || c[2] <= 0 || c[3] <= 0) return;
    if (horizontal)
      pair_sides(c[0], c[1], c[3], c[2], side_code_);
    else
      pair_sides(c[3], c[0], c[2], c[1], side_code_);
  }

  // Across the air gap: every pair is joined by a straight run again, unless its moved node
  // has passed its standing partner.
  int move_across_gap(double step) {
    const double move_len = std::hypot(dx_, dy_);
    for (const Pair& p : pairs_) {
      const Point m = node_point(p.moved), f = node_point(p.fixed);
      // Gap along the move before and after it: it must keep its sign.
      const double before = ((f.x - (m.x - dx_)) * dx_ + (f.y - (m.y - dy_)) * dy_) / move_len;
      const double after = ((f.x - m.x) * dx_ + (f.y - m.y) * dy_) / move_len;
      if (before > 0.0 && after <= 0.0) return kFailed;
    }
    for (const Pair& p : pairs_) {
      const double length = distance(node_point(p.moved), node_point(p.fixed));
      PairCondition c{p.condition.code, 0.0f, 0.0f};
      if (!lay_chain_run(p.moved, p.fixed, std::max(nint(static_cast<float>(length / step)), 1),
                         c))
        return kStatusModelLimit;
    }
    if (chains_cross()) return kFailed;
    // The side boundaries keep their direction; their new nodes are paired like the others.
    pair_outer_sides(std::abs(dx_) <= std::abs(dy_));
    if (ncuts_ < 1) {
      if (const int meshed = mesh_everything(); meshed != 0)
        return meshed == kStatusModelLimit ? meshed : kFailed;
      return mesh_stands() ? kMeshed : kFailed;
    }
    return rejoin_cuts(step);
  }

  // The node of the list nearest to p (skipping `other`), with its squared distance.
  static int nearest(const std::vector<std::int32_t>& list, Point p, int other, double& best) {
    int found = 0;
    for (int node : list) {
      if (node == other || node <= 0) continue;
      const Point q = node_point(node);
      const double d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
      if (d < best) {
        best = d;
        found = node;
      }
    }
    return found;
  }

  // Each cut is joined again through the nearer of two candidates: the node of the standing
  // boundary nearest to its moved end, or the node of the moving boundary nearest to its
  // standing end. Then every region is meshed.
  int rejoin_cuts(double step) {
    for (int i = 1; i <= ncuts_; ++i) {
      int inner = cuts_.first(i), outer = cuts_.second(i);
      // A cut whose end node is gone has nothing to join.
      if (!db().nod_table.in_use(inner) || !db().nod_table.in_use(outer)) continue;
      double best = 1e30;
      const int to_fixed = nearest(fixed_list_, node_point(inner), inner, best);
      const int to_moving = nearest(moving_list_, node_point(outer), outer, best);
      if (to_moving != 0)
        inner = to_moving;
      else if (to_fixed != 0)
        outer = to_fixed;
      else
        continue;
      if (polygon_.holds(outer)) std::swap(inner, outer);
      const double length = distance(node_point(inner), node_point(outer));
      int steps = 1;
      if (step > 0.0) {
        const int n = nint(static_cast<float>(std::min(length / step, 1e6)));
        if (n >= 1) steps = n;
      }
      if (!lay_chain_run(inner, outer, steps, PairCondition{})) return kStatusModelLimit;
    }
    int status = mesh_everything();
    if (status == 0 && mesh_stands()) status = kMeshed;
    return status;
  }

  BoundaryCuts& table_;
  InteriorCuts& cuts_;
  int ncuts_;
  const MovePolygon& polygon_;
  double dx_, dy_;
  const std::array<std::int32_t, 4>& corners_;
  std::vector<Pair> pairs_;
  int side_code_ = 0;
  std::vector<std::int32_t> fixed_list_, moving_list_;
  Point mesh_point_;  // inside the band wrap_band closed
};

}  // namespace

void reconnect_linear_move(BoundaryCuts& pairs, int& npairs, InteriorCuts& cuts, int& ncuts,
                           int npoly, std::span<const float> xpoly, std::span<const float> ypoly,
                           std::span<const int> counts, float dx, float dy, int& status,
                           int keep_values, const std::array<std::int32_t, 4>& corners) {
  status = 0;
  if (msk::msk_get_mode() != msk::kRunBatch && mesh_settings().keep_graphics_switch == 0)
    grf::view().graphics_on = 1;
  if (npairs < 1 && ncuts < 1) return;
  ncuts = std::min(ncuts, kMaxCuts);
  if (npairs == 3) npairs = 2;
  npairs = std::min(npairs, kMaxBoundaryCuts);
  get_ndchn_order();
  get_mesh_order();
  const std::size_t m =
      std::min({static_cast<std::size_t>(std::max(npoly, 0)), xpoly.size(), ypoly.size()});
  const MovePolygon polygon{xpoly.first(m), ypoly.first(m)};
  LinearRejoin rejoin(pairs, std::max(npairs, 0), cuts, std::max(ncuts, 0), polygon, counts, dx,
                      dy, keep_values, corners);
  status = rejoin.run();
}

}  // namespace quelm::model
