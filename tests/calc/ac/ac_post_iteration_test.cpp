// The post-iteration of the time-harmonic solutions on the factors of their last pass: the
// residual of the present solution (element part, massive-conductor rows with their
// accumulators, winding rows), the steps it takes after a linear solution, the watched
// element's display, and the complex flux density of one element.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "calc/ac_models.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/ac/ac_element_flux.h"
#include "calc/ac/ac_field_solution.h"
#include "calc/ac/ac_system.h"
#include "calc/fe/element_flux.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_lu.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"

namespace quelm::magstat {
namespace ac_post_iteration_test {
namespace {

using test::Model;

constexpr double kOmega = 2.0 * M_PI * 50.0;

// A voltage-fed coil (materials 1 and 2, conducting left side) and a massive bar fed by a
// current (material 3) in an air box.
struct Rig {
  Model model;
  int wb = 0;
};

Rig build_rig() {
  Rig r;
  const std::vector<double> xs = test::grid_lines({0.0, 0.03, 0.04, 0.05, 0.07, 0.08, 0.09, 0.12}, 0.005);
  const std::vector<double> ys = test::grid_lines({0.0, 0.04, 0.06, 0.1}, 0.005);
  r.model = test::grid_model(xs, ys, {{1.0f}, {1.0f}, {1.0f}, {1.0f}}, [](double x, double y) {
    if (y < 0.04 || y > 0.06) return 0;
    if (x > 0.03 && x < 0.04) return 1;
    if (x > 0.05 && x < 0.07) return 3;
    if (x > 0.08 && x < 0.09) return 2;
    return 0;
  });
  test::set_conductor(r.model.se[1], 5.8e7f);
  test::set_conductor(r.model.se[3], 3.5e7f);
  r.wb = test::winding({{r.model.se[1], 1}, {r.model.se[2], -1}}, 20.0f, 5);
  auto& wb = model::db().wb_table;
  wb.volt_re[static_cast<std::size_t>(r.wb)] = 1.0f;
  wb.extra_1[static_cast<std::size_t>(r.wb)] = 0.05f;
  const int bar = test::winding({{r.model.se[3], 1}}, 1.0f, 3);
  auto& d = model::db();
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
    const auto R = static_cast<std::size_t>(sr);
    if (d.sr_table.in_use(sr) && std::abs(d.sr_table.wbkey[R]) == bar) d.sr_table.cur_re[R] = 50.0f;
  }
  return r;
}

std::vector<std::complex<double>> rhs_of(const calc::AcSystem& s) {
  std::vector<std::complex<double>> v;
  for (int k = 0; k < s.total(); ++k) {
    v.emplace_back(s.rhs_re[static_cast<std::size_t>(k)], s.rhs_im[static_cast<std::size_t>(k)]);
  }
  return v;
}

double max_abs(const std::vector<std::complex<double>>& v) {
  double m = 0.0;
  for (const auto& z : v) m = std::max(m, std::abs(z));
  return m;
}

// The residual from the work file is that of the assembled system: zero at its solution, and
// minus the right-hand side at twice the solution, row by row (nodes, bar, winding).
TEST(AcPostIteration, ResidualOfThePresentSolutionComesFromTheKeptElementArrays) {
  reset_state();
  build_rig();
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = static_cast<float>(kOmega);
  set_solver_flag(1);
  calc::AcSystem s;
  ASSERT_EQ(calc::c_number_eqs(s), 0);
  ASSERT_EQ(calc::get_cond_windings(s), 0);
  calc::c_set_wdg_sources(s);
  ASSERT_EQ(s.n_cond, 1);
  ASSERT_EQ(s.n_wdg, 1);
  s.clear_rhs();
  calc::sparse_lu_clear();
  calc::c_wdg_coupling(s);
  ASSERT_EQ(calc::c_ele_sys_first(1, s), 0);
  calc::c_vp_norm(s);
  const std::vector<std::complex<double>> b = rhs_of(s);
  int status = 0;
  status = calc::sparse_lu_factor(s.total()).code;
  status = calc::sparse_lu_solve(s.rhs_re, s.rhs_im, s.total()).code;
  ASSERT_EQ(status, 0);
  calc::c_update_wdg_currents(s, 0);
  calc::c_store_solution(s, 0);

  ASSERT_EQ(calc::c_postiter_rhs(s), 0);
  calc::c_vp_norm(s);
  // The solution came back in single precision; with entries of the order of nu0 its residual
  // is small, not zero.
  const double scale = max_abs(b);
  EXPECT_LT(max_abs(rhs_of(s)), 1e-3 * scale);

  for (auto& x : s.x) x *= 2.0;
  ASSERT_EQ(calc::c_postiter_rhs(s), 0);
  calc::c_vp_norm(s);
  const std::vector<std::complex<double>> r = rhs_of(s);
  const int rows[] = {1, s.n_node / 2, s.n_node + 1, s.total()};  // node rows, bar, winding
  for (int row : rows) {
    const auto R = static_cast<std::size_t>(row - 1);
    EXPECT_LT(std::abs(r[R] + b[R]), 1e-4 * scale) << "row " << row;
  }
  // The conductor row and the winding row carry sources of their own.
  EXPECT_GT(std::abs(b[static_cast<std::size_t>(s.n_node)]), 0.0);
  EXPECT_GT(std::abs(b[static_cast<std::size_t>(s.total() - 1)]), 0.0);
}

// What the solutions report: the inner-iteration steps and the pass state.
class Recorder : public calc::ProgressSink {
 public:
  void iteration(const calc::FieldIterValues& v) override { iter.push_back(v); }
  void inner_iteration(const calc::FieldSitValues& v) override { sit.push_back(v); }
  std::vector<calc::FieldIterValues> iter;
  std::vector<calc::FieldSitValues> sit;
};

Recorder& install_recorder() {
  auto r = std::make_unique<Recorder>();
  Recorder& ref = *r;
  state().calc.progress = std::move(r);
  return ref;
}

// After a linear solution the post-iteration runs on the factors of its pass: the eddy-current
// solution stops at its pass tolerance, the induction-machine solution refines the single
// precision solution to its own limit in a few steps; no factorisation is added. The currents
// stay those of the pass.
TEST(AcPostIteration, LinearSolutionsPostIterateOnTheFactorsOfTheirPass) {
  struct Case {
    const char* what;
    bool induction;
    int max_steps;
    float limit;
  };
  for (const Case k : {Case{"eddy", false, 1, 5e-5f}, Case{"induction", true, 4, 2e-11f}}) {
    reset_state();
    const Rig rig = build_rig();
    Recorder& rec = install_recorder();
    test::AcMessages& m = test::install_ac_messages();
    int status = 0;
    if (k.induction) {
      control().problem_type = kProblemMagnetodynamic;
      control().field_freq = static_cast<float>(kOmega);
      control().nonlin_flag = 0;
      set_solver_flag(1);
      const int before = calc::sparse_lu_factorisations();
      status = calc::c_calc_vp_com();
      EXPECT_EQ(calc::sparse_lu_factorisations() - before, 1) << k.what;
    } else {
      status = test::solve_ac(kOmega);
    }
    ASSERT_EQ(status, 0) << k.what;
    EXPECT_TRUE(m.shown(" Postiterating...")) << k.what;
    ASSERT_FALSE(rec.sit.empty()) << k.what;
    EXPECT_LE(static_cast<int>(rec.sit.size()), k.max_steps) << k.what;
    EXPECT_LE(rec.sit.back().change, k.limit) << k.what;
    EXPECT_EQ(rec.sit.back().limit, 20);
    EXPECT_EQ(rec.sit.back().step, static_cast<int>(rec.sit.size()));
    ASSERT_FALSE(rec.iter.empty());
    EXPECT_EQ(rec.iter.back().it_used, static_cast<int>(rec.sit.size())) << k.what;
    EXPECT_GT(std::abs(std::complex<double>(model::db().wb_table.cur_re[static_cast<std::size_t>(rig.wb)],
                                            model::db().wb_table.cur_im[static_cast<std::size_t>(rig.wb)])),
              0.0);
  }
}

// The watched element shows its permeability and the crest of its flux density: at a low
// frequency that of the static field.
TEST(AcPostIteration, WatchedElementShowsItsPermeabilityAndFluxDensity) {
  reset_state();
  const std::vector<double> xs = test::grid_lines({0.0, 0.03, 0.04, 0.08, 0.09, 0.12}, 0.005);
  const std::vector<double> ys = test::grid_lines({0.0, 0.04, 0.06, 0.1}, 0.005);
  const Model model = test::grid_model(xs, ys, {{1.0f}, {1.0f, 1e6f}, {1.0f, -1e6f}}, [](double x, double y) {
    if (y < 0.04 || y > 0.06) return 0;
    if (x > 0.03 && x < 0.04) return 1;
    if (x > 0.08 && x < 0.09) return 2;
    return 0;
  });
  const int watched = model.elements[model.elements.size() / 2];
  model::db().ele_table.reluc_1[static_cast<std::size_t>(watched)] = 0.5f;
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);
  float bx = 0.0f, by = 0.0f;
  calc::ele_induc(watched, bx, by);
  const double b_static = std::hypot(bx, by);
  ASSERT_GT(b_static, 0.0);
  Recorder& rec = install_recorder();
  state().calc.solver->watch_flag = 1;
  state().calc.solver->watch_element = watched;
  ASSERT_EQ(test::solve_ac(2.0 * M_PI * 1e-3), 0);
  ASSERT_FALSE(rec.iter.empty());
  const calc::FieldIterValues& v = rec.iter.back();
  EXPECT_EQ(v.watch_element, watched);
  EXPECT_NEAR(v.watch_mu, 2.0f, 1e-5f);
  EXPECT_NEAR(v.watch_b, b_static, 1e-4 * b_static);
}

// The crest value of an elliptic field from its four parts.
TEST(AcPostIteration, WatchInductionIsTheCrestOfTheEllipse) {
  struct Case {
    float b1, b2, b3, b4;
    float expected;
  };
  const Case cases[] = {
      {0.8f, 0.0f, 0.0f, 0.0f, 0.8f},          // Bx alone
      {1.0f, 0.0f, 0.0f, 1.0f, 1.0f},          // a circular field
      {1.0f, 0.0f, 1.0f, 0.0f, std::sqrt(2.0f)},  // in phase
      {0.0f, 3.0f, 4.0f, 0.0f, 4.0f},          // in quadrature, By larger
      {0.0f, 4.0f, 3.0f, 0.0f, 4.0f},          // in quadrature, Bx larger
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(calc::ac_watch_induction(c.b1, c.b2, c.b3, c.b4), c.expected, 1e-5f)
        << c.b1 << " " << c.b2 << " " << c.b3 << " " << c.b4;
  }
}

// The complex flux density of one element: a linear potential in a triangle and a
// quadrilateral; in r-z the A/r term leaves out a node on the axis but divides by the node
// count; a polar setting is back afterwards.
TEST(AcPostIteration, ElementFluxDensityOfLinearPotentials) {
  reset_state();
  calc::EleNodeData d;
  d.n = 4;
  d.x = {0.0f, 0.02f, 0.02f, 0.0f};
  d.y = {0.0f, 0.0f, 0.01f, 0.01f};
  for (int k = 0; k < 4; ++k) {
    const auto K = static_cast<std::size_t>(k);
    d.vp[K] = 3.0f * d.x[K] - 2.0f * d.y[K];  // Bx = dA/dy = -2, By = -dA/dx = -3
    d.vp_im[K] = 0.5f * d.y[K];
  }
  for (int type : {1, 2}) {
    control().coord_system = kCoordPolar;
    float b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f;
    calc::ele_induc_com(0, type, 2.0f, d, b1, b2, b3, b4);
    EXPECT_NEAR(b1, -1.0f, 1e-5f) << type;
    EXPECT_NEAR(b2, 0.25f, 1e-5f) << type;
    EXPECT_NEAR(b3, -1.5f, 1e-5f) << type;
    EXPECT_NEAR(b4, 0.0f, 1e-5f) << type;
    EXPECT_EQ(control().coord_system, kCoordPolar);
  }
  // r-z: A = c r with node 1 on the axis: Br = 0, Bz = c + (c + c) / 3.
  control().coord_system = kCoordRz;
  calc::EleNodeData t;
  t.n = 3;
  t.x = {0.0f, 0.02f, 0.02f};
  t.y = {0.0f, 0.0f, 0.01f};
  for (int k = 0; k < 3; ++k) t.vp[static_cast<std::size_t>(k)] = 0.6f * t.x[static_cast<std::size_t>(k)];
  float br = 1.0f, bri = 1.0f, bz = 0.0f, bzi = 1.0f;
  calc::ele_induc_com(0, 1, 1.0f, t, br, bri, bz, bzi);
  EXPECT_NEAR(br, 0.0f, 1e-6f);
  EXPECT_NEAR(bz, 0.6f * 5.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(bzi, 0.0f, 1e-6f);
  control().coord_system = kCoordCartesian;
}

// The oscillation test on crafted sequences of the permeability change m(p) = level * decay^p
// * (1 + swing * (-1)^p): a change that keeps turning while small stops the iteration (the
// induction-machine solution from pass 11 on below 0.015 after its first turn, the eddy-current
// solutions after five turns in a row from pass 21 on, below 0.005, or below 0.01 after pass
// 30, with the message); one that falls steadily or turns at a large value does not.
TEST(AcOscillation, TurningSmallChangesStopTheIteration) {
  struct Case {
    const char* what;
    calc::AcDriver driver;
    double level, decay, swing;
    int stop_pass;  // 0: no stop up to pass 60
  };
  using calc::AcDriver;
  for (const Case k : {Case{"induction, small", AcDriver::kInduction, 0.008, 1.0, 0.25, 13},
                       Case{"induction, below 0.025 late", AcDriver::kInduction, 0.02, 1.0, 0.1, 31},
                       Case{"eddy, below 0.01", AcDriver::kEddy, 0.008, 1.0, 0.25, 31},
                       Case{"eddy, below 0.005", AcDriver::kEddy, 0.003, 1.0, 0.25, 25},
                       Case{"eddy with motion", AcDriver::kEddyMotion, 0.003, 1.0, 0.25, 25},
                       Case{"induction, large", AcDriver::kInduction, 0.1, 1.0, 0.25, 0},
                       Case{"eddy, large", AcDriver::kEddy, 0.1, 1.0, 0.25, 0},
                       Case{"induction, steady fall", AcDriver::kInduction, 0.02, 0.95, 0.0, 0},
                       Case{"eddy, steady fall", AcDriver::kEddy, 0.02, 0.95, 0.0, 0}}) {
    reset_state();
    test::AcMessages& m = test::install_ac_messages();
    auto change = [&k](int p) {
      return static_cast<float>(k.level * std::pow(k.decay, p) * (1.0 + k.swing * (p % 2 == 0 ? 1.0 : -1.0)));
    };
    int count = 0, stop = 0;
    for (int p = 3; p <= 60 && stop == 0; ++p) {
      if (calc::ac_oscillation_stop(k.driver, p, change(p - 2), change(p - 1), change(p), count)) stop = p;
    }
    EXPECT_EQ(stop, k.stop_pass) << k.what;
    if (k.swing == 0.0) {
      EXPECT_EQ(count, 0) << k.what;
    }
    const bool message = m.shown(" Iteration stopped because of oscillations in mue-correction");
    EXPECT_EQ(message, stop != 0 && k.driver != AcDriver::kInduction) << k.what;
  }
}

}  // namespace
}  // namespace ac_post_iteration_test
}  // namespace quelm::magstat
