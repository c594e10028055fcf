/*
 * Paints masks on the terminal and keeps the stack of windows laid over them. Output goes through
 * msk_out into a buffer in the shared MskState and reaches the terminal on msk_flush, so a
 * painting sequence normally ends with a flush. The state holds the mask layer and the value
 * layer, from which cells are painted, and the cursor position last set. An overlay first saves
 * the cells it covers to the PATCH file, which mskinit opens; mskpatch reads them back from the
 * top of the stack. The overlay depth in the state must agree with the number of saved windows in
 * use in that file.
 */
#include "msk/mask_screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "cmsk/mask_reader.h"
#include "io/units/unit_table.h"
#include "msk/input_log.h"
#include "msk/mask_fields.h"
#include "msk/mask_library.h"
#include "msk/message_line.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

// A run of blank cells longer than this is jumped over with one cursor move.
constexpr int kBlankRun = 8;

MskState& screens_ms() { return *state().msk.masks; }

// Without a blank, find returns npos and substr takes the whole name; a leading blank gives an
// empty name.
std::string name_to_blank(std::string_view name) {
  auto blank = name.find(' ');
  return std::string(name.substr(0, blank));
}

// Builds a control sequence with one number: csi_num(5, 'C') gives ESC [5C, five columns forward.
std::string csi_num(int n, char final_char) { return "\x1b[" + std::to_string(n) + final_char; }

// Normal attributes and the ASCII set on the terminal; flushes with the attribute reset when
// `flush_reset` is set.
void normal_attributes(bool flush_reset) {
  // The character set is not part of the video attributes, so ESC [0m would leave line graphics
  // on; it needs its own sequence and flag.
  TerminalAttrState& t = screens_ms().terminal_attr;
  if (t.graphics) {
    msk_out("\x1b(B");
    t.graphics = false;
  }
  if (t.reverse || t.bold || t.blink) {
    msk_out("\x1b[0m");
    t.reverse = t.bold = t.blink = false;
    // Flushes only if an attribute was really reset. If just the graphics set was on, its sequence
    // stays in the buffer until a later flush.
    if (flush_reset) msk_flush();
  }
}

// Layer 0 is the mask layer, any other number the value layer. The cell is painted where the
// terminal cursor stands, so callers set the cursor first and then paint from left to right.
void paint_cell(int row, int col, int layer) {
  MskState& s = screens_ms();
  mskset_attr_at(row, col, layer);
  const Layer& l = layer == 0 ? s.mask_layer : s.value_layer;
  msk_out(std::string_view(&l.text[row][col], 1));
}

// Paints a cell from the value layer where it shows, else from the mask layer.
void paint_cell_value_first(int row, int col) {
  // Where both layers show something the value wins here, while mskrepaint looks at the mask layer
  // first.
  paint_cell(row, col, msk_cell_visible(screens_ms().value_layer, row, col) ? 1 : 0);
}

// Sends the line width only when it changes. It leaves the cursor in column 1, so callers must set
// the cursor again before they paint.
void width_transition(int row, bool was_double, bool now_double) {
  if (was_double && !now_double) {
    msksetcurs(row, 1);
    msk_out("\x1b#5");
  } else if (!was_double && now_double) {
    msksetcurs(row, 1);
    msk_out("\x1b#6");
  }
}

// --- the saved windows of the PATCH file ----------------------------------------------------

struct SavedWindow {
  // Both bounds are inclusive: rows 9 to 15 are seven rows.
  int row1 = 0, row2 = 0, col1 = 0, col2 = 0;
  // Cells row after row without separators, as in value_attr.
  std::string mask_text, mask_attr;
  std::vector<std::string> value_rows;
  std::string value_attr;
  // Index 0 stands for row1, not for screen row 0.
  std::vector<bool> double_width;
  // The mask and window number that were current before the overlay was laid, which become current
  // again on a restore.
  std::string name;
  int window = 0;
};

// Clears the writer after the record is handed over, so that push_window can fill the same writer
// for the next one.
void write_record(io::RecordWriter& w) {
  state().io.units->write_record(screens_ms().patch_unit, w.bytes());
  w.clear();
}

