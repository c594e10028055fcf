/*
 * Finds the outline of geometry lines around a picked point and draws it. nearest_geom_line gives
 * the starting line, and orientation tells which way to walk it so that the point lies on the
 * left. find_closed_polyline then asks next_lin_among at each point for the line to follow, and
 * collects vertices, lines and fill points until the first line comes up again in its first
 * direction. The region is filled only when pnt_in_poly confirms that the closed outline surrounds
 * the point.
 */
#include "model/cad/closed_polyline.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "base/numbers.h"
#include "base/plane_lines.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_points_lines.h"
#include "model/db/element_selection.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/polygon_tests.h"

namespace quelm::model {

namespace closed_polyline_detail {

// The walk tests n against this before it adds a vertex, so the list grows to kOutlineVertices
// entries at most.
constexpr int kVertexLimit = kOutlineVertices - 1;
// Entries of the fill maps: the drawing colour and the polygon colour of the found region
// (its fill pattern is 14), also the colour of the vertex marks.
constexpr int kOutlineColour = 8;
constexpr int kRegionColour = 6;
constexpr int kRegionPattern = 14;

struct Xy {
  float x = 0, y = 0;
};

// Takes signed keys as read_lin_sign gives them, where a negative sign marks an arc; the point is
// looked up by the magnitude.
Xy point(int key) {
  Xy p;
  int k = std::abs(key);
  read_pnt(kByKey, k, p.x, p.y);
  return p;
}

// The z component of (P1 - Q) x (P2 - Q), on an arc line in the (r, phi) plane with the angles
// brought onto one branch from the smallest.
float orientation(Xy p1, Xy p2, Xy q, bool arc) {
  if (arc) {
    float r1 = 0, f1 = 0, r2 = 0, f2 = 0, rq = 0, fq = 0;
    cart_to_pol(p1.x, p1.y, r1, f1);
    cart_to_pol(p2.x, p2.y, r2, f2);
    cart_to_pol(q.x, q.y, rq, fq);
    // An arc across the zero angle would otherwise seem to run the long way round: with ends at
    // 350 and 10 degrees, the first becomes -10.
    if (std::fabs(f1 - f2) > kPi) {
      if (f1 > f2) f1 -= kTwoPi;
      else f2 -= kTwoPi;
    }
    const float low = std::min({f1, f2, fq});
    f1 -= low;
    f2 -= low;
    fq -= low;
    // With ends at -10 and 10 degrees and the point at 355, subtracting the smallest gives 0, 20
    // and 365; the last becomes 5 and lies between the ends.
    if (f1 > kTwoPi) f1 -= kTwoPi;
    if (f2 > kTwoPi) f2 -= kTwoPi;
    if (fq > kTwoPi) fq -= kTwoPi;
    p1 = {r1, f1};
    p2 = {r2, f2};
    q = {rq, fq};
  }
  // Positive when q lies to the left of the way from p1 to p2: (0, 0), (1, 0) and q = (0.5, 0.5)
  // give 0.5.
  return (p1.x - q.x) * (p2.y - q.y) - (p1.y - q.y) * (p2.x - q.x);
}

// Appends the fill points of the line walked from `from` to `to`: its first vertex, or the arc
// points but the last. False when the room is exceeded.
bool extend_fill(Xy from, Xy to, bool arc, std::vector<float>& fx, std::vector<float>& fy) {
  if (!arc) {
    if (fx.size() >= static_cast<std::size_t>(kOutlineFillPoints)) return false;
    fx.push_back(from.x);
    fy.push_back(from.y);
    return true;
  }
  std::array<float, kArcMostPoints> ax{}, ay{};
  // arc_points takes the two ends in the first two places and overwrites the arrays with the
  // points of the arc.
  ax[0] = from.x;
  ay[0] = from.y;
  ax[1] = to.x;
  ay[1] = to.y;
  const int m = arc_points(static_cast<int>(kArcMostPoints), ax, ay);
  // The last arc point is left out because the next line adds it as its own first point.
  for (int i = 0; i + 1 < m; ++i) {
    if (fx.size() >= static_cast<std::size_t>(kOutlineFillPoints)) return false;
    fx.push_back(ax[static_cast<std::size_t>(i)]);
    fy.push_back(ay[static_cast<std::size_t>(i)]);
  }
  return true;
}

}  // namespace closed_polyline_detail

void nearest_geom_line(float x, float y, int& key, float& distance, int& none) {
  using namespace closed_polyline_detail;  // NOLINT(google-build-using-namespace)
  distance = 1e20f;
  none = 1;
  const int count = get_numln();
  for (int i = 0; i < count; ++i) {
    int k = 0, a = 0, b = 0;
    if (!read_lin(i == 0 ? kFirstRecord : kNextRecord, k, a, b)) break;
    const Xy p1 = point(a), p2 = point(b);
    // A line without length would make the divisor of t zero.
    if (p1.x == p2.x && p1.y == p2.y) continue;
    float d2 = 0;
    std::array<float, 2> f{};
    dist_pnt_line({p1.x, p1.y}, {p2.x, p2.y}, {x, y}, d2, f);
    const float ex = p2.x - p1.x, ey = p2.y - p1.y;
    // Position of the foot along the line, 0 at p1 and 1 at p2. For a line from (0, 0) to (2, 0)
    // and the point (3, 1) it is 1.5, so the line is passed over although its end is near.
    const float t = ((f[0] - p1.x) * ex + (f[1] - p1.y) * ey) / (ex * ex + ey * ey);
    if (t < 0.0f || t > 1.0f) continue;
    float fxn = 0, fyn = 0, qxn = 0, qyn = 0;
    grf::g_window_to_norm(f[0], f[1], fxn, fyn);
    grf::g_window_to_norm(x, y, qxn, qyn);
    const float d = std::sqrt((fxn - qxn) * (fxn - qxn) + (fyn - qyn) * (fyn - qyn));
    // Of lines at equal distance the first in table order stays.
    if (none == 1 || d < distance) {
      distance = d;
      key = k;
      none = 0;
    }
  }
}

void find_closed_polyline(float x, float y, std::vector<PolylineVertex>& vertices,
                          std::vector<std::int32_t>& lines, int& n, int& status) {
  using namespace closed_polyline_detail;  // NOLINT(google-build-using-namespace)
  // Set first, so that each early return and each walk that breaks off reports it.
  status = kOutlineNone;
  n = 0;
  vertices.clear();
  lines.clear();
  int first = 0, none = 1;
  float distance = 0;
  nearest_geom_line(x, y, first, distance, none);
  if (none != 0) return;

  int key = first, k1 = 0, k2 = 0;
  read_lin_sign(kByKey, key, k1, k2);
  const Xy q{x, y};
  const Xy p1 = point(k1), p2 = point(k2);
  const bool first_arc = k1 < 0 || k2 < 0;
  const float d = orientation(p1, p2, q, first_arc);
  // A point in line with the first line has no side, so no walking direction can be chosen.
  if (d == 0.0f) return;
  const int first_dir = d > 0.0f ? 1 : -1;
  const int start = first_dir > 0 ? std::abs(k1) : std::abs(k2);
  const int end = first_dir > 0 ? std::abs(k2) : std::abs(k1);

  std::vector<float> vx, vy, fx, fy;
  vertices.push_back({start, 0});
  vertices.push_back({end, 0});
  vx = {first_dir > 0 ? p1.x : p2.x, first_dir > 0 ? p2.x : p1.x};
  vy = {first_dir > 0 ? p1.y : p2.y, first_dir > 0 ? p2.y : p1.y};
  lines.push_back(first);
  n = 2;
  bool ok = extend_fill({vx[0], vy[0]}, {vx[1], vy[1]}, first_arc, fx, fy);
  // The lines at each point, in table order, gathered once for the whole walk.
  std::unordered_map<int, std::vector<LineRecord>> at_point;
  const int line_count = get_numln();
  for (int i = 0; i < line_count; ++i) {
    int lk = 0, a = 0, b = 0;
    if (!read_lin(i == 0 ? kFirstRecord : kNextRecord, lk, a, b)) break;
    at_point[a].push_back({lk, a, b});
    // A line with both ends at the same point is entered once only.
    if (b != a) at_point[b].push_back({lk, a, b});
  }
  int current = first;
  bool closed = false;
  while (ok) {
    int next = 0, far = 0, dir = 0, code = kOutlineDeadEnd;
    const int here = vertices[static_cast<std::size_t>(n - 1)].key;
    const auto lines_here = at_point.find(here);
    // Without lines at this point the code stays kOutlineDeadEnd and the walk ends below.
    if (lines_here != at_point.end())
      next_lin_among(lines_here->second, current, vertices[static_cast<std::size_t>(n - 2)].key,
                     here, next, far, dir, code);
    vertices[static_cast<std::size_t>(n - 1)].code = code;
    // Reaching the first point again is not enough, since an outline may pass a point more than
    // once; the first line must follow, and in the same direction.
    if (code != kOutlineDeadEnd && next == first && dir == first_dir) {
      if (n > kVertexLimit) break;
      // The last vertex is the starting point reached again. For a triangle ABC the list holds A,
      // B, C, A; dropping the last leaves three vertices for three lines, and its code goes to
      // vertex 0, where the last line meets the first.
      vertices.pop_back();
      vx.pop_back();
      vy.pop_back();
      --n;
      vertices[0].code = code;
      closed = true;
      break;
    }
    if (n > kVertexLimit || code == kOutlineDeadEnd) break;
    int nk = next, s1 = 0, s2 = 0;
    read_lin_sign(kByKey, nk, s1, s2);
    const Xy v = point(far);
    const Xy from{vx.back(), vy.back()};
    lines.push_back(next);
    vertices.push_back({far, 0});
    vx.push_back(v.x);
    vy.push_back(v.y);
    ++n;
    // A full fill outline ends the loop with `closed` still false, so the status stays
    // kOutlineNone.
    ok = extend_fill(from, v, s1 < 0 || s2 < 0, fx, fy);
    current = next;
  }
  if (!closed) {
    // The vertex where the walk gave up, in the colour of the geometry drawing.
    draw_marker_cosys(vx.back(), vy.back(), 0, 5, grf::colour_var(grf::kColourGeometry));
    return;
  }
  // A point outside a body also has a line on whose left it lies; the walk then runs round the
  // body and closes without enclosing the point.
  if (pnt_in_poly(fx, fy, x, y) != 0) {
    status = kOutlineNotAround;
    return;
  }
  status = kOutlineFound;
  // Must be a named local: it lasts to the end of the function and so spans the fill, the marks
  // and the flush.
  const grf::ScratchSegmentPause pause;
  grf::g_color(grf::fill_colour(kOutlineColour));
  grf::g_polygattr(0, 1, grf::fill_colour(kRegionColour), kRegionPattern);
  grf::g_fill_polygone(fx.data(), fy.data(), static_cast<int>(fx.size()));
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    draw_marker_cosys(vx[i], vy[i], 0, 1, kOutlineColour);
  grf::g_flush();
}

}  // namespace quelm::model
