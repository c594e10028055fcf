// The example scripts run through the program in batch mode, their printed results checked
// against the physics of the devices they build.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "airgap_machine_runs.h"
#include "example_runs.h"

namespace quelm::test {
namespace {

constexpr double kMu0 = 4e-7 * M_PI;

// H(B) of the M330-50A steel of examples/M330.MC (the points of its curve, A/m over T),
// interpolated linearly.
double steel_h(double b) {
  static constexpr std::array<std::pair<double, double>, 20> kCurve = {{
      {0.0, 0.0},     {0.10, 40.0},   {0.25, 60.0},   {0.45, 80.0},    {0.65, 100.0},
      {0.85, 130.0},  {1.00, 170.0},  {1.10, 220.0},  {1.20, 300.0},   {1.28, 400.0},
      {1.35, 550.0},  {1.42, 800.0},  {1.48, 1200.0}, {1.55, 2000.0},  {1.62, 3500.0},
      {1.69, 6000.0}, {1.76, 10000.0}, {1.86, 20000.0}, {1.99, 50000.0}, {2.10, 100000.0},
  }};
  for (std::size_t i = 1; i < kCurve.size(); ++i) {
    if (b <= kCurve[i].first) {
      const auto [b0, h0] = kCurve[i - 1];
      const auto [b1, h1] = kCurve[i];
      return h0 + (b - b0) / (b1 - b0) * (h1 - h0);
    }
  }
  return kCurve.back().second;
}

// The gap flux density of the magnetic circuit B g / mu0 + H(B) l_fe = N I, by bisection.
double circuit_estimate(double ampere_turns, double gap, double iron_path) {
  double lo = 0.0, hi = 2.1;
  for (int i = 0; i < 60; ++i) {
    const double b = 0.5 * (lo + hi);
    (b * gap / kMu0 + steel_h(b) * iron_path > ampere_turns ? hi : lo) = b;
  }
  return 0.5 * (lo + hi);
}

TEST(CCoreExample, GapFluxDensityMatchesTheMagneticCircuitAndTheCoilLinksTurnsTimesItsFlux) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "c_core.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;

  const double passes = printed(run.log, "Nonlinear passes");
  EXPECT_GT(passes, 1.0) << run.log;  // the steel curve makes the solution iterate
  EXPECT_LT(passes, 300.0) << run.log;

  // 100 turns x 12 A across a 2 mm gap, 318 mm of mean path through the steel.
  const double b_gap = printed(run.log, "Gap flux density");
  const double estimate = circuit_estimate(1200.0, 0.002, 0.318);
  EXPECT_NEAR(b_gap, estimate, 0.03 * estimate) << run.log;
  EXPECT_LT(b_gap, printed(run.log, "Linear estimate mu0 N I / g"));

  const double psi = printed(run.log, "Coil flux linkage per metre");
  const double turns_flux = printed(run.log, "Turns x leg flux per metre");
  EXPECT_GT(std::fabs(turns_flux), 0.0) << run.log;
  EXPECT_NEAR(std::fabs(psi), std::fabs(turns_flux), 0.02 * std::fabs(turns_flux)) << run.log;
}

// The same core read from its drawing by "dxfscript" meets the same magnetic circuit.
TEST(DxfImportExample, TheDrawnCoreGivesTheGapFieldOfTheCircuit) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "dxf_import.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "dxf_import.qsl");
  // The closed loops of the drawing: the core, its gap, two coil sides, the window and the air.
  EXPECT_EQ(printed(run.log, "Regions meshed"), 6.0) << run.log;
  EXPECT_GT(printed(run.log, "Nodes of the imported chains"), 100.0) << run.log;
  const double b_gap = printed(run.log, "Gap flux density");
  const double estimate = circuit_estimate(1200.0, 0.002, 0.318);
  EXPECT_NEAR(b_gap, estimate, 0.03 * estimate) << run.log;
  const double linear = kMu0 * 1200.0 / 0.002;  // 0.754 T
  EXPECT_NEAR(printed(run.log, "Linear estimate mu0 N I / g"), linear, 1e-3 * linear);
  EXPECT_NEAR(b_gap, linear, 0.05 * linear) << run.log;
}

TEST(MachineExample, TorqueOnTwoGapCirclesAgreesAndVanishesWhenTheFieldsLieAlongEachOther) {
  ScratchDir loaded_dir, aligned_dir;
  const ExampleRun loaded = run_example(loaded_dir, "machine.qsl", {"90"});
  ASSERT_EQ(loaded.result.status, 0) << loaded.result.err << loaded.log;
  const double t_inner = printed(loaded.log, "Torque on the circle r=27.0");
  const double t_outer = printed(loaded.log, "Torque on the circle r=28.5");
  EXPECT_GT(std::fabs(t_inner), 0.1) << loaded.log;
  // Each circle is three arcs that meet end to end: together they give the whole circle.
  EXPECT_NEAR(t_inner, t_outer, 0.002 * std::fabs(t_outer)) << loaded.log;
  // The magnets fill the gap with about half a tesla.
  const double b_gap = printed(loaded.log, "Gap flux density (radial)");
  EXPECT_GT(b_gap, 0.3) << loaded.log;
  EXPECT_LT(b_gap, 1.1) << loaded.log;

  const ExampleRun aligned = run_example(aligned_dir, "machine.qsl", {"0"});
  ASSERT_EQ(aligned.result.status, 0) << aligned.result.err << aligned.log;
  for (const char* label : {"Torque on the circle r=27.0", "Torque on the circle r=28.5"}) {
    EXPECT_LT(std::fabs(printed(aligned.log, label)), 0.02 * std::fabs(t_outer))
        << label << "\n" << aligned.log;
  }
  // Rotor on the axis of phase A: phase A links the whole magnet flux, B and C half of it
  // with the other sign.
  const double psi_a = printed(aligned.log, "Flux linkage phase A");
  const double psi_b = printed(aligned.log, "Flux linkage phase B");
  const double psi_c = printed(aligned.log, "Flux linkage phase C");
  EXPECT_NEAR(psi_b, psi_c, 0.02 * std::fabs(psi_a)) << aligned.log;
  EXPECT_NEAR(psi_b, -0.5 * psi_a, 0.1 * std::fabs(psi_a)) << aligned.log;
}

