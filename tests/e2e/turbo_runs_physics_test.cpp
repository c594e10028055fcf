// The turbogenerator runs on a coarse model of examples/turbo/TG2P.DAT with the straight curve
// LIN5000.MC (mu_r 5000), against each other and against the formulae of a linear machine:
// the synchronous reactance of methods 1 and 2 and of the slot-step run against the air-gap
// reactance of the winding plus its slot leakage, the no-load and short-circuit curves (straight
// through zero, their ratio Xd + X1S), the air-gap EMF against the belt-flux EMF, and the order
// of the transient and subtransient reactances. Each case builds its model (some seconds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/turbo/sm_characteristics.h"
#include "calc/turbo/sm_load_calc.h"
#include "calc/turbo/sm_run_steps.h"
#include "calc/turbo/sm_slot_step_runs.h"
#include "calc/turbo/sm_syn_reactance.h"
#include "calc/turbo/sm_trans_reactance.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_record_reset.h"
#include "msk/mask_library.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace turbo_runs_physics_test {
namespace {

using model::sm;

class Lines : public MessageSink {
 public:
  void write_mess(std::string_view) override {}
};

// TG2P with the node densities of stator and rotor at a quarter.
std::string coarse_dat(const quelm::test::ScratchDir& dir) {
  std::string text = quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT");
  auto set = [&](const std::string& key, double value) {
    const std::size_t eol = text.find('\n', text.find(key));
    char number[32];
    std::snprintf(number, sizeof number, "%14.7E", value);
    text.replace(eol - 14, 14, number);
  };
  set("KKS ....", 1.3 * 0.25);
  set("KKD  ...", 0.8 * 0.25);
  const std::string name = dir.file("TG2C.DAT");
  quelm::test::write_file(name, text);
  return name;
}

class TurboRunsPhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Lines>();
    msk::msk_set_mode(msk::kRunBatch);
    scratch.enter();
    model::sm_init_record();
    sm().dat_file_name = blank_pad(coarse_dat(scratch), model::kSmDatNameLength);
    const std::vector<std::string> names(4, curve());
    int status = -1, done = 0;
    model::sm_modell_erzeugen(names, true, status, done);
    ASSERT_EQ(done, 1) << trimmed(sm().sm_message_line);
    sm().syn_maxit = 20;
    sm().syn_error = 0.001f;
  }
  void TearDown() override { reset_state(); }
  // The curve file of the iron of stator and rotor.
  virtual std::string curve() const { return quelm::test::fixture("curves/LIN5000.MC"); }
  quelm::test::ScratchDir scratch;
};

