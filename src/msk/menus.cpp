/*
 * Turns a list of mask fields into a menu and lets the user move through it. A table built once
 * from the field names holds each item's position, its type and its neighbour in the four arrow
 * directions, so the key loops only follow stored numbers and never search the mask. Both choosers
 * ask the input log for an answer first and read the keyboard only when no replay supplies one.
 * One marks the current item with an attribute bar laid over the mask layer, the other redraws the
 * field itself in a second attribute. All of them work on the shared mask state, so the mask has
 * to be current before the table is built.
 */
#include "msk/menus.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/program_state.h"
#include "msk/field_editors.h"
#include "msk/input_log.h"
#include "msk/key_input.h"
#include "msk/mask_fields.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr int kMaxHighlight = 128;
// The key loops reach these slots as 4 + t, so their order has to stay that of the arrow
// terminators.
constexpr int kUp = 5, kDown = 6, kLeft = 7, kRight = 8;

MskState& menus_ms() { return *state().msk.masks; }

// Writable counterpart of msk_item_value; the index is not checked, so item must lie in 1..n and k
// in 1..kItemValues.
int& value(std::vector<int>& table, int n, int item, int k) {
  return table[static_cast<std::size_t>((item - 1) + (k - 1) * n)];
}

// The highlight of one item: the saved attribute bytes of its cells.
struct Highlight {
  // width is the number of cells really covered, which may be less than was asked for; only that
  // many entries of saved are valid.
  int row = 0, col = 0, width = 0;
  std::array<std::uint8_t, kMaxHighlight> saved{};
};

// Lays the bar and returns what unhighlight needs to remove it. The width is cut at the layer's
// right edge: 10 cells from column 128 become 132 - 128 + 1 = 5. A bar must be taken off before
// another is laid over the same cells, or the bar's own attribute would be saved as the mask's.
Highlight highlight(int row, int col, int width, int attr) {
  MskState& s = menus_ms();
  Highlight h;
  h.row = row;
  h.col = col;
  h.width = std::clamp(std::min(width, kLayerCols - col + 1), 0, kMaxHighlight);
  // The bar ends before a frame line of the mask (a cell of the line-drawing set): a bar wider
  // than its box would show the frame as a letter and leave the box open on that side.
  for (int i = 0; i < h.width; ++i)
    if ((s.mask_layer.attr[row][col + i] & kMaskGraphics) != 0) {
      // A frame cell in the very first position gives width 0, and no cell is then changed.
      h.width = i;
      break;
    }
  std::string chars;
  for (int i = 0; i < h.width; ++i) {
    h.saved[static_cast<std::size_t>(i)] = s.mask_layer.attr[row][col + i];
    s.mask_layer.attr[row][col + i] = static_cast<std::uint8_t>(attr);
    chars += s.mask_layer.text[row][col + i];
  }
  mskput_text(row, col, attr, chars);
  return h;
}

// Puts the saved bytes back into the layer, then passes the width as a negative attribute to take
// the bar's text off the screen.
void unhighlight(const Highlight& h) {
  MskState& s = menus_ms();
  for (int i = 0; i < h.width; ++i) s.mask_layer.attr[h.row][h.col + i] = h.saved[static_cast<std::size_t>(i)];
  mskput_text(h.row, h.col, -h.width, "");
}

}  // namespace

bool msk_menu_key(int row, int col, char& c, int& term, int& kind) {
  MskState& s = menus_ms();
  msksetcurs(row, col);
  // Output is buffered, so without this flush the cursor and the last bar might not be visible
  // while the program waits for the key.
  msk_flush();
  mskget_key(c, term, kind);
  if (s.keys.repaint) {
    mskrepaint();
    return true;
  }
  if (s.keys.hardcopy) {
    msk_hardcopy(1, kMaskRows, 1, s.width);
    if (s.log_writing) s.hardcopy_mark = true;
    return true;
  }
  return false;
}