// Pictures drawn and written while the machine is built and after it is solved change none of
// its numbers: no evaluation measures its distances in the view.
TEST(MachineExample, PicturesChangeNoPrintedNumber) {
  ScratchDir plain_dir, drawn_dir;
  const ExampleRun plain = run_example(plain_dir, "machine.qsl");
  ASSERT_EQ(plain.result.status, 0) << plain.result.err << plain.log;

  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/machine.qsl");
  auto insert_after = [&](const std::string& line, const std::string& text) {
    const std::size_t at = script.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    script.insert(script.find('\n', at) + 1, text);
  };
  insert_after("create_mesh()", "grf_clear()\nadapt_window()\ndraw_spels()\nsave_metafile('mesh.svg')\n");
  insert_after("local passes = calc_field_single(",
               "adapt_window()\nfield_lines('fl.png', 10)\n"
               "color_gradation(0, 0, 'tot', 'Babs', 0, 0, 'b.svg')\n");
  std::filesystem::copy_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC", drawn_dir.file("M330.MC"));
  const ExampleRun drawn = run_script(drawn_dir, "drawn.qsl", script);
  ASSERT_EQ(drawn.result.status, 0) << drawn.result.err << drawn.log;
  ASSERT_TRUE(std::filesystem::exists(drawn_dir.file("b.svg"))) << drawn.log;
  for (const char* label : {"Rotor angle", "Nonlinear passes", "Gap flux density (radial)",
                            "Flux linkage phase A", "Flux linkage phase B", "Flux linkage phase C",
                            "Torque on the circle r=27.0", "Torque on the circle r=28.5"}) {
    EXPECT_FALSE(printed_line(plain.log, label).empty()) << label << "\n" << plain.log;
    EXPECT_EQ(printed_line(drawn.log, label), printed_line(plain.log, label)) << label;
  }
}

