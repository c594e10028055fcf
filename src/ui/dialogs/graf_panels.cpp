/*
 * Moves values between the graphics panels and the state behind them. Four panel functions take a
 * mode: kPanelShow copies state to the fields, and any other mode applies the fields. The
 * parameter and device panels also save the parameters after applying. The window panel works
 * through the zoom functions, whose window graf_window_redraw later hands to the graphics kernel.
 * The last function switches between Cartesian and polar coordinates.
 */
#include "ui/dialogs/graf_panels.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "store/modelfile/param_file.h"

namespace quelm::ui {

namespace graf_panels {
namespace {

constexpr float kPickPercent = 50.0f;   // DMAX is 50 times `max_dist`
constexpr float kSmallestPick = 0.001f;  // below it the pick distance is reset
constexpr float kStartPick = 0.012f;
constexpr float kMillimetre = 0.001f;
constexpr float kSmallBlowUp = 0.01f;   // a rectangle below 1 % of the window is a point
constexpr float kBlowUpHalf = 0.025f;   // the area about it: 5 % of the window
constexpr float kSmallestWindow = 0.001f;
constexpr std::string_view kMismatch = " Mismatching display window !! ";

// The locator mode of the kernel for the tablet and the pointer; the keyboard keeps it.
void set_locator_mode(int device) {
  if (device == kDevicePointer) grf::g_set_locator_mode(0);
  else if (device == kDeviceTablet) grf::g_set_locator_mode(1);
}

}  // namespace
}  // namespace graf_panels

void graf_param_panel(int mode, int& cosys, GrafParamFields& fields) {
  namespace gp = graf_panels;
  ControlState& c = control();
  grf::ViewState& v = grf::view();
  if (mode == kPanelShow) {
    if (c.coord_system < kCoordCartesian || c.coord_system > kCoordPolar) c.coord_system = kCoordCartesian;
    // The panel counts coordinate systems from 1 and the control state from 0; applying the panel
    // subtracts the 1 again.
    cosys = c.coord_system + 1;
    fields.dfact = v.draw_param.shrink;
    // A distance below 0.001 is reset in the view itself, not just in the field: it becomes 0.012,
    // which the panel shows as 50 * 0.012 = 0.6.
    if (v.max_dist < gp::kSmallestPick) v.max_dist = gp::kStartPick;
    fields.dmax = gp::kPickPercent * v.max_dist;
    return;
  }
  model::switch_coord_system(cosys - 1);
  v.draw_param.shrink = fields.dfact;
  v.max_dist = fields.dmax / gp::kPickPercent;
  // Comes last, so that the new system, shrink factor and pick distance are all in place when the
  // parameters are saved.
  store::save_par();
}

// The argument action has two roles: on show it returns the depth of the zoom stack, otherwise it
// carries the command. The fields are in millimetres and the window in metres, so 0.25 is shown as
// 250.
void graf_window_panel(int mode, int& action, GrafWindowFields& window, const PanelPoint& first,
                       const PanelPoint& second, int& status) {
  namespace gp = graf_panels;
  grf::GrfState& g = grf::grf_state();
  if (mode == kPanelShow) {
    action = g.zoom_stack_depth;
    const grf::Window shown = grf::frame_no_margin(g.zoom_window);
    window = {shown[0] / gp::kMillimetre, shown[1] / gp::kMillimetre, shown[2] / gp::kMillimetre,
              shown[3] / gp::kMillimetre};
    return;
  }
  // Sorting the coordinates lets the user pick the two corners in any order.
  const float x1 = std::min(first[0], second[0]), x2 = std::max(first[0], second[0]);
  const float y1 = std::min(first[1], second[1]), y2 = std::max(first[1], second[1]);
  switch (action) {
    case kWindowZoom:
      grf::zoom_push_area(x1, y1, x2, y2, status);
      break;
    case kWindowSet:
      grf::zoom_set_area(window.x_min * gp::kMillimetre, window.y_min * gp::kMillimetre,
                         window.x_max * gp::kMillimetre, window.y_max * gp::kMillimetre, status);
      status = 0;
      return;
    case kWindowPrevious:
      grf::zoom_back(status);
      break;
    // Every other action fits an area into the window, either the picked rectangle or a small area
    // about a single point.
    default: {
      const grf::Window shown = grf::frame_margin(g.zoom_window);
      const float w = shown[1] - shown[0], h = shown[3] - shown[2];
      status = 0;  // with margins
      // The longer side decides. In a window 0.4 wide and 0.3 high, a rectangle with both sides
      // below 0.004 counts as a point, and an area of 0.02 by 0.015 centred on the first pick is
      // used.
      if (std::max(x2 - x1, y2 - y1) < gp::kSmallBlowUp * std::max(w, h)) {
        const float dx = gp::kBlowUpHalf * w, dy = gp::kBlowUpHalf * h;
        grf::zoom_fit_area(first[0] - dx, first[1] - dy, first[0] + dx, first[1] + dy, status);
      } else {
        grf::zoom_fit_area(x1, y1, x2, y2, status);
      }
      break;
    }
  }
  if (status > 0) model::message_ok_unless_script(gp::kMismatch);
}

void graf_zoom_panel(int mode, int& zoomfl, float x, float y) {
  if (mode == kPanelShow) {
    // Any non-zero flag is shown as 1, the value that opens the inset when the panel is applied.
    zoomfl = grf::view().draw_param.overview_flag != 0 ? 1 : 0;
    return;
  }
  if (zoomfl == 1)
    model::open_inset_view(x, y);
  else
    model::close_inset_view();
}

void graf_device_panel(int mode, int& locinp, int& loterm) {
  namespace gp = graf_panels;
  ControlState& c = control();
  grf::DrawParam& d = grf::view().draw_param;
  if (mode == kPanelShow) {
    // The stored parameters are read back first, so the fields are filled after that read.
    store::rest_par();
    locinp = c.device;
    loterm = d.locator_word;
    return;
  }
  c.device = locinp;
  d.locator_word = loterm;
  // The kernel has to learn of the new device too, as setting c.device alone does not change its
  // locator mode.
  gp::set_locator_mode(c.device);
  store::save_par();
}

void graf_window_redraw() {
  namespace gp = graf_panels;
  gp::set_locator_mode(control().device);
  // The zoom window holds the frame already stretched to the screen's aspect.
  const grf::Window w = grf::grf_state().zoom_window;
  {
    // The pause object lives until the closing brace, so the window is set while it is in effect.
    const grf::ScratchSegmentPause pause;
    // One side longer than 0.001 is enough; if neither is, the kernel keeps its present window.
    if (w[1] - w[0] > gp::kSmallestWindow || w[3] - w[2] > gp::kSmallestWindow)
      grf::g_window(w[0], w[1], w[2], w[3]);
  }
  grf::g_background_color(grf::view().background_colour);
  model::close_inset_view();
  if (control().coord_system == kCoordPolar) {
    // multi_ctrl is dereferenced without a test, so it must exist whenever the polar system is in
    // use.
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.linear_flag = 0;
    mc.polar_view_word = 1;
  }
}

// Reads the parameters back, then swaps the system: Cartesian becomes polar and polar becomes
// Cartesian, and the result is saved. kCoordRz is left as it is; any other value only draws the
// axes and returns without saving.
void reset_view_par() {
  store::rest_par();
  const int system = control().coord_system;
  if (system == kCoordRz) return;
  if (system == kCoordCartesian) {
    model::switch_coord_system(kCoordPolar);
  } else if (system == kCoordPolar) {
    model::switch_coord_system(kCoordCartesian);
  } else {
    model::draw_coord_axes(-grf::view().background_colour, 1, 0);
    return;
  }
  store::save_par();
}

}  // namespace quelm::ui
