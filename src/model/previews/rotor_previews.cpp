// The preview sketches of the rotor templates, the stator sector shared by "ROTOR_7" and
// "STATOR_7", and the help page of the machine dimensioning. Every arc has 20 points.
#include <array>
#include <cmath>
#include <string_view>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

// A radius dimension past the sector edge at `edge` degrees: the arc of radius r continued
// `span` degrees beyond the edge, an arrow whose tip lies on it pointing away from the centre
// (towards it for the outer edge of the air-gap band) and the label beyond the arc's end.
void radius_dim(const Sketch& s, double r, double edge, double span, std::string_view text,
                bool inward = false, double size = 0.0) {
  // Sorting the two limits keeps the angle rising even for a negative span, which puts the
  // dimension before the edge. With edge 100 and span 4 the arc runs from 100 to 104, the arrow
  // sits at 103 and the label at 107.2.
  s.arc(r, std::fmin(edge, edge + span), r, std::fmax(edge, edge + span), kBlue);
  const double at = edge + 0.75 * span;
  // Turning the arrow by 180 degrees leaves its tip on the same arc, so an outward arrow on 20 and
  // an inward one on 21 at the same angle close in on the gap between them.
  s.arrow(polar(r, at), inward ? at + 180.0 : at, size);
  s.label(polar(r, edge + 1.8 * span), text);
}

// A corner radius: a line from the centre towards the arc, an arrow along it whose tip lies
// on the arc, the label next to the centre.
void corner_radius(const Sketch& s, Pt centre, double r, double deg, std::string_view text,
                   bool with_line = true, double size = 0.0) {
  const Pt tip = polar(r, deg, centre);
  if (with_line) s.line(centre, tip, kBlue);
  s.arrow(tip, deg, size);
  // The label goes to the far side of the centre, clear of the line: for r 8 at 45 degrees it
  // stands 2.8 away at 225 degrees.
  s.label(polar(0.35 * r, deg + 180.0, centre), text);
}

// The vertical line of a width dimension from the point up to the height y.
void up_to(const Sketch& s, Pt p, double y) { s.line(p, {p.x, y}, kBlue); }
// The horizontal line of a height dimension from the point across to x.
void across_to(const Sketch& s, Pt p, double x) { s.line(p, {x, p.y}, kBlue); }

// The angle mark between the two converging slot sides crossing the circle of radius r about
// the origin at (+-x, y): the arc between them, two small arrows at each end meeting at the
// side from 30 degrees above and below the horizontal, the label at the middle of the arc.
void alpha_mark(const Sketch& s, Pt right, double size) {
  // The point passed in must be the one with positive x. Its angle is the smaller one, so the arc
  // rises across the middle of the slot to the mirrored point.
  s.arc(radius_of(right), angle_of(right), radius_of(right), angle_of(mirror(right)), kBlue);
  s.arrow(right, -30.0, size);
  s.arrow(right, 30.0, size);
  s.arrow(mirror(right), 150.0, size);
  s.arrow(mirror(right), 210.0, size);
  s.label({0.0, radius_of(right) + 0.04 * radius_of(right)}, "ALPHA");
}

// The point of the circle of radius r about the origin on the line through a and b.
Pt on_radius(Pt a, Pt b, double r) {
  // A point of the line is a + t * d, and putting it into x * x + y * y = r * r gives a quadratic
  // in t with these coefficients. The points a and b must differ, or qa is 0 and both roots divide
  // by it.
  const Pt d = b - a;
  const double qa = d.x * d.x + d.y * d.y, qb = 2.0 * (a.x * d.x + a.y * d.y),
               qc = a.x * a.x + a.y * a.y - r * r;
  // When the line passes outside the circle the term under the root is negative and fmax sets it
  // to 0. Both roots then give the point of the line nearest the origin, which is not on the
  // circle.
  const double t = (-qb + std::sqrt(std::fmax(qb * qb - 4.0 * qa * qc, 0.0))) / (2.0 * qa);
  const double t2 = (-qb - std::sqrt(std::fmax(qb * qb - 4.0 * qa * qc, 0.0))) / (2.0 * qa);
  // The line cuts the circle twice, and the cut nearer the middle of a and b, t = 0.5, is taken.
  // For the KS 3 slot side and r 20.731 the roots are 6.29 and 0.50; the second gives about (3.91,
  // 20.36) on the side itself, the first a point far below the origin.
  return a + (std::fabs(t - 0.5) < std::fabs(t2 - 0.5) ? t : t2) * d;
}

}  // namespace