// The flagship example, the surface-magnet motor from templates, over a few positions: it ends
// well, writes its model, the result files of both runs and the two pictures, and prints every
// number of its table with its unit; the loaded mean torque is near the torque of the
// fundamental 1.5 p psi1 I it prints beside it (the physics itself is checked on a smaller mesh
// in the tests of the templates).
TEST(PmMotorExample, RunsBothPointsAndPrintsItsTable) {
  ScratchDir dir;
  // Seven positions on the coarse mesh of the relative node distance 1 (the default is finer).
  const ExampleRun run = run_example(dir, "pm_motor.qsl", {"7", "1"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "pm_motor.qsl 7 1");
  for (const char* name : {"pm_motor.I7", "pm_motor_001.BCH", "pm_motor_002.BCH",
                           "pm_motor_flux.svg", "pm_motor_b.svg"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  EXPECT_NE(run.log.find("7 positions per run"), std::string::npos) << run.log;
  // Over steps of 30 degrees the slot harmonics fall between the positions: of the cogging
  // torque, the ripple, the rotor and magnet losses only the printing is checked.
  const struct {
    const char* label;
    bool positive;
  } numbers[] = {{"cogging torque (peak)", false},
                 {"back-EMF per phase (fundamental, rms)", true},
                 {"flux linkage per phase (peak)", true},
                 {"mean torque", true},
                 {"1.5 p psi1 I", true},
                 {"torque ripple (6th harmonic)", false},
                 {"phase current (rms)", true},
                 {"iron losses stator", true},
                 {"iron losses rotor", false},
                 {"magnet losses", false},
                 {"copper losses", true}};
  for (const auto& n : numbers) {
    const double v = printed(run.log, n.label);
    EXPECT_TRUE(std::isfinite(v)) << n.label << "\n" << run.log;
    EXPECT_TRUE(n.positive ? v > 0.0 : v >= 0.0) << n.label << " " << v;
  }
  const double torque = printed(run.log, "mean torque");
  EXPECT_NEAR(torque, printed(run.log, "1.5 p psi1 I"), 0.05 * torque) << run.log;
  EXPECT_NEAR(printed(run.log, "phase current (rms)"), 10.0 / std::sqrt(2.0), 1e-3) << run.log;
}

// The run of `make run`, the example as shipped (181 positions on its finest mesh): its log
// prints every line of the table README.md shows, to the digit, as the check `make run` ends
// with finds it.
TEST(PmMotorExample, TheRunOfMakeRunPrintsTheTableOfTheReadme) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "pm_motor.qsl", {});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::string source = std::string(QUELM_SOURCE_DIR);
  const std::string check = "'" + source + "/scripts/check-readme-run' '" +
                            dir.file("QUELM-QSL.log") + "' '" + source + "/README.md' > '" +
                            dir.file("check.txt") + "' 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << read_file(dir.file("check.txt")) << run.log;
}

// The examples that build their iron from templates read the steel curve beside themselves: a
// template would build linear iron for a missing file and the motor's figures would be another
// motor's (torque 8.84 against 8.35 N m, iron losses 89 against 38 W), so each script copied
// alone into a folder stops and names the file.
TEST(TemplateExamples, CopiedAloneTheyStopAndNameTheirCurveFile) {
  for (const char* name : {"pm_motor.qsl", "ipm_motor.qsl", "cage_motor.qsl", "sr_motor.qsl",
                           "flux_switching.qsl"}) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    const ExampleRun run = run_script(
        dir, name, read_file(std::string(QUELM_SOURCE_DIR) + "/examples/" + name), {"2"});
    EXPECT_NE(run.result.status, 0) << run.log;
    EXPECT_NE(run.log.find(std::string("M330.MC not found: ") + name +
                           " reads its steel curve beside itself (examples/M330.MC)"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("mc-file not found"), std::string::npos) << run.log;
  }
}

// The sample magnet rotor of examples/cage_rotor.qsl (its second model, run alone): its magnet
// data are given to the magnets the template built, and the gap induction at a pole centre is
// that of the magnetic circuit Br hm / (hm + mu_r g).
TEST(CageRotorExample, TheSampleRotorsMagnetsTakeTheirDataAndGiveTheGapField) {
  const std::string example = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/cage_rotor.qsl");
  const std::size_t at = example.find("-- The sample magnet rotor in an iron ring");
  ASSERT_NE(at, std::string::npos);
  ScratchDir dir;
  const ExampleRun run =
      run_script(dir, "cage_rotor_pm.qsl", "exit_on_error = true\nverbosity = 1\n" + example.substr(at));
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(run.log.find("No magnets found"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("mc-file not found"), std::string::npos) << run.log;
  const double circuit = printed(run.log, "Br hm / (hm + mu_r g)");
  EXPECT_NEAR(circuit, 1.2 * 3.0 / (3.0 + 1.05 * 0.6), 1e-4);
  EXPECT_NEAR(printed(run.log, "Gap induction at the pole centre"), circuit, 0.05 * circuit)
      << run.log;
}

// The rows "step, current, mean value, value per ampere" of the table printed after `title`.
std::vector<std::array<double, 3>> step_rows(const std::string& log, const std::string& title) {
  std::vector<std::array<double, 3>> rows;
  std::size_t at = log.find(title);
  if (at == std::string::npos) return rows;
  for (int skip = 0; skip < 3; ++skip) at = log.find('\n', at) + 1;  // title, file, header
  while (at != 0 && at < log.size()) {
    const std::string line = log.substr(at, log.find('\n', at) - at);
    int step = 0;
    double current = 0.0, value = 0.0;
    if (std::sscanf(line.c_str(), "%d %lf %lf", &step, &current, &value) != 3) break;
    const double per_ampere = current > 0.0 ? value / current : 0.0;
    rows.push_back({current, value, per_ampere});
    at = log.find('\n', at) + 1;
  }
  return rows;
}

// Both machines of the fast multi-position example, with linear iron: the rotating motor's
// torque and the linear motor's force grow in proportion to the current of the steps (the
// magnets alone pull neither way over a period), in the direction of the movement.
TEST(FastMultiExample, TorqueAndForceAreProportionalToTheCurrentSteps) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "fast_multi.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  for (const char* name : {"fast_multi.I7", "fast_multi_001.BCH", "fast_multi_lin.I7",
                           "fast_multi_lin_001.BCH", "q.poc", "q_lin.poc"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  for (const char* title : {"Surface-magnet motor,", "Linear motor,"}) {
    SCOPED_TRACE(title);
    const auto rows = step_rows(run.log, title);
    ASSERT_EQ(rows.size(), 5u) << run.log;
    EXPECT_EQ(rows[0][0], 0.0);
    EXPECT_NEAR(rows[0][1], 0.0, 0.01 * std::fabs(rows[4][1]));
    EXPECT_NEAR(rows[4][0], 10.0, 1e-6);
    EXPECT_GT(rows[4][1], 0.0);
    for (std::size_t k = 1; k < rows.size(); ++k)
      EXPECT_NEAR(rows[k][2], rows[4][2], 0.01 * rows[4][2]) << k;
  }
  // The linear motor's flux tables: 12 steps of 5 mm, the 13 positions of the period and one
  // beyond it; 0 and 60 mm are one position of the machine, with one voltage of the series.
  const std::string bch = read_file(dir.file("fast_multi_lin_001.BCH"));
  const std::size_t table = bch.find("Flux-Area k");
  ASSERT_NE(table, std::string::npos);
  std::istringstream in(bch.substr(table));
  std::string line;
  for (int skip = 0; skip < 3; ++skip) std::getline(in, line);
  std::vector<std::array<double, 2>> flux_rows;  // displacement, Fourier voltage
  while (std::getline(in, line)) {
    int index = 0;
    double at = 0, psi = 0, u_slope = 0, u_four = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf", &index, &at, &psi, &u_slope, &u_four) != 5)
      break;
    flux_rows.push_back({at, u_four});
  }
  ASSERT_EQ(flux_rows.size(), 14u) << bch;
  for (std::size_t k = 0; k < flux_rows.size(); ++k)
    EXPECT_NEAR(flux_rows[k][0], 5.0 * static_cast<double>(k), 1e-3) << k;
  const double u0 = flux_rows[0][1], u60 = flux_rows[12][1];
  EXPECT_GT(std::fabs(u0), 0.1);
  EXPECT_NEAR(u60, u0, 1e-3 * std::fabs(u0) + 1e-4) << bch;
}

// The rows of numbers printed under the header line that starts with `header`.
std::vector<std::vector<double>> table_rows(const std::string& log, const std::string& header) {
  std::vector<std::vector<double>> rows;
  std::size_t at = log.find(header);
  if (at == std::string::npos) return rows;
  at = log.find('\n', at);
  while (at != std::string::npos && at + 1 < log.size()) {
    const std::string line = log.substr(at + 1, log.find('\n', at + 1) - at - 1);
    std::vector<double> v;
    const char* p = line.c_str();
    char* end = nullptr;
    for (double x = std::strtod(p, &end); end != p; x = std::strtod(p, &end)) {
      v.push_back(x);
      p = end;
    }
    if (v.empty()) break;
    rows.push_back(v);
    at = log.find('\n', at + 1);
  }
  return rows;
}

// The cogging, torque, loss and short-circuit runs of the surface-magnet motor with linear
// iron: the cogging torque has no mean and repeats after 360/lcm(Q, 2p), the no-load test puts
// the phases 120 degrees apart, the torque on the corrected current angles is the torque of the
// fundamental, the efficiency rows balance power and losses, and the short circuit of equal
// inductances sustains the current and torque of the closed forms.
TEST(PmCoggingLossesExample, EachRunGivesThePhysicsOfTheMotor) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "pm_cogging_losses.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  for (const char* name : {"pm_cogging_losses.I7", "cog.poc", "points.NTBI",
                           "pm_cogging_losses_001.BCH", "pm_cogging_losses_002.BCH",
                           "pm_cogging_losses_001.LOS", "pm_cogging_losses_001.eta"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;

  // Cogging.
  const double peak = printed(run.log, "cogging torque peak");
  ASSERT_GT(peak, 0.05) << run.log;
  EXPECT_NEAR(printed(run.log, "largest cogging torque (getval)"), peak, 0.02 * peak);
  EXPECT_LT(std::fabs(printed(run.log, "cogging torque mean")), 0.02 * peak);
  EXPECT_EQ(printed(run.log, "cogging period 360/lcm(Q,2p)"), 30.0);
  EXPECT_LT(printed(run.log, "largest change after one cogging period"), 0.01 * peak);
  const double angles[] = {printed(run.log, "current angle of winding 1"),
                           printed(run.log, "current angle of winding 2"),
                           printed(run.log, "current angle of winding 3")};
  for (int k = 1; k < 3; ++k) {
    double d = std::fmod(angles[k] - angles[k - 1] + 720.0, 360.0);
    if (d > 180.0) d = 360.0 - d;
    EXPECT_NEAR(d, 120.0, 0.5) << k << "\n" << run.log;
  }

  // Torque on the current angles of the no-load test.
  const double torque = printed(run.log, "mean torque");
  const double fundamental = printed(run.log, "1.5 p psi1 I");
  ASSERT_GT(fundamental, 0.0) << run.log;
  EXPECT_GT(printed(run.log, "torque per ampere"), 0.0);
  EXPECT_NEAR(torque, fundamental, 0.03 * fundamental) << run.log;
  EXPECT_NEAR(printed(run.log, "torque per ampere"), torque / 10.0, 1e-3);

  // The loss run's no-load part (its result file, the third) after the load runs: no current.
  const std::string noload = read_file(dir.file("pm_cogging_losses_003.BCH"));
  EXPECT_EQ(printed(noload, "Phase Current (RMS)             [A] :"), 0.0) << noload;
  EXPECT_EQ(printed(noload, "Cu-Losses                       [W] :"), 0.0) << noload;

  // Losses and efficiency: point, speed, torque, current (rms), stator iron, coil, losses, eta.
  const double ra = printed(run.log, "phase resistance RA");
  ASSERT_GT(ra, 0.0) << run.log;
  const auto rows = table_rows(run.log, "    point   speed");
  ASSERT_EQ(rows.size(), 3u) << run.log;
  const double speeds[] = {1000, 2000, 1000}, currents[] = {10, 10, 20};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::vector<double>& r = rows[k];
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[1], speeds[k]);
    EXPECT_NEAR(r[3] * std::sqrt(2.0), currents[k], 0.01);
    EXPECT_NEAR(r[5], 1.5 * ra * currents[k] * currents[k], 0.01 * r[5] + 0.05);
    EXPECT_GT(r[7], 0.0);
    EXPECT_LT(r[7], 1.0);
    const double power = r[2] * 2.0 * M_PI * r[1] / 60.0;
    EXPECT_NEAR(r[7], power / (power + r[6]), 2e-3);
  }
  EXPECT_GT(rows[1][4], rows[0][4]);                  // iron losses grow with the speed
  EXPECT_NEAR(rows[2][2], 2.0 * rows[0][2], 0.06 * rows[0][2]);  // linear iron

  // The stator yoke at the point: iron losses, part of the stator's, and no conductor.
  const double yoke = printed(run.log, "region iron losses");
  EXPECT_GT(yoke, 0.0) << run.log;
  EXPECT_LE(yoke, rows[0][4] + 0.01) << run.log;
  EXPECT_EQ(printed(run.log, "region conductor current"), 0.0);

  // The short circuit of Ld = Lq = L at 1000 1/min, two pole pairs.
  const double r = printed(run.log, "short-circuit resistance R"), l = printed(run.log, "inductance Ld = Lq = L");
  const double psi = std::sqrt(2.0) * printed(run.log, "magnet flux linkage (rms)");
  const double w = 2.0 * M_PI * 1000.0 / 60.0 * 2.0;
  ASSERT_GT(r, 0.0) << run.log;
  const double i_inf = w * psi / std::sqrt(r * r + w * w * l * l);
  EXPECT_NEAR(printed(run.log, "IKD eff"), i_inf / std::sqrt(2.0), 0.01 * i_inf / std::sqrt(2.0))
      << run.log;
  const double t_inf = 1.5 * 2.0 * r * i_inf * i_inf / w;
  EXPECT_NEAR(printed(run.log, "TKD peak"), t_inf, 0.01 * t_inf) << run.log;
  EXPECT_GT(printed(run.log, "IKS"), i_inf);
}

