/*
 * Asks for a file name, then writes a heading block and one line per order as formatted text. The
 * dialog may change the proposed path and the open turns it into a unit; a failure at either step
 * ends the call before any line is written.
 */
#include "model/diagram/spectrum_file.h"

#include <algorithm>
#include <string>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"

namespace quelm::model {

namespace spectrum_file {
namespace {

constexpr std::size_t kBlankLine = 80;
constexpr std::size_t kTitleLength = 40;
constexpr std::string_view kHeading = "  *** Fourier Spectrum ***    ";

}  // namespace
}  // namespace spectrum_file

void write_fourr(std::span<const float> amplitudes, int count, std::string_view title) {
  using namespace spectrum_file;
  if (count <= 0) return;
  std::string path = file_make_name("", kSpectrumFileName, kSpectrumFileName, 0);
  int status = 0;
  ask_output_file(path, kSpectrumFileName, status);
  if (status != 0) return;
  int unit = 0;
  io::file_open(trimmed(path), io::kFormText, io::kModeNew, unit);
  if (unit < 0) return;
  const std::string blank(kBlankLine, ' ');
  io::write_fmt(unit, "(A)", blank);
  io::write_fmt(unit, "(A)", kHeading);
  io::write_fmt(unit, "(A)", blank);
  io::write_fmt(unit, "(2A)", "Order  ", blank_pad(first_chars(title, kTitleLength), kTitleLength));
  io::write_fmt(unit, "(A)", blank);
  io::write_fmt(unit, "(A)", blank);
  // The last order that both count and table allow: count 10 with 8 amplitudes ends at order 7. An
  // empty table gives -1, leaving the heading block alone.
  const int last = std::min(count, static_cast<int>(amplitudes.size()) - 1);
  for (int m = 0; m <= last; ++m)
    io::write_fmt(unit, "(I3, G17.3)", m, amplitudes[static_cast<std::size_t>(m)]);
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
}

}  // namespace quelm::model
