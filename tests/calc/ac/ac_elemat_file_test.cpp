// The element-matrix work file of the time-harmonic solution: the records of its three blocks
// as a Fortran program writes them, and the arrays read back.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/ac/ac_elemat_file.h"
#include "calc/solver/elemat_file.h"
#include "io/files/file_units.h"
#include "io/files/run_scratch.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace ac_elemat_file_test {
namespace {

using Square = std::array<float, kEleDim * kEleDim>;

struct Arrays {
  EleMatrix k{}, mw{};
  Square v{};
  EleVector f{}, g{}, a{}, b{}, c{};
  std::array<double, 2> d{};
};

// The values of tests/fixtures/io/ac_elemat.f90 (1-based i, j there).
Arrays numbered() {
  Arrays x;
  for (int j = 0; j < kEleDim; ++j) {
    for (int i = 0; i < kEleDim; ++i) {
      const auto ij = static_cast<std::size_t>(ele_idx(i, j));
      x.k[ij] = 10.0 * (i + 1) + (j + 1);
      x.mw[ij] = -x.k[ij] / 4.0;
      x.v[ij] = static_cast<float>((i + 1) + 0.5 * (j + 1));
    }
  }
  for (int i = 0; i < kEleDim; ++i) {
    const auto I = static_cast<std::size_t>(i);
    x.f[I] = i + 1;
    x.g[I] = -(i + 1) / 2.0;
    x.a[I] = i + 1;
    x.b[I] = 2.0 * (i + 1);
    x.c[I] = 3.0 * (i + 1);
  }
  x.d = {7.5, -0.25};
  return x;
}

// The number of records from the start of the element-matrix unit to its end.
int record_count() {
  io::UnitTable& units = *state().io.units;
  units.rewind(elemat_unit());
  std::vector<std::byte> r;
  int count = 0;
  while (units.read_record(elemat_unit(), r) == io::kIostatOk) ++count;
  return count;
}

// With a model open the blocks go to its work file "CAL".
class AcElematFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    store::file_fem_open("motor.I7", io::kModeNew, 1);
  }
  quelm::test::ScratchDir dir_;
};

TEST_F(AcElematFile, BlocksAreTheRecordsOfTheFortranLayout) {
  const Arrays x = numbered();
  rewind_elemat(true);
  c_save_elemat_n(3, x.k, x.mw, x.f, x.g);
  EXPECT_EQ(record_count(), 10);  // 1 + 3 + 6
  c_save_elemat_ve(3, x.v);
  EXPECT_EQ(record_count(), 19);
  c_save_elemat_ic(3, x.a, x.b, x.c, x.d);
  EXPECT_EQ(record_count(), 24);
  // A count of 0: the count record, no motion records, the two conductor self terms.
  c_save_elemat_n(0, x.k, x.mw, x.f, x.g);
  c_save_elemat_ve(0, x.v);
  c_save_elemat_ic(0, x.a, x.b, x.c, {1.0, 2.0});
  EXPECT_EQ(record_count(), 27);
  state().io.units->close(elemat_unit());
  EXPECT_EQ(quelm::test::read_file(io::run_scratch_dir() + "motor.CAL"),
            quelm::test::read_file(quelm::test::fixture("io/ac_elemat.bin")));
}

TEST_F(AcElematFile, ArraysComeBackWithTheSymmetricMatricesWhole) {
  Arrays x = numbered();
  // Only the upper triangle is written: a lower triangle of other values is not kept.
  for (int j = 0; j < 3; ++j) {
    for (int i = j + 1; i < 3; ++i) x.k[static_cast<std::size_t>(ele_idx(i, j))] = -1.0;
  }
  rewind_elemat(true);
  c_save_elemat_n(3, x.k, x.mw, x.f, x.g);
  c_save_elemat_ve(3, x.v);
  c_save_elemat_ic(3, x.a, x.b, x.c, x.d);
  c_save_elemat_n(-1, x.k, x.mw, x.f, x.g);
  rewind_elemat(false);
  Arrays y;
  int n = 0;
  c_rest_elemat_n(n, y.k, y.mw, y.f, y.g);
  ASSERT_EQ(n, 3);
  c_rest_elemat_ve(n, y.v);
  c_rest_elemat_ic(n, y.a, y.b, y.c, y.d);
  for (int i = 0; i < 3; ++i) {
    const auto I = static_cast<std::size_t>(i);
    EXPECT_EQ(y.f[I], x.f[I]);
    EXPECT_EQ(y.g[I], x.g[I]);
    EXPECT_EQ(y.c[I], x.c[I]);
    for (int j = 0; j < 3; ++j) {
      const auto ij = static_cast<std::size_t>(ele_idx(i, j));
      const auto upper = static_cast<std::size_t>(ele_idx(std::min(i, j), std::max(i, j)));
      EXPECT_EQ(y.k[ij], x.k[upper]) << i << " " << j;
      EXPECT_EQ(y.mw[ij], x.mw[upper]) << i << " " << j;
      EXPECT_EQ(y.v[ij], x.v[ij]) << i << " " << j;  // not symmetric: whole
    }
  }
  EXPECT_EQ(y.d, x.d);
  c_rest_elemat_n(n, y.k, y.mw, y.f, y.g);
  EXPECT_EQ(n, -1);
  // Reading on past what was written is an error of the file, not a silent zero.
  EXPECT_THROW(c_rest_elemat_n(n, y.k, y.mw, y.f, y.g), IOException);
}

}  // namespace
}  // namespace ac_elemat_file_test
}  // namespace quelm::calc
