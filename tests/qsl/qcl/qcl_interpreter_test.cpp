// The command line end to end: lines typed at a scripted console, parsed, executed and
// answered; command files; the help; the completion of the tab key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "grf/view_state.h"
#include "model/db/db_columns.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"
#include "qsl/qcl/qcl_command_table.h"
#include "qsl/qcl/qcl_line_editor.h"
#include "qsl/qcl/qcl_loop.h"
#include "qsl/qcl/qcl_parser.h"
#include "qsl/runtime/qsl_state.h"
#include "../fake_console.h"
#include "../qsl_fixture.h"

namespace quelm::qsl::test {
namespace qcl_interpreter {

class QclTest : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    console.install();
  }
  // Runs the loop on the lines; what the console showed after the prompts and typed lines.
  std::string type(std::vector<std::string> lines) {
    console.answers = std::move(lines);
    console.next = 0;
    console.shown.clear();
    console.prompts.clear();
    end_code = qcl_run();
    return console.shown;
  }
  FakeConsole console;
  int end_code = -1;
};

TEST_F(QclTest, CommandsPrintTheirResultsAndFailuresKeepTheLoopGoing) {
  struct Case {
    std::vector<std::string> lines;
    std::string expected;  // a part of what the console shows
  };
  const Case cases[] = {
      {{"gu"}, "QCL $ gu\n -> 0.001000\n"},
      {{"gu 0.002", "gu"}, "QCL $ gu 0.002\nQCL $ gu\n -> 0.002000\n"},
      {{"vlength(pc(3,4))"}, " -> 5.000000\n"},
      {{"vlength pc 3 4"}, "vlength pc 3 4\n -> 5.000000\n"},
      {{"pc 1 2"}, " -> pc(1.000000,2.000000)\n"},
      {{"lc 0 0 1 1"}, " -> lc(0.000000,0.000000,1.000000,1.000000)\n"},
      {{"pc -1 2"}, "Error: CommandInvalidArgumentsException: Invalid arguments.\nQCL $ "},
      {{"pc 4294967296 2"}, "Error: CommandInvalidArgumentsException: Invalid arguments.\n"},
      {{"foo"}, "Error: CommandNotFoundException: command not found: foo\n"},
      {{"gu(); gu()"}, "QCL $ gu(); gu()\n -> 0.001000\nError: CommandNotFoundException: command not found: \nQCL $ "},
      {{"gu(", "0.002)", "gu"}, "QCL $ gu(\nQCL $ 0.002)\nQCL $ gu\n -> 0.002000\n"},
      {{"gu \\", "0.002", "gu"}, "QCL $ gu\n -> 0.002000\n"},
      {{"gu 0.002 # a comment", "gu"}, "QCL $ gu\n -> 0.002000\n"},
      {{"gu 0.002 \\# x"}, "Error: CommandInvalidArgumentsException: Invalid arguments.\n"},
      {{"myrnd 2.5"}, " -> 3\n"},
      // Beyond the 32 bits of a long the nearest long is its limit, not a wrapped number: the
      // float 2147483646.6 is 2^31, the length 2.83e9.
      {{"myrnd 2147483646.6"}, "myrnd 2147483646.6\n -> 2147483647\n"},
      {{"myrnd vlength pc 2000000000 2000000000"}, "2000000000\n -> 2147483647\n"},
      {{"nbofnd 10 2"}, " -> 6\n"},
      {{"pickdist 2", "pickdist"}, "pickdist 2\n -> 2.000000\nQCL $ pickdist\n -> 2.000000\n"},
      {{"mesh.con1 0.5"}, " -> 0.500000\n"},
      {{"t", "gu"}, "QCL $ t\n"},
  };
  for (const Case& c : cases) {
    qsl_state().unit_of_length = 0.001;
    const std::string shown = type(c.lines);
    EXPECT_NE(shown.find(c.expected), std::string::npos) << c.lines.front() << "\n" << shown;
  }
}

