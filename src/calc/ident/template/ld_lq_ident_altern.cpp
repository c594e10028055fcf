#include "calc/ident/template/ld_lq_ident_altern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/last_message.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "calc/ident/template/cog_torque.h"
#include "calc/ident/template/gws_table.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_ident_ana.h"
#include "calc/ident/template/ld_lq_sweep.h"
#include "calc/ident/template/load_tables.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/ident/template/zov_file.h"
#include "calc/magstat/calc_timer.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/entity_tests.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/templates/param_texts.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

namespace ident_altern {
namespace {

constexpr std::string_view kMaskName = "MFPM_ROT";
constexpr std::string_view kQuestion = "Would you like to change motor data ? ( No/Yes/Cancel )";
constexpr int kTextGroup = 12;
constexpr int kTextEntry = 5;
constexpr int kEditAttr = 4;
constexpr int kMaxRotorSteps = 361;
constexpr int kMaxBetaSteps = 37;
constexpr float kSqrt2 = 1.4142135f;
constexpr float kPiF = 3.1415927f;
// The identification runs at 50 Hz.
constexpr float kIdentFrequency = 50.0f;

int nint(float v) { return static_cast<int>(std::lround(v)); }

MachineParam& machine() { return *state().base.machine; }
MultiCtrl& multi() { return *state().calc.multi_ctrl; }

std::string field_name(int field) { return "VAL_" + std::to_string(field); }

void show_real(int field, float value) {
  int term = 0, status = 0;
  msk::mskreal(field_name(field), msk::kEditShow, value, 0, term, status);
}

void show_text(std::string_view name, std::string text) {
  int term = 0, status = 0;
  msk::mskchar(name, msk::kEditShow, text, 0, term, status);
}

// The machine data the run changes, put back at its end.
struct KeptMachineData {
  float arm_length, num_par_wdgs, speed, fc_radius;
};

}  // namespace
}  // namespace ident_altern

float alt_value(const LdLqAltValues& v, int field) {
  using namespace ident_altern;
  const MachineParam& m = machine();
  const MultiCtrl& mc = multi();
  switch (field) {
    case kAltCurrent: return v.sda.imax / kSqrt2;
    case kAltCurrentSteps: return static_cast<float>(v.sda.ncur);
    case kAltBetaFirst: return mc.first_beta;
    case kAltBetaLast: return mc.last_beta;
    case kAltBetaSteps: return static_cast<float>(mc.n_beta);
    case kAltRotorSteps: return static_cast<float>(v.sda.nrho);
    case kAltRadius: return m.fc_radius * 1000.0f;
    case kAltPolePairs: return static_cast<float>(m.num_pol_pair);
    case kAltPoles: return static_cast<float>(m.npols_gen);
    case kAltSlots: return static_cast<float>(m.tot_num_slot);
    case kAltCogOrder: return static_cast<float>(v.cog_order);
    case kAltSymmetry: return static_cast<float>(v.symmetry);
    case kAltFieldKey: return static_cast<float>(v.field_key);
    case kAltFollowUp: return static_cast<float>(v.follow_up);
    default: return 0.0f;
  }
}

void alt_set_value(LdLqAltValues& v, int field, float value) {
  using namespace ident_altern;
  MachineParam& m = machine();
  MultiCtrl& mc = multi();
  switch (field) {
    case kAltCurrent: v.sda.imax = value * kSqrt2; break;
    case kAltCurrentSteps: v.sda.ncur = std::clamp(nint(value), 0, kMaxLoadCurrents); break;
    case kAltBetaFirst: mc.first_beta = value; break;
    case kAltBetaLast: mc.last_beta = value; break;
    case kAltBetaSteps:
      mc.n_beta = mc.first_beta == mc.last_beta ? 1 : std::clamp(nint(value), 1, kMaxBetaSteps);
      if (mc.n_beta == 1) mc.last_beta = mc.first_beta;
      break;
    case kAltRotorSteps: {
      const int n = nint(value);
      v.sda.nrho = n == -1 ? -1 : (n < 1 ? 1 : std::min(n, kMaxRotorSteps));
      break;
    }
    case kAltRadius: m.fc_radius = value / 1000.0f; break;
    case kAltPolePairs: m.num_pol_pair = std::max(1, nint(value)); break;
    case kAltPoles: m.npols_gen = std::max(1, nint(value)); break;
    case kAltSlots: m.tot_num_slot = std::max(1, nint(value)); break;
    case kAltCogOrder: v.cog_order = nint(value); break;
    case kAltSymmetry: v.symmetry = nint(value); break;
    case kAltFieldKey: {
      const int key = nint(value);
      const bool known =
          std::find(v.sda.wdg_keys.begin(), v.sda.wdg_keys.end(), key) != v.sda.wdg_keys.end();
      v.field_key = known && key != 0 ? key : 0;
      break;
    }
    case kAltFollowUp: v.follow_up = nint(value); break;
    default: break;
  }
}

