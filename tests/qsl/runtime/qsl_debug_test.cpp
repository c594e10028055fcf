// Script debugging: breakpoints, debug mode and single steps stop a script file at the right
// line and show it at the prompt; the debugger's commands continue, step, list, show and leave;
// `stop` leaves a script without error from anywhere; `sleep`; the traceback and the line
// listing; a run without a keyboard never waits. The user is a fake console that answers
// the prompts with prepared lines.
#include "qsl/runtime/qsl_debug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <lua.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/db/db_nodes.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/fake_console.h"
#include "qsl/qsl_fixture.h"
#include "store/defaults/db_reset.h"

namespace quelm::qsl::test {
namespace {

class DebugTest : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    console.install();
  }
  // Runs the text as the script file t.qsl with the console answering `answers`; the run's result.
  int run_script(const std::string& text, std::vector<std::string> answers = {}) {
    console.answers = std::move(answers);
    quelm::test::write_file(file("t.qsl"), text);
    return qsl_run_script(qsl_state().context, "t.qsl", {"quelm"});
  }
  bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }
  bool shown(const std::string& text) const {
    return console.shown.find(text) != std::string::npos;
  }

  FakeConsole console;
};

// Lines 2 to `last` - 1 set `v` to their own number; the last line sets `done`.
std::string numbered_lines(const std::string& first_line, int last) {
  std::string text = first_line + "\n";
  for (int i = 2; i < last; ++i) text += "v = " + std::to_string(i) + "\n";
  return text + "done = true\n";
}

TEST_F(DebugTest, BreakpointOnACommentLineStopsAtTheNextExecutedLine) {
  std::string text = "set_break(20)\n";
  for (int i = 2; i <= 19; ++i) text += "v = " + std::to_string(i) + "\n";
  text += "-- line 20 is a comment\nv = 21\ndone = true\n";
  EXPECT_EQ(run_script(text, {"d v", "c"}), 0);
  EXPECT_TRUE(logged("*** Break at line 21\n"));
  EXPECT_EQ(console.prompts, (std::vector<std::string>{"Line 21 $ ", "Line 21 $ "}));
  // The current line is listed with its marker before the prompt; it has not run yet.
  EXPECT_TRUE(shown("21 > v = 21\nLine 21 $ d v\nv = \t19\n")) << console.shown;
  EXPECT_EQ(eval("done"), "true");
}

TEST_F(DebugTest, BreakpointSpecifications) {
  struct Case {
    const char* argument;
    int stop_line;  // 0: no stop
    const char* error;
  };
  const Case cases[] = {
      {"'here'", 2, nullptr},
      {"here", 2, nullptr},
      {"'5'", 5, nullptr},
      {"5.9", 5, nullptr},
      {"-5.9", 0, nullptr},
      {"'none'", 0, nullptr},
      {"none", 0, nullptr},
      {"'Here'", 0, "ERROR: set_break(), invalid breakpoint specification string \"Here\"\n"},
      {"{}", 0, "ERROR: set_break(), invalid breakpoint specification string\n"},
      {"", 0, "ERROR: set_break(), invalid breakpoint specification string\n"},
  };
  for (const Case& c : cases) {
    console = {};
    console.install();
    run("done = nil");
    const std::size_t before = log().size();
    const int result = run_script(numbered_lines(std::string("set_break(") + c.argument + ")", 9), {"c"});
    const std::string text = log().substr(before);
    if (c.error != nullptr) {
      EXPECT_EQ(result, 1) << c.argument;
      EXPECT_NE(text.find(c.error), std::string::npos) << c.argument << text;
      EXPECT_EQ(eval("done"), "nil") << c.argument;
      continue;
    }
    EXPECT_EQ(result, 0) << c.argument;
    EXPECT_EQ(eval("done"), "true") << c.argument;
    if (c.stop_line == 0) {
      EXPECT_TRUE(console.prompts.empty()) << c.argument;
      EXPECT_EQ(text.find("*** Break"), std::string::npos) << c.argument;
    } else {
      const std::string line = std::to_string(c.stop_line);
      EXPECT_EQ(console.prompts, std::vector<std::string>{"Line " + line + " $ "}) << c.argument;
      EXPECT_NE(text.find("*** Break at line " + line + "\n"), std::string::npos) << c.argument;
    }
  }
}