void draw_rotor_2() {
  Sketch s(-10.123, 5.5, 0.0, 24.0, 1.2f, 0.8);
  const double ys = std::sqrt(20.0 * 20.0 - 1.0);  // 19.975: the opening on the outer circle
  // Every level hangs on ys: 19.975, 18.975, 18.475, 17.975 and 11.975. The four heights therefore
  // stay 1, 0.5, 0.5 and 6 when the outer radius changes.
  const Pt open{1.0, ys}, kink{1.0, ys - 1.0}, wide{1.5, ys - 1.5}, narrow{1.0, ys - 2.0},
      floor{1.0, ys - 8.0};
  s.arc(5.0, 80.0, 5.0, 100.0);
  s.line2(polar(5.0, 80.0), polar(20.0, 80.0));
  s.arc(20.0, 80.0, 20.0, angle_of(open));
  // The outer circle comes in two pieces, 80 to 87.13 and 92.87 to 100 degrees, so that the slot
  // stays open in the outline; a thin arc bridges it later.
  s.arc(20.0, angle_of(mirror(open)), 20.0, 100.0);
  s.line2(open, kink);
  s.line2(kink, wide);
  s.line2(wide, narrow);
  s.line2(narrow, floor);
  s.line(mirror(floor), floor);

  s.thin();
  s.arc(20.5, 80.0, 20.5, 100.0);
  s.arc(21.0, 80.0, 21.0, 100.0);
  s.arc(20.0, angle_of(open), 20.0, angle_of(mirror(open)));
  s.line2(polar(20.0, 80.0), polar(21.0, 80.0));

  s.dims();
  radius_dim(s, 20.0, 100.0, 4.0, "RA");
  radius_dim(s, 21.0, 100.0, 4.0, "2/3 AIRGAP", true);
  // The small radius needs the larger span, because a degree covers less length there: 12 degrees
  // at radius 5 make 1.05, while 4 degrees at radius 20 make 1.40.
  radius_dim(s, 5.0, 100.0, 12.0, "RI");
  // The levels must run from top to bottom and number one more than the names in steps, since
  // height i is measured between levels i and i + 1.
  const std::array<Pt, 5> levels{open, kink, wide, narrow, floor};
  for (const Pt& p : levels) across_to(s, p, 4.2);
  const std::array<std::string_view, 4> steps{"T1", "T2", "T3", "HS"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Pt a{3.8, levels[i].y}, b{3.8, levels[i + 1].y};
    s.dim(a, b);
    s.label({4.8, 0.5 * (a.y + b.y)}, steps[i]);
  }
  up_to(s, mirror(open), 21.8);
  up_to(s, open, 21.8);
  s.dim({-1.0, 21.4}, {1.0, 21.4});
  s.label({0.0, 21.9}, "SW");
  // These lines go up to 23 so that the KW dimension at 22.6 clears the SW label at 21.9.
  up_to(s, mirror(wide), 23.0);
  up_to(s, wide, 23.0);
  s.dim({-1.5, 22.6}, {1.5, 22.6});
  s.label({0.0, 23.1}, "KW");
  s.title({0.0, 24.2}, "Rotor 2");
  s.finish();
}

// The sector runs from the x axis to 36 degrees and has no symmetry about the y axis, so each side
// is drawn for itself with line, without mirror or line2.
void draw_rotor_5() {
  Sketch s(27.332, -15.0, 0.0, 80.4, 1.2f, 6.0);
  constexpr double small = 3.6;
  // These radii divide the slot depth from 60 to 112 into thirds of 17.333: 60 + 17.333 = 77.333
  // and 112 - 17.333 = 94.667.
  const double r1 = 77.333, r2 = 94.667;
  s.arc(50.0, 0.0, 50.0, 36.0);
  s.arc(60.0, 0.0, 60.0, 10.0);
  s.arc(60.0, 10.0, 60.0, 28.0);
  s.arc(60.0, 28.0, 60.0, 36.0);
  s.arc(112.0, 0.0, 112.0, 20.0);
  s.arc(112.0, 20.0, 112.0, 28.0);
  s.arc(112.0, 28.0, 112.0, 36.0);
  s.arc(120.0, 0.0, 120.0, 36.0);
  s.arc(r1, 28.0, r1, 36.0);
  s.arc(r2, 28.0, r2, 36.0);
  s.line({50.0, 0.0}, {60.0, 0.0});
  s.line({60.0, 0.0}, {112.0, 0.0});
  s.line({112.0, 0.0}, {120.0, 0.0});
  // Ordered from the outside in. Each radius is joined to the one before it, so the loop starts at
  // 1 and six radii give five pieces, each ending where an arc meets the side.
  const std::array<double, 6> side{120.0, 112.0, r2, r1, 60.0, 50.0};
  for (std::size_t i = 1; i < side.size(); ++i)
    s.line(polar(side[i - 1], 36.0), polar(side[i], 36.0));
  s.line(polar(60.0, 28.0), polar(r1, 28.0));
  s.line(polar(r1, 28.0), polar(r2, 28.0));
  s.line(polar(r2, 28.0), polar(112.0, 28.0));
  const Pt hole1 = polar(80.0, 10.0), hole2 = polar(95.0, 20.0);
  // The last argument is the point of the circle nearest the origin, on the ray through the hole's
  // centre: 80 - 8 = 72 here and 95 - 6 = 89 for the other hole.
  s.circle_about(hole1, 8.0, polar(72.0, 10.0));
  s.circle_about(hole2, 6.0, polar(89.0, 20.0));

  s.thin();
  s.cross(hole1);
  s.cross(hole2);

  s.dims();
  // The angles of the hole centres.
  const auto angle_dim = [&](Pt centre, double r, double deg, std::string_view text) {
    s.line(centre, polar(r, deg), kBlue);
    // The radii used, 124.8 and 131.2 here and 137.6 for AO, lie outside the outline at 120 and
    // 6.4 apart, so the three angle arcs nest without touching.
    s.arc(r, 0.0, r, deg, kBlue);
    s.arrow(polar(r, deg), deg + 90.0, small);
    s.arrow(polar(r, 0.0), -90.0, small);
    s.label(polar(r + 4.0, 0.5 * deg), text);
  };
  angle_dim(hole1, 124.8, 10.0, "A1");
  angle_dim(hole2, 131.2, 20.0, "A2");
  // The radii of the hole centres, brought down below the x axis.
  const auto centre_radius = [&](double r, double deg, std::string_view text) {
    // The arc swings the hole's distance from its own ray down to the x axis, where it can be read
    // off as x = r below the sector.
    s.arc(r, 0.0, r, deg, kBlue);
    s.line({r, 0.0}, {r, -7.2}, kBlue);
    s.arrow({r, -5.4}, 0.0);
    s.label({r - 9.0, -5.4}, text);
  };
  centre_radius(80.0, 10.0, "RR1");
  centre_radius(95.0, 20.0, "RR2");
  const std::array<std::pair<double, std::string_view>, 4> radii{
      {{50.0, "RO"}, {60.0, "RI"}, {112.0, "RA"}, {120.0, "RE"}}};
  for (const auto& [r, text] : radii) {
    s.arc(r, 36.0, r, 40.0, kBlue);
    s.arrow(polar(r, 39.0), 39.0);
    s.label(polar(r - 4.0, 43.0), text);
  }
  s.line({120.0, 0.0}, {140.0, 0.0}, kBlue);
  s.line(polar(112.0, 28.0), polar(140.0, 28.0), kBlue);
  s.arc(137.6, 0.0, 137.6, 28.0, kBlue);
  s.arrow(polar(137.6, 28.0), 118.0, small);
  s.arrow({137.6, 0.0}, -90.0, small);
  s.label(polar(142.0, 14.0), "AO");
  // The slot width: from the 36-degree side to the parallel through the slot's inner corner.
  const Pt corner = polar(60.0, 28.0);
  // The foot of the perpendicular from the corner onto the 36-degree side. The corner is 36 - 28 =
  // 8 degrees off that side, so the foot lies 60 * cos(8) = 59.42 along it and the slot is 60 *
  // sin(8) = 8.35 wide.
  const Pt foot = polar(60.0 * std::cos(8.0 * 3.14159265358979 / 180.0), 36.0);
  s.line(corner, corner + (polar(30.0, 36.0)), kBlue);
  // Going 70 - 59.42 = 10.58 from the corner along the parallel reaches the point level with 70 on
  // the side. The mean of the two is the middle of the slot, so the width is marked square to its
  // walls.
  const Pt mid = 0.5 * (polar(70.0, 36.0) + (corner + polar(70.0 - radius_of(foot), 36.0)));
  // The directions -54 and 126 are 36 less and plus 90 degrees. Each tip stands 4 from the middle,
  // just within half the width of 4.18.
  s.arrow(polar(4.0, -54.0, mid) + Pt{0, 0}, -54.0, small);
  s.arrow(polar(4.0, 126.0, mid), 126.0, small);
  s.label(polar(9.0, -54.0, mid), "B");
  corner_radius(s, hole1, 8.0, 45.0, "R1");
  corner_radius(s, hole2, 6.0, 45.0, "R2");
  s.title({70.0, 84.0}, "Rotor 5");
  s.finish();
}

