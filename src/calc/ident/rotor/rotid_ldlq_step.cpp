#include "calc/ident/rotor/rotid_ldlq_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/rotor/ld_lq_frozen.h"
#include "calc/ident/rotor/rotid_daxis.h"
#include "calc/ident/rotor/rotid_fast_analytic.h"
#include "calc/ident/rotor/rotid_ldlq_files.h"
#include "calc/ident/rotor/rotid_progress.h"
#include "calc/ident/rotor/rotid_sda_readers.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/calc_timer.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/entity_tests.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/mc_calc_curves.h"
#include "model/templates/param_texts.h"
#include "model/windings/coil_centres.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

namespace rotid_ldlq_step {
namespace {

constexpr float kRidSqrt2 = 1.4142135f;
constexpr float kRidPi = 3.1415927f;
// The determination runs at 50 Hz electrical (the speed 60 x 50 / p 1/min: the machine data
// hold the speed in 1/min), per metre of iron, with one parallel branch.
constexpr float kRidIdentFrequency = 50.0f;

int rid_nint(float v) { return static_cast<int>(std::lround(v)); }

// The machine data mask of the step and its texts (entry "RID_LH" of the text catalogue).
constexpr std::string_view kRidMask = "MFPM_ROT";
constexpr std::string_view kRidQuestion = "Would you like to change motor data ? ( No/Yes )";
constexpr int kRidTextGroup = 11;
constexpr int kRidTextEntry = 17;
constexpr int kRidTextLength = 40;
constexpr int kRidMaskValues = 14;
constexpr int kRidEditAttr = 4;

void rid_zoom_home() {
  while (grf::grf_state().zoom_stack_depth >= 1) {
    const int depth = grf::grf_state().zoom_stack_depth;
    int status = 0;
    grf::zoom_back(status);
    if (grf::grf_state().zoom_stack_depth >= depth) break;  // the history did not shrink
  }
}

// Whether every coil side of the winding lies beyond the air-gap radius (m): a winding of the
// stator. A winding without coil sides counts as one.
bool rid_stator_side(std::int32_t wb, float r_gap) {
  std::vector<std::int32_t> subregions;
  model::get_wb_sr(wb, subregions);
  for (const std::int32_t sr : subregions) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    model::get_sr_centre(sr, x, y);
    model::cart_to_pol(x, y, r, phi);
    if (r < r_gap) return false;
  }
  return true;
}

// The values of the mask MFPM_ROT: VAL_1 .. VAL_14 and the speed GENNUT (1/min).
struct RidMaskValues {
  std::array<float, kRidMaskValues> val{};
  float gennut = 0.0f;
};

void rid_show_real(const std::string& field, float value) {
  int term = 0, status = 0;
  msk::mskreal(field, msk::kEditShow, value, 0, term, status);
}

void rid_show_text(const std::string& field, std::string text) {
  int term = 0, status = 0;
  msk::mskchar(field, msk::kEditShow, text, 0, term, status);
}

// The mask with the title and labels of the rotor identification's text entry and the values;
// the question "change motor data" again after every round of changes, until No.
void rid_ask_mask_values(RidMaskValues& v) {
  if (unattended_run()) return;
  msk::open_mask(kRidMask, 0);
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kRidTextGroup, kRidTextEntry, lines, title, nlines, kRidTextLength,
                    kRidTextLength);
  rid_show_text("TITLE", title);
  for (int i = 1; i <= kRidMaskValues; ++i) {
    rid_show_text("TEXT" + std::to_string(i), lines[static_cast<std::size_t>(i - 1)]);
    rid_show_real("VAL_" + std::to_string(i), v.val[static_cast<std::size_t>(i - 1)]);
  }
  rid_show_real("GENNUT", v.gennut);
  while (true) {
    int answer = kAnswerNo;
    choice_dialog(kRidQuestion, kChoiceNoYes, answer);
    if (answer != kAnswerYes) return;
    for (int i = 1; i <= kRidMaskValues; ++i) {
      float& value = v.val[static_cast<std::size_t>(i - 1)];
      int term = 0, status = 0;
      msk::mskreal("VAL_" + std::to_string(i), msk::kEditInput, value, kRidEditAttr, term,
                   status);
      rid_show_real("VAL_" + std::to_string(i), value);
    }
  }
}

}  // namespace
}  // namespace rotid_ldlq_step

