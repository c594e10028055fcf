/*
 * Lets the user edit a macro's values in the mask on the screen and keeps them in the macro
 * tables. The macro's name picks the form layout; the value form runs first, then `angles` edits
 * steps and angles, and at the end par and the first three general and integer values go to the
 * macro's cell. Forms are built as `List`s, which drop the fields the current mask lacks. Editing
 * also changes shared state, namely pole numbers, period data and the multi-run mode, and `angles`
 * reads pole numbers that the value step has just set. A shorter path shows a macro's results
 * after its run and stores par alone.
 */
#include "ui/templates/cad_param_edit.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/move_steps.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_factors.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "calc/makro/makro_auto_state.h"
#include "ui/templates/template_param_display.h"

namespace quelm::ui {

namespace cad_param_edit {
namespace {

using Name = FixedText<15>;

constexpr int kAttrNormal = 0, kAttrBold = 4, kAttrReverseBold = 5;

bool one_of(const Name& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// Halves round away from zero, so 2.5 gives 3; a plain cast would turn a pole number held as
// 3.9999 into 3.
int nint(float x) { return static_cast<int>(std::lround(x)); }

constexpr std::int32_t kMultiModeOverTime = 3;

// A quotient whose divisor is 0 keeps the value it replaces; `divisor` (when named) is
// reported on the message line.
float ratio_or(float num, float den, float kept, std::string_view divisor = {}) {
  if (den != 0.0f) return num / den;
  // With no divisor named the fallback is silent: a pole pair number of 0 in `angles` just gives a
  // period angle of 0.
  if (!divisor.empty()) {
    std::string text(" ");
    text.append(divisor).append(" is 0: the total angle is kept ");
    write_mess(text);
  }
  return kept;
}

// Each name is padded to 6 characters, the width by which `present` cuts the string again: "VAL_1"
// gets one blank, "VAL_10" fills its place exactly.
std::string names_of(std::string_view stem, int count) {
  std::string names;
  for (int k = 1; k <= count; ++k) names += blank_pad(std::string(stem) + std::to_string(k), 6);
  return names;
}

// The fields of one list and the arrays its fields take their values from.
struct List {
  // n field names of 6 characters each, joined without separators; place k starts at character 6 *
  // k.
  std::string names;
  int n = 0;
  msk::FormValues v;
  // The four value arrays get the full length even though a list usually fills one of them,
  // because `present` reads every array at the same index.
  List(std::string n6, int count) : names(std::move(n6)), n(count) {
    const auto size = static_cast<std::size_t>(count);
    v.ints.assign(size, 0);
    v.reals.assign(size, 0.0f);
    v.texts.assign(size, std::string());
    v.chars.assign(size, ' ');
  }
  // The fields the mask holds, with their values; written back after an edit.
  struct Present {
    std::string names;
    // For each field kept, its index in the full list; `edit` uses it to put the values back.
    std::vector<std::size_t> at;
    msk::FormValues v;
  };
  // Builds a packed copy with the fields the mask holds. If VAL_2 is missing from a list of three,
  // the names are VAL_1 and VAL_3 and `at` is {0, 2}.
  Present present() const {
    Present p;
    p.v.text_length = v.text_length;
    for (int k = 0; k < n; ++k) {
      const std::string field = names.substr(static_cast<std::size_t>(6 * k), 6);
      if (!mask_has_field(trimmed(field))) continue;
      const auto i = static_cast<std::size_t>(k);
      p.names += field;
      p.at.push_back(i);
      p.v.ints.push_back(v.ints[i]);
      p.v.reals.push_back(v.reals[i]);
      p.v.texts.push_back(v.texts[i]);
      p.v.chars.push_back(v.chars[i]);
    }
    return p;
  }
  void show(int attr) {
    Present p = present();
    const int count = static_cast<int>(p.at.size());
    if (count == 0) return;
    std::vector<int> table;
    msk::mskmenu_display(count, p.names, table);
    int status = 0;
    msk::mskanz(count, p.names, table, attr, p.v, status);
  }
  // Works on the packed copy and writes integers, reals and texts back through `at`. Fields absent
  // from the mask keep their values, and an edited character value is not carried back.
  void edit() {
    Present p = present();
    const int count = static_cast<int>(p.at.size());
    if (count == 0) return;
    std::vector<int> table;
    msk::mskmenu_display(count, p.names, table);
    int term = 0;
    msk::mskmut(count, p.names, table, 0, 0, p.v, term);
    for (std::size_t j = 0; j < p.at.size(); ++j) {
      v.ints[p.at[j]] = p.v.ints[j];
      v.reals[p.at[j]] = p.v.reals[j];
      v.texts[p.at[j]] = p.v.texts[j];
    }
  }
};

// `count` must not exceed the size of par, which is indexed without a range check; callers clamp
// it or pass a fixed number.
List value_list(int count, const model::TplPar& par) {
  List l(names_of("VAL_", count), count);
  for (int k = 0; k < count; ++k) l.v.reals[static_cast<std::size_t>(k)] = par[static_cast<std::size_t>(k)];
  return l;
}

void take_values(const List& l, model::TplPar& par) {
  for (int k = 0; k < l.n; ++k) par[static_cast<std::size_t>(k)] = l.v.reals[static_cast<std::size_t>(k)];
}

// VAL_1 .. VAL_n of a list of `most`, shown (unless not) and edited as one form.
void edit_values(model::TplPar& par, int n, int most, bool show_first = true) {
  // A line count above `most` is cut and a negative one becomes 0: n = 20 with most = 15 edits 15
  // fields. `most` itself must fit into par.
  const int count = std::clamp(n, 0, most);
  if (count == 0) return;
  List l = value_list(count, par);
  if (show_first) l.show(kAttrNormal);
  l.edit();
  take_values(l, par);
}

void show_values(const model::TplPar& par, int count, int attr) {
  if (count <= 0) return;
  List l = value_list(count, par);
  l.show(attr);
}

void show_texts(const model::ParamLines& lines, int count, int attr) {
  List l(names_of("TEXT", count), count);
  // The same width as the padding of the texts below.
  l.v.text_length = 53;
  for (int k = 0; k < count; ++k)
    l.v.texts[static_cast<std::size_t>(k)] = blank_pad(lines[static_cast<std::size_t>(k)], 53);
  l.show(attr);
}

// The triple TOTNUT, GENNUT, ALPHA or the pair TOTNUT, ALPHA over the integer and general
// arrays, shown and (unless only shown) edited as one form.
void count_form(bool pair, model::TplGpar& gpar, model::TplIpar& ipar, bool edit) {
  // A field's place in the list is also its index in both arrays. ALPHA therefore stands for
  // gpar[1] in the pair but for gpar[2] in the triple.
  List l(pair ? "TOTNUTALPHA " : "TOTNUTGENNUTALPHA ", pair ? 2 : 3);
  for (std::size_t k = 0; k < static_cast<std::size_t>(l.n); ++k) {
    l.v.ints[k] = ipar[k];
    l.v.reals[k] = gpar[k];
  }
  l.show(kAttrNormal);
  if (!edit) return;
  l.edit();
  for (std::size_t k = 0; k < static_cast<std::size_t>(l.n); ++k) {
    ipar[k] = l.v.ints[k];
    gpar[k] = l.v.reals[k];
  }
}

// Shows the value, takes the input with `input_attr`, then shows the accepted value in the normal
// attribute. A mask without the field leaves the value as it was.
void edit_int(std::string_view name, std::int32_t& value, int input_attr = kAttrBold) {
  if (!mask_has_field(name)) return;
  int term = 0, status = 0, v = value;
  msk::mskint(name, msk::kEditShow, v, kAttrNormal, term, status);
  msk::mskint(name, msk::kEditInput, v, input_attr, term, status);
  msk::mskint(name, msk::kEditShow, v, kAttrNormal, term, status);
  value = v;
}

void edit_real(std::string_view name, float& value) {
  if (!mask_has_field(name)) return;
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, kAttrNormal, term, status);
  msk::mskreal(name, msk::kEditInput, value, kAttrBold, term, status);
  msk::mskreal(name, msk::kEditShow, value, kAttrNormal, term, status);
}

// A real edited and cut to `most` before it is shown again.
void edit_real_cut(std::string_view name, float& value, float most) {
  if (!mask_has_field(name)) return;
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, kAttrNormal, term, status);
  msk::mskreal(name, msk::kEditInput, value, kAttrBold, term, status);
  // The cut comes before the last display, so a typed 120 with a limit of 100 appears as 100.
  if (value > most) value = most;
  msk::mskreal(name, msk::kEditShow, value, kAttrNormal, term, status);
}

void stator_5_labels(const Name& n) {
  if (!(n == "STATOR_5")) return;
  write_mess_at(20, 4, kAttrBold, "Total number of poles");
  write_mess_at(21, 4, kAttrBold, "Reference angle to x-axis [grad] = ");
}

// The PM machine data sheets and the current-angle sweep.
void pm_sheet(const Name& name, model::TplPar& v, model::TplGpar& gpar, int n) {
  model::TplPar& copy = state().model.templates->cad_param_saved;
  // These four values come from the saved copy, so whatever the caller passed in their places is
  // replaced before the form is shown.
  for (std::size_t k : {3u, 7u, 8u, 10u}) v[k] = copy[k];
  if (v[13] <= 0.0f) v[13] = copy[13] = 1.0f;
  edit_values(v, n, 15);
  const bool pm_syn = one_of(name, {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S"});
  // A change to one of these three values is saved for the next pass, since the loop at the top
  // would otherwise bring the old value back.
  if (v[3] != copy[3] || v[7] != copy[7] || v[8] != copy[8]) {
    copy[3] = v[3], copy[7] = v[7], copy[8] = v[8];
    if (pm_syn) {
      v[13] = v[4] < 1e-10f ? 0.0f : v[9] / v[4];
      copy[13] = v[13];
    }
  }
  // The length is taken from the copy at every pass as R, Le and Lex are: a length typed here
  // stays for the next pass.
  copy[10] = v[10];
  msk::mskput_text(23, 1, 0, std::string(79, ' '));
  msk::mskput_text(24, 1, 0, std::string(79, ' '));
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // With at most one current angle, the sheet's values become the single point of the
  // identification grid, the flux value scaled by the square root of 2. With more angles the grid
  // is left alone.
  if (mc.n_beta <= 1) {
    calc::IdentGrid& g = *state().calc.ident_grid;
    g.ld[0][0] = v[4];
    g.lq[0][0] = v[5];
    g.magnet_flux[0] = v[9] * 1.4142135f;
  }
  // On the PM-Syn sheets v[13] is derived at each pass, so a typed value does not last: v[9] = 0.2
  // and v[4] = 0.004 give 50. A v[4] below 1e-10 gives 0 instead of a huge quotient.
  if (pm_syn) {
    if (v[4] < 1e-10f) {
      v[13] = 0.0f;
    } else {
      v[13] = v[9] / v[4];
      copy[13] = v[13];
    }
  }
  // Shown again because v[13] may have changed since the form was edited.
  show_values(v, std::clamp(n, 0, 15), kAttrNormal);
  if (name == "cal_i_beta") {
    edit_real("minsp", gpar[0]);
    edit_real("maxsp", gpar[1]);
    edit_real_cut("ALPHA1", gpar[3], 100.0f);
    edit_real_cut("ALPHA", gpar[2], 100.0f);
  }
}

// Membership has two effects: `angles` edits the step count and the angles for these names, and
// `other` skips its general count form for them.
bool angle_name(const Name& n) {
  return one_of(n, {"pm_sym_fast", "pm_sym_fast_lin", "pm_sym_f_cur", "pm_sym_loss", "torq_calc",
                    "torq_calc_cur", "cogg_calc", "cogg_calc_cur", "time_step", "psd_psq_fast",
                    "psd_psq_f_cur", "ld_lq_fast", "ld_lq_f_cur", "id_iq_iden"});
}

// Steps and angles of the calculations over positions.
void angles(const Name& name, model::TplPar& v, model::TplGpar& gpar, model::TplIpar& ipar) {
  MachineParam& m = *state().base.machine;
  model::TemplateState& t = *state().model.templates;
  const bool polar = control().coord_system == kCoordPolar;
  if (angle_name(name)) {
    edit_int("TOTNUT", ipar[0]);
    // The total angle is preset to one pole pair pitch, replacing the earlier value: 4 pole pairs
    // in v[2] give 90 degrees. The user can still change it in the field below.
    if (polar && v[2] > 0.0f &&
        one_of(name, {"pm_sym_fast", "pm_sym_f_cur", "pm_sym_loss", "torq_calc", "torq_calc_cur",
                      "cogg_calc", "cogg_calc_cur", "ld_lq_fast", "ld_lq_f_cur"}))
      gpar[0] = 360.0f / v[2];
    // These macros keep the pole pair number at other places of par, the same ones `other` reads
    // for them.
    if (one_of(name, {"psd_psq_fast", "psd_psq_f_cur"})) gpar[0] = ratio_or(360.0f, v[1], gpar[0], "VAL_2");
    if (name == "id_iq_iden") gpar[0] = ratio_or(360.0f, v[12], gpar[0], "VAL_13");
    const bool cogging = one_of(name, {"cogg_calc", "cogg_calc_cur"});
    // Read before the cogging branch below writes the pole numbers anew; for most of the names
    // here `other` has just set it from the edited values.
    const int p = m.num_pol_pair;
    float k_angle = 0.0f;
    if (polar) {
      t.period_count = p;
      t.cogging_period_flag = 0;
      k_angle = ratio_or(360.0f, static_cast<float>(p), 0.0f);
      if (v[2] > 0.0f && v[3] > 0.0f && cogging) {
        // The slot number is taken before the winding factors are calculated and the pole numbers
        // are set after it, so the edited pole values stand whatever that call does to them.
        const int slots = m.tot_num_slot;
        model::calc_windings_factors(0);
        m.num_pol_pair = nint(v[2]);
        m.npols_gen = nint(v[3]);
        gpar[0] = ratio_or(360.0f, static_cast<float>(m.num_pol_pair), gpar[0], "The number of pole pairs");
        if (slots > 0 && m.num_pol_pair > 0) {
          // The cogging period is a full turn divided by this count: a count of 36 gives 10
          // degrees, which becomes both the total angle and the limit k_angle, with the start
          // angle set to 0.
          t.period_count = calc::calc_lcm_steps(slots, m.num_pol_pair);
          gpar[1] = 0.0f;
          t.cogging_period_flag = 1;
          k_angle = ratio_or(360.0f, static_cast<float>(t.period_count), k_angle);
          gpar[0] = k_angle;
          // Slots in the modelled part, cut to a whole number: 36 slots, 2 poles in the model and
          // 4 pole pairs give 36 * 2 / 8 = 9.
          t.model_slot_count = static_cast<int>(static_cast<float>(m.tot_num_slot) *
                                                static_cast<float>(m.npols_gen) /
                                                (2.0f * static_cast<float>(m.num_pol_pair)));
        }
      }
    } else {
      // Outside polar coordinates the total is v[3] as it stands, with no division by pole pairs.
      if (one_of(name, {"pm_sym_fast", "pm_sym_fast_lin", "pm_sym_f_cur", "pm_sym_loss",
                        "torq_calc", "torq_calc_cur", "cogg_calc", "cogg_calc_cur"}))
        gpar[0] = v[3];
      t.period_count = p;
      t.cogging_period_flag = 0;
      k_angle = ratio_or(360.0f, static_cast<float>(p), 0.0f);
    }
    edit_real("totang", gpar[0]);
    // A total typed above one period withdraws the flag: with k_angle = 10, entering 30 clears it,
    // entering 10 keeps it.
    if (cogging && gpar[0] > k_angle) t.cogging_period_flag = 0;
    edit_real("starta", gpar[1]);
  }
  if (one_of(name, {"mult_cal_fast", "mult_cal_f_cur"})) {
    edit_int("TOTNUT", ipar[0]);
    // SPEED is edited before the total because the over-time case divides by it.
    edit_real("SPEED", gpar[2]);
    // A move action below 2 in polar coordinates presets one pole pair pitch; above 1 the total is
    // the reciprocal of SPEED, so 50 gives 0.02. Between 1 and 2 both apply and the second wins.
    // Without a positive v[2] the total is kept.
    if (v[2] > 0.0f) {
      if (polar && v[0] < 2.0f) gpar[0] = 360.0f / v[2];
      if (v[0] > 1.0f) gpar[0] = ratio_or(1.0f, gpar[2], gpar[0], "SPEED");
    }
    edit_real("totang", gpar[0]);
    edit_real("starta", gpar[1]);
  }
}

// Rule 11: the geometry templates and the calculations.
void other(const Name& name, model::TplPar& v, model::TplGpar& gpar, model::TplIpar& ipar, int n) {
  // Comes first because the run mode and the pole numbers below are taken from the edited values.
  edit_values(v, n, 15);
  // The multi-position run over time (move action above 1) takes the period of a current
  // file's function to the move period; every other macro leaves the run in its plain mode.
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.mp_mode = name == "mult_cal_fast" && v[0] > 1.0f ? kMultiModeOverTime : 0;
  MachineParam& m = *state().base.machine;
  // The place of the pole pair number and of the model's pole number in par depends on the macro.
  // `angles` reads the same places, so a change here must be made there too.
  if (name == "Gen_winding") {
    m.num_pol_pair = nint(v[1]);
    m.npols_gen = nint(v[14]);
  } else if (name.is_blank() ||
             one_of(name, {"pm_sym_fast", "pm_sym_f_cur", "pm_sym_loss", "ld_lq_fast",
                           "ld_lq_f_cur", "torq_calc", "torq_calc_cur", "cogg_calc",
                           "cogg_calc_cur", "mult_cal_fast", "mult_cal_f_cur"})) {
    m.num_pol_pair = nint(v[2]);
    m.npols_gen = nint(v[3]);
  }
  if (name == "id_iq_iden") {
    m.num_pol_pair = nint(v[12]);
    m.npols_gen = nint(v[13]);
  } else if (one_of(name, {"psd_psq_fast", "psd_psq_f_cur"})) {
    m.num_pol_pair = nint(v[1]);
    m.npols_gen = nint(v[2]);
  }
  // These names leave without the general count form; the calculations over positions get their
  // step and angle fields in `angles` instead.
  if (angle_name(name) ||
      one_of(name, {"Gen_winding", "GEN_CMM_WDG", "ROTOR_ID", "mult_cal_fast", "mult_cal_f_cur",
                    "gen_out_file", "Make_Ellipse", "Displ_Stat/Rot", "rotate_angle",
                    "mot_sym_fast", "leak_tooth_wind", "leak_dist_wind", "leak_evol_wind"}))
    return;
  // While an automatic macro run is active the counts are shown but not opened for input.
  count_form(false, gpar, ipar, calc::makro_auto_state().active != 1);
  // Tested after the form, so an angle just typed as 0 already resets the state.
  if (name == "Magnet_BG" && gpar[2] < 1e-6f) state().model.templates->magnet_bg_state = 0;
}

}  // namespace
}  // namespace cad_param_edit

void edit_cad_param(int group, int entry, model::TplPar& par, model::TplGpar& gpar,
                    model::TplIpar& ipar, const model::ParamLines& lines, int& nlines, int& ierr) {
  using namespace cad_param_edit;  // NOLINT(google-build-using-namespace)
  // A place outside the table goes through the forms as a macro with a blank name. Its values
  // return through par, gpar and ipar, but nothing is stored.
  const bool placed =
      group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
  const Name name = placed ? state().model.cad_params->name(group, entry) : Name();
  const int n = nlines;
  stator_5_labels(name);
  if (name == "RZV-Daten") {
    // The 17 texts and values are shown whatever n is, while input covers at most n of them. The
    // last argument keeps the form from showing the values a second time.
    show_texts(lines, 17, kAttrBold);
    show_values(par, 17, kAttrBold);
    edit_values(par, n, 17, false);
    // SPEED is an integer in ipar[0] here, while the multi-position macros keep it as a real in
    // gpar[2].
    edit_int("SPEED", ipar[0], kAttrNormal);
    edit_int("TOTNUT", ipar[1], kAttrNormal);
    edit_int("GENNUT", ipar[2], kAttrNormal);
  } else if (one_of(name, {"Magnet_ebm1", "pm_motor_d"})) {
    edit_values(par, n, 30);
    if (name == "Magnet_ebm1") count_form(false, gpar, ipar, true);
  } else if (placed && short_count_form(group, entry)) {
    // No value form is opened on this branch, so par reaches the table as the caller passed it.
    count_form(true, gpar, ipar, true);
  } else if (one_of(name, {"ROTOR_2", "ROTOR_4"})) {
    edit_values(par, n, 15);
    // Raised before the field is shown, so the user starts from 1 when no count has been set.
    if (ipar[0] < 1) ipar[0] = 1;
    edit_int("TOTNUT", ipar[0]);
    edit_int("GENNUT", ipar[1]);
    edit_real("ALPHA", gpar[2]);
  } else if (one_of(name, {"DEMCRV_BR", "DEMCRV", "MAGCRV"})) {
    edit_values(par, n, 15, false);
    edit_real("ALPHA", gpar[2]);
  } else if (one_of(name, {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S", "cal_i_beta"})) {
    pm_sheet(name, par, gpar, n);
  } else if (one_of(name, {"FE-contr-data", "shortcircuit", "Magnet-data", "CU-Losses-1",
                           "CU-Losses-2", "conduct-data", "FE-Losses-1", "FE-Losses-2"})) {
    edit_values(par, n, 18);
  } else if (name == "Linmot 4") {
    show_texts(lines, 18, kAttrBold);
    show_values(par, 18, kAttrBold);
    edit_values(par, n, 18, false);
    edit_int("GENNUT", ipar[1]);
    if (ipar[0] < 1) ipar[0] = 1;
    edit_int("TOTNUT", ipar[0]);
    edit_real("ALPHA", gpar[2]);
  } else if (name == "com-motor_sim") {
    show_texts(lines, 19, kAttrBold);
    show_values(par, 19, kAttrBold);
    edit_values(par, n, 19, false);
  } else if (name == "RID_LH") {
    edit_values(par, n, 15);
    // For this macro GENNUT is a real in gpar[0], not the integer ipar[1] of the other forms.
    edit_real("GENNUT", gpar[0]);
  } else {
    other(name, par, gpar, ipar, n);
  }
  // Runs for every macro but acts just on the names it tests. It must follow the value forms,
  // whose results it turns into preset angles.
  angles(name, par, gpar, ipar);
  stator_5_labels(name);
  ierr = 0;
  if (!placed) return;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  // The whole of par is stored, including places beyond the edited lines, so the caller has to
  // pass meaningful values there as well.
  for (std::size_t k = 0; k < par.size(); ++k) t.value[k][cell] = par[k];
  for (std::size_t k = 0; k < 3; ++k) t.gvalue[k][cell] = gpar[k];
  for (std::size_t k = 0; k < 3; ++k) t.ivalue[k][cell] = ipar[k];
}

void cad_param_mask(int group, int entry, model::TplPar& par, const model::ParamLines& lines,
                    const std::string& heading, int nlines) {
  using namespace cad_param_edit;  // NOLINT(google-build-using-namespace)
  if (group < 1 || group > model::kCadGroups || entry < 1 || entry > model::kCadEntries) return;
  msk::open_mask(macro_mask_name(group, entry), 0);
  int term = 0, status = 0;
  std::string title = blank_pad(heading, 40);
  if (mask_has_field("TITLE")) msk::mskchar("TITLE", msk::kEditShow, title, kAttrReverseBold, term, status);
  // The limit keeps the value form inside par; `lines` must hold at least as many texts. With no
  // lines the mask stays open with its title alone and the table is untouched.
  const int n = std::clamp(nlines, 0, static_cast<int>(par.size()));
  if (n == 0) return;
  show_texts(lines, n, kAttrBold);
  show_values(par, n, kAttrNormal);
  // Without anyone at the screen the results stand as computed.
  if (control().batch_mode != 0) return;
  edit_values(par, n, n, false);
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  // Only the value planes are written; the general and integer values of the cell stay as the
  // earlier edit left them.
  for (std::size_t k = 0; k < par.size(); ++k) t.value[k][cell] = par[k];
}

}  // namespace quelm::ui
