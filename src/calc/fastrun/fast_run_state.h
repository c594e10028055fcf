// The parts of the program state a fast run works on, by reference, for the driver objects of
// calc/fastrun; and the message of a result file that cannot be opened (the other shared
// messages are in fast_run_frame.h).
#pragma once

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/multi_results.h"
#include "calc/solver/solver_control.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::calc {

// The message of the identification drivers whose result file cannot be opened.
inline constexpr const char* kFastReadFailed = "  ERROR IN READ FILE";

struct FastRunState {
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  SolverControl& sc = *s.calc.solver;
  FeContrData& fe = *s.calc.fe_contr;
  FcPathPoints& polyline = *s.calc.fc_path;
  model::TplParamRec& rec = *s.model.tpl_params;
};

}  // namespace quelm::calc
