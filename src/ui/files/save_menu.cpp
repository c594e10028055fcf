/*
 * Runs the four-item save menu on its mask; the items are packed six characters each, in the order
 * of the answer constants.
 */
#include "ui/files/save_menu.h"

#include <vector>

#include "msk/mask_front.h"
#include "msk/menus.h"

namespace quelm::ui {

int fem_savefile() {
  constexpr std::string_view kItems = "SAVE  SAVEASSAVCONRETURN";
  msk::open_mask("MFSAVEFI", 0);
  std::vector<int> table;
  msk::mskmenu_display(4, kItems, table);
  int item = kSaveClose, term = 0;
  msk::mskmenu(4, kItems, table, 30, 5, item, term);
  return item;
}

}  // namespace quelm::ui
