#include "model/mesh/mesh_size_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace quelm::model::front {

namespace {

// A walk of the groups, depth first: the depth of the median splits of at most 80000 edges
// stays below 20, and a walk holds at most two entries a level.
class GroupStack {
 public:
  GroupStack() { push(0); }
  bool empty() const { return top_ == 0; }
  void push(std::int32_t g) { slots_[top_++] = g; }
  std::int32_t pop() { return slots_[--top_]; }

 private:
  std::array<std::int32_t, 96> slots_{};
  std::size_t top_ = 0;
};

double power_of(double l, int p) {
  double r = 1.0;
  for (int k = 0; k < p; ++k) r *= l;
  return r;
}

}  // namespace

void BorderSizeField::build(const std::vector<float>& x, const std::vector<float>& y, int n) {
  edges_.clear();
  asked_.clear();
  order_.clear();
  groups_.clear();
  longest_ = 0.0;
  if (n < 3) return;
  edges_.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const auto u = static_cast<std::size_t>(i), v = static_cast<std::size_t>(i == n ? 1 : i + 1);
    Edge e{x[u], y[u], x[v], y[v], 0.0, 0.0};
    e.length = std::hypot(e.bx - e.ax, e.by - e.ay);
    // A repeated point (the two ends of a bridge into a hole) asks for no size.
    if (!(e.length > 0.0) || !std::isfinite(e.length)) continue;
    longest_ = std::max(longest_, e.length);
    edges_.push_back(e);
  }
  if (!(longest_ > 0.0)) {
    edges_.clear();
    return;
  }
  for (Edge& e : edges_) {
    e.length /= longest_;
    e.weight = power_of(e.length, kPower + 1);
  }
  order_.resize(edges_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::int32_t>(i);
  groups_.reserve(2 * edges_.size() / kGroupSize + 2);
  build_group(0, static_cast<int>(order_.size()));
}

int BorderSizeField::build_group(int begin, int end) {
  Group g{1e300, 1e300, -1e300, -1e300, 0.0, 0.0, 0.0, 0.0, 0.0, begin, end};
  double sx = 0.0, sy = 0.0;
  for (int k = begin; k < end; ++k) {
    const Edge& e = edges_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
    g.x0 = std::min({g.x0, e.ax, e.bx});
    g.y0 = std::min({g.y0, e.ay, e.by});
    g.x1 = std::max({g.x1, e.ax, e.bx});
    g.y1 = std::max({g.y1, e.ay, e.by});
    sx += e.length * 0.5 * (e.ax + e.bx);
    sy += e.length * 0.5 * (e.ay + e.by);
    g.lengths += e.length;
    g.weights += e.weight;
  }
  g.cx = g.lengths > 0.0 ? sx / g.lengths : 0.5 * (g.x0 + g.x1);
  g.cy = g.lengths > 0.0 ? sy / g.lengths : 0.5 * (g.y0 + g.y1);
  for (int k = begin; k < end; ++k) {
    const Edge& e = edges_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
    g.radius = std::max({g.radius, std::hypot(e.ax - g.cx, e.ay - g.cy),
                         std::hypot(e.bx - g.cx, e.by - g.cy)});
  }
  const auto at = static_cast<int>(groups_.size());
  groups_.push_back(g);
  if (end - begin <= kGroupSize) return at;
  // Split at the median of the edge midpoints along the longer side of the box.
  const bool along_x = g.x1 - g.x0 >= g.y1 - g.y0;
  auto key = [&](std::int32_t i) {
    const Edge& e = edges_[static_cast<std::size_t>(i)];
    return along_x ? e.ax + e.bx : e.ay + e.by;
  };
  const int mid = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                   [&](std::int32_t a, std::int32_t b) {
                     const double ka = key(a), kb = key(b);
                     return ka < kb || (ka == kb && a < b);
                   });
  const int left = build_group(begin, mid);
  const int right = build_group(mid, end);
  groups_[static_cast<std::size_t>(at)].left = left;
  groups_[static_cast<std::size_t>(at)].right = right;
  return at;
}

double BorderSizeField::box_dist2(const Group& g, double px, double py) {
  const double dx = std::max({g.x0 - px, 0.0, px - g.x1});
  const double dy = std::max({g.y0 - py, 0.0, py - g.y1});
  return dx * dx + dy * dy;
}

double BorderSizeField::edge_dist2(const Edge& e, double px, double py) const {
  double qx, qy;
  return edge_nearest(e.ax, e.ay, e.bx, e.by, px, py, qx, qy);
}

