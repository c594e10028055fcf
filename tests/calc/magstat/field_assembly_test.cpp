// Assembly of the magnetostatic system from the model database: the first pass with its kept
// element matrices, and the nonlinear passes with the reluctivity update.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/field_assembly.h"
#include "model/materials/mc_spline.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "calc/db_mesh.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/elemat_file.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace {

using test::DbMesh;
using test::SeMaterial;
using test::TestMesh;

// Starts an assembly of n equations in the chosen solver family.
void begin_system(int direct, int n) {
  set_solver_flag(direct);
  auto& sp = *state().calc.sparse;
  sp.rhs_it.assign(static_cast<std::size_t>(n), 0.0f);
  if (direct == 1) {
    sparse_chol_clear();
  } else {
    init_sys_it(sp.sys_store_it, sp.rhs_it, n, nelo());
  }
}

// Solves the assembled system; the solution is left in rhs_it.
int solve_system(int direct, int n) {
  auto& sp = *state().calc.sparse;
  int status = -1;
  if (direct == 1) {
    status = sparse_chol_solve(sp.rhs_it, n).code;
  } else {
    int iters = 0;
    float relres = 0, rnorm0 = 0;
    status = solve_sys_it(sp.sys_store_it, sp.rhs_it, n, iters, 4 * n, relres, 1e-7f, rnorm0,
                 nelo(), n).code;
  }
  return status;
}

int first_pass(int direct, const DbMesh& db) {
  begin_system(direct, db.equations);
  calc::rewind_elemat(true);
  int status = -1;
  status =
      ele_sys_it_with({1.0f}, state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it).code;
  return status;
}

// Moves the solution into the node potentials: replacing them (direct form) or adding it as a
// correction (residual form).
void update_potentials(const DbMesh& db, bool correction) {
  auto& nt = model::db().nod_table;
  const auto& x = state().calc.sparse->rhs_it;
  for (int key : db.node_keys) {
    const int eq = nt.sv_pntr[static_cast<std::size_t>(key)];
    if (eq == 0) continue;
    float& vp = nt.vp_re[static_cast<std::size_t>(key)];
    vp = correction ? vp + x[static_cast<std::size_t>(eq - 1)] : x[static_cast<std::size_t>(eq - 1)];
  }
}

float node_vp(const DbMesh& db, std::size_t index) {
  return model::db().nod_table.vp_re[static_cast<std::size_t>(db.node_keys[index])];
}

class FieldAssembly : public testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
};

TEST_F(FieldAssembly, PatchTestThroughTheModelDatabaseForEveryElementOrder) {
  auto linear = [](float x, float y) { return 0.02f + 0.3f * x - 0.1f * y; };
  for (int type = 1; type <= 4; ++type) {
    for (int direct : {1, 0}) {
      reset_state();
      control().coord_system = kCoordCartesian;
      const TestMesh mesh = test::make_square_mesh(type, 4, true);
      const DbMesh db = test::write_mesh(mesh, {0, 0.5f, 0.0f, 0.001f}, 2, linear);
      test::set_solve_list(mesh, db);
      ASSERT_EQ(first_pass(direct, db), 0);
      ASSERT_EQ(solve_system(direct, db.equations), 0);
      update_potentials(db, false);
      for (std::size_t k = 0; k < mesh.x.size(); ++k) {
        EXPECT_NEAR(node_vp(db, k), linear(mesh.x[k], mesh.y[k]), 2e-6f)
            << "type " << type << (direct ? " direct" : " iterative") << " node " << k;
      }
    }
  }
}

TEST_F(FieldAssembly, FirstPassKeepsEveryElementMatrixInListOrder) {
  // Linear elements in memory (9 values per triangle, 14 per quadrilateral), second-order
  // elements in the scratch file.
  struct Case {
    int type;
    std::size_t per_element;
  };
  for (const Case c : {Case{1, 9}, Case{2, 14}, Case{3, 0}, Case{4, 0}}) {
    reset_state();
    control().coord_system = kCoordCartesian;
    const TestMesh mesh = test::make_square_mesh(c.type, 3, false);
    const DbMesh db = test::write_mesh(mesh, {}, 1, [](float, float) { return 0.0f; });
    test::set_solve_list(mesh, db);
    ASSERT_EQ(first_pass(1, db), 0);
    EXPECT_EQ(state().calc.element_state->elemat_store.size(), c.per_element * mesh.elements.size());
    calc::rewind_elemat(false);
    int kept = 0, n = 0;
    double s[81], q[9];
    do {
      calc::rest_elemat_dbl(n, s, q);
      if (n > 0) ++kept;
    } while (n > 0);
    EXPECT_EQ(kept, c.per_element == 0 ? static_cast<int>(mesh.elements.size()) : 0);
  }
}

