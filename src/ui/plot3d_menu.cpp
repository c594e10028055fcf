#include "ui/plot3d_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "calc/eval/result_file_header.h"
#include "calc/fieldplot/edge_jumps.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/fieldplot/horizon_plot.h"
#include "calc/fieldplot/plot3d_grid.h"
#include "calc/fieldplot/plot3d_view.h"
#include "cmsk/builtin_masks.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/draw/coord_axes.h"
#include "model/draw/hardcopy.h"
#include "model/draw/locate_window.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/graphics_param.h"

namespace quelm::ui {

namespace plot3d_menu {
namespace {

constexpr std::string_view kMask = "MFPLOT3D";
constexpr std::string_view kEvalMask = "MFEVAL";
constexpr std::string_view kItems = "NWPLOTDES   ROTATEMANSCLCOLOR DRAWPLGRAPH OUTPUTQUIT  ";
constexpr int kItemCount = 9;
enum Item { kNewPlot = 1, kPlotMode, kViewpoint, kManualScale, kColour, kDraw, kGraphics,
            kHardcopy, kReturn };
constexpr int kHighlightWidth = 16;
constexpr int kHighlightAttr = 5;
constexpr int kMessageRow = 23;
constexpr int kMessageAttr = 5;

constexpr std::string_view kDesignChoices = " Surface only    Surface + model";
constexpr int kDesignWidth = 16;
constexpr int kSurfaceAndModel = 2;
constexpr int kColourWidth = 11;
constexpr std::string_view kColourChoices =
    " Red       "
    " Green     "
    " Yellow    "
    " Blue      "
    " Magenta   "
    " Cyan      "
    " White     "
    " Black     "
    " Dark blue "
    " Dark red  "
    " Lime      "
    " Orange    "
    " Pure blue "
    " Violet    "
    " Sky blue  "
    " Light grey";

constexpr std::string_view kSaveQuestion = " Save data to file? ( Yes/No )";
constexpr int kYes = 2;  // the second answer (the first is No)

std::string quantity_choices() {
  std::string s;
  for (int q = 1; q <= calc::kPlot3dQuantityCount; ++q) s += calc::plot3d_quantity_text(q);
  return s;
}

class Menu {
 public:
  explicit Menu(int& quantity) : quantity_(quantity) {
    grf::g_get_window(window_[0], window_[1], window_[2], window_[3]);
    grf::g_get_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    msk::get_mask_on_screen(caller_mask_, caller_placement_);
  }

  void run() {
    model::redraw_pictures();
    axes();
    msk::open_mask(kMask, 0);
    int item = kNewPlot;
    std::vector<int> table;
    for (;;) {
      msk::open_mask(kMask, 0);
      msk::mskmenu_display(kItemCount, kItems, table);
      int term = 0;
      msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
      switch (item) {
        case kPlotMode: plot_mode(); break;
        case kViewpoint: edit_view(); break;
        case kManualScale:
          edit_scale();
          s_ = a_ * s0_;
          break;
        case kColour: edit_colours(); break;
        case kDraw: draw(); break;
        case kGraphics:
          fem_graf_param();
          grf::g_get_window(window_[0], window_[1], window_[2], window_[3]);
          break;
        case kHardcopy:
          hardcopy_ = true;
          draw();
          break;
        case kReturn: leave(); return;
        default: new_plot(); break;
      }
    }
  }

 private:
  struct Region {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  };

  static bool edge_quantity(int q) { return q > calc::kPlot3dGridQuantities; }

  void axes() { model::draw_coord_axes(grf::fill_colour(1), 0, 0); }

  // --- The items -----------------------------------------------------------------------

  void new_plot() {
    model::redraw_pictures();
    int q = std::clamp(quantity_, 1, calc::kPlot3dQuantityCount);
    show_quantity(q);
    choice("QUANT", msk::kEditInput, quantity_choices(), calc::kPlot3dQuantityTextLength, q);
    quantity_ = q;

    Region r;
    grf::g_close_segment();
    int key = 0;
    model::locate_window(r.x1, r.y1, r.x2, r.y2, key);
    grf::g_close_segment();
    grf::g_create_segment("SCRATCH");
    if (key == model::kKeyEndPicking) return;
    msk::open_mask(kMask, 0);

    float s0 = s0_;
    if (!edge_quantity(q)) {
      if (!grid_values(q, r, s0)) return;
    } else if (!edge_values(q, r, s0)) {
      return;
    }
    region_ = r;
    plot_quantity_ = q;
    s0_ = s0;

    int design = design_;
    choice("DESIGN", edge_quantity(q) ? msk::kEditShow : msk::kEditInput, kDesignChoices,
           kDesignWidth, design);
    if (!edge_quantity(q)) design_ = design;
    edit_view();
    edit_scale();
    s_ = a_ * s0_;
    defined_ = true;
    edit_colours();
    draw();
  }

