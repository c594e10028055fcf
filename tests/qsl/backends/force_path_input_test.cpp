// The force paths before a fast calculation: regenerated from their definitions (the count cut
// to three, a closed polyline back to its first point, circles and arcs, a first point at the
// origin that ends the call), and asked for in an interactive run through the mask MFPATH on a
// fake terminal with replayed pointer picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "base/machine_param.h"
#include "calc/fastrun/fast_run_paths.h"
#include "model/runs/multi_ctrl.h"
#include "grf/grf_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "msk/mask_front.h"
#include "qsl/backends/force_path_input.h"
#include "qsl/macros/slab_model.h"
#include "qsl/qsl_fixture.h"
#include "support/fake_terminal.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::qsl::test {
namespace force_path_input_test {

class ForcePathInput : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'force paths') cosys('cartesian')"), "");
    control().batch_mode = 1;
    // A window of the paths' size, so that the builder's snap distance stays below a millimetre.
    grf::grf_state().zoom_window = {-0.05f, 0.05f, -0.05f, 0.05f};
  }
  calc::ForcePath& path(int i) {
    return state().calc.force_paths->paths.at(static_cast<std::size_t>(i - 1));
  }
  calc::MovePathTab& out() { return *state().calc.move_paths; }
  void define_circle(int i, float x1, float y1, int open_flag = 0, float x2 = 0, float y2 = 0) {
    calc::ForcePath& p = path(i);
    p = {};
    p.defined = 1;
    p.type = 1;
    p.open_flag = open_flag;
    p.def_count = 2;
    p.def_x = {x1, x2};
    p.def_y = {y1, y2};
  }
  int input(std::string* text = nullptr) {
    int status = -1;
    std::string message(60, ' ');
    input_move_path(status, message, 60);
    if (text != nullptr) *text = std::string(trimmed(message));
    return status;
  }
  double radius(int i, int k) {
    const auto u = static_cast<std::size_t>(i - 1), v = static_cast<std::size_t>(k);
    return std::hypot(out().coord_1[u][v], out().coord_2[u][v]);
  }
};

TEST_F(ForcePathInput, AClosedPolylineEndsOnItsFirstPoint) {
  out().count = 4;
  define_circle(1, 0.03f, 0.0f);
  calc::ForcePath& p = path(2);
  p.defined = 3;
  p.type = calc::kPathPolyline;
  p.open_flag = 0;
  p.def_count = 3;
  p.def_x = {0.01f, 0.02f, 0.02f};
  p.def_y = {0.01f, 0.01f, 0.02f};
  define_circle(3, 0.04f, 0.0f);
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(out().count, 3);
  ASSERT_EQ(out().points[1], 4);
  const float xs[] = {0.01f, 0.02f, 0.02f, 0.01f}, ys[] = {0.01f, 0.01f, 0.02f, 0.01f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(out().coord_1[1][static_cast<std::size_t>(k)], xs[k]) << k;
    EXPECT_FLOAT_EQ(out().coord_2[1][static_cast<std::size_t>(k)], ys[k]) << k;
  }
  // An open one stops at its last point.
  p.open_flag = 1;
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(out().points[1], 3);
}

// The definition points are the script's (or picks stored before), taken as they are: the
// pointer's snap distance (half the pick tolerance of the window: 6 mm in a window 1 m high)
// kept only the first point of a short path.
TEST_F(ForcePathInput, EveryDefinitionPointOfAShortPolylineIsKept) {
  grf::grf_state().zoom_window = {-0.5f, 0.5f, -0.5f, 0.5f};
  out().count = 1;
  calc::ForcePath& p = path(1);
  p.defined = 3;
  p.type = calc::kPathPolyline;
  p.def_count = 3;
  p.def_x = {0.010f, 0.011f, 0.011f};
  p.def_y = {0.010f, 0.010f, 0.011f};
  struct Case {
    int open_flag;
    int points;  // a closed path ends on its first point again
  };
  for (const Case c : {Case{1, 3}, Case{0, 4}}) {
    SCOPED_TRACE(c.open_flag);
    p.open_flag = c.open_flag;
    ASSERT_EQ(input(), 0);
    ASSERT_EQ(out().points[0], c.points);
    for (int k = 0; k < c.points; ++k) {
      const auto u = static_cast<std::size_t>(k % 3);
      EXPECT_FLOAT_EQ(out().coord_1[0][static_cast<std::size_t>(k)], p.def_x[u]) << k;
      EXPECT_FLOAT_EQ(out().coord_2[0][static_cast<std::size_t>(k)], p.def_y[u]) << k;
    }
  }
}

