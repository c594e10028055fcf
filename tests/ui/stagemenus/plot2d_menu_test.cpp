// The 2-D plot menu and its layout played from input logs: |B| along a line between two long
// conductors of opposite 1000 A, 50 mm apart, is 2 mu0 I / (2 pi 25 mm) = 0.016 T in the middle;
// and the rules of the layout: the forced Fourier series of Bn, the x range in millimetres, the
// unit label of the x-axis heading, the harmonic range in order, the plot number of Replace
// plot and the clamped ranges.
#include "ui/stagemenus/plot2d_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/eval_plot_store.h"
#include "grf/grf_directory.h"
#include "grf/plot_settings.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "calc/field_models.h"
#include "model/draw/grx_file.h"
#include "msk/mask_fixture.h"
#include "stage_menu_log.h"
#include "support/test_support.h"
#include "two_conductors.h"
#include "ui/stagemenus/plot_layout_masks.h"

namespace quelm::ui {
namespace plot2d_menu_test {
namespace {

using namespace test::two_conductors;  // NOLINT(google-build-using-namespace)

const double kMiddle = 2.0 * 2e-7 * 1000.0 / (kDistance / 2);  // 0.016 T

// A group of fields answered as one form: a short line per field, then the terminator.
void group(test::StageLog& log, const std::vector<std::pair<std::string, std::string>>& fields) {
  for (const auto& [name, value] : fields) log.lines.push_back("  " + test::StageLog::name6(name) + " " + value);
  log.lines.emplace_back("   <RETURN> ");
}
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%11.4E", v);
  return text;
}

class Plot2dMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFPLOT");
    dir.enter();
    app::install_app_view_hooks();
    grf::g_close_library();
    model::open_grx_file(dir.file("plot.I7"));
    state().base.messages = std::make_unique<Recorded>(messages);
    calc::eval_plots() = calc::EvalPlots{};
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
  }
  void TearDown() override {
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }
  static void conductors() {
    const std::vector<double> xs = lines();
    magstat::test::grid_model(xs, xs, {{1.0f}, {1.0f, kJ}, {1.0f, -kJ}}, material);
    ASSERT_EQ(magstat::test::solve_linear(kCoordCartesian), 0);
  }
  static std::string cells(int row, int col, int width) {
    return screen_row(row).substr(static_cast<std::size_t>(col - 1),
                                  static_cast<std::size_t>(width));
  }
  static calc::Plot2dSettings& layout() { return calc::eval_plots().settings; }
  // The answers of Set plot up to the titles for two curves without Fourier smoothing.
  static void plain_curves(test::StageLog& log, int q1 = 2, int q2 = 1) {
    log.integer("PLQUA1", q1);
    if (q1 != 1) log.integer("PLAV1", 7);
    log.integer("PLCOL1", 8).integer("PLQUA2", q2);
    if (q2 != 1) log.integer("PLAV2", 7);
    log.integer("PLCOL2", 1);
  }
  static void untouched_titles(test::StageLog& log) { group(log, {}); }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
};

// New plot along a picked line between the conductors, then RETURN: one plot of |B| whose
// smallest value, in the middle, is 0.016 T within 2 %; the line stays for the next call, the
// background colour is as before and the evaluation mask is back.
TEST_F(Plot2dMenu, FluxDensityBetweenTwoConductors) {
  conductors();
  grf::view().background_colour = 3;
  test::StageLog log("MFPLOT");
  log.menu(kPlot2dNew).pick(-0.015, 0.0).pick(0.015, 0.0).stop();
  log.menu(kPlot2dReturn);
  log.play(dir, "plot.MLO");
  std::vector<float> xs(100), ys(100);
  int npts = 0, work = 7;
  fem_eval(xs, ys, npts, work);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(npts, 2);
  EXPECT_NEAR(xs[0], -0.015f, 1e-4f);
  EXPECT_NEAR(xs[1], 0.015f, 1e-4f);
  EXPECT_EQ(work, 7);
  const calc::EvalPlotStore& s = calc::eval_plots().store;
  ASSERT_EQ(s.plot_count, 1);
  const auto slot = static_cast<std::size_t>(s.current_slot);
  EXPECT_EQ(s.code[slot][0], calc::kQtyAbsB);
  const int n = s.count[slot][0];
  ASSERT_GT(n, 5);
  float smallest = 1e30f, largest = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float v = s.y[static_cast<std::size_t>(s.slot_start[slot] + i)][0];
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
  EXPECT_NEAR(smallest, kMiddle, 0.02 * kMiddle);
  EXPECT_GT(largest, 1.3 * kMiddle) << "closer to the conductors the field is stronger";
  EXPECT_EQ(grf::view().background_colour, 3);
  EXPECT_EQ(grf::view().inset_open, 0);
  std::string name;
  int placement = 0;
  msk::get_mask_on_screen(name, placement);
  EXPECT_EQ(name, "MFEVAL");
}

