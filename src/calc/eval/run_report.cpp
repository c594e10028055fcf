/*
 * Fills the run record held in the program state: the short form takes phase, range end and shape
 * code from the state's multi-run records and passes them to the full form.
 */
#include "calc/eval/run_report.h"

#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

RunReport& run_report() { return *state().calc.run_report; }

void report_calculation(float angle_i_vp, float move_end, int shape_code) {
  RunReport& r = run_report();
  r.calc_flag = 1;
  r.angle_i_vp = angle_i_vp;
  r.move_end = move_end;
  r.curr_shape_code = shape_code;
}

void report_calculation() {
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  report_calculation(mc.shape_phase, mc.range_phi, state().calc.multi_wdg->shape.code);
}

}  // namespace quelm::calc
