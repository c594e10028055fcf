// The field-calculation screen of the field stage: the mask of the problem type (MFFIELDD
// magnetostatic, MFFIELD time-harmonic, MFFIELTS transient, MFFIELME mechanical, MFFIELTH
// thermal) with its eight menu items, the current calculation parameters, the option editors of
// the static and the transient mask, the frequency or time line, and the small questions of the
// items "Draw Field Lines" and "Draw Multiple F(I)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::ui {

// The menu codes of the field masks in item order (1 OPTION .. 8 SAVE).
inline constexpr std::string_view kFieldMenuItems = "OPTIONCALONECALMULCALMAGFLINESDRWMULQUIT  SAVE  ";
inline constexpr int kFieldMenuCount = 8;
enum FieldMenuItem {
  kFieldOption = 1,
  kFieldCalone,
  kFieldCalmul,
  kFieldCalmag,
  kFieldFlines,
  kFieldDrwmul,
  kFieldQuit,
  kFieldSave
};
// The element capacity the masks show.
inline constexpr int kFieldElementCapacity = 70000;

// `field_choice_texts`: the choice texts of the field masks, entries of `kFieldChoiceWidth`
// characters numbered from 1 (11 " linear", 12 " nonlinear", 13 .. 15 the refinement modes,
// 18 .. 21 the error quantities, 22 " actual", 23 " restored", 24 "   nodraw", 25 "   draw").
inline constexpr int kFieldChoiceWidth = 13;
inline constexpr int kChoiceLinear = 11;
inline constexpr int kChoiceNoRefine = 13;
inline constexpr int kChoiceForce = 18;
inline constexpr int kChoiceActual = 22;
inline constexpr int kChoiceNodraw = 24;
const std::string& field_choice_texts();

// The mask of a problem type (0 and 1 static, 2 AC, 3 transient, 4 mechanical, 5 thermal);
// the electrostatic type has none of its own and shows the static one.
std::string_view field_mask_name(int problem_type);

// `field_calc_option`: puts the field mask of the current problem type on the screen, fills
// `menu` with its eight items and shows the current parameters (the thermal mask only its
// menu; the electrostatic and mechanical types use the mask on the screen).
void field_calc_option(std::vector<int>& menu);
// `field_menu_choice`: the menu over the eight items from `item` on; the chosen one (1..8) in
// `item`.
void field_menu_choice(int& item, const std::vector<int>& menu, int problem_type);
// `field_options_static`: the option editor "Set Options" of the magnetostatic mask (nonlinear
// passes and their limit, permeability mode, refinement).
void field_options_static(std::vector<int>& menu);
// `field_freq_time`: the frequency of an AC problem, or the time and time step of a transient
// one; mode 1 edits them, mode 3 edits the time and time step only, other modes show them.
void field_freq_time(int mode);
// `field_funct_mode`: whether multiple results are drawn over current (1, "f(I)") or over
// position (2, "f(x)"); `choice` in and out.
void field_funct_mode(int& choice, int problem_type);
// `field_numlin`: the number of field lines, edited and kept for the next time.
void field_numlin(int& count);
// `field_param_ts`: the parameters of the transient mask MFFIELTS shown, and with `edit` other
// than 0 edited (nonlinear passes, residuum limit, time-step option, initial condition, motion,
// speed and the source and rotor offsets).
void field_param_ts(int edit);

}  // namespace quelm::ui
