/*
 * Turns the layers of the screen model into lines, markers and two text copies, and writes them as
 * plot-command records or hands them to another device. A device routine first asks for a free
 * file name, then runs the walk, which reports lines through callbacks as it finds them and fills
 * the text copies for the passes that follow. The number in the file name comes from a counter in
 * the mask state, shared by both kinds of file. The device is installed as a callback, so the
 * routines here keep one signature.
 */
#include "msk/screen_hardcopy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/unit_table.h"
#include "msk/mask_fields.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr int kPostScriptNumbers = 9;
constexpr int kDumpNumbers = 999;
constexpr std::size_t kFileNameLength = 80;

MskState& hc_ms() { return *state().msk.masks; }

// The arms of a line-graphics letter.
struct Arms {
  bool west, east, north, south;
};

// The letter 'l', an upper left corner, reaches east and south. A letter not listed has no arms,
// so it ends the line before it.
Arms arms_of(char ch) {
  switch (ch) {
    case 'j': return {true, false, true, false};
    case 'k': return {true, false, false, true};
    case 'l': return {false, true, false, true};
    case 'm': return {false, true, true, false};
    case 'n': return {true, true, true, true};
    case 'q': return {true, true, false, false};
    case 't': return {false, true, true, true};
    case 'u': return {true, false, true, true};
    case 'v': return {true, true, true, false};
    case 'w': return {true, true, false, true};
    case 'x': return {false, false, true, true};
    default: return {false, false, false, false};
  }
}

// The line being drawn by a pass: where it ends, whether it goes on into the next cell.
struct OpenLine {
  HardcopyLines& out;
  bool open = false;
  // False for a line that stops in the middle of a cell: it is still open, but the next cell must
  // start a new one.
  bool continues = false;
  double x = 0, y = 0;
  int row = 0;

  void close() {
    if (open) out.close(x, y, row);
    open = false;
    continues = false;
  }
  // Needs an end_at before the next close, which draws to the end stored last.
  void start(double sx, double sy, int srow) {
    close();
    out.open(sx, sy, srow);
    open = true;
  }
  void end_at(double ex, double ey, int erow, bool goes_on) {
    x = ex;
    y = ey;
    row = erow;
    continues = goes_on;
  }
};

// An error during the look-up counts as a free name; the open that follows then decides.
bool file_exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec);
}

}  // namespace

void msk_hardcopy_walk(int row1, int row2, int col1, int col2, HardcopyLines& lines,
                       HardcopyTexts& texts) {
  const MskState& s = hc_ms();
  for (int r = 1; r <= kScreenRows; ++r) {
    // Index 0 is copied along so that index and column agree.
    texts.value[r].assign(&s.value_layer.text[r][0], kLayerCols + 1);
    texts.mask[r].assign(kLayerCols + 1, ' ');
  }
  // Pass 1: rows, horizontal lines, markers and the merge of the layers.
  OpenLine line{lines};
  for (int r = row1; r <= row2; ++r) {
    const double centre = 24.5 - r;
    for (int c = col1; c <= col2; ++c) {
      const bool value_graphics = (s.value_layer.attr[r][c] & kMaskGraphics) != 0;
      const bool mask_graphics = (s.mask_layer.attr[r][c] & kMaskGraphics) != 0;
      const char put = s.put_layer.text[r][c];
      // The marker is taken out of the value copy, or the text pass would print its '~' as well.
      if (value_graphics && texts.value[r][c] == '~') {
        texts.value[r][c] = ' ';
        line.close();
        lines.marker(c - 0.5, centre, r);
      } else if (mask_graphics && put == ' ') {
        const Arms a = arms_of(s.mask_layer.text[r][c]);
        if (a.west) {
          // Cells that join share one line: "lqk" in columns 3 to 5 starts at 2.5, goes on through
          // 3 and 4 and ends at 4.5, drawn when the next cell or the row's end closes it.
          if (!(line.open && line.continues)) line.start(c - 1, centre, r);
          if (a.east) line.end_at(c, centre, r, true);
          else line.end_at(c - 0.5, centre, r, false);
        } else if (a.east) {
          line.start(c - 0.5, centre, r);
          line.end_at(c, centre, r, true);
        } else {
          line.close();
        }
      } else {
        const char g = s.mask_layer.text[r][c];
        // Put text comes first, then mask text, then the field value. Mask 'A' under put 'A' stays
        // mask text; under put 'B' only the 'B' is shown, in the value copy; with no put text the
        // 'A' removes any value there. Where both are blank the value stays.
        if (g != ' ' && g == put) {
          texts.mask[r][c] = g;
          texts.value[r][c] = ' ';
        } else if (put != ' ') {
          texts.value[r][c] = put;
        } else if (g != ' ') {
          texts.mask[r][c] = g;
          texts.value[r][c] = ' ';
        }
        line.close();
      }
    }
    line.close();
  }
  // Pass 2: columns, vertical lines; the put-text layer does not break them.
  for (int c = col1; c <= col2; ++c) {
    for (int r = row1; r <= row2; ++r) {
      if ((s.mask_layer.attr[r][c] & kMaskGraphics) == 0) {
        line.close();
        continue;
      }
      const Arms a = arms_of(s.mask_layer.text[r][c]);
      if (a.north) {
        // Row r runs from 25 - r down to 24 - r, so 'l', 'x', 'm' in rows 2 to 4 make one line
        // from 22.5 to 20.5.
        if (!(line.open && line.continues)) line.start(c - 0.5, 25.0 - r, r);
        if (a.south) line.end_at(c - 0.5, 24.0 - r, r, true);
        else line.end_at(c - 0.5, 24.5 - r, r, false);
      } else if (a.south) {
        line.start(c - 0.5, 24.5 - r, r);
        line.end_at(c - 0.5, 24.0 - r, r, true);
      } else {
        line.close();
      }
    }
    line.close();
  }
}