TEST_F(DebugTest, ABreakpointStopsOnceUnlessItIsSetAgainAndTheUserContinues) {
  const std::string loop = "set_break(3)\nfor i = 1, 3 do\n  n = i\nend\ndone = true\n";
  struct Case {
    std::vector<std::string> answers;
    int stops;
  };
  const Case cases[] = {{{"c"}, 1}, {{"b 3", "c", "c"}, 2}, {{"b 9", "c"}, 1}};
  for (const Case& c : cases) {
    console = {};
    console.install();
    const std::size_t before = log().size();
    EXPECT_EQ(run_script(loop, c.answers), 0);
    const std::string text = log().substr(before);
    int stops = 0;
    for (std::size_t at = text.find("*** Break at line 3\n"); at != std::string::npos;
         at = text.find("*** Break at line 3\n", at + 1))
      ++stops;
    EXPECT_EQ(stops, c.stops) << c.answers.front();
    EXPECT_EQ(eval("done"), "true");
  }
}

TEST_F(DebugTest, DebugModeStopsAtTheNextLineAndStepsCountExecutedLines) {
  const std::string script = numbered_lines("debug.qsl()", 8);
  struct Case {
    std::vector<std::string> answers;
    std::vector<std::string> prompts;
  };
  const Case cases[] = {
      {{"c"}, {"Line 2 $ "}},
      {{"s", "c"}, {"Line 2 $ ", "Line 3 $ "}},
      {{"s 3", "c"}, {"Line 2 $ ", "Line 5 $ "}},
      {{"s 0", "c"}, {"Line 2 $ ", "Line 2 $ "}},
      {{"s 2", "s", "c"}, {"Line 2 $ ", "Line 4 $ ", "Line 5 $ "}},
  };
  for (const Case& c : cases) {
    console = {};
    console.install();
    EXPECT_EQ(run_script(script, c.answers), 0) << c.answers.front();
    EXPECT_EQ(console.prompts, c.prompts) << c.answers.front();
    EXPECT_EQ(eval("done"), "true");
  }
  EXPECT_TRUE(logged("*** Entering debug mode (type ? for help)\n"));
}

TEST_F(DebugTest, StepsRunTheLinesBeforeTheStop) {
  EXPECT_EQ(run_script(numbered_lines("debug.qsl()", 8), {"s 3", "d v", "c"}), 0);
  // At line 5 the lines up to 4 have run.
  EXPECT_TRUE(shown("Line 5 $ d v\nv = \t4\n")) << console.shown;
}

TEST_F(DebugTest, ListCommandShowsTheLinesAroundTheCurrentOne) {
  EXPECT_EQ(run_script(numbered_lines("set_break(3)", 20), {"b 7", "l", "b 99", "l 1 2", "c"}), 0);
  // l at line 3: from line 1 (3 - 5 is before the file) to line 13 (3 + 10).
  std::string expected = "Line 3 $ l\n";
  for (int i = 1; i <= 13; ++i) {
    const char marker = i == 3 ? '>' : i == 7 ? 'B' : '#';
    expected += std::to_string(i) + " " + marker + " " +
                (i == 1 ? std::string("set_break(3)") : "v = " + std::to_string(i)) + "\n";
  }
  expected += "Line 3 $ b 99\n";
  EXPECT_TRUE(shown(expected)) << console.shown;
  EXPECT_TRUE(shown("Line 3 $ l 1 2\n2 # v = 2\n3 > v = 3\n4 # v = 4\n5 # v = 5\nLine 3 $ c\n"))
      << console.shown;
  EXPECT_EQ(eval("done"), "true");
}

