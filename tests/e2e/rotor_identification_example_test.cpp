// The rotor identification on the salient-pole example's model with copper damper bars: the
// Ld/Lq step's protocol, the result text with the main field's ladder networks of both axes,
// each within the tolerance its fit reached, the progress file at its end and no scratch file
// left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

TEST(RotorIdentificationExample, TheSalientPoleModelGetsItsResultTextAndLeavesNoScratchFiles) {
  ScratchDir dir;
  const std::string examples = std::string(QUELM_SOURCE_DIR) + "/examples/";
  fs::copy_file(examples + "M330.MC", dir.file("M330.MC"));
  const std::string script = read_file(examples + "salient_pole.qsl") +
                             // The damper windings (keys from 5 on) get copper bars.
                             "get_wdg_keys('wk')\n"
                             "for i = 1, #wk do\n"
                             "  if wk[i] >= 5 then def_wdg_material(wk[i], 56e6, 1, 100, 100) end\n"
                             "end\n"
                             "rid_ledro = {n_kettenleiter = 3, n_freq = 5, type_scaling = 1,\n"
                             "  n3 = N3, freq_start = 0.1, freq_end = 100, rhoSteps = 1,\n"
                             "  n_polePairs = P, n_slots = N1, key_field_wdg = 4,\n"
                             "  n_turnsPerCoil = 10, n_parWdg = 1, current = 100, beta_I_Up = 0,\n"
                             "  r_airgap = 348, Lsigma_endCoil = 0, length_armature = 500,\n"
                             "  speed = 1500}\n"
                             "rotor_identification()\n"
                             "printf('speed after %g', 1500)\n";
  const ExampleRun run = run_script(dir, "salient_pole.qsl", script);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_NE(run.log.find("speed after 1500"), std::string::npos) << run.log;
  const std::string rel = read_file(dir.file("salient_pole.REL"));
  EXPECT_EQ(rel.rfind("***** Identifikation der fiktiven Rotorelemente *****\n", 0), 0u) << rel;
  const auto d = rel.find("\nD-Achse\n"), q = rel.find("\nQ-Achse\n");
  EXPECT_NE(rel.find("\nHauptfeld:\n"), std::string::npos) << rel;
  EXPECT_NE(rel.find("Verkettungsfluss des Permanentmagneten = "), std::string::npos) << rel;
  ASSERT_NE(d, std::string::npos) << rel;
  ASSERT_NE(q, std::string::npos) << rel;
  EXPECT_LT(d, q);
  // A ladder table under each axis: its heading, rows of a branch number and R, L (both
  // positive), and the largest error of the fit, below the last tolerance tried (0.995) and,
  // for this smooth response, below 5 %.
  const std::regex row(R"(\n {5}(\d) +(\d\.\d{4}E[+-]\d\d) +(\d\.\d{4}E[+-]\d\d)\n)");
  const std::regex error(R"(max\. Fehler = +(\d+\.\d{3})%)");
  for (const auto& [from, to] : {std::pair{d, q}, std::pair{q, rel.find("Calculation time")}}) {
    const std::string block = rel.substr(from, to - from);
    SCOPED_TRACE(block);
    EXPECT_TRUE(std::regex_search(block, row));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(block, m, error));
    EXPECT_LT(std::atof(m[1].str().c_str()), 5.0);
  }
  EXPECT_NE(rel.find("Calculation time [sec]:"), std::string::npos) << rel;
  const std::string pfr2 = read_file(dir.file("salient_pole.PFR2"));
  EXPECT_NE(pfr2.find("***** LD-LQ-Bestimmung *****"), std::string::npos) << pfr2;
  EXPECT_NE(pfr2.find("***** Mitte *****"), std::string::npos) << pfr2;
  // The progress file's two lines; no response or simulation file left.
  EXPECT_EQ(read_file(dir.file("salient_pole_Prog_01.txt")).rfind(" 100\n", 0), 0u);
  for (const char* name : {"salient_pole.RID", "salient_pole.RIQ", "salient_pole.VLT"})
    EXPECT_FALSE(fs::exists(dir.file(name))) << name;
}

}  // namespace
}  // namespace quelm::test