namespace ident_altern {
namespace {

void show_values(const LdLqAltValues& v, int from, int to) {
  if (unattended_run()) return;
  for (int i = from; i <= to; ++i) show_real(i, alt_value(v, i));
}

void show_mask(const LdLqAltValues& v) {
  if (unattended_run()) return;
  msk::open_mask(kMaskName, 0);
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kTextGroup, kTextEntry, lines, title, nlines, 39, 40);
  show_text("TITLE", title);
  for (int i = 1; i <= kAltFields; ++i)
    show_text("TEXT" + std::to_string(i), lines[static_cast<std::size_t>(i - 1)]);
  show_values(v, 1, 10);
}

// Yes on the question: every value in turn. False when the dialog was cancelled.
bool ask_values(LdLqAltValues& v) {
  while (true) {
    int answer = kAnswerNo;
    choice_dialog(kQuestion, kChoiceNoYesCancel, answer);
    if (answer == kAnswerCancel) return false;
    if (answer != kAnswerYes) return true;
    for (int i = 1; i <= kAltFields; ++i) {
      if (i == kAltBetaSteps && multi().first_beta == multi().last_beta) {
        alt_set_value(v, i, 1.0f);
        show_values(v, kAltBetaSteps, kAltBetaLast + 1);
        continue;
      }
      if (i == kAltSymmetry && v.cog_order == 0) continue;
      if (i == kAltCogOrder) {
        int order = 0;
        calc_airgap_divisions(order, v.n_el);
        v.cog_order = v.cog_order > 0 ? order : -order;
        show_values(v, i, i);
      }
      float value = alt_value(v, i);
      int term = 0, status = 0;
      msk::mskreal(field_name(i), msk::kEditInput, value, kEditAttr, term, status);
      alt_set_value(v, i, value);
      show_values(v, i, i);
      if (i == kAltBetaSteps) show_values(v, kAltBetaLast, kAltBetaLast);
    }
  }
}

void redraw() {
  model::redraw_pictures();
  model::draw_model();
}

void write_axes(int unit, const std::vector<float>& axes) {
  put_report_fmt(unit, "(/,A)", "***** Magnetisierungsrichtung der Strnge *****");
  put_report_fmt(unit, "(A)", "Num    PHI_WB [Grad]");
  for (std::size_t i = 0; i < axes.size(); ++i)
    put_report_fmt(unit, "(I4,A,F7.2)", static_cast<int>(i + 1), ": ", axes[i] / kPiF * 180.0f);
}

// The identification with its report on `unit`: d axis, winding axes, sweep, cogging torque,
// the simulation file; after each calculation the model is put back to `start`. False when the
// sweep stopped (said).
bool run_identification(LdLqAltValues& v, const std::vector<std::int32_t>& stator, int unit,
                        const model::ModelSnapshot& start) {
  MachineParam& m = machine();
  const float radius = m.fc_radius;
  float phi_d = v.sda.phi_d;
  {
    // A refused factor table stops the run before the search of the d axis.
    GwsTable table;
    std::string refusal;
    read_model_gws_table(table, refusal);
    if (!refusal.empty()) {
      write_mess(refusal);
      note_told_failure(refusal);
      return false;
    }
  }
  // A d axis given by the standard data file stands; a negative angle (beyond the key's 0 to
  // 360 degrees, as the -1 of "not given") is searched.
  if (!v.sda.phi_d_given || phi_d < 0.0f) {
    const int searched = search_d_axis(phi_d);
    m.fc_radius = radius;
    if (searched != 0) {
      // No d axis from a field that was not solved (or no air gap to analyse): the sweep would
      // take the angle 0 for it.
      start.put_back();
      const std::string said = " The search of the d axis failed (status " +
                               std::to_string(searched) + "): no identification ";
      write_mess(said);
      note_told_failure(said);
      return false;
    }
    put_report_fmt(unit, "(A)", "***** Lufermagnetisierungsrichtung *****");
    put_report_list(unit, "PHI_D = ", phi_d / kPiF * 180.0f, " [Grad]");
  }
  start.put_back();

  std::vector<float> axes(stator.size(), 0.0f);
  for (std::size_t i = 0; i < stator.size(); ++i) calc_wdg_axis(stator[i], axes[i]);
  write_axes(unit, axes);

  LdLqSweepSettings s;
  s.wdg_keys = stator;
  s.wdg_axes = axes;
  s.phi_d = phi_d;
  s.unit = unit;
  s.imax = v.sda.imax;
  s.ncur = v.sda.ncur;
  s.nrho = v.sda.nrho;
  s.n_el = v.n_el;
  s.lh_method = v.sda.lh_method;
  s.dq_mode = v.sda.dq_mode;
  s.ie_method = v.sda.ie_method;
  s.between_flag = v.sda.between_flag;
  s.magnet_sweep = v.sda.magnet_sweep;
  s.rho_range = v.sda.rho_range;
  s.n_harm = v.sda.n_harm;
  // Without air-gap harmonics (key 032 of the standard data file is 0, as a created file has
  // it) the sweep finds no main inductances: the report and the protocol say so.
  if (s.n_harm < 1) {
    put_report_fmt(unit, "(A)", kAltNoHarmonicsText);
    write_protocol_line(kAltNoHarmonicsText);
  }
  LdLqSweep sweep;
  const int sweep_status = calc_ld_lq(s, sweep);
  // The load calculation takes what the simulation file does not hold from here.
  if (sweep_status == 0) identified_tables() = sweep.means;
  start.put_back();
  m.fc_radius = radius;
  redraw();
  // A sweep that stopped leaves no tables: no simulation file, no load calculation on it.
  if (sweep_status != 0) return false;

  ZovData z;
  z.current_factor = 1.0f;
  z.poles = static_cast<float>(2 * m.num_pol_pair);
  z.tables = sweep.means;
  z.cn.assign(kZovSeriesLength, 0.0f);
  z.phin.assign(kZovSeriesLength, 0.0f);
  if (v.cog_order >= 1) {
    CogTorque cog;
    const int cog_status = calc_cog_torque(unit, v.n_el, phi_d, v.cog_order, v.symmetry, stator, cog);
    start.put_back();
    m.fc_radius = radius;
    redraw();
    // A cogging curve that stopped part way is no curve to hand to the simulation file.
    if (cog_status != 0) return false;
    const int nr = std::min(cog.curve.nrho, kZovMaxPositions);
    z.cog_order = v.cog_order;
    z.cog_torque.assign(cog.curve.torque.begin(),
                        cog.curve.torque.begin() + std::min<std::size_t>(nr, cog.curve.torque.size()));
    z.cog_position.assign(cog.curve.position.begin(),
                          cog.curve.position.begin() +
                              std::min<std::size_t>(z.cog_torque.size(), cog.curve.position.size()));
    z.cog_torque.resize(z.cog_position.size());
    z.a0 = cog.series.a0;
    z.n_fourier = std::min(cog.series.count, kZovSeriesLength);
    for (int k = 0; k < z.n_fourier; ++k) {
      if (static_cast<std::size_t>(k) < cog.series.cn.size()) z.cn[k] = cog.series.cn[k];
      if (static_cast<std::size_t>(k) < cog.series.phin.size()) z.phin[k] = cog.series.phin[k];
    }
  }
  z.wdg_keys = stator;
  // The load calculation reads its tables from this file: a file not written is no result.
  if (z.tables.n_beta >= 1 && z.tables.n_cur >= 1 &&
      write_zov_data(io::file_name_curdir("ZOV"), z) != 0)
    return false;
  return true;
}

}  // namespace
}  // namespace ident_altern

