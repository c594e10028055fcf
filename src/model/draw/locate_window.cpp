/*
 * Picks two opposite corners through the locator, sorts them into a rectangle and draws its
 * outline when graphics are on.
 */
#include "model/draw/locate_window.h"

#include <algorithm>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"

namespace quelm::model {

namespace {
// The locator takes the magnitude 5 as snapping to chain and geometry points and the negative sign
// as a wish to mark each picked point.
constexpr int kCornerMode = -5;
}  // namespace

void locate_window(float& xmin, float& ymin, float& xmax, float& ymax, int& key) {
  float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
  float pick_r = 0.0f, pick_phi = 0.0f;
  int pick_status = 1;
  locate_rph(kCornerMode, xa, ya, key, pick_r, pick_phi, pick_status);
  if (key == kKeyEndPicking) return;
  pick_status = 1;
  locate_rph(kCornerMode, xb, yb, key, pick_r, pick_phi, pick_status);
  if (key == kKeyEndPicking) return;
  // Reached after both picks, so an ended pick leaves the outputs alone. The corners may come in
  // either order: (5, 1) and (2, 4) give x 2 to 5 and y 1 to 4.
  xmin = std::min(xa, xb);
  xmax = std::max(xa, xb);
  ymin = std::min(ya, yb);
  ymax = std::max(ya, yb);
  if (grf::view().graphics_on == 0) return;
  // The outline through the four corners in the colour of window corners.
  grf::g_color(grf::colour_var(grf::kColourInput));
  grf::g_move(xmin, ymin);
  grf::g_draw(xmax, ymin);
  grf::g_draw(xmax, ymax);
  grf::g_draw(xmin, ymax);
  grf::g_draw(xmin, ymin);
  grf::g_flush();
}

}  // namespace quelm::model