// The tab-separated cells of the rows of a file that follow the line holding `header` and
// the line after it (the units), up to the first line that does not begin with a number.
std::vector<std::vector<std::string>> file_cells(const std::string& text,
                                                 const std::string& header) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text.substr(std::min(text.size(), text.find(header))));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t") == std::string::npos) {
      if (rows.empty()) continue;
      break;
    }
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    char* end = nullptr;
    std::strtod(cells.front().c_str(), &end);
    if (end == cells.front().c_str()) break;  // the next section
    rows.push_back(cells);
  }
  return rows;
}

// The loss run of the example's machine at points that brake, generate or carry no current:
// the losses do not depend on the sense of rotation, the torque of a row is the mean of its
// positions with its sign, the power the speed times it, and a point that delivers nothing has
// no efficiency.
TEST(PmSymLossRun, RowsAtNegativeSpeedAndCurrentKeepTheirSignsAndLosses) {
  const std::string example = read_file(std::string(QUELM_SOURCE_DIR) +
                                        "/examples/pm_cogging_losses.qsl");
  const std::size_t cut = example.find("-- 1. The cogging torque over one electrical period.");
  ASSERT_NE(cut, std::string::npos);
  const std::string script = example.substr(0, cut) + R"(
fe_control(1, 10)
local ntbi = assert(io.open('points.NTBI', 'w'))
ntbi:write("Operating points\nSpeed Torque Current\n0 0 0 4\n" ..
           "1000 0 10\n-1000 0 10\n1000 0 -10\n1000 0 0\n")
ntbi:close()
m.move_action = 0     m.arm_length = length m.num_pol_pair = pole_pairs m.npols_gen = 1
m.speed = 1000        m.current = 10        m.num_par_wdgs = 1
m.magn_temp = 20      m.winding_temp = 20   m.nu_move_steps = 7
m.range_phi = period  m.phi_start = 0       m.pocfilename = 'cog.poc'
m.ntibfilename = 'points.NTBI'
assert(run_models('pm_sym_loss') >= 0, 'the loss run failed')
)";
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "loss_signs.qsl", script);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const auto eta = file_cells(read_file(dir.file("pm_cogging_losses_001.eta")),
                              "Speed       Torque        Power");
  const auto los = file_cells(read_file(dir.file("pm_cogging_losses_001.LOS")),
                              "Speed       Torque       Current");
  ASSERT_EQ(eta.size(), 4u);
  ASSERT_EQ(los.size(), 4u);
  // speed, torque, power [kW], current [A rms], beta, eta [%], losses; speed, torque, current,
  // beta, stator, rotor, magnets, coil.
  const auto num = [](const std::vector<std::string>& r, std::size_t k) {
    return std::stod(r.at(k));
  };
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(eta[k].size(), 7u);
    EXPECT_NEAR(num(eta[k], 2), num(eta[k], 0) * 2.0 * M_PI / 60.0 * num(eta[k], 1) / 1000.0, 6e-4);
    EXPECT_NEAR(num(los[k], 1), num(eta[k], 1), 0.005);
  }
  const double t = num(eta[0], 1), stator = num(los[0], 4), losses = num(eta[0], 6);
  ASSERT_GT(t, 1.0);
  ASSERT_GT(stator, 1.0);
  // Backwards: the same torque and losses; the power flows in, the machine generates.
  EXPECT_NEAR(num(eta[1], 1), t, 0.005);
  EXPECT_NEAR(num(los[1], 4), stator, 0.1);
  EXPECT_NEAR(num(eta[1], 6), losses, 0.1);
  const double p = num(eta[1], 2) * 1000.0;
  EXPECT_NEAR(num(eta[1], 5), 100.0 * (-p - losses) / -p, 0.1);
  // The current reversed: the torque reversed, the losses those of the current's magnitude.
  EXPECT_NEAR(num(eta[2], 1), -t, 0.02 * t);
  EXPECT_NEAR(num(los[2], 4), stator, 0.03 * stator);
  EXPECT_NEAR(num(eta[2], 5), num(eta[1], 5), 0.5);
  // No current: the cogging torque's mean, no efficiency.
  EXPECT_LT(std::fabs(num(eta[3], 1)), 0.01);
  EXPECT_EQ(eta[3][5], "    -");
  EXPECT_GT(num(eta[3], 6), 0.0);
}

