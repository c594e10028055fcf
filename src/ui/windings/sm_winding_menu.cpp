/*
 * Runs the menu in which sub-windings picked on the drawing are joined into SM-windings.
 * Membership is held twice: each sub-winding has two slots for winding keys in the shared matrix
 * table, and each winding has a list of sub-winding numbers with their directions. Defining,
 * deleting and changing must alter both, or picking and drawing would disagree. A winding is
 * picked through one of its sub-windings, whose slots give the key. Colour, name, turns and last
 * direction stay in one Menu for the whole call and serve as the next proposals.
 */
#include "ui/windings/sm_winding_menu.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/smx_subwindings.h"
#include "calc/eval/sub_winding_items.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/windings/winding_branches.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/select_colour.h"
#include "ui/windings/winding_dialogs.h"

namespace quelm::ui {

namespace sm_winding_menu_detail {

// Twelve names of 6 characters, padded with blanks. The position of a name is the item number in
// the switch of sm_wind_menu, so the two must change together: CHANGE is 3, EXIT is 12.
constexpr std::string_view kItems =
    "DEFBR DELBR CHANGEUNDO  DELALLCLEAR DRWSBRDRWWINWEDIR DISPL INPPAREXIT  ";
constexpr int kItemCount = 12;
constexpr std::size_t kNameLength = 17;
constexpr int kEntryWidth = 17;
constexpr int kBlack = 8;
constexpr int kAttrInput = 5;
constexpr int kAttrShown = 1;
constexpr const char* kNotFound = " SM-winding not found!!";
constexpr const char* kSelectBranch = " Select SM-winding with <locator> :";
constexpr const char* kOverlap = " Overlapping winding! Select this black one ? [Y/N]";
constexpr const char* kNoYes = "No                       Yes                      ";

// The entries of CURDIR: 11 OUT, 13 IN, 14 N, 15 Y, the others blank.
std::string curdir_entries() {
  // The text holds 15 entries of 17 characters, and entry n starts at (n - 1) x 17, so OUT in
  // entry 11 starts at 170. The entry numbers must match curdir_index and curdir_direction.
  std::string s(15 * kEntryWidth, ' ');
  auto put = [&](int entry, std::string_view text) {
    s.replace(static_cast<std::size_t>((entry - 1) * kEntryWidth), text.size(), text);
  };
  put(11, " OUT");
  put(13, " IN");
  put(14, " N");
  put(15, " Y");
  return s;
}

// Called with an empty text to take the prompt away when its question is over.
void prompt(std::string_view text) {
  write_mess_at(24, 1, -80, "");
  if (!text.empty()) write_mess_at(24, 4, 4, text);
}

// The menu's own state for one call.
struct Menu {
  std::string name = std::string(kNameLength, ' ');
  float turns = 1.0f;
  int colour = 0;
  // The direction proposed before any was chosen is IN, not the blank entry between OUT and
  // IN: that entry means direction 0, and a sub-winding taken over with it carries no current.
  int dir_index = 13;
};

// Sub-windings are numbered from 1, the table from 0. A number of 0 would reach outside the table,
// so callers come here only after a successful pick or with a number from a winding's list. The
// reference lets them change the shared table directly.
std::array<std::int32_t, 2>& slots(int number) {
  return calc::smx().table[static_cast<std::size_t>(number - 1)].sm_windings;
}

// The slot of the branch among the two of the sub-winding is freed (the first when it holds it,
// else the second).
void free_slot(int number, int key) {
  // The other slot is not moved up, so slot 0 can be free while slot 1 is taken; code that looks
  // for a winding has to test both. A key in neither slot changes nothing.
  std::array<std::int32_t, 2>& s = slots(number);
  if (s[0] == key) {
    s[0] = 0;
  } else if (s[1] == key) {
    s[1] = 0;
  }
}

void choose_curdir(int& index) {
  int term = 0, status = 0;
  const std::string entries = curdir_entries();
  // The field is shown with the proposed entry, edited, and shown again in the display attribute.
  // The index comes in as the proposal and goes out as the choice.
  msk::mskchoice("CURDIR", msk::kEditShow, entries, kEntryWidth, kAttrInput, index, term, status);
  msk::mskchoice("CURDIR", msk::kEditInput, entries, kEntryWidth, kAttrInput, index, term, status);
  msk::mskchoice("CURDIR", msk::kEditShow, entries, kEntryWidth, kAttrShown, index, term, status);
}

// The direction walk over the sub-windings of a branch (WEDIR, and after DEFBR).
void direction_walk(Menu& m, int key) {
  // The two lists run in parallel: directions[i] belongs to numbers[i], and both are written back
  // with their order unchanged.
  std::vector<std::int32_t> numbers, directions;
  model::read_wn_sw_list(model::kByKey, key, numbers, directions);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    calc::draw_subwdg_outline(numbers[i], kBlack);
    prompt(" Choose modes with <T-bar> and activate with <return>:");
    int index = curdir_index(directions[i]);
    choose_curdir(index);
    directions[i] = curdir_direction(index);
    // The last direction chosen becomes the proposal for the next sub-winding defined or changed.
    m.dir_index = index;
    calc::draw_subwdg_outline(numbers[i], m.colour);
  }
  // The rewrite takes no key, so the record pointer has to be set to this winding just before it.
  model::set_wnptr(model::kByKey, key);
  model::rewr_wn_sw_list(numbers, directions);
  prompt("");
}

void define_branch(Menu& m) {
  int term = 0, status = 0;
  prompt(" Input name of SM-winding with <keyboard>:");
  for (int mode : {msk::kEditShow, msk::kEditInput, msk::kEditShow})
    msk::mskchar("BRNAME", mode, m.name, mode == msk::kEditShow ? kAttrShown : kAttrInput, term, status);
  for (int mode : {msk::kEditShow, msk::kEditInput, msk::kEditShow})
    msk::mskreal("NTURNS", mode, m.turns, mode == msk::kEditShow ? kAttrShown : kAttrInput, term, status);
  select_colour(kColourChoose, m.colour);
  constexpr const char* kSelect = " Select sub-winding with <locator>, terminate with <.> :";
  prompt(kSelect);
  int number = 0, picked = 0, end = 0;
  // The first pick comes before the winding is created, so a miss here leaves no winding without
  // sub-windings behind.
  pick_sub_winding(number, 5, picked, end);
  if (picked != 0) {
    prompt("");
    write_mess(" Sub-winding not defined yet !!!");
    return;
  }
  const int key = model::nxt_wnkey();
  // The name is padded to 17 characters and given 3 more blanks, 20 in all.
  model::writ_wn(key, m.colour, blank_pad(m.name, kNameLength) + "   ", m.turns);
  // The loop runs until a pick fails. Both the end key and a miss finish the definition, but only
  // the miss gives a message; what was attached so far stays.
  while (picked == 0) {
    std::array<std::int32_t, 2>& s = slots(number);
    if (s[0] != 0 && s[1] != 0) {
      write_mess(" Sub-winding already double attached - Try next!!");
    } else {
      // The first free slot is taken: {0, 0} and {0, 5} use slot 0, {5, 0} uses slot 1. Slot and
      // winding list are changed together.
      s[s[0] == 0 ? 0 : 1] = key;
      model::add_sw_to_wn(key, number, curdir_direction(m.dir_index));
      calc::draw_subwdg_outline(number, m.colour);
    }
    prompt(kSelect);
    pick_sub_winding(number, 1, picked, end);
    if (picked != 0 && end != model::kKeyEndPicking) write_mess(" Sub-winding not found !!!");
  }
  prompt("");
  // The sub-windings were attached with the last direction chosen; this walk now asks each one's
  // own.
  direction_walk(m, key);
}

void delete_branch(Menu& m, int key) {
  std::vector<std::int32_t> numbers, directions;
  model::read_wn_sw_list(model::kByKey, key, numbers, directions);
  // The slots are freed while the list can still be read. Otherwise the table would keep the key
  // of a deleted winding, and a pick would return it.
  for (std::int32_t n : numbers) free_slot(n, key);
  m.colour = grf::view().background_colour;
  // Drawing in the background colour wipes the winding from the picture, which has to happen
  // before its record is deleted.
  calc::draw_wn(key, m.colour);
  model::del_wn(key);
}

void change_sub_winding(Menu& m) {
  prompt(" Select sub-winding to be changed with <locator>:");
  int number = 0, picked = 0, end = 0;
  pick_sub_winding(number, 5, picked, end);
  if (picked != 0) {
    prompt("");
    return;
  }
  std::array<std::int32_t, 2>& s = slots(number);
  // The second slot is changed when it is taken, else the first: {5, 9} replaces 9, {5, 0}
  // replaces 5, and {0, 0} fills slot 0 with no old winding.
  const int slot = s[1] != 0 ? 1 : 0;
  const int old = s[static_cast<std::size_t>(slot)];
  // The direction proposed is the one the sub-winding has in its old winding; without an old
  // winding it is the last one chosen in the menu.
  int index = m.dir_index;
  if (old != 0) {
    std::vector<std::int32_t> numbers, directions;
    model::read_wn_sw_list(model::kByKey, old, numbers, directions);
    for (std::size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i] == number) index = curdir_index(directions[i]);
  }
  choose_curdir(index);
  m.dir_index = index;
  prompt(" Select \"new\" SM-winding with <locator>:");
  int fresh = 0, status = 0;
  pick_wn(fresh, status);
  prompt("");
  if (status != 0) {
    write_mess(" Sub-winding not found!!");
    return;
  }
  // The list entry is moved before the slot is overwritten, so that afterwards both name the new
  // winding. A failed pick above has already returned with both unchanged.
  model::move_sw_to_wn(old, fresh, number, curdir_direction(index));
  s[static_cast<std::size_t>(slot)] = fresh;
  calc::draw_subwdg_outline(number, m.colour);
  grf::g_flush();
}

