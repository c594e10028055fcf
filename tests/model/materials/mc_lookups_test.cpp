// The lookups on the curves read for a calculation: names and losses of the curve records, and
// the energy density of a curve from the energy table filled by the reading.
#include "model/materials/mc_lookups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "model/db/db_curves.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_spline.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace mc_lookups_test {
namespace {

using quelm::test::ScratchDir;

constexpr double kMu0 = 1.2566371e-6;
constexpr double kMuR = 800.0;

// A straight soft-iron curve B = mu0 muR H up to 1.8 T in steps of 0.15 T from the origin, or
// from the point `first` of them, with the loss coefficients ch and cw.
void write_linear_curve(const std::string& path, float ch, float cw, int first = 0) {
  manage_mc_data(kMcReset, 0, 0);
  McCurveData& d = mc_curve_data();
  d.mcrtyp = kCurveSoftIron;
  d.mc_ncurv = 1;
  d.mc_fillf = 1.0f;
  const int n = 13 - first;
  d.mc_npts[0] = n;
  d.mc_ntab[0] = 45;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    d.mc_b[0][i] = 0.15f * static_cast<float>(static_cast<int>(i) + first);
    d.mc_h[0][i] = static_cast<float>(d.mc_b[0][i] / (kMu0 * kMuR));
  }
  d.mc_ch = ch;
  d.mc_cw = cw;
  ASSERT_EQ(test::save_curve_file(path, kMcFormBinary), 0);
}

void read_curves() {
  int status = -1;
  std::string message;
  read_mc_file(status, message, 60);
  ASSERT_EQ(status, 0) << message;
}

TEST(CurveLookups, LinearCurveGivesTheEnergyOfItsPermeability) {
  ScratchDir dir;
  write_linear_curve(dir.file("LIN.MC"), 1.0f, 2.0f);
  const int key = test::attach_curve(dir.file("LIN.MC"), kExpectSoftIron);
  test::curve_region(key);
  read_curves();
  const McKeyCurves::EnergyTable& t = mc_key_curves().energy;
  ASSERT_EQ(t.rows[static_cast<std::size_t>(key)], 1);
  const double s = t.step[0][static_cast<std::size_t>(key)];
  ASSERT_GT(s, 0.001);
  EXPECT_NEAR(s, 1.8 * 1.8 / 44.0, 1e-6);
  const int samples = t.samples[0][static_cast<std::size_t>(key)];
  EXPECT_EQ(samples, 45);
  auto density = [](double b2) { return b2 / (2.0 * kMu0 * kMuR); };
  int row = 1, status = -1;
  // B² = 0: the first sample, 0.
  EXPECT_EQ(mc_energy_density(key, row, 0.0f, status), 0.0f);
  EXPECT_EQ(status, 0);
  // At the samples and between them, the first interval included: B²/(2 mu0 muR).
  for (double m : {0.25, 0.5, 2.0, 2.5, 10.0, 17.3, 30.0, 30.5, samples - 2.0}) {
    SCOPED_TRACE(m);
    const double b2 = (m + 1e-5) * s;
    EXPECT_NEAR(mc_energy_density(key, row, static_cast<float>(b2), status), density(b2),
                1e-3 * density(b2));
    EXPECT_EQ(status, 0);
  }
  // Beyond the table the density goes on rising above that of its last sample, saturated.
  const double top = (samples - 1) * s;
  EXPECT_GT(mc_energy_density(key, row, 60.0f * static_cast<float>(s), status),
            density(top) * 1.01);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(row, 1);
}

TEST(CurveLookups, CurveFromAboveTheOriginGivesItsEnergyFromZero) {
  // Points from 0.3 T: below them the curve's line through the origin, the same permeability.
  ScratchDir dir;
  write_linear_curve(dir.file("LIN.MC"), 1.0f, 2.0f, 2);
  const int key = test::attach_curve(dir.file("LIN.MC"), kExpectSoftIron);
  test::curve_region(key);
  read_curves();
  const McKeyCurves::EnergyTable& t = mc_key_curves().energy;
  const double s = t.step[0][static_cast<std::size_t>(key)];
  const int samples = t.samples[0][static_cast<std::size_t>(key)];
  EXPECT_NEAR(std::sqrt((samples - 1) * s), 1.8, 0.02) << "the samples reach the table's end";
  for (double b : {0.05, 0.2, 0.3, 0.31, 0.6, 1.0, 1.45, 1.78}) {
    SCOPED_TRACE(b);
    int row = 1, status = -1;
    const double want = b * b / (2.0 * kMu0 * kMuR);
    EXPECT_NEAR(mc_energy_density(key, row, static_cast<float>(b * b), status), want,
                2e-3 * want);
    EXPECT_EQ(status, 0);
  }
}

