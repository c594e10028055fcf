// The node chains inside a polygon: refined into equal pieces, joined where they continue each
// other, turned with every node inside, counted; the value panels take their proposals or the
// answers of the dialog, and a turn that makes chains cross is undone.
#include "model/edit/refine_ndchn_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model {
namespace refine_ndchn_area_test {

using test::add_chain;
using test::add_node;

// The message line and the value panel: answers given by the test, or the proposal.
class PanelSink : public MessageSink {
 public:
  PanelSink(std::vector<std::string>& texts, std::optional<double> answer, bool attended)
      : texts_(texts), answer_(answer), attended_(attended) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  bool unattended_run() override { return !attended_; }
  void ask_value_panel(std::string_view field, std::string_view prompt, double& value) override {
    if (answer_) {
      value = *answer_;
      return;
    }
    MessageSink::ask_value_panel(field, prompt, value);
  }

 private:
  std::vector<std::string>& texts_;
  std::optional<double> answer_;
  bool attended_;
};

struct Polygon {
  std::vector<float> x, y;
  int n() const { return static_cast<int>(x.size()); }
};

// The closed square from (x0, y0) to (x1, y1), its first corner repeated.
Polygon box(float x0, float y0, float x1, float y1) {
  return {{x0, x1, x1, x0, x0}, {y0, y0, y1, y1, y0}};
}

class RefineArea : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    control().coord_system = kCoordCartesian;
    // A window of 20 mm: the least chain length is about 6 um.
    grf::grf_state().zoom_window = {0.0f, 0.02f, 0.0f, 0.02f};
  }
  void answer(std::optional<double> value, bool attended = false) {
    state().base.messages = std::make_unique<PanelSink>(texts_, value, attended);
  }
  int call(const Polygon& p, int mode, float angle = 0.0f) {
    int status = -1;
    count_ = -1;
    refine_ndchn_area(p.n(), p.x, p.y, status, angle, count_, mode, message_);
    angle_ = angle;
    return status;
  }
  static std::pair<float, float> xy(int node) {
    float x = 0.0f, y = 0.0f;
    node_xy(std::abs(node), x, y);
    return {x, y};
  }
  // Chains in use with their signed ends.
  static std::map<int, std::pair<int, int>> chains() {
    std::map<int, std::pair<int, int>> out;
    const NdchnTable& t = db().ndchn_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.in_use(k)) out[k] = {t.ncnod1[u], t.ncnod2[u]};
    }
    return out;
  }
  std::vector<std::string> texts_;
  std::string message_;
  int count_ = 0;
  float angle_ = 0.0f;
};

TEST_F(RefineArea, NothingHappensWithoutAPolygonOrChains) {
  answer(std::nullopt);
  const Polygon two{{0.0f, 0.01f}, {0.0f, 0.01f}};
  EXPECT_EQ(call(two, kAreaCount), 0);
  EXPECT_EQ(count_, 0);
  EXPECT_TRUE(texts_.empty());
  EXPECT_EQ(call(box(0.0f, 0.0f, 0.01f, 0.01f), kAreaRefine), 0);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], kAreaNoChains);
  EXPECT_EQ(get_numnd(), 0);
}

