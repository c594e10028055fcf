// The symbols drawn over the model picture: the current marks and element vectors of every
// superelement by mode, every subregion outlined in its colour, the geometry points and lines
// in their colours, and the model title at the top of the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/work_control.h"
#include "base/control_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_scans.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/grid_mesh.h"
#include "model/model_drawing_fixture.h"

namespace quelm::model::model_symbols_test {
namespace {

using drawing_test::ModelDrawingTest;
using test::make_grid;

class ModelSymbols : public ModelDrawingTest {
 protected:
  long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
  long starting(const std::string& prefix) const {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.starts_with(prefix); });
  }
};

// The two superelements of the grid lie side by side, the first left of x = 0.02, the second
// right of it: where the pen goes down shows whose symbols are drawn (an arrow starts at the
// centre of its superelement or element, a mark is a small circle about its superelement's
// centre).
constexpr float kSplitX = 0.02f;
constexpr const char* kMarkWidth = "lwidth 18000";

class SeSymbols : public ModelSymbols {
 protected:
  bool drawn_left() const { return drawn_where([](float x) { return x < kSplitX - 1e-3f; }); }
  bool drawn_right() const { return drawn_where([](float x) { return x > kSplitX + 1e-3f; }); }

 private:
  template <class Side>
  bool drawn_where(Side side) const {
    for (const drawing_test::Call& c : logged("move"))
      if (side(c.v.at(0))) return true;
    return false;
  }
};

TEST_F(SeSymbols, TheModeChoosesCurrentMarksElementVectorsOrBoth) {
  const test::GridMesh g = make_grid(5, 3, 0.04f, 0.02f, 2);
  drawing_test::change_se_elements(g.se[0], [](EleFields& f) { f.mag_1 = 1.0f; });
  drawing_test::change_se_fields(g.se[1], [](SeFields& f) { f.curd_re = 1.0e6f; });
  control().ctrl_word_block = {};
  struct Case {
    int mode;
    bool arrows, marks;
  };
  const Case cases[] = {{1, false, true}, {2, true, false}, {3, true, true}, {4, true, true},
                        {5, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    calls.clear();
    draw_all_se(c.mode);
    EXPECT_EQ(drawn_left(), c.arrows);
    EXPECT_EQ(drawn_right(), c.marks);
    EXPECT_EQ(count(kMarkWidth) > 0, c.marks);
  }
  // The magnet word was scanned on the way.
  EXPECT_GT(control().ctrl_word_block.integer(kWordMagnets), 0);
}

TEST_F(SeSymbols, NoVectorsWhenTheLastSuperelementHasANegativeCurveTypeOrGraphicsAreOff) {
  const test::GridMesh g = make_grid(5, 3, 0.04f, 0.02f, 2);
  drawing_test::change_se_elements(g.se[0], [](EleFields& f) { f.mag_1 = 1.0f; });
  drawing_test::change_se_fields(g.se[1], [](SeFields& f) { f.mcv_typ = -1; });
  draw_all_se(2);
  EXPECT_EQ(starting("draw"), 0);
  drawing_test::change_se_fields(g.se[1], [](SeFields& f) { f.mcv_typ = 0; });
  grf::view().graphics_on = 0;
  draw_all_se(2);
  EXPECT_TRUE(calls.empty());
  grf::view().graphics_on = 1;
  draw_all_se(2);
  EXPECT_TRUE(drawn_left());
}

// Mode 4 gives every magnet its one arrow; from mode 5 on only the first superelement whose
// vectors are drawn gets them, one arrow per element.
TEST_F(SeSymbols, ModeFiveDrawsTheVectorsOfTheFirstMagnetOnly) {
  const test::GridMesh g = make_grid(5, 3, 0.04f, 0.02f, 2);
  for (int se : g.se) drawing_test::change_se_elements(se, [](EleFields& f) { f.mag_1 = 1.0f; });
  draw_all_se(4);
  EXPECT_TRUE(drawn_left());
  EXPECT_TRUE(drawn_right());
  EXPECT_EQ(starting("move"), 2);
  calls.clear();
  draw_all_se(5);
  EXPECT_TRUE(drawn_left());
  EXPECT_FALSE(drawn_right());
  EXPECT_EQ(starting("move"), 8) << "the eight elements of the first";
}

// A conductor of type 2 takes its mark from its subregion's current direction.
TEST_F(ModelSymbols, AConductorOfTypeTwoShowsItsSubregionsDirection) {
  const test::GridMesh g = make_grid(3, 3, 0.02f, 0.02f);
  int sr = 0;
  nxt_srkey(sr);
  SrFields s;
  s.curdir = 1;
  writ_sr(sr, s);
  add_se_to_sr(sr, g.se[0]);
  drawing_test::change_se_fields(g.se[0], [&](SeFields& f) {
    f.cond_typ = 2;
    f.srkey = sr;
  });
  draw_all_se(1);
  EXPECT_GT(count(kMarkWidth), 0);
  calls.clear();
  int key = sr;
  read_sr(kByKey, key, s);
  s.curdir = 0;
  rewr_sr(sr, s);
  draw_all_se(1);
  EXPECT_EQ(count(kMarkWidth), 0);
}

// Two subregions side by side: each is filled and outlined in its own colour, its whole
// border drawn (the chain they share belongs to both).
TEST_F(ModelSymbols, EverySubregionIsDrawnAsItsGroupInItsColour) {
  const test::GridMesh g = make_grid(5, 3, 0.04f, 0.02f, 2);
  const int colours[] = {3, 5};
  for (std::size_t i = 0; i < 2; ++i) {
    int sr = 0;
    nxt_srkey(sr);
    SrFields s;
    s.col = colours[i];
    writ_sr(sr, s);
    add_se_to_sr(sr, g.se[i]);
  }
  draw_all_sr();
  EXPECT_EQ(count("polygattr 1 1 3"), 1);
  EXPECT_EQ(count("polygattr 1 1 5"), 1);
  // Two superelements of two and two elements' width, each a loop of 2 + 2 + 2 + 2 chains.
  EXPECT_EQ(starting("draw"), 16);
}

// The flag handed over, and none: the menus hand none over, and the program's own Ctrl-C flag
// stops the drawing.
TEST_F(ModelSymbols, CtrlCStopsTheSubregionsAfterTheOneInHand) {
  const test::GridMesh g = make_grid(5, 3, 0.04f, 0.02f, 2);
  for (int se : g.se) {
    int sr = 0;
    nxt_srkey(sr);
    writ_sr(sr, SrFields{});
    add_se_to_sr(sr, se);
  }
  for (const bool handed : {true, false}) {
    SCOPED_TRACE(handed ? "flag handed over" : "no flag handed over");
    set_break_flag(1);  // an old Ctrl-C is cleared first
    grf::gd_install(std::make_unique<grf::test::BreakingDevice>(
        calls, grf::test::BreakingDevice::Stroke::Fill));
    calls.clear();
    if (handed) {
      draw_all_sr({set_break_flag, get_break_flag});
    } else {
      draw_all_sr();
    }
    EXPECT_EQ(starting("fill"), 1);
    EXPECT_EQ(starting("draw"), 8) << "the first subregion is outlined";
  }
  set_break_flag(0);
}

TEST_F(ModelSymbols, TheGeometryIsRedrawnLinesInTheLinesColourPointsInThePointsColour) {
  const int line = test::add_line(0.0f, 0.0f, 0.02f, 0.0f);
  ASSERT_GT(line, 0);
  writ_pnt(3, 0.01f, 0.01f);  // a point without a line
  grf::colour_var(grf::kColourGeometry) = 8;    // PNTCOL
  grf::colour_var(grf::kColourNcGeometry) = 2;  // LINCOL
  redraw_points();
  EXPECT_EQ(colour_before("draw"), 2);
  EXPECT_EQ(colour_before("marker"), 8);
  const std::vector<drawing_test::Call> markers = logged("marker");
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[2].v, (std::vector<float>{0.01f, 0.01f}));
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 8) << "the points colour stays";
  EXPECT_EQ(grf::colour_var(grf::kColourNcGeometry), 2);
  // The points alone in a colour of their own, which becomes the points colour.
  calls.clear();
  draw_points(5);
  EXPECT_EQ(logged("marker").size(), 3u);
  EXPECT_EQ(starting("draw"), 0);
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 5);
  grf::view().graphics_on = 0;
  calls.clear();
  redraw_points();
  draw_points(6);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 5);
}

