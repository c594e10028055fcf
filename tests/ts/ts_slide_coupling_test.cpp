// The sliding interface in the system of the iterative time step: masters and weights of the
// slaves per rotor angle and slice, the elimination checked against the constrained system,
// and the element-based interpolation at a moved air-gap point.
#include "ts/ts_slide_coupling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/db_nodes.h"
#include "model/db_test_helpers.h"
#include "ts/ts_airgap_interp.h"
#include "ts/ts_cg_solve.h"
#include "ts/ts_system.h"

namespace quelm::ts {
namespace ts_slide_coupling_test {
namespace {

// Takes the next free key, so keys follow the order of the calls. Code and partner stay 0 for a
// plain node; the edge copy of a sector gives both.
int node(float x, float y, int code = 0, int partner = 0) {
  int key = 0;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, code, partner, 0, x, y, 0.0f, 0.0f);
  return key;
}

// An interface of four intervals: a closed ring of four copies, or a quarter sector of five
// copies whose last one is the (anti)periodic partner of the first. Stator node k gets unknown
// k, rotor node k unknown 4 + k.
struct Gap {
  // Indexed by node key: the signed unknown of the node, with 0 for a node that has none. A
  // negative entry means the node carries the negated value of that unknown.
  std::vector<int> map;
  // Angle between neighbouring copies in radians: a quarter turn for the ring, an eighth of pi for
  // the sector.
  double pitch = 0.0;
};

Gap make_gap(bool ring, int edge_code) {
  Gap g;
  SlideInterface& si = ts_system().slide;
  // Both shapes have four intervals. The ring needs four copies because its last interval ends at
  // the first node again; the sector needs a fifth copy to end its last interval.
  const int c = ring ? 4 : 5;
  const double span = ring ? 2.0 * kPiDouble : kPiDouble / 2.0;
  si.copies = c;
  si.positions = 4;
  si.slaves = 4;
  si.stator_node.clear();
  si.rotor_node.clear();
  si.angle.clear();
  for (int k = 0; k < c; ++k) {
    const double t = span * k / 4.0;
    const bool edge = !ring && k == c - 1;
    // Node 0 is already in the list when the edge copy is made at k = 4, so its key can be given
    // as the partner.
    si.stator_node.push_back(node(static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t)),
                                  edge ? edge_code : 0, edge ? si.stator_node[0] : 0));
    si.rotor_node.push_back(node(0.9f * static_cast<float>(std::cos(t)), 0.9f * static_cast<float>(std::sin(t))));
    si.angle.push_back(t);
  }
  // Closing the ring gives it five stator entries like the sector, so interval 4 also has an end
  // node at index 4.
  if (ring) si.stator_node.push_back(si.stator_node[0]);
  // The last angle lies c - 1 pitches after the first. For the ring that is 270 degrees over 3,
  // for the sector 90 degrees over 4.
  g.pitch = (si.angle[static_cast<std::size_t>(c - 1)] - si.angle[0]) / (c - 1);
  g.map.assign(static_cast<std::size_t>(model::db().nod_table.capacity) + 1, 0);
  // Only four nodes a side get an unknown of their own. The fifth rotor node of a sector keeps 0.
  for (int k = 0; k < 4; ++k) {
    g.map[static_cast<std::size_t>(si.stator_node[static_cast<std::size_t>(k)])] = k + 1;
    g.map[static_cast<std::size_t>(si.rotor_node[static_cast<std::size_t>(k)])] = 5 + k;
  }
  if (!ring) {  // the edge copy carries the signed unknown of its partner
    g.map[static_cast<std::size_t>(si.stator_node[4])] = edge_code == 3 ? -1 : 1;
  }
  return g;
}