TEST_F(QclTest, TerminateEndsTheLoopWithItsCodeAndCommandsAfterAFailureDoNotRun) {
  type({"t", "gu 0.5"});
  EXPECT_EQ(end_code, kQclTerminate);
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
  type({"foo; gu 0.5"});
  EXPECT_EQ(end_code, 0);
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
  EXPECT_EQ(qsl_state().output_flags & kOutConsole, 0u);
}

TEST_F(QclTest, EveryLineTypedGoesIntoTheHistoryBlankOnesToo) {
  const int before = qcl_line_editor().history_count;
  type({"gu 0.002", "", "  ", "gu 0.002", "t"});
  EXPECT_EQ(qcl_line_editor().history_count, before + 5);
  const char* newest_first[] = {"t", "gu 0.002", "  ", "", "gu 0.002"};
  for (int age = 0; age < 5; ++age) EXPECT_EQ(qcl_history_line(age), newest_first[age]) << age;
}

TEST_F(QclTest, ACommandWithTooManyArgumentsRunsNoneOfItsNestedCommandsBeyondThem) {
  qsl_state().unit_of_length = 0.001;
  std::string line = "pc";
  for (int k = 1; k <= 101; ++k) line += " " + std::to_string(k);
  const std::string shown = type({line + " gu 0.5"});
  EXPECT_NE(shown.find("Error: CommandInvalidArgumentsException: Invalid arguments.\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
}

TEST_F(QclTest, StatementModeRunsScriptTextEndingInASemicolon) {
  const std::string shown = type({":qsl", "x = 1", "print(x + 1);", ":qcl", "gu"});
  EXPECT_NE(shown.find("QCL $ :qsl\nQsl command must end with ';' to be executed.\nQSL $ x = 1\n"
                       "QSL $ print(x + 1);\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Qsl command must end"), shown.rfind("Qsl command must end")) << shown;
  EXPECT_NE(shown.find("QSL $ :qcl\nQCL $ gu\n -> 0.001000\n"), std::string::npos) << shown;
  lua_getglobal(L, "x");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);

  const std::string once = type({":qsl y = 5", "gu"});
  EXPECT_NE(once.find("QCL $ gu\n -> 0.001000\n"), std::string::npos) << once;
  lua_getglobal(L, "y");
  EXPECT_EQ(lua_tointeger(L, -1), 5);
  lua_pop(L, 1);
}

TEST_F(QclTest, HelpListsTheAvailableEntriesAndDetailsByName) {
  const std::string plain = type({"?"});
  for (const char* name : {"t", "?", "clr", "gu", "qsl", "qcl", "cfs", "drel", "smf", "gndk",
                           "gsmd", "pos", "dist", "sop"})
    EXPECT_NE(plain.find("\n  " + std::string(name) + std::string(15 - std::strlen(name), ' ') + " "),
              std::string::npos)
        << name;
  EXPECT_NE(plain.find("  gu              Set global unit of length\n"), std::string::npos);
  EXPECT_EQ(plain.find("Create tpoint"), std::string::npos);
  EXPECT_EQ(plain.find("Traceback"), std::string::npos);
  EXPECT_NE(plain.find("Help. Type \"? [command]\" to view more details about a command.\n\nCommands:\n\n"),
            std::string::npos);

  EXPECT_NE(type({"? l"}).find("Help. Details of command \"l\":\n\nCommand not found\n"),
            std::string::npos);
  EXPECT_NE(type({"? gu"}).find("*Get global unit of length\n\n\nSet global unit of length\n\n"
                                "Arguments:\n\n  unit       metres per length unit of the commands\n\n\n"),
            std::string::npos);

  const std::string debug = type({"debug 1", "?", "? gu"});
  EXPECT_NE(debug.find("  pc              Create tpoint using cartesian coordinates\n"),
            std::string::npos);
  EXPECT_NE(debug.find("/* *Get global unit of length */\ndouble cmd_global_unit_get();\n\n"
                       "/* Set global unit of length */\nvoid global_unit(\n"
                       "  const double unit // metres per length unit of the commands\n);\n\n"),
            std::string::npos)
      << debug;
}

TEST_F(QclTest, DebugOnlyEntriesExistWhileAScriptWaits) {
  qsl_state().context.in_debug_mode = true;
  const std::string shown = type({"? l"});
  EXPECT_NE(shown.find("*Show some code arround current line\n\n\n"
                       "Show some code arround current line\n\nArguments:\n\n\n\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Line 0 $ "), std::string::npos);
  EXPECT_NE(type({"qsl_destroy"}).find("qsl context still in use by debugger\n"), std::string::npos);
  EXPECT_TRUE(qsl_state().context.created);
  qsl_state().context.debug_after_error = true;
  EXPECT_NE(type({"c"}).find("Error: CommandNotFoundException: command not found: c\n"),
            std::string::npos);
  qsl_state().context.in_debug_mode = false;
  qsl_state().context.debug_after_error = false;
}

TEST_F(QclTest, SubregionNameIsRememberedForTheNextCommands) {
  type({"def_new_subreg pc(10,20) 3 rotor"});
  EXPECT_EQ(qsl_state().qcl.name_buffer, "rotor");
  std::string long_name(300, 'n');
  type({"def_new_subreg pc(10,20) 3 " + long_name});
  EXPECT_EQ(qsl_state().qcl.name_buffer.size(), 256u);
}

TEST_F(QclTest, CommandFilesEchoTheirLinesAndAMissingFileIsReported) {
  quelm::test::write_file(file("c.qcl"), "gu 0.5\n\n   \ngu(\n\n)\n");
  const std::string shown = type({"qcl c.qcl", "qcl missing.qcl", "gu"});
  EXPECT_NE(shown.find("QCL $ qcl c.qcl\n+ gu 0.5\n+ gu(\n+ \n+ )\n -> 0.500000\n -> 0\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Error: FileNotFoundException: missing.qcl\nQCL $ gu\n -> 0.500000\n"),
            std::string::npos)
      << shown;
}

// A command file goes through the bounded reader of text files: a line of endless bytes (a link
// to /dev/zero) is refused at the bound and ends the file as a failure, a NUL byte is refused at
// its line, and a line longer than a read of the old reader (1023 characters) is one line.
// Before, the NULs were read and skipped to the end of the file with status 0 (a device of them
// ran forever), the line "gu 0.25<NUL>x" was cut to "gu 0.25" silently, and a long line was
// parsed in pieces ("gu" alone, then "0.5").
TEST_F(QclTest, CommandFilesAreReadWithTheBoundOfTextLines) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected;  // a part of what the console shows, up to the "gu" typed after it
  };
  const std::string blanks(1500, ' ');
  const Case cases[] = {
      {"z.qcl", std::string(3u << 20, '\0'),
       "QCL $ qcl z.qcl\nError: line 1 of z.qcl is longer than 1048576 characters\n"
       "Error: CommandFailedException: qcl(), 1 command of z.qcl failed, the first at line 1\n"
       "QCL $ gu\n -> 0.001000\n"},
      {"z2.qcl", "gu 0.5\n" + std::string(3u << 20, 'x'),
       "QCL $ qcl z2.qcl\n+ gu 0.5\nError: line 2 of z2.qcl is longer than 1048576 characters\n"
       "Error: CommandFailedException: qcl(), 1 command of z2.qcl failed, the first at line 2\n"
       "QCL $ gu\n -> 0.500000\n"},
      {"n.qcl", std::string("gu 0.5\ngu 0.25\0x\ngu 0.125\n", 26),
       "QCL $ qcl n.qcl\n+ gu 0.5\nError: line 2 of n.qcl holds a NUL byte: not a text file\n"
       "Error: CommandFailedException: qcl(), 1 command of n.qcl failed, the first at line 2\n"
       "QCL $ gu\n -> 0.500000\n"},
      {"l.qcl", "gu" + blanks + "0.5\n\nfoo\n",
       "QCL $ qcl l.qcl\n+ gu" + blanks + "0.5\n+ foo\n"
       "Error: CommandNotFoundException: command not found: foo\n"
       "Error: CommandFailedException: qcl(), 1 command of l.qcl failed, the first at line 3\n"
       "QCL $ gu\n -> 0.500000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quelm::test::write_file(file(c.name), c.bytes);
    const std::string shown = type({"gu 0.001", "qcl " + c.name, "gu"});
    EXPECT_NE(shown.find(c.expected), std::string::npos) << shown.substr(0, 4000);
  }
}

