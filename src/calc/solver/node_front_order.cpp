/*
 * Numbers the nodes by a front that spreads through shared elements from one end of the model.
 * Every node first gets a projected coordinate, the angle in a polar model or else the position
 * along the longest extent found. The front then works in rounds, taking in open neighbours below
 * the current threshold, and the threshold rises only when a round adds none. Node and element
 * flags keep anything from being numbered or searched again once it is done.
 */
#include "calc/solver/node_front_order.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {

constexpr int kMaxNodeElements = 20;

int step_count(int numnd) {
  if (numnd <= 2000) return 10;
  if (numnd <= 3000) return 20;
  if (numnd <= 4000) return 30;
  return 50;
}

}  // namespace

void order_nodes_front(int& count, std::vector<int>& order, std::vector<float>& p) {
  const int numnd = model::get_numnd();
  const int steps = step_count(numnd);
  const bool polar = control().coord_system == kCoordPolar;
  const int coord_flag = polar ? 2 : 0;
  // Both flag tables are indexed by key, so slot 0 stays unused.
  std::vector<char> node_open(static_cast<std::size_t>(model::kMaxNodes) + 1, 1);
  std::vector<char> ele_open(static_cast<std::size_t>(model::kMaxElements) + 1, 1);
  p.assign(static_cast<std::size_t>(model::kMaxNodes) + 1, 0.0f);
  order.assign(static_cast<std::size_t>(numnd), 0);
  count = 0;
  if (numnd <= 0) return;

  // All nodes in table order: coordinates, and the start node with the projection.
  std::vector<int> keys;
  std::vector<float> c1, c2;
  int key = 0;
  for (int i = 0; i < numnd; ++i) {
    int bc, per, eq;
    float a, b, vr, vi;
    model::read_nod(i == 0 ? model::kFirstRecord : model::kNextRecord, key, coord_flag, bc, per, eq,
                    a, b, vr, vi);
    if (polar) {
      // One full turn is added or removed at most, so an angle of -0.5 becomes about 5.78.
      if (b > kTwoPiDouble) b = static_cast<float>(b - kTwoPiDouble);
      if (b < 0.0f) b = static_cast<float>(b + kTwoPiDouble);
    }
    keys.push_back(key);
    c1.push_back(a);
    c2.push_back(b);
  }
  int start = keys[0];
  float p_start = 0.0f, range = 0.0f;
  if (polar) {
    std::size_t lo = 0, hi = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (c2[i] < c2[lo]) lo = i;
      if (c2[i] > c2[hi]) hi = i;
      p[static_cast<std::size_t>(keys[i])] = c2[i];
    }
    start = keys[lo];
    p_start = c2[lo];
    range = c2[hi] - c2[lo];
  } else {
    std::size_t ext[4] = {0, 0, 0, 0};  // smallest x, largest x, smallest y, largest y
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (c1[i] < c1[ext[0]]) ext[0] = i;
      if (c1[i] > c1[ext[1]]) ext[1] = i;
      if (c2[i] < c2[ext[2]]) ext[2] = i;
      if (c2[i] > c2[ext[3]]) ext[3] = i;
    }
    std::size_t a = ext[0], b = ext[0];
    // Below any squared distance, so the first pair is accepted even when all nodes coincide. Of
    // equally distant pairs the first one found stays, which also settles the end the front starts
    // from.
    float best = -1.0f;
    for (std::size_t ia : ext) {
      for (std::size_t ib : ext) {
        const float dx = c1[ib] - c1[ia], dy = c2[ib] - c2[ia];
        const float d2 = dx * dx + dy * dy;
        if (d2 > best) {
          best = d2;
          a = ia;
          b = ib;
        }
      }
    }
    // This turns the axis onto the line from a to b. With dx = 3 and dy = 4, ct is 0.8 and st is
    // -0.6, so p = 0.8 y + 0.6 x, which grows by 5 from a to b.
    const float theta = std::atan2(-(c1[b] - c1[a]), c2[b] - c2[a]);
    const float ct = std::cos(theta), st = std::sin(theta);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      p[static_cast<std::size_t>(keys[i])] = c2[i] * ct - c1[i] * st;
    }
    start = keys[a];
    p_start = p[static_cast<std::size_t>(keys[a])];
    range = p[static_cast<std::size_t>(keys[b])] - p_start;
  }

  const float width = range / static_cast<float>(steps);
  // The last step admits every node (also when all nodes share one projected coordinate).
  auto threshold = [&](int k) {
    // With a range of 100 and 10 steps, the first threshold lies 10 beyond the start node and the
    // ninth 90 beyond it.
    return k >= steps ? std::numeric_limits<float>::infinity()
                      : p_start + static_cast<float>(k) * width;
  };

  order[0] = start;
  count = 1;
  node_open[static_cast<std::size_t>(start)] = 0;
  std::vector<int> front = {start};
  std::vector<int> next;
  std::vector<std::int32_t> elements;
  int k = 1;
  while (k <= steps && !front.empty()) {
    const float t = threshold(k);
    int numbered = 0;
    next.clear();
    for (int f : front) {
      int fk = f;
      const int ne = model::read_nd_ele(model::kByKey, fk, kMaxNodeElements, elements);
      bool any_open = false;
      for (int j = 0; j < ne; ++j) {
        const int e = elements[static_cast<std::size_t>(j)];
        if (e < 1 || e > model::kMaxElements || !ele_open[static_cast<std::size_t>(e)]) continue;
        model::EleNodes nodes{};
        int ek = e;
        const int nn = std::min(model::read_ele_nd(model::kByKey, ek, nodes), 9);
        bool stays = false;
        for (int v = 0; v < nn; ++v) {
          const int node = std::abs(nodes[static_cast<std::size_t>(v)]);
          if (node < 1 || node > model::kMaxNodes || !node_open[static_cast<std::size_t>(node)]) {
            continue;
          }
          if (p[static_cast<std::size_t>(node)] < t) {
            if (count < numnd) order[static_cast<std::size_t>(count)] = node;
            ++count;
            ++numbered;
            node_open[static_cast<std::size_t>(node)] = 0;
            next.push_back(node);
          } else {
            stays = true;
          }
        }
        // An element closes once none of its nodes is left open, and later rounds skip it.
        if (stays) {
          any_open = true;
        } else {
          ele_open[static_cast<std::size_t>(e)] = 0;
        }
      }
      // A node with neighbours still beyond the threshold stays in the front, to be tried again
      // after the threshold has moved.
      if (any_open) next.push_back(f);
    }
    // Nothing was added and nothing waits, so a higher threshold could not reach more nodes
    // either.
    if (next.empty()) break;
    front.swap(next);
    // Holding k while nodes are still being added lets the front exhaust everything reachable
    // below one threshold before the next.
    if (numbered == 0) ++k;
  }
}

}  // namespace quelm::calc
