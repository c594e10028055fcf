/*
 * Turns the dialog values into the geometry and step counts of a commutator-motor run.
 * `cm_correct_params` comes first, since its period and brush width, both in mechanical degrees,
 * feed the brush zone and fit the arguments of `commutation_table`. `cm_half_zone` converts to
 * electrical degrees, the unit in which `cm_under_brush` compares. No state is kept between calls.
 */
#include "calc/motorsim/commutator_setup.h"

#include <algorithm>
#include <cmath>

namespace quelm::calc {

namespace commutator_setup_detail {

int nearest(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace commutator_setup_detail

CmSettings cm_correct_params(CmParams& par) {
  using commutator_setup_detail::nearest;
  CmSettings s;
  if (std::fabs(par[2]) > 90.0f) par[2] = std::copysign(90.0f, par[2]);
  s.pole_pairs = nearest(par[10]);
  if (s.pole_pairs < 1) {
    s.pole_pairs = 1;
    par[10] = 1.0f;
  }
  s.poles_model = nearest(par[11]);
  if (s.poles_model < 1) {
    s.poles_model = 1;
    par[11] = 1.0f;
  }
  s.circuits = nearest(par[12] + 0.1f);
  if (s.circuits == 0) s.circuits = 1;
  if (par[14] <= 0.0f) par[14] = 3000.0f;
  if (std::fabs(par[18]) > 15.0f) par[18] = 15.0f;
  s.period = 360.0f / static_cast<float>(s.pole_pairs);
  const float w = par[5];
  s.block = w < 0.0f;
  if (w > 0.5f) {
    par[5] = 0.5f;
    s.brush_width = s.period * 0.25f;
  } else {
    par[5] = std::fabs(w);
    s.brush_width = s.period * std::fabs(w) * 0.5f;
  }
  return s;
}

CommutationTable commutation_table(float p, float b, bool block) {
  CommutationTable t;
  if (block) {
    // Repeated angles make the jumps: with p = 180 and b = 20 the current goes from 0 to 1 at 10
    // degrees and back to 0 at 80.
    t.angle = {0.0f, b / 2, b / 2, p / 2 - b / 2, p / 2 - b / 2, p / 2 + b / 2, p / 2 + b / 2,
               p - b / 2, p - b / 2, p};
    t.current = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f};
  } else {
    t.angle = {0.0f,          b / 4,     b / 2,         p / 2 - b / 2, p / 2 - b / 4, p / 2,
               p / 2 + b / 4, p / 2 + b / 2, p - b / 2, p - b / 4,     p};
    t.current = {0.45f, 0.8f, 1.0f, 1.0f, 0.09f, -0.45f, -0.8f, -1.0f, -1.0f, -0.09f, 0.45f};
  }
  return t;
}

int cm_positions(int armature_windings) { return std::max(48, 8 * armature_windings); }

int cm_skew_sections(float skew_angle, int sections, int positions) {
  if (skew_angle > 0.0f) sections = std::min(sections, 3 * positions);
  if (sections > 800) sections = 797;
  return sections;
}

std::vector<float> cm_step_factors(int k, int& nominal) {
  nominal = 1;
  if (k <= 1) return {1.0f, 1.5f, 2.5f};
  std::vector<float> f;
  // K = 5 gives 0.5, 1, 1.5, 2, 2.5 and `nominal` 2; K = 2 gives 1.25 and 2.5, so `nominal` stays
  // 1.
  for (int i = 1; i <= k; ++i) {
    f.push_back(2.5f * static_cast<float>(i) / static_cast<float>(k));
    if (f.back() > 0.8f && f.back() < 1.2f) nominal = i;
  }
  return f;
}

float cm_half_zone(const CmSettings& s, int positions) {
  const auto p = static_cast<float>(s.pole_pairs);
  const float zone = s.brush_width / 2.0f * p;
  // One position step in electrical degrees, 360 / 47 = 7.66 for 48 positions; a single position
  // has no step to divide by.
  const float least = positions > 1 ? p * s.period / static_cast<float>(positions - 1) : 0.0f;
  return std::max(zone, least);
}

bool cm_under_brush(float a, float half_zone) {
  // The 360 term closes the circle: 355 counts as -5.
  for (float d : {a, a - 180.0f, a - 360.0f})
    if (std::fabs(d) < half_zone) return true;
  return false;
}

}  // namespace quelm::calc