// The model on the saturating M330, built once (not first on the straight curve and again).
class TurboRunsSaturated : public TurboRunsPhysics {
 protected:
  std::string curve() const override { return std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"; }
};

// Carter's factor of a slotting of pitch `pitch` and opening `b` over the gap g.
double carter(double pitch, double b, double g) {
  const double u = b / g, gamma = u * u / (5.0 + u);
  return pitch / (pitch - gamma * g);
}

TEST_F(TurboRunsPhysics, TheSynchronousReactanceOfMethodsOneTwoAndTheSlotStepsIsThatOfTheWinding) {
  model::SmModelCommon& r = sm();
  r.stator_voltage_run = r.ref_voltage;
  sm_synrea_flux(3, 1);
  const double xd = r.xd_nonlin;
  ASSERT_GT(xd, 0.0);
  EXPECT_NEAR(r.xd_frozen / xd, 1.0, 0.005);
  // Method 2 below the no-load excitation: the same Xd at every point.
  r.syn_count = 3;
  r.syn_setting = 0.3f;
  synrea_bere2();
  for (int j = 0; j < 3; ++j) {
    const double x = r.xd_curve[static_cast<std::size_t>(j)] * r.ref_impedance;
    EXPECT_NEAR(x / (r.xd_curve[0] * r.ref_impedance), 1.0, 0.005) << j;
    EXPECT_NEAR(x / xd, 1.0, 0.01) << j;
  }
  // The air-gap reactance of the winding (N = 8 series turns, kw1 of the layout) with the slot
  // leakage of the two-layer slot (chording factor (3 beta + 1) / 4).
  const double mu0 = 4e-7 * std::numbers::pi, w = 2.0 * std::numbers::pi * r.FN, p = r.PPZ;
  const double N = r.turns_factor, kw = r.winding_factors[0], l = r.LAE / 1000.0;
  const double g = (r.DIS - r.DR) / 2.0;
  const double kc = carter(std::numbers::pi * r.DIS / r.NNS, r.BS, g) *
                    carter(std::numbers::pi * r.DR / r.RNZID, r.K1B[0], g);
  const double xad = 2.0 * 3.0 * w * mu0 * (N * kw) * (N * kw) * l /
                     (std::numbers::pi * p * p * kc * std::log(r.DIS / static_cast<double>(r.DR)));
  const double q = r.slots_per_pole_strand, beta = static_cast<double>(r.WISCH) / (3.0 * q);
  const double lambda = ((r.RE2 - r.RA1) / (3.0 * r.B2) + r.H1 / r.BS + (r.RA1 - r.H1) / r.B2) *
                        (3.0 * beta + 1.0) / 4.0;
  const double xs = 2.0 * w * mu0 * l * N * N / (p * q) * lambda;
  EXPECT_NEAR(xd / (xad + xs), 1.0, 0.12) << "Xd " << xd << " Xad " << xad << " slot " << xs;
  // The slot-step run: XDD at every step.
  ASSERT_EQ(sm_menu_dreh_syn(1, 2), 0);
  const std::string file = quelm::test::read_file(scratch.file("verl_syn.out"));
  const std::string header = quelm::test::read_file(quelm::test::fixture("turbo/verl_syn.txt"));
  EXPECT_EQ(file.substr(0, file.find('\n')), header.substr(0, header.find('\n')));
  std::size_t at = file.find('\n') + 1;
  for (int s = 1; s <= 2; ++s) {
    int step = 0;
    double xdd = 0, xqq = 0, xdq = 0;
    ASSERT_EQ(std::sscanf(file.c_str() + at, "%d %lf %lf %lf", &step, &xdd, &xqq, &xdq), 4);
    EXPECT_EQ(step, s);
    EXPECT_NEAR(xdd * r.ref_impedance / xd, 1.0, 0.03) << s;
    at = file.find('\n', at) + 1;
  }
}

TEST_F(TurboRunsPhysics, TheCharacteristicsAreStraightAndTheirRatioIsXdPlusTheEndLeakage) {
  model::SmModelCommon& r = sm();
  r.ll_magnetization = 1;
  r.ll_steps = 3;
  r.ll_field_range = {0.0f, 0.6f};
  r.ll_maxit = 20;
  r.ks_steps = 3;
  r.ks_field_range = {0.0f, 0.6f};
  r.ks_maxit = 20;
  sm_noload_run(0);
  const double emf = r.emf_rms, airgap = r.airgap_emf;
  EXPECT_EQ(r.ll_voltage[0], 0.0f);  // the first value 0 is not solved
  EXPECT_EQ(r.ll_plot_points, 3);
  EXPECT_NEAR(r.ll_voltage[2] / r.ll_voltage[1], 2.0, 0.04);
  EXPECT_NEAR(airgap / emf, 1.0, 0.03) << airgap << " " << emf;
  sm_short_circuit_run(0);
  EXPECT_EQ(r.ks_current[0], 0.0f);
  EXPECT_NEAR(r.ks_current[2] / r.ks_current[1], 2.0, 0.04);
  r.stator_voltage_run = r.ref_voltage;
  sm_synrea_flux(2, 1);
  EXPECT_NEAR(r.ll_voltage[1] / r.ks_current[1] / (r.xd_nonlin + r.X1S), 1.0, 0.02);
  // The air-gap field of the last no-load point has odd harmonics only.
  for (int k = 2; k <= 14; k += 2) EXPECT_EQ(r.airgap_b_harm[static_cast<std::size_t>(k - 1)], 0.0f) << k;
  EXPECT_GT(r.airgap_b_harm[0], 0.1f);
}

TEST_F(TurboRunsPhysics, SubtransientBelowTransientBelowSynchronous) {
  model::SmModelCommon& r = sm();
  r.stator_voltage_run = r.ref_voltage;
  sm_synrea_flux(2, 1);
  const double xd = r.xd_nonlin;
  r.trar_kind = 3;
  r.trar_saturation = 1;
  r.trar_axis = 1;
  r.prep_maxit = 20;
  r.react_maxit = 20;
  sm_trar_calculate();
  EXPECT_GT(r.x_subtr_d_unsat, 0.0f);
  EXPECT_LT(r.x_subtr_d_unsat, r.x_trans_d_unsat);
  EXPECT_LT(r.x_trans_d_unsat, xd);
  EXPECT_EQ(r.trar_kind, 3);
  // Saturated at 0.1 pu (the field current of the reversed flux about 1 kA) equal to
  // unsaturated. At 0.5 pu the reversal drives some 5.8 kA through the field winding and the rotor
  // leaves the straight part of the curve, which ends at 2.5 T.
  r.trar_kind = 1;
  r.trar_saturation = 3;
  r.trar_voltage = 0.1f;
  r.prep_error = r.react_error = 0.001f;
  sm_trar_calculate();
  EXPECT_NEAR(r.x_trans_d_sat / r.x_trans_d_unsat, 1.0, 0.01) << r.x_trans_d_sat << " " << r.x_trans_d_unsat;
  EXPECT_EQ(r.trar_voltage, 0.1f);
  // A transient run over one slot step: the header and one record.
  ASSERT_EQ(sm_menu_dreh_trans(3, 3), 0);
  const std::string file = quelm::test::read_file(scratch.file("verl_tra.out"));
  EXPECT_EQ(file.substr(0, file.find('\n')), " Nut,Strangstrom,Stromlage,innere Sp.,Flusslage,Erregerstrom");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
  EXPECT_EQ(file.substr(file.find('\n') + 1, 12), "           3");
  // The load iteration without a stator voltage: no current, one solution, no steps.
  r.stator_voltage_run = 0.0f;
  r.load_iterations = 5;
  r.stator_current = 100.0f;
  sm_load_option2(0);
  EXPECT_EQ(r.stator_current, 0.0f);
  EXPECT_EQ(r.load_iterations, 5);
  EXPECT_TRUE(r.load_values_set);
}

// Option 2 of the load calculation at the rated P, Q and U (an overexcited generator) with the
// iteration's tolerance and step limit: at least ten steps, and the final solution delivers
// P, Q and U within 0.25 %.
void rated_load_point(float tolerance, int steps) {
  model::SmModelCommon& r = sm();
  r.load_active_power = r.active_power;
  r.load_reactive_power = r.reactive_power;
  r.stator_voltage_run = r.ref_voltage;
  r.load_tolerance_2 = tolerance;
  r.load_max_iter_2 = steps;
  sm_load_option2(0);
  EXPECT_GE(r.load_iterations, 10);
  EXPECT_NEAR(r.active_power_calc / r.load_active_power, 1.0, 0.0025);
  EXPECT_NEAR(r.reactive_power_calc / r.load_reactive_power, 1.0, 0.0025);
  EXPECT_NEAR(r.terminal_voltage / r.stator_voltage_run, 1.0, 0.0025);
}

// On the straight curve the field current found is that of the two-reaction diagram with the
// reactances of method 1 (plus the end leakage) and the slope of the no-load curve.
TEST_F(TurboRunsPhysics, TheLoadIterationMeetsTheGivenPowersAndVoltage) {
  model::SmModelCommon& r = sm();
  rated_load_point(0.0025f, 10);
  const double field = r.field_current;
  // The no-load slope well below saturation, with the stator open.
  r.stator_current = 0.0f;
  r.field_current = 0.25f * r.IFO;
  sm_load_option1(0);
  const double k = r.emf_rms / r.field_current;
  r.stator_voltage_run = r.ref_voltage;
  sm_synrea_flux(2, 3);
  const double xd = r.xd_nonlin + r.X1S, xq = r.xq_nonlin + r.X1S;
  ASSERT_GT(r.xq_nonlin, 0.0f);
  // Generator arrows: the current delivered lags the voltage of the overexcited machine.
  using C = std::complex<double>;
  const double U = r.ref_voltage;
  const C current = C(-r.load_active_power, r.load_reactive_power) / (3.0 * U);
  const C eq = U + C(r.R1, xq) * current;
  const double id = std::abs(current) * std::sin(std::arg(eq) - std::arg(current));
  const double emf = std::abs(eq) + (xd - xq) * id;
  EXPECT_NEAR(field / (emf / k), 1.0, 0.03) << field << " " << emf / k;
}

// On the saturating M330 the iteration meets them as well (the excitation 1.41 kA against
// 1.22 kA on the straight curve).
TEST_F(TurboRunsSaturated, TheLoadIterationConvergesOnASaturatingCurve) {
  rated_load_point(0.001f, 20);
}

}  // namespace
}  // namespace turbo_runs_physics_test
}  // namespace quelm::calc
