// The node chains of a salient-pole pole pitch over a table of configurations: every chain
// end met by another chain, no two chains crossing, every seed inside a closed loop, and the
// pole shoe with its damper slots (or its pole-face layer) enclosing the shoe's area.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "model/chains/ndchn_cross_check.h"
#include "model/db/model_db.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/sp_rotor_points.h"
#include "sp_rotor_fixture.h"

namespace quelm::model::test {
namespace {

// Nodes that only one chain reaches.
int open_chain_ends() {
  const NdchnTable& t = db().ndchn_table;
  std::map<int, int> degree;
  // Slots run from 1 to hwm inclusive, and deleted ones stay in that range, so in_use has to be
  // asked before the end nodes are read.
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    // End nodes can carry a sign, so both ends are counted under the absolute number. A chain that
    // starts and ends at the same node gives that node 2 and is not reported as open.
    ++degree[std::abs(t.ncnod1[static_cast<std::size_t>(k)])];
    ++degree[std::abs(t.ncnod2[static_cast<std::size_t>(k)])];
  }
  int open = 0;
  for (const auto& [node, n] : degree) open += n == 1 ? 1 : 0;
  return open;
}

// Area of the closed loop around the point; -1 when there is none.
double loop_area(const SpPoint& seed, double alphax) {
  // The seeds are stored without the rotor's turn, while the nodes in the database include it. The
  // angle is added on a copy, before the conversion to x and y, so the caller's seed stays as it
  // was.
  SpPoint p = seed;
  p.phi = seed.phi + static_cast<float>(alphax);
  pol_to_cart(p.r, p.phi, p.x, p.y);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // Fewer than three nodes enclose nothing. The -1 fails the callers' "greater than 0" checks just
  // as a missing loop does.
  if (find_se_loop(p.x, p.y, nearest, loop) != 0 || loop.size() < 3) return -1.0;
  const NodTable& t = db().nod_table;
  double a = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const auto u = static_cast<std::size_t>(std::abs(loop[i]));
    const auto w = static_cast<std::size_t>(std::abs(loop[(i + 1) % loop.size()]));
    // Shoelace sum over the loop's nodes, widened to double before multiplying because the
    // differences are small against the products. The modulo index closes the loop from the last
    // node to the first.
    a += static_cast<double>(t.x[u]) * t.y[w] - static_cast<double>(t.x[w]) * t.y[u];
  }
  return std::fabs(a) / 2.0;
}

// The area of the whole pole shoe from its outline: between the underside x2 and the surface
// (or the edge) over the shoe width.
double shoe_area(const SpPitchPoints& g, const SpWorkValues& v) {
  const double x2 = g.kp[2].x, y1 = g.kp[1].y;
  auto surface = [&](double y) { return g.xc + std::sqrt(double(g.rho) * g.rho - y * y); };
  auto top = [&](double y) {
    if (g.edge == SpEdge::Rounded && y < g.T.y) {
      const double r = v.R_RDG, dy = y - g.Cr.y;
      // Rounding can push dy slightly past the radius; the clamp keeps the root from turning into
      // NaN, which would spoil the whole sum.
      return g.Cr.x + std::sqrt(std::max(0.0, r * r - dy * dy));
    }
    if (g.edge == SpEdge::Bevelled && y < g.S.y)
      return g.B.x + (y - y1) / (g.S.y - y1) * (g.S.x - g.B.x);
    return surface(y);
  };
  const int n = 200000;
  double a = 0.0;
  // y1 is the negative half width, so dy is positive and the strips run from the edge to the axis
  // at y = 0. Each is sampled at its middle, and the result is doubled for the mirrored half.
  const double dy = -y1 / n;
  for (int i = 0; i < n; ++i) a += (top(y1 + (i + 0.5) * dy) - x2) * dy;
  return 2.0 * a;
}

struct Config {
  const char* name;
  std::map<std::string, std::string> values;
};

const std::map<std::string, std::string> kDovetail = {
    {"DELTA", "0.005"}, {"AUFH", "0"}, {"BHNG", "0.05"}, {"BDELTA", "0.08"}, {"HSCHW", "0.03"}};

std::map<std::string, std::string> with(std::map<std::string, std::string> a,
                                        const std::map<std::string, std::string>& b) {
  // On a key present in both maps the value of b wins; a is a copy, so shared tables such as
  // kDovetail are not changed.
  for (const auto& [k, v] : b) a[k] = v;
  return a;
}

std::map<std::string, std::string> t_heads(int n, bool flank_gap) {
  std::map<std::string, std::string> m = {
      {"DELTA", "0.003"},      {"AUFH", "1"},      {"ANZ_HAM", std::to_string(n)},
      {"BHNG", n == 1 ? "0.03" : "0.012"}, {"BHAM", n == 1 ? "0.06" : "0.024"},
      {"BDELTA_HAM", "0.002"}, {"HHAMO", "0.01"},  {"HHAMU", "0.01"}};
  // Without flank gaps the key is left out, not set to zero, so the fixture's own value applies.
  if (flank_gap) m["DELTA_R"] = "0.002";
  return m;
}

class SpRotorStructure : public SpRotorTest {};