TEST_F(DebugTest, LineListingKeepsWithinTheFile) {
  quelm::test::write_file(file("five.qsl"), "a = 1\nb = 2\nc = 3\nd = 4\ne = 5");
  qsl_state().context.running_script_path = "five.qsl";
  const QslHookRecord record{L, 3};
  struct Case {
    int first, end, listed;
    const char* text;  // what the listing shows, "" for nothing
  };
  const Case cases[] = {
      {-2, 14, 5, "1 # a = 1\n2 # b = 2\n3 > c = 3\n4 # d = 4\n5 # e = 5\n"},
      {2, 4, 2, "2 # b = 2\n3 > c = 3\n"},
      {3, 3, 0, ""},
      {4, 2, 0, ""},
      {7, 9, 0, ""},
  };
  for (const Case& c : cases) {
    const std::size_t before = log().size();
    EXPECT_EQ(qsl_list_lines(record, c.first, c.end), c.listed) << c.first << ".." << c.end;
    EXPECT_EQ(log().substr(before), c.text) << c.first << ".." << c.end;
  }
  qsl_state().context.running_script_path = "absent.qsl";
  EXPECT_EQ(qsl_list_lines(record, 1, 5), 0);
}

TEST_F(DebugTest, DisplayCommandRefusesANameThatDoesNotFitItsStatement) {
  // "print('<name> = ',<name>)" holds 13 characters besides the name twice: 121 fit in 255.
  const std::string fits(121, 'a');
  const std::string too_long(122, 'b');
  const std::string script = "set_break(2)\n" + fits + " = 7\n" + too_long + " = 8\ndone = true\n";
  EXPECT_EQ(run_script(script, {"s", "d " + fits, "d " + too_long, "c"}), 0);
  EXPECT_TRUE(shown(fits + " = \t7\n")) << console.shown;
  EXPECT_TRUE(shown("d " + too_long + "\nError: CommandInvalidArgumentsException: Variable name too long.\n"))
      << console.shown;
}

TEST_F(DebugTest, LeavingTheDebuggerEndsTheScriptWithoutError) {
  struct Case {
    std::vector<std::string> answers;
    std::size_t prompts;
  };
  const Case cases[] = {{{"t"}, 1}, {{}, 1}, {{"d v", "t", "c"}, 2}};
  for (const Case& c : cases) {
    console = {};
    console.install();
    run("done = nil");
    qsl_state().error_flag = 0;
    const std::size_t before = log().size();
    EXPECT_EQ(run_script(numbered_lines("set_break(4)", 8), c.answers), 0);
    EXPECT_EQ(console.prompts.size(), c.prompts);
    EXPECT_EQ(eval("done"), "nil");
    EXPECT_EQ(eval("v"), "3");
    EXPECT_EQ(log().substr(before).find("ERROR:"), std::string::npos);
    EXPECT_EQ(qsl_state().error_flag, 0);
    EXPECT_FALSE(qsl_state().last_run_failed);
  }
}

TEST_F(DebugTest, StopEndsTheScriptWithoutErrorFromAnywhere) {
  const char* scripts[] = {
      "v = 1\nstop()\nafter = 1\n",
      "v = 1\ndebug.stop()\nafter = 1\n",
      "v = 1\npcall(stop)\nlocal t = 0\nfor i = 1, 10 do t = t + i end\nafter = t\n",
      "v = 1\nlocal co = coroutine.wrap(function() stop() end)\npcall(co)\nafter = 1\n",
      "v = 1\nfunction f() stop() end\nlocal ok = pcall(f)\nafter = ok\n",
  };
  for (const char* script : scripts) {
    run("after = nil");
    qsl_state().error_flag = 0;
    const std::size_t before = log().size();
    EXPECT_EQ(run_script(script), 0) << script;
    const std::string text = log().substr(before);
    EXPECT_NE(text.find("*** Terminating script execution\n"), std::string::npos) << script;
    EXPECT_EQ(text.find("ERROR:"), std::string::npos) << script << text;
    EXPECT_EQ(eval("after"), "nil") << script;
    EXPECT_EQ(qsl_state().error_flag, 0) << script;
    EXPECT_FALSE(qsl_state().last_run_failed) << script;
  }
  // The next run goes on as usual.
  EXPECT_EQ(run_script("after = 2\n"), 0);
  EXPECT_EQ(eval("after"), "2");
}

TEST_F(DebugTest, StopSavesTheOpenModelAndKeepsItOpen) {
  msk::msk_set_mode(msk::kRunBatch);
  EXPECT_EQ(run_script("new_model('motor', '')\nnc_line(0, 0, 10, 0, 3)\nstop()\n"), 0);
  EXPECT_TRUE(logged("Save model and continue\n"));
  EXPECT_EQ(qsl_state().model_open, 1);
  const int nodes = model::get_numnd();
  ASSERT_GT(nodes, 0);
  // What the model file holds now is what `stop` saved: close without a save and load it.
  ASSERT_EQ(run("close_model()"), "");
  store::init_counters();
  ASSERT_EQ(run("load_model('motor')"), "") << log();
  EXPECT_EQ(model::get_numnd(), nodes);
}

