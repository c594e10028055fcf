#include "model/geometry/polygon_tests.h"

#include <algorithm>
#include <cmath>

#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {
// Crossing count of the horizontal through (px, py): 0 inside, 1 on the boundary (edge i,
// 0-based, in `edge`), 2 outside. With `horizontal_edges` an edge lying on the horizontal
// through the point counts as boundary when the point is on it, and so does a vertex: the
// half-open count passes over a vertex above both its edges (the top node of a mesh's border
// would lie in no element).
template <class T>
int crossings(std::span<const T> xs, std::span<const T> ys, double px, double py,
              bool horizontal_edges, int& edge) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (horizontal_edges) {
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<double>(xs[i]) == px && static_cast<double>(ys[i]) == py) {
        edge = static_cast<int>(i);
        return 1;
      }
    }
  }
  int left = 0, right = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = (i + 1) % n;
    double xi = xs[i], yi = ys[i], xj = xs[j], yj = ys[j];
    double ymin = std::min(yi, yj), ymax = std::max(yi, yj);
    if (ymin <= py && py < ymax) {
      double xc = xi + (xj - xi) * (py - yi) / (yj - yi);
      if (px > xc) {
        ++left;
      } else if (xc > px) {
        ++right;
      } else {
        edge = static_cast<int>(i);
        return 1;
      }
    } else if (horizontal_edges && ymin == py && py == ymax && std::min(xi, xj) <= px &&
               px <= std::max(xi, xj)) {
      edge = static_cast<int>(i);
      return 1;
    }
  }
  return (left % 2 == 1 && right % 2 == 1) ? 0 : 2;
}

// 0 none, 1 nearly horizontal, 2 nearly vertical.
int segment_class(double dx, double dy) {
  if (std::fabs(dy) < std::fabs(dx)) {
    return std::fabs(static_cast<float>(dy / dx)) < 1e-5f ? 1 : 0;
  }
  if (dy == 0.0) return 0;  // a point, no direction
  return std::fabs(static_cast<float>(dx / dy)) < 1e-5f ? 2 : 0;
}

bool between(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Whether seg_intersect (mode 0) can find segments 1-2 and 3-4 meeting. It tests the crossing
// point against the coordinate ranges of both segments, except x of a nearly vertical and y of a
// nearly horizontal one; the point of one such segment then lies on it (its end's coordinate). So
// segments whose x ranges are apart never meet unless both are nearly vertical, and likewise in y.
bool boxes_may_meet(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4) {
  const bool x_apart = std::max(x1, x2) < std::min(x3, x4) || std::max(x3, x4) < std::min(x1, x2);
  const bool y_apart = std::max(y1, y2) < std::min(y3, y4) || std::max(y3, y4) < std::min(y1, y2);
  if (!x_apart && !y_apart) return true;
  const int c1 = segment_class(x2 - x1, y2 - y1), c2 = segment_class(x4 - x3, y4 - y3);
  if (x_apart && !(c1 == 2 && c2 == 2)) return false;
  return !(y_apart && !(c1 == 1 && c2 == 1));
}
}  // namespace

int pnt_in_poly(std::span<const float> xs, std::span<const float> ys, float px, float py) {
  if (std::min(xs.size(), ys.size()) < 3) return -2;
  int edge = 0;
  return crossings(xs, ys, px, py, false, edge);
}

int pnt_in_poly_dbl(std::span<const double> xs, std::span<const double> ys, double px, double py) {
  if (std::min(xs.size(), ys.size()) < 3) return -2;
  int edge = 0;
  return crossings(xs, ys, px, py, true, edge);
}

int pnt_in_poly_edge(std::span<const float> xs, std::span<const float> ys, float px, float py,
                     int& edge_start, int& edge_end) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n < 3) return -2;
  int edge = 0;
  int r = crossings(xs, ys, px, py, true, edge);
  if (r == 1) {
    edge_start = edge + 1;
    edge_end = static_cast<std::size_t>(edge + 1) == n ? 1 : edge + 2;
    return 1;
  }
  return r == 0 ? 0 : -2;
}

