// The buffer file of the SM winding-matrix analysis (extension "SMX"): the machine parameters,
// the sub-winding table, the upper triangle of the sub-winding inductance matrix and the SM
// windings built from the sub-windings (`wn_table`, `wn_sw_pool`), so that an analysis goes on
// in a later run. A formatted text file with no version field; the reader finds its data by
// position. Both routines work on a unit the caller opened and closes.
#pragma once

#include <array>
#include <string>

namespace quelm::calc {

// What the head of the file holds beside the tables.
struct SmxFileHead {
  std::string file_name;  // the name field of the menu (its first 40 characters are written)
  std::string title;      // 40 characters
  int nsslot = 0;         // `NSSLOT`
  int nlayer = 1;         // `NLAYER`
  std::array<int, 3> counts{};  // `NSTAT1`, `NSTAT2`, `NROTOR`
};

// `save_smxbuf`: writes the head, the sub-winding table (`smx_subwdg_table`), the upper
// triangle of `smx_ind_matrix` (four values to a line) and the SM windings to `unit`.
void save_smxbuf(int unit, const SmxFileHead& head);

// `rest_smxbuf`: reads a file written by save_smxbuf from `unit` into `head`, the sub-winding
// table, the matrix (the triangle read fills both halves) and the SM windings. Returns 0 when
// it was read. A short or malformed file, counts beyond the 500 sub-windings, SM windings or
// links beyond the capacity of `wn_table`, numbers that point outside the tables, or an
// inductance or number of turns that is not finite (named with its line) are refused: the
// result is non-zero, `message` says why, and nothing is changed.
[[nodiscard]] int rest_smxbuf(int unit, SmxFileHead& head, std::string& message);

}  // namespace quelm::calc