TEST_F(DebugTest, StopWithoutAModelSavesNothing) {
  EXPECT_EQ(run_script("stop()\n"), 0);
  EXPECT_TRUE(state().io.file_units->model_file_name.empty());
  EXPECT_FALSE(logged("ERROR:"));
}

TEST_F(DebugTest, SleepPrintsByVerbosityAndWaitsWholeSeconds) {
  std::vector<long long> waits;
  qsl_state().wait_ms = [&waits](long long ms) { waits.push_back(ms); };
  struct Case {
    const char* code;
    bool prints;
    long long wait_ms;
  };
  const Case cases[] = {
      {"verbosity = 2 sleep(2)", true, 2000},
      {"verbosity = 1 sleep(2)", false, 2000},
      {"verbosity = nil sleep(2)", true, 2000},
      {"verbosity = 'loud' sleep(2)", true, 2000},
      {"verbosity = 2 sleep(2.9)", true, 2000},
      {"verbosity = 1 debug.sleep(1)", false, 1000},
  };
  for (const Case& c : cases) {
    waits.clear();
    const std::size_t before = log().size();
    EXPECT_EQ(run(c.code), "") << c.code;
    EXPECT_EQ(log().substr(before).find("Sleeping ") != std::string::npos, c.prints) << c.code;
    EXPECT_EQ(waits, std::vector<long long>{c.wait_ms}) << c.code;
  }
  EXPECT_TRUE(logged("Sleeping 2 seconds...\n"));
  EXPECT_NE(run("sleep('x')").find("bad argument #1 to 'sleep'"), std::string::npos);
  // A time below 0 is refused before any wait.
  waits.clear();
  EXPECT_NE(run("verbosity = 2 sleep(-3)").find("sleep(), argument 1 must not be negative (-3)"),
            std::string::npos);
  EXPECT_TRUE(waits.empty());
  EXPECT_FALSE(logged("Sleeping -3 seconds...\n"));
}

TEST_F(DebugTest, DoStringReportsErrorsAndGoesOn) {
  struct Case {
    const char* text;
    int result;
    const char* printed;
  };
  const Case cases[] = {
      {"x = = 1", 1, "[string \"line\"]:1: unexpected symbol near '='\n"},
      {"error('broken')", 1, "[string \"line\"]:1: broken\n"},
      {"y = 5", 0, ""},
  };
  for (const Case& c : cases) {
    const std::size_t before = log().size();
    const int top = lua_gettop(L);
    EXPECT_EQ(qsl_do_string(L, c.text), c.result) << c.text;
    EXPECT_EQ(log().substr(before), c.printed) << c.text;
    EXPECT_EQ(lua_gettop(L), top) << c.text;
  }
  EXPECT_EQ(eval("y"), "5");
}

TEST_F(DebugTest, TracebackCommandShowsEveryLevelOfTheStoppedScript) {
  const std::string script =
      "function inner()\n  set_break('here')\n  local a = 1\n  return a\nend\n"
      "function outer()\n  local r = inner()\n  return r\nend\n"
      "outer()\ndone = true\n";
  EXPECT_EQ(run_script(script, {"T", "c"}), 0);
  EXPECT_TRUE(shown("Line 3 $ T\nt.qsl:3: in function inner\nt.qsl:7: in function outer\n"
                    "t.qsl:10: in main chunk\nLine 3 $ c\n"))
      << console.shown;
}

