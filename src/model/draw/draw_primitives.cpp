#include "model/draw/draw_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_points_lines.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {

constexpr float kSizeDivisor = 60.0f;
constexpr std::size_t kTextBuffer = 256;
constexpr std::size_t kFileLabelLine = 400;
constexpr std::size_t kTitleLine = 120;
constexpr float kMinArcSpan = 0.055f;     // rad; a shorter arc is drawn straight
constexpr float kArcPointsPerRad = 20.0f;
constexpr float kChordNearCentre = 0.26f;  // of L^2: a chord this near the origin stays straight
constexpr int kPrimitiveWhite = 7, kPrimitiveBlack = 8;

bool primitive_graphics_off() { return grf::view().graphics_on == 0; }

// Whether the two points surely subtend less than the shortest arc about the origin that is
// bent (kMinArcSpan), so that arc_points draws the step straight without taking their polar
// angles. The chord c and the radii bound the angle t between them: c^2 >= 2 r1 r2 (1 - cos t),
// so c^2 <= 0.0024 r1 r2 gives cos t >= 0.99879 and t < 0.05 rad, below kMinArcSpan whatever
// the rounding of the angles. A point within 1e-7 of the origin on both axes takes the angle 0,
// not its own, and is left to the full test.
bool short_of_arc_span(float x1, float y1, float x2, float y2) {
  constexpr float kOwnAngle = 1e-7f;
  constexpr double kChordShare = 0.0024;
  static_assert(kChordShare < 2.0 * (1.0 - 0.99879) && 0.05f < kMinArcSpan);  // acos 0.99879 < 0.05
  if ((std::fabs(x1) < kOwnAngle && std::fabs(y1) < kOwnAngle) ||
      (std::fabs(x2) < kOwnAngle && std::fabs(y2) < kOwnAngle)) {
    return false;
  }
  const double ax = x1, ay = y1, bx = x2, by = y2;
  const double c2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
  // c^2 <= k r1 r2, squared: no root is taken (float coordinates keep the fourth powers finite).
  return c2 * c2 <= kChordShare * kChordShare * ((ax * ax + ay * ay) * (bx * bx + by * by));
}

// The model title at the top of the picture: characters a fortieth of the window.
constexpr float kTitleDivisor = 40.0f;

// Text attributes of the size factor in the current window.
void set_text_size(float size, int hjust, int vjust) {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  grf::g_textattr((xmax - xmin) * size / kSizeDivisor, (ymax - ymin) * size / kSizeDivisor,
                  hjust, vjust);
}

// The polyline of an arrow along P1-P2: shaft and two barbs.
void stroke_arrow(float x1, float y1, float x2, float y2, float size) {
  if (size < 0.0f) size = std::fabs(size) / 2.0f;
  const double angle = std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1));
  const double c = std::cos(angle), s = std::sin(angle);
  const double l = std::hypot(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
  auto at = [&](double u, double v, float& x, float& y) {
    x = static_cast<float>(x1 + u * c - v * s);
    y = static_cast<float>(y1 + u * s + v * c);
  };
  float tx = 0, ty = 0, bx = 0, by = 0;
  at(l, 0.0, tx, ty);
  grf::g_move(x1, y1);
  grf::g_draw(tx, ty);
  at(l - 0.25 * size, 0.15 * size, bx, by);
  grf::g_draw(bx, by);
  grf::g_move(tx, ty);
  at(l - 0.25 * size, -0.15 * size, bx, by);
  grf::g_draw(bx, by);
}

// A label drawn at the window point of the normalised (xn, yn), left-aligned and centred.
void draw_normalised_label(float xn, float yn, std::string_view text, float size) {
  float x = 0, y = 0;
  grf::g_norm_to_window(xn, yn, x, y);
  draw_text_at(x, y, text, size, 1);
}

}  // namespace

bool chord_near_centre(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float l2 = dx * dx + dy * dy;
  {
    // Both ends farther than twice the chord from the origin: a foot of the perpendicular within
    // half a chord of the midpoint lies nearer to the ends than 1.02 chords, so farther than 0.98
    // chords from the origin. A chord not far shorter than the radii (1e-4 of them and more)
    // keeps the rounding of both tests below a hundredth of it.
    const double ax = x1, ay = y1, bx = x2, by = y2;
    const double ux = bx - ax, uy = by - ay;
    const double c2 = ux * ux + uy * uy;
    const double r1 = ax * ax + ay * ay, r2 = bx * bx + by * by;
    if (std::min(r1, r2) > 4.0 * c2 && c2 > 1e-8 * std::max(r1, r2)) return false;
  }
  float d2 = 0;
  std::array<float, 2> foot{};
  dist_pnt_line({x1, y1}, {x2, y2}, {0.0f, 0.0f}, d2, foot);
  const float fx = foot[0] - 0.5f * (x1 + x2), fy = foot[1] - 0.5f * (y1 + y2);
  return fx * fx + fy * fy <= kChordNearCentre * l2 && d2 < kChordNearCentre * l2;
}

