// The evaluation of a solved slice as far as this build has it: the force and torque on force
// integration path 1, summed over the slices of a pass with the slice weight and the machine
// factor; the end of a pass and of a position; the result file.
#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/maxwell_force.h"
#include "calc/multirun/multi_result_file.h"
#include "calc/multirun/multi_run_state.h"
#include "io/files/file_units.h"

namespace quelm::calc {

namespace {

// Per metre of depth to per millimetre.
constexpr double kSlicePerMillimetre = 0.001;

}  // namespace

void MultiRun::evaluate_slice(int p, int c, int k, int s) {
  (void)p;
  (void)c;
  (void)k;
  if (mc_.force_eval < 0 || slice_x_.size() < 2) return;
  PathForce force;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int error = 0;
  calc_force_torque_path(0.0f, 0.0f, slice_x_, slice_y_, force, elements, edges, error);
  if (error != 0) {
    args_.status = kRunNoMesh;
    args_.message = "Force integration path 1 leaves the air space";
    mc_.redraw_word = 1;
    exit_ = LoopExit::ToEnd;
    return;
  }
  const double f = kSlicePerMillimetre * mc_.machine_factor * slice_weight_;
  const double t = force.torque * f;
  // The skewed slices give the mean; the extra last slice, and the one slice of an unskewed
  // run, the value without skew.
  if (!skew_.on || s <= skew_.steps) {
    sum_fx_ += force.force[0] * f;
    sum_fy_ += force.force[1] * f;
    sum_t_ += t;
  }
  if (s == skew_.slices) unskewed_t_ = t;
}

void MultiRun::end_of_pass(int p, int c, int k) {
  const double n = skew_.on ? skew_.steps : 1.0;
  res_.pos_torque.ref(p, 1, c, k) = static_cast<float>(sum_t_ / n);
  res_.force1_grid.ref(p, 1, c, k) = static_cast<float>(sum_fx_ / n);
  res_.force2_grid.ref(p, 1, c, k) = static_cast<float>(sum_fy_ / n);
  value_curve_[static_cast<std::size_t>(p - 1)] = static_cast<float>(sum_t_ / n);
  unskewed_curve_[static_cast<std::size_t>(p - 1)] = static_cast<float>(unskewed_t_);
}

void MultiRun::end_of_position(int p) {
  axis_values_[static_cast<std::size_t>(p - 1)] =
      res_.pos_value[static_cast<std::size_t>(p - 1)] * axis_.factor;
  if (linear_) {
    run_offset1_ += step_;
    run_offset2_ += step2_;
    running_pos_ += step_ != 0.0 ? step_ : step2_;
  } else {
    running_pos_ += step_;
  }
}

void MultiRun::write_result_file() {
  file_multi(state().io.file_units->result_unit, 1, skew_.on ? skew_.steps : 0, args_.table_flag);
}

}  // namespace quelm::calc
