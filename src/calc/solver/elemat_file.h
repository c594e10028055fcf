// The element-matrix file: the element routines of the iterative field solutions append the
// kept matrices of their elements in the storing pass and read them back, after a rewind, in
// the same element order in the later passes.
//
// Each element is a group of three unformatted records: n; q(1..n); S(i, j) for j = 1..i,
// i = 1..n, the lower triangle row by row of a 9 x 9 matrix stored by columns (entry (i, j),
// 1-based, at (i - 1) + 9 (j - 1)). Entries above the diagonal are neither written nor read.
// The file is the model's work file "CAL" while a model is open, otherwise a scratch file of
// its own.
#pragma once

#include "io/units/unit_table.h"

namespace quelm::calc {

inline constexpr int kEleMatRows = 9;

// The scratch unit used while no model is open (0 until first use).
struct ElematScratch {
  int unit = 0;
  // The scratch unit also while a model is open: a worker process of a run, whose copy of the
  // model's work file is the parent's.
  bool private_unit = false;
};

// Append one group at the current position. An order outside 0..9 is refused
// (IllegalArgumentException); a failing write ends the run (IOException).
void save_elemat(int n, const float* s, const float* q);
void save_elemat_dbl(int n, const double* s, const double* q);
// Read the next group: n, q(1..n) and the lower triangle of s (the upper is left as it was).
// At the end of the file, or on a damaged group or one of the other precision, n is 0 and
// nothing else changes.
void rest_elemat(int& n, float* s, float* q);
void rest_elemat_dbl(int& n, double* s, double* q);
// The unit of the element-matrix file: the model's "CAL" work file while a model is open, else
// the scratch unit (opened on first use).
int elemat_unit();
// From now on the element matrices go to a scratch file of this process's own (a worker
// process), the model's work file being left to the process that opened it.
void use_private_elemat_unit();
// Writes one record to the element-matrix unit; a failing write ends the run (IOException
// naming `who`).
void write_elemat_record(const char* who, const io::RecordWriter& w);

// Positions the file at its start, emptying it when `truncate` is set (before a first pass
// writes it anew).
void rewind_elemat(bool truncate);

}  // namespace quelm::calc
