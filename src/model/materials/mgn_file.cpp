#include "model/materials/mgn_file.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_questions.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/number_field.h"
#include "io/units/unit_table.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

constexpr std::string_view kErrorEnd = "Error in File-data, no EOF (end of File) ";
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

// The largest abscissa of a table: an angle in degrees or a distance in mm within the
// model's extent.
constexpr double kMaxAbscissa = 100000.0;

// The file line by line: each line split into its values (blanks, tabs and commas separate
// them), blank lines passed over. Every refusal names the line.
class MgnLines {
 public:
  explicit MgnLines(int unit) : unit_(unit) {}
  // The values of the next line that is not blank; false at the end of the file.
  bool next(std::vector<std::string>& values) {
    std::string line;
    for (;;) {
      values.clear();
      if (state().io.units->read_line(unit_, line) != io::kIostatOk) return false;
      std::string value;
      for (const char c : line) {
        if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
          if (!value.empty()) values.push_back(std::move(value));
          value.clear();
        } else {
          value += c;
        }
      }
      if (!value.empty()) values.push_back(std::move(value));
      if (!values.empty()) return true;
    }
  }
  std::string refusal(std::string_view words) const {
    return "Error in File-data, " + std::string(words) + " (" + io::file_position_text(unit_) +
           ")";
  }

 private:
  int unit_;
};

// A count line: one whole number. False with the message otherwise (`what` names the count).
bool read_count(MgnLines& in, const std::vector<std::string>& values, std::string_view what,
                int& n, std::string& message) {
  double v = 0.0;
  const io::NumberField got = io::read_number_field(values[0], v);
  if (got != io::NumberField::kNumber) {
    message = in.refusal(std::string(what) + ": " + io::number_field_fault(got, values[0]));
    return false;
  }
  if (values.size() != 1 || v != std::trunc(v)) {
    message = in.refusal("expected " + std::string(what) + ", one whole number, found " +
                         (values.size() == 1 ? number_text(v) : std::to_string(values.size()) +
                                                                    " values"));
    return false;
  }
  n = std::fabs(v) <= 1e6 ? static_cast<int>(v) : (v > 0 ? kMgnMaxPoints + 1 : -1);
  return true;
}

// Reads n rows of `width` values (an abscissa, then the functions in per unit) into the
// columns; a failure gives its message.
bool read_rows(MgnLines& in, int n, std::array<std::vector<float>*, 3> columns, int width,
               std::string_view layout, std::string& message) {
  static constexpr std::array<std::string_view, 3> kDq{"the abscissa", "M_funct d", "M_funct q"};
  static constexpr std::array<std::string_view, 3> kR{"the abscissa", "M_funct r", ""};
  const auto& names = width == 3 ? kDq : kR;
  std::vector<std::string> values;
  for (int i = 0; i < n; ++i) {
    if (!in.next(values)) {
      message = std::string(kErrorEnd);
      return false;
    }
    std::array<float, 3> v{};
    for (std::size_t c = 0; c < values.size() && c < 3; ++c) {
      const io::NumberField got = io::read_number_field(values[c], v[c]);
      if (got != io::NumberField::kNumber) {
        // A magnetisation that is not a number would end as a flux density that is none.
        message = in.refusal(got == io::NumberField::kNotFinite
                                 ? io::number_field_fault(got, values[c])
                                 : std::string(names[c]) + ": " +
                                       io::number_field_fault(got, values[c]));
        return false;
      }
    }
    if (static_cast<int>(values.size()) != width) {
      message = in.refusal("expected " + std::string(layout) + ", found " +
                           std::to_string(values.size()) +
                           (values.size() == 1 ? " value" : " values"));
      return false;
    }
    if (!(std::fabs(v[0]) <= kMaxAbscissa)) {
      message = in.refusal("the abscissa " + number_text(v[0]) + " lies beyond " +
                           number_text(kMaxAbscissa));
      return false;
    }
    // The functions are interpolated between neighbouring abscissas, which must rise: rows out
    // of order would give another magnetisation without a word.
    const std::vector<float>& abscissas = *columns[0];
    if (!abscissas.empty() && !(v[0] > abscissas.back())) {
      message = in.refusal("the abscissa " + number_text(v[0]) + " does not rise above " +
                           number_text(abscissas.back()) + " of the row before");
      return false;
    }
    // The abscissa of the magnitude function is a radius (or a distance) in mm.
    if (width == 2 && v[0] < 0.0f) {
      message = in.refusal("the radius " + number_text(v[0]) + " mm of M_funct r lies below 0");
      return false;
    }
    for (int c = 1; c < width; ++c) {
      if (!(std::fabs(v[static_cast<std::size_t>(c)]) <= 1.0f)) {
        message = in.refusal(std::string(names[static_cast<std::size_t>(c)]) + " = " +
                             number_text(v[static_cast<std::size_t>(c)]) +
                             " lies outside -1 .. 1 (per unit of the remanence)");
        return false;
      }
    }
    for (int c = 0; c < width; ++c) columns[static_cast<std::size_t>(c)]->push_back(v[c]);
  }
  return true;
}

int read_tables(int unit, MagnetTables& t, std::string& message) {
  MgnLines in(unit);
  std::vector<std::string> values;
  if (!in.next(values)) {
    message = std::string(kErrorEnd);
    return 1;
  }
  int n_a = 0;
  if (!read_count(in, values, "No of approximations", n_a, message)) return 1;
  if (n_a > kMgnMaxPoints) {
    message = count_text(n_a, "exceeds limits");
    return 1;
  }
  if (n_a < 2) {
    message = count_text(n_a, "<2, too small");
    return 1;
  }
  if (!read_rows(in, n_a, {&t.abscissa, &t.d_funct, &t.q_funct}, 3,
                 "3 values (the abscissa, M_funct d and M_funct q)", message))
    return 1;

  // The magnitude function is optional: nothing more ends the file. What stands after the
  // table is its count, and nothing stands after its rows: a doubled or missing line would
  // shift the values.
  if (!in.next(values)) return 0;
  int n_r = 0;
  if (!read_count(in, values, "the number of points of M_funct r", n_r, message)) return 1;
  if (n_r > kMgnMaxPoints) {
    message = count_text(n_r, "exceeds limits");
    return 1;
  }
  if (n_r < 0) {
    message = in.refusal("the number of points of M_funct r is " + std::to_string(n_r));
    return 1;
  }
  if (n_r > 0 &&
      !read_rows(in, n_r, {&t.radius, &t.magnitude, nullptr}, 2,
                 "2 values (the abscissa and M_funct r)", message))
    return 1;
  if (in.next(values)) {
    message = in.refusal("more lines than the counts of the file say");
    return 1;
  }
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
    if (attended) io::file_questions().select_input_file(path, "mgn", "mgn", 3, 2, open_mode, 0,
                                                         cancel);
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
  // A line the unit refused (longer than the bound of every text read) is no end of the file:
  // the reader would tell of a line missing there, or take the optional table as absent.
  if (io::file_line_refused(unit)) {
    message = io::file_read_refusal(unit, "Error in File-data");
    status = 1;
  }
  std::string closed = path;
  io::file_close(unit, closed, 1, 1);
  if (status != 0) {
    tables = MagnetTables{};
    write_mess(message);
  }
  return status;
}

}  // namespace quelm::model
