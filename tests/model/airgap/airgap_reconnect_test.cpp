#include "model/airgap/airgap_reconnect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "base/control_state.h"
#include "model/airgap/band_fixture.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace band_test {
namespace {

// The cut lines of the sector as the cut search hands them over: column 1 the rotor end.
BoundaryCuts side_cuts(const Sector& s) {
  BoundaryCuts a;
  a.first(1) = s.rotor_surface.front();
  a.second(1) = s.stator_surface.front();
  a.first(2) = s.rotor_surface.back();
  a.second(2) = s.stator_surface.back();
  return a;
}

struct CodeOf {
  int bc, partner;
  bool operator==(const CodeOf&) const = default;
};
std::map<int, CodeOf> periodic_nodes() {
  std::map<int, CodeOf> out;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && t.bc[u] >= 3) out[k] = {t.bc[u], t.per_nd[u]};
  }
  return out;
}

// Number of distinct end nodes of the node chains.
int chain_end_nodes() {
  std::set<int> ends;
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    ends.insert(std::abs(t.ncnod1[u]));
    ends.insert(std::abs(t.ncnod2[u]));
  }
  return static_cast<int>(ends.size());
}

void expect_sound_mesh(double area_before) { test::expect_sound_mesh(area_before, 1e-8); }

TEST(ReconnectCutLines, TurnedRotorIsJoinedToTheStatorAcrossTheBand) {
  struct Case {
    const char* name;
    double turn;      // degrees the rotor turned
    double offset;    // angle of the first sector side
    bool second_order;
    bool swapped_rows;  // the caller lists the line at the second side first
    bool corners;       // the corners of the outer boundary are given (range pairing)
    int coded_side = 1;
    bool beside_corners = false;  // the stator ends given one node away from the corners
    std::vector<double> rotor_deg = {};  // the rotor surface nodes (empty: even steps)
  };
  // Dense nodes in the middle, as on a magnet, few beside it.
  const std::vector<double> uneven = {0, 9, 18, 24, 29, 34, 39, 44, 49, 54, 59, 64, 69, 78, 90};
  const Case cases[] = {
      {"turned by two node steps", 15.0, 0.0, false, false, false},
      {"turned between nodes", 10.0, 0.0, false, false, false},
      {"lines listed the other way round", 10.0, 0.0, false, true, false},
      {"sides paired through the corners", 10.0, 0.0, false, false, true},
      {"second side carries the codes", 10.0, 0.0, false, false, false, 2},
      {"stator ends beside the corners move to them", 10.0, 0.0, false, false, false, 1, true},
      {"not turned", 0.0, 0.0, false, false, false},
      {"first side at 355 degrees", 10.0, -5.0, false, false, false},
      {"second-order chains", 10.0, 0.0, true, false, false},
      {"unevenly spaced rotor surface", 25.0, 0.0, false, false, false, 1, false, uneven},
      {"unevenly spaced rotor surface turned back", -25.0, 0.0, false, false, false, 1, false,
       uneven},
      {"unevenly spaced, second order", 25.0, 0.0, true, false, false, 1, false, uneven},
      // The rotor corner is nearer to both stator corners than any other surface node.
      {"turned nearly a whole sector", 88.0, 0.0, false, false, false, 1, false, uneven},
      {"turned back nearly a whole sector", -88.0, 0.0, false, false, false, 1, false, uneven},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SectorSpec spec;
    spec.offset = c.offset;
    spec.second_order = c.second_order;
    spec.coded_side = c.coded_side;
    spec.rotor_deg = c.rotor_deg;
    const Sector s = build_sector(spec);
    const double area = total_area();
    BoundaryCuts a = side_cuts(s);
    if (c.beside_corners) {
      a.second(1) = s.stator_surface[1];
      a.second(2) = s.stator_surface[s.stator_surface.size() - 2];
    }
    if (c.swapped_rows) {
      std::swap(a.first(1), a.first(2));
      std::swap(a.second(1), a.second(2));
    }
    const BoundaryCuts passed = a;
    std::array<std::int32_t, 4> corners{};
    if (c.corners) {
      corners = {s.rotor_inner.front(), s.stator_outer.front(), s.stator_outer.back(),
                 s.rotor_inner.back()};
    }
    open_and_turn(s, s.cut_chains, c.turn);
    ASSERT_LT(total_area(), area);  // the band mesh went with the cut chains

    InteriorCuts b;
    const std::array<int, 2> segments{2, 3};
    int status = -7;
    float x = 0.0f, y = 0.0f;
    reconnect_cut_lines(a, 2, b, 0, segments, {}, 0.0f, 0.0f, 1, status, x, y, corners);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(a, passed);  // the caller's table is kept
    expect_sound_mesh(area);
    EXPECT_GT(check_periodic_pairs(spec.deg), 0);
    if (c.second_order) {
      // Every chain carries a middle node and every element is of second order.
      const NdchnTable& t = db().ndchn_table;
      for (int k = 1; k <= t.hwm; ++k) {
        if (t.in_use(k)) {
          EXPECT_NE(t.ncnodmid[static_cast<std::size_t>(k)], 0) << "chain " << k;
        }
      }
      const EleTable& e = db().ele_table;
      for (int k = 1; k <= e.hwm; ++k) {
        if (e.in_use(k)) {
          EXPECT_GT(e.type[static_cast<std::size_t>(k)], 2) << "element " << k;
        }
      }
    }
  }
}

