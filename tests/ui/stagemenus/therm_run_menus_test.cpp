// The field-calculation and result menus of the thermal problem played from input logs on a
// steel slab of 40 x 20 mm (4 x 2 quadrilaterals, lambda 50): the left face held at 100 K, the
// right one at 0, so that the temperature falls linearly and 2500 W/m flow through every
// vertical line; the time-step run on the slab without conditions and with 1e5 W/m3 of losses
// (rho c 3.696e6), which warms every node by 2.7056 K in 100 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../calc/thermal/therm_mesh.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/thermal/therm_records.h"
#include "calc/thermal/therm_solution.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "model/db/model_db.h"
#include "model/draw/grx_file.h"
#include "model/db_test_helpers.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "stage_menu_log.h"
#include "ui/stagemenus/therm_field_menu.h"
#include "ui/therm_plot_menu.h"

namespace quelm::ui {
namespace therm_run_menus_test {
namespace {

constexpr int kCalone = 2, kCalmul = 3, kQuit = 7, kSave = 8;
constexpr int kStartZero = 1;

class ThermRunMenus : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFFIELTH");
    dir.enter();
    app::install_app_view_hooks();
    test::open_tmp_unit(dir);
    // The picture the menus draw into.
    grf::g_close_library();
    model::open_grx_file(dir.file("slab.I7"));
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemThermal;
    calc::therm_records().menu = {};
    se = calc::test::add_therm_se({50.0f});
    grid = calc::test::add_grid_mesh(2, se, 4, 2, calc::test::rectangle(0, 0, 0.04, 0.02));
    // The node chains of the lower and upper edge (a drawn line enters the mesh across them)
    // and of the vertical line x = 20 mm.
    for (int i = 0; i < 8; i += 2) {
      model::test::add_chain(grid.key(i, 0), grid.key(i + 2, 0));
      model::test::add_chain(grid.key(i, 4), grid.key(i + 2, 4));
    }
    model::test::add_chain(grid.key(4, 0), grid.key(4, 2));
    model::test::add_chain(grid.key(4, 2), grid.key(4, 4));
  }
  void TearDown() override {
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }
  void hold_faces() {
    for (int j = 0; j <= 4; j += 2) {
      calc::test::set_code(grid.key(0, j), 2, 100.0f);
      calc::test::set_code(grid.key(8, j), 1);
    }
  }
  void solve() {
    calc::ThermReport r;
    std::string message;
    ASSERT_EQ(calc::lua_calc_therm_field(300, 1e-9f, r, message), 0) << message;
  }
  float mid() const { return calc::test::temp(grid.key(4, 2)); }
  bool shown(const std::string& text) const { return sent.find(text) != std::string::npos; }

