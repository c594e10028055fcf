// examples/flux_switching.qsl under `quelm -b`, with 10 positions over the electrical period on
// a coarse mesh: the 12/10 flux-switching machine of the templates STATOR_flswi and ROTOR_SR,
// half the machine with periodic sides, its no-load run (cogg_calc) and its run under load
// (torq_calc).
// A flux-switching coil sees a bipolar, nearly sinusoidal flux linkage of the rotor pole
// period, the phases lie 120 degrees apart, the flux per turn is a fair part of the magnets'
// flux, and the torque of currents in phase with the back-EMF is 1.5 p psi1 I.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"
#include "support/worker_count.h"

namespace quelm::test {
namespace flux_switching_example_test {
namespace {

// The difference of two angles in degrees, brought into (-180, 180].
double angle_between(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

// The example as shipped over ten positions on the coarse mesh of the relative node distance 1,
// on one worker: the run the page shows (any number of workers gives the same). Made once for
// the suite, whose tests run in one shard: two of them read it.
struct ShippedRun {
  ScratchDir dir;
  ExampleRun run;
};

const ShippedRun& shipped_run() {
  static const std::unique_ptr<ShippedRun> made = [] {
    auto r = std::make_unique<ShippedRun>();
    const SerialRun serial;
    r->run = run_example(r->dir, "flux_switching.qsl", {"10", "1"});
    return r;
  }();
  return *made;
}

TEST(FluxSwitchingExample, BipolarFluxOfTheRotorPolePeriodAndTheTorqueOfIt) {
  const ScratchDir& dir = shipped_run().dir;
  const ExampleRun& run = shipped_run().run;
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "flux_switching.qsl 10 1");
  for (const char* name :
       {"flux_switching.I7", "fs.poc", "flux_switching_001.BCH", "flux_switching_002.BCH"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;

  // The flux linkage of phase A over the 36 degrees of a rotor pole pitch: its mean vanishes
  // (the flux through the coil reverses), and the fundamental of that period carries it.
  const double psi1 = printed(run.log, "flux linkage phase A, fundamental (peak)");
  ASSERT_GT(psi1, 0.0) << run.log;
  EXPECT_LT(std::fabs(printed(run.log, "flux linkage phase A, mean")), 0.01 * psi1) << run.log;
  const std::string harmonic = printed_line(run.log, "    largest harmonic of it");
  ASSERT_FALSE(harmonic.empty()) << run.log;
  EXPECT_LT(std::stod(harmonic.substr(harmonic.find(')') + 1)), 0.05 * psi1) << run.log;

  // Per turn (4 coils of 40 turns a phase) a fair part of what a magnet drives through its
  // side: Br x its radial height x the stack, 1.2 T x 25 mm x 100 mm.
  const double per_turn = psi1 / 160.0, magnet = 1.2 * 0.025 * 0.1;
  EXPECT_GT(per_turn, 0.1 * magnet) << run.log;
  EXPECT_LT(per_turn, 0.6 * magnet) << run.log;

  // The three back-EMFs 120 degrees apart.
  const std::string angles = printed_line(run.log, "    phase angles of A, B, C");
  std::istringstream in(angles.substr(angles.find("C") + 1));
  double a = 0.0, b = 0.0, c = 0.0;
  ASSERT_TRUE(in >> a >> b >> c) << run.log;
  EXPECT_NEAR(std::fabs(angle_between(a, b)), 120.0, 0.5) << run.log;
  EXPECT_NEAR(std::fabs(angle_between(b, c)), 120.0, 0.5) << run.log;
  EXPECT_NEAR(angle_between(a, b), angle_between(b, c), 0.5) << run.log;

  // Currents in phase with the back-EMF: the torque of the fundamental, 1.5 p psi1 I, within
  // the little reluctance torque and the saturation of the machine.
  const double torque = printed(run.log, "    mean torque");
  const double fundamental = 1.5 * 10 * psi1 * 10.0;
  EXPECT_NEAR(printed(run.log, "1.5 p psi1 I"), fundamental, 1e-3 * fundamental) << run.log;
  EXPECT_NEAR(torque, fundamental, 0.08 * fundamental) << run.log;
}

// The example with its run under load left out (the no-load tables stand in for its torque);
// it reads the curve file beside it.
std::string no_load_only() {
  std::string text = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/flux_switching.qsl");
  auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace("local torque = run('torq_calc')", "local torque = cogging");
  return text;
}
// The no-load run over `positions` at the relative node distance `mesh`.
ExampleRun run_no_load(ScratchDir& dir, const std::string& positions, const std::string& mesh) {
  write_file(dir.file("M330.MC"), read_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"));
  return run_script(dir, "flux_switching.qsl", no_load_only(), {positions, mesh});
}

// The no-load run of the example over ten positions (each from the permeabilities it finds)
// gives the same tables to the last digit on one and on four workers: each position starts from
// the one before, the first of each chain of five from the permeabilities of the run's start,
// whoever solves it (the shipped example gave a cogging torque of 1.41 N m serial and 1.74 N m
// on four workers when each worker's block of positions, planned by the worker count, started
// afresh). On one worker the example's own run (its run under load writes the second result
// file only), on four the no-load run alone.
TEST(FluxSwitchingExample, TheNoLoadTablesAreTheSameOnOneAndOnFourWorkers) {
  struct NoLoad {
    std::vector<std::vector<double>> flux, torque;
  } runs[2];
  for (int k = 0; k < 2; ++k) {
    std::string bch;
    if (k == 0) {
      const ExampleRun& run = shipped_run().run;
      ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
      bch = read_file(shipped_run().dir.file("flux_switching_001.BCH"));
    } else {
      const WorkerCount count(4);
      ScratchDir dir;
      const ExampleRun run = run_no_load(dir, "10", "1");
      ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
      bch = read_file(dir.file("flux_switching_001.BCH"));
    }
    // Position, angle, flux linkage, ...; position, angle, current, forces, ..., torque.
    runs[k].flux = section_rows(bch, "Flux-Area k : Winding  \tKey:\t     1", 7);
    runs[k].torque = section_rows(bch, "F-Path\t   Angle", 7);
    ASSERT_EQ(runs[k].flux.size(), 10u) << bch;
    ASSERT_EQ(runs[k].torque.size(), 10u) << bch;
  }
  double peak = 0.0;
  for (const auto& row : runs[0].flux) peak = std::max(peak, std::fabs(row[2]));
  ASSERT_GT(peak, 0.05);
  EXPECT_TRUE(runs[1].flux == runs[0].flux);
  EXPECT_TRUE(runs[1].torque == runs[0].torque);
}

// More than 25 positions asked for: the run takes ten positions for each period of the
// slot-pole pattern it sees (360 / lcm(12, 20) = 6 degrees), 61 over the period for 31 asked;
// the example reads the positions it made from the tables (it stopped with "no tables of the
// run" when it took the count it asked for). The no-load run alone, on a coarse mesh.
TEST(FluxSwitchingExample, MorePositionsThanAskedForAreTheOnesItPrints) {
  ScratchDir dir;
  const ExampleRun run = run_no_load(dir, "31", "3");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_NE(run.log.find("10 rotor poles, 61 positions over 36 degrees\n"), std::string::npos)
      << run.log;
  const std::string bch = read_file(dir.file("flux_switching_001.BCH"));
  const std::vector<std::vector<double>> flux =
      section_rows(bch, "Flux-Area k : Winding  \tKey:\t     1", 7);
  ASSERT_EQ(flux.size(), 61u) << bch;
  EXPECT_NEAR(flux[60][1] - flux[0][1], 36.0, 1e-3) << bch;
  // One period of the flux linkage: its mean vanishes beside its fundamental.
  const double psi1 = printed(run.log, "flux linkage phase A, fundamental (peak)");
  ASSERT_GT(psi1, 0.05) << run.log;
  EXPECT_LT(std::fabs(printed(run.log, "flux linkage phase A, mean")), 0.01 * psi1) << run.log;
}

}  // namespace
}  // namespace flux_switching_example_test
}  // namespace quelm::test
