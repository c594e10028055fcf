#include "grf/grf_clip.h"

#include <algorithm>
#include <vector>

#include "grf/grf_state.h"

namespace quelm::grf {

namespace {

// Region code of a coordinate: -1 below the lower bound, +1 above the upper one, else 0.
int region(float v, float lo, float hi) { return v < lo ? -1 : (v > hi ? 1 : 0); }

struct Codes {
  int x = 0, y = 0;
  bool inside() const { return x == 0 && y == 0; }
};

Codes codes(const Window& w, Point p) { return {region(p[0], w[0], w[1]), region(p[1], w[2], w[3])}; }

// The bound of a region code on one axis.
float bound(int code, float lo, float hi) { return code < 0 ? lo : hi; }

// Moves p along the line through p and q onto the window's x bound of its x code (when it has
// one) and then, when the y found lies outside, onto the y bound; without an x code onto its
// y bound.
Point clip_end(const Window& w, Point p, Codes c, Point q) {
  if (c.x != 0) {
    const float xb = bound(c.x, w[0], w[1]);
    Point r{xb, p[1] + (q[1] - p[1]) * (xb - p[0]) / (q[0] - p[0])};
    const int yc = region(r[1], w[2], w[3]);
    if (yc == 0) return r;
    const float yb = bound(yc, w[2], w[3]);
    return {p[0] + (q[0] - p[0]) * (yb - p[1]) / (q[1] - p[1]), yb};
  }
  const float yb = bound(c.y, w[2], w[3]);
  return {p[0] + (q[0] - p[0]) * (yb - p[1]) / (q[1] - p[1]), yb};
}

int line_code(Codes a, Codes b) {
  if (a.inside() && b.inside()) return kClipInside;
  if ((a.x != 0 && a.x == b.x) || (a.y != 0 && a.y == b.y)) return kClipOutside;
  if (b.inside()) return kClipStart;
  if (a.inside()) return kClipEnd;
  return kClipBoth;
}

// The corner of the outer region with codes (cx, cy); a code of 0 is taken from the other
// end's codes (ox, oy).
Point corner(const Window& w, Codes c, Codes o) {
  const int cx = c.x != 0 ? c.x : o.x;
  const int cy = c.y != 0 ? c.y : o.y;
  return {bound(cx, w[0], w[1]), bound(cy, w[2], w[3])};
}

}  // namespace

int point_outside_window(float x, float y) {
  const Window& w = grf_state().window;
  return (x < w[0] || x > w[1] || y < w[2] || y > w[3]) ? 1 : 0;
}

int clip_line(Point p1, Point p2, Point& c1, Point& c2) {
  const Window& w = grf_state().window;
  const Codes a = codes(w, p1), b = codes(w, p2);
  c1 = p1;
  c2 = p2;
  const int code = line_code(a, b);
  if (code == kClipInside || code == kClipOutside) return code;
  if (!a.inside()) c1 = clip_end(w, p1, a, p2);
  if (!b.inside()) c2 = clip_end(w, p2, b, c1);
  return code;
}

int point_in_polygon(int n, std::span<const float> x, std::span<const float> y, float px, float py) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  int crossings = 0;
  for (int i = 0; i < n; ++i) {
    const auto a = static_cast<std::size_t>(i);
    const auto b = static_cast<std::size_t>(i + 1 < n ? i + 1 : 0);
    if (!(std::min(y[a], y[b]) <= py && py < std::max(y[a], y[b]))) continue;
    const float xc = x[a] + (x[b] - x[a]) * (py - y[a]) / (y[b] - y[a]);
    if (xc == px) return 1;
    if (xc < px) ++crossings;
  }
  return crossings % 2 == 1 ? 0 : 2;
}

void clip_polygon(int capacity, std::span<float> x, std::span<float> y, int& n,
                  int& nothing_visible) {
  GrfState& g = grf_state();
  const Window& w = g.window;
  const int room = std::max(0, std::min({capacity, static_cast<int>(x.size()), static_cast<int>(y.size())}));
  const int count = std::clamp(n, 0, room);
  g.clip_x.assign(x.begin(), x.begin() + count);
  g.clip_y.assign(y.begin(), y.begin() + count);
  const std::vector<float>& in_x = g.clip_x;
  const std::vector<float>& in_y = g.clip_y;

  const std::array<Point, 4> corners{Point{w[0], w[2]}, Point{w[1], w[2]}, Point{w[1], w[3]},
                                     Point{w[0], w[3]}};
  bool window_enclosed = true;
  for (const Point& c : corners) {
    if (point_in_polygon(count, in_x, in_y, c[0], c[1]) != 0) {
      window_enclosed = false;
      break;
    }
  }
  nothing_visible = 1;

  int m = 0;
  auto append = [&](Point p) {
    if (m >= room) return;
    x[static_cast<std::size_t>(m)] = p[0];
    y[static_cast<std::size_t>(m)] = p[1];
    ++m;
  };
  auto append_corner = [&](Point p) {
    if (m > 0 && x[static_cast<std::size_t>(m - 1)] == p[0] && y[static_cast<std::size_t>(m - 1)] == p[1])
      return;
    append(p);
  };

  // The closing edge first, then the edges 1-2, 2-3, ...
  for (int k = 0; k < count; ++k) {
    const auto s = static_cast<std::size_t>(k == 0 ? count - 1 : k - 1);
    const auto e = static_cast<std::size_t>(k);
    const Point p1{in_x[s], in_y[s]}, p2{in_x[e], in_y[e]};
    Point c1, c2;
    const int code = clip_line(p1, p2, c1, c2);
    if (code != kClipOutside) nothing_visible = 0;
    switch (code) {
      case kClipInside:
        append(p2);
        break;
      case kClipBoth:
      case kClipStart:
        append(c1);
        append(c2);
        break;
      case kClipEnd:
        append(c2);
        break;
      default: {
        const Codes a = codes(w, p1), b = codes(w, p2);
        if (a.x == b.x && a.y == b.y) break;
        append_corner(corner(w, a, b));
        append_corner(corner(w, b, a));
        break;
      }
    }
  }
  n = m;
  if (nothing_visible != 0 && window_enclosed && count > 0) {
    m = 0;
    for (const Point& c : corners) append(c);
    n = m;
    nothing_visible = 0;
  }
}

}  // namespace quelm::grf
