/*
 * Draws the main menu on the mask that fits the problem type and returns the chosen item. The mask
 * is loaded only on request, while the version text and menu entries are drawn again on each call
 * that gets past the first check.
 */
#include "ui/main_menu.h"

#include <vector>

#include "base/work_control.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/version.h"
#include "base/control_state.h"
#include "io/files/file_units.h"
#include "msk/text_field_editors.h"
#include "msk/field_editors.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace {

// Each item takes exactly six characters, padded with blanks, in the order of the item numbers.
// Item 5 starts at offset 24 with "SUPEL ", so a shorter entry would shift all that follow.
constexpr std::string_view kMainMenuNames =
    "SELINPGRAFICGEOMETNODCHNSUPEL NODE  ELEM  SUBREGMATER TRANSFBRANCHMAGCRVBCOND FIELD "
    "ANALYSQUIT  EXIT  ";
// Highlighted cells of an item: its marker and label, the width of the menu box.
constexpr int kMainMenuHighlightWidth = 21;
constexpr int kMainMenuHighlightAttr = 5;

}  // namespace

std::string main_menu_mask(int problem_type) {
  switch (problem_type) {
    case kProblemMagnetodynamic:
      return "C_MFMENU";
    case kProblemTransient:
      return "T_MFMENU";
    case kProblemMechanical:
      return "ME_MFMENU";
    case kProblemThermal:
      return "TH_MFMENU";
    default:
      return "MFMENU";
  }
}

void fem_menu(int& item, int show_name, int load) {
  const int problem_type = state().base.control->problem_type;
  if (!msk::msk_answered()) return;
  if (load == 1) {
    msk::open_mask(main_menu_mask(problem_type), 0);
    if (show_name != 0) {
      std::string name = state().io.file_units->model_file_name;
      msk::show_text_field(msk::kFieldShow, "FILNAM", name);
    }
  }
  std::string version = version_string();
  int term = 0, status = 0;
  msk::mskchar("DATVER", msk::kEditShow, version, 0, term, status);
  std::vector<int> table;
  // The display call comes first because mskmenu works with the table passed through it.
  msk::mskmenu_display(kMainMenuItems, kMainMenuNames, table);
  msk::mskmenu(kMainMenuItems, kMainMenuNames, table, kMainMenuHighlightWidth, kMainMenuHighlightAttr, item, term);
}

void clear_break_flag() { set_break_flag(0); }

}  // namespace quelm::ui
