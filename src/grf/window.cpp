/*
 * Keeps the current window in the program state and maps model coordinates onto it linearly.
 */
#include "grf/window.h"

#include "app/program_state.h"

namespace quelm::grf {

void g_get_window(float& xmin, float& xmax, float& ymin, float& ymax) {
  const GraphWindow& w = *state().graph_window;
  xmin = w.xmin;
  xmax = w.xmax;
  ymin = w.ymin;
  ymax = w.ymax;
}

void g_set_window(float xmin, float xmax, float ymin, float ymax) {
  *state().graph_window = GraphWindow{xmin, xmax, ymin, ymax};
}

void g_window_to_norm(float x, float y, float& u, float& v) {
  const GraphWindow& w = *state().graph_window;
  const float wx = w.xmax - w.xmin, wy = w.ymax - w.ymin;
  // For a window from 0 to 10, x = 7.5 gives 0.5; x = 12 gives 1.4, as nothing is clipped. The
  // test avoids dividing by zero.
  u = wx != 0.0f ? 2.0f * (x - w.xmin) / wx - 1.0f : 0.0f;
  v = wy != 0.0f ? 2.0f * (y - w.ymin) / wy - 1.0f : 0.0f;
}

}  // namespace quelm::grf