  quelm::test::ScratchDir dir;
  int se = 0;
  calc::test::GridMesh grid;
};

// "Calculate Once" solves the slab; SAVE / RETURN keeps the field, QUIT / RETURN puts the model
// back as it was on entry.
TEST_F(ThermRunMenus, CalculateOnceSolvesAndQuitPutsTheModelBack) {
  struct Case {
    int leave;
    float mid;
  };
  for (const Case c : {Case{kSave, 50.0f}, Case{kQuit, 0.0f}}) {
    hold_faces();
    model::db().nod_table.vp_im[static_cast<std::size_t>(grid.key(4, 2))] = 0.0f;
    test::StageLog log("MFFIELTH");
    log.menu(kCalone).menu(c.leave);
    log.play(dir, "run.MLO");
    fem_field_therm();
    EXPECT_NEAR(mid(), c.mid, 0.05f) << c.leave;
    EXPECT_FLOAT_EQ(calc::test::temp(grid.key(0, 2)), 100.0f) << "a given temperature stays";
    EXPECT_TRUE(log.all_read()) << c.leave;
  }
}

// The run stage writes the run into the mask: 8 elements of 70000, the limit of 300 iterations
// and the residual limit in percent.
TEST_F(ThermRunMenus, TheRunIsShownInTheMask) {
  hold_faces();
  msk::open_mask("MFFIELTH", 0);
  therm_run_menu();
  EXPECT_EQ(screen_row(19).substr(25, 5), "    8") << screen_row(19);
  EXPECT_EQ(screen_row(19).substr(33, 6), " 70000") << screen_row(19);
  EXPECT_EQ(screen_row(4).substr(34, 5), "  300") << screen_row(4);
  EXPECT_EQ(screen_row(5).substr(37, 10), "0.1000E-03") << screen_row(5);
  EXPECT_NE(screen_row(4).substr(26, 5), "     ") << "the iterations done";
  EXPECT_NEAR(mid(), 50.0f, 0.05f);
}

// An r/z model is refused on the message line; the temperatures stay as they were.
TEST_F(ThermRunMenus, AnRzModelIsRefused) {
  hold_faces();
  model::db().nod_table.vp_im[static_cast<std::size_t>(grid.key(4, 2))] = 7.0f;
  control().coord_system = kCoordRz;
  msk::open_mask("MFFIELTH", 0);
  term->type("\r");  // the key that takes the message off the line
  therm_run_menu();
  EXPECT_TRUE(shown("Temperature calculation not implemented for r/z coordinates"));
  EXPECT_FLOAT_EQ(mid(), 7.0f);
}

// "Time Step Calc.": from zero, steps of 10 s to 100 s on the adiabatic slab with losses;
// the time reached is shown and the settings are kept for the next visit.
TEST_F(ThermRunMenus, TheTimeStepRunWarmsTheAdiabaticSlab) {
  for (int e : grid.elements) model::db().ele_table.loss_density[static_cast<std::size_t>(e)] = 1.0e5f;
  test::StageLog log("MFFIELTH");
  log.menu(kCalmul).integer("TSMODE", kStartZero).real("TSTEP", 10.0).real("TEND", 100.0);
  log.menu(kSave);
  log.play(dir, "tstep.MLO");
  fem_field_therm();
  const float expected = 1.0e5f * 100.0f / (7700.0f * 480.0f);
  for (int node : {grid.key(0, 0), grid.key(4, 2), grid.key(8, 4)})
    EXPECT_NEAR(calc::test::temp(node), expected, expected * 1e-3f) << node;
  EXPECT_NE(screen_row(12).find("100.0"), std::string::npos) << screen_row(12);
  const calc::ThermRecords::MenuSettings& s = calc::therm_records().menu;
  EXPECT_EQ(s.start_mode, 0);
  EXPECT_FLOAT_EQ(s.dt, 10.0f);
  EXPECT_FLOAT_EQ(s.end_time, 100.0f);
  EXPECT_TRUE(log.all_read());
}

// The heat flow through a drawn line across the slab and along the node chain at x = 20 mm:
// lambda 100 K / 40 mm x 20 mm = 2500 W/m to the right of the upward direction; drawn
// downward, the sign turns.
TEST_F(ThermRunMenus, HeatFlowThroughALineAndANodeChain) {
  hold_faces();
  solve();
  msk::open_mask("MF_CGRTH", 0);
  struct Case {
    float y1, y2, flow;
  };
  for (const Case c : {Case{-0.005f, 0.025f, 2500.0f}, Case{0.025f, -0.005f, -2500.0f}}) {
    test::StageLog log("MF_CGRTH");
    log.question("YNCAOK", 1).pick(0.021, c.y1).pick(0.021, c.y2).stop();
    log.play(dir, "line.MLO");
    float flow = 0.0f;
    EXPECT_TRUE(heat_flow_polyline_item(flow));
    EXPECT_NEAR(flow, c.flow, 25.0f);
    EXPECT_TRUE(log.all_read());
  }
  test::StageLog chain("MF_CGRTH");
  chain.pick(0.02, 0.0).pick(0.02, 0.02);
  chain.play(dir, "chain.MLO");
  float flow = 0.0f;
  EXPECT_TRUE(heat_flow_nodechain_item(flow));
  EXPECT_NEAR(flow, 2500.0f, 25.0f);
  EXPECT_TRUE(chain.all_read());
}

// The result menu: a temperature plot over the whole model with the default range, a heat flow
// through a line, then RETURN; the whole log is read.
TEST_F(ThermRunMenus, TheResultMenuRunsItsItemsUntilReturn) {
  hold_faces();
  solve();
  test::StageLog log("MF_CGRTH");
  log.menu(kThermPlotTemperature).integer("REGION", 1).integer("RANGE", 1);
  log.question("YN", 1);  // no hardcopy
  log.menu(kThermPlotHeatFlowLine);
  log.question("YNCAOK", 1);  // an open polyline
  log.pick(0.021, -0.005).pick(0.021, 0.025).stop();
  log.menu(kThermPlotReturn);
  log.play(dir, "plot.MLO");
  calc::field_plots().colour_plot_quantity = 0;
  therm_plot_menu();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(calc::field_plots().colour_plot_quantity, 30) << "the temperature was plotted";
  EXPECT_FALSE(shown("Error on line")) << sent;
}

}  // namespace
}  // namespace therm_run_menus_test
}  // namespace quelm::ui
