// State of the model drawing and of the view that the model routines read or reset: graphics
// on, the colours of the drawing, the drawing parameters, the pick distance, the axis flag, the
// free text lines of the pictures and the model title; the colour cache of the plain line
// routine, the model contour as last drawn and what the display of a stored metafile keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::grf {

inline constexpr int kPictureTextLines = 5;
inline constexpr int kPictureTextLength = 40;

// The colour table of the drawing: 19 entries (numbered from 1), valid indices 1..52.
inline constexpr int kColourEntries = 19;
inline constexpr int kColourGeometry = 1;     // geometry lines and points (`line_colour`)
inline constexpr int kColourNcGeometry = 2;   // node-chain geometry and point redraw
inline constexpr int kColourMarkedNodes = 3;  // the nodes of the model (`node_colour`)
inline constexpr int kColourNodeChains = 4;   // node chains (`ndchn_colour`)
inline constexpr int kColourCtrlWord = 5;     // lives in a word of the control block
inline constexpr int kColourSeOutline = 6;
inline constexpr int kColourSeDefault = 7;
inline constexpr int kColourBoundary = 8;    // nodes with a boundary condition (`bcond_colour`)
inline constexpr int kColourKept9 = 9;        // kept only by the parameter file
inline constexpr int kColourPictureText = 9;  // the same entry: the free text of the pictures
inline constexpr int kColourOverview = 10;
inline constexpr int kColourVectors = 11;     // element vectors, point marks, polar lists
inline constexpr int kColourInput = 12;       // polylines, window corners, positions
inline constexpr int kColourNodeCheck = 13;
inline constexpr int kColourConvergence = 14;
inline constexpr int kColourKept15 = 15;      // kept only by the parameter file
inline constexpr int kColourDiagrams = 16;
inline constexpr int kColour3d = 17;
inline constexpr int kColour3dB = 18;
inline constexpr int kColourPaths = 19;       // force paths, flux paths, window marks

using Window = std::array<float, 4>;  // xmin, xmax, ymin, ymax in m

// The fill maps: a fill or marker colour number c (1..52) is drawn in kernel colour
// colour_table[c - 1] with the fill pattern pattern_table[c - 1] (the screen ignores the
// pattern, the plot files use it). At start the colour map is the identity.
inline constexpr int kColourMapEntries = 52;
using ColourMap = std::array<std::int32_t, kColourMapEntries>;
inline constexpr ColourMap kStartColourTable = [] {
  ColourMap m{};
  for (int i = 0; i < kColourMapEntries; ++i) m[static_cast<std::size_t>(i)] = i + 1;
  return m;
}();
inline constexpr ColourMap kStartPatternTable = [] {
  ColourMap m{};
  const std::array<std::int32_t, 16> first = {25, 26, 27, 28, 29, 30, 31, 47,
                                              0,  14, 15, 16, 17, 18, 11, 24};
  for (int i = 0; i < kColourMapEntries; ++i)
    m[static_cast<std::size_t>(i)] = i < 16 ? first[static_cast<std::size_t>(i)] : 25;
  return m;
}();

// Drawing parameters (`draw_param`).
struct DrawParam {
  bool operator==(const DrawParam&) const = default;
  // `arc_tol`: two radii count as equal when (r1 + r2) * tol > |r1 - r2|.
  float arc_tolerance = 0.01f;
  int grid_flag = 0;            // `grid_on`: the fresh start of a drawing draws the dot grid
  float grid_spacing = 0.01f;   // `grid_step`: spacing of the dot grid in model units
  // `user_window`: the window asked for the model view; the window set (`zoom_window`) is this
  // one stretched to the graphics window's aspect (`frame_aspect`).
  Window prev_window{};
  float shrink = 0.0f;        // element shrink factor; drawn shrunk below 0.999
  // The inset view, a magnified patch of the model in the lower right corner of the window:
  // `inset_on` (1 while it is shown), `inset_area` (where it sits, in the model view's window
  // coordinates) and `inset_window` (the part of the model it shows), xmin, xmax, ymin, ymax.
  int overview_flag = 0;      // `inset_on`
  Window overview_window{};   // `inset_area`
  Window overview_prev{};     // `inset_window`
  std::array<int, 2> overview_words{};
  int locator_word = 0;
  bool view_switch = false;  // view reset, origin shift, node-chain transformation
  // Width over height of the graphics window as it was set up (the switched-off window's 4/3
  // until then); a zoom window is this many times wider than its area.
  float window_aspect = 4.0f / 3.0f;
};

// The colour table of `draw_line_col` (entry k at [k - 1], colours 1..16).
inline constexpr int kLineColours = 16;
// The colour `draw_line_col` takes as already set at the start of a run.
inline constexpr std::int32_t kFirstLineColour = 3;

// One straight segment of the model contour, model coordinates in m.

// What `show_metafile` keeps between showing a stored metafile in place of the model picture
// and giving the model picture back.
inline constexpr int kMaxShownPictures = 100;
struct MetafileShow {
  bool operator==(const MetafileShow&) const = default;
  int scratch_open = 0;  // the scratch flag before the display
  Window window{};       // the kernel's window and viewport before the display
  Window viewport{};
  int shown = 0;         // 1 while the pictures of a metafile stand in the window
  std::vector<std::string> pictures;  // the pictures of the shown metafile
};

