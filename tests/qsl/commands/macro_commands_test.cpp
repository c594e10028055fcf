// The script command pre_models by its arguments: the name alone runs the macro, one string more
// fills the script array it names, two to four more and more than five in all are refused; a
// DXF capture that the join ends is no error and ends the program after the run.
#include "qsl/commands/macro_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

class MacroCommands : public QslFixture {};

TEST_F(MacroCommands, PreModelsChoosesItsFormByTheNumberOfArguments) {
  struct Case {
    const char* code;
    const char* error;  // "" when the call succeeds
  };
  const Case cases[] = {
      {"pre_models('x', 'sq')", ""},
      {"pre_models('x', 'a', 'b')", "pre_models(), invalid number of arguments"},
      {"pre_models('x', 'a', 'b', 'c', 'd')", "pre_models(), invalid number of arguments"},
      {"pre_models('x', 'a', 'b', 'c', 'd', 'e')",
       "pre_models(),  invalid number of args (0<= n <=5)"},
      {"pre_models('no such template')", "pre_models(), "},
  };
  for (const Case& c : cases) {
    const std::string e = run(std::string("r = ") + c.code);
    if (*c.error == '\0') {
      EXPECT_EQ(e, "") << c.code;
      continue;
    }
    EXPECT_TRUE(command_error(e)) << c.code << ": " << e;
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.code << ": " << e;
  }
  EXPECT_EQ(eval("#sq .. ':' .. table.concat(sq, ',')"), "6:1.0,4.0,9.0,16.0,25.0,36.0");
}

TEST_F(MacroCommands, ADxfCaptureEndedByTheJoinEndsTheProgramAfterTheRun) {
  control().ndchn_with_nodes = 0;
  ASSERT_EQ(run("r = pre_models('connect_models')"), "") << log();
  EXPECT_EQ(eval("r"), "0");
  EXPECT_NE(log().find("   DXF Export completed\nDXF Export done.\n"), std::string::npos) << log();
  EXPECT_EQ(qsl_state().exit_request, 1);
}

}  // namespace
}  // namespace quelm::qsl::test
