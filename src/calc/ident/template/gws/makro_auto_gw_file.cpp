/*
 * Reads the design macro's input file into memory as 285 text lines, overwrites four of them and
 * writes the lines back out under the second name. The input is read to its end and closed before
 * the output is opened, so a refused input never gets as far as opening the copy.
 */
#include "calc/ident/template/gws/makro_auto_gw_file.h"

#include <array>
#include <vector>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::calc {

namespace makro_auto_gw_file_detail {

constexpr int kLineLength = 190;

struct Replaced {
  int line;
  const char* key;
  const char* comment;
};
// Entry k belongs to entry k of `values` in write_makro_auto_gw, so both arrays must keep the same
// order. The line numbers count from 1.
constexpr std::array<Replaced, 4> kReplaced = {{
    {14, "Z14        DELTA G [mm] =", "! Luftspalt"},
    {71, "Z71             wsp1    =", "! Spulenwindungszahl Stator"},
    {75, "Z75                  M1 =", "! Statorstrangzahl"},
    {92, "Z92    GW_STATOR       = ", "! Grundwellenstator ja/nein/auto   1/0/2 "},
}};

// The lines of the file, each as read with (A190); false when the file is missing or shorter.
bool read_lines(std::vector<std::string>& lines) {
  if (!io::file_found(std::string(kMakroAutoName))) return false;
  int unit = 0;
  io::file_open(kMakroAutoName, io::kFormText, io::kModeOld, unit);
  if (unit <= 0) return false;
  bool ok = true;
  for (int i = 0; i < kMakroAutoLines && ok; ++i) {
    std::string line;
    ok = io::read_fmt(unit, "(A190)", io::text_ref(line, kLineLength)) == io::kIostatOk;
    if (ok) lines.push_back(line);
  }
  io::file_close_keep(unit);
  return ok;
}

}  // namespace makro_auto_gw_file_detail

namespace magd = makro_auto_gw_file_detail;

// The result is 25 + 20 + 45 = 90 columns wide: a gap of 0.75 is printed as 0.750 with its last
// digit in column 45.
std::string makro_auto_line(std::string_view key, float value, std::string_view comment) {
  // The texts are blank-padded variables of 25 and 45 characters, so they stand left-aligned.
  return io::fmt_string("(A25,F20.3,A45)", blank_pad(key, 25), value, blank_pad(comment, 45));
}

bool write_makro_auto_gw(float gap_mm, float turns, float phases) {
  std::vector<std::string> lines;
  if (!magd::read_lines(lines)) {
    write_mess(std::string(" ") + std::string(kMakroAutoName) +
               " missing or shorter than 285 lines: " + std::string(kMakroAutoGwName) +
               " not written");
    return false;
  }
  const std::array<float, 4> values = {gap_mm, turns, phases, 1.0f};
  for (std::size_t k = 0; k < magd::kReplaced.size(); ++k) {
    const magd::Replaced& r = magd::kReplaced[k];
    lines[static_cast<std::size_t>(r.line - 1)] = makro_auto_line(r.key, values[k], r.comment);
  }
  int unit = 0;
  io::file_open(kMakroAutoGwName, io::kFormText, io::kModeNew, unit);
  if (unit <= 0) return false;
  bool ok = true;
  // A failed write stops the loop, yet the unit is still closed below before false is returned.
  for (int i = 0; i < kMakroAutoLines - 1 && ok; ++i)
    ok = io::write_fmt(unit, "(A190)", blank_pad(lines[static_cast<std::size_t>(i)], 190)) ==
         io::kIostatOk;
  io::file_close_keep(unit);
  return ok;
}

}  // namespace quelm::calc
