/*
 * Evaluates the field of the model's magnets at places the user picks on the drawing. The entry
 * function corrects the mask values, converts the lengths, collects the magnet sheets once and
 * passes them to exactly one of three modes, or to none. Each mode locates its points, has the
 * field calculated from the same sheets, plane and half length, and then draws or shows it.
 * Rectangle and path can also write a file, the rectangle opening it before the calculation and
 * the path only after its diagrams.
 */
#include "ui/pmmotor/pm_field_3d_macro.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/pmsim/calc_pm_field_3d.h"
#include "calc/pmsim/pm_field_3d_values.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locate_window.h"
#include "model/draw/locator.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "ui/dialogs/hardcopy_dialogs.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace pm_field_3d_macro {
namespace {

constexpr std::string_view kGridTitle = " BX, BY, BZ, \\[T], at location: x, y, z \\[mm]";
constexpr std::string_view kLineTitle = " BX, BY, BZ, \\[T], at location: x \\[mm]";
constexpr std::string_view kArcTitle = " BX, BY, BZ, \\[T], at location: x \\[Degree]";
constexpr std::string_view kSaveQuestion = " Save data to file? ( Yes/No )";
constexpr std::string_view kHardcopyQuestion = " Hardcopy ( Yes/No ) ? ";
constexpr std::string_view kCutText = " Path cut at 1000 points";
constexpr float kArrowShare = 3.5f;   // a vector of 1 T is the window width / 3.5 long
constexpr float kArcTolerancePct = 1.0f;
constexpr int kLayoutNewUpperLeft = -1, kLayoutUpperRight = 2, kLayoutLowerLeft = 3;

bool graphics_on() { return grf::view().graphics_on != 0; }

// The picture title: magnet length and plane, and the arc's radius.
std::string picture_title(const model::TplPar& par, const calc::Pm3dPath* arc) {
  std::string t = io::fmt_string("(A,F6.1,3X,A,F6.1)", "Magnet len[mm]", par[0], "Z-Co [mm]", par[1]);
  if (arc != nullptr) t += io::fmt_string("(3X,A,F6.1)", "Radius [mm]", arc->radius_mm);
  return blank_pad(t, 80);
}

// The scale comes from the current window at each call, so arrows follow the zoom: in a window 70
// units wide, 1 T is 20 units long and 0.5 T is 10. With graphics off nothing is drawn.
void draw_b_vector(float x, float y, float bx, float by) {
  if (!graphics_on()) return;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  grf::g_get_window(x1, x2, y1, y2);
  const float w = (x2 - x1) / kArrowShare;
  model::draw_arrow_line(x, y, x + bx * w, y + by * w, 0.01f * (x2 - x1), 1);
}

// `preset` is the answer the dialog starts with; any result other than kAnswerYes counts as no.
bool yes(std::string_view question, int preset) {
  int answer = preset;
  choice_dialog(question, kChoiceNoYes, answer);
  return answer == kAnswerYes;
}

void grid_mode(model::TplPar& par, const calc::MagnetSheets& sheets, double z, double h) {
  model::redraw_pictures();
  model::draw_model();
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int key = 0;
  model::locate_window(x1, y1, x2, y2, key);
  // Ending the selection leaves before a file is opened or a field calculated.
  if (key == model::kLocEnd) return;
  // The two corners may be picked in any order; after the swaps both axes run upwards.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  model::show_message_gr(1, 1, 5, picture_title(par, nullptr));
  const std::vector<float> xs = calc::pm3d_grid_axis(x1, x2, static_cast<int>(par[9]));
  const std::vector<float> ys = calc::pm3d_grid_axis(y1, y2, static_cast<int>(par[10]));
  // 0 stands for no file. If the user declines or the opening fails, the field is still calculated
  // and drawn, and each file step is skipped by its test for a unit above 0.
  int unit = 0;
  if (yes(kSaveQuestion, kAnswerYes)) {
    unit = calc::open_pm3d_file(kGridTitle);
    if (unit > 0)
      calc::write_pm3d_head(unit, static_cast<int>(xs.size()), static_cast<int>(ys.size()),
                            par[0], par[1], false);
  }
  const calc::Pm3dGrid grid = calc::pm3d_grid_values(sheets, xs, ys, z, h);
  if (unit > 0) calc::write_pm3d_grid(unit, grid, par[1]);
  // The arrows show the in-plane part only; bz does not appear in the picture.
  for (const std::vector<calc::Pm3dGridPoint>& column : grid)
    for (const calc::Pm3dGridPoint& p : column) draw_b_vector(p.x, p.y, p.bx, p.by);
  if (unit > 0) io::file_close_keep(unit);
  if (yes(kHardcopyQuestion, 1)) hardcopy_menu();
}

void plot_component(std::span<const float> x, std::span<const float> y, std::string_view x_title,
                    std::string_view title, int layout) {
  model::CurvePlot p;
  p.x = x;
  p.y = y;
  // The range is counted from 1 and includes its end, so 181 values give 1 to 181. It is taken
  // from x alone, so y needs at least as many values.
  p.first = 1;
  p.last = static_cast<int>(x.size());
  p.x_title = x_title;
  p.plot_title = title;
  p.frame_top = 0.8f;
  p.frame_bottom = -0.45f;
  p.frame_left = -0.6f;
  p.frame_right = 0.65f;
  p.range_mode = model::kRangesFromData;
  p.layout = layout;
  model::plot_curves(p);
}

void path_mode(model::TplPar& par, const calc::MagnetSheets& sheets, double z, double h) {
  model::redraw_pictures();
  model::draw_model();
  // Allocated at full capacity in advance; only the first n entries hold points, which is why the
  // calculation below gets the vectors cut to that length.
  std::vector<float> px(kPolylineCapacity), py(kPolylineCapacity);
  int n = 0, picks = 0, key = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int status = 0;
    model::locate_rph(3, x, y, key, r, phi, status);
    // Counts the user's picks separately from n, the number of stored polyline points. Pick, pick,
    // undo, pick gives 2, and an undo with nothing picked stays at 0.
    if (key == model::kLocPicked) ++picks;
    if (key == model::kLocUndo) picks = std::max(picks - 1, 0);
    const int main_view = status == model::kLocStatusInset ? 0 : 1;
    // Called for every key, and before the loop tests for the end, so the polyline input also sees
    // the closing key.
    add_polyline_pnt(n, x, y, px, py, main_view, key, 1, 0, kArcTolerancePct);
    if (key == model::kLocEnd) break;
  }
  if (n < 2) return;
  // A path has one direction, so the larger of the two grid counts is used: 50 and 120 give 120.
  const int count = std::max(static_cast<int>(par[9]), static_cast<int>(par[10]));
  const auto used = static_cast<std::size_t>(n);
  const calc::Pm3dPath path =
      calc::pm3d_path_values(std::span<const float>(px).first(used),
                             std::span<const float>(py).first(used), picks, count, z, h);
  // A cut path is still plotted and can still be saved; the message only tells the user that it is
  // shortened.
  if (path.cut) write_mess(blank_pad(std::string(kCutText), 60));
  if (path.coord.size() < 2) return;
  // The diagrams change window and viewport, so the model's section is remembered here and set
  // again before the model is redrawn at the end. Without this the model would be drawn in the
  // section of the last diagram.
  float w[4], v[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  model::redraw_pictures();
  model::show_message_gr(1, 1, 5, picture_title(par, path.arc ? &path : nullptr));
  const std::string_view xt = path.arc ? " Path [Degr]" : " Path  [MM]";
  // On an arc `first` and `second` hold the radial and tangential parts over degrees, otherwise
  // the x and y parts over millimetres. Titles, axis text and file heading all follow path.arc and
  // have to change together.
  plot_component(path.coord, path.first, xt, path.arc ? " B_r [T]" : " B_x [T]",
                 kLayoutNewUpperLeft);
  plot_component(path.coord, path.second, xt, path.arc ? " B_phi [T]" : " B_y [T]",
                 kLayoutUpperRight);
  plot_component(path.coord, path.bz, xt, " B_z [T]", kLayoutLowerLeft);
  if (yes(kHardcopyQuestion, 1)) hardcopy_menu();
  model::redraw_pictures();
  grf::g_viewport(v[0], v[1], v[2], v[3]);
  grf::g_window(w[0], w[1], w[2], w[3]);
  if (yes(kSaveQuestion, kAnswerYes)) {
    const int unit = calc::open_pm3d_file(path.arc ? kArcTitle : kLineTitle);
    if (unit > 0) {
      // The head takes the two counts from the mask values, whereas the rectangle's head takes the
      // sizes of the axes actually built.
      calc::write_pm3d_head(unit, static_cast<int>(par[9]), static_cast<int>(par[10]), par[0],
                            par[1], true);
      calc::write_pm3d_path(unit, path);
      int u = unit;
      io::file_close_keep(u);
    }
  }
  model::draw_model();
}

void point_mode(const calc::MagnetSheets& sheets, double z, double h) {
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 0;
    model::locate_rph(3, x, y, key, r, phi, status);
    if (key == model::kLocEnd) return;
    // Keys other than a pick or the end are ignored, and the loop waits for the next one.
    if (key != model::kLocPicked) continue;
    const calc::Field3d b = calc::pm3d_field_at(sheets, x, y, z, h);
    const auto bx = static_cast<float>(b.bx), by = static_cast<float>(b.by);
    const auto bz = static_cast<float>(b.bz);
    // The magnitude includes bz, which the bar does not get as a component of its own, so it can
    // exceed what the two displayed components give together.
    const float babs = std::sqrt(bx * bx + by * by + bz * bz);
    float first = bx, second = by;
    if (control().coord_system == kCoordPolar) {
      // Turns the field into the radial and tangential directions at the picked point. At x = 0, y
      // = 1 the angle is 90 degrees, so bx = 0.2 and by = 0.5 become 0.5 radial and -0.2
      // tangential.
      const float c = std::atan2(y, x);
      first = std::cos(c) * bx + std::sin(c) * by;
      second = std::cos(c) * by - std::sin(c) * bx;
    }
    // The sheets' field is that of the magnets in free space: a relative permeability of 1
    // (the bar shows nothing for 0), no losses.
    model::show_pm3d_results(first, second, babs, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    // Takes the x and y parts even in polar mode, because the arrow is drawn in x and y; the
    // rotated values are for the bar only.
    draw_b_vector(x, y, bx, by);
  }
}

}  // namespace
}  // namespace pm_field_3d_macro

void pm_3d_calc(model::TplPar& par, model::TplGpar& /*gpar*/, model::TplIpar& /*ipar*/) {
  using namespace pm_field_3d_macro;  // NOLINT(google-build-using-namespace)
  // Has to come first: the lengths, the choice of mode and the point counts below all use the
  // corrected values. The caller's par is changed by it.
  calc::pm3d_correct_params(par);
  const double h = calc::magnet_half_length(par[0]);
  // From millimetres to metres: a plane at 25 mm gives 0.025.
  const double z = par[1] / 1000.0;
  const calc::MagnetSheets sheets = calc::collect_magnet_sheets();
  // The first switch above 0 wins in the order rectangle, path, points; with par[3] and par[4]
  // both set only the rectangle runs. If none is above 0, nothing happens.
  if (par[3] > 0.0f) grid_mode(par, sheets, z, h);
  else if (par[4] > 0.0f) path_mode(par, sheets, z, h);
  else if (par[5] > 0.0f) point_mode(sheets, z, h);
}

}  // namespace quelm::ui
