// A run in time whose step gives a state that is not finite (a source beyond what the solution
// holds) fails at that step with its reason, in both formulations, instead of running on with
// potentials that are not numbers.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/program_state.h"
#include "base/status.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"
#include "ts/ts_coax_model.h"
#include "ts/ts_runs.h"

namespace quelm::ts {
namespace ts_non_finite_step_test {
namespace {

using WholeRun = Status (*)(const TsRunArgs&, float&, std::string&, int);

TEST(TsNonFiniteStep, AStepWhoseStateIsNotFiniteFailsTheRunWithItsReason) {
  struct Case {
    const char* name;
    WholeRun run;
  };
  for (const Case& c : {Case{"calc_field_ts", calc_field_ts}, Case{"calc_field_ts_dcur", calc_field_ts_dcur}}) {
    SCOPED_TRACE(c.name);
    reset_state();
    const test::Coax coil = test::coax(5);
    quelm::test::ScratchDir dir;
    dir.enter();
    state().io.model_file->model_name = "coax";
    test::coax_voltage(coil, std::numeric_limits<float>::infinity());
    const TsRunArgs a{0, 1e-3f, 1e-4f, 1e-5f, 1e-5f, 0.01f, 0.1f};
    float end = 0.0f;
    std::string msg;
    const Status status = c.run(a, end, msg, 400);
    EXPECT_NE(status.code, 0);
    EXPECT_NE(msg.find("not finite"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace ts_non_finite_step_test
}  // namespace quelm::ts
