// The windings of a transient run: the winding list, resistances from both set-ups, groups
// with the "dummy" group, cages in ring order and their refusal, the solver choice, the
// circuit sources, the winding unknowns of the groups, the field of a bar and the entry lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/asyn/ele_loss_com.h"
#include "calc/eval/ec_density.h"
#include "model/db/db_groups.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_circuit_data.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"
#include "ts/ts_wdg_coupling.h"
#include "ts/ts_wdg_integrals.h"
#include "ts/ts_wdg_setup.h"
#include "ts_wdg_model.h"

namespace quelm::ts {
namespace ts_windings_test {
namespace {

using test::SideSpec;

TEST(TsWindingList, AModelWithoutWindingsIsRefused) {
  int n = -1;
  std::vector<int> rec;
  std::string msg;
  EXPECT_EQ(get_wdg_list_ts(n, rec, msg, 70), 1);
  EXPECT_EQ(msg, std::string(kTsNoWindingsMsg) + std::string(70 - 26, ' '));
  EXPECT_EQ(n, -1);
  const int a = test::add_wire(1), b = test::add_wire(1, 0.1f);
  EXPECT_EQ(get_wdg_list_ts(n, rec, msg, 60), 0);
  EXPECT_EQ(rec, (std::vector<int>{a, b}));
}

// A side of 20 mm^2, 10 turns in the winding, 5.8e7 S/m, fill 0.5, relative length 1.
SideSpec copper_side(float x0) {
  SideSpec s;
  s.x0 = x0;
  s.size = std::sqrt(2e-5f);
  return s;
}

TEST(TsWindingResistance, BothSetUpsGiveTheSameSubregionResistance) {
  state().base.machine->arm_length = 100.0f;
  const int wb = test::add_winding(10.0f, {copper_side(0.0f), copper_side(0.1f)});
  // The side's area in single-precision coordinates is 20 mm^2 within 1e-4.
  const double r = calc_wdg_resist(wb);
  EXPECT_NEAR(r, 2 * 0.0172414, 4e-6);
  std::string msg;
  ASSERT_EQ(set_wdg_coupling_dvp(msg), 0) << msg;
  EXPECT_NEAR(ts_system().wdg_resist[static_cast<std::size_t>(wb)], r, 1e-8);
}

TEST(TsWindingResistance, ASubregionWithoutConductivityAddsNothing) {
  state().base.machine->arm_length = 100.0f;
  SideSpec dead = copper_side(0.1f);
  dead.sigma = 0.0f;
  const int wb = test::add_winding(10.0f, {copper_side(0.0f), dead, copper_side(0.2f)});
  EXPECT_NEAR(calc_wdg_resist(wb), 2 * 0.0172414, 4e-6);
  std::string msg;
  ASSERT_EQ(set_wdg_coupling_dvp(msg), 0);
  EXPECT_NEAR(ts_system().wdg_resist[static_cast<std::size_t>(wb)], 2 * 0.0172414, 4e-6);
  // An iron length of 1 mm or less gives no resistance at all.
  state().base.machine->arm_length = 1.0f;
  ASSERT_EQ(set_wdg_coupling_dvp(msg), 0);
  EXPECT_EQ(ts_system().wdg_resist[static_cast<std::size_t>(wb)], 0.0);
}

TEST(TsGroups, UngroupedWindingsGetOneDummyGroup) {
  const int g = test::add_group(0);
  const int a = test::add_wire(1), b = test::add_wire(1, 0.1f), c = test::add_wire(1, 0.2f);
  model::set_wb_group(b, g);
  std::string msg;
  ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0);
  const TsGroups& t = ts_system().groups;
  EXPECT_EQ(t.list[0], g);
  EXPECT_EQ(t.nwdg[0], 1);
  ASSERT_GT(t.list[1], 0);
  EXPECT_EQ(t.type[1], 0);
  ASSERT_EQ(t.nwdg[1], 2);
  EXPECT_EQ(t.at(2, 1), a);
  EXPECT_EQ(t.at(2, 2), c);
  EXPECT_EQ(t.list[2], -1);
  EXPECT_EQ(model::get_grp_count(), 2);
  // All grouped: no dummy.
  model::set_wb_group(a, g);
  model::set_wb_group(c, g);
  ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0);
  EXPECT_EQ(t.nwdg[0], 3);
  EXPECT_EQ(t.nwdg[1], 0);  // the dummy group of the first call, now empty
  EXPECT_EQ(t.list[2], -1);
  EXPECT_EQ(model::get_grp_count(), 2);
}

// Every run gathers the ungrouped windings again: the open group "dummy" that a run before made
// for them takes them again, so that runs on one model do not fill its group table (10 groups)
// and then fail with "Group creation failed".
TEST(TsGroups, LaterRunsTakeTheDummyGroupAgain) {
  const int g = test::add_group(1);
  const int a = test::add_wire(1), b = test::add_wire(1, 0.1f);
  model::set_wb_group(b, g);
  std::string msg;
  for (int run = 1; run <= model::kMaxGroups + 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0) << msg;
    const TsGroups& t = ts_system().groups;
    EXPECT_EQ(t.list[0], g);
    EXPECT_EQ(t.nwdg[0], 1);
    EXPECT_EQ(t.type[1], 0);
    ASSERT_EQ(t.nwdg[1], 1);
    EXPECT_EQ(t.at(2, 1), a);
    EXPECT_EQ(t.list[2], -1);
    EXPECT_EQ(model::get_grp_count(), 2);
  }
}

