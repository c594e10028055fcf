// State of the model drawing and of the view that the model routines read or reset: graphics
// on, background colour, the drawing parameters, the pick distance, the axis flag, the free
// text lines of the pictures and the model title.
#pragma once

#include <array>
#include <string>

namespace quelm::ui {

inline constexpr int kPictureTextLines = 5;
inline constexpr int kPictureTextLength = 40;

// Drawing parameters.
struct DrawParam {
  float arc_tolerance = 0.01f;  // two radii count as equal when (r1 + r2) * tol > |r1 - r2|
  int grid_flag = 0;
  float grid_spacing = 0.01f;
};

struct ViewState {
  // graph_state
  int graphics_on = 0;  // every drawing routine returns at once while 0
  int background_colour = 7;
  DrawParam draw_param;
  float max_dist = 0.012f;   // pick distance
  int axis_flag = 1;         // coordinate axes drawn with the model
  int eval_first_entry = 1;  // first entry into the evaluation mask
  int cad_origin_moved = 0;  // the CAD import has moved the model origin
  std::array<std::string, kPictureTextLines> picture_text;  // FLINE1..FLINE5, 40 characters
  std::string model_title;                                  // 40 characters
};

// The view state of this run.
ViewState& view();

}  // namespace quelm::ui
