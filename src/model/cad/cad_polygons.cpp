/*
 * Turns circles and arcs into polygons whose point count follows the size of the curve against the
 * drawing's radii, and passes point sequences on as node chains. The polygon functions fill a
 * CadPoints and return its count, which store_point_chain takes together with the same points;
 * store_line_chain makes its own points from two ends. Both storing functions limit the count
 * through store_count and end in to_store.
 */
#include "model/cad/cad_polygons.h"

#include <algorithm>
#include <cmath>

#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_store.h"

namespace quelm::model {

namespace cad_polygons {

constexpr float kPiSingle = 3.1415927f;
constexpr float kTwoPiSingle = 6.2831855f;
constexpr int kMaxChainPoints = 499;
constexpr float kSamePoint = 1e-7f;
constexpr float kTinyRadius = 0.001f;

// The count for the node-chain store: above 499 cut, 1 made 2, 0 or less nothing.
int store_count(int n) {
  if (n <= 0) return 0;
  return std::clamp(n, 2, kMaxChainPoints);
}

void to_store(std::vector<float> x, std::vector<float> y, int n) {
  int status = -1;
  ndchn_store(n, x, y, status, 0);
}

}  // namespace cad_polygons

int circle_polygon(float x, float y, float r, CadPoints& points, float rmin, float rmax) {
  using namespace cad_polygons;  // NOLINT(google-build-using-namespace)
  const float c = kTwoPiSingle * r;
  const float s0 = rmax / 40.0f;
  // Aims at segments of about rmax / 40. At r = rmax, c / s0 is about 251.3, so k starts at 251
  // and stays there; at r = rmax / 2 it is about 125.7, k starts at 126, the segments come out
  // shorter than s0 and the loop below takes k to 125.
  const int n = std::clamp(nint(c / s0) + 1, 6, 361);
  int k = n - 1;
  if (c / static_cast<float>(k) < s0) {
    if (nint(c / s0) <= 5) {
      k = 6;
    } else {
      while (k > 6 && c / static_cast<float>(k) < s0) --k;
    }
  }
  // Circles small against the smallest radius; a large smallest circle (a bore) keeps its
  // count.
  if (r < 0.1f * rmax) {
    if (r < 1.2f * rmin) k = 6;
    else if (r < 1.5f * rmin) k = 9;
    else if (r > 1.5f * rmin && r < 3.3f * rmin) k = 12;
  }
  // Comes last so that it overrides every count chosen above.
  if (r <= kTinyRadius) k = 6;
  points.x.assign(static_cast<std::size_t>(k) + 1, 0.0f);
  points.y.assign(static_cast<std::size_t>(k) + 1, 0.0f);
  const float o = kTwoPiSingle / static_cast<float>(k);
  float a = -3.0f * o;
  for (std::size_t i = 0; i < static_cast<std::size_t>(k); ++i) {
    points.x[i] = x + r * std::cos(a);
    points.y[i] = y + r * std::sin(a);
    a += o;
  }
  // Copied rather than computed: the summed angle carries rounding, and the polygon would not
  // close exactly.
  points.x.back() = points.x.front();
  points.y.back() = points.y.front();
  return k + 1;
}

int arc_polygon(float x, float y, float& start, float& end, float r, CadPoints& points,
                float rmax) {
  using namespace cad_polygons;  // NOLINT(google-build-using-namespace)
  // For angles within one turn the end is then not below the start. An arc from 350 to 10 degrees
  // gets the end 370 and so a sweep of 20 degrees.
  if (start < 0.0f) start += kTwoPiSingle;
  if (end < 0.0f) end += kTwoPiSingle;
  if (start > end) end += kTwoPiSingle;
  const float e = end - start;
  const float length = std::fabs(e) * r;
  const float sweep = std::fabs(180.0f * e / kPiSingle);
  // Counts steps of 1/400 of a full circle, so a quarter circle gives 100. The test keeps a zero
  // radius out of the division.
  const int g = r > 0.0f ? nint(length / (2.0f * r * kPiSingle / 400.0f)) : 0;
  int least = 6;
  if (r < 0.002f) least = sweep > 100.0f ? 5 : 2;
  else if (r < 0.02f * rmax) least = sweep < 60.0f ? 3 : (sweep <= 100.0f ? 2 : 5);
  else if (r < 0.1f * rmax) least = sweep > 100.0f ? 5 : 2;
  int n = std::max(g + 1, least);
  if (g + 1 > 800) n = 800;
  const float a = kTwoPiSingle * rmax / 181.0f;
  // Thins an arc whose pieces are shorter than 1/181 of the largest circle's circumference, but
  // not below `least`. A quarter circle at r = rmax starts with 101 points; m falls from 100 to
  // 45, and 45 is then the number of points, not of segments.
  if (n > 1 && length / static_cast<float>(n - 1) < a && n > least) {
    int m = n - 1;
    while (m > least && length / static_cast<float>(m) < a) --m;
    n = m;
  }
  if (r <= kTinyRadius) n = 2;
  n = std::max(n, 2);
  const auto count = static_cast<std::size_t>(n);
  points.x.assign(count, 0.0f);
  points.y.assign(count, 0.0f);
  const float step = e / static_cast<float>(n - 1);
  float angle = start;
  for (std::size_t k = 0; k < count; ++k) {
    // The last point takes the end angle itself, free of the rounding summed up in `angle`.
    const float t = k + 1 == count ? end : angle;
    points.x[k] = x + r * std::cos(t);
    points.y[k] = y + r * std::sin(t);
    angle += step;
  }
  return n;
}

void store_point_chain(const CadPoints& points, int n) {
  using namespace cad_polygons;  // NOLINT(google-build-using-namespace)
  // A longer sequence loses its points after the 499th here, and the size of `points` bounds the
  // copy below.
  n = std::min(store_count(n), static_cast<int>(points.size()));
  if (n < 2) return;
  if (std::hypot(points.x[0] - points.x[1], points.y[0] - points.y[1]) < kSamePoint) return;
  const auto count = static_cast<std::ptrdiff_t>(n);
  to_store({points.x.begin(), points.x.begin() + count},
           {points.y.begin(), points.y.begin() + count}, n);
}

void store_line_chain(float x1, float y1, float& x2, float& y2, int n, float phi) {
  using namespace cad_polygons;  // NOLINT(google-build-using-namespace)
  // Limited before the points are spaced, so a line with a larger count still reaches its end
  // point. A count of 1 has become 2, which keeps n - 1 from being 0 in the divisions below.
  n = store_count(n);
  if (n == 0) return;
  if (std::hypot(x2 - x1, y2 - y1) < kSamePoint) {
    x2 = x1;
    y2 = y1;
    return;
  }
  std::vector<float> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    double px = x1 + static_cast<double>(k) * (static_cast<double>(x2) - x1) / (n - 1);
    double py = y1 + static_cast<double>(k) * (static_cast<double>(y2) - y1) / (n - 1);
    if (k == n - 1) {
      px = x2;
      py = y2;
    }
    if (phi != 0.0f) {
      const double radius = std::hypot(px, py), angle = std::atan2(py, px) + phi;
      px = radius * std::cos(angle);
      py = radius * std::sin(angle);
    }
    xs[static_cast<std::size_t>(k)] = static_cast<float>(px);
    ys[static_cast<std::size_t>(k)] = static_cast<float>(py);
  }
  to_store(std::move(xs), std::move(ys), n);
}

}  // namespace quelm::model