// The sections of the cogging and the torque run as the example prints them from the result
// files: both rotors excited by their magnets of 1.2 T; at no load no current, torque, force
// density or power, and the magnet flux of the no-load voltage; under load the RMS of the
// 10 A peak, a torque of 3 p psi I of the no-load flux (surface magnets, q-axis current), the
// force density of that torque at a radius in the air gap, the electric loading of all the
// conductors over that circle, the power, copper losses and efficiency of that torque and the
// losses of the section.
// The fast PM synchronous motor simulation of the surface-magnet motor with the current angle
// optimised: surface magnets give the angle 0, the torque at -30 degrees is cos 30 degrees of
// the torque at 0 (Ld = Lq: no reluctance torque), the identification gives both inductances,
// and the four position files and the sections of the result file are written.
TEST(PmMotorSimExample, SurfaceMagnetsGiveTheAngleZeroAndATorqueOfCosBeta) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "pm_motor_sim.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  for (const char* name : {"pm_motor_sim.I7", "pm.poc", "pm_motor_sim_001.BCH",
                           "pm_motor_sim_002.BCH", "pm_motor_sim_001.potnol",
                           "pm_motor_sim_001.potlo", "pm_motor_sim_001.potnlfl",
                           "pm_motor_sim_001.potlfl"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  EXPECT_EQ(std::lround(printed(run.log, "optimal current angle")), 0) << run.log;
  const double torque = printed(run.log, "mean torque (getval)");
  ASSERT_GT(torque, 0.0) << run.log;
  EXPECT_NEAR(printed(run.log, "mean torque at -30 deg (getval)"), torque * std::sqrt(3.0) / 2.0,
              0.02 * torque)
      << run.log;
  EXPECT_GT(printed(run.log, "Ld (R_LDQ/R)"), 0.0) << run.log;
  EXPECT_GT(printed(run.log, "Lq (R_LDQ/R)"), 0.0) << run.log;
  // The d/q section of the run at -30 degrees: its torque of the d/q model against the FE
  // torque, both current angles (table 2: current, angle, torque FE, torque sim, ...).
  const std::string second = read_file(dir.file("pm_motor_sim_002.BCH"));
  const std::size_t table = second.find("Torque FE ");
  ASSERT_NE(table, std::string::npos) << second;
  std::size_t line = second.find('\n', second.find('\n', table) + 1) + 1;
  int rows = 0;
  for (; rows < 2; ++rows) {
    std::vector<double> v;
    const std::string row = second.substr(line, second.find('\n', line) - line);
    for (std::size_t p = 0; p < row.size();) {
      char* end = nullptr;
      const double x = std::strtod(row.c_str() + p, &end);
      if (end == row.c_str() + p) break;
      v.push_back(x);
      p = static_cast<std::size_t>(end - row.c_str());
    }
    ASSERT_GE(v.size(), 4u) << row;
    EXPECT_NEAR(v[3], v[2], 0.03 * std::fabs(v[2])) << row;
    line = second.find('\n', line) + 1;
  }
  const std::string result = read_file(dir.file("pm_motor_sim_001.BCH"));
  // Lines of the result file as the run writes them: two angles of the current-angle scan. A
  // change of the driver that moves a digit shows here.
  for (const char* written :
       {" -81.00        \t        1.3720841", " -76.00        \t        2.1217728"})
    EXPECT_NE(result.find(written), std::string::npos) << written;
  // The scan as solved: every angle once, rising, with its own torque, which for surface
  // magnets is the largest torque times cos(angle); the last angle seven steps of 2.5 degrees
  // past the last one that raised the torque.
  const std::size_t scan = result.find("Angle [Degr]\t Torque or Force");
  ASSERT_NE(scan, std::string::npos);
  std::vector<std::array<double, 2>> points;
  std::istringstream lines(result.substr(result.find('\n', scan) + 1));
  for (std::string row; std::getline(lines, row);) {
    double angle = 0.0, value = 0.0;
    if (std::sscanf(row.c_str(), "%lf %lf", &angle, &value) != 2) break;
    points.push_back({angle, value});
  }
  ASSERT_GT(points.size(), 20u) << result.substr(scan, 2000);
  EXPECT_EQ(points.front()[0], -86.0);
  double top = 0.0;
  std::size_t best = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k > 0) {
      EXPECT_GT(points[k][0], points[k - 1][0]) << k;
    }
    if (points[k][1] > top) {
      top = points[k][1];
      best = k;
    }
  }
  for (const auto& p : points)
    EXPECT_NEAR(p[1], top * std::cos(p[0] * M_PI / 180.0), 0.01 * top) << p[0];
  EXPECT_EQ(points.size() - 1 - best, 7u);
  EXPECT_NEAR(points.back()[0] - points[best][0], 7 * 2.5, 1e-6);
  std::size_t at = 0;
  for (const char* section :
       {"***** Fast PM-Synchronous-Motor Simulation ***", "Machine excitation:",
        "Current Angles defined from no-load test :", "Optimization of angle I vs Up",
        "Machine Data:", "DQ-Parameter for open Winding Modell"}) {
    const std::size_t found = result.find(section, at);
    EXPECT_NE(found, std::string::npos) << section;
    if (found != std::string::npos) at = found;
  }
}

// The samples of a table of docs/results.md, the rows "| `name`, `name` | ... | sample |" under
// the heading: each name with the number of the sample that stands in its place, and the unit of
// that number's last printed digit (the value rounded to it is the sample).
std::vector<std::pair<std::string, std::pair<double, double>>> results_table_samples(
    const std::string& heading) {
  const std::string page = read_file(std::string(QUELM_SOURCE_DIR) + "/docs/results.md");
  const std::size_t begin = page.find("\n" + heading + "\n");
  EXPECT_NE(begin, std::string::npos) << "docs/results.md has no " << heading;
  if (begin == std::string::npos) return {};
  std::istringstream rows(page.substr(begin + 1, page.find("\n## ", begin + 1) - begin - 1));
  static const std::regex kName("`([a-z_]+)`");
  static const std::regex kNumber(R"([-+]?[0-9]+(\.([0-9]*))?)");
  std::vector<std::pair<std::string, std::pair<double, double>>> samples;
  for (std::string row; std::getline(rows, row);) {
    if (row.rfind("| `", 0) != 0) continue;
    const std::string names = row.substr(0, row.find(" |", 2));
    std::string sample = row.substr(0, row.find_last_of('|'));
    sample = sample.substr(sample.find_last_of('|') + 1);
    std::sregex_iterator number(sample.begin(), sample.end(), kNumber), none;
    for (std::sregex_iterator name(names.begin(), names.end(), kName); name != none; ++name) {
      EXPECT_NE(number, none) << "no sample for " << (*name)[1] << " in\n" << row;
      if (number == none) break;
      samples.push_back({(*name)[1], {std::stod(number->str()),
                                      std::pow(10.0, -static_cast<double>((*number)[2].length()))}});
      ++number;
    }
  }
  EXPECT_FALSE(samples.empty()) << heading;
  return samples;
}

