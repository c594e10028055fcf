#include "model/transform/airgap_cuts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/transform/message_log.h"

namespace quelm::model {
namespace airgap_cuts_test {

using Keys = std::vector<std::int32_t>;

constexpr double kDeg = std::numbers::pi / 180.0;

int polar_node(double r, double deg) {
  return test::add_node(static_cast<float>(r * std::cos(deg * kDeg)),
                        static_cast<float>(r * std::sin(deg * kDeg)));
}

// A 45 degree sector of a machine as node chains: rotor 0.02..0.03 m, air gap to 0.032 m,
// stator to 0.05 m, arcs in steps of 15 degrees, the band closed by chains across it at 0, 15,
// 30 and 45 degrees. node[i][j]: radius i (0.02, 0.03, 0.032, 0.05), angle 15 j degrees.
struct Sector {
  std::array<std::array<int, 4>, 4> node{};
  std::array<int, 4> band{};  // the chains across the gap, by angle
  Keys boundary;              // the outer boundary loop, closed

  // The first side at `offset` degrees.
  explicit Sector(double offset = 0.0) {
    const std::array<double, 4> radii{0.02, 0.03, 0.032, 0.05};
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t j = 0; j < 4; ++j) node[i][j] = polar_node(radii[i], offset + 15.0 * j);
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t j = 0; j < 3; ++j) test::add_chain(node[i][j], node[i][j + 1]);
    for (const std::size_t j : {0u, 3u}) {
      test::add_chain(node[0][j], node[1][j]);
      test::add_chain(node[2][j], node[3][j]);
    }
    for (std::size_t j = 0; j < 4; ++j) band[j] = test::add_chain(node[1][j], node[2][j]);
    boundary = {node[0][0], node[1][0], node[2][0], node[3][0], node[3][1], node[3][2],
                node[3][3], node[2][3], node[1][3], node[0][3], node[0][2], node[0][1],
                node[0][0]};
  }
};

// A closed path through the gap at r = 0.031 m from -10 to 50 degrees and back over the origin
// (the rotor side inside): it crosses the band at 0, 15, 30 and 45 degrees.
struct Path {
  std::vector<float> x, y;
  void add(double r, double deg) {
    x.push_back(static_cast<float>(r * std::cos(deg * kDeg)));
    y.push_back(static_cast<float>(r * std::sin(deg * kDeg)));
  }
  int count() const { return static_cast<int>(x.size()); }
};

Path rotor_path(double offset = 0.0) {
  Path p;
  p.add(0.0, 0.0);
  for (const double deg : {-10.0, 5.0, 20.0, 35.0, 50.0}) p.add(0.031, offset + deg);
  p.add(0.0, 0.0);
  return p;
}

int search(const Path& p, const Keys& boundary, AirgapCutSet& cuts, CutSearchResult& r,
           int rotate = 1, float angle = 0.1f) {
  return cut_airgap_ndchn(p.count(), p.x, p.y, angle, rotate, 1 - rotate, cuts, boundary, r);
}

