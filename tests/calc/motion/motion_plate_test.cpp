// A conducting plate moving at v past a still field A0 cos(k x) given on the top of the model,
// one wavelength wide and periodic along x, solved at zero frequency with the motion terms: in
// the plate's own frame the field travels at -v, so the plate carries the currents of the
// plate at rest under the travelling field A0 exp(+j k x) at omega = k v, and the drag on it
// takes from the motion the power that its eddy currents dissipate.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <utility>
#include <vector>

#include "calc/ac_models.h"
#include "base/messages.h"
#include "calc/motion/motion_solution.h"
#include "calc/field_models.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/windings/induced_voltages.h"

namespace quelm::magstat {
namespace motion_plate_test {
namespace {

constexpr double kLambda = 0.04;  // wavelength (m)
constexpr double kK = 2.0 * M_PI / kLambda;
constexpr double kSigma = 1e7;
constexpr double kA0 = 1e-3;  // Wb/m on the top
constexpr int kCells = 40;    // along one wavelength
constexpr int kRows = 24;     // 0.5 mm each: plate 2 .. 6 mm, top at 12 mm
constexpr double kDy = 0.0005;

enum { kAir, kPlate };

struct Strip {
  test::Model model;
  std::map<std::pair<int, int>, int> node;  // (column, row) -> node key
};

// `phase` 1: the travelling phasor A0 exp(+j k x) on top; 0: the still field A0 cos(k x).
Strip build_strip(float velocity, int phase, float sigma = static_cast<float>(kSigma)) {
  std::vector<double> xs, ys;
  for (int i = 0; i <= kCells; ++i) xs.push_back(kLambda * i / kCells);
  for (int j = 0; j <= kRows; ++j) ys.push_back(kDy * j);
  Strip s;
  s.model = test::grid_model(xs, ys, {{1.0f}, {1.0f}}, [](double, double y) {
    return y > 0.002 && y < 0.006 ? kPlate : kAir;
  });
  const int se = s.model.se[kPlate];
  test::set_conductor(se, sigma);
  auto& st = model::db().se_table;
  st.vel_sys[static_cast<std::size_t>(se)] = 0;
  st.velo_1[static_cast<std::size_t>(se)] = velocity;
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    const double x = nt.x[K], y = nt.y[K];
    s.node[{static_cast<int>(std::lround(x / kLambda * kCells)), static_cast<int>(std::lround(y / kDy))}] = k;
    if (y > 0.0119) {
      nt.bc[K] = 2;
      nt.vp_re[K] = static_cast<float>(kA0 * std::cos(kK * x));
      nt.vp_im[K] = static_cast<float>(phase * kA0 * std::sin(kK * x));
    } else if (y > 1e-9) {
      nt.bc[K] = 0;
    }
  }
  for (int j = 1; j < kRows; ++j) {
    const auto R = static_cast<std::size_t>(s.node[{kCells, j}]);
    nt.bc[R] = 4;
    nt.per_nd[R] = s.node[{0, j}];
  }
  return s;
}

std::complex<double> a_at(const Strip& s, int i, int j) {
  return test::node_a(s.node.at({(i + kCells) % kCells, j}));
}

// Trapezoid weight of row j over the plate's rows 4 .. 12.
double plate_weight(int j) { return (j == 4 || j == 12 ? 0.5 : 1.0) * kDy * kLambda / kCells; }

// Eddy loss per metre of the moving plate, sigma v^2 (dA/dx)^2, and of the plate at rest,
// sigma omega^2 |A|^2 / 2 (peak phasors); dA/dx by central differences along the period.
double moving_loss(const Strip& s, double v) {
  double p = 0.0;
  for (int j = 4; j <= 12; ++j) {
    for (int i = 0; i < kCells; ++i) {
      const double dadx = (a_at(s, i + 1, j).real() - a_at(s, i - 1, j).real()) / (2.0 * kLambda / kCells);
      p += plate_weight(j) * kSigma * v * v * dadx * dadx;
    }
  }
  return p;
}

double rest_loss(const Strip& s, double omega) {
  double p = 0.0;
  for (int j = 4; j <= 12; ++j) {
    for (int i = 0; i < kCells; ++i) p += plate_weight(j) * 0.5 * kSigma * omega * omega * std::norm(a_at(s, i, j));
  }
  return p;
}

// Force along x per metre on everything below the air line between rows 17 and 18, by the
// Maxwell stress Bx By / mu0 with Bx = dA/dy, By = -dA/dx.
double drag_force(const Strip& s) {
  double f = 0.0;
  const double h = kLambda / kCells;
  for (int i = 0; i < kCells; ++i) {
    const double dady = (a_at(s, i, 18).real() - a_at(s, i, 17).real()) / kDy;
    const double dadx = 0.25 * (a_at(s, i + 1, 18).real() + a_at(s, i + 1, 17).real() -
                                a_at(s, i - 1, 18).real() - a_at(s, i - 1, 17).real()) / h;
    f += -dady * dadx / test::kMu0Ac * h;
  }
  return f;
}

int solve_motion(int solver = 1) {
  control().field_freq = 0.0f;
  return test::solve_ac(0.0, kCoordCartesian, solver);
}

TEST(MotionPlate, MovingPlateEqualsThePlateAtRestUnderTheTravellingField) {
  for (double v : {2.0, 8.0}) {
    reset_state();
    const Strip moving = build_strip(static_cast<float>(v), 0);
    ASSERT_EQ(solve_motion(), 0) << v;
    std::vector<double> a_moving;
    for (const auto& [ij, n] : moving.node) {
      a_moving.push_back(test::node_a(n).real());
      if (ij.second < kRows) {
        EXPECT_EQ(test::node_a(n).imag(), 0.0) << v;
      }
    }
    const double p_moving = moving_loss(moving, v);
    const double force = drag_force(moving);
    reset_state();
    const Strip rest = build_strip(0.0f, 1);
    ASSERT_EQ(test::solve_ac(kK * v), 0) << v;
    double diff = 0.0, a_max = 0.0;
    std::size_t k = 0;
    for (const auto& [ij, n] : rest.node) {
      diff = std::max(diff, std::fabs(a_moving[k++] - test::node_a(n).real()));
      a_max = std::max(a_max, std::fabs(test::node_a(n).real()));
    }
    EXPECT_LT(diff, 0.01 * a_max) << v;
    const double p_rest = rest_loss(rest, kK * v);
    EXPECT_GT(p_rest, 0.0);
    EXPECT_NEAR(p_moving, p_rest, 0.02 * p_rest) << v;
    // The drag opposes the motion and its power is the eddy loss.
    EXPECT_LT(force, 0.0) << v;
    EXPECT_NEAR(-force * v, p_moving, 0.03 * p_moving) << v;
  }
}

// A moving superelement without conductivity, or one whose velocity code is -1, gets no motion
// term: the field is that of air, A0 cos(k x) sinh(k y) / sinh(k h).
TEST(MotionPlate, PlateWithoutConductivityOrVelocityCodeFeelsNoMotion) {
  for (int variant : {0, 1}) {
    reset_state();
    const Strip s = build_strip(5.0f, 0, variant == 0 ? 0.0f : static_cast<float>(kSigma));
    if (variant == 1) model::db().se_table.vel_sys[static_cast<std::size_t>(s.model.se[kPlate])] = -1;
    ASSERT_EQ(solve_motion(), 0) << variant;
    double diff = 0.0;
    for (const auto& [ij, n] : s.node) {
      const double x = kLambda * ij.first / kCells, y = kDy * ij.second;
      const double air = kA0 * std::cos(kK * x) * std::sinh(kK * y) / std::sinh(kK * kDy * kRows);
      diff = std::max(diff, std::fabs(test::node_a(n).real() - air));
    }
    EXPECT_LT(diff, 0.005 * kA0) << variant;
  }
}

// The own real store gives the solution of the real sparse LU.
TEST(MotionPlate, OwnStoreGivesTheSolutionOfTheDirectSolver) {
  std::vector<double> a[2];
  for (int solver : {1, 0}) {
    reset_state();
    test::AcMessages& m = test::install_ac_messages();
    build_strip(4.0f, 0);
    ASSERT_EQ(solve_motion(solver), 0) << solver;
    EXPECT_EQ(m.shown(" Solving system equations..."), solver == 0);
    const auto& nt = model::db().nod_table;
    for (int k = 1; k <= nt.hwm; ++k) {
      if (nt.in_use(k)) a[solver].push_back(nt.vp_re[static_cast<std::size_t>(k)]);
    }
  }
  double diff = 0.0, a_max = 0.0;
  for (std::size_t i = 0; i < a[1].size(); ++i) {
    diff = std::max(diff, std::fabs(a[0][i] - a[1][i]));
    a_max = std::max(a_max, std::fabs(a[1][i]));
  }
  EXPECT_GT(a_max, 0.0);
  EXPECT_LT(diff, 1e-5 * a_max);
}

// The field of the moving plate reads as the coupled solution's whatever field was held before
// it: none, a time-harmonic one, or the static one a static pass left under the time-harmonic
// type (which made a field solved after it read as static, its eddy currents and massive
// conductors with it).
TEST(MotionPlate, ItsFieldReadsAsTheCoupledSolutionsWhateverFieldWasHeldBefore) {
  struct Case {
    const char* before;
    void (*hold)();
  };
  const Case cases[] = {{"none", [] {}},
                        {"time-harmonic", [] { model::take_harmonic_field(); }},
                        {"static pass", [] { model::leave_harmonic_field(); }}};
  for (const Case& c : cases) {
    reset_state();
    build_strip(8.0f, 0);
    control().problem_type = kProblemMagnetodynamic;
    c.hold();
    ASSERT_EQ(solve_motion(), 0) << c.before;
    EXPECT_TRUE(time_harmonic_field(control())) << c.before;
    EXPECT_EQ(field_problem_type(control()), kProblemMagnetodynamic) << c.before;
  }
}

// The motion solution refines its mesh between levels like the time-harmonic one: with the
// refinement on, elements are added where the local error is large, the last mesh is solved
// once more, and the plate's eddy loss stays that of the first mesh.
TEST(MotionPlate, RefinementAddsElementsAndKeepsThePlateLoss) {
  struct Case {
    int refine;
    bool grows;
  };
  double p_first = 0.0;
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    reset_state();
    const Strip s = build_strip(8.0f, 0);
    calc::SolverControl& sc = *state().calc.solver;
    sc.refine = c.refine;
    sc.reflim = 2;
    sc.glblim = 0.01f;
    sc.errcri = 2;
    const int before = model::get_numel();
    ASSERT_EQ(solve_motion(), 0) << c.refine;
    EXPECT_EQ(model::get_numel() > before, c.grows) << c.refine;
    EXPECT_EQ(sc.refine, 0);
    const double p = moving_loss(s, 8.0);
    if (c.refine == 0) {
      p_first = p;
    } else {
      EXPECT_NEAR(p, p_first, 0.03 * p_first);
    }
  }
}

// A magnet takes no motion term: a magnetised conducting plate moving past the field has the
// field it has at rest (velocity code -1), where a plain conductor would drag the field along.
TEST(MotionPlate, MovingMagnetFeelsNoMotion) {
  std::vector<double> a[2];
  for (int moving : {0, 1}) {
    reset_state();
    const Strip s = build_strip(8.0f, 0);
    auto& et = model::db().ele_table;
    for (std::size_t e = 0; e < s.model.elements.size(); ++e) {
      if (s.model.element_material[e] != kPlate) continue;
      et.mag_1[static_cast<std::size_t>(s.model.elements[e])] = 0.05f;
    }
    if (moving == 0) model::db().se_table.vel_sys[static_cast<std::size_t>(s.model.se[kPlate])] = -1;
    ASSERT_EQ(solve_motion(), 0) << moving;
    for (const auto& [ij, n] : s.node) a[moving].push_back(test::node_a(n).real());
  }
  double diff = 0.0, a_max = 0.0;
  for (std::size_t i = 0; i < a[0].size(); ++i) {
    diff = std::max(diff, std::fabs(a[1][i] - a[0][i]));
    a_max = std::max(a_max, std::fabs(a[0][i]));
  }
  EXPECT_GT(a_max, 0.0);
  EXPECT_LT(diff, 1e-6 * a_max);
}

}  // namespace
}  // namespace motion_plate_test
}  // namespace quelm::magstat
