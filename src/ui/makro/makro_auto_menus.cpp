// The five template choice menus of MAKRO_AUTO: the mask, the choice, UNDO and RETURN; the rows
// are filled by calc/makro/makro_auto_fills.
#include "ui/makro/makro_auto_menus.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/makro/makro_auto_fills.h"
#include "calc/makro/makro_auto_state.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "msk/msk_state.h"
#include "store/buffers/work_buffers.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::ui {

namespace makro_menus_file {
namespace {

// The mask of a menu: its item count (the items MG1..MGn), UNDO and RETURN.
struct MenuMask {
  const char* name;
  int items, undo, ret;
};
constexpr MenuMask kRotorMask{"MFCADPRR", 17, 16, 17};
constexpr MenuMask kMagnetMask{"MFCADPMM", 21, 20, 21};
constexpr MenuMask kStatorMask{"MFCADPAS", 19, 18, 19};
constexpr int kItemWidth = 36;
constexpr int kItemAttr = 5;

// What UNDO resets besides the model: the side's marker of `stator_rotor_present`, or for the
// magnet menus the third value of gpar.
enum class UndoMark { rotor, stator, magnet };

std::string item_names(int n) {
  std::string names;
  for (int k = 1; k <= n; ++k) names += blank_pad("MG" + std::to_string(k), 6);
  return names;
}

void undo(MakroMenuCall& c, UndoMark mark) {
  store::rest_wrkbuf_tmp_new();
  auto& present = model::ndchn_state().tpl.stator_rotor_present;
  switch (mark) {
    case UndoMark::rotor: present[1] = 0; break;
    case UndoMark::stator: present[0] = 0; break;
    case UndoMark::magnet: c.gpar[2] = 0.0f; break;
  }
  model::redraw_pictures();
  model::draw_ndchn(1);
}

// The template parameter dialog of the chosen item with the proposed values: a status of 4
// makes the dialog take them in place of the template's stored ones. The dialog gets its own
// copy of the values, since it fetches the stored set into its list before it reads the
// proposal; the record stays as the menu filled it.
void slot_param_dialog(MakroMenuCall& c, int& work) {
  model::TplPar par = calc::makro_auto_state().choice.p;
  int group = c.group, entry = c.item;
  fem_slot_param(group, entry, work, c.status, par, c.gpar, c.ipar);
}

// The common course: the automatic mode fills the proposed item (calc's fill, without a
// screen); the interactive mode lists the templates, takes UNDO and RETURN, fills the chosen row
// and opens the template parameter dialog for it.
void menu(MakroMenuCall& c, const calc::MakroChoice& choice, const MenuMask& m, UndoMark mark) {
  if (c.automatic == 1.0f) {
    calc::makro_auto_fill_proposed(choice, c);
    return;
  }
  calc::MakroAutoState& st = calc::makro_auto_state();
  if (choice.part == calc::MakroPart::Stator) st.choice.p.fill(0.0f);  // from an empty record
  c.status = 0;
  int work = 0;  // handed to every dialog of this menu run
  st.choice.rotor_side = calc::makro_auto_rotor_side(choice.part);
  // A run without a user never waits at a menu (an input log played back answers it): nothing
  // is chosen, the record stays.
  if (unattended_run() && !state().msk.masks->log_replaying) {
    write_mess(" MAKRO_AUTO: the template menu needs a user: no template chosen! ");
    c.item = m.ret;
    return;
  }
  const std::string names = item_names(m.items);
  std::vector<int> table;
  msk::open_mask(m.name, 0);
  msk::mskmenu_display(m.items, names, table);
  while (c.item != m.ret) {
    int term = 0;
    msk::mskmenu(m.items, names, table, kItemWidth, kItemAttr, c.item, term);
    // No item chosen (the choice was broken off): the menu is left as by RETURN.
    if (c.item < 1 || c.item > m.items) c.item = m.ret;
    if (c.item == m.undo) {
      undo(c, mark);
      continue;
    }
    if (c.group != c.last_group || c.item != c.last_item) {
      c.status = 4;
      calc::makro_auto_fill(choice, c.item, false, st.choice.p);
    }
    if (c.item != m.ret) slot_param_dialog(c, work);
    msk::open_mask(m.name, 0);
    msk::mskmenu_display(m.items, names, table);
    c.last_group = c.group;
    c.last_item = c.item;
  }
}
}  // namespace
}  // namespace makro_menus_file

void makro_auto_rotor_wdg_menu(MakroMenuCall c, const MakroRotorDims& d) {
  using namespace makro_menus_file;
  menu(c, {calc::MakroPart::RotorWinding, d, {}, 0.0f}, kRotorMask, UndoMark::rotor);
}

void makro_auto_rotor_menu(MakroMenuCall c, const MakroRotorDims& d, float s) {
  using namespace makro_menus_file;
  menu(c, {calc::MakroPart::RotorSlots, d, {}, s}, kRotorMask, UndoMark::rotor);
}

void makro_auto_magnet_menu(MakroMenuCall c, const MakroRotorDims& d, float s) {
  using namespace makro_menus_file;
  menu(c, {calc::MakroPart::RotorMagnet, d, {}, s}, kMagnetMask, UndoMark::magnet);
}

void makro_auto_stator_magnet_menu(MakroMenuCall c, const MakroStatorDims& d) {
  using namespace makro_menus_file;
  menu(c, {calc::MakroPart::StatorMagnet, {}, d, 0.0f}, kMagnetMask, UndoMark::magnet);
}

void makro_auto_stator_menu(MakroMenuCall c, const MakroStatorDims& d) {
  using namespace makro_menus_file;
  menu(c, {calc::MakroPart::Stator, {}, d, 0.0f}, kStatorMask, UndoMark::stator);
}

}  // namespace quelm::ui
