// The value panels of the graphics window: a few labelled numbers as boxes at the bottom of the
// window, shown and, when asked, typed over one after another with the keyboard, and the choice
// panel whose single box steps through named entries. Successive panels continue one row (the
// placement of `disp_panel_state`) until the row is full or erased.
//
// The panels draw on the screen outside the segments of the pictures (the open segment is
// closed first, the scratch segment "SCRATCH" reopened at the end), so a redraw removes them.
// Without a window, or when the window has no more events, an edit ends with the values as
// they stand. Apart from the choice record of `choice_panel_gr` the input log is the callers'.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::model {

// The three panels: `read_disp_data` (text 0.011 of the window), `read_disp_data_gr` (larger
// text, 0.02) and `read_disp_data_l` (0.016, 0.05 higher, the caller's label lengths and the
// result-table number format).
enum class PanelKind { Standard, Large, OwnLabels };

// Draws the panel of values.size() entries at the normalised anchor (x_norm, y_norm), or, with
// show false, erases the row of panels. labels: one per entry; label_lengths: receives their
// trimmed lengths (PanelKind::OwnLabels reads them instead). With edit the user types the
// values, Return keeps one, ',' as an entry's first key ends the panel with the rest unchanged
// (the row then does not advance), up or right goes back an entry. integer_only refuses the
// decimal point and the exponent.
void read_disp_data(PanelKind kind, float x_norm, float y_norm, std::span<float> values,
                    bool integer_only, std::span<const std::string> labels, bool vertical,
                    bool show, bool edit, std::span<int> label_lengths);

// The raised box of the panels: the quadrilateral of the corners (window coordinates) filled in
// `fill`, the edges from corner 4 to 3 to 2 in colour_a, those from 2 to 1 to 4 in colour_b.
void draw_panel_box(const float (&xs)[4], const float (&ys)[4], int fill, int colour_a,
                    int colour_b);

// A panel whose single box steps through the entries first..last of `entries` (entry_width
// characters each): mode 0 erases, 1 shows and lets the user choose (backspace, down and right
// step back, space, up, left and a left click forward; Return, '.', escape or the right button
// end), any other value shows. While a log is replayed nothing is drawn except the erase (the
// caller has the value from the log); while one is written the choice of mode 1 is recorded
// under `field_name`. `small` draws the twin `choice_panel_gr2` (text 0.011 instead of 0.016).
void choice_panel_gr(bool replaying, bool writing, std::string_view field_name,
                     std::string_view title, std::string_view entries, int entry_width, int first,
                     int last, int& current, int mode, bool small = false);

}  // namespace quelm::model