TEST_F(SpRotorStructure, EveryConfigurationGivesClosedRegionsAroundItsSeeds) {
  // Each entry lists only what differs from the fixture's machine; the first, with an empty map,
  // runs that machine unchanged.
  const std::vector<Config> configs = {
      {"plain edge, open circular slots, shaft", {}},
      {"rounded edge, dovetail", with({{"R_RDG", "0.01"}}, kDovetail)},
      {"bevelled edge, dovetail with flank gaps",
       with({{"AL_SCHR", "0.1"}, {"H_SCHR", "0.01"}, {"DELTA_R", "0.002"}}, kDovetail)},
      {"one T-head", t_heads(1, false)},
      {"one T-head, flank gaps", t_heads(1, true)},
      {"two T-heads, flank gaps", t_heads(2, true)},
      {"three T-heads, flank gaps", t_heads(3, true)},
      {"four T-heads", t_heads(4, false)},
      {"five T-heads, flank gaps", t_heads(5, true)},
      {"closed elliptic slots", {{"BS3", "0"}, {"H13", "0.0048"}, {"H33", "0.0048"}}},
      {"open elliptic slots", {{"H13", "0.0048"}, {"H33", "0.004"}}},
      {"straight slot ends", {{"H13", "0"}, {"H33", "0"}}},
      {"no damper, plain edge", {{"N3", "0"}}},
      {"no damper, rounded edge", {{"N3", "0"}, {"R_RDG", "0.01"}}},
      {"eccentric shoe, slots", {{"SINUS", "1"}}},
      {"eccentric shoe, rounded edge", {{"SINUS", "1"}, {"R_RDG", "0.01"}}},
      {"eccentric shoe, bevel, no damper",
       {{"SINUS", "1"}, {"N3", "0"}, {"AL_SCHR", "0.1"}, {"H_SCHR", "0.01"}}},
      {"no shaft", {{"MAG_WELLE", "0"}}},
      {"turned by 10 degrees", {{"ALPHAX", "10."}, {"R_RDG", "0.01"}}},
      {"turned, T-heads", with({{"ALPHAX", "10."}}, t_heads(3, true))},
      {"winding without width, down to the core foot", {{"BW2", "0"}, {"HW2", "0.12"}}},
  };
  for (const Config& c : configs) {
    SCOPED_TRACE(c.name);
    // gtest calls SetUp once per test, but this loop builds many machines in one test, so it is
    // repeated before each set of overrides.
    SetUp();
    for (const auto& [k, v] : c.values) machine[k] = v;
    std::string message;
    ASSERT_EQ(run(message), 0);
    ASSERT_EQ(message, "");
    EXPECT_EQ(open_chain_ends(), 0);
    EXPECT_EQ(check_ndchn_crossing(), 1);
    const SpRotorCommon& s = sp();
    const double alphax = s.v.ALPHAX;
    int seeds = 0;
    for (std::size_t i = 0; i < s.sp_region_seeds.size(); ++i) {
      // A radius of exactly 0 marks an unused entry of the fixed seed list.
      if (s.sp_region_seeds[i].r == 0.0f) continue;
      ++seeds;
      EXPECT_GT(loop_area(s.sp_region_seeds[i], alphax), 0.0) << "region seed " << i + 1;
    }
    // Guards against a seed list left empty, for which the loop above would pass without checking
    // anything.
    EXPECT_GE(seeds, 7);
    for (std::size_t i = 0; i < s.sp_damper_slot_seeds.size(); ++i) {
      if (s.sp_damper_slot_seeds[i].r == 0.0f) continue;
      EXPECT_GT(loop_area(s.sp_damper_slot_seeds[i], alphax), 0.0) << "slot seed " << i + 1;
    }
    for (std::size_t i = 0; i < s.sp_layer_seeds.size(); ++i) {
      if (s.sp_layer_seeds[i].r == 0.0f) continue;
      EXPECT_GT(loop_area(s.sp_layer_seeds[i], alphax), 0.0) << "layer seed " << i + 1;
    }
    for (const SpPoint& seed : s.sp_interpolar_seeds) EXPECT_GT(loop_area(seed, alphax), 0.0);
    // This asks whether the key is listed, not what its value is: a new configuration that sets
    // MAG_WELLE to any value also skips the inner seeds.
    if (c.values.count("MAG_WELLE") == 0) {
      for (const SpPoint& seed : s.sp_inner_seeds) EXPECT_GT(loop_area(seed, alphax), 0.0);
    }

    // The shoe: its own loop, the openings and bars of its slots or the sectors of its layer.
    SpPitchPoints g;
    ASSERT_EQ(sp_pitch_points(sp(), g, message), 0);
    double area = loop_area(s.sp_region_seeds[1], alphax);
    // A closed slot is an island inside the shoe's outer loop, whose area already contains it, so
    // adding it would count it twice. An open slot cuts into that loop and must be added back.
    const bool closed_slots = s.v.BS3 == 0.0;
    if (!closed_slots) {
      for (const SpPoint& seed : s.sp_damper_slot_seeds)
        if (seed.r != 0.0f) area += loop_area(seed, alphax);
    }
    for (const SpPoint& seed : s.sp_layer_seeds)
      if (seed.r != 0.0f) area += loop_area(seed, alphax);
    const double want = shoe_area(g, s.v);
    // The loops are polygons with chords in place of arcs, while shoe_area follows the true
    // curves, so the ratio may be off by half a percent: 0.996 passes, 0.994 fails.
    EXPECT_NEAR(area / want, 1.0, 0.005) << area << " " << want;
  }
}

}  // namespace
}  // namespace quelm::model::test
