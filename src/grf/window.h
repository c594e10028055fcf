// The current window of the graphics kernel (model coordinates shown in the picture) and the
// conversion to normalised coordinates -1..1 across it.
#pragma once

namespace quelm::grf {

struct GraphWindow {
  float xmin = -1.0f, xmax = 1.0f, ymin = -1.0f, ymax = 1.0f;
};

void g_get_window(float& xmin, float& xmax, float& ymin, float& ymax);
void g_set_window(float xmin, float xmax, float ymin, float ymax);
// u = 2 (x - xmin) / (xmax - xmin) - 1 and v alike; 0 across a window without extent.
void g_window_to_norm(float x, float y, float& u, float& v);

}  // namespace quelm::grf
