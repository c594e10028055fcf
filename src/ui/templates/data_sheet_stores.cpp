/*
 * Moves data-sheet values between the argument record and the program's state. The FE control and
 * magnet sheets work both ways: mode 0 goes through the loaders, any other mode stores; the
 * machine sheet only stores. Corrections are written back into par, which makro_data_sheet copies
 * into the macro table afterwards, so the table holds the corrected numbers. Several FE control
 * values exist both in the record and as a working setting, and a store has to keep the two
 * together.
 */
#include "ui/templates/data_sheet_stores.h"

#include <cmath>
#include <cstdint>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/pm_properties.h"
#include "calc/eval/run_report.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/regions/superel_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "ui/templates/data_sheet_loads.h"

namespace quelm::ui {

namespace data_sheet_stores_detail {

float switch_value(std::int32_t on) { return on != 0 ? 1.0f : 0.0f; }
std::int32_t on_if_positive(float v) { return v > 0.0f ? 1 : 0; }
// Halves round away from zero: 2.5 gives 3, where a plain cast would give 2.
std::int32_t nearest(float v) { return static_cast<std::int32_t>(std::lround(v)); }

// The answer is dropped, so a notice informs the user but cannot stop a store.
void notice(const char* text) {
  int answer = 4;
  choice_dialog(text, kChoiceOkOnly, answer);
}

// More than 0.1 % of the setting apart.
bool changed(float value, float setting) {
  // The comparison is relative: against 1.2 the margin is 0.0012, so 1.201 counts as unchanged and
  // 1.202 as changed. Against a setting of 0 the margin is 0 and every non-zero value is a change.
  return std::fabs(value - setting) > 0.001f * std::fabs(setting);
}

}  // namespace data_sheet_stores_detail

void set_fe_contr_data(model::TplPar& par, model::TplGpar&, model::TplIpar&, int mode) {
  using namespace data_sheet_stores_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  calc::FeContrData& fc = *s.calc.fe_contr;
  calc::SolverControl& sc = *s.calc.solver;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  grf::FluxLineParam& fl = *s.grf.flux_lines;
  float& demag_limit = s.model.fe_loss->basind[6];
  std::int32_t& export_on = s.model.templates->script_export.script_export_on;
  if (mode == 0) {
    // The record's values; the hardcopy naming from the switches a store leaves, so that
    // hardcopies switched off stay shown as off.
    load_fe_contr_data(par);
    par[1] = fc.hardcopy_interactive != 0 ? 1.0f : 0.0f;
    // Comes after the interactive test because switched-off hardcopies win over either naming.
    if (fc.hardcopy_on == 0) par[1] = -1.0f;
    fc.con_hdcopy = par[1];
    return;
  }
  // This is a reference into the loss data, which load_fe_contr_data reads back; setting only
  // hc_min would lose the entry at the next fetch.
  demag_limit = par[0];
  fc.hc_min = par[0];
  fc.hardcopy_interactive = on_if_positive(par[1]);
  if (par[1] < 0.0f) fc.hardcopy_on = 0;
  fc.con_hdcopy = par[1];
  s.model.fe_loss->basind[model::kColourScaleMax] = par[2];
  fc.b_max = par[2];
  s.model.fe_loss->basind[model::kColourScaleMin] = par[3];
  s.model.superel->move_outside = on_if_positive(par[3]);
  fc.b_min = 0.0f;
  s.model.fe_loss->loss_flag = on_if_positive(par[4]);
  mc.field_loss_flag = s.model.fe_loss->loss_flag;
  mc.eval_force = on_if_positive(par[5]);
  s.grf.view->graphics_on = on_if_positive(par[6]);
  fc.allow_draw = par[6];
  // Raised in par itself before rounding, so the setting, the record and the caller's value agree:
  // 0.4 becomes 1 in all three.
  if (par[7] < 1.0f) par[7] = 1.0f;
  fl.line_density = nearest(par[7]);
  fc.fline_dens = par[7];
  // Too small a count falls back to 10, not to the lower bound: 0 gives 10, 250 gives 100.
  if (par[8] < 1.0f) par[8] = 10.0f;
  if (par[8] > 100.0f) par[8] = 100.0f;
  fc.num_flines = par[8];
  fc.log_result_name = on_if_positive(par[9]);
  fc.name_bch_log = par[9];
  fc.st_size_move = par[10];
  sc.maxit = nearest(par[11]);
  fc.num_nonl_it = par[11];
  sc.permode = nearest(par[12]);
  fc.perm_mode = par[12];
  // The sheet holds percent and the solver a fraction: 0.5 is stored as 0.005.
  sc.maxcop = par[13] / 100.0f;
  fc.error_perm = par[13];
  fc.allow_demagn = par[14];
  fc.magnet_energy_force = on_if_positive(par[15]);
  fc.el_order_ag = par[16];
  export_on = on_if_positive(par[17]);
}

void set_magnet_data(model::TplPar& par, model::TplGpar&, model::TplIpar&, int mode) {
  using namespace data_sheet_stores_detail;  // NOLINT(google-build-using-namespace)
  if (mode == 0) {
    load_magnet_data(par);
    return;
  }
  ProgramState& s = state();
  CtrlWordBlock& w = s.base.control->ctrl_word_block;
  model::MagnetDefaults& m = *s.model.magnet;
  int found = 0, scan_status = 0;
  // Has to run before the segment checks below, which use the length and width in the scan result.
  model::scan_se_magnets(found, scan_status);
  if (found <= 0) notice(kNoMagnetsNotice);
  const model::MagnetScan& scan = model::magnet_scan();

  const bool perm_ok = par[1] > 0.0f;
  if (!perm_ok) notice(kPermNotPositiveNotice);
  // From here -1 marks a property that is not to be rewritten. The comparisons need the old model
  // values, so they must stay ahead of the assignments at the end of this function.
  const float rem = changed(par[0], m.remanence) ? par[0] : -1.0f;
  const float perm = perm_ok && changed(par[1], w.real(model::kWordMagnetPerm)) ? par[1] : -1.0f;
  const float cond =
      par[6] > 0.0f && changed(par[6], std::fabs(w.real(kWordMagnCond))) ? par[6] : -1.0f;

  const float arm = s.base.machine->arm_length;
  if (arm == 0.0f) {
    notice(kArmLengthZeroNotice);
  } else {
    // The length checks work in mm. With a total of 100, an entry of 1.5 is reported as too short
    // and 120 is cut to 100.
    if (std::fabs(par[8]) < 1e-6f) par[8] = 1.0f;
    const float total = arm * scan.length;
    if (par[8] < 0.02f * total) notice(kSegmentDiffersNotice);
    if (par[8] > total) {
      notice(kSegmentLimitedNotice);
      par[8] = total;
    }
  }

  // Remanence is tested with >= because 0 is a valid new value, while permeability and
  // conductivity count only above 0.
  if (rem >= 0.0f || perm > 0.0f || cond > 0.0f) {
    int status = 0;
    calc::set_pm_properties(rem, perm, 0, 0.0f, cond, -1.0f, status);
    write_mess_at(24, 1, 0, kMagnetsModifiedText);
  } else {
    write_mess_at(24, 1, -80, "");
  }

  m.remanence = par[0];
  if (perm_ok) w.set_real(model::kWordMagnetPerm, par[1]);
  w.set_real(kWordMagnWeight, par[2]);
  m.temcoefbr = par[3];
  m.temcoefhc = par[4];
  w.set_real(kWordMagnTemp, par[5]);
  w.set_real(kWordMagnCond, -std::fabs(par[6]));  // the word keeps the conductivity negated
  m.seg_width = par[7] / 1000.0f;
  w.set_real(kWordMagnLength, par[8] / 1000.0f);
  // Compares in metres, after the conversion from mm: for a 20 mm segment the notice appears
  // beyond 1 mm of difference. A scan without a width is skipped.
  if (scan.width > 0.0f && std::fabs(scan.width - m.seg_width) > 0.05f * m.seg_width)
    notice(kWidthDiffersNotice);
}

void set_rzv_data(model::TplPar& par, model::TplGpar&, model::TplIpar& ipar) {
  ProgramState& s = state();
  std::array<float, 32>& rec = s.model.templates->rzv_data;
  // Fills indices 0 to 16; index 17 is left as it was, and the integers start at 18.
  for (std::size_t k = 0; k < 17; ++k) rec[k] = par[k];
  rec[18] = static_cast<float>(ipar[0]);
  rec[19] = static_cast<float>(ipar[1]);
  rec[20] = static_cast<float>(ipar[2]);

  MachineParam& mp = *s.base.machine;
  model::CuLossParams& cu = *s.model.cu_loss;
  model::FeLossCoeffs& fe = *s.model.fe_loss;
  // The cast cuts off the fraction, unlike the rounding of the FE control sheet: 2.9 gives 2.
  s.calc.run_report->wdg_connection = static_cast<std::int32_t>(par[1]);
  mp.arm_length = par[6];
  mp.num_par_wdgs = par[7];
  mp.skew_angle = par[8];
  s.base.control->ctrl_word_block.set_real(kWordMagnTemp, par[9]);
  cu.contemp[1] = par[10];
  cu.cufilfact[1] = par[11];
  cu.culength[1] = par[12];
  fe.ch[1] = par[13];
  fe.cw[1] = par[14];
  s.model.magnet->remanence = par[15];
  // Only the model gets the substitute: an entry of 0.9 becomes 1.05 here, while the record filled
  // above keeps 0.9.
  s.base.control->ctrl_word_block.set_real(model::kWordMagnetPerm,
                                           par[16] >= 1.0f ? par[16] : 1.05f);
  cu.cuconduct[1] = mp.conductivity;
  mp.speed = static_cast<float>(ipar[0]);
  mp.nskew = 0;
  model::ndchn_state().tpl.stator_rotor_present = {0, 0};
}

}  // namespace quelm::ui
