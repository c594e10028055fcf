#include "model/geometry/box_tree.h"

namespace quelm::model {

namespace {
bool finite(const TreeBox& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}
}  // namespace

void BoxTree::clear() {
  nodes_.clear();
  order_.clear();
  everywhere_.clear();
}

void BoxTree::build(std::span<const TreeBox> boxes, Grouping grouping) {
  clear();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TreeBox& b = boxes[i];
    if (b.empty() && finite(b)) continue;
    (finite(b) ? order_ : everywhere_).push_back(static_cast<std::int32_t>(i));
  }
  if (order_.empty()) return;
  nodes_.reserve(2 * order_.size() / kLeafSize + 2);
  std::vector<Keyed> keyed;
  if (grouping == Grouping::kCurve) {
    sort_along_curve(boxes);
  } else {
    keyed.reserve(order_.size());
  }
  build_node(boxes, 0, static_cast<int>(order_.size()), 0, keyed, grouping);
}

void BoxTree::sort_along_curve(std::span<const TreeBox> boxes) {
  // The centres on a grid of 2^16 by 2^16 cells over their extent, each cell's place on the
  // Z-order curve (the bits of the column and the row interleaved).
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (std::int32_t item : order_) {
    const TreeBox& b = boxes[static_cast<std::size_t>(item)];
    const double cx = 0.5 * (b.x0 + b.x1), cy = 0.5 * (b.y0 + b.y1);
    x0 = std::min(x0, cx);
    y0 = std::min(y0, cy);
    x1 = std::max(x1, cx);
    y1 = std::max(y1, cy);
  }
  const double sx = x1 > x0 ? 65535.0 / (x1 - x0) : 0.0, sy = y1 > y0 ? 65535.0 / (y1 - y0) : 0.0;
  auto spread = [](std::uint64_t v) {  // the 16 bits of v to the even bits
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
  };
  std::vector<std::uint64_t> coded;
  coded.reserve(order_.size());
  for (std::int32_t item : order_) {
    const TreeBox& b = boxes[static_cast<std::size_t>(item)];
    const auto col = static_cast<std::uint64_t>(std::clamp((0.5 * (b.x0 + b.x1) - x0) * sx, 0.0, 65535.0));
    const auto row = static_cast<std::uint64_t>(std::clamp((0.5 * (b.y0 + b.y1) - y0) * sy, 0.0, 65535.0));
    coded.push_back((spread(col) | (spread(row) << 1)) << 32 | static_cast<std::uint32_t>(item));
  }
  std::sort(coded.begin(), coded.end());
  for (std::size_t i = 0; i < coded.size(); ++i) {
    order_[i] = static_cast<std::int32_t>(coded[i] & 0xFFFFFFFFu);
  }
}

int BoxTree::build_node(std::span<const TreeBox> boxes, int begin, int end, int depth,
                        std::vector<Keyed>& keyed, Grouping grouping) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  nodes_[static_cast<std::size_t>(index)].begin = begin;
  nodes_[static_cast<std::size_t>(index)].end = end;
  const bool leaf = end - begin <= kLeafSize || depth >= kMaxDepth;
  const int mid = begin + (end - begin) / 2;
  if (grouping == Grouping::kCurve && !leaf) {
    // The items lie along the curve: halved in place, the box of the two halves' boxes.
    const int left = build_node(boxes, begin, mid, depth + 1, keyed, grouping);
    const int right = build_node(boxes, mid, end, depth + 1, keyed, grouping);
    Node& n = nodes_[static_cast<std::size_t>(index)];
    const TreeBox& l = nodes_[static_cast<std::size_t>(left)].box;
    const TreeBox& r = nodes_[static_cast<std::size_t>(right)].box;
    n.box = {std::min(l.x0, r.x0), std::min(l.y0, r.y0), std::max(l.x1, r.x1),
             std::max(l.y1, r.y1)};
    n.left = left;
    n.right = right;
    return index;
  }
  TreeBox box{1e300, 1e300, -1e300, -1e300};
  for (int i = begin; i < end; ++i) {
    const TreeBox& b = boxes[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])];
    box.x0 = std::min(box.x0, b.x0);
    box.y0 = std::min(box.y0, b.y0);
    box.x1 = std::max(box.x1, b.x1);
    box.y1 = std::max(box.y1, b.y1);
  }
  nodes_[static_cast<std::size_t>(index)].box = box;
  if (leaf) return index;
  // Split at the median of the box centres along the longer side of the box.
  const bool along_x = box.x1 - box.x0 >= box.y1 - box.y0;
  auto centre = [&](std::int32_t item) {
    const TreeBox& b = boxes[static_cast<std::size_t>(item)];
    return along_x ? b.x0 + b.x1 : b.y0 + b.y1;
  };
  // The selection runs on the keys beside their items (no look-up of a box per comparison);
  // its comparisons and moves, and so the items' order, are those of a selection on the items.
  keyed.clear();
  for (int i = begin; i < end; ++i) {
    const std::int32_t item = order_[static_cast<std::size_t>(i)];
    keyed.push_back({centre(item), item});
  }
  std::nth_element(keyed.begin(), keyed.begin() + (mid - begin), keyed.end(),
                   [](const Keyed& a, const Keyed& b) {
                     return a.key < b.key || (a.key == b.key && a.item < b.item);
                   });
  for (int i = begin; i < end; ++i)
    order_[static_cast<std::size_t>(i)] = keyed[static_cast<std::size_t>(i - begin)].item;
  const int left = build_node(boxes, begin, mid, depth + 1, keyed, grouping);
  const int right = build_node(boxes, mid, end, depth + 1, keyed, grouping);
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(index)].right = right;
  return index;
}

}  // namespace quelm::model