int arc_points(int cap, std::span<float> x, std::span<float> y) {
  const float xe = x[1], ye = y[1];
  if (short_of_arc_span(x[0], y[0], xe, ye)) return 2;
  const grf::Window& w = grf::grf_state().zoom_window;
  const float rmin = std::max(0.01f, grf::view().max_dist) *
                     std::hypot(w[1] - w[0], w[3] - w[2]);
  float r1 = 0, phi1 = 0, r2 = 0, phi2 = 0;
  cart_to_pol(x[0], y[0], r1, phi1);
  cart_to_pol(xe, ye, r2, phi2);
  if (std::fabs(r1 - r2) >= 2.5f * grf::view().draw_param.arc_tolerance * (r1 + r2)) return 2;
  while (phi1 < 0.0f) phi1 += kTwoPi;
  while (phi2 < 0.0f) phi2 += kTwoPi;
  if (r1 < rmin) phi1 = phi2;
  if (r2 < rmin) phi2 = phi1;
  float dphi = phi2 - phi1;
  if (dphi > kPi) {
    dphi -= kTwoPi;
  } else if (dphi < -kPi) {
    dphi += kTwoPi;
  }
  if (std::fabs(dphi) <= kMinArcSpan) return 2;
  const int room = static_cast<int>(std::min(x.size(), y.size()));
  const int n = std::min({static_cast<int>(std::fabs(dphi) * kArcPointsPerRad) + 3, cap, room});
  if (n < 3) return 2;
  const double dr = static_cast<double>(r2 - r1) / (n - 1);
  const double da = static_cast<double>(dphi) / (n - 1);
  for (int i = 1; i < n - 1; ++i) {
    const double r = r1 + i * dr, a = phi1 + i * da;
    auto u = static_cast<std::size_t>(i);
    x[u] = static_cast<float>(r * std::cos(a));
    y[u] = static_cast<float>(r * std::sin(a));
  }
  x[static_cast<std::size_t>(n - 1)] = xe;
  y[static_cast<std::size_t>(n - 1)] = ye;
  return n;
}

void draw_symbol(float x, float y, int colour, int symbol) {
  if (primitive_graphics_off()) return;
  grf::g_color(colour);
  grf::g_marker_symbol(symbol);
  grf::g_marker(x, y);
  grf::g_flush();
}

void draw_text(float x, float y, std::string_view text, float size, int colour, int hjust,
               int vjust) {
  if (primitive_graphics_off()) return;
  set_text_size(size, hjust, vjust);
  grf::g_color(colour == kPrimitiveWhite && grf::view().background_colour == kPrimitiveWhite
                   ? kPrimitiveBlack
                   : colour);
  float xn = 0, yn = 0;
  grf::g_window_to_norm(x, y, xn, yn);
  grf::g_norm_to_window(xn, yn - size / kSizeDivisor, x, y);
  std::string_view kept = text.substr(0, std::min(text.size(), kTextBuffer));
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  if (!kept.empty()) grf::g_text(x, y, kept);
  grf::g_flush();
}

void draw_text_at(float x, float y, std::string_view text, float size, int colour) {
  if (primitive_graphics_off()) return;
  constexpr std::size_t kShortLabel = 3;
  constexpr float kLowerQuadrant = 4.712389f;  // 3 pi / 2
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float height = (ymax - ymin) * size / kSizeDivisor;
  grf::g_textattr((xmax - xmin) * size / kSizeDivisor, height, 1, 2);
  grf::g_color(colour == kPrimitiveWhite && grf::view().background_colour == kPrimitiveWhite
                   ? kPrimitiveBlack
                   : colour);
  const std::string_view label = trimmed(text);
  if (label.empty()) return;
  const float e = size / kSizeDivisor;  // an offset in normalised units
  float xn = 0, yn = 0;
  if (label.size() > kShortLabel) {
    grf::g_window_to_norm(x, y, xn, yn);
    yn -= e;
  } else {
    if (control().coord_system == kCoordPolar) {
      float r = 0, phi = 0;
      cart_to_pol(x, y, r, phi);
      if (phi < 0.0f) phi += kTwoPi;
      r -= (label.size() > 1 && phi > kLowerQuadrant ? 1.5f : 1.2f) * height;
      grf::g_window_to_norm(r * std::cos(phi), r * std::sin(phi), xn, yn);
    } else {
      grf::g_window_to_norm(x, y, xn, yn);
      yn -= 2.5f * e;
    }
    xn -= 0.55f * e;
    yn -= 0.45f * e;
  }
  grf::g_norm_to_window(xn, yn, x, y);
  grf::g_text(x, y, label);
  grf::g_flush();
}

