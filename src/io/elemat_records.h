// The element-matrix file ("CAL"): the element routines of the iterative field solutions append
// each element's matrix and vector in the storing pass and read them back, after a rewind, in
// the same element order in the later passes.
//
// One group of three records per element: the order N, the vector entries 1..N, and the lower
// triangle of the matrix row by row (entries (i, 1) .. (i, i)). The matrix is stored by columns
// with 9 rows: entry (i, j) (1-based) lies at (i - 1) + 9 (j - 1). Entries above the diagonal
// are neither written nor read.
#pragma once

#include <span>

namespace quelm::io {

inline constexpr int kEleMatRows = 9;
inline constexpr int kEleMatSize = kEleMatRows * kEleMatRows;

// Append one group at the current position of the file. An order outside 0..9, or a vector
// shorter than the order, is refused (IllegalArgumentException); a failing write ends the run.
void save_elemat(int n, std::span<const float, kEleMatSize> mat, std::span<const float> vec);
void save_elemat_dbl(int n, std::span<const double, kEleMatSize> mat, std::span<const double> vec);

// Read one group at the current position: n becomes the stored order, vec(1..n) and the lower
// triangle of mat are overwritten. A read past the end of the file, a group of the other
// precision or a damaged group ends the run (IOException).
void rest_elemat(int& n, std::span<float, kEleMatSize> mat, std::span<float> vec);
void rest_elemat_dbl(int& n, std::span<double, kEleMatSize> mat, std::span<double> vec);

}  // namespace quelm::io
