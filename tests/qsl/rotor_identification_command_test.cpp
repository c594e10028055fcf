// The script command rotor_identification through the binary: the fields of rid_ledro read
// in order, and the values refused before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace quelm::test {
namespace {

// rid_ledro with every field; `change` is appended inside the table and overrides.
std::string rid_table(const std::string& change) {
  // The table is a global of the script, where the command looks for it. Since the change follows
  // the last value directly, it has to start with a comma: ", r_airgap = 0" gives "speed = 1500,
  // r_airgap = 0}".
  return "rid_ledro = {n_kettenleiter = 4, n_freq = 10, type_scaling = 1, n3 = 24,\n"
         "  freq_start = 0.1, freq_end = 100, rhoSteps = 1, n_polePairs = 2, n_slots = 36,\n"
         "  key_field_wdg = 0, n_turnsPerCoil = 10, n_parWdg = 1, current = 100,\n"
         "  beta_I_Up = 0, r_airgap = 348, Lsigma_endCoil = 0, length_armature = 500,\n"
         "  speed = 1500" +
         change + "}\n";
}

struct RidRun {
  RunResult result;
  std::string log;
};

// Runs the script as a batch job inside the scratch folder, after a line that creates the model m.
// The caller owns the folder and can look for result files afterwards.
RidRun run_job(ScratchDir& dir, const std::string& script) {
  write_file(dir.file("job.qsl"), "new_model_force('m', 'rotor identification')\n" + script);
  RidRun run;
  run.result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  std::error_code ec;
  // The log stays empty when the program wrote none; the error code overload keeps the test for
  // the file from throwing.
  if (std::filesystem::exists(dir.file("QUELM-QSL.log"), ec))
    run.log = read_file(dir.file("QUELM-QSL.log"));
  return run;
}

TEST(RotorIdentificationCommand, AnUndefinedSpeedStopsBeforeAnythingRuns) {
  ScratchDir dir;
  std::string table = rid_table("");
  // Cuts the field together with the comma before it, so the table remains valid Lua. The text
  // must match rid_table to the blank: if it were not found, replace would throw
  // std::out_of_range.
  table.replace(table.find(",\n  speed = 1500"), std::string(",\n  speed = 1500").size(), "");
  const RidRun run = run_job(dir, table + "rotor_identification()\nprint('never')\n");
  EXPECT_NE(run.result.status, 0);
  EXPECT_NE(run.log.find("Parameter \"rid_ledro.speed\" undefined"), std::string::npos)
      << run.log;
  // The print after the command is not reached, so the error ends the whole script and not just
  // the command.
  EXPECT_EQ(run.log.find("never"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.PFR2")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.REL")));
}

TEST(RotorIdentificationCommand, ValuesThatCannotRunAreRefusedNamingTheField) {
  // The values sit at the edge of what is refused: 101 is one above the limit, and freq_end = 0.1
  // equals freq_start, so equal frequencies are refused too. The empty change leaves a complete
  // table, which passes the field checks and fails only for want of a rotor.
  const struct {
    const char* change;
    const char* reason;
  } cases[] = {
      {", n_kettenleiter = 101", "rid_ledro.n_kettenleiter above 100"},
      {", freq_end = 0.1", "rid_ledro.freq_end not above rid_ledro.freq_start"},
      {", freq_start = -1", "rid_ledro.freq_start below 0"},
      {", r_airgap = 0", "rid_ledro.r_airgap not given"},
      // No salient-pole rotor built in this run: no poles, no conductor points.
      {"", "no salient-pole rotor model built in this run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // A new folder for each case, so that the log and the files looked for belong to this run
    // alone.
    ScratchDir dir;
    const RidRun run = run_job(dir, rid_table(c.change) + "rotor_identification()\n");
    EXPECT_NE(run.result.status, 0);
    EXPECT_NE(run.log.find(std::string("ERROR: rotor_identification(), ") + c.reason),
              std::string::npos)
        << run.log;
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.PFR2")));
  }
}

}  // namespace
}  // namespace quelm::test
