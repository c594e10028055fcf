// Force vectors drawn as arrows in the current picture, and the thin wrappers over the model
// drawing that the air-gap evaluations use: the model contour and the hardcopy of the current
// pictures.
#pragma once

#include <array>
#include <string>

namespace quelm::qsl {

// The six points P0 ... P5 of an arrow for the vector (vx, vy) drawn at (x, y): the shaft
// P0-P1 and the head P2 ... P5. With |scale| >= 1e-5 the arrow is length·|v|/scale long;
// otherwise exactly `length`. False (nothing to draw) for a scale or length of 0, or a vector
// shorter than 1e-5.
struct ArrowPoints {
  std::array<float, 6> x{}, y{};
};
bool arrow_points(float vx, float vy, float scale, float x, float y, float length,
                  ArrowPoints& points);

// Draws the arrow of `arrow_points` in the colour: the shaft as a line, the head as a filled
// polygon; the picture is flushed. `reserved` is passed by the callers and not used.
void dev_draw_arrow(float vx, float vy, float scale, float x, float y, float length,
                    float reserved, int colour);
// The arrow at the mean of the x and of the y of the element's nodes.
void dev_draw_ele_arrow(int element, float vx, float vy, float scale, float length,
                        float reserved, int colour);
// The model contour (`draw_contour` with the mode).
void dev_draw_contour(int mode);
// The hardcopy of the current pictures under the name (at most 100 characters are used), after
// the views of their segments were frozen. Returns the status of the hardcopy (0 written).
int dev_write_hardcopy(const std::string& name);

}  // namespace quelm::qsl
