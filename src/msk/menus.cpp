#include "msk/menus.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/program_state.h"
#include "msk/key_input.h"
#include "msk/mask_fields.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr int kMaxHighlight = 128;
constexpr int kUp = 5, kDown = 6, kLeft = 7, kRight = 8;

MskState& menus_ms() { return *state().msk.masks; }

int& value(std::vector<int>& table, int n, int item, int k) {
  return table[static_cast<std::size_t>((item - 1) + (k - 1) * n)];
}

// The highlight of one item: the saved attribute bytes of its cells.
struct Highlight {
  int row = 0, col = 0, width = 0;
  std::array<std::uint8_t, kMaxHighlight> saved{};
};

Highlight highlight(int row, int col, int width, int attr) {
  MskState& s = menus_ms();
  Highlight h;
  h.row = row;
  h.col = col;
  h.width = std::clamp(std::min(width, kLayerCols - col + 1), 0, kMaxHighlight);
  std::string chars;
  for (int i = 0; i < h.width; ++i) {
    h.saved[static_cast<std::size_t>(i)] = s.mask_layer.attr[row][col + i];
    s.mask_layer.attr[row][col + i] = static_cast<std::uint8_t>(attr);
    chars += s.mask_layer.text[row][col + i];
  }
  mskput_text(row, col, attr, chars);
  return h;
}

void unhighlight(const Highlight& h) {
  MskState& s = menus_ms();
  for (int i = 0; i < h.width; ++i) s.mask_layer.attr[h.row][h.col + i] = h.saved[static_cast<std::size_t>(i)];
  mskput_text(h.row, h.col, -h.width, "");
}

}  // namespace

int msk_item_value(const std::vector<int>& table, int n, int item, int k) {
  return table[static_cast<std::size_t>((item - 1) + (k - 1) * n)];
}

void mskmenu_display(int n, std::string_view names, std::vector<int>& table) {
  if (n < 1) return;
  table.assign(static_cast<std::size_t>(n * kItemValues), 0);
  int built = 0;
  for (int i = 1; i <= n; ++i) {
    std::string_view name = names.substr(std::min(names.size(), static_cast<std::size_t>((i - 1) * 6)), 6);
    MaskField f;
    if (mskfind_field(name, f) != 0) {
      mskerror(10, std::string(name) + std::string(6 - name.size(), ' '));
      break;
    }
    value(table, n, i, 1) = f.row;
    value(table, n, i, 2) = f.col;
    value(table, n, i, 3) = f.type;
    built = i;
  }
  // The items of each screen row, left to right (equal columns keep their list order).
  std::array<std::vector<int>, kMaskRows + 1> by_row;
  for (int i = 1; i <= built; ++i) {
    int row = value(table, n, i, 1);
    if (row >= 1 && row <= kMaskRows) by_row[static_cast<std::size_t>(row)].push_back(i);
  }
  std::vector<int> rows;
  for (int row = 1; row <= kMaskRows; ++row) {
    auto& items = by_row[static_cast<std::size_t>(row)];
    if (items.empty()) continue;
    std::stable_sort(items.begin(), items.end(),
                     [&](int a, int b) { return value(table, n, a, 2) < value(table, n, b, 2); });
    rows.push_back(row);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& items = by_row[static_cast<std::size_t>(rows[r])];
    const auto& above = by_row[static_cast<std::size_t>(rows[(r + rows.size() - 1) % rows.size()])];
    const auto& below = by_row[static_cast<std::size_t>(rows[(r + 1) % rows.size()])];
    int c = static_cast<int>(items.size());
    for (int p = 1; p <= c; ++p) {
      int item = items[static_cast<std::size_t>(p - 1)];
      value(table, n, item, kLeft) = items[static_cast<std::size_t>((p - 2 + c) % c)];
      value(table, n, item, kRight) = items[static_cast<std::size_t>(p % c)];
      value(table, n, item, kUp) = above[static_cast<std::size_t>(std::min(p, static_cast<int>(above.size())) - 1)];
      value(table, n, item, kDown) = below[static_cast<std::size_t>(std::min(p, static_cast<int>(below.size())) - 1)];
    }
  }
}

void mskmenu(int n, std::string_view names, const std::vector<int>& table, int width, int attr,
             int& item, int& term) {
  MskState& s = menus_ms();
  if (item < 1 || item > n) item = 1;
  auto row_of = [&](int i) { return msk_item_value(table, n, i, 1); };
  auto col_of = [&](int i) { return msk_item_value(table, n, i, 2); };
  Highlight h = highlight(row_of(item), col_of(item), width, attr);
  for (;;) {
    msksetcurs(row_of(item), col_of(item));
    msk_flush();
    char c = 0;
    int t = 0, kind = 0;
    mskget_key(c, t, kind);
    if (s.keys.repaint) {
      mskrepaint();
      continue;
    }
    if (s.keys.hardcopy) {
      msk_hardcopy(1, kMaskRows, 1, s.width);
      s.hardcopy_mark = true;
      continue;
    }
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
    // The input logs are not part of this build: their keys leave the menu as it is.
    if (s.keys.log_record || s.keys.log_replay) continue;
    if (kind == 0) {
      // A typed character is wiped: the cell gets its stored character back.
      mskput_text(s.cursor_row, s.cursor_col, -1, "");
      continue;
    }
    if (t >= kTermUp && t <= kTermRight) {
      int next = msk_item_value(table, n, item, 4 + t);
      if (next < 1 || next > n) continue;
      unhighlight(h);
      item = next;
      h = highlight(row_of(item), col_of(item), width, attr);
      continue;
    }
    term = t;
    unhighlight(h);
    return;
  }
}

}  // namespace quelm::msk
