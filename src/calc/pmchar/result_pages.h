// The pages of the PM machine result diagrams: four diagrams a page (upper left, upper right,
// lower left, lower right), each a curve diagram in the frame -0.45 .. 0.8 by -0.6 .. 0.65 or a
// bar spectrum, further curves laid over the open diagram; after each page the page hardcopy
// (`ask_page_hardcopy`, while `hardcopy_request` is 1): " Hardcopy of picture ? ( No/Yes )"
// (No proposed), or in a batch run, which never waits, the page written as the file type the
// script asks for (m.hardcopy_type).
#pragma once

#include <span>
#include <string_view>

namespace quelm::calc {

// One curve: points first..last (1-based) of x and y, the y title, x title and diagram text;
// colour 7 is drawn as 8. Markers only (no line) when `dots`.
struct PageCurve {
  std::span<const float> x, y;
  int first = 1, last = 0;
  std::string_view y_title, x_title, text;
  int colour = 1;
  bool dots = false;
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
  // without the scratch drawing; the next diagram starts a page.
  void end_page();

  int pages_ended() const { return pages_; }
  int slot() const { return slot_; }

 private:
  // The layout code of the next slot (a code below 1 clears the window for a new page).
  int next_slot();
  int slot_ = 0;   // slots used on the current page
  int pages_ = 0;  // pages ended
  bool open_ = false;
  float xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
};

// The colour of a result column's curves: its colour of the per-winding table when positive,
// else by its number (1 red, then 3, 4, ..., 8, 2 in turn).
int result_column_colour(int column);

}  // namespace quelm::calc
