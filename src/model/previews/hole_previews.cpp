// The preview sketches of the oblong holes on a circle about the axis, "HOLE_GENERAL" and
// "HOLE_MULTI". A hole has two rounded ends, each of two arcs about two centres side by side,
// joined by straight flanks; it is built upright on the y axis and turned about the origin.
#include <array>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

constexpr double kHoleArrow = 2.5;  // arrow size of both

// The upright hole: R1 arcs about (+-b1/2, c), R2 arcs about (+-b2/2, c + l).
struct Hole {
  double r1, r2, b1, b2, l, c;
  double turn = 0.0;  // degrees, counter-clockwise about the origin

  Pt at(Pt p) const { return polar(radius_of(p), angle_of(p) + turn); }
  Pt c1(int side) const { return at({side * b1 / 2.0, c}); }
  Pt c2(int side) const { return at({side * b2 / 2.0, c + l}); }
  Pt bottom(int side) const { return at({side * b1 / 2.0, c - r1}); }
  Pt top(int side) const { return at({side * b2 / 2.0, c + l + r2}); }
  Pt flank_low(int side) const { return at({side * (b1 / 2.0 + r1), c}); }
  Pt flank_high(int side) const { return at({side * (b2 / 2.0 + r2), c + l}); }
  Pt middle_bottom() const { return at({0.0, c - r1}); }
  Pt middle_top() const { return at({0.0, c + l + r2}); }

  // Counter-clockwise about its centre: the lower arcs from the bottom to the flank on the
  // right, from the flank to the bottom on the left; the upper ones from the flank to the top
  // on the right, from the top to the flank on the left.
  void lower_arc(const Sketch& s, int side) const {
    if (side > 0) s.arc_about(c1(1), r1, bottom(1), flank_low(1));
    else s.arc_about(c1(-1), r1, flank_low(-1), bottom(-1));
  }
  void upper_arc(const Sketch& s, int side) const {
    if (side > 0) s.arc_about(c2(1), r2, flank_high(1), top(1));
    else s.arc_about(c2(-1), r2, top(-1), flank_high(-1));
  }
  void outline(const Sketch& s) const {
    s.line(top(1), top(-1));
    s.line(flank_low(-1), flank_high(-1));
    s.line(bottom(1), bottom(-1));
    s.line(flank_low(1), flank_high(1));
    lower_arc(s, 1);
    upper_arc(s, 1);
    upper_arc(s, -1);
    lower_arc(s, -1);
  }
  void markers(Sketch& s) const {
    s.thin();
    for (const int side : {1, -1}) {
      s.cross(c1(side));
      s.cross(c2(side));
    }
    for (const int side : {1, -1})
      for (const Pt p : {top(side), flank_high(side), flank_low(side), bottom(side)}) s.ring(p);
  }
};

// An arc about the origin between two points at about the same radius, the short way.
void connect_holes(const Sketch& s, Pt a, Pt b) {
  const Pt lo = angle_of(a) < angle_of(b) ? a : b, hi = angle_of(a) < angle_of(b) ? b : a;
  s.arc(radius_of(lo), angle_of(lo), radius_of(hi), angle_of(hi));
}

}  // namespace

void draw_hole_general() {
  Sketch s(-20.106, 105.0, 0.0, 139.0, 1.26f, kHoleArrow);
  Hole full{5.0, 5.5, 2.0, 2.0, 25.0, 100.0, -6.0};
  // The half of the mirrored neighbour: the upright hole's right half turned the other way.
  Hole half = full;
  half.turn = 6.0;
  s.line(half.flank_high(1), half.flank_low(1));
  s.line(half.bottom(1), half.middle_bottom());
  s.line(half.top(1), half.middle_top());
  half.lower_arc(s, 1);
  half.upper_arc(s, 1);

  full.markers(s);
  s.outline();
  full.outline(s);
  connect_holes(s, full.flank_low(-1), half.flank_low(1));

  s.thin();
  s.dims();
  const Pt low = full.c1(-1), high = full.c2(-1);
  s.line(low, polar(full.r1, 225.0, low), kBlue);
  s.arrow(polar(full.r1, 225.0, low), 225.0);
  s.label({6.708, 97.829}, "R1");
  s.line(high, polar(full.r2, 135.0, high), kBlue);
  s.arrow(polar(full.r2, 135.0, high), 135.0);
  s.label({10.322, 127.995}, "R2");
  const double axis = 90.0 + full.turn;
  for (const int side : {1, -1}) s.line(full.c2(side), polar(kHoleArrow, axis, full.c2(side)), kBlue);
  s.dim(polar(0.7 * kHoleArrow, axis, full.c2(1)), polar(0.7 * kHoleArrow, axis, full.c2(-1)));
  s.label({13.5, 127.211}, "B2");
  for (const int side : {1, -1}) s.line(full.c1(side), polar(kHoleArrow, axis, full.c1(side)), kBlue);
  s.dim(polar(0.7 * kHoleArrow, axis, full.c1(1)), polar(0.7 * kHoleArrow, axis, full.c1(-1)));
  s.label({10.887, 102.348}, "B1");
  s.line(high, polar(4.0 * kHoleArrow, axis - 90.0, high), kBlue);
  s.dim({18.708, 98.585}, {21.322, 123.448});
  s.line(low, high, kBlue);
  s.label({23.265, 111.016}, "distance");
  s.label({25.015, 109.516}, "R1 - R2 centers");
  s.line(low, polar(4.0 * kHoleArrow, axis - 90.0, low), kBlue);
  s.dim({18.708, 98.585}, {9.25, 0.022});
  s.label({20.958, 95.085}, "radius");
  s.label({22.458, 93.585}, "0.0 - R1-center");
  s.title({0.0, 135.285}, "Hole General");
  s.finish();
}

