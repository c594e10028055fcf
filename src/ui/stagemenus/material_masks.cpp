/*
 * Fills the masks MFMAT1 and MFMAT2 with the material of one region and reads the user's changes
 * back. mat_input_general and mat_input_pm edit a MatRecord in place, field by field, and a
 * field's answer decides which fields follow; the two mat_show routines only display stored
 * values. If attaching a curve fails, the input routines return its status at once, with the
 * record already partly changed. Beyond the record they share the velocity flag and last
 * conductivity in material_state() and the magnet conductivity in a control word.
 */
#include "ui/stagemenus/material_masks.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/materials/material_state.h"
#include "model/materials/mc_attach.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/text_field_editors.h"
#include "ui/select_colour.h"

namespace quelm::ui {

namespace material_masks_detail {

// The longest texts, such as "Brsin/Bphcos", fill all 12 characters, so a longer one would need a
// wider field in every list.
constexpr int kChoiceWidth = 12;
constexpr int kVecoWidth = 6;
constexpr int kEditAttr = 4;
constexpr int kHintRow = 23;
constexpr int kHintRow2 = 24;
constexpr int kClearAttr = -80;
constexpr int kMessageLength = 60;
constexpr int kMessageStatus = 13000;  // statuses above come with a message
constexpr float kPerMm2 = 1e-6f;       // A/m² -> A/mm²
constexpr float kMm2 = 1e6f;           // m² -> mm²
constexpr float kPercent = 100.0f;
constexpr float kMinMuR = 0.001f;
constexpr float kConductorLimit = 1e-5f;  // S/m: above, the region conducts
constexpr float kVelocityLimit = 1e-20f;
constexpr int kVelCartes = 1, kVelCylind = 2, kVelPolar = 3;  // VECOSY entries

// Pads each text to the same width, so that entry n starts at (n - 1) * width, as the choice
// editor expects.
std::string list_of(std::initializer_list<std::string_view> texts, int width) {
  std::string list;
  for (std::string_view t : texts) list += blank_pad(t, static_cast<std::size_t>(width));
  return list;
}
// The lists differ only in the third entry. For magnets that entry stands for kCalcMagnetBHBr,
// whose code has to be translated to 3 and back. The strings are static, so the returned
// references stay valid.
const std::string& calmod_texts(bool magnet) {
  static const std::string general = list_of({"linear", "nonlinear", "nl-oriented"}, kChoiceWidth);
  static const std::string pm = list_of({"linear", "nonlinear", "nl-B(H,Br)"}, kChoiceWidth);
  return magnet ? pm : general;
}
// Entry numbers are stored directly as mag_kind, so the order must not change.
const std::string& orientation_input_texts() {
  static const std::string list =
      list_of({"linear", "nonlinear", "parall-aniso", "polar-aniso", "parall-iso", "polar-iso", "Brsin/Bphcos",
               "B-funct-pol", "B-funct-car", "verticalP1P2"},
              kChoiceWidth);
  return list;
}
// Agrees with the input list in entries 1 to 9 and has two two-point forms at 10 and 11, where the
// input list has one.
const std::string& orientation_show_texts() {
  static const std::string list =
      list_of({"linear", "nonlinear", "parall-aniso", "polar-aniso", "parall-iso", "polar-iso", "Brsin/Bphcos",
               "B-funct-pol", "B-funct-car", "paralL-P1-P2", "polar-P1-P2"},
              kChoiceWidth);
  return list;
}
// Six entries for regions that are not magnets; callers replace a kind outside 1 to 6 by 1.
const std::string& orientation_info_texts() {
  static const std::string list =
      list_of({"none", "nonlinear", "cartesien", "none", "cartesien", "none"}, kChoiceWidth);
  return list;
}
const std::string& none_text() {
  static const std::string list = list_of({"none"}, kChoiceWidth);
  return list;
}
const std::string& veco_texts() {
  static const std::string list = list_of({"cartes", "cylind", "polar"}, kVecoWidth);
  return list;
}
const std::string& selmod_texts() {
  static const std::string list = list_of({"w.-coil", "superelement", "subregion"}, kChoiceWidth);
  return list;
}

void show_choice(std::string_view name, const std::string& list, int width, int entry) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, list, width, 0, entry, term, status);
}
// Shows the proposal, reads the choice and shows the result without the input attribute. The entry
// is passed by value, so the choice comes back only as the return value.
int edit_choice(std::string_view name, const std::string& list, int width, int entry) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, list, width, 0, entry, term, status);
  msk::mskchoice(name, msk::kEditInput, list, width, kEditAttr, entry, term, status);
  msk::mskchoice(name, msk::kEditShow, list, width, 0, entry, term, status);
  return entry;
}
void show_real(std::string_view name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}
void clear_real(std::string_view name) {
  int term = 0, status = 0;
  float none = 0.0f;
  msk::mskreal(name, msk::kEditClear, none, 0, term, status);
}
void edit_real(std::string_view name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
  msk::mskreal(name, msk::kEditInput, value, kEditAttr, term, status);
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}
// A value held in internal units, edited in the mask's unit.
void edit_scaled(std::string_view name, float& value, float to_mask) {
  // With kPerMm2 a density of 2500000 A/m² appears as 2.5, and an input of 3 is stored as 3000000.
  float shown = value * to_mask;
  edit_real(name, shown);
  value = shown / to_mask;
}
void show_int(std::string_view name, int value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, 0, term, status);
}
// Padding to the full 80 columns wipes out what is left of a longer hint.
void hint(std::string_view text) { write_mess_at(kHintRow, 1, kEditAttr, blank_pad(text, 80)); }
void clear_hints() {
  write_mess_at(kHintRow, 1, kClearAttr, std::string(80, ' '));
  write_mess_at(kHintRow2, 1, kClearAttr, std::string(80, ' '));
}
// Key 0 means that no curve is attached, and the field call then gets mode 2 instead of 0.
void show_curve_name(int key, std::string& name) { msk::show_text_field(key == 0 ? 2 : 0, "MCVDIR", name); }

