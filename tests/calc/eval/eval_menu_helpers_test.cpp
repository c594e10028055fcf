// The two small helpers of the evaluation menus: a scratch unit closed with its file deleted
// and its number given back, and the values the mutual-inductance menu remembers.
#include "calc/eval/eval_menu_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace eval_menu_helpers_test {
namespace {

TEST(EvalMenuHelpers, CloseDeleteUnitRemovesTheFileAndGivesTheUnitBack) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("scratch.lis");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  const int taken = unit;
  close_delete_unit(unit);
  EXPECT_EQ(unit, 0);
  EXPECT_FALSE(std::filesystem::exists(name));
  int again = 0;
  io::file_open(dir.file("next.lis"), io::kFormText, io::kModeNew, again);
  EXPECT_EQ(again, taken) << "the unit number is free again";
  close_delete_unit(again);
  int none = 0;
  close_delete_unit(none);  // no unit: nothing happens
  EXPECT_EQ(none, 0);
}

TEST(EvalMenuHelpers, MutualInductanceMenuValuesAreStoredAndGivenBack) {
  int a = 3, b = 7, c = 2;
  float r1 = 0.25f, r2 = 1.5f;
  mutind_menu_state(2, a, b, r1, r2, c);
  int x = 0, y = 0, z = 0;
  float s1 = 0.0f, s2 = 0.0f;
  mutind_menu_state(1, x, y, s1, s2, z);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 7);
  EXPECT_FLOAT_EQ(s1, 0.25f);
  EXPECT_FLOAT_EQ(s2, 1.5f);
  EXPECT_EQ(z, 2);
  // Reading does not store: the values stay after a read into other fields.
  int p = 9, q = 9, w = 9;
  float t1 = 9.0f, t2 = 9.0f;
  mutind_menu_state(1, p, q, t1, t2, w);
  EXPECT_EQ(p, 3);
  EXPECT_FLOAT_EQ(t2, 1.5f);
}

}  // namespace
}  // namespace eval_menu_helpers_test
}  // namespace quelm::calc