// Write to File after New plot: the data file of the 2-D plot holds the plot, its |B| curve and
// the smallest value, 0.016 T in the middle between the conductors; asked again without a new
// plot, the item says so and writes nothing more.
TEST_F(Plot2dMenu, WriteToFileKeepsThePlottedCurve) {
  conductors();
  test::StageLog log("MFPLOT");
  log.menu(kPlot2dNew).pick(-0.015, 0.0).pick(0.015, 0.0).stop();
  log.menu(kPlot2dWrite).menu(kPlot2dWrite).menu(kPlot2dReturn);
  log.play(dir, "plot.MLO");
  std::vector<float> xs(100), ys(100);
  int npts = 0, work = 7;
  fem_eval(xs, ys, npts, work);
  EXPECT_TRUE(log.all_read());
  std::string data;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".PLP") data = quelm::test::read_file(entry.path().string());
  ASSERT_FALSE(data.empty()) << "no plot data file";
  EXPECT_NE(data.find("*** DATA OF 2D PLOT ***"), std::string::npos);
  EXPECT_NE(data.find("Total number of plots  =    1"), std::string::npos) << data;
  EXPECT_NE(data.find("Plot number            =    1"), std::string::npos);
  // The values of the curve: the smallest |B| of the lines after the header of the points.
  const calc::EvalPlotStore& s = calc::eval_plots().store;
  const auto slot = static_cast<std::size_t>(s.current_slot);
  const int n = s.count[slot][0];
  EXPECT_NE(data.find("Number of points       =" + std::string(5 - std::to_string(n).size(), ' ') +
                      std::to_string(n)),
            std::string::npos);
  // The table of the points: number, distance [mm], value; the values are the curve's.
  const std::size_t table = data.find("Y-value\n", data.find("No.     Distance [mm]"));
  ASSERT_NE(table, std::string::npos);
  std::istringstream rows(data.substr(table + 8));
  float smallest = 1e30f;
  int read = 0;
  for (int number = 0; read < n; ++read) {
    double distance = 0.0, value = 0.0;
    if (!(rows >> number >> distance >> value)) break;
    EXPECT_EQ(number, read + 1);
    const float stored = s.y[static_cast<std::size_t>(s.slot_start[slot] + read + 1)][0];
    EXPECT_NEAR(value, stored, 1e-5 * std::fabs(stored) + 1e-9) << number;
    smallest = std::min(smallest, static_cast<float>(value));
  }
  EXPECT_EQ(read, n);
  EXPECT_NEAR(smallest, kMiddle, 0.02 * kMiddle);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), " Generate picture(s) first !!"), 1);
}

// Graphics and Hardcopy after New plot: the graphics menu draws the title and is left, and the
// hardcopy dialog's "save picture" writes the small plots into the next numbered SVG file.
TEST_F(Plot2dMenu, GraphicsAndHardcopyItems) {
  conductors();
  state().io.model_file->model_name = "conductors";
  state().io.file_units->model_file_name = dir.file("conductors.I7");
  state().grf.hardcopy->device = grf::kHardcopySvg;
  test::StageLog log("MFPLOT");
  log.menu(kPlot2dNew).pick(-0.015, 0.0).pick(0.015, 0.0).stop();
  log.menu(kPlot2dGraphics);
  log.menu(14).menu(20);
  log.menu(kPlot2dHardcopy);
  log.lines.emplace_back("MFHDCPY 13 22  3 63");
  log.lines.emplace_back("  . MENUE:  2 <RETURN> ");  // the hardcopy dialog: save the picture
  log.menu(kPlot2dReturn);
  log.play(dir, "plot.MLO");
  std::vector<float> xs(100), ys(100);
  int npts = 0, work = 7;
  try {
    fem_eval(xs, ys, npts, work);
  } catch (const std::exception& e) {
    std::string rows;
    for (int r = 1; r <= 24; ++r) rows += screen_row(r) + "\n";
    ADD_FAILURE() << e.what() << " read " << state().msk.masks->log_line_count << "\n" << rows;
  }
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  // The picture of the small plots, with the plot's title in it.
  const std::string svg = quelm::test::read_file(dir.file("conductors_0001.svg"));
  ASSERT_FALSE(svg.empty()) << "no picture written";
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("FLUX DENSITY |B| [T]"), std::string::npos);
  // Graphics left the way it came: the plot menu came back and took the items after it.
  EXPECT_EQ(calc::eval_plots().store.plot_count, 1);
  EXPECT_EQ(grf::view().graphics_on, 1);
}