// A small SPD system: stator ring 1..4, rotor ring 5..8 and two rotor-inner unknowns 9, 10
// (slice 1); slices s >= 2 repeat it after 10 (s - 2) + 10.
void fill_system(TsSysStore& st, int slices) {
  // The assertions return from the function on failure, which is why it returns void and fills a
  // store passed in.
  ASSERT_EQ(init_sys_ts(st, 10 * slices), 0);
  int status = 0;
  for (int s = 0; s < slices; ++s) {
    const int o = 10 * s;
    for (int i = 1; i <= 10; ++i) {
      add_sys_entry_ts(st, TsSysValues::s, o + i, o + i, 4.0 + 0.1 * i, status);
      st.rhs[static_cast<std::size_t>(o + i - 1)] = std::cos(1.0 + i + s);
    }
    // No pair joins 1..4 to 5..10: stator and rotor are coupled only by the ties that
    // def_slide_aik_ts brings in. The largest sum of off-diagonal sizes in a row is 1.73 (unknown
    // 8) against a diagonal of 4.8, which keeps the matrix positive definite.
    const int pairs[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8},
                            {8, 5}, {5, 9}, {6, 9}, {7, 10}, {8, 10}, {9, 10}};
    for (const auto& p : pairs) {
      add_sys_entry_ts(st, TsSysValues::s, o + p[0], o + p[1], -0.5 - 0.01 * p[0], status);
    }
  }
  ASSERT_EQ(status, 0);
}

struct Pair {
  int unknown;
  double weight;
};
// Reads the slots of unknown h, counted from 1, up to the first slot with unknown 0. An unknown
// that is no slave therefore gives an empty list.
std::vector<Pair> masters(const TsSlaveDeps& d, int h) {
  std::vector<Pair> out;
  for (int q = 0; q < kTsSlaveWidth; ++q) {
    const std::size_t i = static_cast<std::size_t>(h - 1) * kTsSlaveWidth + q;
    if (d.unknown[i] == 0) break;
    out.push_back({d.unknown[i], d.weight[i]});
  }
  return out;
}

class TsSlideCouplingTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
};

TEST_F(TsSlideCouplingTest, MastersAndWeightsByRotorAngle) {
  struct Case {
    const char* name;
    bool ring;
    int edge_code;
    int part_poles;  // poles in the model with one pole pair (2: the whole machine)
    double angle;    // in pitches
    int slave;       // 1..4
    std::vector<Pair> expect;
  };
  // Slave j at angle a sits at position j - 1 + a, counted in pitches from stator node 1, and the
  // fraction goes to the farther node. Slave 4 at 0.5 is at 3.5, halfway between unknown 4 and the
  // edge copy, which is -1 times unknown 1. At 1.5 it is at 4.5, past the sector's end, so it
  // wraps to 0.5 and both weights change sign if the edge is antiperiodic. A master of weight 0 is
  // still listed.
  const std::vector<Case> cases = {
      {"angle 0: tied to its own position", true, 0, 2, 0.0, 2, {{2, 1.0}, {3, 0.0}}},
      {"one pitch: tied to the next node", true, 0, 2, 1.0, 2, {{3, 1.0}, {4, 0.0}}},
      {"one pitch, last slave wraps round the ring", true, 0, 2, 1.0, 4, {{1, 1.0}, {2, 0.0}}},
      {"half pitch", true, 0, 2, 0.5, 1, {{1, 0.5}, {2, 0.5}}},
      {"antiperiodic edge copy", false, 3, 1, 0.5, 4, {{4, 0.5}, {1, -0.5}}},
      {"antiperiodic wrap negated", false, 3, 1, 1.5, 4, {{1, -0.5}, {2, -0.5}}},
      {"periodic wrap keeps the sign", false, 4, 1, 1.5, 4, {{1, 0.5}, {2, 0.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    state().base.machine->num_pol_pair = 1;
    state().base.machine->npols_gen = c.part_poles;
    Gap g = make_gap(c.ring, c.edge_code);
    TsSysStore st;
    fill_system(st, 1);
    // Filled with ones so that the zeros checked below can only come from the call.
    std::vector<double> x(10, 1.0), xdot(10, 1.0);
    TsSlaveDeps deps;
    ASSERT_EQ(def_slide_aik_ts(c.angle * g.pitch, st, x, xdot, 1, 0.0, g.map, 10, 10, deps), 0);
    const auto got = masters(deps, 4 + c.slave);
    ASSERT_EQ(got.size(), c.expect.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].unknown, c.expect[i].unknown);
      EXPECT_NEAR(got[i].weight, c.expect[i].weight, 1e-12);
    }
    // Slave c.slave is unknown 4 + c.slave, which is index 3 + c.slave in the vectors counted from
    // 0.
    EXPECT_EQ(x[static_cast<std::size_t>(3 + c.slave)], 0.0);
    EXPECT_EQ(xdot[static_cast<std::size_t>(3 + c.slave)], 0.0);
    EXPECT_TRUE(masters(deps, 1).empty());  // a master is no slave
  }
}

TEST_F(TsSlideCouplingTest, SlicesTurnByAQuarterOfTheSkewEitherWay) {
  state().base.machine->num_pol_pair = 1;
  state().base.machine->npols_gen = 2;
  Gap g = make_gap(true, 0);
  TsSysStore st;
  fill_system(st, 2);
  std::vector<double> x(20, 0.0), xdot(20, 0.0);
  TsSlaveDeps deps;
  // With a skew of one pitch the two slices stand a quarter pitch before and after the rotor
  // angle: 0.5 - 0.25 and 0.5 + 0.25.
  ASSERT_EQ(def_slide_aik_ts(0.5 * g.pitch, st, x, xdot, 2, g.pitch, g.map, 10, 10, deps), 0);
  auto s1 = masters(deps, 5);  // slice 1 at 0.25 pitch
  auto s2 = masters(deps, 15);  // slice 2 at 0.75 pitch, unknowns shifted by 10
  ASSERT_EQ(s1.size(), 2u);
  ASSERT_EQ(s2.size(), 2u);
  EXPECT_EQ(s1[0].unknown, 1);
  EXPECT_NEAR(s1[0].weight, 0.75, 1e-12);
  EXPECT_EQ(s2[0].unknown, 11);
  EXPECT_NEAR(s2[0].weight, 0.25, 1e-12);
  EXPECT_EQ(s2[1].unknown, 12);
}

// Solves the dense system m y = f by Gaussian elimination.
std::vector<double> dense_solve(std::vector<std::vector<double>> m, std::vector<double> f) {
  const std::size_t n = f.size();
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t i = k + 1; i < n; ++i) {
      // There is no row exchange, so the pivots must not be 0. That holds for the reduced matrix
      // below, which is symmetric positive definite.
      const double l = m[i][k] / m[k][k];
      for (std::size_t j = k; j < n; ++j) m[i][j] -= l * m[k][j];
      f[i] -= l * f[k];
    }
  }
  std::vector<double> y(n);
  // The test comes before the decrement, so row 0 is still solved and the unsigned index is not
  // used after it wraps.
  for (std::size_t i = n; i-- > 0;) {
    double s = f[i];
    for (std::size_t j = i + 1; j < n; ++j) s -= m[i][j] * y[j];
    y[i] = s / m[i][i];
  }
  return y;
}

