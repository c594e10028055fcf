// The node distances of small features: a short inner side coarser than the chains it meets
// is divided before meshing; long sides, the outer border, sides on meshed nodes and sides as
// fine as their neighbours stay as drawn.
#include "model/mesh/mesh_chain_sizing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>
#include <string_view>
#include <memory>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model {
namespace mesh_chain_sizing_test {

void line(float x1, float y1, float x2, float y2, int nodes) {
  ndchn_line(x1, y1, x2, y2, nodes, 0.0f);
}

// A band of 30 mm by 1 mm (its long sides at the distance h, its ends of one segment) cut by
// two cross lines at x1 and x2 (mm) of `cross` nodes: the cross lines inside, the rest border.
void band(double h, double x1, double x2, int cross) {
  const double xs[4] = {0.0, x1, x2, 30.0};
  for (int i = 0; i < 3; ++i) {
    const int n = static_cast<int>(std::lround((xs[i + 1] - xs[i]) / h)) + 1;
    const float a = static_cast<float>(xs[i] * 1e-3), b = static_cast<float>(xs[i + 1] * 1e-3);
    line(a, 0.0f, b, 0.0f, n);
    line(b, 0.001f, a, 0.001f, n);
  }
  line(0.03f, 0.0f, 0.03f, 0.001f, 2);
  line(0.0f, 0.001f, 0.0f, 0.0f, 2);
  for (double x : {x1, x2}) {
    const float at = static_cast<float>(x * 1e-3);
    line(at, 0.0f, at, 0.001f, cross);
  }
}

// The nodes on the line x = x0 (within 1 um).
int nodes_on_x(float x0) {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && std::abs(t.x[u] - x0) < 1e-6f) ++n;
  }
  return n;
}

// The frame round the band, 1 mm from it, not joined to it, with 0.5 mm between its nodes.
void frame() {
  line(-0.001f, -0.001f, 0.031f, -0.001f, 65);
  line(0.031f, -0.001f, 0.031f, 0.002f, 7);
  line(0.031f, 0.002f, -0.001f, 0.002f, 65);
  line(-0.001f, 0.002f, -0.001f, -0.001f, 7);
}