TEST_F(ForcePathInput, CirclesAndArcs) {
  out().count = 2;
  define_circle(1, 0.03f, 0.0f, 1, 0.0f, 0.0f);  // an arc to the origin is the full circle
  define_circle(2, 0.03f, 0.0f, 1, 0.0f, 0.03f);  // a quarter arc
  ASSERT_EQ(input(), 0);
  const int full = out().points[0], quarter = out().points[1];
  ASSERT_GT(full, 0);
  ASSERT_GT(quarter, 0);
  EXPECT_GT(full, 3 * quarter);
  for (int k = 0; k < full; ++k) EXPECT_NEAR(radius(1, k), 0.03, 1e-5) << k;
  const std::size_t last = static_cast<std::size_t>(quarter - 1);
  EXPECT_NEAR(out().coord_1[1][last], 0.0f, 1e-4f);
  EXPECT_NEAR(out().coord_2[1][last], 0.03f, 1e-4f);
}

TEST_F(ForcePathInput, AFirstPointAtTheOriginEndsTheCall) {
  out().count = 3;
  define_circle(1, 0.03f, 0.0f);
  define_circle(2, 0.03f, 0.0f);
  define_circle(3, 0.03f, 0.0f);
  ASSERT_EQ(input(), 0);
  const int before = out().points[2];
  ASSERT_GT(before, 0);
  define_circle(2, 0.0f, 0.0f);
  define_circle(3, 0.05f, 0.0f);
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(out().points[1], 0);
  EXPECT_EQ(out().points[2], before);  // not regenerated
  EXPECT_NEAR(radius(3, 0), 0.03, 1e-5);
}

TEST_F(ForcePathInput, NoPathsAskNothing) {
  out().count = 0;
  control().batch_mode = 0;
  EXPECT_EQ(input(), 0);
  EXPECT_EQ(out().points[0], 0);
}

