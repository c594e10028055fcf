// The equivalent resistance of a side's windings from its conductor loss.
#include <gtest/gtest.h>

#include "calc/multirun/run_losses.h"

namespace quelm::calc {
namespace run_losses_test {

TEST(EquivalentResistance, IsTheLossOverTheSquaredCurrentPerWinding) {
  struct Case {
    float loss, current;
    int windings;
    bool per_phase;
    float want;
  };
  for (const Case c : {Case{30.0f, 10.0f, 3, false, 0.1f},
                       Case{30.0f, 10.0f, 3, true, 0.3f},   // per phase: whatever the windings
                       Case{30.0f, 10.0f, 0, true, 0.3f},
                       Case{30.0f, -10.0f, 3, false, 0.1f},
                       Case{30.0f, 0.0f, 3, false, 0.0f},   // no current: no division
                       Case{30.0f, 0.0f, 3, true, 0.0f},
                       Case{30.0f, 10.0f, 0, false, 0.0f}}) {
    EXPECT_FLOAT_EQ(equivalent_resistance(c.loss, c.current, c.windings, c.per_phase), c.want)
        << c.loss << " W " << c.current << " A " << c.windings << " " << c.per_phase;
  }
}

}  // namespace run_losses_test
}  // namespace quelm::calc
