/*
 * Counts the finished steps in the shared RotidState and shows them as a rounded percentage on the
 * mask screen.
 */
#include "calc/ident/rotor/rotid_progress.h"

#include <cmath>

#include "base/messages.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace rotid_progress_detail {
constexpr int kProgressRow = 24;
constexpr int kProgressColumn = 75;
constexpr int kProgressAttribute = 4;
}  // namespace rotid_progress_detail

using namespace rotid_progress_detail;

std::string rotid_progress_text(int count, int total) {
  // Halves round away from zero: 1 step of 8 is 12.5, shown as "[ 13%]". A count beyond the total
  // gives more than 100.
  const int percent =
      total > 0 ? static_cast<int>(std::lround(100.0 * count / static_cast<double>(total))) : 0;
  return io::fmt_string("(A,I3,A)", "[", percent, "%]");
}

void step_rotid_progress() {
  RotidState& r = rotid();
  ++r.prog_count;
  write_mess_at(kProgressRow, kProgressColumn, kProgressAttribute,
                rotid_progress_text(r.prog_count, r.prog_total));
}

}  // namespace quelm::calc
