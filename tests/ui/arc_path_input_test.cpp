// The pointer input of a move path.
#include "ui/arc_path_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"

namespace quelm::ui {
namespace {

TEST(ArcPathInput, PicksGiveThePointsAndTheRadiusTheFullStopCancels) {
  struct Pick {
    float x, y;
    int key;
  };
  struct Case {
    const char* what;
    int batch;
    int mode;
    std::vector<Pick> picks;
    int cancel;
    float x1, y1, x2, y2, radius;
    std::size_t left;  // picks not read
  } cases[] = {
      {"start point", 0, 0, {{0.03f, 0.04f, -1}}, 0, 0.03f, 0.04f, 0.0f, 0.0f, 0.05f, 0},
      {"start and end point", 0, 1, {{0.03f, 0.0f, -1}, {0.0f, 0.02f, -1}}, 0, 0.03f, 0.0f, 0.0f,
       0.02f, 0.03f, 0},
      {"ended at once", 0, 0, {{0.03f, 0.04f, 46}}, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0},
      {"ended before the end point", 0, 1, {{0.03f, 0.0f, -1}, {0.0f, 0.02f, 46}}, 1, 0.0f, 0.0f,
       0.0f, 0.0f, 0.0f, 0},
      {"in a script nothing is asked", 1, 0, {{0.03f, 0.04f, -1}}, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    auto owned = std::make_unique<grf::test::ReplayedPicks>();
    grf::test::ReplayedPicks& picks = *owned;
    grf::install_view_hooks(std::move(owned));
    for (const Pick& p : c.picks) picks.pick(p.x, p.y, p.key);
    control().batch_mode = c.batch;
    calc::PathSpec path;
    path.mode = c.mode;
    int cancel = -1;
    input_arc_path(path, cancel, "Define with path in air gap area to be deformed");
    EXPECT_EQ(cancel, c.cancel);
    EXPECT_FLOAT_EQ(path.x1, c.x1);
    EXPECT_FLOAT_EQ(path.y1, c.y1);
    EXPECT_FLOAT_EQ(path.x2, c.x2);
    EXPECT_FLOAT_EQ(path.y2, c.y2);
    EXPECT_FLOAT_EQ(path.radius, c.radius);
    EXPECT_EQ(picks.pending.size(), c.left);
  }
  reset_state();
}

}  // namespace
}  // namespace quelm::ui
