/*
 * Drives the inductance matrix menu: index_matrix_loop takes an item from index_matrix_menu and
 * hands the one MtxList to the matching routine until EXIT. That list is the shared state. A file
 * has to be selected before the editing items work, `cursor` holds the number of entries in front
 * of the place where regions go in, and `modified` decides whether the sequence is written on the
 * way out. Indices typed and shown in the mask count from 1, while the vector counts from 0.
 */
#include "ui/stagemenus/index_matrix_menu.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/eval/induct_matrix.h"
#include "calc/multi/region_at_point.h"
#include "model/draw/winding_drawing.h"
#include "model/windings/mtx_data.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace index_matrix_detail {

constexpr const char* kMask = "MFINDMTX";
// Nine item texts of six characters without separators, so "EXIT" carries two blanks. Their order
// has to match IndexMatrixItem, because the switch in index_matrix_loop works on the position
// chosen.
constexpr std::string_view kItems = "SELFILDEFINEREPLACCHANGEINSERTDELETEDISPLACALCULEXIT  ";
constexpr int kItemCount = 9;
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
constexpr int kMarkerMode = -6;
constexpr int kMessageRow = 23;
constexpr int kMessageWidth = 78;
// Each text fills kKindWidth characters. show_entry picks with kind - 4, so kind 5 is the first
// text and kind 7 the last.
constexpr std::string_view kKindTexts =
    "Sup-element              "
    "Subregion                "
    "Winding-coil             ";
constexpr int kKindWidth = 25;

constexpr const char* kSelectFirst = "  Select input file first !!";
constexpr const char* kOutOfRange = " Input index out of range !!";
constexpr const char* kNoRegions = " Any regions in the structure !! ";
constexpr const char* kNoSequence = " Sequence not defined yet !! ";
constexpr const char* kFull = " You can not define more 250 regions";
constexpr const char* kSelectRegion = " Select Winding/S-Region/S-Element with <locator> : ";

int count(const MtxList& list) { return static_cast<int>(list.regions.size()); }

// The row is blanked first so that the tail of a longer earlier prompt doesn't stay behind a
// shorter one.
void prompt(std::string_view text) {
  write_mess_at(kMessageRow, 1, -kMessageWidth, "");
  write_mess_at(kMessageRow, 1, 0, text);
}
void clear_prompt() { write_mess_at(kMessageRow, 1, -kMessageWidth, ""); }

void show_text(std::string_view name, std::string_view text) {
  int term = 0, status = 0;
  std::string t(text);
  msk::mskchar(name, msk::kEditShow, t, 0, term, status);
}
void blank_text(std::string_view name) {
  int term = 0, status = 0;
  std::string t;
  msk::mskchar(name, msk::kEditClear, t, 0, term, status);
}

// An index outside the sequence, including 0, blanks the four entry fields. Callers rely on this
// after a deletion and for an empty list.
void show_entry(int index, const MtxList& list) {
  if (index < 1 || index > count(list)) {
    blank_int_field("REGKEY");
    blank_choice_field("REGTYP");
    blank_text("REGNAM");
    blank_field("RTURN");
    return;
  }
  const model::MtxRegion& r = list.regions[static_cast<std::size_t>(index - 1)];
  show_int_field("REGKEY", r.key);
  show_choice_field("REGTYP", r.kind - 4, kKindTexts, kKindWidth);
  show_text("REGNAM", r.name);
  show_real_field("RTURN", r.turns);
}

// INDEX asked after the prompt; false (with the message) outside first .. last.
bool ask_index(std::string_view text, int& index, int first, int last) {
  prompt(text);
  edit_int_field("INDEX", index);
  clear_prompt();
  if (index >= first && index <= last) return true;
  write_mess(kOutOfRange);
  return false;
}

// One point by the locator; false for the full stop.
bool pick(float& x, float& y) {
  // Preset to the end key, so a locator call that leaves `key` alone counts as the full stop.
  int key = model::kKeyEndPicking;
  model::locate_rph(kMarkerMode, x, y, key);
  return key != model::kKeyEndPicking;
}