void draw_hole_multi() {
  // The box is handed over as the template gives it, its second corner below the first.
  Sketch s(-57.596, 200.0, 0.0, 8.0, 1.26f, kHoleArrow, false);
  const Hole middle{5.0, 5.0, 2.0, 2.0, 10.0, 200.0, 0.0};
  Hole right = middle, left = middle;
  right.turn = -5.732;  // its centre point 20 mm from the middle one's
  left.turn = -5.732 + 15.0;
  for (const int side : {1, -1}) {
    s.cross(middle.c1(side));
    s.cross(middle.c2(side));
  }
  for (const int side : {1, -1})
    for (const Pt p : {middle.top(side), middle.flank_high(side), middle.flank_low(side),
                       middle.bottom(side)})
      s.ring(p);
  s.outline();
  middle.outline(s);
  s.outline();
  right.outline(s);
  connect_holes(s, middle.flank_low(1), right.flank_low(-1));
  right.markers(s);
  s.outline();
  left.outline(s);
  connect_holes(s, middle.flank_low(-1), left.flank_low(1));
  left.markers(s);

  s.dims();
  const Pt low = middle.c1(-1), high = middle.c2(-1);
  s.line(low, polar(5.0, 225.0, low), kBlue);
  s.arrow(polar(5.0, 225.0, low), 225.0);
  s.label({-1.0 - kHoleArrow, 200.0 - 0.65 * kHoleArrow}, "R1");
  s.line(high, polar(5.0, 150.0, high), kBlue);
  s.arrow(polar(5.0, 150.0, high), 150.0);
  s.label({-1.0 - 0.7 * kHoleArrow, 210.0 + kHoleArrow}, "R2");
  s.line2({1.0, 210.0}, {1.0, 210.0 + kHoleArrow}, kBlue);
  s.dim({-1.0, 210.0 + 0.7 * kHoleArrow}, {1.0, 210.0 + 0.7 * kHoleArrow});
  s.label({0.1 * kHoleArrow, 210.0 + 1.2 * kHoleArrow}, "B2");
  s.line2({1.0, 200.0}, {1.0, 200.0 + kHoleArrow}, kBlue);
  s.dim({-1.0, 200.0 + 0.7 * kHoleArrow}, {1.0, 200.0 + 0.7 * kHoleArrow});
  s.label({0.1 * kHoleArrow, 200.0 + 1.2 * kHoleArrow}, "B1");
  const double x_dim = -6.0 - 2.5 * kHoleArrow;
  s.line(high, {-6.0 - 2.8 * kHoleArrow, 210.0}, kBlue);
  s.dim({x_dim, 200.0}, {x_dim, 210.0});
  s.label({x_dim - 1.3 * kHoleArrow, 205.0}, "Distance");
  s.label({x_dim - 2.0 * kHoleArrow, 205.0 - 0.6 * kHoleArrow}, "R1 - R2 Centers");
  s.line(low, {-6.0 - 2.8 * kHoleArrow, 200.0}, kBlue);
  // Parallel to the ray to the R1 centre and as long: far out of the window.
  s.dim({x_dim, 200.0}, Pt{x_dim, 200.0} - low);
  s.label({x_dim - 0.9 * kHoleArrow, 200.0 - 1.7 * kHoleArrow}, "Radius");
  s.label({x_dim - 1.8 * kHoleArrow, 200.0 - 1.7 * kHoleArrow - 0.6 * kHoleArrow}, "0.0 - R1-Center");
  const Pt p0{0.0, 200.0}, p1 = right.at({0.0, 200.0});
  const Pt across = (1.0 / radius_of(p1 - p0)) * (p1 - p0);
  const Pt away{-across.y, across.x};
  s.line(p0, p0 + 7.0 * kHoleArrow * away, kBlue);
  s.line(p1, p1 + 7.0 * kHoleArrow * away, kBlue);
  const Pt d0 = p0 + 6.7 * kHoleArrow * away, d1 = p1 + 6.7 * kHoleArrow * away;
  s.dim(d0, d1);
  s.label(0.5 * (d0 + d1) + Pt{0.1 * kHoleArrow, 0.5 * kHoleArrow}, "Distance Center of Holes");
  // The frame of one section: the middle and the right hole.
  const double x0 = -6.0 - kHoleArrow, x1 = right.flank_high(1).x + kHoleArrow;
  const double y0 = right.bottom(1).y - 0.7 * kHoleArrow, y1 = 215.0 + 2.0 * kHoleArrow;
  const std::array<Pt, 4> box{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  for (std::size_t i = 0; i < box.size(); ++i) s.line(box[i], box[(i + 1) % box.size()], kRed);
  s.label({0.5 * (x0 + x1), y1 + 0.5 * kHoleArrow}, "Section");
  s.title({-5.0 * kHoleArrow, 215.0 + 4.5 * kHoleArrow}, "Hole Multi");
  s.finish();
}

}  // namespace quelm::model::previews
