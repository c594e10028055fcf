// The pick loop with replayed pointer picks: tries, retry messages, the full stop, and the
// nearest geometry point and line.
#include "ui/pick_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "ui/geometry_pick.h"

namespace quelm::ui {
namespace pick_loop_test {

// Replays prepared pointer picks through the pick functions and compares the keys, statuses and
// coordinates that come back. The fixture installs a sink that collects message texts and hooks
// that hand out the queued picks, so no screen or pointer is needed. Points and lines go straight
// into the model tables, and their keys serve as the expected answers. Everything works on the
// shared program state, so settings must be in place before the pick call that reads them.
class Messages : public MessageSink {
 public:
  explicit Messages(std::vector<std::string>& log) : log_(log) {}
  void write_mess(std::string_view text) override { log_.emplace_back(text); }

 private:
  std::vector<std::string>& log_;
};

class PickLoop : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<Messages>(messages);
    auto hooks = std::make_unique<grf::test::ReplayedPicks>();
    // The raw pointer is taken before the move, because the installed hooks own the object
    // afterwards. It is usable only until TearDown replaces them.
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
    grf::grf_state().zoom_window = {-1.0f, 1.0f, -1.0f, 1.0f};  // diagonal 2.83: radius 0.042
  }
  void TearDown() override { grf::install_view_hooks(nullptr); }
  int point(float x, float y) {
    int key = 0;
    model::nxt_ptkey(key);
    model::writ_pnt(key, x, y);
    return key;
  }
  int line(int p1, int p2) {
    int key = 0;
    model::nxt_lnkey(key);
    model::writ_lin(key, p1, p2);
    return key;
  }
  std::vector<std::string> messages;
  grf::test::ReplayedPicks* picks = nullptr;
};

// Compared as whole strings, so the leading blank counts.
const std::string kRetry = " Point has been not selected! Try again:";
const std::string kMiss = " Point not selected!!";

TEST_F(PickLoop, TriesRetriesAndTheFullStop) {
  const int target = point(0.5f, 0.5f);
  struct Case {
    int tries;
    std::vector<std::pair<float, int>> picks;  // x (y = x) and key code
    int status, key_code, retries;
    std::size_t left;  // picks not read
  };
  // In the second case 0.51 lies about 0.014 from the point, inside the radius of 0.042, while 0.1
  // misses by about 0.57. The third case has its full stop (code 46) exactly on the point and must
  // still report no pick.
  const Case cases[] = {
      {1, {{0.0f, -1}, {0.5f, -1}}, 1, -1, 0, 1},               // one try: no retry message
      {3, {{0.0f, -1}, {0.1f, -1}, {0.51f, -1}}, 0, -1, 2, 0},  // two misses, then the point
      {3, {{0.5f, 46}, {0.5f, -1}}, 1, 46, 0, 1},               // the full stop ends at once
  };
  for (const Case& c : cases) {
    messages.clear();
    for (auto [x, key] : c.picks) picks->pick(x, x, key);
    // An arbitrary value that the pick must leave as it was, checked at the end of each case.
    control().field_freq = 314.0f;
    int key = 0, status = -1, key_code = 0;
    float x = 0, y = 0;
    pick_entity_xy(kPickPoint, 1, c.tries, key, x, y, status, key_code);
    EXPECT_EQ(status, c.status) << c.tries;
    EXPECT_EQ(key_code, c.key_code);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), kRetry), c.retries) << c.tries;
    EXPECT_EQ(picks->pending.size(), c.left);
    if (c.status == 0) {
      EXPECT_EQ(key, target);
      EXPECT_FLOAT_EQ(x, 0.5f) << "snapped onto the point";
    }
    EXPECT_FLOAT_EQ(control().field_freq, 314.0f);
    // The first and third cases leave a pick unread, which the next case would otherwise receive
    // first.
    picks->pending.clear();
  }
}

