// The winding-factor panel: its eight labelled values, the skew-step rules, its place and size.
#include "model/draw/winding_factor_panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"

namespace quelm::model {
namespace winding_factor_panel_test {

// The texts drawn, each after its place: "20 95 Number of poles ...".
std::vector<std::string> texts_with_places(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const grf::test::LoggedText& t : grf::test::logged_texts(calls)) {
    char at[40];
    // %g drops trailing zeros, so a place reads "20 95" or "20 92.5"; two such numbers and their
    // spaces fit easily in the 40 characters.
    std::snprintf(at, sizeof at, "%g %g ", static_cast<double>(t.x), static_cast<double>(t.y));
    out.push_back(at + t.text);
  }
  return out;
}

class WindingFactorPanel : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("P");
    // The expected places are in these units: x = 20 is a tenth of the width, and y = 95 lies 5
    // below the top edge.
    grf::g_window(0.0f, 200.0f, 0.0f, 100.0f);
    // The pole count is not an argument of the panel: two pole pairs here give the 4 poles
    // expected in its first row.
    state().base.machine->num_pol_pair = 2;
    // Drops what the set-up logged, so that calls[0] is the first call of the panel itself.
    calls.clear();
  }
};

TEST_F(WindingFactorPanel, ShowsPolesOrderSkewSlotsAndFactorsInTwoColumns) {
  // A variable, not a literal, because the panel may write the step count back.
  int steps = 3;
  // The factors are shown rounded to three decimals: 0.9598 as 0.960 and 0.9886 as 0.989.
  draw_wdg_factor_table(7.5f, steps, 5, 36, 72, 0.9598f, 0.9886f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(texts_with_places(calls),
            (std::vector<std::string>{
                "20 95 Number of poles      :  4",
                "20 92.5 Harmonic order       :  5",
                "20 90 Skew angle [Deg]     :   7.50",
                "20 87.5 No of skew steps     :  3",
                "80 95 Number of slots      :  36",
                "80 92.5 Number slots sides   :  72",
                "80 90 Total Windings factor:  0.960",
                "80 87.5 Skew Windings factor:   0.989",
            }));
  // Black, thick pen, text 1.8 x 0.6 sixtieths of the window, left aligned and centred.
  EXPECT_EQ(calls[0], "lwidth 16000");
  EXPECT_EQ(calls[1], "color 8");
  EXPECT_EQ(calls[2], "textattr 3.6 1.8 1 2");
}

TEST_F(WindingFactorPanel, OneSkewStepIsNoSteppingAndManyStepsAreALinearSkew) {
  struct Case {
    int steps;
    int kept;
    const char* line;
  };
  // A single step comes back as 0, whereas 120 comes back unchanged and only its row is replaced
  // by the words.
  const Case cases[] = {
      {1, 0, "No of skew steps     :   0"},
      {0, 0, "No of skew steps     :   0"},
      {99, 99, "No of skew steps     :  99"},
      {120, 120, "linear skew"},
  };
  for (const Case& c : cases) {
    // Without this the texts of the earlier cases would stay in the log and the count of 8 would
    // fail.
    calls.clear();
    int steps = c.steps;
    draw_wdg_factor_table(0.0f, steps, 1, 24, 48, 0.95f, 1.0f);
    EXPECT_EQ(steps, c.kept);
    const std::vector<std::string> texts = texts_with_places(calls);
    // Stops the test before texts[3], the last row of the left column, is read from a shorter
    // list.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[3], "20 87.5 " + std::string(c.line)) << c.steps;
  }
}

TEST_F(WindingFactorPanel, LongNumbersAreCutToTenCharacters) {
  int steps = 2;
  draw_wdg_factor_table(0.0f, steps, 1, 24, 48, -0.0000123f, 1.0f);
  const std::vector<std::string> texts = texts_with_places(calls);
  ASSERT_EQ(texts.size(), 8u);
  // In full the number would be -0.1230E-04, 11 characters; the cut to ten takes the last digit of
  // the exponent.
  EXPECT_EQ(texts[6], "80 90 Total Windings factor:  -0.1230E-0");
}

}  // namespace winding_factor_panel_test
}  // namespace quelm::model