// The example's sections, and the samples docs/results.md gives of its files and of the values
// `getval` and `get_sim_data` leave: the script is run as it stands, then asks for every value.
TEST(PmResultSectionsExample, TheSectionsOfBothRunsGiveTheMotorsLoadingAndPower) {
  const auto getval_samples = results_table_samples("## The values of `getval`");
  const auto sim_data_samples = results_table_samples("## The values of `get_sim_data`");
  std::string script =
      read_file(std::string(QUELM_SOURCE_DIR) + "/examples/pm_result_sections.qsl") + "\n";
  for (const auto& [name, sample] : getval_samples)
    script += "print('" + name + " = ' .. getval('" + name + "'))\n";
  for (const auto& [name, sample] : sim_data_samples)
    script += "print('" + name + " = ' .. get_sim_data('" + name + "'))\n";
  // Run by its name in its folder, as the page shows the script's name in the header.
  ScratchDir dir;
  write_file(dir.file("pm_result_sections.qsl"), script);
  ExampleRun run;
  run.result = run_quelm({"-b", "pm_result_sections.qsl"}, dir.path().string());
  run.log = read_file(dir.file("QUELM-QSL.log"));
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/results.md",
                      read_file(dir.file("pm_result_sections_001.BCH")) +
                          read_file(dir.file("pm_result_sections_002.BCH")) + run.log,
                      "pm_result_sections.qsl");
  for (const auto* samples : {&getval_samples, &sim_data_samples})
    for (const auto& [name, sample] : *samples)
      EXPECT_TRUE(rounds_to(printed(run.log, "\n" + name + " = "), sample.first, sample.second))
          << name << " = " << printed(run.log, "\n" + name + " = ") << ", the page " << sample.first
          << "\n" << run.log;
  for (const char* name : {"pm_result_sections.I7", "cog.poc", "pm_result_sections_001.BCH",
                           "pm_result_sections_002.BCH"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  const std::size_t cogging_at = run.log.find("  Cogging run, no current (from pm_result_sections_001.BCH)");
  const std::size_t torque_at = run.log.find("  Torque run, 10 A peak, current angle 0 (from pm_result_sections_002.BCH)");
  ASSERT_NE(cogging_at, std::string::npos) << run.log;
  ASSERT_NE(torque_at, std::string::npos) << run.log;
  ASSERT_LT(cogging_at, torque_at);
  const std::string cogging = run.log.substr(cogging_at, torque_at - cogging_at);
  const std::string loaded = run.log.substr(torque_at);
  for (const std::string* part : {&cogging, &loaded}) {
    EXPECT_NE(part->find("    Machine excitation:\n    Magnets:                Br[T] :\t        1.20\n"
                         "    Machine Data: \n"),
              std::string::npos)
        << *part;
    EXPECT_EQ(printed(*part, "Number of phases                    :"), 3.0) << *part;
    EXPECT_EQ(printed(*part, " Armature Length               [mm] :"), 100.0) << *part;
    EXPECT_EQ(printed(*part, "Speed                       [1/min] :"), 3000.0) << *part;
    EXPECT_EQ(printed(*part, "Simulation factor:2p/psim           :"), 4.0) << *part;
  }

  // No load.
  EXPECT_EQ(printed(cogging, "Phase Current (RMS)             [A] :"), 0.0) << cogging;
  EXPECT_LT(std::fabs(printed(cogging, "torque [Nm]                         :")), 0.01) << cogging;
  EXPECT_EQ(printed(cogging, "Force Density               [kN/m2] :"), 0.0) << cogging;
  const double psi = printed(cogging, " Magn. Flux Psim RMS           [Vs] :");
  ASSERT_GT(psi, 0.1) << cogging;

  // Under load.
  constexpr double kPi = 3.14159265358979323846;
  const double current = printed(loaded, "Phase Current (RMS)             [A] :");
  EXPECT_NEAR(current, 10.0 / std::sqrt(2.0), 1e-4) << loaded;
  const double torque = printed(loaded, "torque [Nm]                         :");
  EXPECT_NEAR(torque, 3.0 * 2.0 * psi * current, 0.03 * torque) << loaded;
  const double density = printed(loaded, "Force Density               [kN/m2] :");
  const double radius = std::sqrt(torque / (2.0 * kPi * 100.0 * density));
  EXPECT_GT(radius, 0.0335) << loaded;  // the magnets' outer radius
  EXPECT_LT(radius, 0.035) << loaded;   // the stator bore
  const double loading = printed(loaded, "Current loading (RMS)       [kA/m]  :");
  const double j = printed(loaded, "Current Density (RMS)       [A/mm2] :");
  // The electric loading: 12 slots of 40 conductors carrying the phase current, over the
  // circumference at the path radius.
  EXPECT_NEAR(loading, 12.0 * 40.0 * current / (2.0 * kPi * radius) / 1000.0, 0.002 * loading)
      << loaded;
  ASSERT_GT(j, 0.0) << loaded;
  EXPECT_NEAR(printed(loaded, "Therm.Loading A*J (RMS) [A2/cm.mm2] :"), 10.0 * loading * j, 1e-3 * loading * j);
  const double power = 3000.0 * kPi * torque / 30.0;
  EXPECT_NEAR(1000.0 * printed(loaded, "Mechanical Power               [kW] :"), power, 1e-3 * power)
      << loaded;
  const double resistance = printed(loaded, "Stator Resistance              [Ohm] ");
  ASSERT_GT(resistance, 0.0) << loaded;
  const double copper = printed(loaded, "Cu-Losses                       [W] :");
  EXPECT_NEAR(copper, 3.0 * current * current * resistance, 1e-3 * copper + 2e-3) << loaded;
  const double iron = printed(loaded, "Stator-Fe-Losses                [W] :") +
                      printed(loaded, "Rotor-Fe-Losses                 [W] :") +
                      printed(loaded, "Magnet-Losses                   [W] :");
  EXPECT_NEAR(printed(loaded, "Efficiency                           "),
              100.0 * power / (power + iron + copper), 1e-3)
      << loaded;
}

TEST(RingCopiesExample, MirrorAndCopiesMultiplyTheHalfPoleAndTheOverrunningCopyIsRefused) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "ring_copies.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const double half = printed(run.log, "Half sector elements");
  ASSERT_GT(half, 20.0) << run.log;
  EXPECT_EQ(printed(run.log, "Sector elements"), 2 * half) << run.log;
  EXPECT_EQ(printed_line(run.log, "Eight copies refused"), "Eight copies refused          yes");
  EXPECT_EQ(printed(run.log, "Elements after the refusal"), 2 * half) << run.log;
  EXPECT_EQ(printed(run.log, "Ring elements"), 16 * half) << run.log;
  // Every side is shared by two sectors, the last sector's with the first.
  const double sector_nodes = printed(run.log, "Sector nodes");
  const double side_nodes = printed(run.log, "Nodes on one side");
  EXPECT_GT(side_nodes, 2.0) << run.log;
  EXPECT_EQ(printed(run.log, "Ring nodes"), 8 * (sector_nodes - side_nodes)) << run.log;
  // The refusal is no error: its reason is in the log, the run goes on and ends well.
  EXPECT_NE(run.log.find("Rotation angle greater than 2pi !!"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("ERROR"), std::string::npos) << run.log;

  const double half_area = printed(run.log, "Half sector area");
  EXPECT_NEAR(printed(run.log, "Sector area"), 2 * half_area, 1e-3 * half_area) << run.log;
  EXPECT_NEAR(printed(run.log, "Ring area"), 16 * half_area, 1e-3 * half_area) << run.log;
  const double exact = printed(run.log, "Exact ring area");
  EXPECT_NEAR(exact, M_PI * 500.0, 1e-3);
  // The closed ring covers the exact ring (its elements follow the arcs) and no more.
  EXPECT_NEAR(printed(run.log, "Ring area"), exact, 1e-3 * exact) << run.log;

  const double magnet = printed(run.log, "Magnet elements");
  EXPECT_GT(magnet, 0.0) << run.log;
  EXPECT_EQ(printed(run.log, "All magnets elements"), 8 * magnet) << run.log;
  const double magnet_area = printed(run.log, "Magnet area");
  EXPECT_NEAR(magnet_area, M_PI * (26.0 * 26.0 - 22.0 * 22.0) * 25.0 / 360.0,
              0.01 * magnet_area) << run.log;
  EXPECT_NEAR(printed(run.log, "All magnets area"), 8 * magnet_area, 1e-3 * magnet_area)
      << run.log;
}

TEST(AirgapRotateExample, TurnedRotorGivesTheTorqueAndFluxLinkageOfTheRotorBuiltAtEachAngle) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "airgap_rotate.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  // The example builds the ring machine of the air-gap tests at 0 degrees: its turned rotor
  // meets the numbers of that machine built at each angle.
  for (const RingPosition& ref : kRingBuilt) {
    char at[8];
    std::snprintf(at, sizeof at, "%2d deg", ref.theta);
    SCOPED_TRACE(at);
    EXPECT_NEAR(printed(run.log, std::string("Torque at ") + at), ref.torque,
                0.01 * kRingPeakTorque) << run.log;
    EXPECT_NEAR(printed(run.log, std::string("Flux linkage A at ") + at), ref.flux_a,
                0.01 * kRingPeakFlux) << run.log;
  }
  EXPECT_NEAR(printed(run.log, "Largest torque"), kRingBuilt.back().torque,
              0.01 * kRingPeakTorque) << run.log;
}

}  // namespace
}  // namespace quelm::test

