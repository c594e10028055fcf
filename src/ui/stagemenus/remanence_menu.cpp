/*
 * Magnetises picked regions with the remanence a solved field leaves in them, and runs the masks
 * that ask for the magnet data. fem_remanence asks for the method, lets remz_mask fill the dialog
 * and the magnetising parameters, then loops over pointer picks and hands the superelements found
 * to calc::set_remanence_from_field. The parameters live in the material state and outlast the
 * call, while the dialog is local. Both functions note the mask on screen at entry and open it
 * again at the end.
 */
#include "ui/stagemenus/remanence_menu.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/losses/remanence_from_field.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_state.h"
#include "model/materials/mc_reluct.h"
#include "model/windings/remanence_from_b.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace remanence_menu_detail {

constexpr int kRemzChoiceWidth = 12;
constexpr int kRemzAnsmodOffset = 3;  // ANSMOD shows entry anisotropy + 3
constexpr int kRemzEditAttr = 4;
constexpr int kRemzHintRow = 23;
constexpr int kRemzPickMode = -6;
constexpr float kRemzLowPermeability = 0.98f;
constexpr const char* kRemzSelectText = " Select subregion/superelement, terminate with <.>";

// Isotropic is the third entry and anisotropic the fourth, so anisotropy 0 shows as 3 and 1 as 4.
// The order must stay in step with kRemzAnsmodOffset.
const std::string& ansmod_texts() {
  static const std::string list = blank_pad("cartesian", kRemzChoiceWidth) +
                                  blank_pad("polar", kRemzChoiceWidth) +
                                  blank_pad("isotropic", kRemzChoiceWidth) +
                                  blank_pad("anisotropic", kRemzChoiceWidth);
  return list;
}
const std::string& orientation_texts() {
  static const std::string list =
      blank_pad("parall-aniso", kRemzChoiceWidth) + blank_pad("polar-aniso", kRemzChoiceWidth);
  return list;
}

void show_choice(const char* name, const std::string& list, int value) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, list, kRemzChoiceWidth, 0, value, term, status);
}
// Shown, edited, shown again: the last call redraws the field without the edit attribute and with
// the value just entered.
void edit_choice(const char* name, const std::string& list, int& value) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, list, kRemzChoiceWidth, 0, value, term, status);
  msk::mskchoice(name, msk::kEditInput, list, kRemzChoiceWidth, kRemzEditAttr, value, term, status);
  msk::mskchoice(name, msk::kEditShow, list, kRemzChoiceWidth, 0, value, term, status);
}
void show_real(const char* name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}
void edit_real(const char* name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
  msk::mskreal(name, msk::kEditInput, value, kRemzEditAttr, term, status);
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}
void hint(std::string_view text) { write_mess_at(kRemzHintRow, 1, kRemzEditAttr, blank_pad(text, 80)); }
void clear_hint() { write_mess_at(kRemzHintRow, 1, 0, std::string(80, ' ')); }

}  // namespace remanence_menu_detail

using namespace remanence_menu_detail;

void remz_mask(int mode, int& anisotropy, float& max_remanence, float& mu_r, int& orientation,
               float& easy_angle) {
  std::string kept;
  int placement = 0;
  msk::get_mask_on_screen(kept, placement);
  if (mode != kRemzFirstQuadrant && mode != kRemzFourthQuadrant) {
    if (!kept.empty()) msk::open_mask(kept, placement);
    return;
  }
  msk::open_mask(mode == kRemzFirstQuadrant ? "MFREMZ1" : "MFREMZ2", 0);
  show_choice("ANSMOD", ansmod_texts(), anisotropy + kRemzAnsmodOffset);
  show_real("MAGN1", max_remanence);
  if (anisotropy != 0) {
    show_choice("MECOSY", orientation_texts(), orientation);
    show_real("EASYDR", easy_angle);
  }
  if (mode == kRemzFirstQuadrant) {
    int choice = anisotropy + kRemzAnsmodOffset;
    edit_choice("ANSMOD", ansmod_texts(), choice);
    // Only the fourth entry counts as anisotropic: 4 - 3 = 1 gives 1, while entries 1, 2 and 3 all
    // give 0.
    anisotropy = choice - kRemzAnsmodOffset == 1 ? 1 : 0;
    // A call that came in isotropic left these two fields out above, so they are filled here once
    // the user has switched to anisotropic.
    if (anisotropy != 0) {
      show_choice("MECOSY", orientation_texts(), orientation);
      show_real("EASYDR", easy_angle);
    }
    hint("Input max. limit value of remanence:");
    edit_real("MAGN1", max_remanence);
    clear_hint();
    if (anisotropy != 0) {
      edit_choice("MECOSY", orientation_texts(), orientation);
      edit_real("EASYDR", easy_angle);
    }
    hint("Define rel. perm. for the 1st quarter of B-H curve: ");
  } else {
    hint("Define rel. permeability for the 4st quarter of B-H curve:");
  }
  edit_real("MGPERM", mu_r);
  clear_hint();
  if (!kept.empty()) msk::open_mask(kept, placement);
}

