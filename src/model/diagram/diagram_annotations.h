// Small annotations of result pictures: the plot number in the upper right corner of the frame,
// the harmonic-order caption, the program stamp with the kind of the current problem, and the
// documentation block (date, time and model file) at the left edge of the window.
#pragma once

#include <string_view>

namespace quelm::model {

// The number (0 to 99, else nothing) in "( I2 )" near the upper right corner of the frame;
// size mode 1 draws it large and close to the corner.
void print_plotnumber(int number, int size_mode);

// "Harm. No:" and the order when both orders are equal, else "Harm." first "-" last, right
// in the frame; nothing when both are 0 or less.
void print_harm_number(int first_order, int last_order);

// "QUELM - " and the problem kind (DC, AC, TS, ME, TH) at a point in normalised window units,
// left-aligned, in red (black on a red background).
void draw_program_stamp(float x, float y);

// Two text lines at the left edge of the window (x = -0.9 normalised), in red, `size` thirtieths
// of the window high: the run date, "/", the time of day hh:mm and the model file without its
// extension at y - 0.1, and the caller's text, when not blank, at y - 0.04. Nothing while
// graphics are off.
void draw_fem_docu(float size, std::string_view text, float y);

}  // namespace quelm::model