bool rz() { return control().coord_system == kCoordRz; }
bool magnetostatic() { return control().problem_type == kProblemMagnetostatic; }

// Sets the flag to 1 when either component differs from zero in either direction and to 0
// otherwise, so it replaces whatever an earlier step put there.
void set_velocity_mark(const model::MatRecord& rec) {
  model::material_state().mat_velo_flag =
      std::fabs(rec.velo_1) > kVelocityLimit || std::fabs(rec.velo_2) > kVelocityLimit ? 1 : 0;
}

// Velocity of a conducting region. `start` the VECOSY entry proposed; `polar_keeps_velo_1`
// for magnets, where "polar" leaves the first component as it was.
void edit_velocity(model::MatRecord& rec, int start, bool polar_keeps_velo_1) {
  // In r-z only the second component can be entered, and velo_cosys keeps the value that the
  // caller gave it.
  if (rz()) {
    show_real("VELO_1", rec.velo_1);
    edit_real("VELO_2", rec.velo_2);
  } else {
    const int sys = edit_choice("VECOSY", veco_texts(), kVecoWidth, start);
    if (sys == kVelPolar) {
      // The system is stored as a float code: 2 for polar, 0 for the other two entries. The
      // display routines compare with exactly 2.
      rec.velo_cosys = 2.0f;
      if (!polar_keeps_velo_1) rec.velo_1 = 0.0f;
      show_real("VELO_1", rec.velo_1);
      edit_real("VELO_2", rec.velo_2);
    } else {
      rec.velo_cosys = 0.0f;
      edit_real("VELO_1", rec.velo_1);
      edit_real("VELO_2", rec.velo_2);
    }
  }
  // Runs on every path, so the flag agrees with the velocities just entered.
  set_velocity_mark(rec);
}