void show_branch(Menu& m, int& key, bool edit) {
  prompt(kSelectBranch);
  int status = 0;
  pick_wn(key, status);
  prompt("");
  int term = 0, shown = 0;
  const std::string entries = curdir_entries();
  // The direction field is cleared because a direction belongs to a single sub-winding, not to the
  // winding shown here.
  msk::mskchoice("CURDIR", msk::kEditClear, entries, kEntryWidth, 0, m.dir_index, term, shown);
  if (status != 0) {
    // Each field is cleared by the editor of its own type (the name is text, the key and the
    // colour integers, the turns a real).
    std::string blank;
    int none = 0;
    float no_turns = 0.0f;
    msk::mskchar("BRNAME", msk::kEditClear, blank, 0, term, shown);
    msk::mskint("BRKEY", msk::kEditClear, none, 0, term, shown);
    msk::mskreal("NTURNS", msk::kEditClear, no_turns, 0, term, shown);
    msk::mskint("COLOUR", msk::kEditClear, none, 0, term, shown);
    write_mess(kNotFound);
    key = 0;
    return;
  }
  int colour = 0;
  std::string name;
  float turns = 0.0f;
  model::read_wn(model::kByKey, key, colour, name, turns);
  // The field takes 17 characters, so a shortened copy is shown and the stored name keeps its full
  // length.
  std::string first(first_chars(name, kNameLength));
  msk::mskchar("BRNAME", msk::kEditShow, first, kAttrShown, term, shown);
  msk::mskreal("NTURNS", msk::kEditShow, turns, kAttrShown, term, shown);
  msk::mskint("BRKEY", msk::kEditShow, key, kAttrShown, term, shown);
  msk::mskint("COLOUR", msk::kEditShow, colour, kAttrShown, term, shown);
  if (!edit) return;
  msk::mskreal("NTURNS", msk::kEditInput, turns, kAttrInput, term, shown);
  msk::mskreal("NTURNS", msk::kEditShow, turns, kAttrShown, term, shown);
  select_colour(kColourChoose, colour);
  int old_colour = 0;
  float old_turns = 0.0f;
  // The name is read again and written back as stored. The old colour and turns go into variables
  // of their own, so they do not overwrite the values just entered.
  model::read_wn(model::kByKey, key, old_colour, name, old_turns);
  model::rewr_wn(key, colour, name, turns);
}

}  // namespace sm_winding_menu_detail

