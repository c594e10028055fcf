#include "model/transform/move_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <set>

#include "base/numbers.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {

auto reduction_at(int key) { return static_cast<std::size_t>(std::abs(key)); }

// Magnetisation components below this (in magnitude) count as none; current densities too.
constexpr float kSourceFloor = 1e-5f;

bool has_magnetisation(const EleTable& t, int e) {
  return std::fabs(t.mag_1[reduction_at(e)]) > kSourceFloor ||
         std::fabs(t.mag_2[reduction_at(e)]) > kSourceFloor;
}

}  // namespace

float reduce_rotation(float angle, float& period, int period_kind, int boundary_cuts,
                      int& polarity, int& pitch_counter) {
  float a = angle;
  if (std::fabs(a) < static_cast<float>(0.001 * kDegToRad)) a = 0.0f;
  polarity = 1;
  if (boundary_cuts == 0 && period == 0.0f) {
    period = kTwoPi;
    return a;
  }
  if (period > 0.0f && period < kTwoPi) {
    if (std::fabs(a) < 0.001f) a = 0.0f;
    if (std::fabs(a) >= 0.98f * period) ++pitch_counter;
    int pitches = 0;
    while (a >= 0.98f * period) {
      a -= period;
      ++pitches;
    }
    if (period_kind == 3 && pitches % 2 == 1) polarity = -1;
  }
  return a;
}

void reduce_shift(float& dx, float& dy, float angle, float period, int period_kind, float step,
                  int& polarity) {
  if (period <= 0.0f) return;
  const float tol = 0.35f * step;
  float v = std::fabs(dx) > std::fabs(dy) ? dx : dy;
  // A move backwards: a negative angle, or without one (every shift of the callers) a negative
  // shift. It is brought within the period behind the start as a move forward is ahead of it.
  const bool backwards = angle < 0.0f || (angle == 0.0f && v < 0.0f);
  if (!backwards) {
    while (v > period - tol) {
      v -= period;
      if (period_kind == 3) polarity = -polarity;
    }
  } else {
    if (angle < 0.0f) v = std::min(dx, dy);
    while (v < tol - period) {
      v += period;
      if (period_kind == 3) polarity = -polarity;
    }
  }
  if (dx == 0.0f) dy = v;
  if (dy == 0.0f) dx = v;
}

// Negates, once per superelement, the current density of the superelements of the listed
// elements that carry one.
void negate_current_densities(std::span<const std::int32_t> elements) {
  ModelDb& d = db();
  std::set<int> done;
  for (const std::int32_t e : elements) {
    if (!d.ele_table.in_use(e)) continue;
    const int se = std::abs(static_cast<int>(d.ele_table.sekey[reduction_at(e)]));
    if (!d.se_table.in_use(se) || !done.insert(se).second) continue;
    float& curd = d.se_table.curd_re[reduction_at(se)];
    if (std::fabs(curd) > kSourceFloor) {
      curd = -curd;
      d.se_table.curd_im[reduction_at(se)] = -d.se_table.curd_im[reduction_at(se)];
    }
  }
}

void negate_magnets(std::span<const std::int32_t> elements) {
  EleTable& t = db().ele_table;
  for (const std::int32_t e : elements) {
    if (!t.in_use(e) || !has_magnetisation(t, e)) continue;
    t.mag_1[reduction_at(e)] = -t.mag_1[reduction_at(e)];
    t.mag_2[reduction_at(e)] = -t.mag_2[reduction_at(e)];
  }
}

// Turns the magnetisation of the listed magnet elements with them by the angle (and reverses
// it for a negative sign).
void turn_magnets(std::span<const std::int32_t> elements, float angle, int sign) {
  EleTable& t = db().ele_table;
  const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
  for (const std::int32_t e : elements) {
    if (!t.in_use(e) || !has_magnetisation(t, e)) continue;
    const double mx = t.mag_1[reduction_at(e)], my = t.mag_2[reduction_at(e)];
    t.mag_1[reduction_at(e)] = static_cast<float>(sign * (mx * c - my * s));
    t.mag_2[reduction_at(e)] = static_cast<float>(sign * (mx * s + my * c));
  }
}

void turn_move_sources(const MoveSides& sides, bool outer_moves, float angle, int polarity) {
  const bool reversed = polarity < 0;
  if (reversed && sides.inside_fewer_windings == 1) negate_current_densities(sides.inside);
  if (outer_moves && reversed && sides.outside_fewer_windings == 1 && !sides.outside.empty())
    negate_current_densities(sides.outside);
  turn_move_magnets(sides, outer_moves, angle, polarity);
}

void turn_move_magnets(const MoveSides& sides, bool outer_moves, float angle, int polarity) {
  const bool reversed = polarity < 0;
  if (sides.inside_magnets == 1) {
    if (!outer_moves) {
      turn_magnets(sides.inside, angle, polarity);
    } else if (reversed) {
      negate_magnets(sides.inside);
    }
  }
  if (sides.outside_magnets == 1 && !sides.outside.empty()) {
    if (outer_moves) {
      turn_magnets(sides.outside, angle, polarity);
    } else if (reversed) {
      negate_magnets(sides.outside);
    }
  }
}

}  // namespace quelm::model