struct ViewState {
  bool operator==(const ViewState&) const = default;
  // graph_state
  int graphics_on = 0;  // every drawing routine returns at once while 0
  // While set (the trial builds of a template's bound search, whose models are put back), a new
  // zoom window is set without the picture being drawn in it.
  bool redraw_suspended = false;
  int graphics_mode = 0;  // main menus, locator, pre-processor menus
  // `stage_entry`: set when the main menu enters a stage and by the field menu at each choice;
  // the value panels of the stage menus require it.
  int stage_entry = 0;
  int background_colour = 7;
  // The colour variables, entry k at [k - 1]; entry 5 lives in the control block.
  std::array<std::int32_t, kColourEntries> colours{};
  // The colour variables as the parameter file carries them, with their count.
  std::int32_t colour_count = 0;
  std::array<std::int32_t, kColourEntries> param_colours{};
  ColourMap colour_table = kStartColourTable;    // the fill maps, see kColourMapEntries
  ColourMap pattern_table = kStartPatternTable;
  int inset_open = 0;  // the small inset view beside the model is open
  int scratch_open = 0;  // the scratch segment "SCRATCH" is open
  // 1 while the graphics window or a picture file is open (`get_grx_flag`).
  int window_open = 0;
  int grx_file_open = 0;  // a picture file has been started (`open_grx_file`)
  std::string gr_message;  // the text of the graphics window's message line
  // Right edge of the text bar along the bottom of the graphics window, in normalised window
  // units (-1 left, +1 right edge); -1 while no bar is shown. A bar never gets narrower than
  // this until it is cleared.
  float bar_right_edge = -1.0f;
  DrawParam draw_param;
  float max_dist = 0.012f;   // pick distance
  // `locator_colour`: the colour number of the points the window-parameter menu's locator marks.
  int locator_colour = 5;
  // `locator_cmd_active`: 1 while the locator with keypad commands waits for its point.
  int locator_cmd_active = 0;
  // The switch that lets the coordinate axes be drawn (`draw_coord_axes`): set when the
  // graphics window is set up and by the view reset of a model.
  int axis_flag = 0;
  // 1 while a script's diagram covers the place of the co-system symbol: the symbol is left out
  // (the label block stays) until the next fresh start of the pictures.
  int axes_symbol_covered = 0;
  // Edge colour of filled elements and of the mesh (`ele_outline_colour`).
  int ele_outline_colour = 8;
  // 1 once the model has been drawn the first time (`model_shown`, `show_model`).
  int model_shown = 0;
  int eval_first_entry = 1;  // first entry into the evaluation mask
  // `wdg_mark_once` (`wdg_boundary_off`): non-zero = the winding drawing draws no boundaries
  // of the windings' superelements and marks only the last subregion of each winding with its
  // current direction; 0 = boundaries and a mark on every subregion. The winding definition at
  // a point clears it around its own redraw and sets it afterwards.
  int wdg_mark_once = 0;
  // `wdg_mean_radius`: mean radius (m) of the subregion label points of every winding but the
  // last, written by `draw_windings`; 0 until then. Above 0 it moves the winding labels of a
  // polar model outwards.
  double wdg_mean_radius = 0.0;
  // `colour_plot_26`: set while the colour plot of 26 levels is shown; the current-direction
  // marks of single superelements are then drawn in colour 3.
  int colour_plot_26 = 0;
  std::array<std::string, kPictureTextLines> picture_text;  // FLINE1..FLINE5, 40 characters
  std::array<float, 2> picture_text_pos{};  // the upper left corner last asked for, m
  std::string model_title;                                  // 40 characters

  // `line_colour_map`: the kernel colour of each colour 1..16 of `draw_line_col`.
  std::array<std::int32_t, kLineColours> line_colour_map{1, 2,  3,  4,  5,  6,  7,  8,
                                                          9, 10, 11, 12, 13, 14, 15, 16};
  // `last_line_colour`: the colour `draw_line_col` set last; the 3-D plots write it too when
  // they set the colour themselves, so that it is not set again.
  std::int32_t last_line_colour = kFirstLineColour;
  // The display of a stored metafile (`show_metafile`).
  MetafileShow metafile_show;
};

// The view state of this run.
ViewState& view();

// The colour variable of entry k (1..19).
std::int32_t& colour_var(int k);

// The kernel colour and the pattern of fill colour number c (`colour_table`(c),
// `pattern_table`(c)); outside 1..52 the colour itself and the first pattern.
std::int32_t fill_colour(int c);
std::int32_t fill_pattern(int c);

// The colours of the model drawing by their role (`graph_state`), kept where the colour
// settings and the parameter file keep them:
//   `background_colour`   ViewState::background_colour
//   `se_colour`           colour variable 7 (kColourSeDefault): superelement edges of the
//                         whole-model drawing
//   `se_outline_colour`   the kernel's superelement outline colour (GrfState::outline_colour):
//                         the edge of a single filled superelement
//   `ele_outline_colour`  ViewState::ele_outline_colour
//   `bcond_colour`        colour variable 8 (kColourBoundary): nodes that carry a boundary
//                         condition
//   `node_colour`         colour variable 3 (kColourMarkedNodes): the marked nodes
//   `inset_frame_colour`  colour variable 10 (kColourOverview): the edge of the inset view's
//                         patch
std::int32_t& se_colour();
int& se_outline_colour();
std::int32_t& bcond_colour();
std::int32_t& node_colour();
std::int32_t& inset_frame_colour();

}  // namespace quelm::grf
