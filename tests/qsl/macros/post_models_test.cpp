// The post-processing dispatcher: the stored results by name and their conditions, the values
// over the move steps, the field at a point and between two points of a solved slab, the
// induction along a path, the force actions, and what a failure leaves (nothing written).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/flux_two_points.h"
#include "calc/fieldplot/field_plot_fixture.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/grid_model.h"
#include "calc/multi/calc_results.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/grx_file.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/commands/macro_commands.h"
#include "qsl/macros/post_models.h"
#include "qsl/macros/slab_model.h"
#include "qsl/qsl_fixture.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl::test {
namespace post_models_test {

class PostModels : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'post models')"), "");
  }
  calc::CalcResultValues& results() { return *state().calc.result_values; }

  struct Outcome {
    int status = -99;
    std::string message, error;
    bool written = false;
    std::vector<float> values;
  };
  // post_models(action, "b") after `b` was cleared: status, message and the array b.
  Outcome post(const std::string& action) {
    Outcome o;
    EXPECT_EQ(run("b = nil"), "");
    o.error = failure([&] { o.status = post_models_direct(action, "b", o.message); });
    int count = 0, status = 0;
    qsl_getfloatarray_soft("b", o.values, count, status);
    o.written = status == 0;
    o.values.resize(static_cast<std::size_t>(o.written ? count : 0));
    return o;
  }
};

TEST_F(PostModels, StoredResultsByName) {
  calc::CalcResultValues& r = results();
  r.torque = 10.0f;
  r.cogg_torque = 0.5f;
  r.harm_torque = 0.25f;
  r.current = 4.0f;
  r.resistance = 0.5f;
  r.fe_losses_stator = {11.0f, 12.0f, 13.0f};
  r.fe_losses_rotor = {21.0f, 22.0f, 23.0f};
  r.magnet_losses = {{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {7.0f, 8.0f, 9.0f}}};
  r.beta_opt = {-10.0f, -20.0f, -30.0f};
  r.av_demagn = 100.0f;
  r.max_demagn = 300.0f;
  r.area_demagn = 2.5f;
  struct Case {
    int load_case;
    const char* action;
    std::vector<float> values;  // empty with a message: fails
    const char* message;
  };
  const Case cases[] = {
      {1, "R_TORQUE", {10.0f, 0.5f, 0.25f}, ""},
      {1, "r_torque", {10.0f, 0.5f, 0.25f}, ""},
      {1, "R_Torque", {}, "Error exporting data to script, unknown identifier"},
      {1, "R_CU_LOSSES", {}, "Error exporting data to script"},
      {2, "r_winding_losses", {24.0f}, ""},
      {2, "R_FE_LOSSES", {12.0f, 22.0f}, ""},
      {1, "R_FE_LOSSES_NOLOAD", {}, "Error exporting data to script"},
      {2, "R_FE_LOSSES_BETA2", {}, "Error exporting data to script"},
      {3, "r_iron_losses_beta2", {13.0f, 23.0f}, ""},
      {3, "R_LOSSES_MAGNET", {15.0f, 9.0f}, ""},
      {0, "R_LOSSES_MAGNET_NOLOAD", {}, "Error exporting data to script"},
      {1, "r_magnet_losses_noload", {3.0f, 3.0f}, ""},
      {2, "R_BETA_OPT", {-20.0f}, ""},
      {0, "R_BETA_OPT", {}, "Error exporting data to script"},
      {1, "AV_DEMAGN", {100.0f, 300.0f, 2.5f}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " at load case " + std::to_string(c.load_case));
    r.load_case_index = c.load_case;
    const Outcome o = post(c.action);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(o.status, std::string(c.message).empty() ? 0 : 1);
    EXPECT_EQ(o.written, std::string(c.message).empty());
    EXPECT_EQ(o.values, c.values);
  }
  r.fe_losses_stator_noload = 5.0f;
  r.fe_losses_rotor_noload = 6.0f;
  EXPECT_EQ(post("r_iron_losses_noload").values, (std::vector<float>{5.0f, 6.0f}));
}