// The templates of the cone-system group, run through the template mask in a script run with the
// reference plunger magnet (mm, the cone angle in degrees; air gap 0.4 mm). Konussystem 1 lays a
// closed force path round the armature, through the middle of the gap: M = (10 + 8) / 2 mm,
// r = -M/2 .. M, z = -g/2 .. e - P15 - 0.5 mm. The fast drivers drop the saved path input and
// rebuild every path from its definition (`fast_extra_force_paths`); the template's path must
// come back point for point, not as an empty path the run would pass over.
TEST_F(ForcePathInput, ATemplatesForcePathIsTheOneTheFastRunsEvaluate) {
  const float par[15] = {2, 20, 10, 5, 2, 45, 22, 15, 5, 1.6f, 3, 1, 2, 8, 20};
  const float r[5] = {-0.0045f, 0.009f, 0.009f, -0.0045f, -0.0045f};
  const float z[5] = {-0.0002f, -0.0002f, -0.0209f, -0.0209f, -0.0002f};
  struct Case {
    const char* name;     // the name the mask runs
    const char* place;    // the catalogue entry it stands in
    bool lays_path;
  } cases[] = {
      {"Konussystem 1", "Konussystem 1", true},
      {"STAT_MOTOR_1", "Konussystem 1", true},
      {"Konussystem 2", "Konussystem 2", false},
      {"Mantel+Pol_R1", "Mantel+Pol_R1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *state().calc.force_paths = {};
    out().count = 0;
    out().points.fill(0);
    int group = 0, entry = 0, status = 1;
    std::string text;
    model::find_cad_param_name(c.place, group, entry, status, text);
    ASSERT_EQ(status, 0);
    state().model.cad_params->name(group, entry) = c.name;
    ui::TplPar p{};
    ui::TplGpar gp{};
    ui::TplIpar ip{};
    for (std::size_t i = 0; i < 15; ++i) p[i] = par[i];
    gp[1] = 0.4f;
    int ierr = 0;
    ui::MaskTexts texts;
    ui::makro_dispatch(group, entry, p, gp, ip, ierr, texts);
    state().model.cad_params->name(group, entry) = c.place;

    const calc::ForcePath& laid = path(1);
    if (!c.lays_path) {
      EXPECT_EQ(out().count, 0);
      EXPECT_EQ(laid.defined, 0);
      continue;
    }
    ASSERT_EQ(out().count, 1);
    ASSERT_EQ(out().points[0], 5);
    EXPECT_NE(laid.defined, 0);
    EXPECT_EQ(laid.type, calc::kPathPolyline);

    int run_status = -1;
    std::string message;
    ASSERT_TRUE(calc::fast_extra_force_paths(input_move_path, run_status, message)) << message;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    EXPECT_EQ(mc.extra_line_count, 1);
    ASSERT_EQ(mc.extra_line_points[0], 5);
    ASSERT_EQ(mc.eval.line_x[0].size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_NEAR(mc.eval.line_x[0][k], r[k], 1e-7f) << "point " << k + 1;
      EXPECT_NEAR(mc.eval.line_y[0][k], z[k], 1e-7f) << "point " << k + 1;
    }
  }
}

// A model file keeps the points of its force paths, not their definitions: a model loaded
// starts without definitions, and a script run takes the points it brought along, whatever
// definitions the program held before (none, in a program started anew, or those of a model
// built or loaded before it). Model "a" has the closed triangle (10, 10), (20, 10), (20, 20)
// mm, model "b" the open line (30, 30) .. (40, 30) mm.
TEST_F(ForcePathInput, AModelLoadedBringsItsOwnForcePath) {
  ASSERT_EQ(run("save_model('close')"), "");
  const auto lay = [&](const char* name, calc::ForcePath def) {
    ASSERT_EQ(run(std::string("new_model_force('") + name + "', 'force path') cosys('cartesian')"), "");
    *state().calc.force_paths = {};
    out().count = 1;
    path(1) = def;
    ASSERT_EQ(input(), 0);
    ASSERT_GT(out().points[0], 0);
    ASSERT_EQ(run("save_model('close')"), "");
  };
  calc::ForcePath triangle;
  triangle.def_count = 3;
  triangle.def_x = {0.01f, 0.02f, 0.02f};
  triangle.def_y = {0.01f, 0.01f, 0.02f};
  calc::ForcePath line;
  line.open_flag = 1;
  line.def_count = 2;
  line.def_x = {0.03f, 0.04f};
  line.def_y = {0.03f, 0.03f};
  lay("b", line);
  lay("a", triangle);
  const float xs[] = {0.01f, 0.02f, 0.02f, 0.01f}, ys[] = {0.01f, 0.01f, 0.02f, 0.01f};

  struct Case {
    const char* what;
    calc::ForcePath held;  // the definition in memory then
    const char* before;    // what the script did before it loads "a"
  } cases[] = {
      {"a program started anew", calc::ForcePath{}, ""},
      {"after model b was built", line, ""},
      {"after model b was loaded", line, "load_model('b') close_model()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *state().calc.force_paths = {};
    path(1) = c.held;
    ASSERT_EQ(run(c.before), "");
    ASSERT_EQ(run("load_model('a')"), "");
    EXPECT_EQ(*state().calc.force_paths, calc::ForcePathTab{});
    ASSERT_EQ(out().count, 1);
    ASSERT_EQ(out().points[0], 4);

    int status = -1;
    std::string message;
    ASSERT_TRUE(calc::fast_extra_force_paths(input_move_path, status, message)) << message;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    EXPECT_EQ(mc.extra_line_count, 1);
    EXPECT_EQ(mc.extra_line_points[0], 4);
    ASSERT_EQ(mc.eval.line_y[0].size(), mc.eval.line_x[0].size());
    EXPECT_EQ(mc.eval.line_x[0].size(), 4u);
    for (std::size_t k = 0; k < std::min<std::size_t>(mc.eval.line_x[0].size(), 4); ++k) {
      EXPECT_FLOAT_EQ(mc.eval.line_x[0][k], xs[k]) << "point " << k + 1;
      EXPECT_FLOAT_EQ(mc.eval.line_y[0][k], ys[k]) << "point " << k + 1;
    }
    EXPECT_NE(log().find("Force path 1 has no definition: the 4 points of the model are taken"),
              std::string::npos);
    ASSERT_EQ(run("close_model()"), "");
  }
}

// The interactive input on the slab (40 mm x 20 mm from the origin), of air or of iron.
class InteractivePath : public ForcePathInput {
 protected:
  void SetUp() override {
    ForcePathInput::SetUp();
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFBLANK", 0);
    auto hooks = std::make_unique<grf::test::ReplayedPicks>();
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
    control().batch_mode = 0;
    out().count = 1;
  }
  void TearDown() override {
    grf::install_view_hooks(nullptr);
    ForcePathInput::TearDown();
  }
  void slab(bool iron) {
    control().batch_mode = 1;
    ASSERT_EQ(run(slab_model(iron)), "");
    control().batch_mode = 0;
  }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  float x(int i, int k) const { return state().calc.move_paths->coord_1[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k)]; }
  float y(int i, int k) const { return state().calc.move_paths->coord_2[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k)]; }

  std::shared_ptr<quelm::test::FakeTerminalData> term;
  grf::test::ReplayedPicks* picks = nullptr;
};