TEST(AirgapCuts, BoundaryCutsAtTheSectorSidesGiveThePeriod) {
  struct Case {
    const char* name;
    int rotate;
    int side_code;  // boundary code of the outside node at the first side
    double period;
    int kind;
    double offset = 0.0;  // angle of the first side
  };
  const double chord = 2.0 * 0.032 * std::sin(22.5 * kDeg);
  const Case cases[] = {
      {"rotation", 1, 0, std::numbers::pi / 4.0, 0},
      {"antiperiodic rotation", 1, 3, std::numbers::pi / 4.0, 3},
      {"shift", 0, 0, chord, 0},
      // The outside nodes at 157.5 and -157.5 degrees: the sector is the arc through 180.
      {"rotation across the negative x axis", 1, 0, std::numbers::pi / 4.0, 0, 157.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = kCoordCartesian;
    Sector s(c.offset);
    db().nod_table.bc[static_cast<std::size_t>(s.node[2][0])] =
        static_cast<std::int16_t>(c.side_code);
    // One rotor element tells on which side of the two outside nodes the model lies.
    test::add_element(1, test::add_se(), {s.node[0][1], s.node[1][1], s.node[1][2]});
    AirgapCutSet cuts;
    CutSearchResult r;
    ASSERT_EQ(search(rotor_path(c.offset), s.boundary, cuts, r, c.rotate), kCutsFound);
    EXPECT_EQ(r.crossed, 1);
    ASSERT_EQ(cuts.boundary_count, 2);
    // Inside ends first, the cut at 0 degrees first.
    EXPECT_EQ(cuts.boundary.first(1), s.node[1][0]);
    EXPECT_EQ(cuts.boundary.second(1), s.node[2][0]);
    EXPECT_EQ(cuts.boundary.first(2), s.node[1][3]);
    EXPECT_EQ(cuts.boundary.second(2), s.node[2][3]);
    ASSERT_EQ(cuts.interior_count, 2);
    EXPECT_EQ(cuts.interior.first(1), s.node[1][1]);
    EXPECT_EQ(cuts.interior.second(1), s.node[2][1]);
    EXPECT_EQ(cuts.interior.first(2), s.node[1][2]);
    EXPECT_EQ(cuts.interior.second(2), s.node[2][2]);
    EXPECT_NEAR(r.period, c.period, 1e-6);
    EXPECT_EQ(r.period_kind, c.kind);
    // The band chains are gone, the gap's half width is every boundary cut's width.
    EXPECT_EQ(cuts.deleted_chains, (Keys{s.band[0], s.band[1], s.band[2], s.band[3]}));
    for (const int chain : s.band) EXPECT_FALSE(db().ndchn_table.in_use(chain));
    EXPECT_NEAR(cuts.boundary_widths[0], 0.001, 1e-7);
    EXPECT_EQ(cuts.boundary_widths[1], cuts.boundary_widths[0]);
    EXPECT_EQ(cuts.boundary_chains[0], 1);
  }
}

TEST(AirgapCuts, APathInsideTheModelMakesInteriorCutsOnlyAndNoPeriod) {
  Sector s;
  // A thin band within the gap from 5 to 35 degrees.
  Path p;
  for (const double deg : {5.0, 20.0, 35.0}) p.add(0.0315, deg);
  for (const double deg : {35.0, 20.0, 5.0}) p.add(0.0305, deg);
  p.add(0.0315, 5.0);
  AirgapCutSet cuts;
  CutSearchResult r;
  ASSERT_EQ(search(p, s.boundary, cuts, r), kCutsFound);
  EXPECT_EQ(cuts.boundary_count, 0);
  EXPECT_EQ(cuts.interior_count, 2);
  EXPECT_EQ(r.period, 0.0f);
  EXPECT_TRUE(db().ndchn_table.in_use(s.band[0]));
  EXPECT_FALSE(db().ndchn_table.in_use(s.band[1]));
}

TEST(AirgapCuts, ACrossedChainIsFollowedThroughNodesWithOneOtherChain) {
  struct Case {
    const char* name;
    bool branch;  // a further chain leaves the inner middle node
    int chains;
  };
  for (const Case& c : {Case{"straight on", false, 3}, Case{"branch", true, 2}}) {
    SCOPED_TRACE(c.name);
    reset_state();
    Sector s;
    // The chain across the gap at 15 degrees as three chains through two middle nodes.
    const int inner = polar_node(0.0305, 15.0), outer = polar_node(0.0315, 15.0);
    db().ndchn_table.ncnod2[static_cast<std::size_t>(s.band[1])] = inner;
    const int middle = test::add_chain(inner, outer);
    const int last = test::add_chain(outer, s.node[2][1]);
    if (c.branch) test::add_chain(inner, polar_node(0.0305, 10.0));
    AirgapCutSet cuts;
    CutSearchResult r;
    ASSERT_EQ(search(rotor_path(), s.boundary, cuts, r), kCutsFound);
    ASSERT_EQ(cuts.interior_count, 2);
    EXPECT_EQ(cuts.interior.first(1), c.branch ? inner : s.node[1][1]);
    EXPECT_EQ(cuts.interior.second(1), s.node[2][1]);
    EXPECT_EQ(cuts.interior_chains[0], c.chains);
    EXPECT_FALSE(db().ndchn_table.in_use(middle));
    EXPECT_FALSE(db().ndchn_table.in_use(last));
    EXPECT_EQ(db().ndchn_table.in_use(s.band[1]), c.branch);
  }
}

// A unit square whose left side is five chains, every node on it holding a further chain into
// the square, and a path with five spikes through the left side.
TEST(AirgapCuts, AFifthBoundaryCutIsRefusedWithNothingDeleted) {
  control().coord_system = kCoordCartesian;
  std::vector<std::string> texts;
  state().base.messages = std::make_unique<test::MessageLineLog>(texts);
  std::array<int, 6> left{};
  for (std::size_t i = 0; i < 6; ++i) left[i] = test::add_node(0.0f, 0.2f * i);
  const int br = test::add_node(1.0f, 0.0f), tr = test::add_node(1.0f, 1.0f);
  for (std::size_t i = 0; i < 5; ++i) test::add_chain(left[i], left[i + 1]);
  test::add_chain(left[0], br);
  test::add_chain(br, tr);
  test::add_chain(tr, left[5]);
  for (std::size_t i = 0; i < 6; ++i)
    test::add_chain(left[i], test::add_node(0.1f, 0.2f * i + (i == 0 ? 0.05f : -0.05f)));
  const Keys boundary{left[0], br, tr, left[5], left[4], left[3], left[2], left[1], left[0]};
  Path p;
  p.x = {-0.2f};
  p.y = {0.0f};
  for (int k = 0; k < 5; ++k) {
    const float y = 0.1f + 0.2f * k;
    p.x.insert(p.x.end(), {-0.1f, 0.05f, -0.1f});
    p.y.insert(p.y.end(), {y - 0.02f, y, y + 0.02f});
  }
  p.x.insert(p.x.end(), {-0.2f, -0.2f});
  p.y.insert(p.y.end(), {1.0f, 0.0f});
  const test::ModelPrint before = test::model_print();
  AirgapCutSet cuts;
  CutSearchResult r;
  EXPECT_EQ(search(p, boundary, cuts, r, 0), kCutsRefused);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_TRUE(cuts.deleted_chains.empty());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Max. 4 cuts with nd-chains possible");
}

// Short vertical chains side by side in a square of 1 m, crossed by a thin band of a path.
TEST(AirgapCuts, MoreThan600InteriorCutsAreRefusedWithNothingDeleted) {
  struct Case {
    int chains;
    bool refused;
  };
  for (const Case& c : {Case{600, false}, Case{601, true}}) {
    SCOPED_TRACE(c.chains);
    reset_state();
    control().coord_system = kCoordCartesian;
    std::vector<std::string> texts;
    state().base.messages = std::make_unique<test::MessageLineLog>(texts);
    const Keys boundary{test::add_node(0.0f, 0.0f), test::add_node(1.0f, 0.0f),
                        test::add_node(1.0f, 1.0f), test::add_node(0.0f, 1.0f)};
    for (int i = 0; i < c.chains; ++i) {
      const float x = 0.1f + 0.001f * static_cast<float>(i);
      test::add_chain(test::add_node(x, 0.4f), test::add_node(x, 0.6f));
    }
    Path p;
    p.x = {0.05f, 0.95f, 0.95f, 0.05f, 0.05f};
    p.y = {0.45f, 0.45f, 0.55f, 0.55f, 0.45f};
    const test::ModelPrint before = test::model_print();
    AirgapCutSet cuts;
    CutSearchResult r;
    const int status = search(p, boundary, cuts, r);
    if (c.refused) {
      EXPECT_EQ(status, kCutsRefused);
      EXPECT_EQ(test::model_print(), before);
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), "More than 600 cuts with int. nd-chains");
    } else {
      EXPECT_EQ(status, kCutsFound);
      EXPECT_EQ(cuts.deleted_chains.size(), 600u);
      EXPECT_TRUE(texts.empty());
      // Lines that end nowhere give no cut to rebuild.
      EXPECT_EQ(cuts.interior_count, 0);
    }
  }
}