// A stack of more than 22 levels shows its first 11 and its last 10 levels; the gap between
// them is marked in the text the traceback leaves, while the lines shown are levels only.
TEST_F(DebugTest, TracebackOfADeepStackShowsOnlyItsLevels) {
  const std::string script =
      "function deep(n)\n  if n == 0 then\n    set_break('here')\n    local a = 1\n"
      "    return a\n  end\n  return deep(n - 1) + 0\nend\ndeep(30)\ndone = true\n";
  EXPECT_EQ(run_script(script, {"T", "c"}), 0);
  const std::size_t from = console.shown.find("Line 4 $ T\n");
  const std::size_t to = console.shown.find("Line 4 $ c\n");
  ASSERT_NE(from, std::string::npos) << console.shown;
  ASSERT_NE(to, std::string::npos) << console.shown;
  std::vector<std::string> lines;
  std::size_t at = from + std::strlen("Line 4 $ T\n");
  while (at < to) {
    const std::size_t end = console.shown.find('\n', at);
    lines.push_back(console.shown.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 21u) << console.shown;
  EXPECT_EQ(lines.front(), "t.qsl:4: in function deep");
  for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    EXPECT_EQ(lines[i], "t.qsl:7: in function deep") << i;
  EXPECT_EQ(lines.back(), "t.qsl:9: in main chunk");
  // The text left on the stack marks the gap.
  lua_register(L, "qtb", qsl_traceback);
  const char* code =
      "function d(n) if n == 0 then return qtb() end return d(n - 1) .. '' end return d(30)";
  luaL_loadbuffer(L, code, std::strlen(code), "deep");
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK);
  const std::string text = lua_tostring(L, -1);
  lua_pop(L, 1);
  EXPECT_NE(text.find(":1: in function d\n\t...\n\t[string \"deep\"]:1:"), std::string::npos)
      << text;
}

TEST_F(DebugTest, TracebackLeavesItsTextOrTheOddMessage) {
  struct Case {
    const char* code;
    const char* result;
  };
  const Case cases[] = {
      {"return qtb('boom')", "boom\nstack traceback:\n\t[string \"test\"]:1: in main chunk"},
      {"return qtb()", "stack traceback:\n\t[string \"test\"]:1: in main chunk"},
      {"return qtb(nil, 2)", "stack traceback:"},
      {"return type(qtb({}))", "table"},
  };
  lua_register(L, "qtb", qsl_traceback);
  for (const Case& c : cases) {
    luaL_loadbuffer(L, c.code, std::strlen(c.code), "test");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << c.code;
    EXPECT_EQ(std::string(lua_tostring(L, -1)), c.result) << c.code;
    lua_pop(L, 1);
  }
}

TEST_F(DebugTest, HelpAndFailedCommandsKeepTheLoopGoing) {
  EXPECT_EQ(run_script(numbered_lines("set_break(2)", 4), {"?", "? l", "? zz", "zz", "s x", "c"}), 0);
  EXPECT_TRUE(shown("Line 2 $ ?\nHelp. Type \"? [command]\" to view more details about a command.\n\n"
                    "Commands:\n\n"
                    "  t               Terminate current QCL instance\n"
                    "  c               Continue qsl code execution\n"
                    "  s               Next qsl code step\n"
                    "  T               Traceback\n"
                    "  b               Sets a Breakpoint at line\n"
                    "  d               Displays a variable\n"
                    "  l               Show some code arround current line\n"
                    "  ?               Help, shows a list of all commands\n"
                    "  clr             Clear console window\n"))
      << console.shown;
  EXPECT_TRUE(shown("Line 2 $ ? l\nHelp. Details of command \"l\":\n\n"
                    "*Show some code arround current line\n\n\n"
                    "Show some code arround current line\n\nArguments:\n\n\n\n"))
      << console.shown;
  EXPECT_TRUE(shown("? zz\nHelp. Details of command \"zz\":\n\nCommand not found\n"));
  EXPECT_TRUE(shown("$ zz\nError: CommandNotFoundException: command not found: zz\n"));
  EXPECT_TRUE(shown("$ s x\nError: CommandInvalidArgumentsException: Invalid arguments.\n"));
  EXPECT_EQ(eval("done"), "true");
}

