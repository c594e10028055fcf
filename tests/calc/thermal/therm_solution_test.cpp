// The steady and transient heat conduction on small meshes: numbering, constraints, refusals,
// the temperature file, and the physics of a tube between two temperatures, a heated disc, an
// adiabatic heated block and a cooling slab against their closed-form solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/solver_flag.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "calc/eval/point_flux.h"
#include "calc/thermal/temperature_file.h"
#include "calc/thermal/therm_records.h"
#include "calc/thermal/therm_results.h"
#include "calc/thermal/therm_solution.h"
#include "io/units/fortran_io.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/model_db.h"
#include "model/windings/induced_voltages.h"
#include "store/defaults/db_reset.h"
#include "support/test_support.h"
#include "therm_mesh.h"

namespace quelm::calc {
namespace therm_solution_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

using test::GridMesh;
using test::set_code;
using test::temp;

// The quarter tube 10..30 mm of 8-node quadrilaterals, inner face 100 K, outer 0.
GridMesh tube(int radial, int tangential) {
  const int se = test::add_therm_se({50.0f});
  GridMesh g = test::add_grid_mesh(4, se, radial, tangential, test::quarter_ring(0.01, 0.03));
  for (int j = 0; j <= 2 * tangential; ++j) {
    if (g.nodes.count({0, j})) set_code(g.key(0, j), 2, 100.0f);
    if (g.nodes.count({2 * radial, j})) set_code(g.key(2 * radial, j), 1);
  }
  return g;
}

ThermReport steady() {
  ThermReport r;
  std::string message;
  EXPECT_EQ(lua_calc_therm_field(300, 1e-9f, r, message), 0) << message;
  return r;
}

TEST(ThermNumbering, AirConductsNothingAndTheFirstPotentialStays) {
  const int iron = test::add_therm_se({30.0f});
  const int air = test::add_therm_se({0.0f});
  const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
            c = model::test::add_node(0, 1), d = model::test::add_node(1, 1),
            e = model::test::add_node(2, 1);
  model::test::add_element(1, iron, {a, b, c});
  model::test::add_element(1, air, {b, e, d});
  model::NodTable& nt = model::db().nod_table;
  for (int n : {a, b, c, d, e}) {
    nt.vp_re[static_cast<std::size_t>(n)] = 0.25f * n;
    nt.vp_im[static_cast<std::size_t>(n)] = 9.0f;
  }
  ThermRecords& r = therm_records();
  std::string message;
  ASSERT_EQ(number_therm_eqs(r, message), 0);
  EXPECT_EQ(r.neq, 3);
  EXPECT_EQ(nt.sv_pntr[static_cast<std::size_t>(e)], 0);
  EXPECT_EQ(nt.sv_pntr[static_cast<std::size_t>(d)], 0);
  EXPECT_EQ(r.ele_keys.size(), 2u);
  set_code(a, 2, 10.0f);
  steady();
  EXPECT_FLOAT_EQ(temp(e), 0.0f);  // free node of air only
  for (int n : {a, b, c, d, e}) EXPECT_FLOAT_EQ(nt.vp_re[static_cast<std::size_t>(n)], 0.25f * n);
  // The adiabatic iron takes the one given temperature everywhere.
  EXPECT_NEAR(temp(b), 10.0f, 1e-4f);
  EXPECT_NEAR(temp(c), 10.0f, 1e-4f);
}

TEST(ThermSteady, GivenTemperatureStaysAndReachesItsNeighbours) {
  control().coord_system = kCoordCartesian;
  const int se = test::add_therm_se({2.0f});
  GridMesh g = test::add_grid_mesh(1, se, 4, 1, test::rectangle(0, 0, 0.04, 0.01));
  for (int j : {0, 2}) {
    set_code(g.key(0, j), 2, 50.0f);
    set_code(g.key(8, j), 1);
  }
  steady();
  EXPECT_FLOAT_EQ(temp(g.key(0, 0)), 50.0f);
  EXPECT_NEAR(temp(g.key(4, 0)), 25.0f, 1e-3f);
  EXPECT_NEAR(temp(g.key(2, 2)), 37.5f, 1e-3f);
}

TEST(ThermSteady, TubeTemperatureAndHeatFlowMatchTheLogarithmicProfile) {
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemThermal;
  GridMesh g = tube(8, 8);
  // Node chains on the two straight sides and along the arc of 20 mm (a model has them; the
  // path walk enters the mesh across them).
  for (int i = 0; i < 16; ++i) {
    model::test::add_chain(g.key(i, 0), g.key(i + 1, 0));
    model::test::add_chain(g.key(i, 16), g.key(i + 1, 16));
    model::test::add_chain(g.key(8, i), g.key(8, i + 1));
  }
  steady();
  const double expected = 100.0 * std::log(1.5) / std::log(3.0);  // 36.91 K at 20 mm
  EXPECT_NEAR(temp(g.key(8, 5)), expected, 0.01 * expected);
  const double per_turn = 2.0 * kPi * 50.0 * 100.0 / std::log(3.0);
  // Along the arc of 18.75 mm, from below the x axis to beyond the y axis.
  std::vector<float> x, y;
  for (int k = -1; k <= 41; ++k) {
    const double phi = 0.5 * kPi * k / 40.0;
    x.push_back(static_cast<float>(0.01875 * std::cos(phi)));
    y.push_back(static_cast<float>(0.01875 * std::sin(phi)));
  }
  float flow = 0.0f;
  std::string message;
  ASSERT_EQ(calc_heat_flow_polyline(x, y, false, flow, message), 0) << message;
  // Counter-clockwise the outward flow lies to the right.
  EXPECT_NEAR(4.0 * flow, per_turn, 0.01 * per_turn);
  std::reverse(x.begin(), x.end());
  std::reverse(y.begin(), y.end());
  ASSERT_EQ(calc_heat_flow_polyline(x, y, false, flow, message), 0) << message;
  EXPECT_NEAR(-4.0 * flow, per_turn, 0.01 * per_turn);
  const float x1 = model::db().nod_table.x[static_cast<std::size_t>(g.key(8, 0))];
  const float y2 = model::db().nod_table.y[static_cast<std::size_t>(g.key(8, 16))];
  ASSERT_EQ(calc_heat_flow_nodechain(x1, 0.0f, 0.0f, y2, flow, message), 0) << message;
  EXPECT_NEAR(4.0 * flow, per_turn, 0.01 * per_turn);
}

// A thermal solution leaves its temperatures in the column of the imaginary potential: the
// time-harmonic field held before is gone, and whatever problem type is set afterwards the
// point evaluation reads the real field of the first column, 1 T along x here (the tube's
// potential 1 T x y), not a field of the temperatures' gradient (some 4800 T).
TEST(ThermSteady, AfterASolutionTheFieldReadsAsTheRealFieldWhateverWasHeldBefore) {
  control().coord_system = kCoordCartesian;
  GridMesh g = tube(4, 4);
  model::NodTable& nt = model::db().nod_table;
  const float x = 0.02f * static_cast<float>(std::cos(kPi / 4.0));
  struct Case {
    const char* name;
    int problem_type;  // set after the thermal solution
  };
  const Case cases[] = {
      {"magnetostatic", kProblemMagnetostatic},
      {"time-harmonic", kProblemMagnetodynamic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 1; n <= nt.hwm; ++n)
      if (nt.in_use(n)) nt.vp_re[static_cast<std::size_t>(n)] = nt.y[static_cast<std::size_t>(n)];
    // The field of a time-harmonic solution.
    control().problem_type = kProblemMagnetodynamic;
    model::take_harmonic_field();
    control().problem_type = kProblemThermal;
    steady();
    control().problem_type = c.problem_type;
    EXPECT_FALSE(time_harmonic_field(control()));
    EXPECT_EQ(field_problem_type(control()), kProblemMagnetostatic);
    int counter = -1;
    PointInduction b;
    eval_induc_muer_n(counter, 0, x, x, 0, b);
    ASSERT_EQ(b.not_found, 0);
    EXPECT_NEAR(b.b_abs, 1.0f, 1e-3f);
  }
}

TEST(ThermSteady, PolarTubeGivesTheSameProfile) {
  control().coord_system = kCoordPolar;
  GridMesh g = tube(4, 8);
  steady();
  EXPECT_EQ(control().coord_system, kCoordPolar);
  const double expected = 100.0 * std::log(1.5) / std::log(3.0);
  EXPECT_NEAR(temp(g.key(4, 5)), expected, 0.01 * expected);
}

// The quarter disc of 20 mm, lambda 2, 2e6 W/m^3, rim 0: 100 K at the centre.
GridMesh heated_disc(int cells) {
  const int se = test::add_therm_se({2.0f});
  GridMesh g = test::add_grid_mesh(4, se, cells, cells, test::quarter_disc(0.02));
  for (const auto& [pos, node] : g.nodes)
    if (pos.first == 2 * cells || pos.second == 2 * cells) set_code(node, 1);
  model::change_se_me(se, [](model::SeMechFields&) {});
  for (int e : g.elements) model::db().ele_table.loss_density[static_cast<std::size_t>(e)] = 2e6f;
  return g;
}

TEST(ThermSteady, HeatedDiscPeaksAtItsCentreInBothCoordinateSystems) {
  for (int coord : {kCoordCartesian, kCoordPolar}) {
    store::init_counters();
    control().coord_system = coord;
    GridMesh g = heated_disc(4);
    steady();
    EXPECT_EQ(control().coord_system, coord);
    const HotSpot h = lua_hotspot();
    EXPECT_NEAR(h.tmax, 100.0, 1.0) << coord;
    EXPECT_FLOAT_EQ(h.xmax, 0.0f);
    EXPECT_FLOAT_EQ(h.ymax, 0.0f);
    EXPECT_NEAR(temp(g.key(0, 0)), h.tmax, 1e-6);
  }
}

TEST(ThermSteady, RefusalsNameTheElementAndLeaveTemperaturesAlone) {
  const int se = test::add_therm_se({2.0f});
  const int a = model::test::add_node(0, 0), b = model::test::add_node(0.01f, 0),
            c = model::test::add_node(0, 0.01f);
  const int e = model::test::add_element(5, se, {a, b, c});
  model::db().nod_table.vp_im[static_cast<std::size_t>(b)] = 7.0f;
  ThermReport r;
  std::string message;
  EXPECT_EQ(lua_calc_therm_field(300, 1e-6f, r, message), kThermFailed);
  EXPECT_NE(message.find("Element " + std::to_string(e) + " has type 5"), std::string::npos)
      << message;
  model::db().ele_table.type[static_cast<std::size_t>(e)] = 1;
  set_solver_flag(1);
  EXPECT_EQ(lua_calc_therm_field(300, 1e-6f, r, message), 0);
  EXPECT_EQ(get_solver_flag(), 1);
}

TEST(ThermSteady, IterationLimitBelowTheResidualIsALimitStop) {
  tube(4, 8);
  take_limit_stops();
  ThermReport r;
  std::string message;
  ASSERT_EQ(lua_calc_therm_field(1, 1e-12f, r, message), 0);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(take_limit_stops().size(), 1u);
}

TEST(ThermTransient, StepCountToleratesTheRoundingOfTheStep) {
  struct Case {
    float dt, end;
    int steps;
  };
  const Case cases[] = {{0.1f, 10.0f, 100}, {0.3f, 0.9f, 3}, {0.1f, 0.05f, 0}, {0.25f, 1.1f, 4}};
  for (const Case& c : cases) EXPECT_EQ(therm_step_count(c.dt, c.end), c.steps) << c.dt;
}

TEST(ThermTransient, AdiabaticHeatedBlockRisesLinearly) {
  quelm::test::ScratchDir dir;
  dir.enter();
  const int se = test::add_therm_se({30.0f, 7700.0f, 480.0f});
  GridMesh g = test::add_grid_mesh(2, se, 2, 2, test::rectangle(0, 0, 0.01, 0.01));
  for (int e : g.elements) model::db().ele_table.loss_density[static_cast<std::size_t>(e)] = 1e5f;
  ThermReport r;
  std::string message;
  ASSERT_EQ(lua_calc_therm_field_tstep(0, 10.0f, 100.0f, 300, 1e-9f, r, message), 0) << message;
  EXPECT_NEAR(temp(g.key(2, 2)), 2.7056, 0.001 * 2.7056);
}

// The slab of 20 mm, faces 0, start 100 K (120 °C), lambda 30, rho c 3.696e6: 17.18 K in the
// middle after 10 s.
GridMesh cooling_slab() {
  const int se = test::add_therm_se({30.0f, 7700.0f, 480.0f, 1.0f, 120.0f});
  GridMesh g = test::add_grid_mesh(4, se, 10, 1, test::rectangle(0, 0, 0.02, 0.002));
  for (int j = 0; j <= 2; ++j) {
    if (g.nodes.count({0, j})) set_code(g.key(0, j), 1);
    if (g.nodes.count({20, j})) set_code(g.key(20, j), 1);
  }
  return g;
}

TEST(ThermTransient, CoolingSlabFollowsTheSeriesSolutionWithEitherSolver) {
  quelm::test::ScratchDir dir;
  dir.enter();
  for (ThermStepSolver solver : {ThermStepSolver::Factorised, ThermStepSolver::Iterative}) {
    store::init_counters();
    GridMesh g = cooling_slab();
    ThermReport r;
    std::string message;
    ASSERT_EQ(lua_calc_therm_field_tstep(1, 0.1f, 10.0f, 300, 1e-9f, r, message, solver), 0);
    EXPECT_NEAR(temp(g.key(10, 0)), 17.18, 0.01 * 17.18);
    EXPECT_LT(r.residual, 1e-6f);
  }
}

TEST(ThermTransient, EndBeforeTheFirstStepStoresTheStartAndWritesAFieldAtTimeZero) {
  quelm::test::ScratchDir dir;
  dir.enter();
  GridMesh g = cooling_slab();
  ThermReport r;
  std::string message;
  ASSERT_EQ(lua_calc_therm_field_tstep(1, 0.1f, 0.05f, 300, 1e-9f, r, message), 0);
  EXPECT_FLOAT_EQ(temp(g.key(10, 0)), 100.0f);
  EXPECT_FLOAT_EQ(temp(g.key(0, 0)), 0.0f);
  const std::string file = quelm::test::read_file(temperature_file_name());
  EXPECT_NE(file.find("EndTime     0.0000000E+00"), std::string::npos);
  // The time reached, not the end asked for: 0.25 / 0.1 makes two steps.
  ASSERT_EQ(lua_calc_therm_field_tstep(0, 0.1f, 0.25f, 300, 1e-9f, r, message), 0);
  EXPECT_NE(quelm::test::read_file(temperature_file_name()).find("EndTime     0.2000000E+00"),
            std::string::npos);
}

TEST(TemperatureFile, TwoRunsAppendTwoFieldsByteForByte) {
  quelm::test::ScratchDir dir;
  dir.enter();
  const int se = test::add_therm_se({});
  const int a = model::test::add_node(0, 0), b = model::test::add_node(0.01f, 0),
            c = model::test::add_node(0, 0.01f);
  model::test::add_element(1, se, {a, b, c});
  model::NodTable& nt = model::db().nod_table;
  auto set = [&](float ta, float tb, float tc) {
    nt.vp_im[static_cast<std::size_t>(a)] = ta;
    nt.vp_im[static_cast<std::size_t>(b)] = tb;
    nt.vp_im[static_cast<std::size_t>(c)] = tc;
  };
  set(0.0f, 12.5f, -3.25e-4f);
  write_temperatur_to_file(0.5f);
  set(1.5f, 100.0f, 7.0f);
  write_temperatur_to_file(1.0f);
  const std::string got = quelm::test::read_file(temperature_file_name());
  const std::string want = quelm::test::read_file(quelm::test::fixture("thermal/temperature_file.tst"));
  EXPECT_EQ(quelm::test::file_difference(got, want), "");
}

TEST(TemperatureFile, StartValuesComeFromTheLastFieldAndARemeshIsRefused) {
  quelm::test::ScratchDir dir;
  dir.enter();
  GridMesh g = cooling_slab();
  // Three runs from zero leave three fields; the third run ends the slab at 0 K.
  ThermReport r;
  std::string message;
  for (float end : {0.05f, 0.05f, 0.05f}) {
    model::NodTable& nt = model::db().nod_table;
    nt.vp_im[static_cast<std::size_t>(g.key(10, 0))] = 0.0f;
    ASSERT_EQ(lua_calc_therm_field_tstep(end == 0.05f ? 1 : 0, 0.1f, end, 300, 1e-9f, r, message), 0);
  }
  std::string file = quelm::test::read_file(temperature_file_name());
  // Mark the last field: the middle node 55 K there.
  const std::size_t last = file.rfind("EndTime");
  ASSERT_NE(last, std::string::npos);
  const int mid = g.key(10, 0);
  char row[16];
  std::snprintf(row, sizeof row, "\n%10d", mid);
  const std::size_t at = file.find(row, last);
  ASSERT_NE(at, std::string::npos);
  file.replace(at + 1 + 10 + 2 + 15 + 2 + 15 + 2, 15, "  0.5500000E+02");
  quelm::test::write_file(temperature_file_name(), file);
  ASSERT_EQ(lua_calc_therm_field_tstep(2, 0.1f, 0.05f, 300, 1e-9f, r, message), 0) << message;
  EXPECT_FLOAT_EQ(temp(mid), 55.0f);
  // Another node: the counts no longer match.
  const int numnd = model::get_numnd(), numel = model::get_numel();
  model::test::add_node(0.5f, 0.5f);
  EXPECT_EQ(lua_calc_therm_field_tstep(2, 0.1f, 1.0f, 300, 1e-9f, r, message), 1);
  EXPECT_EQ(message, std::string(kTempFileError) + ", NumberOfNodes " + std::to_string(numnd) +
                         " and NumberOfElements " + std::to_string(numel) +
                         " are not the model's " + std::to_string(numnd + 1) + " and " +
                         std::to_string(numel) + " (line 2 of " + temperature_file_name() + ")");
  EXPECT_FLOAT_EQ(temp(mid), 55.0f);
}

// A start temperature that is not finite or no temperature at all started the run from it
// (1e38 gave a hot spot of 9.8e30 K): the file is refused with its line, and the run does not
// start.
TEST(TemperatureFile, ATemperatureOutsideWhatAMaterialHoldsIsRefusedWithItsLine) {
  quelm::test::ScratchDir dir;
  dir.enter();
  GridMesh g = cooling_slab();
  ThermReport r;
  std::string message;
  ASSERT_EQ(lua_calc_therm_field_tstep(1, 0.1f, 0.05f, 300, 1e-9f, r, message), 0) << message;
  const std::string good = quelm::test::read_file(temperature_file_name());
  const int mid = g.key(10, 0);
  char row[16];
  std::snprintf(row, sizeof row, "\n%10d", mid);
  const std::size_t at = good.find(row, good.rfind("EndTime"));
  ASSERT_NE(at, std::string::npos);
  const long line = 1 + static_cast<long>(std::count(good.begin(), good.begin() + static_cast<long>(at) + 1, '\n'));
  // The file as the run wrote it, and damaged: a field replaced, a line doubled, the count
  // changed. Before, a number without its point was read with seven implied decimals, a doubled
  // row shifted the field by one node, and a refusal went to the console alone.
  const std::size_t temperature = at + 1 + 10 + 2 + 15 + 2 + 15 + 2;
  auto replaced = [&](const char* field) {
    std::string file = good;
    file.replace(temperature, 15, field);
    return file;
  };
  const std::size_t row_end = good.find('\n', at + 1);
  const std::string doubled =
      good.substr(0, row_end + 1) + good.substr(at + 1, row_end - at) + good.substr(row_end + 1);
  ASSERT_EQ(good.rfind("NumberOfNodes", 0), 0u);
  const int numnd = model::get_numnd();
  auto outside = [](const char* shown) {
    return "the temperature " + std::string(shown) + " K lies outside -293.15 .. 100000 K";
  };
  const std::string where_row = " (line " + std::to_string(line) + " of " + temperature_file_name() + ")";
  struct Case {
    const char* what;
    std::string file;
    std::string refusal;  // empty: taken
  };
  const long rows_end = static_cast<long>(std::count(good.begin(), good.end(), '\n'));
  const Case cases[] = {
      {"the file as written", good, ""},
      {"a temperature of 1e38", replaced("  0.1000000E+39"), outside("1e+38") + where_row},
      {"a temperature that is not a number", replaced("            NaN"), outside("nan") + where_row},
      {"below absolute zero", replaced(" -0.3000000E+03"), outside("-300") + where_row},
      {"a temperature no material survives", replaced("  0.2000000E+06"), outside("200000") + where_row},
      {"a temperature without its decimal point", replaced("          -1000"),
       "\"-1000\" has no decimal point" + where_row},
      {"a row written twice", doubled,
       "node " + std::to_string(mid) + " stands twice in the field (line " +
           std::to_string(line + 1) + " of " + temperature_file_name() + ")"},
      {"a count above the rows",
       io::fmt_string("(A20,I10)", blank_pad("NumberOfNodes", 20), numnd + 1) +
           good.substr(good.find('\n')),
       "NumberOfNodes " + std::to_string(numnd + 1) + " and NumberOfElements " +
           std::to_string(model::get_numel()) + " are not the model's " + std::to_string(numnd) +
           " and " + std::to_string(model::get_numel()) + " (line 2 of " +
           temperature_file_name() + ")"},
      {"the last row missing", good.substr(0, good.rfind('\n', good.size() - 2) + 1),
       "the file ends after row " + std::to_string(numnd - 1) + " of NumberOfNodes " +
           std::to_string(numnd) + " (line " + std::to_string(rows_end - 1) + " of " +
           temperature_file_name() + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::test::write_file(temperature_file_name(), c.file);
    const float before = temp(mid);
    const int status = lua_calc_therm_field_tstep(2, 0.1f, 0.05f, 300, 1e-9f, r, message);
    if (c.refusal.empty()) {
      EXPECT_EQ(status, 0) << message;
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(message, std::string(kTempFileError) + ", " + c.refusal);
    EXPECT_EQ(temp(mid), before);
  }
}

}  // namespace
}  // namespace therm_solution_test
}  // namespace quelm::calc