TEST_F(PostModels, TheScriptCommandRaisesAPositiveStatus) {
  EXPECT_NE(script_failure("post_models('no_such_action', 'b')")
                .find("post_models(), Error exporting data to script, unknown identifier"),
            std::string::npos);
  EXPECT_EQ(run("s = post_models('R_TORQUE', 'b')"), "");
  EXPECT_EQ(eval("s .. ' ' .. #b"), "0 3");
}

// The block "draw_f_lines" draws the picture of the menu item that records it: the number of
// flux lines the settings hold, in the flux-line colour 1 and the line width of the settings
// (A = x over the unit square gives that many straight lines across it). Before, it drew them
// in the colour left in the settings (5 here) and set the width back to thin for this and every
// later picture.
TEST_F(PostModels, DrawFieldLinesDrawsInColourOneAndKeepsTheLineWidth) {
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::g_close_library();
  model::open_grx_file(file("flines.I7"));
  grf::view().graphics_on = 1;
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetostatic;
  calc::test::unit_square(4);
  evals::test::set_potential([](double x, double) { return x; });
  grf::FluxLineParam& settings = *state().grf.flux_lines;
  settings.num_flines = 4;
  settings.line_density = 3;  // thick
  calc::flines_colour() = 5;
  const Outcome o = post("draw_f_lines");
  grf::view().graphics_on = 0;
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.status, 0) << o.message;
  EXPECT_EQ(settings.line_density, 3);
  // The lines inside the square: each a run of points of one x strictly between 0 and 1, drawn
  // in the colour and the line width set when it started.
  std::vector<float> xs;
  int colour = -1, width = -1, line_colour = -1, line_width = -1;
  std::vector<std::vector<float>> line;
  const auto end_line = [&] {
    if (line.size() < 2) return;
    const float x = line.front()[0];
    bool straight = x > 0.01f && x < 0.99f;
    for (const std::vector<float>& p : line) straight = straight && std::fabs(p[0] - x) < 1e-5f;
    if (!straight) return;
    xs.push_back(x);
    EXPECT_EQ(line_colour, 1) << x;
    EXPECT_EQ(line_width, 17600) << x;  // the device code of the thick line
  };
  for (const std::string& call : calls) {
    const std::vector<float> v = grf::test::logged_numbers(call);
    if (call.rfind("color ", 0) == 0) colour = static_cast<int>(v.at(0));
    if (call.rfind("lwidth ", 0) == 0) width = static_cast<int>(v.at(0));
    if (call.rfind("move ", 0) == 0) {
      end_line();
      line = {v};
      line_colour = colour;
      line_width = width;
    }
    if (call.rfind("draw ", 0) == 0) line.push_back(v);
  }
  end_line();
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(xs[static_cast<std::size_t>(k)], 0.2f * (k + 1), 1e-5f);
}