bool msk_hardcopy_file(std::string_view suffix, bool postscript, std::string& file) {
  MskState& s = hc_ms();
  std::string mask, dir, part;
  int window = 0;
  mskget_name(mask, window);
  msk_split_path(mask, dir, part);
  std::string stem;
  if (s.hardcopy_stem_set) {
    std::string_view st = s.hardcopy_stem;
    stem = std::string(st.substr(0, st.find(' '))) + "_";
  }
  // A name in use takes the next number; after a full round every name is taken.
  const int numbers = postscript ? kPostScriptNumbers : kDumpNumbers;
  for (int tries = 0; tries < numbers; ++tries) {
    // The count goes on from the last hardcopy of either kind. For PostScript 9 is followed by 1,
    // and a count of 12 left by dumps gives 12 % 9 + 1 = 4. The loop thus tries each number once.
    s.hardcopy_count = postscript ? s.hardcopy_count % kPostScriptNumbers + 1 : s.hardcopy_count + 1;
    if (!postscript && s.hardcopy_count > kDumpNumbers) s.hardcopy_count = 1;
    file = (stem + part + std::string(suffix) + std::to_string(s.hardcopy_count)).substr(0, kFileNameLength);
    if (!file_exists(file)) return true;
  }
  mskerror(32, "cannot open " + file);
  return false;
}

// The cursor goes to row 23 first, because the escape sequence erases the line it stands on. The
// flush comes last to send it all out.
void msk_hardcopy_done() {
  msksetcurs(23, 1);
  mskset_attr(0);
  msk_out("\x1b[2K");
  msk_out("\x07\x07");
  msk_flush();
}

