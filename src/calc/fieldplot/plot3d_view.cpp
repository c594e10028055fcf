/*
 * Draws the model and the plotted region in a 3-D view, and the needles that stand on them. Both
 * routines do nothing when graphics are off and otherwise set projection, view and clipping in the
 * shared graphics state before drawing. The region routine lets the kernel project what is drawn,
 * while the needle routine projects each end itself.
 */
#include "calc/fieldplot/plot3d_view.h"

#include <algorithm>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/draw/se_drawing.h"

namespace quelm::calc {

namespace {

constexpr float kRegionMargin = 0.03f;
constexpr int kRegionColour = 8;
constexpr int kModeNoHeightOffset = 2;  // the kernel takes the eye height as 0
constexpr int kModeHeightOffset = 3;    // the eye height is the centre's third value

bool graphics_off() { return grf::view().graphics_on == 0; }

}  // namespace

void draw_region3d(float phi, float theta, float x1, float x2, float y1, float y2) {
  if (graphics_off()) return;
  const float dx = x2 - x1, dy = y2 - y1;
  grf::g_window(x1 - kRegionMargin * dx, x2 + kRegionMargin * dx, y1 - kRegionMargin * dy,
                y2 + kRegionMargin * dy);
  grf::g_3d_projection(true, kModeNoHeightOffset);
  grf::g_set_3d_view(phi, theta, 0.5f * (x1 + x2), 0.5f * (y1 + y2), 0.0f);
  grf::g_clipp(true);
  grf::DrawParam& draw = grf::view().draw_param;
  const int overview = draw.overview_flag;
  // The flag is cleared only while the model is drawn and then put back, since it belongs to the
  // shared view state.
  draw.overview_flag = 0;
  model::draw_model();
  draw.overview_flag = overview;
  const grf::ViewState& v = grf::view();
  const int entry = std::clamp(v.last_line_colour, 1, grf::kLineColours);
  grf::g_color(v.line_colour_map[static_cast<std::size_t>(entry - 1)]);
  grf::g_color(kRegionColour);
  grf::g_move(x2, y2);
  grf::g_draw(x1, y2);
  grf::g_draw(x1, y1);
  grf::g_draw(x2, y1);
  grf::g_draw(x2, y2);
  grf::g_flush();
  grf::g_3d_projection(false, kModeNoHeightOffset);
}

void draw_needles3d(std::span<const float> xs, std::span<const float> ys,
                    std::span<const float> values, int n, float phi, float theta,
                    const std::array<float, 3>& centre, float s, int upper, int under) {
  if (graphics_off()) return;
  // Projection while drawing stays off, because both ends of a needle are already projected when
  // they reach g_move and g_draw.
  grf::g_3d_projection(false, kModeHeightOffset);
  grf::g_set_3d_view(phi, theta, centre[0], centre[1], centre[2]);
  grf::g_clipp(false);
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  // The shortest of the three spans limits the loop, even if n is larger.
  for (std::size_t k = 0; k < count && k < xs.size() && k < ys.size() && k < values.size(); ++k) {
    float x = xs[k], y = ys[k];
    grf::g_project_3d(x, y, 0.0f);
    grf::g_move(x, y);
    grf::g_color(values[k] < 0.0f ? under : upper);
    // The projection has overwritten x and y with the foot's screen position, so the model
    // coordinates are loaded again for the tip. A value of -0.5 with s = 40 puts the tip at height
    // -20.
    x = xs[k];
    y = ys[k];
    grf::g_project_3d(x, y, values[k] * s);
    grf::g_draw(x, y);
  }
  grf::g_flush();
  grf::g_3d_projection(false, kModeHeightOffset);
  // Clipping is switched on here whatever it was before the call.
  grf::g_clipp(true);
}

}  // namespace quelm::calc
