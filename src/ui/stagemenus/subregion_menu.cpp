/*
 * Runs an interactive menu that groups superelements into subregions and edits their attributes in
 * the model database. Menu::run takes the chosen item, calls its method and comes round again
 * until QUIT or EXIT. Two copies of the model are kept: entry_, cloned at the start for QUIT, and
 * the temporary work buffer, overwritten before define, delete, change and delete-all for UNDO.
 * The picking items loop until the locator reports the full stop. Name and colour carry over from
 * one definition to the next within a visit.
 */
#include "ui/stagemenus/subregion_menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/regions/subregions.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/select_colour.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

// 14 gives 15 and 15 gives 1; a colour above 15 also falls back to 1.
int next_subregion_colour(int colour) { return colour > 14 ? 1 : colour + 1; }

namespace subregion_menu_detail {

constexpr const char* kMask = "MFSUBREG";
// Six characters to an item, blank-padded. The enum numbers them from 1 in the same order, so
// string, count and enum must change together. EXIT is the entry called kSave.
constexpr std::string_view kItems =
    "DEFSBRDELSBRCHANGEUNDO  DELALLCLEAR DRWSBRDRWNC NDISPLCHATTRQUIT  EXIT  ";
constexpr int kItemCount = 12;
enum Item {
  kDefine = 1, kDelete, kChange, kUndo, kDeleteAll, kClear, kDrawSubregions, kDrawSupels,
  kDisplay, kAttributes, kQuit, kSave
};
constexpr int kHighlightWidth = 20;
constexpr int kHighlightAttr = 5;
constexpr int kPromptRow = 23;
constexpr int kPromptAttr = 5;
constexpr int kLocMode = -6;
constexpr int kFirstColour = 2;
constexpr std::size_t kNameBuffer = 17;
// The kinds of winding and the directions, one list: a kind k shows as entry k + 1, a direction
// d as 7 - d (7 + d in r-z models).
constexpr std::string_view kChoices =
    " NO WINDINGS      WIRES & CURRENT  WIRES & FLUX     BAR & CURRENT    BAR & VOLTAGE   "
    " OUT                               IN              ";
// Entries count from 1 in steps of 17 characters: 1 to 5 are the kinds, 6 is OUT, 7 is blank and 8
// is IN. Direction 1 thus shows as 7 - 1 = 6, OUT, and in r-z models as 7 + 1 = 8, IN.
constexpr int kChoiceWidth = 17;

constexpr const char* kSelectSe = " - Select superelement, exit with <.>:";
constexpr const char* kNotSelected = " Subregion has been not selected! Try again:";

void prompt(std::string_view text, int attr = kPromptAttr) {
  write_mess_at(kPromptRow, 1, attr, text);
}
void clear_prompt() { write_mess_at(kPromptRow, 1, -80, " "); }


class Menu {
 public:
  void run();

 private:
  std::vector<int> fields_, items_;
  int colour_ = kFirstColour;
  std::string name_ = std::string(kNameBuffer, ' ');
  bool changed_ = false;
  // The model as the menu found it, which QUIT puts back.
  std::unique_ptr<model::ModelDb> entry_;

  void open();
  // There is one temporary copy, so UNDO reaches back a single item, not the whole visit. It has
  // to be taken before the item touches the model.
  void take_undo_copy() { store::save_wrkbuf_tmp(); }

