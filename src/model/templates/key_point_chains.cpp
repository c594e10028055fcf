#include "model/templates/key_point_chains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/point_search.h"
#include "model/draw/sketch_lines.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {

// Store kinds of the node-chain store: arcs about the origin, straight segments.
constexpr int kKindArc = 5;
constexpr int kKindLine = 8;
// Colour of a contour only drawn (no node chains built).
constexpr int kSketchColour = 9;

// The pick distance of the caller, given back on every return.
struct PickDistanceGuard {
  float saved = grf::view().max_dist;
  ~PickDistanceGuard() { grf::view().max_dist = saved; }
};

// Moves the point onto an existing chain end or chain within the kind's search radius; the
// status takes the hit (2 end node, 3 chain) when the point moved.
void snap_key_point(float& x, float& y, int kind, int& status) {
  int hit = kHitNone, node = 0, chain = 0;
  find_ndchn_point(x, y, hit, kind, node, chain);
  if (hit != kHitNone) status = hit;
}

}  // namespace

void def_nc_points(int n, std::span<float> c1, std::span<float> c2, int mode, int& status) {
  status = 0;
  PickDistanceGuard pick;
  float tolerance = 0.0f, width = 0.0f, height = 0.0f;
  get_pick_tolerance(tolerance, width, height);
  if (n < 2 || n > kMaxKeyPoints) return;
  if (c1.size() < static_cast<std::size_t>(n) || c2.size() < static_cast<std::size_t>(n)) return;
  const auto count = static_cast<std::size_t>(n);
  // Work copies in both forms; the caller's lists are left as they are.
  std::vector<float> x(count), y(count), r(count), phi(count);
  const bool polar = std::abs(mode) == 2;
  for (std::size_t i = 0; i < count; ++i) {
    if (polar) {
      r[i] = c1[i];
      phi[i] = c2[i];
      pol_to_cart(r[i], phi[i], x[i], y[i]);
    } else {
      x[i] = c1[i];
      y[i] = c2[i];
      cart_to_pol(x[i], y[i], r[i], phi[i]);
    }
  }
  // An arc contour has at least four key points and two consecutive ones on one radius.
  bool arc_contour = false;
  if (n >= 4) {
    for (std::size_t k = 1; k < count && !arc_contour; ++k)
      arc_contour = std::fabs(r[k] - r[k - 1]) < 1e-6f * r[0];
  }
  // Segment scale: a tenth of the first segment, averaged with a tenth of the last one.
  float s = 0.1f * std::hypot(x[1] - x[0], y[1] - y[0]);
  if (n > 2) s = (s + 0.1f * std::hypot(x[count - 1] - x[count - 2], y[count - 1] - y[count - 2])) / 2.0f;
  int arc = 0, kind = kKindLine;
  if (arc_contour) {
    arc = 1;
    kind = kKindArc;
  } else if (width > 0.0f) {
    grf::view().max_dist = s / width;
  }
  if (mode < 0) arc = 0;
  // A single segment snaps only onto what lies very close to its ends.
  if (n <= 2) grf::view().max_dist = 0.01f * pick.saved;

  snap_key_point(x[0], y[0], kind, status);
  snap_key_point(x[1], y[1], kind, status);

  const bool with_nodes = control().ndchn_with_nodes != 0;
  bool store_failed = false;
  for (std::size_t k = 1; k < count; ++k) {
    const bool radial = std::fabs(r[k] - r[k - 1]) > s && std::fabs(phi[k] - phi[k - 1]) < 0.1f && n > 2;
    if (radial) {
      // From a radial segment on the contour is straight.
      if (width > 0.0f) grf::view().max_dist = 1.4f * s / width;
      arc = 0;
      snap_key_point(x[k], y[k], kind, status);
    }
    std::array<float, 2> sx{x[k - 1], x[k]}, sy{y[k - 1], y[k]};
    ndchn_state().store_mode = 1;
    if (with_nodes) {
      int store_status = 0;
      store_ndchn_geom(sx, sy, 2, arc, kind, store_status);
      // A failed segment is reported even when later ones are stored.
      if (store_status == 1) store_failed = true;
    } else {
      draw_line_dxf(sx[0], sy[0], sx[1], sy[1], kSketchColour);
    }
  }
  if (store_failed) status = 1;
}

void def_nc_points_mirror(int n, std::span<float> c1, std::span<float> c2, float a, float b) {
  if (n < 2) return;
  int status = 0;
  def_nc_points(n, c1, c2, 2, status);
  const auto count = std::min({static_cast<std::size_t>(n), c1.size(), c2.size()});
  // Computed in double and rounded once into the list: a sum a + 2b rounded first would be all
  // that is left of an image close to the angle 0.
  const double t = static_cast<double>(a) + 2.0 * static_cast<double>(b);
  for (std::size_t i = 0; i < count; ++i) {
    c2[i] = static_cast<float>(t - static_cast<double>(c2[i]));
  }
  def_nc_points(n, c1, c2, 2, status);
}

}  // namespace quelm::model
