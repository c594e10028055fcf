// The conductance matrices of the solid conductors in the direct step: the consistent matrix
// f sigma int N_i N_j in both step-dependent lists, which elements carry none, fixed and
// antiperiodic nodes, one block per skew slice, and the copies of the sliding interface.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "base/program_state.h"
#include "calc/fe/element_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "ts/slide_links.h"
#include "ts/ts_elemat.h"
#include "ts/ts_sys_store.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {
namespace ts_conductance_test {
namespace {

using Entries = std::map<std::pair<int, int>, double>;

constexpr float kSigma = 1.0e6f, kFill = 0.5f;
// f sigma A / 12 of the unit right triangle (area 1/2).
constexpr double kUnit = kFill * kSigma * 0.5 / 12.0;

struct Tri {
  int nodes[3] = {};
  int ele = 0, se = 0;
};

// The triangle (0, 0), (1, 0), (0, 1) of a conductor of kind `kind`, nodes numbered 1 .. 3.
Tri conductor(int kind = 3, float sigma = kSigma) {
  Tri t;
  const float xy[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (int i = 0; i < 3; ++i) {
    t.nodes[i] = model::test::add_node(xy[i][0], xy[i][1]);
    model::db().nod_table.sv_pntr[static_cast<std::size_t>(t.nodes[i])] = i + 1;
  }
  t.se = model::test::add_se();
  model::SeTable& st = model::db().se_table;
  const auto S = static_cast<std::size_t>(t.se);
  st.conduc[S] = sigma;
  st.fill_factor[S] = kFill;
  st.cond_typ[S] = static_cast<std::int16_t>(kind);
  t.ele = model::test::add_element(1, t.se, {t.nodes[0], t.nodes[1], t.nodes[2]});
  auto& list = state().calc.element_state->solve_ele_list;
  list.keys.push_back(t.ele);
  list.areas.push_back(0.5f);
  return t;
}

Entries summed(const std::vector<calc::RealTriplet>& list) {
  Entries m;
  for (const auto& t : list) m[{t.row() + 1, t.col() + 1}] += t.value();
  return m;
}

Entries run(int n_node, int slices) {
  sparse_ts_clear();
  int status = -1;
  status = ele_sys_conduc_ts_dbl(n_node, slices).code;
  EXPECT_EQ(status, 0);
  const Entries b = summed(ts_triplet_lists().left_dt);
  EXPECT_EQ(b, summed(ts_triplet_lists().right_dt));
  EXPECT_TRUE(ts_triplet_lists().left.empty());
  EXPECT_TRUE(ts_triplet_lists().right.empty());
  return b;
}

TEST(TsConductance, ConsistentMatrixGoesIntoBothStepDependentLists) {
  reset_state();
  conductor();
  Entries b = run(3, 1);
  EXPECT_EQ(b.size(), 9u);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR((b[{i, j}]), (i == j ? 2.0 : 1.0) * kUnit, 1e-6 * kUnit);
}

TEST(TsConductance, WiresAndNonConductorsGiveNoEntry) {
  for (const auto& [kind, sigma] :
       std::initializer_list<std::pair<int, float>>{{1, kSigma}, {2, kSigma}, {5, kSigma}, {0, 0.0f},
                                                    {3, 0.0f}}) {
    reset_state();
    conductor(kind, sigma);
    EXPECT_TRUE(run(3, 1).empty()) << kind << " " << sigma;
  }
  // A solid plate (no winding) conducts.
  reset_state();
  conductor(0);
  EXPECT_EQ(run(3, 1).size(), 9u);
}

TEST(TsConductance, FixedNodesDropAndAntiperiodicNodesNegate) {
  reset_state();
  const Tri t = conductor();
  model::NodTable& nt = model::db().nod_table;
  nt.bc[static_cast<std::size_t>(t.nodes[0])] = 1;  // fixed zero
  Entries b = run(3, 1);
  EXPECT_EQ(b.size(), 4u);
  EXPECT_EQ(b.count({1, 1}), 0u);

  // Node 3 antiperiodic to node 2: its row and column negated onto equation 2.
  nt.bc[static_cast<std::size_t>(t.nodes[0])] = 0;
  nt.bc[static_cast<std::size_t>(t.nodes[2])] = 3;
  nt.per_nd[static_cast<std::size_t>(t.nodes[2])] = t.nodes[1];
  b = run(3, 1);
  // G22 + G33 - 2 G23 = (2 + 2 - 2) kUnit; G12 - G13 = 0.
  EXPECT_NEAR((b[{2, 2}]), 2.0 * kUnit, 1e-6 * kUnit);
  EXPECT_NEAR((b[{1, 2}]), 0.0, 1e-6 * kUnit);
  EXPECT_NEAR((b[{1, 1}]), 2.0 * kUnit, 1e-6 * kUnit);
}

TEST(TsConductance, EachSkewSliceGetsItsOwnBlock) {
  reset_state();
  conductor();
  const Entries one = run(3, 1);
  const Entries three = run(3, 3);
  EXPECT_EQ(three.size(), 27u);
  for (int s = 0; s < 3; ++s)
    for (const auto& [rc, v] : one) EXPECT_DOUBLE_EQ((three.at({rc.first + 3 * s, rc.second + 3 * s})), v);
}

TEST(TsConductance, InterfaceCopyWeightedOneZeroCouplesAsItsPartner) {
  // Reference: node 3 numbered as equation 4 itself.
  reset_state();
  Tri t = conductor();
  model::db().nod_table.sv_pntr[static_cast<std::size_t>(t.nodes[2])] = 4;
  const Entries ref = run(4, 1);

  // Node 3 a copy at position 1 whose partner is node 4 (equation 4) with sign +1 and the
  // weights (1, 0).
  reset_state();
  t = conductor();
  const int partner = model::test::add_node(2.0f, 2.0f);
  model::db().nod_table.sv_pntr[static_cast<std::size_t>(partner)] = 4;
  model::db().nod_table.sv_pntr[static_cast<std::size_t>(t.nodes[2])] = 0;
  TsSystem& sys = ts_system();
  sys.slide.copies = 1;
  sys.slide.positions = 1;
  sys.slide.position.assign(static_cast<std::size_t>(partner) + 1, 0);
  sys.slide.position[static_cast<std::size_t>(t.nodes[2])] = 1;
  SlideLinks l;
  l.partner = {partner, partner};
  l.sign1 = {1, 1};
  l.sign2 = {1, 1};
  l.shift_sign = {1, 1};
  l.w1 = 1.0;
  l.w2 = 0.0;
  sys.links = {l};
  const Entries got = run(4, 1);
  ASSERT_EQ(got.size(), ref.size());
  for (const auto& [rc, v] : ref) EXPECT_NEAR(got.at(rc), v, 1e-6 * kUnit) << rc.first << "," << rc.second;
}

// The conductances of the iterative step's store by (row, column), row >= column, from 1.
Entries store_c(float dt, int n, int expect_status = 0) {
  TsSysStore& st = ts_sys_store();
  EXPECT_EQ(init_sys_ts(st, n), 0);
  st.c.assign(st.c.size(), 7.0);  // left over from an earlier step
  int status = -1;
  status = ele_sys_conductance(dt, st).code;
  EXPECT_EQ(status, expect_status);
  Entries m;
  for (int i = 1; i <= n; ++i) {
    if (st.c[static_cast<std::size_t>(i)] != 0.0) m[{i, i}] = st.c[static_cast<std::size_t>(i)];
    for (int k = st.next(i); k != 0; k = st.next(k))
      if (st.c[static_cast<std::size_t>(k)] != 0.0) m[{st.row(k), i}] += st.c[static_cast<std::size_t>(k)];
  }
  for (std::size_t k = static_cast<std::size_t>(st.next_free); k < st.c.size(); ++k)
    EXPECT_EQ(st.c[k], 0.0) << k;
  return m;
}

TEST(TsConductanceSingle, EntriesOverDtOnceInTheLowerTriangle) {
  reset_state();
  conductor();
  const Entries c = store_c(0.5f, 3);
  EXPECT_EQ(c.size(), 6u);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= i; ++j)
      EXPECT_NEAR((c.at({i, j})), (i == j ? 2.0 : 1.0) * kUnit / 0.5, 1e-6 * kUnit) << i << j;
}

TEST(TsConductanceSingle, NoConductorLeavesTheStoreZero) {
  reset_state();
  conductor(1);
  EXPECT_TRUE(store_c(0.5f, 3).empty());
}

TEST(TsConductanceSingle, AntiperiodicNodesAreNegatedAsInTheDirectStep) {
  reset_state();
  const Tri t = conductor();
  model::NodTable& nt = model::db().nod_table;
  nt.bc[static_cast<std::size_t>(t.nodes[2])] = 3;
  nt.per_nd[static_cast<std::size_t>(t.nodes[2])] = t.nodes[0];
  const Entries c = store_c(1.0f, 3);
  // Node 3 onto equation 1 with its sign turned: G11 + G33 - 2 G13 = 2 kUnit; G12 - G23 = 0.
  EXPECT_NEAR((c.at({1, 1})), 2.0 * kUnit, 1e-6 * kUnit);
  EXPECT_EQ(c.count({2, 1}), 0u);
  EXPECT_NEAR((c.at({2, 2})), 2.0 * kUnit, 1e-6 * kUnit);
}

}  // namespace
}  // namespace ts_conductance_test
}  // namespace quelm::ts