void set_successor(int wb, int next) {
  int st;
  std::string m;
  model::lua_def_cage_resist(wb, next, 0.0f, 0.0f, 0.0f, 0.0f, st, m);
  ASSERT_EQ(st, 0) << m;
}

TEST(TsGroups, CageWindingsFollowTheirRing) {
  const int g = test::add_group(2);
  const int a = test::add_wire(3), b = test::add_wire(3, 0.1f), c = test::add_wire(3, 0.2f);
  for (int w : {a, b, c}) model::set_wb_group(w, g);
  set_successor(a, c);
  set_successor(c, b);
  set_successor(b, a);
  std::string msg;
  ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0) << msg;
  const TsGroups& t = ts_system().groups;
  EXPECT_EQ(t.at(1, 1), a);
  EXPECT_EQ(t.at(1, 2), c);
  EXPECT_EQ(t.at(1, 3), b);
  EXPECT_EQ(t.extra_eq, 2);
  // A ring that closes before all are placed.
  set_successor(c, a);
  EXPECT_EQ(def_wdg_groups_ts(msg, 60), 1);
  EXPECT_EQ(msg, std::string(kTsCageErrorMsg) + std::string(60 - 24, ' '));
}

TEST(TsGroups, AVoltageFedStarHasOneEquationLess) {
  struct Case {
    int kind, extra;
  };
  for (const Case c : {Case{1, 0}, Case{5, -1}}) {
    reset_state();
    const int g = test::add_group(1);
    for (int i = 0; i < 3; ++i) model::set_wb_group(test::add_wire(c.kind, 0.1f * i), g);
    std::string msg;
    ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0);
    EXPECT_EQ(ts_system().groups.extra_eq, c.extra) << c.kind;
  }
}

TEST(TsSolverChoice, FirstSubregionAndExternalCircuitDecide) {
  struct Case {
    int first_kind, second_kind;
    float r, l;
    int lu;
  };
  const Case cases[] = {{1, 1, 0.0f, 0.0f, 0}, {5, 5, 0.0f, 0.0f, 1}, {3, 3, 0.0f, 0.0f, 1},
                        {1, 5, 0.0f, 0.0f, 0}, {1, 1, 0.5f, 0.0f, 1}, {1, 1, 0.0f, 1e-3f, 1},
                        {6, 6, 0.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    reset_state();
    SideSpec a, b;
    a.kind = c.first_kind;
    b.kind = c.second_kind;
    b.x0 = 0.1f;
    const int wb = test::add_winding(10.0f, {a, b});
    auto& t = model::db().wb_table;
    t.extra_1[static_cast<std::size_t>(wb)] = c.r;
    t.extra_2[static_cast<std::size_t>(wb)] = c.l;
    int status = -1;
    std::string msg;
    testing::internal::CaptureStdout();
    status = check_solver_ts(msg, 10).code;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(msg, std::string(10, ' '));
    EXPECT_EQ(ts_state().lu_flag, c.lu) << c.first_kind << c.second_kind << c.r << c.l;
    EXPECT_EQ(out, c.lu ? "LU-Solver\n" : "LDLT-Solver\n");
  }
  reset_state();
  std::string msg;
  testing::internal::CaptureStdout();
  const int status = check_solver_ts(msg, 0).code;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ts_state().lu_flag, 0);
}

