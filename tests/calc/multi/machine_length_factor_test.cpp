// The factors from the modelled part of a machine to the whole machine.
#include "calc/multi/machine_length_factor.h"

#include <gtest/gtest.h>

namespace quelm::calc::test {
namespace machine_length_factor_test {

// A turning machine counts its poles; a linear machine and an r-z model count the model
// multiplier, which a machine that never set it (0) counts as one: 100 mm of a linear model
// are 100 mm of the machine, not nothing, and an r-z model is the machine itself.
TEST(MachineLengthFactor, PolesOfATurningMachineAndTheMultiplierOfTheOthers) {
  struct Case {
    const char* what;
    bool turning, axisymmetric;
    int pole_pairs, poles;
    float length, multiplier, want_factor, want_sector;
  };
  const Case cases[] = {
      {"turning, 2 pole pairs, 1 pole modelled", true, false, 2, 1, 100.0f, 0.0f, 400.0f, 4.0f},
      {"linear, multiplier 3", false, false, 2, 1, 100.0f, 3.0f, 300.0f, 3.0f},
      {"linear, multiplier never set", false, false, 2, 1, 100.0f, 0.0f, 100.0f, 1.0f},
      {"linear in r-z, multiplier 5", false, true, 0, 1, 100.0f, 5.0f, 5.0f, 5.0f},
      {"linear in r-z, multiplier never set", false, true, 0, 1, 100.0f, 0.0f, 1.0f, 1.0f},
      {"turning in r-z, multiplier never set", true, true, 2, 1, 100.0f, 0.0f, 1.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MachineParam m;
    m.num_pol_pair = c.pole_pairs;
    m.npols_gen = c.poles;
    m.arm_length = c.length;
    m.model_factor = c.multiplier;
    const LengthFactor f = machine_length_factor(m, c.turning, c.axisymmetric);
    EXPECT_FLOAT_EQ(f.length_factor, c.want_factor);
    EXPECT_FLOAT_EQ(f.sector, c.want_sector);
  }
}

}  // namespace machine_length_factor_test
}  // namespace quelm::calc::test
