/*
 * Gathers end points of stored node chains and geometry lines into a bounding box, and derives
 * from it the model window or the size and angle figures of the chain set. Both tables are scanned
 * from 1 to the high-water mark, and slots whose flag is not 1 are skipped because deleted records
 * leave holes. The two window functions share the scan helpers, while set_ndchn_extent runs its
 * own loop over start nodes.
 */
#include "model/chains/ndchn_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "base/control_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_state.h"
#include "model/geometry/window_extent.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {
// The bounds start inverted, so the first point added sets all four of them.
struct Box {
  float xmin = 1e20f, xmax = -1e20f, ymin = 1e20f, ymax = -1e20f;
  void add(float x, float y) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  bool empty() const { return xmin == 1e20f && xmax == -1e20f; }
};

void add_chain_ends(Box& box) {
  const ModelDb& d = db();
  const NdchnTable& t = d.ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    // The end node numbers may carry a sign; the table index is their absolute value.
    for (int node : {std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u])}) {
      box.add(d.nod_table.x[static_cast<std::size_t>(node)],
              d.nod_table.y[static_cast<std::size_t>(node)]);
    }
  }
}

void add_line_ends(Box& box) {
  const ModelDb& d = db();
  const LinTable& t = d.lin_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    for (int point : {std::abs(t.pnt1[u]), std::abs(t.pnt2[u])}) {
      box.add(d.pnt_table.x[static_cast<std::size_t>(point)],
              d.pnt_table.y[static_cast<std::size_t>(point)]);
    }
  }
}
}  // namespace

void set_window_ndchn(int which) {
  if ((which != 0 ? get_numnc() : get_numln()) <= 0) return;
  Box box;
  if (which != 0) {
    add_chain_ends(box);
  } else {
    add_line_ends(box);
  }
  // Without a flagged record the bounds are still inverted and must not reach the window.
  if (box.empty()) return;
  // Only the upper bounds move: x from 0 to 10 gives a window from 0 to 13.
  set_window_extent(box.xmin, box.ymin, box.xmax + 0.3f * (box.xmax - box.xmin),
                    box.ymax + 0.3f * (box.ymax - box.ymin), 1);
}

int chk_ndchn_extent(grf::Window& old_window) {
  // Saved ahead of the early return, so the caller gets the old window even when the result is 0.
  old_window = grf::grf_state().zoom_window;
  const int chains = get_numnc(), lines = get_numln();
  if (chains <= 0 && lines <= 0) return 0;
  Box box;
  if (chains > 0) add_chain_ends(box);
  if (lines > 0) add_line_ends(box);
  if (control().coord_system == kCoordRz && box.xmin < 0.0f) {
    write_mess("r-value in r/z-system negative");
  }
  set_window_extent(0.98f * box.xmin, 0.98f * box.ymin, 1.02f * box.xmax, 1.02f * box.ymax, 0);
  return 1;
}

void set_ndchn_extent() {
  NdchnExtent& ext = ndchn_state().extent;
  ext.size_step = 0.0f;
  if (get_numnc() < 2) return;
  const ModelDb& d = db();
  const NdchnTable& t = d.ndchn_table;
  Box box;
  float lo = 0.0f, hi = 0.0f;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const auto s = static_cast<std::size_t>(std::abs(t.ncnod1[u]));
    const float x = d.nod_table.x[s], y = d.nod_table.y[s];
    box.add(x, y);
    float phi = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    if (phi < 0.0f) phi += kTwoPi;
    // A start node a rounding error below the positive x axis, such as (5, -1e-7), would otherwise
    // count as almost 2 pi and stretch the range to a full turn.
    if (x > 0.0f && std::fabs(y) <= 1e-6f) phi = 0.0f;
    lo = std::min(lo, phi);
    hi = std::max(hi, phi);
  }
  // A box of 30 by 40 has the diagonal 50 and gives a step of 0.5.
  ext.size_step = 0.01f * std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
  ext.angle_lo = lo;
  ext.angle_hi = hi;
}

}  // namespace quelm::model