// A line that takes the command buffer beyond its 10239 characters is refused naming the line and
// the bound, at the command line and in a command file (where it counts as a failure at its line
// and the file goes on); a line of 10239 characters is taken whole. Before, the line was dropped
// with the text buffered before it and nothing was said: "gu <10300 blanks> 0.5" left the unit
// of length at 0.001 without a word, and the command file ended as a success.
TEST_F(QclTest, ALineBeyondTheCommandBufferIsRefusedNamingItAndTheBound) {
  const std::string over = "gu" + std::string(10300, ' ') + "0.5";  // 10305 characters
  const std::string whole = "gu" + std::string(10234, ' ') + "0.5";  // 10239 characters
  const std::string begun = std::string(10236, ' ') + "0.5)";        // 10240 after "gu(\n"
  quelm::test::write_file(file("b.qcl"), "gu 0.5\n" + over + "\ngu 0.125\n");
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;  // a part of what the console shows, up to the "gu" typed after it
  };
  const Case cases[] = {
      {"a line typed", {over, "gu"},
       "Error: the line is longer than 10239 characters, the most a command takes (10305): it "
       "is not run\nQCL $ gu\n -> 0.001000\n"},
      {"a line ending a command begun before it", {"gu(", begun, "gu"},
       "Error: the line takes the command begun before it beyond 10239 characters, the most a "
       "command takes (10244): they are not run\nQCL $ gu\n -> 0.001000\n"},
      {"a line at the bound", {whole, "gu"}, "QCL $ gu\n -> 0.500000\n"},
      {"a line of a command file", {"qcl b.qcl", "gu"},
       "\nError: line 2 of b.qcl is longer than 10239 characters, the most a command takes "
       "(10305): it is not run\n+ gu 0.125\nError: CommandFailedException: qcl(), 1 command of "
       "b.qcl failed, the first at line 2\nQCL $ gu\n -> 0.125000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qsl_state().unit_of_length = 0.001;
    const std::string shown = type(c.lines);
    const std::size_t at = shown.find(c.expected);
    EXPECT_NE(at, std::string::npos) << shown.substr(shown.size() > 600 ? shown.size() - 600 : 0);
  }
}

