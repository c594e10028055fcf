// Assembly of element matrices with node constraints into the sparse system: the patch test on
// irregular meshes of every element order, and the direct and iterative solvers on one
// Poisson problem.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "base/solver_flag.h"
#include "calc/fe/element_assembly.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_store.h"
#include "calc/mesh_fixture.h"

namespace quelm::calc {
namespace {

using test::TestMesh;
using Field = std::function<float(float, float)>;

// Each mesh problem runs through number_nodes, which separates fixed nodes from numbered ones, and
// then solve, which takes every element through matrix, constraints and assembly before one system
// solve. The order inside that loop matters, because each step rewrites the EleSystem, the active
// flags or the equation list that the next one reads. The last three tests feed single steps with
// small hand-written matrices, so a wrong sign or index shows up apart from the solvers. The
// solver flag is global state and has to be set before the first element is assembled.
float triangle_area(const float* x, const float* y) {
  return 0.5f * ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
}

// Boundary nodes carry the fixed potential `boundary_value`; interior nodes are numbered.
struct Problem {
  // Held by reference, so the mesh must outlive the Problem.
  const TestMesh& mesh;
  // Parallel to mesh.x and mesh.y. A fixed node keeps eq at 0, which solve later uses to tell the
  // two sorts apart.
  std::vector<EleNode> nodes;
  int n = 0;
};

// Equation numbers follow mesh order and skip the boundary: if node 0 is fixed and nodes 1 and 2
// are free, they get eq 1 and 2, and n ends at 2.
Problem number_nodes(const TestMesh& mesh, const Field& boundary_value) {
  Problem p{mesh, {}, 0};
  p.nodes.resize(mesh.x.size());
  for (std::size_t k = 0; k < mesh.x.size(); ++k) {
    if (mesh.boundary[k]) {
      p.nodes[k].constr = kConstrGiven;
      p.nodes[k].vp = boundary_value(mesh.x[k], mesh.y[k]);
    } else {
      // Incrementing first makes the numbers start at 1 and leaves 0 free to mean "no equation".
      p.nodes[k].eq = ++p.n;
    }
  }
  return p;
}

// Assembles the reluctivity-scaled system into the chosen solver family; returns the solution
// per node (fixed values on the boundary).
std::vector<float> solve(const Problem& p, float current_density, int direct, float nu = 1.0f) {
  // assemble_element has no argument for the solver family, so the flag must match the branch
  // taken below, both when clearing and when solving.
  set_solver_flag(direct);
  SysStoreIt store(kStaticSlots);
  std::vector<double> rhs(p.n, 0.0);
  int next_free = 0;
  if (direct == 1) {
    // The direct matrix is not held in a local here, so entries from a previous solve would be
    // added to this one unless cleared.
    sparse_chol_clear();
  } else {
    init_sys_it(store, rhs, p.n, next_free);
  }
  for (const auto& el : p.mesh.elements) {
    const int n = static_cast<int>(el.size());
    // Nine nodes is the largest element; for smaller ones the entries from n on are unused.
    float x[9], y[9];
    EleNode local[9];
    for (int i = 0; i < n; ++i) {
      x[i] = p.mesh.x[el[i]];
      y[i] = p.mesh.y[el[i]];
      local[i] = p.nodes[el[i]];
    }
    const float area = triangle_area(x, y);  // used by the closed form of the triangle only
    EleSystem e;
    EXPECT_TRUE(ele_matrix_linear(p.mesh.type, n, x, y, area, 0, 0, current_density, false, 0, e).ok());
    // The constraint steps work on rows and columns alike, so they need the full matrix and not
    // one triangle.
    mirror_lower(e);
    bool active[9] = {true, true, true, true, true, true, true, true, true};
    // The correction for fixed potentials must carry the same nu that assemble_element puts on the
    // matrix; with different factors the two sides of the equation would no longer balance.
    apply_fixed_potentials(e, {local, 9}, nu, active);
    EXPECT_FALSE(zero_active_diagonal(e, active));
    int eq[9];
    // Needed even though these meshes have no periodic nodes, because this call is what fills eq
    // for ordinary nodes too.
    apply_periodic(e, {local, 9}, active, eq);
    EXPECT_EQ(assemble_element(e, active, eq, nu, rhs, store, next_free), 0);
  }
  int status = -1;
  if (direct == 1) {
    status = sparse_chol_solve(rhs, p.n).code;
  } else {
    int iters = 0;
    float relres = 0, rnorm0 = 0;
    status = solve_sys_it(store, rhs, p.n, iters, 4 * p.n, relres, 1e-7f, rnorm0, next_free, p.n).code;
  }
  EXPECT_EQ(status, 0);
  std::vector<float> a(p.mesh.x.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    // Both solvers leave the solution in rhs, which counts from 0 while equations count from 1: eq
    // 3 reads rhs[2].
    a[k] = p.nodes[k].eq != 0 ? rhs[p.nodes[k].eq - 1] : p.nodes[k].vp;
  }
  return a;
}

// Shape functions of every order contain the linear functions, so without a source the exact
// solution lies in the finite element space and only rounding error may remain, however irregular
// the mesh.
TEST(PatchTest, LinearPotentialIsReproducedOnIrregularMeshesOfEveryOrder) {
  const Field linear = [](float x, float y) { return 0.3f + 1.5f * x - 0.7f * y; };
  for (int type = 1; type <= 4; ++type) {
    const TestMesh mesh = test::make_square_mesh(type, 5, true);
    const Problem p = number_nodes(mesh, linear);
    // Without enough free nodes the comparison would only read back the boundary values.
    ASSERT_GT(p.n, 10);
    for (int direct : {1, 0}) {
      // A uniform nu of 2.5 must cancel out of the solution, which happens only if matrix and
      // boundary correction are both scaled by it.
      const std::vector<float> a = solve(p, 0.0f, direct, 2.5f);
      double worst = 0.0;
      for (std::size_t k = 0; k < a.size(); ++k) {
        worst = std::max(worst, std::fabs(static_cast<double>(a[k]) - linear(mesh.x[k], mesh.y[k])));
      }
      EXPECT_LT(worst, 2e-5) << "type " << type << (direct ? " direct" : " iterative");
    }
  }
}

TEST(SolverAgreement, DirectAndIterativeSolveTheSamePoissonProblem) {
  const Field zero = [](float, float) { return 0.0f; };
  for (int type : {1, 3}) {
    const TestMesh mesh = test::make_square_mesh(type, 12, true);
    const Problem p = number_nodes(mesh, zero);
    const std::vector<float> direct = solve(p, 1.0f, 1);
    const std::vector<float> iterative = solve(p, 1.0f, 0);
    double peak = 0.0, diff = 0.0;
    for (std::size_t k = 0; k < direct.size(); ++k) {
      peak = std::max(peak, std::fabs(static_cast<double>(direct[k])));
      diff = std::max(diff, std::fabs(static_cast<double>(direct[k]) - iterative[k]));
    }
    // -lap A = 1 on [0, 2]^2 with A = 0 on the edges: the peak is 0.07367 * 2^2 = 0.2947.
    EXPECT_NEAR(peak, 0.2947, 0.01) << "type " << type;
    // Relative to the peak this is about 0.2947 * 1e-5 = 2.9e-6, far tighter than the 0.01 allowed
    // for discretisation, since both solvers share the same mesh and elements.
    EXPECT_LT(diff, 1e-5 * peak) << "type " << type;
  }
}

TEST(ElementConstraints, FixedPotentialsLeaveTheElementAndCorrectTheSource) {
  EleSystem e;
  e.n = 3;
  const float s[3][3] = {{2, -1, -1}, {-1, 2, -1}, {-1, -1, 2}};
  for (int i = 0; i < 3; ++i)
    for (int l = 0; l < 3; ++l) e.s[ele_idx(i, l)] = s[i][l];
  e.q = {1, 1, 1};
  EleNode nodes[3];
  nodes[1].constr = 5 + kConstrGiven;  // codes are taken modulo 5
  nodes[1].vp = 4.0f;
  nodes[2].constr = kConstrZero;
  bool active[3] = {true, true, true};
  apply_fixed_potentials(e, nodes, 10.0f, active);
  EXPECT_TRUE(active[0]);
  EXPECT_FALSE(active[1]);
  EXPECT_FALSE(active[2]);
  // The fixed node's column moves to the source: 1 - 10 * (-1) * 4 = 41. The node held at zero
  // adds nothing.
  EXPECT_FLOAT_EQ(e.q[0], 1.0f - 10.0f * (-1.0f) * 4.0f);
  EXPECT_EQ(e.q[1], 0.0f);
  EXPECT_EQ(e.q[2], 0.0f);
  EXPECT_EQ(e.s[ele_idx(0, 1)], 0.0f);
  EXPECT_EQ(e.s[ele_idx(1, 1)], 0.0f);
  EXPECT_EQ(e.s[ele_idx(0, 0)], 2.0f);
  // Node 1 already has a zero diagonal here, but inactive nodes do not count.
  EXPECT_FALSE(zero_active_diagonal(e, active));
  e.s[ele_idx(0, 0)] = 0.0f;
  EXPECT_TRUE(zero_active_diagonal(e, active));
}

TEST(ElementConstraints, PeriodicPartnersTakeTheNodesPlace) {
  EleSystem e;
  e.n = 3;
  for (int i = 0; i < 3; ++i)
    for (int l = 0; l < 3; ++l) e.s[ele_idx(i, l)] = static_cast<float>(1 + i + l);
  e.q = {1, 2, 3};
  EleNode nodes[3];
  nodes[0].eq = -7;  // the sign of an equation word is not part of the number
  nodes[1].constr = kConstrAntiPeriodic;
  nodes[1].partner = 12;
  // The equation used is the partner's, 9, not the partner's node number 12.
  nodes[1].partner_eq = 9;
  nodes[2].constr = kConstrPeriodic;  // periodic without partner: a free node
  nodes[2].eq = 5;
  bool active[3] = {true, true, true};
  int eq[3];
  apply_periodic(e, nodes, active, eq);
  EXPECT_EQ(eq[0], 7);
  // An antiperiodic node without partner is free as well: no sign change, its own equation.
  EleSystem f = e;
  EleNode lone[3];
  lone[0].constr = kConstrAntiPeriodic;
  lone[0].eq = 4;
  int feq[3];
  apply_periodic(f, lone, active, feq);
  EXPECT_EQ(feq[0], 4);
  // f was copied after e had been through the first call, so equality means that this second call
  // changed nothing in the entry.
  EXPECT_EQ(f.q[0], e.q[0]);
  EXPECT_EQ(eq[1], 9);
  EXPECT_EQ(eq[2], 5);
  // Negating row 1 and then column 1 hits this entry twice: 3 becomes -3 and then 3 again, while
  // (0, 1) is hit once and goes from 2 to -2.
  EXPECT_EQ(e.s[ele_idx(1, 1)], 3.0f);   // the diagonal keeps its sign
  EXPECT_EQ(e.s[ele_idx(0, 1)], -2.0f);  // row and column negated
  EXPECT_EQ(e.s[ele_idx(1, 2)], -4.0f);
  EXPECT_EQ(e.s[ele_idx(2, 2)], 5.0f);
  EXPECT_EQ(e.q[1], -2.0f);
}

TEST(ElementAssembly, NodesSharingAnEquationAddTheirCouplingTwiceOnTheDiagonal) {
  set_solver_flag(0);
  SysStoreIt store(100);
  std::vector<double> rhs(2);
  int next_free = 0;
  init_sys_it(store, rhs, 2, next_free);
  EleSystem e;
  e.n = 3;
  for (int i = 0; i < 3; ++i)
    for (int l = 0; l < 3; ++l) e.s[ele_idx(i, l)] = i == l ? 2.0f : -1.0f;
  e.q = {1, 1, 1};
  const bool active[3] = {true, true, true};
  // Nodes 1 and 2 share equation 2, as a periodic pair within one element would.
  const int eq[3] = {1, 2, 2};
  EXPECT_EQ(assemble_element(e, active, eq, 3.0f, rhs, store, next_free), 0);
  EXPECT_FLOAT_EQ(store.values[1], 6.0f);
  // Both couplings between nodes 1 and 2 land on the diagonal of equation 2: 3 * (2 + 2 - 1 - 1) =
  // 6. Counting the pair once would give 9.
  EXPECT_FLOAT_EQ(store.values[2], 3.0f * (2.0f + 2.0f - 1.0f - 1.0f));
  EXPECT_FLOAT_EQ(store.values[store.link[1]], 3.0f * (-2.0f));
  // The source is not scaled by the factor 3: the two nodes add 1 + 1 = 2.
  EXPECT_FLOAT_EQ(rhs[1], 2.0f);
}

}  // namespace
}  // namespace quelm::calc