// DEFINE and REPLAC: the regions picked go after the cursor until the full stop or a full
// sequence.
void define_from_cursor(MtxList& list) {
  float x = 0.0f, y = 0.0f;
  while (count(list) < model::kMaxMtxRegions || list.cursor < count(list)) {
    if (!pick(x, y)) break;
    msk::open_mask(kMask, 0);
    // A full sequence defined again from an index on makes room first: what lies after the
    // index goes, as with every pick.
    if (count(list) >= model::kMaxMtxRegions && list.cursor < count(list))
      list.regions.resize(static_cast<std::size_t>(list.cursor));
    // Starts as a failure, so the entry is shown only when append_mtx_region reports 0.
    int status = 1;
    append_mtx_region(x, y, list, status);
    // A copy, because index_matrix_show takes its index by reference and the cursor must not
    // change through the display.
    int index = list.cursor;
    if (status == 0) index_matrix_show(0, index, list);
  }
  if (count(list) >= model::kMaxMtxRegions && list.cursor >= count(list)) write_mess(kMtxListFull);
  clear_prompt();
}

// Overwrites exactly one entry in place, so the length and the cursor stay as they are. A point
// that hits no region brings a message and another pick; the full stop leaves the entry untouched.
void change_region(MtxList& list) {
  if (count(list) == 0) {
    write_mess(kNoRegions);
    return;
  }
  int index = std::max(1, list.cursor);
  if (!ask_index(" Input the index to be changed: ", index, 1, count(list))) return;
  prompt(kSelectRegion);
  float x = 0.0f, y = 0.0f;
  while (pick(x, y)) {
    int kind = 0, key = 0, status = 0;
    std::string name;
    float turns = 1.0f;
    calc::pick_region_at_point(x, y, kind, key, name, turns, status);
    if (status != 0) {
      model::message_ok(kMtxNotFound);
      continue;
    }
    model::MtxRegion& r = list.regions[static_cast<std::size_t>(index - 1)];
    // Key and kind are stored without sign; show_entry needs a positive kind to find its text.
    r.key = std::abs(key);
    r.kind = std::abs(kind);
    r.name = std::string(trimmed(first_chars(name, model::kMtxNameLength)));
    r.turns = turns;
    // Without this mark EXIT would leave the file as it was.
    list.modified = 1;
    msk::open_mask(kMask, 0);
    index_matrix_show(0, index, list);
    break;
  }
  clear_prompt();
}

// Index 0 is allowed and puts the new regions in front of the first one. The proposed index is the
// current length, which adds them at the end.
void insert_regions(MtxList& list) {
  if (count(list) >= model::kMaxMtxRegions) {
    write_mess(kFull);
    return;
  }
  int index = count(list);
  if (!ask_index(" Input the index after that the new regions will be inserted: ", index, 0,
                 count(list)))
    return;
  list.cursor = index;
  prompt(kSelectRegion);
  float x = 0.0f, y = 0.0f;
  // The length is tested before the pick, so a full list ends the loop without asking for another
  // point.
  while (count(list) < model::kMaxMtxRegions && pick(x, y)) {
    msk::open_mask(kMask, 0);
    int status = 1;
    insert_mtx_region(x, y, list, status);
    int shown = list.cursor;
    if (status == 0) index_matrix_show(0, shown, list);
  }
  clear_prompt();
}

// Deletes one entry after another until a dialog is cancelled or the list is empty.
void delete_regions(MtxList& list) {
  if (count(list) == 0) {
    write_mess(kNoSequence);
    return;
  }
  for (;;) {
    // The limits are valid because the list can't be empty here: both the entry test and the end
    // of the loop return in that case.
    int index = std::max(1, std::min(list.cursor, count(list)));
    prompt(" Input the index of element to be deleted: ");
    edit_int_field("INDEX", index);
    clear_prompt();
    if (index < 1 || index > count(list)) {
      int answer = kAnswerOk;
      choice_dialog("Index out of range!! ( OK/Cancel )", kChoiceOkCancel, answer);
      if (answer == kAnswerCancel) return;
      continue;
    }
    // del_mtx_region gets the position counted from 0 and the display gets it counted from 1. If
    // entry 5 of 5 goes and `at` is still 4, index 5 lies past the end and the fields are blanked.
    int at = index - 1, answer = kAnswerNo;
    del_mtx_region(at, list, answer);
    int shown = at + 1;
    index_matrix_show(0, shown, list);
    if (answer == kAnswerCancel || count(list) == 0) return;
  }
}

