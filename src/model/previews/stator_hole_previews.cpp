// The preview sketches of the stator and hole templates. Every arc has 20 points (40 in the
// "STATOR_KW" sketch).
#include <array>
#include <cmath>
#include <string_view>

#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/picture_management.h"
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"
#include "model/templates/template_state.h"

namespace quelm::model::previews {

namespace {

// A radial arrow: the arc of radius r from `from` degrees to the sector edge and past it to
// `to` degrees, an arrow whose tip lies on the arc pointing outwards, the label just inside.
void radial(const Sketch& s, double r, double from, double to, std::string_view text,
            int points = 20) {
  // The smaller angle goes first whichever way the caller passes them, because arcs in these
  // sketches run from the lower to the higher angle.
  s.arc(r, std::fmin(from, to), r, std::fmax(from, to), kBlue, points);
  // The pointer sits 15 percent of the span back from `to`. For "RA1 (=RA2)", from 108 to 112
  // degrees, that gives 112 - 0.3 * 4 * 0.5 = 111.4. A long arc such as 90 to 112 puts it further
  // in, at 108.7.
  const double at = to + (from < to ? -0.3 : 0.3) * std::fabs(to - from) * 0.5;
  s.arrow(polar(r, at), at);
  s.label(polar(r - 1.6 * s.arrow_size(), at), text);
}

// A chain of heights: horizontal extension lines from the levels out to x_ext, double arrows
// at x_arrow between consecutive levels, each label left of the middle of its arrow.
template <std::size_t N>
void chain(const Sketch& s, const std::array<Pt, N>& levels, double x_ext, double x_arrow,
           const std::array<std::string_view, N - 1>& texts, double size = 0.0) {
  for (const Pt& p : levels) s.line(p, {x_ext, p.y}, kBlue);
  // Consecutive levels form the pairs, so texts[i] names the gap between levels i and i + 1, and
  // five levels take four texts. The levels must therefore come in slot order.
  for (std::size_t i = 0; i + 1 < N; ++i) {
    s.dim({x_arrow, levels[i].y}, {x_arrow, levels[i + 1].y}, size);
    // The label offset follows the arrow size of the sketch, not `size`. In the "STATOR_KW" sketch
    // the chain's arrows have size 1.8, yet the labels stand 1.2 * 3.0 = 3.6 left of them.
    s.label({x_arrow - 1.2 * s.arrow_size(), 0.5 * (levels[i].y + levels[i + 1].y)}, texts[i]);
  }
}

}  // namespace

// One pitch of 36 degrees, symmetric about 90 degrees. Slot points are worked out for the right
// half only. The arcs of the left half use mirror() with start and end swapped, so that their
// angles still rise.
void draw_stator_1() {
  Sketch s(-6.2832, 8.5, 0.0, 21.6, 1.2f, 1.0);
  // At 2.87 degrees off the axis on r 9.9875 the x is 0.5, the same as that of `lip`, so the side
  // of the opening is vertical. The "SW" extension lines at x = +-0.5 rely on this.
  const Pt open = polar(9.9875, 90.0 - 2.87);
  // Its distance from the origin is about 10.5, the radius that the "RH1" mark uses below. Move
  // one and the other must follow.
  const Pt lip{0.5, 10.49};
  // The slot sides run 1.5 mm from the nearer sector edge, from r 11 to r 14.
  const auto side_at = [](double r) {
    // The point of the circle of radius r at 1.5 mm from the 72-degree edge.
    const double a = 72.0 + std::asin(1.5 / r) * 180.0 / 3.14159265358979;
    // The distance from the edge is r * sin(a - 72) = 1.5 for either radius, so the slot side is
    // parallel to the edge and the half tooth has constant width. For r 11 the angle is about
    // 79.84, for r 14 about 78.15. A radius below 1.5 would make asin return NaN.
    return polar(r, a);
  };
  const Pt side_low = side_at(11.0), side_top = side_at(14.0);
  s.arc(18.0, 72.0, 18.0, 108.0);
  // The radius falls from 10 at the sector edge to 9.9875 at the opening, so that the arc ends
  // exactly on `open`, where the lip line starts. The mirrored call below swaps the two radii
  // along with the angles.
  s.arc(10.0, 72.0, 9.9875, angle_of(open));
  s.arc(9.9875, angle_of(mirror(open)), 10.0, 108.0);
  s.arc(14.0, angle_of(side_top), 14.0, 90.0);
  s.arc(14.0, 90.0, 14.0, angle_of(mirror(side_top)));
  s.line2(polar(10.0, 72.0), polar(18.0, 72.0));
  s.line2(side_low, side_top);
  s.line2(side_low, lip);
  s.line2(lip, open);

  s.thin();
  s.arc(9.333, 72.0, 9.333, 108.0);
  s.arc(9.667, 72.0, 9.667, 108.0);
  s.line2(polar(10.0, 72.0), polar(9.333, 72.0));
  s.arc(9.9875, angle_of(open), 9.9875, angle_of(mirror(open)));

  s.dims();
  radial(s, 18.0, 108.0, 112.0, "RA1 (=RA2)");
  radial(s, 14.0, 90.0, 112.0, "RF1 (=RF2)");
  radial(s, 10.0, 108.0, 112.0, "RI");
  radial(s, 10.5, angle_of(mirror(lip)), 112.0, "RH1");
  radial(s, 11.0, angle_of(mirror(side_low)), 112.0, "RH2");
  s.line(mirror(open), {-0.5, 8.8}, kBlue);
  s.line(open, {0.5, 8.8}, kBlue);
  s.arrow({-0.5, 9.0}, 0.0);
  s.arrow({0.5, 9.0}, 180.0);
  s.label({0.0, 9.0}, "SW");
  // The direction is -18 degrees, square to the 72-degree edge. Of the length 2.0 the first 1.5
  // reaches the edge and the last 0.5 runs past it.
  s.line(side_top, side_top + polar(2.0, 72.0 + 90.0 - 180.0), kBlue);
  const Pt tw = polar(15.6, angle_of(side_top));
  s.arrow(tw, 162.0);
  s.arrow(polar(15.6, 72.0), -18.0);
  s.label(polar(15.6, 72.0) + Pt{2.0, 0.0}, "1/2 TW");
  s.arc(10.0, 67.4, 10.0, 72.0, kBlue);
  s.arc(9.333, 67.4, 9.333, 72.0, kBlue);
  // The two pointers stand outside the band and face each other, the upper one turned by 180
  // degrees. The band is only 0.667 deep, less than the arrow size of 1.0, so they would not fit
  // between the arcs.
  s.arrow(polar(10.0, 68.9), 68.9 + 180.0);
  s.arrow(polar(9.333, 68.9), 68.9);
  s.label(polar(11.2, 66.5), "2/3 AIRGAP");
  s.title({0.0, 19.6}, "Stator 1");
  s.finish();
}

void draw_stator_2() {
  Sketch s(-21.817, 91.77, 0.0, 136.5, 1.2f, 1.9);
  // The height of the bore circle at the opening's half width: sqrt(95^2 - 3.5^2) = 94.936. Every
  // slot level below is an offset from it, so a new opening width or bore radius needs a new value
  // here.
  const double yb = 94.936;
  // The sides are vertical at x = 3.5 except for the notch, which reaches 4.5. This gives the
  // widths 7 for "SW" and 9 for "KW", and the chained heights 2, 1, 1 and 18.
  const Pt open{3.5, yb}, step1{3.5, yb + 2.0}, notch{4.5, yb + 3.0}, step2{3.5, yb + 4.0},
      top{3.5, yb + 22.0};
  s.arc(95.0, 85.0, 95.0, angle_of(open));
  s.arc(95.0, angle_of(mirror(open)), 95.0, 95.0);
  s.arc(130.0, 85.0, 130.0, 95.0);
  s.line2(polar(95.0, 85.0), polar(130.0, 85.0));
  s.line2(open, step1);
  s.line2(step1, notch);
  s.line2(notch, step2);
  s.line2(step2, top);
  s.line(mirror(top), top);

  s.thin();
  s.arc(93.667, 85.0, 93.667, 95.0);
  s.arc(94.333, 85.0, 94.333, 95.0);
  s.arc(95.0, angle_of(open), 95.0, angle_of(mirror(open)));
  s.line2(polar(95.0, 85.0), polar(93.667, 85.0));
  // The title stands here, before the dimension marks.
  s.title({0.0, 132.28}, "Stator 2");

  s.dims();
  radial(s, 130.0, 95.0, 96.17, "RA");
  radial(s, 95.0, 95.0, 96.17, "RI");
  s.arc(95.0, 83.83, 95.0, 85.0, kBlue);
  s.arc(93.667, 83.83, 93.667, 85.0, kBlue);
  s.arrow(polar(95.0, 84.4), 84.4 + 180.0);
  s.arrow(polar(93.667, 84.4), 84.4);
  s.label(polar(99.0, 83.2), "2/3 AIRGAP");
  s.line(mirror(open), {-3.5, 90.8}, kBlue);
  s.line(open, {3.5, 90.8}, kBlue);
  s.dim({-3.5, 91.4}, {3.5, 91.4});
  s.label({0.0, 92.1}, "SW");
  s.line(mirror(notch), {-4.5, 88.9}, kBlue);
  s.line(notch, {4.5, 88.9}, kBlue);
  s.dim({-4.5, 89.5}, {4.5, 89.5});
  s.label({0.0, 90.2}, "KW");
  // N is written out because it cannot be deduced from a braced list. The extension lines end at
  // -13.23, a little beyond the arrows at -12.28.
  chain<5>(s, {mirror(open), mirror(step1), mirror(notch), mirror(step2), mirror(top)}, -13.23,
           -12.28, {"T1", "T2", "T3", "HS"});
  s.finish();
}

void draw_hole_teeth() {
  Sketch s(-33.51, 85.0, 0.0, 145.0, 1.26f, 2.56);
  // The hole right of the y axis, its axis leaning 5.5 degrees from the y axis; the sketch
  // draws its mirror image first.
  const double lean = 90.0 - 5.5;
  // Unit vectors along the hole and square to it, the second pointing away from the y axis. The
  // corner and centre points are built from this pair, so a change of `lean` turns the whole
  // contour. The suffix o marks the side far from the y axis, i the near side.
  const Pt axis = polar(1.0, lean), across = polar(1.0, lean - 90.0);
  const Pt base = polar(100.0, lean);
  const Pt c1o = base + 1.25 * across, c1i = base - 1.25 * across;          // R1 centres
  const Pt c2o = base + 25.0 * axis + 1.5 * across, c2i = base + 25.0 * axis - 1.5 * across;
  const double r1 = 8.0, r2 = 10.0;
  // Tangent points of the long sides (outer and inner side) and of the end lines.
  const auto side_points = [&](Pt a, double ra, Pt b, double rb, int sign) {
    // Common outer tangent of two circles: both tangent points share one normal n, and n times (b
    // - a) must equal ra - rb, hence the acos. With radii 8 and 10 and centres 25.001 apart the
    // normal stands 94.59 degrees off the centre line. `sign` picks the side, -1 the right one
    // seen from a to b. Centres closer than the difference of the radii would give NaN.
    const Pt d = b - a;
    const double len = std::hypot(d.x, d.y);
    const double ang = std::atan2(d.y, d.x) + sign * std::acos((ra - rb) / len);
    const Pt n{std::cos(ang), std::sin(ang)};
    return std::array<Pt, 2>{a + ra * n, b + rb * n};
  };
  const std::array<Pt, 2> outer = side_points(c1o, r1, c2o, r2, -1);
  const std::array<Pt, 2> inner = side_points(c1i, r1, c2i, r2, 1);
  const Pt bot_o = c1o - r1 * axis, bot_i = c1i - r1 * axis;
  const Pt top_o = c2o + r2 * axis, top_i = c2i + r2 * axis;
  const auto hole = [&](bool left) {
    const auto f = [&](Pt p) { return left ? mirror(p) : p; };
    s.line(f(outer[0]), f(outer[1]));
    s.line(f(inner[0]), f(inner[1]));
    s.line(f(bot_i), f(bot_o));
    s.line(f(top_o), f(top_i));
    // Mirroring reverses the sense of rotation while arc_about runs counter-clockwise, so each arc
    // of the left hole has its end points swapped. Without the swap it would draw the rest of the
    // circle instead of the corner.
    if (left) {
      s.arc_about(f(c1o), r1, f(outer[0]), f(bot_o));
      s.arc_about(f(c1i), r1, f(bot_i), f(inner[0]));
      s.arc_about(f(c2o), r2, f(top_o), f(outer[1]));
      s.arc_about(f(c2i), r2, f(inner[1]), f(top_i));
    } else {
      s.arc_about(c1o, r1, bot_o, outer[0]);
      s.arc_about(c1i, r1, inner[0], bot_i);
      s.arc_about(c2o, r2, outer[1], top_o);
      s.arc_about(c2i, r2, top_i, inner[1]);
    }
  };
  hole(true);
  s.thin();
  for (const Pt c : {c1o, c1i, c2o, c2i}) s.cross(c);
  for (const Pt p : {outer[0], outer[1], inner[0], inner[1], bot_o, bot_i, top_o, top_i})
    s.ring(p);
  // The line style stays as last set, so it has to go back from thin to outline before the second
  // hole.
  s.outline();
  hole(false);
  // The circles about the two outer centres completed dashed: every other 10-degree cell.
  s.thin();
  const auto dashed = [&](Pt c, double r, Pt from, Pt to) {
    double a0 = angle_of(from - c), a1 = angle_of(to - c);
    // Lifts the end above the start when the arc passes the zero direction. Otherwise the loop
    // below would draw nothing.
    if (a1 < a0) a1 += 360.0;
    for (double cell = std::floor(a0 / 10.0) * 10.0; cell < a1; cell += 20.0) {
      // Cells start at multiples of 20 degrees from the first one and are cut to the arc. About
      // c2o the arc runs from 84.5 to 349.34 degrees: the first dash is 84.5 to 90, the next 100
      // to 110, the last 340 to 349.34.
      const double b0 = std::fmax(cell, a0), b1 = std::fmin(cell + 10.0, a1);
      if (b1 > b0) s.arc_about(c, r, polar(r, b0, c), polar(r, b1, c));
    }
  };
  dashed(c1o, r1, outer[0], bot_o);
  dashed(c2o, r2, top_o, outer[1]);
  s.dims();
  // The circles about the inner centres are completed too, but as solid blue arcs. They carry the
  // radius marks "R1" and "R2".
  s.arc_about(c1i, r1, bot_i, inner[0], kBlue);
  s.arc_about(c2i, r2, inner[1], top_i, kBlue);
  const auto radius_line = [&](Pt c, double r, double deg, std::string_view text) {
    const Pt tip = polar(r, deg, c);
    s.line(c, tip, kBlue);
    s.arrow(tip, deg);
    s.label(0.5 * (c + tip), text);
  };
  radius_line(c1i, r1, 225.0, "R1");
  radius_line(c2i, r2, 135.0, "R2");
  s.line(c2o, c2o + 6.0 * axis, kBlue);
  s.line(c2i, c2i + 6.0 * axis, kBlue);
  s.dim(c2i + 5.0 * axis, c2o + 5.0 * axis);
  s.label(0.5 * (c2i + c2o) + 6.5 * axis, "B2");
  s.line(c1o, c1o - 5.0 * axis, kBlue);
  s.line(c1i, c1i - 5.0 * axis, kBlue);
  s.dim(c1i - 4.0 * axis, c1o - 4.0 * axis);
  s.label(0.5 * (c1i + c1o) - 5.5 * axis, "B1");
  s.line(c2i, c2i + 18.0 * across, kBlue);
  s.line(c1i, c1i + 18.0 * across, kBlue);
  s.dim(c1i + 16.0 * across, c2i + 16.0 * across);
  s.label(0.5 * (c1i + c2i) + 20.5 * across + 1.5 * axis, "distance");
  s.label(0.5 * (c1i + c2i) + 20.5 * across - 1.5 * axis, "R1 - R2 centers");
  // From the lower end of that dimension down to the origin level, far out of the window.
  const Pt start = c1i + 16.0 * across;
  // Runs parallel to the ray from the origin to c1i, shifted sideways by 16, so the lower end lies
  // 16 * `across` from the origin, to within 0.01. The length 100 repeats the radius of `base` and
  // must change with it.
  s.dim(start, start - 100.0 * polar(1.0, angle_of(c1i)));
  s.label(start + Pt{4.0, -8.0}, "radius");
  s.label(start + Pt{4.0, -11.0}, "0.0 - R1-center");
  s.title({0.0, 142.45}, "Hole in Teeth");
  s.finish();
}

// Unlike the other sketches here, this one also writes program state that outlives the drawing.
// The values are constants, so a repeated call leaves the same state.
void draw_stator3_linear() {
  redraw_pictures();
  // The words the linear stator template would set for this picture, kept after the preview
  // (`tpl_counts` stator total and generated, `lin_corner` the strip corner of `linmot_geom`,
  // `airgap_mesh.width` the band node distance `airgap_mesh_width`). The co-system and the
  // model stay as they are: the template itself switches to x-y when it runs.
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[0] = 1;
  tpl.tpl_counts[1] = 1;
  tpl.airgap_mesh_width = 0.001f;
  LinmotGeom& lin = state().model.templates->linmot_geom;
  // The stored corner (0.010, 0.015) is the sketch's corner (10, 15) divided by 1000. The two are
  // separate literals and have to be kept in step.
  lin.x0 = 0.010f;
  lin.y0 = 0.015f;

  Sketch s(-9.0, 2.4, 3.0, 63.0, 1.12f, 4.0);
  const auto half = [&](bool right) {
    // Reflects about x = 30, the middle of the slot: the opening's edge at 27.5 goes to 32.5, the
    // tooth line at 10 to 50. mirror() would not do, as it reflects about x = 0.
    const auto f = [&](Pt p) { return right ? Pt{60.0 - p.x, p.y} : p; };
    const Pt low_c{23.5, 25.0}, up_c{24.5, 39.0};
    const Pt open{27.5, 15.0}, open_top{27.5, 18.0};
    const Pt corner_low = tangent(open_top, low_c, 5.0, 1);
    // The air-gap side and the yoke top in two pieces each, meeting under the slot side.
    s.line(f({12.5, 15.0}), f({18.5, 15.0}));
    s.line(f({18.5, 15.0}), f(open));
    s.line(f(open), f(open_top));
    s.line(f(open_top), f(corner_low));
    s.line(f({18.5, 25.0}), f({18.5, 39.0}));
    s.line(f({24.5, 45.0}), f({30.0, 45.0}));
    s.line(f({10.0, 17.5}), f({10.0, 25.0}));
    s.line(f({10.0, 25.0}), f({10.0, 39.0}));
    s.line(f({10.0, 39.0}), f({10.0, 45.0}));
    s.line(f({10.0, 45.0}), f({10.0, 55.0}));
    s.line(f({10.0, 55.0}), f({18.5, 55.0}));
    s.line(f({18.5, 55.0}), f({30.0, 55.0}));
    const auto arc = [&](Pt c, double r, Pt a, Pt b) {
      // The reflected arc needs its end points exchanged to keep running counter-clockwise, as in
      // the hole sketch above.
      if (right) {
        s.arc_about(f(c), r, f(b), f(a));
      } else {
        s.arc_about(c, r, a, b);
      }
    };
    arc(low_c, 5.0, {18.5, 25.0}, corner_low);
    arc(up_c, 6.0, {24.5, 45.0}, {18.5, 39.0});
    // The quarter groove about the strip corner. Its radius 2.5 is half the opening width of 5,
    // and it is the reason why the air-gap side starts at x = 12.5 and the tooth line at y = 17.5.
    arc({10.0, 15.0}, 2.5, {12.5, 15.0}, {10.0, 17.5});
  };
  half(false);
  half(true);
  s.thin();
  // The band under the strip is two layers of 1.667 each, together the 3.333 marked "2/3 AIRGAP"
  // at the right.
  s.line({10.0, 13.333}, {50.0, 13.333});
  s.line({10.0, 11.667}, {50.0, 11.667});
  s.line({10.0, 15.0}, {10.0, 11.667});
  s.line({50.0, 15.0}, {50.0, 11.667});
  s.line({27.5, 15.0}, {32.5, 15.0});

  s.dims();
  s.ring({10.0, 15.0});
  s.label({10.0, 12.5}, "XO,YO");
  s.line({10.0, 11.667}, {10.0, 3.0}, kBlue);
  s.line({50.0, 11.667}, {50.0, 3.0}, kBlue);
  s.dim({10.0, 4.0}, {50.0, 4.0});
  s.label({30.0, 5.2}, "BZ");
  s.line({27.5, 15.0}, {27.5, 8.0}, kBlue);
  s.line({32.5, 15.0}, {32.5, 8.0}, kBlue);
  s.dim({27.5, 9.0}, {32.5, 9.0});
  s.label({30.0, 10.2}, "SW");
  s.arrow({41.5, 32.0}, 180.0);
  s.arrow({50.0, 32.0}, 0.0);
  s.label({56.8, 32.0}, "1/2 TW");
  // "H1", "H2" and "H" are all measured from the air-gap side at y = 15, giving 3, 10 and 30. Only
  // "HJ" starts where another ends, from 45 to 55.
  for (const double y : {15.0, 18.0, 25.0, 45.0, 55.0}) s.line({10.0, y}, {-3.0, y}, kBlue);
  s.dim({-2.0, 45.0}, {-2.0, 55.0});
  s.label({-5.0, 50.0}, "HJ");
  s.dim({6.0, 15.0}, {6.0, 18.0});
  s.label({7.5, 20.0}, "H1");
  s.dim({2.0, 15.0}, {2.0, 25.0});
  s.label({3.6, 22.0}, "H2");
  s.dim({-2.0, 15.0}, {-2.0, 45.0});
  s.label({-5.0, 30.0}, "H");
  s.thin();
  s.cross({23.5, 25.0});
  s.cross({36.5, 25.0});
  s.cross({35.5, 39.0});
  s.dims();
  s.line({35.5, 39.0}, polar(6.0, 45.0, {35.5, 39.0}), kBlue);
  s.arrow(polar(6.0, 45.0, {35.5, 39.0}), 45.0);
  s.label(polar(2.5, 225.0, {35.5, 39.0}), "R2");
  s.line({36.5, 25.0}, polar(5.0, -45.0, {36.5, 25.0}), kBlue);
  s.arrow(polar(5.0, -45.0, {36.5, 25.0}), -45.0);
  s.label(polar(2.5, 135.0, {36.5, 25.0}), "R1");
  // The second point is the reflected corner_low, computed anew on the right side. The reflection
  // turns the tangent's side around, hence -1 here against 1 in `half`.
  for (const Pt p : {Pt{41.5, 25.0}, tangent({32.5, 18.0}, {36.5, 25.0}, 5.0, -1), Pt{41.5, 39.0},
                     Pt{35.5, 45.0}})
    s.ring(p);
  const Pt groove = polar(2.5, 135.0, {50.0, 15.0});
  s.line({50.0, 15.0}, groove, kBlue);
  s.arrow(groove, -45.0, 2.32);
  s.line({67.2, 18.33}, {46.7, 18.33}, kBlue);
  s.label({62.0, 21.0}, "groove with diameter SW");
  s.label({62.0, 19.3}, "if SW < 0");
  s.dim({52.0, 15.0}, {52.0, 11.667});
  s.label({57.0, 13.3}, "2/3 AIRGAP");
  s.title({30.0, 63.0}, "Stator 3 Linear");
  s.finish();
}

void draw_stator_5() {
  Sketch s(-43.197, -18.4, 0.0, 150.0, 1.26f, 7.0);
  s.arc(90.0, 0.0, 90.0, 90.0);
  s.arc(100.0, 0.0, 100.0, 90.0);
  s.arc(110.0, 0.0, 110.0, 90.0);
  s.line({90.0, 0.0}, {110.0, 0.0});
  s.line({0.0, 50.0}, {0.0, 110.0});
  // c1 and c0 are 77 apart, the sum of the radii 70 and 7, so those two arcs touch at p1 and join
  // without a kink. Moving a centre or changing a radius means computing p1 again.
  const Pt c1{0.0, -20.0}, c0{53.0, 35.86}, c2{0.0, 20.0};
  const Pt p1{48.18, 30.78}, p2{60.28, 38.03}, p3{52.22, 51.91}, p4{30.0, 69.64};
  s.arc_about(c1, 70.0, p1, {0.0, 50.0});
  s.arc_about(c0, 7.0, p1, p2);
  s.arc_about(c2, 58.0, p2, p3);
  s.arc_about(c2, 58.0, p3, p4);
  s.line(p3, polar(90.0, 45.0));
  // The upper end lies on the circle of radius 90 at x = 30, at y = 84.85.
  s.line(p4, {30.0, std::sqrt(90.0 * 90.0 - 900.0)});
  s.thin();
  s.cross(c0);
  s.dims();
  s.line({0.0, 50.0}, {0.0, -22.1}, kBlue);
  // Each row holds the x of the dimension line, then the radius and its text. Larger radii stand
  // further left, so no extension line crosses the dimension of a smaller radius.
  const std::array<std::pair<double, std::pair<double, std::string_view>>, 4> radii{
      {{-14.0, {50.0, "RI"}}, {-23.1, {90.0, "RP"}}, {-32.2, {100.0, "RA"}}, {-41.3, {110.0, "RE"}}}};
  s.line({-43.4, 0.0}, {0.0, 0.0}, kBlue);
  for (const auto& [x, rt] : radii) {
    s.line({0.0, rt.first}, {x - 1.0, rt.first}, kBlue);
    s.dim({x, rt.first}, {x, 0.0});
    s.label({x - 2.5, 0.5 * rt.first}, rt.second);
  }
  s.dim({-4.9, 20.0}, {-4.9, 0.0});
  s.label({-7.0, 10.0}, "E2");
  s.dim({-4.9, -20.0}, {-4.9, 0.0});
  s.label({-7.0, -10.0}, "E1");
  const Pt r0_tip = polar(7.0, -45.0, c0);
  s.arrow(r0_tip, 135.0);
  s.line(c0, {64.95, 23.91}, kBlue);
  s.line({64.95, 23.91}, {73.35, 23.91}, kBlue);
  s.label({69.0, 25.5}, "R0");
  s.line(c1, polar(70.0, 60.0, c1), kBlue);
  s.arrow(polar(70.0, 60.0, c1), 60.0);
  s.label(polar(35.0, 60.0, c1) + Pt{3.0, 0.0}, "R1");
  s.line(c2, p4, kBlue);
  s.arrow(p4, angle_of(p4 - c2));
  s.label(0.5 * (c2 + p4) + Pt{-3.0, 2.0}, "R2");
  s.line({60.0, 35.86}, {60.0, -22.0}, kBlue);
  // The half width 60 is the rightmost point of the "R0" circle, 53 + 7.
  s.dim({60.0, -20.0}, {0.0, -20.0});
  s.label({60.0 * 0.52, -17.9}, "1/2 B1");
  s.line({30.0, 87.0}, {30.0, 117.0}, kBlue);
  s.dim({0.0, 114.9}, {30.0, 114.9});
  s.label({30.0 * 0.48, 117.7}, "1/2 B2");
  s.line({0.0, 0.0}, polar(90.0, 45.0), kBlue);
  s.arc(16.67, 45.0, 16.67, 90.0, kBlue);
  s.arrow(polar(16.67, 45.0), -45.0, 2.1);
  s.arrow(polar(16.67, 90.0), 180.0, 2.1);
  s.label({7.7, 17.37}, "A3");
  s.title({35.0, 129.6}, "Stator 5");
  s.finish();
}

// One pitch of 7.5 degrees with a whole tooth on the y axis and a slot on either side of it,
// unlike the other sketches here, where the slot is in the middle.
void draw_stator_kw() {
  Sketch s(-41.233, 328.575, 0.0, 390.0, 1.08f, 3.0);
  constexpr int n = 40;
  constexpr double short_arrow = 1.8;
  const auto half = [&](bool left) {
    const auto f = [&](Pt p) { return left ? mirror(p) : p; };
    const auto arc = [&](double r1, double a1, double r2, double a2, int colour) {
      if (left) {
        // A reflected angle is 180 minus the original, which reverses the order, so the start and
        // end pairs change places. The arc from 86.25 to 90 becomes 90 to 93.75.
        s.arc(r2, 180.0 - a2, r1, 180.0 - a1, colour, n);
      } else {
        s.arc(r1, a1, r2, a2, colour, n);
      }
    };
    // Both opening points take their y from the bore circle, 324.97 at x = 4.5 and 324.59 at x =
    // 16.35, so the bore arcs end exactly where the slot lines start.
    const Pt tooth_tip{4.5, std::sqrt(325.0 * 325.0 - 4.5 * 4.5)};
    const Pt outer_open{16.35, std::sqrt(325.0 * 325.0 - 16.35 * 16.35)};
    s.line(f(polar(325.0, 86.25)), f(polar(375.0, 86.25)));
    arc(375.0, 86.25, 375.0, 90.0, kBlack);
    arc(325.0, 86.25, 325.0, angle_of(outer_open), kBlack);
    arc(325.0, angle_of(tooth_tip), 325.0, 90.0, kBlack);
    s.line(f(tooth_tip), f({5.0, 327.5}));
    s.line(f({5.0, 327.5}), f({3.7, 328.75}));
    s.line(f({3.7, 328.75}), f({5.0, 330.125}));
    s.line(f({5.0, 330.125}), f({5.0, 368.625}));
    s.line(f({5.0, 368.625}), f({16.5, 368.625}));
    s.line(f({16.5, 368.625}), f({16.5, 330.125}));
    s.line(f({16.5, 330.125}), f({17.8, 328.75}));
    s.line(f({17.8, 328.75}), f({16.5, 327.5}));
    s.line(f({16.5, 327.5}), f(outer_open));
    s.thin();
    arc(324.0, 86.25, 324.0, 90.0, kBlack);
    arc(323.0, 86.25, 323.0, 90.0, kBlack);
    s.line(f(polar(325.0, 86.25)), f(polar(323.0, 86.25)));
    s.line(f({0.0, 325.0}), f({0.0, 323.0}));
    arc(325.0, angle_of(outer_open), 325.0, angle_of(tooth_tip), kBlack);
    // The dashed centre line lies on the mirror axis, so only the right half draws it. Otherwise
    // it would be drawn twice.
    if (!left) {
      for (int k = 0; k < 19; ++k) {
        // 19 dashes of 1.25 at a spacing of 2.5, the last from 370 to 371.25. The separate line
        // after the loop closes the gap up to the yoke at 375.
        const double y0 = 325.0 + 2.5 * k;
        s.line({0.0, y0}, {0.0, y0 + 1.25});
      }
      s.line({0.0, 372.5}, {0.0, 375.0});
    }
    // Each half ends in the thin style, so the outline style is restored for the next call.
    // Without it the left half's contour would come out thin.
    s.outline();
  };
  half(false);
  half(true);
  s.thin();
  s.dims();
  // Here `to` is the right sector edge itself and `from` lies outside the pitch. The pointer
  // therefore stands close to the edge, at about 86.16 degrees for "RA".
  radial(s, 375.0, 85.62, 86.25, "RA", n);
  radial(s, 325.0, 85.0, 86.25, "RI", n);
  s.arc(323.0, 85.0, 323.0, 86.25, kBlue, n);
  s.arrow(polar(325.0, 85.6), 85.6 + 180.0);
  s.arrow(polar(323.0, 85.6), 85.6);
  s.label(polar(320.0, 85.0), "2/3 AIRGAP");
  chain<5>(s, {Pt{-16.35, 327.47}, Pt{-16.5, 330.0}, Pt{-17.8, 331.25}, Pt{-16.5, 332.63},
                Pt{-16.5, 371.13}},
           -27.0, -26.25, {"T1", "T2", "T3", "HS"}, short_arrow);
  s.line({-4.5, 324.97}, {-4.5, 320.0}, kBlue);
  s.line({4.5, 324.97}, {4.5, 320.0}, kBlue);
  s.dim({-4.5, 320.75}, {4.5, 320.75});
  s.label({0.0, 321.5}, "TB");
  s.line({-5.0, 327.5}, {-5.0, 317.0}, kBlue);
  s.line({5.0, 327.5}, {5.0, 317.0}, kBlue);
  s.dim({-5.0, 317.75}, {5.0, 317.75});
  s.label({0.0, 318.5}, "TW");
  s.line({16.5, 327.5}, {16.5, 320.0}, kBlue);
  // "SW" shares the height of "TB" and starts at the tooth side x = 5, giving 11.5. "KW" below
  // spans notch to notch, 3.7 to 17.8, which is 1.3 more on either side.
  s.dim({5.0, 320.75}, {16.5, 320.75});
  s.label({10.75, 321.5}, "SW");
  s.line({3.7, 328.75}, {3.7, 378.0}, kBlue);
  s.line({17.8, 328.75}, {17.8, 378.0}, kBlue);
  s.dim({3.7, 377.25}, {17.8, 377.25});
  s.label({10.75, 378.0}, "KW");
  s.title({-4.5, 378.45}, "Stator KW");
  s.finish();
}

}  // namespace quelm::model::previews
