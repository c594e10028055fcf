// The writers of the result files in matrix-script syntax (`.m` files that Octave or MATLAB
// runs to load the results): vectors, vectors in effective values, matrices and layered arrays,
// each one assignment appended to a formatted text file that the caller has opened.
//
//   Iq       = [  0.100000000E+01  0.200000000E+01];     vector (name field of 8 characters)
//   Ld = [  0.1E+01  0.2E+01;                             matrix, column stride 37
//          0.3E+01  0.4E+01];
//   Ld{  1} = [ ... ];                                    layered array, one cell per layer
//
// Every number is one E17.9 field of the 4-byte value. The vector writers keep the name field
// as given (blank-padded to 8 characters); the matrix writers trim it.
#pragma once

#include <span>
#include <string_view>

namespace quelm::calc {

// The strides of the tables the writers read: a matrix holds element (row i, column j) at
// (i - 1) + 37 (j - 1); a layered array element (layer k, row i, column j) at
// (k - 1) + 361 (i - 1) + 13357 (j - 1).
inline constexpr int kMFileRowStride = 37;
inline constexpr int kMFileLayerStride = 361;
inline constexpr int kMFileColumnStride3d = kMFileLayerStride * kMFileRowStride;  // 13357
// The width of the name field of the vector writers.
inline constexpr int kMFileNameField = 8;

// Statuses of the matrix writers: written, or refused because the table has more rows
// (layers) than its stride holds. A refused table writes nothing and says so on the message
// line.
inline constexpr int kMFileWritten = 0;
inline constexpr int kMFileTooManyRows = 1;
inline constexpr int kMFileTooManyLayers = 2;

// `write_mvector`: "<name field> = [v1 v2 ...];" on one line; a count of 1 without the
// brackets, a count of 0 or below as "[]". `values` holds at least `count` values (else an
// IllegalArgumentException). A failed write throws IOException.
void write_mvector(int unit, std::string_view name, int count, std::span<const float> values);
// `write_mvector_sqrt2`: the same with every value divided by 1.4142135 in 4-byte arithmetic
// (peak to effective values); the caller's values stay as they are.
void write_mvector_sqrt2(int unit, std::string_view name, int count,
                         std::span<const float> values);
// `write_mmatrix2d`: "<name> = [row 1;" and the further rows indented under the first, "];"
// after the last; a 1 x 1 matrix without brackets. More than 37 rows are refused.
[[nodiscard]] int write_mmatrix2d(int unit, std::string_view name, int rows, int columns,
                                  std::span<const float> matrix);
// `write_mmatrix3d`: one assignment "<name>{  k} = <matrix of layer k>" per layer; nothing for
// no layers. More than 361 layers or 37 rows are refused.
[[nodiscard]] int write_mmatrix3d(int unit, std::string_view name, int layers, int rows, int columns,
                                  std::span<const float> array);

}  // namespace quelm::calc