TEST_F(RefineArea, RefineCutsTheChainsLongerThanATenthOfTheLongest) {
  struct Case {
    const char* name;
    std::optional<double> answer;
    int pieces;  // of the 10 and 5 mm chains; 0: nothing changes
  };
  const Case cases[] = {
      {"the proposal 1: halves", std::nullopt, 2},
      {"3 subdivisions", 3.0, 4},
      {"25 is taken as 10", 25.0, 11},
      {"0 stops", 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    answer(c.answer);
    // Chains of 10, 5 and 0.5 mm along y = 1, 3 and 5 mm.
    const float lengths[] = {0.010f, 0.005f, 0.0005f};
    int keys[3], starts[3], ends[3];
    for (int i = 0; i < 3; ++i) {
      starts[i] = add_node(0.001f, 0.001f + 0.002f * i);
      ends[i] = add_node(0.001f + lengths[i], 0.001f + 0.002f * i);
      keys[i] = add_chain(starts[i], ends[i]);
    }
    const test::ModelPrint before = test::model_print();
    EXPECT_EQ(call(box(0.0f, 0.0f, 0.015f, 0.01f), kAreaRefine), 0);
    if (c.pieces == 0) {
      EXPECT_EQ(test::model_print(), before);
      continue;
    }
    EXPECT_EQ(count_, 4);
    EXPECT_EQ(get_numnc(), 2 * c.pieces + 1);
    EXPECT_EQ(get_numnd(), 6 + 2 * (c.pieces - 1));
    // The 0.5 mm chain is as it was.
    EXPECT_EQ(chains()[keys[2]], std::make_pair(starts[2], ends[2]));
    for (int i = 0; i < 2; ++i) {
      // Walk from the start: equal steps along the line, the first piece keeps the key.
      const std::map<int, std::pair<int, int>> all = chains();
      int node = starts[i], steps = 0;
      const float step = lengths[i] / static_cast<float>(c.pieces);
      while (node != ends[i] && steps <= c.pieces) {
        int next = 0;
        for (const auto& [k, ends_of] : all) {
          if (ends_of.first != node) continue;
          next = ends_of.second;
          if (steps == 0) {
            EXPECT_EQ(k, keys[i]);
          }
        }
        ASSERT_NE(next, 0);
        ++steps;
        EXPECT_NEAR(xy(next).first, 0.001f + step * static_cast<float>(steps), 1e-7);
        EXPECT_EQ(xy(next).second, xy(starts[i]).second);
        node = next;
      }
      EXPECT_EQ(steps, c.pieces);
    }
  }
}

TEST_F(RefineArea, AnArcChainKeepsItsNewNodesOnItsRadiusWithMiddleNodes) {
  answer(3.0);
  control().ndchn_order_flag = 2.0f;
  const float r = 0.01f;
  const int a = add_node(r, 0.0f);
  const int b = add_node(r * std::cos(0.5f), r * std::sin(0.5f));
  const int mid = add_node(r * std::cos(0.25f), r * std::sin(0.25f));
  const int key = add_chain(-a, -b, mid);
  EXPECT_EQ(call(box(0.005f, -0.001f, 0.011f, 0.006f), kAreaRefine), 0);
  const std::map<int, std::pair<int, int>> all = chains();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.at(key).first, -a);
  const NdchnTable& t = db().ndchn_table;
  for (const auto& [k, ends] : all) {
    EXPECT_LT(ends.first, 0) << "chain " << k;
    EXPECT_LT(ends.second, 0) << "chain " << k;
    const auto [x1, y1] = xy(ends.first);
    const auto [x2, y2] = xy(ends.second);
    EXPECT_NEAR(std::hypot(x1, y1), r, 1e-8);
    EXPECT_NEAR(std::atan2(y2, x2) - std::atan2(y1, x1), 0.125, 1e-6);
    // Each piece has its middle node at its middle angle on the radius.
    const int m = t.ncnodmid[static_cast<std::size_t>(k)];
    ASSERT_NE(m, 0) << "chain " << k;
    const auto [mx, my] = xy(m);
    EXPECT_NEAR(std::hypot(mx, my), r, 1e-8);
    EXPECT_NEAR(std::atan2(my, mx), std::atan2(y1, x1) + 0.0625, 1e-6);
  }
}

TEST_F(RefineArea, UnrefineJoinsOnlyStraightContinuationsAtAFreeNode) {
  struct Case {
    const char* name;
    double degrees;  // angle at the common node between the two far ends
    bool third;      // a third chain ends at the common node
    bool outside;    // that chain lies outside the polygon
    bool joined;
  };
  const Case cases[] = {
      {"straight", 180.0, false, false, true},
      {"170 degrees", 170.0, false, false, true},
      {"150 degrees", 150.0, false, false, false},
      {"a third chain inside", 180.0, true, false, false},
      {"a third chain outside", 180.0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    answer(std::nullopt);
    const double t = (180.0 - c.degrees) * std::numbers::pi / 180.0;
    const int p = add_node(0.002f, 0.005f);
    const int common = add_node(0.006f, 0.005f);
    const int q = add_node(static_cast<float>(0.006 + 0.004 * std::cos(t)),
                           static_cast<float>(0.005 + 0.004 * std::sin(t)));
    const int first = add_chain(p, common);
    const int second = add_chain(common, q);
    if (c.third) add_chain(common, add_node(0.006f, c.outside ? 0.019f : 0.002f));
    EXPECT_EQ(call(box(0.0f, 0.0f, 0.012f, 0.012f), kAreaUnrefine), 0);
    const std::map<int, std::pair<int, int>> all = chains();
    if (!c.joined) {
      EXPECT_EQ(all.at(first), std::make_pair(p, common));
      EXPECT_EQ(all.at(second), std::make_pair(common, q));
      continue;
    }
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.at(second), std::make_pair(p, q));
    EXPECT_FALSE(db().nod_table.in_use(common));
    EXPECT_EQ(get_numnd(), 2);
  }
}

