// Stand-in of the superelement definition of the mesh generation: the cycle walk and the
// record; enclosed contours (islands) are not yet joined to the cycle.
#include "model/se_from_chains.h"

#include <cmath>
#include <cstdlib>

#include "calc/control_state.h"
#include "grf/grf_state.h"
#include "io/polygon_tests.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/db_relations.h"
#include "model/db_superelements.h"
#include "model/model_db.h"
#include "model/ndchn_loops.h"
#include "model/point_search.h"
#include "ui/model_drawing.h"
#include "ui/view_state.h"
#include "ui/winding_drawing.h"

namespace quelm::model {

namespace {
constexpr const char* kOverlapBox = "Overlapping node-chains. Delete red coloured";
constexpr const char* kOverlapText = "! Overlapping Node-chains";
constexpr const char* kNotClosedText = " Closed loop of node-chains around of (+) not found 2 !!";

// The free chain whose chord midpoint is nearest to the point (first on ties); 0 when the model
// has fewer than two chains or no free one.
int nearest_free_chain(float x, float y) {
  if (get_numnc() < 2) return 0;
  const NdchnTable& t = db().ndchn_table;
  double best = 1e25;
  int chain = 0;
  std::vector<std::int32_t> elements;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    // An edge with two elements has mesh on both sides and no room for a new superelement; with
    // one element or none it still has a free side and stays a candidate.
    if (get_edge_ele(s, e, elements) >= 2) continue;
    float xs, ys, xe, ye;
    node_xy(s, xs, ys);
    node_xy(e, xe, ye);
    const double mx = (static_cast<double>(xs) + xe) / 2.0 - x;
    const double my = (static_cast<double>(ys) + ye) / 2.0 - y;
    const double d = mx * mx + my * my;
    if (d < best) {
      best = d;
      chain = k;
    }
  }
  return chain;
}
}  // namespace

// Picks the start chain, follows next_ndchn_in_loop until that chain comes up again, then tests
// that the polygon encloses the point. A walk that breaks off for want of a continuation leaves
// its partial lists filled, and mesh_se_point relies on that.
int find_se_cycle(float x, float y, std::vector<std::int32_t>& chains,
                  std::vector<float>& polygon_x, std::vector<float>& polygon_y) {
  chains.clear();
  polygon_x.clear();
  polygon_y.clear();
  const int c0 = nearest_free_chain(x, y);
  if (c0 == 0) return kLoopNone;
  const NdchnTable& t = db().ndchn_table;
  const auto u = static_cast<std::size_t>(c0);
  const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
  float xs, ys, xe, ye;
  if (!node_xy(s, xs, ys) || !node_xy(e, xe, ye)) return kLoopNone;
  // Cross product of the directions from the point to both end nodes. With the point at (0,0), s =
  // (0,1) and e = (1,0) it is 0*0 - 1*1 = -1, so the walk goes from s to e with the point on its
  // right. A point in line with the chord gives 0 and the same direction.
  const double c = (static_cast<double>(xs) - x) * (static_cast<double>(ye) - y) -
                   (static_cast<double>(ys) - y) * (static_cast<double>(xe) - x);
  const int orientation = c <= 0.0 ? 1 : -1;
  int prev = orientation > 0 ? s : e, cur = orientation > 0 ? e : s;
  auto add_point = [&](int node) {
    float px, py;
    if (!node_xy(node, px, py)) return false;
    polygon_x.push_back(px);
    polygon_y.push_back(py);
    return true;
  };
  add_point(prev);
  add_point(cur);
  chains.push_back(c0 * orientation);
  int chain = c0, status = kLoopFound;
  for (;;) {
    LoopStep step;
    status = next_ndchn_in_loop(chain, prev, cur, step);
    if (status != kLoopFound) break;
    // The start chain met in the opposite direction does not close the cycle. On a triangle the
    // polygon holds A, B, C, A at this moment; dropping the last node leaves one node per chain.
    if (step.next == c0 && step.dir == orientation) {
      polygon_x.pop_back();  // the first node again
      polygon_y.pop_back();
      break;
    }
    chains.push_back(step.next * step.dir);
    // A chain can be passed once in each direction, so a list longer than twice the chain count is
    // repeating itself: with 5 chains the 13th entry ends the walk.
    if (static_cast<int>(polygon_x.size()) >= kMaxNodes - 1 ||
        static_cast<int>(chains.size()) > 2 * get_numnc() + 2) {
      // A walk that never comes back to its first chain.
      ui::draw_ndchn_ends(2, c0, ui::kColourRed);
      grf::g_flush();
      ui::message_ok(kOverlapBox);
      status = kLoopOverlap;
      break;
    }
    if (!add_point(step.far)) {
      status = kLoopNone;
      chains.clear();
      polygon_x.clear();
      polygon_y.clear();
      return status;
    }
    prev = cur;
    cur = step.far;
    chain = step.next;
  }
  if (status != kLoopFound) return status;
  // A closed walk need not enclose the point, since the nearest chain may belong to a contour
  // beside it.
  if (io::pnt_in_poly(polygon_x, polygon_y, x, y) == 2) {
    chains.clear();
    polygon_x.clear();
    polygon_y.clear();
    return kLoopNone;
  }
  return kLoopFound;
}

int mesh_se_point(float x, float y, int& se, std::vector<std::int32_t>& chains,
                  std::string& message) {
  se = 0;
  message.clear();
  std::vector<float> px, py;
  const int walk = find_se_cycle(x, y, chains, px, py);
  // The empty list matters here: kLoopNone with chains still listed is a walk that found no
  // continuation, and it is reported below as a loop not closed.
  if (walk == kLoopNone && chains.empty()) return kSeNoCycle;
  if (walk != kLoopFound) {
    message = walk == kLoopOverlap ? kOverlapText : kNotClosedText;
    return kSeOverlap;
  }
  if (chains.size() < 2) return kSeTooFewChains;
  int ele = 0, status = 1;
  // Status 0 means that an element was found. The test comes before nxt_sekey, so a refused point
  // takes no key and writes no record, and `se` stays 0.
  find_ele_at_xy(x, y, ele, status);
  if (status == 0) return kSeMeshAtPoint;
  nxt_sekey(se);
  SeFields f;
  f.col = ui::view().background_colour;
  f.vel_sys = -1;
  f.rlength = 1.0f;
  writ_se(se, f);
  writ_se_ndchn(se, chains);
  return kSeDefined;
}

}  // namespace quelm::model
