/*
 * Turns raw mask entries into values an identification run can use, by clamping, rounding,
 * reordering or replacing them by defaults. The functions keep no state and depend only on their
 * arguments, so most can be called in any order. The beta range is the exception: it compares its
 * ends exactly with 360, which the angle limit produces, so the limit is applied first.
 */
#include "calc/ident/dialog/ident_dialog_values.h"

#include <cmath>
#include <utility>

#include "base/numbers.h"

namespace quelm::calc {

namespace {

constexpr int kMaxSteps = 16;
constexpr float kFullTurn = 360.0f;
constexpr int kMaxMovePositions = 200;
constexpr int kSectionsPerPosition = 3;
constexpr int kMaxSkewSections = 800;
constexpr int kSkewSectionsCap = 797;

int nearest(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

IdentCurrent ident_current(float value) {
  IdentCurrent c;
  c.current = std::fabs(value);
  if (c.current < 1e-6f) {
    c.current = 1.0f;
    c.per_unit = true;
  }
  return c;
}

int ident_current_steps(float value) {
  // The rounded value is tested, so 16.4 still gives 16 by rounding and 16.5 by the cap.
  if (nearest(value) > kMaxSteps) return kMaxSteps;
  if (value < 1.0f) return 1;
  return nearest(value);
}

int ident_beta_steps(float value) {
  if (value <= 1.0f) return 2;
  if (static_cast<int>(value) > kMaxSteps) return kMaxSteps;
  return nearest(value);
}

float ident_beta_limit(float angle) { return std::fabs(angle) >= kFullTurn ? kFullTurn : angle; }

BetaRange ident_beta_range(float first, float last) {
  BetaRange r{first, last, 0.0f};
  if (r.first > r.last) std::swap(r.first, r.last);
  if (r.last == kFullTurn) {
    if (r.first == 0.0f) {
      r.first = -180.0f;
      r.last = 180.0f;
    } else if (r.first == 180.0f) {
      r.first = -180.0f;
      r.last = 0.0f;
    }
  }
  // Tested after the rewriting above: 180..360 has become -180..0 and gets no offset, while
  // 90..180 gets 180.
  if (r.first >= 90.0f && r.first < 270.0f && r.last != kFullTurn) r.d_offset = 180.0f;
  return r;
}

std::string_view ident_skew_note(float skew_angle, int sections) {
  if (skew_angle <= 0.0f) return {};
  return sections == 0 ? " External Skewing " : " Internal Skewing ";
}

float ident_parallel_windings(float value) { return value <= 1.0f ? 1.0f : value; }

int ident_pole_pairs(float value) {
  const int p = static_cast<int>(value);
  return p < 1 ? 1 : p;
}

int ident_poles_simulated(float value) {
  // The added 0.1 moves the rounding limit down: 1.45 gives 2 and not 1.
  const int n = nearest(value + 0.1f);
  return n < 1 ? 2 : n;
}

float ident_rotating_period(float period, int pole_pairs, bool& corrected) {
  const float p = static_cast<float>(pole_pairs < 1 ? 1 : pole_pairs);
  // For 4 pole pairs the accepted band is 88.75 to 91.25 degrees; an entry of 85 becomes 90.
  corrected = period > 365.0f / p || period < 355.0f / p;
  return corrected ? kFullTurn / p : period;
}

float ident_temperature_factor(float temperature, float coefficient) {
  return 1.0f + (temperature - 20.0f) * coefficient / 100.0f;
}

int ident_move_positions(int entered) {
  return entered > kMaxMovePositions ? kMaxMovePositions : entered;
}

int ident_skew_sections(float skew_angle, int sections, int positions) {
  int n = sections;
  // 40 sections at 10 positions become 30; without skew the positions set no limit.
  if (skew_angle > 0.0f && n > kSectionsPerPosition * positions) n = kSectionsPerPosition * positions;
  if (n > kMaxSkewSections) n = kSkewSectionsCap;
  return n;
}

bool ident_exchange_paths(float x1, float y1, float x2, float y2) {
  // Squared radii order the points as the radii do, without roots; equal radii are not exchanged.
  return x1 * x1 + y1 * y1 < x2 * x2 + y2 * y2;
}

IdentLimits ident_limits(float max, float min) {
  IdentLimits l{max, min, false};
  if (l.min > l.max) {
    std::swap(l.min, l.max);
    l.exchanged = true;
  }
  return l;
}

float ident_current_step(float entry, float span) {
  float step = std::fabs(entry);
  // A step of 0 would never leave the first grid value: the whole span is one step.
  if (step == 0.0f || step > span) step = span;
  // A span of 100 with step 5 would hold 20 steps, so the step becomes 100 / 15, about 6.67. A
  // span of 0 leaves the step at 0, and the test for that keeps it out of the division.
  if (step > 0.0f && std::lround(span / step) >= kMaxSteps) step = span / 15.0f;
  return step;
}

}  // namespace quelm::calc
