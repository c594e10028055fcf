// Construction helpers of the templates: tangent points, circles through points, fillets and
// offset corners, a test on a corner link table and the spread of the vector potential inside
// a radius. None of them changes the model. Degenerate input (coincident or collinear points,
// parallel lines) gives the documented fallback and a status of 1 instead of a division by 0.
#pragma once

#include <span>

namespace quelm::model {

// The points A and B where the lines from P1 touch the circle of radius r about P2 (A has the
// larger x). Returns 1 (nothing written) when P1 lies at the height of P2 or inside or on the
// circle, else 0.
int circle_tangent_points(float x1, float y1, float r, float x2, float y2, float& ax, float& ay,
                          float& bx, float& by);

// Centre and radius of the circle through the three points; collinear points give the centre
// P2, radius 0 and status 1.
int circle_three_pts(float x1, float y1, float x2, float y2, float x3, float y3, float& r,
                     float& xc, float& yc);
// The centre of the circle through the three points; collinear points give P2 and status 1.
int circle_center_three_pts(float x1, float y1, float x2, float y2, float x3, float y3, float& xc,
                            float& yc);
// The circle through P1 and P2 whose centre lies on the line through P1 and P3; when the line
// runs along the bisector's normal (no such centre) the centre is P1, radius 0, status 1.
int circle_two_pts_axis(float x1, float y1, float x2, float y2, float x3, float y3, float& r,
                        float& xc, float& yc);

// Fillet of the radius on the left of the path P1 -> P2 -> P3: touching points T1 on P1-P2, T2
// on P2-P3 and the centre. A radius below 1e-6 gives P2 for all three; parallel segments give
// T1 = T2 = P2, the centre offset from P2 along the second segment's left normal, status 1.
int round_corner(float x1, float y1, float x2, float y2, float x3, float y3, float radius,
                 float& t1x, float& t1y, float& t2x, float& t2y, float& cx, float& cy);

// Fillet of radius rf (cut to 0.6 |P1 P2|, written back) tangent to the line P1 P2 (on its left
// when side is non-zero) and inside the circle of radius big_r: its centre F is marched along
// the line in steps of big_r / 1000 from P1 until its distance from (cx, cy) reaches
// big_r - rf. U and V are the touching points (the foot on the line and the point on the
// circle, in the order the side gives). Returns 1 when the line never comes that close (the
// march ends where the distance stops falling) or the vertical case has no solution, else 0.
int fillet_line_circle(float x1, float y1, float x2, float y2, float big_r, float cx, float cy,
                       float& rf, float& ux, float& uy, float& vx, float& vy, float& fx, float& fy,
                       int side);

// Corner of the polyline P1-P2-P3 offset by e = dist x factor (to the left of axis-parallel
// segments as the rules of the slot templates give it); parallel offset lines give the
// midpoint of their offset points.
void offset_corner_point(float x1, float y1, float x2, float y2, float x3, float y3, float dist,
                         float& x, float& y, float factor);

// Whether fewer than two of the six corner pairs of i1..i4 are coincident: linked (or the same
// corner) with a link length below 1e-6. The tables are indexed (row, column) with the leading
// dimension ld, corners counted from 1.
bool chk_zero_links(std::span<const int> links, std::span<const float> lengths, int ld, int i1,
                    int i2, int i3, int i4);

// Spread of the real vector potential over the nodes within 1.05 x diameter / 2 of the origin:
// largest - smallest, or twice the largest when the smallest is within 1e-8 of 0; -2e-20 when
// no node counts.
float vpot_spread_in_radius(float diameter);

}  // namespace quelm::model
