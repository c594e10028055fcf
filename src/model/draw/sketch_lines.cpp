// The shared line and symbol routines: symbols are point lists of a local frame, turned and
// moved into place in single precision, and stroked through the kernel or through the line
// routine that the DXF capture sees.
#include "model/draw/sketch_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/draw/dxf_entities.h"

namespace quelm::model {

namespace {

// Arrow heads: 0.25 of the size back along the shaft, 0.15 of it to each side.
constexpr float kHeadBack = 0.25f;
constexpr float kHeadSide = 0.15f;
// Edges of the filled dot and of the ring of `draw_circle`.
constexpr int kDotEdges = 20;
constexpr int kRingEdges = 360;
// Polygon attributes of `draw_circle`: no edge, filled, black, pattern 8.
constexpr int kCircleFillColour = 8;
// One arc point per 4 degrees; the one-degree step of the full circle.
constexpr double kArcStep = 0.06981317;
constexpr double kDegreeStep = 0.017453293;
constexpr int kCircleChords = 360;
// Sweeps below this draw nothing.
constexpr double kMinSweep = 1e-6;

struct Frame {
  float x0, y0, c, s;
};

Frame frame(float x0, float y0, float angle) { return {x0, y0, std::cos(angle), std::sin(angle)}; }

// The point (x, y) of the frame placed in the window.
void place(const Frame& f, float x, float y, float& px, float& py) {
  px = f.x0 + x * f.c - y * f.s;
  py = f.y0 + x * f.s + y * f.c;
}

void move_to(const Frame& f, float x, float y) {
  float px = 0.0f, py = 0.0f;
  place(f, x, y, px, py);
  grf::g_move(px, py);
}

void draw_to(const Frame& f, float x, float y) {
  float px = 0.0f, py = 0.0f;
  place(f, x, y, px, py);
  grf::g_draw(px, py);
}

// The head at the tip (tip, 0) of the frame pointing along x: tail - tip - one side, then
// tip - other side.
void shaft_and_head(const Frame& f, float tail, float tip, float size) {
  move_to(f, tail, 0.0f);
  draw_to(f, tip, 0.0f);
  draw_to(f, tip - kHeadBack * size, kHeadSide * size);
  move_to(f, tip, 0.0f);
  draw_to(f, tip - kHeadBack * size, -kHeadSide * size);
}

// The chords between consecutive points through the capturing line routine, then a flush.
void chords(const std::vector<float>& xs, const std::vector<float>& ys, int colour) {
  for (std::size_t k = 1; k < xs.size(); ++k) draw_line_dxf(xs[k - 1], ys[k - 1], xs[k], ys[k], colour);
  grf::g_flush();
}

void add_point(std::vector<float>& xs, std::vector<float>& ys, float x0, float y0, float r,
               double phi) {
  xs.push_back(static_cast<float>(x0 + r * std::cos(phi)));
  ys.push_back(static_cast<float>(y0 + r * std::sin(phi)));
}

}  // namespace

void draw_line_col(float x1, float y1, float x2, float y2, int colour) {
  grf::ViewState& v = grf::view();
  if (v.graphics_on == 0) return;
  if (colour != v.last_line_colour) {
    const bool mapped = colour >= 1 && colour <= grf::kLineColours;
    grf::g_color(mapped ? v.line_colour_map[static_cast<std::size_t>(colour - 1)] : colour);
    v.last_line_colour = colour;
  }
  grf::g_move(x1, y1);
  grf::g_draw(x2, y2);
}

void draw_line_dxf(float x1, float y1, float x2, float y2, int colour) {
  if (dxf_capture().dxf_capture_on != 0) {
    dxfconv_add_line(x1, y1, x2, y2);
    return;
  }
  if (grf::view().graphics_on == 0) return;
  grf::g_color(colour);
  grf::g_move(x1, y1);
  grf::g_draw(x2, y2);
  grf::g_flush();
}

void draw_arrow_from(float x0, float y0, float length, float angle, float size, int colour) {
  grf::g_color(colour);
  shaft_and_head(frame(x0, y0, angle), 0.0f, length, size);
  grf::g_flush();
}

void draw_arrow_rot(float x0, float y0, float angle, float size, int colour) {
  grf::g_color(colour);
  shaft_and_head(frame(x0, y0, angle), -size, 0.0f, size);
  grf::g_flush();
}

void draw_dim_arrow(float x1, float y1, float x2, float y2, float size, int colour) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  const Frame f = frame(x1, y1, std::atan2(dy, dx));
  grf::g_color(colour);
  shaft_and_head(f, 0.0f, length, size);
  move_to(f, 0.0f, 0.0f);
  draw_to(f, kHeadBack * size, kHeadSide * size);
  move_to(f, 0.0f, 0.0f);
  draw_to(f, kHeadBack * size, -kHeadSide * size);
  grf::g_flush();
}

