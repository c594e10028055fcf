// The geometry menu's points and lines: two picks at one spot, an arc line on one radius, lines
// by length and angle, circles of few points, merging the points of an area, open ends.
#include "ui/geometry_menu_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace geometry_menu_lines_test {

// Messages collected; nobody answers, so questions keep their proposals.
class Unattended : public MessageSink {
 public:
  // Keeps a reference rather than a copy, so a test can read what was written after the call
  // returns. The vector has to outlive the sink.
  explicit Unattended(std::vector<std::string>& out) : out_(out) {}
  void write_mess(std::string_view text) override { out_.emplace_back(text); }
  void write_mess_row(std::string_view text) override { out_.emplace_back(text); }
  bool unattended_run() override { return true; }

 private:
  std::vector<std::string>& out_;
};

// Fixture for the point and line tests: model coordinates are in metres, in a window 0.2 wide
// about the origin. The resets and settings come in a fixed order, because reset_state() has to
// run before the sink, window and coordinate system are put in place.
class GeometryMenu : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Unattended>(texts);
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    state().grf.view->max_dist = 0.01f;
    control().coord_system = kCoordCartesian;
  }
  struct Line {
    int a, b;  // signed point keys
    float x1, y1, x2, y2;
  };
  // Reads the line table from first record to last, looking up both end points of each line. The
  // walk relies on the point reads in between not moving the position in the line table.
  std::vector<Line> lines() {
    std::vector<Line> out;
    for (int i = 0; i < model::get_numln(); ++i) {
      Line l{};
      int key = 0;
      model::read_lin_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, l.a, l.b);
      // A negative key marks the end of an arc line, but a point is looked up by its positive key.
      // The absolute values go into locals so that the signs stay in the struct for the arc test.
      int ka = std::abs(l.a), kb = std::abs(l.b);
      model::read_pnt(model::kByKey, ka, l.x1, l.y1);
      model::read_pnt(model::kByKey, kb, l.x2, l.y2);
      out.push_back(l);
    }
    return out;
  }
  std::vector<std::string> texts;
};

TEST_F(GeometryMenu, TwoPicksAtOneSpotStoreNothing) {
  float x1 = 0.01f, y1 = 0.02f, r1 = 0, phi1 = 0;
  // Starts at -1, which is neither success (0) nor the expected refusal, so a call that leaves it
  // unset fails the test.
  int status = -1;
  add_geom_line(x1, y1, 0.01f, 0.02f, 1, r1, 0, phi1, 0, status);
  EXPECT_EQ(status, kGeomPointsTooClose);
  EXPECT_EQ(model::get_numln(), 0);
  // A refused pick must leave the start point where it was. A stored line moves it on to the
  // line's end, as the second call shows when x1 goes from 0.01 to 0.05.
  EXPECT_FLOAT_EQ(x1, 0.01f);
  // An assertion rather than an expectation, since back() on an empty vector is undefined.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Distance between points less Pick-distance");
  // The next pick continues from the first point.
  add_geom_line(x1, y1, 0.05f, 0.02f, 1, r1, 0, phi1, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(model::get_numln(), 1);
  EXPECT_FLOAT_EQ(x1, 0.05f);
}

// The two points of a line are marked (symbol 1) in the pick-marker colour, the locator's, as
// the colour table of the model drawing gives it: by default 5, else what the colour set left.
class GeometryMenuDrawing : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    // The override replaces the base class's SetUp, so it has to be called by hand, and first,
    // before the view settings below are changed.
    KernelTest::SetUp();
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    state().grf.view->max_dist = 0.01f;
    control().coord_system = kCoordCartesian;
    grf::view().graphics_on = 1;
  }
};

