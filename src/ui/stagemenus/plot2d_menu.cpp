/*
 * Evaluates the model along lines the user picks and shows the results as plots. fem_eval wraps
 * one visit: it puts the work value into the plot store, runs Menu and takes the value back. Menu
 * sets up the view, then alternates between asking for an item and carrying it out; a plot goes
 * from the line through its evaluation to the value ranges and the spectrum. Settings, stored
 * plots and the current slot lie in calc::eval_plots(), which these steps share, while the points
 * belong to the caller.
 */
#include "ui/stagemenus/plot2d_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_plot_2d.h"
#include "calc/eval/eval_plot_file.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/fieldplot/eval_diagrams.h"
#include "calc/fieldplot/eval_pictures.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/diagram/amplitude_spectrum.h"
#include "model/draw/locator.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/graphics_param.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/plot_layout_masks.h"

namespace quelm::ui {

namespace plot2d_menu_detail {

constexpr std::string_view kEvalMask = "MFEVAL";
constexpr int kHighlightWidth = 17;
constexpr int kHighlightAttr = 5;
constexpr int kFreePoint = 3;  // locator mode: a free point, no snapping
constexpr int kWhite = 7;
constexpr int kMessageRow = 24;
constexpr int kMessageWidth = 80;
constexpr std::size_t kTitleLength = 60;
constexpr std::size_t kText = 40;
constexpr std::size_t kSpectrumText = 80;
constexpr int kSpectrumSize = 1000;
constexpr float kArcTolerancePct = 1.0f;
constexpr int kPathColour = 0;  // the polyline colour
constexpr int kEndWithoutClosing = 1;

calc::EvalPlots& plots() { return calc::eval_plots(); }

// The line picked point by point until the full stop; returns the number of points.
int pick_path(std::span<float> xs, std::span<float> ys) {
  int n = 0, key = 0;
  const bool large = plots().settings.size == calc::kPlotLarge;
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int status = 0;
    model::locate_rph(kFreePoint, x, y, key, r, phi, status);
    grf::g_close_segment();
    // n is 0 until the first point has been taken, so these lines are drawn before the new line
    // starts and not between its points.
    if (n == 0 && large) calc::draw_eval_lines();
    const int from_main_view = status == model::kLocStatusInset ? 0 : 1;
    add_polyline_pnt(n, x, y, xs, ys, from_main_view, key, kEndWithoutClosing, kPathColour,
                     kArcTolerancePct);
    // Tested last, so that add_polyline_pnt sees the end key too, together with the rule for
    // ending without closing.
    if (key == kKeyEnd) return n;
  }
}

// Holds views of the caller's point arrays and a reference to the caller's count, so these must
// outlive it, and a picked line is still there after the visit.
class Menu {
 public:
  Menu(std::span<float> xs, std::span<float> ys, int& npts) : xs_(xs), ys_(ys), npts_(npts) {}

  // The outer loop prepares the store, the middle one carries out items, and the inner one stays
  // with the menu while Set is chosen. Hardcopy goes back to the outer loop; an item without a
  // case of its own ends the visit.
  void run() {
    enter();
    int item = kPlot2dSet;
    for (;;) {
      // The top of the loop: the store emptied while nothing has been laid out yet, and on a
      // pending reset request.
      int first = 0, plots_drawn = 0;
      calc::init_eval_plots(first_entry_, first, plots_drawn);
      polyline_mode_ = plots().settings.cutmod;
      if (plots().settings.size == calc::kPlotLarge) grf::view().inset_open = 0;
      bool restart = false;
      while (!restart) {
        show_layout();
        for (;;) {
          plot2d_menu(item);
          // A number outside the list counts as Set and opens the layout page; in the switch it
          // would reach the default case and end the visit.
          if (item != kPlot2dSet && (item < kPlot2dSet || item > kPlot2dMenuCount)) item = kPlot2dSet;
          if (item != kPlot2dSet) break;
          calc::Plot2dSettings& m = plots().settings;
          edit_plot_layout(polyline_mode_, m.nharm1, m.nharm2);
          item = kPlot2dNew;
          m.reset = 0;
        }
        switch (item) {
          case kPlot2dNew:
            plot(1);
            break;
          // The choice travels on in the store's current_slot, which ask_plot_number sets; the
          // local only receives a copy.
          case kPlot2dReplace: {
            int number = 0;
            ask_plot_number(number);
            plot(0);
            break;
          }
          case kPlot2dGraphics:
            grf::g_close_segment();
            grf::g_create_segment("SCRATCH");
            fem_graf_param();
            write_mess_at(kMessageRow, 1, -kMessageWidth, "");
            break;
          case kPlot2dHardcopy:
            calc::show_eval_plots();
            calc::restore_eval_pictures();
            restart = true;
            break;
          case kPlot2dWrite:
            calc::write_plot_data();
            break;
          default:
            leave();
            return;
        }
      }
    }
  }

 private:
  // The old background is saved before white replaces it, for leave() to put back, and the title
  // is set before the pictures are redrawn.
  void enter() {
    grf::ViewState& v = grf::view();
    // A new or newly loaded model since the last visit: the store and the titles start afresh.
    if (v.eval_first_entry != 0) {
      plots().settings.reset = 1;
      v.eval_first_entry = 0;
    }
    plots().settings.cutmod = 1;
    spectrum_.assign(kSpectrumSize, 0.0f);
    harmonics_ = 0;
    plots().store.current_slot = 0;
    v.inset_open = 1;
    saved_background_ = v.background_colour;
    v.background_colour = kWhite;
    model::windings().action_title = blank_pad("2D-Plots", kTitleLength);
    model::redraw_pictures();
    model::draw_model();
    grf::scratch_segment(1);
    init_plot_titles();
  }

