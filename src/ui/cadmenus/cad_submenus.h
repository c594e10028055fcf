// The sub-menus of the CAD model menu: the stator, rotor and magnet template menus, which run
// the template dialog themselves until RETURN and offer UNDO; the selection menus of the
// material data, the user models and the second fast calculations, which only hand back the
// entry picked; the user models 2 and the holes menu.
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::ui {

// While a script is recorded (`script_recording`): the block of the macro at (group, entry)
// appended to the model script with the script-written word `new_model`; `file_text` is the
// file a macro writes as a name (the curve file of "input_nl_fe"). Nothing otherwise.
void cad_script_block(int group, int entry, int new_model, std::string_view file_text = {});
bool cad_script_recording();

// The colour gradation of the CAD menus: mask MFEVAL, the region selection of a |B| plot
// (`select_region`), and the plot's range mode and quantity kept for the block of
// "draw_c_grad" (m.cgrad_mode, m.cgrad_qual), which the caller writes while a script is
// recorded.
void cad_colour_gradation();
// The field lines of the CAD menus: the pictures redrawn, the contour and the superelements
// drawn, and the number of flux lines of the settings drawn in the flux-line colour 1, the
// picture that the block of "draw_f_lines" draws again.
void cad_draw_field_lines();

// The UNDO and RETURN items of the template menus.
inline constexpr int kStatorMenuUndo = 18, kStatorMenuReturn = 19;
inline constexpr int kRotorMenuUndo = 16, kRotorMenuReturn = 17;
inline constexpr int kMagnetMenuUndo = 20, kMagnetMenuReturn = 21;
// The RETURN items of the selection menus.
inline constexpr int kMaterialMenuReturn = 7;
inline constexpr int kUserModelMenuReturn = 13;
inline constexpr int kMotorSimMenuReturn = 13;
inline constexpr int kHolesMenuUndo = 9, kHolesMenuReturn = 10;
// The holes menu's item that brings back the model the rotation macro turned.
inline constexpr int kHolesMenuUnturned = 8;

// One call of a template menu: the entry of the current selection (in: the cursor and the
// selection in force; out: the last template picked), its group, the selection recorded
// before (in/out), `changed` (out: 3 when the selection in force differs from the recorded
// one before a pick) and the argument record (the 30 dimension values are cleared on entry).
struct CadTemplateMenuCall {
  int& entry;
  int group;
  int& last_group;
  int& last_entry;
  int& changed;
  model::TplPar& par;
  model::TplGpar& gpar;
  model::TplIpar& ipar;
};

// The template menus of MFCADPAS (group 1), MFCADPRR (group 2) and MFCADPMM (group 3); each
// returns the number of template dialogs it ran.
int cad_stator_menu(CadTemplateMenuCall c);
int cad_rotor_menu(CadTemplateMenuCall c);
int cad_magnet_menu(CadTemplateMenuCall c);

// The selection menus: the item picked as the entry and the item that means RETURN.
void cad_material_menu(int& entry, int& return_item);
void cad_user_model_menu(int& entry, int& return_item);
// MFCADPAUS4 after the question " Write Script file ? ( Yes ) ": group 15 entries 4, 5 (the
// commutator and PM commutator motors), group 20 entries 18, 19 (colour gradation, field
// lines), entry 0 for "Univ-Motor T(n)" (nothing follows), 13 for RETURN. A Yes switches the
// script recording on; it stays on when the menu returns, so that the caller records the macro
// picked.
void cad_motor_sim_menu(int& group, int& entry, int& return_item);

// MFCADPAU2: the item picked (13 RETURN); `count` becomes 13.
void user_model2_menu(int& item, int& count);

// MFCADPHO until RETURN: items 1..7 run the template dialog of group 4 (holes, ellipse,
// displacements, rotation), 8 brings back the unturned model and ends the rotation macro's turn
// (its next run turns the model as it then stands), 9 (UNDO) restores the model saved before the
// menu and leaves it (`last_item` 7). While a script is recorded every run
// without error is appended to it. `error` is the status of the last run.
struct CadHolesMenuCall {
  int& last_item;
  int& group;
  int& last_group;
  int& last_entry;
  int& changed;
  model::TplPar& par;
  model::TplGpar& gpar;
  model::TplIpar& ipar;
  int& error;
};
void holes_menu(CadHolesMenuCall c);

}  // namespace quelm::ui
