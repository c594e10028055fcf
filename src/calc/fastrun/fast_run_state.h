// The parts of the program state a fast run works on, by reference, for the driver objects of
// calc/fastrun; and the texts the drivers share.
#pragma once

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/solver/solver_control.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::calc {

inline constexpr const char* kFastNoWindings = " windings not defined ";
inline constexpr const char* kFastNoPoc = " No files or Error in read file xx.poc ";
inline constexpr const char* kFastPeriodDegree = " 2xpole-with in [degree] not defined  ";
inline constexpr const char* kFastPeriodMm = " 2xpole-with in [mm] not defined  ";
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
