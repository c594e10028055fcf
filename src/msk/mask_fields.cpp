/*
 * Finds the fields of the current mask level by name, switches the terminal's attributes and keeps
 * the value layer of the screen model. The two attribute setters share a record of what the
 * terminal has switched on and send sequences according to it, so attributes changed without
 * updating that record would make later output wrong. Storing and clearing values touches only the
 * model and sends nothing to the terminal.
 */
#include "msk/mask_fields.h"

#include <algorithm>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "msk/mask_screens.h"

namespace quelm::msk {

namespace {

// The order has to match the want and have arrays in mskset_attr_at, which use the same index.
constexpr std::string_view kOn[] = {"\x1b[7m", "\x1b[5m", "\x1b[1m"};  // reverse, blink, bold
constexpr std::string_view kNormal = "\x1b[0m";
constexpr std::string_view kGraphicsOn = "\x1b(0";
constexpr std::string_view kGraphicsOff = "\x1b(B";

MskState& fields_ms() { return *state().msk.masks; }

bool in_layer(int row, int col) { return row >= 1 && row <= kScreenRows && col >= 1 && col <= kLayerCols; }

}  // namespace

int mskfind_field(std::string_view name, MaskField& field) {
  MskState& s = fields_ms();
  std::string key = blank_pad(name, 6);
  FieldCache& cache = s.field_cache[0];
  int index = 0;
  // The cache compares the name alone, not the mask level, so it has to be emptied before the same
  // name can be looked up afresh on another level.
  if (cache.name == key) {
    index = cache.index;
  } else {
    // The fields of a level lie together, from its own start up to but not including the start of
    // the next level.
    int first = s.field_start[static_cast<std::size_t>(s.mask_level)];
    int end = s.field_start[static_cast<std::size_t>(s.mask_level) + 1];
    for (int i = first; i < end && i < static_cast<int>(s.fields.size()); ++i) {
      if (s.fields[static_cast<std::size_t>(i)].name == key) {
        index = i;
        break;
      }
    }
    if (index == 0) return 1;
    cache.name = key;
    cache.index = index;
  }
  field = s.fields[static_cast<std::size_t>(index)];
  return 0;
}

void msk_empty_field_caches() {
  for (FieldCache& c : fields_ms().field_cache) c = FieldCache{};
}

void mskset_attr(int attr) {
  TerminalAttrState& t = fields_ms().terminal_attr;
  bool graphics = attr & kMaskGraphics;
  if (graphics && !t.graphics) {
    msk_out(kGraphicsOn);
    t.graphics = true;
  } else if (!graphics && t.graphics) {
    msk_out(kGraphicsOff);
    t.graphics = false;
  }
  // The normal sequence ends reverse, bold and blink together but not the line graphics set, which
  // is why graphics is switched separately above. Attribute 5 (reverse and bold) then sends ESC[7m
  // and ESC[1m in one piece.
  if (t.reverse || t.bold || t.blink) {
    msk_out(kNormal);
    t.reverse = t.bold = t.blink = false;
  }
  if (attr != 0) {
    std::string seq;
    if (attr & kMaskReverse) {
      seq += "\x1b[7m";
      t.reverse = true;
    }
    if (attr & kMaskBold) {
      seq += "\x1b[1m";
      t.bold = true;
    }
    if (attr & kMaskBlink) {
      seq += "\x1b[5m";
      t.blink = true;
    }
    if (!seq.empty()) msk_out(seq);
  }
  msk_flush();
}

void mskset_attr_at(int row, int col, int layer) {
  MskState& s = fields_ms();
  if (!in_layer(row, col)) return;
  int a = (layer == 0 ? s.mask_layer : s.value_layer).attr[row][col];
  TerminalAttrState& t = s.terminal_attr;
  bool want[3] = {(a & kMaskReverse) != 0, (a & kMaskBlink) != 0, (a & kMaskBold) != 0};
  bool* have[3] = {&t.reverse, &t.blink, &t.bold};
  bool drop = false;
  for (int i = 0; i < 3; ++i)
    if (*have[i] && !want[i]) drop = true;
  // A single attribute is not switched off alone: going from reverse and bold to bold sends
  // normal, then bold again. Going from bold to reverse and bold drops nothing and sends only
  // reverse.
  if (drop) {
    msk_out(kNormal);
    t.reverse = t.blink = t.bold = false;
  }
  for (int i = 0; i < 3; ++i) {
    if (want[i] && !*have[i]) {
      msk_out(kOn[i]);
      *have[i] = true;
    }
  }
  bool graphics = (a & kMaskGraphics) != 0;
  if (graphics != t.graphics) {
    msk_out(graphics ? kGraphicsOn : kGraphicsOff);
    t.graphics = graphics;
  }
}

void mskstore_value(int row, int col, int length, int attr, std::string_view text) {
  if (length < 1 || row < 1 || row > kScreenRows) return;
  Layer& v = fields_ms().value_layer;
  std::string padded = blank_pad(text, static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    int c = col + i;
    // Cells outside the layer are skipped without shifting the rest: with col -1 and length 5, the
    // first two characters are lost and the third lands in column 1.
    if (c < 1 || c > kLayerCols) continue;
    v.text[row][c] = padded[static_cast<std::size_t>(i)];
    v.attr[row][c] = static_cast<std::uint8_t>(attr);
  }
}

void mskclear_area(int row1, int row2, int col1, int col2) {
  if (row1 > row2 || col1 > col2) return;
  MskState& s = fields_ms();
  // The rectangle includes its edges and is clipped to the layer, so rows 0 to 3 clear rows 1 to
  // 3. The mask layer keeps its text.
  for (int row = std::max(row1, 1); row <= std::min(row2, kScreenRows); ++row) {
    for (int col = std::max(col1, 1); col <= std::min(col2, kLayerCols); ++col) {
      s.value_layer.text[row][col] = ' ';
      s.value_layer.attr[row][col] = 0;
      s.put_layer.text[row][col] = ' ';
    }
  }
}

bool msk_cell_visible(const Layer& layer, int row, int col) {
  if (!in_layer(row, col)) return false;
  // A reverse blank shows as a block on the screen; a blank that is only bold or blinking does not
  // count.
  return layer.text[row][col] != ' ' || (layer.attr[row][col] & kMaskReverse);
}

}  // namespace quelm::msk
