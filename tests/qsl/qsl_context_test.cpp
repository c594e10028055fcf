/*
 * Runs script text against a fresh script context and checks what reaches the log, the shared
 * state and the script's globals. The fixture opens the log, creates the context and keeps its Lua
 * state in L; run gives the error text or "", and eval gives the value as tostring shows it. The
 * log grows through a test, so a search also finds text of earlier commands, and a check that
 * something is absent has to come before the command that writes it. The tests that destroy the
 * context read only the shared state afterwards, because L still holds the old pointer.
 */
#include <gtest/gtest.h>

#include "grf/view_state.h"
#include "base/errors.h"
#include "base/control_state.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

using ContextTest = QslFixture;

TEST_F(ContextTest, ConstantsAndDefaultTablesAreFloatingNumbers) {
  EXPECT_EQ(run("print(red, multi.movesteps, m.radial, mesh.con1, model.poles)"), "");
  EXPECT_NE(log().find("1.0\t49.0\t2.0\t0.0\t2.0\n"), std::string::npos);
  // eval returns the tostring form, so the ".0" is what tells a float from an integer: an integer
  // constant would read "-1".
  EXPECT_EQ(eval("math.type(none)"), "float");
  EXPECT_EQ(eval("none"), "-1.0");
  EXPECT_EQ(eval("Heat_flow_density"), "33.0");
  // 0.01 + 0.001 in double precision. Single-precision constants would show stray digits here,
  // about 0.0109999998.
  EXPECT_EQ(eval("cm + mm"), "0.011");
  EXPECT_EQ(eval("m"), eval("_G.m"));
  EXPECT_EQ(eval("type(m)"), "table");
  EXPECT_EQ(eval("m.cartaniso == m.halbach"), "true");
  EXPECT_EQ(eval("multi.speed"), "1000.0");
  EXPECT_EQ(eval("verbosity"), "2.0");
  EXPECT_EQ(eval("exit_on_error"), "0.0");
}

TEST_F(ContextTest, NoConstantForTheMetreAndTheStandardDebugLibraryStays) {
  EXPECT_EQ(eval("metre"), "nil");
  EXPECT_EQ(eval("type(debug.traceback)"), "function");
}

TEST_F(ContextTest, CompatibilityFunctionsOfTheOlderLanguageLevel) {
  EXPECT_EQ(run("printf('%d items', 3)"), "");
  EXPECT_NE(log().find("3 items\n"), std::string::npos);
  // These names come from Lua 5.1 and its predecessors. pow yields a float, hence "1024.0", while
  // getn yields an integer, hence "3".
  EXPECT_EQ(eval("math.pow(2, 10)"), "1024.0");
  EXPECT_EQ(eval("math.atan2(1, 1) == math.pi / 4"), "true");
  EXPECT_EQ(eval("table.getn({7, 8, 9})"), "3");
  EXPECT_EQ(eval("(function() local n = 0 for w in string.gfind('a b c', '%a') do n = n + 1 end return n end)()"),
            "3");
}

TEST_F(ContextTest, PrintSeparatesWithTabsAndEndsTheLine) {
  // The empty print() still ends a line, which gives the second newline after nil.
  EXPECT_EQ(run("print(1, 'a', nil)\nprint()"), "");
  EXPECT_NE(log().find("1\ta\tnil\n\n"), std::string::npos);
  // print looks up the global tostring when it is called, so the replacement takes effect. The
  // real one is put back before the error is raised again; error may put a position in front, so
  // the text is searched for and not compared whole.
  EXPECT_NE(run("local keep = tostring tostring = function() return {} end "
                "local ok, e = pcall(print, 1) tostring = keep error(e)")
                .find("'tostring' must return a string to 'print'"),
            std::string::npos);
}

TEST_F(ContextTest, BannerBoxIsDrawnIntoTheLog) {
  std::string top = "+" + std::string(67, '-') + "+\n";
  std::string expected = top + "| **** QSL ****                   QUELM               Version 8.4.0 |\n" +
                         "| Script Language Interpreter                                       |\n" + top;
  // No command has run yet: the banner is already in the log when SetUp is done.
  EXPECT_NE(log().find(expected), std::string::npos);
}

TEST_F(ContextTest, GlobalUnitReadsKeywordsAndNumbers) {
  struct Case {
    const char* argument;
    double unit;
  };
  // The units are compared exactly. 'mm' and 'cm' give single-precision values widened to double,
  // and 0.001f differs from 0.001; the number 0.001 and the text '0.002' keep double precision.
  // 'km' and 'dm' give 1.0, like 'm'.
  const Case cases[] = {{"'mm'", static_cast<double>(0.001f)}, {"'cm'", static_cast<double>(0.01f)},
                        {"'m'", 1.0},  {"'km'", 1.0}, {"'dm'", 1.0}, {"0.001", 0.001},
                        {"'0.002'", 0.002}};
  for (const Case& c : cases) {
    EXPECT_EQ(run(std::string("global_unit(") + c.argument + ")"), "") << c.argument;
    EXPECT_EQ(qsl_state().unit_of_length, c.unit) << c.argument;
  }
  EXPECT_NE(log().find("Global unit of length is 0.001 m\n"), std::string::npos);
}

