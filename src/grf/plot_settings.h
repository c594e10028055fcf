// Settings of the plots, reports and hardcopies: `plot_state`, `disp_panel_state`,
// `flux_line_param`, `hardcopy_param` and the field-evaluation plot.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_text.h"
#include "base/zeroed_column.h"

namespace quelm::grf {

// The current x/y diagram, written by the diagram plotters and the axis routines and read by
// the axis, title, legend and curve routines (model/diagram), together with words that other
// plots and reports keep here.
struct PlotState {
  bool operator==(const PlotState&) const = default;
  // Axis ends already divided by their scale (the divisor of the values shown).
  float y_scale = 0.0f, y_low = 0.0f, y_high = 0.0f;
  float x_scale = 0.0f, x_low = 0.0f, x_high = 0.0f;
  // Non-zero: no inner grid lines along that axis.
  std::int32_t grid_off_x = 0, grid_off_y = 0;
  std::int32_t n_xint = 0, n_yint = 0;  // interval counts of the axes
  std::int32_t plot_colour = 0;  // frame, grid, axes, labels and titles
  // Frame corners in window coordinates: (left, bottom), (right, bottom), (right, top),
  // (left, top).
  std::array<std::array<float, 2>, 4> frame{};
  std::int32_t plot_bg = 0;  // background colour of the diagram

  std::int32_t curve_colour = 0;
  std::int32_t colour_word = 0;
  std::int32_t plot_word = 0;
  // Words read by the post-processing reports: integer, integer, float, float, integer.
  std::array<std::int32_t, 2> report_words{};
  std::array<float, 2> report_scales{};
  std::int32_t report_word_5 = 0;
};

// The placement shared by the value panels, the graphic pick menus and the message boxes.
struct DispPanelState {
  bool operator==(const DispPanelState&) const = default;
  std::array<float, 4> panel{};
  std::int32_t chain_open = 0;  // 1 after a panel was drawn: the next continues at chain_x
  std::int32_t after_bar = 0;   // 1 after a menu bar: a new row starts at bar_end_x
  float max_right = 0.0f;       // largest window x of a panel's right edge since the erase
  float chain_x = -1.0f;        // normalised x of the right edge of the last panel
  float bar_end_x = -1.0f;      // normalised x of the right end of the last menu bar
};

// The locator's state kept between calls, and the command-line draw flag.
struct LocatorState {
  bool operator==(const LocatorState&) const = default;
  std::int32_t cursor_item = 0;  // command-line item of the arrow keys (0 none, 1..13)
  std::int32_t zoom_count = 0;   // blow-ups, zooms and rescalings of the current series
  std::int32_t panel_flag = 0;   // an exact position was typed in this series
  std::int32_t shift_flag = 0;   // the model origin is moved away from (0,0)
  std::array<float, 2> shift{};  // the origin shift, metres
  std::array<float, 2> typed{};  // the last typed coordinates, millimetres
  std::int32_t draw_flag = 0;    // permits one drawing of a bar of command boxes
};

struct FluxLineParam {
  bool operator==(const FluxLineParam&) const = default;
  std::int32_t num_flines = 0;
  std::int32_t line_density = 0;
  std::int32_t contour_word = 0;        // material presets, multi-position, contour drawing (0..16)
  // The form of the flux lines (1 normal, 2 continuous) and their colour (calc/fieldplot).
  std::array<std::int32_t, 2> words{2, 1};
  std::int32_t word_3 = 0;  // the colour the continuous form last started with
  // What the flux lines show (`INFPLT`: 1 the time value, 2 the modulus, 3 the real part, 4 the
  // imaginary part) and the plot time of a time value (`TIMPLO`, s); the flux-line form sets
  // them, the model file does not keep them.
  std::int32_t infplt = 3;
  float timplo = 0.0f;
};

// The four plot buffers of the plot helpers and the multi-position calculation.
struct PlotBuffers {
  bool operator==(const PlotBuffers&) const = default;
  static constexpr int kBuffers = 4;
  static constexpr int kCapacity = 80000;
  std::array<std::int32_t, kBuffers> counts{};
  // Zero pages until a buffer is used (few models fill one): clearing the 1.3 MB at every
  // start and new model touched them all.
  std::array<ZeroedColumn<float>, kBuffers> values{
      zeroed_column<float>(kCapacity), zeroed_column<float>(kCapacity),
      zeroed_column<float>(kCapacity), zeroed_column<float>(kCapacity)};
};

// Hardcopy devices.
inline constexpr std::int32_t kHardcopyMetafile = 1;
inline constexpr std::int32_t kHardcopyPsGrey = 2;    // "PS_GS"
inline constexpr std::int32_t kHardcopyPsColour = 3;  // "PS_C"
inline constexpr std::int32_t kHardcopyHpgl = 4;      // "HPGL"
inline constexpr std::int32_t kHardcopySvg = 5;       // "SVG"
inline constexpr std::int32_t kHardcopyPng = 6;       // "PNG": the picture's pixels

struct HardcopyParam {
  bool operator==(const HardcopyParam&) const = default;
  std::int32_t device = 0;
  float size_x = 0.0f, size_y = 0.0f;  // current picture size
  float portrait_x = 0.0f, portrait_y = 0.0f;
  float landscape_x = 0.0f, landscape_y = 0.0f;
  std::int32_t orientation = 0;  // 1 portrait
  std::int32_t paper = 0;  // 1 A4, 2 A3, any other no paper format
  // `ask_file_names`: the hardcopy names and the plot-data file are shown in the output-file
  // dialog even while an input log is written or replayed (start value on).
  bool meta_name_switch = false;
  // `hardcopy_request`: 1 while `ask_hardcopy` may offer a hardcopy.
  std::int32_t hardcopy_request = 0;
  // `hardcopy_type`: the device of the automatic hardcopy of a script run ("svg", "eps", "ps"),
  // by its first three letters in any case; blank for none.
  FixedText<5> hardcopy_type;
  // `vtu_output_flag`: 1 when the script asked for the field as a VTU file instead of a
  // picture hardcopy (m.hardcopy_type beginning with "vtu").
  std::int32_t vtu_output = 0;
};

// Settings of the field-evaluation plots.
struct FieldEvalPlot {
  bool operator==(const FieldEvalPlot&) const = default;
  std::int32_t mode = 0;
  std::array<float, 4> window{};
  std::array<float, 2> words{};
  std::array<std::array<std::int32_t, 2>, 3> pairs{};
  std::array<std::int32_t, 2> switches{};
  std::int32_t table_count = 0;
  std::int32_t table_switch = 0;
  std::int32_t plot_switch = 0;  // a switch of the field plots
  FixedText<16> title;
  FixedText<40> y_name;
  FixedText<40> x_title;
  FixedText<40> y_title;
  std::array<FixedText<40>, 5> table_x_titles;
  // The title of the evaluation plot being shown (TITLE1 of its slot), which the spectrum file
  // of its amplitudes names after "Order  "; the evaluation along lines sets it.
  FixedText<40> spectrum_title;
};

}  // namespace quelm::grf
