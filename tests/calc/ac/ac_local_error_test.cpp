// Local errors of the time-harmonic solution: a uniform complex field across an interface of
// two reluctivities, where only the tangential field strength jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "calc/ac_models.h"
#include "calc/ac/ac_local_error.h"
#include "calc/field_models.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"

namespace quelm::magstat {
namespace ac_local_error_test {
namespace {

constexpr double kNu0 = 795774.7;
constexpr float kNuLeft = 1.0f, kNuRight = 0.25f;

// Quadrilaterals of 10 mm on 0 .. 60 mm x 0 .. 40 mm, reluctivity kNuLeft left of x = 30 mm and
// `nu_right` right of it; the potentials A = c x give B = (0, -c) everywhere.
test::Model build(std::complex<double> c, float nu_right = kNuRight) {
  reset_state();
  const std::vector<double> xs = test::grid_lines({0.0, 0.03, 0.06}, 0.01);
  const std::vector<double> ys = test::grid_lines({0.0, 0.04}, 0.01);
  test::Model m = test::grid_model(xs, ys, {{kNuLeft}, {nu_right}},
                                   [](double x, double) { return x < 0.03 ? 0 : 1; }, true);
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    nt.vp_re[K] = static_cast<float>((c * static_cast<double>(nt.x[K])).real());
    nt.vp_im[K] = static_cast<float>((c * static_cast<double>(nt.x[K])).imag());
  }
  control().problem_type = kProblemMagnetodynamic;
  control().coord_system = kCoordCartesian;
  return m;
}

struct Errors {
  std::vector<float> e;
  float mean = -1.0f, deviation = -1.0f;
};

Errors errors_of(const test::Model& m, int estimator) {
  Errors r;
  r.e.assign(m.elements.size(), -1.0f);
  calc::c_local_errors(m.elements, static_cast<int>(m.elements.size()), estimator, r.e, r.mean,
                       r.deviation);
  return r;
}

// The elements with a side on the interface x = 30 mm.
bool on_interface(const test::Model& m, std::size_t e) {
  float xmin = 1.0f, xmax = -1.0f;
  const auto& nt = model::db().nod_table;
  model::EleNodes nodes{};
  int key = m.elements[e];
  const int n = model::read_ele_nd(model::kByKey, key, nodes);
  for (int i = 0; i < n; ++i) {
    xmin = std::min(xmin, nt.x[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])]);
    xmax = std::max(xmax, nt.x[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])]);
  }
  return std::fabs(xmin - 0.03f) < 1e-6f || std::fabs(xmax - 0.03f) < 1e-6f;
}

TEST(AcLocalError, OnlyTheFieldStrengthJumpsAcrossAnInterfaceOfReluctivities) {
  struct Case {
    std::complex<double> c;
    int estimator;
    float nu_right;
    double interface_error;  // of an element with one of its four sides on the interface
  };
  const double dh = kNu0 * (kNuLeft - kNuRight) * 0.1 / 4.0;  // |c| = 0.1 T
  const Case cases[] = {
      {{0.1, 0.0}, 0, kNuRight, dh},
      {{0.0, 0.1}, 0, kNuRight, dh},  // the imaginary part alone
      {{0.06, 0.08}, 0, kNuRight, dh},
      {{0.06, 0.08}, 0, kNuLeft, 0.0},  // one reluctivity: no jump anywhere
      {{0.06, 0.08}, 1, kNuRight, 0.0},  // the flux density is continuous
  };
  for (const Case& k : cases) {
    const test::Model m = build(k.c, k.nu_right);
    const Errors r = errors_of(m, k.estimator);
    double sum = 0.0, squares = 0.0;
    for (std::size_t e = 0; e < m.elements.size(); ++e) {
      const double expected = on_interface(m, e) ? k.interface_error : 0.0;
      EXPECT_NEAR(r.e[e], expected, 1e-3 * dh) << k.c << " estimator " << k.estimator << " " << e;
      sum += r.e[e];
      squares += static_cast<double>(r.e[e]) * r.e[e];
    }
    const double n = static_cast<double>(m.elements.size());
    EXPECT_NEAR(r.mean, sum / n, 1e-4 * dh);
    EXPECT_NEAR(r.deviation, std::sqrt(std::max(0.0, (squares - sum * sum / n) / (n - 1))), 1e-3 * dh);
  }
}

TEST(AcLocalError, AnEstimatorWithoutNumberAndASingleElementGiveNoSpread) {
  const test::Model m = build({0.06, 0.08});
  const Errors none = errors_of(m, 4);
  for (float e : none.e) EXPECT_EQ(e, 0.0f);
  EXPECT_EQ(none.mean, 0.0f);
  EXPECT_EQ(none.deviation, 0.0f);
  // One interface element alone: its error is the mean, the deviation 0.
  std::size_t first = 0;
  while (!on_interface(m, first)) ++first;
  std::vector<float> one(1, -1.0f);
  float mean = -1.0f, deviation = -1.0f;
  calc::c_local_errors(std::vector<int>{m.elements[first]}, 1, 0, one, mean, deviation);
  EXPECT_GT(one[0], 0.0f);
  EXPECT_EQ(mean, one[0]);
  EXPECT_EQ(deviation, 0.0f);
}

// A polar model: a disc of triangles, reluctivity kNuLeft inside r = 0.3 m and kNuRight outside,
// potentials A = c r, so B = (Br, Bphi) = (0, -c) is exact in polar form and tangential to the
// interface. A triangle with a side on it has a third of the jump; off the centre the others
// none. Evaluated in x-y, the chords of the rings would make every element jump.
TEST(AcLocalError, FieldStrengthJumpInAPolarModel) {
  reset_state();
  const std::vector<double> radii = test::ring_radii({{0.1, 2}, {0.3, 2}, {0.5, 1}});
  ASSERT_TRUE(std::any_of(radii.begin(), radii.end(), [](double r) { return std::fabs(r - 0.3) < 1e-9; }));
  const test::Model m = test::ring_model(radii, 16, {{kNuLeft}, {kNuRight}},
                                         [](double r, double) { return r < 0.3 ? 0 : 1; });
  const std::complex<double> c(0.06, 0.08);
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    const double r = std::hypot(nt.x[K], nt.y[K]);
    nt.vp_re[K] = static_cast<float>((c * r).real());
    nt.vp_im[K] = static_cast<float>((c * r).imag());
  }
  control().problem_type = kProblemMagnetodynamic;
  control().coord_system = kCoordPolar;
  const Errors r = errors_of(m, 0);
  const double third = kNu0 * (kNuLeft - kNuRight) * 0.1 / 3.0;  // |c| = 0.1 T
  int on = 0;
  for (std::size_t e = 0; e < m.elements.size(); ++e) {
    model::EleNodes nodes{};
    int key = m.elements[e];
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    int at_interface = 0;
    double r_min = 1.0;
    for (int i = 0; i < n; ++i) {
      const auto N = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      const double rn = std::hypot(nt.x[N], nt.y[N]);
      r_min = std::min(r_min, rn);
      if (std::fabs(rn - 0.3) < 1e-6) ++at_interface;
    }
    if (r_min < 0.15) continue;  // the centre and its neighbours are evaluated in x-y
    const double expected = at_interface == 2 ? third : 0.0;
    on += at_interface == 2 ? 1 : 0;
    EXPECT_NEAR(r.e[e], expected, 1e-3 * third) << e;
  }
  EXPECT_EQ(on, 32);  // 16 sectors, a triangle on each side of the interface per sector
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

}  // namespace
}  // namespace ac_local_error_test
}  // namespace quelm::magstat