TEST(FeatureChainSizing, OnlyShortInnerSidesCoarserThanTheChainsTheyMeetAreDivided) {
  struct Case {
    const char* name;
    std::function<void()> build;
    int divided;
    int nodes_across;  // the nodes on the first cross line
    int nodes_at_end;  // the nodes on the band's end at x = 0
  } cases[] = {
      // Cross lines 1 mm apart of one 1 mm segment meet sides of 0.1 mm: four parts each (the
      // most). The band's ends are as coarse, but on the outer border.
      {"coarse cross lines", [] { band(0.1, 10.0, 11.0, 2); }, 2, 5, 2},
      // 0.33 mm against 0.2 mm: two parts of each of their three segments.
      {"two parts", [] { band(0.2, 10.0, 11.0, 4); }, 2, 7, 2},
      // As fine as the sides they meet, or at 1.25 times their distance: they stay.
      {"fine cross lines", [] { band(0.1, 10.0, 11.0, 11); }, 0, 11, 2},
      {"nearly as fine", [] { band(0.1, 10.0, 11.0, 9); }, 0, 9, 2},
      // 0.2 mm from each other: 1 mm is not short against that, they stay.
      {"close cross lines", [] { band(0.1, 10.0, 10.2, 2); }, 0, 2, 2},
      // 10 mm from each other, three segments of 0.33 mm resolve them: they stay.
      {"far cross lines", [] { band(0.2, 10.0, 20.0, 4); }, 0, 4, 2},
      // The band inside a frame: its ends are inner sides 1 mm from the frame (whose nodes at
      // x = 0 and 10 mm count two more).
      {"in a frame",
       [] {
         band(0.1, 10.0, 11.0, 2);
         frame();
       },
       4, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = kCoordCartesian;
    c.build();
    const int chains = get_numnc();
    EXPECT_EQ(size_feature_chains(), c.divided);
    EXPECT_EQ(nodes_on_x(0.01f), c.nodes_across);
    EXPECT_EQ(nodes_on_x(0.0f), c.nodes_at_end);
    if (c.divided == 0) {
      EXPECT_EQ(get_numnc(), chains);
    }
  }
}

// A rectangle of 10 mm by 4 mm, its bottom at the distance `bottom` and its top at `top` (mm),
// split at x = 5 mm by a cross line of four 1 mm segments from the bottom to the top, between
// two strips `gap` mm high below and above it (their far sides at the distance of the side of
// the rectangle they lie on).
void split_rectangle(double bottom, double top, double gap) {
  const auto n = [](double length, double h) {
    return static_cast<int>(std::lround(length / h)) + 1;
  };
  const auto g = static_cast<float>(gap * 1e-3);
  line(0.0f, 0.0f, 0.005f, 0.0f, n(5.0, bottom));
  line(0.005f, 0.0f, 0.01f, 0.0f, n(5.0, bottom));
  line(0.01f, 0.0f, 0.01f, 0.004f, 5);
  line(0.01f, 0.004f, 0.005f, 0.004f, n(5.0, top));
  line(0.005f, 0.004f, 0.0f, 0.004f, n(5.0, top));
  line(0.0f, 0.004f, 0.0f, 0.0f, 5);
  line(0.005f, 0.0f, 0.005f, 0.004f, 5);
  line(0.0f, 0.0f, 0.0f, -g, 2);
  line(0.0f, -g, 0.01f, -g, n(10.0, bottom));
  line(0.01f, -g, 0.01f, 0.0f, 2);
  line(0.01f, 0.004f, 0.01f, 0.004f + g, 2);
  line(0.01f, 0.004f + g, 0.0f, 0.004f + g, n(10.0, top));
  line(0.0f, 0.004f + g, 0.0f, 0.004f, 2);
}

// The heights (mm) of the nodes of the cross line at x = 5 mm, in order.
std::vector<double> cross_heights() {
  const NodTable& t = db().nod_table;
  std::vector<double> ys;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k) || std::abs(t.x[u] - 0.005f) >= 1e-6f) continue;
    if (t.y[u] > -1e-6f && t.y[u] < 0.004f + 1e-6f) ys.push_back(t.y[u] * 1e3);
  }
  std::sort(ys.begin(), ys.end());
  return ys;
}

TEST(FeatureChainSizing, ASideLeavingAFineChainForACoarseOneIsGradedAtTheFineCorner) {
  struct Case {
    const char* name;
    double bottom, top;      // the node distances of the chains the cross line meets (mm)
    double gap;              // the strips' height (mm)
    int graded;              // sides graded
    std::vector<double> ys;  // the heights of the cross line's nodes (mm)
  } cases[] = {
      // 1 mm against 0.1 mm at the bottom, 1 mm from the strip's far side: its first segment
      // in pieces growing by 2 from about 0.15 mm (1/7, 2/7 and 4/7 of it), the rest as drawn.
      {"fine at the bottom", 0.1, 1.0, 1.0, 1, {0.0, 1.0 / 7.0, 3.0 / 7.0, 1.0, 2.0, 3.0, 4.0}},
      {"fine at the top", 1.0, 0.1, 1.0, 1,
       {0.0, 1.0, 2.0, 3.0, 4.0 - 3.0 / 7.0, 4.0 - 1.0 / 7.0, 4.0}},
      // 0.25 mm: four times finer, two pieces (a third and two thirds).
      {"two pieces", 0.25, 1.0, 1.0, 1, {0.0, 1.0 / 3.0, 1.0, 2.0, 3.0, 4.0}},
      // Fine at both ends: a bridge between two fine chains, not graded.
      {"fine at both ends", 0.1, 0.1, 1.0, 0, {0.0, 1.0, 2.0, 3.0, 4.0}},
      // Twice as fine at the bottom only: as drawn.
      {"nearly as fine", 0.5, 1.0, 1.0, 0, {0.0, 1.0, 2.0, 3.0, 4.0}},
      // The nearest other chain 6 mm from the fine corner: room enough for the side's 1 mm.
      {"far from other chains", 0.1, 1.0, 6.0, 0, {0.0, 1.0, 2.0, 3.0, 4.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = kCoordCartesian;
    split_rectangle(c.bottom, c.top, c.gap);
    EXPECT_EQ(size_feature_chains(), c.graded);
    const std::vector<double> ys = cross_heights();
    ASSERT_EQ(ys.size(), c.ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-4) << i;
  }
  // The graded cross line is meshed with its pieces: every node of it belongs to an element.
  reset_state();
  control().coord_system = kCoordCartesian;
  split_rectangle(0.1, 1.0, 1.0);
  set_window_ndchn(1);
  std::string message;
  ASSERT_EQ(mesh_drawn_regions(message), 0) << message;
  const NodTable& t = db().nod_table;
  int on_cross = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k) || std::abs(t.x[u] - 0.005f) >= 1e-6f) continue;
    if (t.y[u] < -1e-6f || t.y[u] > 0.004f + 1e-6f) continue;
    ++on_cross;
    EXPECT_NE(t.el_pntr[u], 0) << "node " << k;
  }
  EXPECT_EQ(on_cross, 7);
}