// n is the stride of the table and must be the count it was built with. With n = 3, value 5 of
// item 2 is element 1 + 4 * 3 = 13.
int msk_item_value(const std::vector<int>& table, int n, int item, int k) {
  return table[static_cast<std::size_t>((item - 1) + (k - 1) * n)];
}

// Works in two passes, because the neighbours can be linked only when all positions are known.
// With n below 1 the caller's table is left untouched.
void mskmenu_display(int n, std::string_view names, std::vector<int>& table) {
  if (n < 1) return;
  table.assign(static_cast<std::size_t>(n * kItemValues), 0);
  int built = 0;
  for (int i = 1; i <= n; ++i) {
    // Item 3 starts at character 12; a list that is too short yields a short or empty name instead
    // of an exception.
    std::string_view name = names.substr(std::min(names.size(), static_cast<std::size_t>((i - 1) * 6)), 6);
    MaskField f;
    if (mskfind_field(name, f) != 0) {
      mskerror(10, std::string(name) + std::string(6 - name.size(), ' '));
      break;
    }
    value(table, n, i, 1) = f.row;
    value(table, n, i, 2) = f.col;
    value(table, n, i, 3) = f.type;
    // Items after the first unknown name keep zeros and stay out of the linking below.
    built = i;
  }
  // The items of each screen row, left to right (equal columns keep their list order).
  std::array<std::vector<int>, kMaskRows + 1> by_row;
  for (int i = 1; i <= built; ++i) {
    // An item outside the mask rows is not linked; its neighbours stay 0, which the key loops take
    // as no move.
    int row = value(table, n, i, 1);
    if (row >= 1 && row <= kMaskRows) by_row[static_cast<std::size_t>(row)].push_back(i);
  }
  std::vector<int> rows;
  for (int row = 1; row <= kMaskRows; ++row) {
    auto& items = by_row[static_cast<std::size_t>(row)];
    if (items.empty()) continue;
    std::stable_sort(items.begin(), items.end(),
                     [&](int a, int b) { return value(table, n, a, 2) < value(table, n, b, 2); });
    // Only occupied rows are collected, so UP and DOWN jump over empty ones.
    rows.push_back(row);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& items = by_row[static_cast<std::size_t>(rows[r])];
    // Rows wrap around: with three rows, r = 0 gives (0 + 3 - 1) % 3 = 2, the last one. A single
    // row is its own neighbour, so UP and DOWN lead back to the same item.
    const auto& above = by_row[static_cast<std::size_t>(rows[(r + rows.size() - 1) % rows.size()])];
    const auto& below = by_row[static_cast<std::size_t>(rows[(r + 1) % rows.size()])];
    int c = static_cast<int>(items.size());
    for (int p = 1; p <= c; ++p) {
      int item = items[static_cast<std::size_t>(p - 1)];
      // Columns wrap too: with c = 3, LEFT from p = 1 gives index 2, and RIGHT from p = 3 gives
      // index 0.
      value(table, n, item, kLeft) = items[static_cast<std::size_t>((p - 2 + c) % c)];
      value(table, n, item, kRight) = items[static_cast<std::size_t>(p % c)];
      // UP and DOWN keep the place within the row, not the screen column: from the fourth item to
      // a row of two, min(4, 2) - 1 selects the second.
      value(table, n, item, kUp) = above[static_cast<std::size_t>(std::min(p, static_cast<int>(above.size())) - 1)];
      value(table, n, item, kDown) = below[static_cast<std::size_t>(std::min(p, static_cast<int>(below.size())) - 1)];
    }
  }
}

namespace {

// Raises a leading dimension below 8 to 8, so that the values of neighbouring items cannot
// overlap; writer and reader must both use it.
std::size_t leading(int ld) { return static_cast<std::size_t>(std::max(ld, kItemValues)); }

}  // namespace

