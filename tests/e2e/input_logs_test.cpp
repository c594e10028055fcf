// The input logs shipped in examples/: each is played back by `quelm -b` on the model that a
// named example writes, as a page of the manual says, and a test replays it so. The table below
// names, for every log, the page that says how to run it, the road to its model (the example
// and its argument, or nothing when the log makes its model itself) and the test file that
// replays it; a log without an entry, or an entry without its log, fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace input_logs_test {
namespace {

const std::string kSource = std::string(QUELM_SOURCE_DIR);
const std::string kExamples = kSource + "/examples/";

struct ShippedLog {
  const char* name;
  const char* page;   // the page that says how to run it
  const char* model;  // the road to its model as the page names it; "" when the log makes it
  const char* test;   // the test file under tests/e2e that replays it
  const char* file;   // the model file it opens, "" when it makes its model
  int line;           // the line of the log where it opens it
};

constexpr ShippedLog kLogs[] = {
    {"coax_menus.MLO", "docs/geometry.md", "quelm -b coax_new.qsl", "coax_menus_test.cpp",
     "./coax.I7", 4},
    {"curve_menu.MLO", "docs/menus.md", "", "curve_menu_log_test.cpp", "", 0},
    {"evaluation.MLO", "docs/menus.md", "quelm -b c_core.qsl linear", "evaluation_log_test.cpp",
     "./c_core.I7", 4},
    {"geometry_menu.MLO", "docs/geometry.md", "", "geometry_menu_log_test.cpp", "", 0},
    {"graphics_menu.MLO", "docs/geometry.md", "c_core.qsl", "graphics_menu_log_test.cpp",
     "./c_core.I7", 4},
    {"half_machine_bc.MLO", "docs/examples.md", "quelm -b half_machine.qsl",
     "half_machine_bc_test.cpp", "./half_machine.I7", 6},
    {"ipm_speed.MLO", "docs/tutorials.md", "quelm -b ipm_motor.qsl", "ipm_motor_example_test.cpp",
     "./ipm_motor.I7", 4},
    {"ldlq_dialog.MLO", "docs/menus.md", "quelm -b airgap_rotate.qsl", "input_logs_test.cpp",
     "./airgap_rotate.I7", 4},
    {"material_menu.MLO", "docs/menus.md", "quelm -b gmsh_coax.qsl menu",
     "material_menu_log_test.cpp", "./coax.I7", 4},
    {"multi_calc_menu.MLO", "docs/fields.md", "quelm -b pm_motor_sim.qsl model",
     "multi_calc_menu_test.cpp", "./pm_motor_sim.I7", 6},
    {"output_data.MLO", "docs/menus.md", "template_main_menu.MLO", "template_main_menu_test.cpp",
     "./tplmenus.I7", 4},
    {"pm_motor_dialog.MLO", "docs/menus.md", "quelm -b pm_motor_sim.qsl model",
     "pm_motor_dialog_test.cpp", "./pm_motor_sim.I7", 6},
    {"psid_psiq_dialog.MLO", "docs/menus.md", "quelm -b psd_psq_fast.qsl",
     "psid_psiq_dialog_test.cpp", "./psd_psq_fast.I7", 6},
    {"template_main_menu.MLO", "docs/menus.md", "", "template_main_menu_test.cpp", "", 0},
};

// The text with every run of blanks and line ends made one blank.
std::string one_line(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string word; in >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

// Each log that works on a model, replayed in a folder without it, ends at the line where it
// opens it with an error that names the model file, and with a non-zero status; those that make
// their model go on.
TEST(ShippedInputLogs, EachReplayedWithoutItsModelNamesTheFileItNeeds) {
  for (const ShippedLog& log : kLogs) {
    if (*log.file == '\0') continue;
    SCOPED_TRACE(log.name);
    ScratchDir dir;
    write_file(dir.file(log.name), read_file(kExamples + log.name));
    const RunResult played = run_quelm({"-b", log.name}, dir.path().string(), "");
    EXPECT_EQ(played.status, 1);
    EXPECT_NE(played.err.find("Error on line:  " + std::to_string(log.line) +
                              ": the log needs the file " + log.file),
              std::string::npos)
        << played.err;
    EXPECT_EQ(played.err.find("Abnormal Program Termination"), std::string::npos) << played.err;
  }
}

TEST(ShippedInputLogs, EachIsReplayedInBatchOnTheModelItsPageNames) {
  std::set<std::string> shipped, listed;
  for (const auto& entry : std::filesystem::directory_iterator(kExamples))
    if (entry.path().extension() == ".MLO") shipped.insert(entry.path().filename().string());
  for (const ShippedLog& log : kLogs) {
    SCOPED_TRACE(log.name);
    listed.insert(log.name);
    const std::string page = one_line(read_file(kSource + "/" + log.page));
    EXPECT_NE(page.find(std::string("quelm -b ") + log.name), std::string::npos)
        << log.page << " does not say how to run it";
    if (*log.model != '\0') {
      EXPECT_NE(page.find(log.model), std::string::npos) << log.page << " does not name its model";
    }
    const std::string test = read_file(kSource + "/tests/e2e/" + log.test);
    EXPECT_NE(test.find(std::string("kExamples + \"") + log.name + "\""), std::string::npos)
        << log.test << " does not read it";
    EXPECT_NE(test.find("\"-b\""), std::string::npos) << log.test << " does not replay in batch";
    if (*log.model != '\0') {
      // The script (or log) of the road, its last word with a dot.
      std::istringstream words(log.model);
      std::string script;
      for (std::string w; words >> w;)
        if (w.find('.') != std::string::npos) script = w;
      EXPECT_NE(test.find("\"" + script + "\""), std::string::npos)
          << log.test << " does not build its model by " << script;
    }
  }
  EXPECT_EQ(shipped, listed);
}

// examples/ldlq_dialog.MLO as it is shipped, beside ldlq_dialog.poc, on the model of
// `airgap_rotate.qsl 4`: the Ld-Lq identification of the motor calculation menu over 10 A peak in
// 2 steps and the angles 0, -45 and -90 degrees. The isotropic rotor gives Ld = Lq at every
// point with current (tests/e2e/ldlq_dialog_test.cpp compares the dialogue with the script road
// on a smaller grid).
TEST(ShippedInputLogs, TheLdLqDialogueGivesEqualInductancesOnTheIsotropicMachine) {
  ScratchDir dir;
  const ExampleRun made = run_example(dir, "airgap_rotate.qsl", {"4"});
  ASSERT_EQ(made.result.status, 0) << made.result.err << made.log;
  write_file(dir.file("ldlq_dialog.poc"), read_file(kExamples + "ldlq_dialog.poc"));
  write_file(dir.file("ldlq_dialog.MLO"), read_file(kExamples + "ldlq_dialog.MLO"));
  const RunResult played = run_quelm({"-b", "ldlq_dialog.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  for (const char* fault : {"Error on line", "LF-Error", "unexpected terminal input"})
    EXPECT_EQ((played.out + played.err).find(fault), std::string::npos) << fault << "\n" << played.err;
  const std::string bch = read_file(dir.file("airgap_rotate_001.BCH"));
  const std::size_t table = bch.find("Function: Ld-Lq-Identification RMS-values");
  ASSERT_NE(table, std::string::npos) << bch;
  std::istringstream section(bch.substr(table));
  int points = 0;
  for (std::string line; std::getline(section, line) && line.find("Curr Id") == std::string::npos;) {
    std::istringstream row(line);
    double current = 0.0, beta = 0.0, ld = 0.0, lq = 0.0;
    if (!(row >> current >> beta >> ld >> lq) || current <= 0.0) continue;
    ++points;
    EXPECT_GT(ld, 0.0) << line;
    EXPECT_NEAR(lq, ld, 0.01 * ld) << line;
  }
  EXPECT_EQ(points, 6) << bch.substr(table, 2000);
}

}  // namespace
}  // namespace input_logs_test
}  // namespace quelm::test
