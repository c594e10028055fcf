/*
 * Writes a headed text block with one tab-separated row of sample number and voltage per sample.
 * The unit is shared with the caller by reference: one opened here stays open on return for
 * further writing, and a failed opening leaves it at zero.
 */
#include "calc/motorsim/voltage_turbo.h"

#include <algorithm>
#include <string>

#include "base/messages.h"
#include "calc/eval/result_file_header.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

void voltage_turbo(int& unit, std::span<const float> voltages, float excitation_current, int count) {
  const std::string blank(100, ' ');
  if (unit == 0) {
    int status = 0;
    std::string text(80, ' ');
    open_file_data_di(unit, status, text, 80, "BCH           ", blank);
    if (unit == 0) {
      write_mess(" No result file: the voltage of the turbogenerator is not written");
      return;
    }
  }
  io::write_fmt(unit, "(A)", "[******************************************************** ");
  io::write_fmt(unit, "(A)", "Voltage of Turbogenerator [V] peak ");
  io::write_fmt(unit, "(A)", blank);
  io::write_fmt(unit, "( A21, A1, F12.2 )", " Erregerstrom  [A]: ", "\t", excitation_current);
  io::write_fmt(unit, "(A)", blank);
  // Bounding by both values keeps the loop inside the span: 400 asked of 360 values prints 360
  // rows.
  const int n = std::min(count, static_cast<int>(voltages.size()));
  for (int k = 1; k <= n; ++k)
    io::write_fmt(unit, "( I3, A1, F12.3 )", k, "\t", voltages[static_cast<std::size_t>(k - 1)]);
  io::write_fmt(unit, "(A)", blank);
}

}  // namespace quelm::calc
