// The boxes of the graphics menu played from input logs on a small mesh (two quadrilaterals
// from (10, 10) to (30, 20) mm): the co-system question when r-phi is chosen for a model off
// the origin, the square window proposed by set/reset, the flux-line box keeping the width
// chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <sstream>
#include <string>

#include "../../calc/mech/mech_mesh.h"
#include "../stagemenus/stage_menu_log.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/view_hooks.h"
#include "model/chains/ndchn_window.h"
#include "model/db/model_db.h"
#include "model/draw/grx_file.h"
#include "msk/mask_fixture.h"
#include "support/test_support.h"
#include "ui/dialogs/graf_panels.h"
#include "ui/graphics_param.h"

namespace quelm::ui {
namespace window_param_dialog_test {
namespace {

class WindowParam : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFPARA");
    dir.enter();
    app::install_app_view_hooks();
    test::open_tmp_unit(dir);
    grf::g_close_library();
    model::open_grx_file(dir.file("window.I7"));
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    const int se = calc::test::add_mech_se({});
    grid = calc::test::add_grid_mesh(2, se, 2, 1, calc::test::rectangle(0.01, 0.01, 0.02, 0.01));
    model::set_window_ndchn(1);
  }
  void TearDown() override {
    model::close_graphics();
    grf::install_view_hooks(nullptr);
    control().coord_system = kCoordPolar;
  }
  void run(const test::StageLog& log, int mode) {
    log.play(dir, "window.MLO");
    try {
      if (mode < 0)
        fem_flines_param();
      else
        fem_window_param(mode);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read());
  }
  bool shown(const std::string& text) const { return sent.find(text) != std::string::npos; }
  static float node_x(int key) { return model::db().nod_table.x[static_cast<std::size_t>(key)]; }
  static float node_y(int key) { return model::db().nod_table.y[static_cast<std::size_t>(key)]; }
  // The co-system box as one group: COSYS, DFACT, DMAX, ended with RETURN.
  static void cosys_group(test::StageLog& log, int cosys) {
    char line[64];
    std::snprintf(line, sizeof line, "  COSYS  %8d", cosys);
    log.lines.emplace_back(line);
    log.lines.emplace_back("  DFACT   0.9000    ");
    log.lines.emplace_back("  DMAX    1.000     ");
    log.lines.emplace_back("   <RETURN> ");
  }

