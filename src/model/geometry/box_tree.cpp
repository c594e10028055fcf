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

void BoxTree::build(std::span<const TreeBox> boxes) {
  clear();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TreeBox& b = boxes[i];
    if (b.empty() && finite(b)) continue;
    (finite(b) ? order_ : everywhere_).push_back(static_cast<std::int32_t>(i));
  }
  if (order_.empty()) return;
  nodes_.reserve(2 * order_.size() / kLeafSize + 2);
  build_node(boxes, 0, static_cast<int>(order_.size()), 0);
}

int BoxTree::build_node(std::span<const TreeBox> boxes, int begin, int end, int depth) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  TreeBox box{1e300, 1e300, -1e300, -1e300};
  for (int i = begin; i < end; ++i) {
    const TreeBox& b = boxes[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])];
    box.x0 = std::min(box.x0, b.x0);
    box.y0 = std::min(box.y0, b.y0);
    box.x1 = std::max(box.x1, b.x1);
    box.y1 = std::max(box.y1, b.y1);
  }
  nodes_[static_cast<std::size_t>(index)].box = box;
  nodes_[static_cast<std::size_t>(index)].begin = begin;
  nodes_[static_cast<std::size_t>(index)].end = end;
  if (end - begin <= kLeafSize || depth >= kMaxDepth) return index;
  // Split at the median of the box centres along the longer side of the box.
  const bool along_x = box.x1 - box.x0 >= box.y1 - box.y0;
  auto centre = [&](std::int32_t item) {
    const TreeBox& b = boxes[static_cast<std::size_t>(item)];
    return along_x ? b.x0 + b.x1 : b.y0 + b.y1;
  };
  const int mid = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                   [&](std::int32_t a, std::int32_t b) {
                     const double ca = centre(a), cb = centre(b);
                     return ca < cb || (ca == cb && a < b);
                   });
  const int left = build_node(boxes, begin, mid, depth + 1);
  const int right = build_node(boxes, mid, end, depth + 1);
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(index)].right = right;
  return index;
}

}  // namespace quelm::model
