// A round bar with a given total current at frequency: the resistance ratio from its conductor
// unknown and the current density on its axis against the Bessel-function solution.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "calc/ac_models.h"
#include "base/solver_flag.h"
#include "base/work_control.h"
#include "calc/solver/sparse_lu.h"
#include "calc/magstat/static_field_state.h"
#include "model/db/db_elements.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"

namespace quelm::magstat {
namespace ac_round_bar_test {
namespace {

using test::Material;
using test::Model;

constexpr double kA = 0.01;      // bar radius (m)
constexpr double kSigma = 5.8e7; // S/m
constexpr double kI = 100.0;     // A, peak

struct Bar {
  Model model;
  int sr = 0;
  double area = 0.0;
  std::vector<int> surface;  // nodes on the bar's surface
  int centre = 0;
};

Bar build_bar(int rings, int sectors) {
  Bar b;
  std::vector<double> radii = test::ring_radii({{kA, rings}, {2.0 * kA, 4}});
  b.model = test::ring_model(radii, sectors, {{1.0f}, {1.0f}},
                             [](double r, double) { return r < kA ? 0 : 1; });
  const int se = b.model.se[0];
  test::set_conductor(se, static_cast<float>(kSigma));
  const int wb = test::winding({{se, 1}}, 1.0f, 3);
  auto& d = model::db();
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
    if (d.sr_table.in_use(sr) && std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]) == wb) b.sr = sr;
  }
  d.sr_table.cur_re[static_cast<std::size_t>(b.sr)] = static_cast<float>(kI);
  for (std::size_t e = 0; e < b.model.elements.size(); ++e) {
    if (b.model.element_material[e] == 0) b.area += model::calc_ele_area(1, b.model.elements[e]);
  }
  const auto& nt = d.nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const double r = std::hypot(nt.x[static_cast<std::size_t>(k)], nt.y[static_cast<std::size_t>(k)]);
    if (r < 1e-9) b.centre = k;
    if (std::fabs(r - kA) < 1e-7) b.surface.push_back(k);
  }
  return b;
}

double omega_for(double a_over_delta) {
  return 2.0 * a_over_delta * a_over_delta / (test::kMu0Ac * kSigma * kA * kA);
}

struct Result {
  double r_ratio = 0.0;
  double j_ratio = 0.0;
};

Result solve_bar(int rings, int sectors, double a_over_delta) {
  reset_state();
  const Bar b = build_bar(rings, sectors);
  const double w = omega_for(a_over_delta);
  EXPECT_EQ(test::solve_ac(w), 0);
  const auto& sr = model::db().sr_table;
  const std::complex<double> u(sr.volt_re[static_cast<std::size_t>(b.sr)],
                               sr.volt_im[static_cast<std::size_t>(b.sr)]);
  Result res;
  res.r_ratio = (u / kI).real() * kSigma * b.area;
  const std::complex<double> jw(0.0, w);
  auto j_at = [&](int node) { return kSigma * (-jw * test::node_a(node) + u); };
  std::complex<double> j_surface = 0.0;
  for (int n : b.surface) j_surface += j_at(n);
  j_surface /= static_cast<double>(b.surface.size());
  res.j_ratio = std::abs(j_at(b.centre) / j_surface);
  return res;
}

int static_field_level() { return calc::static_field().refine_level; }

struct Case {
  double a_over_delta, r_ratio, j_ratio;
};

TEST(AcRoundBar, ResistanceRatioAndAxisCurrentDensityMatchTheBesselSolution) {
  for (const Case c : {Case{1.0, 1.0205, 0.9425}, Case{2.0, 1.2646, 0.5617},
                       Case{5.0, 2.7681, 0.0444}}) {
    const Result coarse = solve_bar(10, 32, c.a_over_delta);
    const Result fine = solve_bar(40, 64, c.a_over_delta);
    const double err_coarse = std::fabs(coarse.r_ratio - c.r_ratio);
    const double err_fine = std::fabs(fine.r_ratio - c.r_ratio);
    EXPECT_NEAR(fine.r_ratio, c.r_ratio, 0.01 * c.r_ratio) << c.a_over_delta;
    EXPECT_LT(err_fine, err_coarse) << c.a_over_delta;
    EXPECT_NEAR(fine.j_ratio, c.j_ratio, 0.02 + 0.01 * c.j_ratio) << c.a_over_delta;
  }
}

