// The stress quantities of the plane model and the text of the single-element display.
#include "calc/mech/stress_hypotheses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quelm::calc {
namespace stress_hypotheses_test {
namespace {

// Checks the quantities derived from one plane stress state and a direction angle, then the
// fixed-column text that displays such a value. The stress code links the two parts: it selects
// the formula in stress_quantity and the label in stress_value_text. The components come back as
// magnitudes, while the Rankine value keeps its sign.
TEST(StressHypotheses, ComponentsAndEquivalentStressesOfThePlainCases) {
  struct Case {
    const char* name;
    double sx, sy, txy, phi;
    int code;
    double value;
  };
  const double half_pi = 0.5 * std::numbers::pi;
  // Shear of 50 has the principal stresses 50 and -50: von Mises gives 50 * sqrt(3) = 86.6, Tresca
  // their difference 100. Under equal compression that difference is 0; the zero stress across the
  // plane is not counted.
  const Case cases[] = {
      {"tension sigma_x", 100, 0, 0, 0, kStressSigmaX, 100},
      {"tension sigma_y", 100, 0, 0, 0, kStressSigmaY, 0},
      {"tension von Mises", 100, 0, 0, 0, kStressVonMises, 100},
      {"tension Tresca", 100, 0, 0, 0, kStressTresca, 100},
      {"tension Rankine", 100, 0, 0, 0, kStressRankine, 100},
      {"shear von Mises", 0, 0, 50, 0, kStressVonMises, 50 * std::sqrt(3.0)},
      {"shear Tresca", 0, 0, 50, 0, kStressTresca, 100},
      {"shear Rankine", 0, 0, 50, 0, kStressRankine, 50},
      {"equal compression sigma_x is a magnitude", -80, -80, 0, 0, kStressSigmaX, 80},
      {"equal compression von Mises", -80, -80, 0, 0, kStressVonMises, 80},
      {"equal compression Tresca", -80, -80, 0, 0, kStressTresca, 0},
      {"equal compression Rankine keeps its sign", -80, -80, 0, 0, kStressRankine, -80},
      {"on the y axis sigma_r is |sigma_y|", 30, -70, 10, half_pi, kStressSigmaR, 70},
      {"on the y axis sigma_phi is |sigma_x|", 30, -70, 10, half_pi, kStressSigmaPhi, 30},
      {"on the y axis tau_r_phi is |tau_xy|", 30, -70, -10, half_pi, kStressTauRPhi, 10},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a result left unwritten fails.
    double v = -1.0;
    ASSERT_TRUE(stress_quantity(c.code, c.sx, c.sy, c.txy, c.phi, v)) << c.name;
    EXPECT_NEAR(v, c.value, 1e-9) << c.name;
  }
  double untouched = 7.0;
  // An unknown code must return false and leave the output as it was.
  EXPECT_FALSE(stress_quantity(20, 1, 2, 3, 0, untouched));
  EXPECT_FALSE(stress_quantity(30, 1, 2, 3, 0, untouched));
  EXPECT_EQ(untouched, 7.0);
}

TEST(StressHypotheses, SingleElementTextHasTheValueAtColumnFortyAndTheUnitAtFiftyThree) {
  const std::string t = stress_value_text(kStressVonMises, 73.5);
  ASSERT_EQ(t.size(), 60u);
  EXPECT_EQ(t.substr(0, 36), "Von Mises Stress (Gestaltaenderung):");
  // Positions count from 0 here, so column 40 is index 39; the value is right-aligned in ten
  // characters.
  EXPECT_EQ(t.substr(39, 10), "    73.500");
  EXPECT_EQ(t.substr(49, 3), "   ");
  EXPECT_EQ(t.substr(52, 5), "N/mm2");
  // The tangential label is 40 characters: its colon falls into the value field.
  const std::string p = stress_value_text(kStressSigmaPhi, -1.25);
  EXPECT_EQ(p.substr(0, 39), "Normalspannung in tangentialer Richtung");
  EXPECT_EQ(p.substr(39, 10), "    -1.250");
}

}  // namespace
}  // namespace stress_hypotheses_test
}  // namespace quelm::calc