TEST_F(RefineArea, UnrefineHalvesARunAndCountReportsItsNodes) {
  answer(std::nullopt);
  // Five chains in a row along y = 5 mm, and one outside the polygon.
  std::vector<int> nodes;
  for (int i = 0; i <= 5; ++i) nodes.push_back(add_node(0.001f + 0.002f * i, 0.005f));
  for (int i = 0; i < 5; ++i) add_chain(nodes[i], nodes[i + 1]);
  add_chain(add_node(0.001f, 0.015f), add_node(0.011f, 0.015f));
  const Polygon area = box(0.0f, 0.0f, 0.012f, 0.01f);
  EXPECT_EQ(call(area, kAreaCount), 0);
  EXPECT_EQ(count_, 6);
  EXPECT_EQ(get_numnc(), 6);
  EXPECT_EQ(call(area, kAreaUnrefine), 0);
  EXPECT_EQ(count_, 6);
  // Pairs: (1, 2) and (3, 4) are joined, the fifth stays.
  EXPECT_EQ(get_numnc(), 4);
  const std::map<int, std::pair<int, int>> all = chains();
  EXPECT_EQ(all.at(2), std::make_pair(nodes[0], nodes[2]));
  EXPECT_EQ(all.at(4), std::make_pair(nodes[2], nodes[4]));
  EXPECT_EQ(all.at(5), std::make_pair(nodes[4], nodes[5]));
  // Nothing inside: the counts and the texts of the refine and the unrefine.
  const Polygon empty = box(0.013f, 0.0f, 0.019f, 0.01f);
  EXPECT_EQ(call(empty, kAreaCount), 0);
  EXPECT_EQ(count_, 0);
  texts_.clear();
  call(empty, kAreaRefine);
  call(empty, kAreaUnrefine);
  EXPECT_EQ(texts_, (std::vector<std::string>{std::string(kAreaNoRefine),
                                              std::string(kAreaNoUnrefine)}));
}