void ld_lq_ident_altern(const AirgapCirclePick& pick_circle) {
  using namespace ident_altern;
  MachineParam& m = machine();
  LdLqAltValues v;
  v.sda.imax = 1.0f;
  v.sda.nrho = 1;
  v.sda.ncur = 1;
  v.sda.ask = 1;
  const int slots = calc_num_slots();
  if (slots > 0) m.tot_num_slot = slots;

  std::vector<std::int32_t> keys;
  if (all_wdg_keys(keys) == 0) {
    write_mess(kAltNoWindingsText);
    return;
  }
  v.sda.wdg_keys = keys;
  // A file that is there and was refused ends the run (its refusal is on the message line): the
  // run is not made with settings the user did not give.
  if (read_standard_data(v.sda) == SdaFile::Refused) return;
  v.sda.nrho = std::min(v.sda.nrho, kMaxRotorSteps);
  v.sda.ncur = std::min(v.sda.ncur, kMaxLoadCurrents);
  multi().n_beta = std::min(multi().n_beta, kMaxBetaSteps);
  m.npols_gen = std::max(m.npols_gen, 1);

  ControlState& control = *state().base.control;
  const int kept_nonlin = control.nonlin_flag;
  int bc_error = 0;
  check_bcond(bc_error);
  control.nonlin_flag = kept_nonlin;
  if (bc_error != 0) return;

  int field_status = 0;
  find_field_winding(field_status, v.field_key, m.fc_radius);
  if (field_status != kFieldWdgFound) v.field_key = 0;
  model::draw_model();
  model::draw_windings(0);

  show_mask(v);
  int order = 0;
  calc_airgap_divisions(order, v.n_el);
  v.cog_order = -order;
  v.follow_up = 0;
  show_values(v, kAltCogOrder, kAltFollowUp);
  if (v.sda.ask == 1 && !ask_values(v)) return;

  int unit = 0;
  if (v.follow_up >= 0) {
    // Without pole pairs the air gap has no electrical divisions, and no rotor position,
    // harmonic or cogging order can be placed: refused before anything is changed, the
    // standard data file named (it has just been written from the present values).
    if (m.num_pol_pair < 1) {
      write_mess(std::string(kAltNoPolePairsText) +
                 io::output_stem() + ".SDA");
      return;
    }
    std::vector<std::int32_t> stator = keys;
    if (v.field_key != 0) std::erase(stator, v.field_key);
    if (stator.empty()) {
      write_mess(kAltNoStatorWdgText);
      return;
    }
    if (m.fc_radius == 0.0f) {
      float r = 0.0f;
      if (!unattended_run() && pick_circle && pick_circle(r)) m.fc_radius = r;
    }
    while (grf::grf_state().zoom_stack_depth >= 1) {
      const int depth = grf::grf_state().zoom_stack_depth;
      int status = 0;
      grf::zoom_back(status);
      if (grf::grf_state().zoom_stack_depth >= depth) break;  // the history did not shrink
    }
    if (v.n_el == 0 && m.fc_radius != 0.0f) {
      int kept_order = 0;
      calc_airgap_divisions(kept_order, v.n_el);
    }
    if (v.n_el == 0) {
      write_mess(kAltNoAirgapText);
      m.fc_radius = 0.0f;
      return;
    }

    io::file_open(io::file_name_curdir("PFR"), io::kFormText, io::kModeNew, unit);
    if (unit < 0) unit = 0;
    std::int32_t timer = 0, hour = 0, minute = 0;
    time_calc(timer, hour, minute);
    const KeptMachineData kept{m.arm_length, m.num_par_wdgs, m.speed, m.fc_radius};
    m.num_par_wdgs = 1.0f;
    m.arm_length = 1000.0f;
    m.speed = 60.0f * kIdentFrequency / static_cast<float>(std::max(1, m.num_pol_pair));
    // The undo copy of the model before the run, and the model each calculation of the run
    // starts from, kept whether or not a model file is open.
    model::db_snapshots().save_tmp();
    const model::ModelSnapshot start = model::ModelSnapshot::take();
    write_mess_at(24, 75, 0, "[  0%]");
    bool done = false;
    std::string said;
    {
      const LastMessageScope watch;
      done = run_identification(v, stator, unit, start);
      said = watch.last();
    }
    time_calc(timer, hour, minute);
    write_time_calc(unit, timer);
    m.arm_length = kept.arm_length;
    m.num_par_wdgs = kept.num_par_wdgs;
    m.speed = kept.speed;
    m.fc_radius = kept.fc_radius;
    if (!done) {
      // A run its input stopped is no run: no report is left, and the stop is the failure of
      // the run (a script command ends with it, a run without a console ends non-zero).
      if (unit > 0) {
        std::string name;
        io::file_close(unit, name, 0, io::kModeNew);
      }
      note_told_failure(said.empty() ? std::string(kAltStoppedText) : said);
      return;
    }
  }
  if (v.follow_up != 0) {
    ld_lq_ident_ana(unit);
  } else if (unit > 0) {
    io::file_close_keep(unit);
  }
}

}  // namespace quelm::calc