void draw_rotor_ks3() {
  Sketch s(-13.264, 10.45, 3.142, 32.4, 1.26f, 1.2);
  constexpr double small = 0.36;
  const double ys = std::sqrt(27.018 * 27.018 - 1.0);
  const Pt open{1.0, ys}, lip{1.0, ys - 0.8};
  const Pt corner_c{3.5, 23.231}, side_top{5.0, 23.744}, side_low{2.819, 16.974}, floor_c{0.0, 18.0};
  // Taking the tangent point lets the slanted wall run into the corner arc without a kink. Two
  // tangents lead from a point to a circle, and the sign chooses between them.
  const Pt corner_top = tangent(lip, corner_c, 1.5, -1);
  s.arc(11.0, 70.0, 11.0, 110.0);
  s.line2(polar(11.0, 70.0), polar(27.0, 70.0));
  // The radius grows from 27 at the sector side to 27.018 at the opening, so that the arc ends on
  // the point open.
  s.arc(27.0, 70.0, 27.018, angle_of(open));
  s.arc(27.018, angle_of(mirror(open)), 27.0, 110.0);
  s.line2(open, lip);
  s.line2(lip, corner_top);
  s.line2(side_top, side_low);
  s.arc_about(corner_c, 1.5, side_top, corner_top);
  s.arc_about(mirror(corner_c), 1.5, mirror(corner_top), mirror(side_top));
  // One arc serves both halves, from the left wall through the lowest point to the right wall.
  // That point is at 18 - 3 = 15, a number the H dimension below repeats and which must follow a
  // change here.
  s.arc_about(floor_c, 3.0, mirror(side_low), side_low);

  s.thin();
  s.arc(27.5, 70.0, 27.5, 110.0);
  s.arc(28.0, 70.0, 28.0, 110.0);
  s.arc(27.018, angle_of(open), 27.018, angle_of(mirror(open)));
  s.line2(polar(27.0, 70.0), polar(28.0, 70.0));
  s.cross(corner_c);
  s.cross(floor_c);
  s.ring(side_low);
  s.ring(side_top);
  s.ring(corner_top);

  s.dims();
  up_to(s, mirror(open), 29.6);
  up_to(s, open, 29.6);
  s.dim({-1.0, 29.2}, {1.0, 29.2});
  s.label({0.0, 29.75}, "SW");
  up_to(s, mirror(side_top), 31.0);
  up_to(s, side_top, 31.0);
  s.dim({-5.0, 30.6}, {5.0, 30.6});
  s.label({0.0, 31.15}, "B");
  across_to(s, open, 9.0);
  across_to(s, lip, 9.0);
  across_to(s, {0.0, 15.0}, 9.0);
  s.dim({7.6, open.y}, {7.6, lip.y});
  s.label({8.6, 0.5 * (open.y + lip.y)}, "H1");
  s.dim({8.6, open.y}, {8.6, 15.0});
  s.label({9.5, 0.5 * (open.y + 15.0)}, "H");
  corner_radius(s, corner_c, 1.5, 45.0, "R1");
  corner_radius(s, floor_c, 3.0, -45.0, "R2");
  radius_dim(s, 27.0, 110.0, 5.0, "D0");
  radius_dim(s, 28.0, 110.0, 5.0, "2/3 AIRGAP", true);
  radius_dim(s, 11.0, 110.0, 8.0, "DI");
  alpha_mark(s, on_radius(side_top, side_low, 20.731), small);
  s.title({0.0, 32.4}, "Rotor KS 3");
  s.finish();
}

