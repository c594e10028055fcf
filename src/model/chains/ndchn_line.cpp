/*
 * Lays straight chains and settles how many nodes they get. ndchn_line_n turns a count or a
 * distance into a node count and passes it to ndchn_line, which computes the points and either
 * stores them or draws the contour, depending on ndchn_with_nodes. The counting functions share
 * nint, so they round and saturate alike.
 */
#include "model/chains/ndchn_line.h"

#include <array>
#include <cmath>
#include <limits>

#include "base/control_state.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/sketch_lines.h"

namespace quelm::model {

namespace {
constexpr int kLineContourColour = 9;

float chain_length(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// NINT(length / dist) + 1 nodes. A distance so small against the length that the intervals pass
// the integers (a trial build of a bound search can ask for one) gives the largest count, which
// every chain caps at its limit, not an overflow.
int nodes_at_distance(float length, float dist) {
  const int intervals = nint(length / dist);
  return intervals == std::numeric_limits<int>::max() ? intervals : intervals + 1;
}
}  // namespace

int nint(float x) {
  // Beyond the integers (or not a number) the nearest integer is the limit (0 for NaN), not
  // what the conversion of an out-of-range value would give.
  if (std::isnan(x)) return 0;
  // 2^31 is exact in single precision while 2^31 - 1 is not, hence the comparison with >= here.
  // -2^31 is itself a valid int, so the lower test is strict.
  if (x >= 2147483648.0f) return 2147483647;
  if (x < -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(std::lround(x));
}

void ndchn_line(float x1, float y1, float& x2, float& y2, int count, float angle) {
  if (count <= 0) return;
  if (count > kMaxLineNodes) count = kMaxLineNodes;
  if (count == 1) count = 2;
  if (chain_length(x1, y1, x2, y2) < 1e-7f) {
    x2 = x1;
    y2 = y1;
    return;
  }
  const bool with_nodes = control().ndchn_with_nodes != 0;
  // A contour that is merely drawn needs its two ends and no inner points.
  const int n = with_nodes ? count : 2;
  std::array<float, kMaxLineNodes + 1> xs{}, ys{};
  if (std::fabs(angle) <= 1e-6f) {
    const float dx = (x2 - x1) / static_cast<float>(n - 1);
    const float dy = (y2 - y1) / static_cast<float>(n - 1);
    xs[0] = x1;
    ys[0] = y1;
    for (int i = 1; i < n - 1; ++i) {
      auto u = static_cast<std::size_t>(i);
      xs[u] = xs[u - 1] + dx;
      ys[u] = ys[u - 1] + dy;
    }
    // The end is set from the given point, not from the running sum, so rounding gathered over up
    // to 498 steps does not shift it.
    xs[static_cast<std::size_t>(n - 1)] = x2;
    ys[static_cast<std::size_t>(n - 1)] = y2;
  } else {
    // The turned chain is stepped and rotated in double precision and rounded to float once per
    // point; r and phi are taken about the origin.
    const double div = static_cast<float>(n - 1);
    const double dx = (static_cast<double>(x2) - x1) / div;
    const double dy = (static_cast<double>(y2) - y1) / div;
    double px = x1, py = y1;
    for (int i = 0; i < n; ++i) {
      if (i == n - 1) {
        px = x2;
        py = y2;
      } else if (i > 0) {
        px += dx;
        py += dy;
      }
      const double r = std::sqrt(px * px + py * py);
      const double phi = std::atan2(py, px) + static_cast<double>(angle);
      xs[static_cast<std::size_t>(i)] = static_cast<float>(r * std::cos(phi));
      ys[static_cast<std::size_t>(i)] = static_cast<float>(r * std::sin(phi));
    }
  }
  if (with_nodes) {
    int status = 0;
    ndchn_store(n, std::span<float>(xs.data(), static_cast<std::size_t>(n)),
                std::span<float>(ys.data(), static_cast<std::size_t>(n)), status, 1);
  } else {
    model::draw_line_dxf(xs[0], ys[0], xs[1], ys[1], kLineContourColour);
  }
}

// `dist` is filled in when it comes in as 0, otherwise it stays, even if it does not match the
// count. A count of 500 or more is left as it is for the caller, although 499 nodes are laid.
void ndchn_line_n(float x1, float y1, float x2, float y2, float& dist, int& count, float angle) {
  const float length = chain_length(x1, y1, x2, y2);
  int n;
  if (count >= 500) {
    if (dist == 0.0f) dist = length / 498.0f;
    n = kMaxLineNodes;
  } else if (count == 1) {
    if (dist == 0.0f) dist = length;
    n = 2;
  } else if (count >= 2) {
    if (dist == 0.0f) dist = length / static_cast<float>(count - 1);
    n = count;
  } else if (count == 0) {
    // The count is written back as derived, without the limit of 499: length 1000 at distance 1
    // returns 1001, and ndchn_line cuts the chain to 499.
    count = ndchn_line_count(length, dist);
    n = count;
  } else {
    return;
  }
  // ndchn_line may move the end point onto the start, so it gets copies.
  float ex = x2, ey = y2;
  ndchn_line(x1, y1, ex, ey, n, angle);
}

int ndchn_line_count(float length, float dist) {
  // Length 10 at distance 3 gives nint(3.33) + 1 = 4 nodes. The factor 1.3 keeps the ratio above
  // 0.76, which rounds to at least one interval, so the result is never below 2.
  return dist > 0.0f && 1.3f * length > dist ? nodes_at_distance(length, dist) : 2;
}

void ndchn_count_dist(float x1, float y1, float x2, float y2, float& dist, int& count) {
  const float length = chain_length(x1, y1, x2, y2);
  if (count >= 2) {
    if (dist == 0.0f) dist = length / static_cast<float>(count - 1);
  } else if (count == 0 && dist > 0.0f) {
    // There is no 1.3 test here, so a distance of more than twice the length gives a count of 1,
    // which ndchn_line takes as 2.
    count = nodes_at_distance(length, dist);
  }
}

int round_count(float x) {
  const float a = std::fabs(x);
  if (a <= 0.5f) return 1;
  const int k1 = nint(2.0f * a);
  const int k = nint(a);
  // k1 counts half units: 3.2 gives k1 = 6 and k = 3, so 3 stays; 3.3 gives k1 = 7 and k = 3, so
  // the result is 4; 3.6 has k = 4 already.
  return 2 * k < k1 ? k + 1 : k;
}

}  // namespace quelm::model
