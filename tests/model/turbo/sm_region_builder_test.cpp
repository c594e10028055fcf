// The region builder of the turbogenerator model: the nodes, chains, superelement and elements
// of a grid region, a region continued on the top row before it, taken-over nodes joined by
// their existing chain, the marker point, the refusals, and the point-set operations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_region_builder.h"

namespace quelm::model {
namespace sm_region_builder_test {
namespace {

int count(DbCounter c) { return state().model.db->db_counters[c]; }

std::size_t boundary_size(int se) {
  std::vector<std::int32_t> list;
  int key = se;
  read_se_ndchn(2, key, list);
  return list.size();
}

class Quiet : public MessageSink {
 public:
  explicit Quiet(std::vector<std::string>& lines) : lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

class SmRegionBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Quiet>(lines);
  }
  void TearDown() override { reset_state(); }
  // A mode-1 region on the rectangle (x0, y0)..(x1, y1).
  int grid(float x0, float y0, float x1, float y1, int cols, int rows, int cont, int reuse,
           int& status) {
    SmCorners x{x0, x1, x1, x0}, y{y0, y0, y1, y1};
    SmRegionCounts n;
    n.ncols = cols;
    n.rows1 = rows;
    int se = 0;
    sm_build_region(x, y, cont, n, reuse, se, 3, kSmRegionGrid, 1, chains, mx, my, status);
    return se;
  }
  std::vector<std::string> lines;
  std::vector<std::int32_t> chains;
  float mx = 0.0f, my = 0.0f;
};

TEST_F(SmRegionBuilder, AGridRegionAndOneContinuedOnItsTopRow) {
  int status = -1;
  const int se = grid(0.0f, 0.0f, 0.04f, 0.03f, 5, 4, 1, 0, status);
  ASSERT_EQ(status, kSmRegionBuilt);
  EXPECT_EQ(count(NUMND), 20);
  EXPECT_EQ(count(NUMNC), 14);  // 4 + 3 + 4 + 3
  EXPECT_EQ(count(NUMSE), 1);
  EXPECT_EQ(count(NUMEL), 12);
  EXPECT_EQ(boundary_size(se), 14u);
  EXPECT_EQ(sm().next_chain_key, 15);  // one above the last chain made
  EXPECT_EQ(sm().region_next, 2);
  const std::vector<std::int32_t> first(chains.begin(), chains.begin() + 14);

  const int se2 = grid(0.0f, 0.03f, 0.04f, 0.05f, 5, 4, 2, 0, status);
  ASSERT_EQ(status, kSmRegionBuilt);
  EXPECT_NE(se2, se);
  EXPECT_EQ(count(NUMND), 35);
  EXPECT_EQ(count(NUMNC), 24);
  EXPECT_EQ(count(NUMEL), 24);
  // The first four boundary entries are the saved top chains, negated, right to left.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(chains[static_cast<std::size_t>(i)], -first[static_cast<std::size_t>(10 - i)]) << i;
}

TEST_F(SmRegionBuilder, NodesOfTheReuseColumnAreTakenOverWithTheirChain) {
  int status = -1;
  grid(0.0f, 0.0f, 0.04f, 0.03f, 2, 4, 1, 0, status);
  const int nodes = count(NUMND), nc = count(NUMNC);
  sm().region_next = 2;  // the same build goes on
  // A neighbour on the right side of the first region: its column 1 lies on nodes present.
  grid(0.04f, 0.0f, 0.08f, 0.03f, 2, 4, 1, 1, status);
  ASSERT_EQ(status, kSmRegionBuilt);
  EXPECT_EQ(count(NUMND), nodes + 4);
  // Bottom and top always new (2), the right side new (3); the left side uses the first
  // region's chains, traversed upwards, the other way than they were made: negative.
  EXPECT_EQ(count(NUMNC), nc + 2 + 3);
  EXPECT_LT(chains[1], 0);
}

// A polygon region closes its boundary on its first node: the corner P1 is one node, not a
// second one made at the end of the last edge and left without chain or element.
TEST_F(SmRegionBuilder, APolygonRegionMakesNoSecondNodeAtItsFirstCorner) {
  struct Case {
    const char* what;
    int reuse, edge8;
  } cases[] = {{"no reuse", 0, 2}, {"no reuse, edge 8 without nodes", 0, 0}, {"reuse column 1", 1, 2}};
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Quiet>(lines);
    // A square of 10 mm with its corners and edge midpoints as P1..P8, counter-clockwise.
    SmCorners x{0.0f, 0.005f, 0.01f, 0.01f, 0.01f, 0.005f, 0.0f, 0.0f},
        y{0.0f, 0.0f, 0.0f, 0.005f, 0.01f, 0.01f, 0.01f, 0.005f};
    SmRegionCounts n;
    n.ncols = 2;
    n.rows1 = n.rows2 = n.rows3 = n.edge5 = n.edge6 = n.edge7 = 2;
    n.edge8 = c.edge8;
    int se = 0, status = -1;
    sm_build_region(x, y, 1, n, c.reuse, se, 3, kSmRegionPolygon, 0, chains, mx, my, status);
    const NodTable& nt = db().nod_table;
    int at_p1 = 0;
    for (int k = 1; k <= nt.hwm; ++k)
      if (nt.in_use(k) && nt.x[static_cast<std::size_t>(k)] == 0.0f &&
          nt.y[static_cast<std::size_t>(k)] == 0.0f)
        ++at_p1;
    EXPECT_EQ(at_p1, 1) << c.what;
  }
}

// A polygon region whose sides 3 and 7 do not carry the same count of at least two nodes is
// not built, and says nothing: the status alone tells the generator.
TEST_F(SmRegionBuilder, APolygonWithUnevenSidesIsSkippedQuietly) {
  struct Case {
    const char* what;
    int rows2, edge7;
  } cases[] = {{"3 against 2 nodes", 3, 2}, {"one node each", 1, 1}, {"no nodes", 0, 0}};
  for (const Case& c : cases) {
    reset_state();
    lines.clear();
    state().base.messages = std::make_unique<Quiet>(lines);
    SmCorners x{0.0f, 0.005f, 0.01f, 0.01f, 0.01f, 0.005f, 0.0f, 0.0f},
        y{0.0f, 0.0f, 0.0f, 0.005f, 0.01f, 0.01f, 0.01f, 0.005f};
    SmRegionCounts n;
    n.rows1 = n.rows3 = n.edge5 = n.edge6 = n.edge8 = 2;
    n.rows2 = c.rows2;
    n.edge7 = c.edge7;
    int se = 0, status = -1;
    sm_build_region(x, y, 1, n, 0, se, 3, kSmRegionPolygon, 0, chains, mx, my, status);
    EXPECT_EQ(status, kSmRegionSkipped) << c.what;
    EXPECT_EQ(count(NUMND), 0) << c.what;
    EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines.front());
  }
}