TEST(AirgapCuts, AskingModeQuestionsAndTheUnattendedAnswerIsYes) {
  std::vector<std::string> texts;
  state().base.messages = std::make_unique<test::MessageLineLog>(texts);
  airgap_cut_state().cut_question_mode = 1;
  Sector s;
  AirgapCutSet cuts;
  CutSearchResult r;
  ASSERT_EQ(search(rotor_path(), s.boundary, cuts, r), kCutsFound);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Delete crossed nd-chains ( Yes/No )",
                       "Crossed nd-chains deleted, Generate new ones ( Yes/No )"}));
  EXPECT_EQ(cuts.boundary_count, 2);
  EXPECT_FALSE(db().ndchn_table.in_use(s.band[0]));
}

TEST(AirgapCuts, APolarShiftBelowTwoDegreesSearchesNothing) {
  control().coord_system = kCoordPolar;
  Sector s;
  const test::ModelPrint before = test::model_print();
  AirgapCutSet cuts;
  CutSearchResult r;
  EXPECT_EQ(search(rotor_path(), s.boundary, cuts, r, 0, static_cast<float>(1.0 * kDeg)),
            kCutsFound);
  EXPECT_EQ(r.crossed, 0);
  EXPECT_EQ(cuts.boundary_count + cuts.interior_count, 0);
  EXPECT_EQ(test::model_print(), before);
}

}  // namespace airgap_cuts_test
}  // namespace quelm::model
