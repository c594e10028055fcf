#include "model/templates/template_window.h"

#include <algorithm>
#include <cmath>

#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/geometry/window_extent.h"

namespace quelm::model {

namespace {
// 2 pi as the template arithmetic takes it (single precision).
constexpr float kTwoPiF = 6.2831855f;

// The points at angle phi on both radii.
void add_radii(WindowBox& box, float phi, float r1, float r2) {
  const float c = std::cos(phi), s = std::sin(phi);
  box.add(r1 * c, r1 * s);
  box.add(r2 * c, r2 * s);
}
}  // namespace

void set_window_sector(int total, int generated, float start, float r1, float r2) {
  const float step = total > 0 ? kTwoPiF / static_cast<float>(total) : 0.0f;
  const int n = total > 0 ? std::min(generated, total) : 0;
  WindowBox box;
  float phi = start;
  add_radii(box, phi, r1, r2);
  // The arc between the radii, sampled at every half pitch.
  for (int i = 0; i < 2 * n; ++i) {
    phi += 0.5f * step;
    add_radii(box, phi, r1, r2);
  }
  const ModelDb& d = db();
  const NdchnTable& t = d.ndchn_table;
  if (get_numnc() > 0) {
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      for (const int node : {std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u])}) {
        const auto v = static_cast<std::size_t>(node);
        box.add(d.nod_table.x[v], d.nod_table.y[v]);
      }
    }
  }
  // Room below the drawing for the template's summary.
  box.ymin -= 0.15f * (box.ymax - box.ymin);
  box.frame(1);
}

void set_window_shifted(int n, const float* x, const float* y, int count) {
  WindowBox box;
  if (n > 0) {
    // The step of the copies: from the first key point to the second (a single point has no
    // second one and is not shifted).
    const float dx = n >= 2 ? x[1] - x[0] : 0.0f, dy = n >= 2 ? y[1] - y[0] : 0.0f;
    for (int i = 0; i < n; ++i) {
      float px = x[i], py = y[i];
      box.add(px, py);
      for (int k = 1; k < count; ++k) {
        px += dx;
        py += dy;
        box.add(px, py);
      }
    }
  }
  box.frame(1);
}

}  // namespace quelm::model
