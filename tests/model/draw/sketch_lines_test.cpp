// The shared lines and sketch symbols: the colour cache of the plain line, the geometry of the
// arrows, the ray, the cross, circles and arcs as the screen device receives it, and the road
// of the lines through the DXF capture.
#include "model/draw/sketch_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/draw/dxf_entities.h"

namespace quelm::model {
namespace sketch_lines_test {

struct Segment {
  float x1, y1, x2, y2;
};

class SketchLines : public grf::test::KernelTest {
 protected:
  // The log is emptied last, so nothing the set-up may have sent to the device counts in tests
  // that expect an empty log or an exact number of calls.
  void SetUp() override {
    KernelTest::SetUp();
    grf::view().graphics_on = 1;
    grf::g_window(-10.0f, 10.0f, -10.0f, 10.0f);
    calls.clear();
  }

  // The lines the device drew, from its move and draw calls.
  std::vector<Segment> segments() const {
    std::vector<Segment> out;
    // The pen position. A move only sets it; a draw yields one segment from the pen to its end
    // point and leaves the pen there, so a polyline of one move and n draws gives n segments.
    float px = 0.0f, py = 0.0f;
    for (const std::string& call : calls) {
      std::istringstream in(call);
      std::string name;
      float x = 0.0f, y = 0.0f;
      in >> name >> x >> y;
      // The segment is stored before the pen is moved below, otherwise it would start and end at
      // the same point.
      if (name == "draw") out.push_back({px, py, x, y});
      if (name == "move" || name == "draw") {
        px = x;
        py = y;
      }
    }
    return out;
  }
  // Returns the whole log lines, arguments included, in call order. The blank after the name keeps
  // a longer call name with the same beginning from matching.
  std::vector<std::string> calls_named(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
      if (call == name || call.starts_with(name + " ")) out.push_back(call);
    return out;
  }
};

// Order and direction count: a line drawn from its other end fails. The size assertion leaves only
// this helper, so the caller goes on with its next checks.
void expect_segments(const std::vector<Segment>& got, const std::vector<Segment>& want,
                     const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-5) << what << " line " << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-5) << what << " line " << i;
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-5) << what << " line " << i;
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-5) << what << " line " << i;
  }
}

// The local head has barbs 0.25 back and 0.15 to each side of the tip. For the upward arrow a
// quarter turn takes (-0.25, 0.15) to (-0.15, -0.25), and the tip (1, 3) moves that to (0.85,
// 2.75).
TEST_F(SketchLines, SymbolsAreTheirLocalFigureTurnedAndMovedIntoPlace) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::vector<Segment> lines;
  };
  const Case cases[] = {
      {"arrow ending at the origin", [] { draw_arrow_rot(0.0f, 0.0f, 0.0f, 1.0f, 4); },
       {{-1, 0, 0, 0}, {0, 0, -0.25f, 0.15f}, {0, 0, -0.25f, -0.15f}}},
      {"arrow of length 2 from (1, 1) upward", [] { draw_arrow_from(1.0f, 1.0f, 2.0f, kHalfPi, 1.0f, 4); },
       {{1, 1, 1, 3}, {1, 3, 0.85f, 2.75f}, {1, 3, 1.15f, 2.75f}}},
      {"dimension line from (0, 0) to (0, 2)", [] { draw_dim_arrow(0.0f, 0.0f, 0.0f, 2.0f, 1.0f, 4); },
       {{0, 0, 0, 2}, {0, 2, -0.15f, 1.75f}, {0, 2, 0.15f, 1.75f}, {0, 0, -0.15f, 0.25f}, {0, 0, 0.15f, 0.25f}}},
      {"ray of length 2 to the left", [] { draw_ray(1.0f, 0.0f, kPi, 2.0f, 4); }, {{1, 0, -1, 0}}},
      {"cross, never turned by its fourth argument", [] { draw_cross(1.0f, 1.0f, 0.5f, 0.7f, 4); },
       {{0.5f, 1, 1.5f, 1}, {1, 0.5f, 1, 1.5f}}},
  };
  for (const Case& c : cases) {
    calls.clear();
    c.draw();
    expect_segments(segments(), c.lines, c.what);
    // One colour call per symbol, however many lines it has. All cases use colour 4 in a row, so
    // this also shows that the symbols set it anew each time, unlike the plain line.
    EXPECT_EQ(calls_named("color"), std::vector<std::string>{"color 4"}) << c.what;
  }
}

TEST_F(SketchLines, ZeroRadiusDrawsNothing) {
  draw_cross(1.0f, 1.0f, 0.0f, 0.0f, 4);
  draw_arc_dxf(0.0f, kPi, 0.0f, 0.0f, 0.0f, 4);
  draw_circle_dxf(0.0f, 0.0f, 0.0f, 4);
  EXPECT_TRUE(calls.empty());
  // The circle sets its polygon attributes all the same.
  draw_circle(0.0f, 0.0f, 0.0f, 4, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"polygattr 1 1 8"});
}

