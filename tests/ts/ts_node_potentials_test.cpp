// Node potentials from the state vectors of the time step: one slice or the mean, periodic
// pairs with their sign, the copies of the sliding interface from their turned partners, and
// the clearing of a new field start.
#include "ts/ts_node_potentials.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/magstat/static_field_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "ts/slide_interface.h"
#include "ts/slide_links.h"
#include "ts/ts_numbering.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts_ring_mesh.h"

namespace quelm::ts {
namespace ts_node_potentials_test {
namespace {

TEST(TsNodePotentials, OneSliceAndTheMeanAgreeAndPairsKeepTheirSign) {
  const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
            c = model::test::add_node(2, 0);
  ts_system().dims.n_node = 2;
  const std::vector<std::int32_t> owner{a, b};
  const std::vector<calc::PeriodicPair> pairs{{c, -2}};
  const std::vector<double> v{3.0, 5.0};
  const auto& nt = model::db().nod_table;
  for (int slice : {0, 1}) {
    set_vp_ts(v, owner, pairs, 1, slice);
    EXPECT_FLOAT_EQ(nt.vp_re[static_cast<std::size_t>(a)], 3.0f) << slice;
    EXPECT_FLOAT_EQ(nt.vp_re[static_cast<std::size_t>(b)], 5.0f) << slice;
    EXPECT_FLOAT_EQ(nt.vp_re[static_cast<std::size_t>(c)], -5.0f) << slice;
  }
  // Two slices: the mean, or the second alone.
  const std::vector<double> w{3.0, 5.0, 7.0, 9.0};
  set_vp_ts(w, owner, pairs, 2, 0);
  EXPECT_FLOAT_EQ(nt.vp_re[static_cast<std::size_t>(a)], 5.0f);
  set_vp_ts(w, owner, pairs, 2, 2);
  EXPECT_FLOAT_EQ(nt.vp_re[static_cast<std::size_t>(b)], 9.0f);
}

// The mean of the slices is summed in double precision: three slices of 0.1 Vs/m give the
// node 0.1 Vs/m as a 4-byte real (a sum of 4-byte terms gave 0.100000009).
TEST(TsNodePotentials, TheMeanOfTheSlicesIsTheRoundedMean) {
  const int a = model::test::add_node(0, 0), c = model::test::add_node(1, 0);
  ts_system().dims.n_node = 1;
  const std::vector<std::int32_t> owner{a};
  const std::vector<calc::PeriodicPair> pairs{{c, -1}};
  const std::vector<double> v{0.1, 0.1, 0.1};
  set_vp_ts(v, owner, pairs, 3, 0);
  const auto& nt = model::db().nod_table;
  EXPECT_EQ(nt.vp_re[static_cast<std::size_t>(a)], 0.1f);
  EXPECT_EQ(nt.vp_re[static_cast<std::size_t>(c)], -0.1f);
}

// The potential of the step before goes into the second column as the step's rate of change
// leads back to it from the step's potentials (the mean rate of the slices, pairs with their
// sign), so that (VP_RE - VP_IM) / dt is the step's dA/dt; a held node keeps the potential
// saved there for a new start, which the next start takes back.
TEST(TsNodePotentials, TheStepBeforeIsKeptBesideTheStepButNotOverASavedPotential) {
  const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
            c = model::test::add_node(2, 0), held = model::test::add_node(3, 0);
  auto& nt = model::db().nod_table;
  nt.bc[static_cast<std::size_t>(held)] = 1;
  nt.vp_im[static_cast<std::size_t>(held)] = 0.5f;
  ts_system().dims.n_node = 2;
  const std::vector<std::int32_t> owner{a, b};
  const std::vector<calc::PeriodicPair> pairs{{c, -2}};
  constexpr double kDt = 0.01;
  const std::vector<double> x{3.0, 5.0, 7.0, 9.0}, xdot{10.0, 20.0, 30.0, 40.0};  // two slices
  set_vp_ts(x, owner, pairs, 2, 1);
  set_vp_prev_ts(xdot, owner, pairs, 2, kDt);
  const auto vp = [&](int k) { return nt.vp_re[static_cast<std::size_t>(k)]; };
  const auto before = [&](int k) { return nt.vp_im[static_cast<std::size_t>(k)]; };
  EXPECT_FLOAT_EQ(before(a), 3.0f - 0.01f * 20.0f);
  EXPECT_FLOAT_EQ(before(b), 5.0f - 0.01f * 30.0f);
  EXPECT_FLOAT_EQ(before(c), -5.0f + 0.01f * 30.0f);
  EXPECT_NEAR((vp(b) - before(b)) / kDt, 30.0, 1e-4);
  EXPECT_EQ(before(held), 0.5f);
  reset_vectors_ts(0);
  EXPECT_EQ(vp(held), 0.5f);
}

// A node of a given potential (code 2) has no unknown: a new start keeps the real part of its
// value, the rates of a step give it none, the potentials of the step give it its value back
// and the step before is that value too. An imaginary part alone is no potential in time.
TEST(TsNodePotentials, AGivenPotentialStaysThroughTheRatesAndTheStepsOfARun) {
  const int a = model::test::add_node(0, 0), given = model::test::add_node(1, 0),
            imaginary = model::test::add_node(2, 0);
  auto& nt = model::db().nod_table;
  const auto K = [](int k) { return static_cast<std::size_t>(k); };
  for (const int k : {given, imaginary}) nt.bc[K(k)] = 2;
  nt.vp_re[K(given)] = 0.01f;
  nt.vp_im[K(given)] = 0.002f;
  nt.vp_im[K(imaginary)] = 0.03f;
  ts_system().dims.n_node = 1;
  const std::vector<std::int32_t> owner{a};
  const std::vector<double> x{3.0}, xdot{10.0};
  constexpr double kDt = 0.01;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    reset_vectors_ts(0);
    EXPECT_EQ(nt.vp_re[K(given)], 0.01f);
    EXPECT_EQ(nt.vp_re[K(imaginary)], 0.0f);
    set_vp_rate_ts(xdot, owner, {}, 1);
    EXPECT_EQ(nt.vp_re[K(a)], 10.0f);
    EXPECT_EQ(nt.vp_re[K(given)], 0.0f);
    set_vp_ts(x, owner, {}, 1, 1);
    set_vp_prev_ts(xdot, owner, {}, 1, kDt);
    EXPECT_EQ(nt.vp_re[K(given)], 0.01f);
    EXPECT_EQ(nt.vp_im[K(given)], 0.01f);
    EXPECT_EQ(nt.vp_re[K(imaginary)], 0.0f);
    EXPECT_FLOAT_EQ(nt.vp_im[K(a)], 3.0f - 0.01f * 10.0f);
  }
}

TEST(TsNodePotentials, CopiesTakeTheirTurnedPartners) {
  test::RingSpec s;
  s.radii = {0.020f, 0.025f, 0.030f};
  s.slide = 0.0255f;
  s.full = true;
  s.sectors = 8;
  s.edge_code = 0;
  test::make_ring_mesh(s);
  state().base.machine->sl_radius = 0.0255f;
  std::string msg;
  ASSERT_EQ(def_slide_interface_ts(msg), 0) << msg;
  ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
  const SlideInterface& si = ts_system().slide;
  const int n = ts_system().dims.n_node;
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = 1.0 + i;
  const auto& sf = calc::static_field();
  const auto& nt = model::db().nod_table;
  const auto vp = [&](int key) { return nt.vp_re[static_cast<std::size_t>(key)]; };
  const double pitch = 2.0 * 3.14159265358979 / 8;
  slide_links_ts(0.0, 1, 0.0);
  set_vp_ts(v, sf.eq_node, sf.pairs, 1, 1);
  for (int j = 0; j < si.copies; ++j)
    EXPECT_FLOAT_EQ(vp(si.stator_node[static_cast<std::size_t>(j)]), vp(si.rotor_node[static_cast<std::size_t>(j)]));
  // Half a pitch on: the mean of the rotor nodes on either side.
  slide_links_ts(1.5 * pitch, 1, 0.0);
  set_vp_ts(v, sf.eq_node, sf.pairs, 1, 1);
  for (int j = 0; j < si.copies; ++j) {
    const int q1 = (j - 1 + 8) % 8, q2 = (j - 2 + 8) % 8;
    EXPECT_NEAR(vp(si.stator_node[static_cast<std::size_t>(j)]),
                0.5 * (vp(si.rotor_node[static_cast<std::size_t>(q1)]) +
                       vp(si.rotor_node[static_cast<std::size_t>(q2)])),
                1e-5)
        << j;
  }
  // With the iterative solver the copies keep their own equations.
  control().direct_solver = 0;
  ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0);
  EXPECT_EQ(ts_system().dims.n_node, static_cast<int>(sf.eq_node.size()));
  EXPECT_EQ(ts_system().dims.n_node, n + si.slaves);
}

TEST(TsNumbering, TooManyPeriodicPairsAreRefused) {
  const int master = model::test::add_node(0, 0);
  for (int i = 0; i < calc::kMaxPeriodicPairs + 1; ++i) {
    int key;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, 4, master, 0, 1.0f, 0.001f * i, 0.0f, 0.0f);
  }
  std::string msg;
  EXPECT_EQ(set_eq_dvp_ts(msg, 60), 1);
  EXPECT_EQ(msg, std::string(kTsTooLargeMsg) + std::string(60 - 32, ' '));
  EXPECT_EQ(set_eq_dcur_ts(msg, 40), 1);
  EXPECT_EQ(msg.size(), 40u);
}