  void leave() {
    grf::ViewState& v = grf::view();
    v.inset_open = 0;
    model::windings().action_title = std::string(kTitleLength, ' ');
    v.background_colour = saved_background_;
    calc::leave_eval_plots();
    msk::open_mask(kEvalMask, 0);
  }

  void show_layout() {
    const calc::Plot2dSettings& m = plots().settings;
    show_plot_layout(polyline_mode_, m.nharm1, m.nharm2);
    grf::view().inset_open = m.size == calc::kPlotLarge ? 0 : 1;
  }

  // New plot (1) or Replace plot (0): the line, its evaluation, the ranges and the spectrum.
  void plot(int new_plot) {
    calc::refresh_eval_pictures(new_plot, first_entry_);
    grf::scratch_segment(1);
    grf::g_close_segment();
    grf::g_create_segment("SCRATCH");
    // Only mode 1 asks for points. Other modes go on with the points and count left by an earlier
    // pick or by the caller; fewer than 2 make no line, and the step ends before the evaluation.
    if (polyline_mode_ == 1) npts_ = pick_path(xs_, ys_);
    if (npts_ < 2) return;
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f, ynorm = 0.0f;
    // The evaluation gets a copy of the count, so npts_ stays the number of points in the arrays
    // for the next plot of the same line.
    int n = npts_;
    calc::eval_plot_2d(new_plot, n, xs_.first(static_cast<std::size_t>(npts_)),
                       ys_.first(static_cast<std::size_t>(npts_)), xmin, xmax, ymin, ymax, ynorm,
                       spectrum_, harmonics_);
    calc::Plot2dSettings& m = plots().settings;
    show_plot_range(xmin, xmax, ymin, ymax, ynorm, polyline_mode_, m.nharm1, m.nharm2);
    spectrum();
  }

  void spectrum() {
    calc::EvalPlotStore& s = plots().store;
    // Limited before it serves as an index into the texts; 0 is the value enter() sets while no
    // slot is chosen.
    const auto slot = static_cast<std::size_t>(std::clamp(s.current_slot, 0, calc::kPlotSlots));
    const std::string title = blank_pad(blank_pad(s.texts[slot][0], kText), kSpectrumText);
    const std::string heading = blank_pad(blank_pad(s.texts[slot][3], kText), kSpectrumText);
    const std::string model_name =
        blank_pad(blank_pad(first_chars(grf::view().model_title, kText), kText), kSpectrumText);
    model::draw_spec(spectrum_, harmonics_, title, heading, 1, model_name, 0, 1);
    if (harmonics_ < 1) return;
    // The spectrum took the window: the model and the plots again.
    grf::g_clear_screen();
    grf::scratch_segment(1);
    model::draw_view_frame(1);
    grf::g_close_segment();
    const int size = plots().settings.size;
    // Small plots are redrawn together, with their lines; of the large ones only the current plot
    // is.
    if (size == calc::kPlotSmall) {
      calc::draw_eval_lines();
      for (int k = 1; k <= std::min(s.plot_count, calc::kPlotSlots); ++k) {
        grf::g_close_segment();
        calc::draw_eval_plot(k, calc::kPlotSmall, 0);
      }
    } else if (s.current_slot >= 1) {
      grf::g_close_segment();
      calc::draw_eval_plot(s.current_slot, calc::kPlotLarge, 0);
    }
    s.redraw_all = 1;
  }

  std::span<float> xs_, ys_;
  int& npts_;
  int polyline_mode_ = 1;
  int first_entry_ = 1;
  std::vector<float> spectrum_;
  int harmonics_ = 0;
  int saved_background_ = kWhite;
};

}  // namespace plot2d_menu_detail

// `item` goes both ways: in with the item to start on, out with the choice. The mask is opened on
// each call, so the menu does not rely on what the last action left on the screen.
void plot2d_menu(int& item) {
  open_plot_mask();
  std::vector<int> table;
  msk::mskmenu_display(kPlot2dMenuCount, kPlot2dMenuItems, table);
  int term = 0;
  msk::mskmenu(kPlot2dMenuCount, kPlot2dMenuItems, table, plot2d_menu_detail::kHighlightWidth,
               plot2d_menu_detail::kHighlightAttr, item, term);
}

// Proposes the current slot, but at least 1, and limits the entry to 1 up to kPlotSlots: with slot
// 0 the page offers 1, and an entry of 0 also becomes 1.
void ask_plot_number(int& plot_number) {
  open_plot_mask();
  calc::EvalPlotStore& s = calc::eval_plots().store;
  msk::FormValues v;
  v.ints.assign(1, std::max(s.current_slot, 1));
  v.reals.assign(1, 0.0f);
  v.texts.assign(1, std::string());
  v.chars.assign(1, ' ');
  constexpr std::string_view names = "PLOTNR";
  std::vector<int> table;
  msk::mskmenu_display(1, names, table);
  int status = 0, term = 0;
  msk::mskanz(1, names, table, 0, v, status);
  msk::mskmut(1, names, table, 0, 0, v, term);
  msk::mskanz(1, names, table, 0, v, status);
  s.current_slot = std::clamp(v.ints[0], 1, calc::kPlotSlots);
  plot_number = s.current_slot;
}

void fem_eval(std::span<float> xs, std::span<float> ys, int& npts, int& work_value) {
  // In an unattended run nobody can pick or choose, so the points, their count and the work value
  // stay as they were.
  if (unattended_run()) return;
  calc::eval_plots().store.stage_value = work_value;
  plot2d_menu_detail::Menu menu(xs, ys, npts);
  menu.run();
  work_value = calc::eval_plots().store.stage_value;
}

}  // namespace quelm::ui
