// The data-sheet and machine-data readers of `pre_models`.
#include "qsl/macros/data_sheet_readers.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/pm_properties.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mech_therm_data.h"
#include "model/regions/superel_state.h"
#include "model/regions/magnet_scan.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/backends/lua_mat_at_point.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/templates/cad_param_fetch.h"

namespace quelm::qsl {

namespace {

using model::nint;

// Copies data-sheet and machine values from the script table into the model, solver and graphics
// records. Each entry point sets one group of values, mostly through ds_get for required variables
// and ds_soft for optional ones, and converts units where the record needs metres or fractions.
// The loss entries share one routine per material kind, selected by an index of 1 or 2. The magnet
// and basic-parameter entries also scan the model for magnets, because the segment length they
// store depends on the magnets found and on the armature length.
float ds_get(std::string_view name) { return read_real(name); }

// A soft read: true and the value when the variable is defined.
bool ds_soft(std::string_view name, float& value) {
  bool found = false;
  // The caller's value goes in as the preset, so a missing variable leaves it at what it held. A
  // shared scratch variable is therefore meaningful only when the result is true.
  value = read_real_soft(name, value, &found);
  return found;
}

CtrlWordBlock& ds_words() { return control().ctrl_word_block; }

// The mechanical and thermal values of material class c (1..4).
void ds_material_class(int c) {
  model::MechMaterialSets& m = *state().model.mech_materials;
  // Classes count from 1 but these arrays from 0; at() throws for a class outside them instead of
  // writing elsewhere.
  const auto k = static_cast<std::size_t>(c - 1);
  m.emodul.at(k) = model::modulus_from_sheet(ds_get("m.emodul"));  // kN/mm2
  m.poison.at(k) = ds_get("m.poison");
  m.dampfact.at(k) = ds_get("m.dampfact");
  m.thcond.at(k) = ds_get("m.thcond");
  m.thcap.at(k) = model::heat_capacity_from_sheet(ds_get("m.thcap"));  // Ws/(g K)
}

void ds_fe_losses(int k) {
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  fe.basfreq[k] = ds_get("m.basfreq");
  fe.basind[k] = ds_get("m.basind");
  fe.ch[k] = ds_get("m.ch");
  fe.cw[k] = ds_get("m.cw");
  fe.hyscoef[k] = ds_get("m.hyscoef");
  fe.edycoef[k] = ds_get("m.edycoef");
  fe.indcoef[k] = ds_get("m.indcoef");
  // The iron arrays and this one are indexed by k itself, without the shift to 0 that the material
  // classes use.
  state().model.mc_key_curves->mck_fillf.at(static_cast<std::size_t>(k)) = ds_get("m.ffactor");
  fe.spweight[k] = ds_get("m.spweight");
  fe.fillfact[k] = ds_get("m.fillfact");
  // Iron sets 1 and 2 occupy material classes 3 and 4; copper sets 1 and 2 use classes 1 and 2, so
  // the two kinds do not overwrite each other.
  ds_material_class(k + 2);
}

void ds_cu_losses(int k) {
  model::CuLossParams& cu = *state().model.cu_loss;
  cu.cufilfact[k] = ds_get("m.cufilfact");
  cu.culength[k] = ds_get("m.culength");
  cu.cuconduct[k] = ds_get("m.cuconduct");
  cu.numlayers[k] = ds_get("m.numlayers");
  cu.conheight[k] = ds_get("m.conheight");
  cu.contemp[k] = ds_get("m.contemp");
  ds_material_class(k);
  // This array and conductor_words count from 0, unlike the other copper arrays of this function,
  // which take k directly.
  state().model.therm_materials->slot_insul.at(static_cast<std::size_t>(k - 1)) =
      ds_get("m.slot_indul");
  cu.dia_wire[k] = ds_get("m.dia_wire");
  // Starts at 0 for a script without m.num_wire; the read status is not examined.
  float wires = 0.0f;
  int status = 0;
  qsl_getfloat_soft("m.num_wire", wires, status);
  cu.conductor_words.at(static_cast<std::size_t>(k - 1)) = nint(wires);
  // A single value shared by both copper sets, so the set read last decides it.
  cu.temp_in_use = cu.contemp[k];
}

// A value differs from the stored one by more than 0.1 % of the stored value's magnitude.
bool ds_differs(float value, float stored) {
  // For a stored 1.2 the limit is 0.0012: 1.201 counts as unchanged, 1.202 as changed. With a
  // stored 0, any non-zero value is a change.
  return std::fabs(value - stored) > 0.001f * std::fabs(stored);
}

}  // namespace

void lua_fe_contr_data_input(int& status, std::string& message, int message_len) {
  // Runs before the script values are stored, so that these are the ones that remain in the
  // record.
  ui::establish_fe_contr_data();
  status = 0;
  if (message_len > 0) message = blank_pad("", static_cast<std::size_t>(message_len));
  calc::FeContrData& d = *state().calc.fe_contr;
  d.hc_min = ds_get("m.hc_min");
  d.con_hdcopy = ds_get("m.con_hdcopy");
  d.b_max = ds_get("m.b_max");
  d.b_min = ds_get("m.b_min");
  // Kept in a local because it only raises flags further down; it has no field of its own here.
  // The same holds for eval_force, maenergy and export_scrpt.
  const float calc_fe_loss = ds_get("m.calc_fe_loss");
  const float eval_force = ds_get("m.eval_force");
  d.allow_draw = ds_get("m.allow_draw");
  d.fline_dens = ds_get("m.fline_dens");
  d.num_flines = ds_get("m.num_flines");
  d.name_bch_log = ds_get("m.name_bch_log");
  d.st_size_move = ds_get("m.st_size_move");
  d.num_nonl_it = ds_get("m.num_nonl_it");
  d.perm_mode = ds_get("m.perm_mode");
  d.error_perm = ds_get("m.error_perm");
  d.allow_demagn = ds_get("m.allow_demagn");
  const float maenergy = ds_get("m.maenergy");
  d.el_order_ag = ds_get("m.el_order_ag");
  const float export_scrpt = ds_get("m.export_scrpt");
  int soft_status = 0;
  qsl_getfloat_soft("m.intern_bndc", d.intern_bndc, soft_status);

  state().model.fe_loss->basind[6] = d.hc_min;  // the demagnetisation limit
  // The sign carries three cases: positive turns the interactive hardcopy on, negative turns it
  // off and also clears hardcopy_on, and 0 turns it off but leaves hardcopy_on as it was.
  d.hardcopy_interactive = d.con_hdcopy > 0.0f ? 1 : 0;
  if (d.con_hdcopy < 0.0f) d.hardcopy_on = 0;
  state().model.fe_loss->basind[model::kColourScaleMin] = 0.0f;
  // b_min acts as a switch here, not as a scale limit: the lower end of the colour scale is fixed
  // at 0 just above.
  state().model.superel->move_outside = d.b_min > 0.0f ? 1 : 0;
  state().model.fe_loss->basind[model::kColourScaleMax] = d.b_max;
  // These flags are raised but not lowered, so a later call with 0 does not switch the loss
  // calculation off again.
  if (calc_fe_loss > 0.0f) {
    state().model.fe_loss->loss_flag = 1;
    state().calc.multi_ctrl->field_loss_flag = 1;
  }
  if (eval_force > 0.0f) state().calc.multi_ctrl->eval_force = 1;
  state().grf.view->graphics_on = d.allow_draw > 0.0f ? 1 : 0;

  grf::FluxLineParam& fl = *state().grf.flux_lines;
  // The limits are written back to the record as well, so record and plot setting agree. Within 1
  // to 3 the record keeps its fraction: 2.4 stays 2.4 there and draws with 2.
  if (d.fline_dens < 1.0f) {
    d.fline_dens = 1.0f;
    fl.line_density = 1;
  } else if (d.fline_dens > 3.0f) {
    d.fline_dens = 3.0f;
    fl.line_density = 3;
  } else {
    fl.line_density = nint(d.fline_dens);
  }
  // Too small a number selects the default of 10, not the lower limit: 0 gives 10 lines, 250 gives
  // 100.
  if (d.num_flines < 1.0f) {
    d.num_flines = 10.0f;
    fl.num_flines = 10;
  } else if (d.num_flines > 100.0f) {
    d.num_flines = 100.0f;
    fl.num_flines = 100;
  } else {
    fl.num_flines = nint(d.num_flines);
  }

  d.loss_mode = 0;
  if (d.name_bch_log > 0.0f) d.log_result_name = 1;
  calc::SolverControl& sc = *state().calc.solver;
  sc.maxit = nint(d.num_nonl_it);
  sc.permode = nint(d.perm_mode);
  if (maenergy > 0.0f) d.magnet_energy_force = 1;
  if (export_scrpt > 0.0f) state().model.templates->script_export.script_export_on = 1;
  // Percent to fraction: an entry of 0.5 becomes 0.005.
  sc.maxcop = d.error_perm / 100.0f;
}

void lua_fe_losses_1_input(int& status) {
  status = 0;
  ds_fe_losses(1);
}
void lua_fe_losses_2_input(int& status) {
  status = 0;
  ds_fe_losses(2);
}
void lua_cu_losses_1_input(int& status) {
  status = 0;
  ds_cu_losses(1);
}
void lua_cu_losses_2_input(int& status) {
  status = 0;
  ds_cu_losses(2);
}

void lua_conduct_data_input(int& status) {
  status = 0;
  // These conductor values go into the magnet record, unconverted. Its contemp is a different
  // field from the copper record's contemp.
  model::MagnetDefaults& c = *state().model.magnet;
  c.conduct = ds_get("m.conduct");
  c.conrelperm = ds_get("m.conrelperm");
  c.contemp = ds_get("m.contemp");
  c.contecoef = ds_get("m.contecoef");
  c.spconweight = ds_get("m.spconweight");
  c.relconlength = ds_get("m.relconlength");
}

void lua_ma_param_input(int& status, std::string& message, int message_len) {
  status = 0;
  if (message_len > 0) message = blank_pad("", static_cast<std::size_t>(message_len));
  int found = 0, scan_status = 0;
  // Scanned first because the width and length checks below compare the script's values with what
  // the scan found. A model without magnets only draws a warning, and the defaults are still
  // stored.
  model::scan_se_magnets(found, scan_status);
  if (found <= 0) qsl_warning_f("No magnets found in model!");
  const model::MagnetScan& scan = model::magnet_scan();

  model::MagnetDefaults& md = *state().model.magnet;
  CtrlWordBlock& w = ds_words();
  // -1 stands for "not changed". A marker takes the new value only when it differs noticeably from
  // the stored one, so repeating the same data does not touch the magnets in the model.
  float rem_marker = -1.0f, perm_marker = -1.0f, cond_marker = -1.0f;
  float v = 0.0f;
  if (ds_soft("m.remanenc", v)) {
    // The comparison has to precede the assignment; afterwards the stored value would equal v and
    // no change would ever be seen.
    if (ds_differs(v, md.remanence)) rem_marker = v;
    md.remanence = v;
  }
  if (ds_soft("m.relperm", v)) {
    if (ds_differs(v, w.real(model::kWordMagnetPerm))) perm_marker = v;
    w.set_real(model::kWordMagnetPerm, v);
  }
  if (ds_soft("m.spmaweight", v)) w.set_real(kWordMagnWeight, v);
  if (ds_soft("m.temcoefbr", v)) md.temcoefbr = v;
  if (ds_soft("m.temcoefhc", v)) md.temcoefhc = v;
  if (ds_soft("m.magntemp", v)) w.set_real(kWordMagnTemp, v);
  if (ds_soft("m.magncond", v)) {
    // A conductivity of 0 is stored as the default but does not count as a change to the existing
    // magnets.
    if (v > 0.0f && ds_differs(v, w.real(kWordMagnCond))) cond_marker = v;
    w.set_real(kWordMagnCond, v);
  }

  // The older name wins: if it is defined, m.magsegwid is not read at all.
  bool width_given = ds_soft("m.magnwidth", v);
  if (width_given) {
    qsl_warning_f("Parameter m.magnwidth is obsolete, please prefer m.magsegwid!");
  } else {
    width_given = ds_soft("m.magsegwid", v);
  }
  if (width_given) {
    // The script gives mm and the record holds metres, so 5 becomes 0.005. A width of practically
    // 0 is replaced by 1 mm, which also keeps the comparison below from having a tolerance of 0.
    md.seg_width = std::fabs(v) <= 1e-6f ? 0.001f : v / 1000.0f;
    if (scan.width > 0.0f && std::fabs(scan.width - md.seg_width) > 0.05f * md.seg_width)
      qsl_warning_f("m.magsegwid differs largely from automatically identified width!");
  }

  bool length_given = ds_soft("m.magnlength", v);
  if (length_given) {
    qsl_warning_f("Parameter m.magnlength is obsolete, please prefer m.magseglen!");
  } else {
    length_given = ds_soft("m.magseglen", v);
  }
  if (length_given) {
    const float arm = state().base.machine->arm_length;
    if (arm == 0.0f) qsl_error_f("Armature length is zero, please define first!");
    if (std::fabs(v) <= 1e-6f) v = 1.0f;
    // In mm, like v and the armature length. With a total of 100, a segment below 2 draws a
    // warning and one of 120 is stored as 0.1 m.
    const float total = scan.length * arm;
    if (v < 0.02f * total)
      qsl_warning_f("Magnet segment length and total magnet length differ largely, please verify!");
    if (v > total) {
      qsl_warning_f("Magnet segment length has been limited to total magnet length!");
      w.set_real(kWordMagnLength, total / 1000.0f);
    } else {
      w.set_real(kWordMagnLength, v / 1000.0f);
    }
  }

  // A remanence of 0 is a change too: it switches all magnets off.
  if (rem_marker >= 0.0f || perm_marker > 0.0f || cond_marker > 0.0f) {
    calc::set_pm_properties(rem_marker, perm_marker, 0, 0.0f, cond_marker, -1.0f, status);
    qsl_warning_f("Properties of all permanent magnets have been modified.");
  }
  status = 0;
}

void lua_input_nl_fe_input(int& status, std::string& message, int message_len) {
  const float x = ds_get("m.xpos_fe") / 1000.0f;
  const float y = ds_get("m.ypos_fe") / 1000.0f;
  std::string name;
  int read = 0;
  // The string read reports into its own variable, so the caller's status comes from
  // set_mat_fm_nlin alone.
  qsl_getstring("m.mcvfile", name, read, 1023);
  std::string text;
  set_mat_fm_nlin(x, y, 4, trimmed(name), 1.0f, status, text);
  if (message_len > 0) message = blank_pad(status != 0 ? text : "", static_cast<std::size_t>(message_len));
}

void lua_basic_modpar_input() {
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  int status = 0;
  int n = 0;
  qsl_getint_soft("m.num_poles", n, status);
  // Integer division: 4 poles give 2 pairs, and an odd count loses its half, 5 also giving 2. A
  // missing variable leaves the pair count unchanged.
  if (status == 0) mp.num_pol_pair = n / 2;
  qsl_getint_soft("m.npols_gen", mp.npols_gen, status);
  qsl_getint_soft("m.tot_num_slot", mp.tot_num_slot, status);
  // The one required variable here; the others are soft and keep the model's values when the
  // script leaves them out.
  qsl_getfloat("m.num_slots", rec.num_slots, status);

  float v = 0.0f;
  if (ds_soft("m.arm_length", v)) {
    // Zero, tiny and negative lengths all become 1 mm, so the magnet length below is computed from
    // a positive armature length.
    if (v < 1e-6f) v = 1.0f;
    int found = 0, scan_status = 0;
    model::scan_se_magnets(found, scan_status);
    if (found > 0) {
      const float total = model::magnet_scan().length * v / 1000.0f;
      const float seg = ds_words().real(kWordMagnLength);
      // Keeps the segment within the new armature: if the total is now 0.05 m, a stored 0.08 is
      // cut to 0.05, and a length not yet set takes the total. A shorter positive segment stays.
      if (seg > total || seg <= 0.0f) {
        ds_words().set_real(kWordMagnLength, total);
        qsl_warning_f("Magnet segment length has been set to total magnet length !");
      }
    }
    mp.arm_length = v;
  }
  if (ds_soft("m.fc_radius", v)) mp.fc_radius = v / 1000.0f;
  ds_soft("m.skew_angle", mp.skew_angle);
  // The section count is an integer, so it passes through a float as preset and is rounded only
  // when the script defines it.
  float steps = static_cast<float>(mp.nskew);
  if (ds_soft("m.nu_skew_steps", steps)) mp.nskew = nint(steps);
  ds_soft("m.num_par_wdgs", mp.num_par_wdgs);
  if (ds_soft("m.sl_radius", v)) mp.sl_radius = v / 1000.0f;
}

void lua_polzahl_input() {
  qsl_warning_f(blank_pad(
      "Obsolete function pre_models(\"polzahl\") should be replaced by pre_models(\"basic_modpar\").",
      200));
  MachineParam& mp = *state().base.machine;
  // All three values are required here and rounded to integers, unlike the soft integer reads of
  // lua_basic_modpar_input.
  const float poles = ds_get("m.num_poles");
  const float gen = ds_get("m.npols_gen");
  const float slots = ds_get("m.tot_num_slot");
  mp.num_pol_pair = nint(0.5f * poles);
  mp.npols_gen = nint(gen);
  mp.tot_num_slot = nint(slots);
}

}  // namespace quelm::qsl