int seg_intersect(std::array<float, 4>& x, std::array<float, 4>& y, int mode,
                  std::array<float, 2>& p) {
  float rmax = 1.0f;
  if (mode == 2) {
    // An end at the origin takes the angle of the other end of its segment.
    for (std::size_t s = 0; s < 4; s += 2) {
      if (x[s] < 1e-6f) y[s] = y[s + 1];
      if (x[s + 1] < 1e-6f) y[s + 1] = y[s];
    }
    rmax = std::max(x[0], x[1]);
    if (rmax < 1e-15f) rmax = 1.0f;
    for (float& r : x) r /= rmax;
    model::unwrap_angles(std::span<float>(y.data(), 2));
    model::unwrap_angles(std::span<float>(y.data() + 2, 2));
    model::unwrap_angle_pairs(y);
  }
  auto restore = [&](int flag) {
    if (mode == 2) {
      p[0] *= rmax;
      for (float& r : x) r *= rmax;
    }
    return flag;
  };

  const double x1 = x[0], y1 = y[0], x2 = x[1], y2 = y[1];
  const double x3 = x[2], y3 = y[2], x4 = x[3], y4 = y[3];
  const double u = x1 - x2, dy1 = y2 - y1, h = x3 - x4, dy2 = y4 - y3;
  double det = dy1 * h - u * dy2;
  double k = det;
  if (std::fabs(u) > 1e-20 && std::fabs(h) > 1e-20) {
    k = dy1 / u - dy2 / h;
    det = u * h * k;
  }
  if (std::fabs(dy1) > 1e-20 && std::fabs(dy2) > 1e-20) {
    k = h / dy2 - u / dy1;
    det = dy1 * dy2 * k;
  }
  if (std::fabs(k) <= 1e-20 || std::fabs(det) <= 1e-20) {
    p = {0.0f, 0.0f};
    return restore(0);
  }

  const int c1 = segment_class(x2 - x1, dy1);
  const int c2 = segment_class(x4 - x3, dy2);
  // y on the line of a segment at x, x at y.
  auto y_at = [](double xa, double ya, double dx, double dy, double xv) {
    return dx != 0.0 ? ya + (xv - xa) * dy / dx : ya;
  };
  auto x_at = [](double xa, double ya, double dx, double dy, double yv) {
    return dy != 0.0 ? xa + (yv - ya) * dx / dy : xa;
  };
  double xi, yi;
  if (c1 == 2 && c2 != 2) {
    xi = x1;
    yi = c2 == 1 ? y3 : y_at(x3, y3, x4 - x3, dy2, xi);
  } else if (c2 == 2 && c1 != 2) {
    xi = x3;
    yi = c1 == 1 ? y1 : y_at(x1, y1, x2 - x1, dy1, xi);
  } else if (c1 == 1 && c2 == 0) {
    yi = y1;
    xi = x_at(x3, y3, x4 - x3, dy2, yi);
  } else if (c2 == 1 && c1 == 0) {
    yi = y3;
    xi = x_at(x1, y1, x2 - x1, dy1, yi);
  } else {
    double a = dy1 * x1 - (x2 - x1) * y1;
    double b = dy2 * x3 - (x4 - x3) * y3;
    xi = (h * a - u * b) / det;
    yi = (dy1 * b - dy2 * a) / det;
  }

  // Within both segments; the fixed coordinate of a nearly horizontal or vertical segment is
  // not tested.
  bool inside = (c2 == 2 || between(xi, x3, x4)) && (c2 == 1 || between(yi, y3, y4)) &&
                (c1 == 2 || between(xi, x1, x2)) && (c1 == 1 || between(yi, y1, y2));
  p = {static_cast<float>(xi), static_cast<float>(yi)};
  return restore(inside ? 1 : 0);
}

int pnt_list_in_region(std::span<const float> xs1, std::span<const float> ys1,
                       std::span<const float> xs2, std::span<const float> ys2) {
  const std::size_t m = std::min(xs1.size(), ys1.size());
  const std::size_t n = std::min(xs2.size(), ys2.size());
  if (m < 2 || n < 2) return 2;
  const std::size_t edges1 = m == 2 ? 1 : m;
  const std::size_t edges2 = n == 2 ? 1 : n;
  for (std::size_t i = 0; i < edges1; ++i) {
    for (std::size_t j = 0; j < edges2; ++j) {
      std::array<float, 4> x{xs1[i], xs1[(i + 1) % m], xs2[j], xs2[(j + 1) % n]};
      std::array<float, 4> y{ys1[i], ys1[(i + 1) % m], ys2[j], ys2[(j + 1) % n]};
      std::array<float, 2> p{};
      if (seg_intersect(x, y, 0, p) == 1) return 1;
    }
  }
  if (m == 2) return 2;
  for (std::size_t j = 0; j < n; ++j) {
    int r = pnt_in_poly(xs1.first(m), ys1.first(m), xs2[j], ys2[j]);
    if (r != 0) return r;
  }
  return 0;
}

