// The colour plot of element quantities: every listed element painted with the colour of the
// level of its value (26 levels, 12 for the demagnetisation and the losses), isolated colours
// smoothed against the neighbours, and the legend. Elements above the range get colour 16,
// below it colour 7.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fieldplot/field_plot_state.h"

namespace quelm::calc {

// Range modes.
inline constexpr int kRangeAuto = 0, kRangeGiven = 1, kRangeMinGiven = 2;
inline constexpr int kColourAbove = 16, kColourBelow = 7;
inline constexpr float kOneOverMu0 = 795774.7f;  // A/(T m): |nu_r| B x this / 1000 is H in kA/m
inline constexpr std::size_t kColourLabelLength = 40;
inline constexpr std::string_view kNotColoured =
    "Elements with quantity > max and < min are not coloured!";

// The 40-character label of a quantity in the co-system (0 x-y, 1 r-z, 2 polar); blank for a
// code without one.
std::string colour_quantity_label(int quantity, int coord);

// The levels of a colour plot: n, the colour of level k (b - k), the minimum and the step.
struct ColourLevels {
  int n = 26, base = 47;
  float minimum = 0.0f, maximum = 0.0f, step = 0.0f;
  std::vector<float> values;  // the legend values
  std::vector<int> colours;
  // j(v) = int((v - minimum) / step) + 2, capped at n; n - 1 when the step is 0.
  [[nodiscard]] int level_of(float v) const;
};

// The levels of a plot of the quantity from the range found (found_min, found_max; dmax the
// largest demagnetising field of quantity 2) and the range mode: the minimum set to 0 when it
// is below 1 % of the maximum, the step widened by 2^-16 over n - 2 levels (a range too narrow
// to show is widened round the maximum), the legend values and colours. Range mode 0 hands
// back the range in vmin and vmax, 1 takes both, 2 takes vmin. False when the range found is
// 0 .. 0.
bool colour_plot_levels(int quantity, float found_min, float found_max, float dmax,
                        int range_mode, float& vmin, float& vmax, ColourLevels& lv);

// The legend values and colours of the levels from the minimum, maximum and step of `lv`: a
// level within 1 % of either end's magnitude of zero is 0, a vanishing step gives the maximum.
void set_legend_levels(ColourLevels& lv);

// Fills the element at place `p` of the buffer's list in `colour`, records the colour by
// element key and takes the element off the list.
void fill_listed_element(ColourPlotBuf& buf, std::size_t p, int colour);

// What becomes of a value of the list in the colour pass: drawn at once in `colour` (above or
// below the range, or a near-zero value of a non-magnetic element, which gets `small_colour`),
// dropped undrawn (no level, or 0 unless `zero_coloured`: a flux density of 0 is a value of the
// field), or kept with the colour of its level for the smoothing.
enum class ColourPick { DrawNow, Drop, Keep };
ColourPick pick_colour(const ColourLevels& lv, float v, float nu_r, bool exempt, int small_colour,
                       int& colour, bool zero_coloured = false);

// The smoothing rule of `draw_ele_smooth`: the colour that an element of own colour o gets
// from the colours of its neighbours in edge order.
[[nodiscard]] int smooth_colour(int own, std::span<const int> neighbours);

// `get_all_ele_keys`: the keys of all elements of a superelement in table order.
std::vector<std::int32_t> get_all_ele_keys();
// `get_ele_neighbours`: the elements across the edges of element `key` (corner to corner for
// second-order elements), in edge order.
std::vector<std::int32_t> get_ele_neighbours(int key);
// `draw_ele_smooth`: draws element `key` in the colour of the smoothing rule and stores it.
void draw_ele_smooth(int key, std::span<std::int32_t> colours);

// `plot_color_quant0`: the colour plot of the quantity over the listed elements. Range mode 0
// hands back the range found, 1 takes vmin and vmax, 2 takes vmin and hands back the maximum.
// `count` becomes 0 when every value is zero (nothing is drawn then).
void plot_color_quant0(std::span<const std::int32_t> keys, int& count, int quantity,
                       int range_mode, float& vmin, float& vmax);
// `plot_color_all`: all elements with the colour scale the model keeps (the loss data's words
// kColourScaleMin and kColourScaleMax, which the FE control data set), which the plot does not
// change.
void plot_color_all(int range_mode, int quantity);

}  // namespace quelm::calc