TEST_F(SmRegionBuilder, MarkerOfTheUnitSquareAndRegionsNotBuilt) {
  int status = -1;
  grid(0.0f, 0.0f, 1.0f, 1.0f, 2, 2, 1, 0, status);
  EXPECT_NEAR(mx, (1.02 + 1.01) / 4.03, 1e-6);
  EXPECT_NEAR(my, (1.01 + 1.0) / 4.03, 1e-6);
  EXPECT_NEAR(mx, 0.5037, 1e-4);
  EXPECT_NEAR(my, 0.4988, 1e-4);

  const int nodes = count(NUMND);
  const int key = sm().next_chain_key;
  grid(2.0f, 0.0f, 3.0f, 1.0f, 3, 1, 1, 0, status);  // one row: nothing
  EXPECT_EQ(status, kSmRegionSkipped);
  EXPECT_EQ(count(NUMND), nodes);
  EXPECT_EQ(sm().next_chain_key, key);
  grid(2.0f, 0.0f, 3.0f, 1.0f, 21, 3, 1, 0, status);  // beyond the 20 x 20 grid
  EXPECT_EQ(status, kSmRegionRefused);
  EXPECT_EQ(count(NUMND), nodes);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("20 x 20"), std::string::npos) << lines.back();
}

TEST_F(SmRegionBuilder, RecordsStopAtTheirCapacity) {
  SmCorners x{}, y{};
  SmRegionCounts n;
  sm().region_next = kSmRegionRecords;
  EXPECT_TRUE(sm_record_region(x, y, 1, n, 0, 1, 1));
  EXPECT_EQ(sm().region_next, kSmRegionRecords + 1);
  EXPECT_FALSE(sm_record_region(x, y, 1, n, 0, 1, 1));
  EXPECT_EQ(sm().region_next, kSmRegionRecords + 1);
}

TEST(SmPointSets, RotationsAndMirror) {
  SmCorners x{1.0f, 2.0f, 0, 0, 0, 0, 0, 0, 0, 0}, y{};
  SmCorners xo, yo;
  sm_rotate_points(1, 10, x, y, xo, yo, 0.0f);
  EXPECT_EQ(xo, x);
  sm_rotate_points(1, 1, x, y, xo, yo, static_cast<float>(M_PI / 2));
  EXPECT_EQ(xo[0], 0.0f);  // flushed to exactly 0
  EXPECT_EQ(yo[0], 1.0f);
  EXPECT_EQ(xo[1], 2.0f);  // outside first..last: unchanged
  std::array<float, 11> cx{}, cy{};
  cx[3] = 1.0f;
  sm_rotate_contour(cx, cy, static_cast<float>(M_PI / 2));
  EXPECT_EQ(cx[3], 0.0f);
  EXPECT_FLOAT_EQ(cy[3], 1.0f);

  SmCorners mxs{1.0f, 0.5f, 0.3f, 0.2f, 0, 0, 0, 0, 0, 0}, mys{0.0f, 0.1f, 0.2f, 0.3f, 0, 0, 0, 0, 0, 0};
  SmRegionCounts n;
  n.rows1 = 3;
  n.edge8 = 4;
  sm_mirror_region(mxs, mys, static_cast<float>(M_PI / 4), kSmRegionGrid, 1, n);
  // (1, 0) goes to (0, 1) and P1 changes place with P2.
  EXPECT_EQ(mxs[1], 0.0f);
  EXPECT_FLOAT_EQ(mys[1], 1.0f);
  EXPECT_FLOAT_EQ(mxs[0], 0.1f);
  EXPECT_FLOAT_EQ(mys[0], 0.5f);
  EXPECT_FLOAT_EQ(mxs[2], 0.3f);  // old P4 (0.2, 0.3) mirrored
  EXPECT_EQ(n.rows1, 3);
  SmCorners px{}, py{};
  sm_mirror_region(px, py, 0.3f, kSmRegionPolygon, 1, n);
  EXPECT_EQ(n.rows1, 4);
  EXPECT_EQ(n.edge8, 3);
}

}  // namespace
}  // namespace sm_region_builder_test
}  // namespace quelm::model
