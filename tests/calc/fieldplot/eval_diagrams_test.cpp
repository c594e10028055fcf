// The diagrams of the evaluation along lines: the cells of the small layout, which curves are
// drawn, the evaluation lines with their numbers, and the start values of the store.
#include "calc/fieldplot/eval_diagrams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "calc/eval/eval_plot_store.h"
#include "eval_slot_fixture.h"
#include "field_plot_fixture.h"

namespace quelm::calc {
namespace eval_diagrams_test {

using test::FieldPlotTest;

class EvalDiagrams : public FieldPlotTest {
 protected:
  static void store_slot(int k, int n1, int n2) { test::store_eval_slot(k, n1, n2); }
  int curves_in(int colour) const {
    int n = 0;
    for (const test::Polyline& p : polylines())
      if (p.colour == colour && p.points.size() >= 2) ++n;
    return n;
  }
};

TEST_F(EvalDiagrams, SmallPlotsFillTheCellsInSlotOrder) {
  const std::vector<std::vector<float>> cells = {{-1.0f, -0.33f, -1.0f, -0.33f},
                                                 {-0.33f, 0.33f, -1.0f, -0.33f},
                                                 {0.33f, 1.0f, -1.0f, -0.33f},
                                                 {0.33f, 1.0f, -0.33f, 0.33f},
                                                 {0.33f, 1.0f, 0.33f, 1.0f}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    store_slot(k, 4, 0);
    calls.clear();
    draw_eval_plot(k, kPlotSmall, 0);
    const std::vector<std::string> v = grf::test::logged_calls(calls, "viewport");
    ASSERT_FALSE(v.empty());
    const std::vector<float> first = grf::test::logged_numbers(v.front());
    ASSERT_EQ(first.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(first[i], cells[static_cast<std::size_t>(k - 1)][i]);
    // The title is written, and no screen clear in the small layout.
    bool title = false;
    for (const grf::test::LoggedText& t : grf::test::logged_texts(calls))
      title = title || t.text.find("TITLE " + std::to_string(k)) != std::string::npos;
    EXPECT_TRUE(title);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "clear"), 0);
  }
}

TEST_F(EvalDiagrams, CurvesOfTwoPointsOrCodeOneAreNotDrawn) {
  struct Case {
    int n1, n2;
    int drawn1, drawn2;
  };
  for (const Case c : {Case{3, 2, 1, 0}, Case{2, 3, 0, 1}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(c.n1 * 10 + c.n2);
    store_slot(1, c.n1, c.n2);
    calls.clear();
    draw_eval_plot(1, kPlotLarge, 0);
    EXPECT_EQ(curves_in(3) > 0 ? 1 : 0, c.drawn1);
    EXPECT_EQ(curves_in(4) > 0 ? 1 : 0, c.drawn2);
    // The frame and the title stand in every case; a large diagram clears the screen.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "clear"), 1);
    bool title = false;
    for (const grf::test::LoggedText& t : grf::test::logged_texts(calls))
      title = title || t.text.find("TITLE 1") != std::string::npos;
    EXPECT_TRUE(title);
  }
}

// The four texts of a slot in their places: TITLE1 over the frame, XHEAD under it, and the
// y-axis heading YHEAD over the y axis; TITLE2 (the second curve's title) is not the y heading.
TEST_F(EvalDiagrams, TheYAxisCarriesYHead) {
  for (const int size : {kPlotLarge, kPlotSmall}) {
    SCOPED_TRACE(size);
    store_slot(1, 4, 4);
    EvalPlotStore& s = eval_plots().store;
    s.texts[1][1] = blank_pad("SECOND CURVE", 40);
    s.texts[1][3] = blank_pad("   [T]", 40);
    calls.clear();
    draw_eval_plot(1, size, 0);
    std::vector<std::string> texts;
    for (const grf::test::LoggedText& t : grf::test::logged_texts(calls)) texts.push_back(t.text);
    const auto drawn = [&](const std::string& part) {
      return std::any_of(texts.begin(), texts.end(),
                         [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(drawn("TITLE 1"));
    EXPECT_TRUE(drawn("DISTANCE  [mm]"));
    EXPECT_TRUE(drawn("[T]"));
    EXPECT_FALSE(drawn("SECOND CURVE"));
  }
}

TEST_F(EvalDiagrams, LinesAreDrawnAndNumberedAtTheirFirstPoint) {
  EvalPlotStore& s = eval_plots().store;
  s.line_count = 3;
  s.line_start = {};
  s.line_start[1] = 0;
  s.line_start[2] = kLinePoints;
  s.line_start[3] = 2 * kLinePoints;
  s.line_points[1] = 3;
  s.line_points[2] = 1;
  s.line_points[3] = 2;
  s.line_defined[1] = s.line_defined[2] = 1;  // line 3 is no longer shown
  s.line_pool[0] = {0.1f, 0.1f};
  s.line_pool[1] = {0.5f, 0.1f};
  s.line_pool[2] = {0.5f, 0.5f};
  s.line_pool[kLinePoints] = {0.3f, 0.7f};
  calls.clear();
  draw_eval_lines();
  std::vector<std::string> numbers;
  for (const grf::test::LoggedText& t : grf::test::logged_texts(calls)) numbers.push_back(t.text);
  EXPECT_EQ(numbers, (std::vector<std::string>{" 1", " 2"}));
  int lines = 0;
  for (const test::Polyline& p : polylines()) lines += p.points.size() == 3 ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(EvalDiagrams, StartValuesOfTheStore) {
  struct Title {
    int code, problem, coord;
    float freq;
    const char* title;
  };
  const Title titles[] = {
      {4, kProblemMagnetostatic, kCoordPolar, 0.0f, "FLUX DENSITY Bphi[T]"},
      {4, kProblemMagnetostatic, kCoordRz, 0.0f, "FLUX DENSITY Bz  [T]"},
      {11, kProblemMagnetostatic, kCoordCartesian, 0.0f, "FO-DENS|Fy| [N/m2]"},
      {11, kProblemMagnetostatic, kCoordPolar, 0.0f, "FO-DENS|Fn| [N/m2]"},
      {10, kProblemMagnetodynamic, kCoordPolar, 314.0f, "CU-D-rms Re{J}[A/mm**2]"},
      {10, kProblemTransient, kCoordPolar, 0.0f, "CU-D Re{J}[A/mm**2]"},
      {13, kProblemMagnetodynamic, kCoordRz, 314.0f, "ECLOSS DENS[W/mm**3]"},
      {1, kProblemMagnetostatic, kCoordPolar, 0.0f, ""},
  };
  for (const Title& t : titles)
    EXPECT_EQ(eval_y_title(t.code, t.problem, t.coord, t.freq), blank_pad(t.title, 40)) << t.title;

  // The first call empties the store and fills the tables; a reset request does it again.
  control().coord_system = kCoordPolar;
  EvalPlotStore& s = eval_plots().store;
  s.plot_count = 3;
  s.line_defined[2] = 1;
  s.written = 0;
  int first = 0, redraw = 0;
  init_eval_plots(1, first, redraw);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(s.plot_count, 0);
  EXPECT_EQ(s.unit_flag[3], 1);
  EXPECT_EQ(s.texts[3][2], blank_pad("DISTANCE  [Degr]", 40));
  s.plot_count = 2;
  s.line_defined[2] = 1;
  s.written = 0;
  redraw = 0;
  init_eval_plots(0, first, redraw);
  EXPECT_EQ(s.plot_count, 2);  // no reset asked
  eval_plots().settings.reset = 1;
  eval_plots().settings.size = kPlotSmall;
  init_eval_plots(0, first, redraw);
  EXPECT_EQ(s.plot_count, 0);
  EXPECT_EQ(s.last_size, kPlotSmall) << "the size of the drawing to come";
  EXPECT_EQ(s.line_defined[2], 0);
  EXPECT_EQ(s.written, 1);
  EXPECT_EQ(redraw, 1);
  EXPECT_EQ(eval_plots().settings.reset, 0);
  EXPECT_EQ(s.y_titles[2], blank_pad("FLUX DENSITY |B| [T]", 40));
  EXPECT_EQ(s.unit_texts[11], blank_pad("   [N/m2]", 40));
  EXPECT_EQ(s.x_title_default, blank_pad("DISTANCE  [Degr]", 40));
}

// The eddy-current loss density along a line (code 13 of a time-harmonic solution, |J|^2 /
// sigma in W/mm^3) is a density in the r-z model as in the plane ones: its axis title and the
// unit text of the plot data file carry the density's unit in every coordinate system. Before,
// the r-z model's read "EC-LOSS DENS.  [W]" and " [W]", the unit of a loss.
TEST_F(EvalDiagrams, TheLossDensityCarriesADensityUnitInEveryCoordinateSystem) {
  EvalPlotStore& s = eval_plots().store;
  for (const int coord : {kCoordCartesian, kCoordRz, kCoordPolar}) {
    SCOPED_TRACE(coord);
    control().problem_type = kProblemMagnetodynamic;
    control().coord_system = coord;
    control().field_freq = 314.0f;
    eval_plots().settings.reset = 1;
    int first = 0, redraw = 0;
    init_eval_plots(0, first, redraw);
    EXPECT_EQ(s.y_titles[13], blank_pad("ECLOSS DENS[W/mm**3]", 40));
    EXPECT_EQ(s.unit_texts[13], blank_pad(" [W/mm**3]", 40));
  }
}

}  // namespace eval_diagrams_test
}  // namespace quelm::calc