TEST_F(RefineArea, TheTurnMovesEveryNodeInsideOnceWithTheMiddleNodes) {
  struct Case {
    const char* name;
    int mode;
    float angle;
    std::optional<double> answer;
    double turned;  // degrees
  };
  const Case cases[] = {
      {"script turn by 15 degrees", kAreaRotate, 15.0f, std::nullopt, 15.0},
      {"script turn by 90 degrees", kAreaRotate, 90.0f, std::nullopt, 90.0},
      {"asked: the proposal", kAreaRotateAsk, 20.0f, std::nullopt, 20.0},
      {"asked: the answer is kept", kAreaRotateAsk, 20.0f, 30.0, 30.0},
      {"script turn by 0", kAreaRotate, 0.0f, std::nullopt, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    answer(c.answer);
    control().ndchn_order_flag = 2.0f;
    // An arc whose middle node lies outside the triangle, a straight chain with its middle
    // node, a free node inside and a chain outside.
    const float r = 0.01f;
    const int a = add_node(r, 0.0f), b = add_node(0.0f, r);
    const int am = add_node(r * std::sqrt(0.5f), r * std::sqrt(0.5f));
    add_chain(-a, -b, am);
    const int s = add_node(0.002f, 0.002f), e = add_node(0.004f, 0.002f);
    add_chain(s, e, add_node(0.003f, 0.002f));
    add_node(0.001f, 0.003f);
    add_chain(add_node(0.03f, 0.03f), add_node(0.04f, 0.03f));
    std::map<int, std::pair<float, float>> before;
    for (int k = 1; k <= db().nod_table.hwm; ++k) before[k] = xy(k);
    const Polygon triangle{{-0.001f, 0.012f, -0.001f, -0.001f}, {-0.001f, -0.001f, 0.012f, -0.001f}};
    EXPECT_EQ(call(triangle, c.mode, c.angle), 0);
    EXPECT_EQ(angle_, c.mode == kAreaRotateAsk ? static_cast<float>(c.turned) : c.angle);
    const double t = c.turned * std::numbers::pi / 180.0;
    for (const auto& [k, p] : before) {
      const bool inside = p.first < 0.02f;
      const double x = inside ? p.first * std::cos(t) - p.second * std::sin(t) : p.first;
      const double y = inside ? p.first * std::sin(t) + p.second * std::cos(t) : p.second;
      EXPECT_NEAR(xy(k).first, x, 1e-8) << "node " << k;
      EXPECT_NEAR(xy(k).second, y, 1e-8) << "node " << k;
    }
  }
}

// A meshed square of 10 mm at the origin and a chain along x = 12 mm beside it.
void square_and_post() {
  test::square_chains(0.0f, 0.0f, 0.01f, 3);
  float x2 = 0.012f, y2 = 0.015f;
  ndchn_line(0.012f, -0.005f, x2, y2, 2, 0.0f);
  int status = 0;
  status = mesh_se_at_point(0.005f, 0.005f).code;
  ASSERT_EQ(status, 0);
  ASSERT_EQ(get_numse(), 1);
}

TEST_F(RefineArea, TheScriptTurnDeletesTheMeshInsideAndACrossingTurnIsUndone) {
  answer(std::nullopt);
  square_and_post();
  const Polygon around = box(-0.001f, -0.001f, 0.011f, 0.011f);
  const test::ModelPrint before = test::model_print();
  // Turned by -30 degrees the corner (10, 10) mm comes to x = 13.7 mm, across the post.
  EXPECT_EQ(call(around, kAreaRotate, -30.0f), kAreaTurnRefused);
  EXPECT_EQ(message_, kAreaTurnCrosses);
  EXPECT_EQ(texts_.back(), kAreaTurnCrosses);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(get_numse(), 1);
  // By 10 degrees it stays clear: the square's mesh is gone, its corner turned.
  int corner = 0;
  for (int k = 1; k <= db().nod_table.hwm; ++k) {
    if (db().nod_table.in_use(k) && xy(k) == std::make_pair(0.01f, 0.01f)) corner = k;
  }
  ASSERT_NE(corner, 0);
  EXPECT_EQ(call(around, kAreaRotate, 10.0f), 0);
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(get_numel(), 0);
  const double t = 10.0 * std::numbers::pi / 180.0;
  EXPECT_NEAR(xy(corner).first, 0.01 * (std::cos(t) - std::sin(t)), 1e-8);
  EXPECT_NEAR(xy(corner).second, 0.01 * (std::sin(t) + std::cos(t)), 1e-8);
}

// A refine that the node table has no room for is refused before a chain is split: the model
// as it was at the call, its mesh included, and the table named. Before, the keys were taken
// chain by chain until the integrity stop of NXT_NKEY ended the program.
TEST_F(RefineArea, ARefineTheNodeTableHasNoRoomForLeavesTheModelAsItWas) {
  answer(3.0);
  square_and_post();
  // The square's four sides of two chains each get three new nodes: 24; 20 are free.
  test::fill_nodes(20, 0.019f, 0.019f);
  const test::ModelPrint before = test::model_print();
  EXPECT_EQ(call(box(-0.001f, -0.001f, 0.011f, 0.011f), kAreaRefine), kStatusModelLimit);
  const std::string refusal = "Model limit reached: nodes (80000 at most, 79980 in use)";
  EXPECT_EQ(message_, refusal);
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(), refusal);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(get_numse(), 1);
}

TEST_F(RefineArea, TheCountAndTheAskedTurnKeepTheMesh) {
  answer(std::nullopt);
  square_and_post();
  const int elements = get_numel();
  const Polygon around = box(-0.001f, -0.001f, 0.011f, 0.011f);
  EXPECT_EQ(call(around, kAreaCount), 0);
  EXPECT_EQ(count_, 9);
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(call(around, kAreaRotateAsk, 5.0f), 0);
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(get_numse(), 1);
}

TEST_F(RefineArea, TheValuePanelsSayThatTheyTakeTheProposal) {
  struct Case {
    const char* name;
    bool attended;
    const char* said;  // nullptr: nothing
  };
  const Case cases[] = {
      {"someone could answer", true,
       "Dialog layer: Input Number of subdivisions, 0 = stop [refine]: 1 taken"},
      {"unattended", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    texts_.clear();
    answer(std::nullopt, c.attended);
    add_chain(add_node(0.001f, 0.001f), add_node(0.005f, 0.001f));
    EXPECT_EQ(call(box(0.0f, 0.0f, 0.01f, 0.01f), kAreaRefine), 0);
    EXPECT_EQ(get_numnc(), 2);
    if (c.said == nullptr) {
      EXPECT_TRUE(texts_.empty());
    } else {
      ASSERT_EQ(texts_.size(), 1u);
      EXPECT_EQ(texts_[0], c.said);
    }
  }
}

}  // namespace refine_ndchn_area_test
}  // namespace quelm::model