TEST_F(ContextTest, GlobalUnitRefusesTextsWithoutTheLetterM) {
  // The script error itself carries only the halt text; the reason stands in the log.
  EXPECT_EQ(run("global_unit('inch')"), "QSL...halt");
  EXPECT_NE(log().find("ERROR: invalid unit specification string \"inch\"\n"), std::string::npos);
  EXPECT_EQ(run("global_unit()"), "QSL...halt");
  // Both refused calls leave the unit at the value set when the context was created.
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
}

TEST_F(ContextTest, GlobalUnitHintsAtNumbersOnlyAboveVerbosityTwo) {
  const std::string hint = "WARNING: global_unit(), please prefer a string as argument";
  testing::internal::CaptureStdout();
  EXPECT_EQ(run("global_unit(0.01)"), "");
  // Verbosity starts at 2, which is not enough for the hint. This check must precede the next run,
  // which does write it.
  EXPECT_EQ(log().find(hint), std::string::npos);
  EXPECT_EQ(run("verbosity = 3 global_unit(0.01)"), "");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(log().find(hint), std::string::npos);
  EXPECT_NE(out.find(hint), std::string::npos);
}

TEST_F(ContextTest, NdtStoresTheDistanceUnscaled) {
  // The unit is set to millimetres first to show that it is not applied: 2 stays 2.0 and does not
  // become 0.002.
  EXPECT_EQ(run("global_unit('mm') ndt(2)"), "");
  EXPECT_EQ(qsl_state().node_distance, 2.0);
  EXPECT_NE(log().find("Reference node distance is 2\n"), std::string::npos);
  EXPECT_NE(run("ndt('x')").find("bad argument #1 to 'ndt'"), std::string::npos);
}

TEST_F(ContextTest, InitOfACreatedContextChangesNothingAndDestroyIsHarmlessTwice) {
  EXPECT_EQ(qsl_context_init(nullptr), -1);
  EXPECT_EQ(qsl_context_init(&qsl_state().context), 1);
  EXPECT_EQ(qsl_state().context.L, L);
  qsl_context_destroy(&qsl_state().context);
  EXPECT_FALSE(qsl_state().context.created);
  EXPECT_EQ(qsl_state().context.L, nullptr);
  // The first call has cleared the created flag and L, so a second one on the same context finds
  // nothing left to release.
  qsl_context_destroy(&qsl_state().context);
  qsl_context_destroy(nullptr);
}

TEST_F(ContextTest, DestroyPutsThePickDistanceBackAndCreationResetsTheRuntime) {
  // Moves the values away from their defaults, so that the checks below can tell a reset from a
  // value that was never changed.
  EXPECT_EQ(run("pickdist(0.5) global_unit('m') ndt(3)"), "");
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.5f);
  qsl_state().error_flag = 1;
  qsl_state().exit_request = 1;
  qsl_state().output_flags |= kOutStdout;
  qsl_context_destroy(&qsl_state().context);
  // The pick distance is view state outside the context; destroying the context restores it,
  // before a new one is created.
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.012f);
  qsl_context_create(qsl_state().context);
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
  EXPECT_EQ(qsl_state().node_distance, 1.0);
  EXPECT_EQ(qsl_state().error_flag, 0);
  EXPECT_EQ(qsl_state().exit_request, 0);
  EXPECT_EQ(qsl_state().output_flags, kOutLog);
}

TEST_F(ContextTest, DoStringReportsErrorsAndGoesOn) {
  EXPECT_EQ(qsl_do_string(L, "x = 1 +"), 1);
  EXPECT_NE(log().find("[string \"line\"]:1:"), std::string::npos);
  EXPECT_EQ(qsl_do_string(L, "x = 41 + 1"), 0);
  // The state stays usable after the syntax error. Integer arithmetic gives "42" without ".0".
  EXPECT_EQ(eval("x"), "42");
}

TEST_F(ContextTest, PanicOutsideAProtectedCallEndsTheProgram) {
  qsl_state().print_switch = 0;
  // Called directly, with no protected call around it. The end of the program arrives as a C++
  // exception, so the test process lives on.
  EXPECT_THROW(qsl_panic(L), ProgramExit);
}

}  // namespace
}  // namespace quelm::qsl::test