// Keys of the dialog: "Force path" and "Path types" taken as proposed (New, polyline), and the
// mode Closed, or stepped once to Open.
const std::string kClosedPolyline = "\r\r\r";
const std::string kOpenPolyline = "\r\r \r";
const std::string kCircle = "\r \r";   // polyline -> circle
const std::string kArc = "\r  \r";     // polyline -> circle -> arc

TEST_F(InteractivePath, AFullStopAfterTwoPointsDoesNotEndThePolyline) {
  term->type(kClosedPolyline);
  picks->pick(0.01f, 0.01f);
  picks->pick(0.02f, 0.01f);
  picks->pick(0.0f, 0.0f, 46);  // too early: neither ends nor closes the polygon
  picks->pick(0.02f, 0.02f);
  picks->pick(0.01f, 0.02f);
  picks->pick(0.0f, 0.0f, 46);
  ASSERT_EQ(input(), 0);
  EXPECT_TRUE(picks->pending.empty());
  EXPECT_TRUE(shown("Force/Torque"));
  const calc::ForcePath& p = path(1);
  EXPECT_EQ(p.def_count, 4);
  EXPECT_EQ(p.defined, 5);
  EXPECT_EQ(p.type, calc::kPathPolyline);
  EXPECT_EQ(p.open_flag, 0);
  EXPECT_EQ(state().calc.multi_ctrl->eval_force, 1);
  ASSERT_EQ(out().points[0], 5);
  const float xs[] = {0.01f, 0.02f, 0.02f, 0.01f, 0.01f}, ys[] = {0.01f, 0.01f, 0.02f, 0.02f, 0.01f};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(x(1, k), xs[k]) << k;
    EXPECT_FLOAT_EQ(y(1, k), ys[k]) << k;
  }
  EXPECT_FLOAT_EQ(p.def_x[3], 0.01f);
  EXPECT_FLOAT_EQ(p.def_y[3], 0.02f);
  EXPECT_EQ(grf::view().gr_message.rfind("Define polyline(<= 6 pts) with pointer in airgap", 0), 0u);
}

TEST_F(InteractivePath, TheEighthPointEndsAnOpenPolyline) {
  term->type(kOpenPolyline);
  for (int k = 0; k < 9; ++k) picks->pick(0.005f * static_cast<float>(k + 1), 0.01f + 0.001f * static_cast<float>(k % 2));
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(picks->pending.size(), 1u);  // the ninth is not read
  EXPECT_EQ(path(1).def_count, 8);
  EXPECT_EQ(path(1).open_flag, 1);
  EXPECT_EQ(out().points[0], 8);
  EXPECT_FLOAT_EQ(x(1, 7), 0.04f);
}