// One free unit triangle in the own store: the diagonal is nu' S_ii with S_11 = 1.
struct SingleTriangle {
  explicit SingleTriangle(const SeMaterial& mat, float nu1, float m1 = 0.0f) {
    control().coord_system = kCoordCartesian;
    TestMesh mesh;
    mesh.type = 1;
    mesh.x = {0, 1, 0};
    mesh.y = {0, 0, 1};
    mesh.boundary = {false, false, false};
    mesh.elements = {{0, 1, 2}};
    SeMaterial m = mat;
    m.nu = nu1;
    db = test::write_mesh(mesh, m, 0, [](float, float) { return 0.0f; });
    model::db().ele_table.mag_1[static_cast<std::size_t>(db.ele_keys[0])] = m1;
    test::set_solve_list(mesh, db);
  }
  float column(int which) const {
    const auto k = static_cast<std::size_t>(db.ele_keys[0]);
    return which == 1 ? model::db().ele_table.reluc_1[k] : model::db().ele_table.reluc_2[k];
  }
  DbMesh db;
};

TEST_F(FieldAssembly, ZeroReluctivityBecomesOneInBothColumns) {
  SingleTriangle t({0, 0.5f, 0.0f}, 0.0f);
  ASSERT_EQ(first_pass(0, t.db), 0);
  EXPECT_EQ(t.column(1), 1.0f);
  EXPECT_EQ(t.column(2), 1.0f);
  EXPECT_NEAR(state().calc.sparse->sys_store_it.values[1], kNu0 / 0.5f, 0.5f);
}

TEST_F(FieldAssembly, NegativeCurveKeyMakesNoMagnetAndKeepsTheScaledReluctivity) {
  SingleTriangle t({-2, 0.5f, 0.0f}, 0.25f, 1.2f);
  ASSERT_EQ(first_pass(0, t.db), 0);
  EXPECT_FLOAT_EQ(t.column(2), 0.5f);  // |nu| / l
  for (float q : state().calc.sparse->rhs_it) EXPECT_EQ(q, 0.0f);  // no magnet source
}

TEST_F(FieldAssembly, MagnetSourceIsScaledByTheElementReluctivity) {
  // Node 1 of the unit triangle with M1 = 1.2: q = nu' (m1 c_1) / 2 with c_1 = -1,
  // m1 = M1 l T.
  SingleTriangle t({0, 0.5f, 0.0f}, 0.95f, 1.2f);
  ASSERT_EQ(first_pass(0, t.db), 0);
  const float nup = 0.95f * kNu0 / 0.5f;
  EXPECT_NEAR(state().calc.sparse->rhs_it[0], nup * (1.2f * 0.5f * -1.0f) / 2.0f, 0.1f);
}

TEST_F(FieldAssembly, DegenerateElementIsReportedAndEveryMatrixStillKept) {
  const TestMesh mesh = test::make_square_mesh(2, 2, false);
  const DbMesh db = test::write_mesh(mesh, {}, 1, [](float, float) { return 0.0f; });
  test::set_solve_list(mesh, db);
  // Turn the first quadrilateral clockwise: its Jacobian is negative everywhere.
  std::vector<std::int32_t> cw;
  for (auto it = mesh.elements[0].rbegin(); it != mesh.elements[0].rend(); ++it) {
    cw.push_back(db.node_keys[static_cast<std::size_t>(*it)]);
  }
  model::writ_ele_nd(db.ele_keys[0], cw);
  EXPECT_EQ(first_pass(1, db), kAssemblyDegenerate);
  EXPECT_EQ(state().calc.element_state->elemat_store.size(), 14u * mesh.elements.size());
}

