// examples/sr_motor.qsl under `quelm -b`: the 6/4 switched-reluctance motor of the templates
// STATOR_SR and ROTOR_SR, half the machine with antiperiodic sides, phase A at 1 A and 20 A
// from the unaligned to the aligned position. Its aligned inductance is that of the two air
// gaps under a pole, its inductance ratio that of such a machine, its mean torque at 1 A the
// energy 1/2 i^2 (La - Lu) of the stroke, and the iron saturates at 20 A.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace sr_motor_example_test {
namespace {

struct Row {
  double angle = 0.0, flux = 0.0, torque = 0.0;
};

// The part of the log from the block of the current on ("  1 A", "  20 A").
std::string block(const std::string& log, const std::string& current) {
  const std::size_t at = log.find("\n  " + current + " A\n");
  return at == std::string::npos ? std::string() : log.substr(at + 1);
}

// The rows of the position table at the head of a block.
std::vector<Row> rows_of(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text.substr(text.find("torque [N m]") + 12));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Row r;
    if (!(fields >> r.angle >> r.flux >> r.torque)) {
      if (!rows.empty()) break;
      continue;
    }
    rows.push_back(r);
  }
  return rows;
}

TEST(SrMotorExample, InductancesAndTorqueAreThoseOfTheAirGapsAndTheStroke) {
  ScratchDir dir;
  // On the coarse mesh of the relative node distance 1 (the script's default is finer).
  const ExampleRun run = run_example(dir, "sr_motor.qsl", {"1"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "sr_motor.qsl 1");

  const std::string low = block(run.log, "1"), high = block(run.log, "20");
  ASSERT_FALSE(low.empty() || high.empty()) << run.log;
  const std::vector<Row> a = rows_of(low), b = rows_of(high);
  ASSERT_EQ(a.size(), 10u) << run.log;
  ASSERT_EQ(b.size(), 10u) << run.log;
  EXPECT_EQ(a.front().angle, -15.0);
  EXPECT_EQ(a.back().angle, 30.0);

  // Aligned: two gaps of 0.5 mm in series under a pole face of 2 RI sin(15 deg) x 100 mm,
  // 100 turns: La = mu0 N^2 A / (2 g); the flux fringing round the pole faces adds some 5 %.
  const double mu0 = 4e-7 * std::numbers::pi;
  const double face = 2 * 30.5e-3 * std::sin(std::numbers::pi / 12) * 0.1;
  const double la_gap = mu0 * 100.0 * 100.0 * face / 1.0e-3;
  const double la = printed(low, "inductance aligned La") / 1000.0;
  const double lu = printed(low, "inductance unaligned Lu") / 1000.0;
  EXPECT_GT(la, la_gap) << run.log;
  EXPECT_LT(la, 1.1 * la_gap) << run.log;
  EXPECT_NEAR(la, a.back().flux, 1e-5);  // L = psi / i at 1 A, the table printed to 1e-5 V s
  const double ratio = la / lu;
  EXPECT_GT(ratio, 5.0) << run.log;
  EXPECT_LT(ratio, 10.0) << run.log;

  // At 1 A the torque pulls the rotor towards the aligned position over the whole overlap,
  // vanishes there, and its mean over the stroke is the energy 1/2 i^2 (La - Lu) it converts.
  for (std::size_t k = 3; k + 1 < a.size(); ++k) EXPECT_GT(a[k].torque, 0.0) << a[k].angle;
  EXPECT_LT(std::fabs(a.back().torque), 0.01 * a[3].torque);
  // Unaligned, the torque is at rest too: the run keeps the value it solved at either current.
  EXPECT_LT(std::fabs(a.front().torque), 0.01 * a[3].torque) << run.log;
  EXPECT_LT(std::fabs(b.front().torque), 0.01 * b[3].torque) << run.log;
  const double stroke = 45.0 * std::numbers::pi / 180.0;
  const double energy = 0.5 * (la - lu) / stroke;
  EXPECT_NEAR(printed(low, "mean torque over the stroke"), energy, 0.03 * energy) << run.log;
  EXPECT_NEAR(printed(low, "1/2 i^2 (La - Lu) / stroke"), energy, 0.01 * energy) << run.log;

  // The flux linkage grows with the overlap; at 20 A the unaligned path (mostly air) stays
  // linear, the aligned one saturates.
  for (std::size_t k = 1; k < a.size(); ++k) EXPECT_GT(a[k].flux, a[k - 1].flux) << a[k].angle;
  EXPECT_NEAR(b.front().flux, 20.0 * a.front().flux, 0.02 * b.front().flux) << run.log;
  EXPECT_LT(b.back().flux, 0.8 * 20.0 * a.back().flux) << run.log;
  const double mean_high = printed(high, "mean torque over the stroke");
  EXPECT_GT(mean_high, 0.5 * 400.0 * energy) << run.log;
  EXPECT_LT(mean_high, 0.95 * 400.0 * energy) << run.log;

  // The pictures show a field: phase A at 20 A solved where the model stands (0 degrees), after
  // the run has left the model with the field of its own sources (none). Its flux linkage is
  // that of the run at 0 degrees, and the flux lines (coloured by their sign; the contour is
  // black) outnumber the strokes of the contour.
  const Row* at_zero = nullptr;
  for (const Row& r : b)
    if (r.angle == 0.0) at_zero = &r;
  ASSERT_NE(at_zero, nullptr) << run.log;
  EXPECT_NEAR(printed(run.log, "field of phase A at 20 A, rotor at 0 deg: flux linkage"),
              at_zero->flux, 2e-5) << run.log;
  ASSERT_TRUE(std::filesystem::exists(dir.file("sr_motor_b.svg"))) << run.log;
  const std::string svg = read_file(dir.file("sr_motor_flux.svg"));
  int contour = 0, flux_lines = 0;
  for (std::size_t at = svg.find("<line"); at != std::string::npos; at = svg.find("<line", at + 1)) {
    const std::size_t colour = svg.find("stroke:rgb(", at);
    if (colour == std::string::npos) break;
    (svg.compare(colour, 17, "stroke:rgb(0,0,0)") == 0 ? contour : flux_lines) += 1;
  }
  EXPECT_GT(contour, 0);
  EXPECT_GT(flux_lines, contour);
}

}  // namespace
}  // namespace sr_motor_example_test
}  // namespace quelm::test