// Under the iterative solver choice (`--use-iterative-solver`) the time-harmonic system is
// solved by the sparse LU as well (the own factorisation of the linked store, without an
// ordering, took minutes on a few thousand nodes and could not be interrupted): the same
// resistance ratio, the choice kept for the calculations after it.
TEST(AcRoundBar, TheIterativeChoiceSolvesByTheSparseLuAndKeepsTheChoice) {
  const Result direct = solve_bar(10, 32, 2.0);
  reset_state();
  const Bar b = build_bar(10, 32);
  const long factorisations = calc::sparse_lu_factorisations();
  ASSERT_EQ(test::solve_ac(omega_for(2.0), kCoordCartesian, 0), 0);
  EXPECT_GT(calc::sparse_lu_factorisations(), factorisations);
  EXPECT_EQ(get_solver_flag(), 0);
  const auto& sr = model::db().sr_table;
  const std::complex<double> u(sr.volt_re[static_cast<std::size_t>(b.sr)],
                               sr.volt_im[static_cast<std::size_t>(b.sr)]);
  EXPECT_NEAR((u / kI).real() * kSigma * b.area, direct.r_ratio, 1e-6 * direct.r_ratio);
}

bool close_waits() { return true; }

// A close request (a terminating signal) ends the time-harmonic solution at its next pass,
// with the model put back as it was, instead of after the whole solution.
TEST(AcRoundBar, ACloseRequestEndsTheSolutionAtItsNextPass) {
  reset_state();
  build_bar(6, 24);
  const auto before = model::db().nod_table.vp_re;
  install_close_query(close_waits);
  EXPECT_THROW(test::solve_ac(omega_for(2.0)), CloseRequest);
  install_close_query(nullptr);
  EXPECT_EQ(model::db().nod_table.vp_re, before);
  take_interrupted();
}

// A bar whose superelement does not conduct gets no conductor unknown; its current stays an
// impressed current density, and the field is the static one.
TEST(AcRoundBar, NonConductingBarKeepsItsCurrentAsASource) {
  reset_state();
  Bar b = build_bar(6, 24);
  const int se = b.model.se[0];
  test::set_conductor(se, 5e-7f);
  model::db().se_table.curd_re[static_cast<std::size_t>(se)] = static_cast<float>(kI / b.area);
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);
  const auto a_static = model::db().nod_table.vp_re;
  ASSERT_EQ(test::solve_ac(omega_for(2.0)), 0);
  const auto& nt = model::db().nod_table;
  EXPECT_EQ(model::db().sr_table.word[static_cast<std::size_t>(b.sr)], 0);
  EXPECT_GT(nt.vp_re[static_cast<std::size_t>(b.centre)], 0.0f);
  EXPECT_NEAR(nt.vp_re[static_cast<std::size_t>(b.centre)], a_static[static_cast<std::size_t>(b.centre)],
              1e-5f * a_static[static_cast<std::size_t>(b.centre)]);
}

// Adaptive refinement: REFINE 1 solves every level and once more on the final mesh; REFINE 2
// solves level 0 and the last level only (then once more).
TEST(AcRoundBar, RefinementSolvesItsLevelsAndImprovesTheResult) {
  const double exact = 1.2646;
  const Result start = solve_bar(2, 12, 2.0);
  struct Case {
    int refine, reflim, solves;
  };
  for (const Case k : {Case{1, 2, 4}, Case{2, 3, 3}}) {
    reset_state();
    test::AcMessages& m = test::install_ac_messages();
    const Bar b = build_bar(2, 12);
    const int numel0 = model::get_numel();
    auto& sc = *state().calc.solver;
    sc.refine = k.refine;
    sc.reflim = k.reflim;
    sc.glblim = 1e-9f;  // never settled: the level limit ends the refinement
    sc.errcri = 2;
    ASSERT_EQ(test::solve_ac(omega_for(2.0)), 0);
    int solves = 0;
    for (const std::string& t : m.texts) solves += t.rfind("Number of unknowns :", 0) == 0 ? 1 : 0;
    EXPECT_EQ(solves, k.solves) << k.refine;
    EXPECT_GT(model::get_numel(), numel0) << k.refine;
    EXPECT_EQ(static_field_level(), k.reflim) << k.refine;
    const auto& sr = model::db().sr_table;
    const std::complex<double> u(sr.volt_re[static_cast<std::size_t>(b.sr)],
                                 sr.volt_im[static_cast<std::size_t>(b.sr)]);
    double area = 0.0;
    for (int e = 1; e <= model::db().ele_table.hwm; ++e) {
      if (!model::db().ele_table.in_use(e)) continue;
      if (model::db().ele_table.sekey[static_cast<std::size_t>(e)] == b.model.se[0]) {
        area += model::calc_ele_area(1, e);
      }
    }
    const double ratio = (u / kI).real() * kSigma * area;
    // Solving every level refines where the error is; the levels without a solution mark by
    // the field the refinement interpolated, so only their count is checked.
    if (k.refine == 1) {
      EXPECT_LT(std::fabs(ratio - exact), std::fabs(start.r_ratio - exact));
    }
    EXPECT_NEAR(ratio, exact, 0.03 * exact) << k.refine;
    EXPECT_EQ(sc.refine, 0);
  }
}

}  // namespace
}  // namespace ac_round_bar_test
}  // namespace quelm::magstat
