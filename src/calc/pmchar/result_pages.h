// The pages of the result diagrams (PM machine pages, multi-position run, identification):
// four diagrams a page (upper left, upper right, lower left, lower right), each a curve diagram
// in the frame x -0.6 .. 0.65, y -0.45 .. 0.8 of its quarter's window -1 .. 1, or a bar
// spectrum, further curves laid over the open diagram; after each page the page hardcopy
// (`ask_page_hardcopy`, while `hardcopy_request` is 1): " Hardcopy of picture ? ( No/Yes )"
// (No proposed), or in a batch run, which never waits, the page written as the file type the
// script asks for (m.hardcopy_type).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/diagram/curve_plot.h"

namespace quelm::calc {

// The frame of every result diagram in its quarter's window -1 .. 1: room left of it for the
// y labels, below it for the x title and above it for the title within the page.
inline constexpr float kPageFrameLeft = -0.6f, kPageFrameRight = 0.65f;
inline constexpr float kPageFrameBottom = -0.45f, kPageFrameTop = 0.8f;
inline constexpr int kPageSlots = 4;

// One curve: points first..last (1-based) of x and y, the y title, x title and diagram text,
// the colour as drawn. A line with `marker` at every point (none for 0), or markers only (no
// line) when `dots`.
struct PageCurve {
  std::span<const float> x, y;
  int first = 1, last = 0;
  std::string_view y_title, x_title, text;
  int colour = 1;
  int marker = 0;
  bool dots = false;
};

// A curve of points first..last of x and y with its titles, text and colour.
PageCurve page_curve(std::span<const float> x, std::span<const float> y, int first, int last,
                     std::string_view y_title, std::string_view x_title, std::string_view text,
                     int colour);

// The curve diagram of a curve in the page frame; the caller sets ranges, range mode and slot.
model::CurvePlot result_page_plot(const PageCurve& c);

// A diagram of given ranges on a result page: its titles and its x and y ranges.
struct RangedDiagram {
  std::string x_title, title, legend;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// One curve of `d` (all points of x and y) in `colour` with `marker` at its points: range mode
// 0 opens the diagram in the ranges given, 1 adds the curve to it; `layout` the slot.
void plot_ranged_curve(const RangedDiagram& d, std::span<const float> x, std::span<const float> y,
                       int colour, int marker, int range_mode, int layout);

// How the window is cleared for the next page once the hardcopy question is answered.
enum class PageClear { kNone, kWithAxes, kPlain };

// The end of a page of result diagrams while graphics are on: the drawing flushed, with `stamp`
// window and viewport set to -1 .. 1 and the program stamp written at (0.62, -0.94); the page
// hardcopy question (`ask_page_hardcopy`); then the window cleared as `clear` says.
void end_result_page(bool stamp, PageClear clear);

// The caller's window and viewport, kept while graphics are on and put back (viewport, then
// window) when the pages are done, whichever way the drawing ends.
class KeptPageView {
 public:
  KeptPageView();
  ~KeptPageView();
  KeptPageView(const KeptPageView&) = delete;
  KeptPageView& operator=(const KeptPageView&) = delete;

 private:
  float window_[4]{}, viewport_[4]{};
  bool kept_ = false;
};

// The graphics of a run's result pages while it lives: at a terminal as the caller has them; in
// a batch run on exactly when the script names a hardcopy type (m.hardcopy_type), so that every
// page the run draws, the no-load page as the load page, is written as a file, and off
// otherwise (the pages' results and file sections are formed all the same), and their hardcopy
// question (`hardcopy_request`) on with the graphics, whatever the run's reader left. The
// caller's graphics switch and hardcopy question are put back at its end.
class RunPagesGraphics {
 public:
  RunPagesGraphics();
  ~RunPagesGraphics();
  RunPagesGraphics(const RunPagesGraphics&) = delete;
  RunPagesGraphics& operator=(const RunPagesGraphics&) = delete;

 private:
  int graphics_on_ = 0;
  std::int32_t hardcopy_request_ = 0;
};

class ResultPages {
 public:
  // A new diagram with the curve in the next slot; the fourth slot full, the page ends first.
  // The y range is that of the curve, or [ymin, ymax] when ymin < ymax. False (no slot taken)
  // while graphics are off or the curve has fewer than two points.
  bool open(const PageCurve& c, float ymin = 0.0f, float ymax = 0.0f);
  // The curve into the open diagram, in its ranges (nothing when none is open).
  void add(const PageCurve& c);
  // A horizontal line at y across the x range of the open diagram.
  void add_line(float y, int colour);
  // The amplitude spectrum of orders 0..n in the next slot, with the title and the subtitle.
  void spectrum(std::span<const float> amplitudes, int n, std::string_view title,
                std::string_view subtitle);
  // Two spectra of orders 0..n side by side in the next slot.
  void spectrum_2(std::span<const float> a, std::span<const float> b, int n,
                  std::string_view title, std::string_view subtitle);
  // The page ends when anything is on it: the page hardcopy, then the pictures are redrawn
  // without the scratch drawing (`end_result_page` without stamp, plain); the next diagram
  // starts a page. Colour 7 of a curve is drawn as 8.
  void end_page();

  [[nodiscard]] int slot() const { return slot_; }

 private:
  // The layout code of the next slot (a code below 1 clears the window for a new page).
  [[nodiscard]] int next_slot();
  int slot_ = 0;   // slots used on the current page
  int pages_ = 0;  // pages ended
  bool open_ = false;
  float xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
};

// The colour of a result column's curves: its colour of the per-winding table when positive,
// else by its number (1 red, then 3, 4, ..., 8, 2 in turn).
[[nodiscard]] int result_column_colour(int column);

}  // namespace quelm::calc
