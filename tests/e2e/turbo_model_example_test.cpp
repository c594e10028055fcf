// examples/turbo_model.qsl under `quelm -b`: the two-pole turbogenerator built from its key
// file by `turbo_model`, saved with its key list, and the fundamental of its no-load air-gap
// field against the air-gap formula; a build that fails stops the script and saves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace turbo_model_example_test {
namespace {

TEST(TurboModelExample, TheModelIsBuiltSavedAndItsAirGapFieldIsThatOfTheFormula) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "turbo_model.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "turbo_model.qsl");
  EXPECT_NE(run.log.find("Model built: turbo_model"), std::string::npos) << run.log;
  // mu0 F1 / (kC r ln(DIS/DR)): F1 = 4/pi 16 * 100 A * 5.3909, kC = 1.0545, r = 0.56875 m.
  const double b1 = printed(run.log, "B1 of the no-load field:");
  EXPECT_NEAR(b1 / 0.26445, 1.0, 0.02) << run.log;
  for (const char* f : {"tg2p.I7", "tg2p.TU7"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(f))) << f;
}

TEST(TurboModelExample, AFailedBuildIsAScriptErrorAndSavesNothing) {
  ScratchDir dir;
  const std::string text =
      "new_model_force('bad', 'no curves')\n"
      "DAT_FILE = '" + std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P'\n"
      "turbo_dat()\n"
      "STATOR_MC = 'no_such_curve'\n"
      "ROTOR_MC = 'no_such_curve.mc'\n"
      "turbo_model()\n";
  const ExampleRun run = run_script(dir, "bad.qsl", text);
  EXPECT_NE(run.result.status, 0);
  EXPECT_NE(run.log.find("Materialeingabe fehlerhaft, Modell geloescht !"), std::string::npos) << run.log;
  EXPECT_FALSE(std::filesystem::exists(dir.file("bad.TU7")));
}

}  // namespace
}  // namespace turbo_model_example_test
}  // namespace quelm::test
