/*
 * Fills a parameter mask with a macro's title, texts, values and counts. The macro name picks a
 * layout, which says how many texts and values to show and which count fields apply, and
 * show_slot_param writes the fields from it. Each write first asks mask_has_field, so one layout
 * serves masks that lack some of the fields. A flag in the macro tables, together with a
 * program-wide switch, can put a short count form in place of the full one.
 */
#include "ui/templates/template_param_display.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/fixed_text.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "cmsk/builtin_masks.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace template_param_display {
namespace {

using Name = FixedText<15>;

constexpr int kAttrNormal = 0, kAttrBold = 4, kAttrReverseBold = 5;

bool one_of(const Name& name, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return name == n; });
}

// The macros without the full count form (TOTNUT, GENNUT, ALPHA).
bool without_full_counts(const Name& n) {
  // The list shuts names out, so a name missing here, or the empty name of a place outside the
  // tables, gets the full form.
  return one_of(n, {"RZV-Daten", "FE-contr-data", "Gen_winding", "GEN_CMM_WDG", "FE-Losses-1",
                    "FE-Losses-2", "CU-Losses-1", "CU-Losses-2", "Magnet-data", "conduct-data",
                    "pm_motor_d", "multi_calc", "pm_syn_mot", "pm_sym_fast_lin", "id_iq_iden",
                    "ROTOR_ID", "torq_calc", "torq_calc_cur", "cogg_calc", "cogg_calc_cur",
                    "time_step", "PM-Syn1S", "PM-Syn2S", "PM-Syn3S", "mult_cal_fast",
                    "mult_cal_f_cur", "ld_lq_fast", "ld_lq_f_cur", "psd_psq_fast",
                    "psd_psq_f_cur", "pm_sym_loss", "pm_sym_fast", "pm_sym_f_cur",
                    "shortcircuit", "gen_out_file", "cal_i_beta", "rotate_angle",
                    "mot_sym_fast", "com-motor_sim", "leak_tooth_wind", "leak_dist_wind",
                    "leak_evol_wind"});
}

// The calculation macros whose counts are steps: TOTNUT, totang and starta.
bool step_counts(const Name& n) {
  // Each of these names is also in without_full_counts, so the full form and the step form never
  // both write TOTNUT.
  return one_of(n, {"mult_cal_fast", "mult_cal_f_cur", "pm_sym_fast", "pm_sym_f_cur",
                    "pm_sym_loss", "psd_psq_fast", "psd_psq_f_cur", "ld_lq_fast", "ld_lq_f_cur",
                    "id_iq_iden", "torq_calc", "torq_calc_cur", "cogg_calc", "cogg_calc_cur",
                    "time_step"});
}

Name name_of(int group, int entry) {
  if (group < 1 || group > model::kCadGroups || entry < 1 || entry > model::kCadEntries)
    return Name();
  return state().model.cad_params->name(group, entry);
}

// Shows a list of fields of one kind; the item table is built for the names the mask holds.
void show_reals(std::string_view stem, int from, int to, const model::TplPar& par, int attr) {
  int term = 0, status = 0;
  for (int k = from; k <= to; ++k) {
    // Field numbers count from 1 and par from 0: VAL_12 shows par[11]. The value is read before
    // the field is looked up, so the range must stay within par even where the mask has no such
    // field.
    float v = par.at(static_cast<std::size_t>(k - 1));
    const std::string field = std::string(stem) + std::to_string(k);
    if (mask_has_field(field)) msk::mskreal(field, msk::kEditShow, v, attr, term, status);
  }
}

void show_texts(int count, const model::ParamLines& lines) {
  int term = 0, status = 0;
  for (int k = 1; k <= count; ++k) {
    std::string t = blank_pad(lines.at(static_cast<std::size_t>(k - 1)), 53);
    const std::string field = "TEXT" + std::to_string(k);
    if (mask_has_field(field)) msk::mskchar(field, msk::kEditShow, t, kAttrBold, term, status);
  }
}

void show_int(std::string_view name, int value) {
  if (!mask_has_field(name)) return;
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, kAttrNormal, term, status);
}

void show_real(std::string_view name, float value) {
  if (!mask_has_field(name)) return;
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, kAttrNormal, term, status);
}

}  // namespace
}  // namespace template_param_display

std::string macro_mask_name(int group, int entry) {
  std::string mask(trimmed(state().model.cad_params->mask(group, entry).str()));
  return cmsk::builtin_mask_exists(mask) ? mask : std::string("MFCAD");
}

bool mask_has_field(std::string_view name) {
  msk::MaskField f;
  // Each lookup covers one kind of field, so the three kinds are tried in turn, and 0 from one of
  // them means found.
  return msk::mskfind_real(name, f) == 0 || msk::mskfind_int(name, f) == 0 ||
         msk::mskfind_text(name, f) == 0;
}

