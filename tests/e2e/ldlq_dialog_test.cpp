// The Ld-Lq identification of the motor calculation menu against run_models("ld_lq_fast") on
// the same saved model: the slotless two-pole machine of examples/airgap_rotate.qsl, meshed
// coarser by its argument 4 (the comparison needs the same mesh on both roads, not a fine
// one). The dialogue is examples/ldlq_dialog.MLO with the smallest grid (10 A peak in one
// step, beta 0 and -90 degrees) and the magnets' temperature coefficient of the script's
// default; a replayed
// dialogue runs 30 positions over the period of 360 degrees, and the script gets the same.
// Both roads start from the same current-shape file. Their result files agree line by line
// from the machine excitation to the calculation time: the no-load run, the phase angles it
// fixes, the Ld-Lq tables and the values per point (only the heading, the date and the time
// differ).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"
#include "support/test_support.h"

namespace quelm::test {
namespace ldlq_dialog_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";
constexpr const char* kBodyStart = "Machine excitation";
constexpr const char* kLdLq = "Function: Ld-Lq-Identification RMS-values";

// Replaces the one occurrence of `from` in `text`; false when it is not there.
bool replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

// The lines of a result file from the machine excitation to the calculation time (to the end
// where the run took less than a second and wrote no time), without the
// blocks of the template history that the machine data list: each road records its own
// macros there (the script its run_models calls, the menu its dialogue).
std::vector<std::string> body_lines(const std::string& bch) {
  std::vector<std::string> lines;
  const std::size_t from = bch.find(kBodyStart), to = time_block_at(bch);
  if (from == std::string::npos || to < from) return lines;
  std::istringstream in(bch.substr(from, to - from));
  bool history = false;
  for (std::string line; std::getline(in, line);) {
    if (line == " Simulation Data:" || line == " CAD-Parameter Data:") {
      history = true;
      if (!lines.empty()) lines.pop_back();  // the frame line of the block
      continue;
    }
    // The block ends where the next block or the winding section (a line of blanks) begins.
    if (history && (line.rfind("[*", 0) == 0 ||
                    (line.size() > 1 && line.find_first_not_of(' ') == std::string::npos)))
      history = false;
    if (!history) lines.push_back(line);
  }
  return lines;
}

const char* const kScriptRoad = R"(exit_on_error = true
load_model('airgap_rotate')
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 1  m.npols_gen = 2
m.speed = 1500        m.skew_angle = 0      m.nu_skew_steps = 0
m.current = 10        m.num_par_wdgs = 1    m.magn_temp = 20    m.fc_radius = 28.5
m.num_cur_steps = 1   m.nu_beta_steps = 2   m.beta_max = 0      m.beta_min = -90
m.nu_move_steps = 30  m.range_phi = 360     m.phi_start = 0     m.pm_eff_aktiv = 0
m.pocfilename = 'ldlq_dialog.poc'
assert(run_models('ld_lq_fast') >= 0, 'the identification failed')
save_model('close')
)";

TEST(LdLqDialog, TheDialogueWritesTheTablesOfTheScriptRoad) {
  // The model: airgap_rotate.qsl with node distances four times the example's.
  ScratchDir dialog_dir, script_dir;
  const ExampleRun made = run_example(dialog_dir, "airgap_rotate.qsl", {"4"});
  ASSERT_EQ(made.result.status, 0) << made.result.err << made.log;
  for (const char* name : {"airgap_rotate.I7", "airgap_rotate.A7", "airgap_rotate.PROT"})
    std::filesystem::copy_file(dialog_dir.file(name), script_dir.file(name));
  const std::string poc = read_file(kExamples + "ldlq_dialog.poc");
  write_file(dialog_dir.file("ldlq_dialog.poc"), poc);
  write_file(script_dir.file("ldlq_dialog.poc"), poc);

  std::string log = read_file(kExamples + "ldlq_dialog.MLO");
  ASSERT_TRUE(replace(log, "VAL_2   2.0000E+00", "VAL_2   1.0000E+00"));
  ASSERT_TRUE(replace(log, "VAL_5   3.0000E+00", "VAL_5   2.0000E+00"));
  ASSERT_TRUE(replace(log, "VAL_9   0.0000E+00", "VAL_9  -1.0000E-01"));
  write_file(dialog_dir.file("ldlq_small.MLO"), log);
  write_file(script_dir.file("ld_lq_fast.qsl"), kScriptRoad);

  // The two roads run side by side, each in its own folder.
  QuelmProcess dialog({"-b", "ldlq_small.MLO"}, dialog_dir.path().string());
  QuelmProcess script({"-b", "ld_lq_fast.qsl"}, script_dir.path().string());
  const RunResult played = dialog.finish(600.0), scripted = script.finish(600.0);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("Error on line"), std::string::npos);
  ASSERT_EQ(scripted.status, 0) << scripted.err
                                << read_file(script_dir.file("QUELM-QSL.log"));

  const std::string by_dialog = read_file(dialog_dir.file("airgap_rotate_001.BCH"));
  const std::string by_script = read_file(script_dir.file("airgap_rotate_001.BCH"));
  EXPECT_NE(by_dialog.find("*****    Ld-Lq-Identification   ***"), std::string::npos);
  EXPECT_NE(by_script.find("***** Fast LD-LQ-Identification ***"), std::string::npos);
  // Both roads describe the machine and its windings.
  for (const std::string* bch : {&by_dialog, &by_script})
    for (const char* block : {"General Machine Data:", "Windings input data:"})
      EXPECT_NE(bch->find(block), std::string::npos) << block;
  const std::vector<std::string> d = body_lines(by_dialog), s = body_lines(by_script);
  ASSERT_GT(d.size(), 100u) << by_dialog;
  EXPECT_EQ(d.size(), s.size());
  int differing = 0;
  for (std::size_t k = 0; k < d.size() && k < s.size() && differing < 10; ++k) {
    if (d[k] == s[k]) continue;
    ++differing;
    ADD_FAILURE() << "line " << k << " after \"" << kBodyStart << "\":\n dialogue: " << d[k]
                  << "\n script:   " << s[k];
  }

  // The table holds the zero current and the one step at both angles; the isotropic rotor
  // gives Ld = Lq.
  const std::size_t table = by_dialog.find(kLdLq);
  ASSERT_NE(table, std::string::npos);
  std::istringstream section(by_dialog.substr(table));
  std::vector<std::string> rows;
  for (std::string line; std::getline(section, line) && line.find("Curr Id") == std::string::npos;)
    rows.push_back(line);
  int points = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    std::istringstream row(rows[k]);
    double current = 0.0, beta = 0.0, ld = 0.0, lq = 0.0;
    if (!(row >> current >> beta >> ld >> lq)) continue;  // tab-separated numbers
    ++points;
    EXPECT_GT(ld, 0.0) << rows[k];
    EXPECT_NEAR(lq, ld, 0.01 * ld) << rows[k];
  }
  EXPECT_EQ(points, 4);
}

}  // namespace
}  // namespace ldlq_dialog_test
}  // namespace quelm::test