void draw_rotor_ks2() {
  Sketch s(-31.416, 3.2, 0.0, 48.0, 1.26f, 1.76);
  constexpr double small = 0.528;
  const Pt upper_c{2.5, 33.986}, lower_c{0.75, 23.5};
  const Pt head{4.414, 36.297}, side_top{5.5, 34.438}, side_low{3.715, 23.048}, bottom{0.75, 20.5};
  // The markers come first, at the line width the clear left.
  s.cross(upper_c);
  s.cross(lower_c);
  s.ring(head);
  s.ring(side_top);
  s.ring(side_low);
  s.ring(bottom);
  const double ys = std::sqrt(40.0 * 40.0 - 1.15 * 1.15);
  const Pt open{1.15, ys}, lip{1.15, ys - 1.0};
  s.arc(16.0, 75.0, 16.0, 105.0);
  s.line2(polar(16.0, 75.0), polar(40.0, 75.0));
  s.arc(40.0, 75.0, 40.0, angle_of(open));
  s.arc(40.0, angle_of(mirror(open)), 40.0, 105.0);
  s.line2(open, lip);
  s.line2(lip, head);
  s.line2(side_top, side_low);
  s.arc_about(upper_c, 3.0, side_top, head);
  s.arc_about(mirror(upper_c), 3.0, mirror(head), mirror(side_top));
  s.arc_about(lower_c, 3.0, bottom, side_low);
  s.arc_about(mirror(lower_c), 3.0, mirror(side_low), mirror(bottom));
  // 20.514 is the distance of bottom from the origin, so the arc joins the ends of the two lower
  // corners. It has to be worked out again when bottom moves.
  s.arc(20.514, angle_of(bottom), 20.514, angle_of(mirror(bottom)));

  s.thin();
  s.arc(40.667, 75.0, 40.667, 105.0);
  s.arc(41.333, 75.0, 41.333, 105.0);
  s.arc(40.0, angle_of(open), 40.0, angle_of(mirror(open)));
  s.line2(polar(40.0, 75.0), polar(41.333, 75.0));

  s.dims();
  up_to(s, mirror(open), 43.6);
  up_to(s, open, 43.6);
  s.dim({-1.15, 43.0}, {1.15, 43.0});
  s.label({0.0, 43.8}, "SW");
  up_to(s, mirror(side_top), 45.6);
  up_to(s, side_top, 45.6);
  s.dim({-5.5, 45.0}, {5.5, 45.0});
  s.label({0.0, 45.8}, "B");
  // H2 reaches the point where the opening's slanted line and the converging side meet.
  const Pt apex = meet(lip, head, side_top, side_low);
  // The lines meet near (5.63, 35.29), outside the rounded corner, so H2 comes to 39.98 - 35.29 =
  // 4.69. The two blue lines show the sharp corner that the rounding cuts off.
  s.line(head, apex, kBlue);
  s.line(side_top, apex, kBlue);
  across_to(s, open, 13.0);
  across_to(s, lip, 13.0);
  across_to(s, apex, 13.0);
  across_to(s, {0.0, 20.5}, 13.0);
  // All three heights start at the opening's edge, so they stand side by side at x 9, 10.5 and 12,
  // the longest outermost.
  s.dim({9.0, open.y}, {9.0, lip.y});
  s.label({10.2, 0.5 * (open.y + lip.y)}, "H1");
  s.dim({10.5, open.y}, {10.5, apex.y});
  s.label({11.6, 0.5 * (open.y + apex.y)}, "H2");
  s.dim({12.0, open.y}, {12.0, 20.5});
  s.label({13.0, 0.5 * (open.y + 20.5)}, "H");
  corner_radius(s, upper_c, 3.0, 36.0, "R1");
  corner_radius(s, lower_c, 3.0, -45.0, "R2");
  radius_dim(s, 40.0, 105.0, 4.0, "D0");
  radius_dim(s, 41.333, 105.0, 4.0, "2/3 AIRGAP", true);
  radius_dim(s, 16.0, 105.0, 10.0, "DI");
  alpha_mark(s, on_radius(side_top, side_low, 29.11), small);
  s.title({0.0, 47.6}, "Rotor KS 2");
  s.finish();
}

