#include "model/mesh/mesh_size_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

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

// The two parts of group g on the stack, the nearer by `dist` (the left one of equals) on top.
template <class Group, class Dist>
void push_nearer_first(GroupStack& stack, const std::vector<Group>& groups, const Group& g,
                       Dist&& dist) {
  const bool left_first = dist(groups[static_cast<std::size_t>(g.left)]) <=
                          dist(groups[static_cast<std::size_t>(g.right)]);
  stack.push(left_first ? g.right : g.left);
  stack.push(left_first ? g.left : g.right);
}

// Two doubles in one register: the arithmetic of each lane is that of a double.
__extension__ typedef double Pair __attribute__((vector_size(16)));

Pair pair_at(const double* p, std::size_t k) {
  Pair v;
  std::memcpy(&v, p + k, sizeof v);
  return v;
}

void pair_to(double* p, std::size_t k, const Pair& v) { std::memcpy(p + k, &v, sizeof v); }

double power_of(double l, int p) {
  double r = 1.0;
  for (int k = 0; k < p; ++k) r *= l;
  return r;
}

}  // namespace

void BorderSizeField::build(std::span<const float> x, std::span<const float> y, int n) {
  edges_.clear();
  asked_.clear();
  order_.clear();
  groups_.clear();
  longest_ = 0.0;
  if (n < 3) return;
  edges_.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const auto u = static_cast<std::size_t>(i), v = static_cast<std::size_t>(i == n ? 1 : i + 1);
    Edge e{x[u], y[u], x[v], y[v], 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    e.dx = e.bx - e.ax;
    e.dy = e.by - e.ay;
    e.l2 = e.dx * e.dx + e.dy * e.dy;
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
    e.floor2 = 0.25 * e.length * e.length * longest_ * longest_;
  }
  order_.resize(edges_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::int32_t>(i);
  groups_.reserve(2 * edges_.size() / kGroupSize + 2);
  build_group(0, static_cast<int>(order_.size()));
  // The edges laid out leaf by leaf, so that the questions read them in a row; order_ then keeps
  // the place of each edge of the border's order.
  std::vector<Edge> laid(edges_.size());
  for (std::size_t k = 0; k < order_.size(); ++k) {
    laid[k] = edges_[static_cast<std::size_t>(order_[k])];
  }
  edges_.swap(laid);
  std::vector<std::int32_t> place(order_.size());
  for (std::size_t k = 0; k < order_.size(); ++k) {
    place[static_cast<std::size_t>(order_[k])] = static_cast<std::int32_t>(k);
  }
  order_.swap(place);
  lanes_.assign(edges_);
}

void BorderSizeField::Lanes::assign(const std::vector<Edge>& edges) {
  for (auto* lane : {&ax, &ay, &dx, &dy, &l2, &floor2}) lane->resize(edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k) {
    ax[k] = edges[k].ax;
    ay[k] = edges[k].ay;
    dx[k] = edges[k].dx;
    dy[k] = edges[k].dy;
    l2[k] = edges[k].l2;
    floor2[k] = edges[k].floor2;
  }
}

void BorderSizeField::leaf_nearest(int begin, int end, double px, double py, double reach2,
                                   double* q2, double* qx, double* qy, double* factor) const {
  const auto b = static_cast<std::size_t>(begin);
  const int n = end - begin;
  const double* ax = lanes_.ax.data() + b;
  const double* ay = lanes_.ay.data() + b;
  const double* dx = lanes_.dx.data() + b;
  const double* dy = lanes_.dy.data() + b;
  const double* l2 = lanes_.l2.data() + b;
  // Every edge kept has two distinct single-precision ends, so its squared length is positive:
  // the test of edge_nearest always divides here. Two edges at a time, each lane the same
  // operations in the same order as edge_nearest (the clamp as std::clamp takes it).
  int k = 0;
  const Pair ppx = {px, px}, ppy = {py, py}, zero = {0.0, 0.0}, one = {1.0, 1.0};
  for (; k + 1 < n; k += 2) {
    const auto u = static_cast<std::size_t>(k);
    Pair t = ((ppx - pair_at(ax, u)) * pair_at(dx, u) + (ppy - pair_at(ay, u)) * pair_at(dy, u)) /
             pair_at(l2, u);
    t = t < zero ? zero : t;
    t = one < t ? one : t;
    const Pair x = pair_at(ax, u) + t * pair_at(dx, u), y = pair_at(ay, u) + t * pair_at(dy, u);
    pair_to(qx, u, x);
    pair_to(qy, u, y);
    pair_to(q2, u, (x - ppx) * (x - ppx) + (y - ppy) * (y - ppy));
  }
  for (; k < n; ++k) {
    const double t = std::clamp(((px - ax[k]) * dx[k] + (py - ay[k]) * dy[k]) / l2[k], 0.0, 1.0);
    const double x = ax[k] + t * dx[k], y = ay[k] + t * dy[k];
    qx[k] = x;
    qy[k] = y;
    q2[k] = (x - px) * (x - px) + (y - py) * (y - py);
  }
  if (!(reach2 > 0.0)) return;
  const double* floor2 = lanes_.floor2.data() + b;
  for (int j = 0; j < n; ++j) {
    const double fade = 1.0 - q2[j] / reach2;
    factor[j] = fade * fade / std::max(q2[j], floor2[j]);
  }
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
  return edge_nearest(e, px, py, qx, qy);
}

double BorderSizeField::width(double px, double py, double& near) const {
  near = 0.0;
  if (groups_.empty()) return 0.0;
  // The nearest point of the border first.
  double nx = 0.0, ny = 0.0;
  near = std::sqrt(nearest(px, py, nx, ny));
  if (!(near > 0.0)) return 0.0;
  const double far = far_side(px, py, nx, ny);
  return far < 1e300 ? near + std::sqrt(far) : 0.0;
}

double BorderSizeField::nearest(double px, double py, double& nx, double& ny) const {
  double best = 1e300;
  {
    GroupStack stack;
    while (!stack.empty()) {
      const Group& g = groups_[static_cast<std::size_t>(stack.pop())];
      if (box_dist2(g, px, py) >= best) continue;
      if (g.left < 0) {
        std::array<double, kGroupSize> q2, qx, qy;
        leaf_nearest(g.begin, g.end, px, py, 0.0, q2.data(), qx.data(), qy.data(), nullptr);
        for (int k = 0; k < g.end - g.begin; ++k) {
          const auto u = static_cast<std::size_t>(k);
          if (q2[u] < best) {
            best = q2[u];
            nx = qx[u] - px;
            ny = qy[u] - py;
          }
        }
        continue;
      }
      push_nearer_first(stack, groups_, g, [&](const Group& h) { return box_dist2(h, px, py); });
    }
  }
  return best;
}

double BorderSizeField::far_side(double px, double py, double nx, double ny) const {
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
        const Edge& e = edges_[static_cast<std::size_t>(k)];
        double ax = e.ax, ay = e.ay, bx = e.bx, by = e.by;
        const double sa = side(ax, ay), sb = side(bx, by);
        if (sa > 0.0 && sb > 0.0) continue;
        double qx, qy;
        if (!(sa > 0.0) && !(sb > 0.0)) {
          far = std::min(far, edge_nearest(e, px, py, qx, qy));
          continue;
        }
        if (sa > 0.0) {
          const double t = sa / (sa - sb);
          ax += t * (bx - ax);
          ay += t * (by - ay);
        } else if (sb > 0.0) {
          const double t = sb / (sb - sa);
          bx += t * (ax - bx);
          by += t * (ay - by);
        }
        far = std::min(far, edge_nearest(ax, ay, bx, by, px, py, qx, qy));
      }
      continue;
    }
    // The nearer group first, so that `far` comes down early and prunes the rest: the least of
    // the distances is the same in any order of the walk.
    push_nearer_first(stack, groups_, g, [&](const Group& h) { return box_dist2(h, px, py); });
  }
  return far;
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

