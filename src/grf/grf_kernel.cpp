// The parts of the graphics kernel that the model routines need before the drawing itself
// exists: the window bookkeeping and its coordinate conversion. Drawing calls return at once.
#include "base/program_state.h"
#include "grf/grf_state.h"

namespace quelm::grf {

GrfState& grf_state() { return *state().grf.kernel; }

void g_window(float xmin, float xmax, float ymin, float ymax) {
  grf_state().window = {xmin, xmax, ymin, ymax};
}

void g_get_window(float& xmin, float& xmax, float& ymin, float& ymax) {
  const Window& w = grf_state().window;
  xmin = w[0];
  xmax = w[1];
  ymin = w[2];
  ymax = w[3];
}

// xn = 2 (x - xmin) / (xmax - xmin) - 1, likewise y; a window without extent maps to 0.
void g_window_to_norm(float x, float y, float& xn, float& yn) {
  const Window& w = grf_state().window;
  float dx = w[1] - w[0];
  float dy = w[3] - w[2];
  xn = (dx != 0.0f) ? 2.0f * (x - w[0]) / dx - 1.0f : 0.0f;
  yn = (dy != 0.0f) ? 2.0f * (y - w[2]) / dy - 1.0f : 0.0f;
}

void g_flush() {}

void g_lwidth(int width) { grf_state().line_width = width; }
void g_color(int) {}
void g_move(float, float) {}
void g_draw(float, float) {}
void g_marker_symbol(int) {}
void g_marker(float, float) {}
void g_polygattr(int, int, int, int) {}

}  // namespace quelm::grf