namespace sm = sm_winding_menu_detail;

// Direction 0 is the blank entry 12, and the side of +1 depends on the coordinate system: with
// kCoordRz +1 gives 13 (IN) and -1 gives 11 (OUT), otherwise +1 gives 11 and -1 gives 13.
int curdir_index(int direction) {
  return control().coord_system == kCoordRz ? 12 + direction : 12 - direction;
}

// The exact inverse of curdir_index, so both must change together. Entry 13 gives +1 with kCoordRz
// and -1 otherwise; entry 14 (N) gives 2 or -2, entry 15 (Y) 3 or -3.
int curdir_direction(int index) {
  return control().coord_system == kCoordRz ? index - 12 : 12 - index;
}

void pick_wn(int& key, int& status) {
  // Failure is set in advance: a missed pick or a sub-winding in no winding returns 1 and leaves
  // the key as it was.
  status = 1;
  int number = 0, picked = 0, end = 0;
  pick_sub_winding(number, 1, picked, end);
  if (picked != 0) return;
  const std::array<std::int32_t, 2> s = sm::slots(number);
  if (s[0] == 0 && s[1] == 0) return;
  status = 0;
  if (s[0] == 0 || s[1] == 0) {
    key = s[0] != 0 ? s[0] : s[1];
    return;
  }
  // With {5, 9}, winding 5 is drawn black and asked first, then 9, then 5 again. When somebody is
  // there to answer, only Yes ends the loop, so a sub-winding shared by two windings cannot be
  // left without a choice.
  for (std::size_t proposed = 0;; proposed = 1 - proposed) {
    const int k = s[proposed];
    calc::draw_wn(k, sm::kBlack);
    sm::prompt(sm::kOverlap);
    int choice = 1, term = 0, shown = 0;
    for (int mode : {msk::kEditShow, msk::kEditInput, msk::kEditShow})
      msk::mskchoice("NOMOD", mode, sm::kNoYes, 25, 0, choice, term, shown);
    sm::prompt("");
    int colour = 0;
    std::string name;
    float turns = 0.0f;
    model::read_wn(model::kByKey, k, colour, name, turns);
    // The black proposal is drawn back in its own colour before the answer is looked at. A stored
    // colour outside 1 to 16 is replaced by 1.
    calc::draw_wn(k, colour >= 1 && colour <= 16 ? colour : 1);
    // Without anybody to answer, the first proposal stands.
    if (choice == 2 || unattended_run()) {
      key = k;
      return;
    }
  }
}