// A command file that runs itself, directly or through another, is refused at the inner call
// and the outer one goes on: before, every level opened the file again until the files ran out,
// and two such lines doubled the work at every level.
TEST_F(QclTest, ACommandFileThatRunsItselfIsRefused) {
  quelm::test::write_file(file("self.qcl"), "qcl self.qcl\nqcl self.qcl\ngu 0.5\n");
  quelm::test::write_file(file("a.qcl"), "qcl b.qcl\n");
  quelm::test::write_file(file("b.qcl"), "qcl a.qcl\ngu 0.25\n");
  const std::string shown = type({"qcl self.qcl", "qcl a.qcl", "qcl b.qcl"});
  const std::string self =
      "Error: FileInUseException: self.qcl is running already: a command file does not run "
      "itself\n";
  EXPECT_NE(shown.find("QCL $ qcl self.qcl\n+ qcl self.qcl\n" + self + "+ qcl self.qcl\n" + self +
                       "+ gu 0.5\nError: CommandFailedException: qcl(), 2 commands of self.qcl "
                       "failed, the first at line 1\nQCL $ "),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("QCL $ qcl a.qcl\n+ qcl b.qcl\n+ qcl a.qcl\nError: FileInUseException: "
                       "a.qcl is running already"),
            std::string::npos)
      << shown;
  // Once a file has ended it may run again.
  EXPECT_NE(shown.find("QCL $ qcl b.qcl\n+ qcl a.qcl\n+ qcl b.qcl\nError: FileInUseException: "
                       "b.qcl is running already"),
            std::string::npos)
      << shown;
  EXPECT_TRUE(qsl_state().qcl.running_files.empty());
}