// A region of 10 mm by 4.5 mm above a strip 1 mm high (its top, the bore, at 0.1 mm), with a
// fine chain at 0.1 mm 0.5 mm above the bore from x = 5 mm to the right border, running on to
// the left border when `through` (the gap's circle past a magnet's edge) or ending at x = 5 mm
// (a tip's underside at a slot's side), and a side from its node at x = 5 mm up to the top
// (laid at 2 mm) of `side_nodes` nodes. Lengths in mm.
void tip_corner(bool through, int side_nodes) {
  const auto mm = [](double v) { return static_cast<float>(v * 1e-3); };
  const auto at = [&](double x1, double y1, double x2, double y2, int nodes) {
    line(mm(x1), mm(y1), mm(x2), mm(y2), nodes);
  };
  at(0.0, -1.0, 10.0, -1.0, 11);
  at(10.0, -1.0, 10.0, 0.0, 2);
  at(10.0, 0.0, 10.0, 0.5, 2);
  at(10.0, 0.5, 10.0, 4.5, 5);
  at(10.0, 4.5, 5.0, 4.5, 4);
  at(5.0, 4.5, 0.0, 4.5, 4);
  at(0.0, 4.5, 0.0, 0.5, 5);
  at(0.0, 0.5, 0.0, 0.0, 2);
  at(0.0, 0.0, 0.0, -1.0, 2);
  at(0.0, 0.0, 10.0, 0.0, 101);
  if (through) at(0.0, 0.5, 5.0, 0.5, 51);
  at(5.0, 0.5, 10.0, 0.5, 51);
  at(5.0, 0.5, 5.0, 4.5, side_nodes);
}

TEST(FeatureChainSizing, OnlyASideOfSeveralSegmentsLeavingAChainThatRunsOnIsGraded) {
  struct Case {
    const char* name;
    bool through;
    int side_nodes;
    int graded;
    std::vector<double> ys;  // the heights of the side's nodes (mm)
  } cases[] = {
      // 1 mm segments against 0.1 mm: the first in pieces of 1/7, 2/7 and 4/7 of it.
      {"the chain runs on", true, 5, 1, {0.5, 0.5 + 1.0 / 7.0, 0.5 + 3.0 / 7.0, 1.5, 2.5, 3.5, 4.5}},
      // The side turns out of the fine chain's end: as drawn.
      {"the chain ends at the corner", false, 5, 0, {0.5, 1.5, 2.5, 3.5, 4.5}},
      // Two segments of 2 mm: no run at the side's own distance to lead to.
      {"two segments", true, 3, 0, {0.5, 2.5, 4.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = kCoordCartesian;
    tip_corner(c.through, c.side_nodes);
    EXPECT_EQ(size_feature_chains(), c.graded);
    const NodTable& t = db().nod_table;
    std::vector<double> ys;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k) || std::abs(t.x[u] - 0.005f) >= 1e-6f) continue;
      if (t.y[u] > 0.0005f - 1e-6f) ys.push_back(t.y[u] * 1e3);
    }
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), c.ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-4) << i;
  }
}

