// The inductance tables over current amplitude and angle: quotients against each row's own
// psi_d at beta = 0, the zero-q column, row 1 and the corners from splines with a mirror point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "calc/ident/dqgrid/calc_ldlq_from_psi_beta.h"
#include "model/materials/mc_spline.h"

namespace quelm::calc {
namespace calc_ldlq_from_psi_beta_test {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Grid {
  std::vector<float> cur, beta, psi_d, psi_q, l_d, l_q;
  std::size_t at(std::size_t i, std::size_t j) const { return i + cur.size() * j; }
};

// psi_d = psi_m(row) + Ld id, psi_q = Lq(I) iq over the grid; row 1 holds rubbish, which the
// routine must not use.
Grid make_grid(std::vector<float> cur, std::vector<float> beta, double ld,
               const std::vector<double>& lq_of_row, const std::vector<double>& psi_m) {
  Grid g{std::move(cur), std::move(beta), {}, {}, {}, {}};
  const std::size_t cells = g.cur.size() * g.beta.size();
  g.psi_d.resize(cells);
  g.psi_q.resize(cells);
  g.l_d.assign(cells, -9.0f);
  g.l_q.assign(cells, -9.0f);
  for (std::size_t j = 0; j < g.beta.size(); ++j)
    for (std::size_t i = 0; i < g.cur.size(); ++i) {
      const double id = g.cur[i] * std::sin(g.beta[j] * kDeg);
      const double iq = g.cur[i] * std::cos(g.beta[j] * kDeg);
      g.psi_d[g.at(i, j)] = i == 0 ? 77.0f : static_cast<float>(psi_m[i] + ld * id);
      g.psi_q[g.at(i, j)] = i == 0 ? -55.0f : static_cast<float>(lq_of_row[i] * iq);
    }
  return g;
}

void run(Grid& g) {
  calc_ldlq_from_psi_beta(static_cast<int>(g.cur.size()), g.cur, static_cast<int>(g.beta.size()),
                          g.beta, g.psi_d, g.psi_q, g.l_d, g.l_q);
}

TEST(LdlqFromPsiBeta, ConstantInductancesFillEveryEntryWithTheSameConstant) {
  struct Case {
    const char* what;
    std::vector<float> cur, beta;
  };
  const Case cases[] = {
      {"angles to -90: the zero-q column and its corner", {0, 10, 20, 30}, {0, -30, -60, -90}},
      {"angles to -80: no zero-q column", {0, 10, 20, 30}, {0, -20, -40, -60, -80}},
      {"row 1 a small current, replaced all the same", {0.5f, 10, 20, 30}, {0, -45, -90}},
      {"large currents at -90 degrees", {0, 500, 1000}, {0, -45, -90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row its own psi_d at beta = 0.
    Grid g = make_grid(c.cur, c.beta, 3e-3, std::vector<double>(c.cur.size(), 5e-3),
                       {0.0, 0.20, 0.25, 0.31});
    run(g);
    for (std::size_t k = 0; k < g.l_d.size(); ++k) {
      EXPECT_NEAR(g.l_d[k], 3e-3, 1e-7) << "l_d " << k;
      EXPECT_NEAR(g.l_q[k], 5e-3, 1e-7) << "l_q " << k;
    }
  }
}

// Row 1 of l_q at beta = 0: the mirror of the second current in front, the end slopes of the
// outer segments of real points (the one beside the mirror negated).
TEST(LdlqFromPsiBeta, RowOneIsTheSplineWithTheMirrorInFront) {
  Grid g = make_grid({0, 10, 20, 30}, {0, -30, -60, -90}, 3e-3, {0, 3.0, 2.0, 1.5},
                     {0.0, 0.2, 0.2, 0.2});
  run(g);
  std::vector<double> x = {-10, 10, 20, 30}, y = {3.0, 3.0, 2.0, 1.5}, y2(4);
  model::mc_spline_coeffs(x.data(), y.data(), 4, 0.1, -0.05, y2.data());
  const double want = model::mc_spline_eval(4, x.data(), y.data(), y2.data(), 0.0);
  EXPECT_NEAR(g.l_q[g.at(0, 0)], want, 1e-5);
  // The zero-q column keeps the inductance of its row over the angle (Lq of the row).
  for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(g.l_q[g.at(i, 3)], y[i], 1e-5) << i;
}

}  // namespace
}  // namespace calc_ldlq_from_psi_beta_test
}  // namespace quelm::calc
