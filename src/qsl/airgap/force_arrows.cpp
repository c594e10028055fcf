/*
 * Turns a force vector into an arrow outline and draws it, either at a point or at the mean of an
 * element's nodes; two further calls pass the model contour and the hardcopy on to the model
 * drawing. Both arrow calls end in `arrow_points`, which does the geometry and decides whether
 * there is anything to draw.
 */
#include "qsl/airgap/force_arrows.h"

#include <cmath>

#include "grf/grf_primitives.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/hardcopy.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "qsl/data/dev_access.h"

namespace quelm::qsl {

namespace force_arrows {

constexpr float kMinVector = 1e-5f;
constexpr std::size_t kHardcopyNameLength = 100;

}  // namespace force_arrows

using namespace force_arrows;

bool arrow_points(float vx, float vy, float scale, float x, float y, float length,
                  ArrowPoints& points) {
  const float size = std::sqrt(vx * vx + vy * vy);
  if (scale == 0.0f || length == 0.0f || size < kMinVector) return false;
  float dx, dy, w;
  // A scale too small to divide by gives the arrow the fixed length `length`, and the vector sets
  // the direction alone.
  if (std::abs(scale) >= kMinVector) {
    dx = vx * length / scale;
    dy = vy * length / scale;
    w = length * size / scale;
  } else {
    dx = vx * length / size;
    dy = vy * length / size;
    w = length;
  }
  // Shaft three quarters, head the last quarter: v = (3, 4), scale 10 and length 0.02 give w =
  // 0.01, a = 0.0075 and c = 0.0025. With a negative w the shaft shrinks to nothing and the head
  // spans w.
  const float a = std::max(0.75f * w, 0.0f);
  const float c = w - a;
  const std::array<float, 6> px{0.0f, a, a, w, a, a};
  const std::array<float, 6> py{0.0f, 0.0f, 0.15f * c, 0.0f, -0.15f * c, 0.0f};
  const float phi = std::atan2(dy, dx);
  const float cs = std::cos(phi), sn = std::sin(phi);
  for (std::size_t i = 0; i < 6; ++i) {
    points.x[i] = px[i] * cs - py[i] * sn + x;
    points.y[i] = px[i] * sn + py[i] * cs + y;
  }
  return true;
}

void dev_draw_arrow(float vx, float vy, float scale, float x, float y, float length,
                    float /*reserved*/, int colour) {
  ArrowPoints p;
  if (!arrow_points(vx, vy, scale, x, y, length, p)) return;
  grf::g_color(colour);
  grf::g_move(p.x[0], p.y[0]);
  grf::g_draw(p.x[1], p.y[1]);
  grf::g_polygattr(1, 1, colour, colour);
  // P2 to P5 form the head; P5 coincides with P1, the end of the shaft.
  model::fill_polygon_arcs(1, p.x.data() + 2, p.y.data() + 2, 4);
  grf::g_flush();
}

void dev_draw_ele_arrow(int element, float vx, float vy, float scale, float length,
                        float reserved, int colour) {
  DevEleNodes nodes{};
  int key = element;
  const int n = dev_read_elnd(kAccKey, key, nodes);
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < n; ++i) {
    float nx, ny;
    int node = nodes[static_cast<std::size_t>(i)];
    if (!dev_key_valid(DevTable::Node, node)) dev_fatal("read_node: no valid node");
    dev_read_node_xy(node, nx, ny);
    sx += nx;
    sy += ny;
  }
  // Keeps an element without nodes from dividing by zero below.
  if (n < 1) return;
  dev_draw_arrow(vx, vy, scale, static_cast<float>(sx / n), static_cast<float>(sy / n), length,
                 reserved, colour);
}

void dev_draw_contour(int mode) { model::draw_contour(mode); }

int dev_write_hardcopy(const std::string& name) {
  const std::string file = name.substr(0, std::min(name.size(), kHardcopyNameLength));
  model::save_rest_views(0);
  // The reason text is dropped; the caller gets the status alone.
  std::string reason;
  return model::write_hardcopy(file, reason);
}

}  // namespace quelm::qsl