// The distance from (x, y) to the segment from (ax, ay) to (bx, by).
double off_segment(double x, double y, double ax, double ay, double bx, double by) {
  const double ux = bx - ax, uy = by - ay;
  const double t = std::clamp(((x - ax) * ux + (y - ay) * uy) / (ux * ux + uy * uy), 0.0, 1.0);
  return std::hypot(ax + t * ux - x, ay + t * uy - y);
}

TEST(FeatureChainSizing, NewNodesLieOnTheSegmentsTheyDivideAndTheMeshUsesThem) {
  reset_state();
  control().coord_system = kCoordPolar;
  // A tip-like ring sector r 30..31 mm over 4 degrees: the inner arc and the radial sides at
  // about 0.1 mm, the arc at 31 mm of two segments (1.08 mm).
  const float a = 4.0f * std::numbers::pi_v<float> / 180.0f;
  float r1 = 0.030f, p1 = 0.0f, r2 = 0.030f, p2 = a;
  ndchn_arc_center(r1, p1, r2, p2, 22, 0.0f);
  line(0.030f * std::cos(a), 0.030f * std::sin(a), 0.031f * std::cos(a), 0.031f * std::sin(a), 11);
  r1 = 0.031f, p1 = 0.0f, r2 = 0.031f, p2 = a;
  ndchn_arc_center(r1, p1, r2, p2, 3, 0.0f);
  line(0.031f, 0.0f, 0.030f, 0.0f, 11);
  // The sector r 31..32 mm beyond it, so that the arc at 31 mm lies inside.
  line(0.031f * std::cos(a), 0.031f * std::sin(a), 0.032f * std::cos(a), 0.032f * std::sin(a), 11);
  r1 = 0.032f, p1 = 0.0f, r2 = 0.032f, p2 = a;
  ndchn_arc_center(r1, p1, r2, p2, 23, 0.0f);
  line(0.032f, 0.0f, 0.031f, 0.0f, 11);
  const int nodes_before = get_numnd();
  const double c = std::cos(a / 2.0), s = std::sin(a / 2.0);
  const double outer[3][2] = {{0.031, 0.0}, {0.031 * c, 0.031 * s},
                              {0.031 * std::cos(a), 0.031 * std::sin(a)}};
  set_window_ndchn(1);
  std::string message;
  ASSERT_EQ(mesh_drawn_regions(message), 0) << message;
  // Two segments of four parts: six new nodes on them (the drawn outline stays), each meshed.
  const NodTable& t = db().nod_table;
  int on_outline = 0;
  for (int k = nodes_before + 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k)) continue;
    const double off = std::min(
        off_segment(t.x[u], t.y[u], outer[0][0], outer[0][1], outer[1][0], outer[1][1]),
        off_segment(t.x[u], t.y[u], outer[1][0], outer[1][1], outer[2][0], outer[2][1]));
    if (off > 5e-8) continue;
    ++on_outline;
    EXPECT_NE(t.el_pntr[u], 0) << "node " << k;
  }
  EXPECT_EQ(on_outline, 6);
  // Meshed nodes are never divided again.
  EXPECT_EQ(size_feature_chains(), 0);
}

// Element records taking all but `room` of the element table (without nodes: no region holds
// them).
void fill_elements_leaving(int room) {
  const int fill = kMaxElements - get_numel() - room;
  for (int i = 0; i < fill; ++i) {
    int key = 0;
    nxt_ekey(key);
    writ_ele(key, 0, 0, 1.0f, 1.0f, 0.0f, 0.0f);
  }
}

