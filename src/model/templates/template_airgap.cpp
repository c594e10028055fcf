#include "model/templates/template_airgap.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/numbers.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/templates/template_state.h"

namespace quelm::model {

namespace {

// Default width of the air-gap band mesh from the radius of the bore.
float default_width(float radius) {
  if (radius < 0.02f) return 0.0008f;
  if (radius < 0.05f) return 0.001f;
  if (radius < 0.1f) return 0.0012f;
  if (radius < 0.25f) return 0.0015f;
  if (radius < 0.5f) return 0.002f;
  return std::min(0.0008f * radius, 0.005f);
}

// Turns (x, y) about the origin by `angle` through polar form.
void turn(float& x, float& y, float angle) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  pol_to_cart(r, phi + angle, x, y);
}

// The step (degrees) of the angle a (degrees), compared in double.
double airgap_step_of(double a) {
  struct Row {
    double below, step;
  };
  static constexpr Row kRows[] = {{0.009, 0.05}, {0.017, 0.01}, {0.025, 0.02}, {0.035, 0.025},
                                  {0.075, 0.05}, {0.15, 0.1},   {0.25, 0.2},   {0.35, 0.25},
                                  {0.75, 0.5},   {1.5, 1.0},    {2.5, 2.0}};
  for (const Row& r : kRows) {
    if (a < r.below) return r.step;
  }
  // nint: halves away from zero; the angle is never negative.
  return std::min(std::floor(a + 0.5), 5.0);
}

}  // namespace

float airgap_step_degrees(float a) {
  return static_cast<float>(airgap_step_of(static_cast<double>(a)));
}

long airgap_band_least_elements(double span, double step) {
  if (!(step > 0.0) || !(span > 0.0)) return 0;
  return 4L * static_cast<long>(std::ceil(span / step - 1e-9));
}

double airgap_band_least_height(double height, double radius, double span, long room) {
  if (!(radius > 0.0)) return 0.0;
  // The height at which the mesh angle 0.6 x height / radius (degrees) reaches a row of the
  // table of steps; the step stays that of the row up to the next one.
  const auto height_at = [radius](double degrees) {
    return degrees / 0.6 * kPiD / 180.0 * radius;
  };
  const auto fits = [&](double h) {
    float width = static_cast<float>(h), step = 0.0f;
    calc_airgap_mesh_step(width, static_cast<float>(radius), step);
    return airgap_band_least_elements(span, step) <= room;
  };
  if (fits(height)) return height;
  static constexpr double kRowStarts[] = {0.009, 0.017, 0.025, 0.035, 0.075, 0.15,
                                          0.25,  0.35,  0.75,  1.5,   2.5,   3.5, 4.5};
  for (const double a : kRowStarts) {
    const double h = height_at(a) * (1.0 + 1e-6);
    if (h <= height || h > 0.01) continue;
    if (fits(h)) return h;
  }
  return 0.0;
}

float airgap_preset_step(float computed, float preset, bool asked) {
  if (preset == 0.0f) return computed;
  return asked ? preset : std::min(preset, computed);
}

void calc_airgap_mesh_step(float& width, float radius, float& step) {
  if (!(width >= 1e-8f)) width = default_width(radius);
  else if (width > 0.01f) width = 0.01f;
  // The angle and the step computed in double; the step is kept as a 4-byte value.
  const double a = 0.6 * static_cast<double>(width) * 180.0 / (kPiD * static_cast<double>(radius));
  step = static_cast<float>(airgap_step_of(a) * kPiD / 180.0);
}

void save_airgap_corners(const std::array<float, 4>& x, const std::array<float, 4>& y, float step,
                         float r1, float r2, int n) {
  TplGeomState& tpl = ndchn_state().tpl;
  AirgapCorners& ag = tpl.airgap_corners;
  // One entry written: into the part's air-gap pair or into the part corners, entry i from
  // corner k of the first pitch, or from that corner turned on to the last pitch.
  struct Put {
    bool pair;
    std::size_t entry, corner;
    bool last_copy;
  };
  // A stator's bore corners are 1 and 4, its yoke corners 2 and 3; a rotor faces the gap with
  // its outer corners 2 and 3.
  static constexpr Put kStator[] = {{true, 1, 4, true},   {false, 1, 3, true}, {false, 7, 1, false},
                                    {false, 8, 2, false}, {true, 2, 1, false}, {false, 2, 4, true}};
  static constexpr Put kRotor[] = {{true, 1, 3, true},   {true, 2, 2, false}, {false, 3, 3, true},
                                   {false, 6, 2, false}, {false, 4, 4, true}, {false, 5, 1, false}};
  const bool stator = r1 > r2;
  int& marker = tpl.stator_rotor_present[stator ? 0 : 1];
  if (marker == 0) marker = 1;
  CornerPoints<2>& pair = stator ? ag.ag_pair_stator : ag.ag_pair_rotor;
  for (const Put& p : stator ? std::span<const Put>(kStator) : std::span<const Put>(kRotor)) {
    float px = x[p.corner - 1], py = y[p.corner - 1];
    if (p.last_copy) turn(px, py, static_cast<float>(n - 1) * step);
    if (p.pair) pair.set(p.entry, px, py);
    else ag.ag_part_corners.set(p.entry, px, py);
  }
  if (!stator) {
    ag.rotor_inner.set(1, ag.far_x(2), ag.far_y(2));
    ag.rotor_inner.set(2, ag.far_x(3), ag.far_y(3));
  }
  const double a = static_cast<double>(r1), b = static_cast<double>(r2);
  state().model.templates->mesh_area_meant +=
      0.5 * std::max(n, 0) * std::fabs(static_cast<double>(step)) * std::fabs(a * a - b * b);
}

void leave_outline_area_open(double area) { state().model.templates->mesh_area_meant -= area; }

void set_window_rotated(int n, const float* x, const float* y, int k, float step) {
  WindowBox box;
  for (int i = 0; i < n; ++i) {
    box.add(x[i], y[i]);
    for (int copy = 1; copy < k; ++copy) {
      float px = x[i], py = y[i];
      turn(px, py, static_cast<float>(copy) * step);
      box.add(px, py);
    }
  }
  box.frame(1);
}

std::string airgap_summary_line(const std::string& step_text, int new_elements) {
  std::string line = "      Airgap mesh width: ";
  line += step_text.substr(0, 6);
  line += " [Degr]       Number of Elements: ";
  line += io::fmt_string("( I6 )", new_elements);
  line.resize(80, ' ');
  return line;
}

bool airgap_band_fits_model(double r1, double r2, double model_step) {
  if (model_step != 0.0) return true;
  const double lo = std::min(std::fabs(r1), std::fabs(r2));
  const double hi = std::max(std::fabs(r1), std::fabs(r2));
  const double margin = 1e-3 * hi;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const double r = std::hypot(static_cast<double>(t.x[u]), static_cast<double>(t.y[u]));
    if (r >= lo - margin && r <= hi + margin) return false;
  }
  return true;
}

}  // namespace quelm::model