TEST_F(QclTest, TabCompletesNamesOrListsTheCandidates) {
  struct Case {
    std::string line;
    std::string completed;
    bool listed;
  };
  const Case cases[] = {
      {"nc_l", "nc_line", false},
      {"draw_co", "draw_cosys ", false},
      {"zzz", "zzz", false},
      {"g", "g", true},
  };
  for (const Case& c : cases) {
    QclInterpreter rec;
    std::string line = c.line;
    std::size_t at = line.size();
    console.shown.clear();
    EXPECT_EQ(qcl_complete(line, at, rec), c.listed) << c.line;
    EXPECT_EQ(line, c.completed);
    EXPECT_EQ(at, c.completed.size());
    EXPECT_EQ(rec.used, 0u);
  }
  const std::string list = console.shown;
  // 20 names, seven per row, each 11 wide.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4) << list;
  EXPECT_EQ(list.substr(0, 23), "\ngu         gu         ");
}

TEST_F(QclTest, TabLeavesTheBufferedTextAsItWas) {
  // A comment continued by its backslash takes the next line as well; a tab typed on that
  // line must not end the comment, nor change what the line does.
  for (const bool tab : {false, true}) {
    QclInterpreter rec;
    EXPECT_FALSE(qcl_parse_line(rec, "gu( # c\\"));
    if (tab) {
      std::string line = "0.00";
      std::size_t at = line.size();
      qcl_complete(line, at, rec);
    }
    EXPECT_FALSE(qcl_parse_line(rec, "0.002)")) << tab;
    EXPECT_EQ(std::string(rec.buffer.data(), rec.used), "gu( \n") << tab;
  }
}

TEST_F(QclTest, TheMenuKeysOpenTheCommandLineAndTheNotices) {
  console.answers = {"gu", "t"};
  msk::msk_command_line();
  EXPECT_NE(console.shown.find(" **** QCL ****"), std::string::npos) << console.shown;
  EXPECT_NE(console.shown.find("Type 't' to terminate command line mode and '?' for help.\n\n"
                               "QCL $ gu\n -> 0.001000\nQCL $ t\n# terminate command line mode\n"),
            std::string::npos)
      << console.shown;
  EXPECT_EQ(qsl_state().output_flags & kOutConsole, 0u);

  console.shown.clear();
  msk::msk_notices();
  EXPECT_NE(console.shown.find("\033[1mLua\033[0m"), std::string::npos);
  EXPECT_NE(console.shown.find("<RET> \n"), std::string::npos);

  // A batch run never waits at the command line.
  msk::msk_set_mode(msk::kRunBatch);
  console.shown.clear();
  console.prompts.clear();
  msk::msk_command_line();
  EXPECT_TRUE(console.prompts.empty());
}

TEST_F(QclTest, AStoppedScriptShowsItsLineInThePromptAndGoesOnAfterAStep) {
  std::string text;
  for (int line = 1; line <= 14; ++line)
    text += line == 1 ? "set_break(12)\n" : "v = " + std::to_string(line) + "\n";
  quelm::test::write_file(file("b.qsl"), text);
  console.answers = {"", "d v", "s 2", "t"};
  EXPECT_EQ(qsl_run_script(qsl_state().context, "b.qsl", {"quelm"}), 0);
  EXPECT_EQ(console.prompts,
            (std::vector<std::string>{"Line 12 $ ", "Line 12 $ ", "Line 12 $ ", "Line 14 $ "}));
  EXPECT_EQ(std::count(console.shown.begin(), console.shown.end(), '>'), 2) << console.shown;
  EXPECT_NE(console.shown.find("d v\nv = \t11\n"), std::string::npos) << console.shown;
}


