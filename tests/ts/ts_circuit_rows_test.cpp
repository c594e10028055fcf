// The circuit rows of the current formulation: star meshes, open windings in both coordinate
// systems, the coupling to the node potentials, and the refusals before the first step.
#include "ts/ts_circuit_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/solver/field_status.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_circuit_data.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_coupling.h"
#include "ts/ts_wdg_setup.h"
#include "model/db/db_groups.h"
#include "ts_wdg_model.h"

namespace quelm::ts {
namespace ts_circuit_rows_test {
namespace {

class TsCircuitRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.machine->arm_length = 100.0f;  // mm
  }
  // Numbers the groups with `field` node unknowns and `n` unknowns in all; the store is cleared.
  void prepare(int field, int n) {
    std::string msg;
    ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0) << msg;
    ts_state().n_field = field;
    ts_state().n_eq = n;
    ASSERT_EQ(init_sys_ts(st, n), 0);
  }
  void set(int w, float r, float rext, float lext, float u, float i_last) {
    const auto W = static_cast<std::size_t>(w);
    ts_system().r_w[W] = r;
    auto& t = model::db().wb_table;
    t.extra_1[W] = rext;
    t.extra_2[W] = lext;
    t.volt_re[W] = u;
    cur.wcur_last[W] = i_last;
  }
  int assemble(double dt, double dt_prev) {
    TsCircuitStep step{dt, dt_prev, false};
    std::vector<double> carry(static_cast<std::size_t>(st.n) + 1, 0.0);
    return def_wd_aik_ts(st, step, ts_system().groups, num, cur, carry, rhs_new);
  }
  TsSysStore st;
  TsWdgNumbers num;
  TsWdgCurrents cur;
  std::vector<double> rhs_new;
};

TEST_F(TsCircuitRowsTest, StarOfTwoVoltageFedWiresHasOneMeshUnknown) {
  for (const int coord : {kCoordCartesian, kCoordRz}) {
    SCOPED_TRACE(coord);
    SetUp();
    control().coord_system = coord;
    const int g = test::add_group(1);
    const int w1 = test::add_wire(5, 0.0f), w2 = test::add_wire(5, 0.1f);
    model::set_wb_group(w1, g);
    model::set_wb_group(w2, g);
    prepare(10, 11);
    set(w1, 2.0f, 0.5f, 1e-3f, 230.0f, 0.0f);
    set(w2, 3.0f, 0.25f, 2e-3f, -115.0f, 0.0f);
    const double dt = 1e-4;
    ASSERT_EQ(assemble(dt, dt), 0);
    EXPECT_EQ(num.eqw[static_cast<std::size_t>(w1)], 11);
    EXPECT_EQ(num.eqw[static_cast<std::size_t>(w2)], 12);  // the discard slot
    // The mesh through both windings on the scale of an open winding's row: inductances,
    // resistances and the voltage between them over e (the iron length in m, or 2 pi), the
    // step by backward Euler (it took the inductances and resistances as they are, half the
    // resistances, and the voltage over the length in mm and again over 1000).
    const double e = coord == kCoordRz ? 2.0 * kPiDouble : 0.1;
    EXPECT_NEAR(st.structure.values[11], -(1e-3 + 2e-3) / e - (2.5 + 3.25) * dt / e,
                1e-6 * 3.3e-3 / e);  // 4-byte inputs
    EXPECT_NEAR(st.rhs[10], -dt * (230.0 + 115.0) / e, 1e-6 * dt * 345.0 / e);
    EXPECT_DOUBLE_EQ(rhs_new[10], st.rhs[10]);
    EXPECT_EQ(st.next_free, 12);  // no entry: the second mesh has no unknown
  }
}

TEST_F(TsCircuitRowsTest, OpenVoltageFedWireIsScaledByTheLengthOrTwoPi) {
  for (const int coord : {kCoordCartesian, kCoordRz}) {
    SCOPED_TRACE(coord);
    SetUp();
    control().coord_system = coord;
    const int w = test::add_wire(5);
    prepare(10, 11);
    set(w, 2.0f, 0.5f, 1e-3f, 10.0f, 4.0f);
    const double dt = 1e-4, dtp = 2e-4;
    ASSERT_EQ(assemble(dt, dtp), 0);
    ASSERT_EQ(num.eqw[static_cast<std::size_t>(w)], 11);
    const double e = coord == kCoordRz ? 2.0 * kPiDouble : 0.1;
    EXPECT_NEAR(st.structure.values[11], -(1e-3 / e + 2.5 * dt / e), 1e-6 * (1e-3 / e));
    EXPECT_NEAR(st.rhs[10], 2.5 * dtp / e * 4.0 - 10.0 / e * dt, 1e-6 * (10.0 / e * dt));
    EXPECT_EQ(model::db().wb_table.cur_re[static_cast<std::size_t>(w)], 0.0f);
  }
}

