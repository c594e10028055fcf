// The pointer input of a move path.
#include "ui/arc_path_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"

namespace quelm::ui {
namespace {

// Feeds queued pointer picks to `input_arc_path` and checks the path it fills, the cancel flag and
// the prompts shown. Each case resets the program state, hands a replaying object to the view
// hooks, queues its picks and only then makes the call. A plain reference to that object outlives
// the handover, so the test can still queue picks and read what was recorded.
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
    // Taken before the move below, which empties `owned`; the hooks own the object from then on.
    grf::test::ReplayedPicks& picks = *owned;
    grf::install_view_hooks(std::move(owned));
    for (const Pick& p : c.picks) picks.pick(p.x, p.y, p.key);
    control().batch_mode = c.batch;
    calc::PathSpec path;
    path.mode = c.mode;
    // Neither outcome is -1, so a call that never sets the flag fails the check.
    int cancel = -1;
    input_arc_path(path, cancel, "Define with path in air gap area to be deformed");
    EXPECT_EQ(cancel, c.cancel);
    // A full stop at the second pick voids the first as well: (0.03, 0) was already read, yet `x1`
    // is expected to be 0.
    EXPECT_FLOAT_EQ(path.x1, c.x1);
    EXPECT_FLOAT_EQ(path.y1, c.y1);
    EXPECT_FLOAT_EQ(path.x2, c.x2);
    EXPECT_FLOAT_EQ(path.y2, c.y2);
    // The radius is the distance of the first point from the origin: (0.03, 0.04) gives 0.05. In
    // the arc case it stays 0.03 although the end point lies at 0.02.
    EXPECT_FLOAT_EQ(path.radius, c.radius);
    EXPECT_EQ(picks.pending.size(), c.left);
  }
  reset_state();
}

// The graphics-window message standing when each point is picked.
class PromptedPicks : public grf::test::ReplayedPicks {
 public:
  std::vector<std::string> prompts;
  bool logged_locator(std::string& record) override {
    // Copied before the base class replays the pick, so entry i is the text standing when pick i +
    // 1 was requested.
    prompts.push_back(grf::view().gr_message);
    return ReplayedPicks::logged_locator(record);
  }
};

TEST(ArcPathInput, EachPointHasItsPromptUnlessTheCallerGivesOne) {
  struct Case {
    const char* what;
    int mode;
    const char* message;
    std::vector<std::string> prompts;
  } cases[] = {
      {"circle, own prompt", 0, "", {" - Input point P1 for radius (P0-P1):"}},
      {"arc, own prompts",
       1,
       "",
       {" - Input point P1 for radius (P0-P1) and 1st angle:",
        " - Input point P2 for the 2nd angle:"}},
      {"arc, the caller's text for both", 1, "Define path", {"Define path", "Define path"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    auto owned = std::make_unique<PromptedPicks>();
    PromptedPicks& picks = *owned;
    grf::install_view_hooks(std::move(owned));
    // Both picks are queued in every case, though the circle expects a prompt for one only.
    picks.pick(0.03f, 0.0f);
    picks.pick(0.0f, 0.03f);
    calc::PathSpec path;
    path.mode = c.mode;
    int cancel = -1;
    input_arc_path(path, cancel, c.message);
    EXPECT_EQ(cancel, 0);
    // Stops the test before the loop below could index past the recorded prompts.
    ASSERT_GE(picks.prompts.size(), c.prompts.size());
    for (std::size_t i = 0; i < c.prompts.size(); ++i)
      EXPECT_EQ(trimmed(picks.prompts[i]), trimmed(c.prompts[i])) << "pick " << i + 1;
    EXPECT_EQ(grf::view().gr_message, "");  // the prompts are cleared after the picks
  }
  reset_state();
}

}  // namespace
}  // namespace quelm::ui