// Writes one window at the present position of the PATCH file, as 6 records plus one per row for
// the value texts. Rows 21 to 22 over columns 1 to 80 give 8 records, with 160 cells in each of
// the mask text, mask attribute and value attribute records. read_window expects exactly this
// order.
void push_window(int row1, int row2, int col1, int col2) {
  MskState& s = screens_ms();
  io::RecordWriter w;
  w.i4(row1).i4(row2).i4(col1).i4(col2);
  write_record(w);
  std::string text, attr, vattr;
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      text += s.mask_layer.text[row][col];
      attr += static_cast<char>(s.mask_layer.attr[row][col]);
      vattr += static_cast<char>(s.value_layer.attr[row][col]);
    }
  }
  w.text(text, text.size());
  write_record(w);
  w.text(attr, attr.size());
  write_record(w);
  for (int row = row1; row <= row2; ++row) {
    std::string vrow(&s.value_layer.text[row][col1], static_cast<std::size_t>(col2 - col1 + 1));
    w.text(vrow, vrow.size());
    write_record(w);
  }
  w.text(vattr, vattr.size());
  write_record(w);
  for (int row = row1; row <= row2; ++row) w.l4(s.mask_layer.double_width[row]);
  write_record(w);
  std::string name = name_to_blank(s.mask_name);
  w.i4(static_cast<std::int32_t>(name.size())).text(name, name.size()).i4(s.window);
  write_record(w);
}

// Counterpart of push_window: the bounds come first because they give the lengths of the records
// after them. On false the file may stand in the middle of a window.
bool read_window(SavedWindow& sw) {
  io::UnitTable& units = *state().io.units;
  int unit = screens_ms().patch_unit;
  std::vector<std::byte> rec;
  if (units.read_record(unit, rec) != 0) return false;
  io::RecordReader r1(rec);
  sw.row1 = r1.i4();
  sw.row2 = r1.i4();
  sw.col1 = r1.i4();
  sw.col2 = r1.i4();
  int rows = sw.row2 - sw.row1 + 1, cols = sw.col2 - sw.col1 + 1;
  if (rows < 1 || cols < 1) return false;
  std::size_t cells = static_cast<std::size_t>(rows * cols);
  auto read_text = [&](std::size_t n, std::string& out) {
    if (units.read_record(unit, rec) != 0) return false;
    io::RecordReader r(rec);
    out = r.text(n);
    return r.iostat() == 0;
  };
  if (!read_text(cells, sw.mask_text) || !read_text(cells, sw.mask_attr)) return false;
  sw.value_rows.assign(static_cast<std::size_t>(rows), std::string());
  for (auto& vr : sw.value_rows)
    if (!read_text(static_cast<std::size_t>(cols), vr)) return false;
  if (!read_text(cells, sw.value_attr)) return false;
  if (units.read_record(unit, rec) != 0) return false;
  io::RecordReader rd(rec);
  sw.double_width.assign(static_cast<std::size_t>(rows), false);
  for (int i = 0; i < rows; ++i) sw.double_width[static_cast<std::size_t>(i)] = rd.l4();
  if (units.read_record(unit, rec) != 0) return false;
  io::RecordReader rn(rec);
  int q = rn.i4();
  // A negative stored length is read as an empty name instead of turning into a huge size.
  sw.name = rn.text(static_cast<std::size_t>(std::max(q, 0)));
  sw.window = rn.i4();
  return rn.iostat() == 0;
}

// Rewinds the PATCH file and reads past `count` saved windows; the last one read, if any,
// goes to `last`.
bool skip_windows(int count, SavedWindow* last) {
  // With count 0 this only rewinds, and `last` stays untouched.
  state().io.units->rewind(screens_ms().patch_unit);
  SavedWindow sw;
  for (int i = 0; i < count; ++i) {
    if (!read_window(sw)) return false;
  }
  if (last && count > 0) *last = sw;
  return true;
}

}  // namespace

// Splits long input into pieces of at most kOutBufferSize - 1 bytes and flushes before a piece
// that would not fit, so the buffer never grows beyond that size.
void msk_out(std::string_view bytes) {
  MskState& s = screens_ms();
  while (!bytes.empty()) {
    std::size_t room = static_cast<std::size_t>(kOutBufferSize - 1);
    std::size_t n = std::min(bytes.size(), room);
    if (s.out.size() + n > room) msk_flush();
    s.out.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
  }
}

