// The text bar of the graphics window: one row of up to 40 short coloured text cells in a
// raised box along the bottom edge (result values, info lines, one-line messages), and a
// second row just above it. A bar drawn with a positive cell count is drawn outside every
// segment, so the next redraw of the pictures removes it and hardcopies never show it; a
// negative count records it in the segment the caller has open. After every drawing or
// clearing call the scratch segment "SCRATCH" is the open segment (when a picture is open).
// None of the routines tests the graphics-on flag.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::model {

inline constexpr int kTextBarMaxCells = 40;
// Characters of a cell looked at, and drawn from its first visible character on.
inline constexpr int kTextBarCellLength = 255;
inline constexpr int kTextBarDrawnChars = 131;
// Length of a message cell of `show_message_gr`.
inline constexpr int kBarMessageLength = 80;

// Draws (mode not 0) or clears (mode 0) the bar. The sign of n chooses the segment handling
// (n > 0 transient, n < 0 recorded in the open segment, 0 does nothing); |n| cells of `cells`
// in the colours `text_colours` are shown (at most 40, and no more than either list holds),
// the box filled in `fill_colour` (15 on a white or light grey background).
void text_table(std::span<const std::string> cells, int n, int fill_colour,
                std::span<const int> text_colours, int mode);
// The same for the second row just above the bar; both rows share the bar's right edge.
void text_table_upper(std::span<const std::string> cells, int n, int fill_colour,
                      std::span<const int> text_colours, int mode);

// One message in the bar (its first 80 characters), black on red, on white for attribute 5;
// a negative attribute clears the bar. Row and column are accepted for the callers of the mask
// message line and not used. The message is also kept as `gr_message` of the view state.
void show_message_gr(int row, int column, int attribute, std::string_view text);

// A text width or height for a spacing unit of the window: 1.8 units.
float char_width(float unit);

// A raised box: the quadrilateral of the four corners (top left, top right, bottom right,
// bottom left) filled in the fill colour without an edge, then the bottom and right edges in
// the first edge colour and the top and left edges in the second.
void draw_relief_box(const float (&x)[4], const float (&y)[4], int fill_colour, int edge_colour_1,
                     int edge_colour_2);

// Transient drawing goes on into the scratch segment "SCRATCH", as after a fresh start, with
// line width 0. Without a picture (no graphics window, no picture file) there is no segment to
// open: the open one is closed.
void reopen_scratch_segment();

}  // namespace quelm::model
