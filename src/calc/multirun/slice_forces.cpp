// The forces and the torque of a solved slice on force integration path 1 and, when defined, on
// force integration path 2 in a second air gap: the force on the part between them is that of
// path 1 less that of path 2.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/multirun/gap_force_circles.h"
#include "calc/multirun/multi_run_state.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

constexpr float kForcesNoCurrent = 0.001f;

}  // namespace

void MultiRun::place_path1() {
  const PathSlot& p1 = path_slot(kSlotForcePath1);
  path1_x_.assign(p1.x.begin(), p1.x.begin() + p1.count);
  path1_y_.assign(p1.y.begin(), p1.y.begin() + p1.count);
  // A linear run: path 1 goes with the moving part as far as the move shifted it (the offsets
  // brought within the period of the model, so the path falls back with the part by whole
  // periods). A run in time moves nothing: its steps are instants, and the path stays where it
  // is.
  if (!linear_ || !move_flag_) return;
  const std::array<double, 2> shift = standing_shift();
  for (float& x : path1_x_) x = static_cast<float>(x + shift[0]);
  for (float& y : path1_y_) y = static_cast<float>(y + shift[1]);
}

bool MultiRun::slice_forces() {
  slice_force_ = StepForce{};
  if (mc_.force_eval < 0) return true;
  if (mc_.phase_wdg_mode != 0) {
    const int n = std::clamp(wdg_.count_pos, 0, kMaxRunWindings);
    bool any = false;
    for (int w = 0; w < n; ++w)
      if (std::fabs(wdg_.currents[static_cast<std::size_t>(w)] * present_factor_) >= kForcesNoCurrent)
        any = true;
    if (!any) return true;
  }
  auto out_of_air = [&](int slot) {
    say_run_path_out_of_air(24);
    mc_.eval.line_use.fill(0);
    mc_.extra_line_points.fill(0);
    path_slot(slot).count = 0;
    mc_.eval.error_flag = 1;
    left_air_ = slot;
    args_.status = kRunNoMesh;
    // The run's reason names the path that left the air, as the end of the run does.
    args_.message = trimmed(slot == kSlotForcePath2 ? kPath2OutOfAir : kPathOutOfAir);
    exit_ = LoopExit::ToEnd;
    return false;
  };
  const int method = mc_.eval.force_method == 2 ? 0 : 1;
  StepForce f1, f2;
  int error = 0;
  // The torque of a turning machine (or of the standing rotor of one run in time): the mean of
  // the circles across its air gap; path 2 in the other gap likewise, on the circles of its own
  // gap.
  const bool circles = (rotation_ || standing_rotor()) && method == 1;
  gap1_.step(circles, method, path1_x_, path1_y_, trace1_, edges1_, f1, error, args_.draw_flag);
  if (error != 0) return out_of_air(kSlotForcePath1);
  const PathSlot& p2 = path_slot(kSlotForcePath2);
  const std::span<const float> x2 = std::span<const float>(p2.x).first(count_of(p2.count));
  const std::span<const float> y2 = std::span<const float>(p2.y).first(count_of(p2.count));
  if (p2.count > 0) {
    gap2_.step(circles, method, x2, y2, trace2_, edges2_, f2, error, args_.draw_flag);
    if (error != 0) return out_of_air(kSlotForcePath2);
  }
  const bool outer = model::move_outer_region() == 1;
  slice_force_.torque = f1.torque - f2.torque;
  slice_force_.fy = f1.fy - f2.fy;
  slice_force_.f_abs = f1.f_abs - f2.f_abs;
  slice_force_.fx = f1.fx - f2.fx;
  if (outer && (moving_.rotor_magnets != 0 || moving_.stator_magnets != 0))
    slice_force_.fx *= static_cast<float>(sign_factor_);
  return true;
}

}  // namespace quelm::calc
