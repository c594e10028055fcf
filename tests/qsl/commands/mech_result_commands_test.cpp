// The static mechanical calculation by script and the displacement queries: units, selections,
// errors, and the user's model, which every one of them leaves as it was.
#include "qsl/commands/mech_result_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/mech/mech_records.h"
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"
#include "qsl/qsl_fixture.h"
#include "store/buffers/mech_work_buffer.h"

namespace quelm::qsl::test {
namespace {

// A steel block of 40 mm, meshed, fixed along its lower edge.
constexpr const char* kBlock =
    "global_unit('mm')\n"
    "cosys('cart')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "create_mesh()\n"
    "def_mat_mech(20, 20, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
    "def_temp_mech(20, 20, 2, 20)\n"
    "def_bcond_do(0, 0, 40, 0)\n";

// The query tests plant a known displacement in the result buffer instead of solving, so their
// expected numbers are exact. Only the test of the calculation itself runs the solver.
class MechResults : public QslFixture {
 protected:
  // The node at (x, y) metres.
  int node_at(float x, float y) {
    // Node numbers start at 1 and may have gaps, hence the `in_use` test. A result of 0 means that
    // no node lies within 1e-7 m of the point.
    const model::NodTable& nd = model::db().nod_table;
    for (int k = 1; k <= nd.hwm; ++k)
      if (nd.in_use(k) && std::abs(nd.x[static_cast<std::size_t>(k)] - x) < 1e-7f &&
          std::abs(nd.y[static_cast<std::size_t>(k)] - y) < 1e-7f)
        return k;
    return 0;
  }
  // A solution of the buffer without a calculation: one node displaced by (ux, uy) metres.
  void one_displaced_node(int node, float ux, float uy) {
    // The arrays must have their size before they are filled, and the other nodes are zeroed so
    // that no earlier solution shows through. The node number is used as an index unchecked, so it
    // must come from a successful search.
    calc::MechRecords& r = calc::mech_records();
    r.size_node_arrays();
    std::fill(r.displ_x.begin(), r.displ_x.end(), 0.0f);
    std::fill(r.displ_y.begin(), r.displ_y.end(), 0.0f);
    r.displ_x[static_cast<std::size_t>(node)] = ux;
    r.displ_y[static_cast<std::size_t>(node)] = uy;
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(store::save_wrkbuf_mech(), 0);
  }
  void expect_error(const std::string& code, const std::string& error) {
    // The log keeps growing during a test, so the search starts at the text this command adds.
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    EXPECT_NE(log().substr(before).find("ERROR: " + error), std::string::npos)
        << code << "\n" << log().substr(before);
  }
};

TEST_F(MechResults, DisplacementsComeBackInScriptUnitsAtTheNearestNode) {
  ASSERT_EQ(run(kBlock), "") << log();
  const int corner = node_at(0.04f, 0.04f);
  // Stops the test before a missing corner, number 0, could be used as an index.
  ASSERT_NE(corner, 0);
  one_displaced_node(corner, 1e-6f, -2e-6f);
  // Single-precision values in metres, in millimetres (0.001 as the script's unit holds it).
  ASSERT_EQ(run("x, y, ux, uy = get_node_displacement(39, 39.5)"), "") << log();
  EXPECT_NEAR(std::stod(eval("x")), 40.0, 1e-5);
  EXPECT_NEAR(std::stod(eval("ux")), 0.001, 1e-9);
  EXPECT_NEAR(std::stod(eval("uy")), -0.002, 2e-9);
  // With `tot` the whole model is searched. The maximum must be the one displaced corner, the
  // minimum one of the nodes at rest, and the mean over the superelement lies strictly between 0
  // and 0.001 mm. `select('#', ...)` counts the values the last query returns.
  ASSERT_EQ(run("x, y, ux, uy = get_max_displacement(0, 0, tot)\n"
                "x0, y0, ux0, uy0 = get_min_displacement(0, 0, tot)\n"
                "mx, my = get_mean_displacement(20, 20, se)\n"
                "n = select('#', get_displacement_limits(20, 20, el))"),
            "")
      << log();
  EXPECT_NEAR(std::stod(eval("y")), 40.0, 1e-5);
  EXPECT_NEAR(std::stod(eval("ux")), 0.001, 1e-9);
  EXPECT_EQ(std::stod(eval("ux0")), 0.0);
  EXPECT_GT(std::stod(eval("mx")), 0.0);
  EXPECT_LT(std::stod(eval("mx")), 0.001);
  EXPECT_EQ(eval("n"), "10");
}

TEST_F(MechResults, SelectionsThatFindNothingAreNamedErrors) {
  ASSERT_EQ(run(kBlock), "") << log();
  // With a solution stored, the selection itself is the only thing left to fail in the cases
  // below.
  one_displaced_node(node_at(0.04f, 0.04f), 1e-6f, 0.0f);
  struct Case {
    const char* code;
    const char* error;
  };
  // The block ends at 40 mm, so 500 and 4000 lie outside it. The point (20, 20) is inside, but 99
  // is no known range and the model script defines no subregion.
  const Case cases[] = {
      {"get_node_displacement(4000, 4000)", "get_mean_displacement(), Node not found"},
      {"get_min_displacement(20, 20, 99)", "get_min_displacement(), Invalid range"},
      {"get_max_displacement(500, 500, el)", "get_max_displacement(), Element not found"},
      {"get_mean_displacement(500, 500, se)", "get_mean_displacement(), Super element not found"},
      {"get_displacement_limits(20, 20, sr)", "get_displacement_limits(), Sub region not found"},
  };
  for (const Case& c : cases) expect_error(c.code, c.error);
}

TEST_F(MechResults, TheCalculationAndTheQueriesLeaveTheUsersModelAsItWas) {
  ASSERT_EQ(run(kBlock), "") << log();
  ASSERT_EQ(run("set_speed(0)\nset_node_force(40, 40, 0, -1e6)"), "") << log();
  // `before` is a reference to the live table and follows its changes; the arrays taken from it
  // below are copies and keep the state from before the calculation.
  const model::NodTable& before = model::db().nod_table;
  const auto vp_re = before.vp_re, vp_im = before.vp_im;
  const auto numbers = before.sv_pntr;
  // Marks the end of the log so far, so that the trace is looked for only in the output of the
  // calculation.
  const std::size_t printed = log().size();
  ASSERT_EQ(run("calc_mech_displ()"), "") << log();
  EXPECT_NE(log().substr(printed).find("Calc_mech_displ\n"), std::string::npos);
  EXPECT_EQ(model::mech_state().results_valid, 1);
  EXPECT_TRUE(model::db().nod_table.vp_re == vp_re);
  EXPECT_TRUE(model::db().nod_table.sv_pntr == numbers);
  ASSERT_EQ(run("x, y, ux, uy = get_node_displacement(40, 40)"), "") << log();
  EXPECT_LT(std::stod(eval("uy")), 0.0);  // pushed down
  // Compared again because the query has to leave the model alone too, not just the calculation.
  EXPECT_TRUE(model::db().nod_table.vp_re == vp_re);
  EXPECT_TRUE(model::db().nod_table.vp_im == vp_im);
}

TEST_F(MechResults, AnRzModelIsRefusedAndTheResultsStayInvalid) {
  ASSERT_EQ(run(kBlock), "") << log();
  // The model is built in Cartesian coordinates and switched only now, so the coordinate system is
  // the sole reason for the refusal.
  control().coord_system = kCoordRz;
  expect_error("calc_mech_displ()",
               "calc_mech_displ(), Strength calculation not implemented for r/z coordinates");
  EXPECT_EQ(model::mech_state().results_valid, 0);
}

}  // namespace
}  // namespace quelm::qsl::test
