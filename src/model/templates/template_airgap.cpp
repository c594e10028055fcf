#include "model/templates/template_airgap.h"

#include <algorithm>
#include <cmath>

#include "io/units/fortran_io.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"

namespace quelm::model {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Default width of the air-gap band mesh from the radius of the bore.
float default_width(float radius) {
  if (radius < 0.02f) return 0.0008f;
  if (radius < 0.05f) return 0.001f;
  if (radius < 0.1f) return 0.0012f;
  if (radius < 0.25f) return 0.0015f;
  if (radius < 0.5f) return 0.002f;
  return std::min(0.0008f * radius, 0.005f);
}

// Step in degrees for the angle a (degrees) that the width takes at the radius.
float step_degrees(float a) {
  struct Row {
    float below, step;
  };
  static constexpr Row kRows[] = {{0.009f, 0.05f}, {0.017f, 0.01f}, {0.025f, 0.02f},
                                  {0.035f, 0.025f}, {0.075f, 0.05f}, {0.15f, 0.1f},
                                  {0.25f, 0.2f},   {0.35f, 0.25f},  {0.75f, 0.5f},
                                  {1.5f, 1.0f},    {2.5f, 2.0f}};
  for (const Row& r : kRows) {
    if (a < r.below) return r.step;
  }
  return static_cast<float>(std::min(nint(a), 5));
}

// Turns (x, y) about the origin by `angle` through polar form.
void turn(float& x, float& y, float angle) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  pol_to_cart(r, phi + angle, x, y);
}

}  // namespace

void calc_airgap_mesh_step(float& width, float radius, float& step) {
  if (width < 1e-8f) width = default_width(radius);
  if (width > 0.01f) width = 0.01f;
  const float a = static_cast<float>(0.6 * width / radius * 180.0 / kPi);
  step = static_cast<float>(step_degrees(a) * kPi / 180.0);
}

void save_airgap_corners(const std::array<float, 4>& x, const std::array<float, 4>& y, float step,
                         float r1, float r2, int n) {
  TplGeomState& tpl = ndchn_state().tpl;
  AirgapCorners& ag = tpl.airgap_corners;
  // Corner k (1..4) of the first pitch, and the same corner turned on to the last pitch.
  const auto corner = [&](std::size_t k) { return std::array<float, 2>{x[k - 1], y[k - 1]}; };
  const auto last_copy = [&](std::size_t k) {
    std::array<float, 2> p = corner(k);
    turn(p[0], p[1], static_cast<float>(n - 1) * step);
    return p;
  };
  const auto put = [](auto& field, std::size_t i, const std::array<float, 2>& p) {
    field.set(i, p[0], p[1]);
  };
  const bool stator = r1 > r2;
  int& marker = tpl.stator_rotor_present[stator ? 0 : 1];
  if (marker == 0) marker = 1;
  if (stator) {
    // The bore corners (1 and 4) and the corners on the yoke side (2 and 3).
    put(ag.ag_pair_stator, 1, last_copy(4));
    put(ag.ag_part_corners, 1, last_copy(3));
    put(ag.ag_part_corners, 7, corner(1));
    put(ag.ag_part_corners, 8, corner(2));
    put(ag.ag_pair_stator, 2, corner(1));
    put(ag.ag_part_corners, 2, last_copy(4));
  } else {
    // The outer corners (2 and 3) face the air gap, the inner ones (1 and 4) the shaft.
    put(ag.ag_pair_rotor, 1, last_copy(3));
    put(ag.ag_pair_rotor, 2, corner(2));
    put(ag.ag_part_corners, 3, last_copy(3));
    put(ag.ag_part_corners, 6, corner(2));
    put(ag.ag_part_corners, 4, last_copy(4));
    put(ag.ag_part_corners, 5, corner(1));
  }
}

void set_window_rotated(int n, const float* x, const float* y, int k, float step) {
  if (n <= 0) return;
  float xmin = x[0], xmax = x[0], ymin = y[0], ymax = y[0];
  for (int copy = 0; copy < std::max(k, 1); ++copy) {
    for (int i = 0; i < n; ++i) {
      float px = x[i], py = y[i];
      if (copy > 0) turn(px, py, static_cast<float>(copy) * step);
      xmin = std::min(xmin, px);
      xmax = std::max(xmax, px);
      ymin = std::min(ymin, py);
      ymax = std::max(ymax, py);
    }
  }
  set_window_extent(xmin, ymin, xmax, ymax, 1);
}

std::string airgap_summary_line(const std::string& step_text, int new_elements) {
  std::string line = "      Airgap mesh width: ";
  line += step_text.substr(0, 6);
  line += " [Degr]       Number of Elements: ";
  line += io::fmt_string("( I6 )", new_elements);
  line.resize(80, ' ');
  return line;
}

}  // namespace quelm::model
