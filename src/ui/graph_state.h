// `graph_state` (graphics on, graphics mode, the colours of the drawing) and `draw_param`
// (windows, shrink factor, arc tolerance, locator word).
#pragma once

#include <array>
#include <cstdint>

namespace quelm::ui {

// The colour table of the drawing: 19 entries (numbered from 1), valid indices 1..52.
inline constexpr int kColourEntries = 19;
inline constexpr int kColourGeometry = 1;      // geometry lines and points
inline constexpr int kColourNcGeometry = 2;    // node-chain geometry and point redraw
inline constexpr int kColourMarkedNodes = 3;
inline constexpr int kColourNodeChains = 4;
inline constexpr int kColourCtrlWord = 5;      // lives in word 26 of `ctrl_word_block`
inline constexpr int kColourSeOutline = 6;
inline constexpr int kColourSeDefault = 7;
inline constexpr int kColourBoundary = 8;
inline constexpr int kColourKept9 = 9;         // kept only by the parameter file
inline constexpr int kColourOverview = 10;
inline constexpr int kColourVectors = 11;      // element vectors, point marks, polar lists
inline constexpr int kColourInput = 12;        // polylines, window corners, positions
inline constexpr int kColourNodeCheck = 13;
inline constexpr int kColourConvergence = 14;
inline constexpr int kColourKept15 = 15;       // kept only by the parameter file
inline constexpr int kColourDiagrams = 16;
inline constexpr int kColour3d = 17;
inline constexpr int kColour3dB = 18;
inline constexpr int kColourPaths = 19;        // force paths, flux paths, window marks

struct GraphState {
  bool operator==(const GraphState&) const = default;
  std::int32_t graphics_on = 0;    // every drawing routine returns at once while 0
  std::int32_t graphics_mode = 0;  // main menus, locator, pre-processor menus
  // The colour variables, entry k at [k - 1]; entry 5 is unused here (`ctrl_word_block`).
  std::array<std::int32_t, kColourEntries> colours{};
  std::int32_t background = 0;  // background colour index
  // The colour table as the parameter file carries it, with its count.
  std::int32_t colour_count = 0;
  std::array<std::int32_t, kColourEntries> colour_table{};
};

// The colour variable of entry k (1..19).
std::int32_t& colour_var(int k);

using Window = std::array<float, 4>;  // xmin, xmax, ymin, ymax in m

struct DrawParam {
  bool operator==(const DrawParam&) const = default;
  Window view_window{};   // current drawing window
  Window prev_window{};   // the window before it
  float shrink = 0.0f;    // element shrink factor; drawn shrunk below 0.999
  float arc_tolerance = 0.0f;
  std::int32_t overview_flag = 0;
  Window overview_window{};
  Window overview_prev{};
  std::array<std::int32_t, 2> overview_words{};
  std::int32_t locator_word = 0;
  bool view_switch = false;  // view reset, origin shift, node-chain transformation
};

}  // namespace quelm::ui
