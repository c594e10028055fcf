// The texts by which a template refuses a value or takes it otherwise: the value and its bound
// must read apart, and a figure below 1 mm must keep its digits.
#include <gtest/gtest.h>

#include <string>

#include "model/templates/template_bounds.h"

namespace quelm::model::bound_texts_test {
namespace {

constexpr TplField kLength{"m.airgap", TplArg::par, 1, TplUnit::mm};
constexpr TplField kCount{"m.tot_num_sl", TplArg::ipar, 1, TplUnit::count};

// Each bound is shown on the side where a value that keeps the bound shown keeps the bound (an
// upper bound down, a lower one up), with hundredths and more decimals where the value and the
// bound would otherwise read alike; below 1 mm with three significant digits.
TEST(BoundTexts, ValueAndBoundReadApartAndSmallFiguresKeepTheirDigits) {
  using R = TplRelation;
  struct Case {
    TplField field;
    double value;
    R relation;
    double bound;
    const char* expected;
  } cases[] = {
      // Strict bounds: to the nearest hundredth the value read as the bound, or beyond it.
      {kLength, 1.0, R::above, 1.004, "m.airgap = 1 mm, above 1.01 mm"},
      {kLength, 1.004, R::above, 1.0045, "m.airgap = 1.004 mm, above 1.01 mm"},
      {kLength, 1.006, R::below, 1.006, "m.airgap = 1.006 mm, below 1 mm"},
      // A value that is its bound (to single precision) is told so without further digits.
      {kLength, 0.0, R::above, 0.0, "m.airgap = 0 mm, above 0 mm"},
      {kLength, 20.0, R::below, 20.0000004, "m.airgap = 20 mm, below 20 mm"},
      // Inclusive bounds as before: hundredths, the upper one down, the lower one up.
      {kLength, 29.5, R::at_most, 29.2345, "m.airgap = 29.5 mm, at most 29.23 mm"},
      {kLength, 3.0, R::at_least, 3.2345, "m.airgap = 3 mm, at least 3.24 mm"},
      // Below 1 mm (micrometres): not 0 mm nor 0.01 mm.
      {kLength, 0.005, R::at_most, 0.004, "m.airgap = 0.005 mm, at most 0.004 mm"},
      {kLength, 0.001, R::at_least, 0.0042, "m.airgap = 0.001 mm, at least 0.0042 mm"},
      {kLength, 0.2, R::above, 0.25, "m.airgap = 0.2 mm, above 0.25 mm"},
      {kCount, 3.0, R::at_least, 4.0, "m.tot_num_sl = 3, at least 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(tpl_bound_text(c.field, c.value, c.relation, c.bound), c.expected);
  }
}

TEST(BoundTexts, ValueTakenBelowOneMillimetreKeepsItsDigits) {
  struct Case {
    double given, taken;
    const char* expected;
  } cases[] = {
      {0.01, 0.004, " m.airgap = 0.01 mm taken as 0.004 mm: the web "},
      {0.5, 0.1234, " m.airgap = 0.5 mm taken as 0.123 mm: the web "},
      {25.0, 21.9213, " m.airgap = 25 mm taken as 21.92 mm: the web "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(tpl_taken_text(kLength, c.given, c.taken, "the web"), c.expected);
  }
}

}  // namespace
}  // namespace quelm::model::bound_texts_test