TEST(TsNodePotentials, NewStartKeepsOnlyGivenPotentials) {
  const int a = model::test::add_node(0, 0), b = model::test::add_node(1, 0),
            c = model::test::add_node(2, 0);
  auto& nt = model::db().nod_table;
  nt.bc[static_cast<std::size_t>(a)] = 1;
  nt.vp_re[static_cast<std::size_t>(a)] = 0.5f;
  nt.bc[static_cast<std::size_t>(b)] = -1;
  nt.vp_im[static_cast<std::size_t>(b)] = 0.25f;  // saved by an earlier start
  nt.vp_re[static_cast<std::size_t>(c)] = 9.0f;
  TsState& s = ts_state();
  s.n_eq = 2;
  size_vectors_ts();
  s.x = {1.0, 2.0};
  s.aux_prev2 = {3.0, 4.0};
  reset_vectors_ts(0);
  EXPECT_EQ(nt.vp_re[static_cast<std::size_t>(a)], 0.5f);
  EXPECT_EQ(nt.vp_im[static_cast<std::size_t>(a)], 0.5f);
  EXPECT_EQ(nt.vp_re[static_cast<std::size_t>(b)], 0.25f);
  EXPECT_EQ(nt.vp_re[static_cast<std::size_t>(c)], 0.0f);
  EXPECT_EQ(s.x[1], 0.0);
  EXPECT_EQ(s.aux_prev2[0], 0.0);
}

