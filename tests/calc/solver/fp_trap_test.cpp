// With the floating-point traps of the run switched on (invalid operation, division by zero,
// overflow), degenerate input to the numerics gives a status or zero results, never a trap.
#include <gtest/gtest.h>

#include <cfenv>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/fe/element_assembly.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_integration.h"
#include "calc/fe/element_velocity.h"
#include "calc/magstat/field_assembly.h"
#include "model/materials/mc_spline.h"
#include "calc/solver/node_front_order.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_lu.h"
#include "calc/solver/sparse_state.h"
#include "calc/db_mesh.h"
#include "calc/solver/elemat_file.h"
#include "model/geometry/edge_normal_tangent.h"
#include "calc/fe/transf_matr.h"

namespace quelm::calc {
namespace {

// The fixture switches the traps on before each test body and puts the earlier trap mask back
// afterwards. A trapped operation raises SIGFPE and ends the process, so a call without an
// expectation still tests something: it has to return. The tests go from single element kernels
// through the solvers and the curve and geometry helpers to a whole assembly. Several of them
// change global state such as the solver flag or the coordinate system, so each sets what it
// depends on before calling.
class WithTraps : public testing::Test {
 protected:
  void SetUp() override {
    // Read before the traps are changed, since TearDown restores exactly this mask.
    saved_ = fegetexcept();
    model::set_fp_exceptions();
  }
  void TearDown() override {
    // The traps go off first, then the sticky flags are cleared, and only then does the saved mask
    // return. Re-enabling a trap while its flag is still set can raise the signal at a later,
    // unrelated operation.
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(saved_);
  }

 private:
  int saved_ = 0;
};

TEST_F(WithTraps, DegenerateElementsGiveZerosOrAStatus) {
  // Three points on the line y = 0: twice the area is 1 * 0 - 2 * 0 = 0, so any division by it
  // would trap.
  const float col_x[] = {0, 1, 2}, col_y[] = {0, 0, 0}, a[] = {1, 2, 3};
  EleMatrix k{};
  double q[9];
  for (int coord : {kCoordCartesian, kCoordRz, kCoordPolar}) {
    // A collinear element spans no area: its kernels say so instead of dividing by it.
    EXPECT_EQ(ele_shape_cb(3, 3, col_x, col_y, 1, 1, 1, 1, element_rule(1), field_shape_set(1),
                           field_shape_set(1), coord, k, q)
                  .code,
              kEleDistorted);
    EleSystem e;
    EXPECT_EQ(ele_matrix_linear(1, 3, col_x, col_y, 0.0f, 0, 0, 1, false, coord, e).code,
              kEleDistorted);
    float b1, b2;
    // The flux values are not compared; the call only has to come back without a trap.
    ele_induc_disp_m(3, col_x, col_y, a, 1, nullptr, 0.3f, 0.3f, coord, b1, b2, 1.0f);
    ele_induc_disp_m(3, col_x, col_y, a, 1, nullptr, 0.3f, 0.3f, coord, b1, b2, 0.0f);
  }
  // Elements on the axis of an r-z model and at the origin of a polar one.
  const float ax[] = {0, 0, 0}, ay[] = {0, 1, 2};
  EXPECT_EQ(ele_shape_cb(3, 3, ax, ay, 1, 1, 1, 1, element_rule(1), field_shape_set(1),
                         field_shape_set(1), kCoordRz, k, q)
                .code,
            kEleDistorted);
  double bx, by;
  // Four nodes on one line; the closed form reports by its return value that it has no flux
  // density to give.
  const float qx[] = {0, 1, 2, 3}, qy[] = {0, 0, 0, 0}, qa[] = {1, 2, 3, 4};
  EXPECT_FALSE(ele_induc_closed(2, qx, qy, qa, 1.0f, bx, by));
  float s[2];
  // Used for both coordinates, this makes the two end points coincide at (1, 1). The segment has
  // length zero, and normalising its direction would be 0 / 0.
  const float p[2] = {1.0f, 1.0f};
  for (int coord : {kCoordCartesian, kCoordRz, kCoordPolar}) maxwell_stress_seg(a, p, p, s, 0, coord);
  float n, t;
  model::edge_normal_tangent(p, p, p, 1.0f, 1.0f, n, t, kCoordPolar);
  float tm[81] = {};
  const float xi[6] = {0, 1, 0, 0.5f, 0.5f, 0}, eta[6] = {0, 0, 1, 0, 0.5f, 0.5f};
  // Every node lies at the origin while xi and eta describe a proper triangle, so the Jacobian is
  // zero at all integration points.
  const float zx[6] = {}, zy[6] = {}, signs[6] = {1, 1, 1, 1, 1, 1};
  testing::internal::CaptureStderr();
  const Status status = calc::transf_matr(6, 3, 3, zx, zy, xi, eta, 1.0f, 5, field_shape_set(5),
                                          field_shape_set(1), signs, tm, kCoordPolar);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.code, 1);
}

TEST_F(WithTraps, SolversReportSingularAndOversizedSystems) {
  // Own LU: a zero pivot.
  set_solver_flag(0);
  SysStoreVel vel(50);
  int next_free = 0, flag = 0, status = -1;
  init_sys_vel(vel, 2, next_free);
  // Only the coupling (1, 2) is entered. Both diagonals stay zero, so the first pivot already
  // fails.
  add_ele_sys_vel(1, 2, 1.0, vel, next_free, flag);
  status = fact_sys_vel(vel, 2, next_free).code;
  EXPECT_EQ(status, 309);
  // Own CG: a right-hand side beyond its limit, and a zero diagonal.
  SysStoreIt it(50);
  std::vector<double> rhs(2);
  init_sys_it(it, rhs, 2, next_free);
  add_sys_entry(1, 1, 1e-30f, it, next_free, flag);
  add_sys_entry(2, 2, 0.0f, it, next_free, flag);
  // 3e38 is just below the largest float, about 3.4e38. Divided by the diagonal 1e-30 it gives
  // 3e68, which no float can hold.
  rhs = {3e38f, 1.0f};
  int iters;
  float relres, rnorm0;
  testing::internal::CaptureStderr();
  status = solve_sys_it(it, rhs, 2, iters, 10, relres, 1e-6f, rnorm0, next_free, 1).code;
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kCgBreakdown);
  // Direct bridges: zero matrices.
  sparse_chol_clear();
  std::vector<double> b = {1.0, 1.0};
  status = sparse_chol_solve(b, 2).code;
  EXPECT_EQ(status, 309);
  sparse_lu_vel_clear();
  status = sparse_lu_vel_factor(2).code;
  EXPECT_EQ(status, 309);
}

