// The four-slot pages of the PM machine result diagrams and their hardcopy question.
#include "calc/pmchar/result_pages.h"

#include <algorithm>
#include <array>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/runs/multi_wdg_tab.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/diagram/amplitude_spectrum.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_annotations.h"
#include "model/diagram/curve_plot_steps.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"

namespace quelm::calc {

namespace {

// Taken by result_page_plot when a curve asks for dots, together with point_mode 1.
constexpr int kDotMarker = 1;
constexpr int kWhiteColour = 7, kBlackColour = 8;
constexpr float kPageStampX = 0.62f, kPageStampY = -0.94f;

bool page_graphics_on() { return grf::view().graphics_on != 0; }

// The curve of a PM machine page: colour 7 drawn as 8.
model::CurvePlot page_plot(PageCurve c) {
  // The curve arrives by value, so the exchange touches only this drawing and the caller's
  // PageCurve keeps its colour. Both open and add come through here, so a first curve and its
  // overlays are treated alike.
  if (c.colour == kWhiteColour) c.colour = kBlackColour;
  return result_page_plot(c);
}

}  // namespace

PageCurve page_curve(std::span<const float> x, std::span<const float> y, int first, int last,
                     std::string_view y_title, std::string_view x_title, std::string_view text,
                     int colour) {
  PageCurve c;
  c.x = x;
  c.y = y;
  c.first = first;
  c.last = last;
  c.y_title = y_title;
  c.x_title = x_title;
  c.text = text;
  c.colour = colour;
  return c;
}

model::CurvePlot result_page_plot(const PageCurve& c) {
  model::CurvePlot p;
  p.x = c.x;
  p.y = c.y;
  p.first = c.first;
  p.last = c.last;
  p.colour = c.colour;
  p.x_title = c.x_title;
  p.plot_title = c.y_title;
  p.legend = c.text;
  p.frame_left = kPageFrameLeft;
  p.frame_right = kPageFrameRight;
  p.frame_bottom = kPageFrameBottom;
  p.frame_top = kPageFrameTop;
  p.marker = c.marker;
  // The dots setting wins over a marker chosen in the curve: with dots true and marker 5, the plot
  // still gets marker 1.
  if (c.dots) {
    p.marker = kDotMarker;
    p.point_mode = 1;
  }
  return p;
}

void plot_ranged_curve(const RangedDiagram& d, std::span<const float> x, std::span<const float> y,
                       int colour, int marker, int range_mode, int layout) {
  // The shorter span sets the last point, so an x of 50 values and a y of 40 are drawn as points
  // 1..40 and neither is read past its end.
  PageCurve curve = page_curve(x, y, 1, static_cast<int>(std::min(x.size(), y.size())), d.title,
                               d.x_title, d.legend, colour);
  curve.marker = marker;
  model::CurvePlot c = result_page_plot(curve);
  c.xmin = d.xmin;
  c.xmax = d.xmax;
  c.ymin = d.ymin;
  c.ymax = d.ymax;
  c.range_mode = range_mode;
  c.layout = layout;
  model::plot_curves(c);
}

void end_result_page(bool stamp, PageClear clear) {
  // With graphics off nothing is flushed, asked or cleared, so callers need no test of their own.
  if (!page_graphics_on()) return;
  grf::g_flush();
  // The stamp coordinates hold in a window of -1 .. 1. Window and viewport stay at these values
  // afterwards; a KeptPageView in the caller puts its own back.
  if (stamp) {
    grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
    model::draw_program_stamp(kPageStampX, kPageStampY);
  }
  model::ask_page_hardcopy();
  // PageClear::kNone matches neither test and leaves the drawing standing.
  if (clear == PageClear::kWithAxes) model::redraw_pictures();
  else if (clear == PageClear::kPlain) model::redraw_pictures_plain();
}

// Both switches are read in the initialiser list, before the body can overwrite them. The
// destructor can therefore restore them unconditionally, also when batch_mode is 0 and the body
// returns at once.
RunPagesGraphics::RunPagesGraphics()
    : graphics_on_(grf::view().graphics_on),
      hardcopy_request_(state().grf.hardcopy->hardcopy_request) {
  if (control().batch_mode == 0) return;
  const bool hardcopy = !state().grf.hardcopy->hardcopy_type.text().empty();
  grf::view().graphics_on = hardcopy ? 1 : 0;
  state().grf.hardcopy->hardcopy_request = hardcopy ? 1 : 0;
}

RunPagesGraphics::~RunPagesGraphics() {
  grf::view().graphics_on = graphics_on_;
  state().grf.hardcopy->hardcopy_request = hardcopy_request_;
}

KeptPageView::KeptPageView() {
  // The switch is read here and again in the destructor, so in a batch run this object belongs
  // inside the lifetime of a RunPagesGraphics; built before it, it would see the caller's switch
  // instead.
  if (!page_graphics_on()) return;
  grf::g_get_window(window_[0], window_[1], window_[2], window_[3]);
  grf::g_get_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  kept_ = true;
}

KeptPageView::~KeptPageView() {
  // Without kept_ the arrays still hold zeros, which must not become the window.
  if (!kept_ || !page_graphics_on()) return;
  grf::g_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  grf::g_window(window_[0], window_[1], window_[2], window_[3]);
}

// Five calls in a row return -1, 2, 3, 4, -1: the fifth finds slot_ at 4, and end_page resets it
// to 0 before it is counted up again.
int ResultPages::next_slot() {
  if (slot_ == kPageSlots) end_page();
  ++slot_;
  // The first slot of a page clears the window.
  return slot_ == 1 ? -1 : slot_;
}

bool ResultPages::open(const PageCurve& c, float ymin, float ymax) {
  // Tested before next_slot, so a refused curve leaves slot_, open_ and the stored ranges alone; a
  // following add still goes into the diagram opened earlier.
  if (!page_graphics_on() || c.last <= 1 || c.last <= c.first) return false;
  model::CurvePlot p = page_plot(c);
  p.layout = next_slot();
  // The default limits 0 and 0 fail this test, as do equal or reversed ones, and select the range
  // from the data.
  if (ymin < ymax) {
    p.range_mode = model::kRangesGivenY;
    p.ymin = ymin;
    p.ymax = ymax;
  } else {
    p.range_mode = model::kRangesFromData;
  }
  model::plot_curves(p);
  open_ = true;
  // Read back only after plot_curves, so that add and add_line work with the ranges p holds once
  // the diagram is drawn.
  xmin_ = p.xmin;
  xmax_ = p.xmax;
  ymin_ = p.ymin;
  ymax_ = p.ymax;
  return true;
}

void ResultPages::add(const PageCurve& c) {
  if (!page_graphics_on() || !open_) return;
  model::CurvePlot p = page_plot(c);
  // The slot number stays positive even in slot 1, where open passed -1, so an overlay does not
  // clear the diagram it is laid over.
  p.layout = slot_;
  p.range_mode = model::kRangesOverlay;
  p.xmin = xmin_;
  p.xmax = xmax_;
  p.ymin = ymin_;
  p.ymax = ymax_;
  model::plot_curves(p);
}

void ResultPages::add_line(float y, int colour) {
  // The two points live in local arrays that the curve only views; add draws before they go out of
  // scope.
  const std::array<float, 2> xs{xmin_, xmax_}, ys{y, y};
  PageCurve c;
  c.x = xs;
  c.y = ys;
  c.first = 1;
  c.last = 2;
  c.colour = colour;
  add(c);
}

void ResultPages::spectrum(std::span<const float> amplitudes, int n, std::string_view title,
                           std::string_view subtitle) {
  if (!page_graphics_on() || n < 1) return;
  const int code = next_slot();
  // Code -1 stands for slot 1 of a new page. The window is cleared here because draw_spec gets the
  // absolute value, 1.
  if (code < 1) model::clear_diagram_window(1.2f);
  // Closing the diagram keeps a later add from laying a curve over the bars in the ranges of an
  // earlier diagram.
  open_ = false;
  model::draw_spec(amplitudes, n, title, "", 0, subtitle, std::abs(code), 1);
}

void ResultPages::spectrum_2(std::span<const float> a, std::span<const float> b, int n,
                             std::string_view title, std::string_view subtitle) {
  if (!page_graphics_on() || n < 1) return;
  const int code = next_slot();
  if (code < 1) model::clear_diagram_window(1.2f);
  // As in spectrum, a curve added after this is dropped until open succeeds again.
  open_ = false;
  model::draw_spec_2(a, b, n, title, "", 0, subtitle, std::abs(code));
}

void ResultPages::end_page() {
  // An empty page asks nothing, so a final end_page right after one made by next_slot brings no
  // second hardcopy question.
  if (slot_ == 0) return;
  slot_ = 0;
  open_ = false;
  ++pages_;
  end_result_page(false, PageClear::kPlain);
}

int result_column_colour(int column) { return state().calc.multi_wdg->column_colour(column); }

}  // namespace quelm::calc
