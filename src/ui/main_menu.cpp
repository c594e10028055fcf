#include "ui/main_menu.h"

#include <string>
#include <vector>

#include "app/mask_front.h"
#include "app/version.h"
#include "msk/mask_fields.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace {

constexpr std::string_view kMainMenuNames =
    "SELINPGRAFICGEOMETNODCHNSUPEL NODE  ELEM  SUBREGMATER TRANSFBRANCHMAGCRVBCOND FIELD ANALYSQUIT  EXIT  ";
// Highlighted cells of an item: its marker and label, the width of the menu box.
constexpr int kHighlightWidth = 21;
constexpr int kHighlightAttr = 5;

// Shows a text in a text field of the mask on the screen.
void show_text_field(std::string_view field, std::string_view text) {
  msk::MaskField f;
  if (msk::mskfind_field(field, f) != 0) return;
  std::string value(text.substr(0, std::min(text.size(), static_cast<std::size_t>(f.length))));
  value.resize(static_cast<std::size_t>(f.length), ' ');
  msk::mskstore_value(f.row, f.col, f.length, 0, value);
  msk::mskput_text(f.row, f.col, 0, value);
}

}  // namespace

void fem_menu(int& item, int show_name, int load) {
  (void)show_name;  // the model file name comes with the model (not yet part of the program)
  if (msk::msk_get_mode() != msk::kRunInteractive) return;
  if (load == 1) open_mask("MFMENU", 0);
  show_text_field("DATVER", version_string());
  std::vector<int> table;
  msk::mskmenu_display(kMainMenuItems, kMainMenuNames, table);
  int term = 0;
  msk::mskmenu(kMainMenuItems, kMainMenuNames, table, kHighlightWidth, kHighlightAttr, item, term);
}

}  // namespace quelm::ui