int ld_lq_ident_rot_id(float& phi_d, float& phi_q, std::int32_t& t_start,
                       const RotidMachineRec& machine, const RotidOperatingRec& operating,
                       int mode, const AirgapCirclePick& pick_circle) {
  using namespace rotid_ldlq_step;
  MachineParam& m = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  RotidState& rs = rotid();
  RotidAnaParams ana{};
  phi_d = -1.0f;
  mc.n_beta = 1;

  int curve_status = 0;
  std::string curve_text;
  model::read_mc_file_t(curve_status, curve_text, 80);
  if (curve_status == model::kMcMissing) return kRotidLdLqCurves;

  if (const int q = calc_num_slots(); q > 0) m.tot_num_slot = q;
  RotidSdaValues sda;
  if (read_standard_data_t(sda) == SdaFile::Refused) return kRotidLdLqStandardData;
  sda.n_rho = std::min(sda.n_rho, kLdLqMaxPositions);
  m.npols_gen = std::max(m.npols_gen, 1);

  ControlState& control = *state().base.control;
  const int kept_nonlin = control.nonlin_flag;
  int bc_error = 0;
  check_bcond(bc_error);
  control.nonlin_flag = kept_nonlin;
  if (bc_error != 0) return kRotidLdLqBcond;

  if (model::get_numwb() == 0) {
    write_mess(" This model has no windings ");
    return kRotidLdLqNoWdg;
  }
  std::vector<std::int32_t> keys;
  if (all_wdg_keys(keys) == 0) return kRotidLdLqNoWdg;
  if (const int q = calc_num_slots(); q > 0) m.tot_num_slot = q;

  int field_status = 0, field_key = 0;
  find_field_winding(field_status, field_key, m.fc_radius);
  model::draw_model();
  model::draw_windings(2);

  std::string turns_message;
  float turns = 0.0f;
  // A first winding without turns would give the analytic step a turn count of 0 to scale by.
  if (get_wdg_turns(keys.front(), turns, turns_message) != 0) {
    write_mess(turns_message);
    return kRotidLdLqNoWdg;
  }
  ana[8] = turns;
  ana[17] = turns;
  ana[15] = 1.0f;
  ana[16] = 1.0f;
  ana[13] = m.speed;
  ana[4] = m.arm_length;
  ana[7] = m.num_par_wdgs;
  if (read_standard_data_ana_t(ana) == SdaFile::Refused) return kRotidLdLqStandardData;

  int n_period = 0, n_ag = 0;
  if (sda.ask_user == 1) {
    // The fourteen values and the speed of the mask MFPM_ROT: a user at the screen sees the
    // model's values and may change them (mode < 0); otherwise the script's records stand for
    // the fields.
    RidMaskValues v;
    if (mode < 0) {
      v.val = {sda.i_max / kRidSqrt2,
               mc.first_beta,
               static_cast<float>(sda.n_rho),
               m.fc_radius * 1000.0f,
               static_cast<float>(m.num_pol_pair),
               static_cast<float>(m.npols_gen),
               static_cast<float>(m.tot_num_slot),
               static_cast<float>(field_key),
               ana[0],
               m.arm_length,
               m.skew_angle,
               static_cast<float>(m.nskew),
               m.num_par_wdgs,
               ana[8]};
      v.gennut = m.speed;
      rid_ask_mask_values(v);
    } else {
      v.val = {operating.current,
               operating.beta,
               static_cast<float>(machine.rho_steps),
               operating.r_airgap,
               static_cast<float>(machine.pole_pairs),
               static_cast<float>(machine.poles_model),
               static_cast<float>(machine.slots),
               static_cast<float>(machine.field_key),
               operating.l_sigma,
               operating.length,
               operating.zero,
               static_cast<float>(machine.zero),
               static_cast<float>(machine.par_wdgs),
               static_cast<float>(machine.turns_per_coil)};
      v.gennut = operating.speed;
    }
    sda.i_max = kRidSqrt2 * v.val[0];
    mc.first_beta = v.val[1];
    ana[3] = v.val[1];
    sda.n_rho = static_cast<int>(v.val[2]);
    m.fc_radius = v.val[3] / 1000.0f;
    m.num_pol_pair = rid_nint(v.val[4]);
    m.npols_gen = rid_nint(v.val[5]);
    m.tot_num_slot = static_cast<int>(v.val[6]);
    field_key = static_cast<int>(v.val[7]);
    ana[0] = v.val[8];
    ana[4] = v.val[9];
    ana[5] = v.val[10];
    ana[6] = v.val[11];
    ana[7] = v.val[12];
    ana[8] = v.val[13];
    ana[13] = v.gennut;
    calc_airgap_divisions(n_period, n_ag);
    n_period = -n_period;
  } else {
    sda.i_max = kRidSqrt2 * sda.i_max;
  }
  if (rid_nint(ana[7]) < 1) ana[7] = 1.0f;
  ana[8] = std::max(ana[8], 0.1f);
  sda.n_rho = std::min(sda.n_rho, kLdLqMaxPositions);

  const int p = std::max(1, m.num_pol_pair);
  if (sda.k_slots < 0.0f)
    sda.k_slots = static_cast<float>((m.tot_num_slot / (2 * p)) * m.npols_gen);
  if (sda.n_rho < 0 && m.tot_num_slot > 0) {
    sda.n_rho = rid_nint(1.0f + (static_cast<float>(n_ag) / static_cast<float>(m.tot_num_slot)) *
                                sda.k_slots / static_cast<float>(-sda.n_rho));
    if (sda.k_slots == std::nearbyint(sda.k_slots)) sda.n_rho -= 1;
  }

  if (read_standard_data_ow_t() == SdaFile::Refused) return kRotidLdLqStandardData;
  rs.n_orders += 1;
  rs.nu_order[0] = m.num_pol_pair;

  std::vector<std::int32_t> stator = keys;
  if (field_key != 0) std::erase(stator, field_key);
  if (stator.empty()) {
    write_mess(" This model has no stator winding ");
    return kRotidLdLqNoWdg;
  }
  if (m.fc_radius == 0.0f) {
    // A user at the screen shows the middle of the air gap as an arc; a batch run never waits
    // and ends below for want of air-gap elements.
    float r = 0.0f;
    if (!unattended_run() && pick_circle && pick_circle(r)) m.fc_radius = r;
  }
  if (m.fc_radius == 0.0f) {
    write_mess(" No airgap-elements found ");
    return kRotidLdLqNoAirgap;
  }
  const float r_gap = m.fc_radius;
  // Of the windings besides the field winding only those of the stator are phases: the rotor's
  // own windings (the dampers of a salient-pole rotor, its bars) would otherwise be fed and read
  // as stator phases, which mixes the axes. They carry no current in the Ld/Lq solutions.
  std::vector<std::int32_t> rotor_windings;
  std::erase_if(stator, [&](std::int32_t wb) {
    if (rid_stator_side(wb, r_gap)) return false;
    rotor_windings.push_back(wb);
    return true;
  });
  if (stator.empty()) {
    write_mess(" This model has no stator winding ");
    return kRotidLdLqNoWdg;
  }
  rid_zoom_home();
  if (n_ag == 0) {
    int kept = 0;
    calc_airgap_divisions(kept, n_ag);
  }
  if (n_ag == 0) {
    write_mess(" No airgap-elements found ");
    m.fc_radius = 0.0f;
    return kRotidLdLqNoAirgap;
  }

  int unit = 0;
  io::file_open(io::file_name_curdir("PFR2"), io::kFormText, io::kModeNew, unit);
  if (unit < 0) unit = 0;
  std::int32_t timer = 0, hour = 0, minute = 0;
  time_calc(timer, hour, minute);
  t_start = timer;
  m.num_par_wdgs = 1.0f;
  const float kept_length = m.arm_length;
  m.arm_length = 1000.0f;
  m.speed = 60.0f * kRidIdentFrequency / static_cast<float>(p);

  if (model::db_snapshots().save_fast() != 0) {
    write_mess(model::kFastSaveFailed);
    m.arm_length = kept_length;
    io::file_close_keep(unit);
    return kRotidLdLqFastBuffer;
  }
  rs.prog_total = std::max(sda.n_rho, 0) + rs.n_orders * (rs.prog_total + 4) + 3;
  rs.prog_count = 0;
  write_mess_at(24, 75, 4, rotid_progress_text(rs.prog_count, rs.prog_total));

  const int d_status = search_d_axis_t(phi_d, phi_q, stator);
  rs.prog_count += 1;
  write_mess_at(24, 75, 4, rotid_progress_text(rs.prog_count, rs.prog_total));
  bool restored = model::db_snapshots().rest_fast() == 0;
  m.fc_radius = r_gap;

  std::vector<float> axes(stator.size(), 0.0f);
  std::vector<float> axes_deg(stator.size(), 0.0f);
  for (std::size_t i = 0; i < stator.size(); ++i) {
    calc_wdg_axis(stator[i], axes[i]);
    axes_deg[i] = axes[i] / kRidPi * 180.0f;
  }
  write_pfr2_directions(unit, phi_d / kRidPi * 180.0f, axes_deg);

  int ld_status = d_status;
  int n_cur = 1;
  if (d_status == 0 && restored) {
    LdLqFrozenArgs args;
    args.phase_keys = stator;
    args.phase_axes = axes;
    args.theta_d = phi_d;
    args.unit = unit;
    args.i_max = sda.i_max;
    args.n_cur = n_cur;
    if (field_status == kFieldWdgFound || field_key != 0) {
      if (field_key != 0) args.exc_keys = {field_key};
    }
    args.n_positions = std::max(sda.n_rho, 1);
    args.n_gap = n_ag;
    args.between_slot_tooth = sda.rho_nz;
    args.range_pitches = sda.k_slots;
    // The table of the identification states the machine of the records: its length and speed.
    args.table_length = ana[4] > 0.0f ? ana[4] : kept_length;
    args.table_speed = ana[13];
    // The currents of the rotor's windings go back with the model after the step.
    for (const std::int32_t wb : rotor_windings) set_wdg_curr_rec(0.0f, wb);
    ld_status = calc_ld_lq_t(args);
    n_cur = args.n_cur;
    restored = model::db_snapshots().rest_fast() == 0;
  }
  model::redraw_pictures();
  model::draw_model();
  m.fc_radius = r_gap;
  time_calc(timer, hour, minute);
  write_time_calc(unit, timer);
  write_pfr2_middle(unit);
  m.arm_length = kept_length;
  if (!restored) {
    write_mess(model::kFastRestFailed);
    io::file_close_keep(unit);
    return kRotidLdLqFastBuffer;
  }
  if (ld_status != 0) {
    io::file_close_keep(unit);
    return kRotidLdLqFailed;
  }
  // The analytic step reads the tables back from this file: without it, it would take those of
  // an earlier run (or none) for this one's.
  if (write_vlt_file(io::file_name_curdir("VLT"), n_cur, -n_period, stator) != 0) {
    io::file_close_keep(unit);
    return kRotidLdLqFailed;
  }
  m.fc_radius = r_gap;
  pm_calc_fast_analytic_t(unit, ana, t_start);
  return kRotidLdLqDone;
}

}  // namespace quelm::calc