// Closes the band at the given cut lines (chains 2 per line), returns the status.
int close_lines(BoundaryCuts a, int n, int repair) {
  InteriorCuts b;
  const std::array<int, 2> segments{2, 2};
  int status = 0;
  float x = 0.0f, y = 0.0f;
  reconnect_cut_lines(a, n, b, 0, segments, {}, 0.0f, 0.0f, repair, status, x, y, {});
  return status;
}

TEST(ReconnectCutLines, SwitchOffLeavesThePartnersAsTheyWere) {
  const Sector s = build_sector({});
  open_and_turn(s, s.cut_chains, 10.0);
  const std::map<int, CodeOf> before = periodic_nodes();
  EXPECT_EQ(close_lines(side_cuts(s), 2, 0), 5);
  EXPECT_EQ(periodic_nodes(), before);
}

TEST(ReconnectCutLines, NothingToCloseChangesNothing) {
  const Sector s = build_sector({});
  const int nodes = get_numnd(), chains = get_numnc();
  BoundaryCuts a = side_cuts(s);
  InteriorCuts b;
  int status = 9;
  float x = 1.0f, y = 2.0f;
  reconnect_cut_lines(a, 0, b, 0, {}, {}, 3.0f, 4.0f, 1, status, x, y, {});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_numnd(), nodes);
  EXPECT_EQ(get_numnc(), chains);
}

TEST(ReconnectCutLines, LineWithoutBoundaryCreatesNothing) {
  const Sector s = build_sector({});
  open_and_turn(s, s.cut_chains, 10.0);
  const int nodes = get_numnd(), chains = get_numnc();
  BoundaryCuts a = side_cuts(s);
  a.first(1) = test::add_node(0.0f, 0.0f);  // a node no chain touches, nearer the origin
  EXPECT_EQ(close_lines(a, 2, 1), 1);
  EXPECT_EQ(get_numnd(), nodes + 1);
  EXPECT_EQ(get_numnc(), chains);

  // One cut line only: the second row is empty.
  a = side_cuts(s);
  a.first(2) = a.second(2) = 0;
  EXPECT_EQ(close_lines(a, 1, 1), 1);
  EXPECT_EQ(get_numnd(), nodes + 1);
  EXPECT_EQ(get_numnc(), chains);
}

// ---- One interior cut ----

struct InteriorCase {
  const char* name;
  bool pairs_routine;  // reconnect_cut_pairs instead of reconnect_cut_lines
  bool large;          // radii in metres: no rotor node lies near enough to the stator end
  bool inner_second;   // the caller lists the inner end in column 2
};