void msk_flush() {
  MskState& s = screens_ms();
  if (s.out.empty()) return;
  std::string bytes;
  // The buffer is emptied before the bytes are sent, so output added during the send starts a new
  // buffer and is not sent twice.
  bytes.swap(s.out);
  if (s.out_copy) s.out_copy->append(bytes);
  msk_put_bytes(static_cast<int>(bytes.size()), bytes);
}

void msksetcurs(int row, int col) {
  MskState& s = screens_ms();
  // Positions are clamped, not refused. The state keeps the clamped values, which mskput_text
  // reads back. The column limit is the current s.width, which msknextm_over narrows for a while.
  row = std::clamp(row, 1, kScreenRows);
  col = std::clamp(col, 1, s.width);
  msk_out("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H");
  s.cursor_row = row;
  s.cursor_col = col;
}

void mskcurfw(int n) {
  MskState& s = screens_ms();
  // The target column may equal the width: at column 70 of 80, n = 10 is accepted and n = 11 is
  // reported without moving the cursor.
  if (n > 0 && s.width >= n + s.cursor_col) {
    msk_out(csi_num(n, 'C'));
    s.cursor_col += n;
  } else {
    mskerror(32, "MSKCURFW: Cursor position out of range.");
  }
}

void mskcursor_field(std::string_view name) {
  // mskfind_field returns 0 when the field is found; for an unknown name the cursor goes to the
  // top left corner.
  MaskField f;
  if (mskfind_field(name, f) == 0) msksetcurs(f.row, f.col);
  else msksetcurs(1, 1);
  msk_flush();
}

void msknextm(std::string_view name) {
  MskState& s = screens_ms();
  // A full mask ends all overlays: rewinding with depth 0 gives up the saved windows, and the next
  // push writes from the start of the file.
  state().io.units->rewind(s.patch_unit);
  s.overlay_depth = 0;
  s.prev_name.clear();
  s.prev_window = 0;
  s.mask_level = 1;
  msk_empty_field_caches();
  std::string n = name_to_blank(name);
  s.mask_name = n;
  s.window = 0;
  s.field_start[1] = 1;
  s.field_start[2] = 1;
  int error = 0;
  s.mask_layer.clear();
  cmsk::mskreadfile(n + ".MAS ", s.width, s.mask_layer, s.fields, s.field_start[2], error);
  if (error != 0) msk_fatal("MSKNEXTM: read error on " + n + ".MAS");
  mskclear_area(1, kScreenRows, 1, kLayerCols);
  mskrepaint();
  if (s.log_writing) mskput_text(24, 78, kMaskReverse, "LOG");
  else if (s.log_replaying) mskput_text(24, 78, kMaskBlink, "LOG");
}

