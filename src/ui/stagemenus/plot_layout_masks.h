// The layout of the 2-D plots on mask MFPLOT: the quantities of the two curves with their
// smoothing, period and colour, the titles, the design (large or small plots), the axis scales
// and unit, the limit line, the polyline mode and the harmonic range. The values live in
// `calc::eval_plots().settings`; the line evaluation and the diagrams read them from there.
#pragma once

#include <string>
#include <string_view>

namespace quelm::ui {

// The option list of the mask, 10 characters an entry, numbered from 1: 1 "large", 2 "small",
// 3 "not drawn", 4 "drawn", 5 "default", 6 "set", 7 "no", 8 "equidist", 9 "Fourier", 10 "[mm]",
// 11 "[deg]", 12 "last", 13 "new", 14 "2PI", 15 "PI".
inline constexpr int kPlotOptionWidth = 10;
// The colour list, 12 characters an entry: 1 "red" .. 16 "light grey".
inline constexpr int kPlotColourWidth = 12;
// The quantity list of the problem type and coordinate system, 16 characters an entry, 1..14.
std::string plot_quantity_texts(int problem_type, int coord_system);

// MFPLOT on the screen: loaded unless it is already there, so that the values shown stay.
void open_plot_mask();

// `init_plot_titles`: the default plot titles of B and H by quantity and the default x-axis
// heading ("DISTANCE  [mm]", or "DISTANCE  [Degr]" with the unit [deg] in a polar model), then
// the four current titles from them.
void init_plot_titles();

// `show_plot_layout`: every field of the layout shown (the polyline mode shown is the stored
// one; the argument is not used).
void show_plot_layout(int polyline_mode, int nharm1, int nharm2);

// `edit_plot_layout`, the menu item "Set plot": every part of the layout shown and edited in
// turn; returns the chosen polyline mode (1 new, 0 last) in `polyline_mode`. NHARM1 and NHARM2
// are the stored harmonic range, kept in order.
void edit_plot_layout(int& polyline_mode, int& nharm1, int& nharm2);

// `show_plot_range`: the ranges of the last evaluation shown, clamped in place into
// -1e30..1e30 first.
void show_plot_range(float& xmin, float& xmax, float& ymin, float& ymax, float& ynorm,
                     int polyline_mode, int nharm1, int nharm2);

}  // namespace quelm::ui