TEST_F(InteractivePath, AFullStopBeforeAnyPointFails) {
  out().count = 2;
  state().calc.move_paths->points[1] = 7;
  term->type(kClosedPolyline);
  picks->pick(0.0f, 0.0f, 46);
  std::string text;
  EXPECT_EQ(input(&text), 1);
  EXPECT_EQ(text, "Error in move or force path input");
  EXPECT_TRUE(shown("Error in move or force path input"));
  EXPECT_EQ(out().points[1], 7);  // the call ended with path 1
}

TEST_F(InteractivePath, ACircleOrArcStartsInAir) {
  struct Case {
    const char* what;
    bool iron;
    std::string keys;
    int picks;
    int status;
    const char* message;
    int defined;
  } cases[] = {
      {"circle in air", false, kCircle, 1, 0, "", 1},
      {"arc in air", false, kArc, 2, 0, "", 2},
      {"circle in iron", true, kCircle, 1, 1, "Position fc-radius not in air", 0},
      {"circle outside the mesh", false, kCircle, -1, 1, "Position fc-radius not in air", 0},
      {"circle left with the full stop", false, kCircle, 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slab(c.iron);
    path(1) = {};
    out().points[0] = 5;
    term->type(c.keys);
    picks->pending.clear();
    if (c.picks < 0) picks->pick(0.045f, 0.01f);
    if (c.picks == 0) picks->pick(0.0f, 0.0f, 46);
    if (c.picks >= 1) picks->pick(0.02f, 0.01f);
    if (c.picks == 2) picks->pick(0.01f, 0.02f);
    std::string text;
    EXPECT_EQ(input(&text), c.status);
    EXPECT_EQ(text, c.message);
    EXPECT_TRUE(picks->pending.empty());
    const calc::ForcePath& p = path(1);
    EXPECT_EQ(p.defined, c.defined);
    EXPECT_EQ(p.def_count, c.defined);
    if (c.defined == 0) {
      EXPECT_EQ(out().points[0], 0);
      continue;
    }
    EXPECT_NE(p.type, calc::kPathPolyline);
    EXPECT_FLOAT_EQ(p.def_x[0], 0.02f);
    ASSERT_GT(out().points[0], 3);
    EXPECT_NEAR(std::hypot(x(1, 0), y(1, 0)), std::hypot(0.02, 0.01), 1e-5);
    if (c.defined == 2) {
      const int last = out().points[0] - 1;
      EXPECT_NEAR(x(1, last), 0.01f, 1e-4f);
      EXPECT_NEAR(y(1, last), 0.02f, 1e-4f);
    }
  }
}

TEST_F(InteractivePath, ALinearMachineOffersThePolylineOnly) {
  state().calc.multi_ctrl->linear_flag = 1;
  term->type("\r\r");  // "Force path", then the mode: the type is not asked
  for (int k = 0; k < 4; ++k) picks->pick(0.01f * static_cast<float>(k + 1), 0.01f);
  picks->pick(0.0f, 0.0f, 46);
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(path(1).input_type, 0);
  EXPECT_EQ(path(1).def_count, 4);
  EXPECT_EQ(out().points[0], 5);
}

TEST_F(InteractivePath, PointsTakenBackLeaveNothingToEnd) {
  // Four points, every one taken back: "." then finds the builder empty and fails; the force
  // settings of the model stay as they were.
  state().base.machine->fc_radius = 0.03f;
  term->type(kClosedPolyline);
  for (int k = 0; k < 4; ++k) picks->pick(0.01f * static_cast<float>(k + 1), 0.01f);
  for (int k = 0; k < 4; ++k) picks->pick(0.0f, 0.0f, 0);
  picks->pick(0.0f, 0.0f, 46);
  std::string text;
  EXPECT_EQ(input(&text), 1);
  EXPECT_EQ(text, "Error in move or force path input");
  EXPECT_TRUE(picks->pending.empty());
  EXPECT_EQ(path(1).defined, 0);
  EXPECT_EQ(out().points[0], 0);
  EXPECT_EQ(state().base.machine->fc_radius, 0.03f);
}

}  // namespace force_path_input_test
}  // namespace quelm::qsl::test