TEST_F(SketchLines, CircleModesFillABlackPolygonOrDrawItsEdgesInTheColour) {
  draw_circle(1.0f, 2.0f, 0.5f, 4, 1);
  ASSERT_EQ(calls_named("fill").size(), 1u);
  // The first five characters are "fill "; what remains is a flat list of x and y, read until no
  // number is left.
  std::istringstream fill(calls_named("fill")[0].substr(5));
  std::vector<float> xy;
  for (float v = 0.0f; fill >> v;) xy.push_back(v);
  ASSERT_EQ(xy.size(), 2u * 21u);  // 20 edges, the first corner again at the end
  for (std::size_t i = 0; i < xy.size(); i += 2)
    EXPECT_NEAR(std::hypot(xy[i] - 1.0f, xy[i + 1] - 2.0f), 0.5f, 1e-5) << i;
  // Compares the x of the first and the last corner exactly, not within a tolerance.
  EXPECT_EQ(xy.front(), xy[xy.size() - 2]);
  // In mode 1 the colour argument leaves no colour call behind.
  EXPECT_TRUE(calls_named("color").empty());
  EXPECT_TRUE(calls_named("draw").empty());

  calls.clear();
  draw_circle(1.0f, 2.0f, 0.5f, 4, 0);
  const std::vector<Segment> ring = segments();
  ASSERT_EQ(ring.size(), 360u);
  // The ring must close: the end of the last chord meets the start of the first.
  EXPECT_NEAR(ring.back().x2, ring.front().x1, 1e-6);
  EXPECT_NEAR(ring.back().y2, ring.front().y1, 1e-6);
  EXPECT_TRUE(calls_named("fill").empty());
  EXPECT_EQ(calls_named("color").front(), "color 4");
}