namespace quelm::test {
namespace {

TEST(BarInSlotExample, ResistanceRatioAtFiftyHertzIsThatOfADeepBar) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "bar_in_slot.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_NEAR(printed(run.log, "Skin depth"), 9.35, 0.01) << run.log;
  const double ratio = printed(run.log, "Resistance ratio R_ac/R_dc");
  const double deep_bar = printed(run.log, "Deep-bar formula");
  EXPECT_GT(deep_bar, 2.0) << run.log;
  EXPECT_NEAR(ratio, deep_bar, 0.05 * deep_bar) << run.log;
}


// An example that builds a machine leaves it in its model file, as the examples that name the
// model among what they write say: `new_model_force` writes the empty model when the script
// starts, and the cage motor, the bar in a slot and the PM machine run in time left only that
// file (no element) beside their results. The saved file, opened again, holds the mesh the
// run built.
TEST(ExampleModelFiles, TheModelAnExampleBuiltStandsInItsModelFile) {
  struct Case {
    const char* script;
    std::vector<std::string> arguments;
    const char* model;
    const char* built_label;  // the line that prints the elements of the run ("" none)
  };
  const Case cases[] = {
      {"cage_motor.qsl", {"mesh=2", "5"}, "cage_motor", "Elements of the machine quarter"},
      {"bar_in_slot.qsl", {}, "bar_in_slot", ""},
      {"pm_transient.qsl", {"5", "0", "0.3"}, "pm_transient", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScratchDir dir;
    const ExampleRun run = run_example(dir, c.script, c.arguments);
    ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
    const ExampleRun saved = run_script(
        dir, "saved_model.qsl",
        std::string("exit_on_error = true\nload_model('") + c.model +
            "')\nprintf('Saved model elements %d', get_mod_data('num_elem'))\n");
    ASSERT_EQ(saved.result.status, 0) << saved.result.err << saved.log;
    const double elements = printed(saved.log, "Saved model elements");
    EXPECT_GT(elements, 1000.0) << saved.log;
    if (*c.built_label != '\0') {
      EXPECT_EQ(elements, printed(run.log, c.built_label)) << run.log;
    }
  }
}

}  // namespace
}  // namespace quelm::test

namespace quelm::test {
namespace {

// The stretches of examples/border_stretch.qsl run in the loop's direction from the first
// point to the second; the picture it draws is the one docs/script-guide.md shows
// (docs/border_stretch.png).
TEST(BorderStretchExample, EachStretchIsNamedAndThePictureIsTheReadmes) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "border_stretch.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed_line(run.log, "def_bcond_to(), stretch set from (0, 0)"),
            "def_bcond_to(), stretch set from (0, 0) to (0, 40) along the boundary loop (mesh on "
            "its left): length 120 of the loop's 160, 25 nodes")
      << run.log;
  EXPECT_EQ(printed_line(run.log, "def_bcond_to(), stretch set from (60, 40)"),
            "def_bcond_to(), stretch set from (60, 40) to (60, 0) along the boundary loop (mesh "
            "on its left): length 40 of the loop's 160, 9 nodes")
      << run.log;
  EXPECT_TRUE(read_file(dir.file("border_stretch.png")) ==
              read_file(std::string(QUELM_SOURCE_DIR) + "/docs/border_stretch.png"))
      << "the picture differs from docs/border_stretch.png: run the example and copy it there";
}

