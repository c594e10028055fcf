// The two slim-element steps on one triangle: A-B the long side from (0, 0) to (1, 0), the apex C
// above it; N is the end of A-B near the apex's foot, M the middle node of a second-order
// triangle that goes with N, P one more node that partner links may name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh/slim_simplify.h"

namespace quelm::model {
namespace slim_simplify_test {
namespace {

// Nodes named in the cases; a partner link is written as a role, negative for a negative link.
enum Role { kNone = 0, kN = 1, kC = 2, kM = 3, kP = 4, kOne = 9 };  // kOne: the link value 1

// State of one node before or after a step. Left-out members keep their defaults, so {1} means
// code 1, no link and value 0, and {4, -kN} means code 4 with a link to minus the key of N.
struct NodeState {
  int code = 0;
  int link = kNone;  // partner link as a signed role (-kOne is the plain -1)
  // Since the second value is a third of the first, 0.3 goes with 0.1, and a step that swapped the
  // two values or carried over only one would fail the comparison.
  float vp = 0.0f;   // first given value; the second is always a third of it
};

// One row of the table, filled by position, so the member order here must match the rows. States
// are written in roles rather than node keys, which lets the same expectation serve an apex near A
// and one near B.
struct Case {
  const char* name;
  bool quad;
  int pass;
  // cx also decides which end plays N: below 0.5 it is A, otherwise B. The long side has length 1,
  // so cy is the apex height relative to it.
  float cx, cy;  // apex
  bool rz;
  NodeState n, c, m, p;  // before
  // Start value of the flag the step receives. Rows with 1 here and no expected action still
  // expect 1 afterwards: a step that does nothing must not clear what an earlier one set.
  int changed_in;
  int marked;            // expected result of the step
  int changed_out;
  // Expected states of the same four nodes. A node the step must leave alone repeats its state
  // from before, so unwanted writes are caught too.
  NodeState n1, c1, m1, p1;  // after
};

constexpr NodeState kFree{};

const Case kCases[] = {
    // Geometry: nothing changes unless the triangle is flat and the foot lies near an end.
    {"foot in the middle", false, 2, 0.5f, 0.01f, false, kFree, kFree, kFree, kFree, 0, 0, 0,
     kFree, kFree, kFree, kFree},
    {"apex too high for x-y", false, 2, 0.95f, 0.2f, false, kFree, kFree, kFree, kFree, 0, 0, 0,
     kFree, kFree, kFree, kFree},
    {"nor in r-z", false, 2, 0.95f, 0.2f, true, kFree, kFree, kFree, kFree, 0, 0, 0, kFree, kFree,
     kFree, kFree},
    {"a flat one in r-z", false, 2, 0.95f, 0.1f, true, kFree, kFree, kFree, kFree, 0, 1, 1,
     {0, -kC}, {4, -kN}, kFree, kFree},
    {"linear limit 0.12 leaves it", false, 2, 0.95f, 0.15f, false, kFree, kFree, kFree, kFree, 1,
     0, 1, kFree, kFree, kFree, kFree},
    {"quadratic limit 0.17 takes it", true, 2, 0.95f, 0.15f, false, kFree, kFree, kFree, kFree, 0,
     1, 1, {0, -kC}, {4, -kN}, {4, -kN}, kFree},
    // Pass 1: a condition goes to the free node with its values.
    {"apex condition to N", false, 1, 0.95f, 0.05f, false, kFree, {2, kNone, 0.3f}, kFree, kFree,
     0, 1, 1, {2, -kOne, 0.3f}, {2, kNone, 0.3f}, kFree, kFree},
    {"N condition to the apex", false, 1, 0.95f, 0.05f, false, {1, kNone, 0.0f}, kFree, kFree,
     kFree, 0, 1, 1, {1, kNone}, {1, -kOne}, kFree, kFree},
    {"second call changes nothing", false, 1, 0.95f, 0.05f, false, {2, -kOne, 0.3f},
     {2, kNone, 0.3f}, kFree, kFree, 0, 0, 0, {2, -kOne, 0.3f}, {2, kNone, 0.3f}, kFree, kFree},
    {"pass 1, both constrained", false, 1, 0.95f, 0.05f, false, {1}, {2, kNone, 0.3f}, kFree,
     kFree, 1, 0, 1, {1}, {2, kNone, 0.3f}, kFree, kFree},
    {"pass 1, both free", false, 1, 0.95f, 0.05f, false, kFree, kFree, kFree, kFree, 0, 0, 0,
     kFree, kFree, kFree, kFree},
    {"pass 1, periodic code blocks", false, 1, 0.95f, 0.05f, false, kFree, {4, kP}, kFree, kFree,
     0, 0, 0, kFree, {4, kP}, kFree, kFree},
    {"pass 1, a periodic N keeps its link", false, 1, 0.95f, 0.05f, false, {0, kP}, {1}, kFree,
     {4, kN}, 0, 0, 0, {0, kP}, {1}, kFree, {4, kN}},
    {"quadratic pass 1, M follows N", true, 1, 0.95f, 0.05f, false, kFree, {2, kNone, 0.3f},
     kFree, kFree, 0, 1, 1, {2, -kOne, 0.3f}, {2, kNone, 0.3f}, {2, -kOne, 0.3f}, kFree},
    {"quadratic pass 1, a periodic M stays", true, 1, 0.95f, 0.05f, false, kFree,
     {2, kNone, 0.3f}, {3, kP}, {0, kM}, 0, 1, 1, {2, -kOne, 0.3f}, {2, kNone, 0.3f}, {3, kP},
     {0, kM}},
    // Pass 2: free nodes are coupled.
    {"pass 2, N constrained", false, 2, 0.95f, 0.05f, false, {1}, kFree, kFree, kFree, 0, 0, 0,
     {1}, kFree, kFree, kFree},
    {"pass 2, apex constrained", false, 2, 0.95f, 0.05f, false, kFree, {2, kNone, 0.3f}, kFree,
     kFree, 0, 0, 0, kFree, {2, kNone, 0.3f}, kFree, kFree},
    {"apex coupled to B", false, 2, 0.95f, 0.05f, false, kFree, kFree, kFree, kFree, 0, 1, 1,
     {0, -kC}, {4, -kN}, kFree, kFree},
    {"apex coupled to A", false, 2, 0.05f, 0.05f, false, kFree, kFree, kFree, kFree, 0, 1, 1,
     {0, -kC}, {4, -kN}, kFree, kFree},
    {"apex already followed: N follows it", false, 2, 0.95f, 0.05f, false, kFree, {0, -kP},
     kFree, {4, -kC}, 0, 1, 1, {4, -kC}, {0, -kN}, kFree, {4, -kC}},
    {"quadratic: apex already followed, nothing", true, 2, 0.95f, 0.05f, false, kFree, {0, -kP},
     kFree, {4, -kC}, 0, 0, 0, kFree, {0, -kP}, kFree, {4, -kC}},
    {"both in couplings", false, 2, 0.95f, 0.05f, false, {0, -kP}, {0, -kP}, kFree, kFree, 0, 0,
     0, {0, -kP}, {0, -kP}, kFree, kFree},
    {"periodic partner of the apex goes to N", false, 2, 0.95f, 0.05f, false, kFree, {0, kP},
     kFree, {4, kC}, 0, 1, 1, {0, -kC}, {4, -kN}, kFree, {4, kN}},
    {"quadratic, M1 with B", true, 2, 0.95f, 0.05f, false, kFree, kFree, kFree, kFree, 0, 1, 1,
     {0, -kC}, {4, -kN}, {4, -kN}, kFree},
    {"quadratic, M2 with A", true, 2, 0.05f, 0.05f, false, kFree, kFree, kFree, kFree, 0, 1, 1,
     {0, -kC}, {4, -kN}, {4, -kN}, kFree},
    {"quadratic, periodic partner of M goes to N", true, 2, 0.95f, 0.05f, false, kFree, kFree,
     {0, kP}, {4, kM}, 0, 1, 1, {0, -kC}, {4, -kN}, {4, -kN}, {4, kN}},
    {"quadratic, a constrained M stays", true, 2, 0.95f, 0.05f, false, kFree, kFree, {1}, kFree,
     0, 1, 1, {0, -kC}, {4, -kN}, {1}, kFree},
    {"quadratic, a followed M stays", true, 2, 0.95f, 0.05f, false, kFree, kFree, {0, -kP},
     {4, -kM}, 0, 1, 1, {0, -kC}, {4, -kN}, {0, -kP}, {4, -kM}},
};

// Keys of the six nodes created for a row; m1 lies on side B-C and m2 on side C-A.
struct Nodes {
  int a, b, c, m1, m2, p;
  int n(bool near_a) const { return near_a ? a : b; }
};

// Turns a signed role into a signed node key for the row's geometry. With the apex at x = 0.95,
// -kN gives -b and kM gives m1; at x = 0.05 a quadratic row gets -a and m2. kNone gives 0, the
// value for no link.
int key_of(const Nodes& k, bool near_a, bool quad, int role) {
  const int r = role < 0 ? -role : role;
  int key = 0;
  switch (r) {
    case kN: key = k.n(near_a); break;
    case kC: key = k.c; break;
    // The linear step is not passed any middle node, so there M is simply m1, a bystander expected
    // to stay free.
    case kM: key = quad ? (near_a ? k.m2 : k.m1) : k.m1; break;
    case kP: key = k.p; break;
    case kOne: key = 1; break;
    default: return 0;
  }
  return role < 0 ? -key : key;
}

// Writes the state straight into the node table. The link must already be a key from key_of,
// because a role number stored here would point at an unrelated node.
void put(int node, const NodeState& s, int link) {
  NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  t.bc[u] = static_cast<std::int16_t>(s.code);
  t.per_nd[u] = link;
  t.vp_re[u] = s.vp;
  t.vp_im[u] = s.vp / 3.0f;
}

// Compares all four table entries of a node. The EXPECT macros carry on after a mismatch, so one
// run shows every wrong entry, labelled with case name and role.
void expect(int node, const NodeState& s, int link, const std::string& what) {
  const NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  EXPECT_EQ(t.bc[u], s.code) << what;
  EXPECT_EQ(t.per_nd[u], link) << what;
  EXPECT_FLOAT_EQ(t.vp_re[u], s.vp) << what;
  EXPECT_FLOAT_EQ(t.vp_im[u], s.vp / 3.0f) << what;
}

// Builds the triangle afresh for each row, stores the start states, runs one step and then checks
// all six nodes. Resetting first keeps rows independent of each other and of their order.
TEST(SlimSteps, CasesOfBothSteps) {
  for (const Case& cs : kCases) {
    reset_state();
    // Set for every row, since the height limit depends on it: the apex at 0.1 is taken in r-z.
    control().coord_system = cs.rz ? kCoordRz : kCoordCartesian;
    Nodes k{};
    k.a = test::add_node(0.0f, 0.0f);
    k.b = test::add_node(1.0f, 0.0f);
    k.c = test::add_node(cs.cx, cs.cy);
    // Middle nodes exist in linear rows as well, because the checks below read them. For an apex
    // at (0.95, 0.05), m1 is at (0.975, 0.025) and m2 at (0.475, 0.025).
    k.m1 = test::add_node(0.5f * (1.0f + cs.cx), 0.5f * cs.cy);  // side B-C
    k.m2 = test::add_node(0.5f * cs.cx, 0.5f * cs.cy);           // side C-A
    k.p = test::add_node(2.0f, 2.0f);
    const bool near_a = cs.cx < 0.5f;
    // Roles can be resolved only from here on, when all six keys are known; a link may name any of
    // N, C, M and P.
    const int n = k.n(near_a), m = key_of(k, near_a, cs.quad, kM);
    const int other_m = m == k.m1 ? k.m2 : k.m1;
    put(n, cs.n, key_of(k, near_a, cs.quad, cs.n.link));
    put(k.c, cs.c, key_of(k, near_a, cs.quad, cs.c.link));
    put(m, cs.m, key_of(k, near_a, cs.quad, cs.m.link));
    put(k.p, cs.p, key_of(k, near_a, cs.quad, cs.p.link));
    // The row is const and the step updates this flag in place, so it works on a copy.
    int changed = cs.changed_in;
    // The corner coordinates are passed separately from the keys and have to agree with the nodes
    // added above.
    const int marked =
        cs.quad ? slim_simplify_quad(0, 0, 1, 0, cs.cx, cs.cy, 1.0, k.a, k.b, k.c, k.m1, k.m2,
                                     changed, cs.pass, 0)
                : slim_simplify_lin(0, 0, 1, 0, cs.cx, cs.cy, 1.0, k.a, k.b, k.c, changed,
                                    cs.pass, 0);
    const std::string name = cs.name;
    EXPECT_EQ(marked, cs.marked) << name;
    EXPECT_EQ(changed, cs.changed_out) << name;
    expect(n, cs.n1, key_of(k, near_a, cs.quad, cs.n1.link), name + ": N");
    expect(k.c, cs.c1, key_of(k, near_a, cs.quad, cs.c1.link), name + ": C");
    expect(m, cs.m1, key_of(k, near_a, cs.quad, cs.m1.link), name + ": M");
    expect(k.p, cs.p1, key_of(k, near_a, cs.quad, cs.p1.link), name + ": P");
    // Only the middle node on the side between N and the apex may change; the one on the other
    // short side must still be free.
    expect(other_m, kFree, 0, name + ": the other middle node");
    // The end of A-B away from the apex takes no part in either pass, so it too must be untouched.
    expect(near_a ? k.b : k.a, kFree, 0, name + ": the far end");
  }
}

}  // namespace
}  // namespace slim_simplify_test
}  // namespace quelm::model
