// Stresses and displacement pictures of the last mechanical calculation: the element stresses
// from its displacements, one stress quantity per element with its extremes, the colour plots
// and the script back ends of `get_tension_me`, `get_tension_limits_me`, `color_tension_me`
// and `color_displacement`. Every back end leaves the model in memory as it found it.
// Stresses in Pa; plot limits in N/mm^2 (stresses) or metres (displacements).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::qsl {

// Statuses of `eval_stress_mech`.
inline constexpr int kStressOk = 0;
inline constexpr int kStressBadCode = 1;      // "No valid hypotheses selected"
inline constexpr int kStressElementError = 2; // "Error in tension calculation"

// `calc_element_stresses`: (sigma_x, sigma_y, tau_xy) per position of the element list of the
// current mechanical numbering; status 0 or kStressElementError.
int calc_element_stresses(std::vector<float>& sx, std::vector<float>& sy,
                          std::vector<float>& txy);

// What `eval_stress_mech` hands on.
struct StressValues {
  std::vector<std::int32_t> elements;  // all element keys
  std::vector<float> value;            // by element key (Pa)
  std::vector<bool> mechanical;        // by element key: evaluated
  float min = 1.0e20f, max = -1.0e20f;
};

// `eval_stress_mech`: restores the last mechanical calculation and evaluates quantity `code`
// for every mechanical element. Returns kStressOk, kStressBadCode (no values) or
// kStressElementError (values still computed).
int eval_stress_mech(int code, StressValues& v);

// `plot_stress_mech`: the colour plot of the listed elements; range on when min < max (N/mm^2).
void plot_stress_mech(int code, const std::vector<std::int32_t>& elements, const StressValues& v,
                      float min, float max);

// Statuses and the six results of `lua_get_tension_me`: position (m) and value (Pa) of the
// smallest, then of the largest stress.
inline constexpr int kTensionNoSubregion = 3;
inline constexpr int kTensionNoSuperelement = 4;
inline constexpr int kTensionNoElement = 5;
inline constexpr int kTensionInvalidRange = 6;
inline constexpr int kTensionNoResults = 10;  // " No results, execute first calculation!!"
using TensionRecord = std::array<float, 6>;

// `lua_get_tension_me`: the extremes of the quantity over the selection (12 tot, 13 sr, 14
// se, 15 el) at (x, y); elements outside the mechanical model are skipped.
int lua_get_tension_me(float x, float y, int selection, int code, TensionRecord& r,
                       std::string& message);
// `lua_color_tension_me`: the plot over the selection (13, 14; anything else all), saved (a
// picture file not written returns save_named_picture's status and reason, as below).
int lua_color_tension_me(float x, float y, int selection, int code, float min, float max,
                         const std::string& file, std::string& message);
// `lua_color_displacement`: the deformed mesh coloured by displacement (limits in metres;
// scale <= 0 automatic), saved.
int lua_color_displacement(float x, float y, int selection, float scale, float min, float max,
                           const std::string& file, std::string& message);

// True while a mechanical result is valid; else the refusal text in `message`.
bool mech_results_ready(std::string& message);

}  // namespace quelm::qsl