double BorderSizeField::edge_nearest(const Edge& e, double px, double py, double& qx,
                                     double& qy) {
  double t = e.l2 > 0.0 ? ((px - e.ax) * e.dx + (py - e.ay) * e.dy) / e.l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  qx = e.ax + t * e.dx;
  qy = e.ay + t * e.dy;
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
  double nx = 0.0, ny = 0.0;
  const double d = std::sqrt(nearest(px, py, nx, ny));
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
    // A leaf's factors first, a few edges at a time; then the sums in the edges' order.
    std::array<double, kGroupSize> q2, qx, qy, factor;
    leaf_nearest(g.begin, g.end, px, py, reach2, q2.data(), qx.data(), qy.data(),
                 factor.data());
    for (int k = g.begin; k < g.end; ++k) {
      const auto u = static_cast<std::size_t>(k - g.begin);
      if (q2[u] >= reach2) continue;
      const Edge& e = edges_[static_cast<std::size_t>(k)];
      sum += factor[u] * e.length;
      sum_power += factor[u] * e.weight;
    }
  }
  // On the border itself (no reach) the nearest edges decide alone.
  if (!(sum > 0.0)) {
    double nearest = 1e300, length = 0.0;
    // In the border's order: of edges at the same distance the first decides.
    for (const std::int32_t k : order_) {
      const Edge& e = edges_[static_cast<std::size_t>(k)];
      const double q2 = edge_dist2(e, px, py);
      if (q2 < nearest) {
        nearest = q2;
        length = e.length;
      }
    }
    return length * longest_;
  }
  const double mean = std::pow(sum_power / sum, 1.0 / kPower) * longest_;
  // No growth within kGrowthDelay sizes of the border, whatever the width: the width (its walk
  // of the far side) is wanted beyond them only. The mean is positive and the share of the
  // growth at most 1, so the sum below adds +0 there.
  const double beyond = d - kGrowthDelay * mean;
  if (!(beyond > 0.0)) return mean;
  const double far = far_side(px, py, nx, ny);
  const double across = far < 1e300 ? d + std::sqrt(far) : 0.0;
  // The growth: none across a region narrower than kThinWidth sizes, full beyond kThickWidth.
  const double thick =
      std::clamp((across / mean - kThinWidth) / (kThickWidth - kThinWidth), 0.0, 1.0);
  return mean + kGrowth * thick * std::max(0.0, d - kGrowthDelay * mean);
}

}  // namespace quelm::model::front