TEST(TsCircuitSources, EachSliceReceivesTheWireCurrent) {
  SideSpec s;
  s.kind = 1;
  const int wb = test::add_winding(10.0f, {s}, 2.0f);
  // Number the four nodes of the square as equations 1 .. 4, one fixed (code 1).
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= 4; ++k) nt.sv_pntr[static_cast<std::size_t>(k)] = k;
  nt.bc[1] = 1;
  std::string msg;
  ASSERT_EQ(set_wdg_coupling_dvp(msg), 0);
  ASSERT_EQ(ts_system().circuits.size(), 1u);
  for (const TsCoupling& c : ts_system().coupling) EXPECT_NE(c.node, 1);
  EXPECT_EQ(ts_system().coupling.size(), 4u);  // node 3 in both triangles, nodes 2, 4 once
  std::vector<double> rhs(8, 0.0);
  set_src_rhs_ts(4, 2, rhs.data());
  double sum1 = 0.0, sum2 = 0.0;
  for (int i = 0; i < 4; ++i) {
    sum1 += rhs[static_cast<std::size_t>(i)];
    sum2 += rhs[static_cast<std::size_t>(i + 4)];
  }
  // Four entries of N I (A_e / 3) / A = 20 / 6 each, in both slices.
  EXPECT_NEAR(sum1, 2.0 * 10.0 * 4.0 / 6.0, 1e-6);
  EXPECT_NEAR(sum2, sum1, 1e-12);
  EXPECT_EQ(rhs[0], 0.0);
  (void)wb;
}

TEST(TsWindingUnknowns, StarOfThreeVoltageFedWiresHasTwoUnknowns) {
  const int g = test::add_group(1);
  std::vector<int> w;
  for (int i = 0; i < 3; ++i) {
    w.push_back(test::add_wire(5, 0.1f * i, 1.0f + i));
    model::set_wb_group(w.back(), g);
  }
  std::string msg;
  ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0);
  TsState& s = ts_state();
  s.n_field = 10;
  s.n_eq = 12;
  TsWdgNumbers num;
  TsWdgCurrents cur;
  std::vector<double> x(13, 0.0);
  ts_wdg_init_unknowns(x, ts_system().groups, num, cur);
  EXPECT_EQ(num.eqw[static_cast<std::size_t>(w[0])], 11);
  EXPECT_EQ(num.eqw[static_cast<std::size_t>(w[1])], 12);
  EXPECT_EQ(num.eqw[static_cast<std::size_t>(w[2])], 13);  // the discard slot n + 1
  x[10] = 4.0;  // mesh unknowns
  x[11] = 7.0;
  std::vector<float> copy;
  ts_wdg_currents(x, ts_system().groups, num, cur, copy);
  const auto& t = model::db().wb_table;
  EXPECT_FLOAT_EQ(t.cur_re[static_cast<std::size_t>(w[0])], 4.0f);
  EXPECT_FLOAT_EQ(t.cur_re[static_cast<std::size_t>(w[1])], 3.0f);
  EXPECT_FLOAT_EQ(t.cur_re[static_cast<std::size_t>(w[2])], -7.0f);
}

