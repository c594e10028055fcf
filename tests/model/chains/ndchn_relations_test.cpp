// Node-chain queries: the superelements and elements at a chain, crossing chains, neighbours
// in a node path; and the check for node chains with an open end.
#include "model/chains/ndchn_relations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/grid_mesh.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_node;
using test::add_se;

TEST(NodeChainRelations, OuterChainBordersOneSuperelementInnerChainTwo) {
  control().coord_system = kCoordCartesian;
  const test::GridMesh g = test::make_grid(3, 2, 0.02f, 0.01f, 1);
  std::vector<std::int32_t> ses;
  EXPECT_EQ(get_ndchn_se_list(ndchn_between_nodes(g.node(0, 0), g.node(1, 0)), ses), 1);
  EXPECT_EQ(ses, std::vector<std::int32_t>{g.se[0]});
  const int inner = ndchn_between_nodes(g.node(1, 0), g.node(1, 1));
  EXPECT_EQ(get_ndchn_se_list(inner, ses), 2);
  EXPECT_EQ(ses, (std::vector<std::int32_t>{g.se[0], g.se[1]}));
  std::array<std::int32_t, 2> elements{};
  EXPECT_EQ(get_ndchn_ele(inner, elements), 2);
}

TEST(NodeChainRelations, SearchStopsAtTwoSuperelements) {
  const int a = add_node(0, 0), b = add_node(1, 0);
  const int chain = add_chain(a, b);
  for (int i = 0; i < 3; ++i) writ_se_ndchn(add_se(), std::vector<std::int32_t>{chain, -chain});
  std::vector<std::int32_t> ses;
  EXPECT_EQ(get_ndchn_se_list(chain, ses), 2);
  EXPECT_EQ(ses, (std::vector<std::int32_t>{1, 2}));
}

TEST(NodeChainRelations, CrossingChordsAreFoundSharedEndsAndParallelsAreNot) {
  struct Case {
    const char* what;
    std::array<float, 4> first, second;  // x0, y0, x1, y1
    bool share_end;
    int status;
  };
  const Case cases[] = {
      {"X", {0, 0, 1, 1}, {0, 1, 1, 0}, false, 0},
      {"shared end", {0, 0, 1, 0}, {1, 0, 1, 1}, true, 1},
      {"parallel", {0, 0, 1, 0}, {0, 0.5f, 1, 0.5f}, false, 1},
      {"apart", {0, 0, 1, 0}, {2, 1, 3, 1}, false, 1},
  };
  for (const Case& c : cases) {
    reset_state();
    const int a = add_node(c.first[0], c.first[1]), b = add_node(c.first[2], c.first[3]);
    add_chain(a, b);
    const int s = c.share_end ? b : add_node(c.second[0], c.second[1]);
    add_chain(s, add_node(c.second[2], c.second[3]));
    std::vector<std::int32_t> work;
    EXPECT_EQ(sel_ndchn_in_region(work), c.status) << c.what;
    EXPECT_EQ(work.size(), 4u) << c.what;
  }
}

// Many chords over the drawing, binned by where they lie: a ring of 96 chords closed end to end
// crosses nothing; a chord laid across it is found crossing it, however far apart in the grid
// and in the keys the two lie, and one inside the ring that meets no chord is not.
TEST(NodeChainRelations, AChordAcrossARingOfManyIsFoundWhereverItLies) {
  struct Case {
    const char* what;
    std::array<float, 4> extra;  // x0, y0, x1, y1 (none: all 0)
    int status;
  };
  const Case cases[] = {
      {"the ring alone", {0, 0, 0, 0}, 1},
      {"across the whole ring", {-2, -0.1f, 2, 0.1f}, 0},
      {"across its rim at one place", {0.9f, 0.9f, 0.5f, 0.5f}, 0},
      {"inside, meeting nothing", {-0.5f, 0, 0.5f, 0}, 1},
  };
  constexpr int kChords = 96;
  for (const Case& c : cases) {
    reset_state();
    if (c.extra != std::array<float, 4>{}) {
      add_chain(add_node(c.extra[0], c.extra[1]), add_node(c.extra[2], c.extra[3]));
    }
    std::vector<int> ring;
    for (int i = 0; i < kChords; ++i) {
      const double a = 2.0 * std::acos(-1.0) * i / kChords;
      ring.push_back(add_node(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))));
    }
    for (int i = 0; i < kChords; ++i) add_chain(ring[i], ring[(i + 1) % kChords]);
    std::vector<std::int32_t> work;
    EXPECT_EQ(sel_ndchn_in_region(work), c.status) << c.what;
  }
}

TEST(NodeChainRelations, AdjacentEdgeOnlyForNeighboursInThePath) {
  grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
  const int p = add_node(0, 0), q = add_node(1, 0), r = add_node(1, 1), s = add_node(0, 1);
  const std::vector<std::int32_t> path{p, q, r, s};
  EXPECT_EQ(draw_adjacent_edge(p, q, path), 0);
  EXPECT_EQ(draw_adjacent_edge(p, s, path), 0);  // the last and the first are neighbours
  EXPECT_EQ(draw_adjacent_edge(p, r, path), 1);
  const int elsewhere = add_node(0.5f, 0.5f);
  EXPECT_EQ(draw_adjacent_edge(elsewhere, q, path), 1);
}

TEST(OpenChainCheck, ClosedSquareIsNotReported) {
  const test::Outline sq = test::chain_polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
  std::string text = "old";
  EXPECT_EQ(check_open_ndchn(1, text), 0);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(get_numnc(), 4);
  EXPECT_EQ(ndchn_state().ndchn_check_flag, 1);
}

