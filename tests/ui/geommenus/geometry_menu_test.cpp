// The geometry menu played from input logs: the grid step limit and the way out of its loop,
// the undo, circles with and without the polygon correction, the arc's angle check and the
// polyline by angle and length, and the transformation menu reached from it.
#include "ui/geommenus/geometry_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_points_lines.h"
#include "model/db_test_helpers.h"
#include "geom_menu_test_log.h"
#include "msk/mask_front.h"
#include "ui/geommenus/geom_menu_io.h"
#include "model/chains/ndchn_window.h"

namespace quelm::ui {
namespace geometry_menu_test {
namespace {

enum Item {
  kInputMode = 1, kGrid, kLine, kPolyline, kSpline, kArc, kCircle, kJoin, kDeletePoint,
  kDeleteLine, kDeleteLines, kUndo, kDraw, kTransform, kExchange, kCad, kQuit, kSave
};
constexpr int kGridSet = 18;
constexpr int kFreePoints = 15;
constexpr int kAngleLength = 16;

class GeomStageMenu : public test::GeomMenuScreen {
 protected:
  void SetUp() override { open("MFGEOM"); }
  void play(test::StageLog& log) {
    log.menu(kSave);
    run(log, [] { fem_geom(); });
  }
  static float max_radius(float cx, float cy) {
    float r = 0;
    for (const test::GeomLine& l : test::geom_lines())
      r = std::max({r, std::hypot(l.a[0] - cx, l.a[1] - cy), std::hypot(l.b[0] - cx, l.b[1] - cy)});
    return r;
  }
};

TEST(GeomStageRules, GridStepsOverTheWindow) {
  struct Case {
    float extent, step_mm;
    bool allowed;
  };
  const Case cases[] = {{0.2f, 0.1f, true},      {0.2f, 0.09995f, false}, {0.2f, 1.0f, true},
                        {0.1f, 0.05f, true},     {0.1f, 0.0499f, false},  {0.2f, 0.0f, false}};
  for (const Case& c : cases)
    EXPECT_EQ(grid_step_allowed(c.extent, c.step_mm), c.allowed) << c.extent << " " << c.step_mm;
}

TEST(GeomStageRules, CirclePolygonKeepsTheArea) {
  EXPECT_NEAR(circle_polygon_radius(1.0f, 12) , 1.0233f, 1e-4);
  EXPECT_NEAR(circle_polygon_radius(1.0f, 4), std::sqrt(2 * M_PI / 4), 1e-5);
  // Two chords have no polygon of the area: the radius stays.
  EXPECT_FLOAT_EQ(circle_polygon_radius(0.5f, 2), 0.5f);
}

TEST_F(GeomStageMenu, GridOf2000StepsIsTakenAndFinerAskedAgain) {
  save_model();
  test::StageLog log("MFGEOM");
  log.menu(kGrid).integer("GRDMOD", kGridSet).real("GRDSIZ", 0.09995).real("GRDSIZ", 0.1);
  play(log);
  EXPECT_FLOAT_EQ(grf::view().draw_param.grid_spacing, 0.0001f);
  EXPECT_EQ(grf::view().draw_param.grid_flag, 0) << "leaving switches the grid off";
}

TEST_F(GeomStageMenu, AnotherKeyLeavesTheStepLoopWithTheGridOff) {
  save_model();
  grf::view().draw_param.grid_spacing = 0.005f;
  test::StageLog log("MFGEOM");
  log.menu(kGrid).integer("GRDMOD", kGridSet);
  log.lines.emplace_back("  GRDSIZ  1.0000E-05 <PF1>       0");
  log.menu(kSave);
  // The grid's state is read before the leave steps switch it off.
  run(log, [] { fem_geom(); });
  EXPECT_FLOAT_EQ(grf::view().draw_param.grid_spacing, 0.005f);
}

TEST_F(GeomStageMenu, UndoActsOnceAfterAChangeAndNotAtEntry) {
  model::test::add_line(-0.05f, -0.05f, -0.04f, -0.05f);
  save_model();
  test::StageLog log("MFGEOM");
  log.menu(kUndo);  // nothing to undo: no redraw question
  log.menu(kPolyline).integer("PLMOD", kFreePoints).pick(0.0, 0.0).pick(0.05, 0.0).stop();
  log.menu(kPolyline).integer("PLMOD", kFreePoints).pick(0.0, 0.02).pick(0.05, 0.02).stop();
  log.menu(kUndo).integer("UMODE", 2);
  log.menu(kUndo);  // the second does nothing
  play(log);
  const auto lines = test::geom_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[1].b[0], 0.05f);
  EXPECT_FLOAT_EQ(lines[1].b[1], 0.0f);
}

TEST_F(GeomStageMenu, CirclesAboutAPickedCentreKeepTheAreaAboutTheOriginTheRadius) {
  struct Case {
    int centre, segments;
    float cx, cy, factor;
  };
  const Case cases[] = {{2, 12, 0.03f, 0.02f, 1.0233f},
                        {1, 12, 0.0f, 0.0f, 1.0f},
                        {2, 2, 0.03f, 0.02f, 1.0f},
                        {2, 12, 0.0f, 0.0f, 1.0233f}};
  for (const Case& c : cases) {
    model::del_all_geom_lines();
    save_model();
    test::StageLog log("MFGEOM");
    log.menu(kCircle).group_int("CRCCNT", c.centre).group_int("CRCRAD", 5).group_int("NUMPC", c.segments).end_group();
    if (c.centre == 2) log.pick(c.cx, c.cy);
    log.real("RADIUS", 10.0);
    play(log);
    EXPECT_NEAR(max_radius(c.cx, c.cy), 0.01f * c.factor, 2e-6f) << c.centre << " " << c.segments;
    EXPECT_FALSE(test::geom_lines().empty());
  }
}

TEST_F(GeomStageMenu, ArcAnglesCloserThanATenthAreAskedAgain) {
  save_model();
  test::StageLog log("MFGEOM");
  log.menu(kArc)
      .group_int("ARCCNT", 1).group_int("ARCAN1", 7).group_int("ARCAN2", 9).group_int("ARCRAD", 5)
      .group_int("NUMPA", 5).end_group();
  log.real("ANGLE1", 10.0).real("ANGLE2", 10.1);  // refused
  log.real("ANGLE1", 0.0).real("ANGLE2", 90.0).real("RADIUS", 20.0);
  play(log);
  const auto lines = test::geom_lines();
  ASSERT_EQ(lines.size(), 4u);
  for (const test::GeomLine& l : lines) {
    EXPECT_NEAR(std::hypot(l.a[0], l.a[1]), 0.02f, 1e-6f);
    EXPECT_GE(l.a[0], -1e-6f);
    EXPECT_GE(l.a[1], -1e-6f);
  }
}

TEST_F(GeomStageMenu, AngleLengthPolylineGoesOnUntilYes) {
  save_model();
  test::StageLog log("MFGEOM");
  log.menu(kPolyline).integer("PLMOD", kAngleLength).pick(0.0, 0.0);
  log.real("DIRECT", 0.0).real("LENGTH", 10.0).question("YN", 1);  // No, the preset: next segment
  log.real("DIRECT", 90.0).real("LENGTH", 10.0).question("YN", 2);
  play(log);
  const auto lines = test::geom_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[1].b[0], 0.01f, 1e-7f);
  EXPECT_NEAR(lines[1].b[1], 0.01f, 1e-7f);
}

// The running action's title and the hint share the line under the mask, the prompt the line
// below it: the mask's bottom frame on row 22 stays whole; a hint too long to go beside the
// title takes the prompt's line while it is free.
TEST_F(GeomStageMenu, TheTitleAndTheHintStandUnderTheMasksFrame) {
  msk::open_mask("MFGEOM", 0);
  const std::string frame = quelm::test::screen_row(22);
  ASSERT_EQ(frame.substr(0, 2), "mq");
  const std::string hint = "Change to graphic window, exit with <.>:";
  const std::string long_hint = "Choose modes with <T-bar> and activate with <return>:";
  const std::string prompt = "Input points with <locator>, activate with left M-button:";
  const std::string grid = " Initialize uniform grid of points :";
  struct Step {
    int row;  // the row written, or cleared (negated)
    std::string text;
    std::string row23, row24;  // afterwards
  };
  const Step steps[] = {
      {geommenu::kTitleRow, " Define POLYLINE :", " Define POLYLINE :", ""},
      {geommenu::kHintRow, hint, " Define POLYLINE : " + hint, ""},
      {geommenu::kPromptRow, prompt, " Define POLYLINE : " + hint, prompt},
      {-geommenu::kHintRow, "", " Define POLYLINE :", prompt},
      {-geommenu::kPromptRow, "", " Define POLYLINE :", ""},
      // Title and hint too long for one row: the hint below while no prompt stands there.
      {geommenu::kTitleRow, grid, grid, ""},
      {geommenu::kHintRow, long_hint, grid, long_hint},
      {geommenu::kPromptRow, prompt, long_hint, prompt},
      {-geommenu::kPromptRow, "", grid, long_hint},
      {-geommenu::kTitleRow, "", long_hint, ""},
      {-geommenu::kHintRow, "", "", ""},
  };
  const auto trimmed_row = [](int row) {
    const std::string r = quelm::test::screen_row(row);
    return r.substr(0, r.find_last_not_of(' ') + 1);
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.row23 + " / " + step.row24);
    if (step.row > 0) {
      geommenu::message(step.row, step.text);
    } else {
      geommenu::clear_row(-step.row);
    }
    EXPECT_EQ(quelm::test::screen_row(22), frame) << "the mask's frame";
    EXPECT_EQ(trimmed_row(23), step.row23);
    EXPECT_EQ(trimmed_row(24), step.row24);
  }
}

