// The static mechanics on small meshes: numbering, the constraint rule, the stiffness, mass and
// load assemblies, the refusals of the strength calculation, and its physics against the
// closed-form solutions of a ring under pressure, a spinning ring, a uniform temperature rise,
// a cantilever under a tip load and two blocks pressed together.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/mech/mech_assembly.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "mech_mesh.h"
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"

namespace quelm::calc {
namespace mech_static_test {
namespace {

// Builds small plane meshes in the shared model database, runs the numbering, one assembly or the
// whole static solution on them, and compares the mechanical records with values worked out by
// hand or from closed formulas. Helpers write node codes into the node table and read positions
// and displacements back, so model and result both live in global state. Tests that build a mesh
// per case therefore call reset_state() first, or nodes and results of the last case would carry
// over. The assembly tests follow a fixed order: node directions, numbering, sizing of store or
// right-hand side by ndof, then the assembly itself.
constexpr double kPi = 3.14159265358979323846;

// Overwrites code and partner together: leaving out the partner stores 0 and so drops one set
// earlier. A contact pair needs two calls, one per side, each naming the other node. The key must
// be that of an existing node, since it indexes the table directly.
void set_code(int node, int code, int partner = 0) {
  model::NodTable& t = model::db().nod_table;
  t.bc[static_cast<std::size_t>(node)] = static_cast<std::int16_t>(code);
  t.per_nd[static_cast<std::size_t>(node)] = partner;
}

float node_x(int node) { return model::db().nod_table.x[static_cast<std::size_t>(node)]; }
float node_y(int node) { return model::db().nod_table.y[static_cast<std::size_t>(node)]; }

// Projects the Cartesian displacement on the unit vector from the origin to the node. For a node
// at (0.03, 0.04) displaced by (3e-6, 4e-6) this gives 2.5e-7 / 0.05 = 5e-6. The node must not lie
// at the origin, where the division is by 0.
double radial_displ(int node) {
  const MechRecords& r = mech_records();
  const auto u = static_cast<std::size_t>(node);
  const double x = node_x(node), y = node_y(node), rr = std::hypot(x, y);
  return (x * r.displ_x[u] + y * r.displ_y[u]) / rr;
}

class Shown : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

TEST(MechConstraints, CodesHoldTheirComponentsInTableOrder) {
  struct Case {
    int code, partner;
    bool first, second;
  };
  // The row {-5, 8} fixes the precedence: an 8 as second argument holds the second component under
  // code 0, but here the code -5 decides and leaves it free. Code 2, or a 1 given just as the
  // second argument, holds nothing.
  const Case cases[] = {{1, 0, true, true},  {-1, 9, true, true}, {5, 0, true, false},
                        {-5, 8, true, false}, {6, 0, false, true}, {8, 0, false, true},
                        {-9, 0, false, true}, {0, 8, false, true}, {0, -9, false, true},
                        {2, 0, false, false}, {0, 1, false, false}, {0, 0, false, false}};
  for (const Case& c : cases) {
    const FixedComponents f = mech_fixed_components(c.code, c.partner);
    EXPECT_EQ(f.first, c.first) << c.code << " " << c.partner;
    EXPECT_EQ(f.second, c.second) << c.code << " " << c.partner;
  }
}

TEST(MechNumbering, OnlyNodesOfStiffRegionsGetEquations) {
  const int iron = test::add_mech_se({});
  const int air = model::test::add_se(2);
  const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
            c = model::test::add_node(0, 1), d = model::test::add_node(1, 1),
            e = model::test::add_node(2, 1);
  model::test::add_element(1, iron, {a, b, c});
  model::test::add_element(1, air, {b, e, d});
  MechRecords& r = mech_records();
  std::string message;
  ASSERT_EQ(number_equations_mech(r, message), 0);
  // The stiff triangle has three nodes with two components each, hence 6. Nodes d and e touch only
  // the air element and get no equation; b belongs to both elements and keeps its pair.
  EXPECT_EQ(r.ndof, 6);
  EXPECT_EQ(r.ele_keys.size(), 1u);
  EXPECT_NEAR(r.ele_areas[0], 0.5f, 1e-7f);
  const model::NodTable& t = model::db().nod_table;
  // Equations count from 1 and go in pairs in node order: a has 1 and 2, b has 3 and 4, c has 5
  // and 6. sv_pntr keeps the first number of the pair, eq_word2 the second, and eq_node leads from
  // either number back to the node.
  EXPECT_EQ(t.sv_pntr[static_cast<std::size_t>(a)], 1);
  EXPECT_EQ(t.eq_word2[static_cast<std::size_t>(a)], 2);
  EXPECT_EQ(t.sv_pntr[static_cast<std::size_t>(c)], 5);
  EXPECT_EQ(r.eq_node[5], c);
  EXPECT_EQ(r.eq_node[6], c);
}

TEST(MechNumbering, ElementsWithoutMechanicalShapeOrPositiveAreaAreRefusedByKey) {
  struct Case {
    int type;
    bool clockwise;
    std::string message;
  };
  const Case cases[] = {{5, false, "Element 1 of a mechanical region has type 5"},
                        {1, true, "Element 1 of a mechanical region: area not positive"}};
  for (const Case& c : cases) {
    reset_state();
    const int se = test::add_mech_se({});
    const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
              d = model::test::add_node(0, 1);
    // The order a, d, b runs through (0,0), (0,1), (1,0), which gives the signed area 0.5 * (0 * 0
    // - 1 * 1) = -0.5, so the element is refused although its type is valid.
    if (c.clockwise)
      model::test::add_element(c.type, se, {a, d, b});
    else
      model::test::add_element(c.type, se, {a, b, d});
    std::string message;
    EXPECT_EQ(number_equations_mech(mech_records(), message), kMechElementRefused);
    EXPECT_EQ(message, c.message);
    control().coord_system = kCoordCartesian;
    // Cleared so that the comparison below cannot pass on the text left by the direct call; the
    // full calculation has to hand on both the code and the message of the numbering.
    message.clear();
    EXPECT_EQ(calc_mech_strength(message), kMechElementRefused);
    EXPECT_EQ(message, c.message);
  }
}

TEST(MechAssembly, StoreThatRunsFullStopsTheAssembly) {
  const int se = test::add_mech_se({});
  test::add_grid_mesh(2, se, 3, 3, test::rectangle(0, 0, 1, 1));
  MechRecords& r = mech_records();
  std::string message;
  calc_node_dir_mech(r);
  ASSERT_EQ(number_equations_mech(r, message), 0);
  // 16 nodes give 32 equations, so the store has 52 cells. The mesh has 42 pairs of nodes sharing
  // an element, with up to 4 couplings each, so the space runs out during the assembly and the
  // return value has to report it.
  SysStoreIt store(r.ndof + 20);
  std::vector<double> rhs(static_cast<std::size_t>(r.ndof));
  int next_free = 0;
  init_sys_it(store, rhs, r.ndof, next_free);
  EXPECT_EQ(ele_sys_stiff_mech(r, store, next_free), kStoreFull);
}

TEST(MechStrength, ModelBeyondTheStoreIsRefusedWithTheLimitMessage) {
  // 48 x 100 eight-node quadrilaterals: about 15k nodes, more upper-triangle cells than the
  // 400000 of the store.
  control().coord_system = kCoordCartesian;
  const int se = test::add_mech_se({});
  // 97 x 201 grid positions less 4800 cell centres leave 14697 nodes. The 8 nodes of an element
  // form 28 pairs; with the 3 pairs on each of the 9452 shared edges counted once, 106044 pairs
  // remain, and at 4 couplings each they need 424176 cells before any diagonal is counted.
  const test::GridMesh g = test::add_grid_mesh(4, se, 48, 100, test::rectangle(0, 0, 0.1, 0.25));
  // Two fully held corners rule out rigid motion, so the size is the one reason left for a
  // refusal.
  set_code(g.key(0, 0), 1);
  set_code(g.key(2, 0), 1);
  std::string message;
  EXPECT_EQ(calc_mech_strength(message), kMechCapacity);
  EXPECT_EQ(message, "Numbre of equations exceed limit");
}

TEST(MechMass, TriangleAndUnitSquareHaveTheConsistentEntries) {
  GaussRule rule;
  ShapeSet field{}, geo{};
  MechMatrix m{};
  const float tx[] = {0.0f, 2.0f, 0.5f}, ty[] = {0.0f, 0.0f, 2.0f};
  ASSERT_TRUE(mech_type_rule(1, rule, field, geo));
  ASSERT_EQ(ele_mass_integ(3, tx, ty, 7600.0, rule, field, geo, m), 0);
  // The expected entries are those of a single point at the centroid, where each shape function is
  // 1/3: density * area / 9 with area 2, about 1688.9 for diagonal and off-diagonal alike. Even
  // indices are x and odd ones y, and the two directions do not couple.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      EXPECT_NEAR(m[static_cast<std::size_t>(mech_idx(i, j))],
                  (i % 2 == j % 2) ? 7600.0 * 2.0 / 9.0 : 0.0, 1e-9);
  const float qx[] = {0.0f, 1.0f, 1.0f, 0.0f}, qy[] = {0.0f, 0.0f, 1.0f, 1.0f};
  ASSERT_TRUE(mech_type_rule(2, rule, field, geo));
  ASSERT_EQ(ele_mass_integ(4, qx, qy, 1.0, rule, field, geo, m), 0);
  // Picks the x-x entry of nodes i and j, as node i owns the rows 2i and 2i + 1.
  auto mx = [&](int i, int j) { return m[static_cast<std::size_t>(mech_idx(2 * i, 2 * j))]; };
  // Along one side the linear functions integrate to 1/3 with themselves and 1/6 with each other.
  // Products of these give 1/9 on the diagonal, 1/18 for neighbours and 1/36 for opposite corners;
  // a row adds up to 1/4, a quarter of the mass 1.
  EXPECT_NEAR(mx(0, 0), 1.0 / 9.0, 1e-12);
  EXPECT_NEAR(mx(0, 1), 1.0 / 18.0, 1e-12);
  EXPECT_NEAR(mx(0, 3), 1.0 / 18.0, 1e-12);
  EXPECT_NEAR(mx(0, 2), 1.0 / 36.0, 1e-12);
}

TEST(MechMass, PolarAssemblyKeepsTheMassOfATranslation) {
  // In local (radial, tangential) components a rigid x translation is (c, -s) per node; its
  // kinetic form u^T M u is the element mass rho A whatever the nodes' directions.
  control().coord_system = kCoordPolar;
  const int se = test::add_mech_se({.density = 2.0f});
  const int a = model::test::add_node(1.0f, 0.2f), b = model::test::add_node(0.3f, 1.0f),
            c = model::test::add_node(-0.5f, 0.6f);
  model::test::add_element(1, se, {a, b, c});
  MechRecords& r = mech_records();
  // Must run before the mass assembly and the loop below, which takes dir_cos and dir_sin of each
  // node from the records.
  calc_node_dir_mech(r);
  std::string message;
  ASSERT_EQ(number_equations_mech(r, message), 0);
  SysStoreIt store;
  std::vector<double> rhs(static_cast<std::size_t>(r.ndof));
  int next_free = 0;
  init_sys_it(store, rhs, r.ndof, next_free);
  ASSERT_EQ(ele_sys_mass_mech(r, store, next_free), 0);
  std::vector<double> u(static_cast<std::size_t>(r.ndof)), mu(u.size() + 1), ux(u.size() + 1);
  // Steps over the first equation of each pair; the second is the tangential one. Equation numbers
  // start at 1, so ux has one unused entry in front.
  for (int eq = 1; eq <= r.ndof; eq += 2) {
    const auto node = static_cast<std::size_t>(r.eq_node[static_cast<std::size_t>(eq)]);
    ux[static_cast<std::size_t>(eq)] = r.dir_cos[node];
    ux[static_cast<std::size_t>(eq + 1)] = -r.dir_sin[node];
  }
  // The product works on vectors that start at 0, so the unused front entry is cut off here.
  std::vector<double> x1(ux.begin() + 1, ux.end()), y1(x1.size());
  mtx_vec_mult(store, x1, y1, r.ndof);
  double form = 0.0;
  for (std::size_t i = 0; i < x1.size(); ++i) form += x1[i] * y1[i];
  const double area = r.ele_areas[0];
  // The triangle has area 0.46, so the form must be 0.92. If the nodes' blocks were not turned by
  // their own angles, the three unit vectors would not line up in the sum and the form would come
  // out smaller.
  EXPECT_NEAR(form, 2.0 * area, 1e-6);
}

TEST(MechLoads, CentrifugalLoadStartsAboveOnePointOneRevolutions) {
  const float x[] = {0.1f, 0.3f, 0.2f}, y[] = {0.05f, 0.1f, 0.25f};
  double fx[3], fy[3];
  ele_centrif_force(3, x, y, 7600.0, 1.0, fx, fy);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fx[i], 0.0);
  // The sign of the speed counts: a negative speed gives no load, although its square would give
  // the same force as the positive one.
  ele_centrif_force(3, x, y, 7600.0, -3000.0, fx, fy);
  EXPECT_EQ(fx[0], 0.0);
  // The value 1.1 itself already produces a load, while 1.0 does not.
  ele_centrif_force(3, x, y, 7600.0, 1.1, fx, fy);
  EXPECT_GT(fx[0], 0.0);
  // 3000 1/min: the three equal shares sum to rho omega^2 A times the centroid.
  ele_centrif_force(3, x, y, 7600.0, 3000.0, fx, fy);
  // Area 0.0175 and centroid (0.2, 0.1333) with omega 314.16 give a total x force of about 2.63e6
  // N per metre of depth, so each node takes about 8.75e5.
  const double area = 0.5 * ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
  const double w = 2.0 * 3.1415927 * 3000.0 / 60.0;
  const double cx = (x[0] + x[1] + x[2]) / 3.0, cy = (y[0] + y[1] + y[2]) / 3.0;
  EXPECT_NEAR(fx[0], fx[2], 1e-9 * std::fabs(fx[0]));
  EXPECT_NEAR(3.0 * fx[0], 7600.0 * w * w * area * cx, 1e-5 * std::fabs(3.0 * fx[0]));
  EXPECT_NEAR(3.0 * fy[1], 7600.0 * w * w * area * cy, 1e-5 * std::fabs(3.0 * fy[1]));
}

TEST(MechLoads, NodeForceIsAppliedOnceAndFixedComponentsDropped) {
  control().coord_system = kCoordCartesian;
  // Without this the spinning mass would add centrifugal forces to the right-hand side and the sum
  // at the end would no longer be that of the node force alone.
  state().base.machine->speed = 0.0f;
  const int se = test::add_mech_se({});
  const test::GridMesh g = test::add_grid_mesh(2, se, 2, 2, test::rectangle(0, 0, 1, 1));
  const int centre = g.key(2, 2), corner = g.key(0, 0);
  model::force_x(centre) = 2.0f;  // N per mm, shared by four elements
  model::force_y(centre) = -1.0f;
  model::force_x(corner) = 5.0f;
  // Code 5 holds the first component, so the 5 N per mm set on this corner must vanish from the
  // right-hand side instead of appearing as 5000.
  set_code(corner, 5);
  MechRecords& r = mech_records();
  calc_node_dir_mech(r);
  std::string message;
  ASSERT_EQ(number_equations_mech(r, message), 0);
  std::vector<double> rhs;
  ASSERT_EQ(ele_sys_force_mech(r, rhs), 0);
  const model::NodTable& t = model::db().nod_table;
  // Equation numbers count from 1 and the right-hand side from 0; the second component of the node
  // follows directly.
  auto eq1 = [&](int n) { return static_cast<std::size_t>(t.sv_pntr[static_cast<std::size_t>(n)] - 1); };
  // 2 N per mm are 2000 N per metre. Adding the force once for each of the four elements around
  // the node would give 8000.
  EXPECT_DOUBLE_EQ(rhs[eq1(centre)], 2000.0);
  EXPECT_DOUBLE_EQ(rhs[eq1(centre) + 1], -1000.0);
  EXPECT_DOUBLE_EQ(rhs[eq1(corner)], 0.0);
  double sum = 0.0;
  for (double v : rhs) sum += std::fabs(v);
  // Absolute values keep stray entries of opposite sign from cancelling: 2000 + 1000 leaves
  // nothing for the other nodes.
  EXPECT_DOUBLE_EQ(sum, 3000.0);
}

TEST(MechStrength, RzModelIsRefusedAndTheSolverChoiceKept) {
  control().coord_system = kCoordRz;
  set_solver_flag(1);
  // Five marked entries stand for an earlier result. The refusal must come before the records are
  // resized, so the count is still 5 afterwards.
  mech_records().displ_x.assign(5, 7.0f);
  std::string message;
  EXPECT_EQ(calc_mech_strength(message), kMechRzModel);
  EXPECT_EQ(message, "Strength calculation not implemented for r/z coordinates");
  EXPECT_EQ(get_solver_flag(), 1);
  EXPECT_EQ(mech_records().displ_x.size(), 5u);
}

// Both factorisations refuse the free model.
void free_model_case() {
  control().coord_system = kCoordCartesian;
  std::string message;
  // Runs on an empty model, so the caller must have reset the state before.
  EXPECT_EQ(calc_mech_strength(message), kMechNoElements);
  EXPECT_EQ(message, "No element with Young's modulus > 0");
  const int se = test::add_mech_se({});
  const test::GridMesh g = test::add_grid_mesh(2, se, 2, 1, test::rectangle(0, 0, 0.02, 0.01));
  model::force_x(g.key(4, 2)) = 1.0f;
  set_solver_flag(1);
  // The force alone does not hold the model, whose two translations and rotation are all free. The
  // factorisation has to report this, and the solver choice must survive the failed run.
  EXPECT_EQ(calc_mech_strength(message), kMechSingular);
  EXPECT_EQ(message, "Stiffness matrix singular: model not held (rigid motion)");
  EXPECT_EQ(get_solver_flag(), 1);
  // Held at one corner in both directions and at another in y: solvable.
  set_code(g.key(0, 0), 1);
  // Code 1 at the first corner stops both translations but leaves a rotation about it; holding y
  // 0.02 m further along x stops that too. The same mesh is then solved, so a failed run must
  // leave the model usable.
  set_code(g.key(4, 0), 6);
  EXPECT_EQ(calc_mech_strength(message), 0);
}

TEST(MechStrength, ModelFreeToMoveOrWithoutStiffRegionIsRefused) {
  for (const FactorPath path : {FactorPath::ByAnalysis, FactorPath::Supernodal}) {
    reset_state();
    // Chosen after the reset, which would otherwise undo it.
    state().calc.sparse->factor_path = path;
    free_model_case();
  }
}

// Radial displacement of the thick ring a..b under the inner pressure p (plane stress).
double lame_u(double r, double a, double b, double p, double e, double nu) {
  // The stresses are A - B / r^2 radially and A + B / r^2 tangentially, and u = r / E *
  // (tangential - nu * radial). For 40..80 mm and 1e7 Pa, A is 3.33e6 and B / a^2 is 1.333e7: the
  // radial stress at the inner edge is -p, and u there is about 3.75e-6 m for E 2.1e11 and nu 0.3.
  const double big_a = p * a * a / (b * b - a * a);
  const double big_b = p * a * a * b * b / (b * b - a * a);
  return (r / e) * ((1.0 - nu) * big_a + (1.0 + nu) * big_b / (r * r));
}

// The quarter ring 40..80 mm in a polar model, the radial edges held tangentially.
struct Ring {
  test::GridMesh g;
  // Cells along the radius and along the arc. Grid positions run to 2m and 2n, with the corners at
  // even positions and the midside nodes at odd ones.
  int m = 0, n = 0;
};

// Expects a fresh state and sets the speed to 0, so a test with rotation has to set its speed
// after this call.
Ring quarter_ring(int type, int m, int n, const test::MechMaterial& mat) {
  control().coord_system = kCoordPolar;
  state().base.machine->speed = 0.0f;
  Ring ring;
  ring.m = m;
  ring.n = n;
  const int se = test::add_mech_se(mat);
  ring.g = test::add_grid_mesh(type, se, m, n, test::quarter_ring(0.04, 0.08));
  // Code 6 holds the second component, which is tangential in a polar model. With both radial
  // edges held this way and free to move radially, the quarter behaves like the full ring.
  for (const auto& [pos, key] : ring.g.nodes)
    if (pos.second == 0 || pos.second == 2 * n) set_code(key, 6);
  return ring;
}

// The worst relative error of the radial displacement over the nodes of the radial edge.
template <class Exact>
double worst_radial_error(const Ring& ring, Exact&& exact) {
  double worst = 0.0;
  for (int i2 = 0; i2 <= 2 * ring.m; ++i2) {
    const auto it = ring.g.nodes.find({i2, 0});
    // The linear types have no midside nodes, so odd positions are missing and are passed over.
    if (it == ring.g.nodes.end()) continue;
    const int node = it->second;
    const double want = exact(std::hypot(node_x(node), node_y(node)));
    worst = std::max(worst, std::fabs(radial_displ(node) - want) / std::fabs(want));
  }
  return worst;
}

TEST(MechStrengthPhysics, QuarterRingUnderInnerPressureMatchesLame) {
  struct Case {
    int type, m, n;
    double tolerance;
  };
  // The six- and eight-node types get fewer cells and still a tighter bound, as their displacement
  // is quadratic within an element.
  const Case cases[] = {{1, 12, 16, 0.02}, {2, 6, 8, 0.02}, {3, 3, 4, 0.01}, {4, 3, 4, 0.01}};
  const double p = 1.0e7, e = 2.1e11, nu = 0.3, a = 0.04, b = 0.08;
  for (const Case& c : cases) {
    reset_state();
    const Ring ring = quarter_ring(c.type, c.m, c.n, {});
    // The consistent nodal forces of the pressure on the inner arc, radial (N per mm).
    const int step = c.type >= 3 ? 1 : 2;
    for (int j2 = 0; j2 < 2 * c.n; j2 += 2) {
      // Arc length of one cell. With 4 cells it is 0.0157 m, which at 1e7 Pa carries 157.1 N per
      // mm, split 26.2, 104.7, 26.2 over corner, middle and corner.
      const double seg = a * kPi / 2.0 / c.n;
      // Adds rather than sets, because a corner between two cells receives a share from both. The
      // factor 1e-3 turns N per metre into the N per mm of the force table.
      auto add = [&](int jj, double share) {
        const int node = ring.g.key(0, jj);
        const double x = node_x(node), y = node_y(node), rr = std::hypot(x, y);
        model::force_x(node) += static_cast<float>(p * seg * share * x / rr * 1e-3);
        model::force_y(node) += static_cast<float>(p * seg * share * y / rr * 1e-3);
      };
      if (step == 1) {
        // Integrating the quadratic shape functions along an edge gives 1/6, 4/6 and 1/6; equal
        // thirds would not be equivalent to a constant pressure.
        add(j2, 1.0 / 6.0);
        add(j2 + 1, 4.0 / 6.0);
        add(j2 + 2, 1.0 / 6.0);
      } else {
        add(j2, 0.5);
        add(j2 + 2, 0.5);
      }
    }
    std::string message;
    ASSERT_EQ(mech_static_solution(message), 0) << message;
    EXPECT_LT(worst_radial_error(ring, [&](double r) { return lame_u(r, a, b, p, e, nu); }),
              c.tolerance)
        << "type " << c.type;
    // The held tangential components stay 0 on the radial edges.
    const model::NodTable& t = model::db().nod_table;
    // Position (2, 0) is a cell corner and so exists for the four types.
    EXPECT_EQ(t.vp_im[static_cast<std::size_t>(ring.g.key(2, 0))], 0.0f);
  }
}

TEST(MechStrengthPhysics, SpinningRingMatchesTheRotatingDisc) {
  const double e = 2.1e11, nu = 0.3, rho = 7600.0, a = 0.04, b = 0.08, rpm = 12000.0;
  const Ring ring = quarter_ring(4, 6, 6, {});
  // Has to follow quarter_ring, which sets the speed to 0.
  state().base.machine->speed = static_cast<float>(rpm);
  std::string message;
  ASSERT_EQ(mech_static_solution(message), 0) << message;
  const double w = 2.0 * kPi * rpm / 60.0, k = (3.0 + nu) / 8.0 * rho * w * w;
  auto exact = [&](double r) {
    // Radial stress, which is 0 at r = a and r = b, as both edges are free. At the inner edge the
    // tangential stress is about 6.67e7 Pa, which gives u of about 1.27e-5 m.
    const double sr = k * (a * a + b * b - a * a * b * b / (r * r) - r * r);
    const double st = k * (a * a + b * b + a * a * b * b / (r * r) - (1.0 + 3.0 * nu) / (3.0 + nu) * r * r);
    return r / e * (st - nu * sr);
  };
  EXPECT_LT(worst_radial_error(ring, exact), 0.02);
}

TEST(MechStrengthPhysics, UniformTemperatureRiseExpandsFreely) {
  for (int type = 1; type <= 4; ++type) {
    reset_state();
    // The expected value takes 120 degrees as a rise of 100, so the reference is 20. The free
    // expansion is linear in x and y, so even the linear types represent it on 2 x 3 cells, which
    // allows the narrow bound of 1e-4.
    const Ring ring = quarter_ring(type, 2, 3, {.temperature = 120.0f});
    std::string message;
    ASSERT_EQ(mech_static_solution(message), 0) << message;
    EXPECT_LT(worst_radial_error(ring, [](double r) { return 1.1e-5 * 100.0 * r; }), 1e-4)
        << "type " << type;
  }
}

TEST(MechStrengthPhysics, CantileverTipDeflectionMatchesBeamTheory) {
  struct Case {
    int type, m, n;
  };
  const Case cases[] = {{4, 10, 1}, {3, 10, 2}};
  const double e = 2.1e11, length = 0.2, h = 0.01, force = 100.0;  // N per m of depth
  for (const Case& c : cases) {
    reset_state();
    control().coord_system = kCoordCartesian;
    state().base.machine->speed = 0.0f;
    const int se = test::add_mech_se({.poisson = 0.3f});
    const test::GridMesh g =
        test::add_grid_mesh(c.type, se, c.m, c.n, test::rectangle(0, 0, length, h));
    std::vector<int> tip;
    for (const auto& [pos, key] : g.nodes) {
      if (pos.first == 0) set_code(key, 1);
      if (pos.first == 2 * c.m) tip.push_back(key);
    }
    // The shear on the tip edge, parabolic shares approximated by the consistent load of a
    // uniform traction.
    for (int j2 = 0; j2 < 2 * c.n; j2 += 2) {
      // Share of one cell on the tip edge in N per mm; a corner between two cells collects 1/6
      // from both.
      const double seg = force / c.n * 1e-3;
      model::force_y(g.key(2 * c.m, j2)) -= static_cast<float>(seg / 6.0);
      model::force_y(g.key(2 * c.m, j2 + 1)) -= static_cast<float>(seg * 4.0 / 6.0);
      model::force_y(g.key(2 * c.m, j2 + 2)) -= static_cast<float>(seg / 6.0);
    }
    std::string message;
    ASSERT_EQ(mech_static_solution(message), 0) << message;
    const double inertia = h * h * h / 12.0;
    // With an inertia of 8.33e-8 the deflection is 0.8 / 52500 = 1.52e-5 m. The 2 percent bound
    // leaves room for the shear deformation, which beam bending leaves out and which adds about
    // 0.2 percent here.
    const double want = force * length * length * length / (3.0 * e * inertia);
    // The load points down, so the sign is turned. Position (2m, n) is mid-height in both cases: a
    // midside node with one row of cells, a corner with two.
    const double got = -mech_records().displ_y[static_cast<std::size_t>(g.key(2 * c.m, c.n))];
    EXPECT_NEAR(got, want, 0.02 * want) << "type " << c.type;
  }
}

void pressed_blocks_case() {
  // Blocks [0, 1] x [0, 1] and [1, 2] x [0, 1] (m), nu 0, split at x = 1 with the closure d:
  // each block is compressed by d / 2, the joint carries E d / 2 per metre of height.
  control().coord_system = kCoordCartesian;
  state().base.machine->speed = 0.0f;
  const double e = 1.0e9, d = 1.0e-4;
  // The first entry is the closure of code 8, the second that of code 9, which does not occur
  // here.
  model::mech_state().overlap = {static_cast<float>(d), 0.0f};
  const int left = test::add_mech_se({.e_modul = 1.0e9f, .poisson = 0.0f});
  const int right = test::add_mech_se({.e_modul = 1.0e9f, .poisson = 0.0f});
  const test::GridMesh a = test::add_grid_mesh(2, left, 2, 2, test::rectangle(0, 0, 1, 1));
  const test::GridMesh b = test::add_grid_mesh(2, right, 2, 2, test::rectangle(1, 0, 1, 1));
  for (int j2 = 0; j2 <= 4; j2 += 2) {
    // The two meshes have separate nodes at the same place on x = 1. The left one carries the
    // code, the right one keeps code 0 and names its partner.
    set_code(a.key(4, j2), 8, b.key(0, j2));
    set_code(b.key(0, j2), 0, a.key(4, j2));
    // Code 5 stops x on the outer edges and leaves y free; code 8 on the joint holds y, so the
    // blocks cannot slide along it.
    set_code(a.key(0, j2), 5);
    set_code(b.key(4, j2), 5);
  }
  std::string message;
  ASSERT_EQ(mech_static_solution(message), 0) << message;
  const MechRecords& r = mech_records();
  EXPECT_TRUE(r.contact_converged);
  EXPECT_EQ(r.pairs.size(), 3u);
  double total = 0.0;
  for (int j2 = 0; j2 <= 4; j2 += 2) {
    const auto na = static_cast<std::size_t>(a.key(4, j2));
    const auto nb = static_cast<std::size_t>(b.key(0, j2));
    // The joint nodes move apart by d in total, 5e-5 m to each side, and thereby take up the
    // overlap.
    EXPECT_NEAR(r.displ_x[na], -d / 2, 1e-3 * d);
    EXPECT_NEAR(r.displ_x[nb], d / 2, 1e-3 * d);
    EXPECT_NEAR(r.joint_x[na], -r.joint_x[nb], 1e-6);
    total += r.joint_x[nb];
  }
  // A shortening of 5e-5 over 1 m gives 5e4 Pa, and over the height of 1 m a force of 5e4 N per
  // metre of depth. The nodal forces are added because the end nodes carry less than the middle
  // one.
  EXPECT_NEAR(total, e * d / 2.0, 1e-3 * e * d / 2.0);
}

TEST(MechStrengthContact, TwoBlocksPressedTogetherShareTheOverlap) {
  // With either factorisation.
  for (const FactorPath path : {FactorPath::ByAnalysis, FactorPath::Supernodal}) {
    reset_state();
    state().calc.sparse->factor_path = path;
    pressed_blocks_case();
  }
}

TEST(MechStrengthContact, LongJointOfBothCodesClosesEachPairByItsOwnOverlap) {
  // Two strips 4 x 200 mm side by side, joined along x = 4 mm by 200 node pairs: the lower
  // half of code 8 with the first closure, the upper half of code 9 with the second.
  control().coord_system = kCoordCartesian;
  state().base.machine->speed = 0.0f;
  const float d8 = 2.0e-5f, d9 = 1.0e-5f;
  model::mech_state().overlap = {d8, d9};
  const int left = test::add_mech_se({});
  const int right = test::add_mech_se({});
  // An odd number of rows splits the 200 joint nodes evenly: j from 0 to 99 has 2j < 199 and takes
  // code 8, j from 100 to 199 takes code 9.
  constexpr int kRows = 199;
  const test::GridMesh a = test::add_grid_mesh(2, left, 2, kRows, test::rectangle(0, 0, 0.004, 0.2));
  const test::GridMesh b =
      test::add_grid_mesh(2, right, 2, kRows, test::rectangle(0.004, 0, 0.004, 0.2));
  for (int j = 0; j <= kRows; ++j) {
    set_code(a.key(4, 2 * j), 2 * j < kRows ? 8 : 9, b.key(0, 2 * j));
    set_code(b.key(0, 2 * j), 0, a.key(4, 2 * j));
    set_code(a.key(0, 2 * j), 5);
    set_code(b.key(4, 2 * j), 5);
  }
  std::string message;
  ASSERT_EQ(mech_static_solution(message), 0) << message;
  const MechRecords& r = mech_records();
  EXPECT_TRUE(r.contact_converged) << r.contact_passes << " passes, error " << r.contact_error;
  ASSERT_EQ(r.pairs.size(), 200u);
  double force8 = 0.0, force9 = 0.0;
  for (int j = 0; j <= kRows; ++j) {
    const auto na = static_cast<std::size_t>(a.key(4, 2 * j));
    const auto nb = static_cast<std::size_t>(b.key(0, 2 * j));
    // The iteration stops on the mean relative gap 5e-5, which bounds each pair's by 1e-2
    // (the pairs beside the change of closure keep the largest).
    const double want = 2 * j < kRows ? d8 : d9;
    // 200 pairs with a mean of 5e-5 add up to 1e-2, so no single pair can be further off than
    // that.
    EXPECT_NEAR(r.displ_x[nb] - r.displ_x[na], want, 1e-2 * want) << "row " << j;
    EXPECT_NEAR(r.joint_x[na], -r.joint_x[nb], 1e-6 * std::fabs(r.joint_x[nb]) + 1e-9);
    (2 * j < kRows ? force8 : force9) += r.joint_x[nb];
  }
  // The larger closure presses harder.
  EXPECT_GT(force8, 1.5 * force9);
  EXPECT_GT(force9, 0.0);
}

TEST(MechNodeForce, PolarForceIsStoredCartesianAndReadBackRelativeToTheRadius) {
  control().coord_system = kCoordPolar;
  const int se = test::add_mech_se({});
  const double theta = 0.6;
  const int a = model::test::add_node(static_cast<float>(std::cos(theta)),
                                      static_cast<float>(std::sin(theta)));
  const int b = model::test::add_node(2.0f, 0.1f), c = model::test::add_node(0.1f, 2.0f);
  // Belongs to no element, unlike a, b and c.
  const int lone = model::test::add_node(3.0f, 3.0f);
  model::test::add_element(1, se, {a, b, c});
  float v1 = 100.0f, v2 = 0.0f, ox = 0.0f, oy = 0.0f;
  // A positive key stores: v1 is the magnitude and v2 the angle from the node's radius. 100 at
  // angle 0 on the radius at 0.6 rad becomes (82.5, 56.5).
  EXPECT_EQ(model::node_force_value(v1, v2, a, ox, oy), 0);
  EXPECT_NEAR(model::force_x(a), 100.0 * std::cos(theta), 1e-4);
  EXPECT_NEAR(model::force_y(a), 100.0 * std::sin(theta), 1e-4);
  // Zeroed first, so the 100 read back must come from the table. A negative key reads instead of
  // storing.
  v1 = v2 = 0.0f;
  model::node_force_value(v1, v2, -a, ox, oy);
  EXPECT_NEAR(v1, 100.0f, 1e-4f);
  EXPECT_NEAR(v2, 0.0f, 1e-3f);
  // No force: magnitude and angle 0; a node of no element is neither set nor read.
  v1 = v2 = 5.0f;
  model::node_force_value(v1, v2, -b, ox, oy);
  EXPECT_EQ(v1, 0.0f);
  EXPECT_EQ(v2, 0.0f);
  v1 = 10.0f;
  model::node_force_value(v1, v2, lone, ox, oy);
  EXPECT_EQ(model::force_x(lone), 0.0f);
}

}  // namespace
}  // namespace mech_static_test
}  // namespace quelm::calc