TEST_F(TsSlideCouplingTest, EliminationSolvesTheTiedSystem) {
  for (const bool ring : {true, false}) {
    SCOPED_TRACE(ring ? "ring" : "antiperiodic sector");
    reset_state();
    state().base.machine->num_pol_pair = 1;
    state().base.machine->npols_gen = ring ? 2 : 1;
    Gap g = make_gap(ring, 3);
    TsSysStore st;
    fill_system(st, 1);
    // The dense matrix and right-hand side before the elimination.
    std::vector<std::vector<double>> a(10, std::vector<double>(10, 0.0));
    // Entry c of the store is the diagonal of column c, and the chain from next(c) holds its
    // off-diagonal entries. A pair is stored once, so it is mirrored here. This must be read
    // before def_slide_aik_ts, which changes the store.
    for (int c = 1; c <= 10; ++c) {
      a[c - 1][c - 1] = st.s[static_cast<std::size_t>(c)];
      for (int k = st.next(c); k != 0; k = st.next(k)) {
        a[st.row(k) - 1][c - 1] = a[c - 1][st.row(k) - 1] = st.s[static_cast<std::size_t>(k)];
      }
    }
    const std::vector<double> b(st.rhs.begin(), st.rhs.begin() + 10);
    std::vector<double> x(10, 0.0), xdot(10, 0.0);
    TsSlaveDeps deps;
    // An angle between two positions gives the slaves two masters with weights 0.7 and 0.3, and
    // slaves 7 and 8 run past the last interval, so the wrap and its sign are tested too.
    ASSERT_EQ(def_slide_aik_ts(2.3 * g.pitch, st, x, xdot, 1, 0.0, g.map, 10, 10, deps), 0);
    // x = T y over the free unknowns 1..4, 9, 10.
    const std::vector<int> free_u = {1, 2, 3, 4, 9, 10};
    std::vector<std::vector<double>> t(10, std::vector<double>(6, 0.0));
    for (std::size_t j = 0; j < free_u.size(); ++j) t[free_u[j] - 1][j] = 1.0;
    for (int h = 5; h <= 8; ++h) {
      for (const Pair& p : masters(deps, h)) {
        // The column of a master is its place in free_u. Masters are stator unknowns 1..4, so the
        // search finds them.
        const auto j = static_cast<std::size_t>(std::find(free_u.begin(), free_u.end(), p.unknown) - free_u.begin());
        t[h - 1][j] += p.weight;
      }
    }
    // Putting x = T y into the system and multiplying by T transposed gives the reduced matrix
    // T'AT and right-hand side T'b, a reference that does not use the elimination under test.
    std::vector<std::vector<double>> red(6, std::vector<double>(6, 0.0));
    std::vector<double> f(6, 0.0);
    for (int i = 0; i < 6; ++i) {
      for (int r = 0; r < 10; ++r) {
        f[i] += t[r][i] * b[r];
        for (int c2 = 0; c2 < 10; ++c2) {
          for (int j = 0; j < 6; ++j) red[i][j] += t[r][i] * a[r][c2] * t[c2][j];
        }
      }
    }
    const std::vector<double> y = dense_solve(red, f);
    ts_sys_prune(st);
    TsCgReport rep;
    std::vector<double> rhs(st.rhs.begin(), st.rhs.begin() + 10);
    ASSERT_EQ(ts_cg_solve(st, TsSysValues::s, x, rhs, 10, 100, 1e-12f, true, rep), 0);
    // The solver leaves the slaves at 0; their values come only from ts_slave_potentials, which
    // must run after the solve.
    for (int h = 5; h <= 8; ++h) EXPECT_NEAR(x[static_cast<std::size_t>(h - 1)], 0.0, 1e-12);
    ts_slave_potentials(deps, x, 10);
    for (int r = 0; r < 10; ++r) {
      double want = 0.0;
      for (int j = 0; j < 6; ++j) want += t[r][j] * y[j];
      EXPECT_NEAR(x[static_cast<std::size_t>(r)], want, 1e-10) << "unknown " << r + 1;
    }
  }
}