// Froehlich's law J = H / (a + b H), B = mu0 H + J: a = 40 (A/m)/T (mu_r 20000 at the origin),
// saturation 1/b = 1.65 T.
constexpr double kFa = 40.0;
constexpr double kFb = 1.0 / 1.65;

double froehlich_b(double h) { return kMu0 * h + h / (kFa + kFb * h); }

// H at B: the root of mu0 b H² + (1 + mu0 a - B b) H - B a = 0.
double froehlich_h(double b) {
  const double p = 1.0 + kMu0 * kFa - b * kFb;
  return (-p + std::sqrt(p * p + 4.0 * kMu0 * kFb * b * kFa)) / (2.0 * kMu0 * kFb);
}

// ∫H dB from 0 to B = B H - ∫B dH = B H - mu0 H²/2 - H/b + a/b² ln(1 + b H/a).
double froehlich_energy(double b) {
  const double h = froehlich_h(b);
  return b * h - kMu0 * h * h / 2.0 - h / kFb + kFa / (kFb * kFb) * std::log1p(kFb * h / kFa);
}

// 30 points of the law from the origin to 1.8 T, spaced evenly in log H from 20 A/m; the last
// segment rises by less than 1.01 mu0, so the calculation continues the curve by the law of its
// last two points, the law itself.
void write_froehlich_curve(const std::string& path) {
  manage_mc_data(kMcReset, 0, 0);
  McCurveData& d = mc_curve_data();
  d.mcrtyp = kCurveSoftIron;
  d.mc_ncurv = 1;
  d.mc_fillf = 1.0f;
  constexpr int n = 30;
  d.mc_npts[0] = n;
  d.mc_ntab[0] = 45;
  const double h_end = froehlich_h(1.8);
  for (int i = 1; i < n; ++i) {
    const double h = 20.0 * std::pow(h_end / 20.0, (i - 1) / (n - 2.0));
    d.mc_h[0][static_cast<std::size_t>(i)] = static_cast<float>(h);
    d.mc_b[0][static_cast<std::size_t>(i)] = static_cast<float>(froehlich_b(h));
  }
  d.mc_b[0][n - 1] = 1.8f;
  ASSERT_EQ(test::save_curve_file(path, kMcFormBinary), 0);
}

