// The common run steps of the turbogenerator part on the model built from
// examples/turbo/TG2P.DAT: the field of the excitation alone against the air-gap formula, the
// induced voltage from the belt fluxes, the short circuit with and without the end-winding
// inductance; and the pieces of the steps on their own (strand currents, winding names and
// keys, the Fourier analysis, the phasor diagram).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "calc/turbo/sm_run_steps.h"
#include "model/db/db_access.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_strand_windings.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace turbo_run_steps_test {
namespace {

using model::sm;

class Lines : public MessageSink {
 public:
  explicit Lines(std::vector<std::string>& lines) : lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

constexpr double kMu0 = 4e-7 * std::numbers::pi;

// The fundamental amplitude of the vector potential on the nodes at radius r (m) of one pole
// pitch 0..pi/p (antiperiodic), by least squares on cos and sin of p theta.
double potential_fundamental(double r, int p) {
  const model::NodTable& t = model::db().nod_table;
  double cc = 0, ss = 0, cs = 0, ac = 0, as = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const double x = t.x[static_cast<std::size_t>(k)], y = t.y[static_cast<std::size_t>(k)];
    if (std::fabs(std::hypot(x, y) - r) > 1e-5 * r) continue;
    const double th = p * std::atan2(y, x), a = t.vp_re[static_cast<std::size_t>(k)];
    cc += std::cos(th) * std::cos(th);
    ss += std::sin(th) * std::sin(th);
    cs += std::cos(th) * std::sin(th);
    ac += a * std::cos(th);
    as += a * std::sin(th);
  }
  const double det = cc * ss - cs * cs;
  if (det == 0.0) return 0.0;
  return std::hypot((ac * ss - as * cs) / det, (as * cc - ac * cs) / det);
}

class TurboRunSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    scratch.enter();
  }
  void TearDown() override { reset_state(); }
  void build() {
    sm().dat_file_name = blank_pad(std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT",
                                   model::kSmDatNameLength);
    const std::vector<std::string> names(4, std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC");
    int status = -1, done = 0;
    model::sm_modell_erzeugen(names, true, status, done);
    ASSERT_EQ(done, 1) << trimmed(sm().sm_message_line);
  }
  // One solution with the field current and the stator strands driven as given.
  void solve(float field_current, int stator_drive, int inductance) {
    sm().field_current = field_current;
    sm().stator_current = 0.0f;
    std::array<int, model::kSmStrands> drive;
    drive.fill(model::kSmDriveCurrent);
    for (int s = 0; s < 3; ++s) {
      drive[static_cast<std::size_t>(s)] = stator_drive;
      sm().strand_flux[static_cast<std::size_t>(s)][0] = 0.0f;
    }
    model::sm_set_wdg_currents(2, drive, 0, inductance);
    ASSERT_EQ(sm_calc_field(40, 0.0005f, 0), 0);
    sm_eval_terminal(0);
  }
  // The fundamental of the radial flux density at the air-gap radius of the model.
  double b1() {
    const model::SmModelCommon& r = sm();
    const double e = r.DR / 2.0e3, f = (r.DIS - r.DR) / 2.0e3 / 4.0;
    const double a1 = 0.5 * (potential_fundamental(e + f, r.PPZ) + potential_fundamental(e + 2 * f, r.PPZ));
    return r.PPZ * a1 / r.airgap_radius;
  }
  std::vector<std::string> lines;
  quelm::test::ScratchDir scratch;
};

// Carter's factor of a slotting of pitch `pitch` and opening `b` over the gap g.
double carter(double pitch, double b, double g) {
  const double u = b / g, gamma = u * u / (5.0 + u);
  return pitch / (pitch - gamma * g);
}

