#include "msk/file_box.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "msk/field_editors.h"
#include "msk/key_input.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr std::string_view kBoxMask = "FSELBOX";
// The fields of the box in item order: ten names, the pattern, the page buttons, quit.
constexpr std::string_view kBoxItems =
    "FNAM01FNAM02FNAM03FNAM04FNAM05FNAM06FNAM07FNAM08FNAM09FNAM10DEFDIR"
    "PGUP0 PGUP1 PGUP2 PGUP3 PGDWN0PGDWN1PGDWN2PGDWN3PGDWN4ABBR  ";
constexpr int kItems = 21;
constexpr int kDefDir = 11;
constexpr int kPageUp = 12, kPageUpLast = 15;
constexpr int kPageDown = 16, kPageDownLast = 20;
constexpr int kQuit = 21;
constexpr int kPageUpCells = 4, kPageDownCells = 5;
constexpr std::string_view kQuitText = "  q u i t  ";
constexpr int kNameAttr = kMaskBold;
constexpr int kBoxButtonAttr = kMaskReverse;
constexpr int kUpLink = 5, kDownLink = 6;

MskState& box_ms() { return *state().msk.masks; }

std::string item_name(int item) {
  return std::string(kBoxItems.substr(static_cast<std::size_t>((item - 1) * 6), 6));
}

int& link(std::vector<int>& table, int item, int k) {
  return table[static_cast<std::size_t>((item - 1) + (k - 1) * kItems)];
}

struct Box {
  std::vector<int> table;
  std::vector<std::string> names;
  std::string pattern;  // the field: 40 characters
  // The pattern the box lists and gives back: the folder and filter whole, while the field
  // shows their first 40 characters; what the user types into the field replaces it.
  std::string whole;
  std::string field_shown;  // the field as the box filled it from `whole`

  void set_whole(std::string text) {
    whole = std::move(text);
    pattern = blank_pad(whole, kBoxNameLength);
    field_shown = pattern;
  }
  // After an input in the field: a field left as the box filled it keeps the whole pattern.
  void take_field() {
    if (pattern != field_shown) set_whole(std::string(trimmed(pattern)));
  }
  int page = 1;
  int shown = 0;  // name fields filled on the screen

  int row(int item) const { return msk_item_value(table, kItems, item, 1); }
  int col(int item) const { return msk_item_value(table, kItems, item, 2); }
  // The name shown in name field `item` of the page, empty when none.
  bool has_name(int item) const {
    return item >= 1 && item <= kBoxPageNames &&
           (page - 1) * kBoxPageNames + item <= static_cast<int>(names.size());
  }
  const std::string& name_of(int item) const {
    return names[static_cast<std::size_t>((page - 1) * kBoxPageNames + item - 1)];
  }

  void show_page() {
    int term = 0, status = 0;
    int filled = 0;
    for (int i = 1; i <= kBoxPageNames; ++i) {
      if (has_name(i)) {
        std::string text = name_of(i);
        mskchar(item_name(i), kEditShow, text, 0, term, status);
        filled = i;
      } else if (i <= shown) {
        std::string blank = "  ";
        mskchar(item_name(i), kEditClear, blank, 0, term, status);
      }
    }
    shown = filled;
  }

  void list() {
    mskdir_list(whole, kBoxMaxNames, names);
    page = 1;
    show_page();
  }

  // Shows the item highlighted or plain.
  void paint(int item, bool high) {
    int term = 0, status = 0;
    if (item >= 1 && item <= kBoxPageNames) {
      if (!has_name(item)) return;
      std::string text = name_of(item);
      mskchar(item_name(item), kEditShow, text, high ? kNameAttr : 0, term, status);
    } else if (item == kDefDir) {
      mskchar(item_name(item), kEditShow, pattern, high ? kNameAttr : 0, term, status);
    } else if (item == kQuit) {
      std::string text(kQuitText);
      mskchar(item_name(item), kEditShow, text, high ? kBoxButtonAttr : 0, term, status);
    } else {
      const bool up = item <= kPageUpLast;
      const int first = up ? kPageUp : kPageDown;
      const int cells = up ? kPageUpCells : kPageDownCells;
      const int r = row(first), c = col(first);
      if (high) {
        const MskState& s = box_ms();
        std::string text;
        for (int i = 0; i < cells; ++i) text += s.mask_layer.text[r][c + i];
        mskput_text(r, c, kBoxButtonAttr, text);
      } else {
        mskput_text(r, c, -cells, "");
      }
    }
  }