void sm_wind_menu() {
  if (calc::get_num_wdg_mtx() == 0) {
    write_mess(" Sub-windings structure not defined !!");
    return;
  }
  sm::Menu m;
  m.colour = grf::view().background_colour;
  int item = 1;
  for (;;) {
    // The mask is opened again on each turn, while the item and the Menu values last and are
    // proposed again.
    msk::open_mask("MFWIND", 0);
    std::vector<int> table;
    msk::mskmenu_display(sm::kItemCount, sm::kItems, table);
    int term = 0;
    msk::mskmenu(sm::kItemCount, sm::kItems, table, 19, 5, item, term);
    int key = 0, status = 0;
    switch (item) {
      case 2:
        sm::prompt(" Select SM-winding:");
        pick_wn(key, status);
        sm::prompt("");
        if (status != 0) {
          write_mess(sm::kNotFound);
        } else {
          sm::delete_branch(m, key);
        }
        break;
      case 3: sm::change_sub_winding(m); break;
      case 4: break;
      case 5: {
        std::vector<int> keys;
        // The keys are collected before anything is deleted, because the walk from record to
        // record would lose its place if the current record disappeared.
        const int n = model::get_numwn();
        for (int i = 0; i < n; ++i)
          keys.push_back(model::set_wnptr(i == 0 ? model::kFirstRecord : model::kNextRecord, 0));
        for (int k : keys) sm::delete_branch(m, k);
        break;
      }
      case 6: model::redraw_pictures(); break;
      case 7:
        // Colour 1 is proposed instead of the last one, which may be the background colour after a
        // deletion. The colour chosen then stays as the menu's colour.
        m.colour = 1;
        select_colour(kColourChoose, m.colour);
        for (int n = 1; n <= calc::get_num_wdg_mtx(); ++n) calc::draw_subwdg_outline(n, m.colour);
        break;
      case 8:
        calc::draw_wn_outline();  // with the contour
        break;
      case 9:
        sm::prompt(sm::kSelectBranch);
        pick_wn(key, status);
        sm::prompt("");
        if (status != 0) {
          write_mess(sm::kNotFound);
        } else {
          sm::direction_walk(m, key);
        }
        break;
      case 10: sm::show_branch(m, key, false); break;
      case 11: sm::show_branch(m, key, true); break;
      case 12: return;
      // Takes DEFBR, item 1, and also a number that has no case of its own.
      default: sm::define_branch(m); break;
    }
  }
}

}  // namespace quelm::ui
