// The set-up of a script-stepped multi-position run by `read_poc_file`: what it leaves in the
// control state and the results when it stops before a current-shape file is read.
#include "qsl/backends/lua_poc_run.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "qsl/runtime/qsl_state.h"
#include "numbered_windings.h"

namespace quelm::qsl {
namespace {

// The run is load case 1 at the electrical frequency of 1000 1/min from the first step on, and
// its angular frequency follows; a stop keeps what was set before it.
TEST(ReadPocFile, TheRunIsOneLoadCaseAtItsElectricalFrequency) {
  struct Case {
    const char* what;
    int windings;
    int pole_pairs;
    const char* message;
    float elec_freq;   // Hz
    float field_freq;  // rad/s
  } cases[] = {
      {"no windings", 0, 2, "Windings not defined (1)", 0.0f, 0.0f},
      {"four poles, no file", 3, 2, "No files or error in read poc file", 2000.0f / 60.0f,
       2.0f * kPi * 2000.0f / 60.0f},
      {"eight poles, no file", 3, 4, "No files or error in read poc file", 4000.0f / 60.0f,
       2.0f * kPi * 4000.0f / 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    control().batch_mode = 1;
    state().base.machine->num_pol_pair = c.pole_pairs;
    test::add_numbered_windings(c.windings);
    int status = 0;
    std::string message;
    lua_read_poc_file("no_such_shape_file", 25, 10.0f, 30.0f, status, message);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(trimmed(message), c.message);
    EXPECT_EQ(state().calc.result_values->load_case_index, 1);
    const ScriptPositionRun& r = state().qsl.run->script_run;
    EXPECT_FLOAT_EQ(r.elec_freq, c.elec_freq);
    EXPECT_FLOAT_EQ(control().field_freq, c.field_freq);
    EXPECT_EQ(r.angle, -30.0f);
    if (c.windings > 0) {
      EXPECT_FLOAT_EQ(r.move_range, 360.0f / static_cast<float>(c.pole_pairs));
    }
  }
}

}  // namespace
}  // namespace quelm::qsl
