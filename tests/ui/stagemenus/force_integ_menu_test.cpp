// The force and torque menu played from input logs on two long conductors of opposite 1000 A,
// 50 mm apart, in a large box of air: the force on one of them by the Maxwell stress and by
// virtual work along a polygon picked round it is mu0 I^2 / (2 pi d) = 4 N/m, shown per
// millimetre; and the rules of the menu: the torque of an r-z model, the first contour asked
// without CNTNEW, the circle of a polar model, the keyboard circle, the refinement options and
// UNDO.
#include "ui/stagemenus/force_integ_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "io/files/file_units.h"
#include "calc/field_models.h"
#include "model/db/db_elements.h"
#include "model/draw/grx_file.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "stage_menu_log.h"
#include "two_conductors.h"
#include "store/modelfile/model_file.h"
#include "ui/field_masks.h"

namespace quelm::ui {
namespace force_integ_menu_test {
namespace {

using namespace test::two_conductors;  // NOLINT(google-build-using-namespace)

const double kAnalytic = 2e-7 * 1000.0 * 1000.0 / kDistance;  // 4 N/m, repulsive

class ForceIntegMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFFORC");
    dir.enter();
    app::install_app_view_hooks();
    grf::g_close_library();
    model::open_grx_file(dir.file("force.I7"));
    test::open_tmp_unit(dir);
    state().base.messages = std::make_unique<Recorded>(messages);
    force_integ_opts() = ForceIntegOpts{};
    state().calc.progress = make_field_mask_progress();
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
  // The rectangle round the right-hand conductor, through the middle of the cells.
  static void rectangle(test::StageLog& log) {
    log.pick(0.013125, -0.011875).pick(0.036875, -0.011875).pick(0.036875, 0.011875);
    log.pick(0.013125, 0.011875).stop();
  }
  bool said(const std::string& text) const {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  static std::string cells(int row, int col, int width) {
    return screen_row(row).substr(static_cast<std::size_t>(col - 1),
                                  static_cast<std::size_t>(width));
  }
  static const calc::ForceRefineValues& shown() { return state().ui.field_masks->force; }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
  ForceContour contour;
};

// The force on the right-hand conductor by the Maxwell stress, then by virtual work on the same
// contour (" old"): 4 N/m to the right, shown as 0.004 N/mm, within 2 % both ways.
TEST_F(ForceIntegMenu, TheForceBetweenTwoConductorsByBothMethods) {
  conductors();
  test::StageLog log("MFFORC");
  log.menu(kForceForce);
  rectangle(log);
  log.menu(kForceOption).integer("FMETH", 4).integer("CNTNEW", 11).integer("POLTCI", 14);
  log.integer("CMOD", 5);
  log.menu(kForceForce).integer("CNTNEW", 11);
  log.menu(kForceExit);
  log.play(dir, "force.MLO");

  struct Result {
    float forcet, force1, force2;
  };
  std::vector<Result> results;
  struct Watch : calc::ProgressSink {
    std::vector<Result>* out;
    void force_refine(const calc::ForceRefineValues& v) override {
      out->push_back({v.forcet, v.force1, v.force2});
      force_refine_show(v);
    }
  };
  auto watch = std::make_unique<Watch>();
  watch->out = &results;
  state().calc.progress = std::move(watch);
  int journal = 0;
  io::file_open(dir.file("force.JRN"), io::kFormText, io::kModeNew, journal);
  fem_force_integ(journal, contour);
  io::file_close_keep(journal);
  EXPECT_TRUE(log.all_read());
  // Both results in the journal, per millimetre, under one header.
  const std::string text = quelm::test::read_file(dir.file("force.JRN"));
  EXPECT_EQ(text.find(" ForceTotal"), text.rfind(" ForceTotal")) << text;
  std::size_t values = 0;  // force 1 and the total of each line, 0.39.. or 0.40..E-02
  for (std::size_t at = text.find("E-02\t"); at != std::string::npos;
       at = text.find("E-02\t", at + 1))
    ++values;
  EXPECT_EQ(values, 4u) << text;
  ASSERT_EQ(results.size(), 2u);
  for (const Result& r : results) {
    EXPECT_NEAR(r.force1, 0.001 * kAnalytic, 0.02 * 0.001 * kAnalytic);
    EXPECT_NEAR(r.forcet, 0.001 * kAnalytic, 0.02 * 0.001 * kAnalytic);
    EXPECT_LT(std::fabs(r.force2), 0.02f * r.forcet);
  }
  EXPECT_EQ(force_integ_opts().method, 1);
  EXPECT_GE(contour.x.size(), 5u) << "the polygon closes on its first point";
  EXPECT_EQ(cells(4, 22, 9), " V. work ");
}

// The first FORCE with at most two stored points enters a new contour without asking CNTNEW;
// a later one asks it. The results stand in the mask; UNDO asks whether to redraw and is then
// not possible again; the model is back after UNDO.
TEST_F(ForceIntegMenu, TheFirstContourIsNewAndUndoTakesTheCalculationBack) {
  conductors();
  contour.x = {0.0f, 0.01f};
  contour.y = {0.0f, 0.0f};
  force_integ_opts().new_contour = 0;
  test::StageLog log("MFFORC");
  log.menu(kForceForce);
  rectangle(log);
  log.menu(kForceUndo).integer("UMODE", 2).menu(kForceUndo).menu(kForceExit);
  log.play(dir, "first.MLO");
  fem_force_integ(0, contour);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(force_integ_opts().new_contour, 1);
  EXPECT_NEAR(shown().forcet, 0.004, 0.0001);
  EXPECT_NEAR(std::stod(cells(6, 49, 10)), 0.004, 0.00008) << screen_row(6);
  EXPECT_EQ(cells(7, 69, 10), "          ") << "UMODE is blank after its question";
}

// A torque in an r-z model takes the default centre with the cylindrical notice; a polar model
// starts with a circle; an empty contour asks nothing more and QUIT leaves.
TEST_F(ForceIntegMenu, RzTorqueAndPolarCircle) {
  control().coord_system = kCoordRz;
  int choice = 1;
  force_centre_choice(kCoordRz, choice);
  EXPECT_EQ(choice, 0);
  EXPECT_TRUE(said("Cylindrical co-system. Torque=0 (Rot.symmetry)"));
  EXPECT_EQ(cells(5, 22, 8), "        ");

  control().coord_system = kCoordPolar;
  force_integ_opts().path_type = 0;
  test::StageLog log("MFFORC");
  log.menu(kForceQuit);
  log.play(dir, "polar.MLO");
  fem_force_integ(0, contour);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(force_integ_opts().path_type, 1);
  EXPECT_EQ(cells(9, 22, 10), " circle   ");
  EXPECT_EQ(cells(10, 22, 10), " pointer  ");
}

// The keyboard circle of 27 mm: the contour runs round the origin at that radius once.
TEST_F(ForceIntegMenu, KeyboardCircle) {
  conductors();
  ForceIntegOpts& o = force_integ_opts();
  o.path_type = 1;
  o.circle_input = 1;
  test::StageLog log("MFFORC");
  log.menu(kForceForce).real("RADIUS", 27.0).menu(kForceExit);
  log.play(dir, "circle.MLO");
  fem_force_integ(0, contour);
  EXPECT_TRUE(log.all_read());
  ASSERT_GT(contour.x.size(), 45u);
  float span = 0.0f;
  for (std::size_t i = 0; i < contour.x.size(); ++i) {
    EXPECT_NEAR(std::hypot(contour.x[i], contour.y[i]), 0.027, 1e-6);
    if (i > 0) {
      float d = std::atan2(contour.y[i], contour.x[i]) -
                std::atan2(contour.y[i - 1], contour.x[i - 1]);
      if (d < -3.0f) d += 6.2831855f;
      span += d;
    }
  }
  EXPECT_NEAR(span, 6.2831855f, 0.02f);
  EXPECT_NEAR(std::atan2(contour.y.front(), contour.x.front()), -0.021, 0.01);
}

// The refinement options: the loops and the change limit in percent, the curve mode shown on a
// model with curves; without refinement their fields are blank.
TEST_F(ForceIntegMenu, RefinementOptions) {
  ForceIntegOpts o;
  ForceMenuSession s;
  int item = 0;
  std::vector<int> menu;
  force_menu(1, item, menu);
  test::StageLog log("MFFORC");
  log.integer("FMETH", 3).integer("CNTOPT", 10).integer("POLTAR", 13).integer("CIRINP", 17);
  log.integer("CMOD", 6).integer("DRWMOD", 2).integer("SAVMOD", 8).integer("REFLIM", 5);
  log.real("GLBLIM", 1.0);
  log.play(dir, "refine.MLO");
  force_options(o, s, 1);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(o.new_contour, 1);
  EXPECT_EQ(o.open, 1);
  EXPECT_EQ(o.path_type, -1);
  EXPECT_EQ(o.circle_input, 1);
  EXPECT_EQ(o.refine, 1);
  EXPECT_EQ(o.save_mesh, 1);
  EXPECT_EQ(state().calc.solver->drwmod, 1);
  EXPECT_EQ(s.loop_limit, 5);
  EXPECT_FLOAT_EQ(s.change_limit, 0.01f);
  EXPECT_EQ(cells(11, 22, 10), " refine   ");
  EXPECT_EQ(cells(13, 22, 10), " nonlinear");
  EXPECT_EQ(cells(20, 27, 5), "70000");

  o.refine = 0;
  force_options_show(o, s, 1);
  EXPECT_EQ(cells(13, 22, 10), "          ");
  EXPECT_EQ(cells(16, 30, 2), "  ");
  EXPECT_EQ(cells(11, 22, 10), " No refine");
}

// With refinement the options show the model's element count beside the capacity 70000, both
// when they are edited and when they are shown again.
TEST_F(ForceIntegMenu, TheRefinementOptionsShowTheElementCountOfTheModel) {
  conductors();
  char count[8];
  std::snprintf(count, sizeof count, "%5d", model::get_numel());
  ForceIntegOpts o;
  ForceMenuSession s;
  int item = 0;
  std::vector<int> menu;
  force_menu(1, item, menu);
  test::StageLog log("MFFORC");
  log.integer("FMETH", 3).integer("CNTOPT", 9).integer("POLTCI", 14);
  log.integer("CMOD", 6).integer("DRWMOD", 1).integer("SAVMOD", 7).integer("REFLIM", 2);
  log.real("GLBLIM", 0.5);
  log.play(dir, "count.MLO");
  force_options(o, s, 0);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(cells(19, 27, 5), count);
  EXPECT_EQ(cells(20, 27, 5), "70000");
  force_menu(1, item, menu);
  force_options_show(o, s, 0);
  EXPECT_EQ(cells(19, 27, 5), count);
  EXPECT_EQ(cells(20, 27, 5), "70000");
}

// One refinement loop whose mesh is not kept: the force settles near 4 N/m, the original mesh
// comes back with its notice, and UNDO has nothing to take back (it asks nothing).
TEST_F(ForceIntegMenu, ARefinementWhoseMeshIsNotKept) {
  conductors();
  const int elements = model::get_numel();
  test::StageLog log("MFFORC");
  log.menu(kForceOption).integer("FMETH", 3).integer("CNTOPT", 9).integer("POLTCI", 14);
  log.integer("CMOD", 6).integer("DRWMOD", 1).integer("SAVMOD", 7).integer("REFLIM", 1);
  log.real("GLBLIM", 0.5);
  log.menu(kForceForce);
  rectangle(log);
  log.menu(kForceUndo).menu(kForceExit);
  log.play(dir, "refine.MLO");
  const int before = state().ui.field_masks->force_count;
  fem_force_integ(0, contour);
  EXPECT_TRUE(log.all_read());
  EXPECT_GT(state().ui.field_masks->force_count, before);
  EXPECT_EQ(shown().reflim, 1);
  EXPECT_NEAR(shown().forcet, 0.001 * kAnalytic, 0.03 * 0.001 * kAnalytic);
  EXPECT_EQ(model::get_numel(), elements);
  EXPECT_TRUE(said("The original mesh has now been restored!"));
}

// The machine of examples/machine.qsl at 90 degrees, solved by the program and opened here: the
// torque on the typed circle of 27 mm by the Maxwell stress is the script's `force_torque` on
// the same circle (per millimetre of its 100 mm stack) within 0.1 %, by virtual work within 2 %.
TEST_F(ForceIntegMenu, TheTorqueOfTheExampleMachineOnATypedCircle) {
  const quelm::test::RunResult run = quelm::test::run_quelm(
      {"-b", std::string(QUELM_SOURCE_DIR) + "/examples/machine.qsl", "90"},
      dir.path().string());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string printed = quelm::test::read_file(dir.file("QUELM-QSL.log"));
  const std::string label = "Torque on the circle r=27.0";
  const std::size_t at = printed.find(label);
  ASSERT_NE(at, std::string::npos) << printed;
  const double script_torque = std::strtod(printed.c_str() + at + label.size(), nullptr) / 100.0;
  ASSERT_EQ(store::read_model_file(dir.file("machine.I7"), 1), store::kModelFileOk);
  ASSERT_EQ(control().coord_system, kCoordPolar);
  force_integ_opts().circle_input = 1;

  test::StageLog log("MFFORC");
  log.menu(kForceTorq).integer("DEFCNT", 1).real("RADIUS", 27.0);
  log.menu(kForceOption).integer("FMETH", 4).integer("CNTNEW", 11).integer("POLTCI", 15);
  log.integer("CIRINP", 17).integer("CMOD", 5);
  log.menu(kForceTorq).integer("DEFCNT", 1).integer("CNTNEW", 11);
  log.menu(kForceQuit);
  log.play(dir, "machine.MLO");
  std::vector<float> torques;
  struct Watch : calc::ProgressSink {
    std::vector<float>* out;
    void force_refine(const calc::ForceRefineValues& v) override {
      out->push_back(v.torque.value_or(0.0f));
    }
  };
  auto watch = std::make_unique<Watch>();
  watch->out = &torques;
  state().calc.progress = std::move(watch);
  fem_force_integ(0, contour);
  EXPECT_TRUE(log.all_read());
  ASSERT_EQ(torques.size(), 2u);
  EXPECT_NEAR(torques[0], script_torque, 1e-3 * std::fabs(script_torque)) << "Maxwell stress";
  EXPECT_NEAR(torques[1], script_torque, 2e-2 * std::fabs(script_torque)) << "virtual work";
}

}  // namespace
}  // namespace force_integ_menu_test
}  // namespace quelm::ui
