// The script's point, element and region queries that read the field, on a model that holds
// no field solution: each refuses with the one reason, and answers once there is a field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dev_model_fixture.h"

namespace quelm::qsl::test {
namespace {

using FieldQueries = DevModelFixture;

constexpr char kReason[] = "no field solution, solve the model first";

struct Query {
  std::string code;
  std::string prefix;  // what the command puts before the reason
};

std::vector<Query> field_queries(int element, int se, int sr) {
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
  };
}

TEST_F(FieldQueries, EveryQueryRefusesAModelWithoutAFieldWithTheSameReason) {
  for (const Query& q : field_queries(element(1, 0, 0), se_a, sr_1))
    EXPECT_EQ(error(q.code), q.prefix + kReason) << q.code;
  // A point outside the model is told as such first.
  EXPECT_EQ(error("induc_xy(500, 500)"), "induc_xy(), Element not found, coordinate outside model");
  // What needs no field still answers: the impressed current density of a static problem.
  ok("set_spel_data('curd', " + k(se_b) + ", 5, 0)");
  EXPECT_EQ(results("get_spel_data('curd', " + k(se_b) + ")"), "5f 0f 1i");
}

TEST_F(FieldQueries, EveryQueryAnswersOnceTheModelHoldsAField) {
  evals::test::set_potential([](double, double y) { return 0.5 * y; });  // Bx = 0.5 T
  for (const Query& q : field_queries(element(1, 0, 0), se_a, sr_1))
    EXPECT_EQ(run(q.code), "") << q.code << "\n" << log();
  EXPECT_EQ(eval("(function(b, bx, by) return string.format('%.3g %.3g %.3g', b, bx, "
                 "math.abs(by)) end)(induc_xy(15, 5))"),
            "0.5 0.5 0");
}

}  // namespace
}  // namespace quelm::qsl::test