  // The grid quantities: the counts, the file, the values and the automatic scale; false when
  // the plot cannot be made.
  bool grid_values(int q, const Region& r, float& s0) {
    int ni = ni_, nj = nj_;
    integer("NUMELX", msk::kEditShow, ni);
    integer("NUMELY", msk::kEditShow, nj);
    do {
      integer("NUMELX", msk::kEditInput, ni);
      integer("NUMELY", msk::kEditInput, nj);
    } while (!count_accepted(ni) || !count_accepted(nj));

    int answer = kYes;
    choice_dialog(kSaveQuestion, 1, answer);
    int unit = 0;
    if (answer == kYes) {
      int flag = 1;
      std::string comment;
      const bool ac = harmonic_field_freq(control()) != 0.0f;
      calc::open_file_data(unit, flag, comment, 0, calc::kPlot3dGridExtension,
                           calc::plot3d_file_title(control().coord_system, ac));
      if (flag != 0) return false;
    }
    write_mess_at(kMessageRow, 1, -79, " ");
    write_mess_at(kMessageRow, 1, kMessageAttr, " Calculating Quantities ");
    std::vector<float> grid(calc::field_plots().plot3d_grid.size(), 0.0f);
    int error = 0;
    calc::get_3values(grid, ni, nj, r.x1, r.y1, r.x2, r.y2, q, error, unit);
    write_mess_at(kMessageRow, 1, -79, " ");
    if (unit > 0) io::file_close_keep(unit);
    if (error != 0) return false;
    calc::field_plots().plot3d_grid = std::move(grid);
    ni_ = ni;
    nj_ = nj;

    const float ww = window_[1] - window_[0], wh = window_[3] - window_[2];
    if (r.x2 - r.x1 < 0.01f * ww || r.y2 - r.y1 < 0.01f * wh) write_mess(" Window to small ");
    calc::plot3d_extent(r.x1, r.y1, r.x2, r.y2, ww, wh, w_, h_);
    calc::plot3d_grid_minmax(ni_, nj_, calc::field_plots().plot3d_grid, zmin_, zmax_);
    show_range();
    calc::plot3d_auto_scale(zmin_, zmax_, s0, o_);
    return true;
  }

  // The edge quantities: the list of jumps and the needle scale; false when the list is empty.
  bool edge_values(int q, const Region& r, float& s0) {
    calc::EdgePoints points;
    calc::plot3d_edge_values(points, r.x1, r.y1, r.x2, r.y2, q);
    if (points.value.empty()) return false;
    calc::field_plots().plot3d_points = std::move(points);
    zmin_ = 1.0e20f;
    zmax_ = -1.0e20f;
    for (float v : calc::field_plots().plot3d_points.value) {
      zmin_ = std::min(zmin_, v);
      zmax_ = std::max(zmax_, v);
    }
    const float top = std::max(std::fabs(zmin_), std::fabs(zmax_));
    s0 = top < 1.0e-14f ? 0.0f : 0.5f * (r.y2 - r.y1) / top;
    show_range();
    return true;
  }

  static bool count_accepted(int n) { return n >= kPlot3dMinPoints && n <= kPlot3dMaxPoints; }

  void plot_mode() {
    const bool edge = edge_quantity(plot_quantity_);
    int design = design_;
    choice("DESIGN", msk::kEditShow, kDesignChoices, kDesignWidth, design);
    if (edge) return;
    choice("DESIGN", msk::kEditInput, kDesignChoices, kDesignWidth, design);
    design_ = design;
  }

  void edit_view() {
    real("PHI", msk::kEditShow, phi_);
    real("THETA", msk::kEditShow, theta_);
    real("PHI", msk::kEditInput, phi_);
    real("THETA", msk::kEditInput, theta_);
  }

  void edit_scale() {
    real("ZSCALE", msk::kEditShow, a_);
    real("OFFSET", msk::kEditShow, o_);
    real("ZSCALE", msk::kEditInput, a_);
    real("OFFSET", msk::kEditInput, o_);
  }

  void edit_colours() {
    calc::Plot3dColours& colours = calc::field_plots().plot3d_colours;
    std::int32_t& upper_setting = grf::colour_var(grf::kColour3d);
    std::int32_t& under_setting = grf::colour_var(grf::kColour3dB);
    colours.upper = 1;
    colours.under = under_setting;
    int upper = 1, under = under_setting;
    choice("UPCOL", msk::kEditShow, kColourChoices, kColourWidth, upper);
    choice("DOCOL", msk::kEditShow, kColourChoices, kColourWidth, under);
    choice("UPCOL", msk::kEditInput, kColourChoices, kColourWidth, upper);
    choice("DOCOL", msk::kEditInput, kColourChoices, kColourWidth, under);
    upper_setting = upper;
    under_setting = under;
    colours.upper = upper;
    colours.under = under;
    grf::view().last_line_colour = upper;
  }