  quelm::test::ScratchDir dir;
  calc::test::GridMesh grid;
};

// r-phi for a model whose centre (20, 15) mm lies off the origin: Yes and a reference point
// move the model so that the point becomes the origin; No leaves it; x-y asks nothing.
TEST_F(WindowParam, RPhiOffersToMoveTheCentreToTheOrigin) {
  struct Case {
    const char* name;
    int cosys;
    int answer;  // 0: not asked
    float dx, dy;
  } cases[] = {
      {"r-phi, yes", 3, 2, -0.02f, -0.015f},
      {"r-phi, no", 3, 1, 0.0f, 0.0f},
      {"x-y", 1, 0, 0.0f, 0.0f},
  };
  const int corner = grid.key(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control().coord_system = kCoordCartesian;
    control().device = kDevicePointer;
    const float x0 = node_x(corner), y0 = node_y(corner);
    test::StageLog log("MFPARA");
    cosys_group(log, c.cosys);
    if (c.answer != 0) log.question("YN", c.answer);
    if (c.answer == 2) {
      // The reference point is typed, in millimetres.
      log.lines.emplace_back("MFPOSI    1 18 61 80");
      log.lines.emplace_back("  . COORD1   20.00    ");
      log.lines.emplace_back("  . COORD2   15.00    ");
      log.lines.emplace_back("  .  <RETURN> ");
    }
    sent.clear();
    run(log, 1);
    EXPECT_EQ(shown("Move center of area to origin of co-system"), c.answer != 0);
    EXPECT_NEAR(node_x(corner), x0 + c.dx, 1e-6f);
    EXPECT_NEAR(node_y(corner), y0 + c.dy, 1e-6f);
    // Back to the start for the next case.
    if (c.answer == 2) {
      for (const auto& [pos, key] : grid.nodes) {
        model::db().nod_table.x[static_cast<std::size_t>(key)] -= c.dx;
        model::db().nod_table.y[static_cast<std::size_t>(key)] -= c.dy;
      }
    }
  }
}

// set/reset with x from 0 to 200 mm and y_min 10 proposes y_max 210: Return at the terminal
// takes the square window.
TEST_F(WindowParam, SetResetProposesASquareWindow) {
  grf::grf_state().zoom_stack_depth = 0;  // no window to go back to: the field is WDACT
  test::StageLog log("MFPARA");
  log.integer("WDACT", 10).real("CUXMIN", 0.0).real("CUXMAX", 200.0).real("CUYMIN", 10.0);
  // The key that takes "Window-values shown from the last SET-action" away, and Return at
  // CUYMAX when the log has ended.
  term->type("\r\r");
  log.play(dir, "window.MLO");
  sent.clear();
  int mode = 2;
  try {
    fem_window_param(mode);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n" << screen_row(24);
  }
  EXPECT_TRUE(log.all_read());
  // The proposal shown in CUYMAX, taken by Return.
  EXPECT_NE(sent.find("210.0"), std::string::npos);
  int depth = 0;
  GrafWindowFields w;
  graf_window_panel(kPanelShow, depth, w, {0, 0}, {0, 0}, depth);
  // The window set from 10 to 210 in y; in x it starts at 0 and keeps the screen's aspect.
  EXPECT_NEAR(w.y_min, 10.0f, 1e-3f);
  EXPECT_NEAR(w.y_max, 210.0f, 1e-3f);
  EXPECT_NEAR(w.x_min, 0.0f, 1e-3f);
}

// The flux-line box over potentials 0 .. 1: the width chosen stays in the flux-line record and
// is proposed the next time; a step of 0.25 gives 4 lines.
TEST_F(WindowParam, TheFluxLineBoxKeepsTheWidthChosen) {
  for (const auto& [pos, key] : grid.nodes)
    model::db().nod_table.vp_re[static_cast<std::size_t>(key)] = static_cast<float>(pos.first) / 4.0f;
  grf::FluxLineParam& f = *state().grf.flux_lines;
  f.num_flines = 9;
  f.line_density = 1;
  test::StageLog log("MFPARA");
  log.integer("NUMLN", 9).real("DIFFR", 0.25).integer("FLWIDE", 3).integer("FLFORM", 4).integer("COL", 2);
  run(log, -1);
  EXPECT_EQ(f.num_flines, 4);
  EXPECT_EQ(f.line_density, 3);
  EXPECT_EQ(f.words[1], 2);
  // The next box proposes width 3: the log ends after the step, and Return at the terminal
  // keeps the width, the form and the colour.
  test::StageLog again("MFPARA");
  again.integer("NUMLN", 4).real("DIFFR", 0.2);
  term->type("\r\r\r");
  run(again, -1);
  EXPECT_EQ(f.line_density, 3);
  EXPECT_EQ(f.num_flines, 4);
}

// A step wider than the whole range of potentials 0 .. 1 leaves no line between them: the box
// takes it (width, form and colour asked, nothing to draw) and does not call it a count above
// the largest.
TEST_F(WindowParam, AStepWiderThanTheRangeIsNoCountAboveTheLargest) {
  for (const auto& [pos, key] : grid.nodes)
    model::db().nod_table.vp_re[static_cast<std::size_t>(key)] = static_cast<float>(pos.first) / 4.0f;
  grf::FluxLineParam& f = *state().grf.flux_lines;
  f.num_flines = 9;
  test::StageLog log("MFPARA");
  log.integer("NUMLN", 9).real("DIFFR", 2.0).integer("FLWIDE", 2).integer("FLFORM", 4).integer("COL", 2);
  sent.clear();
  run(log, -1);
  EXPECT_FALSE(shown("exeeds maximum")) << screen_row(24);
  EXPECT_EQ(f.num_flines, 0);
  EXPECT_EQ(f.line_density, 2);
}

// A static field draws the real part: a plot type left by an eddy-current or thermal model
// worked on before (the imaginary part, all zero here) changes neither the range nor the lines.
TEST_F(WindowParam, AStaticFieldDrawsTheRealPartWhateverTypeWasLeft) {
  for (const auto& [pos, key] : grid.nodes)
    model::db().nod_table.vp_re[static_cast<std::size_t>(key)] = static_cast<float>(pos.first) / 4.0f;
  struct Case {
    const char* name;
    int type_left;
  } cases[] = {{"real", 3}, {"imaginary", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grf::FluxLineParam& f = *state().grf.flux_lines;
    f.num_flines = 9;
    f.infplt = c.type_left;
    test::StageLog log("MFPARA");
    log.integer("NUMLN", 9).real("DIFFR", 0.25).integer("FLWIDE", 1).integer("FLFORM", 4).integer("COL", 2);
    run(log, -1);
    EXPECT_EQ(f.num_flines, 4);
    EXPECT_EQ(f.infplt, 3);
  }
}

// A new number of lines gives a new step: the step's field shows it while it waits, since
// Return there stores it (the terminal ends at that wait).
TEST_F(WindowParam, TheStepFieldShowsTheStepThatReturnStores) {
  for (const auto& [pos, key] : grid.nodes)
    model::db().nod_table.vp_re[static_cast<std::size_t>(key)] = static_cast<float>(pos.first) / 4.0f;
  state().grf.flux_lines->num_flines = 9;  // a step of 0.1 first
  test::StageLog log("MFPARA");
  log.integer("NUMLN", 4);
  log.play(dir, "window.MLO");
  EXPECT_THROW(fem_flines_param(), std::exception) << "the terminal ends at the step's field";
  std::istringstream field(screen_row(13).substr(42, 10));
  float shown = 0.0f;
  ASSERT_TRUE(field >> shown) << screen_row(13);
  EXPECT_NEAR(shown, 0.2f, 1e-6f) << screen_row(13);
}

}  // namespace
}  // namespace window_param_dialog_test
}  // namespace quelm::ui