void draw_rotor_asyn() {
  Sketch s(-63.0, 88.2, -63.0, 220.5, 0.9f, 8.4);
  constexpr double small = 5.04;
  // The 4.0 is the square of the opening's half width 2. The result, 204.99, appears again as the
  // first entry of levels and must agree with it.
  const double ys = std::sqrt(205.0 * 205.0 - 4.0);
  const Pt open{2.0, ys}, neck{2.0, 201.0}, bar_c{2.75, 195.0}, web_top{3.5, 189.0},
      web_low{3.5, 177.0}, run_c{3.5, 163.438}, shoulder{15.0, 162.0}, toe{10.0, 122.0},
      floor_c{0.0, 122.0};
  s.arc(100.0, 80.0, 100.0, 90.0);
  s.arc(100.0, 90.0, 100.0, 100.0);
  s.arc(205.0, 80.0, 205.0, angle_of(open));
  s.arc(205.0, angle_of(mirror(open)), 205.0, 100.0);
  s.line2(polar(100.0, 80.0), polar(205.0, 80.0));
  s.line2(open, neck);
  // The neck lies 0.75 left of and 6 above bar_c, and web_top lies 0.75 right of and 6 below it,
  // hence the radius sqrt(0.75 * 0.75 + 6 * 6) = 6.047. Running anticlockwise from web_top makes
  // the arc bulge away from the axis.
  s.arc_about(bar_c, 6.047, web_top, neck);
  s.arc_about(mirror(bar_c), 6.047, mirror(neck), mirror(web_top));
  s.line2(web_top, web_low);
  s.arc_about(run_c, 13.562, shoulder, web_low);
  s.arc_about(mirror(run_c), 13.562, mirror(web_low), mirror(shoulder));
  s.line2(shoulder, toe);
  s.arc_about(floor_c, 10.0, mirror(toe), toe);

  s.thin();
  s.arc(205.0, angle_of(open), 205.0, angle_of(mirror(open)));
  // The stator bore, dashed: nine dashes and eight gaps of 20/17 degrees from 100 down to 80.
  const double cell = 20.0 / 17.0;
  for (int k = 0; k < 9; ++k) {
    // Each step moves on by a dash and a gap. The last dash, k = 8, starts at 100 - 16 * 20/17 =
    // 81.18 and ends at 80, flush with the sector side.
    const double a = 100.0 - 2.0 * k * cell;
    s.arc(210.0, a - cell, 210.0, a);
  }
  s.arc(206.667, 80.0, 206.667, 100.0);
  s.arc(208.333, 80.0, 208.333, 100.0);
  s.line2(polar(205.0, 80.0), polar(210.0, 80.0));

  s.dims();
  radius_dim(s, 210.0, 100.0, 3.0, "DI1");
  radius_dim(s, 100.0, 100.0, 6.0, "DI2");
  s.arc(205.0, 100.0, 205.0, 103.0, kBlue);
  // The two arrows stand inside the gap and point apart: the one on 205 towards the centre, the
  // one on 210 away from it.
  s.arrow(polar(205.0, 102.0), 102.0 + 180.0, small);
  s.arrow(polar(210.0, 102.0), 102.0, small);
  s.label(polar(216.0, 102.0), "DELTA");
  const std::array<double, 7> levels{204.99, 201.0, 189.0, 177.0, 162.0, 122.0, 112.0};
  const std::array<std::string_view, 6> heights{"HS2", "H32", "H42", "H52", "H62", "H72"};
  // The levels 204.99 and 201 belong to the opening, whose wall is at x 2; the deeper ones start
  // their lines at x 10.
  for (const double y : levels) across_to(s, {y > 200.0 ? 2.0 : 10.0, y}, 46.0);
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // HS2 is only 3.99 high, so it alone gets the small arrows; the other heights are 10 or more.
    s.dim({43.0, levels[i]}, {43.0, levels[i + 1]}, i == 0 ? small : 0.0);
    s.label({47.0, 0.5 * (levels[i] + levels[i + 1])}, heights[i]);
  }
  up_to(s, mirror(open), 214.0);
  up_to(s, open, 214.0);
  s.arrow({-2.0, 212.0}, 0.0, small);
  s.arrow({2.0, 212.0}, 180.0, small);
  s.label({0.0, 213.5}, "BS2");
  // The bar is widest level with the centre of its arc, at x = 2.75 + 6.047 = 8.797.
  up_to(s, {-8.797, 195.0}, 218.0);
  up_to(s, {8.797, 195.0}, 218.0);
  s.dim({-8.797, 216.5}, {8.797, 216.5});
  s.label({0.0, 218.0}, "B32");
  s.line({-3.5, 183.0}, {-12.0, 183.0}, kBlue);
  s.line({3.5, 183.0}, {12.0, 183.0}, kBlue);
  s.dim({-3.5, 183.0}, {3.5, 183.0}, small);
  s.label({0.0, 184.5}, "B42");
  s.dim(mirror(shoulder), shoulder);
  s.label({0.0, 164.0}, "B52");
  s.line(mirror(toe), Pt{-10.0, 142.0}, kBlue);
  s.line(toe, Pt{10.0, 142.0}, kBlue);
  s.dim({-10.0, 142.0}, {10.0, 142.0});
  s.label({0.0, 144.0}, "B62");
  s.ring(shoulder);
  s.ring(mirror(shoulder));
  s.ring(toe);
  s.ring(mirror(toe));
  s.title({40.0, 222.0}, "ASYN Rotor");
  s.finish();
}

void draw_rotor_3() {
  Sketch s(-4.712, 5.495, 1.571, 15.6, 1.2f, 0.385);
  constexpr double radial = 0.55;
  const double ys = std::sqrt(13.0 * 13.0 - 0.25 * 0.25);
  const Pt open{0.25, ys}, lip{0.25, 12.6}, head{1.0, 12.166}, upper_c{0.5, 11.3},
      side_top{1.5, 11.3}, side_low{1.092, 8.688}, lower_c{0.3, 8.8}, bottom{0.3, 8.0};
  s.arc(13.0, 80.0, 13.0, angle_of(open));
  s.arc(13.0, angle_of(mirror(open)), 13.0, 100.0);
  // The inner boundary is two straight lines meeting on the axis, not an arc. That is why there
  // are two inner dimensions: DI1 to the middle at 5.5 and DI2 to the corner at 6.
  s.line2(polar(6.0, 80.0), {0.0, 5.5});
  s.line2(polar(6.0, 80.0), polar(13.0, 80.0));
  s.line2(open, lip);
  s.line2(lip, head);
  s.line2(side_top, side_low);
  s.line(mirror(bottom), bottom);
  s.arc_about(upper_c, 1.0, side_top, head);
  s.arc_about(mirror(upper_c), 1.0, mirror(head), mirror(side_top));
  s.arc_about(lower_c, 0.8, bottom, side_low);
  s.arc_about(mirror(lower_c), 0.8, mirror(side_low), mirror(bottom));

  s.thin();
  s.arc(13.2, 80.0, 13.2, 100.0);
  s.arc(13.4, 80.0, 13.4, 100.0);
  s.line2(polar(13.0, 80.0), polar(13.4, 80.0));
  s.line({-0.25, 13.0}, {0.25, 13.0});

  s.dims();
  s.line({0.0, 5.5}, {0.0, 4.6}, kBlue);
  s.arrow({0.0, 5.5}, 90.0, radial);
  s.label({0.35, 4.9}, "DI1");
  s.line(polar(6.0, 100.0), polar(5.0, 100.0), kBlue);
  s.arrow(polar(6.0, 100.0), 100.0, radial);
  s.label(polar(4.8, 103.0), "DI2");
  // Heights left of the slot, each by two arrows pointing outwards onto the two levels.
  const std::array<double, 4> levels{13.0, 12.6, 11.3, 8.0};
  // The exact comparison holds because the level and the test are the same literal; a computed
  // level would need a tolerance. The top line starts at the opening, the others at the slot's
  // widest x.
  for (const double y : levels) across_to(s, {y == 13.0 ? -0.25 : -1.5, y}, -3.4);
  const auto height = [&](double x, double top, double low, bool joined, std::string_view text) {
    s.arrow({x, top}, 90.0);
    s.arrow({x, low}, -90.0);
    // The joining line runs between the tails of the arrows, each 0.385 long. For H1 the tails
    // would cross, 12.615 against 12.985, so it is called without the line.
    if (joined) s.line({x, top - 0.385}, {x, low + 0.385}, kBlue);
    s.label({x - 0.35, 0.5 * (top + low)}, text);
  };
  height(-2.2, 13.0, 12.6, false, "H1");
  height(-2.7, 13.0, 11.3, true, "H2");
  height(-3.2, 13.0, 8.0, true, "H");
  // B2 is measured between the centres of the lower roundings, 0.6, and not across the slot's
  // walls; B1 does the same with the upper centres.
  s.line(mirror(lower_c), {-0.3, 6.6}, kBlue);
  s.line(lower_c, {0.3, 6.6}, kBlue);
  s.arrow({-0.3, 6.9}, 0.0);
  s.arrow({0.3, 6.9}, 180.0);
  s.label({0.0, 6.35}, "B2");
  s.line(mirror(upper_c), {-0.5, 14.2}, kBlue);
  s.line(upper_c, {0.5, 14.2}, kBlue);
  s.dim({-0.5, 13.9}, {0.5, 13.9});
  s.label({0.0, 14.3}, "B1");
  s.line(mirror(open), {-0.25, 14.9}, kBlue);
  s.line(open, {0.25, 14.9}, kBlue);
  s.arrow({-0.25, 14.7}, 0.0);
  s.arrow({0.25, 14.7}, 180.0);
  s.label({0.0, 15.05}, "SW");
  corner_radius(s, mirror(lower_c), 0.8, 225.0, "R2");
  corner_radius(s, mirror(upper_c), 1.0, 135.0, "R1");
  // The air gap is marked on the right, so its arcs run from 77 up to the sector side at 80, and
  // the arrows at 78 point at each other from outside the gap.
  s.arc(13.0, 77.0, 13.0, 80.0, kBlue);
  s.arc(13.4, 77.0, 13.4, 80.0, kBlue);
  s.arrow(polar(13.0, 78.0), 78.0, radial);
  s.label(polar(12.2, 76.0), "DR");
  s.arrow(polar(13.4, 78.0), 258.0, radial);
  s.label(polar(14.3, 76.0), "2/3 AIRGAP");
  // Markers last, over the outline.
  s.thin();
  for (const Pt c : {upper_c, lower_c, mirror(upper_c), mirror(lower_c)}) s.cross(c);
  for (const Pt p : {mirror(head), mirror(side_top), mirror(side_low), mirror(bottom)}) s.ring(p);
  s.title({-3.0, 15.4}, "Rotor 3");
  s.finish();
}

