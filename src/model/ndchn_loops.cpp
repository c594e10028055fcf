/*
 * Traces faces of the node-chain graph, scanning the whole chain table at each step.
 * find_ndchn_loop settles a start node, picks the chain there that points best towards the given
 * point and orients it by the sign of a cross product. It then feeds the result of each
 * next_ndchn_in_loop call into the following one until the first chain comes up again, a step
 * fails or the step limit is reached.
 */
#include "model/ndchn_loops.h"

#include <cmath>
#include <cstdlib>

#include "app/mask_front.h"
#include "grf/grf_state.h"
#include "model/coord_helpers.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "ui/model_drawing.h"
#include "ui/view_state.h"

namespace quelm::model {

namespace {

std::array<float, 2> xy(int node) {
  std::array<float, 2> p{0.0f, 0.0f};
  node_xy(node, p[0], p[1]);
  return p;
}

// Counter-clockwise angle from the direction o->a to the direction o->b, in [0, 2 pi).
float turn(const std::array<float, 2>& a, const std::array<float, 2>& o,
           const std::array<float, 2>& b) {
  return angle_between_segments({a[0], o[0], b[0], o[0]}, {a[1], o[1], b[1], o[1]});
}

}  // namespace

int next_ndchn_in_loop(int current, int previous, int node, int& next, int& middle, int& far,
                       int& direction) {
  direction = 0;
  const int count = get_numnc();
  if (count < 1) return kLoopNone;
  const auto p = xy(previous), c = xy(node);
  int status = kLoopNone;
  float best = 0.0f;
  for (int i = 0; i < count; ++i) {
    int chain = 0, start, end, mid;
    read_ndchn(i == 0 ? 0 : 1, chain, start, end, mid);
    if (chain == current) continue;
    int f = 0, dir = 0;
    if (start == node) {
      // A second chain between the same two nodes is passed over as well, so two chains joining
      // one pair of nodes do not form a loop here.
      if (end == previous) continue;
      f = end;
      dir = 1;
    } else if (end == node) {
      if (start == previous) continue;
      f = start;
      dir = -1;
    } else {
      continue;
    }
    // Measured from the way back: arriving at (0, 0) from (-1, 0), a chain to (0, -1) gives pi/2
    // and one to (0, 1) gives 3 pi/2, so the right turn wins.
    const float a = turn(p, c, xy(f));
    const bool taken = status == kLoopNone || a < best;
    if (!taken) continue;
    if (std::fabs(a) <= 1e-6f) {
      // The chain runs back along the way the walk came: it overlaps the current chain.
      next = chain;
      middle = std::abs(mid);
      far = f;
      direction = dir;
      const bool green = ui::view().ndchn_colour == 1;
      ui::draw_ndchn_ends(2, chain, green ? 3 : 2);
      grf::g_flush();
      write_mess(green ? "Overlapping node-chain green. Delete airgap N-Cs, make new !"
                       : "Overlapping node-chain red. Delete airgap N-Cs, make new !! ");
      return kLoopOverlap;
    }
    best = a;
    next = chain;
    middle = std::abs(mid);
    far = f;
    direction = dir;
    status = kLoopFound;
  }
  return status;
}

int find_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& keys) {
  keys.clear();
  const int count = get_numnc();
  if (count < 1) return kLoopNone;
  const std::array<float, 2> point{x, y};
  if (node == 0) {
    float best = 1e20f;
    for (int i = 0; i < count; ++i) {
      int chain = 0, start, end, mid;
      read_ndchn(i == 0 ? 0 : 1, chain, start, end, mid);
      for (int n : {start, end}) {
        const auto q = xy(n);
        const float d = (q[0] - x) * (q[0] - x) + (q[1] - y) * (q[1] - y);
        if (d < best) {
          best = d;
          node = n;
        }
      }
    }
  }
  // The first chain: the one at the node best aligned with the direction to the point.
  int first = 0, a = node, b = 0;
  float best = 1e20f;
  for (int i = 0; i < count; ++i) {
    int chain = 0, start, end, mid;
    read_ndchn(i == 0 ? 0 : 1, chain, start, end, mid);
    int at = 0, f = 0;
    if (start == node) {
      at = node;
      f = end;
    } else if (end == node) {
      at = node;
      f = start;
    } else if (std::abs(mid) == node) {
      // A middle node is no end of its chain, so the walk is set up from the chain's start node
      // instead, and `node` changes to that key.
      at = start;
      f = end;
    } else {
      continue;
    }
    float angle = turn(point, xy(at), xy(f));
    // Folding drops the side: 350 degrees counts as 10.
    if (angle > kPi) angle = kTwoPi - angle;
    if (angle < best) {
      best = angle;
      first = chain;
      a = at;
      b = f;
    }
  }
  if (first == 0) return kLoopNone;
  node = a;
  // The point lies to the right of the first step.
  const auto pa = xy(a), pb = xy(b);
  // Negative when a to b runs clockwise about the point: with the point at (0, 0), a (0, 1) and b
  // (1, 0) give -1, and the walk goes from a to b. Zero puts the point on the line through both
  // nodes, where no side can be chosen.
  const double s = (static_cast<double>(pa[0]) - x) * (static_cast<double>(pb[1]) - y) -
                   (static_cast<double>(pa[1]) - y) * (static_cast<double>(pb[0]) - x);
  if (s == 0.0) return kLoopNone;
  int previous = s < 0.0 ? a : b, current_node = s < 0.0 ? b : a;
  int current = first;
  int status = kLoopFound;
  // A loop holds every chain at most once: a longer walk does not close.
  for (int steps = 0; steps <= count; ++steps) {
    int next = 0, middle = 0, far = 0, direction = 0;
    status = next_ndchn_in_loop(current, previous, current_node, next, middle, far, direction);
    if (status != kLoopFound || next == first) break;
    keys.push_back(direction * next);
    previous = current_node;
    current_node = far;
    current = next;
    if (steps == count) status = kLoopNone;
  }
  // An overlap keeps the keys collected before it; the overlapping chain itself is not among them.
  if (status == kLoopNone) keys.clear();
  return status;
}

}  // namespace quelm::model