// Set plot inside the menu: By chosen for curve 1 and the large design; then New plot along
// the same line: By in the middle is 0.016 T in size, and the mask shows the ranges.
TEST_F(Plot2dMenu, SetPlotThenNewPlotOfByComponent) {
  conductors();
  test::StageLog log("MFPLOT");
  log.menu(kPlot2dSet);
  plain_curves(log, 4, 1);
  untouched_titles(log);
  log.integer("PLSIZE", 1).integer("MESTAT", 4);
  group(log, {});
  log.integer("RSTATX", 5).integer("RUNIT", 10).integer("RSTATY", 5).integer("LISTAT", 3);
  log.integer("CUTMOD", 13);
  log.menu(kPlot2dNew).pick(-0.015, 0.0).pick(0.015, 0.0).stop();
  log.menu(kPlot2dReturn);
  log.play(dir, "by.MLO");
  std::vector<float> xs(100), ys(100);
  int npts = 0, work = 0;
  fem_eval(xs, ys, npts, work);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(layout().quantity[0], calc::kQtyB2);
  EXPECT_EQ(layout().size, 1);
  const calc::EvalPlotStore& s = calc::eval_plots().store;
  ASSERT_EQ(s.plot_count, 1);
  const auto slot = static_cast<std::size_t>(s.current_slot);
  EXPECT_EQ(s.code[slot][0], calc::kQtyB2);
  float smallest = 1e30f;
  for (int i = 1; i <= s.count[slot][0]; ++i)
    smallest = std::min(smallest, std::fabs(s.y[static_cast<std::size_t>(s.slot_start[slot] + i)][0]));
  EXPECT_NEAR(smallest, kMiddle, 0.02 * kMiddle);
}

// After a new model (the view state initialised) the titles of the store start afresh; on a
// later visit an edited title stays.
TEST_F(Plot2dMenu, ANewModelResetsTheTitles) {
  for (const int new_model : {1, 0}) {
    SCOPED_TRACE(new_model);
    calc::EvalPlotStore& s = calc::eval_plots().store;
    s.first_call = 1;  // an earlier visit
    s.y_titles[6] = "CUSTOM";
    layout().reset = 0;
    grf::view().eval_first_entry = new_model;
    test::StageLog log("MFPLOT");
    log.menu(kPlot2dReturn);
    log.play(dir, "reset.MLO");
    std::vector<float> xs(10), ys(10);
    int npts = 0, work = 0;
    fem_eval(xs, ys, npts, work);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(s.y_titles[6].substr(0, 6), new_model != 0 ? "FIELD " : "CUSTOM");
    EXPECT_EQ(grf::view().eval_first_entry, 0);
  }
}

// A line of one point evaluates nothing and the menu goes on; "last" with no earlier line
// draws nothing either.
TEST_F(Plot2dMenu, FewerThanTwoPointsDrawNothing) {
  conductors();
  test::StageLog log("MFPLOT");
  log.menu(kPlot2dNew).pick(0.0, 0.0).stop();
  log.menu(kPlot2dReturn);
  log.play(dir, "one.MLO");
  std::vector<float> xs(100), ys(100);
  int npts = 0, work = 0;
  fem_eval(xs, ys, npts, work);
  EXPECT_TRUE(log.all_read());
  EXPECT_LE(npts, 1);
  EXPECT_EQ(calc::eval_plots().store.plot_count, 0);
}

// Replace plot with no plot yet shows 1 in "Plot number"; a number typed is stored.
TEST_F(Plot2dMenu, PlotNumberOfReplacePlot) {
  test::StageLog log("MFPLOT");
  group(log, {});
  group(log, {{"PLOTNR", "4"}});
  log.play(dir, "number.MLO");
  int number = 0;
  ask_plot_number(number);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(cells(12, 15, 1), "1");
  ask_plot_number(number);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(calc::eval_plots().store.current_slot, 4);
  EXPECT_TRUE(log.all_read());
}

