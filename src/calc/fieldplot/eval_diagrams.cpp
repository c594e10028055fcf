/*
 * Draws stored evaluation plots as x/y diagrams, marks the evaluation lines in the model picture
 * and sets up the plot store they are read from. init_eval_plots has to run first, while the
 * model's own window and viewport are current, because it saves them for the later return to the
 * model view. A diagram is drawn in two passes: frame and texts in a -1 .. 1 window, then the
 * curves in a window and viewport narrowed to the frame. The drawing routines read the store
 * without changing it.
 */
#include "calc/fieldplot/eval_diagrams.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_plot_file.h"
#include "calc/eval/eval_plot_store.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_annotations.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"

namespace quelm::calc {

namespace eval_diagrams {

constexpr std::size_t kText = 40;
constexpr float kLeft = -0.45f, kRight = 0.8f;
constexpr float kSmallBottom = -0.61f, kSmallTop = 0.54f;
constexpr float kLargeBottom = -0.53f, kLargeTop = 0.72f;
constexpr int kWhite = 7, kBlack = 8;

struct Cell {
  float x0, x1, y0, y1;
};

// The cell of a slot in the small layout; 5 and any other slot the top right.
Cell small_cell(int slot) {
  // Slots 1 to 3 fill the bottom row from left to right, 4 and 5 go up the right side; the upper
  // left two thirds stay free for the shrunk model picture.
  switch (slot) {
    case 1: return {-1.0f, -0.33f, -1.0f, -0.33f};
    case 2: return {-0.33f, 0.33f, -1.0f, -0.33f};
    case 3: return {0.33f, 1.0f, -1.0f, -0.33f};
    case 4: return {0.33f, 1.0f, -0.33f, 0.33f};
    default: return {0.33f, 1.0f, 0.33f, 1.0f};
  }
}

// A frame coordinate u mapped into the slot's third: (u - 2) / 3, u / 3 or (u + 2) / 3.
float third(float u, int shift) { return (u + 2.0f * static_cast<float>(shift)) / 3.0f; }
// Column and, below, row of a slot as -1, 0 or 1 for third(). They have to name the same place as
// small_cell, or the curves would leave their frame.
int x_shift(int slot) { return slot == 1 ? -1 : (slot == 2 ? 0 : 1); }
int y_shift(int slot) { return slot <= 3 ? -1 : (slot == 4 ? 0 : 1); }

}  // namespace eval_diagrams

// Picks the text by code, then by coordinate system for components and by problem type where a
// code has two meanings: code 5 is Bn in a magnetostatic model and a current density otherwise,
// marked rms when the frequency is above 0.
std::string eval_y_title(int code, int problem_type, int coord_system, float frequency) {
  const bool stat = problem_type == kProblemMagnetostatic;
  const bool cart = coord_system == kCoordCartesian, rz = coord_system == kCoordRz;
  const bool rms = frequency > 0.0f;
  const char* t = "";
  switch (code) {
    case 2: t = "FLUX DENSITY |B| [T]"; break;
    case 3: t = cart ? "FLUX DENSITY Bx  [T]" : "FLUX DENSITY Br  [T]"; break;
    case 4:
      t = cart ? "FLUX DENSITY By  [T]" : (rz ? "FLUX DENSITY Bz  [T]" : "FLUX DENSITY Bphi[T]");
      break;
    case 5:
      t = stat ? "FLUX DENSITY Bn  [T]" : (rms ? "CU-D-rms J[A/mm**2]" : "CU-D J[A/mm**2]");
      break;
    case 6: t = "FIELD INTS.|H|[kA/m]"; break;
    case 7: t = cart ? "FIELD INTS. Hx[kA/m]" : "FIELD INTS. Hr[kA/m]"; break;
    case 8:
      t = cart ? "FIELD INTS. Hy[kA/m]" : (rz ? "FIELD INTS. Hz[kA/m]" : "FIELD INTS.HphikA/m]");
      break;
    case 9: t = stat ? "PRODUCT  H * dl [A]" : "PRODUCT |H * dl|[A]"; break;
    case 10:
      t = stat ? "FO-DENS|F|  [N/m2]" : (rms ? "CU-D-rms Re{J}[A/mm**2]" : "CU-D Re{J}[A/mm**2]");
      break;
    case 11:
      if (stat) t = cart ? "FO-DENS|Fy| [N/m2]" : "FO-DENS|Fn| [N/m2]";
      else t = rms ? "CU-D-rms Im{J}[A/mm**2]" : "CU-D Im{J}[A/mm**2]";
      break;
    case 12:
      if (stat) t = cart ? "FO-DENS|Fx| [N/m2]" : "FO-DENS|Ft| [N/m2]";
      else t = rms ? "CU-D-rms t=0[A/mm**2]" : "CU-D t=0[A/mm**2]";
      break;
    // The eddy-current loss density |J|^2 / sigma is a density in every coordinate system.
    case 13: t = stat ? "INTEGRAL H * dl [A]" : "ECLOSS DENS[W/mm**3]"; break;
    case 14: t = stat ? "V-POTENTIAL [Vs/mm]" : "V-POTENTIAL  [Vs/mm]"; break;
    default: break;
  }
  return blank_pad(t, eval_diagrams::kText);
}

void draw_eval_plot(int slot, int size, int text_mode) {
  using namespace eval_diagrams;
  grf::ViewState& view = grf::view();
  // Slot numbers index the store's arrays directly, so a slot outside 1 .. kPlotSlots is turned
  // away before the first access.
  if (view.graphics_on == 0 || slot < 1 || slot > kPlotSlots) return;
  const EvalPlotStore& s = eval_plots().store;
  const auto u = static_cast<std::size_t>(slot);
  float window[4], viewport[4];
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // Stored x values are metres, shown as mm (0.025 becomes 25), or already degrees, which stay as
  // they are.
  const bool degrees = s.unit_flag[u] == 1;
  const float scale = degrees ? 1.0f : 1000.0f;
  const std::array<float, 6>& r = s.ranges[u];
  const bool large = size == kPlotLarge;
  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  if (large) {
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::g_clear_screen();
  } else {
    const Cell c = small_cell(slot);
    grf::g_viewport(c.x0, c.x1, c.y0, c.y1);
  }
  float left = kLeft, right = kRight;
  float bottom = large ? kLargeBottom : kSmallBottom, top = large ? kLargeTop : kSmallTop;
  int curve_colour = kBlack;
  model::set_plot_colours(kWhite, curve_colour);
  model::draw_plot_frame(left, right, bottom, top, 0, 0, s.divisions[u][0], s.divisions[u][1],
                         s.grid, 1);
  model::print_xaxis_ff(r[0] * scale, r[1] * scale, 1.0f, text_mode);
  model::print_yaxis(r[3], r[4], 1.0f, text_mode);
  model::print_xaxis_title(s.texts[u][2], text_mode);
  model::print_plot_title(s.texts[u][0], text_mode);
  model::print_yaxis_title(s.texts[u][3], text_mode);  // YHEAD, the heading of the y axis
  model::print_plotnumber(s.shown_number[u], text_mode);
  if (s.draw_limit_flag[u] == 1) model::draw_limit_line(s.draw_limit[u]);

  const float b = large ? kLargeBottom : kSmallBottom, t = large ? kLargeTop : kSmallTop;
  // The window is cut to the frame and the viewport to the frame's place on the screen, so frame
  // coordinates do not move. In slot 1 the edges -0.45 and 0.8 go to (-0.45 - 2) / 3 = -0.817 and
  // (0.8 - 2) / 3 = -0.4; the large diagram needs no mapping, as its window and viewport were both
  // -1 .. 1.
  grf::g_window(kLeft, kRight, b, t);
  if (large)
    grf::g_viewport(kLeft, kRight, b, t);
  else
    grf::g_viewport(third(kLeft, x_shift(slot)), third(kRight, x_shift(slot)),
                    third(b, y_shift(slot)), third(t, y_shift(slot)));
  // slot_start is the index before the slot's first point: with 100 and a count of 3 the points
  // are 101 .. 103. Both curves start at the same index and differ in the second subscript.
  const int first = s.slot_start[u] + 1;
  std::vector<float> xw, yw;
  for (std::size_t c = 0; c < 2; ++c) {
    if (s.code[u][c] == kQtyNotDrawn) continue;
    const int last = s.slot_start[u] + s.count[u][c];
    if (last - first < 2) continue;
    xw.clear();
    yw.clear();
    for (int i = first; i <= last; ++i) {
      xw.push_back(s.x[static_cast<std::size_t>(i)][c] * scale);
      yw.push_back(s.y[static_cast<std::size_t>(i)][c]);
    }
    model::draw_plot(xw, yw, static_cast<int>(xw.size()), s.colour[u][c],
                     s.stored[u] == 0 ? 1 : 0, static_cast<int>(c) + 1);
  }
  model::print_harm_number(s.harm[u][0], s.harm[u][1]);
  grf::g_color(grf::colour_var(grf::kColourGeometry));
  // The caller's view comes back before the documentation block, which is therefore placed in the
  // caller's window and not in the diagram's.
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(window[0], window[1], window[2], window[3]);
  if (large) {
    model::draw_fem_docu(0.85f, blank_pad(view.model_title, 80), -0.82f);
    model::draw_program_stamp(0.2f, -0.8f);
  }
  curve_colour = kBlack;
  model::set_plot_colours(view.background_colour, curve_colour);
}

void draw_eval_lines() {
  using namespace eval_diagrams;
  grf::ViewState& view = grf::view();
  if (view.graphics_on == 0) return;
  const EvalPlotStore& s = eval_plots().store;
  for (int l = 1; l <= std::min(s.line_count, kLineNumbers); ++l) {
    const auto u = static_cast<std::size_t>(l);
    const int n = s.line_points[u];
    if (s.line_defined[u] == 0 || n <= 0) continue;
    const int start = s.line_start[u];
    // Line points are counted from 0 in the pool, unlike those of the slots; a line reaching past
    // the pool's end is left out whole.
    if (start < 0 || start + n > kLinePool) continue;
    // Set again for each line, because mark_point leaves its own colour behind.
    grf::g_color(view.background_colour == kBlack ? kWhite : kBlack);
    const auto at = [&](int i) { return s.line_pool[static_cast<std::size_t>(start + i)]; };
    if (n > 1) {
      grf::g_move(at(0)[0], at(0)[1]);
      for (int i = 1; i < n; ++i) grf::g_draw(at(i)[0], at(i)[1]);
    }
    mark_point(at(0)[0], at(0)[1], l);
    grf::g_flush();
  }
}

void mark_point(float x, float y, int n) {
  if (grf::view().graphics_on == 0) return;
  grf::g_color(grf::colour_var(grf::kColourVectors));
  float x0, x1, y0, y1;
  grf::g_get_window(x0, x1, y0, y1);
  // The text size is 3 % of the window in each direction, so in the same viewport the numbers keep
  // their size when the model is zoomed.
  grf::g_textattr(0.03f * (x1 - x0), 0.03f * (y1 - y0), 2, 2);
  grf::g_text(x, y, io::fmt_string("( I2 )", n));
  grf::g_flush();
}

void init_eval_plots(int start, int& first_out, int& redraw_out) {
  EvalPlots& plots = eval_plots();
  EvalPlotStore& s = plots.store;
  const ControlState& ctl = control();
  const bool polar = ctl.coord_system == kCoordPolar;
  const std::string x_title =
      blank_pad(polar ? "DISTANCE  [Degr]" : "DISTANCE  [mm]", eval_diagrams::kText);
  // Read before the start block, which sets the stored flag to 1; read after it, a first call with
  // start nonzero would miss the reset below.
  const bool first_call = s.first_call == 0;
  if (start != 0) {
    for (int k = 1; k <= kPlotSlots; ++k) {
      const auto u = static_cast<std::size_t>(k);
      s.texts[u][2] = x_title;
      s.unit_flag[u] = polar ? 1 : 0;
      if (polar) s.smoothing[u] = {0, 0};
    }
    s.plot_count = s.current_slot = s.line_count = 0;
    s.first_call = 1;
  }
  if (plots.settings.reset != 0 || first_call) {
    s.plot_count = s.current_slot = s.line_count = 0;
    s.line_points.fill(0);
    s.line_defined.fill(0);
    s.shown_number.fill(0);
    for (auto& h : s.harm) h = {0, 0};
    s.x_title_default = x_title;
    for (int q = 1; q <= 14; ++q) {
      const auto u = static_cast<std::size_t>(q);
      s.y_titles[u] =
          eval_y_title(q, field_problem_type(ctl), ctl.coord_system, harmonic_field_freq(ctl));
      s.unit_texts[u] = std::string(eval_unit_text(q, field_problem_type(ctl), ctl.coord_system));
    }
    grf::view().axis_flag = 1;
    s.redraw = 0;
    s.last_size = plots.settings.size;
    // Saved before scratch drawing is switched off, since leave_eval_plots hands this value back.
    s.scratch_was_open = grf::get_scratch_flag();
    grf::scratch_segment(0);
    s.redraw_all = 1;
    // leave_eval_plots returns to this view, and shrunk_model_viewport derives the small layout
    // from the viewport.
    grf::g_get_window(s.model_window[0], s.model_window[1], s.model_window[2], s.model_window[3]);
    grf::g_get_viewport(s.model_viewport[0], s.model_viewport[1], s.model_viewport[2],
                        s.model_viewport[3]);
    s.slot_start.fill(0);
    s.line_start.fill(0);
    s.current_start = 0;
    s.written = 1;
    plots.settings.cutmod = 1;
    // The request is used up here, or the next call would empty the store again.
    plots.settings.reset = 0;
    s.first_call = 1;
  }
  first_out = s.first_call;
  redraw_out = s.redraw_all;
}

}  // namespace quelm::calc