void fem_remanence() {
  model::MagnetisingParams& p = model::material_state().magnetising;
  model::RemanenceDialog dialog;
  float angle = 0.0f;
  calc::rem_dialog_defaults(dialog.direction_mode, dialog.coord_form, angle);
  p.easy_angle = angle;  // every call starts isotropic, from the angle 0
  const GraphicsOnScope graphics;
  std::string kept;
  int placement = 0;
  msk::get_mask_on_screen(kept, placement);

  int answer = kAnswerYes;
  choice_dialog("Remanence from B(H) (Yes) or Remanence from B (No) ", kChoiceNoYes, answer);
  const bool from_curve = answer == kAnswerYes;
  remz_mask(kRemzFirstQuadrant, dialog.direction_mode, p.max_remanence, p.recoil_mu_r,
            dialog.coord_form, p.easy_angle);
  model::show_message_gr(0, 0, 5, kRemzSelectText);
  bool asked = false;
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key = 0;
    std::vector<std::int32_t> keys;
    // Repeats until a pick yields superelements or the end key comes. The end key leaves keys
    // empty, so key is tested once more below to end the outer loop.
    while (keys.empty()) {
      {
        float pick_r = 0.0f, pick_phi = 0.0f;
        int pick_status = 1;
        model::locate_rph(kRemzPickMode, x, y, key, pick_r, pick_phi, pick_status);
      }
      if (key == model::kPickCodeEnd) break;
      int mode = model::kPickSubregion, status = 0;
      model::get_se_at_pos(x, y, key, mode, keys, status);
      if (status != 0) keys.clear();
    }
    model::show_message_gr(0, 0, 0, std::string(80, ' '));
    if (key == model::kPickCodeEnd) break;
    // Copied afresh for every region. The second mask may follow this copy because it edits the
    // fourth-quadrant permeability alone, which goes to the calculation as its own argument.
    dialog.angle = p.easy_angle;
    dialog.br = p.max_remanence;
    dialog.recoil_mu_r = p.recoil_mu_r;
    if (from_curve) {
      // Each region is magnetised within the limits of its own curve.
      float bsat = 0.0f, mursat = 0.0f;
      int status = 0;
      model::get_se_bsat(keys, bsat, mursat, status);
      // Skipping before asked is set keeps the permeability question for the first region that
      // does have a curve.
      if (status != 0) continue;
      dialog.limit1 = bsat;
      dialog.limit2 = mursat;
      if (!asked) {
        remz_mask(kRemzFourthQuadrant, dialog.direction_mode, p.max_remanence, p.mu_r_4th,
                  dialog.coord_form, p.easy_angle);
        // Just a notice, the value entered is used all the same: 0.97 brings it, 0.99 does not.
        if (p.mu_r_4th < kRemzLowPermeability) write_mess(" Realtive permeability lower than 1.0 !!");
      }
    } else {
      // Here the limits come from the mask: a maximum remanence of 1.2 gives limit1 = -1.2 and
      // limit2 = 0.
      dialog.limit1 = -p.max_remanence;
      dialog.limit2 = 0.0f;
    }
    asked = true;
    int status = 0;
    calc::set_remanence_from_field(keys, p.mu_r_4th, dialog, status);
    if (status == calc::kNoRemanenceSet) write_mess(calc::kRemanenceMissText);
  }
  model::show_message_gr(0, 0, 0, std::string(80, ' '));
  if (!kept.empty()) msk::open_mask(kept, placement);
}

}  // namespace quelm::ui