// Quantity 5 of a magnetostatic problem is always the Fourier series (its smoothing is not
// asked), which opens the period and the harmonics; harmonics typed 15 to 3 are kept as 3..15.
// In an eddy-current problem quantity 5 is the eddy-current density and its smoothing is asked.
TEST_F(Plot2dMenu, QuantityFiveForcesTheFourierSeries) {
  struct Case {
    int problem;
    bool fourier;
  };
  for (const Case c : {Case{kProblemMagnetostatic, true}, Case{1, false}}) {
    SCOPED_TRACE(c.problem);
    calc::eval_plots() = calc::EvalPlots{};
    layout().reset = 0;
    control().problem_type = c.problem;
    test::StageLog log("MFPLOT");
    log.integer("PLQUA1", 5);
    if (c.fourier)
      log.integer("PERIO1", 15);
    else
      log.integer("PLAV1", 8);
    log.integer("PLCOL1", 8);
    log.integer("PLQUA2", 1).integer("PLCOL2", 1);
    untouched_titles(log);
    log.integer("PLSIZE", 2).integer("MESTAT", 4);
    group(log, {});
    log.integer("RSTATX", 5).integer("RUNIT", 10).integer("RSTATY", 5).integer("LISTAT", 3);
    log.integer("CUTMOD", 13);
    if (c.fourier) log.integer("NHARM1", 15).integer("NHARM2", 3);
    log.play(dir, "q5.MLO");
    int mode = 0, n1 = 1, n2 = 11;
    edit_plot_layout(mode, n1, n2);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(mode, 1);
    if (c.fourier) {
      EXPECT_EQ(layout().smoothing[0], 2);
      EXPECT_EQ(layout().period[0], 1);
      EXPECT_EQ(n1, 3);
      EXPECT_EQ(n2, 15);
      EXPECT_EQ(cells(20, 38, 4), "   3");
      EXPECT_EQ(cells(4, 34, 12), "Fourier     ");
    } else {
      EXPECT_EQ(layout().smoothing[0], 1);
      EXPECT_EQ(n1, 1);
      EXPECT_EQ(n2, 11);
      EXPECT_EQ(cells(5, 34, 10), "          ") << "no period without the series";
    }
    EXPECT_EQ(layout().smoothing[1], 0);
    EXPECT_EQ(cells(4, 63, 12), "            ") << "curve 2 is not drawn";
  }
}

// With [mm] an x range of 2 mm to 50 mm is shown as 2 and 50, and 10 to 20 typed is stored in
// metres; switching [deg] to [mm] leaves "[mm]" and four blanks from character 11 of the x-axis
// heading; a pending reset request shows the polyline mode "new" without asking.
TEST_F(Plot2dMenu, TheXRangeInMillimetresAndTheUnitLabel) {
  calc::Plot2dSettings& m = layout();
  m.rstat_x = 1;
  m.runit = 0;
  m.ranges[0] = 0.002f;
  m.ranges[1] = 0.05f;
  show_plot_layout(1, 1, 11);
  EXPECT_NEAR(std::stod(cells(14, 30, 9)), 2.0, 1e-6) << screen_row(14);
  EXPECT_NEAR(std::stod(cells(14, 49, 9)), 50.0, 1e-6) << screen_row(14);

  m.runit = 1;
  m.reset = 1;
  m.cutmod = 0;
  calc::eval_plots().store.x_title_default = "DISTANCE  [Degree]";
  test::StageLog log("MFPLOT");
  plain_curves(log);
  untouched_titles(log);
  log.integer("PLSIZE", 2).integer("MESTAT", 4);
  group(log, {{"XMESH", "6"}, {"YMESH", "3"}});
  log.integer("RSTATX", 6).integer("RUNIT", 10);
  group(log, {{"XMIN", num(10.0)}, {"XMAX", num(20.0)}});
  log.integer("RSTATY", 5).integer("LISTAT", 3);
  log.play(dir, "range.MLO");
  int mode = 0, n1 = 1, n2 = 11;
  edit_plot_layout(mode, n1, n2);
  EXPECT_TRUE(log.all_read());
  EXPECT_FLOAT_EQ(m.ranges[0], 0.01f);
  EXPECT_FLOAT_EQ(m.ranges[1], 0.02f);
  EXPECT_EQ(m.runit, 0);
  EXPECT_EQ(m.texts[2], "DISTANCE  [mm]" + std::string(26, ' '));
  EXPECT_EQ(m.xmesh, 6);
  EXPECT_EQ(m.ymesh, 3);
  EXPECT_EQ(mode, 1) << "the reset request sets the polyline mode to new";
  EXPECT_EQ(m.reset, 0);
  EXPECT_EQ(cells(19, 38, 10), "new       ");
  EXPECT_EQ(cells(20, 38, 4), "    ") << "no harmonics without the series, and none of them 0";
}