// Builds the field-major table and transposes it. With ld = 10, item 2 begins at element 10, and
// the two spare places of each item stay 0.
void msqmenu_display(int n, int ld, std::string_view names, std::vector<int>& table) {
  std::vector<int> field_major;
  mskmenu_display(n, names, field_major);
  if (n < 1) return;
  table.assign(leading(ld) * static_cast<std::size_t>(n), 0);
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= kItemValues; ++k)
      table[static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(i - 1) * leading(ld)] =
          msk_item_value(field_major, n, i, k);
}

std::vector<int> msq_field_major(int n, int ld, const std::vector<int>& table) {
  std::vector<int> field_major(static_cast<std::size_t>(std::max(n, 0) * kItemValues), 0);
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= kItemValues; ++k) {
      const std::size_t at = static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(i - 1) * leading(ld);
      // Values beyond the end of a short table stay 0.
      if (at < table.size()) value(field_major, n, i, k) = table[at];
    }
  return field_major;
}

namespace {

// The choice of a menu from the log being played back: true, with the item and terminator,
// when the replay goes on; an item outside 1..n ends the replay.
bool replayed_choice(int n, int& k, int& term) {
  MskState& s = menus_ms();
  if (!s.log_replaying) return false;
  int t = term;
  k = 0;
  mskread_menu(k, t);
  // Checked again because the read itself can end the replay; term is still unchanged then, and
  // the caller turns to the keyboard.
  if (!s.log_replaying) return false;
  if (k < 1 || k > n) {
    msklogerr(" Input conversion error on logfile");
    return false;
  }
  term = t;
  return true;
}

// The numbers from `from` to `to`, one at a time, both included, each clamped into 1..n.
template <class Visit>
void walk(int from, int to, int n, Visit visit) {
  const int step = to >= from ? 1 : -1;
  for (int i = from;; i += step) {
    // Clamping allows a start outside the menu: from 0 to 3 visits 1, 1, 2, 3. Equal ends give one
    // visit.
    visit(std::clamp(i, 1, n));
    if (i == to) break;
  }
}

void pay_menu_hardcopy(bool owed) {
  MskState& s = menus_ms();
  if (!owed) return;
  msk_hardcopy(1, kMaskRows, 1, s.width);
  s.hardcopy_mark = false;
}

}  // namespace

// The outer loop decides whether the log or the keyboard answers, the inner one handles keys until
// a terminator ends the choice or a replay starts.
void mskmenu(int n, std::string_view names, const std::vector<int>& table, int width, int attr,
             int& item, int& term) {
  (void)names;
  MskState& s = menus_ms();
  auto row_of = [&](int i) { return msk_item_value(table, n, i, 1); };
  auto col_of = [&](int i) { return msk_item_value(table, n, i, 2); };
  for (;;) {
    int k = 0;
    if (replayed_choice(n, k, term)) {
      // A replay passes the bar over every item on the way to the recorded one and leaves none
      // behind.
      walk(item, k, n, [&](int i) { unhighlight(highlight(row_of(i), col_of(i), width, attr)); });
      item = k;
      pay_menu_hardcopy(s.hardcopy_mark);
      return;
    }
    if (item < 1 || item > n) item = 1;
    Highlight h = highlight(row_of(item), col_of(item), width, attr);
    bool highlighted = true;
    for (;;) {
      char c = 0;
      int t = 0, kind = 0;
      if (msk_menu_key(row_of(item), col_of(item), c, t, kind)) continue;
      // The script debugger: a running script stops at its next line; the menu stays.
      if (s.keys.debugger) {
        msk_debugger();
        continue;
      }
      // The command line and the notices take the terminal; the mask is shown again after them.
      if (s.keys.command_line || s.keys.notices) {
        if (s.keys.command_line) msk_command_line();
        if (s.keys.notices) msk_notices();
        s.keys.command_line = false;
        s.keys.notices = false;
        mskrepaint();
        continue;
      }
      if (s.keys.log_record) {
        if (s.log_writing) mskclose_wlog();
        else mskopen_wlog();
        continue;
      }
      if (s.keys.log_replay) {
        // The bar comes off first because the replay lays its own; the break then returns to the
        // outer loop, which asks the log.
        if (highlighted) unhighlight(h);
        highlighted = false;
        mskopen_rlog();
        if (s.log_replaying) break;  // this menu is answered from the log
        continue;
      }
      if (kind == 0) {
        // A typed character is wiped: the cell gets its stored character back.
        mskput_text(s.cursor_row, s.cursor_col, -1, "");
        continue;
      }
      if (t >= kTermUp && t <= kTermRight) {
        int next = msk_item_value(table, n, item, 4 + t);
        if (next < 1 || next > n) continue;
        // The old bar goes before the new one is laid, so overlapping bars still save the mask's
        // own attributes.
        if (highlighted) unhighlight(h);
        item = next;
        h = highlight(row_of(item), col_of(item), width, attr);
        highlighted = true;
        continue;
      }
      term = t;
      // Only keyboard choices get here; a replayed choice has already returned and is not written
      // again.
      if (s.log_writing) mskwrite_menu(item, term);
      if (highlighted) unhighlight(h);
      return;
    }
  }
}

