// The geometry lines drawn in one colour: straight or as arcs about the origin, lines left out,
// the interrupt flag, checked on the calls that reach the screen device.
#include "model/draw/geometry_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/work_control.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "model_picture_fixture.h"

namespace quelm::model {
namespace {

class GeometryLineDrawing : public test::ModelPictureTest {
 protected:
  GeometryLineDrawing() : ModelPictureTest(12.0f) {}
  // The device calls without the marker symbol selections (one per line).
  std::vector<std::string> drawing_calls() const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind("symbol", 0) != 0) out.push_back(c);
    return out;
  }
  // Geometry points with the keys 1, 2, ... in the order given.
  static void write_points(std::initializer_list<std::array<float, 2>> points) {
    int key = 0;
    for (const auto& p : points) writ_pnt(++key, p[0], p[1]);
  }
};

struct ArcOrStraightCase {
  const char* name;
  int link1, link2;
  float tolerance;
  bool arc;
};

TEST_F(GeometryLineDrawing, ArcWhenALinkIsNegativeAndTheRadiiAreEqualWithinTheTolerance) {
  // Ends at the radii 10 and 10.0001 a quarter turn apart: (r1 + r2) * tol against 0.0001.
  const ArcOrStraightCase cases[] = {
      {"both links positive, radii equal within any tolerance", 1, 2, 0.01f, false},
      {"negative links, 20.0001 * 1e-5 above 0.0001", -1, -2, 1e-5f, true},
      {"negative links, 20.0001 * 1e-6 below 0.0001", -1, -2, 1e-6f, false},
      {"negative links, tolerance just above the limit", -1, -2, 5.1e-6f, true},
      {"negative links, tolerance just below the limit", -1, -2, 4.9e-6f, false},
      {"only the second link negative", 1, -2, 1e-5f, true},
      {"only the first link negative", -1, 2, 1e-5f, true},
  };
  write_points({{10.0f, 0.0f}, {0.0f, 10.0001f}});
  for (const ArcOrStraightCase& c : cases) {
    grf::view().draw_param.arc_tolerance = c.tolerance;
    writ_lin(1, c.link1, c.link2);
    calls.clear();
    draw_geometry_lines(4);
    del_lin(1);
    const std::vector<std::string> draws = with_prefix("draw");
    ASSERT_FALSE(draws.empty()) << c.name;
    EXPECT_EQ(draws.back(), "draw 0 10.0001") << c.name;
    // An arc of a quarter turn is drawn through 34 points, a straight line in one stroke.
    EXPECT_EQ(draws.size(), c.arc ? 33u : 1u) << c.name;
    EXPECT_EQ(with_prefix("move"), std::vector<std::string>{"move 10 0"}) << c.name;
  }
}

TEST_F(GeometryLineDrawing, EveryLineInTableOrderInTheColourRecordedAsTheGeometryColour) {
  write_points({{1.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, 3.0f}});
  writ_lin(1, 1, 2);
  writ_lin(2, 3, 1);
  draw_geometry_lines(6);
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 6);
  EXPECT_EQ(drawing_calls(),
            (std::vector<std::string>{"color 6", "move 1 1", "draw 2 1", "move 2 3", "draw 1 1"}));
  EXPECT_EQ(with_prefix("symbol"), (std::vector<std::string>{"symbol 1", "symbol 1"}));
}

TEST_F(GeometryLineDrawing, WithoutLinesOnlyTheColourIsSet) {
  draw_geometry_lines(3);
  EXPECT_EQ(calls, std::vector<std::string>{"color 3"});
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 3);
}

TEST_F(GeometryLineDrawing, GraphicsOffRecordsTheColourAndDrawsNothing) {
  grf::view().graphics_on = 0;
  write_points({{1.0f, 1.0f}, {2.0f, 1.0f}});
  writ_lin(1, 1, 2);
  draw_geometry_lines(5);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 5);
}

TEST_F(GeometryLineDrawing, LinesWithAZeroLinkOrAFreePointAreLeftOutAndTheRestDrawn) {
  write_points({{1.0f, 1.0f}, {2.0f, 1.0f}, {5.0f, 5.0f}});
  writ_lin(1, 1, 0);
  writ_lin(2, 3, 2);
  writ_lin(3, 2, 1);
  del_pnt(3);
  draw_geometry_lines(2);
  EXPECT_EQ(drawing_calls(), (std::vector<std::string>{"color 2", "move 2 1", "draw 1 1"}));
}

TEST_F(GeometryLineDrawing, TheInterruptFlagIsClearedFirstAndStopsAfterTheCurrentLine) {
  write_points({{1.0f, 1.0f}, {2.0f, 1.0f}});
  writ_lin(1, 1, 2);
  writ_lin(2, 2, 1);
  // A Ctrl-C from before the drawing does not stop it.
  set_break_flag(1);
  draw_geometry_lines(2, {set_break_flag, get_break_flag});
  EXPECT_EQ(with_prefix("draw").size(), 2u);
  EXPECT_EQ(get_break_flag(), 0);
  // A Ctrl-C during the first line: the second is not drawn, the picture still flushed.
  calls.clear();
  draw_geometry_lines(2, {set_break_flag, [] { return 1; }});
  EXPECT_EQ(drawing_calls(), (std::vector<std::string>{"color 2", "move 1 1", "draw 2 1"}));
}

TEST_F(GeometryLineDrawing, CtrlCStopsTheDrawingWithoutAFlagHandedOver) {
  // The menus' redraw hands no flag over: the program's own Ctrl-C flag stops it.
  write_points({{1.0f, 1.0f}, {2.0f, 1.0f}});
  writ_lin(1, 1, 2);
  writ_lin(2, 2, 1);
  set_break_flag(1);  // an old Ctrl-C is cleared first
  grf::gd_install(std::make_unique<grf::test::BreakingDevice>(
      calls, grf::test::BreakingDevice::Stroke::Draw));
  calls.clear();
  draw_geometry_lines(2);
  EXPECT_EQ(drawing_calls(), (std::vector<std::string>{"color 2", "move 1 1", "draw 2 1"}));
  set_break_flag(0);
}

}  // namespace
}  // namespace quelm::model
