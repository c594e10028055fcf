/*
 * Stores and reloads element groups in single or double precision through one pair of templates,
 * on the work unit of the Cal file. The public functions only choose the number type. Writing
 * checks its arguments before the first record, and reading checks all three records before it
 * hands anything out, so a refused group leaves the caller's data as it was.
 */
#include "io/elemat_records.h"

#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program_state.h"
#include "io/file_units.h"
#include "io/iostat.h"
#include "io/unit_table.h"
#include "io/wrkbuf_records.h"

namespace quelm::io {

namespace {

// Takes 0-based indices: at(2, 1) = 2 + 9 * 1 = 11.
std::size_t at(int i, int j) { return static_cast<std::size_t>(i + kEleMatRows * j); }

int elemat_unit() { return state().file_units->work_unit(WorkFile::Cal); }

template <class Real>
void save_group(int n, std::span<const Real, kEleMatSize> mat, std::span<const Real> vec) {
  // Tested ahead of the first write, so a refused element leaves no partial group that would shift
  // the later reads.
  if (n < 0 || n > kEleMatRows || vec.size() < static_cast<std::size_t>(n))
    QUELM_THROW(IllegalArgumentException,
                "SAVE_ELEMAT: element order " + std::to_string(n) + " outside 0..9");
  const int unit = elemat_unit();
  RecordWriter w;
  write_record(unit, w.i4(n));
  w.clear();
  write_record(unit, w.array(vec.first(static_cast<std::size_t>(n))));
  w.clear();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) w.array(std::span<const Real>(&mat[at(i, j)], 1));
  write_record(unit, w);
}

void read_or_stop(int unit, std::vector<std::byte>& bytes) {
  UnitTable& units = *state().units;
  if (units.read_record(unit, bytes) != kIostatOk)
    QUELM_THROW(IOException, "REST_ELEMAT: " + units.message());
}

template <class Real>
void rest_group(int& n, std::span<Real, kEleMatSize> mat, std::span<Real> vec) {
  const int unit = elemat_unit();
  std::vector<std::byte> bytes;
  read_or_stop(unit, bytes);
  // A first record that is not exactly 4 bytes long becomes -1 and fails the range test below.
  const std::int32_t stored = bytes.size() == 4 ? RecordReader(bytes).i4() : -1;
  if (stored < 0 || stored > kEleMatRows || vec.size() < static_cast<std::size_t>(stored))
    QUELM_THROW(IOException, "REST_ELEMAT: damaged element-matrix file");
  const auto count = static_cast<std::size_t>(stored);
  std::vector<std::byte> vec_bytes, mat_bytes;
  read_or_stop(unit, vec_bytes);
  read_or_stop(unit, mat_bytes);
  // The lengths reveal the precision: order 3 needs 12 and 24 bytes as float, but 24 and 48 as
  // double. For order 0 both records are empty and either precision accepts them.
  if (vec_bytes.size() != count * sizeof(Real) ||
      mat_bytes.size() != count * (count + 1) / 2 * sizeof(Real))
    QUELM_THROW(IOException, "REST_ELEMAT: damaged element-matrix file");
  n = stored;
  RecordReader(vec_bytes).array(vec.first(count));
  RecordReader r(mat_bytes);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) r.array(std::span<Real>(&mat[at(i, j)], 1));
}

}  // namespace

void save_elemat(int n, std::span<const float, kEleMatSize> mat, std::span<const float> vec) {
  save_group<float>(n, mat, vec);
}

void save_elemat_dbl(int n, std::span<const double, kEleMatSize> mat, std::span<const double> vec) {
  save_group<double>(n, mat, vec);
}

void rest_elemat(int& n, std::span<float, kEleMatSize> mat, std::span<float> vec) {
  rest_group<float>(n, mat, vec);
}

void rest_elemat_dbl(int& n, std::span<double, kEleMatSize> mat, std::span<double> vec) {
  rest_group<double>(n, mat, vec);
}

}  // namespace quelm::io