TEST(ReconnectInteriorCut, LineToTheNearestRotorNodeWhenItIsNearEnough) {
  const InteriorCase cases[] = {
      {"lines routine, near", false, false, false},
      {"lines routine, inner end in column 2", false, false, true},
      {"pairs routine, near", true, false, true},
      {"lines routine, no node near enough", false, true, false},
      {"pairs routine, no node near enough", true, true, false},
  };
  for (const InteriorCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SectorSpec spec;
    spec.interior_deg = 30.0;
    if (c.large) {
      // Metres: the distance bound (the square root of the cut's length) lies below it.
      spec = {6.0, 10.0, 10.5, 14.0, 90.0, 0.0, 6, 1, 30.0, false};
    } else {
      spec.interior_deg = 45.0;
    }
    const Sector s = build_sector(spec);
    const Keys& line = s.cut_nodes[2];
    const int inner = line.front(), outer = line.back();
    const double step = spec.deg / spec.arc_segments;
    const double turn = c.large ? 0.5 * step : step;
    open_and_turn(s, s.interior_chains, turn);
    const int chains = get_numnc();

    InteriorCuts b;
    b.first(1) = c.inner_second ? outer : inner;
    b.second(1) = c.inner_second ? inner : outer;
    const std::array<int, 1> segments{1};
    int status = 0;
    float x = 0.0f, y = 0.0f;
    BoundaryCuts a;
    if (c.pairs_routine) {
      std::array<float, 2> xs{}, ys{};
      reconnect_cut_pairs(a, 0, b, 1, {}, segments, status, xs, ys);
      x = xs[0];
      y = ys[0];
    } else {
      reconnect_cut_lines(a, 0, b, 1, {}, segments, 0.0f, 0.0f, 1, status, x, y, {});
    }
    EXPECT_EQ(status, 5);
    EXPECT_EQ(b.first(1), inner);
    EXPECT_EQ(b.second(1), outer);
    const double r_in = spec.r1, r_out = spec.r2;
    if (c.large) {
      // No line: the band is meshed whole from a point on the outer end's angle.
      EXPECT_EQ(get_numnc(), chains);
      const double rho = c.pairs_routine ? 0.5 * (r_in + r_out) : 0.8 * r_out + 0.2 * r_in;
      EXPECT_NEAR(x, rho * std::cos(rad(spec.interior_deg)), 1e-6 * rho);
      EXPECT_NEAR(y, rho * std::sin(rad(spec.interior_deg)), 1e-6 * rho);
      const test::MeshCheck m = test::check_whole_mesh();
      EXPECT_EQ(m.inverted, 0);
      EXPECT_EQ(m.open_inside, 0);
    } else {
      // One new chain from the rotor node that turned onto the line's angle to the outer end.
      ASSERT_EQ(get_numnc(), chains + 1);
      const int k = db().ndchn_table.hwm;
      const int turned_onto = s.rotor_surface[static_cast<std::size_t>(
          std::lround((spec.interior_deg - turn) / step))];
      EXPECT_EQ(std::abs(db().ndchn_table.ncnod1[static_cast<std::size_t>(k)]), turned_onto);
      EXPECT_EQ(std::abs(db().ndchn_table.ncnod2[static_cast<std::size_t>(k)]), outer);
      const double rho = 0.8 * r_out + 0.2 * r_in;
      EXPECT_NEAR(x, rho * 0.9999619, 1e-6);
      EXPECT_NEAR(y, rho * 0.008726535, 1e-6);
      EXPECT_EQ(test::check_whole_mesh().inverted, 0);
    }
  }
}

