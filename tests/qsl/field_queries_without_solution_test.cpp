// The script's point, element, region and winding queries that read the field, on a model that
// holds no field solution: each refuses with the one reason, and answers once there is a field.
// After a run in time they all read the field of the state the run left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "dev_model_fixture.h"
#include "model/db/model_db.h"
#include "store/buffers/ts_work_buffer.h"
#include "store/modelfile/model_file.h"

namespace quelm::qsl::test {
namespace {

class FieldQueries : public DevModelFixture {
 protected:
  void SetUp() override {
    DevModelFixture::SetUp();
    state().base.machine->arm_length = 100.0f;  // mm: force_torque scales by it
  }
};

constexpr char kReason[] = "no field solution, solve the model first";

struct Query {
  std::string code;
  std::string prefix;  // what the command puts before the reason
  int problem = kProblemMagnetostatic;
};

std::vector<Query> field_queries(int element, int se, int sr, int wb) {
  return {
      {"induc_xy(15, 5)", "induc_xy(), "},
      {"get_elem_data('induc', " + k(element) + ")", "get_elem_data(),\n"},
      {"get_elem_data('induc', 15, 5)", "get_elem_data(),\n"},
      {"get_elem_data('curlosd', " + k(element) + ")", "get_elem_data(),\n"},
      {"get_spel_data('eclos', " + k(se) + ")", "get_spel_data(),\n"},
      {"get_sreg_data('curlos', " + k(sr) + ")", "get_sreg_data(),\n"},
      {"m = {coord_x = 15, coord_y = 5} post_models('induction', 'b')", "post_models(), "},
      {"m = {coord_x1 = 12, coord_y1 = 5, coord_x2 = 18, coord_y2 = 5} "
       "post_models('flux(x1,x2)', 'b')",
       "post_models(), "},
      {"get_wdg_data('flux', " + k(wb) + ")", "get_wdg_data(),\n"},
      {"get_wdg_data('flux', 5, 5)", "get_wdg_data(),\n"},
      // The voltage of a time-harmonic solution is the one its flux induces.
      {"get_wdg_data('volt', " + k(wb) + ")", "get_wdg_data(),\n", kProblemMagnetodynamic},
      {"flux_winding_wk(" + k(wb) + ")", "flux_winding_wk(), "},
      {"force_torque(12, 5, 18, 5)", "force_torque(), "},
      {"m = {coord_x1 = 12, coord_y1 = 5, coord_x2 = 18, coord_y2 = 5} "
       "post_models('force_torque', 'f')",
       "post_models(), "},
      {"QDC_Calc_MagVoltage(0.012, 0.005, 0.018, 0.005)", "QDC_Calc_MagVoltage(), "},
  };
}

TEST_F(FieldQueries, EveryQueryRefusesAModelWithoutAFieldWithTheSameReason) {
  for (const Query& q : field_queries(element(1, 0, 0), se_a, sr_1, wb_1)) {
    control().problem_type = q.problem;
    EXPECT_EQ(error(q.code), q.prefix + kReason) << q.code;
  }
  control().problem_type = kProblemMagnetostatic;
  // A point outside the model is told as such first.
  EXPECT_EQ(error("induc_xy(500, 500)"), "induc_xy(), Element not found, coordinate outside model");
  // What needs no field still answers: the impressed current density of a static problem.
  ok("set_spel_data('curd', " + k(se_b) + ", 5, 0)");
  EXPECT_EQ(results("get_spel_data('curd', " + k(se_b) + ")"), "5f 0f 1i");
  // The voltage defined for the winding of a static problem (6 + j8 V, per mm).
  EXPECT_EQ(results("get_wdg_data('volt', " + k(wb_1) + ")"), "0.006f 0.008f 1i");
}

TEST_F(FieldQueries, EveryQueryAnswersOnceTheModelHoldsAField) {
  evals::test::set_potential([](double, double y) { return 0.5 * y; });  // Bx = 0.5 T
  for (const Query& q : field_queries(element(1, 0, 0), se_a, sr_1, wb_1)) {
    control().problem_type = q.problem;
    EXPECT_EQ(run(q.code), "") << q.code << "\n" << log();
  }
  control().problem_type = kProblemMagnetostatic;
  EXPECT_EQ(eval("(function(b, bx, by) return string.format('%.3g %.3g %.3g', b, bx, "
                 "math.abs(by)) end)(induc_xy(15, 5))"),
            "0.5 0.5 0");
}

// A run in time leaves its field in its state while the model in memory holds none (the model
// as the run found it): the winding's flux and the force read that field, by every road alike.
TEST_F(FieldQueries, TheWindingFluxAndTheForceOfARunInTimeAreThoseOfTheStateItLeft) {
  const std::unique_ptr<model::ModelDb> before = model::db().clone();
  evals::test::set_potential([](double x, double y) { return 0.5 * y + 2.0 * x * y; });
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
  model::db().assign(*before);
  control().problem_type = kProblemTransient;
  const std::string flux = eval("(function(re) return string.format('%.6g', re) end)"
                                "(get_wdg_data('flux', " + k(wb_1) + "))");
  EXPECT_NE(flux, "0");
  EXPECT_EQ(eval("(function(re) return string.format('%.6g', re) end)(flux_winding_wk(" +
                 k(wb_1) + "))"),
            flux);
  ok("m = {coord_x1 = 12, coord_y1 = 5, coord_x2 = 18, coord_y2 = 5} "
     "post_models('force_torque', 'f')");
  const std::string force = eval("string.format('%.6g %.6g', f[1], f[2])");
  EXPECT_NE(force, "0 0");
  EXPECT_EQ(eval("(function(fx, fy) return string.format('%.6g %.6g', fx, fy) end)"
                 "(force_torque(12, 5, 18, 5))"),
            force);
  // The model in memory still holds no field.
  control().problem_type = kProblemMagnetostatic;
  EXPECT_EQ(error("flux_winding_wk(" + k(wb_1) + ")"), std::string("flux_winding_wk(), ") + kReason);
}

}  // namespace
}  // namespace quelm::qsl::test
