/*
 * Provides plane geometry in double precision: vectors, lines, intersections, areas, centroids,
 * spiral arcs and fillets. Polygon centroids and the fixed-size polygon areas are put together
 * from triangles, and the fillets from unit vectors and the angle at the corner. The fillet
 * between a line and an arc, and the point where a line meets a circle, are found by iteration in
 * secant_root. Parallel lines, a line without length and a failed iteration end the program
 * through stop, while several other functions answer degenerate input with zeros or the mean of
 * the points.
 */
#include "qsl/data/plane_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "base/errors.h"
#include "model/chains/ndchn_loops.h"
#include "model/geometry/edge_normal_tangent.h"
#include "qsl/runtime/qsl_output.h"
#include "base/numbers.h"

namespace quelm::qsl {

namespace {

constexpr double kSecantStep = 0.001;
constexpr int kSecantLimit = 1000;

// Prints the message on the standard output and ends the program with status 1.
[[noreturn]] void stop(const char* message) {
  std::fputs(message, stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  // The exit travels as an exception, so the output is flushed before the stack unwinds.
  throw ProgramExit(1);
}

// Adds one turn at most, so the input must lie above -2 pi and below 2 pi. That holds for atan2
// and for the difference of two normalised angles.
double normalised(double angle) { return angle < 0.0 ? angle + kTwoPiDouble : angle; }

// The secant steps of the fillet iterations on [0, 1]: t1 = t0 + 0.001,
// t = t0 - 0.001 / (g(t1) / g(t0) - 1), clamped; converged when |g| < tolerance.
double secant_root(const std::function<double(double)>& g, double t0, double tolerance,
                   const std::function<void(double, double)>& trace = nullptr) {
  double t = t0;
  for (int i = 0; i < kSecantLimit; ++i) {
    const double g0 = g(t);
    if (trace) trace(t, g0);
    if (std::fabs(g0) < tolerance) return t;
    // The slope comes from a second evaluation 0.001 further on, which may lie just beyond 1, so g
    // must be defined there too. For g(t) = t - 0.3 at t = 0.5 the values are 0.2 and 0.201, and
    // the step lands on 0.3.
    const double g1 = g(t + kSecantStep);
    // A flat stretch gives no direction to move in, so the search ends in the same fatal message
    // as too many steps.
    if (g1 == g0) break;
    t = std::clamp(t - kSecantStep * g0 / (g1 - g0), 0.0, 1.0);
  }
  stop("rad_lc: Newton-Iteration nicht erfolgreich");
}

double area_fan(std::span<const Pt> p) {
  double sum = 0.0;
  // Triangles fan out from p[0] and their areas are added unsigned, so the outline must be convex
  // or at least fully visible from p[0]. The test k + 1 < size keeps an empty span from wrapping;
  // fewer than three points give 0.
  for (std::size_t k = 1; k + 1 < p.size(); ++k) sum += area_tri(p[0], p[k], p[k + 1]);
  return sum;
}

Pt mean_of(std::span<const Pt> p) {
  Pt m;
  // Expects at least one point, since the sum is divided by their number.
  for (const Pt& q : p) m = add_vv(m, q);
  return scale_v(m, 1.0 / static_cast<double>(p.size()));
}

// Area-weighted mean of the centroids of triangles; the mean of the points for no area.
Pt weighted_centroid(std::span<const std::array<Pt, 3>> triangles, std::span<const Pt> points) {
  double area = 0.0;
  Pt sum;
  for (const auto& t : triangles) {
    const double a = area_tri(t[0], t[1], t[2]);
    area += a;
    sum = add_vv(sum, scale_v(cent_tri(t[0], t[1], t[2]), a));
  }
  return area > 0.0 ? scale_v(sum, 1.0 / area) : mean_of(points);
}

Pt int_point(const std::int32_t* x, const std::int32_t* y, int i) {
  return {static_cast<double>(x[i]), static_cast<double>(y[i])};
}

// The fillet iteration between the line l1 -> l2 and the spiral arc q -> end about c.
Pt fillet_line_arc(Pt l1, Pt l2, Pt& q, Pt end, Pt c, double r, bool inside, Pt& line_point,
                   bool trace) {
  const double r_start = dist_pp(q, c), r_end = dist_pp(end, c);
  const double phi_start = ang_v(sub_vv(q, c));
  const double dphi = ang_pcp(q, end, c);
  if (trace)
    qsl_printf("<<< ph1=%g, dph=%g, dr=%g >>>\n", phi_start / kDegToRad, dphi / kDegToRad,
               r_end - r_start);
  // Picks the side of the line for the fillet centre from the sense of the arc and from which line
  // end is farther from the origin. A positive sweep with l2 farther out gives +1, which parline
  // takes as left of l1 -> l2.
  const double side = (dphi >= 0.0 ? 1.0 : -1.0) * (len_v(l2) >= len_v(l1) ? 1.0 : -1.0);
  const Line offset = parline(l1, l2, side * r);
  auto arc_point = [&](double t) {
    // Radius and angle both run linearly from q at t = 0 to end at t = 1, which gives a circle for
    // equal radii and a spiral otherwise.
    const double rad = r_start + t * (r_end - r_start);
    const double phi = phi_start + t * dphi;
    return add_vv(c, {rad * std::cos(phi), rad * std::sin(phi)});
  };
  // The distance from the arc point to the offset line along its radius, counted positive on
  // the side of the arc where the centre belongs, minus r.
  auto residual = [&](double t) {
    // The centre must be r away from the line, hence on the offset line, and on the ray from c
    // through the arc point. The residual vanishes when it is also r from that point. With r = 2,
    // a distance of 2.5 gives 0.5 on the wanted side and -4.5 on the other, so the wrong side is
    // never accepted.
    const Pt p = arc_point(t);
    const Pt x = isec_ll(c, p, offset.a, offset.b);
    const bool x_inside = dist_pp(x, c) < dist_pp(p, c);
    const double d = dist_pp(p, x);
    return (x_inside == inside ? d : -d) - r;
  };
  std::function<void(double, double)> tracer;
  if (trace)
    tracer = [](double t, double g) { qsl_printf("<<< Newton: gamma=%g, dls=%g >>>\n", t, g); };
  // Starts in the middle of the arc; the tolerance scales with r, so the accuracy does not depend
  // on the drawing's units.
  const double t = secant_root(residual, 0.5, 1e-9 * r, tracer);
  const Pt p = arc_point(t);
  const Pt centre = isec_ll(c, p, offset.a, offset.b);
  // perp_pl returns a vector, so it is added to the centre to get the contact point on the line.
  // The contact point on the arc then replaces q.
  line_point = add_vv(centre, perp_pl(centre, l1, l2));
  q = p;
  return centre;
}

}  // namespace

Pt mk_point(double x, double y) { return {x, y}; }
Pt mk_vector(double x, double y) { return {x, y}; }
Pt mk_point_pol(double r, double phi_deg) {
  return {r * std::cos(phi_deg * kDegToRad), r * std::sin(phi_deg * kDegToRad)};
}
Line mk_line(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }
Line mk_line_pol(double r1, double phi1_deg, double r2, double phi2_deg) {
  return {mk_point_pol(r1, phi1_deg), mk_point_pol(r2, phi2_deg)};
}
double len_v(Pt v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double norm_v(Pt v) { return len_v(v); }
// A zero vector gives angle 0.
double ang_v(Pt v) { return normalised(std::atan2(v.y, v.x)); }
double angd_v(Pt v) { return ang_v(v) / kDegToRad; }
// The counterclockwise angle from b to a: for a at 10 and b at 350 degrees, -340 is lifted to 20.
double ang_vv(Pt a, Pt b) { return normalised(ang_v(a) - ang_v(b)); }
double angd_vv(Pt a, Pt b) { return ang_vv(a, b) / kDegToRad; }
double dist_pp(Pt p, Pt q) { return len_v(sub_vv(q, p)); }
double dist_pp2(Pt p, Pt q) { return dist_pp(p, q); }
Pt add_vv(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt sub_vv(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt mid_pp(Pt a, Pt b) { return {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}; }
Pt scale_v(Pt v, double s) { return {s * v.x, s * v.y}; }
double dot_vv(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }

Pt unit_v(Pt v) {
  const double l = len_v(v);
  // A zero vector stays zero instead of being divided by its length.
  return l > 0.0 ? scale_v(v, 1.0 / l) : Pt{};
}

// The result points from b to a, so the direction p1 -> p2 is written unit_pp(p2, p1).
Pt unit_pp(Pt a, Pt b) { return unit_v(sub_vv(a, b)); }

Pt rot_v(Pt v, double angle_deg) {
  const double a = angle_deg * kDegToRad;
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

Pt perp_pl(Pt a, Pt b, Pt c) {
  // Projects a onto the line through b and c and returns the vector from a to the foot, not the
  // foot itself. For a = (1, 2) and the x axis the foot is (1, 0) and the result (0, -2). If b and
  // c coincide, the foot is b.
  const Pt d = unit_pp(c, b);
  const Pt foot = add_vv(b, scale_v(d, dot_vv(sub_vv(a, b), d)));
  return sub_vv(foot, a);
}

double slope_pp(Pt p, Pt q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  if (dx != 0.0) return dy / dx;
  if (dy == 0.0) return 0.0;
  // A vertical line gives an infinity with the sign of its direction, and two equal points give 0.
  return dy > 0.0 ? std::numeric_limits<double>::infinity()
                  : -std::numeric_limits<double>::infinity();
}

double x_on_line(Pt p, Pt q, double y) {
  // A horizontal line has no single x for a given y, so p.x is returned. Otherwise the line is
  // extended beyond p and q as needed.
  if (q.y == p.y) return p.x;
  return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
}

double y_on_line(Pt p, Pt q, double x) {
  if (q.x == p.x) return p.y;
  return p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x);
}

// The angle is in radians here, unlike in mk_point_pol.
void pol_to_cart_f(float r, float phi, float& x, float& y) {
  x = r * std::cos(phi);
  y = r * std::sin(phi);
}

// Both are the edge parts of model/geometry in double precision; the normal part of (-e, -f)
// is minus that of (e, f), to the last bit.
Pt comp_along_dir(Pt a, Pt b, double e, double f) {
  double normal, tangential, unused;
  // Two calls are needed because the tangential part belongs to (e, f) and the normal part to (-e,
  // -f); the other output of each call is discarded.
  model::edge_parts(b.x - a.x, b.y - a.y, e, f, unused, tangential);
  model::edge_parts(b.x - a.x, b.y - a.y, -e, -f, normal, unused);
  return {tangential, normal};
}

Pt comp_from_dir(Pt a, Pt b, double e, double f) {
  double normal, tangential;
  model::edge_parts(b.x - a.x, b.y - a.y, e, -f, normal, tangential);
  return {tangential, normal};
}

void copy_arr(const double* source, double* destination, int start, int end) {
  // The range is half open and the same index is used on both sides, so the values land at their
  // source positions, not at 0.
  for (int i = start; i < end; ++i) destination[i] = source[i];
}

double add_arr(const double* a, const double* b, double* c, int start, int end) {
  for (int i = start; i < end; ++i) c[i] = a[i] + b[i];
  return norm_arr(c, start, end);
}

double diff_arr(const double* a, const double* b, double* c, int start, int end) {
  for (int i = start; i < end; ++i) c[i] = a[i] - b[i];
  return norm_arr(c, start, end);
}

double norm_arr(const double* a, int start, int end) {
  double sum = 0.0;
  for (int i = start; i < end; ++i) sum += a[i] * a[i];
  return std::sqrt(sum);
}

double unit_arr(const double* source, double* destination, int start, int end) {
  // The norm is taken before anything is written, so source and destination may be the same array;
  // unit_diff_arr relies on this. A zero norm yields zeros.
  const double norm = norm_arr(source, start, end);
  for (int i = start; i < end; ++i) destination[i] = norm > 0.0 ? source[i] / norm : 0.0;
  return norm;
}

double unit_diff_arr(const double* a, const double* b, double* destination, int start, int end) {
  diff_arr(a, b, destination, start, end);
  return unit_arr(destination, destination, start, end);
}

Pt isec_ll(Pt p1, Pt p2, Pt p3, Pt p4) {
  // A vertical line has no slope, so it is kept out of the form y = a + b x and handled on its
  // own. Two equal points count as a vertical line.
  const bool vertical_1 = p2.x == p1.x, vertical_2 = p4.x == p3.x;
  const double b1 = vertical_1 ? 0.0 : (p2.y - p1.y) / (p2.x - p1.x);
  const double b2 = vertical_2 ? 0.0 : (p4.y - p3.y) / (p4.x - p3.x);
  const double a1 = p1.y - b1 * p1.x, a2 = p3.y - b2 * p3.x;
  // Slopes are compared exactly, so nearly parallel lines pass and meet far away.
  if ((vertical_1 && vertical_2) || (!vertical_1 && !vertical_2 && b1 == b2))
    stop("isec_ll: Geraden parallel, kein Schnittpunkt");
  if (vertical_1) return {p1.x, a2 + b2 * p1.x};
  if (vertical_2) return {p3.x, a1 + b1 * p3.x};
  // The lines are unbounded. For y = x and y = 2 - x the intercepts are 0 and 2, the slopes 1 and
  // -1, and the result is (1, 1).
  return {(a2 - a1) / (b1 - b2), (b1 * a2 - b2 * a1) / (b1 - b2)};
}

Line parline(Pt p1, Pt p2, double d) {
  const double l = dist_pp(p1, p2);
  if (l < 1e-9) stop("parline: Gerade p1 => p2 ist Punkt!");
  // A positive d moves the line to the left of p1 -> p2: (0, 0) -> (4, 0) with d = 1 ends up at y
  // = 1.
  const Pt n = {-(p2.y - p1.y) / l, (p2.x - p1.x) / l};  // the direction turned by 90 degrees
  return {add_vv(p1, scale_v(n, d)), add_vv(p2, scale_v(n, d))};
}

// The sign is taken from the direction of b - c against a - c turned by +theta (the two radii
// may differ on a spiral arc).
double ang_pcp(Pt a, Pt b, Pt c) {
  const Pt u = unit_pp(a, c), v = unit_pp(b, c);
  // The clamp keeps rounding from pushing the product beyond 1, where acos gives no number. For a
  // = (1, 0), b = (0, 1) about the origin the turned vector meets b and the result is +pi/2; for b
  // = (0, -1) it does not and the result is -pi/2.
  const double theta = std::acos(std::clamp(dot_vv(u, v), -1.0, 1.0));
  const Pt turned = rot_v(u, theta / kDegToRad);
  return std::fabs(turned.x - v.x) < 1e-6 && std::fabs(turned.y - v.y) < 1e-6 ? theta : -theta;
}

double arclen_ppc(Pt a, Pt b, Pt c) {
  const double theta = std::fabs(ang_pcp(a, b, c));
  // The angle times the mean radius, but never less than the chord. From (1, 0) to (3, 0) about
  // the origin the angle is 0, and the chord gives 2.
  return std::max(dist_pp(a, b), theta * (dist_pp(a, c) + dist_pp(b, c)) / 2.0);
}

double arclen_pp(Pt a, Pt b) { return arclen_ppc(a, b, {}); }

Pt cent_tri(Pt a, Pt b, Pt c) { return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0}; }

Pt cent_tri_arr(const std::int32_t x[3], const std::int32_t y[3]) {
  return cent_tri(int_point(x, y, 0), int_point(x, y, 1), int_point(x, y, 2));
}

double area_tri(Pt a, Pt b, Pt c) {
  // The absolute value makes the result independent of the order of the corners.
  return std::fabs((b.y - c.y) * a.x + (c.y - a.y) * b.x + (a.y - b.y) * c.x) / 2.0;
}

double area_tri_arr(const std::int32_t x[3], const std::int32_t y[3]) {
  return area_tri(int_point(x, y, 0), int_point(x, y, 1), int_point(x, y, 2));
}

Pt cent_quad(Pt a, Pt b, Pt c, Pt d) {
  const std::array<std::array<Pt, 3>, 2> triangles{{{a, b, c}, {a, c, d}}};
  const std::array<Pt, 4> points{a, b, c, d};
  return weighted_centroid(triangles, points);
}

Pt cent_quad_arr(const std::int32_t x[4], const std::int32_t y[4]) {
  return cent_quad(int_point(x, y, 0), int_point(x, y, 1), int_point(x, y, 2), int_point(x, y, 3));
}

double area_quad(const std::array<Pt, 4>& p) { return area_fan(p); }
double area_pent(const std::array<Pt, 5>& p) { return area_fan(p); }
double area_hex(const std::array<Pt, 6>& p) { return area_fan(p); }
double area_hept(const std::array<Pt, 7>& p) { return area_fan(p); }
double area_oct(const std::array<Pt, 8>& p) { return area_fan(p); }

Pt cent_hex(const std::array<Pt, 6>& p) {
  std::array<std::array<Pt, 3>, 4> triangles;
  // Six corners give four triangles that share p[0], the last being p[0], p[4], p[5].
  for (std::size_t k = 0; k < 4; ++k) triangles[k] = {p[0], p[k + 1], p[k + 2]};
  return weighted_centroid(triangles, p);
}

double area_poly(const double* x, const double* y, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    // The first point is paired with the last, which closes the outline, so the start need not be
    // repeated. The terms are signed, so concave outlines work too; the unit square sums to 2 and
    // gives 1.
    const int prev = i == 0 ? n - 1 : i - 1;
    sum += (x[prev] - x[i]) * (y[prev] + y[i]);
  }
  return std::fabs(0.5 * sum);
}

double len_polyline(const double* x, const double* y, int n) {
  double sum = 0.0;
  for (int i = 1; i < n; ++i) sum += dist_pp({x[i - 1], y[i - 1]}, {x[i], y[i]});
  return sum;
}

double area_ring_sector(double r1, double r2, double angle_deg) {
  // 90 degrees between radii 1 and 2 give 2.356; swapped radii or a negative angle make the area
  // negative.
  return angle_deg * kPiDouble * (r2 * r2 - r1 * r1) / 360.0;
}

double area_segment(Pt c, Pt a, Pt b) {
  const double r = dist_pp(a, c);
  // The sweep runs counterclockwise from a to b and should be at most half a turn, since the
  // triangle is subtracted from the sector. A quarter circle of radius 1 gives 0.785 - 0.5 =
  // 0.285.
  const double dphi = normalised(ang_v(sub_vv(b, c)) - ang_v(sub_vv(a, c)));
  return 0.5 * r * r * dphi - area_tri(c, a, b);
}

void spiral_pts(Pt p1, Pt p2, int n, Pt* points) {
  if (n < 1) return;
  const double r1 = len_v(p1), r2 = len_v(p2);
  // Both angles lie between 0 and 2 pi and are joined directly, so the curve does not cross the
  // positive x axis: from 350 to 10 degrees it runs back through 180.
  const double phi1 = ang_v(p1), phi2 = ang_v(p2);
  for (int i = 0; i < n; ++i) {
    // A single point is placed at p1, which also avoids dividing by n - 1 = 0.
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    const double r = r1 + t * (r2 - r1), phi = phi1 + t * (phi2 - phi1);
    points[i] = {r * std::cos(phi), r * std::sin(phi)};
  }
}

Pt cent_spiral_quad(Pt p1, Pt p2, Pt p3, Pt p4) {
  constexpr int kPoints = 10;
  std::array<Pt, kPoints> e1, e2;
  // The sides p1-p4 and p2-p3 are spirals about the origin, the other two straight. Ten points on
  // each give nine strips of two triangles.
  spiral_pts(p1, p4, kPoints, e1.data());
  spiral_pts(p2, p3, kPoints, e2.data());
  std::vector<std::array<Pt, 3>> triangles;
  for (std::size_t k = 0; k + 1 < kPoints; ++k) {
    triangles.push_back({e1[k], e1[k + 1], e2[k + 1]});
    triangles.push_back({e1[k], e2[k + 1], e2[k]});
  }
  const std::array<Pt, 4> corners{p1, p2, p3, p4};
  return weighted_centroid(triangles, corners);
}

Pt fillet_centre(Pt p1, Pt p2, Pt p3, double r) {
  // w halves the corner and points into it, and theta is the angle between its legs. The centre
  // lies r / sin(theta / 2) from p2: for 90 degrees and r = 1 that is 1.414. Points in one line
  // are no valid input, as sin(theta) is the divisor.
  const Pt u = unit_pp(p2, p1), v = unit_pp(p3, p2), w = unit_pp(v, u);
  const double theta = std::acos(std::clamp(-dot_vv(u, v), -1.0, 1.0));
  return add_vv(p2, scale_v(w, 2.0 * r * std::cos(theta / 2.0) / std::sin(theta)));
}

Pt fillet_ll(Pt p1, Pt& p2, Pt& p3, Pt p4, double r) {
  const Pt u = unit_pp(p2, p1), v = unit_pp(p4, p3), w = unit_pp(v, u);
  const double theta = std::acos(std::clamp(-dot_vv(u, v), -1.0, 1.0));
  // Computed while p2 is still the corner. p2 and p3 are expected to coincide there, since each is
  // moved from its own position.
  const Pt centre = add_vv(p2, scale_v(w, 2.0 * r * std::cos(theta / 2.0) / std::sin(theta)));
  // The contact points lie this far from the corner on each leg; at 90 degrees it equals r.
  const double back = r / std::tan(theta / 2.0);
  p2 = sub_vv(p2, scale_v(u, back));
  p3 = add_vv(p3, scale_v(v, back));
  return centre;
}

Pt fillet_tangent(Pt p1, Pt& p2, Pt p3, double& value) {
  const Pt u = unit_pp(p2, p1), v = unit_pp(p3, p2), w = unit_pp(v, u);
  const double theta = std::acos(std::clamp(-dot_vv(u, v), -1.0, 1.0));
  const double d = dist_pp(p3, p2);
  // Here p3 is a given contact point, so d sets the size of the fillet. At 90 degrees and d = 1
  // the centre is 1.414 from the corner, and p2 moves back by the same d.
  const Pt centre = add_vv(p2, scale_v(w, d / std::cos(theta / 2.0)));
  value = d / std::sin(theta / 2.0);
  p2 = sub_vv(p2, scale_v(u, d));
  return centre;
}

Pt fillet_lc(Pt l1, Pt l2, Pt& q, Pt end, Pt c, double r, bool inside, Pt& line_point) {
  return fillet_line_arc(l1, l2, q, end, c, r, inside, line_point, false);
}

Pt fillet_lc_trace(Pt l1, Pt l2, Pt& q, Pt end, Pt c, double r, bool inside, Pt& line_point) {
  // The line ends go in swapped. This flips both the chosen side and the normal, so the offset
  // line stays the same unless the ends are equally far from the origin.
  return fillet_line_arc(l2, l1, q, end, c, r, inside, line_point, true);
}

Pt rad_lc(Pt direction, Pt line_point, double radius, double t0) {
  // The circle is centred on the origin and t is the fraction of a full turn. The start t0
  // influences which of two intersections is reached, and a line that misses the circle ends the
  // program.
  auto point = [&](double t) {
    return Pt{radius * std::cos(kTwoPiDouble * t), radius * std::sin(kTwoPiDouble * t)};
  };
  // (s_y / s_x)(P_x - l_x) - (P_y - l_y); a vertical line (s_x = 0) takes P_x - l_x.
  auto residual = [&](double t) {
    const Pt p = point(t);
    if (direction.x == 0.0) return p.x - line_point.x;
    return direction.y / direction.x * (p.x - line_point.x) - (p.y - line_point.y);
  };
  return point(secant_root(residual, t0, 1e-8));
}

int find_ndchn_xy(float x, float y, int node, std::vector<std::int32_t>& nodes, int& count) {
  const int status = model::find_ndchn_nearest(x, y, node, nodes);
  // Taken from the list whatever the status, so count and nodes agree.
  count = static_cast<int>(nodes.size());
  return status;
}

}  // namespace quelm::qsl