void draw_rotor_1() {
  Sketch s(-8.168, 5.039, 0.0, 19.5, 1.2f, 1.02);
  const double ys = 15.565;
  const Pt open{1.05, std::sqrt(16.25 * 16.25 - 1.05 * 1.05)}, lip{1.05, ys},
      tip1{1.624, 15.32}, tip2{2.681, 14.777}, neck{2.996, 13.266}, low{1.628, 9.055},
      floor1{1.165, 8.267}, bottom{0.0, 8.0};
  s.arc(16.25, 72.0, 16.25, angle_of(open));
  s.arc(16.25, angle_of(mirror(open)), 16.25, 108.0);
  // The thin band between the outer arcs and the rest of the outline.
  s.thin();
  s.arc(16.75, 72.0, 16.75, 108.0);
  s.arc(17.25, 72.0, 17.25, 108.0);
  s.line2(polar(16.25, 72.0), polar(17.25, 72.0));
  s.arc(16.25, angle_of(open), 16.25, angle_of(mirror(open)));
  // The outline setting has to be restored here, or the sector sides and the slot below would be
  // drawn with the thin one.
  s.outline();
  s.line2(polar(5.8, 72.0), polar(16.25, 72.0));
  s.line2(polar(5.8, 72.0), {0.0, 5.1});
  s.line2(open, lip);
  s.line2(lip, tip1);
  s.line2(tip1, tip2);
  s.line2(tip2, neck);
  s.line2(neck, low);
  s.line2(low, floor1);
  s.line2(floor1, bottom);

  s.thin();
  s.dims();
  s.line(polar(5.8, 108.0), polar(4.6, 108.0), kBlue);
  s.arrow(polar(5.8, 108.0), 108.0);
  s.label(polar(4.6, 113.0), "RI2");
  s.line({0.0, 5.1}, {0.0, 3.9}, kBlue);
  s.arrow({0.0, 5.1}, 90.0);
  s.label({0.4, 4.4}, "RI1");
  s.arc(16.25, 69.0, 16.25, 72.0, kBlue);
  s.arrow(polar(16.25, 69.36), 69.36);
  s.label(polar(15.0, 68.0), "RO");
  // Half the tooth width: from within the slot onto its side and from beyond the sector side.
  const Pt on_slot = 0.5 * (neck + low);
  // Only a second point to give the direction: -18 = 72 - 90 is square to the sector side, so the
  // width is the shortest distance from slot to side, here about 1.25.
  const Pt on_side = on_slot + polar(1.0, -18.0);
  s.arrow(on_slot, -18.0);
  s.arrow(meet(on_slot, on_side, polar(5.8, 72.0), polar(16.25, 72.0)), 162.0);
  s.label(polar(13.0, 66.0), "1/2 TW");
  up_to(s, mirror(open), 18.2);
  up_to(s, open, 18.2);
  s.dim({-1.05, 17.8}, {1.05, 17.8});
  s.label({0.0, 18.3}, "SW");
  s.arc(17.25, 68.0, 17.25, 72.0, kBlue);
  s.arrow(polar(17.25, 70.0), 250.0);
  s.label(polar(18.4, 67.0), "2/3 AIRGAP");
  // All points but the one on the axis are mirrored to the left wall, so that each arc runs over
  // the tooth to the side at 108 degrees and does not cross the slot.
  const std::array<std::pair<Pt, std::string_view>, 4> radii{
      {{bottom, "RF1"}, {mirror(low), "RF2"}, {mirror(neck), "RH1"}, {mirror(tip2), "RH2"}}};
  for (const auto& [p, text] : radii) {
    const double r = radius_of(p);
    s.arc(r, angle_of(p), r, 108.0, kBlue);
    const Pt edge = polar(r, 108.0);
    // 198 = 108 + 90 leads square away from the sector side. The arrow at the end of that line
    // still points along the radius being marked.
    const Pt out = edge + polar(1.6, 198.0);
    s.line(edge, out, kBlue);
    s.arrow(out, 108.0);
    s.label(out + polar(1.2, 198.0), text);
  }
  s.title({0.0, 19.3}, "Rotor 1");
  s.finish();
}