// The record holds a fraction and the mask a percentage. An input of 120 is stored as 1.2 in plane
// models, while in r-z it is cut to 100, shown again and stored as 1.
void edit_length(model::MatRecord& rec) {
  hint(rz() ? " The lenght can be only < = 100% in r/z-coord.-system"
            : " The air-gap lenght is the reference one ( =100% ): ");
  float percent = rec.length * kPercent;
  edit_real("LENGHT", percent);
  if (rz() && percent > kPercent) {
    percent = kPercent;
    show_real("LENGHT", percent);
  }
  clear_hints();
  rec.length = percent / kPercent;
}

void edit_colour(model::MatRecord& rec) {
  int colour = rec.colour;
  select_colour(kColourChoose, colour);
  // The colour is kept twice, as an integer and as a float, and both have to change together.
  rec.colour = colour;
  rec.colour_r = static_cast<float>(colour);
}

// Attaches and checks the curve of `check_kind`; a status above 13000 has its message written.
int attach_curve(int check_kind, model::MatRecord& rec, std::string& curve_name) {
  int status = 0;
  std::string message;
  model::attach_mc_check(check_kind, rec.curve_key, rec.mu_r, rec.br, curve_name, status, message,
                         kMessageLength);
  if (status > kMessageStatus) write_mess(message);
  return status;
}

}  // namespace material_masks_detail

// Works in a fixed order: calculation mode and curve, then permeability, and then what the kind of
// region calls for, with the colour last. The curve comes first because the mode decides whether
// the permeability can be edited or is only shown.
int mat_input_general(int kind, model::MatRecord& rec, int& calc_mode, std::string& curve_name) {
  using namespace material_masks_detail;
  // Remanence and angle belong to magnets and are cleared here, so nothing remains from an earlier
  // use of the record. The angle can be entered again for oriented iron.
  rec.br = 0.0f;
  rec.angle = 0.0f;
  if (control().coord_system == kCoordPolar) rec.mag_kind = model::kMagPolarAniso;
  show_real("FEPERM", rec.mu_r);
  show_int("MGCURV", std::abs(rec.curve_key));
  show_real("MAGN1", rec.br);
  show_real("MAGN2", rec.angle);
  show_choice("MECOSY", orientation_info_texts(), kChoiceWidth, rec.mag_kind >= 1 && rec.mag_kind <= 6 ? rec.mag_kind : 1);
  show_real("AREA", 0.0f);
  calc_mode = edit_choice("CALMOD", calmod_texts(false), kChoiceWidth, calc_mode);
  if (calc_mode == model::kCalcNonlinear || calc_mode == model::kCalcOriented) {
    const int status = attach_curve(calc_mode == model::kCalcOriented ? model::kExpectOrientedIron : model::kExpectSoftIron, rec, curve_name);
    if (status != 0) return status;
    if (calc_mode == model::kCalcOriented) {
      msk::open_mask("MFMAT2", 0);
      // The negative sign of the key marks an oriented curve, which is why the mask gets its
      // absolute value.
      rec.curve_key = -std::abs(rec.curve_key);
      edit_real("MAGN2", rec.angle);
    } else {
      msk::open_mask("MFMAT1", 0);
    }
    show_curve_name(rec.curve_key, curve_name);
  } else {
    // Choosing linear also detaches a curve that the region had before.
    rec.curve_key = 0;
  }
  show_int("MGCURV", std::abs(rec.curve_key));
  show_choice("CALMOD", calmod_texts(false), kChoiceWidth, calc_mode);
  const bool excitation = kind == model::kMatTypeCurrentDensity || kind == model::kMatTypeAmpereTurns;
  if (kind == model::kMatTypeIron || rec.conductivity != 0.0f) {
    if (calc_mode == model::kCalcLinear) edit_real("FEPERM", rec.mu_r);
    else show_real("FEPERM", rec.mu_r);
    // Zero or a negative permeability is raised to 0.001, so later steps get a positive value.
    if (rec.mu_r <= 0.0f) rec.mu_r = kMinMuR;
    // Above a relative permeability of 1 the old conductivity is dropped before the field is
    // offered. With 1000 entered, CONDUC proposes 0 and the user has to type a value to make the
    // region conduct.
    if (rec.mu_r > 1.0f) rec.conductivity = 0.0f;
    if (!magnetostatic()) {
      edit_real("CONDUC", rec.conductivity);
      model::material_state().last_conductivity = rec.conductivity;
      // A velocity is asked for only when the region conducts. The proposed VECOSY entry is the
      // coordinate system's code plus 1, as the entries count from 1.
      if (rec.conductivity > kConductorLimit)
        edit_velocity(rec, control().coord_system + 1, false);
    }
    edit_length(rec);
  } else if (excitation) {
    edit_real("FEPERM", rec.mu_r);
    if (rec.mu_r <= 0.0f) rec.mu_r = kMinMuR;
    // The imaginary parts are asked for only in a magnetodynamic problem.
    const bool harmonic = control().problem_type == kProblemMagnetodynamic;
    if (kind == model::kMatTypeCurrentDensity) {
      edit_scaled("CURD_R", rec.cd_re, kPerMm2);
      if (harmonic) edit_scaled("CURD_I", rec.cd_im, kPerMm2);
    } else {
      edit_real("NI_RE", rec.ni_re);
      if (harmonic) edit_real("NI_IM", rec.ni_im);
    }
    // Only the pair of values that belongs to this kind of excitation is tested.
    const bool none = kind == model::kMatTypeCurrentDensity ? rec.cd_re == 0.0f && rec.cd_im == 0.0f
                                                            : rec.ni_re == 0.0f && rec.ni_im == 0.0f;
    if (harmonic && none) model::material_state().mat_velo_flag = 1;  // a conductor without impressed current
    // The flag may have been set by the line above or may already stand from earlier. It opens the
    // conductivity field, and edit_velocity afterwards sets it anew from the velocities.
    if (model::material_state().mat_velo_flag != 0) {
      edit_real("CONDUC", rec.conductivity);
      model::material_state().last_conductivity = rec.conductivity;
      if (rec.conductivity > kConductorLimit) {
        // Has to be set before the call, since edit_velocity doesn't touch the system in r-z.
        if (rz()) rec.velo_cosys = 1.0f;
        edit_velocity(rec, kVelCartes, false);
      }
    }
  }
  edit_colour(rec);
  return 0;
}