void in_circumcircle(const std::array<float, 2>& a, const std::array<float, 2>& b,
                     const std::array<float, 2>& c, const std::array<float, 2>& p, int& flag) {
  const float g = b[1] - a[1], q = a[1] - c[1], v = b[0] - a[0], w = a[0] - c[0];
  const float h = g * w - v * q;
  if (h <= 1e-25f) return;
  flag = 0;
  auto dist = [](float dx, float dy) { return std::sqrt(dx * dx + dy * dy); };
  const float l = dist(b[0] - a[0], b[1] - a[1]);
  const float m = dist(c[0] - b[0], c[1] - b[1]);
  const float o = dist(a[0] - c[0], a[1] - c[1]);
  const float s = (l + m + o) / 2.0f;
  const float t = (s - o) * (s - m) * (s - l);
  if (t <= 1e-25f || s <= 1e-25f) return;
  const float e = ((c[0] + a[0]) / 2.0f) * (a[0] - c[0]) + ((c[1] + a[1]) / 2.0f) * (a[1] - c[1]);
  const float d = ((a[1] + b[1]) / 2.0f) * (b[1] - a[1]) + ((a[0] + b[0]) / 2.0f) * (b[0] - a[0]);
  const float zx = (g * e - q * d) / h;
  const float zy = (d * w - e * v) / h;
  const float r = m * (l / 4.0f) * o / std::sqrt(s) / std::sqrt(t);
  flag = 0.99f * r > dist(p[0] - zx, p[1] - zy) ? 1 : 0;
}

int pnt_in_kernel(std::span<const float> xs, std::span<const float> ys,
                  const std::array<float, 2>& p) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (pnt_in_poly(xs.first(n), ys.first(n), p[0], p[1]) != 0) return 0;
  // The boxes and direction classes of the edges (a patch about a node has a few) are taken
  // once; each edge meets each segment from the point to a vertex as in boxes_may_meet.
  constexpr std::size_t kMostKept = 64;
  const bool kept = n <= kMostKept;
  std::array<float, kMostKept> ex0, ex1, ey0, ey1;
  std::array<int, kMostKept> edge_class;
  for (std::size_t e = 0; kept && e < n; ++e) {
    const std::size_t f = e + 1 == n ? 0 : e + 1;
    ex0[e] = std::min(xs[e], xs[f]);
    ex1[e] = std::max(xs[e], xs[f]);
    ey0[e] = std::min(ys[e], ys[f]);
    ey1[e] = std::max(ys[e], ys[f]);
    edge_class[e] = segment_class(static_cast<double>(xs[f]) - xs[e],
                                  static_cast<double>(ys[f]) - ys[e]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const float sx0 = std::min(p[0], xs[i]), sx1 = std::max(p[0], xs[i]);
    const float sy0 = std::min(p[1], ys[i]), sy1 = std::max(p[1], ys[i]);
    const int c1 = kept ? segment_class(static_cast<double>(xs[i]) - p[0],
                                        static_cast<double>(ys[i]) - p[1])
                        : 0;
    // The edges (a, b) after vertex i round the polygon, not those at i.
    std::size_t a = i;
    for (std::size_t k = 1; k + 1 < n; ++k) {
      a = a + 1 == n ? 0 : a + 1;
      const std::size_t b = a + 1 == n ? 0 : a + 1;
      if (kept) {
        const bool x_apart = sx1 < ex0[a] || ex1[a] < sx0;
        const bool y_apart = sy1 < ey0[a] || ey1[a] < sy0;
        if (x_apart && !(c1 == 2 && edge_class[a] == 2)) continue;
        if (y_apart && !(c1 == 1 && edge_class[a] == 1)) continue;
      } else if (!boxes_may_meet(p[0], p[1], xs[i], ys[i], xs[a], ys[a], xs[b], ys[b])) {
        continue;
      }
      std::array<float, 4> x{p[0], xs[i], xs[a], xs[b]};
      std::array<float, 4> y{p[1], ys[i], ys[a], ys[b]};
      std::array<float, 2> q{};
      if (seg_intersect(x, y, 0, q) == 1) return 0;
    }
  }
  return 1;
}

float calc_poly_area(std::span<const float> xs, std::span<const float> ys) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n < 3) return 0.0f;
  float sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = (i + 1) % n;
    sum += (xs[i] - xs[j]) * (ys[i] + ys[j]);
  }
  return 0.5f * sum;
}

}  // namespace quelm::model
