/*
 * Reads a table of operating points from a text file into parallel vectors, asking for the file
 * when the name passed in is too short. The entry function resets the result, settles the path,
 * opens the unit and hands it to the line reader, which works strictly forward: marker line, count
 * line, then the point lines. Errors at each stage are written as a message and become status 1,
 * which is passed up unchanged.
 */
#include "calc/losses/operating_point_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/cad/data_line_parser.h"
#include "msk/mask_screens.h"
#include "io/files/file_questions.h"

namespace quelm::calc {

namespace operating_point_file_detail {
namespace {

constexpr int kLineLength = 255;
constexpr std::size_t kNtbiShortName = 6;
// The lowest int is a power of two, so float holds it exactly and the rounded count still fits an
// int.
constexpr auto kLowestCount = static_cast<float>(std::numeric_limits<std::int32_t>::min());

// Reads one line; the iostat of the read.
int read_line(int unit, std::string& line) {
  line.clear();
  return io::read_fmt(unit, "(A)", io::text_ref(line, kLineLength));
}

int fail(const std::string& message) {
  write_mess(message);
  return 1;
}

// A value the reading takes that is no number, or not finite, is refused with its place in
// the file: a count or an operating point that is none would be calculated as one.
int refuse_value(int unit, const model::DataLine& d, int token) {
  return fail("Error in File-data, " + d.fault(token) + " (" + io::file_position_text(unit) + ")");
}

int read_points(int unit, OperatingPoints& p) {
  std::string line;
  for (;;) {
    const int ios = read_line(unit, line);
    if (ios < 0) return fail("Error in File-data, word \"speed\" not found");
    if (ios > 0) return fail(io::file_read_refusal(unit, "Error in File-data, No data"));
    // The match is case-sensitive and starts at the first column, so an indented or lower-case
    // word is skipped like other text.
    if (line.compare(0, 5, "Speed") == 0) break;
  }
  int ios = read_line(unit, line);
  if (ios < 0) return fail("Error in File-data, no EOF (end of File) ");
  if (ios > 0) return fail(io::file_read_refusal(unit, "Error in File-data, No data"));
  const model::DataLine head = model::read_data_array(line);
  // A count line with fewer than four values leaves 0 here, and the read succeeds without points.
  p.count = 0;
  if (head.count() >= 4) {
    if (!head.number(3)) return refuse_value(unit, head, 3);
    // At most 100 points; a count of 0 or less stays as written (bounded only where an integer
    // cannot hold it).
    const float count =
        std::clamp(head.values[3], kLowestCount, static_cast<float>(kMaxOperatingPoints));
    // A fourth value of 12.6 gives 13 points, 250 gives 100, and -3 stays -3, so the loop below
    // does not run.
    p.count = static_cast<int>(std::lround(count));
  }
  for (int i = 0; i < p.count; ++i) {
    ios = read_line(unit, line);
    if (ios < 0) return fail("Error in File-data, no EOF (end of File) ");
    const model::DataLine d = model::read_data_array(line);
    // A point needs its speed, torque and current.
    if (ios > 0 || d.count() < 3) return fail(io::file_read_refusal(unit, "Error in File-data, No data"));
    for (int k = 0; k < std::min(d.count(), 5); ++k)
      if (!d.number(k)) return refuse_value(unit, d, k);
    p.speeds.push_back(d.values[0]);
    p.torques.push_back(d.values[1]);
    p.currents.push_back(d.values[2]);
    p.betas.push_back(d.count() >= 4 ? d.values[3] : 0.0f);
    // A shorter line leaves the earlier value standing: after a line with 30 and then one with
    // three values, betas is {30, 0} while extra1 is still 30.
    if (d.count() >= 4) p.extra1 = d.values[3];
    if (d.count() >= 5) p.extra2 = d.values[4];
  }
  return 0;
}

}  // namespace
}  // namespace operating_point_file_detail

int open_ntbi_file(std::string& file_name, OperatingPoints& points) {
  using namespace operating_point_file_detail;
  // The reader appends to the vectors, so they must start empty; after a failed read they can hold
  // fewer entries than count.
  points = OperatingPoints{};
  msk::mskput_text(24, 2, 5, " Select file xxx.NTBI with data:n,T,I,beta ");
  io::FileDirTable& dirs = *state().io.file_dir_table;
  // Both input forms are saved before the selection and put back on each return path, failures
  // included.
  const std::int32_t input_form = dirs.model_input_form, file_form = dirs.model_file_form;
  std::string path(trimmed(file_name));
  if (path.size() < kNtbiShortName) {
    path.clear();
    int open_mode = io::kMenuExistingOnly, status = 0;
    io::file_questions().select_input_file(path, "ntbi", "ntbi", io::kKindText, 2, open_mode, 0,
                                           status);
    if (status > 0) {
      dirs.model_input_form = input_form;
      dirs.model_file_form = file_form;
      return fail("FILE NOT FOUND");
    }
    path = std::string(trimmed(path));
    file_name = path;
  }
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  // Stays 1 when the open fails; otherwise the reader's result replaces it, and the unit is closed
  // either way.
  int status = 1;
  if (unit < 0) {
    fail("FILE NOT FOUND");
  } else {
    status = read_points(unit, points);
    io::file_close_keep(unit);
  }
  dirs.model_input_form = input_form;
  dirs.model_file_form = file_form;
  return status;
}

}  // namespace quelm::calc
