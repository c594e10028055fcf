// The brush voltage of the commutator-motor simulation over the positions of a run, its mean
// over the period and the constants it leaves in the flux tables of the current steps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calc/motorsim/commutator_motor_sim.h"

namespace quelm::calc {
namespace commutator_brush_voltage_test {

constexpr double kPi = std::numbers::pi;

// n coils of a two-pole armature, coil i linking psi cos(theta - 360 i / n), theta the rotor
// angle (degrees), over 0..360 in `positions` points.
struct Armature {
  std::vector<float> angle;
  std::vector<std::vector<float>> flux;
  std::vector<float> phases;
  Armature(int n, int positions, double psi) {
    for (int k = 0; k < positions; ++k) angle.push_back(360.0f * k / (positions - 1));
    for (int i = 0; i < n; ++i) {
      const double phase = 360.0 * i / n;
      phases.push_back(static_cast<float>(phase));
      std::vector<float> f;
      for (float a : angle) f.push_back(static_cast<float>(psi * std::cos((a - phase) * kPi / 180.0)));
      flux.push_back(f);
    }
  }
  CmBrushInput input(float zone, float omega, int circuits) const {
    CmBrushInput in;
    in.angle = angle;
    in.flux = flux;
    in.phases = phases;
    in.pole_pairs = 1;
    in.half_zone = zone;
    in.omega = omega;
    in.circuits = circuits;
    return in;
  }
};

// Without a commutation zone every coil adds |e| = w psi |sin|: the mean of the sum over n coils
// is n w psi 2 / pi, over 2 circuits half of it; a coil whose angle lies in the zone adds 0.
TEST(CmBrushVoltage, TheRectifiedSumOverTheCoilsAndItsMean) {
  const double psi = 0.01, omega = 100.0;
  const Armature a(12, 97, psi);
  const std::vector<float> u = cm_brush_voltage(a.input(0.0f, static_cast<float>(omega), 2));
  ASSERT_EQ(u.size(), 97u);
  EXPECT_EQ(u.front(), u[1]);
  EXPECT_EQ(u.back(), u[95]);
  const double want = 12.0 * omega * psi * 2.0 / kPi / 2.0;
  EXPECT_NEAR(cm_mean_voltage(a.angle, u), want, 0.01 * want);

  // A zone of 20 degrees about each brush: the coils near their flux maximum (e near 0) leave
  // the sum; the largest voltage contributions stay.
  const std::vector<float> z = cm_brush_voltage(a.input(20.0f, static_cast<float>(omega), 2));
  const float mean_z = cm_mean_voltage(a.angle, z);
  EXPECT_LT(mean_z, cm_mean_voltage(a.angle, u));
  EXPECT_GT(mean_z, 0.9 * want);
}

TEST(CmBrushVoltage, AWindingUnderTheBrushAddsNothing) {
  // One coil at the electrical angle 179 (zone 2): nothing; at 170: |e|.
  CmBrushInput in;
  const std::vector<float> angle = {178.0f, 179.0f, 180.0f};
  in.angle = angle;
  in.flux = {{0.0f, 1.0f, 2.0f}};
  const std::vector<float> phase = {0.0f};
  in.phases = phase;
  in.half_zone = 2.0f;
  in.omega = 1.0f;
  EXPECT_EQ(cm_brush_voltage(in)[1], 0.0f);
  const std::vector<float> shifted = {9.0f};  // 179 - 9 = 170
  in.phases = shifted;
  EXPECT_NEAR(cm_brush_voltage(in)[1], 180.0 / kPi, 1e-3);
}

TEST(CmBrushVoltage, TwoPositionsGiveNoCurve) {
  CmBrushInput in;
  const std::vector<float> angle = {0.0f, 180.0f};
  in.angle = angle;
  in.flux = {{0.0f, 1.0f}};
  EXPECT_TRUE(cm_brush_voltage(in).empty());
  EXPECT_EQ(cm_mean_voltage(angle, std::vector<float>{1.0f, 1.0f}), 0.0f);
}

TEST(CmConstants, TheStandardStepsByExcitationAndThePerMillimetreTables) {
  struct Case {
    bool independent;
    float emk0, emk1, emk2, emk3, torq2, torq3;
  };
  for (const Case& c : {Case{true, 0.5f, 0.4f, 0.4f, 0.4f, 0.3f, 0.3f},
                        Case{false, 0.0f, 0.5f, 0.75f, 1.25f, 0.45f, 0.75f}}) {
    SCOPED_TRACE(c.independent);
    MotorFluxTables t;
    t.emk[1] = 0.4f;
    t.torq[1] = 0.3f;
    t.psa[1] = 0.2f;
    t.cur[1] = 10.0f;
    cm_constants(t, 0.5f, c.independent, 1, 10.0f);
    EXPECT_EQ(t.count, 3);
    EXPECT_FLOAT_EQ(t.emk[0], c.emk0 / 10.0f);
    EXPECT_FLOAT_EQ(t.emk[1], c.emk1 / 10.0f);
    EXPECT_FLOAT_EQ(t.emk[2], c.emk2 / 10.0f);
    EXPECT_FLOAT_EQ(t.emk[3], c.emk3 / 10.0f);
    EXPECT_FLOAT_EQ(t.torq[2], c.torq2 / 10.0f);
    EXPECT_FLOAT_EQ(t.torq[3], c.torq3 / 10.0f);
    EXPECT_FLOAT_EQ(t.psa[3], 0.05f);
    EXPECT_FLOAT_EQ(t.cur[1], 10.0f);  // the currents stay amperes
  }
  // Five steps of a series motor: kE into step 1, entry 0 empty, nothing completed.
  MotorFluxTables t;
  t.emk[2] = 2.0f;
  cm_constants(t, 0.5f, false, 5, 1.0f);
  EXPECT_EQ(t.count, 5);
  EXPECT_EQ(t.emk[0], 0.0f);
  EXPECT_EQ(t.emk[1], 0.5f);
  EXPECT_EQ(t.emk[2], 2.0f);
}

}  // namespace commutator_brush_voltage_test
}  // namespace quelm::calc