TEST(TsWindingUnknowns, OpenGroupRoundTripGivesTheCurrentsBack) {
  const int g = test::add_group(0);
  std::vector<int> w;
  for (int i = 0; i < 2; ++i) {
    w.push_back(test::add_wire(5, 0.1f * i, 3.0f - 5.0f * i));
    model::set_wb_group(w.back(), g);
  }
  w.push_back(test::add_wire(1, 0.3f, 9.0f));  // fed by current: no unknown
  model::set_wb_group(w.back(), g);
  std::string msg;
  ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0);
  TsState& s = ts_state();
  s.n_field = 4;
  s.n_eq = 6;
  TsWdgNumbers num;
  TsWdgCurrents cur;
  std::vector<double> x(7, 0.0);
  ts_wdg_init_unknowns(x, ts_system().groups, num, cur);
  EXPECT_EQ(num.eqw[static_cast<std::size_t>(w[2])], -1);
  auto& t = model::db().wb_table;
  for (int k : w) t.cur_re[static_cast<std::size_t>(k)] = 0.0f;
  t.cur_re[static_cast<std::size_t>(w[2])] = 9.0f;
  std::vector<float> copy;
  ts_wdg_currents(x, ts_system().groups, num, cur, copy);
  EXPECT_FLOAT_EQ(t.cur_re[static_cast<std::size_t>(w[0])], 3.0f);
  EXPECT_FLOAT_EQ(t.cur_re[static_cast<std::size_t>(w[1])], -2.0f);
  EXPECT_FLOAT_EQ(t.cur_re[static_cast<std::size_t>(w[2])], 9.0f);
}

TEST(TsWindingFlux, FluxLinkageEqualsTheCouplingSum) {
  control().coord_system = kCoordCartesian;
  state().base.machine->arm_length = 100.0f;
  SideSpec a, b;
  a.kind = b.kind = 1;
  b.x0 = 0.1f;
  b.dir = -1;
  const int wb = test::add_winding(10.0f, {a, b});
  // A potential rising with x, the same at every node of each side's left edge.
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto K = static_cast<std::size_t>(k);
    nt.vp_re[K] = 1.0f + 10.0f * nt.x[K];
    nt.sv_pntr[K] = k;
  }
  ts_wdg_flux();
  const double psi = model::db().wb_table.volt_re[static_cast<std::size_t>(wb)];
  std::string msg;
  ASSERT_EQ(set_wdg_coupling_dvp(msg), 0);
  double sum = 0.0;
  for (const TsCoupling& c : ts_system().coupling) sum += c.coef * nt.vp_re[static_cast<std::size_t>(c.node)];
  sum *= 0.1;
  // Side means of A: 1.05 and 2.05; psi = N l (A1 - A2) = 10 * 0.1 * (-1.0).
  EXPECT_NEAR(psi, -1.0, 1e-5);
  EXPECT_NEAR(sum, psi, 1e-6 * std::fabs(psi));
}

