/*
 * Turns picks into node chains, either between two points or along a closed outline kept in
 * NdchnMenuData. Two-point picks are checked against the pick tolerance or converted to polar
 * form, then handed to the model's store or distribution builder. Outline work needs an order of
 * calls: the default mode of ndchn_polyline_mode finds the outline and resets last_index, later
 * picks are resolved to outline vertices and move last_index on, and mode 4 builds the chains.
 * Results return through reference arguments and a status.
 */
#include "ui/ndchn_two_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/chain_room_undo.h"
#include "model/cad/ndchn_polyline_builder.h"
#include "model/cad/ndchn_two_point_builder.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_access.h"
#include "model/db/db_points_lines.h"
#include "model/draw/draw_primitives.h"
#include "model/chains/ndchn_store.h"
#include "model/db/point_search.h"
#include "model/geometry/coord_helpers.h"
#include "ui/geometry_pick.h"

namespace quelm::ui {

namespace ndchn_two_points_detail {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// The distance of the two points in window units (width w, height h of the pick tolerance).
float window_distance(float x1, float y1, float x2, float y2, float w, float h) {
  // Dividing by w and h first makes the result independent of the model's scale: with w 10 and h
  // 5, points 3 apart in x and 2 in y give sqrt(0.09 + 0.16) = 0.5.
  return std::sqrt(((x1 - x2) / w) * ((x1 - x2) / w) + ((y1 - y2) / h) * ((y1 - y2) / h));
}


}  // namespace ndchn_two_points_detail

void def_ndchn_2pts_geom(float& x1, float& y1, float x2, float y2, int pick_mode, float& r1,
                         float r2, float& phi1, float phi2, int& status) {
  using namespace ndchn_two_points_detail;  // NOLINT(google-build-using-namespace)
  status = 0;
  float p = 0, w = 0, h = 0;
  model::get_pick_tolerance(p, w, h);
  // Pick mode 0 allows points twenty times closer: for p 0.1 the limit is 0.00175 instead of
  // 0.035.
  const float limit = pick_mode == 0 ? 0.35f * 0.05f * p : 0.35f * p;
  if (window_distance(x1, y1, x2, y2, w, h) <= limit) {
    // Point 1 stays unchanged on this return, so the caller can still use it as the start with
    // another second point.
    status = kPointsTooClose;
    write_mess("Distance between points less Pick-distance,Input error or use Zoom ");
    return;
  }
  int arc = 0;
  const int system = control().coord_system;
  if (system == kCoordPolar) {
    float ra = 0, pa = 0, rb = 0, pb = 0;
    model::cart_to_pol(x1, y1, ra, pa);
    model::cart_to_pol(x2, y2, rb, pb);
    // The tolerance is relative to the sum of the radii: with 0.01, radii 10 and 10.1 give 0.201 >
    // 0.1, an arc. Two points at the origin give 0 > 0 and stay straight.
    if ((ra + rb) * grf::view().draw_param.arc_tolerance > std::fabs(ra - rb)) arc = 1;
  } else if (system == kCoordRz) {
    // The r-z model has no negative radius, so such points are moved onto the axis. The moved x2
    // is also what point 1 receives below.
    if (x1 <= 0.0f) x1 = 0.0f;
    if (x2 <= 0.0f) x2 = 0.0f;
  }
  model::ndchn_state().store_mode = 1;
  std::vector<float> xs{x1, x2}, ys{y1, y2};
  // The store's status is the caller's: 1 when it laid nothing (a full work list, a pair
  // beyond the model's extent).
  model::store_ndchn_geom_whole(xs, ys, 2, arc, pick_mode, status);
  // The end becomes the next start, so successive calls continue one from the other. This happens
  // whatever status the store returned.
  x1 = x2;
  y1 = y2;
  r1 = r2;
  phi1 = phi2;
}

void ndchn_arc_check(float& x1, float& y1, float& x2, float& y2, float& r1, float& r2,
                     float& phi1, float& phi2, int& arc, float& span) {
  using namespace ndchn_two_points_detail;  // NOLINT(google-build-using-namespace)
  arc = 0;
  span = 0.0f;
  // Outside polar models the radii and angles are left as the caller passed them.
  if (control().coord_system != kCoordPolar) return;
  model::cart_to_pol(x1, y1, r1, phi1);
  model::cart_to_pol(x2, y2, r2, phi2);
  span = phi2 - phi1;
  float p = 0, w = 0, h = 0;
  model::get_pick_tolerance(p, w, h);
  const float d = window_distance(x1, y1, x2, y2, w, h);
  if (3.5f * grf::view().draw_param.arc_tolerance * (r1 + r2) > std::fabs(r1 - r2) && d > 2.0f * p)
    arc = 1;
  // Picks on nearly the same ray form a radial line. Setting phi2 to phi1 makes it exactly radial
  // and overrides an arc found above.
  if (std::fabs(span) < 0.01f) {
    arc = 0;
    span = 0.0f;
    phi2 = phi1;
    return;
  }
  while (span < 0.0f) span += kTwoPi;
  // The span must already be positive here: angles 0.1 and 0.05 give -0.05, which becomes about
  // 6.23, above pi, so picks this close count as a full turn.
  if (d < 0.5f * p && span > kPi) {
    x1 = x2 = 0.5f * (x1 + x2);
    y1 = y2 = 0.5f * (y1 + y2);
    r1 = r2 = 0.5f * (r1 + r2);
    arc = 0;
    phi2 = phi1 + kTwoPi;
    span = kTwoPi;
  }
}

void ndchn_two_points(float x1, float y1, float x2, float y2, NdchnMenuData& data, float& r1,
                      float& r2, float& phi1, float& phi2, int& status, float& step,
                      std::string& message) {
  using namespace ndchn_two_points_detail;  // NOLINT(google-build-using-namespace)
  status = 0;
  message.clear();
  const int system = control().coord_system;
  float p = 0, w = 0, h = 0;
  model::get_pick_tolerance(p, w, h);
  if (system == kCoordPolar) {
    model::cart_to_pol(x1, y1, r1, phi1);
    model::cart_to_pol(x2, y2, r2, phi2);
    while (phi1 < 0.0f) phi1 += kTwoPi;
    while (phi2 < 0.0f) phi2 += kTwoPi;
    if (std::fabs(step) < 1e-30f) step = 0.0f;
  } else {
    if (system == kCoordRz) {
      // Moving to the axis comes before the distance test, so two picks left of the axis at the
      // same height coincide and are rejected.
      x1 = std::max(x1, 0.0f);
      x2 = std::max(x2, 0.0f);
    }
    if (window_distance(x1, y1, x2, y2, w, h) < 0.3f * p) {
      status = kPointsTooClose;
      message = "Distance between points less Pick-distance,Input error or use Zoom ";
      write_mess_row(message);
      return;
    }
  }
  // A given node distance is kept only for the equidistant distribution.
  if (data.dist_type > 1) step = 0.0f;
  // A chain needs at least its two end nodes; the corrected count stays in the menu data.
  if (data.n <= 1) data.n = 2;
  model::ndchn_between_points(x1, y1, x2, y2, 0.0f, 0.0f, data.dist_type, data.side, data.n,
                              data.ref_len, r1, r2, phi1, phi2, 1, status, step, 1.0f, 0, 1);
}

void ndchn_pick_polyline(float& x, float& y, int first, NdchnMenuData& data, int& status,
                         int& point, int& index, int kind) {
  status = 0;
  // Bounding the count by the vector's size keeps every vertex index below in range.
  const int nvert = std::min(data.nvert, static_cast<int>(data.vertices.size()));
  if (nvert <= 0) {
    status = kind == 1 ? 231 : model::kChainIllegalPosition;
    return;
  }
  if (control().coord_system == kCoordRz) x = std::max(x, 0.0f);
  if (kind == 1 && first == 2) {
    // A pick on a line of the outline stands for the stretch the line lies in: the position
    // moves to the flagged vertex at or before the line's begin (line k runs from vertex k).
    int line = 0, line_status = 1;
    pick_line(x, y, line, line_status);
    const int nlines = std::min(nvert, static_cast<int>(data.lines.size()));
    int entry = 0;
    for (int i = 1; line_status == 0 && i <= nlines && entry == 0; ++i)
      if (data.lines[static_cast<std::size_t>(i - 1)] == line) entry = i;
    int flagged = 0;
    for (int step = 0; entry != 0 && step < nvert && flagged == 0; ++step) {
      // Adding nvert before the second modulo keeps the index positive when stepping back past
      // vertex 1: with 4 vertices, entry 1 and step 1, -1 becomes 3 and i is 4.
      const int i = ((entry - 1 - step) % nvert + nvert) % nvert + 1;
      if (data.vertices[static_cast<std::size_t>(i - 1)].code != 0) flagged = i;
    }
    int key = flagged == 0 ? 0 : data.vertices[static_cast<std::size_t>(flagged - 1)].key;
    float px = 0, py = 0;
    if (flagged == 0 || !model::read_pnt(model::kByKey, key, px, py)) {
      status = 231;
      return;
    }
    // The pick now sits on the flagged vertex, and the general search below turns that position
    // into its index.
    x = px;
    y = py;
  }
  int found = 0;
  if (kind == 2 && first != 1) {
    // The next flagged entry after the one used last, once round at most.
    for (int step = 1; step <= nvert && found == 0; ++step) {
      // Wraps after the last entry: with 4 vertices and last_index 4, step 1 gives 1. A last_index
      // of 0 also starts at 1, and the final step returns to the last used entry, so a lone
      // flagged vertex is found again.
      const int i = (data.last_index + step - 1) % nvert + 1;
      if (data.vertices[static_cast<std::size_t>(i - 1)].code != 0) found = i;
    }
  } else {
    // A node at the position lends its place to the pick; where no geometry point lies there,
    // the outline's line there gives the vertex at its end (line k runs from vertex k to k + 1).
    int node = 0, node_status = 1;
    float nx = x, ny = y;
    model::find_nod_near(nx, ny, 1.0f, node, node_status);
    const bool at_node = node_status == 0 && node != 0;
    if (at_node) {
      x = nx;
      y = ny;
    }
    int key = 0, pick_status = 1;
    pick_point(x, y, 1.0f, key, pick_status);
    if (pick_status == 0) {
      for (int i = 1; i <= nvert && found == 0; ++i)
        if (data.vertices[static_cast<std::size_t>(i - 1)].key == key) found = i;
    } else if (at_node) {
      int line = 0, line_status = 1;
      pick_line(x, y, line, line_status);
      const int nlines = std::min(nvert, static_cast<int>(data.lines.size()));
      for (int i = 1; line_status == 0 && i <= nlines && found == 0; ++i)
        if (data.lines[static_cast<std::size_t>(i - 1)] == line) found = i % nvert + 1;
    }
  }
  // Point, index and last_index keep their values on failure, though x and y may already have been
  // moved.
  if (found == 0) {
    status = model::kChainIllegalPosition;
    return;
  }
  index = found;
  // Remembered so that the next kind 2 call continues after this vertex.
  data.last_index = found;
  point = data.vertices[static_cast<std::size_t>(found - 1)].key;
  int key = point;
  model::read_pnt(model::kByKey, key, x, y);
  model::draw_symbol(x, y, 1, 3);
}

void ndchn_polyline_mode(int mode, float& x, float& y, NdchnMenuData& data, int& status,
                         std::string& message) {
  message.clear();
  status = 0;
  auto say = [&](std::string_view text, bool row = false) {
    message = std::string(text);
    if (row) write_mess_row(message);
    else write_mess(message);
  };
  if (mode == 3 || mode == 2) {
    int point = 0, index = 0;
    // The first pick of the menu's POLYLINE distribution (pick mode 2) is a line pick.
    const int first = mode == 2 ? data.merge : 0;
    ndchn_pick_polyline(x, y, first, data, status, point, index, mode == 3 ? 2 : 1);
    if (status == model::kChainIllegalPosition) say(" Illegal position !!");
    else if (status == 231) say("Polyline not found for the geometry area defined!!");
    return;
  }
  if (mode == 4) {
    model::ndchn_along_polyline(data.dist_type, data.side, data.merge, data.vertices, data.lines,
                                data.nvert, data.n, status, data.bx, data.by, data.ex, data.ey,
                                data.bkey, data.ekey, data.bidx, data.eidx, data.node_dist,
                                data.mean_dist);
    // A status not listed here still reaches the caller, but with an empty message.
    switch (status) {
      case model::kChainTooFewNodes: say(" Number of nodes must be greater than 1 !! "); break;
      case model::kChainTooManyNodes: say(" Too many node-chains: > lnmax !! "); break;
      case model::kChainTooShort: say(" Distance between points less  Pick-distance ", true); break;
      case model::kChainExists: say(" Nodechain exists, use dense B, or E not B+E "); break;
      case model::kChainIllegalPosition: say(" Illegal position !!"); break;
      default: break;
    }
    return;
  }
  int n = 0;
  model::find_closed_polyline(x, y, data.vertices, data.lines, n, status);
  // A failed search leaves a count of 0, so later picks report a missing outline instead of using
  // old vertices.
  data.nvert = status == 0 ? n : 0;
  data.last_index = 0;
  if (status != 0) say(" Closed polyline can not be found !!");
}

}  // namespace quelm::ui