TEST_F(GeometryMenuDrawing, BothPointsAreMarkedInThePickMarkerColour) {
  // The second colour shows that the marker colour is read from the view and is not a fixed 5.
  // Start point and status are declared inside the loop because add_geom_line changes them.
  for (const int colour : {5, 10}) {
    SCOPED_TRACE(colour);
    grf::view().locator_colour = colour;
    // Without this the second pass would also count the first pass's markers and find four instead
    // of two.
    calls.clear();
    float x1 = 0.01f, y1 = 0.02f, r1 = 0, phi1 = 0;
    int status = -1;
    add_geom_line(x1, y1, 0.05f, 0.02f, 1, r1, 0, phi1, 0, status);
    ASSERT_EQ(status, 0);
    std::vector<int> marked;  // the colour of each marker, with its symbol 1
    int current = -1, symbol = -1;
    for (const std::string& line : calls) {
      // Colour and symbol are settings that hold until the next change, so the last ones seen
      // apply to each marker. The sequence "color 5", "symbol 1", then two markers gives {5, 5}; a
      // marker before any colour would be recorded as -1 and fail.
      if (line.starts_with("color ")) current = std::stoi(line.substr(6));
      if (line.starts_with("symbol ")) symbol = std::stoi(line.substr(7));
      if (line.starts_with("marker ")) {
        EXPECT_EQ(symbol, 1);
        marked.push_back(current);
      }
    }
    EXPECT_EQ(marked, (std::vector<int>{colour, colour}));
  }
}

