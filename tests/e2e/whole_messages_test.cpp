// The messages of a batch run, whole: a refusal that names its file and line longer than the
// 60 characters of a command's message or the 80 of the message line, the reason of a file
// name the system refuses after 300 characters of name, the reason a current-waveform file was
// refused, each stand whole in the log (once) and on standard error; a log on a full device is
// said on standard error and fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace quelm::test {
namespace {

// The pole pitch of the air-gap test machine, with the script's own lines after it.
std::string machine_script(const std::string& lines) {
  return "exit_on_error = true\ndofile(\"" + fixture("airgap/airgap_machines.qsl") +
         "\")\npm_poles(0, true)\n" + lines;
}

// A remanence-function file whose radius part names a radius of -1000 mm in its line 6.
constexpr const char* kBadMgn =
    "local t = assert(io.open('" "%MGN%" "')):read('a')\n"
    "t = t:gsub('   10%.0000000  ', '   -1000  ', 1)\n"
    "local f = assert(io.open('c.mgn', 'w')); f:write(t); f:close()\n";

std::string replaced(std::string text, const std::string& what, const std::string& with) {
  text.replace(text.find(what), what.size(), with);
  return text;
}

struct Case {
  const char* name;
  std::string script;
  std::string whole;  // the message, whole
};

TEST(WholeMessages, TheLogAndStandardErrorHoldEveryRefusalWholeAndOnce) {
  const std::string long_name = std::string(300, 't') + ".svg";
  const Case cases[] = {
      {"a remanence-function file refused in its line 6",
       machine_script(replaced(kBadMgn, "%MGN%", fixture("material/pm_funct.mgn")) +
                      "local mx, my = pd2c(22.5, 45)\n"
                      "def_mat_pm_brfunc(mx, my, 2, 1.1, 1.05, 45, 'c.mgn', 0, 100)\n"),
       "def_mat_pm_brfunc(), Error in File-data, the radius -1000 mm of M_funct r lies below 0 (line 6 of c.mgn)"},
      {"a current-waveform file refused in its line 5",
       machine_script("local f = io.open('10p.poc', 'w') f:write('3\\n1\\n2\\n3\\nnan\\n240\\n120\\n180\\nsin  \\n0\\n0\\n') "
                      "f:close()\n"
                      "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}\n"
                      "multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 90, movesteps = 4, speed = 1500}\n"
                      "calc_field_multi(300, 1, 0.05)\n"),
       "Error in File-data, a number is not finite (line 5 of ./10p.poc)"},
      {"a picture name the file system refuses",
       "exit_on_error = true\nnew_model_force('ln', 'long names'); global_unit('mm')\n"
       "nc_rec(0, 0, 10, 10, '----', 5); create_mesh()\nadapt_window(); draw_mesh_edge()\n"
       "save_metafile('" + long_name + "')\n",
       long_name + ": File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    write_file(dir.file("job.qsl"), c.script + "print('not reached')\n");
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(occurrences(log, c.whole), 1) << log;
    // Standard error has the reason as the message line gave it (without the command's name).
    const std::size_t named = c.whole.find("(), ");
    const std::string reason = named == std::string::npos ? c.whole : c.whole.substr(named + 4);
    EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
    EXPECT_EQ(log.find("not reached"), std::string::npos);
    // What the refusal is not: the generic text of a file that was not found.
    EXPECT_EQ(log.find("xx.poc"), std::string::npos) << log;
  }
}

// The log of a batch run on a full device (the log's name a link to /dev/full): standard error
// says that it cannot be written and why, the texts of the run follow there, and the run ends
// with a non-zero status. Before, everything it printed was lost and the run ended with 0.
TEST(WholeMessages, ALogOnAFullDeviceIsToldOnStandardErrorAndFailsTheRun) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ScratchDir dir;
  std::filesystem::create_symlink("/dev/full", dir.file("QUELM-QSL.log"));
  write_file(dir.file("job.qsl"), "print('RESULT 42')\n");
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("cannot write QUELM-QSL.log: No space left on device"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("RESULT 42"), std::string::npos) << result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("QUELM-QSL.log")));
}

}  // namespace
}  // namespace quelm::test