double BorderSizeField::width(double px, double py, double& near) const {
  near = 0.0;
  if (groups_.empty()) return 0.0;
  // The nearest point of the border first.
  double best = 1e300, nx = 0.0, ny = 0.0;
  {
    GroupStack stack;
    while (!stack.empty()) {
      const Group& g = groups_[static_cast<std::size_t>(stack.pop())];
      if (box_dist2(g, px, py) >= best) continue;
      if (g.left < 0) {
        for (int k = g.begin; k < g.end; ++k) {
          const Edge& e = edges_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
          double qx, qy;
          const double q2 = edge_nearest(e.ax, e.ay, e.bx, e.by, px, py, qx, qy);
          if (q2 < best) {
            best = q2;
            nx = qx - px;
            ny = qy - py;
          }
        }
        continue;
      }
      const Group& l = groups_[static_cast<std::size_t>(g.left)];
      const Group& r = groups_[static_cast<std::size_t>(g.right)];
      const bool left_first = box_dist2(l, px, py) <= box_dist2(r, px, py);
      stack.push(left_first ? g.right : g.left);
      stack.push(left_first ? g.left : g.right);
    }
  }
  near = std::sqrt(best);
  if (!(near > 0.0)) return 0.0;
  // Then the nearest point on the far side: of the border beyond the line through the point
  // square to the direction of the nearest one.
  auto side = [&](double x, double y) { return (x - px) * nx + (y - py) * ny; };
  double far = 1e300;
  GroupStack stack;
  while (!stack.empty()) {
    const Group& g = groups_[static_cast<std::size_t>(stack.pop())];
    if (box_dist2(g, px, py) >= far) continue;
    if (side(g.x0, g.y0) > 0.0 && side(g.x1, g.y0) > 0.0 && side(g.x0, g.y1) > 0.0 &&
        side(g.x1, g.y1) > 0.0) {
      continue;
    }
    if (g.left < 0) {
      for (int k = g.begin; k < g.end; ++k) {
        const Edge& e = edges_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
        double ax = e.ax, ay = e.ay, bx = e.bx, by = e.by;
        const double sa = side(ax, ay), sb = side(bx, by);
        if (sa > 0.0 && sb > 0.0) continue;
        if (sa > 0.0) {
          const double t = sa / (sa - sb);
          ax += t * (bx - ax);
          ay += t * (by - ay);
        } else if (sb > 0.0) {
          const double t = sb / (sb - sa);
          bx += t * (ax - bx);
          by += t * (ay - by);
        }
        double qx, qy;
        far = std::min(far, edge_nearest(ax, ay, bx, by, px, py, qx, qy));
      }
      continue;
    }
    stack.push(g.right);
    stack.push(g.left);
  }
  return far < 1e300 ? near + std::sqrt(far) : 0.0;
}

double BorderSizeField::edge_nearest(double ax, double ay, double bx, double by, double px,
                                     double py, double& qx, double& qy) {
  const double dx = bx - ax, dy = by - ay;
  const double l2 = dx * dx + dy * dy;
  double t = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  qx = ax + t * dx;
  qy = ay + t * dy;
  return (qx - px) * (qx - px) + (qy - py) * (qy - py);
}

double BorderSizeField::at(double px, double py) const {
  if (groups_.empty()) return 0.0;
  const PointBits key{std::bit_cast<std::uint64_t>(px), std::bit_cast<std::uint64_t>(py)};
  if (const auto it = asked_.find(key); it != asked_.end()) return it->second;
  const double size = size_at(px, py);
  asked_.emplace(key, size);
  return size;
}

double BorderSizeField::size_at(double px, double py) const {
  double d = 0.0;
  const double across = width(px, py, d);
  const double reach2 = kReach * kReach * d * d;
  // Sums of the mean: the edges' weights (length over squared distance, faded to 0 at the
  // reach), with and without the power of their lengths.
  double sum = 0.0, sum_power = 0.0;
  auto fade = [reach2](double q2) {
    const double t = 1.0 - q2 / reach2;
    return t * t;
  };
  GroupStack stack;
  while (!stack.empty()) {
    const Group& g = groups_[static_cast<std::size_t>(stack.pop())];
    if (box_dist2(g, px, py) >= reach2) continue;
    const double c2 = (g.cx - px) * (g.cx - px) + (g.cy - py) * (g.cy - py);
    if (g.radius * g.radius < kFarRatio * kFarRatio * c2 && c2 < reach2) {
      const double f = fade(c2) / c2;
      sum += f * g.lengths;
      sum_power += f * g.weights;
      continue;
    }
    if (g.left >= 0) {
      stack.push(g.right);
      stack.push(g.left);
      continue;
    }
    for (int k = g.begin; k < g.end; ++k) {
      const Edge& e = edges_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
      const double q2 = edge_dist2(e, px, py);
      if (q2 >= reach2) continue;
      const double f = fade(q2) / std::max(q2, 0.25 * e.length * e.length * longest_ * longest_);
      sum += f * e.length;
      sum_power += f * e.weight;
    }
  }
  // On the border itself (no reach) the nearest edges decide alone.
  if (!(sum > 0.0)) {
    double nearest = 1e300, length = 0.0;
    for (const Edge& e : edges_) {
      const double q2 = edge_dist2(e, px, py);
      if (q2 < nearest) {
        nearest = q2;
        length = e.length;
      }
    }
    return length * longest_;
  }
  const double mean = std::pow(sum_power / sum, 1.0 / kPower) * longest_;
  // The growth: none across a region narrower than kThinWidth sizes, full beyond kThickWidth.
  const double thick =
      std::clamp((across / mean - kThinWidth) / (kThickWidth - kThinWidth), 0.0, 1.0);
  return mean + kGrowth * thick * std::max(0.0, d - kGrowthDelay * mean);
}

}  // namespace quelm::model::front
