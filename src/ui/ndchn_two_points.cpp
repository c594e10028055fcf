#include "ui/ndchn_two_points.h"

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/point_search.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::ui {

namespace ndchn_two_points_detail {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// The distance of the two points in window units (width w, height h of the pick tolerance).
float window_distance(float x1, float y1, float x2, float y2, float w, float h) {
  return std::sqrt(((x1 - x2) / w) * ((x1 - x2) / w) + ((y1 - y2) / h) * ((y1 - y2) / h));
}

void not_available(const char* name, int& status, std::string& message) {
  status = 1;
  message = std::string(name) + " is not available in this version";
  write_mess(message);
}

}  // namespace ndchn_two_points_detail

void def_ndchn_2pts_geom(float& x1, float& y1, float x2, float y2, int pick_mode, float& r1,
                         float r2, float& phi1, float phi2, int& status) {
  using namespace ndchn_two_points_detail;  // NOLINT(google-build-using-namespace)
  status = 0;
  float p = 0, w = 0, h = 0;
  model::get_pick_tolerance(p, w, h);
  const float limit = pick_mode == 0 ? 0.35f * 0.05f * p : 0.35f * p;
  if (window_distance(x1, y1, x2, y2, w, h) <= limit) {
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
    if ((ra + rb) * grf::view().draw_param.arc_tolerance > std::fabs(ra - rb)) arc = 1;
  } else if (system == kCoordRz) {
    if (x1 <= 0.0f) x1 = 0.0f;
    if (x2 <= 0.0f) x2 = 0.0f;
  }
  model::ndchn_state().store_mode = 1;
  std::vector<float> xs{x1, x2}, ys{y1, y2};
  int store_status = 0;
  model::store_ndchn_geom(xs, ys, 2, arc, pick_mode, store_status);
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
  if (control().coord_system != kCoordPolar) return;
  model::cart_to_pol(x1, y1, r1, phi1);
  model::cart_to_pol(x2, y2, r2, phi2);
  span = phi2 - phi1;
  float p = 0, w = 0, h = 0;
  model::get_pick_tolerance(p, w, h);
  const float d = window_distance(x1, y1, x2, y2, w, h);
  if (3.5f * grf::view().draw_param.arc_tolerance * (r1 + r2) > std::fabs(r1 - r2) && d > 2.0f * p)
    arc = 1;
  if (std::fabs(span) < 0.01f) {
    arc = 0;
    span = 0.0f;
    phi2 = phi1;
    return;
  }
  while (span < 0.0f) span += kTwoPi;
  if (d < 0.5f * p && span > kPi) {
    x1 = x2 = 0.5f * (x1 + x2);
    y1 = y2 = 0.5f * (y1 + y2);
    r1 = r2 = 0.5f * (r1 + r2);
    arc = 0;
    phi2 = phi1 + kTwoPi;
    span = kTwoPi;
  }
}

void ndchn_two_points(int& status, std::string& message) {
  ndchn_two_points_detail::not_available("ndchn_two_points", status, message);
}

void ndchn_polyline_mode(int mode, int& status, std::string& message) {
  (void)mode;
  ndchn_two_points_detail::not_available("ndchn_polyline_mode", status, message);
}

void ndchn_pick_polyline(int& status, std::string& message) {
  ndchn_two_points_detail::not_available("ndchn_pick_polyline", status, message);
}

}  // namespace quelm::ui