// The energy density of the Froehlich curve of `key` against the law's own.
void expect_froehlich_energy(int key) {
  const McKeyCurves::EnergyTable& t = mc_key_curves().energy;
  const double s = t.step[0][static_cast<std::size_t>(key)];
  const int samples = t.samples[0][static_cast<std::size_t>(key)];
  ASSERT_NEAR(std::sqrt((samples - 1) * s), 1.8, 1e-5) << "the table ends at the last point";
  struct Case {
    double b;          // T
    double tolerance;  // relative to the hand integral
    int status;
  };
  // Below the table the samples of the 30 points, linear in B² between them; from its end on
  // the curve's energy itself.
  const Case cases[] = {{1.0, 0.03, 0},    {1.6, 0.03, 0},    {1.75, 0.02, 0},
                        {1.7999, 0.003, 0}, {1.8001, 0.003, 1}, {1.9, 0.003, 1},
                        {2.2, 0.003, 1},    {3.0, 0.003, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    int row = 1, status = -1;
    const double want = froehlich_energy(c.b);
    EXPECT_NEAR(mc_energy_density(key, row, static_cast<float>(c.b * c.b), status), want,
                c.tolerance * want);
    EXPECT_EQ(status, c.status);
  }
}

TEST(CurveLookups, EnergyBeyondTheTableRisesAlongTheCurveAndIsSaturated) {
  ScratchDir dir;
  write_froehlich_curve(dir.file("SAT.MC"));
  const int key = test::attach_curve(dir.file("SAT.MC"), kExpectSoftIron);
  test::curve_region(key);
  read_curves();
  expect_froehlich_energy(key);
}

TEST(CurveLookups, IdentificationLoadingContinuesTheEnergyAlongTheCurve) {
  // After the identification's loading the energy beyond the table follows the curve, not
  // vacuum, as after the calculation's.
  ScratchDir dir;
  write_froehlich_curve(dir.file("SAT.MC"));
  const int key = test::attach_curve(dir.file("SAT.MC"), kExpectSoftIron);
  test::curve_region(key);
  int status = -1;
  std::string message;
  read_mc_file_t(status, message, 80);
  ASSERT_EQ(status, 0) << message;
  expect_froehlich_energy(key);
}

TEST(CurveLookups, KeysBeyondEightRowsBeyondTheCurvesAndMagnetsGiveNoEnergy) {
  ScratchDir dir;
  for (int k = 1; k <= 9; ++k) {
    const std::string path = dir.file("LIN" + std::to_string(k) + ".MC");
    write_linear_curve(path, 1.0f, 2.0f);
    EXPECT_EQ(test::attach_curve(path, kExpectSoftIron), k);
    test::curve_region(k);
  }
  quelm::test::write_file(dir.file("PMFAM.MC"), test::curve_fixture("PMFAM.MC"));
  const int magnet = test::attach_curve(dir.file("PMFAM.MC"), kExpectMagnetFamily);
  test::curve_region(magnet);
  read_curves();
  int row = 1, status = -1;
  EXPECT_GT(mc_energy_density(8, row, 1.0f, status), 0.0f);
  EXPECT_EQ(status, 0);
  for (int key : {9, 10, 20}) {
    row = 1;
    EXPECT_EQ(mc_energy_density(key, row, 1.0f, status), 0.0f) << key;
    EXPECT_EQ(status, key <= 9 ? 1 : 0) << key;  // keys without rows give nothing at all
  }
  // A magnet curve has no energy rows.
  row = 1;
  EXPECT_EQ(mc_energy_density(magnet, row, 1.0f, status), 0.0f);
  EXPECT_EQ(status, 0);
  // A row above the key's curves is lowered and handed back; its step is 0.
  row = 3;
  EXPECT_EQ(mc_energy_density(2, row, 1.0f, status), 0.0f);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(status, 1);
}

TEST(CurveLookups, IdentificationLoadingEntersEachCurveNameInTheNameTable) {
  ScratchDir dir;
  for (int k = 0; k < 2; ++k) {
    const std::string path = dir.file("curve_" + std::to_string(k) + ".MC");
    write_linear_curve(path, 1.0f, 1.0f);
    test::attach_curve(path, kExpectSoftIron);
    test::curve_region(k + 1);
  }
  McKeyCurves& c = mc_key_curves();
  c.mck_name[5] = "left from before";
  int status = -1;
  std::string message;
  read_mc_file_t(status, message, 80);
  ASSERT_EQ(status, 0) << message;
  for (int key = 1; key <= 2; ++key) {
    SCOPED_TRACE(key);
    int k = key;
    std::string file, name, text;
    read_mc(kByKey, k, file, name, text);
    ASSERT_FALSE(trimmed(name).empty());
    EXPECT_EQ(c.mck_name[static_cast<std::size_t>(key)].size(), 40u);
    EXPECT_EQ(trimmed(c.mck_name[static_cast<std::size_t>(key)]), trimmed(name));
  }
  EXPECT_EQ(c.mck_name[5], std::string(40, ' '));
}

TEST(CurveLookups, NamesAndLossesOfTheCurveRecordsInKeyOrder) {
  ScratchDir dir;
  const float losses[] = {1.5f, 2.25f, 4.0f};
  for (int k = 0; k < 3; ++k) {
    const std::string path = dir.file("a_rather_long_curve_name_" + std::to_string(k) + ".MC");
    write_linear_curve(path, losses[k], 1.0f);
    test::attach_curve(path, kExpectSoftIron);
    test::curve_region(k + 1);
  }
  read_curves();
  McNamesLosses list;
  get_mc_names_losses(list, 30);
  ASSERT_EQ(list.count, 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    int key = list.keys[static_cast<std::size_t>(k)];
    EXPECT_EQ(key, k + 1);
    std::string name, name2, text3;
    read_mc(kByKey, key, name, name2, text3);
    EXPECT_EQ(list.names[static_cast<std::size_t>(k)], name.substr(0, 25) + std::string(5, ' '));
    EXPECT_FLOAT_EQ(list.losses[static_cast<std::size_t>(k)], losses[k] + 1.0f);
  }
  EXPECT_EQ(list.keys[3], 0);
  // Without curve records: keys and names cleared, nothing else.
  clear_mc_records();
  list.losses[0] = 7.0f;
  get_mc_names_losses(list, 30);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.keys[0], 0);
  EXPECT_EQ(list.names[0], std::string(30, ' '));
  EXPECT_EQ(list.losses[0], 7.0f);
}

}  // namespace
}  // namespace mc_lookups_test
}  // namespace quelm::model