TEST_F(FieldAssembly, FullStoreEndsThePassWithStatus2) {
  const TestMesh mesh = test::make_square_mesh(1, 4, false);
  const DbMesh db = test::write_mesh(mesh, {}, 1, [](float, float) { return 0.0f; });
  test::set_solve_list(mesh, db);
  set_solver_flag(0);
  auto& sp = *state().calc.sparse;
  SysStoreIt small(db.equations + 5);
  sp.rhs_it.assign(static_cast<std::size_t>(db.equations), 0.0f);
  init_sys_it(small, sp.rhs_it, db.equations, nelo());
  calc::rewind_elemat(true);
  int status = -1;
  status = ele_sys_it_with({1.0f}, small, sp.rhs_it).code;
  EXPECT_EQ(status, kStoreFull);
}

// The own store's values after an assembly, for comparisons of two assemblies.
std::vector<double> own_store_values() {
  const auto& sp = *state().calc.sparse;
  return {sp.sys_store_it.values.begin(), sp.sys_store_it.values.begin() + nelo()};
}

TEST_F(FieldAssembly, LinearMaterialAssemblesTheFirstPassSystemInDirectForm) {
  const TestMesh mesh = test::make_square_mesh(3, 3, true);
  const DbMesh db = test::write_mesh(mesh, {0, 1.0f, 5.0f, 0.5f}, 1, [](float, float) { return 0.0f; });
  test::set_solve_list(mesh, db);
  ASSERT_EQ(first_pass(0, db), 0);
  const std::vector<double> first = own_store_values();
  const std::vector<double> first_rhs = state().calc.sparse->rhs_it;
  calc::rewind_elemat(false);
  begin_system(0, db.equations);
  NonlinPassControls c;
  c.pass = 2;
  c.form = 1;
  int status = -1;
  float mu_max, mu_min, change;
  status = ele_sys_nonlin_with(c, state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it,
                               mu_max, mu_min, change)
               .code;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(own_store_values(), first);
  EXPECT_EQ(state().calc.sparse->rhs_it, first_rhs);
}

TEST_F(FieldAssembly, ConstantPermeabilityOfAShortRegionStaysAsInTheFirstPass) {
  // A negative curve key with a relative length of 0.5: every later pass assembles the system
  // of the first one, and the reluctivity columns keep their values.
  const TestMesh mesh = test::make_square_mesh(1, 3, true);
  const DbMesh db = test::write_mesh(mesh, {-1, 0.5f, 5.0f, 0.25f}, 1, [](float, float) { return 0.0f; });
  test::set_solve_list(mesh, db);
  ASSERT_EQ(first_pass(0, db), 0);
  const std::vector<double> first = own_store_values();
  const auto key = static_cast<std::size_t>(db.ele_keys[0]);
  const float col1 = model::db().ele_table.reluc_1[key];
  const float col2 = model::db().ele_table.reluc_2[key];
  EXPECT_FLOAT_EQ(col2, 0.5f);  // |nu_r| / l
  for (int pass = 2; pass <= 4; ++pass) {
    calc::rewind_elemat(false);
    begin_system(0, db.equations);
    NonlinPassControls c;
    c.pass = pass;
    c.form = 1;
    int status = -1;
    float mu_max, mu_min, change;
    status = ele_sys_nonlin_with(c, state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it,
                                 mu_max, mu_min, change)
                 .code;
    ASSERT_EQ(status, 0);
    EXPECT_EQ(own_store_values(), first) << "pass " << pass;
  }
  EXPECT_EQ(model::db().ele_table.reluc_1[key], col1);
  EXPECT_EQ(model::db().ele_table.reluc_2[key], col2);
}

TEST_F(FieldAssembly, ResidualFormOfASolvedLinearProblemHasNoCorrection) {
  const TestMesh mesh = test::make_square_mesh(1, 5, true);
  const DbMesh db = test::write_mesh(mesh, {0, 1.0f, 8.0f, 0.5f}, 2,
                                     [](float x, float) { return 1e-6f * x; });
  test::set_solve_list(mesh, db);
  ASSERT_EQ(first_pass(1, db), 0);
  ASSERT_EQ(solve_system(1, db.equations), 0);
  update_potentials(db, false);
  calc::rewind_elemat(false);
  begin_system(1, db.equations);
  NonlinPassControls c;
  c.pass = 2;
  c.form = 0;
  int status = -1;
  float mu_max, mu_min, change;
  status = ele_sys_nonlin_with(c, state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it,
                               mu_max, mu_min, change)
               .code;
  ASSERT_EQ(status, 0);
  ASSERT_EQ(solve_system(1, db.equations), 0);
  float peak = 0.0f;
  for (std::size_t k = 0; k < mesh.x.size(); ++k) peak = std::max(peak, std::fabs(node_vp(db, k)));
  for (float dx : state().calc.sparse->rhs_it) EXPECT_LT(std::fabs(dx), 1e-5f * peak);
}

