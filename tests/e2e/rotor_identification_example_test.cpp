// The rotor identification on the salient-pole example's model: the Ld/Lq step's protocol,
// the result text with the main field's blocks of both axes, the progress file at its end and
// no scratch file left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

TEST(RotorIdentificationExample, TheSalientPoleModelGetsItsResultTextAndLeavesNoScratchFiles) {
  ScratchDir dir;
  const std::string examples = std::string(QUELM_SOURCE_DIR) + "/examples/";
  fs::copy_file(examples + "M330.MC", dir.file("M330.MC"));
  const std::string script = read_file(examples + "salient_pole.qsl") +
                             "rid_ledro = {n_kettenleiter = 3, n_freq = 6, type_scaling = 1,\n"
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
