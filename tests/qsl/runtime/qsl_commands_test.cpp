/*
 * Checks the helpers that script commands share and several commands built on them: keyword
 * readers, error texts, directory commands, the message queue front and the sandbox command.
 * Readers raise script errors, so they run inside call_public, and their results come back through
 * captured locals. For a reported command error, command_error compares the returned text with the
 * last reported message, and the log is then searched for the wording. The tests that need no Lua
 * state use plain TEST and set up no script context.
 */
#include <gtest/gtest.h>

#include "grf/view_state.h"
#include "base/errors.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "io/files/file_dirs.h"
#include "platform/mq_front.h"
#include "qsl/runtime/qsl_raise.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

using KeywordTest = QslFixture;

// Reads the keyword of a script value with a reader, inside a protected call.
int read_keyword(QslFixture& f, lua_State* L, KeywordReader reader, const std::string& value,
                 std::string& error) {
  // Stays -99 when the reader raises an error, because the assignment below is then skipped; no
  // expected code has this value.
  int result = -99;
  lua_pushstring(L, value.c_str());
  lua_setglobal(L, "kw");
  error = f.call_public([&] {
    lua_getglobal(L, "kw");
    // The value was pushed last, so the stack top is its index. If the reader raises, the
    // protected call clears the stack in place of the pop.
    result = reader(L, lua_gettop(L));
    lua_pop(L, 1);
  });
  return result;
}

TEST_F(KeywordTest, ReadersMatchByContainmentInTheirOrder) {
  struct Case {
    KeywordReader reader;
    const char* text;
    int code;
  };
  // A word matches when it contains a known one, so the order of the tests decides: darkblue,
  // skyblue and navyblue all contain "blue" but give 9, 15 and 4, while lightred gives 1, the
  // value of red. "cross" gives 2 although it contains an "o", which alone means 4. The -1 for
  // "wi" is a regular result and no error.
  const Case cases[] = {
      {qsl_parse_colour, "darkblue", 9},      {qsl_parse_colour, "skyblue", 15},
      {qsl_parse_colour, "lightred", 1},      {qsl_parse_colour, "navyblue", 4},
      {qsl_parse_colour, "lightgrey", 16},    {qsl_parse_magnetisation, "radial", 2},
      {qsl_parse_magnetisation, "cartaniso", 3}, {qsl_parse_magnetisation, "polaniso", 4},
      {qsl_parse_winding, "wser", 2},         {qsl_parse_winding, "wi", -1},
      {qsl_parse_refsys, "cartesian", 0},     {qsl_parse_refsys, "cylindrical", 1},
      {qsl_parse_refsys, "polar", 2},         {qsl_parse_point_type, "cross", 2},
      {qsl_parse_point_type, ".", 1},         {qsl_parse_point_type, "x", 2},
      {qsl_parse_point_type, "*", 3},         {qsl_parse_point_type, "circle", 4},
      {qsl_parse_point_type, "o", 4},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(read_keyword(*this, L, c.reader, c.text, error), c.code) << c.text;
    EXPECT_EQ(error, "") << c.text;
  }
}

TEST_F(KeywordTest, UnknownWordsRaiseTheReadersError) {
  struct Case {
    KeywordReader reader;
    const char* text;
    const char* message;
  };
  // "Red" is refused because case counts. The one-character point marks match only as the whole
  // text: "." and "x" are known, ".." and "xx" are not.
  const Case cases[] = {
      {qsl_parse_colour, "Red", "invalid color specification string \"Red\"\n"},
      {qsl_parse_magnetisation, "axial", "invalid magnetization specification string \"axial\"\n"},
      {qsl_parse_winding, "ww", "invalid winding specification string \"ww\"\n"},
      {qsl_parse_refsys, "xy", "invalid reference system specification string \"xy\"\n"},
      {qsl_parse_point_type, "..", "invalid point type specification string \"..\"\n"},
      {qsl_parse_point_type, "xx", "invalid point type specification string \"xx\"\n"},
  };
  for (const Case& c : cases) {
    std::string error;
    read_keyword(*this, L, c.reader, c.text, error);
    EXPECT_TRUE(command_error(error)) << c.text;
    EXPECT_NE(log().find(std::string("ERROR: ") + c.message), std::string::npos) << c.text;
  }
}

