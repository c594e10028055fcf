/*
 * Offers separate services on the node chains: finding the chain a line crosses, writing a
 * straight run of chains, measuring extent and shortest chord, testing boundary chains and
 * redrawing a loop. Most of them scan the chain table from key 1 to its high-water mark and take
 * node keys by magnitude. Results go out through reference parameters, the shared chain state or a
 * control word, so what a caller passes in can matter.
 */
#include "model/chains/ndchn_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "model/regions/boundary_chains.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/geometry/intersect_lines.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_state.h"
#include "model/regions/se_classify.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_store_steps.h"
#include "model/draw/chain_drawing.h"
#include "grf/view_state.h"

namespace quelm::model {

// Among the chains crossing the line, takes the one whose crossing lies nearest to (x1, y1); on
// equal distance the lower key stays. With no chains in the table it returns before touching any
// output, so the caller must have set `none` beforehand.
void find_ndchn_crossing(float x1, float y1, float x2, float y2, int& node_a, int& node_b,
                         int& none) {
  if (get_numnc() <= 0) return;
  none = 1;
  const NdchnTable& t = db().ndchn_table;
  const float lox = std::min(x1, x2), hix = std::max(x1, x2);
  const float loy = std::min(y1, y2), hiy = std::max(y1, y2);
  double best = 1e20;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    float sx, sy, ex, ey;
    node_xy(s, sx, sy);
    node_xy(e, ex, ey);
    if ((sx < lox && ex < lox) || (sx > hix && ex > hix)) continue;
    if ((sy < loy && ey < loy) || (sy > hiy && ey > hiy)) continue;
    double cx, cy;
    // The arguments go in as x pairs and y pairs, not as points.
    if (intersect_lines_d(sx, ex, sy, ey, x1, x2, y1, y2, cx, cy) != 2) continue;
    const double d = std::hypot(cx - x1, cy - y1);
    if (d < best) {
      best = d;
      node_a = s;
      node_b = e;
      none = 0;
    }
  }
}

void add_short_ndchn(float x1, float y1, float x2, float y2, int node_a, int node_b, float dist,
                     int& mode) {
  int count = 2;
  if (mode < 2 && dist > 0.0f) {
    const float length = std::hypot(x2 - x1, y2 - y1);
    // Here count is the number of nodes in the run, both ends included. Length 10 with dist 4
    // gives 2.6, so 3 nodes and two chains of length 5; with dist 1 it gives 10, cut to 5 nodes.
    count = std::clamp(nint(length / dist + 0.1f), 2, 5);
  } else {
    mode = 2;
  }
  // The run is written whole or not at all: a table without room for its inner nodes, middle
  // nodes and chains refuses it (counted for ChainRoomWatch), as the store refuses its steps.
  if (!chain_run_room(count - 2, count - 1)) return;
  int previous = node_a;
  const float dx = (x2 - x1) / static_cast<float>(count - 1),
              dy = (y2 - y1) / static_cast<float>(count - 1);
  for (int i = 1; i < count; ++i) {
    // The last step takes node_b itself instead of a computed point, so the run joins the existing
    // node exactly.
    const int next = i == count - 1 ? node_b
                                    : new_vertex(1, x1 + static_cast<float>(i) * dx,
                                                 y1 + static_cast<float>(i) * dy);
    int chain;
    nxt_nckey(chain);
    writ_ndchn(chain, previous, next, ndchn_mid_node(previous, next));
    model::draw_ndchn_ends(2, chain, grf::colour_var(grf::kColourNodeChains));
    previous = next;
  }
}

// Measures end nodes without reading middle nodes, so an arc may bulge out of the box. An empty
// table gives zeros, not the inverted start values.
void ndchn_extent(float& xmin, float& ymin, float& xmax, float& ymax) {
  if (get_numnc() <= 0) {
    xmin = ymin = xmax = ymax = 0.0f;
    return;
  }
  xmin = ymin = 1e20f;
  xmax = ymax = -1e20f;
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    for (int n : {std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u])}) {
      float x, y;
      node_xy(n, x, y);
      xmin = std::min(xmin, x);
      ymin = std::min(ymin, y);
      xmax = std::max(xmax, x);
      ymax = std::max(ymax, y);
    }
  }
}

void test_boundary_chains(int& flag) {
  CtrlWordBlock& w = control().ctrl_word_block;
  const int entry = flag;
  w.set_integer(kWordMeshComplete, 1);
  int ok = 1, count = 0;
  std::vector<std::int32_t> keys, codes;
  chk_boundary_chains(ok, count, keys, codes, 0);
  w.set_integer(kWordMeshComplete, ok);
  flag = ok == 0 ? 1 : 0;
  // The entry value of flag decides what a failed test leaves behind. Entering with -1 keeps the
  // word at 0; entering with 0 puts it back to 1. In both cases flag returns 1.
  if (entry >= 0 && ok == 0) w.set_integer(kWordMeshComplete, 1);
}

}  // namespace quelm::model

namespace quelm::model {

// Rounds up from a fraction of about one quarter. For 2.4, n is 2 and the doubled value rounds to
// 5, more than 4, giving 3; for 2.2 it rounds to 4, giving 2. The sign is ignored and the result
// is at least 1.
int real_to_node_count(float x) {
  const float a = std::fabs(x);
  if (a <= 0.5f) return 1;
  const int n = nint(a);
  return nint(2.0f * a) > 2 * n ? n + 1 : n;
}

void min_node_distance() {
  float smallest = 1e20f;
  const int hwm = db().ndchn_table.hwm;
  for (int key = 1; key <= hwm; ++key) {
    int k = key, start = 0, end = 0, middle = 0;
    if (read_ndchn_chk(kByKey, k, start, end, middle) != 0) continue;
    float xa = 0, ya = 0, xb = 0, yb = 0;
    if (!node_xy(std::abs(start), xa, ya) || !node_xy(std::abs(end), xb, yb)) continue;
    smallest = std::min(smallest, std::hypot(xb - xa, yb - ya));
  }
  // Stays at 1e20 when no chain could be measured.
  ndchn_state().min_node_distance = smallest;
}

void ndchn_order_fixup() {
  get_ndchn_order();
  const int hwm = db().ndchn_table.hwm;
  // Starting below zero lets a node at the origin qualify too, so far_node is 0 only if no node
  // could be read.
  float far = -1.0f, fx = 0, fy = 0;
  int far_node = 0;
  for (int key = 1; key <= hwm; ++key) {
    int k = key, start = 0, end = 0, middle = 0;
    if (read_ndchn_chk(kByKey, k, start, end, middle) != 0) continue;
    for (int n : {start, end}) {
      float x = 0, y = 0;
      if (n != 0 && node_xy(std::abs(n), x, y) && std::hypot(x, y) > far) {
        far = std::hypot(x, y);
        fx = x;
        fy = y;
        far_node = std::abs(n);
      }
    }
  }
  if (far_node == 0) return;
  // A point just inside the node, towards the origin, lies in the loop through it.
  int node = far_node;
  std::vector<std::int32_t> loop;
  // Passing the node makes the walk start there instead of searching for the nearest chain end. A
  // loop that does not close leaves the picture as it is.
  if (find_ndchn_loop(0.99f * fx, 0.99f * fy, node, loop) != 0) return;
  const int colour = grf::colour_var(grf::kColourNodeChains);
  for (std::int32_t chain : loop) draw_ndchn_ends(0, std::abs(chain), colour);
}

}  // namespace quelm::model