TEST_F(TurboRunSteps, TheExcitationAloneGivesTheAirGapFieldAndTheVoltageOfTheFormulae) {
  build();
  const model::SmModelCommon& r = sm();
  solve(100.0f, model::kSmDriveCurrent, 0);
  const double B1 = b1();
  // F1 = 4/pi (n_c I_f / 2) sum sin(beta_k), n_c the 32 conductors of a coil (two slots of 16),
  // over the 7 slots of a half pole at 25..85 degrees from the pole axis.
  double sum = 0.0;
  for (int k = 0; k < 7; ++k) sum += std::sin((25.0 + 10.0 * k) * std::numbers::pi / 180.0);
  const double F1 = 4.0 / std::numbers::pi * (32.0 * 100.0 / 2.0) * sum;
  const double g = (r.DIS - r.DR) / 2.0;
  const double kc = carter(std::numbers::pi * r.DIS / r.NNS, r.BS, g) *
                    carter(std::numbers::pi * r.DR / r.RNZID, r.K1B[0], g);
  const double rg = r.airgap_radius;
  const double formula = kMu0 * F1 / (kc * rg * std::log(r.DIS / static_cast<double>(r.DR)));
  EXPECT_NEAR(B1 / formula, 1.0, 0.08) << "B1 " << B1 << " formula " << formula << " kC " << kc;
  // Linear at low excitation: half the current, half the field.
  solve(50.0f, model::kSmDriveCurrent, 0);
  EXPECT_NEAR(b1() / B1, 0.5, 0.005);
  // The induced voltage from the belt fluxes of the same solution.
  solve(100.0f, model::kSmDriveCurrent, 0);
  const double w = 2.0 * std::numbers::pi * r.FN;
  const double emf = std::sqrt(2.0) * w * (r.LAE / 1000.0) * r.turns_factor * r.winding_factors[0] *
                     rg * B1 / r.PPZ;
  EXPECT_NEAR(r.emf_rms / emf, 1.0, 0.03) << r.emf_rms << " " << emf;
  for (const std::string& l : lines) ADD_FAILURE() << l;
}

// A run's iteration limit holds through the loading of the curves, which sets the model's
// count: a frozen run (limit 1) is a single pass, a limit of 3 stops after three passes and
// the final substitution pass.
TEST_F(TurboRunSteps, TheSolutionTakesTheRunsIterationLimit) {
  build();
  sm().field_current = 400.0f;
  sm().stator_current = 0.0f;
  std::array<int, model::kSmStrands> drive;
  drive.fill(model::kSmDriveCurrent);
  model::sm_set_wdg_currents(2, drive, 0, 0);
  struct Case {
    int maxit;
    int passes;
  };
  for (const Case k : {Case{1, 1}, Case{3, 4}}) {
    ASSERT_EQ(sm_calc_field(k.maxit, 0.0005f, 1), 0) << k.maxit;
    EXPECT_EQ(state().calc.nonlin->pass, k.passes) << k.maxit;
  }
  for (const std::string& l : lines) ADD_FAILURE() << l;
}

TEST_F(TurboRunSteps, TheEndWindingInductanceAddsItsReactanceToTheShortCircuit) {
  build();
  model::SmModelCommon& r = sm();
  solve(100.0f, model::kSmDriveCurrent, 0);
  const double u0 = r.emf_rms;
  solve(100.0f, model::kSmDriveFlux, 0);
  const double ik = r.current_rms;
  solve(100.0f, model::kSmDriveFlux, 1);
  const double ik_l = r.current_rms;
  ASSERT_GT(ik, 0.0);
  ASSERT_GT(ik_l, 0.0);
  EXPECT_NEAR((u0 / ik_l - u0 / ik) / r.X1S, 1.0, 0.02) << u0 << " " << ik << " " << ik_l;
  // The windings of a run take the keys in the order of the strand list.
  const char* expected[] = {"A   ", "B   ", "C   ", "ERR ", "KE01", "KE02"};
  for (int k = 1; k <= 6; ++k) {
    model::WbFields f;
    int key = k;
    model::read_wb(model::kByKey, key, f);
    EXPECT_EQ(f.name, expected[k - 1]) << k;
  }
  // Strands prescribed by the flux linkage of a voltage take it: read back after the solution,
  // each carries the value given (the excitation as before).
  r.stator_voltage_run = static_cast<float>(u0);
  r.voltage_angle = 0.3f;
  sm_set_flux_drive(0);
  ASSERT_EQ(sm_calc_field(40, 0.0005f, 0), 0);
  const float given[3] = {r.strand_flux[0][0], r.strand_flux[1][0], r.strand_flux[2][0]};
  for (auto& f : r.strand_flux) f.fill(0.0f);
  sm_phase_fluxes();
  const double scale = std::fabs(given[0]) + std::fabs(given[1]) + std::fabs(given[2]);
  ASSERT_GT(scale, 0.0);
  for (std::size_t s = 0; s < 3; ++s) EXPECT_NEAR(r.strand_flux[s][0], given[s], 1e-3 * scale) << s;
  EXPECT_GT(std::fabs(r.strand_flux[6][0]), 0.0f);  // the excitation winding's own linkage
}