// A command whose routine refuses its work says so with the routine's reason, and the loop goes
// on (these passed the status over and printed nothing, as if the work was done).
TEST_F(QclTest, ACommandWhoseWorkIsRefusedReportsTheReason) {
  struct Case {
    std::vector<std::string> lines;
    const char* error;
  } cases[] = {
      {{"nc_line(lc(0,0,0,0), 5)"},
       "nc_line(), the end points (0, 0) are one point: a line of no length"},
      {{"nc_circle(pc(0,0), pc(10,0), 5)"},
       "nc_circle(), the point (0, 0) is the centre: a circle through it has no radius"},
      {{"nc_circle_xmym(pc(10,0), pc(0,10), pc(0,0), 0, 5)"},
       "nc_circle_xmym(), the radius 0 is not above 0"},
      {{"def_new_subreg(pc(10,20), 3, rotor)"}, "def_new_subreg(), No mesh at pointer location"},
      {{"def_new_subreg(pc(10,20), 3, rotor)", "def_subreg(pc(10,20), 3)"},
       "def_subreg(), no subregion is named \"rotor\""},
      {{"def_create_mesh_se(pc(10,20))"},
       "def_create_mesh_se(), point external to object 0.010000 0.020000"},
      {{"def_bcond(pc(0,0), pc(1,0), pc(0,1), pc(1,1), 1)"},
       "def_bcond(), This node is not a boundary node!"},
      {{"def_mat_fm_nlin(pc(10,20), 3, nocurve, 100.)"},
       "def_mat_fm_nlin(), MCV-File not found: nocurve.MC (in the working folder)"},
      {{"def_new_wdg(pc(10,20), 3, 10., 1., 0., 1, w1)"},
       "def_new_wdg(), No mesh at pointer location"},
      {{"def_new_wdg(pc(10,20), 3, 10., 1., 0., 1)"}, "def_new_wdg(), No mesh at pointer location"},
      {{"mirror_nodechains(pc(0,0), pc(0,0))"},
       "mirror_nodechains(), Node has been NOT SELECTED! Try again."},
      {{"smf(x.plt)"}, "smf(), no picture to write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    std::vector<std::string> lines = c.lines;
    lines.push_back("gu");
    const std::string shown = type(lines);
    EXPECT_NE(shown.find(c.lines.back() + "\nError: CommandFailedException: " + c.error +
                         "\nQCL $ gu\n -> "),
              std::string::npos)
        << shown;
  }
}

// The direct routines of materials, boundary conditions, mesh deletion and coil sides refuse
// what their script commands refuse, and the loop says why: before, they returned nothing and
// a refused material, condition or coil side was lost without a word. The model: two meshed
// squares side by side, their common side inside (its middle node no boundary node).
TEST_F(QclTest, TheDirectRoutinesOfModelDataReportTheirRefusal) {
  const std::string built = type({"nc_line(lc(0,0,10,0), 5)", "nc_line(lc(10,0,10,10), 5)",
                                  "nc_line(lc(10,10,0,10), 5)", "nc_line(lc(0,10,0,0), 5)",
                                  "nc_line(lc(10,0,20,0), 5)", "nc_line(lc(20,0,20,10), 5)",
                                  "nc_line(lc(20,10,10,10), 5)", "def_create_mesh_se(pc(5,5))",
                                  "def_create_mesh_se(pc(15,5))"});
  ASSERT_EQ(built.find("Error"), std::string::npos) << built;
  const struct {
    const char* line;
    const char* error;  // empty: the command is done
  } cases[] = {
      {"def_mat_fm(pc(50,50), 3, 1000., 100.)", "def_mat_fm(), No superelement at pointer location"},
      {"def_mat_fm(pc(5,5), 3, 0., 100.)", "def_mat_fm(), Relative permeability must be above 0"},
      {"def_mat_fm(pc(5,5), 3, 2, 0., 100.)", "def_mat_fm(), Relative permeability must be above 0"},
      {"def_mat_fm(pc(5,5), 3, 1000., 100.)", ""},
      {"input_material_fe(pc(50,50), 3, 0, 1000.)",
       "input_material_fe(), No superelement at pointer location"},
      {"def_mat_pm(pc(5,5), 3, 1.1, 0., 0., 1, 0., 100.)",
       "def_mat_pm(), Relative permeability must be above 0"},
      {"input_material_pm_se(pc(50,50), 3, 1.1, 1.05, 0., 1, 100.)",
       "input_material_pm_se(), No superelement at pointer location"},
      {"def_bcond_vp0(pc(10,5), pc(20,0))", "def_bcond_vp0(), This node is not a boundary node!"},
      {"def_bcond_vpc(pc(10,5), pc(20,0), 1., 0.)",
       "def_bcond_vpc(), This node is not a boundary node!"},
      {"def_bcond_vp0(pc(0,0), pc(20,0))", ""},
      {"def_bcond_e(pc(10,5), pc(0,0), pc(0,10), pc(20,10), 1, 0)",
       "def_bcond_e(), This node is not a boundary node!"},
      {"add_to_wdg(pc(15,5), 0, 1, 1)", "add_to_wdg(), Winding key not exist"},
      {"add_to_wdg(pc(15,5), 7, 1, 1)", "add_to_wdg(), Winding key not exist"},
      {"delete_mesh_se(pc(50,50))",
       "delete_mesh_se(), the point (50, 50) lies outside the model (x from 0 to 20, y from 0 to "
       "10)"},
      {"delete_mesh_se(pc(15,5))", ""},
      {"delete_mesh_se(pc(15,5))", "delete_mesh_se(), no superelement at the point (15, 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string shown = type({c.line, "gu"});
    const std::string error = *c.error == '\0' ? std::string()
                                                : std::string("Error: CommandFailedException: ") +
                                                      c.error + "\n";
    EXPECT_NE(shown.find(std::string(c.line) + "\n" + error + "QCL $ gu\n -> "),
              std::string::npos)
        << shown;
  }
  const model::ModelDb& d = model::db();
  EXPECT_EQ(model::get_numwb(), 0);
  EXPECT_FALSE(d.se_table.in_use(2));  // the second square's mesh went
}

// In a command file the refusal is reported at its line and the file goes on.
TEST_F(QclTest, ARefusedCommandInACommandFileIsReportedAndTheFileGoesOn) {
  quelm::test::write_file(file("bad.qcl"), "nc_line(lc(0,0,0,0), 5)\ngu 0.5\n");
  const std::string shown = type({"qcl bad.qcl", "gu"});
  EXPECT_NE(shown.find("+ nc_line(lc(0,0,0,0), 5)\nError: CommandFailedException: nc_line(), the "
                       "end points (0, 0) are one point: a line of no length\n+ gu 0.5\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("QCL $ gu\n -> 0.500000\n"), std::string::npos) << shown;
}

// A chain the node table has no room for is refused whole: the model stays as it was.
TEST_F(QclTest, AChainTheNodeTableHasNoRoomForIsRefusedAndLaysNothing) {
  while (model::get_numnd() < model::kMaxNodes - 8) {
    int key = 0;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, 0, 0, 0, -0.5f, -0.5f, 0.0f, 0.0f);
  }
  const std::uint64_t before = model::db_fingerprint(model::db());
  const std::string shown = type({"nc_line(lc(0,0,100,0), 20)"});
  EXPECT_NE(shown.find("Error: CommandFailedException: nc_line(), Model limit reached: nodes "
                       "(80000 at most, "),
            std::string::npos)
      << shown;
  EXPECT_EQ(model::db_fingerprint(model::db()), before);
}

}  // namespace qcl_interpreter
}  // namespace quelm::qsl::test
