// The status line of each solved slice on the message row.
#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/skew_slices.h"
#include "calc/multirun/status_line.h"

namespace quelm::calc {

void MultiRun::show_status(int p, int c, int k, int slice) {
  SliceStatusInput in;
  in.table_flag = args_.table_flag != 0;
  in.rotating = rotation_ || standing_rotor();
  in.in_time = in_time();
  in.parallel_flag = mc_.parallel_flag != 0;
  in.exc_kind = mc_.exc_kind;
  in.force_eval = mc_.force_eval;
  in.largest_current = largest_coil_current_;
  in.step_current = res_.step_irms[static_cast<std::size_t>(c - 1)];
  in.first_column = mc_.pos_wdg_count > 0 ? col_values_[0][0] : 0.0f;
  const IdentGrid& grid = *state().calc.ident_grid;
  in.beta = grid.angles[static_cast<std::size_t>(std::clamp(k, 1, kMaxGridAngles) - 1)];
  in.position = static_cast<float>(
      rotation_ ? slice_pos_ * kRadToDeg
                : (linear_ && !in.in_time ? std::hypot(offset1_, offset2_) : slice_pos_) * 1000.0);
  in.step1 = static_cast<float>(step_);
  in.step2 = static_cast<float>(step2_);
  in.force_x = slice_force_.fx;
  in.force_y = slice_force_.fy;
  in.torque = slice_force_.torque;
  in.machine_factor = mc_.machine_factor;
  in.iron_length = control().coord_system == kCoordRz ? 1.0f : machine_.arm_length;
  in.per_mm = machine_.arm_length <= 1.0f;
  const SliceStatus s = slice_status(in);
  position_text_ = s.position;
  const int index = std::min(k + mc_.snapshot_offset, 3);
  CalcResults& r = *state().calc.results;
  r.snapshot_current[static_cast<std::size_t>(index - 1)] = s.shown_current;
  if (in.table_flag) r.snapshot_beta[static_cast<std::size_t>(index - 1)] = in.beta;
  write_mess_at(24, 1, 5, std::string(80, ' '));
  write_mess_at(24, 1, 5, s.screen.substr(0, 80));
  // A PM machine run follows its slices in the protocol as well, its no-load part (no current,
  // more than three positions) labelled at every unshifted slice, its load part at the first
  // position.
  if (mc_.eval.pm_protocol == 0) return;
  if (!in.table_flag) {
    if (in.step_current == 0.0f && positions_ > 3 &&
        slice_shift(skew_, slice, skew_angle_, mc_.move_action) == 0.0f) {
      protocol(kPmProtocolNoLoad);
    } else if (p == 1) {
      protocol(kPmProtocolLoad);
    }
  }
  protocol(s.protocol);
}

}  // namespace quelm::calc
