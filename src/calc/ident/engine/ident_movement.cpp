/*
 * Turns a movement request into step widths and skew sections, then walks a position state along
 * them. The set-up reports a refusal through its status, so its result is usable only when that is
 * 0. The advance is called after each finished position on the same state, which carries
 * displacement and end flag between calls. The position count drives that same advance with
 * nothing solved, so both follow one end rule.
 */
#include "calc/ident/engine/ident_movement.h"

#include <cmath>
#include <cstdlib>

#include "base/control_state.h"


namespace quelm::calc {

namespace ident_movement_detail {

constexpr double kPi = 3.14159265358979323846;
constexpr int kShiftPositions = 13;   // positions of a short request without the winding shift
constexpr int kShortRequest = 12;     // requests up to this are short
constexpr float kNoSkew = 1e-6f;

}  // namespace ident_movement_detail

IdentMovement ident_movement(const IdentMoveRequest& rq) {
  using namespace ident_movement_detail;
  IdentMovement mv;
  if (rq.entities > kIdentMaxEntities) {
    mv.status = 1;
    mv.message = "More than 50 observed entities: the result tables hold 50";
    return mv;
  }
  int p = std::abs(rq.nmove);
  if (p > kIdentMaxPositions) p = kIdentMaxPositions - 1;
  mv.steps = p == 0 ? 1 : p;
  const int n = mv.steps;
  float move_range = rq.move_range, move_len_y = rq.move_len_y;
  if (p < 1) move_range = move_len_y = 0.0f;
  if (rq.move_mode == 0) {
    mv.rotation = true;
    mv.move_mode = 0;
    mv.range = move_range * kPi / 180.0;
    // N positions span N - 1 steps: 7 moves over 60 degrees step 10 degrees. A single move avoids
    // the zero divisor.
    mv.step_x = n < 2 ? mv.range : mv.range / (n - 1);
  } else {
    mv.translation = true;
    mv.move_mode = 1;
    if (move_range != 0.0f && move_len_y == 0.0f) mv.move_mode = 11;
    if (move_range == 0.0f && move_len_y != 0.0f) mv.move_mode = 12;
    mv.range = (move_range != 0.0f ? move_range : move_len_y) / 1000.0;
    const double div = n < 2 ? 1000.0 : (n - 1) * 1000.0;
    mv.step_x = move_range != 0.0f ? move_range / div : 0.0;
    mv.step_y = move_len_y != 0.0f ? move_len_y / div : 0.0;
  }
  // Raises only P; N and a rotation step stay, so 5 moves over 40 degrees still step 10 degrees.
  if (!rq.winding_shift && p >= 2 && p <= kShortRequest) p = kShiftPositions;
  mv.positions = p;
  // A translation along one axis of a plane model steps over its range in P - 1 steps of the
  // final P (the range stays in metres).
  if (mv.translation && (mv.move_mode == 11 || mv.move_mode == 12) &&
      rq.coord_system != kCoordRz && p >= 2) {
    (mv.move_mode == 11 ? mv.step_x : mv.step_y) = mv.range / (p - 1);
  }
  mv.step_max = std::fmax(std::fabs(mv.step_x), std::fabs(mv.step_y));
  if (mv.steps > 1 && mv.range == 0.0) {
    mv.status = 1;
    mv.message = "Move range is 0 for more than one position: nothing to step over";
    return mv;
  }
  mv.skew_angle = std::fabs(rq.skew_angle);
  mv.nskew = std::abs(rq.nskew);
  mv.sections = mv.nskew == 0 ? 1 : mv.nskew;
  // A cleared count also keeps use_sections false. The two or more sections required there keep
  // the divisor S - 1 above zero: 3 sections over 10 degrees lie 5 apart.
  if (mv.skew_angle < kNoSkew) mv.nskew = 0;
  mv.use_sections = mv.skew_angle > 0.0f && mv.nskew > 1;
  if (mv.use_sections) {
    const double width = mv.rotation ? mv.skew_angle * kPi / 180.0 : mv.skew_angle / 1000.0;
    mv.section_step = width / (mv.sections - 1);
  }
  return mv;
}

bool ident_advance(const IdentMovement& mv, IdentPosition& pos, int& positions_done,
                   std::string& message) {
  if (mv.translation) {
    pos.y += mv.step_y;
    pos.x += mv.step_x;
    const double d = std::sqrt(pos.x * pos.x + pos.y * pos.y);
    pos.value = d;
    // The flag was set on entering this position, so the position past the range is still solved
    // before the loop ends.
    if (pos.end_flag) {
      positions_done = pos.k;
      return false;
    }
    // The factor 0.999 makes a position landing on the range end count as the last despite
    // rounding: 13 positions over 12 mm end at k = 13.
    if (std::fabs(mv.range) > 0.0) pos.end_flag = std::fabs(mv.range * 0.999) < d;
  } else {
    pos.value += mv.step_x;
    if (pos.end_flag) {
      positions_done = pos.k;
      return false;
    }
    if (std::fabs(mv.range) > 0.0) pos.end_flag = std::fabs(mv.range) < std::fabs(pos.value);
  }
  if (mv.steps == 1) {
    positions_done = pos.k;
    return false;
  }
  if (pos.k >= kIdentMaxPositions) {
    positions_done = pos.k;
    message = "Positions exceed the 800 of the result tables: run ended at 800";
    return false;
  }
  ++pos.k;
  return true;
}

int ident_loop_positions(const IdentMovement& mv) {
  IdentPosition pos;
  int done = 0;
  std::string message;
  while (ident_advance(mv, pos, done, message)) {
  }
  return done;
}

}  // namespace quelm::calc