void draw_ray(float x0, float y0, float angle, float length, int colour) {
  grf::g_color(colour);
  grf::g_move(x0, y0);
  grf::g_draw(x0 + length * std::cos(angle), y0 + length * std::sin(angle));
  grf::g_flush();
}

void draw_cross(float x0, float y0, float r, float, int colour) {
  if (r == 0.0f) return;
  grf::g_color(colour);
  grf::g_move(x0 - r, y0);
  grf::g_draw(x0 + r, y0);
  grf::g_flush();
  grf::g_move(x0, y0 - r);
  grf::g_draw(x0, y0 + r);
  grf::g_flush();
}

void draw_circle(float x0, float y0, float r, int colour, int mode) {
  grf::g_polygattr(1, 1, kCircleFillColour, kCircleFillColour);
  if (r == 0.0f) return;
  const int edges = mode > 0 ? kDotEdges : kRingEdges;
  std::vector<float> xs, ys;
  xs.reserve(static_cast<std::size_t>(edges) + 1);
  ys.reserve(static_cast<std::size_t>(edges) + 1);
  for (int k = 1; k <= edges; ++k) add_point(xs, ys, x0, y0, r, k * kTwoPiDouble / edges);
  xs.push_back(xs.front());
  ys.push_back(ys.front());
  if (mode != 0) {
    grf::g_fill_polygone(xs.data(), ys.data(), static_cast<int>(xs.size()));
    grf::g_flush();
  } else {
    chords(xs, ys, colour);
  }
}

void draw_arc_dxf(float start, float end, float x0, float y0, float r, int colour) {
  if (r == 0.0f) return;
  double a = start, b = end;
  if (a < 0.0) a += kTwoPiDouble;
  if (b < 0.0) b += kTwoPiDouble;
  if (b < a) b += kTwoPiDouble;
  const double sweep = b - a;
  if (!std::isfinite(sweep) || std::fabs(sweep) < kMinSweep) return;
  // The point count follows the sweep that is drawn, so that an arc taken the long way round
  // keeps its 4-degree resolution.
  const double wanted = std::nearbyint(std::fabs(sweep) / kArcStep);
  const int points = static_cast<int>(std::clamp(wanted, 2.0, static_cast<double>(kMaxArcPoints)));
  std::vector<float> xs, ys;
  xs.reserve(static_cast<std::size_t>(points));
  ys.reserve(static_cast<std::size_t>(points));
  add_point(xs, ys, x0, y0, r, a);
  for (int k = 1; k <= points - 2; ++k) add_point(xs, ys, x0, y0, r, a + k * sweep / (points - 1));
  add_point(xs, ys, x0, y0, r, b);
  chords(xs, ys, colour);
}

void draw_circle_dxf(float x0, float y0, float r, int colour) {
  if (r == 0.0f) return;
  std::vector<float> xs, ys;
  xs.reserve(kCircleChords + 1);
  ys.reserve(kCircleChords + 1);
  for (int k = 0; k < kCircleChords; ++k) add_point(xs, ys, x0, y0, r, k * kDegreeStep);
  xs.push_back(xs.front());
  ys.push_back(ys.front());
  chords(xs, ys, colour);
}

}  // namespace quelm::model
