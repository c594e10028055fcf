/*
 * Writes a tab-separated table of air-gap Fourier coefficients, read from the position-run tables
 * in the program state. The caller's section supplies labels and table cells through callbacks, so
 * the row loop does not depend on how the grid is stored. The unit is settled first, then the
 * heading and the rows go out, and the first failed write ends the section with an exception.
 */
#include "calc/ident/dqgrid/airgap_four_grid_section.h"

#include <array>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/eval/result_file_header.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {
namespace {

constexpr std::size_t kAirgapSectionWidth = 100;

// The unit of the result file: the open one, or a new result file. False when none could be
// opened.
bool airgap_section_unit(int& unit) {
  if (unit != 0) return true;
  int flag = 0;
  std::string comment(80, ' ');
  int opened = 0;
  open_file_data(opened, flag, comment, 80, "BCH", std::string(kAirgapSectionWidth, ' '));
  // On failure the caller's unit stays 0, so a later call tries to open a file again.
  if (flag != 0 || opened <= 0) return false;
  unit = opened;
  return true;
}

void put_airgap_section_line(int unit, int iostat) {
  if (iostat != io::kIostatOk)
    QUELM_THROW(IOException, "air-gap Fourier section of the result file (unit " +
                                 std::to_string(unit) + "): " + io::last_io_message());
}

}  // namespace

std::string airgap_column_line(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string line(kAirgapSectionWidth, ' ');
  for (const auto& [column, text] : texts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  // A text running past the end lengthens the line: 10 characters at column 95 make 104, cut back
  // to 100 here.
  line.resize(kAirgapSectionWidth, ' ');
  return line;
}

void write_airgap_four_grid_section(int& unit, const AirgapGridSection& section) {
  if (!airgap_section_unit(unit)) return;
  const PositionEvalTables& t = state().calc.multi_pos->results.eval;
  // The capture copies the unit number, so this must follow the opening above.
  auto put = [unit](int iostat) { put_airgap_section_line(unit, iostat); };
  const char* tab = "\t";
  const std::string blank(kAirgapSectionWidth, ' ');
  std::string column_line = section.column_line;
  column_line.resize(kAirgapSectionWidth, ' ');
  put(io::write_fmt(unit, "(A)", std::string(1, '[').append(56, '*').append(1, ' ')));
  put(io::write_fmt(unit, "(A)", "Fourier Analysis: Airgap Induction Br [T]"));
  put(io::write_fmt(unit, "(A)", "AN(I):cos term, BN(I):sin term, I = order"));
  put(io::write_fmt(unit, "(A)", blank));
  put(io::write_fmt(unit, "( A31, A1, I2 )", "Total No. Harmonics evaluated: ", tab,
                    kAirgapHarmSlots));
  put(io::write_fmt(unit, "(A)", blank));
  put(io::write_fmt(unit, "(A)", column_line));
  put(io::write_fmt(unit, "(A)", ""));
  // With 2 outer and 3 inner steps the loop writes 2 * (3 + 1) = 8 lines, and the closing blank
  // makes 9.
  for (int o = 1; o <= section.n_outer; ++o) {
    for (int i = 1; i <= section.n_inner; ++i) {
      const auto [first, second] = section.labels(o, i);
      std::string row = io::fmt_string(section.label_format, first, tab, second, tab);
      for (int slot = 1; slot <= 4; ++slot) {
        // One index reads both tables, so AN and BN of a slot must share the same cell.
        const std::size_t cell = section.cell(slot, o, i);
        row += io::fmt_string("(F7.4,A1,F7.4,A1)", t.ag_harm_an[cell], tab, t.ag_harm_bn[cell],
                              tab);
      }
      put(io::write_fmt(unit, "(A)", row));
    }
    put(io::write_fmt(unit, "(A)", blank));
  }
  put(io::write_fmt(unit, "(A)", blank));
}

}  // namespace quelm::calc
