// Plane geometry on points of two doubles for the script-side code: construction in cartesian
// and polar form, vector arithmetic, angles, distances, intersections, parallel lines, areas and
// centroids, fillets between lines and arcs, and cartesian-polar conversions (with a few
// single-precision twins). Angles are radians unless a routine says degrees; directions lie in
// [0, 2 pi). No state, nothing allocated.
//
// A degenerate construction that has no answer (parallel lines, a line of zero length, an
// iteration that does not converge) prints its message on the standard output and ends the
// program with status 1. Divisions by a zero length give 0 instead (a zero vector for the unit
// vectors).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::qsl {

struct Pt {
  double x = 0.0;
  double y = 0.0;
};
struct Line {
  Pt a, b;
};

// ---- Construction, vectors, angles --------------------------------------------------------
Pt mk_point(double x, double y);
Pt mk_vector(double x, double y);
Pt mk_point_pol(double r, double phi_deg);
Line mk_line(double x1, double y1, double x2, double y2);
Line mk_line_pol(double r1, double phi1_deg, double r2, double phi2_deg);
double len_v(Pt v);
double norm_v(Pt v);
// Direction of v in [0, 2 pi) or in degrees.
double ang_v(Pt v);
double angd_v(Pt v);
// Direction of a minus direction of b, in [0, 2 pi) or in degrees.
double ang_vv(Pt a, Pt b);
double angd_vv(Pt a, Pt b);
double dist_pp(Pt p, Pt q);
double dist_pp2(Pt p, Pt q);
Pt add_vv(Pt a, Pt b);
Pt sub_vv(Pt a, Pt b);
Pt mid_pp(Pt a, Pt b);
Pt scale_v(Pt v, double s);
double dot_vv(Pt a, Pt b);
Pt unit_v(Pt v);
// (a - b) / |a - b|.
Pt unit_pp(Pt a, Pt b);
// v turned by the angle (degrees).
Pt rot_v(Pt v, double angle_deg);
// The vector from a to its foot on the line through b towards c.
Pt perp_pl(Pt a, Pt b, Pt c);
double slope_pp(Pt p, Pt q);
// The other coordinate of the line through p and q at the given one.
double x_on_line(Pt p, Pt q, double y);
double y_on_line(Pt p, Pt q, double x);
void pol_to_cart_f(float r, float phi, float& x, float& y);
// With d = b - a, L = |d|: ((d.x e + d.y f) / L, (d.x f - d.y e) / L); (0, 0) for L <= 1e-6.
// (The edge parts of model/geometry/edge_normal_tangent; cartesian-polar conversions and the
// rotation of a point are model/geometry/coord_helpers.)
Pt comp_along_dir(Pt a, Pt b, double e, double f);
// ((d.x e - d.y f) / L, (d.y e + d.x f) / L); (0, 0) for L <= 1e-6.
Pt comp_from_dir(Pt a, Pt b, double e, double f);

// ---- Arrays over the half-open index range [start, end) -----------------------------------
void copy_arr(const double* source, double* destination, int start, int end);
// c = a + b (a - b); the Euclidean norm of c over the range.
double add_arr(const double* a, const double* b, double* c, int start, int end);
double diff_arr(const double* a, const double* b, double* c, int start, int end);
double norm_arr(const double* a, int start, int end);
// destination = source / norm; returns the norm.
double unit_arr(const double* source, double* destination, int start, int end);
double unit_diff_arr(const double* a, const double* b, double* destination, int start, int end);

// ---- Intersections, arcs, areas, centroids ------------------------------------------------
Pt isec_ll(Pt p1, Pt p2, Pt p3, Pt p4);
// The line parallel to p1 -> p2 at the signed distance d (positive to the left).
Line parline(Pt p1, Pt p2, double d);
// Signed angle from a to b about c.
double ang_pcp(Pt a, Pt b, Pt c);
// max(|b - a|, |theta| (|a - c| + |b - c|) / 2).
double arclen_ppc(Pt a, Pt b, Pt c);
double arclen_pp(Pt a, Pt b);
Pt cent_tri(Pt a, Pt b, Pt c);
Pt cent_tri_arr(const std::int32_t x[3], const std::int32_t y[3]);
double area_tri(Pt a, Pt b, Pt c);
double area_tri_arr(const std::int32_t x[3], const std::int32_t y[3]);
Pt cent_quad(Pt a, Pt b, Pt c, Pt d);
Pt cent_quad_arr(const std::int32_t x[4], const std::int32_t y[4]);
// Sums of the absolute areas of the fan triangles (1, k, k + 1).
double area_quad(const std::array<Pt, 4>& p);
double area_pent(const std::array<Pt, 5>& p);
double area_hex(const std::array<Pt, 6>& p);
double area_hept(const std::array<Pt, 7>& p);
double area_oct(const std::array<Pt, 8>& p);
Pt cent_hex(const std::array<Pt, 6>& p);
double area_poly(const double* x, const double* y, int n);
double len_polyline(const double* x, const double* y, int n);
double area_ring_sector(double r1, double r2, double angle_deg);
// The circular segment about c from a to b: r^2 dphi / 2 - area of triangle (c, a, b).
double area_segment(Pt c, Pt a, Pt b);
// n points, radius and direction interpolated linearly from p1 to p2.
void spiral_pts(Pt p1, Pt p2, int n, Pt* points);
// Centroid of the region between the spiral edges p1 -> p4 and p2 -> p3.
Pt cent_spiral_quad(Pt p1, Pt p2, Pt p3, Pt p4);
// Centre of the circle of radius r tangent to both legs of the corner p2.
Pt fillet_centre(Pt p1, Pt p2, Pt p3, double r);
// Fillet of radius r between the lines p1 -> p2 and p3 -> p4 (corner p2 = p3): the centre;
// p2 and p3 become the tangent points.
Pt fillet_ll(Pt p1, Pt& p2, Pt& p3, Pt p4, double r);
// Fillet whose tangent points lie at |p3 - p2| from the corner p2: the centre; `value` is
// |p3 - p2| / sin(theta / 2), p2 moves back to the first tangent point.
Pt fillet_tangent(Pt p1, Pt& p2, Pt p3, double& value);
// Fillet of radius r between the line l1 -> l2 and the spiral arc from q to `end` about c
// (radius changing linearly along it). `inside` says on which side of the arc the centre lies.
// Returns the centre; `line_point` receives the tangent point on the line and q the tangent
// point on the arc.
Pt fillet_lc(Pt l1, Pt l2, Pt& q, Pt end, Pt c, double r, bool inside, Pt& line_point);
// The same fillet at the other end of the line, with trace lines of the iteration.
Pt fillet_lc_trace(Pt l1, Pt l2, Pt& q, Pt end, Pt c, double r, bool inside, Pt& line_point);
// The point where the circle of radius R about the origin meets the line through `line_point`
// in the direction `direction`, searched from the fraction t0 of the full turn.
Pt rad_lc(Pt direction, Pt line_point, double radius, double t0);
// The node loop of the node chains around (x, y) (`find_ndchn_nearest`); its status.
int find_ndchn_xy(float x, float y, int node, std::vector<std::int32_t>& nodes, int& count);

}  // namespace quelm::qsl