// An edited title stays with its quantity: the same quantity on both curves keeps TITLE2.
TEST_F(Plot2dMenu, AnEditedTitleStaysWithItsQuantity) {
  layout().reset = 0;
  init_plot_titles();
  test::StageLog log("MFPLOT");
  plain_curves(log, 2, 2);
  group(log, {{"TITLE1", "FIRST"}, {"TITLE2", "SECOND"}});
  log.integer("PLSIZE", 1).integer("MESTAT", 3);
  group(log, {});
  log.integer("RSTATX", 5).integer("RUNIT", 10).integer("RSTATY", 5).integer("LISTAT", 4);
  group(log, {{"LIMIT", num(-0.25)}});
  log.integer("CUTMOD", 12);
  log.play(dir, "titles.MLO");
  int mode = 1, n1 = 1, n2 = 11;
  edit_plot_layout(mode, n1, n2);
  EXPECT_TRUE(log.all_read());
  const calc::EvalPlotStore& s = calc::eval_plots().store;
  EXPECT_EQ(s.y_titles[2], "SECOND" + std::string(34, ' '));
  EXPECT_EQ(layout().texts[0], "FIRST" + std::string(35, ' '));
  EXPECT_EQ(layout().size, 1);
  EXPECT_EQ(s.redraw_all, 1) << "the design changed";
  EXPECT_EQ(layout().limit_flag, 1);
  EXPECT_FLOAT_EQ(layout().limit, -0.25f);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(n1, 1) << "without the series a range without 0 stays";
  EXPECT_EQ(n2, 11);
}

// The default titles by coordinate system, and the unit [deg] of a polar model.
TEST_F(Plot2dMenu, DefaultTitles) {
  struct Case {
    int coord;
    const char* b2;
    const char* x_head;
    int unit;
  };
  for (const Case c : {Case{kCoordCartesian, "FLUX DENSITY By  [T]", "DISTANCE  [mm]", 0},
                       Case{kCoordRz, "FLUX DENSITY Bz  [T]", "DISTANCE  [mm]", 0},
                       Case{kCoordPolar, "FLUX DENSITY Bphi[T]", "DISTANCE  [Degr]", 1}}) {
    SCOPED_TRACE(c.coord);
    control().coord_system = c.coord;
    layout().quantity = {4, 2};
    init_plot_titles();
    EXPECT_EQ(layout().texts[0], std::string(c.b2) + std::string(20, ' '));
    EXPECT_EQ(layout().texts[1], "FLUX DENSITY |B| [T]" + std::string(20, ' '));
    EXPECT_EQ(layout().texts[2].substr(0, 16), (std::string(c.x_head) + "  ").substr(0, 16));
    EXPECT_EQ(layout().runit, c.unit);
  }
}

// The ranges of an evaluation are clamped to 1e30 in size and shown so.
TEST_F(Plot2dMenu, RangesBeyondOneE30AreShownAsOneE30) {
  float xmin = -1e35f, xmax = 1e35f, ymin = -3e33f, ymax = 2e31f, ynorm = 5e36f;
  show_plot_range(xmin, xmax, ymin, ymax, ynorm, 1, 1, 11);
  EXPECT_EQ(xmax, 1e30f);
  EXPECT_EQ(xmin, -1e30f);
  EXPECT_EQ(ymax, 1e30f);
  EXPECT_EQ(ymin, -1e30f);
  EXPECT_EQ(ynorm, 1e30f);
  EXPECT_NEAR(std::stod(cells(14, 49, 9)), 1e30, 1e28) << screen_row(14);
  EXPECT_NEAR(std::stod(cells(16, 58, 10)), 1e30, 1e28) << screen_row(16);
}

}  // namespace
}  // namespace plot2d_menu_test
}  // namespace quelm::ui
