// The rows of the motion solution's own unknowns (a massive conductor's driving field, a coupled
// winding's current) at a frequency small enough for the motion solution (up to 0.001 rad/s):
// the system is real, so the rows are those of zero frequency, and the solution is the one at
// zero frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/ac_models.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"

namespace quelm::magstat {
namespace motion_rows_test {
namespace {

constexpr double kA = 0.01;      // bar and coil radius (m)
constexpr float kSigma = 5.8e7f; // S/m
constexpr double kLowOmega = 5e-4;  // rad/s: solved by the motion solution

enum { kBar, kRing, kAir };

// A bar (r < 10 mm) in a conducting ring (10 .. 20 mm) that moves along x, in air up to 30 mm.
test::Model build_disc() {
  const std::vector<double> radii = test::ring_radii({{kA, 4}, {2.0 * kA, 3}, {3.0 * kA, 3}});
  test::Model m = test::ring_model(radii, 24, {{1.0f}, {1.0f}, {1.0f}}, [](double r, double) {
    return r < kA ? kBar : r < 2.0 * kA ? kRing : kAir;
  });
  const int ring = m.se[kRing];
  test::set_conductor(ring, kSigma);
  auto& st = model::db().se_table;
  st.vel_sys[static_cast<std::size_t>(ring)] = 0;
  st.velo_1[static_cast<std::size_t>(ring)] = 3.0f;
  return m;
}

int only_subregion_of(int wb) {
  const auto& sr = model::db().sr_table;
  for (int k = 1; k <= sr.hwm; ++k) {
    if (sr.in_use(k) && std::abs(sr.wbkey[static_cast<std::size_t>(k)]) == wb) return k;
  }
  return 0;
}

std::vector<double> potentials() {
  const auto& nt = model::db().nod_table;
  std::vector<double> a;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (nt.in_use(k)) a.push_back(nt.vp_re[static_cast<std::size_t>(k)]);
  }
  return a;
}

double max_difference(const std::vector<double>& a, const std::vector<double>& b, double& a_max) {
  double diff = 0.0;
  a_max = 0.0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    diff = std::max(diff, std::fabs(a[i] - b[i]));
    a_max = std::max(a_max, std::fabs(a[i]));
  }
  return diff;
}

// A massive conductor beside the moving ring: its row is its current (not the current over
// j omega), so the driving field and the potentials are those of zero frequency.
TEST(MotionRows, MassiveConductorAtALowFrequencyHasItsRowOfZeroFrequency) {
  double u[2] = {0.0, 0.0};
  std::vector<double> a[2];
  for (int k : {0, 1}) {
    reset_state();
    const test::Model m = build_disc();
    test::set_conductor(m.se[kBar], kSigma);
    const int sr = only_subregion_of(test::winding({{m.se[kBar], 1}}, 1.0f, 3));
    model::db().sr_table.cur_re[static_cast<std::size_t>(sr)] = 100.0f;
    ASSERT_EQ(test::solve_ac(k == 0 ? 0.0 : kLowOmega), 0) << k;
    u[k] = model::db().sr_table.volt_re[static_cast<std::size_t>(sr)];
    a[k] = potentials();
  }
  // A uniform current of 100 A in the bar: u = I / (sigma area) with the area of the polygon.
  const double area = 0.5 * 24 * kA * kA * std::sin(2.0 * M_PI / 24);
  EXPECT_NEAR(u[0], 100.0 / (kSigma * area), 1e-3 * u[0]);
  EXPECT_NEAR(u[1], u[0], 1e-5 * std::fabs(u[0]));
  double a_max = 0.0;
  const double diff = max_difference(a[0], a[1], a_max);
  EXPECT_GT(a_max, 0.0);
  EXPECT_LT(diff, 1e-5 * a_max);
}

// A voltage-fed winding is coupled at a frequency; in the real system of the motion solution
// its row has the flux form with the real part of its voltage, as a flux-fed winding's row with
// that value at zero frequency.
TEST(MotionRows, VoltageFedWindingAtALowFrequencyHasTheFluxRowOfItsRealVoltage) {
  struct Case {
    int kind;
    double omega;
  };
  double current[2] = {0.0, 0.0};
  std::vector<double> a[2];
  int k = 0;
  for (const Case c : {Case{2, 0.0}, Case{5, kLowOmega}}) {
    reset_state();
    const test::Model m = build_disc();
    const int wb = test::winding({{m.se[kBar], 1}}, 10.0f, c.kind);
    auto& w = model::db().wb_table;
    w.volt_re[static_cast<std::size_t>(wb)] = 2e-3f;
    w.volt_im[static_cast<std::size_t>(wb)] = 1e-3f;
    w.extra_2[static_cast<std::size_t>(wb)] = 1e-5f;
    ASSERT_EQ(test::solve_ac(c.omega), 0) << c.kind;
    current[k] = w.cur_re[static_cast<std::size_t>(wb)];
    a[k++] = potentials();
  }
  EXPECT_GT(std::fabs(current[0]), 0.0);
  EXPECT_NEAR(current[1], current[0], 1e-5 * std::fabs(current[0]));
  double a_max = 0.0;
  const double diff = max_difference(a[0], a[1], a_max);
  EXPECT_GT(a_max, 0.0);
  EXPECT_LT(diff, 1e-5 * a_max);
}

}  // namespace
}  // namespace motion_rows_test
}  // namespace quelm::magstat