TEST_F(WithTraps, CurvesAndGeometryHelpersStayFinite) {
  // The last two points are identical, so a slope between them would be (100 - 100) / (1 - 1), an
  // invalid operation.
  const float b[] = {0.0f, 1.0f, 1.0f}, h[] = {0.0f, 100.0f, 100.0f};
  model::mc_spline_build(20, 1, 1, 3, b, h, 0, 0.0f);
  model::mc_spline_build(20, 1, 2, 3, b, h, 0, -1e-30f);
  float nu, dnu, spare;
  // Covers the start of the curve, its repeated end point and a value far beyond it, whose square,
  // 1e60, would overflow a float.
  for (float b2 : {0.0f, 1.0f, 1e30f}) {
    model::mc_nu(1, 1, b2, nu, dnu, spare);
    model::mc_nu(1, 2, b2, nu, dnu, spare);
  }
  // An element centred at the origin, a mesh whose nodes all share one point.
  control().coord_system = kCoordPolar;
  const int se = model::test::add_se();
  std::vector<int> nodes;
  for (int i = 0; i < 3; ++i) {
    int key;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    nodes.push_back(key);
  }
  const int e = model::test::add_element(1, se, {nodes[0], nodes[1], nodes[2]});
  int type;
  float u1, u2;
  calc_velocity_xy(e, type, 0, 1.0f, 1.0f, u1, u2);
  EXPECT_EQ(u2, 0.0f);
  float b1, b2v;
  ele_induc(e, b1, b2v);
  ele_bxy_at(e, 0.3f, 0.3f, b1, b2v);
  int count;
  std::vector<int> order;
  std::vector<float> p;
  order_nodes_front(count, order, p);
  // Nodes that coincide are still counted one by one, although the mesh has no extent by which to
  // scale or sort them.
  EXPECT_EQ(count, 3);
}

TEST_F(WithTraps, AssemblyWithAFoldedElementGivesItsStatus) {
  control().coord_system = kCoordCartesian;
  const test::TestMesh mesh = test::make_square_mesh(2, 2, false);
  const test::DbMesh db = test::write_mesh(mesh, {0, 0.0f, 1.0f, 0.0f}, 1, [](float, float) { return 0.0f; });
  test::set_solve_list(mesh, db);
  std::vector<std::int32_t> cw;
  // Listing the nodes backwards turns the element inside out: a triangle 0, 1, 2 becomes 2, 1, 0
  // and its area changes sign. Mesh indices are translated to database keys on the way.
  for (auto it = mesh.elements[0].rbegin(); it != mesh.elements[0].rend(); ++it) {
    cw.push_back(db.node_keys[static_cast<std::size_t>(*it)]);
  }
  // Only element 0 is rewritten; one bad element must be enough to give the whole assembly its
  // status.
  model::writ_ele_nd(db.ele_keys[0], cw);
  set_solver_flag(1);
  sparse_chol_clear();
  auto& sp = *state().calc.sparse;
  sp.rhs_it.assign(static_cast<std::size_t>(db.equations), 0.0f);
  // The element-matrix file keeps its content between calls, so it is emptied, like the Cholesky
  // store, before assembly starts.
  calc::rewind_elemat(true);
  int status = -1;
  status = ele_sys_it_with({1.0f}, sp.sys_store_it, sp.rhs_it).code;
  EXPECT_EQ(status, kAssemblyDegenerate);
}

}  // namespace
}  // namespace quelm::calc
