// examples/mech_ring.qsl under `quelm -b`: a steel quarter ring, held on its radial edges,
// under inner pressure, spinning and heated, each against the exact thick-ring solution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace mech_ring_example_test {
namespace {

TEST(MechRingExample, PressureSpinAndHeatGiveTheRadialDisplacementsOfTheThickRing) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "mech_ring.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  struct Case {
    const char* name;
    double tolerance;
  };
  for (const Case& c : {Case{"Pressure", 0.02}, Case{"Spinning", 0.02}, Case{"Heating", 1e-3}}) {
    for (const char* r : {"40", "80"}) {
      const std::string label = std::string(c.name) + " u(r=" + r + ")";
      const double computed = printed(run.log, label + " computed");
      const double exact = printed(run.log, label + " exact");
      ASSERT_GT(exact, 0.0) << label << "\n" << run.log;
      EXPECT_NEAR(computed, exact, c.tolerance * exact) << label << "\n" << run.log;
    }
  }
  // Heated evenly, the ring grows about the origin: its mean displacement points at about 45
  // degrees (as the mean of the node positions does).
  const std::string mean = printed_line(run.log, "Heating mean displacement");
  double ux = 0.0, uy = 0.0;
  ASSERT_EQ(std::sscanf(mean.c_str(), "Heating mean displacement %lf %lf", &ux, &uy), 2) << mean;
  EXPECT_GT(ux, 0.0);
  EXPECT_NEAR(ux, uy, 0.1 * ux);
}

}  // namespace
}  // namespace mech_ring_example_test
}  // namespace quelm::test
