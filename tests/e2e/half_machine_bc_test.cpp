// examples/half_machine.qsl builds the upper half of a two-pole magnet machine without
// conditions on its radial sides; examples/half_machine_bc.MLO, played from the main menu,
// opens it, gives the two sides "V-Pot neg. period" in the menu BCOND and saves it; solved, the
// half has the gap induction, torque and flux linkage of the full machine of machine.qsl. The
// rotor range of machine.qsl turned by TRANSF ROTATE is the machine at the new angle. The
// solve of the example refuses the half whose sides the log has not set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace half_machine_bc_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

TEST(HalfMachineBc, TheHalfWithAntiperiodicSidesIsTheFullMachine) {
  ScratchDir full_dir;
  const ExampleRun full = run_example(full_dir, "machine.qsl");
  ASSERT_EQ(full.result.status, 0) << full.result.err;

  ScratchDir dir;
  const ExampleRun built = run_example(dir, "half_machine.qsl");
  ASSERT_EQ(built.result.status, 0) << built.result.err;
  // The step of the input log left out: the half without side conditions is refused.
  const ExampleRun open = run_example(dir, "half_machine.qsl", {"solve"});
  EXPECT_NE(open.result.status, 0) << open.log;
  EXPECT_NE(open.log.find("has no condition on its radial side at 0 degrees: play "
                          "half_machine_bc.MLO on it first"),
            std::string::npos)
      << open.log;
  EXPECT_TRUE(std::isnan(printed(open.log, "Torque on the circle r=27.0"))) << open.log;
  write_file(dir.file("half_machine_bc.MLO"), read_file(kExamples + "half_machine_bc.MLO"));
  const RunResult played = run_quelm({"-b", "half_machine_bc.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ((played.out + played.err).find("Error on line"), std::string::npos) << played.err;
  const ExampleRun half = run_example(dir, "half_machine.qsl", {"solve"});
  ASSERT_EQ(half.result.status, 0) << half.result.err;

  for (const char* label : {"Gap flux density (radial)", "Torque on the circle r=27.0",
                            "Torque on the circle r=28.5", "Flux linkage phase A"}) {
    const double want = printed(full.log, label), got = printed(half.log, label);
    ASSERT_TRUE(std::isfinite(want) && std::isfinite(got)) << label;
    EXPECT_NEAR(got, want, 0.01 * std::fabs(want)) << label;
  }
}


// machine.qsl with two radial chains across the air gap where the magnets meet; the input log
// opens it, turns its rotor range (a circle through the gap) by 60 degrees with TRANSF ROTATE
// (both questions of the cut search answered Yes) and saves it. Solved, the turned model has
// the torque and flux linkages of machine.qsl built at 150 degrees.
constexpr const char* kRotorTurnLog =
    "MFMENU  1 22  1 80\n"
    "  MENUE:  1 <RETURN> \n"
    "  MENUE:  5 <RETURN> \n"
    "  INPDIR ./                                       <RETURN>    0\n"
    "  OUTDIR ./                                       <RETURN>    0\n"
    "  FILNAM machine                                                                                                                                                                                                                                                         <RETURN>    0\n"
    "  MENUE: 10 <RETURN> \n"
    "  MENUE:  3 <RETURN> \n"
    "  ACTION        1 <RETURN>    0\n"
    "  ROTANG  6.0000E+01 <RETURN>    0\n"
    "%%GLOCAT: 0.027082 0.004775 -1\n"
    "%%GLOCAT: -0.004775 0.027082 -1\n"
    "%%GLOCAT: -0.027082 -0.004775 -1\n"
    "%%GLOCAT: 0.004775 -0.027082 -1\n"
    "%%GLOCAT: 0.000000 0.000000 46\n"
    "MFYESNO 21 22  1 80\n"
    "  . YN            2 <RETURN>    1\n"
    "MFYESNO 21 22  1 80\n"
    "  . YN            2 <RETURN>    1\n"
    "  MENUE: 10 <RETURN> \n"
    "  MENUE: 17 <RETURN> \n"
    "MFYESNO 21 22  1 80\n"
    "  . YNCANC        2 <RETURN>    1\n";

constexpr const char* kSolveTurned = R"(exit_on_error = true
verbosity = 1
load_model('machine')
local passes = calc_field_single({maxit = 300, maxcop = 0.05, permode = "reset"})
local function torque(r)
  local sum = 0
  for k = 0, 2 do
    local x1, y1 = pd2c(r, 120 * k)
    local x2, y2 = pd2c(r, 120 * (k + 1))
    local _, _, t = force_torque(x1, y1, x2, y2)
    sum = sum + t
  end
  return sum
end
for i, name in ipairs({"A", "B", "C"}) do
  printf("Flux linkage phase %s          %.6e Vs", name, flux_winding_wk(i) * 100)
end
printf("Torque on the circle r=27.0   %.5f Nm", torque(27))
printf("Torque on the circle r=28.5   %.5f Nm", torque(28.5))
save_model('close')
)";

TEST(TransfRotate, TheTurnedRotorRangeIsTheMachineAtTheNewAngle) {
  ScratchDir ref_dir;
  const ExampleRun ref = run_example(ref_dir, "machine.qsl", {"150"});
  ASSERT_EQ(ref.result.status, 0) << ref.result.err;

  ScratchDir dir;
  write_file(dir.file("M330.MC"), read_file(kExamples + "M330.MC"));
  std::string script = read_file(kExamples + "machine.qsl");
  const std::string split = "radial(r_rotor, r_magnet, split2)\n";
  const std::size_t at = script.find(split);
  ASSERT_NE(at, std::string::npos);
  script.insert(at + split.size(),
                "radial(r_magnet, r_gap, split1)\nradial(r_magnet, r_gap, split2)\n");
  const ExampleRun built = run_script(dir, "machine_cut.qsl", script);
  ASSERT_EQ(built.result.status, 0) << built.result.err;
  write_file(dir.file("rotor_turn.MLO"), kRotorTurnLog);
  const RunResult played = run_quelm({"rotor_turn.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err.find("Error on line"), std::string::npos) << played.err;
  const ExampleRun turned = run_script(dir, "solve_turned.qsl", kSolveTurned);
  ASSERT_EQ(turned.result.status, 0) << turned.result.err;

  for (const char* label : {"Torque on the circle r=27.0", "Torque on the circle r=28.5",
                            "Flux linkage phase A", "Flux linkage phase B", "Flux linkage phase C"}) {
    const double want = printed(ref.log, label), got = printed(turned.log, label);
    ASSERT_TRUE(std::isfinite(want) && std::isfinite(got)) << label;
    EXPECT_NEAR(got, want, 0.02 * std::fabs(want)) << label;
  }
}

}  // namespace
}  // namespace half_machine_bc_test
}  // namespace quelm::test