void msknextm_over(std::string_view name, int window, int row1, int row2, int col1, int col2) {
  MskState& s = screens_ms();
  std::string n = name_to_blank(name);
  if (s.log_replaying) mskread_mask(n);
  else if (s.log_writing) mskwrite_mask(n, row1, row2, col1, col2);
  int saved_width = s.width;
  int overlay_width = s.width;
  // Only a mask of another name opens a new field level; laying the current mask over itself keeps
  // its level. mskpatch makes the matching decision when it steps back.
  if (blank_pad(n, kNameLength) != blank_pad(s.mask_name, kNameLength)) {
    int error = 0;
    if (s.mask_level + 1 >= kFieldStarts) {
      error = 1;  // no level left in the field table
    } else {
      s.mask_level += 1;
      msk_empty_field_caches();
      std::size_t level = static_cast<std::size_t>(s.mask_level);
      // The new level begins where the level below ends, so the fields of the covered masks stay
      // in the table.
      s.field_start[level + 1] = s.field_start[level];
      cmsk::mskreadfile(n + ".MAS ", overlay_width, s.overlay, s.fields, s.field_start[level + 1], error);
    }
    if (error != 0) msk_fatal("MSKNEXTM_OVER: read error on " + n + ".MAS");
  } else if (s.mask_level > 1) {
    mskrestore(n, overlay_width, s.overlay);
  }
  // The narrower of the two masks limits the window and the cursor while painting. Each way out
  // that returns puts saved_width back.
  s.width = std::min(overlay_width, saved_width);
  if (row1 > row2 || col1 > col2) {
    s.width = saved_width;
    mskerror(32, "MSKNEXTM_OVER: illegal window boundaries.");
    return;
  }
  if (row1 < 1 || row2 > kMaskRows || col1 < 1 || col2 > s.width) {
    s.width = saved_width;
    mskerror(32, "MSKNEXTM_OVER: window out of range.");
    return;
  }
  // Must come before the layers, the name and the window number are overwritten, since it saves
  // them from the state.
  push_window(row1, row2, col1, col2);
  s.overlay_depth += 1;
  s.prev_name = s.mask_name;
  s.prev_window = s.window;
  s.mask_name = n;
  s.window = window;
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      s.mask_layer.text[row][col] = s.overlay.text[row][col];
      s.mask_layer.attr[row][col] = s.overlay.attr[row][col];
    }
  }
  normal_attributes(true);
  for (int row = row1; row <= row2; ++row) {
    // The comparison needs the old flag, so the assignment follows it. Double width applies to a
    // whole terminal row, so cells left and right of the window change too; therefore the window
    // saves the flag per row.
    width_transition(row, s.mask_layer.double_width[row], s.overlay.double_width[row]);
    s.mask_layer.double_width[row] = s.overlay.double_width[row];
    msksetcurs(row, col1);
    for (int col = col1; col <= col2; ++col) paint_cell(row, col, 0);
  }
  normal_attributes(true);
  s.width = saved_width;
  mskclear_area(row1, row2, col1, col2);
}

void mskpatch(int restore) {
  MskState& s = screens_ms();
  if (s.overlay_depth < 1) return;
  SavedWindow sw;
  // The top window lies last in the file: at depth 3 two windows are skipped and the third is
  // read.
  if (!skip_windows(s.overlay_depth - 1, nullptr) || !read_window(sw))
    msk_fatal("MSKPATCH: cannot read PATCH-File");
  // With any other value the saved window is dropped from the stack, while the screen, the current
  // name and the field level stay as they are.
  if (restore == 1) {
    int cols = sw.col2 - sw.col1 + 1;
    for (int row = sw.row1; row <= sw.row2; ++row) {
      for (int col = sw.col1; col <= sw.col2; ++col) {
        // For a window of columns 41 to 61 starting at row 9, row 10 and column 43 give 1 * 21 + 2
        // = 23.
        std::size_t i = static_cast<std::size_t>((row - sw.row1) * cols + (col - sw.col1));
        s.mask_layer.text[row][col] = sw.mask_text[i];
        s.mask_layer.attr[row][col] = static_cast<std::uint8_t>(sw.mask_attr[i]);
        s.value_layer.text[row][col] = sw.value_rows[static_cast<std::size_t>(row - sw.row1)][static_cast<std::size_t>(col - sw.col1)];
        s.value_layer.attr[row][col] = static_cast<std::uint8_t>(sw.value_attr[i]);
      }
    }
    normal_attributes(false);
    for (int row = sw.row1; row <= sw.row2; ++row) {
      bool saved_double = sw.double_width[static_cast<std::size_t>(row - sw.row1)];
      width_transition(row, s.mask_layer.double_width[row], saved_double);
      s.mask_layer.double_width[row] = saved_double;
      msksetcurs(row, sw.col1);
      for (int col = sw.col1; col <= sw.col2; ++col) paint_cell_value_first(row, col);
    }
    normal_attributes(false);
    msk_flush();
    // A differing name means that the overlay had opened its own field level, which is now given
    // back.
    if (sw.name != name_to_blank(s.mask_name)) {
      s.mask_level -= 1;
      msk_empty_field_caches();
    }
    s.mask_name = sw.name;
    s.window = sw.window;
  }
  s.overlay_depth -= 1;
  SavedWindow below;
  // Needed even at depth 0: it leaves the file just behind the windows still in use, where the
  // next push_window must write. The last window read also names the mask below the overlay that
  // is now on top.
  if (!skip_windows(s.overlay_depth, &below)) msk_fatal("MSKPATCH: cannot read PATCH-File");
  if (s.overlay_depth > 0) {
    s.prev_name = below.name;
    s.prev_window = below.window;
  } else {
    s.prev_name = sw.name;
    s.prev_window = sw.window;
  }
}

