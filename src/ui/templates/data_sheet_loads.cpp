// The FE control data and the magnet data as the data sheets show them. The FE control sheet
// shows the working settings where another road changes them alone (the flux-line width of the
// plots, which the field-line menu sets; the result-file name in the log) and brings the FE
// control record up to them, so that a store of the sheet writes back what the program works
// with. The demagnetisation limit and the colour scale come from the record, which every road
// writes together with the limit (the colour scale has no setting besides it); the
// script-export switch from the export's state.
#include "ui/templates/data_sheet_loads.h"

#include <cmath>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/regions/superel_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"

namespace quelm::ui {

namespace {

float switch_value(bool on) { return on ? 1.0f : 0.0f; }

}  // namespace

void load_fe_contr_data(model::TplPar& par) {
  ProgramState& s = state();
  calc::FeContrData& fc = *s.calc.fe_contr;
  // The demagnetisation limit in use is the loss data's (a model file's repair, the
  // demagnetisation run and the loss script commands set it); the record follows it.
  par[0] = s.model.fe_loss->basind[6];
  fc.hc_min = par[0];
  par[1] = fc.con_hdcopy;
  // The top of the colour scale in use (the model keeps it); the record follows it.
  par[2] = s.model.fe_loss->basind[model::kColourScaleMax];
  fc.b_max = par[2];
  par[3] = switch_value(s.model.superel->move_outside != 0);
  par[4] = switch_value(s.model.fe_loss->loss_flag != 0);
  par[5] = switch_value(s.calc.multi_ctrl->eval_force != 0);
  par[6] = switch_value(s.grf.view->graphics_on != 0);
  fc.allow_draw = par[6];
  par[7] = static_cast<float>(s.grf.flux_lines->line_density);
  par[8] = fc.num_flines;
  par[9] = switch_value(fc.log_result_name != 0);
  fc.name_bch_log = par[9];
  par[10] = fc.st_size_move;
  par[11] = fc.num_nonl_it;
  par[12] = static_cast<float>(s.calc.solver->permode);
  fc.perm_mode = par[12];
  par[13] = fc.error_perm;
  par[14] = fc.allow_demagn;
  par[15] = switch_value(fc.magnet_energy_force != 0);
  float order = std::round(fc.el_order_ag);
  if (order == 0.0f) order = 1.0f;
  par[16] = order;
  fc.el_order_ag = order;
  par[17] = switch_value(s.model.templates->script_export.script_export_on != 0);
}

void load_magnet_data(model::TplPar& par) {
  ProgramState& s = state();
  CtrlWordBlock& w = s.base.control->ctrl_word_block;
  const model::MagnetDefaults& m = *s.model.magnet;
  const float weight = w.real(kWordMagnWeight);
  if (weight < 1.0f || weight > 10.0f) w.set_real(kWordMagnWeight, 7.6f);
  par[0] = m.remanence;
  par[1] = w.real(model::kWordMagnetPerm);
  par[2] = w.real(kWordMagnWeight);
  par[3] = m.temcoefbr;
  par[4] = m.temcoefhc;
  par[5] = w.real(kWordMagnTemp);
  par[6] = std::fabs(w.real(kWordMagnCond));  // the word keeps the conductivity negated
  const float found = s.model.magnet_scan->width;
  par[7] = 1000.0f * (m.seg_width == 0.0f && found > 0.0f ? found : m.seg_width);
  const float length = w.real(kWordMagnLength);
  par[8] = length > 0.0f ? 1000.0f * length : s.base.machine->arm_length;
}

}  // namespace quelm::ui