bool short_count_form(int group, int entry) {
  if (group < 1 || group > model::kCadGroups || entry < 1 || entry > model::kCadEntries)
    return false;
  const model::CadParamTable& t = *state().model.cad_params;
  // Both the macro's own flag and the program-wide switch are needed. The range test above has to
  // come first, since the cell is computed from group and entry.
  return t.real_count_flag.at(model::CadParamTable::cell(group, entry)) == 1 &&
         state().model.templates->real_count_switch != 0;
}

SlotParamLayout slot_param_layout(int group, int entry, int& nlines) {
  using namespace template_param_display;  // NOLINT(google-build-using-namespace)
  const Name n = name_of(group, entry);
  SlotParamLayout l;
  // Leaves nlines as it came and limits only the values shown: with a most of 15, nlines 20 shows
  // 15 values and -1 shows none.
  auto variable = [&](int texts, int most) {
    l.texts = texts;
    l.values = std::clamp(nlines, 0, most);
  };
  // Overwrites the caller's nlines: an incoming 5 becomes 18 for "Linmot 4".
  auto fixed = [&](int texts, int count) {
    l.texts = texts;
    nlines = count;
    l.values = count;
  };
  if (n == "RZV-Daten") {
    l.texts = 17, l.values = 17, l.value_bold = true, l.rzv = true;
  } else if (one_of(n, {"Magnet_ebm1", "pm_motor_d"})) {
    variable(30, 30);
  } else if (one_of(n, {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S", "cal_i_beta"})) {
    // nlines is neither used nor changed here; cal_i_beta shares the sizes but not the four pm_syn
    // fields.
    l.texts = 15, l.values = 15, l.pm_syn = !(n == "cal_i_beta");
  } else if (one_of(n, {"shortcircuit", "FE-contr-data"})) {
    variable(18, 18);
  } else if (n == "gen_out_file") {
    variable(15, 15);
  } else if (n == "Linmot 4") {
    fixed(18, 18);
  } else if (n == "com-motor_sim") {
    fixed(19, 19);
  } else if (one_of(n, {"FE-Losses-1", "FE-Losses-2"})) {
    fixed(16, 16);
  } else if (n == "Magnet-data") {
    l.texts = 16;
    nlines = 9;
    l.values = 9;
  } else if (one_of(n, {"leak_tooth_wind", "leak_dist_wind", "leak_evol_wind"})) {
    l.texts = 18;
    nlines = n == "leak_tooth_wind" ? 7 : (n == "leak_dist_wind" ? 8 : 11);
    l.values = nlines;
    // A second block of values after a gap: leak_tooth_wind shows VAL_1 to VAL_7 and VAL_12 to
    // VAL_18, while the 11 values of leak_evol_wind reach right up to it.
    l.extra_from = 12, l.extra_to = 18;
  } else {
    variable(15, 15);
  }
  l.full_counts = !without_full_counts(n);
  l.step_counts = step_counts(n);
  return l;
}

void show_slot_param(int group, int entry, const model::TplPar& par, const model::TplGpar& gpar,
                     const model::TplIpar& ipar, const model::ParamLines& lines,
                     const std::string& title, int& nlines) {
  using namespace template_param_display;  // NOLINT(google-build-using-namespace)
  int term = 0, status = 0;
  std::string t = blank_pad(title, 40);
  if (mask_has_field("TITLE")) msk::mskchar("TITLE", msk::kEditShow, t, kAttrReverseBold, term, status);
  const SlotParamLayout l = slot_param_layout(group, entry, nlines);
  show_texts(l.texts, lines);
  show_reals("VAL_", 1, l.values, par, l.value_bold ? kAttrBold : kAttrNormal);
  if (l.extra_from > 0) show_reals("VAL_", l.extra_from, l.extra_to, par, kAttrNormal);
  if (l.rzv) {
    // TOTNUT and GENNUT sit one place later than in the count forms below, as ipar[0] is SPEED
    // here. RZV-Daten has to stay in without_full_counts, or the full form would put ipar[0] into
    // TOTNUT.
    show_int("SPEED", ipar[0]);
    show_int("TOTNUT", ipar[1]);
    show_int("GENNUT", ipar[2]);
  }
  if (l.pm_syn) {
    show_real("minsp", gpar[0]);
    show_real("maxsp", gpar[1]);
    show_real("ALPHA", gpar[2]);
    show_real("ALPHA1", gpar[3]);
  }
  // The short form wins over the full one, takes ALPHA from gpar[1] instead of gpar[2] and writes
  // no GENNUT.
  if (short_count_form(group, entry)) {
    show_int("TOTNUT", ipar[0]);
    show_real("ALPHA", gpar[1]);
  } else if (l.full_counts) {
    show_int("TOTNUT", ipar[0]);
    show_int("GENNUT", ipar[1]);
    show_real("ALPHA", gpar[2]);
  }
  // Not an else branch: a macro with step counts gets these fields even when the short form
  // applied, and TOTNUT is ipar[0] in both.
  if (l.step_counts) {
    show_int("TOTNUT", ipar[0]);
    show_real("totang", gpar[0]);
    show_real("starta", gpar[1]);
  }
}

}  // namespace quelm::ui
