/*
 * Writes fixed-position status and statistics rows, and turns a factorisation result into a pass
 * status, with a message on each failure.
 */
#include "calc/ac/ac_solve_messages.h"

#include <cstdio>

#include "base/messages.h"
#include "calc/solver/field_status.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"

namespace quelm::calc {

namespace ac_solve_messages {
constexpr int kStatusRow = 23, kInfoRow = 24;
}  // namespace ac_solve_messages

void ac_status_line(const char* text) { write_mess_at(ac_solve_messages::kStatusRow, 1, 9, text); }

void ac_info_line(int n, int entries, bool spaced) {
  // The longer format needs 53 label characters plus three ints of at most 11 each, 86 in all, so
  // 96 holds any values.
  char text[96];
  std::snprintf(text, sizeof text,
                spaced ? "Number of unknowns :%7d Number of NZE: %7d used from max.  %7d "
                       : "Number of unknowns :%7d Number of NZE:%7d used from max.%7d",
                n, entries, kUnsymSlots);
  write_mess_at(ac_solve_messages::kInfoRow, 1, 9, text);
}

int own_store_factor_status(int fs, int n, bool spaced) {
  // Tested before the general nonzero case, which would otherwise report a full store as a failed
  // factorisation.
  if (fs == kStoreFull) {
    write_mess(" Problem too large. Reduce mesh");
    ac_info_line(n, nelo() - 1, spaced);
    return kStatusTooLarge;
  }
  if (fs != 0) {
    write_mess(" Factorization failed");
    return kStatusSolver;
  }
  return 0;
}

}  // namespace quelm::calc