void mskrestore(std::string_view name, int& width, Layer& layer) {
  std::string n = name_to_blank(name);
  int entry = cmsk::find_builtin_entry(cmsk::builtin_masks(), n + ".MAS");
  // Starts as an error, so a name without a built-in entry is reported as well; width and layer
  // then keep what they held.
  int error = 1;
  if (entry >= 0) {
    // The entry number is set only around the read and goes back to -1 whether or not the read
    // succeeds.
    screens_ms().iomask_entry = entry;
    cmsk::mskread_screen(width, layer, error);
    screens_ms().iomask_entry = -1;
  }
  if (error != 0) mskerror(32, "MSKRESTORE: cannot read " + n + ".MAS");
}

void mskrepaint() {
  MskState& s = screens_ms();
  int cursor_row = s.cursor_row, cursor_col = s.cursor_col;
  // Turns automatic wrapping off and clears the screen, so blank cells at the end of a row need no
  // output.
  msk_out("\x1b[?7l\x1b[2J");
  normal_attributes(false);
  msk_keypad(s.keypad_application ? 1 : 0);
  for (int row = 1; row <= kMaskRows; ++row) {
    msksetcurs(row, 1);
    bool dw = s.mask_layer.double_width[row];
    msk_out(dw ? "\x1b#6" : "\x1b#5");
    // A double-width row holds half as many characters: 40 on a mask 80 wide.
    int n = dw ? s.width / 2 : s.width;
    auto visible_in = [&](int col) -> int {
      if (msk_cell_visible(s.mask_layer, row, col)) return 0;
      if (msk_cell_visible(s.value_layer, row, col)) return 1;
      return -1;
    };
    while (n > 0 && visible_in(n) < 0) --n;
    int j = 1;
    while (j <= n) {
      int layer = visible_in(j);
      if (layer >= 0) {
        paint_cell(row, j, layer);
        ++j;
        continue;
      }
      int k = j + 1;
      while (visible_in(k) < 0) ++k;  // a visible cell exists: trailing ones were dropped
      int layer_k = visible_in(k);
      // With j = 5 and k = 15 the run is 10 cells long, so the cursor jumps 10 columns and cell 15
      // is painted at once. A run of 8 or fewer is painted cell by cell, from the layer of the
      // visible cell that follows.
      if (k - j > kBlankRun) {
        mskcurfw(k - j);
        paint_cell(row, k, layer_k);
        j = k + 1;
      } else {
        paint_cell(row, j, layer_k);
        ++j;
      }
    }
  }
  msksetcurs(cursor_row, cursor_col);
  normal_attributes(false);
  msk_flush();
}

void mskput_text(int row, int col, int attr, std::string_view text) {
  MskState& s = screens_ms();
  int cursor_row = s.cursor_row, cursor_col = s.cursor_col;
  msksetcurs(row, col);
  // Takes the clamped position, so that the writes to put_layer start inside the screen.
  row = s.cursor_row;
  col = s.cursor_col;
  if (attr >= 0) {
    mskset_attr(attr);
    msk_out(text);
    // Three characters from column 78 end at column 80; what lies beyond the width is not recorded
    // in put_layer.
    int last = std::min(s.width, col + static_cast<int>(text.size()) - 1);
    for (int c = col; c <= last; ++c) s.put_layer.text[row][c] = text[static_cast<std::size_t>(c - col)];
  } else if (row > kMaskRows) {
    mskset_attr(0);
    msk_out(std::string(static_cast<std::size_t>(-attr), ' '));
    int last = std::min(s.width, col - attr - 1);
    for (int c = col; c <= last; ++c) s.put_layer.text[row][c] = ' ';
  } else {
    // Clearing inside the mask repaints the cells the text had covered: attr -5 at column 10
    // restores columns 10 to 14.
    int last = std::min(col - attr - 1, kLayerCols);
    for (int c = col; c <= last; ++c) {
      paint_cell_value_first(row, c);
      s.put_layer.text[row][c] = ' ';
    }
  }
  // The cursor returns to where it stood, so a text written elsewhere does not move the input
  // position.
  msksetcurs(cursor_row, cursor_col);
  msk_flush();
}

}  // namespace quelm::msk