  void draw() {
    msk::open_mask(kMask, 0);
    if (!defined_) {
      write_mess(" Define plot first!");
      return;
    }
    model::redraw_pictures();
    float phi = phi_, theta = theta_;
    const float phi_rad = deg_to_rad_f(phi_), theta_rad = deg_to_rad_f(theta_);

    const float vx0 = viewport_[0], vw = viewport_[1] - viewport_[0];
    const float vy0 = viewport_[2], vh = viewport_[3] - viewport_[2];
    const Region& r = region_;
    const float dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    const float d = std::sqrt(dx * dx + dy * dy);
    const bool edge = edge_quantity(plot_quantity_);
    const float share = edge ? 0.9f : 0.5f;
    const float tw = dx * share * vw / d, th = dy * share * vh / d;
    const float cx = edge ? 0.1f * vw : vx0 + 0.27f * vw;
    const float cy = edge ? 0.0f : vy0 + 0.27f * vh;
    const calc::Plot3dColours& colours = calc::field_plots().plot3d_colours;
    if (!edge) {
      grf::g_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
      grf::g_clear_screen();
      calc::horizont_alg(s_, o_, 0.48f * w_, 0.48f * h_, ni_, nj_, calc::field_plots().plot3d_grid,
                         phi, theta, plot_quantity_, colours);
      grf::g_viewport(cx + 0.5f * tw, cx + 1.5f * tw, cy - 0.5f * th, cy + 0.5f * th);
      if (design_ == kSurfaceAndModel) calc::draw_region3d(phi_rad, theta_rad, r.x1, r.x2, r.y1, r.y2);
    } else {
      grf::g_viewport(cx - 0.5f * tw, cx + 0.5f * tw, cy - 0.5f * th, cy + 0.5f * th);
      calc::draw_region3d(phi_rad, theta_rad, r.x1, r.x2, r.y1, r.y2);
      const calc::EdgePoints& p = calc::field_plots().plot3d_points;
      calc::draw_needles3d(p.x, p.y, p.value, static_cast<int>(p.value.size()), phi_rad, theta_rad,
                           {0.5f * (r.x1 + r.x2), 0.5f * (r.y1 + r.y2), 0.0f}, s0_, colours.upper,
                           colours.under);
      grf::g_flush();
    }
    grf::g_flush();
    grf::g_window(window_[0], window_[1], window_[2], window_[3]);
    grf::g_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    axes();
    if (hardcopy_) model::hardcopy_menu();
  }

  void leave() {
    grf::view().axis_flag = 1;
    model::redraw_pictures();
    axes();
    // The mask that was shown before the plot comes back (the evaluation menu when the plot
    // was asked there); without one, the evaluation mask where it is part of the program.
    if (!caller_mask_.empty())
      msk::open_mask(caller_mask_, caller_placement_);
    else if (cmsk::builtin_mask_exists(kEvalMask))
      msk::open_mask(kEvalMask, 0);
  }

  // --- The fields ----------------------------------------------------------------------

  void show_quantity(int q) {
    choice("QUANT", msk::kEditShow, quantity_choices(), calc::kPlot3dQuantityTextLength, q);
  }

  void show_range() {
    real("ZMAX", msk::kEditShow, zmax_);
    real("ZMIN", msk::kEditShow, zmin_);
  }

  static void choice(std::string_view name, int mode, std::string_view alternatives, int width,
                     int& value) {
    int term = 0, status = 0;
    msk::mskchoice(name, mode, alternatives, width, 0, value, term, status);
  }
  static void integer(std::string_view name, int mode, int& value) {
    int term = 0, status = 0;
    msk::mskint(name, mode, value, 0, term, status);
  }
  static void real(std::string_view name, int mode, float& value) {
    int term = 0, status = 0;
    msk::mskreal(name, mode, value, 0, term, status);
  }

  int& quantity_;
  int plot_quantity_ = 0;
  Region region_;
  int ni_ = 20, nj_ = 20;
  int design_ = kSurfaceAndModel;
  float phi_ = -60.0f, theta_ = 45.0f;
  float a_ = 1.0f, o_ = 0.0f;
  float s0_ = 0.0f, s_ = 0.0f;
  float zmin_ = 0.0f, zmax_ = 0.0f;
  float w_ = 0.0f, h_ = 0.0f;
  bool defined_ = false;
  bool hardcopy_ = false;
  grf::Window window_{}, viewport_{};
  std::string caller_mask_;
  int caller_placement_ = 0;
};

}  // namespace
}  // namespace plot3d_menu

void fem_plot3d(int& quantity) {
  plot3d_menu::Menu menu(quantity);
  menu.run();
}

}  // namespace quelm::ui