// The slot is not symmetric: the opening lies right of the axis and the corner radii differ from
// side to side. Left and right points are therefore listed separately, and line2 serves only the
// sector sides, which do mirror each other.
void draw_stator_7() {
  Sketch s(-117.81, 97.5, 0.0, 270.0, 1.26f, 8.125);
  constexpr double corner_arrow = 7.0;
  const Pt open_l1{20.001, 123.389}, open_l2{21.583, 132.249}, open_r1{23.939, 122.686},
      open_r2{25.169, 129.577};
  const Pt ur_c{60.741, 188.453}, ul_c{-48.187, 186.888}, lr_c{34.557, 138.303},
      ll_c{-38.991, 151.62};
  const Pt r_top{67.378, 186.183}, r_low{45.643, 133.711}, l_top{-59.776, 183.51},
      l_low{-45.458, 148.942};
  // The upper corner centres lie 205 - 7 = 198 and 205 - 12 = 193 from the origin, so the corner
  // arcs touch the slot's back arc at these two points.
  const Pt ur_back = polar(205.0, 72.13), ul_back = polar(205.0, 104.46);
  const Pt lr_bottom{lr_c.x, 129.577};
  const Pt ll_bottom = tangent(open_l2, ll_c, 7.0, 1);
  s.arc(125.0, 67.5, 125.0, angle_of(open_r1));
  s.arc(125.0, angle_of(open_l1), 125.0, 112.5);
  s.arc(225.0, 67.5, 225.0, 112.5);
  s.arc(205.0, 72.13, 205.0, 104.46);
  s.line2(polar(125.0, 67.5), polar(225.0, 67.5));
  s.line(r_top, r_low);
  s.line(l_top, l_low);
  s.line(open_r2, lr_bottom);
  s.line(open_l2, ll_bottom);
  s.line(open_l1, open_l2);
  s.line(open_r1, open_r2);
  // The four corners go anticlockwise around the slot, each from the end of one wall to the start
  // of the next, as arc_about needs.
  s.arc_about(ur_c, 7.0, r_top, ur_back);
  s.arc_about(ul_c, 12.0, ul_back, l_top);
  s.arc_about(lr_c, 12.0, lr_bottom, r_low);
  s.arc_about(ll_c, 7.0, l_low, ll_bottom);

  s.thin();
  for (const Pt c : {ur_c, ul_c, lr_c, ll_c}) s.cross(c);
  for (const Pt p : {r_top, ur_back, ul_back, l_top, lr_bottom, r_low, l_low, ll_bottom}) s.ring(p);
  s.arc(122.333, 67.5, 122.333, 112.5);
  s.arc(123.667, 67.5, 123.667, 112.5);
  s.arc(125.0, angle_of(open_r1), 125.0, angle_of(open_l1));
  s.line2(polar(125.0, 67.5), polar(122.333, 67.5));

  s.dims();
  // Outer and bore radius along the left side.
  const auto side_radius = [&](double r, std::string_view text) {
    s.arc(r, 112.5, r, 116.0, kBlue);
    s.line(polar(r, 112.5), polar(r, 112.5) + polar(18.0, 202.5), kBlue);
    const Pt tip = polar(r, 112.5) + polar(12.0, 202.5);
    s.arrow(tip, 112.5);
    s.label(tip + polar(10.0, 292.5), text);
  };
  side_radius(225.0, "D");
  side_radius(125.0, "DR");
  // The slot height, parallel to the left side.
  s.arc(205.0, 104.46, 205.0, 112.5, kBlue);
  // Both points are on the left sector side, so H is the radial depth 205 - 125 = 80. It is set 32
  // out, beyond the arrows of D and DR at 12.
  const Pt h_top = polar(205.0, 112.5), h_low = polar(125.0, 112.5);
  s.line(h_top, h_top + polar(36.0, 202.5), kBlue);
  s.line(h_low, h_low + polar(36.0, 202.5), kBlue);
  s.dim(h_top + polar(32.0, 202.5), h_low + polar(32.0, 202.5));
  s.label(0.5 * (h_top + h_low) + polar(38.0, 202.5), "H");
  // Corner radii: the 7-radius corners by an arrow from the centre, the others by a line too.
  s.arrow_len(ur_c, 7.0, 45.0, corner_arrow);
  s.label(ur_c + polar(4.0, 225.0), "R1");
  corner_radius(s, ul_c, 12.0, 135.0, "R1");
  corner_radius(s, lr_c, 12.0, 315.0, "R2");
  s.arrow_len(ll_c, 7.0, 250.0, corner_arrow);
  s.label(ll_c + polar(4.0, 70.0), "R2");
  // Heights above the bore, parallel to the sides.
  const Pt r_meet = meet(open_r2, lr_bottom, r_top, r_low);
  // The sharp corner that the slot would have without its rounding. H2 and H3 are measured to
  // these corners, not to points on the arcs.
  const Pt l_meet = meet(open_l2, ll_bottom, l_top, l_low);
  s.line(lr_bottom, r_meet, kBlue);
  s.line(r_low, r_meet, kBlue);
  s.line(ll_bottom, l_meet, kBlue);
  s.line(l_low, l_meet, kBlue);
  const auto bore_height = [&](Pt p, double side_deg, double out, std::string_view text) {
    // The foot is on the bore circle at the angle of p, so the height is radial: open_l2 is 134
    // from the origin and H1 is 134 - 125 = 9. The whole dimension is then shifted sideways by
    // 0.85 of the extension line.
    const Pt foot = polar(125.0, angle_of(p));
    const Pt dir = polar(1.0, side_deg);
    s.line(p, p + out * dir, kBlue);
    s.dim(p + (0.85 * out) * dir, foot + (0.85 * out) * dir);
    s.label(0.5 * (p + foot) + (out + 6.0) * dir, text);
  };
  bore_height(open_l2, 202.5, 30.0, "H1");
  bore_height(open_r2, -22.5, 16.0, "H4");
  bore_height(l_meet, 202.5, 14.0, "H3");
  bore_height(r_meet, -22.5, 34.0, "H2");
  s.line(polar(125.0, 112.5), polar(120.0, 112.5), kBlue);
  s.line(polar(125.0, 67.5), polar(120.0, 67.5), kBlue);
  // Half tooth widths at the outer ends of the slot sides, the sector sides continued.
  s.line(polar(225.0, 112.5), polar(240.0, 112.5), kBlue);
  s.line(polar(225.0, 67.5), polar(240.0, 67.5), kBlue);
  s.line(l_top, l_top + polar(16.0, 112.5), kBlue);
  // The second point of the first line only gives the direction square to the side. The slot wall
  // runs parallel to the sector side, so the distance, 15 here, is the same at any height along
  // the wall.
  s.dim(l_top + polar(12.0, 112.5), meet(l_top + polar(12.0, 112.5),
        l_top + polar(12.0, 112.5) + polar(1.0, 202.5), polar(125.0, 112.5), polar(225.0, 112.5)));
  s.label(l_top + polar(18.0, 112.5) + polar(8.0, 202.5), "1/2 B1");
  s.line(r_top, r_top + polar(16.0, 67.5), kBlue);
  const Pt b2 = r_top + polar(12.0, 67.5);
  const Pt b2_side = meet(b2, b2 + polar(1.0, -22.5), polar(125.0, 67.5), polar(225.0, 67.5));
  // Half of B2 is only 9 and one arrow is 8.125 long, so two arrows pointing apart fill the
  // distance and no line is drawn between them.
  s.arrow(b2, 157.5);
  s.arrow(b2_side, -22.5);
  s.label(b2_side + polar(9.0, -22.5), "1/2 B2");
  // The opening and the tooth head at the bore.
  s.line(open_l1, open_l1 + Pt{0.0, -16.0}, kBlue);
  s.line(open_r1, open_r1 + Pt{0.0, -16.0}, kBlue);
  // The opening is about 3.9 wide, less than one arrow, so the arrows point inwards from outside
  // and the label moves 8 to the left of the middle.
  s.arrow({open_l1.x, 110.0}, 0.0);
  s.arrow({open_r1.x, 110.0}, 180.0);
  s.label({0.5 * (open_l1.x + open_r1.x) - 8.0, 110.0}, "SW");
  const Pt b3_end = polar(125.0, 67.5);
  s.dim({open_r1.x, 115.0}, {b3_end.x, 115.0});
  s.label({0.5 * (open_r1.x + b3_end.x), 117.0}, "B3");
  s.title({0.0, 262.0}, "Stator 7");
  s.finish();
}

