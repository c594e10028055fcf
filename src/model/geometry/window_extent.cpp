#include "model/geometry/window_extent.h"

#include <algorithm>
#include <cmath>

#include "grf/grf_state.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace {
// Rounds one bound in millimetres by its magnitude; false for 100,000 mm or more.
bool round_bound(float& v, bool lower) {
  const float a = std::fabs(v);
  if (a >= 100000.0f) return false;
  if (a <= 1.0f) return true;
  if (a <= 10.01f) {
    v = static_cast<float>(nint(v) + (lower ? -1 : 1));
  } else if (a <= 100.1f) {
    v = static_cast<float>(nint(v) - (lower ? 1 : 0));
  } else if (a <= 1000.1f) {
    v = static_cast<float>(10 * nint(v / 10.0f) - (lower ? 10 : 0));
  } else if (a <= 10000.0f) {
    v = static_cast<float>(100 * (nint(v / 100.0f) - (lower ? 1 : 0)));
  } else {
    v = static_cast<float>(nint(v));
  }
  return true;
}
}  // namespace

int set_window_extent(float xmin, float ymin, float xmax, float ymax, int redraw) {
  grf::GrfState& g = grf::grf_state();
  g.zoom_stack_depth = 0;
  const float t = std::max(0.1f * (xmax - xmin), 0.05f * (ymax - ymin));
  float box[4] = {(xmin - t) * 1000.0f, (xmax + t) * 1000.0f, (ymin - t) * 1000.0f,
                  (ymax + t) * 1000.0f};
  for (int i = 0; i < 4; ++i) {
    if (!round_bound(box[i], i % 2 == 0)) return 1;
  }
  const float width = box[1] - box[0], height = box[3] - box[2];
  if (height > width) {
    box[1] = box[0] + height;
  } else {
    box[3] = box[2] + width;
  }
  const grf::Window fresh{box[0] / 1000.0f, box[1] / 1000.0f, box[2] / 1000.0f, box[3] / 1000.0f};
  if (fresh == g.zoom_window && redraw == 0) return 0;
  const float size = std::max(
      {std::fabs(fresh[0]), std::fabs(fresh[1]), std::fabs(fresh[2]), std::fabs(fresh[3])});
  if (fresh[1] - fresh[0] < 1e-5f * size || fresh[3] - fresh[2] < 1e-5f * size) return 1;
  g.zoom_window = fresh;
  return 0;
}

}  // namespace quelm::model
