// The errors of the script commands name the command: the argument checks of each command,
// those of the shared runtime (not-finite numbers, specification texts) and the interpreter's
// own type checks; a text that already names its command is not named twice, and an error
// raised outside every command stays as it is.
#include <gtest/gtest.h>

#include <string>

#include "qsl/runtime/qsl_output.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

class CommandErrors : public QslFixture {
 protected:
  // The script error of the code: the lines it logged and the interpreter's error text.
  std::string error_of(const std::string& code) {
    const std::size_t before = log().size();
    const std::string raised = run(code);
    EXPECT_NE(raised, "") << code;
    return log().substr(before) + "\n" + raised;
  }
};

TEST_F(CommandErrors, EveryArgumentErrorNamesItsCommand) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"shift_windings(1, 2)", "ERROR: shift_windings(), Wrong number of arguments"},
      {"evalBNP_init('a')", "ERROR: evalBNP_init(), Four arguments expected"},
      {"evalBNP_step()", "ERROR: evalBNP_step(), One argument expected"},
      {"get_wdg_keys()", "ERROR: get_wdg_keys(), wrong number of arguments"},
      {"get_node_keys('a', 1)", "ERROR: get_node_keys(), wrong number of arguments"},
      {"def_bcond_int_to(1, 2, 3)", "ERROR: def_bcond_int_to(), Wrong number of point definition"},
      {"set_dev_data('num_poles')",
       "ERROR: set_dev_data(), Number of arguments have to be equal 2 or 3"},
      {"global_unit('inch')", "ERROR: global_unit(), invalid unit specification string \"inch\""},
      // Texts that name their command already, and the runtime's check of every argument.
      {"def_mat_fm(1)", "ERROR: def_mat_fm(), wrong number of arguments"},
      {"shift_windings(0/0)", "ERROR: shift_windings(), argument 1 is not a finite number"},
      {"calc_field_single(1, 2, 3, 4, 5)", "ERROR: calc_field_single(), wrong number of arguments"},
      // The interpreter's own check of an argument's type.
      {"shift_windings('x')", "bad argument #1 to 'shift_windings'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string text = error_of(c.code);
    EXPECT_NE(text.find(c.error), std::string::npos) << text;
    // Named once.
    const std::string name = std::string(c.code).substr(0, std::string(c.code).find('(') + 1);
    EXPECT_EQ(text.find(name + "), " + name), std::string::npos) << text;
  }
}

TEST_F(CommandErrors, TheRunningCommandIsForgottenWhenItEnds) {
  EXPECT_NE(run("shift_windings(1, 2)"), "");
  EXPECT_EQ(qsl_state().running_command, "");
  // An error raised outside every command is not named.
  EXPECT_NE(call([&] { qsl_error(L, "Plain text"); }), "");
  EXPECT_NE(log().find("ERROR: Plain text"), std::string::npos) << log();
}

}  // namespace
}  // namespace quelm::qsl::test
