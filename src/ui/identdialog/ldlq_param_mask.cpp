/*
 * Lets the user edit fifteen values and the speed, and keeps the mask, the value array and the
 * shared run state in step. ldlq_param_mask fills the array, then repeats mask_pass until no
 * further change is wanted; a pass reads a field, limits it where needed, stores it and shows the
 * value taken. The order of the fields counts: the magnet factor draws on fields 8 and 9, and
 * value 15 at the end chooses the kind of motion the next pass starts with. After the loop
 * record_history copies the last values to the history and the catalogue.
 */
#include "ui/identdialog/ldlq_param_mask.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dialog/ident_dialog_values.h"
#include "grf/view_state.h"
#include "model/materials/magnet_defaults.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_history.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/identdialog/ident_force_path.h"

namespace quelm::ui {

namespace ldlq_param_mask_detail {
namespace {

constexpr int kLineLength = 53;
constexpr int kTitleLength = 40;
constexpr int kBold = 4;
constexpr int kSkewRow = 24;
constexpr int kSpeedRow = 20, kSpeedColumn = 15;
constexpr float kLeastCurrent = 1e-6f;
constexpr float kMagnetRefTemp = 20.0f;

std::string field(const char* stem, int k) { return stem + std::to_string(k); }

void show(const std::string& name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}
void read(const std::string& name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditInput, value, kBold, term, status);
}
void show_text(const std::string& name, std::string text) {
  int term = 0, status = 0;
  msk::mskchar(name, msk::kEditShow, text, 0, term, status);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int nint(float v) { return static_cast<int>(std::lround(v)); }

// One pass of the mask over the fifteen values and the speed.
void mask_pass(LdlqMaskValues& v, const IdentPreview& p) {
  MachineParam& mp = *state().base.machine;
  ControlState& c = control();
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  model::MagnetDefaults& mag = *state().model.magnet;
  calc::PathSlot& path = calc::path_slot(calc::kSlotForcePath1);
  auto& val = v.val;
  auto name = [](int k) { return field("VAL_", k); };
  // Counts from 1 like the field names, so at(3) is val[2] and belongs to VAL_3.
  auto at = [&val](int k) -> float& { return val[static_cast<std::size_t>(k - 1)]; };

  // The old circle is taken off while fc_radius still holds its radius; once field 11 has been
  // stored, that radius is gone.
  if (mp.fc_radius > 0.0f && c.coord_system == kCoordPolar) {
    ident_mask_circle(mp.fc_radius, grf::view().background_colour);
    path.count = 0;
  }
  read(name(1), at(1));
  const calc::IdentCurrent i = calc::ident_current(at(1));
  v.current = i.current;
  // In the per-unit case the mask shows 1, while v.current keeps the current meant for the run.
  if (i.per_unit) {
    at(1) = 1.0f;
    calc::ident_currents().pu_current = 1;
    show(name(1), at(1));
  }

  read(name(2), at(2));
  // The field takes a real number but the run counts whole steps, so the count taken goes back to
  // the mask and both agree.
  mc.nsteps = calc::ident_current_steps(at(2));
  at(2) = static_cast<float>(mc.nsteps);
  show(name(2), at(2));

  read(name(3), at(3));
  at(3) = calc::ident_beta_limit(at(3));
  show(name(3), at(3));
  read(name(4), at(4));
  at(4) = calc::ident_beta_limit(at(4));
  show(name(4), at(4));
  // Field 3 holds the last angle and field 4 the first, hence the order of the arguments. Both are
  // limited before the range is formed and shown again after it, as the range has the final say on
  // them.
  const calc::BetaRange beta = calc::ident_beta_range(at(4), at(3));
  mc.first_beta = beta.first;
  mc.last_beta = beta.last;
  at(3) = beta.last;
  at(4) = beta.first;
  show(name(3), at(3));
  show(name(4), at(4));
  v.d_offset = beta.d_offset;

  at(5) = static_cast<float>(mc.n_beta);
  show(name(5), at(5));
  read(name(5), at(5));
  mc.n_beta = calc::ident_beta_steps(at(5));
  at(5) = static_cast<float>(mc.n_beta);
  show(name(5), at(5));

  read(name(6), at(6));
  show(name(6), at(6));
  mp.skew_angle = at(6);
  read(name(7), at(7));
  show(name(7), at(7));
  mp.nskew = nint(at(7));
  const std::string_view note = calc::ident_skew_note(mp.skew_angle, nint(at(7)));
  if (!note.empty()) write_mess_at(kSkewRow, 1, kBold, note);

  if (c.ctrl_word_block.integer(6) > 0) {
    read(name(8), at(8));
    show(name(8), at(8));
    c.ctrl_word_block.set_real(kWordMagnTemp, at(8));
    mag.temp_factor = calc::ident_temperature_factor(at(8), mag.temcoefbr);
  }
  read(name(9), at(9));
  show(name(9), at(9));
  // Field 9 has two meanings: the magnets' temperature coefficient without an excitation winding,
  // the excitation current with one. In the first case the factor is worked out again, because one
  // from field 8 used the old coefficient.
  if (p.exc_present == 0) {
    mag.temcoefbr = at(9);
    mag.temp_factor = calc::ident_temperature_factor(c.ctrl_word_block.real(kWordMagnTemp), at(9));
  } else {
    mc.load_ex_cur = at(9);
  }

  read(name(10), at(10));
  show(name(10), at(10));
  mp.num_par_wdgs = calc::ident_parallel_windings(at(10));

  // With a second path on record the radius is not asked for, and the value from before the pass
  // stands.
  if (calc::path_slot(calc::kSlotForcePath2).count == 0) {
    read(name(11), at(11));
    show(name(11), at(11));
  }
  // Millimetres become metres: 45.5 gives 0.0455. Both radii get the value, since
  // ident_path_options returns a new path to kept only when neither is 0.
  mp.fc_radius = at(11) / 1000.0f;
  mc.fc_radius_old = mp.fc_radius;

  read(name(12), at(12));
  if (at(12) == 0.0f) at(12) = 1.0f;
  show(name(12), at(12));
  mp.arm_length = at(12);

  // This is the flag as the pass found it. Value 15 may change it further down, so a switch from
  // rotating to linear affects fields 13 and 14 only in the next pass.
  const bool linear = mc.linear_flag == 1;
  if (linear) {
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
    at(15) = mp.move_period;
    at(13) = 1.0f;
  } else {
    at(13) = static_cast<float>(mp.num_pol_pair);
    show(name(13), at(13));
    read(name(13), at(13));
    mp.num_pol_pair = calc::ident_pole_pairs(at(13));
  }
  at(13) = static_cast<float>(mp.num_pol_pair);
  show(name(13), at(13));
  if (!linear) {
    read(name(14), at(14));
    mp.npols_gen = calc::ident_poles_simulated(at(14));
  }
  at(14) = static_cast<float>(mp.npols_gen);
  show(name(14), at(14));

  read(name(15), at(15));
  show(name(15), at(15));
  show("GENNUT", v.gennut);

  mc.ident_words[0] = 0;
  mc.path_new = 0;
  if (mp.fc_radius == 0.0f) {
    mc.path_new = 1;
    path.count = 0;
  }
  if (mp.fc_radius > 0.0f && c.coord_system == kCoordPolar && path.count > 0)
    ident_mask_circle(mp.fc_radius, 1);

  // A positive value 15 means a linear machine with that movement period. With 0 or less the model
  // is made polar and its period is checked against the pole pairs, with a message when it was
  // corrected.
  if (at(15) > 0.0f) {
    mc.linear_flag = 1;
    write_mess_at(kSpeedRow, kSpeedColumn, kBold, " [m/s]");
    mp.move_period = at(15);
    read("GENNUT", v.gennut);
    show("GENNUT", v.gennut);
  } else {
    c.coord_system = kCoordPolar;
    mc.linear_flag = 0;
    write_mess_at(kSpeedRow, kSpeedColumn, kBold, "   [1/min]");
    read("GENNUT", v.gennut);
    show("GENNUT", v.gennut);
    bool corrected = false;
    mp.move_period = calc::ident_rotating_period(mp.move_period, mp.num_pol_pair, corrected);
    if (corrected) write_mess(kLdlqPeriodCorrected);
  }
}

// The template history and the catalogue values of the macro after the loop.
void record_history(LdlqMaskValues& v) {
  MachineParam& mp = *state().base.machine;
  model::CadParamHistory& h = *state().model.cad_history;
  model::CadParamTable& t = *state().model.cad_params;
  for (int k = 1; k <= 5; ++k) {
    model::CadParamHistory::Slot& s = h.slot(k);
    s.group = 0;
    s.text = FixedText<80>("");
    s.text_1 = FixedText<40>("");
    s.text_2 = FixedText<40>("");
  }
  model::CadParamHistory::Slot& s6 = h.slot(6);
  s6.values[6] = mp.skew_angle;
  s6.values[7] = static_cast<float>(mp.nskew);
  s6.values[8] = static_cast<float>(state().calc.multi_wdg->shape.code);
  control().model_part_idx = kLdlqHistorySlot;
  model::CadParamHistory::Slot& s = h.slot(kLdlqHistorySlot);
  const std::size_t cell = model::CadParamTable::cell(kLdlqGroup, v.entry);
  s.name = t.macro_name[cell];
  s.group = kLdlqGroup;
  s.entry = v.entry;
  s.text = FixedText<80>("   Ld-Lq-Up-Identification");
  t.further_lines[0][cell] = FixedText<53>(" Speed [m/s]");
  t.gvalue[0][cell] = v.gennut;
  const std::array<float, 3> reals{v.gennut, 0.0f, 0.0f};
  const std::array<std::int32_t, 2> ints{0, 0};
  model::save_cad_param_history(kLdlqGroup, v.entry, v.val, reals, ints);
  const bool rotation = state().calc.multi_ctrl->linear_flag == 0;
  calc::set_run_speed(v.gennut, rotation);
  // The speed line was entered in m/s above and is replaced here for a rotating machine, going by
  // the flag the last pass set.
  if (rotation) t.further_lines[0][cell] = FixedText<53>(" Rotor speed [1/min]");
}

}  // namespace
}  // namespace ldlq_param_mask_detail

bool ldlq_param_mask(const IdentPreview& p, LdlqMaskValues& v) {
  using namespace ldlq_param_mask_detail;
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  ControlState& c = control();
  msk::open_mask(mc.linear_flag == 1 ? "MFPM_LIN" : "MFPM_ROT", 0);
  {
    std::string texts, vals;
    for (int k = 1; k <= kLdlqMaskValues; ++k) {
      texts += blank_pad(field("TEXT", k), 6);
      vals += blank_pad(field("VAL_", k), 6);
    }
    std::vector<int> table;
    msk::mskmenu_display(kLdlqMaskValues, texts, table);
    msk::mskmenu_display(kLdlqMaskValues, vals, table);
  }
  // Returns before v is filled, so the caller has to end the dialogue without using it.
  if (c.coord_system == kCoordRz) return false;
  v.entry = p.exc_present != 0 ? kLdlqEntryExcited : kLdlqEntryPm;

  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kLdlqGroup, v.entry);
  // The catalogue supplies all fifteen, but the first fourteen are replaced below; only value 15
  // reaches the mask from here.
  for (int k = 0; k < kLdlqMaskValues; ++k)
    v.val[static_cast<std::size_t>(k)] = t.value[static_cast<std::size_t>(k)][cell];
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kLdlqGroup, v.entry, lines, title, nlines, kLineLength, kTitleLength);
  show_text("TITLE", title);
  for (int k = 1; k <= kLdlqMaskValues; ++k)
    show_text(field("TEXT", k), lines[static_cast<std::size_t>(k - 1)]);

  mc.ident_words[1] = 0;  // `angl_i_up`
  // A reluctance rotor starts with angles from 0 to 50, any other with -50 to 0.
  mc.first_beta = p.reluctance != 0 ? 0.0f : -50.0f;
  mc.last_beta = p.reluctance != 0 ? 50.0f : 0.0f;
  auto& val = v.val;
  val[0] = state().calc.multi_wdg->amplitude[0];
  mc.nsteps = std::max(mc.nsteps, 1);
  val[1] = static_cast<float>(mc.nsteps);
  val[2] = mc.last_beta;
  val[3] = mc.first_beta;
  // A count of 0 becomes 2 and one of 12 becomes 10.
  mc.n_beta = std::clamp(mc.n_beta, 2, 10);
  val[4] = static_cast<float>(mc.n_beta);
  val[5] = mp.skew_angle;
  val[6] = static_cast<float>(mp.nskew);
  val[7] = c.ctrl_word_block.real(kWordMagnTemp);
  val[8] = p.exc_present != 0 ? mc.load_ex_cur : state().model.magnet->temcoefbr;
  // A value of 1 is put on the mask as 0.
  if (mp.num_par_wdgs == 1.0f) mp.num_par_wdgs = 0.0f;
  val[9] = mp.num_par_wdgs;
  val[10] = mp.fc_radius * 1000.0f;
  val[11] = mp.arm_length;
  val[12] = static_cast<float>(mp.num_pol_pair);
  val[13] = static_cast<float>(mp.npols_gen);
  for (int k = 1; k <= kLdlqMaskValues; ++k)
    show(field("VAL_", k), val[static_cast<std::size_t>(k - 1)]);
  v.gennut = mp.speed;
  show("GENNUT", v.gennut);

  // Yes to begin with, so at least one pass runs. An answer that is neither Yes nor No ends the
  // loop as No does.
  int answer = kAnswerYes;
  while (answer == kAnswerYes) {
    mask_pass(v, p);
    answer = kAnswerYes;
    choice_dialog(kLdlqChangeQuestion, kChoiceNoYes, answer);
    if (answer != kAnswerYes && answer != kAnswerNo) answer = kAnswerNo;
  }
  record_history(v);
  return true;
}

}  // namespace quelm::ui