void draw_marker_cosys(float a, float b, int mode, int symbol, int colour) {
  float x = a, y = b;
  if (mode == kCoordPolar) pol_to_cart(a, b, x, y);
  grf::g_color(grf::fill_colour(colour));
  grf::g_marker_symbol(symbol);
  grf::g_marker(x, y);
  grf::g_flush();
}

void mark_geometry_point(int access, int key, int colour) {
  float x = 0, y = 0;
  if (!read_pnt(access, key, x, y)) return;
  grf::g_color(colour);
  grf::g_marker_symbol(grf::kMarkerDot);
  grf::g_marker(x, y);
  grf::g_flush();
}

void draw_to_arc(int mode, float x, float y) {
  if (primitive_graphics_off()) return;
  if (mode == kCoordPolar) {
    // The shorter way about the origin spans at most pi, which arc_points never cuts into
    // more than int(pi 20) + 3 points: a small fixed buffer serves every edge.
    // arc_points reads the first two points and writes those it returns.
    std::array<float, kArcMostPoints> xs, ys;
    grf::g_get_position(xs[0], ys[0]);
    xs[1] = x;
    ys[1] = y;
    const int n = arc_points(kArcWorkPoints, xs, ys);
    for (int i = 1; i < n; ++i) grf::g_draw(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
    return;
  }
  grf::g_draw(x, y);
}

void fill_polygon_arcs(int mode, const float* a, const float* b, int n) {
  if (n < 1) return;
  if (mode != kCoordPolar) {
    grf::g_fill_polygone(a, b, std::min(n, kArcWorkPoints));
    return;
  }
  const float tol = grf::view().draw_param.arc_tolerance;
  // An edge is bent the shorter way about the origin: arc_points cuts it into at most
  // kArcMostPoints points, so a small fixed buffer serves every edge (this runs for every
  // element drawn).
  std::array<float, kArcMostPoints> arc_x{}, arc_y{};
  std::vector<float> out_x, out_y;
  out_x.reserve(static_cast<std::size_t>(std::min(2 * n, kArcWorkPoints)));
  out_y.reserve(out_x.capacity());
  auto append = [&](float x, float y) {
    if (static_cast<int>(out_x.size()) >= kArcWorkPoints) return;
    out_x.push_back(x);
    out_y.push_back(y);
  };
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const float ri = a[i], rj = a[j];
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pol_to_cart(ri, b[i], x1, y1);
    pol_to_cart(rj, b[j], x2, y2);
    if (std::fabs(ri - rj) >= tol * (ri + rj) || chord_near_centre(x1, y1, x2, y2)) {
      append(x1, y1);
      append(x2, y2);
      continue;
    }
    arc_x[0] = x1;
    arc_y[0] = y1;
    arc_x[1] = x2;
    arc_y[1] = y2;
    const int m = arc_points(kArcWorkPoints, arc_x, arc_y);
    for (int k = 0; k < m - 1; ++k) append(arc_x[static_cast<std::size_t>(k)], arc_y[static_cast<std::size_t>(k)]);
  }
  grf::g_fill_polygone(out_x.data(), out_y.data(), static_cast<int>(out_x.size()));
}

void next_colour(int& colour, int other) {
  const int background = grf::view().background_colour;
  if (colour != other && colour != background) return;
  // Indices 0..15 hold at most two taken colours, so the walk ends within three steps; the
  // bound only guards against a caller's index outside that range.
  for (int step = 0; step < 64 && (colour == other || colour == background); ++step) {
    ++colour;
    if (colour == background) colour = 1;
  }
  if (colour > 15) colour = 0;
}

void draw_arrow_line_index(float x1, float y1, float x2, float y2, float size, int colour,
                           int index) {
  grf::g_color(colour);
  stroke_arrow(x1, y1, x2, y2, size);
  if (index >= 1 && index <= 99) {
    std::string label = std::to_string(index);
    label.resize(2, ' ');
    // The tip of the arrow is point 2.
    draw_text(0.4f * x1 + 0.6f * x2, 0.4f * y1 + 0.6f * y2, label, 1.2f, 1, 2, 2);
  }
  grf::g_flush();
}

