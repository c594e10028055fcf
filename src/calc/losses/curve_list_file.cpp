#include "calc/losses/curve_list_file.h"

#include <cmath>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/loss_state.h"
#include "model/runs/multi_wdg_tab.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "msk/mask_screens.h"
#include "io/files/file_questions.h"

namespace quelm::calc {

namespace curve_list_file_detail {
namespace {

constexpr int kTextLength = 80;
constexpr int kUnknownShape = -1;

// The point of the next line that is not blank: its first two numbers. A line that holds one
// number gives no point (its y is not taken from the next line): the curve ends there.
int read_point(int unit, float& x, float& y) {
  std::string line;
  int ios = io::kIostatOk;
  do {
    ios = state().io.units->read_line(unit, line);
  } while (ios == io::kIostatOk && line.find_first_not_of(" \t\r") == std::string::npos);
  if (ios != io::kIostatOk) return ios;
  return io::read_string_list(line, x, y);
}

// Reads the file into column `w`; `too_large` is the message of a full table.
int read_curve(const std::string& path, int w, std::string& title, const char* too_large) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  t.shape.code = kUnknownShape;
  title.clear();
  CalcInputFiles& files = loss_state().input_files;
  if (static_cast<int>(files.list_files.size()) >= kMaxListFiles) {
    write_mess(" Too many list files (100) ");
    return 1;
  }
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) {
    write_mess(" File not found: " + path);
    return 1;
  }
  files.list_files.push_back(path);
  std::string first;
  int ios = io::read_fmt(unit, "(A)", io::text_ref(first, kTextLength));
  if (ios == 0) ios = io::read_fmt(unit, "(A)", io::text_ref(title, kTextLength));
  if (ios > 0) {
    // The reader says its refusal itself, with the line the unit refused if it did: the
    // callers add nothing to it.
    write_mess(io::file_read_refusal(unit, "Error in File-data"));
    title.clear();
    io::file_close_keep(unit);
    return 1;
  }
  if (t.tab_x.empty()) t.size_shape_tables();
  // The points are read whole before they replace the column: a point that is no number
  // refuses the file with its line, and the column stays as it was.
  std::vector<float> xs, ys;
  float x = 0.0f, y = 0.0f;
  while (ios == 0 && static_cast<int>(xs.size()) < kMaxShapePoints) {
    if (read_point(unit, x, y) != io::kIostatOk) break;
    if (!std::isfinite(x) || !std::isfinite(y)) {
      write_mess("Error in File-data, a number is not finite (" + io::file_position_text(unit) +
                 ")");
      title.clear();
      io::file_close_keep(unit);
      return 1;
    }
    xs.push_back(x);
    ys.push_back(y);
  }
  // A line the unit refused (longer than the bound of every text read) is no end of the points:
  // the curve would end before it without a word.
  if (io::file_line_refused(unit)) {
    write_mess(io::file_read_refusal(unit, "Error in File-data"));
    title.clear();
    io::file_close_keep(unit);
    return 1;
  }
  io::file_close_keep(unit);
  int count = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    ++count;
    t.tab_x[MultiWdgTab::shape_cell(w, count)] = xs[i];
    t.tab_y[MultiWdgTab::shape_cell(w, count)] = ys[i];
  }
  title = std::string(trimmed(title));
  // A curve that stops just short of a full turn is closed at 360.
  if (count > 0 && count < kMaxShapePoints) {
    const float last_x = t.tab_x[MultiWdgTab::shape_cell(w, count)];
    if (last_x > 359.0f && last_x < 360.0f) {
      const float last_y = t.tab_y[MultiWdgTab::shape_cell(w, count)];
      ++count;
      t.tab_x[MultiWdgTab::shape_cell(w, count)] = 360.0f;
      t.tab_y[MultiWdgTab::shape_cell(w, count)] = last_y;
    }
  }
  t.tab_n[static_cast<std::size_t>(w - 1)] = count;
  t.shape.code = kShapeFromList;
  if (count == kMaxShapePoints) write_mess(too_large);
  return 0;
}

}  // namespace
}  // namespace curve_list_file_detail

int open_list_file(int winding, std::string& title) {
  using namespace curve_list_file_detail;
  title.clear();
  if (winding < 1 || winding > kMaxShapeTables) {
    write_mess("Error in File-data");
    return 1;
  }
  state().calc.multi_wdg->shape.code = kUnknownShape;
  msk::mskput_text(22, 2, 5,
                   io::fmt_string("(A,I3,A)", " Select file xxx.txt with speed data y=F(x) for windung ",
                                  winding, "  "));
  std::string path;
  int open_mode = io::kMenuExistingOnly, status = 0;
  io::file_questions().select_input_file(path, "txt", "txt", io::kKindText, 2, open_mode, 0,
                                         status);
  if (status > 0) write_mess("Error in File-data");
  if (status != 0) return status;
  return read_curve(std::string(trimmed(path)), winding, title, " Move steps too large.");
}

int open_list_file_direct(const std::string& file_name, std::string& title) {
  using namespace curve_list_file_detail;
  return read_curve(std::string(trimmed(file_name)), 1, title, " Problem too large. Reduce mesh");
}

}  // namespace quelm::calc