// Sizing that the node or node-chain table has no room for leaves the chains as drawn, says
// so, and takes no key it has no room for. (The divisions took their keys as they went and
// ended the program with the integrity stop of NXT_NKEY or NXT_NCKEY.) The two coarse cross
// lines of the band take three new nodes and chains each, and a cell of each boundary list
// that holds them.
TEST(FeatureChainSizing, SizingTheTablesHaveNoRoomForLeavesTheChainsAsDrawn) {
  struct Case {
    const char* what;
    int free_nodes, free_chains, free_cells;  // -1: the table as the band leaves it
    int divided;
  } cases[] = {
      {"five nodes free of the six the divisions need", 5, -1, -1, 0},
      {"five node chains free of the six", -1, 5, -1, 0},
      {"the room the divisions need, to the last slot", 6, 6, -1, 2},
      {"five boundary cells free of the six", -1, -1, 5, 0},
      {"the boundary cells the divisions need, to the last", -1, -1, 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    control().coord_system = kCoordCartesian;
    band(0.1, 10.0, 11.0, 2);
    if (c.free_cells >= 0) {
      // A superelement whose boundary list holds every chain of the band: each division of a
      // chain takes a cell of the list (NXT_SENCPTR stopped the program at a full pool).
      std::vector<std::int32_t> band_chains;
      const NdchnTable& t = db().ndchn_table;
      for (int k = 1; k <= t.hwm; ++k)
        if (t.in_use(k)) band_chains.push_back(k);
      writ_se_ndchn(test::add_se(), band_chains);
      test::fill_se_chain_cells(c.free_cells);
    }
    if (c.free_chains >= 0) {
      // Records of a lone node to itself, which the sizing passes over.
      const int lone = test::add_node(-0.5f, -0.9f);
      while (get_numnc() < kMaxNodeChains - c.free_chains) test::add_chain(lone, lone);
    }
    if (c.free_nodes >= 0) test::fill_nodes(c.free_nodes);
    const test::ModelPrint before = test::model_print();
    bool kept_for_room = true;
    int divided = -1;
    EXPECT_EQ(test::stop_text([&] { divided = size_feature_chains(&kept_for_room); }),
              "<no stop>");
    EXPECT_EQ(divided, c.divided);
    EXPECT_EQ(kept_for_room, c.divided == 0);
    if (c.divided == 0) {
      EXPECT_EQ(test::model_print(), before);
    } else {
      EXPECT_EQ(nodes_on_x(0.01f), 5);
    }
  }
}

// The texts of the message line.
class MessageLines : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  bool any_with(std::string_view part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  std::vector<std::string> lines;
};

// A drawing whose finer features would run the element table full is meshed as drawn: the
// run goes on, says so, and none of the failed attempt's messages reach the message line. A
// drawing that does not fit as drawn either is refused, and left as it was.
TEST(FeatureChainSizing, ADrawingWhoseSizedMeshDoesNotFitIsMeshedAsDrawn) {
  const auto build = [] {
    reset_state();
    control().coord_system = kCoordCartesian;
    band(0.1, 10.0, 11.0, 2);
    frame();
  };
  std::string message;
  build();
  ASSERT_EQ(mesh_all_regions(message), 0) << message;
  const int as_drawn = get_numel(), chains_meshed = get_numnc(), nodes_meshed = get_numnd();
  build();
  ASSERT_EQ(mesh_drawn_regions(message), 0) << message;
  const int sized = get_numel();
  EXPECT_EQ(mesh_settings().features_as_drawn, 0);
  ASSERT_GT(sized, as_drawn + 500);  // room between the two below

  build();
  const int chains = get_numnc(), nodes = get_numnd();
  fill_elements_leaving(as_drawn + 300);
  auto lines = std::make_unique<MessageLines>();
  MessageLines* seen = lines.get();
  state().base.messages = std::move(lines);
  EXPECT_EQ(mesh_drawn_regions(message), 0) << message;
  // The mesh of the drawing as drawn, none of its chains divided; the result listings say so.
  EXPECT_EQ(mesh_settings().features_as_drawn, 1);
  EXPECT_EQ(get_numel(), kMaxElements - 300);
  EXPECT_EQ(get_numnc(), chains_meshed);
  EXPECT_EQ(get_numnd(), nodes_meshed);
  EXPECT_TRUE(seen->any_with(trimmed(kFeaturesAsDrawn))) << seen->lines.size();
  EXPECT_FALSE(seen->any_with("not successful"));

  build();
  fill_elements_leaving(as_drawn / 2);
  const int filled = get_numel();
  EXPECT_NE(mesh_drawn_regions(message), 0);
  EXPECT_NE(message.find("elements"), std::string::npos) << message;
  EXPECT_EQ(get_numel(), filled);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(get_numnd(), nodes);
}

}  // namespace mesh_chain_sizing_test
}  // namespace quelm::model