TEST_F(TsSlideCouplingTest, InterpolationAtTheMovedPoint) {
  const double s = 0.2;
  const int q = node(1.0f, 0.0f);
  const int r = node(static_cast<float>(std::cos(s)), static_cast<float>(std::sin(s)));
  const int inner = node(0.8f, 0.1f);
  const int far = node(2.0f, 2.0f);
  const int se = model::test::add_se(2);
  model::test::add_element(1, se, {q, r, inner});
  // This element shares q and the inner node with the first but not r, so the lookup has to match
  // both q and r to choose the right one.
  model::test::add_element(1, se, {inner, far, q});
  struct Case {
    double w;
    int node;     // the node that takes all of the weight
    double coef;
  };
  // The size of w is the share of q and its sign carries over to the coefficients: 1 puts the
  // point on q, 0 on r, and -1 on q with the value negated.
  for (const Case c : {Case{1.0, q, 1.0}, Case{-1.0, q, -1.0}, Case{0.0, r, 1.0}}) {
    SCOPED_TRACE(c.w);
    std::vector<int> nodes;
    std::vector<double> coef;
    ASSERT_EQ(get_el_vp_eq(nodes, coef, c.w, q, r, s), 3);
    EXPECT_EQ(nodes, (std::vector<int>{q, r, inner}));
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(coef[k], nodes[k] == c.node ? c.coef : 0.0, 1e-4);
    }
  }
  // The vectors start non-empty so that the check below shows the call clears the node list when
  // it finds no element. Node r is only in the first element and far only in the second.
  std::vector<int> nodes{1};
  std::vector<double> coef{1.0};
  EXPECT_EQ(get_el_vp_eq(nodes, coef, 0.5, r, far, s), 0);  // no common element
  EXPECT_TRUE(nodes.empty());
}

}  // namespace
}  // namespace ts_slide_coupling_test
}  // namespace quelm::ts
