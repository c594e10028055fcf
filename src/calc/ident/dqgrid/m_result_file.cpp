#include "calc/ident/dqgrid/m_result_file.h"

#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::calc {
namespace {

constexpr int kMFragmentLineLength = 80;

void put_m_file_line(int unit, int iostat) {
  if (iostat != io::kIostatOk)
    QUELM_THROW(IOException, "result file in matrix-script syntax (unit " +
                                 std::to_string(unit) + "): " + io::last_io_message());
}

// Copies the fragment's lines to `unit`: kMFileClosed, also when there is no fragment, or
// kMFileFragmentRefused.
int copy_m_fragment(int unit, std::string_view fragment) {
  if (fragment.empty() || !io::file_found(std::string(fragment))) return kMFileClosed;
  int in = 0;
  io::file_open(fragment, io::kFormText, io::kModeOld, in);
  if (in <= 0) return kMFileFragmentRefused;  // the opener said why
  // The fragment is read whole before it is copied: a line the unit refused (longer than the
  // bound of every text read) would leave its statements cut off before it.
  std::vector<std::string> lines;
  std::string buffer;
  while (io::read_fmt(in, "(A)", io::text_ref(buffer, kMFragmentLineLength)) == io::kIostatOk) {
    std::string line(trimmed(buffer));
    if (line.empty()) line = " ";
    lines.push_back(std::move(line));
  }
  const bool refused = io::file_line_refused(in);
  if (refused) write_mess(io::file_read_refusal(in, "Error in File-data, the fragment is not copied"));
  io::file_close_keep(in);
  if (refused) return kMFileFragmentRefused;
  for (const std::string& line : lines) put_m_file_line(unit, io::write_fmt(unit, "(A)", line));
  return kMFileClosed;
}

}  // namespace

int open_m_result_file(std::string_view name, int& unit) {
  int opened = 0;
  io::file_open(name, io::kFormText, io::kModeNew, opened);
  if (opened <= 0) {
    unit = 0;
    return kMFileNotOpened;
  }
  unit = opened;
  return kMFileOpened;
}

int close_m_result_file(int& unit, std::string_view fragment, bool empty_record) {
  if (unit <= 0) return kMFileClosed;
  if (empty_record) put_m_file_line(unit, io::write_fmt(unit, "(A,/)", ""));
  const int copied = copy_m_fragment(unit, fragment);
  // The close writes what the unit still holds: a file the disk did not take whole is gone.
  const bool whole = io::file_close_keep(unit);
  unit = 0;
  return whole ? copied : kMFileNotWritten;
}

}  // namespace quelm::calc
