// The field solution of one identification state: the passes its stopping rule runs on a
// linear and on a nonlinear model, the tolerance of the post-iteration, the permeability limit
// it mends, and the no-source status.
#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/ident/engine/pos_nonlin_solve.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "calc/field_models.h"
#include "model/db/db_nodes.h"
#include "model/db/model_scans.h"

namespace quelm::magstat {
namespace pos_nonlin_solve_test {
namespace {

enum { kAir, kIron, kPlus, kMinus };

// An iron frame round two opposite coil sides in air; `j` the current density.
test::Model build(float j) {
  const std::vector<double> xs = test::grid_lines({0.0, 0.01, 0.02, 0.04, 0.05, 0.06}, 0.005);
  const std::vector<double> ys = test::grid_lines({0.0, 0.01, 0.03, 0.04}, 0.005);
  return test::grid_model(xs, ys, {{1.0f}, {1.0f / 1000.0f}, {1.0f, j}, {1.0f, -j}},
                          [](double x, double y) {
                            if (y < 0.01 || y > 0.03 || x < 0.01 || x > 0.05) return kIron;
                            if (x < 0.02) return kPlus;
                            if (x > 0.04) return kMinus;
                            return kAir;
                          });
}

// The state the engine leaves before a solution.
void prepare(int maxit, int nonlin) {
  test::set_linear_magnetostatic(kCoordCartesian);
  control().nonlin_flag = nonlin;
  calc::SolverControl& sc = *state().calc.solver;
  sc.maxit = maxit;
  calc::NonlinState& ns = *state().calc.nonlin;
  ns.norm = 1.0f;  // the change measures as the run's set-up leaves them
  ns.curve_change = 1.0f;
  ns.subst_flag = 0;
  ns.extra_terms = 1;
  calc::static_field().node_prep_flag = 1;
  model::calc_model_extents();
}

std::vector<float> inductions(const test::Model& m) {
  std::vector<float> vp;
  for (int e : m.elements) {
    float bx = 0.0f, by = 0.0f;
    calc::ele_induc(e, bx, by);
    vp.push_back(bx);
    vp.push_back(by);
  }
  return vp;
}

TEST(IdentStateSolve, LinearModelOnePassAsTheFieldCalculation) {
  test::Model m = build(2e6f);
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);
  const std::vector<float> reference = inductions(m);
  prepare(1, 0);
  state().calc.solver->maxcop = 0.0f;
  int status = -7;
  const calc::PosNonlinResult r = calc::calc_field_pos_nonlin(status, 1, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(state().calc.solver->maxit, 1);
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 5e-5f);  // a limit of 0 is mended and kept
  const std::vector<float> b = inductions(m);
  ASSERT_EQ(b.size(), reference.size());
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], reference[i], 1e-4f) << i;
}

TEST(IdentStateSolve, NonlinearStoppingRule) {
  // Linear materials in a nonlinear solution: the permeability change (the stopping measure as
  // the relaxed one) halves from 1 with every pass (0.5 after the first). The pass after it
  // first falls below the limit is made at the post-iteration tolerance, and no solution ends
  // before its fourth pass.
  struct Case {
    int maxit;
    float maxcop;
    int passes;
  };
  const Case cases[] = {
      {20, 0.6f, 4},    // below the limit after pass 2: still four passes
      {20, 1e-3f, 12},  // below after pass 11, then one post-iteration
      {6, 1e-3f, 7},    // the pass limit: one post-iteration beyond it
  };
  for (const Case& cs : cases) {
    test::Model m = build(2e6f);
    prepare(cs.maxit, 1);
    state().calc.solver->maxcop = cs.maxcop;
    int status = 0;
    const calc::PosNonlinResult r = calc::calc_field_pos_nonlin(status, 0, 0);
    EXPECT_EQ(status, 0) << cs.maxcop;
    EXPECT_EQ(r.passes, cs.passes) << cs.maxit << " " << cs.maxcop;
    EXPECT_FLOAT_EQ(r.last_tol, 2e-6f) << cs.maxcop;
    EXPECT_FLOAT_EQ(state().calc.solver->maxcop, cs.maxcop);
    reset_state();
  }
}

TEST(IdentStateSolve, NoSourcesEndsWithItsCode) {
  test::Model m = build(0.0f);
  prepare(1, 0);
  int status = 0;
  calc::calc_field_pos_nonlin(status, 0, 0);
  EXPECT_EQ(status, calc::kStatusNoSources);
}

}  // namespace
}  // namespace pos_nonlin_solve_test
}  // namespace quelm::magstat
