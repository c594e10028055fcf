#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quelm::platform {

namespace {

// The pixels that a pen of width w covers about a point: the rows dy = lo .. lo + w - 1, each
// from dx_lo to dx_hi, a disc of diameter w (a square for w up to 3).
struct PenTip {
  int lo = 0;
  std::vector<int> dx_lo, dx_hi;

  explicit PenTip(int width) {
    const int w = std::max(width, 1);
    lo = -(w / 2);
    const double mid = lo + (w - 1) / 2.0;
    const double r2 = (w / 2.0) * (w / 2.0);
    for (int dy = lo; dy < lo + w; ++dy) {
      int first = lo + w, last = lo - 1;
      for (int dx = lo; dx < lo + w; ++dx) {
        if ((dx - mid) * (dx - mid) + (dy - mid) * (dy - mid) <= r2) {
          first = std::min(first, dx);
          last = std::max(last, dx);
        }
      }
      dx_lo.push_back(first);
      dx_hi.push_back(last);
    }
  }

  void stamp(Canvas& canvas, int x, int y, Rgba colour) const {
    for (std::size_t k = 0; k < dx_lo.size(); ++k)
      if (dx_lo[k] <= dx_hi[k])
        canvas.span(y + lo + static_cast<int>(k), x + dx_lo[k], x + dx_hi[k], colour);
  }
};

// Visits the pixels of the line a-b (Bresenham), both ends included.
template <class Plot>
void walk_line(PixelPoint a, PixelPoint b, Plot plot) {
  const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  for (;;) {
    plot(x, y);
    if (x == b.x && y == b.y) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Visits the points of the circle (midpoint algorithm), every octant.
template <class Plot>
void walk_circle(int radius, Plot plot) {
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        plot(sx * x, sy * y);
        plot(sx * y, sy * x);
      }
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

}  // namespace

void draw_line(Canvas& canvas, PixelPoint a, PixelPoint b, const Pen& pen) {
  if (pen.width <= 1) {
    walk_line(a, b, [&](int x, int y) { canvas.put(x, y, pen.colour); });
    return;
  }
  const PenTip tip(pen.width);
  walk_line(a, b, [&](int x, int y) { tip.stamp(canvas, x, y, pen.colour); });
}

void draw_outline(Canvas& canvas, std::span<const PixelPoint> points, const Pen& pen) {
  const std::size_t n = points.size();
  if (n == 0) return;
  if (n == 1) {
    draw_line(canvas, points[0], points[0], pen);
    return;
  }
  for (std::size_t k = 0; k < n; ++k) draw_line(canvas, points[k], points[(k + 1) % n], pen);
}

void fill_polygon(Canvas& canvas, std::span<const PixelPoint> points, Rgba colour) {
  struct Edge {
    int y_top, y_end;  // the rows whose centres the edge crosses: y_top .. y_end - 1
    double x0, y0, slope;
  };
  const std::size_t n = points.size();
  if (n < 3) return;
  std::vector<Edge> edges;
  edges.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    PixelPoint p = points[k], q = points[(k + 1) % n];
    if (p.y == q.y) continue;
    if (p.y > q.y) std::swap(p, q);
    // Row y is crossed when p.y <= y + 0.5 < q.y; with integer ends: rows p.y .. q.y - 1.
    edges.push_back({p.y, q.y, double(p.x), double(p.y), double(q.x - p.x) / (q.y - p.y)});
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.y_top < b.y_top; });
  const int first_row = std::max(edges.front().y_top, 0);
  std::size_t next = 0;
  std::vector<const Edge*> active;
  std::vector<double> crossings;
  for (int y = first_row; y < canvas.height(); ++y) {
    while (next < edges.size() && edges[next].y_top <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->y_end <= y; });
    if (active.empty()) {
      if (next == edges.size()) break;
      continue;
    }
    crossings.clear();
    const double yc = y + 0.5;
    for (const Edge* e : active) crossings.push_back(e->x0 + (yc - e->y0) * e->slope);
    std::sort(crossings.begin(), crossings.end());
    // Pixel x is inside when its centre x + 0.5 lies in [left, right).
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const double left = std::ceil(crossings[k] - 0.5);
      const double right = std::ceil(crossings[k + 1] - 0.5) - 1;
      if (right < 0 || left >= canvas.width()) continue;
      canvas.span(y, static_cast<int>(std::max(left, 0.0)),
                  static_cast<int>(std::min(right, double(canvas.width()))), colour);
    }
  }
}

void draw_circle(Canvas& canvas, PixelPoint centre, int radius, const Pen& pen, const Rgba* fill) {
  radius = std::max(radius, 0);
  if (fill) {
    // The inside: on each row, what lies within the outline's points of that row.
    std::vector<int> reach(static_cast<std::size_t>(radius) + 1, -1);
    walk_circle(radius, [&](int dx, int dy) {
      int& r = reach[static_cast<std::size_t>(std::abs(dy))];
      r = std::max(r, std::abs(dx));
    });
    for (int dy = -radius; dy <= radius; ++dy) {
      const int r = reach[static_cast<std::size_t>(std::abs(dy))];
      if (r >= 0) canvas.span(centre.y + dy, centre.x - r, centre.x + r, *fill);
    }
  }
  const PenTip tip(pen.width);
  walk_circle(radius, [&](int dx, int dy) {
    if (pen.width <= 1)
      canvas.put(centre.x + dx, centre.y + dy, pen.colour);
    else
      tip.stamp(canvas, centre.x + dx, centre.y + dy, pen.colour);
  });
}

}  // namespace quelm::platform