TEST_F(KeywordTest, BoundaryKindsAndTheirDescriptions) {
  std::string description;
  int code = 0;
  // The text contains both words, and the positive kind wins.
  run("kw = 'positive and negative'");
  EXPECT_EQ(call_public([&] {
              lua_getglobal(L, "kw");
              code = qsl_parse_boundary(L, lua_gettop(L), description);
            }),
            "");
  EXPECT_EQ(code, 4);
  EXPECT_EQ(description, "positiv perodic");
  // The short form is enough; the whole word is not needed.
  run("kw = 'neg'");
  call_public([&] {
    lua_getglobal(L, "kw");
    code = qsl_parse_boundary(L, lua_gettop(L), description);
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(description, "negativ perodic");
}

TEST_F(KeywordTest, NumberInPlaceOfAKeywordGivesItsIntegerAndTheHintAboveVerbosityTwo) {
  testing::internal::CaptureStdout();
  int code = 0;
  // A text that reads as a number counts as a number: '5' gives 5 without going through the colour
  // words. At the starting verbosity of 2 no hint is printed.
  run("kw = '5'");
  call_public([&] {
    lua_getglobal(L, "kw");
    code = qsl_number_or_keyword(L, lua_gettop(L), qsl_parse_colour, "point(), please prefer a string");
  });
  EXPECT_EQ(code, 5);
  // The fraction is cut off, not rounded: 6.9 gives 6.
  run("verbosity = 3 kw = 6.9");
  call_public([&] {
    lua_getglobal(L, "kw");
    code = qsl_number_or_keyword(L, lua_gettop(L), qsl_parse_colour, "point(), please prefer a string");
  });
  EXPECT_EQ(code, 6);
  std::string out = testing::internal::GetCapturedStdout();
  // The whole captured output is compared, which also proves that the first call printed nothing.
  EXPECT_EQ(out, "\nHINT: point(), please prefer a string\n");
}

TEST_F(KeywordTest, ValueWithoutATextFormIsRefused) {
  std::string error = call_public([&] {
    // A table is neither text nor number, so there is nothing to match; the message names the type
    // it got.
    lua_newtable(L);
    qsl_parse_colour(L, lua_gettop(L));
  });
  EXPECT_TRUE(command_error(error));
  EXPECT_NE(log().find("invalid color specification: a text expected, got table"), std::string::npos);
}

TEST_F(KeywordTest, LengthsAreScaledByTheUnitOfLength) {
  float metres = 0;
  // The unit is applied when the argument is read, not when the script sets the variable. The same
  // len = 10 gives 10 * 0.001 = 0.01 m at first and 10 m once the unit is the metre.
  run("len = 10");
  call_public([&] {
    lua_getglobal(L, "len");
    metres = qsl_length_arg(L, lua_gettop(L));
  });
  EXPECT_FLOAT_EQ(metres, 0.01f);
  run("global_unit('m')");
  call_public([&] {
    lua_getglobal(L, "len");
    metres = qsl_length_arg(L, lua_gettop(L));
  });
  EXPECT_FLOAT_EQ(metres, 10.0f);
}

TEST(CallStatus, ErrorFormsAndDirectResults) {
  CallStatus call(60);
  call.status = 3;
  call.message.replace(0, 21, "No mesh found to refine");
  // Form A puts the command name and the message on one line, form B breaks the line after the
  // name and ends with a newline, and form C gives the message alone. The blank message below
  // shows that padding in the buffer does not reach the text.
  EXPECT_EQ(qsl_error_text("refine_mesh", call, ErrorForm::A), "refine_mesh(), No mesh found to refine");
  EXPECT_EQ(qsl_error_text("def_bcond_do", call, ErrorForm::B), "def_bcond_do(),\nNo mesh found to refine\n");
  EXPECT_EQ(qsl_error_text("mirror_nodechains", call, ErrorForm::C), "No mesh found to refine");
  CallStatus blank(60);
  EXPECT_EQ(qsl_error_text("refine_mesh", blank, ErrorForm::A), "refine_mesh(), ");
  std::string buffer = "old";
  // The result is the status itself, and the buffer is overwritten in both cases: "old" gives way
  // to the message with a newline, and then to an empty text for status 0.
  EXPECT_EQ(qsl_direct_status(call, buffer, true), 3);
  EXPECT_EQ(buffer, "No mesh found to refine\n");
  EXPECT_EQ(qsl_direct_status(blank, buffer, false), 0);
  EXPECT_EQ(buffer, "");
}

using DirCommandTest = QslFixture;

TEST_F(DirCommandTest, PickDistanceIsStoredUnscaled) {
  // Like ndt, pickdist ignores the unit of length: 0.5 stays 0.5 under millimetres.
  EXPECT_EQ(run("global_unit('mm') pickdist(0.5)"), "");
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.5f);
  EXPECT_NE(log().find("Pick distance is 0.5\n"), std::string::npos);
}

TEST_F(DirCommandTest, ChdirCreatesOneLevelBelowTheStartDirectoryAndReturns) {
  // chdir without an argument returns to the start directory, so that has to be the scratch folder
  // here.
  state().base.startup->start_dir = path().string();
  EXPECT_EQ(run("chdir('results')"), "");
  EXPECT_EQ(std::filesystem::current_path(), path() / "results");
  EXPECT_NE(log().find("Set directory \"" + (path() / "results").string() + "\"\n"), std::string::npos);
  EXPECT_EQ(run("chdir()"), "");
  EXPECT_EQ(std::filesystem::current_path(), path());
  // Only the last level of a path is created. The folder "a" does not exist, so "b" cannot be made
  // below it, and the message shows the full path.
  EXPECT_TRUE(command_error(run("chdir('a/b')")));
  EXPECT_NE(log().find("chdir \"" + (path() / "a/b").string() + "\": No such file or directory"),
            std::string::npos);
  EXPECT_EQ(run("verbosity = 0 chdir('quiet')"), "");
  // Verbosity 0 silences the message but not the change of directory. The pattern is the end of
  // the line that would otherwise be logged.
  EXPECT_EQ(log().find("quiet\"\n"), std::string::npos);
  EXPECT_EQ(run("chdir('" + path().string() + "')"), "");
  EXPECT_EQ(std::filesystem::current_path(), path());
}

TEST_F(DirCommandTest, SetDirSetsEveryKindAndKeepsTheScriptDirectory) {
  // The folder must exist beforehand: unlike chdir, set_dir creates nothing, as the refused
  // 'missing' below shows.
  std::filesystem::create_directory(path() / "models");
  EXPECT_EQ(run("set_dir('models')"), "");
  // The script directory keeps the text as given, without the separator that the directory store
  // adds.
  EXPECT_EQ(qsl_state().script_directory, "models");
  for (int kind = 1; kind <= io::kFileKinds; ++kind) {
    std::string in, out;
    io::file_dirs(1, kind, in, out);
    // The directory store keeps directories ending with a separator.
    EXPECT_EQ(quelm::trimmed(in), "models/");
    EXPECT_EQ(quelm::trimmed(out), "models/");
  }
  EXPECT_TRUE(command_error(run("set_dir('missing')")));
  EXPECT_NE(log().find("set_dir() \"missing\": No such file or directory"), std::string::npos);
  // A refused call leaves the earlier directory in place.
  EXPECT_EQ(qsl_state().script_directory, "models");
}

TEST_F(DirCommandTest, SetDirByTypeFoldsTheTypeAndRefusesUnknownOnes) {
  std::filesystem::create_directory(path() / "curves");
  // The type is given in capitals to show that case does not count; it selects kind 2, read back
  // below.
  EXPECT_EQ(run("set_dir_by_type('curves', 'MCV')"), "");
  std::string in, out;
  io::file_dirs(1, 2, in, out);
  EXPECT_EQ(quelm::trimmed(in), "curves/");
  // Kind 1 still has its default, so only the directory of the named type was changed.
  io::file_dirs(1, 1, in, out);
  EXPECT_EQ(quelm::trimmed(in), "./");
  // The type has to match as a whole; a known type with a letter added is refused.
  EXPECT_TRUE(command_error(run("set_dir_by_type('curves', 'mcvx')")));
  EXPECT_NE(log().find("set_dir_by_type(), unknown file type 'mcvx'"), std::string::npos);
  EXPECT_TRUE(command_error(run("set_dir_by_type('nowhere', 'poc')")));
  // A folder that cannot be opened is reported under the name set_dir(), not set_dir_by_type(), so
  // a search of the log has to use that name.
  EXPECT_NE(log().find("set_dir(), cannot open directory \"nowhere\""), std::string::npos);
}

TEST(MessageQueue, PortArgumentsBeforeTheScript) {
  struct Case {
    std::vector<std::string> args;
    int port;
  };
  // A port counts only before the script name, with or without -b in front: "80" ahead of job.qsl
  // is taken, "5555" after it is not. Texts with letters and those of six or more digits give -1.
  const std::vector<Case> cases = {
      {{"quelm", "5555"}, 5555},           {{"quelm", "-b", "5555"}, 5555},
      {{"quelm", "123456"}, -1},           {{"quelm", "1234567"}, -1},
      {{"quelm", "12ab"}, -1},             {{"quelm", "job.qsl", "5555"}, -1},
      {{"quelm", "80", "job.qsl"}, 80},    {{"quelm", "-b", "job.qsl"}, -1},
  };
  for (const Case& c : cases) {
    // Both start at 0, so the -1 for "no port" must come from the call itself.
    int port = 0, publisher = 0;
    platform::mq_checkargs(c.args, port, publisher);
    EXPECT_EQ(port, c.port) << c.args[1];
    // The publisher uses the next port, 5556 for 5555; without a port both are -1.
    EXPECT_EQ(publisher, c.port == -1 ? -1 : c.port + 1);
  }
}

TEST(MessageQueue, PortIsRefusedAtStart) {
  testing::internal::CaptureStderr();
  // Caught by hand and not with EXPECT_THROW, so that the exit status can be checked.
  try {
    platform::mq_start(5555, 5556);
    FAIL() << "mq_start returned";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status(), -1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZMQ is not supported in this version\n");
  // The pair that mq_checkargs gives when there is no port; starting with it does nothing and the
  // program goes on.
  EXPECT_NO_THROW(platform::mq_start(-1, -1));
}

TEST(MessageQueue, ExceptionsByErrorType) {
  EXPECT_THROW(throw_exception(1, "div"), ArithmeticException);
  try {
    throw_exception(10, "abc");
  } catch (const QslRuntimeException& e) {
    EXPECT_EQ(e.message(), "abc");
  }
  try {
    // Type 7 arrives under the general type name, unlike 1 and 10, which have classes of their
    // own.
    throw_exception(7, "seven");
  } catch (const RuntimeException& e) {
    EXPECT_EQ(e.type(), "RuntimeException");
  }
  try {
    // Blanks at the end of the message are cut off, so padded texts can be passed on as they are.
    mq_throw_message(10, "question   ");
  } catch (const QslRuntimeException& e) {
    EXPECT_EQ(e.message(), "question");
  }
}

using SandboxTest = QslFixture;

TEST_F(SandboxTest, SelfTestReadsAndWritesScriptVariables) {
  // sandbox takes no arguments and works on the globals t, i and s, so they must be set before the
  // call. It returns nothing, which leaves r nil.
  EXPECT_EQ(run("t = {7, 8} i = 5 s = 'hello' r = sandbox()"), "");
  EXPECT_EQ(eval("r"), "nil");
  // The script never sets u: the command creates this global table itself, with five floats.
  EXPECT_EQ(eval("table.concat(u, ',')"), "101.0,102.0,103.0,104.0,105.0");
  std::string text = log();
  EXPECT_NE(text.find("1:7\n2:8\n"), std::string::npos);
  EXPECT_NE(text.find("i:5 0\nr:1 1\ns:hello"), std::string::npos);
  EXPECT_NE(text.find("t1:7 0\nt2:8 0\nt3:1 0"), std::string::npos);
  EXPECT_NE(text.find("ready|\n"), std::string::npos);
}

TEST_F(SandboxTest, MissingTableIsReportedAndTheTestGoesOn) {
  testing::internal::CaptureStderr();
  // Without a table t the failure goes to stderr only; run still succeeds, and the "ready|" mark
  // shows that the later steps were reached.
  EXPECT_EQ(run("sandbox()"), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in reading array\n");
  EXPECT_NE(log().find("ready|"), std::string::npos);
}

TEST_F(SandboxTest, PublishNeedsATopicAndAValue) {
  // Several values may follow the topic, with text and numbers mixed; a topic alone is refused.
  EXPECT_EQ(run("publish('topic', 'a', 1, 2.5)"), "");
  EXPECT_TRUE(command_error(run("publish('topic')")));
  EXPECT_NE(log().find("publish(), wrong number of Arguments"), std::string::npos);
}

}  // namespace
}  // namespace quelm::qsl::test