TEST(OpenChainCheck, SingleChainIsReportedAndAskedAbout) {
  const int chain = add_chain(add_node(0, 0), add_node(1, 0));
  std::string text;
  EXPECT_EQ(check_open_ndchn(0, text), 1);
  EXPECT_EQ(text, kRedOpenEnds);
  EXPECT_EQ(ndchn_state().ndchn_check_flag, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(check_open_ndchn(1, text), 1);  // kept
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("Red lines are open ended, delete or continue"),
      std::string::npos);
  EXPECT_EQ(ndchn_state().ndchn_check_flag, 0);
  EXPECT_TRUE(db().ndchn_table.in_use(chain));  // the answer proposed is No
}

TEST(OpenChainCheck, TheCheckWritesTheParameterFileOfTheOpenModel) {
  quelm::test::ScratchDir dir;
  dir.enter();
  store::file_fem_open("motor.I7", io::kModeNew, 1);
  state().grf.view->model_title = "Checked outline";
  const test::Outline sq = test::chain_polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
  std::string text;
  EXPECT_EQ(check_open_ndchn(0, text), 0);
  EXPECT_NE(quelm::test::read_file("motor.A7").find("Checked outline"), std::string::npos);
  reset_state();  // the model's files are closed before the folder goes
}

TEST(OpenChainCheck, DuplicateGoesAndEmptyRecordsAreDropped) {
  const test::Outline sq = test::chain_polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
  const int twin = add_chain(sq.nodes[1], sq.nodes[0]);  // the first side again, reversed
  int empty;
  nxt_nckey(empty);
  writ_ndchn(empty, 0, 0, 0);
  std::string text;
  EXPECT_EQ(check_open_ndchn(0, text), 0);
  EXPECT_FALSE(db().ndchn_table.in_use(sq.chains[0]));  // the earlier of the two goes
  EXPECT_TRUE(db().ndchn_table.in_use(twin));
  EXPECT_FALSE(db().ndchn_table.in_use(empty));
  EXPECT_EQ(get_numnc(), 4);
}

TEST(OpenChainCheck, OfSeveralRecordsOnOnePairOfNodesOnlyTheLastStays) {
  // A square whose first side has two more records (one reversed) and whose third side one
  // more: the earlier records of each pair go, the last one in key order stays, whichever way
  // round it runs; the other sides are left alone.
  const test::Outline sq = test::chain_polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
  const int second = add_chain(sq.nodes[1], sq.nodes[0]);
  const int third_side_twin = add_chain(sq.nodes[2], sq.nodes[3]);
  const int last = add_chain(sq.nodes[0], sq.nodes[1]);
  std::string text;
  EXPECT_EQ(check_open_ndchn(0, text), 0);
  const NdchnTable& t = db().ndchn_table;
  EXPECT_FALSE(t.in_use(sq.chains[0]));
  EXPECT_FALSE(t.in_use(second));
  EXPECT_TRUE(t.in_use(last));
  EXPECT_TRUE(t.in_use(sq.chains[1]));
  EXPECT_FALSE(t.in_use(sq.chains[2]));
  EXPECT_TRUE(t.in_use(third_side_twin));
  EXPECT_TRUE(t.in_use(sq.chains[3]));
  EXPECT_EQ(get_numnc(), 4);
}

TEST(OpenChainCheck, GreenMarksWhileChainsAreDrawnInRed) {
  grf::colour_var(grf::kColourNodeChains) = 1;
  add_chain(add_node(0, 0), add_node(1, 0));
  std::string text;
  EXPECT_EQ(check_open_ndchn(0, text), 1);
  EXPECT_EQ(text, kGreenOpenEnds);
}

TEST(OpenChainCheck, StoringAChainClearsTheCheckFlag) {
  ndchn_state().ndchn_check_flag = 1;
  control().ndchn_with_nodes = 1;
  std::vector<float> x{0.0f, 0.01f}, y{0.0f, 0.0f};
  int status = 0;
  store_ndchn_geom(x, y, 2, 0, 5, status);
  EXPECT_EQ(ndchn_state().ndchn_check_flag, 0);
}

// A menu that needs closed regions goes on with closed chains, stops with open ones (with the
// message), and skips the check while the chains are known to be closed.
TEST(ClosedChainsBeforeMenu, StopFlagAndMessageFollowTheChains) {
  const test::Outline sq = test::chain_polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
  int stop = -1;
  testing::internal::CaptureStderr();
  check_nc_closed(stop);
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(ndchn_state().ndchn_check_flag, 1);

  // Known closed: an open chain added behind the flag's back is not looked at again.
  const int loose = add_chain(add_node(2, 0), add_node(3, 0));
  check_nc_closed(stop);
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // After a change of the chains the check runs and finds the open one, every time.
  ndchn_state().ndchn_check_flag = 0;
  for (int pass = 0; pass < 2; ++pass) {
    testing::internal::CaptureStderr();
    check_nc_closed(stop);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stop, 1);
    EXPECT_NE(err.find(" Node-chains are not closed. Check node-chains!!"), std::string::npos);
    EXPECT_EQ(ndchn_state().ndchn_check_flag, 0);
    EXPECT_TRUE(db().ndchn_table.in_use(loose));  // the proposed answer keeps the chain
  }
  EXPECT_TRUE(db().ndchn_table.in_use(sq.chains[0]));
}

}  // namespace
}  // namespace quelm::model