// The voltages of the massive conductors (current-fed bars) are the first unknowns after the
// node unknowns of the slices (`ts_massive_rows`): the winding unknowns of the groups follow
// them, where they took the same numbers before.
TEST_F(TsCircuitRowsTest, WindingUnknownsFollowTheMassiveConductors) {
  const int w = test::add_wire(5);
  ts_system().dims.cond_windings = 2;
  prepare(10, 13);
  set(w, 2.0f, 0.0f, 0.0f, 10.0f, 0.0f);
  ASSERT_EQ(assemble(1e-4, 1e-4), 0);
  EXPECT_EQ(num.eqw[static_cast<std::size_t>(w)], 13);
  EXPECT_NE(st.structure.values[13], 0.0);
  EXPECT_EQ(st.structure.values[11], 0.0);
  EXPECT_EQ(st.structure.values[12], 0.0);
}

TEST_F(TsCircuitRowsTest, CouplingOfAWireByNodeCode) {
  const int w = test::add_wire(5);
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= 4; ++k) nt.sv_pntr[static_cast<std::size_t>(k)] = k;
  nt.bc[1] = 1;  // node 1 fixed: no entry
  std::string msg;
  int rows = 0;
  ASSERT_EQ(set_wdg_coupling_dcur(0, rows, msg).code, 0) << msg;
  ASSERT_EQ(rows, 1);
  prepare(4, 5);
  set(w, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  ASSERT_EQ(assemble(1e-3, 1e-3), 0);
  // Each node of the square carries -N sum(integral of N) / A of its elements (N = 10 turns).
  const double expect[] = {0.0, -10.0 / 6.0, -10.0 / 3.0, -10.0 / 6.0};
  for (int q = 1; q <= 4; ++q) {
    double v = 0.0;
    for (int k = st.next(q); k != 0; k = st.next(k)) {
      if (st.row(k) == 5) v += st.structure.values[static_cast<std::size_t>(k)];
    }
    EXPECT_NEAR(v, expect[q - 1], 1e-6 * std::fabs(expect[q - 1]) + 1e-12) << q;
  }
}

// A group that holds no winding (defined, its windings never added or deleted since) is passed
// over: it has no unknowns (an empty cage no ring currents), and the groups behind it keep their
// rows and their checks.
TEST_F(TsCircuitRowsTest, AGroupWithoutWindingsLeavesTheGroupsBehindIt) {
  for (const int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    SetUp();
    test::add_group(type);  // empty
    const int w = test::add_wire(5);  // open, in the group of the loose windings behind it
    prepare(10, 10 + 1 + ts_system().groups.extra_eq);
    ASSERT_EQ(ts_system().groups.extra_eq, 0);
    ASSERT_EQ(ts_system().groups.nwdg[0], 0);
    ASSERT_EQ(ts_system().groups.nwdg[1], 1);
    set(w, 2.0f, 0.5f, 1e-3f, 10.0f, 0.0f);
    const double dt = 1e-4;
    ASSERT_EQ(assemble(dt, dt), 0);
    ASSERT_EQ(num.eqw[static_cast<std::size_t>(w)], 11);
    EXPECT_NEAR(st.structure.values[11], -(1e-3 / 0.1 + 2.5 * dt / 0.1), 1e-6 * 1e-2);
    EXPECT_NEAR(rhs_new[10], -10.0 / 0.1 * dt, 1e-6 * 1e-2);
  }

  reset_state();
  test::add_group(0);
  test::add_wire(2);  // flux-fed, loose
  std::string msg;
  ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0) << msg;
  EXPECT_EQ(check_circuits_ts(ts_system().groups, msg), calc::kStatusCircuitRefused);
  EXPECT_EQ(msg.find("Flux-fed winding W"), 0u) << msg;
}

TEST_F(TsCircuitRowsTest, RefusedCircuitsNameTheWinding) {
  struct Case {
    int kind;
    int group_type;
    int status;
    const char* text;
  };
  for (const Case c : {Case{2, 0, calc::kStatusCircuitRefused, "Flux-fed winding W"},
                       Case{3, 1, calc::kStatusCircuitRefused, "wrong group type"},
                       Case{3, 2, calc::kStatusCircuitRefused, "wrong group type"},
                       Case{3, 0, 0, ""}, Case{5, 1, 0, ""}}) {
    SCOPED_TRACE(c.kind * 10 + c.group_type);
    reset_state();
    const int g = test::add_group(c.group_type);
    const int a = test::add_wire(c.kind), b = test::add_wire(5, 0.1f);
    model::set_wb_group(a, g);
    model::set_wb_group(b, g);
    std::string msg;
    int st_ring = 0;
    model::lua_def_cage_resist(a, b, 0.0f, 0.0f, 0.0f, 0.0f, st_ring, msg);  // the ring order
    model::lua_def_cage_resist(b, a, 0.0f, 0.0f, 0.0f, 0.0f, st_ring, msg);
    ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0) << msg;
    EXPECT_EQ(check_circuits_ts(ts_system().groups, msg), c.status);
    EXPECT_EQ(msg.find(c.text), 0u) << msg;
  }
}

}  // namespace
}  // namespace ts_circuit_rows_test
}  // namespace quelm::ts
