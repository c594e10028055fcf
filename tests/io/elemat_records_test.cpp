// The element-matrix file of the iterative field solutions.
#include "io/elemat_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "app/errors.h"
#include "app/program_state.h"
#include "io/file_units.h"
#include "io/iostat.h"
#include "io/model_file_open.h"
#include "io/unit_table.h"
#include "support/test_support.h"

namespace quelm::io {
namespace {

// The saves and reads of these tests go through the Cal work unit, which the opening of a new
// model file set connects. The folder is entered first because "motor.I7" is a relative name.
class EleMatFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    file_fem_open("motor.I7", kModeNew, 1);
  }
  static int unit() { return state().file_units->work_unit(WorkFile::Cal); }
  // A save leaves the unit behind the record it wrote, so a test has to rewind before it reads its
  // groups back.
  static void rewind() { state().units->rewind(unit()); }
  quelm::test::ScratchDir dir_;
};

// Gives each entry its own value, base plus index, so an entry that lands in the wrong place shows
// up in a comparison.
template <class Real>
std::array<Real, kEleMatSize> numbered_matrix(Real base) {
  std::array<Real, kEleMatSize> m{};
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = base + static_cast<Real>(i);
  return m;
}

// Index of row i and column j, both from 0, with the rows of a column side by side: (1, 0) is 1
// and (0, 1) is kEleMatRows.
std::size_t at(int i, int j) { return static_cast<std::size_t>(i + kEleMatRows * j); }

TEST_F(EleMatFile, GroupsComeBackInTheOrderWrittenWithTheLowerTriangleOnly) {
  const auto m3 = numbered_matrix(100.0f);
  const auto m1 = numbered_matrix(500.0f);
  const std::vector<float> v3{1, 2, 3}, v1{9};
  save_elemat(3, m3, v3);
  save_elemat(1, m1, v1);
  rewind();

  std::array<float, kEleMatSize> got;
  // No saved value is -1, so an entry that still holds it was not touched by the read.
  got.fill(-1.0f);
  std::vector<float> vec(9, -1.0f);
  int n = 0;
  rest_elemat(n, got, vec);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::vector<float>(vec.begin(), vec.begin() + 3), v3);
  EXPECT_EQ(vec[3], -1.0f);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      EXPECT_EQ(got[at(i, j)], (i < 3 && j <= i) ? m3[at(i, j)] : -1.0f) << i << "," << j;

  // The arrays are not refilled between the two reads: a group of order 1 may change only the
  // first entry, and the rest of the first group must survive.
  rest_elemat(n, got, vec);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(got[at(0, 0)], m1[at(0, 0)]);
  EXPECT_EQ(vec[0], 9.0f);
  EXPECT_EQ(got[at(1, 0)], m3[at(1, 0)]);  // left from the first group
}

TEST_F(EleMatFile, RecordsHoldTheOrderTheVectorAndTheTriangle) {
  const auto m = numbered_matrix(0.0);
  const std::vector<double> v{1, 2, 3, 4};
  save_elemat_dbl(4, m, v);
  rewind();
  std::vector<std::byte> bytes;
  UnitTable& units = *state().units;
  ASSERT_EQ(units.read_record(unit(), bytes), kIostatOk);
  // A group is three records: the order in 4 bytes, the vector of 4 doubles, and the triangle with
  // its diagonal, 4 * 5 / 2 = 10 doubles.
  EXPECT_EQ(bytes.size(), 4u);
  ASSERT_EQ(units.read_record(unit(), bytes), kIostatOk);
  EXPECT_EQ(bytes.size(), 4u * 8);
  ASSERT_EQ(units.read_record(unit(), bytes), kIostatOk);
  EXPECT_EQ(bytes.size(), 10u * 8);
  double second = 0;  // row 2: (2,1) then (2,2)
  std::memcpy(&second, bytes.data() + 8, 8);
  EXPECT_EQ(second, m[at(1, 0)]);
}

TEST_F(EleMatFile, OrderZeroWritesEmptyRecordsAndChangesNothing) {
  std::array<double, kEleMatSize> m{};
  m.fill(3.0);
  save_elemat_dbl(0, m, std::vector<double>{});
  rewind();
  std::array<double, kEleMatSize> got{};
  got.fill(7.0);
  std::vector<double> vec{7.0};
  // Starts away from 0 so that the 0 checked below must come from the file.
  int n = 5;
  rest_elemat_dbl(n, got, vec);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(got[0], 7.0);
  EXPECT_EQ(vec[0], 7.0);
}

TEST_F(EleMatFile, ReadingPastTheLastGroupOrInTheOtherPrecisionEndsTheRun) {
  const auto m = numbered_matrix(1.0);
  save_elemat_dbl(2, m, std::vector<double>{1, 2});
  rewind();
  std::array<float, kEleMatSize> single{};
  std::vector<float> vec(9);
  int n = 0;
  // The vector was written as 2 * 8 = 16 bytes, while a float vector of order 2 takes 2 * 4 = 8.
  EXPECT_THROW(rest_elemat(n, single, vec), IOException);
  rewind();
  std::array<double, kEleMatSize> dbl{};
  std::vector<double> dvec(9);
  rest_elemat_dbl(n, dbl, dvec);
  EXPECT_THROW(rest_elemat_dbl(n, dbl, dvec), IOException);
}

TEST_F(EleMatFile, AnOrderAboveNineIsRefused) {
  const auto m = numbered_matrix(1.0f);
  // Ten values are enough for order 10, so it is the order that gets refused; in the last call the
  // order 3 is allowed but the vector has only 2 values.
  std::vector<float> v(10, 1.0f);
  EXPECT_THROW(save_elemat(10, m, v), IllegalArgumentException);
  EXPECT_THROW(save_elemat(-1, m, v), IllegalArgumentException);
  EXPECT_THROW(save_elemat(3, m, std::vector<float>(2)), IllegalArgumentException);
}

}  // namespace
}  // namespace quelm::io
