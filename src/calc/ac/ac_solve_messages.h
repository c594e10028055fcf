// The message lines that the time-harmonic and the motion solutions share: the status row, the
// statistics row of the system, and the outcome of a factorisation in the own store.
#pragma once

namespace quelm::calc {

// Writes `text` on the status row (row 23).
void ac_status_line(const char* text);

// Writes the statistics row (row 24): n unknowns and `entries` entries of the system. The
// induction-machine solution writes its row with a blank after each label (`spaced`).
void ac_info_line(int n, int entries, bool spaced = false);

// The field-pass status of a factorisation in the own store that ended with `fs`: 0 when it
// succeeded; a full store shows " Problem too large. Reduce mesh" and the statistics row
// (306), any other failure " Factorization failed" (309; a zero pivot: the system is
// singular in the natural order, no silent zero unknown).
[[nodiscard]] int own_store_factor_status(int fs, int n, bool spaced = false);

}  // namespace quelm::calc
