// The label block in the lower right corner of the model picture: program and solver kind,
// version, model file, title and co-system, and the operating point of the solution shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// The operating point of the solution in the picture, as the machine calculations hold it.
struct PictureOperatingPoint {
  float current_angle = 0.0f;  // current angle I against Up of the load case shown, degrees
  float current = 0.0f;        // current of that load case, A
  std::int32_t unit_mode = 0;  // 0 rotating (speed in 1/min), 1 linear (m/s), other no unit
  float second_scale = 0.0f;   // scale factor of a linear model (unit mode above 0)
  bool excitation = false;     // an excitation current is given
  float excitation_current = 0.0f;
  bool motion_extern = false;  // the motion is imposed from outside
};

// Where the label block takes the operating point from; the machine calculations install it
// (state().model.picture_labels). Without one the operating point is all zeros.
class PictureLabelSource {
 public:
  virtual ~PictureLabelSource() = default;
  virtual PictureOperatingPoint operating_point() = 0;
};

// The lines of the label block in drawing order, each with its place in normalised window
// units and its size (sixtieths of the window).
struct LabelLine {
  float xn = 0.0f, yn = 0.0f, size = 0.0f;
  std::string text;
};
std::vector<LabelLine> picture_label_lines();

// "Co-system: " and the model's co-system (cartesian, r-z, polar) at the window point of the
// normalised (xn, yn), `size` sixtieths of the window high, in the colour of the block.
void draw_cosys_label(float xn, float yn, float size);

// Draws the block: the origin marks, then the lines of `picture_label_lines` (the file and
// title labels right-aligned at the right edge) in colour 1, or 8 on the background 7.
void draw_picture_label_block();

}  // namespace quelm::model
