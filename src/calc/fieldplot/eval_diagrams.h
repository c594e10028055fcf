// The diagrams of the evaluation along lines: one stored plot as an x/y diagram in its place
// on the screen (the whole window, or one of five cells round the shrunk model picture), the
// evaluation lines in the model picture with their numbers, and the start values of the plot
// store with the default axis titles and unit texts.
#pragma once

#include <string>

namespace quelm::calc {

inline constexpr int kPlotLarge = 1;  // PLSIZE: one diagram fills the window
inline constexpr int kPlotSmall = 2;  // five cells round the model picture

// The default y-axis title (40 characters) of quantity code 1..14 for the problem type,
// coordinate system and frequency.
std::string eval_y_title(int code, int problem_type, int coord_system, float frequency);

// `draw_eval_plot`: slot 1..5 of the plot store in the picture size `size`: its frame, grid,
// axes (x in mm unless the slot's unit flag is 1), titles, plot number and limit line, then
// each curve whose code is not 1 and that has at least three points (steps while the slot is
// not stored), the harmonic range; large diagrams also get the documentation block and the
// program label. Nothing while graphics are off.
void draw_eval_plot(int slot, int size, int text_mode);

// `draw_eval_lines`: every defined evaluation line with points, in colour 8 (7 on a black
// background), numbered at its first point.
void draw_eval_lines();

// `mark_point`: the number n in "( I2 )" at (x, y) in the mark colour.
void mark_point(float x, float y, int n);

// `init_eval_plots`: start nonzero gives the five slots their default x-axis title and unit
// flag (degrees in the polar system) and clears the counters; the mask's reset request, or the
// first call, empties the store and sets the default titles and unit texts, keeps the model
// view and the picture size as that of the last drawing, and sets the redraw-all flag.
// first_out and redraw_out receive the first-call and the redraw-all flag.
void init_eval_plots(int start, int& first_out, int& redraw_out);

}  // namespace quelm::calc