namespace {

// Shows item i of a field selection with its value, by the field's type.
void show_selected(int n, const std::vector<int>& table, std::string_view names, int i, int attr,
                   FormValues& v) {
  // names must reach at least to the start of item i, since substr throws beyond the end.
  const std::string name(names.substr(static_cast<std::size_t>((i - 1) * 6), 6));
  const std::size_t k = static_cast<std::size_t>(i - 1);
  int term = 0, status = 0;
  // All value vectors are indexed by item number, not by a count per type: a real field that is
  // item 3 uses reals[2]. An item without a stored value is not drawn.
  switch (msk_item_value(table, n, i, 3)) {
    case kFieldReal:
      if (k < v.reals.size()) mskreal(name, kEditShow, v.reals[k], attr, term, status);
      break;
    case kFieldText:
    case kFieldChoice:
      if (k < v.texts.size()) mskchar(name, kEditShow, v.texts[k], attr, term, status);
      break;
    case kFieldChar:
      if (k < v.chars.size()) mskbyte(name, kEditShow, v.chars[k], attr, term, status);
      break;
    default:
      if (k < v.ints.size()) mskint(name, kEditShow, v.ints[k], attr, term, status);
      break;
  }
}

}  // namespace

// Needs no saved attributes, because a field is unmarked by drawing its value again in
// attr_normal. After a keyboard choice the chosen field stays in attr_high.
void mskselect_field(int n, std::string_view names, const std::vector<int>& table,
                     int attr_normal, int attr_high, FormValues& values, int& item, int& term) {
  MskState& s = menus_ms();
  const bool owed = s.hardcopy_mark;
  s.hardcopy_mark = false;
  int k = 0;
  if (replayed_choice(n, k, term)) {
    walk(item, k, n, [&](int i) {
      show_selected(n, table, names, i, attr_high, values);
      show_selected(n, table, names, i, attr_normal, values);
    });
    item = k;
    pay_menu_hardcopy(owed);
    return;
  }
  if (item < 1 || item > n) item = 1;
  show_selected(n, table, names, item, attr_high, values);
  for (;;) {
    char c = 0;
    int t = 0, kind = 0;
    if (msk_menu_key(msk_item_value(table, n, item, 1), msk_item_value(table, n, item, 2), c, t, kind))
      continue;
    if (kind == 0) {
      mskput_text(s.cursor_row, s.cursor_col, -1, "");
      continue;
    }
    if (t >= kTermUp && t <= kTermRight) {
      const int next = msk_item_value(table, n, item, 4 + t);
      if (next < 1 || next > n) continue;
      // The field being left is redrawn while item still names it; only then does item move on.
      show_selected(n, table, names, item, attr_normal, values);
      item = next;
      show_selected(n, table, names, item, attr_high, values);
      continue;
    }
    term = t;
    if (s.log_writing) mskwrite_menu(item, term);
    return;
  }
}

}  // namespace quelm::msk