TEST_F(GeomStageMenu, QuitLeavesTheModelAsSaved) {
  model::test::add_line(0.0f, 0.0f, 0.01f, 0.0f);
  save_model();
  test::StageLog log("MFGEOM");
  log.menu(kPolyline).integer("PLMOD", kFreePoints).pick(0.0, 0.03).pick(0.05, 0.03).stop();
  log.menu(kQuit);
  run(log, [] { fem_geom(); });
  EXPECT_EQ(test::geom_lines().size(), 1u);
}

// QUIT takes what the visit drew off the screen: the pictures are drawn again with the model's
// lines as they are now, the kept line and not the dropped polyline.
TEST_F(GeomStageMenu, QuitTakesTheDroppedLinesOffTheScreen) {
  model::test::add_line(0.0f, 0.0f, 0.01f, 0.0f);
  save_model();
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  grf::view().window_open = 1;
  // The window fitted to the lines already, as the stage leaves it: leaving changes no window.
  grf::Window before{};
  model::chk_ndchn_extent(before);
  calls.clear();
  test::StageLog log("MFGEOM");
  log.menu(kPolyline).integer("PLMOD", kFreePoints).pick(0.002, 0.008).pick(0.012, 0.008).stop();
  log.menu(kQuit);
  run(log, [] { fem_geom(); });
  const auto last = [&](const std::string& call) {
    const auto at = std::find(calls.rbegin(), calls.rend(), call);
    return at == calls.rend() ? -1 : static_cast<int>(calls.rend() - at) - 1;
  };
  const int polyline = last("draw 0.012 0.008"), cleared = last("clear");
  ASSERT_GE(polyline, 0) << "the polyline was drawn";
  EXPECT_GT(cleared, polyline) << "the screen is cleared after it";
  EXPECT_GT(last("draw 0.01 0"), cleared) << "and the kept line drawn again";
}