void draw_pm_motor_d() {
  // A help page, not a drawing: the title line in red, the lines below blue or magenta, no
  // line width or colour set before them. A box up to 132 mm would give a window whose top is
  // 130 mm after the rounding, above which the first two lines (134 and 132 mm) would fall:
  // the box reaches 136 mm.
  Sketch s(-11.0, 110.0, 11.0, 136.0, 1.19f, 0.0, false);
  // The fields stand with y before x, so that the rows of the table read by height; the loop below
  // swaps them back into a point.
  struct Line {
    double y, x;
    float size;
    int colour;
    std::string_view text;
  };
  // The count must match the rows: one row too many does not compile, while a missing one leaves
  // an entry of zeros with empty text. In the texts a hex escape takes in every hex digit that
  // follows, so the character after one must not be such a digit.
  static constexpr std::array<Line, 15> kLines{{
      {134, 5, 1.428f, kRed, "Help for PM-Machine Dimensioning:"},
      {132, 5, 1.19f, kBlue, "Voltage rms: rms value of the phase to phase voltage"},
      {130, 6, 1.19f, kMagenta, "fsav = 12 - 300 kN/m\xC2\xB2 in a range of PN = 0.01 - 300 MVA"},
      {128, 4, 1.19f, kBlue, "2pl/(PI*D) = l/TauP : Ratio of length to diameter"},
      {126, 9, 1.19f, kMagenta,
       "Bd,Bt,By:amplitude of the magnetic flux density in airgap, teeth and yoke"},
      {124, 10, 1.19f, kMagenta,
       "Bd,Bt,By:not fundamental wave Bd1,but amplitude due to rectangular PM-field!"},
      {122, 2.5, 1.19f, kBlue, "If Coil Span = 0 -> Coil Span = Q/(2*P) !"},
      {120, 2, 1.19f, kMagenta, "  Conductor space fillfactor:      0,35 - 0,6"},
      {118, 5, 1.19f, kBlue, "  Int.- ext. -Pole: Internal or external PM-motor? (1 or 2)"},
      {116, 8.5, 1.19f, kMagenta,
       "Mag_Type 1- 5: 1)Magnet-Sector 2)Magnet in Iron 3) Magnet in Iron 2"},
      {114, 9.5, 1.19f, kMagenta,
       "Mag_Type 1- 5: 4)Magnet Iron 3 5)Magnet in Iron V;only 1,2,5 for ext. pole!"},
      {112, 9.5, 1.19f, kBlue,
       "Ind_volt/Stator_volt: ratio Ui/UN under rated conditions PN,UN,IN,cos(phiN)"},
      {110, 9.5, 1.19f, kMagenta,
       "Current density [A/mm\xC2\xB2]  3 - 12 due to cooling conditions and size of motor"},
      {108, 10, 1.19f, kBlue,
       "security factor hM:hM~4*IN/HC*security factor due to demagnitization at 4*IN"},
      {106, 2.5, 1.19f, kMagenta, "centerline: vertic:1 horiz: 2"},
  }};
  for (const Line& l : kLines) s.note({l.x, l.y}, l.text, l.colour, l.size);
  s.finish();
}

}  // namespace quelm::model::previews
