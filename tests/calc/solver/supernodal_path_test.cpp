// The two factorisations of the symmetric direct solver on the field of a saturated
// surface-magnet machine: the supernodal LL^T (large systems) and the simplicial LDL^T (small
// ones) solve the same pass system alike within round-off, in residual and in direct form, and
// a nonlinear solution by either path ends on the same field.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/node_numbering.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"
#include "calc/magnet_machine.h"
#include "model/db/model_db.h"
#include "model/materials/mc_attach.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace supernodal_path_test {
namespace {

constexpr calc::FactorPath kNever = calc::FactorPath::Simplicial;
constexpr calc::FactorPath kAlways = calc::FactorPath::Supernodal;

// The machine with M330 iron driven into saturation by its magnets, solved nonlinearly with the
// factorisation of `path`.
struct Machine {
  quelm::test::ScratchDir dir;
  test::Model model;
  int status = -1;
};

// `change_share` divides the solution's convergence limit (1: the default state's).
void solve_machine(Machine& m, calc::FactorPath factor_path, bool reuse_factors = true,
                   float change_share = 1.0f) {
  reset_state();
  const std::string path = m.dir.file("M330.MC");
  quelm::test::write_file(path, quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  int curve = 0, status = -1;
  float mu_r = 0.0f, br = 0.0f;
  std::string name = path, message;
  model::attach_mc_check(model::kExpectSoftIron, curve, mu_r, br, name, status, message, 60);
  ASSERT_EQ(status, 0) << message;
  test::MagnetMachine mm;
  mm.curve = curve;
  mm.rotor_angle = 7.5 * M_PI / 180.0;
  m.model = test::magnet_machine(mm);
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetostatic;
  set_solver_flag(1);
  std::string curve_msg, check_msg;
  status = calc::load_mc_for_calc(curve_msg, check_msg).code;
  ASSERT_EQ(status, 0) << check_msg;
  state().calc.fe_contr->num_nonl_it = 300.0f;
  state().calc.solver->maxcop *= change_share;
  state().calc.sparse->factor_path = factor_path;
  state().calc.sparse->reuse_factors = reuse_factors;
  m.status = calc::calc_field_mag().code;
}

// Assembles one more nonlinear pass on the present field in the given form; the system stays
// in the direct solver's list, its right-hand side is returned.
std::vector<double> assemble_pass(int form) {
  calc::SparseState& sp = *state().calc.sparse;
  int ele_count = 0, nn = 0;
  EXPECT_EQ(calc::set_bc_nodes(ele_count, nn), 0);
  calc::neqns() = nn;
  sp.rhs_it.assign(static_cast<std::size_t>(nn), 0.0);
  calc::sparse_chol_clear();
  calc::rewind_elemat(false);
  calc::NonlinPassControls c;
  c.pass = 5;
  c.form = form;
  c.relax_fact = state().calc.solver->relax_fact;
  int status = -1;
  float mu_max = 0.0f, mu_min = 0.0f, change = 0.0f;
  status = calc::ele_sys_nonlin_with(c, sp.sys_store_it, sp.rhs_it, mu_max, mu_min, change).code;
  EXPECT_EQ(status, 0);
  return sp.rhs_it;
}

// Solves the listed system afresh (new analysis) with the factorisation of `path`.
std::vector<double> solve_listed(std::vector<double> rhs, calc::FactorPath path,
                                 bool& supernodal) {
  state().calc.sparse->factor_path = path;
  calc::sparse_chol_forget();
  int status = -1;
  status = calc::sparse_chol_solve(rhs, static_cast<int>(rhs.size())).code;
  EXPECT_EQ(status, 0);
  supernodal = calc::sparse_chol_uses_supernodal();
  return rhs;
}

double max_abs(std::span<const double> v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

TEST(SupernodalPath, PassSystemsOfBothFormsAreSolvedAlikeByBothFactorisations) {
  Machine m;
  solve_machine(m, kNever);
  ASSERT_EQ(m.status, 0);
  for (int form : {0, 1}) {
    const std::vector<double> rhs = assemble_pass(form);
    ASSERT_GT(rhs.size(), 1000u);
    bool supernodal = true;
    const std::vector<double> x_ldlt = solve_listed(rhs, kNever, supernodal);
    EXPECT_FALSE(supernodal) << form;
    const std::vector<double> x_llt = solve_listed(rhs, kAlways, supernodal);
    // The matrix is positive definite in both forms: the supernodal LL^T took it.
    EXPECT_TRUE(supernodal) << form;
    std::vector<double> d(x_ldlt.size());
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = x_llt[i] - x_ldlt[i];
    const double scale = max_abs(x_ldlt);
    ASSERT_GT(scale, 0.0) << form;
    EXPECT_LT(max_abs(d) / scale, 1e-10) << form;
  }
}

// The largest difference of the node potentials from `vp`, relative to the largest of `vp`
// (infinite when they differ in count or `vp` is zero).
double potential_difference(std::span<const float> vp) {
  const auto& now = model::db().nod_table.vp_re;
  if (now.size() != vp.size()) return std::numeric_limits<double>::infinity();
  double scale = 0.0, diff = 0.0;
  for (std::size_t i = 0; i < vp.size(); ++i) {
    scale = std::max(scale, std::fabs(static_cast<double>(vp[i])));
    diff = std::max(diff, std::fabs(static_cast<double>(now[i]) - vp[i]));
  }
  return scale > 0.0 ? diff / scale : std::numeric_limits<double>::infinity();
}

TEST(SupernodalPath, NonlinearSolutionsByEitherPathEndOnTheSameField) {
  Machine simplicial, supernodal;
  solve_machine(simplicial, kNever);
  ASSERT_EQ(simplicial.status, 0);
  EXPECT_FALSE(calc::sparse_chol_uses_supernodal());
  const int passes = state().calc.nonlin->pass;
  const auto vp = model::db().nod_table.vp_re;
  solve_machine(supernodal, kAlways);
  ASSERT_EQ(supernodal.status, 0);
  EXPECT_TRUE(calc::sparse_chol_uses_supernodal());
  EXPECT_EQ(state().calc.nonlin->pass, passes);
  // The potentials are kept in single precision between the passes.
  EXPECT_LT(potential_difference(vp), 1e-5);
}

// The later passes of a nonlinear solution solve on the factors of earlier ones where a few
// iterations of conjugate gradients reach a tolerance that follows the reluctivities' change:
// every pass factorises or solves so, some of them so, and the solution ends on a field as near
// that of a solution converged far beyond its tolerance as the field of passes that all
// factorise (the two stop at different points within the tolerance).
TEST(SupernodalPath, PassesOnKeptFactorsEndOnAFieldAsNearTheConvergedOneAsPassesThatFactorise) {
  Machine reference, factorised, reused;
  solve_machine(reference, kAlways, false, 1e-3f);
  ASSERT_EQ(reference.status, 0);
  const auto vp_ref = model::db().nod_table.vp_re;
  solve_machine(factorised, kAlways, false);
  ASSERT_EQ(factorised.status, 0);
  const int passes = state().calc.nonlin->pass;
  EXPECT_EQ(calc::sparse_chol_reuses(), 0);
  const double factorised_error = potential_difference(vp_ref);
  solve_machine(reused, kAlways);
  ASSERT_EQ(reused.status, 0);
  const int reused_passes = state().calc.nonlin->pass;
  EXPECT_GT(calc::sparse_chol_reuses(), 0);
  EXPECT_EQ(calc::sparse_chol_factorisations() + calc::sparse_chol_reuses(), reused_passes);
  EXPECT_LE(reused_passes, passes + 2);
  // The converged field lies within the solutions' tolerance of both, well above the single
  // precision of the potentials.
  EXPECT_GT(factorised_error, 1e-6);
  EXPECT_LT(potential_difference(vp_ref), 1.5 * factorised_error);
}

// The kept supernodal factorisation moves the values of each pass into the permuted lower
// triangle itself: its factor solves as the library's own factorisation's bit for bit, after a
// fresh analysis and when the next pass reuses it; the solver's own substitutions with that
// factor give the library's solution to rounding.
TEST(SupernodalPath, KeptFactorisationSolvesAsTheLibrarysOwnBitForBit) {
  Machine m;
  solve_machine(m, kAlways);
  ASSERT_EQ(m.status, 0);
  calc::sparse_chol_forget();
  const long analyses = calc::sparse_chol_analyses();
  for (int form : {0, 1}) {
    std::vector<double> x = assemble_pass(form);
    const int n = static_cast<int>(x.size());
    const calc::RealSparse a =
        calc::chol_build_matrix(calc::chol_entries(), n);
    calc::SupernodalSolver own;
    own.cholmod().print = 0;
    calc::supernodal_single_thread();
    own.compute(a);
    ASSERT_EQ(own.info(), Eigen::Success) << form;
    const Eigen::Map<const Eigen::VectorXd> b(x.data(), n);
    const Eigen::VectorXd rhs = b;
    const Eigen::VectorXd expected = own.solve(rhs);
    int status = -1;
    status = calc::sparse_chol_solve(x, n).code;
    ASSERT_EQ(status, 0) << form;
    EXPECT_TRUE(calc::sparse_chol_uses_supernodal()) << form;
    calc::supernodal_single_thread();
    const Eigen::VectorXd kept = state().calc.sparse->eigen->chol.supernodal.solve(rhs);
    int differ = 0;
    for (int i = 0; i < n; ++i) {
      if (std::bit_cast<std::uint64_t>(kept[i]) != std::bit_cast<std::uint64_t>(expected[i])) {
        ++differ;
      }
    }
    EXPECT_EQ(differ, 0) << form;
    double largest = 0.0, off = 0.0;
    for (int i = 0; i < n; ++i) {
      largest = std::max(largest, std::fabs(expected[i]));
      off = std::max(off, std::fabs(x[static_cast<std::size_t>(i)] - expected[i]));
    }
    EXPECT_LT(off, 1e-12 * largest) << form;
  }
  EXPECT_EQ(calc::sparse_chol_analyses(), analyses + 1);
}

}  // namespace
}  // namespace supernodal_path_test
}  // namespace quelm::magstat
