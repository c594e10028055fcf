#include "model/materials/mgn_file.h"

#include <array>
#include <cmath>

#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "ui/files/file_select_menus.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

constexpr std::string_view kErrorCount = "Error in File-data, No of approximations";
constexpr std::string_view kErrorEnd = "Error in File-data, no EOF (end of File) ";
constexpr std::string_view kErrorData = "Error in File-data ";
constexpr std::string_view kNotFinite = "Error in File-data, a number is not finite";
constexpr std::string_view kNoInput =
    " No input file, Use editor to make file with name and extension .mgn";

constexpr std::array<std::string_view, 15> kHelpLines{
    "PM-Characteristics: Format of File  xxx.mgn ",
    " Number of functions d,q: n <= 250, >= 2",
    " Angle (1), M_funct d (1), M_funct q (1)",
    " Angle (.), M_funct d (.), M_funct q (.)",
    " Angle (n), M_funct q (n), M_funct q (n) ",
    " Number of functions r: n <= 250, >= 2  !! optional",
    " Radius (1), M_funct r (1)",
    " Radius (.), M_funct r (.)",
    " Radius (n), M_funct r (n) ",
    "Angles in Degrees: 0 ... 0.5 x magnet width ",
    " radius in mm",
    " M_funct in pu (0 .. +-1)",
    " M_funct d: r- or x-Component of M",
    " M_funct q: phi- or y-Component of M",
    " M_funct r: r-,x-, or y- dependency of |M|",
};
constexpr int kHelpFirstRow = 3;
constexpr int kHelpColumn = 5;

std::string count_text(int n, std::string_view tail) {
  return "Number of approximations" + io::fmt_string("(I5)", n) + std::string(tail);
}

void show_help() {
  msk::open_mask("MFBLANK", 0);
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
    write_mess_at(kHelpFirstRow + static_cast<int>(i) + (i >= 9 ? 1 : 0), kHelpColumn, 0,
                  kHelpLines[i]);
  }
}

// Reads n rows of `width` values into the columns; a failure gives its message.
bool read_rows(int unit, int n, std::array<std::vector<float>*, 3> columns, int width,
               std::string& message) {
  for (int i = 0; i < n; ++i) {
    std::array<float, 3> v{};
    int ios = width == 3 ? io::read_list(unit, v[0], v[1], v[2]) : io::read_list(unit, v[0], v[1]);
    if (ios != io::kIostatOk) {
      message = std::string(ios < 0 ? kErrorEnd : kErrorData);
      return false;
    }
    // A magnetisation that is not a number would end as a flux density that is none.
    for (int c = 0; c < width; ++c) {
      if (!std::isfinite(v[static_cast<std::size_t>(c)])) {
        message = std::string(kNotFinite) + " (" + io::file_position_text(unit) + ")";
        return false;
      }
    }
    for (int c = 0; c < width; ++c) columns[static_cast<std::size_t>(c)]->push_back(v[c]);
  }
  return true;
}

int read_tables(int unit, MagnetTables& t, std::string& message) {
  int n_a = 0;
  int ios = io::read_list(unit, n_a);
  if (ios != io::kIostatOk) {
    message = std::string(ios < 0 ? kErrorEnd : kErrorCount);
    return 1;
  }
  if (n_a > kMgnMaxPoints) {
    message = count_text(n_a, "exceeds limits");
    return 1;
  }
  if (n_a < 2) {
    message = count_text(n_a, "<2, too small");
    return 1;
  }
  if (!read_rows(unit, n_a, {&t.abscissa, &t.d_funct, &t.q_funct}, 3, message)) return 1;

  // The magnitude function is optional: nothing more to read ends the file quietly.
  int n_r = 0;
  if (io::read_list(unit, n_r) != io::kIostatOk || n_r <= 0) return 0;
  if (n_r > kMgnMaxPoints) {
    message = count_text(n_r, "exceeds limits");
    return 1;
  }
  if (!read_rows(unit, n_r, {&t.radius, &t.magnitude, nullptr}, 2, message)) return 1;
  return 0;
}

}  // namespace

int open_list_magn_file(std::string_view name, MagnetTables& tables, std::string& message) {
  tables = MagnetTables{};
  message.clear();
  std::string path(trimmed(name));
  if (path.empty()) {
    // A user at the screen may choose a file; a script or a quiet run has no one to ask.
    int open_mode = 1, cancel = 1;
    const bool attended = msk::msk_answered() && !script_running();
    if (attended) ui::file_select_menu1(path, "mgn", "mgn", 3, 2, open_mode, 0, cancel);
    if (cancel != 0 || trimmed(path).empty()) {
      if (attended) show_help();
      message = std::string(kNoInput);
      write_mess(message);
      return cancel != 0 ? cancel : 1;
    }
  }
  int unit = -1;
  if (path.size() >= 2) io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) {
    message = " File not found: " + path;
    write_mess(message);
    return 1;
  }
  int status = read_tables(unit, tables, message);
  std::string closed = path;
  io::file_close(unit, closed, 1, 1);
  if (status != 0) {
    tables = MagnetTables{};
    write_mess(message);
  }
  return status;
}

}  // namespace quelm::model