void draw_arrow_line(float x1, float y1, float x2, float y2, float size, int colour) {
  grf::g_color(colour);
  stroke_arrow(x1, y1, x2, y2, size);
  grf::g_flush();
}

void draw_phasor_arrow(float x1, float y1, float x2, float y2, float size, std::string_view text) {
  if (primitive_graphics_off()) return;
  stroke_arrow(x1, y1, x2, y2, size);
  int colour = 1;
  grf::g_get_color(colour);
  if (!trimmed(text).empty()) draw_text(x2, y2, text, 1.2f, colour, 1, 2);
  grf::g_flush();
}

void draw_vector_arrow(float x, float y, float vx, float vy, float& ref, int& colour, int other) {
  if (primitive_graphics_off()) return;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const double unit = std::max(xmax - xmin, ymax - ymin) * 0.03333333;
  const double v = std::hypot(static_cast<double>(vx), static_cast<double>(vy));
  if (v < 1e-5) return;
  if (std::fabs(ref) < 1e-5f) ref = static_cast<float>(v);
  const double l = v * unit / ref;
  const double s = std::max(0.0, l - 0.25 * unit);
  const double h = l - s;
  const double angle = atan2_safe_dbl(vy, vx);
  const double c = std::cos(angle), sn = std::sin(angle);
  constexpr int kCorners = 6;
  const std::array<double, kCorners> u{0.0, s, s, l, s, s};
  const std::array<double, kCorners> w{0.0, 0.0, 0.15 * h, 0.0, -0.15 * h, 0.0};
  if (colour != grf::view().background_colour) next_colour(colour, other);
  grf::g_color(colour);
  for (std::size_t i = 0; i < kCorners; ++i) {
    const auto px = static_cast<float>(x + u[i] * c - w[i] * sn);
    const auto py = static_cast<float>(y + u[i] * sn + w[i] * c);
    if (i == 0) {
      grf::g_move(px, py);
    } else {
      grf::g_draw(px, py);
    }
  }
  grf::g_flush();
}

void draw_date_label(float xn, float yn, float size, int hjust) {
  if (primitive_graphics_off()) return;
  grf::g_color(1);
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float s = (xmax - xmin) * size / kSizeDivisor;
  grf::g_textattr(s, s, hjust, 2);
  float x = 0, y = 0;
  grf::g_norm_to_window(xn, yn, x, y);
  grf::g_text(x, y, "Date: " + state().base.startup->run_date_text);
  grf::g_flush();
}

void draw_file_label(float& xn, float& yn, float size) {
  if (primitive_graphics_off()) return;
  grf::g_color(1);
  set_text_size(size, 1, 2);
  std::string name(trimmed(file_get_ext(state().io.file_units->model_file_name, 1)));
  std::string line = "File: " + name;
  if (line.size() > kFileLabelLine) line.resize(kFileLabelLine);
  xn = 0.99f - static_cast<float>(name.size() + 8) * 0.02f;
  draw_normalised_label(xn, yn, line, size);
}

void draw_title_label(float& xn, float& yn, float size) {
  if (primitive_graphics_off()) return;
  grf::g_color(1);
  set_text_size(size, 1, 2);
  std::string title = left_adjust(grf::view().model_title);
  if (title.size() > kTitleLine) title.resize(kTitleLine);
  xn = 0.99f - static_cast<float>(title.size()) * 0.02f;
  draw_normalised_label(xn, yn, title, size);
}

void draw_title() {
  if (primitive_graphics_off()) return;
  const grf::ViewState& v = grf::view();
  int colour = grf::colour_var(grf::kColourPictureText);
  if (v.background_colour == kPrimitiveWhite && colour == kPrimitiveWhite) colour = kPrimitiveBlack;
  grf::g_color(colour);
  const grf::Window& w = grf::grf_state().zoom_window;
  const float a = v.draw_param.window_aspect;
  grf::g_textattr((w[1] - w[0]) / kTitleDivisor, (w[3] - w[2]) / kTitleDivisor, 2, 3);
  const float x = (w[1] + w[0]) / (2.0f * a - 1.0f) * 0.5f;
  const float y = w[3] - 5.5f * (w[3] - w[2]) / kTitleDivisor;
  // A blank title still writes its first character.
  const std::string_view text = trimmed(v.model_title);
  grf::g_text(x, y, text.empty() ? std::string(1, ' ') : std::string(text));
  grf::g_flush();
}

}  // namespace quelm::model
