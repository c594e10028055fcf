// The evaluation-menu helpers and the greatest common divisor.
#include "calc/eval/eval_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "base/numbers.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace eval_menu_test {
namespace {

TEST(EvalMenuTest, GreatestCommonDivisorByEuclid) {
  struct Case {
    int a, b, g;
  };
  // Besides ordinary pairs, the cases cover equal numbers, coprime ones, either order of the
  // arguments, and a zero on either side, where the other number is the result. A negative
  // argument still gives a positive divisor: -12 and 18 give 6.
  for (const Case& c :
       {Case{12, 18, 6}, Case{7, 7, 7}, Case{6, 12, 6}, Case{35, 64, 1}, Case{18, 12, 6},
        Case{36, 9, 9}, Case{0, 5, 5}, Case{5, 0, 5}, Case{-12, 18, 6}}) {
    EXPECT_EQ(calc_gcd(c.a, c.b), c.g) << c.a << " " << c.b;
  }
}

TEST(EvalMenuTest, RegionSelectionIsKeptBetweenCalls) {
  // Starting at -1 shows that the first read really writes its outputs, with 0, 1 and 1.0 expected
  // before any selection is stored.
  int a = -1, b = -1;
  float c = -1.0f;
  keep_region_selection(1, a, b, c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1.0f);
  a = 3;
  b = 4;
  c = 2.5f;
  keep_region_selection(2, a, b, c);
  // Cleared so that 3, 4 and 2.5 can only come back from the kept selection.
  a = b = 0;
  c = 0.0f;
  keep_region_selection(1, a, b, c);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 2.5f);
}

TEST(EvalMenuTest, ListFileReplacesAnOldOne) {
  quelm::test::ScratchDir dir;
  // The name comes back relative, as ./motor.LPT, so the scratch directory has to be the current
  // one.
  dir.enter();
  state().io.model_file->model_name = "motor";
  quelm::test::write_file(dir.file("motor.LPT"), "old list\n");
  int unit = 0;
  std::string name;
  open_file_lpt(unit, name);
  ASSERT_GT(unit, 0);
  EXPECT_EQ(name, "./motor.LPT");
  io::write_fmt(unit, "(A)", "new");
  std::string closed;
  io::file_close(unit, closed, 1, 1);
  EXPECT_EQ(quelm::test::read_file(dir.file("motor.LPT")), "new\n");
}

}  // namespace
}  // namespace eval_menu_test
}  // namespace quelm::calc