TEST_F(PostModels, ValuesOverTheMoveSteps) {
  calc::PosResultTables& t = state().calc.multi_pos->results;
  t.flux_grid.size_for(3, 2, 1, 1);
  // The run's energy table: current step 1, then step 2 (not read).
  t.eval.energy.assign(2 * calc::kMaxPositions, -1.0f);
  for (int i = 1; i <= 3; ++i) {
    t.pos_value[static_cast<std::size_t>(i - 1)] = 0.1f * static_cast<float>(i);
    t.flux_grid.ref(i, 2, 1, 1) = 2.0f * static_cast<float>(i);
    t.eval.energy[calc::PositionEvalTables::energy_cell(1, i)] = 7.0f * static_cast<float>(i);
  }
  struct Case {
    const char* script;
    const char* action;
    std::vector<float> values;
    const char* message;
  };
  const Case cases[] = {
      {"m.wdkey = 2 m.fc_move_num = 2.6", "flux(x)", {0.1f, 2.0f, 0.2f, 4.0f, 0.3f, 6.0f}, ""},
      {"m.wdkey = 2 m.fc_move_num = 0", "flux(x)", {}, ""},
      {"m.wdkey = 501 m.fc_move_num = 2", "flux(x)", {}, "Error in winding key"},
      {"m.wdkey = 0 m.fc_move_num = 2", "flux(x)", {}, "Error in winding key"},
      {"m.wdkey = 1 m.fc_move_num = 801", "flux(x)", {}, "Error exporting data to script"},
      {"m.fc_move_num = 2", "ma_energy", {0.1f, 7.0f, 0.2f, 14.0f}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_EQ(run(c.script), "");
    const Outcome o = post(c.action);
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(o.written, std::string(c.message).empty());
    EXPECT_EQ(o.values, c.values);
  }
  // A step count the script does not give ends the script.
  ASSERT_EQ(run("m.fc_move_num = nil"), "");
  EXPECT_NE(post("ma_energy").error.find("Parameter \"m.fc_move_num\" undefined"),
            std::string::npos);
}

class PostModelsSlab : public PostModels {
 protected:
  void SetUp() override {
    PostModels::SetUp();
    ASSERT_EQ(run(slab_model()), "");
    ASSERT_EQ(run("calc_field_single()"), "") << log();
  }
};

TEST_F(PostModelsSlab, InductionAndFieldStrengthAtAPoint) {
  ASSERT_EQ(run("m.coord_x = 20 m.coord_y = 5"), "");
  const Outcome o = post("induction");
  ASSERT_EQ(o.status, 0) << o.message;
  ASSERT_EQ(o.values.size(), 4u);
  EXPECT_NEAR(o.values[0], kSlabBx, 1e-5);
  EXPECT_NEAR(o.values[1], 0.0, 1e-6);
  // H = B |nu_r| 795774 is B / (mu0 mu_r) of the iron.
  EXPECT_NEAR(o.values[2], kSlabIronHx, 1e-4 * kSlabIronHx);
  EXPECT_NEAR(o.values[3], 0.0, 1e-3);

  // A point in no element is refused with that reason, as induc_xy says it (it was the text of
  // a failure that gives none, "Error exporting data to script").
  ASSERT_EQ(run("m.coord_x = 50"), "");
  const Outcome outside = post("induction");
  EXPECT_EQ(outside.message, "Element not found, coordinate outside model");
  EXPECT_FALSE(outside.written);
  // A polar model reads the point as radius (mm) and angle (degrees): (20, 60) is the point
  // (10, 17.3) mm inside the slab, read as x and y it is outside.
  ASSERT_EQ(run("m.coord_x = 20 m.coord_y = 60"), "");
  EXPECT_EQ(post("induction").message, "Element not found, coordinate outside model");
  control().coord_system = kCoordPolar;
  const Outcome polar = post("induction");
  ASSERT_EQ(polar.status, 0) << polar.message;
  ASSERT_EQ(polar.values.size(), 4u);
  EXPECT_NEAR(std::hypot(polar.values[0], polar.values[1]), kSlabBx, 1e-5);
}

TEST_F(PostModelsSlab, FluxBetweenTheNodesNearestToTwoPoints) {
  // Next to the corners (0, 0) and (40, 20): A = 0 and 0.004.
  std::array<float, 2> x = {0.0001f, 0.0399f}, y = {0.0001f, 0.0199f};
  float flux = 0.0f, x1 = -1.0f, y1 = -1.0f, x2 = -1.0f, y2 = -1.0f;
  calc::calc_flux_two_points(x, y, flux, x1, y1, x2, y2);
  EXPECT_NEAR(flux, 0.004f, 1e-7f);
  EXPECT_FLOAT_EQ(x1, 0.0f);
  EXPECT_FLOAT_EQ(y2, 0.02f);
  std::swap(x[0], x[1]);
  std::swap(y[0], y[1]);
  calc::calc_flux_two_points(x, y, flux, x1, y1, x2, y2);
  EXPECT_NEAR(flux, -0.004f, 1e-7f);
  // A point outside: 0, the nodes as they were.
  x[1] = 0.05f;
  x1 = -1.0f;
  calc::calc_flux_two_points(x, y, flux, x1, y1, x2, y2);
  EXPECT_EQ(flux, 0.0f);
  EXPECT_EQ(x1, -1.0f);

  ASSERT_EQ(run("m.coord_x1 = 0.1 m.coord_y1 = 0.1 m.coord_x2 = 39.9 m.coord_y2 = 19.9"), "");
  const Outcome o = post("flux(x1,x2)");
  ASSERT_EQ(o.status, 0) << o.message;
  ASSERT_EQ(o.values.size(), 2u);
  EXPECT_NEAR(o.values[0], kSlabBx, 1e-5);
  EXPECT_NEAR(o.values[1], 0.004f, 1e-7f);
  // An axisymmetric model gets the plane result too, and stays axisymmetric.
  control().coord_system = kCoordRz;
  const Outcome rz = post("flux(x1,x2)");
  ASSERT_EQ(rz.status, 0) << rz.message;
  ASSERT_EQ(rz.values.size(), 2u);
  EXPECT_NEAR(rz.values[1], 0.004f, 1e-7f);
  EXPECT_EQ(control().coord_system, kCoordRz);
  // Points whose midpoint lies in no element: refused with that reason, nothing written.
  control().coord_system = kCoordCartesian;
  ASSERT_EQ(run("m.coord_x1 = 30 m.coord_y1 = 10 m.coord_x2 = 70 m.coord_y2 = 10"), "");
  const Outcome off = post("flux(x1,x2)");
  EXPECT_EQ(off.status, 1);
  EXPECT_EQ(off.message, "Element not found, coordinate outside model");
  EXPECT_FALSE(off.written);
}

// A line of a polar model goes through the polyline builder (which lays arcs between points of
// one radius) with the script's points as given: the pointer's snap distance (half the pick
// tolerance of the window, 6 mm in a window 1 m high) dropped the far end of a short line.
TEST_F(PostModelsSlab, BothEndsOfAShortLineOfAPolarModelAreKept) {
  control().coord_system = kCoordPolar;
  grf::grf_state().zoom_window = {-0.5f, 0.5f, -0.5f, 0.5f};
  const std::array<float, 2> x = {0.020f, 0.022f}, y = {0.012f, 0.012f};
  std::vector<float> values(300, 0.0f);
  int count = 0, status = 0;
  std::string message;
  calc_induct_path(x, y, kInductPathLine, 300, values, count, status, message);
  ASSERT_EQ(status, 0) << trimmed(message);
  ASSERT_GE(count, 6);
  EXPECT_NEAR(values[0], 0.0, 1e-6);
  EXPECT_GT(values[static_cast<std::size_t>(count - 3)], 0.0005) << "the samples go along the line";
}

TEST_F(PostModelsSlab, InductionAlongAStraightPath) {
  ASSERT_EQ(run("m.coord_x1 = 2 m.coord_y1 = 12 m.coord_x2 = 38 m.coord_y2 = 12"), "");
  const Outcome o = post("induct(x)");
  ASSERT_EQ(o.status, 0) << o.message;
  ASSERT_GE(o.values.size(), 9u);
  ASSERT_EQ(o.values.size() % 3, 0u);
  EXPECT_NEAR(o.values[0], 0.0, 1e-3);
  EXPECT_NEAR(o.values[o.values.size() - 3], 0.036, 1e-3);  // the far end of the path
  for (std::size_t j = 0; j < o.values.size(); j += 3) {
    EXPECT_NEAR(o.values[j + 1], kSlabBx, 1e-5);
    EXPECT_NEAR(o.values[j + 2], 0.0, 1e-5);
    if (j > 0) {
      EXPECT_GE(o.values[j], o.values[j - 3]);
    }
  }
  // The buffer's limit ends the triples with a failure.
  std::array<float, 2> x = {0.002f, 0.038f}, y = {0.012f, 0.012f};
  std::vector<float> values(6, 0.0f);
  int count = 0, status = 0;
  std::string message;
  calc_induct_path(x, y, kInductPathLine, 6, values, count, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(trimmed(message), "VAL Index out of bounds.");
  EXPECT_EQ(count, 6);

  // One point, or none, asks for a circle, which needs a polar model.
  struct Case {
    const char* script;
    const char* message;
  };
  const Case failures[] = {
      {"m.coord_y2 = nil", "Coordinate system have to be r/phi (polar)."},
      {"m.coord_x1 = nil", "Coordinate system have to be r/phi (polar)."},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.script);
    ASSERT_EQ(run(c.script), "");
    const Outcome f = post("induct(x)");
    EXPECT_EQ(f.message, c.message);
    EXPECT_FALSE(f.written);
  }
  control().coord_system = kCoordPolar;
  state().base.machine->fc_radius = 0.0f;
  EXPECT_EQ(post("induct(x)").message, "Force calculation radius is less or equal zero.");
}

// A path along which no flux density is evaluated (it crosses no element) is refused with that
// reason instead of answered with no triples and status 0, an empty array the script took for
// a result (the menu said " Air gap data evaluation not selected ").
TEST_F(PostModelsSlab, APathThatCrossesNoElementIsRefused) {
  struct Case {
    const char* what;
    int coord, mode;
    std::array<float, 2> x, y;
    const char* message;
  };
  const Case cases[] = {
      {"circle of 100 mm round the 40 mm slab", kCoordPolar, kInductPathCircle, {0.1f, 0.0f},
       {0.0f, 0.0f}, "No elements are crossed along the calculation path."},
      {"line of no length inside the slab", kCoordCartesian, kInductPathLine, {0.02f, 0.02f},
       {0.01f, 0.01f}, "The path has no length: its points coincide."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control().coord_system = c.coord;
    std::vector<float> values(300, 0.0f);
    int count = -1, status = 0;
    std::string message;
    calc_induct_path(c.x, c.y, c.mode, 300, values, count, status, message);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(trimmed(message), c.message);
    EXPECT_EQ(count, 0);
  }
}

class PostModelsAirSlab : public PostModels {
 protected:
  void SetUp() override {
    PostModels::SetUp();
    ASSERT_EQ(run(slab_model(false)), "");
    ASSERT_EQ(run("calc_field_single()"), "") << log();
  }
};

TEST_F(PostModelsAirSlab, ForceAgWarnsAndThenEqualsForceTorque) {
  ASSERT_EQ(run("m.coord_x1 = 2 m.coord_y1 = 12 m.coord_x2 = 38 m.coord_y2 = 12 "
                "m.arm_length = 100"),
            "");
  const float arm_length = state().base.machine->arm_length;
  const Outcome torque = post("force_torque");
  ASSERT_EQ(torque.status, 0) << torque.message;
  ASSERT_EQ(torque.values.size(), 5u);
  EXPECT_EQ(state().base.machine->arm_length, arm_length);  // the script's length for the call
  const std::size_t before = log().size();
  const Outcome ag = post("force_ag");
  EXPECT_EQ(ag.values, torque.values);
  EXPECT_NE(log().find("Obsolete function post_models(\"force_ag\") should be replaced by "
                       "post_models(\"force_torque\").",
                       before),
            std::string::npos);
  ASSERT_EQ(run("m.arm_length = 0"), "");
  EXPECT_EQ(post("force_torque").message, "Armature length is less or equal zero.");
}

}  // namespace post_models_test
}  // namespace quelm::qsl::test
