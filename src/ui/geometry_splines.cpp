/*
 * Samples a smooth curve under tension through the entered points and stores it as short straight
 * geometry lines. def_geom_spline filters the points into the shared spline state and has
 * store_spline_piece store them when 100 have gathered, and again for the rest. Each stored piece
 * leaves its end point and end slope in that state for the next one, so pieces have to be stored
 * in order.
 */
#include "ui/geometry_splines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/chains/chain_room_undo.h"
#include "model/cad/geometry_edit_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/geometry/tension_spline.h"
#include "ui/geometry_pick.h"

namespace quelm::ui {

namespace geometry_splines_detail {

void window_size(float& w, float& h) {
  const grf::Window& zw = grf::grf_state().zoom_window;
  w = zw[1] - zw[0];
  h = zw[3] - zw[2];
}

void store_chord(float xa, float ya, float xb, float yb) {
  std::vector<float> xs{xa, xb}, ys{ya, yb};
  model::ndchn_state().store_mode = 0;
  int status = 0;
  model::store_ndchn_geom_whole(xs, ys, 2, 0, 0, status);
}

}  // namespace geometry_splines_detail

void store_spline_piece(int& count) {
  using namespace geometry_splines_detail;  // NOLINT(google-build-using-namespace)
  model::SplineState& sp = model::geometry_edit().spline;
  grf::DrawParam& dp = grf::view().draw_param;
  const int grid = dp.grid_flag;
  // The grid is off while sampling so that snap_point pulls samples onto geometry points only;
  // otherwise the curve would jump between grid points. Both exits put the saved flag back.
  dp.grid_flag = 0;
  const int n = sp.count;
  const bool closing = sp.closed != 0 && sp.last_piece != 0;
  int code = 0;
  float slp1 = 0.0f, slpn = 0.0f;
  // A first piece has no neighbour, so its slopes are estimated, or it is set up as a closed curve
  // if it is also the last. A later piece starts with the slope at which the previous one ended.
  if (sp.first_piece != 0) {
    code = closing ? model::kCurveClosed : model::kSlopesEstimated;
  } else if (closing) {
    // The last piece of a closed curve ends on the start point with the slope recorded there by
    // the first piece, so the closing joint has no kink.
    code = model::kSlopesGiven;
    sp.x[static_cast<std::size_t>(n - 1)] = sp.start_point[0];
    sp.y[static_cast<std::size_t>(n - 1)] = sp.start_point[1];
    slp1 = sp.end_slope;
    slpn = sp.start_slope;
  } else {
    code = model::kSlopeEndEstimated;
    slp1 = sp.end_slope;
  }
  const auto un = static_cast<std::size_t>(n);
  std::array<float, model::kSplinePiecePoints> xp{}, yp{}, temp{};
  float length = 0.0f;
  const std::span<const float> xs(sp.x.data(), un), ys(sp.y.data(), un);
  if (model::tension_curve_setup(n, xs, ys, slp1, slpn, xp, yp, temp, sp.tension, code, length) != 0) {
    dp.grid_flag = grid;
    count = 1;
    return;
  }
  // c counts the samples between the two ends, which gives c + 1 chords. Length 0.51 with segment
  // length 0.02 gives 25.5 + 2, cut to 27, hence 28 chords of about 0.018, each shorter than the
  // segment length.
  const int c = static_cast<int>(length / sp.segment_length + 2.0f);
  const float step = 1.0f / static_cast<float>(c + 1);
  model::SplineCursor cursor;
  float x = sp.x[0], y = sp.y[0], slope = 0.0f, t = 0.0f;
  int snap = 0;
  if (sp.first_piece != 0) {
    model::eval_tension_spline(0.0f, x, y, n, xs, ys, xp, yp, length, sp.tension, 1, slope, cursor);
    snap_point(x, y, snap, 0);
    sp.start_slope = slope;
    sp.first_piece = 0;
  }
  float px = x, py = y;
  for (int i = 1; i <= c; ++i) {
    t += step;
    model::eval_tension_spline(-t, x, y, n, xs, ys, xp, yp, length, sp.tension, 0, slope, cursor);
    snap_point(x, y, snap, 0);
    store_chord(px, py, x, y);
    px = x;
    py = y;
  }
  t += step;
  model::eval_tension_spline(-t, x, y, n, xs, ys, xp, yp, length, sp.tension, 1, slope, cursor);
  sp.end_slope = slope;
  snap_point(x, y, snap, 0);
  store_chord(px, py, x, y);
  // The snapped end is kept, not the computed one, so the next piece starts exactly where the last
  // chord ended.
  sp.x[0] = x;
  sp.y[0] = y;
  sp.count = count = 1;
  sp.interval = cursor.interval;
  sp.length_before = cursor.length_before;
  dp.grid_flag = grid;
}

void def_geom_spline(std::span<const float> x, std::span<const float> y, int n) {
  using namespace geometry_splines_detail;  // NOLINT(google-build-using-namespace)
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  if (n <= 2) {
    grf::g_flush();
    return;
  }
  model::SplineState& sp = model::geometry_edit().spline;
  float w = 0, h = 0;
  window_size(w, h);
  sp.tension = 3.0f;
  sp.segment_length = 0.02f * std::max(w, h);
  sp.first_piece = 1;
  sp.closed = x[0] == x[static_cast<std::size_t>(n - 1)] && y[0] == y[static_cast<std::size_t>(n - 1)] ? 1 : 0;
  sp.last_piece = 0;
  sp.end_slope = 0.0f;
  sp.start_point = {x[0], y[0]};
  sp.x[0] = x[0];
  sp.y[0] = y[0];
  sp.count = 1;
  const float drop = 1e-5f * w;
  float lx = x[0], ly = y[0];
  for (int k = 1; k < n; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    // The distance is taken to the last point kept, not to the previous input point, so a run of
    // tiny steps still yields a point once it has drifted far enough.
    if (std::fabs(lx - x[uk]) + std::fabs(ly - y[uk]) < drop) continue;
    sp.x[static_cast<std::size_t>(sp.count)] = x[uk];
    sp.y[static_cast<std::size_t>(sp.count)] = y[uk];
    ++sp.count;
    lx = x[uk];
    ly = y[uk];
    // The final input point never triggers this, because the last piece must be stored below with
    // last_piece set. 150 well separated points give one piece of 100 and one of 51, the shared
    // point counted in both.
    if (sp.count > 99 && k < n - 1) {
      int count = sp.count;
      store_spline_piece(count);
    }
  }
  if (sp.count >= 2) {
    const auto last = static_cast<std::size_t>(sp.count - 1);
    const auto xn = x[static_cast<std::size_t>(n - 1)], yn = y[static_cast<std::size_t>(n - 1)];
    // If the final point was dropped as too close, the last kept point is moved onto it, so the
    // curve still ends exactly where the input does.
    if (sp.x[last] != xn || sp.y[last] != yn) {
      sp.x[last] = xn;
      sp.y[last] = yn;
    }
    if (!(sp.count == 2 && sp.first_piece != 0 && sp.closed != 0)) {
      sp.last_piece = 1;
      int count = sp.count;
      store_spline_piece(count);
    }
  }
  grf::g_flush();
}

}  // namespace quelm::ui
