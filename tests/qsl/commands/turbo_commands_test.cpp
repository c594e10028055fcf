// The script commands of the turbogenerator part as commands of the script road: 0 as their
// result, and a failure raised with the command's name before the routine's message.
#include "qsl/commands/turbo_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace turbo_commands_test {
namespace {

class TurboCommands : public QslFixture {};

std::string key_file() { return std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT"; }

TEST_F(TurboCommands, AKeyFileReadGivesZero) {
  ASSERT_EQ(run("DAT_FILE = '" + key_file() + "'\nstatus = turbo_dat()"), "");
  EXPECT_EQ(eval("status"), "0");
}

TEST_F(TurboCommands, AFailureNamesTheCommandBeforeTheRoutinesMessage) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      // The reader's message begins with its blank.
      {"DAT_FILE = 'NO_SUCH_MACHINE'\nturbo_dat()",
       "turbo_dat(),  Error reading \"NO_SUCH_MACHINE.DAT\", at line:"},
      // No key data read: the model is not built.
      {"STATOR_MC = 'NO_SUCH_CURVE'\nROTOR_MC = 'NO_SUCH_CURVE'\nturbo_model()", "turbo_model(), "},
  };
  for (const auto& c : cases) {
    const std::string e = run(c.script);
    EXPECT_NE(e.find(c.error), std::string::npos) << c.script << "\n" << e;
  }
}

}  // namespace
}  // namespace turbo_commands_test
}  // namespace quelm::qsl::test