// A coil side links and carries its current with the winding's turns, or with its own in a
// winding of individual turns (winding turns 0): the flux linkage, the coupling of the step and
// the impressed current densities alike.
TEST(TsWindingFlux, EachCoilSideTakesTheTurnsItCarries) {
  struct Case {
    float wdg_turns;
    int t1, t2;       // the coil sides' own turns
    double n1, n2;    // the turns they carry (by hand)
  } cases[] = {
      {0.0f, 10, 20, 10, 20},  // individual turns
      {0.0f, 10, 0, 10, 0},
      {5.0f, 10, 20, 5, 5},    // the winding's turns rule over stale side turns
      {12.0f, 12, 12, 12, 12},
      {5.0f, 0, 0, 5, 5},
  };
  for (const Case& c : cases) {
    reset_state();
    control().coord_system = kCoordCartesian;
    state().base.machine->arm_length = 100.0f;
    SideSpec a, b;
    a.kind = b.kind = 1;
    b.x0 = 0.1f;
    b.dir = -1;
    a.turns = c.t1;
    b.turns = c.t2;
    const int wb = test::add_winding(c.wdg_turns, {a, b});
    auto& nt = model::db().nod_table;
    for (int k = 1; k <= nt.hwm; ++k) {
      const auto K = static_cast<std::size_t>(k);
      nt.vp_re[K] = 1.0f + 10.0f * nt.x[K];
      nt.sv_pntr[K] = k;
    }
    const std::string at = std::to_string(c.wdg_turns) + " " + std::to_string(c.t1) + " " +
                           std::to_string(c.t2);
    // Side means of A 1.05 and 2.05 over the iron length of 0.1 m.
    const double psi = 0.1 * (c.n1 * 1.05 - c.n2 * 2.05);
    ts_wdg_flux();
    EXPECT_NEAR(model::db().wb_table.volt_re[static_cast<std::size_t>(wb)], psi, 1e-5) << at;
    std::string msg;
    ASSERT_EQ(set_wdg_coupling_dvp(msg), 0) << at;
    double sum = 0.0;
    for (const TsCoupling& k : ts_system().coupling)
      sum += k.coef * nt.vp_re[static_cast<std::size_t>(k.node)];
    EXPECT_NEAR(0.1 * sum, psi, 1e-5) << at;

    // 2 A impressed: dir x turns x 2 A over the side's 1e-4 m^2.
    model::db().wb_table.cur_re[static_cast<std::size_t>(wb)] = 2.0f;
    ts_impressed_densities();
    std::vector<std::int32_t> sides;
    model::get_wb_sr(wb, sides);
    ASSERT_EQ(sides.size(), 2u);
    const double expected[] = {c.n1 * 2.0 / 1e-4, -c.n2 * 2.0 / 1e-4};
    for (std::size_t i = 0; i < 2; ++i) {
      std::vector<std::int32_t> ses;
      int key = sides[i];
      model::get_sr_se(model::kByKey, key, ses);
      ASSERT_FALSE(ses.empty());
      EXPECT_NEAR(model::db().se_table.curd_re[static_cast<std::size_t>(ses[0])], expected[i],
                  1e-3 * std::fabs(expected[i]) + 1e-3)
          << at << " side " << i;
    }
  }
}