void mskhc_dmp(int row1, int row2, int col1, int col2) {
  MskState& s = hc_ms();
  std::string file;
  if (!msk_hardcopy_file(".MSKDMP-", false, file)) return;
  io::UnitTable& units = *state().io.units;
  io::OpenSpec spec;
  spec.file = file;
  spec.status = io::FileStatus::New;
  spec.form = io::FileForm::Unformatted;
  if (units.open(s.hardcopy_unit, spec) != 0) {
    mskerror(32, "cannot open " + file);
    return;
  }
  const int unit = s.hardcopy_unit;
  auto fail = [&](std::string_view text) {
    units.close(unit);
    mskerror(32, text);
  };
  // Unlike mskhc_pst, a bad window is refused, not adjusted. The unit is already open here, so
  // fail closes it before the message.
  if (row1 < 1 || row1 > kMaskRows || row2 < 1 || row2 > kMaskRows || col1 < 1 || col1 > s.width ||
      col2 < 1 || col2 > s.width)
    return fail("MSKHC_DMP: window out of range.");
  if (row1 > row2 || col1 > col2) return fail("MSKHC_DMP: illegal window boundaries.");

  io::RecordWriter w;
  auto record = [&] {
    units.write_record(unit, w.bytes());
    w.clear();
  };
  // A command: its code in one record, its operands (when it has any) in the next.
  auto code = [&](std::string_view c) {
    w.text(c, 2);
    record();
  };
  auto reals = [&](std::initializer_list<float> xs) {
    for (float x : xs) w.r4(x);
    record();
  };
  auto ints = [&](std::initializer_list<std::int32_t> xs) {
    for (std::int32_t x : xs) w.i4(x);
    record();
  };
  code("NF");
  code("WD");
  reals({0.0f, static_cast<float>(s.width), 0.0f, 27.0f});
  code("VP");
  reals({-0.9f, 0.9f, -0.5f, 0.8f});
  code("CL");
  ints({3});
  code("MS");
  ints({1});

  struct Records : HardcopyLines {
    // A local struct cannot use the function's variables, so the record lambdas reach it through
    // this member, which must be set before the walk calls it.
    std::function<void(std::string_view, double, double)> put;
    void marker(double x, double y, int) override { put("MK", x, y); }
    void open(double x, double y, int) override { put("MV", x, y); }
    void close(double x, double y, int) override { put("DR", x, y); }
  } lines;
  lines.put = [&](std::string_view c, double x, double y) {
    code(c);
    reals({static_cast<float>(x), static_cast<float>(y)});
  };
  HardcopyTexts texts;
  msk_hardcopy_walk(row1, row2, col1, col2, lines, texts);

  for (int pass = 3; pass <= 4; ++pass) {
    code("CL");
    ints({pass == 3 ? 3 : 6});
    for (int r = row1; r <= row2; ++r) {
      const bool dw = s.mask_layer.double_width[r];
      code("FT");
      ints({(pass == 3 ? 1 : 2) + (dw ? 6 : 0)});
      code("CB");
      reals({dw ? 2.0f : 1.0f, 0.9f});
      code("JU");
      ints({1, 1});
      const std::string& row = pass == 3 ? texts.mask[r] : texts.value[r];
      const int last = std::min(col2, dw ? s.width / 2 : s.width);
      for (int c = 1; c <= last;) {
        if (row[static_cast<std::size_t>(c)] == ' ') {
          ++c;
          continue;
        }
        int e = c;
        while (e + 1 <= last && row[static_cast<std::size_t>(e + 1)] != ' ') ++e;
        // A run that ends before the last column takes the blank after it along: "Name" in columns
        // 1 to 4 of 80 is written with n = 5. At the last column there is none to take.
        const int n = e < last ? e - c + 2 : e - c + 1;
        code("TX");
        // The text starts at the cell's left edge, doubled in a double-width row: column 5 gives
        // 4, or 8.
        w.r4(static_cast<float>(dw ? 2 * (c - 1) : c - 1)).r4(static_cast<float>(24 - r)).i4(n);
        w.text(std::string_view(row).substr(static_cast<std::size_t>(c), static_cast<std::size_t>(n)),
               static_cast<std::size_t>(n));
        record();
        c = e + 1;
      }
    }
  }
  units.close(unit);
  msk_hardcopy_done();
}

void mskhc_img(int, int, int, int) { mskerror(32, "MSKHC_IMG: feature is not supported anymore."); }

void mskhc_facit(int, int, int, int) {
  mskerror(32, "MSKHC_FACIT: feature is not supported anymore.");
}

// An unset variable leaves the value empty, and that, "MSK_PS" and unknown names all end in the
// PostScript branch. Upper and lower case must match.
void mskhc_select_device() {
  std::string value;
  msk_getenv("MSK_COPY_DEV", value, 80);
  const std::string device(trimmed(value));
  if (device == "MSK_FACIT") msk_set_hardcopy(mskhc_facit);
  else if (device == "MSK_IMG") msk_set_hardcopy(mskhc_img);
  else if (device == "MSK_DMP") msk_set_hardcopy(mskhc_dmp);
  else msk_set_hardcopy(mskhc_pst);
}

// The stem is padded to a fixed length, and msk_hardcopy_file uses it up to its first blank: "plot
// a" gives names that start with "plot_". An empty name still counts as set and leaves just the
// "_".
void msk_set_hcname(std::string_view name) {
  MskState& s = hc_ms();
  s.hardcopy_stem = blank_pad(name.substr(0, std::min<std::size_t>(name.size(), kFileNameLength)), kFileNameLength);
  s.hardcopy_stem_set = true;
}

}  // namespace quelm::msk