TEST_F(SketchLines, ArcsHaveOnePointPerFourDegreesOfTheirSweep) {
  // There is one chord fewer than points: 180 degrees / 4 = 45 points give 44 chords, and 340 / 4
  // = 85 points give 84.
  struct Case {
    float start, end;   // degrees
    std::size_t chords;
    float first_deg, last_deg;  // where the arc starts and ends
  };
  const Case cases[] = {
      {0.0f, 180.0f, 44, 0.0f, 180.0f},
      {-90.0f, 90.0f, 44, 270.0f, 450.0f},  // a negative angle is taken a turn higher
      {10.0f, -10.0f, 84, 10.0f, 350.0f},   // the long way round, with the points of 340 degrees
      {0.0f, 1.0f, 1, 0.0f, 1.0f},          // at least the two end points
      {0.0f, 0.0f, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    calls.clear();
    draw_arc_dxf(c.start * kDegToRadF, c.end * kDegToRadF, 1.0f, 1.0f, 2.0f, 4);
    const std::vector<Segment> arc = segments();
    ASSERT_EQ(arc.size(), c.chords) << c.start << " to " << c.end;
    // The case without a sweep ends here, since front() and back() need at least one segment.
    if (arc.empty()) continue;
    // Cosine and sine cannot tell 350 degrees from -10, so the end points alone do not prove the
    // long way round. The chord count does: the short way of 20 degrees would have only 5 points.
    const double a = c.first_deg * kDegToRad, b = c.last_deg * kDegToRad;
    EXPECT_NEAR(arc.front().x1, 1.0 + 2.0 * std::cos(a), 1e-5);
    EXPECT_NEAR(arc.front().y1, 1.0 + 2.0 * std::sin(a), 1e-5);
    EXPECT_NEAR(arc.back().x2, 1.0 + 2.0 * std::cos(b), 1e-5);
    EXPECT_NEAR(arc.back().y2, 1.0 + 2.0 * std::sin(b), 1e-5);
    for (const Segment& s : arc) EXPECT_NEAR(std::hypot(s.x2 - 1.0f, s.y2 - 1.0f), 2.0f, 1e-5);
  }
}

TEST_F(SketchLines, ArcSweepsOfManyTurnsAreCutAndAnglesThatAreNotFiniteDrawNothing) {
  // A million radians are about 57 million degrees, which at one point per four degrees would ask
  // for some 14 million points. The limit counts points, hence one chord fewer.
  draw_arc_dxf(0.0f, 1.0e6f, 0.0f, 0.0f, 1.0f, 4);
  EXPECT_EQ(segments().size(), static_cast<std::size_t>(kMaxArcPoints - 1));
  calls.clear();
  draw_arc_dxf(0.0f, NAN, 0.0f, 0.0f, 1.0f, 4);
  draw_arc_dxf(INFINITY, 1.0f, 0.0f, 0.0f, 1.0f, 4);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SketchLines, FullCircleIs360ChordsStartingOnTheXAxis) {
  draw_circle_dxf(1.0f, 2.0f, 3.0f, 4);
  const std::vector<Segment> circle = segments();
  ASSERT_EQ(circle.size(), 360u);
  EXPECT_NEAR(circle.front().x1, 4.0f, 1e-6);
  EXPECT_NEAR(circle.front().y1, 2.0f, 1e-6);
  // The first chord climbs by one degree, to y = 2 + 3 sin 1° = 2.052, which fixes the sense of
  // rotation as counterclockwise.
  EXPECT_NEAR(circle.front().y2, 2.0f + 3.0f * std::sin(kDegToRad), 1e-5);
  EXPECT_NEAR(circle.back().x2, 4.0f, 1e-6);
  EXPECT_NEAR(circle.back().y2, 2.0f, 1e-6);
}

TEST_F(SketchLines, PlainLineSetsItsMappedColourOnlyWhenTheColourChanges) {
  // The map is indexed by colour minus one.
  grf::view().line_colour_map[4] = 12;  // colour 5 is drawn in 12
  struct Step {
    int colour;
    const char* set;  // the colour call it makes, or nothing
  };
  // The order of the steps matters: each expects what the colour left by the step before it
  // implies, so the second 5 is silent only because it follows the first.
  const Step steps[] = {
      {3, nullptr},  // the colour a run starts with
      {5, "color 12"},
      {5, nullptr},
      {2, "color 2"},
      {40, "color 40"},  // outside the table: as it is
  };
  for (const Step& s : steps) {
    calls.clear();
    draw_line_col(0.0f, 0.0f, 1.0f, 1.0f, s.colour);
    const std::vector<std::string> colours = calls_named("color");
    if (s.set)
      EXPECT_EQ(colours, std::vector<std::string>{s.set}) << s.colour;
    else
      EXPECT_TRUE(colours.empty()) << s.colour;
    expect_segments(segments(), {{0, 0, 1, 1}}, "plain line");
  }
  // A colour set directly through the kernel is not seen: the cached colour is not set again.
  grf::g_color(7);
  calls.clear();
  // Colour 40 is what the last step left in the cache; with another last step this line would make
  // a colour call.
  draw_line_col(0.0f, 0.0f, 1.0f, 1.0f, 40);
  EXPECT_TRUE(calls_named("color").empty());

  grf::view().graphics_on = 0;
  calls.clear();
  // Colour 6 differs from the cached 40 and would need a colour call, so the empty log comes from
  // the graphics switch and not from the cache.
  draw_line_col(0.0f, 0.0f, 1.0f, 1.0f, 6);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SketchLines, WhileTheCaptureRunsLinesAreRecordedNotDrawn) {
  // A reference to the shared capture state, so the switches set here act on the drawing routines
  // at once. The counts below take the entity list to be empty at this point.
  DxfCaptureState& capture = dxf_capture();
  capture.dxf_capture_on = 1;
  capture.capacity = kMaxDxfEntities;
  draw_line_dxf(0.01f, 0.02f, 0.03f, 0.04f, 4);
  ASSERT_EQ(capture.entities.size(), 1u);
  EXPECT_EQ(capture.entities[0].kind, 'L');
  // v[0] is the x of the start and v[3] the y of the end; both are compared in single precision,
  // as they were passed in.
  EXPECT_FLOAT_EQ(static_cast<float>(capture.entities[0].v[0]), 0.01f);
  EXPECT_FLOAT_EQ(static_cast<float>(capture.entities[0].v[3]), 0.04f);
  EXPECT_TRUE(calls.empty());

  // The routines that draw through it are captured whole; the plain line and the arrows draw.
  draw_circle(0.0f, 0.0f, 1.0f, 4, 0);
  draw_circle_dxf(0.0f, 0.0f, 1.0f, 4);
  // One line from above plus 360 chords from each of the two circles, 721 in all.
  EXPECT_EQ(capture.entities.size(), 1u + 360u + 360u);
  EXPECT_TRUE(segments().empty());
  draw_line_col(0.0f, 0.0f, 1.0f, 0.0f, 4);
  draw_arrow_rot(0.0f, 0.0f, 0.0f, 1.0f, 4);
  // The plain line gives one segment and the arrow three, its shaft and two barbs, while the
  // entity count stays at 721.
  EXPECT_EQ(segments().size(), 1u + 3u);
  EXPECT_EQ(capture.entities.size(), 721u);

  // Switching the capture off keeps what was recorded. The same call as at the start now reaches
  // the device, with its colour, and adds no entity.
  capture.dxf_capture_on = 0;
  calls.clear();
  draw_line_dxf(0.01f, 0.02f, 0.03f, 0.04f, 4);
  EXPECT_EQ(calls_named("color"), std::vector<std::string>{"color 4"});
  expect_segments(segments(), {{0.01f, 0.02f, 0.03f, 0.04f}}, "line after the capture");
  EXPECT_EQ(capture.entities.size(), 721u);
}

}  // namespace sketch_lines_test
}  // namespace quelm::model
