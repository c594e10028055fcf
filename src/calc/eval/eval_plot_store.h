// The vocabulary and store of the evaluation along lines: the quantity codes with their menu
// labels, the settings of the 2-D plot mask (`plot_2d_settings`), the plot store with its five
// slots and the line pool (`eval_plot_store`), and the traced path (`eval_path`). Records in
// `state().calc.evals->plots`.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/zeroed_column.h"

namespace quelm::calc {

inline constexpr int kPlotSlots = 5;
inline constexpr int kSlotPoints = 4000;     // path points of one slot
inline constexpr int kPlotPoints = 40000;    // point indices of the store, work buffers
inline constexpr int kLinePoints = 2000;     // pool room of one line
inline constexpr int kLinePool = 40000;      // picked points of all lines
inline constexpr int kLinePoolLines = kLinePool / kLinePoints;  // lines the pool holds
inline constexpr int kLineNumbers = 98;      // the numbering of the lines

// Quantity codes (`eval_quantity_code`).
inline constexpr int kQtyNotDrawn = 1;
inline constexpr int kQtyAbsB = 2;
inline constexpr int kQtyB1 = 3;
inline constexpr int kQtyB2 = 4;
inline constexpr int kQtyBnOrEc = 5;
inline constexpr int kQtyAbsH = 6;
inline constexpr int kQtyH1 = 7;
inline constexpr int kQtyH2 = 8;
inline constexpr int kQtyHdl = 9;
inline constexpr int kQtyForceAbs = 10;
inline constexpr int kQtyForceN = 11;
inline constexpr int kQtyForceT = 12;
inline constexpr int kQtyHdlIntegral = 13;
inline constexpr int kQtyPotential = 14;

// The 16-character label of code 1..14 for the problem type and coordinate system (blank for
// another code).
std::string_view eval_quantity_label(int code, int problem_type, int coord_system);

// `plot_2d_settings`: the values of the 2-D plot mask, with the program's start values (two
// small plots of |B| in black, the background sections drawn, four numbers along each axis).
struct Plot2dSettings {
  bool operator==(const Plot2dSettings&) const = default;
  std::array<std::int32_t, 2> quantity{2, 1};  // PLQUA1, PLQUA2
  std::array<std::int32_t, 2> smoothing{};     // PLAV1, PLAV2: 0 no, 1 equidist, 2 Fourier
  std::array<std::int32_t, 2> period{};        // PERIO1, PERIO2: 0 2 pi, 1 pi
  std::array<std::int32_t, 2> colour{8, 1};    // PLCOL1, PLCOL2
  std::int32_t size = 2;                       // PLSIZE: 1 large, 2 small
  std::int32_t grid = 1;                       // MESTAT: the background sections drawn
  std::int32_t rstat_x = 0, rstat_y = 0;       // RSTATX, RSTATY: 0 computed, 1 the user's
  std::int32_t runit = 0;                      // RUNIT: 0 [mm], 1 [deg]
  std::array<float, 6> ranges{0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};  // XMIN, XMAX, reserved,
                                                                     // YMIN, YMAX, YNORM
  std::int32_t xmesh = 4, ymesh = 4;
  std::int32_t limit_flag = 0;
  float limit = 0.0f;
  std::array<std::string, 4> texts;  // TITLE1, TITLE2, XHEAD, YHEAD (40 characters)
  std::int32_t cutmod = 1;           // 1 new line, 0 the last line
  std::int32_t nharm1 = 1, nharm2 = 11;
  std::int32_t reset = 1;  // the mask's request to empty the store (`init_eval_plots`)
};

// `eval_path`: the traced path, three points per crossed element.
struct EvalPath {
  bool operator==(const EvalPath&) const = default;
  std::vector<std::array<float, 2>> points, local;
  std::vector<std::int32_t> keys;
  int count = 0;
  int saved_count = 0;  // the count of the last trace, for CUTMOD "last"
};

// `eval_plot_store`. Slots and lines are numbered from 1 (entry 0 unused); a curve c (0 or 1)
// of the slot being evaluated has its points at indices current_start + 1 .. + count.
struct EvalPlotStore {
  EvalPlotStore();
  bool operator==(const EvalPlotStore&) const = default;
  int plot_count = 0, current_slot = 0, previous_count = 0, redraw_all = 0;
  int line_count = 0;
  std::array<std::int32_t, kLineNumbers + 2> line_start{}, line_points{}, line_defined{};
  std::array<std::int32_t, kPlotSlots + 1> line_of_slot{};
  ZeroedColumn<std::array<float, 2>> line_pool;  // kLinePool points
  std::array<std::int32_t, kPlotSlots + 2> slot_start{};
  int current_start = 0;
  // By point index 1..kPlotPoints (entry 0 unused): path point, abscissa, value and radius
  // entries of curve 1 and curve 2.
  ZeroedColumn<std::array<float, 2>> path, x, y, radius;
  using PerCurve = std::array<std::array<std::int32_t, 2>, kPlotSlots + 1>;
  PerCurve count{}, code{}, smoothing{}, period{}, colour{};
  std::array<std::int32_t, kPlotSlots + 1> unit_flag{}, stored{}, shown_number{};
  std::int32_t grid = 0;
  std::array<std::array<std::int32_t, 2>, kPlotSlots + 1> divisions{}, harm{};
  std::array<std::array<float, 6>, kPlotSlots + 1> ranges{};
  std::array<std::array<std::string, 4>, kPlotSlots + 1> texts;
  std::array<std::string, kPlotSlots + 1> curve_titles;  // 40 characters: 20 + 20
  std::array<std::int32_t, kPlotSlots + 1> limit_flag{}, draw_limit_flag{};
  std::array<float, kPlotSlots + 1> limit{}, draw_limit{};
  int written = 1;
  int stage_value = 0;  // the evaluation stage's value, handed in by the 2-D plot menu
  EvalPath eval_path;
  // The diagrams (`init_eval_plots`): the default x-axis title, the y-axis titles and unit
  // texts by code 1..14 (40 characters), the picture state and the model view at entry.
  std::string x_title_default = std::string(40, ' ');
  std::array<std::string, 15> y_titles, unit_texts;
  int first_call = 0, last_size = 1, small_shown = 0, redraw = 0, scratch_was_open = 0;
  std::array<float, 4> model_window{}, model_viewport{};
};

// The store and the mask values of this run.
struct EvalPlots {
  bool operator==(const EvalPlots&) const = default;
  Plot2dSettings settings;
  EvalPlotStore store;
};

EvalPlots& eval_plots();

// The first npts points of the polyline xs, ys traced through the mesh into `eval_path` of the
// store (its points, local coordinates and element keys); returns the traced point count.
[[nodiscard]] int trace_eval_path(std::span<const float> xs, std::span<const float> ys, int npts);

}  // namespace quelm::calc
