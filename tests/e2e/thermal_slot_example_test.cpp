// examples/thermal_slot.qsl under `quelm -b`: an insulated conductor in an iron slot, cooled
// through a heat-transfer layer: the hot spot lies in the conductor, the heat flow into the
// cooling layer equals the losses of the section, and the transient run stays below the steady
// field and leaves its temperature file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace thermal_slot_example_test {
namespace {

TEST(ThermalSlotExample, LossesLeaveThroughTheCoolingLayerAndTheConductorIsHottest) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "thermal_slot.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "thermal_slot.qsl");
  double t = 0.0, x = 0.0, y = 0.0;
  const std::string hot = printed_line(run.log, "Steady hot spot");
  ASSERT_EQ(std::sscanf(hot.c_str(), "Steady hot spot %lf K above 20 deg C at (%lf, %lf) mm", &t,
                        &x, &y),
            3)
      << hot;
  EXPECT_GT(x, 15.0);  // inside the conductor 15..25 x 10..28 mm
  EXPECT_LT(x, 25.0);
  EXPECT_GT(y, 10.0);
  EXPECT_LT(y, 28.0);
  // 1400 W/m^2 through alpha 100 alone: 14 K; the block and the insulation add to it.
  EXPECT_GT(t, 14.0);
  double flow = 0.0, losses = 0.0;
  const std::string line = printed_line(run.log, "Heat flow into the cooling layer");
  ASSERT_EQ(std::sscanf(line.c_str(), "Heat flow into the cooling layer %lf W/m (losses %lf W/m)",
                        &flow, &losses),
            2)
      << line;
  EXPECT_NEAR(flow, losses, 0.01 * losses);
  double t600 = 0.0;
  const std::string later = printed_line(run.log, "Hot spot after 600 s");
  ASSERT_EQ(std::sscanf(later.c_str(), "Hot spot after 600 s %lf", &t600), 1) << later;
  EXPECT_GT(t600, 0.0);
  EXPECT_LT(t600, t);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "thermal_slot.tst"));
}

}  // namespace
}  // namespace thermal_slot_example_test
}  // namespace quelm::test
