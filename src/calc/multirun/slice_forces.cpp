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

bool MultiRun::gap_circles() const {
  return (rotation_ || standing_rotor()) && mc_.eval.force_method != 2;
}

void MultiRun::find_gap_circles() {
  place_path1();
  const bool circles = gap_circles();
  gap1_.find_circles(circles, path1_x_, path1_y_, trace1_);
  const PathSlot& p2 = path_slot(kSlotForcePath2);
  if (p2.count > 0)
    gap2_.find_circles(circles, std::span<const float>(p2.x).first(count_of(p2.count)),
                       std::span<const float>(p2.y).first(count_of(p2.count)), trace2_);
}

void MultiRun::path_forces(StepForce& f1, StepForce& f2, int& error, int& failed_slot, int draw) {
  const int method = mc_.eval.force_method == 2 ? 0 : 1;
  // The torque of a turning machine (or of the standing rotor of one run in time): the mean of
  // the circles across its air gap; path 2 in the other gap likewise, on the circles of its own
  // gap.
  const bool circles = gap_circles();
  error = 0;
  failed_slot = kSlotForcePath1;
  gap1_.step(circles, method, path1_x_, path1_y_, trace1_, edges1_, f1, error, draw);
  if (error != 0) return;
  const PathSlot& p2 = path_slot(kSlotForcePath2);
  const std::span<const float> x2 = std::span<const float>(p2.x).first(count_of(p2.count));
  const std::span<const float> y2 = std::span<const float>(p2.y).first(count_of(p2.count));
  if (p2.count > 0) {
    failed_slot = kSlotForcePath2;
    gap2_.step(circles, method, x2, y2, trace2_, edges2_, f2, error, draw);
  }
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
  StepForce f1, f2;
  // The forces the worker that solved the slice found on the model the run took over, where
  // its force steps take them on the run's circles and nothing is drawn; else the run's own.
  const bool carried = forces_carried_ && args_.draw_flag == 0 &&
                       gap1_.same_circles(carried_gap1_) && gap2_.same_circles(carried_gap2_);
  forces_carried_ = false;
  if (carried) {
    f1 = carried_f1_;
    f2 = carried_f2_;
    if (farm_) farm_->took_evaluation();
  } else {
    int error = 0, failed_slot = 0;
    path_forces(f1, f2, error, failed_slot, args_.draw_flag);
    if (error != 0) return out_of_air(failed_slot);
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