// An inner end on the boundary of no meshed region has no boundary node near the outer end:
// closing the pairs of four cut lines builds no line then, where closing one or two cut lines
// joins the inner end itself when it lies near enough.
TEST(ReconnectInteriorCut, InnerEndOnNoMeshedBoundary) {
  for (const bool pairs_routine : {true, false}) {
    SCOPED_TRACE(pairs_routine ? "pairs routine" : "lines routine");
    reset_state();
    const int inner = node_at(0.030, 10.0), outer = node_at(0.031, 12.0);
    InteriorCuts b;
    b.first(1) = inner;
    b.second(1) = outer;
    const std::array<int, 1> segments{1};
    int status = 0;
    float x = 0.0f, y = 0.0f;
    BoundaryCuts a;
    if (pairs_routine) {
      std::array<float, 2> xs{}, ys{};
      reconnect_cut_pairs(a, 0, b, 1, {}, segments, status, xs, ys);
      x = xs[0];
      y = ys[0];
    } else {
      reconnect_cut_lines(a, 0, b, 1, {}, segments, 0.0f, 0.0f, 1, status, x, y, {});
    }
    if (pairs_routine) {
      EXPECT_EQ(get_numnc(), 0);
      // The point of the band on the outer end's angle at the mean radius.
      EXPECT_NEAR(x, 0.0305 * std::cos(rad(12.0)), 1e-7);
      EXPECT_NEAR(y, 0.0305 * std::sin(rad(12.0)), 1e-7);
    } else {
      ASSERT_EQ(get_numnc(), 1);
      const int k = db().ndchn_table.hwm;
      EXPECT_EQ(std::abs(db().ndchn_table.ncnod1[static_cast<std::size_t>(k)]), inner);
      EXPECT_EQ(std::abs(db().ndchn_table.ncnod2[static_cast<std::size_t>(k)]), outer);
    }
  }
}

TEST(ReconnectInteriorCut, FullRingBandIsClosedByOneLine) {
  reset_state();
  Sector s;
  s.spec.arc_segments = 24;
  const std::array<Keys, 2> lines = full_ring(s);
  const double area = total_area();
  open_and_turn(s, s.interior_chains, 7.5);
  InteriorCuts b;
  b.first(1) = lines[0].front();
  b.second(1) = lines[0].back();
  b.first(2) = lines[1].front();
  b.second(2) = lines[1].back();
  const std::array<int, 2> segments{1, 1};
  int status = 0;
  float x = 0.0f, y = 0.0f;
  BoundaryCuts a;
  reconnect_cut_lines(a, 0, b, 2, {}, segments, 0.0f, 0.0f, 1, status, x, y, {});
  EXPECT_EQ(status, 5);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_NEAR(m.area, area, 1e-8 * area);
}

// ---- Four cut lines in two pairs ----

void test_codes(int node, int code, int partner) {
  NodFields f;
  int key = node;
  read_nod_raw(2, key, f);
  f.bc = code;
  f.per_nd = partner;
  rewr_nod(node, f);
}