// TRANSF opens the transformation menu of the geometry: a line inside the region drawn there is
// moved by 5 mm in x, and SAVE / RETURN keeps it there.
TEST_F(GeomStageMenu, TheTransformationMenuMovesTheLinesOfTheRegion) {
  model::test::add_line(0.01f, 0.01f, 0.02f, 0.01f);
  save_model();
  test::StageLog log("MFGEOM");
  log.menu(kTransform).menu(1).integer("ACTION", 1).integer("SELTRN", 6);
  log.real("TRANSX", 5).real("TRANSY", 0);
  log.pick(0.0, 0.0).pick(0.03, 0.0).pick(0.03, 0.03).pick(0.0, 0.03).stop();
  log.menu(6);  // RETURN of the transformation menu
  term->type(std::string(12, '\r'));
  play(log);
  const std::vector<test::GeomLine> lines = test::geom_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(std::min(lines[0].a[0], lines[0].b[0]), 0.015f, 1e-6f);
  EXPECT_NEAR(std::max(lines[0].a[0], lines[0].b[0]), 0.025f, 1e-6f);
  EXPECT_NEAR(lines[0].a[1], 0.01f, 1e-6f);
}

// Two lines (0, 0)-(20, 0)-(20, 20) mm through a common point, the second ending 0.5 mm from
// a third line's start at (20.5, 20.1).
TEST_F(GeomStageMenu, DeletingAndJoining) {
  struct Case {
    const char* what;
    int item;
    std::vector<std::array<double, 2>> picks;
    int answer;  // DELLNS: 2 all lines, 1 those in the polygon
    std::size_t lines_left;
  };
  const std::vector<std::array<double, 2>> bottom_area = {
      {-0.01, -0.01}, {0.03, -0.01}, {0.03, 0.005}, {-0.01, 0.005}};
  const Case cases[] = {
      {"line", kDeleteLine, {{0.01, 0.0005}}, 0, 2},
      {"point", kDeletePoint, {{0.0201, 0.0001}}, 0, 1},
      {"all lines", kDeleteLines, {}, 2, 0},
      {"lines in an area", kDeleteLines, bottom_area, 1, 2},
      {"join", kJoin, {{0.015, 0.015}, {0.025, 0.015}, {0.025, 0.025}, {0.015, 0.025}}, 0, 3},
  };
  for (const Case& c : cases) {
    model::del_all_geom_lines();
    const std::array<std::array<float, 2>, 5> at = {
        {{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0205f, 0.0201f}, {0.04f, 0.03f}}};
    std::array<int, 5> key{};
    for (std::size_t i = 0; i < at.size(); ++i) {
      model::nxt_ptkey(key[i]);
      model::writ_pnt(key[i], at[i][0], at[i][1]);
    }
    for (const auto& [a, b] : {std::array<int, 2>{0, 1}, {1, 2}, {3, 4}}) {
      int line = 0;
      model::nxt_lnkey(line);
      model::writ_lin(line, key[static_cast<std::size_t>(a)], key[static_cast<std::size_t>(b)]);
    }
    save_model();
    test::StageLog log("MFGEOM");
    log.menu(c.item);
    if (c.answer != 0) log.question("YN", c.answer);
    for (const auto& p : c.picks) log.pick(p[0], p[1]);
    if (c.answer != 2) log.stop();
    play(log);
    const auto lines = test::geom_lines();
    EXPECT_EQ(lines.size(), c.lines_left) << c.what;
    if (c.item == kJoin) {
      // The two ends inside the polygon are one point at their mean.
      EXPECT_EQ(model::get_numpt(), 4) << c.what;
    }
  }
}

TEST_F(GeomStageMenu, SplineThroughThePicks) {
  save_model();
  test::StageLog log("MFGEOM");
  log.menu(kSpline).pick(0.0, 0.0).pick(0.02, 0.01).pick(0.04, 0.0).pick(0.06, 0.01).stop();
  play(log);
  const auto lines = test::geom_lines();
  ASSERT_GT(lines.size(), 3u);
  float xmin = 1, xmax = -1;
  for (const test::GeomLine& l : lines) {
    xmin = std::min({xmin, l.a[0], l.b[0]});
    xmax = std::max({xmax, l.a[0], l.b[0]});
    EXPECT_LT(std::fabs(l.a[1] - 0.005f), 0.01f);
  }
  EXPECT_NEAR(xmin, 0.0f, 1e-6f);
  EXPECT_NEAR(xmax, 0.06f, 1e-6f);
}

}  // namespace
}  // namespace geometry_menu_test
}  // namespace quelm::ui