// A soft-iron curve in slot 1, attached as curve key 1 of kind 1.
void attach_iron_curve() {
  const std::vector<float> b = {0.5f, 1.0f, 1.3f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f};
  const std::vector<float> h = {60.0f, 120.0f, 250.0f, 800.0f, 2000.0f, 5000.0f, 12000.0f, 25000.0f, 50000.0f};
  model::mc_spline_build(20, 1, 1, static_cast<int>(b.size()), b.data(), h.data(), 1, 2.15f);
  model::mc_key_curves().key(1)->kind = 1;
  model::mc_key_curves().key(1)->ncurv = 1;
}

TEST_F(FieldAssembly, NonlinearPassesSettleOnTheCurve) {
  attach_iron_curve();
  const TestMesh mesh = test::make_square_mesh(1, 6, false);
  // 0.02 m square of iron with a current density that drives parts of it into saturation.
  TestMesh small = mesh;
  for (auto& v : small.x) v *= 0.01f;
  for (auto& v : small.y) v *= 0.01f;
  const DbMesh db = test::write_mesh(small, {1, 1.0f, 3.0e8f, 0.001f}, 1, [](float, float) { return 0.0f; });
  test::set_solve_list(small, db);
  ASSERT_EQ(first_pass(1, db), 0);
  ASSERT_EQ(solve_system(1, db.equations), 0);
  update_potentials(db, false);
  float change = 1.0f, first_change = -1.0f;
  float mu_max = 0, mu_min = 0;
  for (int pass = 2; pass <= 80; ++pass) {
    calc::rewind_elemat(false);
    begin_system(1, db.equations);
    NonlinPassControls c;
    c.pass = pass;
    c.form = 1;
    c.relax_fact = 0.5f;
    int status = -1;
    status = ele_sys_nonlin_with(c, state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it,
                                 mu_max, mu_min, change)
                 .code;
    ASSERT_EQ(status, 0);
    if (first_change < 0.0f) first_change = change;
    ASSERT_EQ(solve_system(1, db.equations), 0);
    update_potentials(db, false);
  }
  EXPECT_LT(change, 1e-3f * first_change);
  EXPECT_GT(mu_max, 10.0f * mu_min);  // saturated and unsaturated iron side by side
  // Every element's reluctivity belongs to its flux density.
  int saturated = 0;
  for (int key : db.ele_keys) {
    float bx, by, nu, dnu, spare;
    ele_induc(key, bx, by);
    model::mc_nu(1, 1, bx * bx + by * by, nu, dnu, spare);
    const float stored = model::db().ele_table.reluc_1[static_cast<std::size_t>(key)];
    EXPECT_NEAR(stored, nu, 0.02f * nu) << "element " << key;
    if (bx * bx + by * by > 2.25f) ++saturated;
  }
  EXPECT_GT(saturated, 0);
}

// The stopping measure of a pass is how far the reluctivities are from their curves at the
// pass's field: the mean relative change |mu_curve / mu_old - 1| over the iron elements, the
// same whatever relaxation the pass applies, while the relaxed change shrinks with it.
TEST_F(FieldAssembly, CurveChangeOfAPassDoesNotDependOnItsRelaxation) {
  struct Outcome {
    float change = 0.0f, curve_change = -1.0f, expected = 0.0f;
  };
  const auto pass_with = [](float relax) {
    reset_state();
    control().coord_system = kCoordCartesian;
    attach_iron_curve();
    TestMesh mesh = test::make_square_mesh(1, 6, false);
    for (auto& v : mesh.x) v *= 0.01f;
    for (auto& v : mesh.y) v *= 0.01f;
    const DbMesh db = test::write_mesh(mesh, {1, 1.0f, 3.0e8f, 0.001f}, 1,
                                       [](float, float) { return 0.0f; });
    test::set_solve_list(mesh, db);
    Outcome o;
    EXPECT_EQ(first_pass(1, db), 0);
    EXPECT_EQ(solve_system(1, db.equations), 0);
    update_potentials(db, false);
    // The change the curve asks for at the linear field, element by element.
    double sum = 0.0;
    for (int key : db.ele_keys) {
      float bx, by, nu, dnu, spare;
      ele_induc(key, bx, by);
      model::mc_nu(1, 1, bx * bx + by * by, nu, dnu, spare);
      const float old = model::db().ele_table.reluc_1[static_cast<std::size_t>(key)];
      sum += std::fabs(static_cast<double>(old) / nu - 1.0);
    }
    o.expected = static_cast<float>(sum / static_cast<double>(db.ele_keys.size()));
    calc::rewind_elemat(false);
    begin_system(1, db.equations);
    NonlinPassControls c;
    c.pass = 2;
    c.form = 1;
    c.relax_fact = relax;
    int status = -1;
    float mu_max = 0, mu_min = 0;
    status = ele_sys_nonlin_with(c, state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it,
                                 mu_max, mu_min, o.change, &o.curve_change)
                 .code;
    EXPECT_EQ(status, 0);
    return o;
  };
  const Outcome damped = pass_with(0.1f), full = pass_with(1.0f);
  ASSERT_GT(damped.expected, 0.1f);  // the linear field is far from the curve
  EXPECT_NEAR(damped.curve_change, damped.expected, 1e-3f * damped.expected);
  EXPECT_EQ(damped.curve_change, full.curve_change);
  EXPECT_LT(damped.change, 0.3f * full.change);
}