TEST(ReconnectCutPairs, TwoTurnedSectorsAreClosedPairByPair) {
  struct Case {
    const char* name;
    double turn;
    std::array<int, 2> segments;
    int coded_side = 1;  // 2: the anchor has no code, the target line's P node has
    bool second_order = false;
  };
  const Case cases[] = {
      {"turned by two node steps", 15.0, {2, 2}},
      {"turned between nodes, segment counts 3 and 5", 10.0, {3, 5}},
      {"single chains", 10.0, {1, 0}},
      {"not turned", 0.0, {2, 2}},
      {"code on the target side", 15.0, {3, 3}, 2},
      {"no periodic side", 15.0, {2, 2}, 0},
      {"second-order chains", 10.0, {2, 2}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SectorSpec first, second;
    first.cut_segments = second.cut_segments = std::max(c.segments[0], 1);
    first.coded_side = second.coded_side = c.coded_side;
    first.second_order = second.second_order = c.second_order;
    second.offset = 180.0;
    const Sector s1 = build_sector(first);
    const Sector s2 = build_sector(second);
    const double area = total_area();
    // A rotor surface node that slides out of the first sector, prescribed beforehand.
    const int source = s1.rotor_surface[11];
    test_codes(source, 1, 7);
    std::vector<std::int32_t> crossed = s1.cut_chains;
    crossed.insert(crossed.end(), s2.cut_chains.begin(), s2.cut_chains.end());
    open_and_turn(s1, crossed, c.turn);
    const int nodes = chain_end_nodes();

    BoundaryCuts cuts;
    // The second sector's lines first, each pair with its lines in falling angle.
    const BoundaryCuts c1 = side_cuts(s1), c2 = side_cuts(s2);
    cuts.first(1) = c2.first(2), cuts.second(1) = c2.second(2);
    cuts.first(2) = c2.first(1), cuts.second(2) = c2.second(1);
    cuts.first(3) = c1.first(2), cuts.second(3) = c1.second(2);
    cuts.first(4) = c1.first(1), cuts.second(4) = c1.second(1);
    InteriorCuts b;
    int status = 0;
    std::array<float, 2> xs{}, ys{};
    reconnect_cut_pairs(cuts, 4, b, 0, c.segments, {}, status, xs, ys);
    EXPECT_EQ(status, 5);
    // Rows of a pair are put in rising angle.
    EXPECT_EQ(cuts.first(1), c2.first(1));
    EXPECT_EQ(cuts.second(2), c2.second(2));
    EXPECT_EQ(cuts.first(3), c1.first(1));
    // Mesh points in the middle of each band.
    const double rho = 0.8 * first.r2 + 0.2 * first.r1;
    const std::array<double, 2> mid_deg{225.0, 45.0};
    for (std::size_t p = 0; p < 2; ++p) {
      EXPECT_NEAR(xs[p], rho * std::cos(rad(mid_deg[p]) + 0.003), 1e-6);
      EXPECT_NEAR(ys[p], rho * std::sin(rad(mid_deg[p]) + 0.003), 1e-6);
    }
    expect_sound_mesh(area);
    const int periodic = check_periodic_pairs(first.deg);
    const int copied_nodes = static_cast<int>(std::lround(c.turn / 7.5));
    if (c.coded_side == 0) {
      // Nothing periodic: the source node's code is cleared, its partner link stays.
      EXPECT_EQ(periodic, 0);
      EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(source)], 0);
      EXPECT_EQ(db().nod_table.per_nd[static_cast<std::size_t>(source)], 7);
    } else if (copied_nodes > 0) {
      // The source node is linked with its copy: it carries the code when its side does.
      EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(source)], c.coded_side == 2 ? 4 : 0);
      EXPECT_NE(db().nod_table.per_nd[static_cast<std::size_t>(source)], 7);
    }
    // Per pair: one copied node per node step turned, and the inner nodes of the two lines.
    const int nseg = std::max(std::min(c.segments[0], c.segments[1]), 1);
    const int copied = static_cast<int>(std::lround(c.turn / 7.5));
    EXPECT_EQ(chain_end_nodes() - nodes, 2 * (copied + 2 * (nseg - 1)));
    if (c.second_order) {
      // Every new chain has its middle node, on the arc for the copied stretch.
      const NdchnTable& t = db().ndchn_table;
      for (int k = 1; k <= t.hwm; ++k) {
        if (!t.in_use(k)) continue;
        const auto u = static_cast<std::size_t>(k);
        ASSERT_NE(t.ncnodmid[u], 0) << "chain " << k;
        if (t.ncnod1[u] < 0) {
          float x_start, y_start, x_mid, y_mid;
          node_xy(-t.ncnod1[u], x_start, y_start);
          node_xy(std::abs(t.ncnodmid[u]), x_mid, y_mid);
          EXPECT_NEAR(std::hypot(x_mid, y_mid), std::hypot(x_start, y_start), 1e-6)
              << "chain " << k;
        }
      }
    }
  }
}

TEST(ReconnectCutPairs, NothingToCloseIsStatusZero) {
  BoundaryCuts cuts;
  InteriorCuts b;
  int status = 3;
  std::array<float, 2> xs{}, ys{};
  reconnect_cut_pairs(cuts, 0, b, 0, {}, {}, status, xs, ys);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace band_test
}  // namespace quelm::model