// A given value with an imaginary part (a phasor of a time-harmonic model) has no meaning in a
// run in time, which holds the real part: a new start says so on one line, with the count of
// such nodes and the first of them. A value defined in a transient problem (its second part
// the real one) or without an imaginary part says nothing.
TEST(TsNodePotentials, ANewStartSaysThatItHoldsOnlyTheRealPartOfAComplexGivenValue) {
  struct Case {
    float re, im;
    bool said;
  };
  for (const Case& c : {Case{0.01f, 0.002f, true}, Case{0.0f, 0.03f, true},
                        Case{0.01f, 0.01f, false}, Case{0.01f, 0.0f, false}}) {
    SCOPED_TRACE(std::to_string(c.re) + " + j " + std::to_string(c.im));
    reset_state();
    model::test::add_node(0, 0);
    const int given = model::test::add_node(1, 0), other = model::test::add_node(2, 0);
    auto& nt = model::db().nod_table;
    for (const int k : {given, other}) nt.bc[static_cast<std::size_t>(k)] = 2;
    nt.vp_re[static_cast<std::size_t>(given)] = c.re;
    nt.vp_im[static_cast<std::size_t>(given)] = c.im;
    nt.vp_re[static_cast<std::size_t>(other)] = nt.vp_im[static_cast<std::size_t>(other)] = 0.5f;
    testing::internal::CaptureStdout();
    reset_vectors_ts(0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nt.vp_re[static_cast<std::size_t>(given)], c.re);
    if (c.said) {
      char expected[160];
      std::snprintf(expected, sizeof expected,
                    " Given potential with an imaginary part at 1 node (node %d: %g + j %g Vs/m): "
                    "a run in time holds its real part\n",
                    given, static_cast<double>(c.re), static_cast<double>(c.im));
      EXPECT_EQ(out, expected);
    } else {
      EXPECT_EQ(out, "");
    }
  }
}

}  // namespace
}  // namespace ts_node_potentials_test
}  // namespace quelm::ts