// The red circles of the example's picture stand on the nodes that got the condition: every
// one on the border of its square, 25 of them on the left square's three sides and 9 on the
// right one's left side (the script's `point` calls recorded before they draw).
TEST(BorderStretchExample, ThePictureMarksTheNodesOfTheStretches) {
  ScratchDir dir;
  const std::string record =
      "local draw_point = point\n"
      "function point(x, y, colour, kind)\n"
      "  if colour == 'red' then printf('red circle at %.4f %.4f', x, y) end\n"
      "  draw_point(x, y, colour, kind)\n"
      "end\n";
  const ExampleRun run = run_script(
      dir, "border_stretch.qsl",
      record + read_file(std::string(QUELM_SOURCE_DIR) + "/examples/border_stretch.qsl"));
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  int left = 0, right = 0;
  std::istringstream lines(run.log);
  for (std::string line; std::getline(lines, line);) {
    double x = 0.0, y = 0.0;
    if (std::sscanf(line.c_str(), "red circle at %lf %lf", &x, &y) != 2) continue;
    const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    const bool on_left = x > -1e-3 && x < 40.001 && y > -1e-3 && y < 40.001 &&
                         (near(y, 0) || near(x, 40) || near(y, 40));
    const bool on_right = near(x, 60) && y > -1e-3 && y < 40.001;
    EXPECT_TRUE(on_left || on_right) << line;
    left += on_left ? 1 : 0;
    right += on_right ? 1 : 0;
  }
  EXPECT_EQ(left, 25) << run.log;
  EXPECT_EQ(right, 9) << run.log;
}

// The quarter ring of docs/script-guide.md (r = 50 to 100 mm, node distance 5 mm): the stretch
// from the bore to the outer edge on the y axis runs round the inner arc, the edge on the x axis
// and the outer arc; the same two points the other way round give the edge on the y axis alone.
TEST(BorderStretchExample, TheQuarterRingOfTheGuideIsWalkedInTheLoopsDirection) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "quarter.qsl",
                                    "new_model_force('quarter', 'quarter ring')\n"
                                    "global_unit('mm') cosys('polar') ndt(5)\n"
                                    "nc_line(50, 0, 100, 0, 0) nc_circle(100, 0, 0, 100, 0)\n"
                                    "nc_line(0, 100, 0, 50, 0) nc_circle(50, 0, 0, 50, 0)\n"
                                    "create_mesh()\n"
                                    "def_bcond_dphio(0, 50, 0, 100)\n"
                                    "def_bcond_dphio(0, 100, 0, 50)\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed_line(run.log, "def_bcond_dphio(), stretch set from (0, 50)"),
            "def_bcond_dphio(), stretch set from (0, 50) to (0, 100) along the boundary loop (mesh "
            "on its left): length 285.571 of the loop's 335.571, 58 nodes")
      << run.log;
  EXPECT_EQ(printed_line(run.log, "def_bcond_dphio(), stretch set from (0, 100)"),
            "def_bcond_dphio(), stretch set from (0, 100) to (0, 50) along the boundary loop (mesh "
            "on its left): length 50 of the loop's 335.571, 11 nodes")
      << run.log;
}

// Every run whose figures a page of the manual (README.md, docs/*.md) shows is compared with
// that page by the test of its example (a call of expect_page_figures in tests/e2e), and every
// page and run such a call names has its block there.
TEST(ManualPages, EachRunAPageShowsIsComparedWithThePageByATest) {
  const std::string source = std::string(QUELM_SOURCE_DIR);
  std::vector<std::string> pages = {"README.md"};
  for (const auto& entry : std::filesystem::directory_iterator(source + "/docs"))
    if (entry.path().extension() == ".md") pages.push_back("docs/" + entry.path().filename().string());
  std::set<std::pair<std::string, std::string>> shown, checked;
  const std::string marker = "<!-- printed by ";
  for (const std::string& name : pages) {
    const std::string page = read_file(source + "/" + name);
    for (std::size_t at = page.find(marker); at != std::string::npos;
         at = page.find(marker, at + 1)) {
      const std::size_t begin = at + marker.size();
      shown.emplace(name, page.substr(begin, page.find(" -->", begin) - begin));
    }
  }
  const std::regex call(R"re(expect_page_figures\(\s*"([^"]+)",[^;]*?,\s*"([^"]+)"\);)re");
  for (const auto& entry : std::filesystem::directory_iterator(source + "/tests/e2e")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = read_file(entry.path().string());
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
      checked.emplace((*m)[1].str(), (*m)[2].str());
  }
  EXPECT_FALSE(shown.empty());
  for (const auto& [page, run] : shown)
    EXPECT_TRUE(checked.count({page, run})) << page << ": no test checks " << run;
  for (const auto& [page, run] : checked)
    EXPECT_TRUE(shown.count({page, run})) << page << " lacks " << run;
}

// Every example's head comment has its paragraph "-- Tolerance:" (which figures depend on the
// solver's stopping tolerance and by how much, or that none does), and every tutorial that shows
// printed figures says it too.
TEST(ManualPages, EachExampleAndTutorialSaysWhatDependsOnTheStoppingTolerance) {
  const std::string source = std::string(QUELM_SOURCE_DIR);
  int heads = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source + "/examples")) {
    if (entry.path().extension() != ".qsl") continue;
    std::istringstream in(read_file(entry.path().string()));
    std::string head = "\n";
    for (std::string line; std::getline(in, line) && line.rfind("--", 0) == 0;) head += line + "\n";
    EXPECT_NE(head.find("\n-- Tolerance: "), std::string::npos)
        << entry.path().filename() << " says nothing of the stopping tolerance in its head";
    ++heads;
  }
  EXPECT_GT(heads, 30);
  const std::string page = read_file(source + "/docs/tutorials.md");
  int shown = 0;
  for (std::size_t at = page.find("\n## "); at != std::string::npos;) {
    const std::size_t next = page.find("\n## ", at + 1);
    const std::string section =
        page.substr(at + 1, next == std::string::npos ? std::string::npos : next - at);
    at = next;
    if (section.find("<!-- printed by ") == std::string::npos) continue;
    ++shown;
    EXPECT_TRUE(section.find("tolerance") != std::string::npos ||
                section.find("ten times tighter") != std::string::npos)
        << section.substr(0, section.find('\n')) << " says nothing of the stopping tolerance";
  }
  EXPECT_GT(shown, 10);
}

}  // namespace
}  // namespace quelm::test