// With `replace` 0 the magnet is defined in full: mode, curve or remanence, orientation, angle.
// Otherwise these are only shown, and just conductivity, velocity, length and colour are asked
// for. `keep_direction` other than 0 leaves out the question for the angle.
int mat_input_pm(model::MatRecord& rec, int& calc_mode, std::string& curve_name, int& mfmat1_mark,
                 int replace, int keep_direction) {
  using namespace material_masks_detail;
  msk::open_mask("MFMAT2", 0);
  CtrlWordBlock& words = control().ctrl_word_block;
  // The record's own conductivity is overwritten by the value in the control word. The input
  // further down is written back there, so what was entered for one magnet is proposed for the
  // next.
  rec.conductivity = words.real(kWordMagnCond);
  show_real("CONDUC", rec.conductivity);
  show_real("AREA", 0.0f);
  if (!magnetostatic()) {
    show_real("VELO_1", rec.velo_1);
    show_real("VELO_2", rec.velo_2);
    show_choice("VECOSY", veco_texts(), kVecoWidth, rec.velo_cosys == 2.0f ? kVelPolar : kVelCartes);
  }
  // Captures calc_mode by reference, so each call gives the entry for the mode as it stands then,
  // also after it has been forced to linear.
  const auto mode_entry = [&calc_mode] { return calc_mode == kCalcMagnetBHBr ? 3 : calc_mode; };
  show_real("MAGN1", rec.br);
  show_real("MAGN2", rec.angle);
  show_choice("MECOSY", orientation_input_texts(), kChoiceWidth, rec.mag_kind);
  show_real("MGPERM", rec.mu_r);
  show_real("LENGHT", rec.length * kPercent);
  show_choice("CALMOD", calmod_texts(true), kChoiceWidth, mode_entry());
  if (replace == 0) {
    const int entry = edit_choice("CALMOD", calmod_texts(true), kChoiceWidth, mode_entry());
    calc_mode = entry == 3 ? kCalcMagnetBHBr : entry;
    if (calc_mode != model::kCalcLinear) {
      const int status = attach_curve(calc_mode == kCalcMagnetBHBr ? model::kExpectMagnetFamily : model::kExpectMagnet, rec, curve_name);
      // Leaves before orientation, length and colour have been asked for.
      if (status != 0) return status;
      msk::open_mask("MFMAT2", 0);
      show_curve_name(rec.curve_key, curve_name);
      show_int("MGCURV", rec.curve_key);
    } else {
      // Without a curve the remanence has to come from the user, so it is edited only in the
      // linear case.
      edit_real("MAGN1", rec.br);
      rec.curve_key = 0;
    }
    show_int("MGCURV", rec.curve_key);
    show_choice("CALMOD", calmod_texts(true), kChoiceWidth, mode_entry());
    show_real("MGPERM", rec.mu_r);
    // A kind outside the orientations for magnets, as left by another material, is replaced so
    // that the editor starts from a usable entry.
    if (rec.mag_kind < model::kMagParallelAniso || rec.mag_kind > model::kMagVertical)
      rec.mag_kind = model::kMagParallelIso;
    rec.mag_kind = edit_choice("MECOSY", orientation_input_texts(), kChoiceWidth, rec.mag_kind);
    // This kind moves to the mask MFMAT1 and is calculated as linear whatever was chosen above.
    // The fields are shown again because another mask is now open.
    if (rec.mag_kind == model::kMagSinCos) {
      msk::open_mask("MFMAT1", 0);
      calc_mode = model::kCalcLinear;
      show_real("AREA", 0.0f);
      show_real("CONDUC", rec.conductivity);
      show_real("VELO_1", rec.velo_1);
      show_real("VELO_2", rec.velo_2);
      show_real("MAGN1", rec.br);
      // For this kind `angle` holds the number of pole pairs, not degrees, and its sign selects
      // the external or internal field. The machine's number is the proposal.
      rec.angle = static_cast<float>(state().base.machine->num_pol_pair);
      hint(" Input no of pol pairs: > 0: ext. field, < 0: int.field ");
      edit_real("MAGN2", rec.angle);
      // Keeps the question for the angle below from overwriting the pole pairs. It is never reset
      // here, so the caller has to pass 0 for a new magnet.
      mfmat1_mark = 1;
      show_choice("MECOSY", orientation_input_texts(), kChoiceWidth, rec.mag_kind);
      show_real("MGPERM", rec.mu_r);
      show_choice("CALMOD", calmod_texts(true), kChoiceWidth, mode_entry());
    }
    show_real("MAGN2", rec.angle);
    show_real("LENGHT", rec.length * kPercent);
    show_real("MAGN1", rec.br);
    if (rec.mag_kind >= model::kMagParallelAniso && rec.mag_kind <= model::kMagPolarIso && mfmat1_mark == 0 &&
        keep_direction == 0) {
      hint(" Input angle of d-axis magnetization [degree] ");
      edit_real("MAGN2", rec.angle);
    }
    if (calc_mode == model::kCalcLinear) edit_real("MGPERM", rec.mu_r);
  }
  edit_real("CONDUC", rec.conductivity);
  words.set_real(kWordMagnCond, rec.conductivity);
  // The last argument keeps the first velocity component when polar is chosen, whereas
  // mat_input_general sets it to 0.
  if (!magnetostatic() && rec.conductivity > kConductorLimit) edit_velocity(rec, kVelCartes, true);
  edit_length(rec);
  edit_colour(rec);
  return 0;
}

