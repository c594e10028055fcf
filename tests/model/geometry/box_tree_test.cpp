// The box tree under both groupings of its items: a point query meets every box that holds the
// point (beside a few others of the groups that hold it), a nearness query with a shrinking limit finds the nearest box,
// and the boxes it cannot place are met by every query.
#include "model/geometry/box_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace quelm::model::box_tree_test {
namespace {

// A fixed sequence in [0, 1).
struct Sequence {
  std::uint32_t seed = 2027;
  double next() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
  }
};

// Small boxes like the elements of a mesh, some degenerate (points and segments), some
// repeated, an empty one and one that cannot be placed.
std::vector<TreeBox> mesh_like_boxes() {
  Sequence s;
  std::vector<TreeBox> boxes;
  for (int i = 0; i < 3000; ++i) {
    const double x = s.next(), y = 0.5 * s.next();
    const double w = i % 7 == 0 ? 0.0 : 0.02 * s.next(), h = i % 11 == 0 ? 0.0 : 0.02 * s.next();
    boxes.push_back({x, y, x + w, y + h});
    if (i % 500 == 0) boxes.push_back(boxes.back());
  }
  boxes.push_back({});  // empty: left out
  boxes.push_back({0.2, 0.1, std::numeric_limits<double>::infinity(), 0.3});
  return boxes;
}

struct Grouping {
  const char* name;
  BoxTree::Grouping grouping;
};
const Grouping kGroupings[] = {{"median", BoxTree::Grouping::kMedian},
                               {"curve", BoxTree::Grouping::kCurve}};

TEST(BoxTree, PointQueryMeetsEveryBoxHoldingThePointUnderBothGroupings) {
  const std::vector<TreeBox> boxes = mesh_like_boxes();
  const int unplaced = static_cast<int>(boxes.size()) - 1;
  for (const Grouping& g : kGroupings) {
    BoxTree tree;
    tree.build(boxes, g.grouping);
    EXPECT_EQ(tree.size(), boxes.size() - 1) << g.name;
    Sequence s{77};
    for (int q = 0; q < 400; ++q) {
      // Points anywhere, and points on the corners of boxes (bounds included).
      const TreeBox& corner = boxes[static_cast<std::size_t>(q * 7)];
      const double x = q % 2 == 0 ? 1.1 * s.next() - 0.05 : corner.x1;
      const double y = q % 2 == 0 ? 0.6 * s.next() - 0.05 : corner.y0;
      std::vector<int> met;
      tree.visit_point(x, y, [&](int item) { met.push_back(item); });
      std::sort(met.begin(), met.end());
      EXPECT_EQ(std::adjacent_find(met.begin(), met.end()), met.end()) << g.name;  // each once
      for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (i == unplaced || boxes[static_cast<std::size_t>(i)].holds(x, y)) {
          ASSERT_TRUE(std::binary_search(met.begin(), met.end(), i))
              << g.name << ": box " << i << " at " << x << ", " << y;
        }
      }
      EXPECT_LT(met.size(), 60u) << g.name;
    }
  }
}

TEST(BoxTree, NearnessQueryFindsTheNearestBoxUnderBothGroupings) {
  std::vector<TreeBox> boxes = mesh_like_boxes();
  boxes.pop_back();  // every box placed
  for (const Grouping& g : kGroupings) {
    BoxTree tree;
    tree.build(boxes, g.grouping);
    Sequence s{5};
    for (int q = 0; q < 200; ++q) {
      const double x = 1.4 * s.next() - 0.2, y = 0.9 * s.next() - 0.2;
      double best = std::numeric_limits<double>::infinity();
      int visits = 0;
      tree.visit_near(
          x, y,
          [&](int item) {
            ++visits;
            best = std::min(best, boxes[static_cast<std::size_t>(item)].dist2(x, y));
          },
          [&] { return best; });
      double expected = std::numeric_limits<double>::infinity();
      for (const TreeBox& b : boxes) {
        if (!b.empty()) expected = std::min(expected, b.dist2(x, y));
      }
      ASSERT_EQ(best, expected) << g.name << " at " << x << ", " << y;
      // The groups out of reach are passed over: a search looks at a small share of the boxes.
      EXPECT_LT(visits, static_cast<int>(boxes.size()) / 10) << g.name;
    }
  }
}

}  // namespace
}  // namespace quelm::model::box_tree_test
