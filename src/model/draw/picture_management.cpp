#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_metafile.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"
#include "model/draw/coord_axes.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/winding_drawing.h"

namespace quelm::model {

namespace {

// The segments of transient drawings, deleted at every fresh start: markers and other scratch
// drawing, colour gradations, convergence plots, harmonic plots, diagrams of the main routine,
// and the axes symbol with the label block, which the fresh start draws again.
constexpr std::array<std::string_view, 6> kTransientSegments = {
    "SCRATCH", "COLGRAD", "CONVPLOT", "FOURPLOT", "PLOT_2D", kAxesSegment};
// Segments that always follow the current view, never frozen.
constexpr std::array<std::string_view, 3> kUnfrozenSegments = {"PLOT2D", "PLOT3D", "CONVPLOT"};
constexpr int kDirectoryRoom = 50;
constexpr int kSegmentKind = 2;          // the views of a segment (not of a picture)
constexpr double kMaxGridDots = 1000.0;  // in a row or a column
constexpr double kMaxGridIndex = 1e9;
constexpr float kInsetFraction = 5.0f;   // the inset patch: a fifth of the window
constexpr float kInsetZoom = 60.0f;      // it shows +- 1/60 of the window about its point
constexpr int kWhite = 7, kBlack = 8;

// The segment names of the current picture in drawing order.
std::vector<std::string> segment_names() {
  std::vector<std::string> names(kDirectoryRoom);
  int count = kDirectoryRoom;
  grf::g_picture_directory(count, names, grf::kNameLength);
  names.resize(static_cast<std::size_t>(std::max(count, 0)));
  return names;
}

void set_segment_view(std::string_view name, bool own, const grf::Window& window,
                      const grf::Window& viewport) {
  grf::g_viewport_attr(kSegmentKind, name, own, viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window_attr(kSegmentKind, name, own, window[0], window[1], window[2], window[3]);
}

// The grid's colour: one that stands out on the background.
int grid_colour(int background) {
  if (background == grf::fill_colour(3)) return grf::fill_colour(1);
  if (background == grf::fill_colour(kWhite)) return grf::fill_colour(kBlack);
  if (background != grf::fill_colour(6) && background < 15) return grf::fill_colour(3);
  return grf::fill_colour(1);
}

// Fills the rectangle xmin, xmax, ymin, ymax in the background colour with clipping on; the
// edge is drawn in the current colour unless `no_edge` is set.
void paint_background(const grf::Window& r, int no_edge) {
  const int background = grf::view().background_colour;
  const bool clipping = grf::grf_state().clipping;
  grf::g_polygattr(no_edge, 1, grf::fill_colour(background), grf::fill_pattern(background));
  grf::g_clipp(true);
  const std::array<float, 4> xs{r[0], r[1], r[1], r[0]}, ys{r[2], r[2], r[3], r[3]};
  grf::g_fill_polygone(xs.data(), ys.data(), 4);
  grf::g_flush();
  grf::g_clipp(clipping);
}

// Drawing into the inset view: the scratch segment out of the way, window, viewport, pen and
// colour remembered and given back at the end, the pen moved back to where it was.
class InsetDrawing {
 public:
  InsetDrawing() {
    grf::g_get_window(window_[0], window_[1], window_[2], window_[3]);
    grf::g_get_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    grf::g_get_position(pen_x_, pen_y_);
    grf::g_get_color(colour_);
  }
  ~InsetDrawing() {
    grf::g_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    grf::g_window(window_[0], window_[1], window_[2], window_[3]);
    grf::g_color(colour_);
    grf::g_move(pen_x_, pen_y_);
  }
  InsetDrawing(const InsetDrawing&) = delete;
  InsetDrawing& operator=(const InsetDrawing&) = delete;

  // The lower right fifth of the viewport, showing the inset's part of the model.
  void enter() const {
    const grf::Window& v = viewport_;
    grf::g_viewport(v[1] - (v[1] - v[0]) / kInsetFraction, v[1], v[2],
                    v[2] + (v[3] - v[2]) / kInsetFraction);
    const grf::Window& w = grf::view().draw_param.overview_prev;
    grf::g_window(w[0], w[1], w[2], w[3]);
  }

 private:
  grf::ScratchSegmentPause pause_;
  grf::Window window_{}, viewport_{};
  float pen_x_ = 0.0f, pen_y_ = 0.0f;
  int colour_ = 0;
};

bool inset_shown() {
  const grf::ViewState& v = grf::view();
  return v.graphics_on != 0 && v.draw_param.overview_flag != 0;
}

// The fresh start without the axes; false when graphics are off or no window is open.
bool fresh_start() {
  const grf::ViewState& v = grf::view();
  if (v.graphics_on == 0 || v.window_open == 0) return false;
  const int scratch = grf::get_scratch_flag();
  grf::scratch_segment(0);  // closes whatever segment is open
  grf::g_clear_screen();
  if (grf::grf_state().picture_current) {
    for (const std::string& name : segment_names()) grf::g_set_visibility(name, false);
    grf::g_reset_order();
    for (std::string_view name : kTransientSegments)
      if (grf::seg_index(name) != -2) grf::g_delete_segment(name);
    grf::scratch_segment(scratch);
  }
  close_inset_view();
  grf::view().axes_symbol_covered = 0;  // the diagrams over the symbol's place are gone
  if (v.draw_param.grid_flag != 0) draw_grid();
  return true;
}

}  // namespace

void init_graphics_window() {
  grf::ViewState& v = grf::view();
  v.colour_table = grf::kStartColourTable;
  v.pattern_table = grf::kStartPatternTable;
  io::remove_work_files();
  float aspect = grf::kSwitchedOffAspect;
  grf::g_open_window(aspect);
  v.draw_param.window_aspect = aspect;
  grf::GrfState& g = grf::grf_state();
  g.zoom_window = grf::frame_aspect(v.draw_param.prev_window);
  grf::scratch_segment(0);
  v.draw_param.overview_flag = 0;
  grf::FluxLineParam& lines = *state().grf.flux_lines;
  lines.num_flines = 20;
  lines.line_density = 1;
  const grf::Window& w = g.zoom_window;
  grf::g_window(w[0], w[1], w[2], w[3]);
  grf::g_viewport(-1.0f, 2.0f * aspect - 1.0f, -1.0f, 1.0f);
  grf::g_background_color(grf::fill_colour(v.background_colour));
  v.window_open = 1;
  v.axis_flag = 1;
}

void redraw_pictures() {
  if (fresh_start()) draw_coord_axes(grf::fill_colour(1), 0, 0);
}

void redraw_pictures_plain() { fresh_start(); }

void draw_grid() {
  const grf::ViewState& v = grf::view();
  if (v.graphics_on == 0) return;
  const grf::ScratchSegmentPause pause;
  const double s = v.draw_param.grid_spacing;
  const grf::Window& w = grf::grf_state().zoom_window;
  const double i0 = std::trunc(w[0] / s), i1 = std::trunc(w[1] / s);
  const double j0 = std::trunc(w[2] / s), j1 = std::trunc(w[3] / s);
  // Multiples that an int holds (NaN fails too), at most kMaxGridDots of them per axis.
  auto countable = [](double lo, double hi) {
    return std::fabs(lo) < kMaxGridIndex && std::fabs(hi) < kMaxGridIndex && hi - lo < kMaxGridDots;
  };
  if (s > 0.0 && countable(i0, i1) && countable(j0, j1)) {
    grf::g_color(grid_colour(v.background_colour));
    grf::g_marker_symbol(grf::kMarkerDot);
    for (auto i = static_cast<int>(i0); i <= static_cast<int>(i1); ++i) {
      for (auto j = static_cast<int>(j0); j <= static_cast<int>(j1); ++j) {
        const auto x = static_cast<float>(i * s), y = static_cast<float>(j * s);
        if (i != 0 || j != 0) {
          grf::g_marker(x, y);
          continue;
        }
        grf::g_marker_symbol(grf::kMarkerCircle);
        grf::g_marker(x, y);
        grf::g_marker_symbol(grf::kMarkerDot);
      }
    }
  }
  grf::g_flush();
}

void save_rest_views(int mode) {
  if ((mode != 0 && mode != 1) || !grf::grf_state().picture_current) return;
  const std::vector<std::string> names = segment_names();
  grf::Window window{}, viewport{};
  if (mode == 0) {
    grf::g_get_window(window[0], window[1], window[2], window[3]);
    grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }
  for (const std::string& name : names) set_segment_view(name, mode == 0, window, viewport);
  if (mode != 0) return;
  for (std::string_view name : kUnfrozenSegments)
    if (grf::seg_index(name) != -2) set_segment_view(name, false, {}, {});
}

void open_inset_view(float x, float y) {
  if (grf::view().graphics_on == 0) return;
  close_inset_view();
  grf::DrawParam& d = grf::view().draw_param;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float w = xmax - xmin, h = ymax - ymin;
  d.overview_window = {xmax - w / kInsetFraction, xmax, ymin, ymin + h / kInsetFraction};
  d.overview_prev = {x - w / kInsetZoom, x + w / kInsetZoom, y - h / kInsetZoom,
                     y + h / kInsetZoom};
  d.overview_flag = 1;
  draw_overview();
}

void close_inset_view() {
  grf::ViewState& v = grf::view();
  if (v.draw_param.overview_flag == 0) return;
  v.draw_param.overview_flag = 0;
  if (v.graphics_on == 0) return;
  const grf::ScratchSegmentPause pause;
  const grf::Window& a = v.draw_param.overview_window;
  const float w = a[1] - a[0], h = a[3] - a[2];
  int colour = 0;
  grf::g_get_color(colour);
  grf::g_color(grf::fill_colour(v.background_colour));
  paint_background({a[0] - 0.035f * w, a[1] + 0.025f * w, a[2] - 0.015f * h, a[3] + 0.015f * h}, 1);
  grf::g_color(colour);  // the caller's drawing goes on in its own colour
}

void draw_view_frame(int clear) {
  const grf::ScratchSegmentPause pause;
  if (clear != 0) {
    grf::g_clear_screen();
    // The axes of the old window would be replayed where that window had them: the symbol
    // and the label block are drawn afresh into their segment.
    grf::g_close_segment();
    if (grf::grf_state().picture_current && grf::seg_index(kAxesSegment) != -2)
      grf::g_delete_segment(kAxesSegment);
    draw_coord_axes(grf::fill_colour(1), 0, 0);
  }
  grf::g_close_segment();
  const grf::GrfState& g = grf::grf_state();
  const grf::Window window = g.window, viewport = g.viewport;
  if (g.picture_current) grf::g_draw_picture(0);
  draw_overview();
  grf::g_window(window[0], window[1], window[2], window[3]);
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void draw_overview() {
  if (!inset_shown()) return;
  const InsetDrawing inset;
  const grf::Window& a = grf::view().draw_param.overview_window;
  const float dw = 0.01f * (a[1] - a[0]), dh = 0.01f * (a[3] - a[2]);
  grf::g_color(grf::inset_frame_colour());
  paint_background({a[0] - dw, a[1] + dw, a[2] - dh, a[3] + dh}, 0);
  inset.enter();
  grf::g_close_segment();
  if (grf::grf_state().picture_current) grf::g_draw_picture(0);
}

void mark_overview(float x, float y) {
  if (!inset_shown()) return;
  const InsetDrawing inset;
  inset.enter();
  grf::g_marker(x, y);
}

void refresh_inset_view() {
  const grf::DrawParam& d = grf::view().draw_param;
  if (d.overview_flag == 0) return;
  const grf::Window& shown = d.overview_prev;
  const float x = 0.5f * (shown[0] + shown[1]), y = 0.5f * (shown[2] + shown[3]);
  close_inset_view();
  open_inset_view(x, y);
}

void show_model(int mode) {
  grf::ViewState& v = grf::view();
  if (v.graphics_on == 0) return;
  redraw_pictures();
  if (v.model_shown != 0) return;
  draw_model();
  draw_all_se(mode);
  v.model_shown = 1;
}

void grf_reset_marker() {}

}  // namespace quelm::model