// Shows without asking. The values come in SI units: area and current densities are converted to
// mm² and A/mm², ampere-turns go out unchanged. `selection_mode` counts from 0 and the choice
// field from 1.
void mat_show_excitation(int kind, int selection_mode, const model::SeMatValues& values) {
  using namespace material_masks_detail;
  msk::open_mask("MFMAT1", 0);
  show_real("AREA", values[13] * kMm2);
  show_choice("SELMOD", selmod_texts(), kChoiceWidth, selection_mode + 1);
  if (kind == model::kMatCurrent || kind == model::kMatTurns) {
    show_real("CURD_R", values[5] * kPerMm2);
    show_real("NI_RE", values[7]);
    if (control().problem_type == kProblemMagnetodynamic) {
      show_real("CURD_I", values[6] * kPerMm2);
      show_real("NI_IM", values[8]);
    }
  }
}

// Opens the mask that suits the material and fills it from the stored codes and values.
void mat_show_attributes(int kind, int calc_mode, const std::string& curve_name, model::SeMatCodes& codes,
                         const model::SeMatValues& values) {
  using namespace material_masks_detail;
  // Changes the caller's array: an oriented curve's negative key is positive after this call.
  codes[0] = std::abs(codes[0]);
  show_int("MGCURV", codes[0]);
  const bool magnet = kind == model::kMatMagnet;
  if (magnet) {
    // The same choice of mask as during input, so MAGN2 appears in MFMAT1 when it holds pole
    // pairs.
    msk::open_mask(codes[1] == model::kMagSinCos ? "MFMAT1" : "MFMAT2", 0);
    show_int("MGCURV", codes[0]);
    show_real("MAGN1", values[2]);
    show_real("MAGN2", values[3]);
    show_choice("MECOSY", orientation_show_texts(), kChoiceWidth, codes[1] >= 1 && codes[1] <= 11 ? codes[1] : 1);
    show_real("MGPERM", values[4]);
  } else {
    msk::open_mask("MFMAT2", 0);
    show_int("MGCURV", codes[0]);
    // Cleared instead of shown as 0, since remanence and direction don't apply here.
    clear_real("MAGN1");
    clear_real("MAGN2");
    show_choice("MECOSY", none_text(), kChoiceWidth, 1);
  }
  // Translates the magnet mode to entry 3; a code outside 1 to 3 is then shown as linear.
  const int entry = magnet && calc_mode == kCalcMagnetBHBr ? 3 : calc_mode;
  show_choice("CALMOD", calmod_texts(magnet), kChoiceWidth, entry >= 1 && entry <= 3 ? entry : 1);
  show_real("AREA", 0.0f);
  show_real("CONDUC", values[9]);
  show_real("VELO_1", values[10]);
  show_real("VELO_2", values[11]);
  if (!magnetostatic())
    show_choice("VECOSY", veco_texts(), kVecoWidth, values[12] == 2.0f ? kVelPolar : kVelCartes);
  show_real("LENGHT", values[14] * kPercent);
  // A copy, because show_curve_name takes a reference that can be changed and the name passed in
  // is const.
  std::string name = curve_name;
  show_curve_name(codes[0], name);
  if (!magnet) show_real("FEPERM", values[4]);
  show_real("AREA", values[13] * kMm2);
  show_real("LENGHT", values[14] * kPercent);
  int colour = codes[2];
  select_colour(kColourShow, colour);
  // In a magnetostatic problem the imaginary parts are written as 0, as only the real ones have a
  // meaning there.
  if (kind == model::kMatIron || kind == model::kMatCurrent || kind == model::kMatTurns) {
    if (magnetostatic()) {
      show_real("CURD_R", values[5] * kPerMm2);
      show_real("CURD_I", 0.0f);
      show_real("NI_RE", values[7]);
      show_real("NI_IM", 0.0f);
    } else {
      show_choice("MECOSY", none_text(), kChoiceWidth, 1);
    }
  }
}

}  // namespace quelm::ui
