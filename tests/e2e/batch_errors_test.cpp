// A model script whose command fails in a batch run: the run ends at that command with a
// failure status, and the log names the error and the script line; standard error has the
// error in one line, its reason first.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace quelm::test {
namespace {

// A meshed block in an air box with zero potential on the border, lines 1 to 9.
constexpr const char* kBlock =
    "global_unit('mm')\n"
    "cosys('cartesian')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "nc_rec(-40, -40, 80, 80, '----', 0)\n"
    "create_mesh()\n"
    "def_bcond_vpo(-40, -40, 80, -40)\n"
    "def_bcond_vpo(80, -40, 80, 80)\n"
    "def_bcond_vpo(80, 80, -40, -40)\n";

TEST(BatchModelErrors, AFailingCommandEndsTheRunWithItsErrorAndLine) {
  struct Case {
    std::string script;
    int line;
    const char* error;
  };
  const Case cases[] = {
      {std::string(kBlock) + "def_mat_air(500, 500)\n", 10,
       "def_mat_air(),  No superelement at pointer location"},
      {std::string(kBlock) + "def_cage_resist(3, 4, 1, 2)\n", 10,
       "def_cage_resist(), Winding key not exist"},
      {std::string(kBlock) + "del_grp(2)\n", 10, "del_grp(), Group key not exist"},
      {std::string(kBlock) + "calc_field_single()\n", 10,
       "\ncalc_field_single(),\n Field calculation failed, status 308\n"
       "Model has no field sources: v-potential, currents or magnetization"},
      {"global_unit('mm')\nndt(10)\nnc_rec(0, 0, 40, 40, '----', 0)\n"
       "nc_line(50, 0, 60, 10, 0)\ncreate_mesh()\n",
       5, "create_mesh(),\nnode chains with an open end, nothing meshed"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(dir.file("job.qsl"), c.script + "print('not reached')\n");
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_NE(result.status, 0) << c.error;
    const std::string report = std::string("\nERROR: ") + c.error;
    EXPECT_NE(log.find(report), std::string::npos) << log;
    EXPECT_NE(log.find("       job.qsl line " + std::to_string(c.line) + " in main chunk\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("not reached"), std::string::npos) << c.error;
  }
}


// The line of standard error that reports the script's error.
std::string error_line(const std::string& err) {
  const std::size_t at = err.find("QSL-ERROR: ");
  if (at == std::string::npos) return "";
  return err.substr(at, err.find('\n', at) - at);
}

TEST(ScriptNumbers, NumbersThatAreNotFiniteAreRefusedByEveryCommand) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"nc_line(0/0, 0, 10, 0, 0)", "nc_line(), argument 1 is not a finite number"},
      {"def_currdens_se(15, 20, 0/0)", "def_currdens_se(), argument 3 is not a finite number"},
      {"nc_circle_m(0, 0, 1/0, 8)", "nc_circle_m(), argument 3 is not a finite number"},
      {"nc_line(0, 0, 10, 0, '1e999')", "nc_line(), argument 5 is not a finite number"},
      {"calc_field_single({maxit = -1/0})", "calc_field_single(), argument 1 is not a finite number"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(dir.file("job.qsl"), std::string(kBlock) + c.line + "\nprint('not reached')\n");
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_NE(result.status, 0) << c.line;
    EXPECT_NE(log.find(std::string("\nERROR: ") + c.error + "\n       job.qsl line 10 "),
              std::string::npos)
        << log;
    // One line, whole: the reason, then the place (longer than the 80 characters of a message
    // line, and not cut).
    EXPECT_EQ(error_line(result.err), std::string("QSL-ERROR: ") + c.error + " (job.qsl line 10)") << result.err;
  }
}

TEST(ScriptNumbers, ANegativeNodeCountIsRefusedAndLaysNothing) {
  // A negative count has no meaning (it laid nothing, or a chord through the mesh for an arc):
  // the command refuses it with its argument and the batch run fails.
  ScratchDir dir;
  write_file(dir.file("job.qsl"), "new_model_force('m', 'm')\nglobal_unit('mm')\n"
                                  "pcall(nc_line, 0, 0, 10, 0, -3)\n"
                                  "printf('nodes %d', get_mod_data('num_nodes'))\n"
                                  "nc_line(0, 0, 10, 0, -3)\n");
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  EXPECT_NE(result.status, 0) << result.err;
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_NE(log.find("nodes 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ERROR: nc_line(), argument 5 must not be negative (-3)"), std::string::npos)
      << log;
}

TEST(ErrorLine, TheOneLineReportKeepsTheReasonBeforeTheScriptAndLine) {
  struct Case {
    std::string script_name;
    std::string text;
    std::string line;  // the report on standard error
  };
  const std::string long_name(70, 'x');
  const Case cases[] = {
      // A long script name: the reason, then the place as the interpreter names the script (the
      // end of a long name, 59 characters after "...").
      {long_name + ".qsl", "nc_line(0/0, 0, 10, 0, 0)\n",
       "QSL-ERROR: nc_line(), argument 1 is not a finite number (..." + long_name.substr(18) + ".qsl line 1)"},
      // The new lines of a reason become blanks.
      {"job.qsl", std::string(kBlock) + "calc_field_single()\n",
       "QSL-ERROR: calc_field_single(), Field calculation failed, status 308 Model has no field sources: "
       "v-potential, currents or magnetization (job.qsl line 10)"},
      // An error without a text still says something.
      {"job.qsl", "error(nil)\n", "QSL-ERROR: (error object is a nil value)"},
      {"job.qsl", "error({})\n", "QSL-ERROR: (error object is a table value)"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(dir.file(c.script_name), c.text);
    const RunResult result = run_quelm({"-b", c.script_name}, dir.path().string());
    EXPECT_NE(result.status, 0) << c.text;
    // Whole, never cut at the 80 characters of a message line.
    EXPECT_EQ(error_line(result.err), c.line) << result.err;
  }
}

// An input log replayed without the model it was recorded on: the file box finds no model, and
// the replay ends there naming the model file the log needs, with a failure status and without
// a fatal error (it once ran on into "MF.. expected, MFSELSTR given" and "FATAL: unexpected
// terminal input in quiet mode").
TEST(ReplayedLogs, ALogWhoseModelIsMissingSaysWhichItNeeds) {
  ScratchDir dir;
  write_file(dir.file("ipm_speed.MLO"),
             read_file(std::string(QUELM_SOURCE_DIR) + "/examples/ipm_speed.MLO"));
  const RunResult result = run_quelm({"-b", "ipm_speed.MLO"}, dir.path().string());
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("Error on line:  4: the log needs the file ./ipm_motor.I7, and there "
                            "is no ./*.I7 here"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("FATAL"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("MFSELSTR given"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Abnormal Program Termination"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace quelm::test