// What a run of nonlinear passes leaves, bit for bit: after each pass its status, range and
// change measure, the own solver's store (values, columns, links, next free slot) or, for the
// direct solver, the solution and the list it solved, and the right-hand side; at the end both
// reluctivity columns,
// the magnetisation and the kept d nu / d(B^2) of every element.
struct PassTrace {
  std::vector<std::uint64_t> bits;
  std::vector<int> ints;
  void add(double v) { bits.push_back(std::bit_cast<std::uint64_t>(v)); }
  void add(float v) { add(static_cast<double>(v)); }
  bool operator==(const PassTrace&) const = default;
};

struct ThreadCase {
  int type;
  int form;      // 0 residual, 1 direct form
  int direct;    // the solver family of the passes
  bool magnet;   // one element in the middle is a magnet without its curve: the pass fails there
  bool magnets = false;  // every element a magnet of the fixtures' magnet family, no iron
  bool gather = false;   // every pass reads its elements afresh from the database
  bool one_by_one = false;  // every pass hands its entries over one by one, none as a product
};

// The controls of nonlinear pass `pass` of a case, relaxed by half.
NonlinPassControls pass_controls(const ThreadCase& tc, int pass) {
  NonlinPassControls c;
  c.pass = pass;
  c.form = tc.form;
  c.relax_fact = 0.5f;
  return c;
}

// The magnet family of the fixtures attached from a copy in `dir`; its curve key (0 when the
// attach failed).
int attach_magnet_family(const quelm::test::ScratchDir& dir) {
  const std::string path = dir.file("PMFAM.MC");
  quelm::test::write_file(path, quelm::test::read_file(quelm::test::fixture("curves/PMFAM.MC")));
  int key = 0, status = -1;
  float mu_r = 0.0f, br = 0.0f;
  std::string name = path, message;
  model::attach_mc_check(model::kExpectMagnetFamily, key, mu_r, br, name, status, message, 60);
  return status == 0 ? key : 0;
}

