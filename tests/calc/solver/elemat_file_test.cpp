// The element-matrix file: elements written in order come back in order.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/solver/elemat_file.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "store/modelfile/model_file_open.h"
#include "io/files/run_scratch.h"
#include "io/units/unit_table.h"
#include "support/test_support.h"

namespace quelm::io {
namespace {

// Groups of order, vector and matrix are appended by the save calls and read back one by one by
// the rest calls, with rewind_elemat between the two phases. Writing and reading share one file
// position held outside the tests, so a missing rewind would make a read start after the data.
// Passing true to the rewind also empties the file. A read touches only the first n vector entries
// and the lower triangle of order n, and an n of 0 means that nothing was delivered.
TEST(ElematScratch, ElementsComeBackInOrderWithTheirLowerTriangles) {
  // Drops groups left by earlier use, so that the first read returns this test's first element.
  calc::rewind_elemat(true);
  std::array<float, 81> s{};
  // Columns are nine entries apart whatever the element's order: entry (r, c) sits at c * 9 + r
  // and holds 10 * r + c, so row 5, column 0 reads 50.
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) s[c * 9 + r] = static_cast<float>(10 * r + c);
  const float q6[6] = {1, 2, 3, 4, 5, 6};
  const float q8[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  calc::save_elemat(6, s.data(), q6);
  calc::save_elemat(8, s.data(), q8);
  calc::rewind_elemat(false);

  std::array<float, 81> back;
  back.fill(-1.0f);
  float q[9] = {};
  int n = -1;
  calc::rest_elemat(n, back.data(), q);
  ASSERT_EQ(n, 6);
  EXPECT_EQ(q[5], 6.0f);
  EXPECT_EQ(back[0 * 9 + 5], 50.0f);   // S(6, 1)
  EXPECT_EQ(back[5 * 9 + 5], 55.0f);   // S(6, 6)
  EXPECT_EQ(back[5 * 9 + 0], -1.0f);   // the upper triangle is left as it was
  calc::rest_elemat(n, back.data(), q);
  ASSERT_EQ(n, 8);
  EXPECT_EQ(q[0], 8.0f);
  // Reading past the end is no error; a caller can loop until n comes back as 0.
  calc::rest_elemat(n, back.data(), q);
  EXPECT_EQ(n, 0);  // past the last element
}

TEST(ElematScratch, RewindWithTruncationStartsAnEmptyFile) {
  const float s[81] = {};
  const float q[3] = {1, 2, 3};
  calc::save_elemat(3, s, q);
  calc::rewind_elemat(true);
  float back[81], qb[9];
  // Starts at a value the read cannot deliver, so the 0 below must have been written by the call.
  int n = -1;
  calc::rest_elemat(n, back, qb);
  EXPECT_EQ(n, 0);
}


// With a model open the groups go to its work file "CAL".
class EleMatFile : public testing::Test {
 protected:
  void SetUp() override {
    // The model is opened by a bare file name, so the scratch directory must be entered first.
    dir_.enter();
    store::file_fem_open("motor.I7", kModeNew, 1);
  }
  static int unit() { return state().io.file_units->work_unit(WorkFile::Cal); }
  quelm::test::ScratchDir dir_;
};

// Gives each slot its own value, so a misplaced entry is noticed. Bases 100 and 500 give 100 to
// 180 and 500 to 580, which keeps the two groups apart as well.
template <class Real>
std::array<Real, 81> numbered_matrix(Real base) {
  std::array<Real, 81> m{};
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = base + static_cast<Real>(i);
  return m;
}

// Zero-based row i and column j, stored by columns: at(1, 0) is 1.
std::size_t at(int i, int j) { return static_cast<std::size_t>(i + calc::kEleMatRows * j); }

TEST_F(EleMatFile, GroupsGoToTheModelsWorkFileAndComeBackWithTheLowerTriangleOnly) {
  const auto m3 = numbered_matrix(100.0f);
  const auto m1 = numbered_matrix(500.0f);
  const float v3[3] = {1, 2, 3}, v1[1] = {9};
  calc::rewind_elemat(true);
  calc::save_elemat(3, m3.data(), v3);
  calc::save_elemat(1, m1.data(), v1);
  calc::rewind_elemat(false);
  // The size comes from the file system, so the groups must have reached the disk by the time the
  // rewind returns.
  EXPECT_GT(std::filesystem::file_size(run_scratch_dir() + "motor.CAL"), 0u);

  std::array<float, 81> got;
  got.fill(-1.0f);
  std::vector<float> vec(9, -1.0f);
  int n = 0;
  calc::rest_elemat(n, got.data(), vec.data());
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::vector<float>(vec.begin(), vec.begin() + 4), (std::vector<float>{1, 2, 3, -1}));
  // For order 3 only 3 * 4 / 2 = 6 of the 81 entries may change; the other 75 must keep the -1
  // filled in above.
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      EXPECT_EQ(got[at(i, j)], (i < 3 && j <= i) ? m3[at(i, j)] : -1.0f) << i << "," << j;
  // The buffers are deliberately not refilled: a group of order 1 rewrites a single matrix entry,
  // so callers must go by n and not by the buffer's content.
  calc::rest_elemat(n, got.data(), vec.data());
  EXPECT_EQ(n, 1);
  EXPECT_EQ(got[at(0, 0)], m1[at(0, 0)]);
  EXPECT_EQ(got[at(1, 0)], m3[at(1, 0)]);  // left from the first group
}

TEST_F(EleMatFile, RecordsHoldTheOrderTheVectorAndTheTriangleInDoublePrecision) {
  const auto m = numbered_matrix(0.0);
  const double v[4] = {1, 2, 3, 4};
  calc::save_elemat_dbl(4, m.data(), v);
  calc::rewind_elemat(false);
  std::vector<std::byte> bytes;
  UnitTable& units = *state().io.units;
  ASSERT_EQ(units.read_record(unit(), bytes), kIostatOk);
  EXPECT_EQ(bytes.size(), 4u);
  ASSERT_EQ(units.read_record(unit(), bytes), kIostatOk);
  EXPECT_EQ(bytes.size(), 4u * 8);
  ASSERT_EQ(units.read_record(unit(), bytes), kIostatOk);
  // A triangle of order n has n * (n + 1) / 2 values, here 4 * 5 / 2 = 10.
  EXPECT_EQ(bytes.size(), 10u * 8);
  double second = 0;  // row 2: (2,1) then (2,2)
  std::memcpy(&second, bytes.data() + 8, 8);
  EXPECT_EQ(second, m[at(1, 0)]);
  // The raw record reads moved the shared file position, so it goes back before the group is read
  // as a whole.
  calc::rewind_elemat(false);
  std::array<double, 81> got{};
  double q[9] = {};
  int n = 0;
  calc::rest_elemat_dbl(n, got.data(), q);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(got[at(3, 2)], m[at(3, 2)]);
  EXPECT_EQ(q[3], 4.0);
}

TEST_F(EleMatFile, OrderZeroWritesEmptyRecordsAndChangesNothing) {
  std::array<double, 81> m{};
  m.fill(3.0);
  // With no entries to write, a null vector is accepted. On reading, such a group gives the same n
  // of 0 as the end of the file.
  calc::save_elemat_dbl(0, m.data(), nullptr);
  calc::rewind_elemat(false);
  std::array<double, 81> got{};
  got.fill(7.0);
  double vec[1] = {7.0};
  int n = 5;
  calc::rest_elemat_dbl(n, got.data(), vec);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(got[0], 7.0);
  EXPECT_EQ(vec[0], 7.0);
}

TEST_F(EleMatFile, AGroupOfTheOtherPrecisionReadsAsNothing) {
  const auto m = numbered_matrix(1.0);
  const double v[2] = {1, 2};
  // The vector record of this group holds 2 * 8 = 16 bytes, twice what two single-precision values
  // take.
  calc::save_elemat_dbl(2, m.data(), v);
  calc::rewind_elemat(false);
  std::array<float, 81> single;
  single.fill(-1.0f);
  float vec[9] = {-1.0f};
  int n = 9;
  calc::rest_elemat(n, single.data(), vec);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(single[0], -1.0f);
  EXPECT_EQ(vec[0], -1.0f);
}

TEST_F(EleMatFile, AnOrderOutsideZeroToNineIsRefused) {
  const auto m = numbered_matrix(1.0f);
  // Ten entries, so that the order is refused because of the nine-row matrix and not for want of
  // vector data.
  std::vector<float> v(10, 1.0f);
  EXPECT_THROW(calc::save_elemat(10, m.data(), v.data()), IllegalArgumentException);
  EXPECT_THROW(calc::save_elemat(-1, m.data(), v.data()), IllegalArgumentException);
}

}  // namespace
}  // namespace quelm::io
