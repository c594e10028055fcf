// examples/evaluation.MLO played back on the C-core of examples/c_core.qsl made with linear
// steel (mu_r 1000): the model opened from the file box, FIELD with one solution kept by SAVE,
// then ANALYS: the energy of the whole model, the flux and inductance of the coil, the area of
// the gap and the flux density in it, each written to the journal with a comment. In a linear
// field the energy is half the coil's flux linkage times its current, so psi = 2 W / I and
// L = 2 W / I^2; the gap is 20 mm x 2 mm; the flux density at the gap point is that of
// `induc_xy` on the saved solution.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace evaluation_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The numbers of the first line after `marker` (and the lines between) that holds any.
std::vector<double> numbers_after(const std::string& text, const std::string& marker,
                                  int skip_lines) {
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  for (int i = 0; i <= skip_lines; ++i) at = text.find('\n', at) + 1;
  std::string line = text.substr(at, text.find('\n', at) - at);
  for (char& c : line)
    if (c == '\t') c = ' ';
  std::istringstream in(line);
  std::vector<double> v;
  std::string word;
  while (in >> word) {
    try {
      std::size_t used = 0;
      const double d = std::stod(word, &used);
      if (used == word.size()) v.push_back(d);
    } catch (const std::exception&) {
    }
  }
  return v;
}

TEST(EvaluationLog, TheEvaluationMenuOnALinearCCore) {
  ScratchDir dir;
  std::string make = read_file(kExamples + "c_core.qsl");
  const std::string nonlinear = "def_mat_fm_nlin(10, 50, 4, curve, 100)";
  ASSERT_NE(make.find(nonlinear), std::string::npos);
  make.replace(make.find(nonlinear), nonlinear.size(), "def_mat_fm(10, 50, \"blue\", 1000, 100)");
  make.erase(make.find("local passes"), make.find("save_model('close')") - make.find("local passes"));
  const ExampleRun made = run_script(dir, "make.qsl", make);
  ASSERT_EQ(made.result.status, 0) << made.result.err;

  write_file(dir.file("evaluation.MLO"), read_file(kExamples + "evaluation.MLO"));
  const RunResult played = run_quelm({"evaluation.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("Error on line"), std::string::npos) << played.out;
  EXPECT_EQ(played.err.find("not available"), std::string::npos) << played.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("c_core.LTP"))) << "EXIT deletes the list file";
  const std::string journal = read_file(dir.file("c_core_01.LIS"));
  ASSERT_FALSE(journal.empty());
  for (const char* comment : {"energy of the c-core", "flux of the coil", "area of the gap",
                              "induction in the gap"})
    EXPECT_NE(journal.find(comment), std::string::npos) << comment << "\n" << journal;

  const std::vector<double> energy = numbers_after(journal, "Magn. Energy [J/mm]:", -1);
  ASSERT_FALSE(energy.empty()) << journal;
  const double w = energy.back();  // J/mm
  const std::vector<double> flux = numbers_after(journal, "[Vs/mm]", 1);
  ASSERT_GE(flux.size(), 4u) << journal;
  const double inductance = flux[0], psi = flux[1], current = flux[2];
  EXPECT_DOUBLE_EQ(current, 12.0);
  EXPECT_NEAR(psi, 2.0 * w / current, 0.005 * psi);
  EXPECT_NEAR(inductance, 2.0 * w / (current * current), 0.005 * inductance);
  const std::vector<double> area = numbers_after(journal, "Const.*Area", 0);
  ASSERT_EQ(area.size(), 2u) << journal;
  EXPECT_NEAR(area[1], 40.0, 1e-3);
  const std::vector<double> b = numbers_after(journal, "Btotal", 0);
  ASSERT_EQ(b.size(), 6u) << journal;

  const ExampleRun check = run_script(dir, "check.qsl",
                                      "exit_on_error = true\n"
                                      "load_model('c_core')\n"
                                      "global_unit('mm')\n"
                                      "printf('B in the gap %.6e', induc_xy(90, 50))\n");
  ASSERT_EQ(check.result.status, 0) << check.result.err;
  const double b_script = printed(check.log, "B in the gap");
  ASSERT_GT(b_script, 0.1) << check.log;
  EXPECT_NEAR(b[4], b_script, 0.002 * b_script);
}

// The items of the main menu on the same model: GEOMET, NODCHN, SUPEL, SUBREG, BRANCH and FIELD
// (left by QUIT) and ANALYS (left by RETURN) open their menus; none says it is not available.
TEST(EvaluationLog, TheMainMenuReachesTheFieldAndEvaluationStages) {
  ScratchDir dir;
  std::string make = read_file(kExamples + "c_core.qsl");
  make.erase(make.find("local passes"), make.find("save_model('close')") - make.find("local passes"));
  write_file(dir.file("M330.MC"), read_file(kExamples + "M330.MC"));
  const ExampleRun made = run_script(dir, "make.qsl", make);
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  std::string log =
      "MFMENU  1 22  1 80\n"
      "  MENUE:  1 <RETURN> \n"
      "  MENUE:  3 <RETURN> \n"
      "MFSELSTR  8 20  2 47\n"
      "  . MENUE:  2 <RETURN> \n";
  log += "  MENUE:  3 <RETURN> \n  MENUE: 17 <RETURN> \n";   // GEOMET, left by QUIT
  log += "  MENUE:  4 <RETURN> \n  MENUE: 15 <RETURN> \n";   // NODCHN, left by QUIT
  log += "  MENUE:  5 <RETURN> \n  MENUE: 11 <RETURN> \n";   // SUPEL, left by QUIT
  log += "  MENUE:  8 <RETURN> \n  MENUE: 11 <RETURN> \n";   // SUBREG, left by QUIT
  log += "  MENUE: 11 <RETURN> \n  MENUE: 13 <RETURN> \n";   // BRANCH, left by QUIT
  log += "  MENUE: 14 <RETURN> \n  MENUE:  7 <RETURN> \n";
  log += "  MENUE: 15 <RETURN> \n  MENUE: 13 <RETURN> \n";
  log += "  MENUE: 17 <RETURN> \nMFYESNO 21 22  1 80\n  . YNCANC        1 <RETURN>    1\n";
  write_file(dir.file("stages.MLO"), log);
  const RunResult played = run_quelm({"-b", "stages.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err << log;
  const std::string said = played.out + played.err;
  EXPECT_EQ(said.find("Error on line"), std::string::npos) << said;
  EXPECT_EQ(said.find("is not available"), std::string::npos) << said;
  EXPECT_NE(read_file(dir.file("c_core.PROT")).find("Mesh quality [%]= (Element Ri/Ra < 0.15)"),
            std::string::npos)
      << "the field stage wrote the mesh quality to the protocol";
}

}  // namespace
}  // namespace evaluation_log_test
}  // namespace quelm::test
