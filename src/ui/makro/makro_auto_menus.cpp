// The five template choice menus of MAKRO_AUTO and their fill tables.
#include "ui/makro/makro_auto_menus.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "msk/msk_state.h"
#include "store/buffers/work_buffers.h"
#include "calc/makro/makro_auto_state.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::ui {

namespace makro_menus_file {
namespace {

constexpr std::string_view kTwoLayer = " This rotor is not suitable for two layer winding input! ";
constexpr std::string_view kNoWinding = " This rotor is not suitable for winding input! ";
constexpr std::string_view kNotForMacro = " Not yet implemented for use with automatical macro! ";
constexpr std::string_view kLinearMagnet = " Not yet implemented for linear magnet motors! ";
constexpr std::string_view kCadFile = " Not yet implemented for this cad file! ";
constexpr std::string_view kNotStatorMagnet = " Not yet available as Stator Magnet! ";
constexpr std::string_view kStatorMagnets = " Not yet implemented for Stator Magnets! ";
constexpr std::string_view kSingleLayer = " Only single layer winding possible with Stator 1! ";
constexpr std::string_view kLinearStator = " Macro does not work with linear stators until now! ";
constexpr std::string_view kThisStator = " Macro does not work with this stator until now! ";

// The record as the rows write it: P(i) is entry i (1-based).
struct Fill {
  std::array<float, 30>& p;
  void clear() { p.fill(0.0f); }
  float& operator()(int i) { return p[static_cast<std::size_t>(i - 1)]; }
};

// A refusal whose row names no values: the record cleared, then the message.
void refuse(Fill& f, std::string_view text) {
  f.clear();
  model::message_ok_unless_script(text);
}

// The rotor menu with the winding-layer checks; false for an item without a row.
bool fill_rotor_wdg(int item, const MakroRotorDims& d, Fill f) {
  const float d1 = d[0], d2 = d[1], d3 = d[2], d5 = d[4], l = d[4];
  const bool two = l >= 2.0f;
  switch (item) {
    case 1:
      f.clear(), f(1) = d2 / 2, f(2) = d2 / 2, f(7) = d1 / 2;
      if (two) model::message_ok_unless_script(kTwoLayer);
      return true;
    case 2: f.clear(), f(1) = d1 / 2, f(2) = d2 / 2, f(9) = d3, f(11) = d5; return true;
    case 3: f.clear(), f(1) = d2, f(2) = d2, f(6) = d1, f(12) = d3, f(13) = two ? 1.0f : 0.0f; return true;
    case 4: f.clear(), f(1) = d2, f(7) = d1, f(13) = d5, f(14) = d3; return true;
    case 6:
      f.clear(), f(1) = d2, f(2) = d1, f(14) = d3;
      if (two) model::message_ok_unless_script(kTwoLayer);
      return true;
    case 7:
      f.clear(), f(1) = d1, f(2) = d2, f(12) = d3;
      if (two) model::message_ok_unless_script(kTwoLayer);
      return true;
    case 8: f.clear(), f(1) = d1, f(2) = d2, f(12) = d3, f(11) = two ? 2.0f : 0.0f; return true;
    case 9: f.clear(), f(1) = d1, f(2) = d2, f(11) = d3, f(10) = two ? 2.0f : 0.0f; return true;
    case 5: case 10: case 11: case 14: refuse(f, kNoWinding); return true;
    case 12:
      f.clear(), f(1) = d2, f(2) = d1, f(11) = d3;
      f(12) = l == 1.0f ? 2.0f : (l == 2.0f ? 1.0f : 0.0f);
      return true;
    case 13: f.clear(), f(1) = d2, f(7) = d1, f(14) = d3, f(13) = two ? 2.0f : 0.0f; return true;
    default: return false;
  }
}

bool fill_rotor(int item, const MakroRotorDims& d, float s, Fill f) {
  const float d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d6 = d[5];
  const bool s0 = s == 0.0f;
  // An item without a row (the separator, UNDO, RETURN) leaves the record as it is.
  if (item < 1 || item > 14) return false;
  f.clear();
  switch (item) {
    case 1: f(1) = d2 / 2, f(2) = d2 / 2, f(7) = d1 / 2; if (s0) f(10) = d6; return true;
    case 2: f(1) = d1 / 2, f(2) = d2 / 2, f(9) = d3; if (s0) f(10) = d6; return true;
    case 3: f(1) = d2, f(2) = d2, f(6) = d1, f(12) = d3; if (s0) f(15) = d6; return true;
    case 4: f(1) = d2, f(7) = d1, f(14) = d3; if (s0) f(15) = d6; return true;
    case 5: f(1) = d1 / 2, f(4) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; return true;
    case 6: f(1) = d2, f(2) = d1, f(14) = d3; if (s0) f(15) = d6; return true;
    case 7: f(1) = d1, f(2) = d2, f(12) = d3; if (s0) f(15) = d6; return true;
    case 8: f(1) = d1, f(2) = d2, f(12) = d3; if (s0) f(13) = d6; return true;
    case 9: f(1) = d1, f(2) = d2, f(11) = d3; if (s0) f(12) = d6; return true;
    case 10: f(1) = d2, f(15) = d1 + 3 * d6, f(14) = s0 ? 1.5f * d6 : d6; return true;
    case 11: f(1) = d2 / 2, f(3) = d1 / 2, f(8) = d3; if (s0) f(4) = d6; return true;
    case 12: f(1) = d2, f(2) = d1, f(11) = d3; if (s0) f(15) = d6; return true;
    case 13: f(1) = d2, f(7) = d1, f(14) = d3; if (s0) f(15) = d6; return true;
    case 14: f(1) = d1 + 2 * d4, f(2) = d2, f(3) = d4, f(15) = d3; return true;
    default: return false;
  }
}

bool fill_magnet(int item, const MakroRotorDims& d, float s, Fill f) {
  const float d1 = d[0], d2 = d[1], d3 = d[2], d6 = d[5];
  const bool s0 = s == 0.0f;
  switch (item) {
    case 4: case 6: refuse(f, kNotForMacro); return true;
    case 9: refuse(f, kLinearMagnet); return true;
    case 13: refuse(f, kCadFile); return true;
    default: break;
  }
  if (item < 1 || item > 18) return false;
  f.clear();
  switch (item) {
    case 1: f(1) = d1 / 2, f(2) = d2 / 2, f(6) = d3, f(7) = d2 / 2; if (s0) f(5) = d6; break;
    case 2: f(1) = d1 / 2, f(2) = d2 / 2, f(9) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 3: f(1) = d1 / 2, f(2) = d2 / 2, f(11) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 5: f(1) = d1, f(11) = d2, f(13) = d3; if (s0) f(14) = d6; break;
    case 7: f(1) = d2 / 2, f(2) = d1 / 2, f(10) = d3; if (s0) f(11) = d6; break;
    case 8: f(1) = d1 / 2, f(2) = d2 / 2, f(11) = d3, f(12) = d2 / 2; if (s0) f(15) = d6; break;
    case 10: f(1) = d1 / 2, f(2) = d2 / 2, f(10) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 11: f(1) = d2 / 2, f(2) = d1 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 12: f(1) = d2 / 2, f(3) = d1 / 2, f(14) = d3; if (s0) f(7) = d6; break;
    case 14: f(1) = d1 / 2, f(2) = d2 / 2, f(13) = d3, f(14) = d2 / 2; if (s0) f(15) = d6; break;
    case 15: f(1) = d1, f(2) = d2; break;
    case 16: f(1) = d1 / 2, f(2) = d2 / 2, f(13) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 17: f(1) = d1 / 2, f(2) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 18: f(9) = d1, f(10) = d2, f(13) = d3; if (s0) f(14) = d6; break;
    default: break;
  }
  return true;
}

bool fill_stator_magnet(int item, const MakroStatorDims& d, Fill f) {
  const float d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4];
  switch (item) {
    case 3: case 5: case 7: refuse(f, kNotStatorMagnet); return true;
    case 4: case 6: refuse(f, kNotForMacro); return true;
    case 9: refuse(f, kLinearMagnet); return true;
    case 10: case 11: case 12: case 15: case 16: case 17: refuse(f, kStatorMagnets); return true;
    case 13: refuse(f, kCadFile); return true;
    case 1: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(5) = d3, f(6) = d5, f(7) = 1; return true;
    case 2: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(14) = d5, f(15) = d3; return true;
    case 8: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(15) = d3; return true;
    case 14: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(13) = d4, f(15) = d3; return true;
    case 18: f.clear(), f(1) = d1, f(4) = d2, f(13) = d4, f(14) = d3; return true;
    default: return false;
  }
}

bool fill_stator(int item, const MakroStatorDims& d, bool automatic, Fill f) {
  const float d1 = d[0], d2 = d[1], d5 = d[4], l = d[3];
  const bool two = l >= 2.0f;
  const float code = automatic ? (l == 2.0f ? 2.0f : (l == 3.0f ? 1.0f : 0.0f)) : (two ? 2.0f : 0.0f);
  switch (item) {
    case 1: case 7: case 11:
      if (two) {
        model::message_ok_unless_script(kSingleLayer);  // the record keeps what it held
        return true;
      }
      f.clear();
      if (item == 1) f(1) = d2 / 2, f(6) = d1 / 2, f(7) = d1 / 2;
      if (item == 7) f(1) = d1, f(2) = d2, f(14) = d5;
      if (item == 11) f(1) = d2 / 2, f(2) = d1 / 2, f(11) = d5;
      return true;
    case 6: refuse(f, kNotForMacro); return true;
    case 12: refuse(f, kLinearStator); return true;
    case 15: refuse(f, kThisStator); return true;
    default: break;
  }
  if (item < 1 || item > 16) return false;
  f.clear();
  switch (item) {
    case 2: f(1) = d2 / 2, f(2) = d1 / 2, f(9) = d5, f(11) = l; break;
    case 3: f(1) = d1, f(2) = d2, f(11) = d5, f(12) = l == 2.0f ? 2.0f : (l == 3.0f ? 1.0f : 0.0f); break;
    case 4: f(1) = d1, f(7) = d2, f(14) = d5, f(13) = two ? 2.0f : 0.0f; break;
    case 5: f(1) = d1, f(2) = d2, f(12) = d5, f(11) = two ? 2.0f : 0.0f; break;
    case 8: f(1) = d1, f(2) = d2, f(12) = d5, f(14) = code; break;
    case 9: f(1) = d1, f(2) = d2, f(13) = d5, f(11) = code; break;
    case 10: f(1) = d1, f(2) = d2, f(12) = d5, f(10) = code; break;
    case 13: f(1) = d2 / 2, f(3) = d1 / 2, f(8) = d5; break;
    case 14: f(1) = d1, f(2) = d2, f(14) = d5, f(13) = two ? 2.0f : 0.0f; break;
    case 16: f(1) = d1, f(2) = d2, f(11) = d5, f(10) = two ? 2.0f : 0.0f; break;
    default: break;
  }
  return true;
}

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

// The common course: the automatic mode fills the proposed item; the interactive mode lists the
// templates, takes UNDO and RETURN, fills the chosen row and opens the template parameter
// dialog for it.
template <typename FillRow>
void menu(MakroMenuCall& c, int rotor_side, const MenuMask& m, UndoMark mark, FillRow fill_row) {
  calc::MakroAutoState& st = calc::makro_auto_state();
  c.status = 0;
  int work = 0;  // handed to every dialog of this menu run
  st.choice.rotor_side = rotor_side;
  if (c.automatic == 1.0f) {
    fill_row(c.item, Fill{st.choice.p});
    return;
  }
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
      fill_row(c.item, Fill{st.choice.p});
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
  menu(c, 1, kRotorMask, UndoMark::rotor, [&](int item, Fill f) { fill_rotor_wdg(item, d, f); });
}

void makro_auto_rotor_menu(MakroMenuCall c, const MakroRotorDims& d, float s) {
  using namespace makro_menus_file;
  menu(c, 1, kRotorMask, UndoMark::rotor, [&](int item, Fill f) { fill_rotor(item, d, s, f); });
}

void makro_auto_magnet_menu(MakroMenuCall c, const MakroRotorDims& d, float s) {
  using namespace makro_menus_file;
  menu(c, 1, kMagnetMask, UndoMark::magnet, [&](int item, Fill f) { fill_magnet(item, d, s, f); });
}

void makro_auto_stator_magnet_menu(MakroMenuCall c, const MakroStatorDims& d) {
  using namespace makro_menus_file;
  menu(c, 0, kMagnetMask, UndoMark::magnet,
       [&](int item, Fill f) { fill_stator_magnet(item, d, f); });
}

void makro_auto_stator_menu(MakroMenuCall c, const MakroStatorDims& d) {
  using namespace makro_menus_file;
  calc::makro_auto_state().choice.p.fill(0.0f);  // the stator menu starts from an empty record
  const bool automatic = c.automatic == 1.0f;
  menu(c, 0, kStatorMask, UndoMark::stator,
       [&](int item, Fill f) { fill_stator(item, d, automatic, f); });
}

}  // namespace quelm::ui
