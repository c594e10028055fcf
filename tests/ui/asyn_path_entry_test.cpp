// The pointer entry of the induction machine's force path: a circle through the picked point in
// a polar model, a polyline in the others; a full stop too early leaves no path.
#include "ui/asyn_path_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"

namespace quelm::ui {
namespace asyn_path_entry_test {
namespace {

TEST(AsynPathEntry, CircleInAPolarModelPolylineElseAnEarlyFullStopLeavesNoPath) {
  struct Pick {
    float x, y;
    int key;
  };
  struct Case {
    const char* what;
    int coord;
    std::vector<Pick> picks;
    bool entered;
    float radius;
    std::size_t points;  // 0: a circle of many points when entered
  } cases[] = {
      {"circle through the pick", kCoordPolar, {{0.03f, 0.04f, -1}}, true, 0.05f, 0},
      {"circle ended at once", kCoordPolar, {{0.03f, 0.04f, 46}}, false, 0.0f, 0},
      {"polyline of two points", kCoordCartesian,
       {{0.0f, 0.01f, -1}, {0.05f, 0.01f, -1}, {0.0f, 0.0f, 46}}, true, 0.0f, 2},
      {"polyline of one point", kCoordCartesian, {{0.0f, 0.01f, -1}, {0.0f, 0.0f, 46}}, false, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    auto owned = std::make_unique<grf::test::ReplayedPicks>();
    grf::test::ReplayedPicks& picks = *owned;
    grf::install_view_hooks(std::move(owned));
    for (const Pick& p : c.picks) picks.pick(p.x, p.y, p.key);
    control().coord_system = c.coord;
    std::vector<float> x{1.0f}, y{1.0f};
    float radius = -1.0f;
    EXPECT_EQ(enter_asyn_force_path(x, y, radius), c.entered);
    EXPECT_FLOAT_EQ(radius, c.radius);
    EXPECT_TRUE(picks.pending.empty());
    ASSERT_EQ(x.size(), y.size());
    if (!c.entered) {
      EXPECT_TRUE(x.empty());
      continue;
    }
    if (c.points > 0) {
      ASSERT_EQ(x.size(), c.points);
      EXPECT_FLOAT_EQ(x[1], 0.05f);
      EXPECT_FLOAT_EQ(y[1], 0.01f);
      continue;
    }
    ASSERT_GT(x.size(), 8u);
    for (std::size_t k = 0; k < x.size(); ++k) {
      EXPECT_NEAR(std::hypot(x[k], y[k]), c.radius, 1e-5f) << k;
    }
  }
}

// Every program state has the entry installed for the calculation to call.
TEST(AsynPathEntry, TheStateOfTheCalculationCarriesTheEntry) {
  reset_state();
  EXPECT_EQ(state().calc.asyn->enter_path, &enter_asyn_force_path);
}

}  // namespace
}  // namespace asyn_path_entry_test
}  // namespace quelm::ui