TEST_F(DebugTest, ARunWithoutKeyboardNeverWaits) {
  msk::msk_set_mode(msk::kRunBatch);
  qsl_state().output_flags |= kOutConsole;  // even with a console open
  struct Case {
    const char* first_line;
    const char* logged;      // nullptr: nothing of the debugger in the log
    bool runs_to_the_end;
  };
  const Case cases[] = {
      {"set_break(3)", "*** Break at line 3\n", true},
      {"set_break('here')", "*** Break at line 2\n", true},
      {"debug.qsl()", nullptr, true},
      {"stop()", "*** Terminating script execution\n", false},
  };
  for (const Case& c : cases) {
    run("done = nil");
    const std::size_t before = log().size();
    EXPECT_EQ(run_script(numbered_lines(c.first_line, 6), {"t"}), 0) << c.first_line;
    const std::string text = log().substr(before);
    if (c.logged != nullptr) {
      EXPECT_NE(text.find(c.logged), std::string::npos) << c.first_line;
    }
    EXPECT_EQ(text.find("Entering debug mode"), std::string::npos) << c.first_line;
    EXPECT_EQ(eval("done"), c.runs_to_the_end ? "true" : "nil") << c.first_line;
  }
  // A script error does not open the console either.
  EXPECT_EQ(run_script("v = 1\nset_break('x')\n"), 1);
  EXPECT_TRUE(console.prompts.empty());
}

TEST_F(DebugTest, AfterAScriptErrorTheConsoleCanOnlyLeave) {
  qsl_state().output_flags |= kOutConsole;
  EXPECT_EQ(run_script("v = 1\nset_break('x')\nafter = 1\n", {"c", "s", "d v", "t"}), 1);
  EXPECT_EQ(console.prompts.front(), "Line 2 $ ");
  EXPECT_TRUE(shown("$ c\nError: CommandNotFoundException: command not found: c\n"));
  EXPECT_TRUE(shown("$ s\nError: CommandNotFoundException: command not found: s\n"));
  EXPECT_TRUE(shown("$ d v\nv = \t1\n"));
  // The error then takes its course.
  EXPECT_TRUE(logged("ERROR: set_break(), invalid breakpoint specification string \"x\"\n"));
  EXPECT_EQ(qsl_state().error_flag, 1);
  EXPECT_EQ(eval("after"), "nil");
  EXPECT_FALSE(qsl_state().context.in_debug_mode);
  EXPECT_FALSE(qsl_state().context.debug_after_error);
}

TEST_F(DebugTest, AfterAScriptErrorAContinueIsAnsweredAndTheLoopRunsAgain) {
  qsl_state().output_flags |= kOutConsole;
  std::vector<int> ends = {kLoopResume, kLoopTerminate};
  std::size_t runs = 0;
  qsl_state().console.command_loop = [&]() { return ends[runs++]; };
  EXPECT_EQ(run_script("set_break('x')\n"), 1);
  EXPECT_EQ(runs, 2u);
  EXPECT_TRUE(shown("Can't continue qsl execution after error. Use t to leave debugging mode\n"));
}

TEST_F(DebugTest, DebugRequestOfAMenuStopsTheRunningScriptAtItsNextLine) {
  lua_register(L, "press_ctrl_d", [](lua_State*) -> int {
    msk::msk_debugger();
    return 0;
  });
  EXPECT_EQ(run_script("press_ctrl_d()\nv = 2\ndone = true\n", {"c"}), 0);
  EXPECT_EQ(console.prompts, std::vector<std::string>{"Line 2 $ "});
  EXPECT_EQ(eval("done"), "true");
  // Without a running script file the request leaves nothing behind to stop later code.
  msk::msk_debugger();
  EXPECT_EQ(run("press_ctrl_d() v = 3\nv = 4"), "");
  EXPECT_EQ(console.prompts.size(), 1u);
}

TEST_F(DebugTest, TheConsoleReceivesTheRuntimesOutputOnlyWhileTheDebuggerRuns) {
  EXPECT_EQ(run_script("set_break(2)\nv = 1\nprint('running')\n", {"d v", "c"}), 0);
  // The listing and the statement of d go to the log and to the console.
  EXPECT_TRUE(shown("2 > v = 1\nLine 2 $ d v\nv = \tnil\n")) << console.shown;
  EXPECT_TRUE(logged("2 > v = 1\n"));
  EXPECT_TRUE(logged("v = \tnil\n"));
  // What the script prints after it went on does not.
  EXPECT_FALSE(shown("running")) << console.shown;
  EXPECT_TRUE(logged("running\n"));
  EXPECT_EQ(qsl_state().output_flags & kOutConsole, 0u);
}

}  // namespace
}  // namespace quelm::qsl::test
