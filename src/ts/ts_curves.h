// The curves of a transient run in the graphics window, from the step arrays in memory: rotor
// angle, speed and torque over time while the rotor turns through the sliding interface, and the
// currents and voltages of the windings of the first three groups.
#pragma once

#include <string>
#include <vector>

namespace quelm::ts {

// One curve of the display: its y values, labels, colour, layout slot, frame and ranges.
struct TsCurve {
  std::vector<float> y;
  std::string x_label, y_label, title;
  int colour = 1;
  int slot = 0;  // a negative slot starts a new picture
  // The frame of the diagram in its layout slot (window -1 to 1): the same for every curve.
  float frame_left = 0, frame_right = 0, frame_bottom = 0, frame_top = 0;
  bool y_from_data = false;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// The curves `display_data` draws for a run ending at `end_time` seconds, in drawing order;
// `times` receives the scaled times (milliseconds for a run shorter than 1 s).
std::vector<TsCurve> ts_curve_plan(float end_time, std::vector<float>& times);

// `display_data`: redraws the pictures, draws every curve with at least two points, then puts
// the window back and draws the model. Returns at once while graphics are off.
void display_data(float end_time);

}  // namespace quelm::ts