// Steps forward from the chosen index while the answer is Yes and stops by itself at the last
// entry.
void display_sequence(MtxList& list) {
  if (count(list) == 0) {
    write_mess(kNoRegions);
    return;
  }
  int index = 1;
  if (!ask_index(" Input the first index to be shown: ", index, 1, count(list))) return;
  index_matrix_show(0, index, list);
  while (index < count(list)) {
    int answer = kAnswerNo;
    choice_dialog("Display next region ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer != kAnswerYes) break;
    ++index;
    index_matrix_show(0, index, list);
  }
}

void select_file(MtxList& list) {
  open_mtx_file(list);
  msk::open_mask(kMask, 0);
  // `selected` tells whether a file is open after the dialog; the mask has just been reopened, so
  // title and file name are written into it again.
  if (list.selected != 0) {
    index_matrix_title(list);
    show_text("FNAME0", list.file_name);
    field_freq_time(0);
  } else {
    blank_text("FNAME0");
  }
}

}  // namespace index_matrix_detail

// Mode 1 has to run once before any other mode, since it fills the `menu` that the selection uses.
void index_matrix_menu(int mode, int& item, std::vector<int>& menu) {
  using namespace index_matrix_detail;
  if (mode == 1) {
    msk::open_mask(kMask, 0);
    msk::mskmenu_display(kItemCount, kItems, menu);
    return;
  }
  int term = 0;
  msk::mskmenu(kItemCount, kItems, menu, kHighlightWidth, kHighlightAttr, item, term);
}

void index_matrix_show(int mode, int& index, const MtxList& list) {
  using namespace index_matrix_detail;
  show_int_field("INDEX", index);
  show_int_field("NUMREG", count(list));
  // Only here can `index` change, and the entry shown below is then the one typed.
  if (mode == 1) edit_int_field("INDEX", index);
  if (mode == 2) {
    show_entry(0, list);
    return;
  }
  show_entry(index, list);
}

void index_matrix_title(const MtxList& list) {
  using namespace index_matrix_detail;
  show_int_field("NUMREG", count(list));
  show_text("TITLE", list.title);
}

void fem_index_matrix() {
  if (unattended_run()) return;
  // Stays in scope until the loop has returned.
  const GraphicsOnScope graphics;
  MtxList list;
  index_matrix_loop(list);
}

void index_matrix_loop(MtxList& list) {
  using namespace index_matrix_detail;
  std::vector<int> menu;
  int item = kMtxSelfil;
  index_matrix_menu(1, item, menu);
  for (;;) {
    msk::open_mask(kMask, 0);
    index_matrix_menu(0, item, menu);
    // Until a file is selected only SELFIL and EXIT get through; other items bring the message and
    // move the highlight back to SELFIL.
    if (item != kMtxSelfil && item != kMtxExit && list.selected == 0) {
      write_mess(kSelectFirst);
      item = kMtxSelfil;
      continue;
    }
    switch (item) {
      case kMtxDefine:
        list.cursor = 0;
        prompt(kSelectRegion);
        define_from_cursor(list);
        break;
      case kMtxReplac: {
        // Proposes the place behind the last entry, which only adds. Typing 4 sets the cursor to 3
        // and keeps entries 1 to 3.
        int index = count(list) + 1;
        if (ask_index(" Input the first index to be changed: ", index, 1, count(list) + 1)) {
          list.cursor = index - 1;
          prompt(kSelectRegion);
          define_from_cursor(list);
        }
        break;
      }
      case kMtxChange: change_region(list); break;
      case kMtxInsert: insert_regions(list); break;
      case kMtxDelete: delete_regions(list); break;
      case kMtxDispla: display_sequence(list); break;
      case kMtxCalcul:
        if (count(list) == 0) {
          write_mess(kNoSequence);
          // The item left here is the one highlighted next, which leads the user on: DEFINE after
          // a file or an empty sequence, EXIT after a calculation.
          item = kMtxDefine;
          break;
        }
        field_freq_time(1);
        {
          int open_flag = 0;
          const int status = calc::calc_mtx_new(list.file_name, list.regions, list.title,
                                                open_flag);
          // The matrix file now holds the sequence with its matrix; writing the sequence
          // again on RETURN would leave the file without the matrix rows.
          if (status == 0) list.modified = 0;
        }
        msk::open_mask(kMask, 0);
        item = kMtxExit;
        break;
      case kMtxExit:
        // Saving needs both marks, as without a selected file there is nothing to write to.
        if (list.selected != 0 && list.modified != 0) save_mtx_data(list);
        return;
      // SELFIL arrives here, as does any code without a case of its own.
      default:
        select_file(list);
        item = kMtxDefine;
        break;
    }
  }
}

}  // namespace quelm::ui