TEST_F(GeometryMenu, EqualRadiiInThePolarSystemGiveAnArcLine) {
  control().coord_system = kCoordPolar;
  // Start (0.05, 0) and end (0, 0.05) both lie at radius 0.05 from the origin. In the polar system
  // such a line is stored as an arc, with both point keys negative.
  float x1 = 0.05f, y1 = 0.0f, r1 = 0, phi1 = 0;
  int status = -1;
  add_geom_line(x1, y1, 0.0f, 0.05f, 1, r1, 0, phi1, 0, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_LT(lines()[0].a, 0);
  EXPECT_LT(lines()[0].b, 0);
}

TEST_F(GeometryMenu, LinesByLengthAndAngleAddTheAngleBefore) {
  float x = 0.0f, y = 0.0f;
  int status = -1;
  // Angle in degrees, length in millimetres. The first line goes at 60 degrees from the origin and
  // moves x, y to its end, (0.005, 0.00866). The second adds its 30 to that 60 and so runs
  // straight up by 0.01, which leaves x at 0.005.
  add_geom_line_dir(60.0f, 10.0f, x, y, 3, status);
  add_geom_line_dir(30.0f, 10.0f, x, y, 1, status);  // relative: 90 degrees
  EXPECT_EQ(status, 0);
  const std::vector<Line> l = lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_NEAR(l[1].x2 - l[1].x1, 0.0f, 1e-6f);
  EXPECT_NEAR(l[1].y2 - l[1].y1, 0.01f, 1e-6f);
  EXPECT_NEAR(x, 0.005f, 1e-6f);
}

TEST_F(GeometryMenu, AnArcOfTwoPointsHasThree) {
  // A quarter from 350 degrees on, across 0: three points, the middle one at 35 degrees.
  const float a1 = 350.0f * kPi / 180.0f, a2 = 80.0f * kPi / 180.0f;
  // The end angle is smaller than the start angle, so the sweep is 80 - 350 + 360 = 90 degrees.
  // Half of it on from 350 is 395, that is 35 degrees; without the turn through 0 the middle would
  // fall at 215.
  add_geom_arc(0.05f, 0.05f, 0.02f, a1, a2, 2);
  EXPECT_EQ(model::get_numln(), 2);
  EXPECT_EQ(model::get_numpt(), 3);
  const float mid = 35.0f * kPi / 180.0f;
  bool middle = false;
  // The middle point is the end of one chord and the start of the other. Both ends of each line
  // are compared, so the test does not depend on the order or direction in which the chords are
  // stored.
  for (const Line& l : lines())
    middle = middle || (std::fabs(l.x2 - (0.05f + 0.02f * std::cos(mid))) < 1e-6f &&
                        std::fabs(l.y2 - (0.05f + 0.02f * std::sin(mid))) < 1e-6f) ||
             (std::fabs(l.x1 - (0.05f + 0.02f * std::cos(mid))) < 1e-6f &&
              std::fabs(l.y1 - (0.05f + 0.02f * std::sin(mid))) < 1e-6f);
  EXPECT_TRUE(middle);
}

TEST_F(GeometryMenu, MergingAnAreaLeavesOnePointAtTheMean) {
  // Three points near the middle joined to each other and to a point outside.
  float x = 0, y = 0, r = 0, p = 0;
  int status = 0;
  const float pts[3][2] = {{0.0f, 0.0f}, {0.006f, 0.0f}, {0.003f, 0.006f}};
  // Each pass stores one side of the triangle and one line to an outer point of its own, at y =
  // -0.08, -0.03 and 0.02. x and y are set again before the second call because the first one
  // moved them to the next corner.
  for (int i = 0; i < 3; ++i) {
    x = pts[i][0];
    y = pts[i][1];
    add_geom_line(x, y, pts[(i + 1) % 3][0], pts[(i + 1) % 3][1], 1, r, 0, p, 0, status);
    x = pts[i][0];
    y = pts[i][1];
    add_geom_line(x, y, 0.08f, -0.08f + 0.05f * static_cast<float>(i), 1, r, 0, p, 0, status);
  }
  ASSERT_EQ(model::get_numln(), 6);
  // The square from -0.01 to 0.02 holds the three corners and none of the outer points at x =
  // 0.08.
  const std::vector<float> px = {-0.01f, 0.02f, 0.02f, -0.01f}, py = {-0.01f, -0.01f, 0.02f, 0.02f};
  merge_geom_pnts_area(4, px, py);
  const std::vector<Line> l = lines();
  // The three sides lose their length when their corners become one point and must disappear; the
  // three outer lines remain.
  ASSERT_EQ(l.size(), 3u);
  for (const Line& line : l) {
    // The mean of the corners: x = (0 + 0.006 + 0.003) / 3 = 0.003 and y = (0 + 0 + 0.006) / 3 =
    // 0.002. The merged point must still be the first end of each line.
    EXPECT_NEAR(line.x1, 0.003f, 1e-6f);
    EXPECT_NEAR(line.y1, 0.002f, 1e-6f);
    EXPECT_FLOAT_EQ(line.x2, 0.08f);
  }
  // The merged point and the three outer ones; the corners no longer needed are gone from the
  // point table.
  EXPECT_EQ(model::get_numpt(), 4);
}

TEST_F(GeometryMenu, OpenEndsAreReported) {
  struct Case {
    std::vector<std::array<float, 2>> polyline;
    int open;
  };
  // A single segment has two loose ends and yet gives 1, so the result is not a count of ends. The
  // triangle returns to its first point and gives 0.
  const Case cases[] = {
      {{{0.0f, 0.0f}, {0.05f, 0.0f}}, 1},
      {{{0.0f, 0.0f}, {0.05f, 0.0f}, {0.0f, 0.05f}, {0.0f, 0.0f}}, 0},
  };
  for (const Case& c : cases) {
    // Each case needs an empty model, or the open segment of the first would still be there for
    // the triangle. The sink and settings are made anew after the reset, while texts belongs to
    // the fixture and is cleared separately.
    reset_state();
    state().base.messages = std::make_unique<Unattended>(texts);
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    control().coord_system = kCoordCartesian;
    texts.clear();
    float x = c.polyline[0][0], y = c.polyline[0][1], r = 0, p = 0;
    int status = 0;
    for (std::size_t i = 1; i < c.polyline.size(); ++i)
      add_geom_line(x, y, c.polyline[i][0], c.polyline[i][1], 1, r, 0, p, 0, status);
    int open = -1;
    chk_open_geom_lines(open);
    EXPECT_EQ(open, c.open);
    // The comparison below works both ways: the warning must come for the open line and must not
    // come for the closed triangle.
    const bool said = !texts.empty() && texts.back() == "RED LINES ARE OPEN ENDED !!DELETE, MODIFY OR CLOSE THEM";
    EXPECT_EQ(said, c.open == 1);
  }
}

}  // namespace geometry_menu_lines_test
}  // namespace quelm::ui