// The iron square of NonlinearPassesSettleOnTheCurve on a finer grid (several blocks of
// elements), solved once linearly, then three nonlinear passes on `threads` threads.
PassTrace nonlinear_passes(const ThreadCase& tc, int threads) {
  reset_state();
  control().coord_system = kCoordCartesian;
  int curve = 1;
  const quelm::test::ScratchDir dir;
  if (tc.magnets) {
    curve = attach_magnet_family(dir);
    EXPECT_GT(curve, 0);
  } else {
    attach_iron_curve();
  }
  TestMesh mesh = test::make_square_mesh(tc.type, tc.type <= 2 ? 28 : 20, true);
  for (auto& v : mesh.x) v *= 0.01f;
  for (auto& v : mesh.y) v *= 0.01f;
  const DbMesh db = test::write_mesh(mesh, {curve, 1.0f, tc.magnets ? 0.0f : 3.0e8f, 0.001f}, 1,
                                     [](float x, float y) { return 0.02f * x + 0.01f * y; });
  test::set_solve_list(mesh, db);
  if (tc.magnets) {
    int st = -1;
    std::string message;
    model::read_mc_file(st, message, 60);  // the magnet tables of the superelement's curve
    EXPECT_EQ(st, 0) << message;
    // Magnetised across the square, at an angle to the field the boundary drives through it.
    for (int key : db.ele_keys) model::db().ele_table.mag_2[static_cast<std::size_t>(key)] = 0.9f;
  }
  if (tc.magnet) {
    const auto key = static_cast<std::size_t>(db.ele_keys[db.ele_keys.size() / 2]);
    model::db().ele_table.mag_1[key] = 1.1f;
  }
  PassTrace trace;
  EXPECT_EQ(first_pass(1, db), 0);
  EXPECT_EQ(solve_system(1, db.equations), 0);
  update_potentials(db, false);
  auto& sp = *state().calc.sparse;
  for (int pass = 2; pass <= 4; ++pass) {
    calc::rewind_elemat(false);
    begin_system(tc.direct, db.equations);
    NonlinPassControls c = pass_controls(tc, pass);
    c.threads = threads;
    c.product = !tc.one_by_one;
    if (tc.magnets) c.allow_demagn = 1.0f;  // the magnetisation turns toward the field
    int status = -1;
    float mu_max = 0, mu_min = 0, change = 0;
    if (tc.gather) state().calc.element_state->pass_elements.valid = false;
    testing::internal::CaptureStderr();
    status = ele_sys_nonlin_with(c, sp.sys_store_it, sp.rhs_it, mu_max, mu_min, change).code;
    const std::string said = testing::internal::GetCapturedStderr();
    if (tc.magnets) {
      EXPECT_EQ(said, "");
    }
    trace.ints.push_back(status);
    trace.add(mu_max);
    trace.add(mu_min);
    trace.add(change);
    for (double v : sp.rhs_it) trace.add(v);
    if (tc.direct == 0) {
      const auto used = static_cast<std::size_t>(nelo());
      for (std::size_t k = 1; k < used; ++k) {
        trace.add(sp.sys_store_it.values[k]);
        trace.ints.push_back(sp.sys_store_it.col[k]);
        trace.ints.push_back(sp.sys_store_it.link[k]);
      }
      trace.ints.push_back(nelo());
    }
    if (status != 0) break;
    EXPECT_EQ(solve_system(tc.direct, db.equations), 0);
    for (double v : sp.rhs_it) trace.add(v);
    if (tc.direct == 1) {
      for (const RealTriplet& t : chol_entries()) {  // the list the solve summed
        trace.ints.push_back(t.row());
        trace.ints.push_back(t.col());
        trace.add(t.value());
      }
    }
    update_potentials(db, tc.form == 0);
  }
  const auto& et = model::db().ele_table;
  const auto& dnu = state().calc.element_state->dnu_store;
  for (int key : db.ele_keys) {
    const auto k = static_cast<std::size_t>(key);
    trace.add(et.reluc_1[k]);
    trace.add(et.reluc_2[k]);
    trace.add(et.mag_1[k]);
    trace.add(et.mag_2[k]);
    trace.add(k < dnu.size() ? dnu[k] : -1.0f);
  }
  return trace;
}

TEST_F(FieldAssembly, NonlinearPassesAssembleTheSameSystemOnOneAndOnFourThreads) {
  const ThreadCase cases[] = {
      {1, 0, 0, false}, {1, 1, 1, false}, {2, 0, 1, false}, {3, 0, 0, false},
      {4, 1, 1, false}, {1, 0, 0, true},  {3, 1, 1, true},
  };
  for (const ThreadCase& tc : cases) {
    SCOPED_TRACE("type " + std::to_string(tc.type) + " form " + std::to_string(tc.form) +
                 (tc.direct ? " direct" : " own solver") + (tc.magnet ? " magnet" : ""));
    const PassTrace one = nonlinear_passes(tc, 1);
    const PassTrace four = nonlinear_passes(tc, 4);
    ASSERT_GT(one.bits.size(), 1000u);
    EXPECT_TRUE(one == four);
    // The magnet without its curve fails the first nonlinear pass.
    EXPECT_EQ(one.ints.front(), tc.magnet ? kAssemblyMagnetCurve : 0);
  }
}