// The field E that drives a bar fed by current (J = sigma (E - dA/dt), E the same over the
// bar) is what the step solved: the voltage u of its circuit over the iron length in the
// direct step, in the current formulation the field of its impressed density and the voltage
// of its eddy currents. The evaluations of the transient state take it: the current density
// at a point and the element's current give sigma E (the potentials are 0 here), as the
// direct step's own element densities do, never sigma times the bar's current in A nor its
// subregion's voltage word.
TEST(TsBarField, TheBarsFieldOfTheStepDrivesItsCurrentDensity) {
  constexpr float kSigma = 5.8e7f;
  constexpr double kLength = 0.1, kArea = 1e-4;  // iron length and bar area, m and m2
  struct Case {
    bool direct;     // the direct step (else the current formulation)
    int dir;         // the bar's direction
    double current;  // its current, A
    double u;        // the circuit's voltage, or the voltage of the eddy currents, V
    double field;    // the field E expected, V/m
  };
  const Case cases[] = {
      {true, -1, 0.0, 0.02, -0.2},
      {true, 1, 0.0, 0.03, 0.3},
      {false, -1, 50.0, 0.01, -(50.0 / (kSigma * kArea) + 0.1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direct ? "direct step" : "current formulation");
    reset_state();
    control().coord_system = kCoordCartesian;
    state().base.machine->arm_length = static_cast<float>(kLength * 1000.0);
    SideSpec side;
    side.kind = model::kWdgBarCurrent;
    side.dir = c.dir;
    side.fill = 1.0f;
    side.sigma = kSigma;
    const int wb = test::add_winding(1.0f, {side}, static_cast<float>(c.current));
    std::vector<std::int32_t> subregions;
    model::get_wb_sr_list(wb, subregions);
    ASSERT_EQ(subregions.size(), 1u);
    const int sr = std::abs(subregions[0]);
    TsState& ts = ts_state();
    TsSystem& sys = ts_system();
    const int n_node = model::db().nod_table.hwm;
    if (c.direct) {
      ts.lu_flag = 1;
      ts.n_slices = 1;
      sys.dims.n_node = n_node;
      sys.circuits = {{wb, model::kWdgBarCurrent}};
      std::vector<double> x(static_cast<std::size_t>(n_node + 3), 0.0);
      x[static_cast<std::size_t>(n_node + 1)] = c.u;  // unknowns i, u, t of the circuit
      std::vector<float> now, before;
      ts_wdg_currents_dvp(x, now, before);
    } else {
      std::string msg;
      ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0);
      ts.n_field = n_node;
      ts.n_eq = n_node + 1;
      sys.massive_sr = {sr};
      std::vector<double> x(static_cast<std::size_t>(n_node + 2), 0.0);
      x[static_cast<std::size_t>(n_node)] = c.u;  // the massive conductor's unknown
      TsWdgNumbers num;
      TsWdgCurrents cur;
      ts_wdg_numbering(sys.groups, num);
      std::vector<float> copy;
      ts_wdg_currents(x, sys.groups, num, cur, copy);
    }
    ts_wdg_flux();
    control().problem_type = kProblemTransient;
    ts.dt = 1e-3f;
    const double j = kSigma * c.field;
    int checked = 0;
    for (const int e : model::se_element_keys(1)) {
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 0.3333f, 0.3333f, xw, yw, jr, ji);
      EXPECT_EQ(kind, model::kWdgBarCurrent);
      EXPECT_NEAR(jr, j, 1e-4 * std::fabs(j));
      EXPECT_EQ(ji, 0.0f);
      if (c.direct) {
        EXPECT_NEAR(model::db().ele_table.ts_word[static_cast<std::size_t>(e)], j, 1e-4 * std::fabs(j));
      }
      float loss = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
      int not_conductor = 1;
      calc::calc_ele_loss_com(e, loss, cur_re, cur_im, not_conductor);
      EXPECT_EQ(not_conductor, 0);
      EXPECT_NEAR(cur_re, j * kArea / 2.0, 1e-4 * std::fabs(j * kArea / 2.0));
      ++checked;
    }
    EXPECT_EQ(checked, 2);
  }
}

TEST(TsWindingVoltage, EqualCurrentsAddOnlyTheResistiveTerm) {
  const int wb = test::add_wire(5);
  auto& t = model::db().wb_table;
  const auto W = static_cast<std::size_t>(wb);
  t.extra_1[W] = 2.0f;
  t.extra_2[W] = 0.5f;
  t.volt_re[W] = 1.0f;
  std::vector<float> now(201, 0.0f), old(201, 0.0f);
  now[W] = old[W] = 3.0f;
  ts_wdg_voltage(1e-3f, now, old);
  EXPECT_FLOAT_EQ(t.volt_re[W], 7.0f);
  old[W] = 2.0f;
  ts_wdg_voltage(1e-3f, now, old);
  EXPECT_FLOAT_EQ(t.volt_re[W], 7.0f + 6.0f + 500.0f);
}

TEST(TsTriplets, DuplicatesAreSummedWhenTheMatrixIsBuilt) {
  sparse_ts_add_left(1, 2, 1.5);
  sparse_ts_add_left(1, 2, 2.0);
  sparse_ts_add_left_dt(2, 2, 4.0);
  sparse_ts_add_right_dt(1, 1, 5.0);
  const TsTripletLists& t = ts_triplet_lists();
  ASSERT_EQ(t.left.size(), 2u);
  EXPECT_EQ(t.left[0].row(), 0);
  EXPECT_EQ(t.left[0].col(), 1);
  const calc::RealSparse a = ts_list_matrix(t.left, 2);
  EXPECT_DOUBLE_EQ(a.coeff(0, 1), 3.5);
  sparse_ts_clear();
  EXPECT_TRUE(t.left.empty());
  EXPECT_TRUE(t.left_dt.empty());
  EXPECT_TRUE(t.right_dt.empty());
}

}  // namespace
}  // namespace ts_windings_test
}  // namespace quelm::ts