TEST(TurboFluxDrive, TheStrandFluxesFollowTheVoltageAndAngle) {
  // h = sqrt2 / (4 pi FN) d / t (1000 / LAE) / PPZ with d = 4 NNS div (2 PPZ ANZS).
  struct Case {
    const char* what;
    int nns, ppz, anzs;
    float turns, lae, fn, delta;
    double a, b, c;
  };
  const double h32 = std::sqrt(2.0) / (4.0 * std::numbers::pi * 50.0) * 32.0 / 8.0 * 0.2;
  const double h33 = h32 / 32.0 * 33.0;
  const double h1 = h32 / 32.0;
  const Case cases[] = {
      {"TG2P's winding, delta 0", 48, 1, 3, 8, 5000, 50, 0.0f, 1000 * h32, -500 * h32, -500 * h32},
      {"delta pi/2", 48, 1, 3, 8, 5000, 50, static_cast<float>(std::numbers::pi / 2), 0.0,
       1000 * h32 * std::sqrt(3.0) / 2, -1000 * h32 * std::sqrt(3.0) / 2},
      {"50 slots: the integer quotient 33", 50, 1, 3, 8, 5000, 50, 0.0f, 1000 * h33, -500 * h33, -500 * h33},
      {"no strands: d 1", 48, 1, 0, 8, 5000, 50, 0.0f, 1000 * h1, -500 * h1, -500 * h1},
      {"no turns factor", 48, 1, 3, 0, 5000, 50, 0.0f, 0, 0, 0},
      {"no length", 48, 1, 3, 8, 0, 50, 0.0f, 0, 0, 0},
      {"no frequency", 48, 1, 3, 8, 5000, 0, 0.0f, 0, 0, 0},
      {"no pole pairs", 48, 0, 3, 8, 5000, 50, 0.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    model::SmModelCommon& r = sm();
    r.NNS = c.nns; r.PPZ = c.ppz; r.ANZS = c.anzs;
    r.turns_factor = c.turns; r.LAE = c.lae; r.FN = c.fn;
    r.stator_voltage_run = 1000.0f;
    r.voltage_angle = c.delta;
    sm_set_flux_drive(0);
    EXPECT_NEAR(r.strand_flux[0][0], c.a, 1e-6);
    EXPECT_NEAR(r.strand_flux[1][0], c.b, 1e-6);
    EXPECT_NEAR(r.strand_flux[2][0], c.c, 1e-6);
  }
  reset_state();
}

TEST(TurboStrands, StatorCurrentsNamesAndTurns) {
  reset_state();
  model::SmModelCommon& r = sm();
  r.stator_current = 100.0f;
  r.current_angle = 0.0f;
  r.ANZP = 2;
  r.GGT = 8;
  r.field_current = 250.0f;
  const double want[] = {35.355, -17.678, -17.678};
  for (int s = 1; s <= 3; ++s) {
    std::string name;
    float current = 0.0f;
    int turns = 0;
    model::sm_strand_wdg_data(s, 1, name, current, turns);
    EXPECT_NEAR(current, want[s - 1], 1e-3) << s;
    EXPECT_EQ(turns, 1);
  }
  struct Case {
    int strand, index;
    const char* name;
    float current;
    int turns;
  };
  const Case cases[] = {{7, 1, "ERR ", 250.0f, 8}, {8, 1, "KE01", 0.0f, 1}, {9, 12, "DA12", 0.0f, 1},
                        {10, 3, "R103", 0.0f, 1}, {11, 40, "R240", 0.0f, 1}, {4, 1, "D   ", 0.0f, 1}};
  for (const Case& c : cases) {
    std::string name;
    float current = -1.0f;
    int turns = 0;
    model::sm_strand_wdg_data(c.strand, c.index, name, current, turns);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(current, c.current) << c.name;
    EXPECT_EQ(turns, c.turns) << c.name;
  }
  r.ANZP = 0;
  std::string name;
  float current = -1.0f;
  int turns = 0;
  model::sm_strand_wdg_data(1, 1, name, current, turns);
  EXPECT_EQ(current, 0.0f);
  // The end-winding inductance of a strand: 2 ANZP^2 X1S / (2 pi FN LAE/1000 PPZ).
  r.ANZP = 2;
  r.X1S = 0.108f;
  r.FN = 50.0f;
  r.LAE = 5000.0f;
  r.PPZ = 1;
  EXPECT_NEAR(model::sm_end_winding_inductance(), 8.0 * 0.108 / (2.0 * std::numbers::pi * 50.0 * 5.0), 1e-9);
  r.FN = 0.0f;
  EXPECT_EQ(model::sm_end_winding_inductance(), 0.0);
  reset_state();
}

TEST(TurboFourier, HalfAndFullPeriods) {
  // Mode 1 with one value: x = (-y1, y1), no mean; A1 = (2/2)(-y1 cos pi + y1 cos 2 pi).
  const double one[] = {2.0};
  SmFourier f = sm_fourier(1, one, 1);
  EXPECT_EQ(f.mean, 0.0);
  EXPECT_NEAR(f.c[0], 4.0, 1e-12);
  // Half a period of a cosine sampled at k pi / n: the fundamental alone, no mean.
  std::vector<double> y(12);
  for (int k = 0; k < 12; ++k) y[static_cast<std::size_t>(k)] = 3.0 * std::cos(k * std::numbers::pi / 12.0);
  f = sm_fourier(12, y.data(), 1);
  EXPECT_NEAR(f.mean, 0.0, 1e-12);
  EXPECT_NEAR(f.c[0], 3.0, 1e-9);
  EXPECT_NEAR(f.c[2], 0.0, 1e-9);
  // A full period of 1 + cos: mean 2 (the doubled A0), fundamental 1.
  for (int k = 0; k < 12; ++k) y[static_cast<std::size_t>(k)] = 1.0 + std::cos(2.0 * k * std::numbers::pi / 12.0);
  f = sm_fourier(12, y.data(), 2);
  EXPECT_NEAR(f.mean, 2.0, 1e-12);
  EXPECT_NEAR(f.c[0], 1.0, 1e-9);
  // Up to 120 values are analysed; more give zeros.
  std::vector<double> many(121, 1.0);
  EXPECT_GT(sm_fourier(120, many.data(), 1).c[0], 0.0);
  EXPECT_EQ(sm_fourier(121, many.data(), 1).c[0], 0.0);
  EXPECT_EQ(sm_fourier(0, many.data(), 1).c[0], 0.0);
}

TEST(TurboPhasor, TheVoltageAngleIsBroughtIntoHalfATurnAndAZeroRealPartGivesTheFixedAngles) {
  reset_state();
  model::SmModelCommon& r = sm();
  r.current_angle = 0.3f;
  r.current_rms = 0.0f;
  r.emf_rms = 1000.0f;
  r.R1 = r.X1S = 0.0f;
  // 4 rad is the same direction as 4 - 2 pi: the voltage keeps its direction, the load angle
  // follows it.
  r.voltage_angle = 4.0f;
  sm_phasor_diagram();
  EXPECT_NEAR(r.voltage_angle, 4.0 - 2.0 * std::numbers::pi, 1e-6);
  EXPECT_NEAR(r.load_angle_set, 4.0 - 2.5 * std::numbers::pi, 1e-6);
  EXPECT_NEAR(std::remainder(r.load_angle_calc - (4.0 - std::numbers::pi / 2.0), 2.0 * std::numbers::pi), 0.0, 1e-5);
  EXPECT_NEAR(r.terminal_voltage, 1000.0, 1e-3);
  r.voltage_angle = -4.0f;
  sm_phasor_diagram();
  EXPECT_NEAR(r.voltage_angle, 2.0 * std::numbers::pi - 4.0, 1e-6);
  // delta = pi/2: Re = -E cos(delta) = 0, Im = E > 0: tau 0, the power-factor angle theta.
  r.voltage_angle = static_cast<float>(std::numbers::pi / 2.0);
  r.emf_rms = 1.0e-8f;
  sm_phasor_diagram();
  EXPECT_EQ(r.load_angle_calc, 0.0f);
  EXPECT_NEAR(r.phase_angle_calc, 0.3f, 1e-6);
  reset_state();
}

}  // namespace
}  // namespace turbo_run_steps_test
}  // namespace quelm::calc