// With the direct solver, the passes in direct form after the first nonlinear one hand their
// matrix over as the product of the geometric terms that pass found with the reluctivities: the
// list, the right-hand side and the solution must be those of the entries handed over one by
// one, bit for bit, on any number of threads; for iron, magnets, and the elements at the
// boundary's given potentials.
TEST_F(FieldAssembly, PassesInDirectFormHandOverTheSystemOfTheirEntriesAsAProduct) {
  const ThreadCase cases[] = {
      {1, 1, 1, false}, {2, 1, 1, false}, {3, 1, 1, false}, {4, 1, 1, false},
      {1, 1, 1, false, true}, {3, 1, 1, false, true},
  };
  for (ThreadCase tc : cases) {
    SCOPED_TRACE("type " + std::to_string(tc.type) + (tc.magnets ? " magnets" : ""));
    const PassTrace product_one = nonlinear_passes(tc, 1);
    EXPECT_EQ(state().calc.element_state->pass_elements.product, PassElements::Product::kept);
    const PassTrace product_four = nonlinear_passes(tc, 4);
    tc.one_by_one = true;
    const PassTrace one_by_one = nonlinear_passes(tc, 1);
    EXPECT_EQ(state().calc.element_state->pass_elements.product, PassElements::Product::none);
    ASSERT_GT(one_by_one.bits.size(), 1000u);
    EXPECT_EQ(one_by_one.ints.front(), 0);
    EXPECT_TRUE(product_one == one_by_one);
    EXPECT_TRUE(product_four == one_by_one);
  }
}

// Magnets whose curve is there are made on the threads like iron, from the elements kept by
// the first nonlinear pass: each pass must give what passes that read every element afresh
// from the database give, and on any number of threads.
TEST_F(FieldAssembly, MagnetsWithTheirCurveGiveTheSameSystemOnThreadsAsFromTheDatabase) {
  for (const int type : {1, 3}) {
    SCOPED_TRACE("type " + std::to_string(type));
    ThreadCase tc{type, 0, 1, false, true, false};
    const PassTrace kept_one = nonlinear_passes(tc, 1);
    const PassTrace kept_four = nonlinear_passes(tc, 4);
    tc.gather = true;
    const PassTrace fresh = nonlinear_passes(tc, 4);
    ASSERT_GT(kept_one.bits.size(), 1000u);
    EXPECT_EQ(kept_one.ints.front(), 0);
    EXPECT_TRUE(kept_one == kept_four);
    EXPECT_TRUE(kept_one == fresh);
    // Every magnet's reluctivity came from its curve, not the 0.001 it started from, and its
    // magnetisation turned from the y axis toward the field.
    const auto& et = model::db().ele_table;
    int from_curve = 0, magnets = 0;
    for (std::size_t k = 1; k < et.reluc_1.size(); ++k) {
      if (!et.in_use(static_cast<int>(k))) continue;
      ++magnets;
      from_curve += std::fabs(et.reluc_1[k]) > 0.1f;
    }
    EXPECT_GT(magnets, 3 * 256);  // several blocks
    EXPECT_EQ(from_curve, magnets);
    int turned = 0;
    for (std::size_t k = 1; k < et.mag_1.size(); ++k) turned += et.in_use(static_cast<int>(k)) && et.mag_1[k] != 0.0f;
    EXPECT_EQ(turned, magnets);
  }
}