TEST_F(ModelSymbols, TheTitleStandsAtTheTopOfTheViewInTheTextColour) {
  struct Case {
    const char* title;
    float aspect;
    int background, text_colour;
    const char* text;  // as drawn
    float x;           // (xmax + xmin) / (2a - 1) / 2 of the zoom window -0.1 .. 0.3
    int colour;
  };
  const Case cases[] = {
      {"  Stator  ", 1.0f, 7, 8, "  Stator", 0.1f, 8},
      {"", 1.0f, 7, 7, " ", 0.1f, 8},  // a blank title, white on white
      {"Rotor", 1.5f, 8, 7, "Rotor", 0.05f, 7},
  };
  grf::grf_state().zoom_window = {-0.1f, 0.3f, -0.2f, 0.2f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    grf::view().model_title = c.title;
    grf::view().draw_param.window_aspect = c.aspect;
    grf::view().background_colour = c.background;
    grf::colour_var(grf::kColourPictureText) = c.text_colour;
    calls.clear();
    draw_title();
    EXPECT_EQ(count("textattr 0.01 0.01 2 3"), 1);
    EXPECT_EQ(colour_before("text"), c.colour);
    const std::vector<drawing_test::Call> moves = logged("move");
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().v.at(0), c.x, 1e-6f);
    EXPECT_NEAR(moves.back().v.at(1), 0.2f - 5.5f * 0.01f, 1e-6f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("text '") + c.text + "'"), 1);
  }
}

}  // namespace
}  // namespace quelm::model::model_symbols_test