  void define();
  void erase();
  void change();
  void undo();
  void erase_all();
  // The subregion at a picked point: false at the full stop; sr 0 when there is none.
  bool pick_subregion(int& sr);
  void show(int sr, const model::SrAttributes& a);
  void blank();
  void display();
  void attributes();
};

void Menu::open() {
  msk::open_mask(kMask, 0);
  msk::mskmenu_display(kSubregionFieldCount, kSubregionFields, fields_);
  msk::mskmenu_display(kItemCount, kItems, items_);
}

// Name and colour are settled before the first pick, since every pick passes them on. Afterwards
// the colour moves on, so a definition in colour 2 leaves 3 proposed, while the name stays as
// typed.
void Menu::define() {
  take_undo_copy();
  prompt(" Input name of subregion with <keyboard>: ");
  int term = 0, status = 0;
  msk::mskchar("SRNAM", msk::kEditShow, name_, 1, term, status);
  msk::mskchar("SRNAM", msk::kEditInput, name_, 0, term, status);
  msk::mskchar("SRNAM", msk::kEditShow, name_, 1, term, status);
  select_colour(kColourChoose, colour_);
  set_action("Define Subregion");
  prompt(kSelectSe, 4);
  int sr = 0;
  float x = 0.0f, y = 0.0f;
  int key = 0;
  while (locate_point(kLocMode, x, y, key)) {
    model::sel_se_subregion(x, y, key, sr, name_, colour_);
  }
  clear_prompt();
  colour_ = next_subregion_colour(colour_);
  changed_ = true;
}

// One undo copy covers the whole picking loop, so UNDO brings back everything deleted since the
// item was chosen.
void Menu::erase() {
  take_undo_copy();
  prompt(" Select subregion, exit with <.> :");
  set_action("Delete Subregion");
  float x = 0.0f, y = 0.0f;
  int key = 0;
  while (locate_point(kLocMode, x, y, key)) {
    clear_prompt();
    model::del_subregion(x, y, key);
  }
  clear_prompt();
  changed_ = true;
}

// Works in pairs of picks: the first finds the superelement to move, the second a point in the
// subregion it is to join.
void Menu::change() {
  take_undo_copy();
  prompt(" Select superelement to be changed, exit with <.>:");
  set_action("Change Subregion");
  float x = 0.0f, y = 0.0f;
  int key = 0;
  while (locate_point(kLocMode, x, y, key)) {
    int se = 0, status = 1;
    model::find_se_at_xy(x, y, se, status);
    if (status != 0) {
      // No element under the pointer, or one whose superelement is gone: a box says why the
      // item ends.
      int orphan = 0, found = 1;
      model::find_orphan_ele_at_xy(x, y, orphan, found);
      model::message_ok(found == 0 ? model::kMeshDataError : model::kNoMeshAtPointer);
      // Earlier pairs of this loop may already have moved superelements, so UNDO must stay
      // possible on this way out too.
      changed_ = true;
      return;
    }
    prompt("Select his \"new\" subregion:");
    // The full stop at the second pick drops the superelement just chosen and leaves it unchanged.
    if (!locate_point(kLocMode, x, y, key)) break;
    int element = 0, found = 1;
    model::find_ele_at_xy(x, y, element, found);
    if (found != 0) element = 0;
    int flag = 1;
    model::change_se_subregion(key, flag, se, element);
    prompt(" Select superelement to be changed, exit with <.>:");
  }
  clear_prompt();
  changed_ = true;
}

// Does nothing unless an item has taken a copy in this visit, so a buffer left from earlier is not
// loaded. Clearing the flag makes a second UNDO in a row a no-op.
void Menu::undo() {
  if (!changed_) return;
  store::rest_wrkbuf_tmp();
  changed_ = false;
}

void Menu::erase_all() {
  take_undo_copy();
  changed_ = true;
  model::del_all_subregions();
}

bool Menu::pick_subregion(int& sr) {
  prompt("Select subregion, exit with <.>:");
  float x = 0.0f, y = 0.0f;
  int key = 0;
  const bool picked = locate_point(kLocMode, x, y, key);
  msk::open_mask(kMask, 0);
  sr = 0;
  if (picked) {
    int status = 1;
    model::find_upkeys_at_xy(x, y, sr, status);
    // A failed search must read as 0, the callers' sign for no subregion; the return value tells
    // only whether picking goes on.
    if (status != 0) sr = 0;
  }
  clear_prompt();
  return picked;
}

// Kind and direction are passed on as they stand, so sr_attributes must deliver them as entry
// numbers of kChoices.
void Menu::show(int sr, const model::SrAttributes& a) {
  int term = 0, status = 0;
  int sr_key = sr, type = a.first, dir = a.dir;
  float area = a.area;
  std::string name = blank_pad(a.name, kNameBuffer);
  msk::mskint("SRKEY", msk::kEditShow, sr_key, 1, term, status);
  msk::mskchoice("SRTYP", msk::kEditShow, kChoices, kChoiceWidth, 1, type, term, status);
  msk::mskchar("SRNAM", msk::kEditShow, name, 1, term, status);
  msk::mskchoice("SRDIR", msk::kEditShow, kChoices, kChoiceWidth, 1, dir, term, status);
  msk::mskreal("ARRAY", msk::kEditShow, area, 1, term, status);
  int colour = a.colour;
  select_colour(kColourShow, colour);
}

// The colour is not among the five registered fields, so it is set separately, to the one proposed
// for the next definition.
void Menu::blank() {
  int status = 0;
  msk::mskclear(kSubregionFieldCount, kSubregionFields, fields_, 0, status);
  select_colour(kColourShow, colour_);
}

void Menu::display() {
  set_action("Display SR Attr");
  int sr = 0;
  while (pick_subregion(sr)) {
    if (sr == 0) {
      blank();
      continue;
    }
    model::SrAttributes a;
    std::vector<std::int32_t> elements;
    model::sr_attributes(1, sr, a, elements);
    show(sr, a);
  }
}

// Direction, name and colour can be edited; key, kind and area are display only. Mode 1 of
// sr_attributes reads and mode 2 writes back, after every pick that hits a subregion, whether or
// not a field was altered.
void Menu::attributes() {
  set_action("Change SR Attr");
  int sr = 0;
  while (pick_subregion(sr)) {
    if (sr == 0) {
      model::message_ok(kNotSelected);
      blank();
      continue;
    }
    model::SrAttributes a;
    std::vector<std::int32_t> elements;
    model::sr_attributes(1, sr, a, elements);
    show(sr, a);
    int term = 0, status = 0;
    msk::mskchoice("SRDIR", msk::kEditInput, kChoices, kChoiceWidth, 0, a.dir, term, status);
    std::string name = blank_pad(a.name, kNameBuffer);
    msk::mskchar("SRNAM", msk::kEditInput, name, 0, term, status);
    msk::mskchar("SRNAM", msk::kEditShow, name, 1, term, status);
    select_colour(kColourChoose, a.colour);
    a.name = name;
    model::sr_attributes(2, sr, a, elements);
  }
}

void Menu::run() {
  GraphicsOnScope graphics;
  entry_ = model::db().clone();
  open();
  int item = kDefine;
  for (;;) {
    open();
    int term = 0;
    msk::mskmenu(kItemCount, kItems, items_, kHighlightWidth, kHighlightAttr, item, term);
    // A number outside the list runs the define item.
    if (item < 1 || item > kItemCount) item = kDefine;
    switch (item) {
      case kDelete: erase(); break;
      case kChange: change(); break;
      case kUndo: undo(); break;
      case kDeleteAll: erase_all(); break;
      case kClear: model::redraw_pictures(); break;
      case kDrawSubregions: model::draw_all_sr(); break;
      case kDrawSupels:
        model::redraw_pictures();
        model::draw_model();
        break;
      case kDisplay: display(); break;
      case kAttributes: attributes(); break;
      case kQuit:
        // This visit's changes go; what earlier stages left unsaved stays.
        model::db().assign_in_use(*entry_);
        // Runs after the copy is back, so it works on the restored tables. This way out writes no
        // file.
        model::db().clear_unused_slots();
        set_action("");
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        set_action("");
        return;
      default: define(); break;
    }
  }
}

}  // namespace subregion_menu_detail

void fem_subreg() { subregion_menu_detail::Menu().run(); }

}  // namespace quelm::ui