TEST_F(PickLoop, NearestPointTiesGoToTheLowerKey) {
  // Created first, so it has the lower key. Both points lie 0.01 from the pick at the origin.
  const int left = point(-0.01f, 0.0f);
  point(0.01f, 0.0f);
  float x = 0, y = 0;
  int key = 0, status = -1;
  pick_point(x, y, 0.15f, key, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, left);
  EXPECT_FLOAT_EQ(x, -0.01f);
  // Beyond 0.1 * 0.15 of the diagonal nothing is taken.
  x = 0.0f;
  // Now about 0.5 from both points, against a limit of 0.042.
  y = 0.5f;
  pick_point(x, y, 0.15f, key, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(messages.back(), kMiss);
}

TEST_F(PickLoop, NearestLineInsideItsChordCircle) {
  const int a = point(0.0f, 0.0f), b = point(1.0f, 0.0f), c = point(1.0f, 1.0f);
  const int bottom = line(a, b), right = line(b, c);
  int key = 0, status = -1;
  // Inside the circles over both chords: the centres are about 0.40 and 0.46 away, the radii 0.5.
  // The bottom line wins at a distance of 0.05 against 0.1.
  pick_line(0.9f, 0.05f, key, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, bottom);
  // About 0.92 from the centre of the bottom line, so only the right line is left.
  pick_line(0.95f, 0.8f, key, status);
  EXPECT_EQ(key, right);
  // Outside every chord circle: nothing, though lines exist.
  pick_line(-0.5f, 0.8f, key, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(messages.back(), " Line not selected!!");
}

TEST_F(PickLoop, GeometryPointsEndsBeforeFeetAndNeverTheLastPoint) {
  float x = 0.3f, y = 0.2f;
  // The line key starts at -1 so that the 0 expected below proves it was written.
  int status = 0, last = 0, line_key = -1;
  find_geom_point_near(x, y, status, 0, last, line_key);
  EXPECT_EQ(status, 0);  // no lines: nothing searched
  EXPECT_EQ(line_key, 0);
  state().grf.view->max_dist = 0.014f;  // radius max(1.6, 2) * 0.1 * 0.014 = 0.0028 in mode 0
  const int a = point(0.0f, 0.0f), b = point(1.0f, 0.0f);
  const int bottom = line(a, b);
  struct Case {
    float x, y;
    int last_in, status, last_out;
    float rx, ry;
  };
  // In the first case the foot on the line is closer (0.001) than the end point (0.0014), yet the
  // end point is taken. The last two differ only in height: 0.002 is within the radius of 0.0028,
  // 0.01 is not.
  const Case cases[] = {
      {0.001f, 0.001f, 0, kSnapEndPoint, a, 0.0f, 0.0f},
      {-0.001f, 0.001f, 0, kSnapEndPoint, a, 0.0f, 0.0f},
      // The end point just taken is not offered again; beyond the line's end there is no foot.
      {-0.001f, 0.001f, a, kSnapNothing, a, -0.001f, 0.001f},
      // Halfway: equal distances to both ends, the foot on the line.
      {0.5f, 0.002f, 0, kSnapOnLine, 0, 0.5f, 0.0f},
      {0.5f, 0.01f, 0, kSnapNothing, 0, 0.5f, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.last_in);
    x = c.x;
    y = c.y;
    last = c.last_in;
    find_geom_point_near(x, y, status, 0, last, line_key);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(last, c.last_out);
    EXPECT_NEAR(x, c.rx, 1e-6f);
    EXPECT_NEAR(y, c.ry, 1e-6f);
    EXPECT_EQ(line_key, c.status >= kSnapEndPoint ? bottom : 0);
  }
  // The same position gave a foot on the line with mode 0; with 11 no line is reported.
  x = 0.5f;
  y = 0.002f;
  find_geom_point_near(x, y, status, 11, last, line_key);
  EXPECT_EQ(line_key, 0);
  EXPECT_EQ(x, 0.5f);
}

TEST_F(PickLoop, TheGridWinsWhenItLiesCloser) {
  grf::DrawParam& d = state().grf.view->draw_param;
  d.grid_flag = 1;
  d.grid_spacing = 0.001f;
  // In grid steps this is 2.6 and -1.4, which round to 3 and -1.
  float x = 0.0026f, y = -0.0014f;
  int status = -1;
  snap_point(x, y, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(x, 0.003f, 1e-7f);
  EXPECT_NEAR(y, -0.001f, 1e-7f);
  control().coord_system = kCoordRz;
  // -0.4 of a step rounds to 0, so the point lands on the axis.
  x = -0.0004f;
  y = 0.0f;
  snap_point(x, y, status, 0);
  EXPECT_EQ(x, 0.0f);
}

}  // namespace pick_loop_test
}  // namespace quelm::ui