// The nonlinear passes of a solution read what they need of the elements once and keep it for
// the passes after: a model moved between two solutions (the nodes 1.25 times as far out, the
// current density changed, the element count the same) must give the second solution what it
// gives in a fresh program state.
PassTrace solve_after_move(const ThreadCase& tc, bool solved_before) {
  reset_state();
  control().coord_system = kCoordCartesian;
  attach_iron_curve();
  TestMesh mesh = test::make_square_mesh(tc.type, 12, true);
  for (auto& v : mesh.x) v *= 0.01f;
  for (auto& v : mesh.y) v *= 0.01f;
  const DbMesh db = test::write_mesh(mesh, {1, 1.0f, 3.0e8f, 0.001f}, 1,
                                     [](float, float) { return 0.0f; });
  test::set_solve_list(mesh, db);
  auto& sp = *state().calc.sparse;
  auto& et = model::db().ele_table;
  const auto nu1 = et.reluc_1, nu2 = et.reluc_2;
  const auto nonlinear_pass = [&](int pass) {
    calc::rewind_elemat(false);
    begin_system(tc.direct, db.equations);
    const NonlinPassControls c = pass_controls(tc, pass);
    int status = -1;
    float mu_max = 0, mu_min = 0, change = 0;
    status = ele_sys_nonlin_with(c, sp.sys_store_it, sp.rhs_it, mu_max, mu_min, change).code;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(solve_system(tc.direct, db.equations), 0);
    update_potentials(db, tc.form == 0);
    return change;
  };
  const auto solve = [&](PassTrace& trace) {
    EXPECT_EQ(first_pass(tc.direct, db), 0);
    EXPECT_EQ(solve_system(tc.direct, db.equations), 0);
    update_potentials(db, false);
    for (int pass = 2; pass <= 4; ++pass) {
      trace.add(nonlinear_pass(pass));
      for (double v : sp.rhs_it) trace.add(v);
    }
  };
  PassTrace before;
  if (solved_before) {
    solve(before);
    et.reluc_1 = nu1;  // the second solution starts from the same reluctivities
    et.reluc_2 = nu2;
  }
  auto& nt = model::db().nod_table;
  for (int key : db.node_keys) {
    nt.x[static_cast<std::size_t>(key)] *= 1.25f;
    nt.y[static_cast<std::size_t>(key)] *= 1.25f;
  }
  for (float& a : state().calc.element_state->solve_ele_list.areas) a *= 1.5625f;
  model::db().se_table.curd_re[static_cast<std::size_t>(db.se)] = 2.0e8f;
  PassTrace after;
  solve(after);
  for (int key : db.ele_keys) after.add(et.reluc_1[static_cast<std::size_t>(key)]);
  if (solved_before) {
    EXPECT_FALSE(before == after);
  }
  return after;
}

TEST_F(FieldAssembly, ModelMovedBetweenTwoSolutionsGivesTheFreshSolution) {
  const ThreadCase cases[] = {{1, 1, 1, false}, {3, 0, 0, false}};
  for (const ThreadCase& tc : cases) {
    SCOPED_TRACE("type " + std::to_string(tc.type));
    const PassTrace fresh = solve_after_move(tc, false);
    const PassTrace second = solve_after_move(tc, true);
    ASSERT_GT(fresh.bits.size(), 100u);
    EXPECT_TRUE(fresh == second);
  }
}

TEST_F(FieldAssembly, MagnetWithoutItsCurveGivesStatus1AndLinearReluctivity) {
  SingleTriangle t({3, 1.0f, 0.0f}, 0.95f, 1.1f);
  ASSERT_EQ(first_pass(0, t.db), 0);
  calc::rewind_elemat(false);
  begin_system(0, t.db.equations);
  NonlinPassControls c;
  c.pass = 2;
  int status = -1;
  float mu_max, mu_min, change = -7.0f;
  testing::internal::CaptureStderr();
  status = ele_sys_nonlin_with(c, state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it,
                               mu_max, mu_min, change)
               .code;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Magnetic curve B(H) does not exist\n");
  EXPECT_EQ(status, kAssemblyMagnetCurve);
  EXPECT_EQ(t.column(1), 1.0f);
  EXPECT_EQ(change, 0.0f);  // no change measure for a failed pass
}

TEST_F(FieldAssembly, PassOfTheProgramStateMovesTheChangeMeasure) {
  // Linear material: nothing changes, so the measure halves; the one before is kept.
  const TestMesh mesh = test::make_square_mesh(1, 2, false);
  const DbMesh db = test::write_mesh(mesh, {}, 1, [](float, float) { return 0.0f; });
  test::set_solve_list(mesh, db);
  begin_system(1, db.equations);
  calc::rewind_elemat(true);
  int status = -1;
  status = ele_sys_it(state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it).code;
  ASSERT_EQ(status, 0);
  NonlinState& ns = *state().calc.nonlin;
  ns.norm = 0.8f;
  ns.curve_change = 0.6f;
  ns.pass = 2;
  calc::rewind_elemat(false);
  begin_system(1, db.equations);
  float mu_max, mu_min;
  status =
      ele_sys_nonlin(state().calc.sparse->sys_store_it, state().calc.sparse->rhs_it, mu_max, mu_min)
          .code;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ns.norm_prev, 0.8f);
  EXPECT_EQ(ns.norm, 0.4f);
  EXPECT_EQ(ns.curve_change, 0.3f);  // likewise the stopping measure
  EXPECT_EQ(mu_max, 0.0f);  // no element evaluated
  EXPECT_EQ(mu_min, 1e6f);
}

}  // namespace
}  // namespace quelm::calc