  // Where the cursor lands when it goes from `from` to `to`: a name field without a name sends
  // it to the page-up button (coming from the pattern) or to the pattern.
  int landing(int from, int to) const {
    if (to >= 1 && to <= kBoxPageNames && !has_name(to)) return from == kDefDir ? kPageUp : kDefDir;
    return to;
  }
};

}  // namespace

void mskdir_list(std::string_view pattern, int max_count, std::vector<std::string>& names,
                 int name_length) {
  names.clear();
  msk_find_first(trimmed(pattern));
  std::string found;
  while (static_cast<int>(names.size()) < max_count && msk_find_next(found) == 0) {
    std::string dir, name;
    msk_split_path(found, dir, name);
    names.push_back(blank_pad(std::string_view(name).substr(0, static_cast<std::size_t>(name_length)),
                              static_cast<std::size_t>(name_length)));
  }
}

void mskfsel_box(std::string& directory, std::string& filter, std::string& name, int& chosen) {
  MskState& s = box_ms();
  msknextm_over(s.mask_dir + std::string(kBoxMask), 0, 5, 19, 15, 61);
  Box box;
  mskmenu_display(kItems, kBoxItems, box.table);
  for (int item = kPageUp; item <= kPageUpLast; ++item) {
    link(box.table, item, kUpLink) = kDefDir;
    link(box.table, item, kDownLink) = kPageDown;
  }
  for (int item = kPageDown; item <= kPageDownLast; ++item) {
    link(box.table, item, kUpLink) = kPageUp;
    link(box.table, item, kDownLink) = kQuit;
  }
  std::string dir(trimmed(directory));
  box.set_whole(dir + filter);
  int term = 0, status = 0;
  mskchar("DEFDIR", kEditShow, box.pattern, 0, term, status);
  box.list();

  chosen = 0;
  name.clear();
  int item = box.landing(0, 1);
  for (;;) {
    box.paint(item, true);
    if (item == kDefDir) {
      int edited = 0;
      mskchar("DEFDIR", kEditInput, box.pattern, kNameAttr, term, edited);
      box.paint(item, false);
      if (edited == kEditDone) {
        box.take_field();
        box.list();
        item = box.landing(kDefDir, 1);
        continue;
      }
      const int t = term >= kTermUp && term <= kTermRight ? term : kTermUp;
      item = box.landing(kDefDir, msk_item_value(box.table, kItems, item, 4 + t));
      continue;
    }
    char c = 0;
    int t = 0, kind = 0;
    if (msk_menu_key(box.row(item), box.col(item), c, t, kind)) continue;
    if (kind == 0) {
      // A character is no key of the box: the cell under the cursor is drawn again.
      mskput_text(s.cursor_row, s.cursor_col, -1, "");
      continue;
    }
    // The menu's control keys (log, debugger, command line, notices) end the input as RETURN
    // does here: they act on the field under the cursor, as in the field selection.
    if (t >= kTermUp && t <= kTermRight) {
      box.paint(item, false);
      item = box.landing(item, msk_item_value(box.table, kItems, item, 4 + t));
      continue;
    }
    if (item <= kBoxPageNames) {
      name = box.name_of(item);
      chosen = 1;
      box.paint(item, false);
      break;
    }
    if (item == kQuit) {
      box.paint(item, false);
      break;
    }
    box.paint(item, false);
    if (item <= kPageUpLast) {
      if (box.page == 1) continue;
      --box.page;
    } else {
      ++box.page;
    }
    box.show_page();
    item = box.landing(item, 1);
  }
  std::string pattern_dir, pattern_rest;
  box.take_field();
  msk_split_path(box.whole, pattern_dir, pattern_rest);
  directory = pattern_dir;
  filter = pattern_rest;
  mskpatch(1);
}

void mskask_name(std::string_view prompt, std::string& answer, int& confirmed) {
  MskState& s = box_ms();
  msknextm_over(s.mask_dir + std::string(kBoxMask), 0, 2, 4, 10, 68);
  const bool prompted = !trimmed(prompt).empty();
  if (prompted) mskput_text(2, 11, kMaskBold, prompt);
  answer = std::string(kBoxNameLength, ' ');
  int term = 0, status = 0;
  mskchar("SELFIL", kEditInput, answer, 0, term, status);
  confirmed = status == kEditDone ? 1 : 0;
  if (prompted) mskput_text(2, 11, -static_cast<int>(prompt.size()), "");
  mskpatch(1);
}

}  // namespace quelm::msk
