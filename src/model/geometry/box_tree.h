// A static tree of axis-aligned boxes for point and nearness queries: the items (numbered 0 to
// n - 1 by the caller) are grouped by median splits into nested boxes, so that a query looks at
// the few items near its point instead of all of them. Built once for a set of boxes; a changed
// set is built anew.
//
// A box with a coordinate that is not finite can not be placed: such items are met by every
// query (they are few, and only a damaged model has them).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

struct TreeBox {
  double x0 = 0.0, y0 = 0.0, x1 = -1.0, y1 = -1.0;  // x0 > x1: empty

  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
  bool holds(double x, double y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
  // Squared distance of the point from the box, 0 inside.
  double dist2(double x, double y) const {
    const double dx = std::max({x0 - x, 0.0, x - x1}), dy = std::max({y0 - y, 0.0, y - y1});
    return dx * dx + dy * dy;
  }
};

class BoxTree {
 public:
  // How the items are grouped: by median splits along the longer side of each group's box
  // (the tightest groups), or in the order of their box centres along a space-filling curve,
  // halved (about a third of the time to build; for queries whose callers do not depend on the
  // order in which the items of a group are met).
  enum class Grouping { kMedian, kCurve };
  // Builds the tree over the boxes; items with an empty box are left out.
  void build(std::span<const TreeBox> boxes, Grouping grouping = Grouping::kMedian);
  void clear();
  std::size_t size() const { return order_.size() + everywhere_.size(); }
  // The box of the placed items; empty when none is placed.
  TreeBox bounds() const { return nodes_.empty() ? TreeBox{} : nodes_.front().box; }

  // Calls fn(item) for every item whose box holds the point (bounds included), and for the
  // unplaced items.
  template <class Fn>
  void visit_point(double x, double y, Fn&& fn) const;

  // Calls fn(item) for the items in the order of the tree, skipping every group of items whose
  // box lies farther from the point than sqrt(limit()); limit() is asked anew before each group,
  // so that a nearest-item search can narrow it as it finds nearer items. The nearer of two
  // groups is visited first.
  template <class Fn, class Limit>
  void visit_near(double x, double y, Fn&& fn, Limit&& limit) const;

 private:
  struct Node {
    TreeBox box;
    std::int32_t begin = 0, end = 0;  // items order_[begin, end) below this node
    std::int32_t left = -1, right = -1;  // children, -1 for a leaf
  };
  static constexpr int kLeafSize = 6;

  // The items' split keys of one node with their items, for the split (see build_node).
  struct Keyed {
    double key;
    std::int32_t item;
  };
  int build_node(std::span<const TreeBox> boxes, int begin, int end, int depth,
                 std::vector<Keyed>& keyed, Grouping grouping);
  // The placed items in the order of their box centres along the curve.
  void sort_along_curve(std::span<const TreeBox> boxes);

  // Depth of the tree at most kMaxDepth, so that a walk needs at most two stack entries a level.
  static constexpr int kMaxDepth = 60;
  static constexpr std::size_t kStack = 2 * kMaxDepth + 4;

  std::vector<Node> nodes_;
  std::vector<std::int32_t> order_;
  std::vector<std::int32_t> everywhere_;
};

template <class Fn>
void BoxTree::visit_point(double x, double y, Fn&& fn) const {
  for (std::int32_t item : everywhere_) fn(static_cast<int>(item));
  if (nodes_.empty()) return;
  std::int32_t stack[kStack];
  std::size_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!n.box.holds(x, y)) continue;
    if (n.left < 0) {
      for (std::int32_t i = n.begin; i < n.end; ++i) {
        fn(static_cast<int>(order_[static_cast<std::size_t>(i)]));
      }
    } else {
      stack[top++] = n.right;
      stack[top++] = n.left;
    }
  }
}

template <class Fn, class Limit>
void BoxTree::visit_near(double x, double y, Fn&& fn, Limit&& limit) const {
  for (std::int32_t item : everywhere_) fn(static_cast<int>(item));
  if (nodes_.empty()) return;
  // Depth-first, the nearer child first; a node is skipped when its box is out of reach at the
  // time it is taken from the stack.
  std::int32_t stack[kStack];
  std::size_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
    if (n.box.dist2(x, y) > limit()) continue;
    if (n.left < 0) {
      for (std::int32_t i = n.begin; i < n.end; ++i) {
        fn(static_cast<int>(order_[static_cast<std::size_t>(i)]));
      }
      continue;
    }
    const Node& l = nodes_[static_cast<std::size_t>(n.left)];
    const Node& r = nodes_[static_cast<std::size_t>(n.right)];
    const bool left_first = l.box.dist2(x, y) <= r.box.dist2(x, y);
    stack[top++] = left_first ? n.right : n.left;
    stack[top++] = left_first ? n.left : n.right;
  }
}

}  // namespace quelm::model
