// The element-matrix scratch file of the field solution: the first pass writes the kept
// matrices of its larger elements there in list order, the later passes read them back after a
// rewind. Each element is three unformatted records: n; q(1..n); S(i, j) for j = 1..i,
// i = 1..n (from a 9 x 9 matrix stored by columns).
#pragma once

namespace quelm::io {

// The scratch unit (0 until first use); taken from the unit pool and opened on first use.
struct ElematScratch {
  int unit = 0;
};

void save_elemat(int n, const float* s, const float* q);
// Reads the next element: n, q(1..n) and the lower triangle of s (the upper is left as it
// was). At the end of the file, or on a damaged record, n is 0.
void rest_elemat(int& n, float* s, float* q);
// Positions the scratch file at its start, emptying it when `truncate` is set (before a first
// pass writes it anew).
void rewind_elemat(bool truncate);

}  // namespace quelm::io
