// The preview sketches of two rotor slots: "ROTOR_4", a slot with a wedge-shaped top under a
// narrow opening, and "ROTOR_8", a trapezoid slot between teeth of constant width. Each shows
// one slot pitch centred on the slot, with the air gap above the rotor.
#include <iterator>
#include <string_view>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

// The sector between the inner arc and the rotor surface, the rotor surface run out to the
// opening's corner on each side, its radius passing to the corner's distance from the axis.
void rotor_sector(const Sketch& s, double inner, double outer, double edge, Pt corner) {
  const double left = 180.0 - edge;
  s.line2(polar(inner, edge), polar(outer, edge));
  s.arc(inner, edge, inner, left);
  s.arc(outer, edge, radius_of(corner), angle_of(corner));
  s.arc(radius_of(corner), angle_of(mirror(corner)), outer, left);
}

}  // namespace

void draw_rotor_4() {
  constexpr double kA = 0.6, kSmall = 0.7 * kA;
  Sketch s(-5.236, 6.48, 0.0, 15.6, 1.2f, kSmall);
  const Pt corner{0.5, 13.0}, bottom_end{0.25, 8.0}, fillet_end{0.749, 8.474},
      centre{0.25, 8.5};
  rotor_sector(s, 6.0, 13.0, 80.0, corner);
  const Pt slot[] = {corner, {0.5, 12.5}, {1.5, 12.0}, {1.5, 11.7}, {1.0, 11.0}, fillet_end};
  for (std::size_t i = 1; i < std::size(slot); ++i) s.line2(slot[i - 1], slot[i]);
  s.arc_about(centre, 0.5, bottom_end, fillet_end);
  s.arc_about(mirror(centre), 0.5, mirror(fillet_end), mirror(bottom_end));
  s.line(bottom_end, mirror(bottom_end));

  s.thin();
  s.arc(radius_of(corner), angle_of(corner), radius_of(corner), angle_of(mirror(corner)));
  s.arc(13.2, 80.0, 13.2, 100.0);
  s.arc(13.4, 80.0, 13.4, 100.0);
  s.line2(polar(13.0, 80.0), polar(13.4, 80.0));
  s.cross(centre);
  s.cross(mirror(centre));
  s.ring(fillet_end);
  s.ring(bottom_end);

  s.dims();
  // Widths by two arrows inside the distance pointing outward onto the extension lines.
  const auto width = [&](double half, double y0, double y_ext, double y, double join,
                         double label_y, std::string_view text) {
    s.line2({half, y0}, {half, y_ext}, kBlue);
    s.arrow({half, y}, 0.0);
    s.arrow({-half, y}, 180.0);
    if (join > 0.0) s.line({join, y}, {-join, y}, kBlue);
    s.label({0.0, label_y}, text);
  };
  width(0.25, 8.5, 9.1, 8.92, 0.0, 9.04, "B3");
  s.arrow({0.604, 8.146}, -45.0);
  s.line(centre, {0.391, 8.359}, kBlue);
  s.label({0.599, 7.874}, "R1");
  width(0.5, 13.0, 13.791, 13.6, 0.2, 13.72, "BS");
  width(1.0, 11.0, 14.165, 14.0, 0.7, 14.12, "B2");
  width(1.5, 12.0, 14.523, 14.4, 1.2, 14.52, "B1");
  // The depths from the rotor surface y = 13, side by side left of the slot.
  struct Depth {
    std::string_view text;
    double x, to, line_to, label_y;
  };
  const Depth depths[] = {{"H1", -2.507, 12.5, 0.0, 12.75},
                          {"H2", -3.047, 12.0, 12.3, 12.25},
                          {"H3", -3.587, 11.7, 12.0, 12.125},
                          {"H4", -4.127, 11.0, 11.3, 11.35},
                          {"H", -4.667, 8.0, 8.3, 9.5}};
  for (const Depth& d : depths) {
    s.arrow({d.x, 13.0}, 90.0);
    s.arrow({d.x, d.to}, 270.0);
    if (d.line_to > 0.0) s.line({d.x, 12.7}, {d.x, d.line_to}, kBlue);
    s.label({d.x - 0.18, d.label_y}, d.text);
  }
  s.line({-4.847, 13.0}, {0.0, 13.0}, kBlue);
  s.line({-2.687, 12.5}, {-0.5, 12.5}, kBlue);
  s.line({-3.227, 12.0}, {-1.5, 12.0}, kBlue);
  s.line({-3.767, 11.7}, {-1.5, 11.7}, kBlue);
  s.line({-4.307, 11.0}, {-1.0, 11.0}, kBlue);
  s.line({-4.847, 8.0}, {0.0, 8.0}, kBlue);
  s.arc(13.4, 77.0, 13.4, 80.0, kBlue);
  s.arc(13.0, 77.0, 13.0, 80.0, kBlue);
  s.arrow(polar(13.4, 78.0), 258.0, kA);
  // One arrow for both: from inside onto the rotor surface.
  s.arrow(polar(13.0, 78.0), 78.0, kA);
  s.label(polar(13.2, 76.5), "2/3 AIRGAP");
  s.label(polar(12.1, 78.0), "DR");
  s.arc(6.0, 77.0, 6.0, 80.0, kBlue);
  s.arrow(polar(6.0, 78.0), 80.0, kA);
  s.label(polar(5.76, 75.0), "DI");
  s.title({-3.767, 14.52}, "Rotor 4");
  s.finish();
}

void draw_rotor_8() {
  constexpr double kA = 0.6, kRadius = 0.8 * kA;
  // The box's bottom at 1.3 mm: its 1.56 leaves the label "DS" at 0.777 mm below the window.
  Sketch s(-6.597, 1.3, 0.0, 14.4, 1.26f, kA);
  const Pt corner{0.9, 12.0}, wall{0.9, 11.087}, shoulder{2.622, 10.374}, c1{2.500, 9.889},
      flank0{2.985, 9.754}, flank1{1.481, 6.123}, c2{0.981, 6.223}, floor{1.059, 5.8};
  rotor_sector(s, 2.0, 12.0, 67.5, corner);
  s.line2(corner, wall);
  s.line2(wall, shoulder);
  s.arc_about(c1, 0.5, flank0, shoulder);
  s.arc_about(mirror(c1), 0.5, mirror(shoulder), mirror(flank0));
  s.line2(flank0, flank1);
  // The floor end lies 0.430 from the centre: the arc's distance shrinks from 0.5 to it.
  s.arc_about(c2, 0.5, floor, flank1);
  s.arc_about(mirror(c2), 0.5, mirror(flank1), mirror(floor));
  s.line(floor, mirror(floor));

  s.thin();
  s.arc(radius_of(corner), angle_of(corner), radius_of(corner), angle_of(mirror(corner)));
  s.arc(12.1667, 67.5, 12.1667, 112.5);
  s.arc(12.3333, 67.5, 12.3333, 112.5);
  s.line2(polar(12.0, 67.5), polar(12.3333, 67.5));
  s.cross(c1);
  s.cross(c2);
  for (const Pt p : {shoulder, flank0, flank1, floor}) s.ring(p);

  s.dims();
  s.line(c1, {2.904, 10.183}, kBlue);
  s.arrow({2.904, 10.183}, 36.0, kRadius);
  s.label(c1 + Pt{0.25 * kA, -0.65 * kA}, "R1");
  s.line(c2, {1.386, 5.929}, kBlue);
  s.arrow({1.386, 5.929}, -36.0, kRadius);
  s.label(c2 + Pt{0.3 * kA, 0.5 * kA}, "R2");
  s.line2(corner, {0.9, 12.0 + 1.5 * kA}, kBlue);
  s.dim({-0.9, 12.0 + 1.2 * kA}, {0.9, 12.0 + 1.2 * kA});
  s.label({0.0, 12.0 + 1.6 * kA}, "SW");
  s.arc(12.0, 112.5, 12.0, 115.5, kBlue);
  s.arrow(polar(12.0, 114.75), 114.75);
  s.label(polar(12.0 - 1.7 * kA, 114.75), "DRA");
  s.arc(12.3333, 112.5, 12.3333, 115.5, kBlue);
  s.arrow(polar(12.3333, 114.75), 294.75);
  s.label(polar(12.0 + 0.7 * kA, 120.0), "2/3 AIRGAP");
  s.arc(2.0, 112.5, 2.0, 131.25, kBlue);
  s.arrow(polar(2.0, 127.5), 127.5);
  s.label(polar(2.0 - 1.7 * kA, 127.5), "DS");
  // The shoulder continued to the left, at right angles to the left tooth's centre line.
  const Pt lshoulder = mirror(shoulder), lwall = mirror(wall);
  const auto on_shoulder = [&](double x) {
    return Pt{x, lshoulder.y + (lwall.y - lshoulder.y) * (x - lshoulder.x) / (lwall.x - lshoulder.x)};
  };
  const double x0 = -4.095;
  s.line(on_shoulder(x0 - kA), lshoulder, kBlue);
  s.arrow(on_shoulder(x0 - 0.7 * kA), 112.5);
  s.label({x0 - 0.3 * kA, on_shoulder(x0 - 0.3 * kA).y - 1.7 * kA}, "HZ");
  const Pt cross_at = on_shoulder(-4.052);
  const Pt from = on_shoulder(x0 + 0.9 * kA);
  const double r_angle = radius_of(from - cross_at);
  s.arc_about(cross_at, r_angle, from, polar(r_angle, 112.5, cross_at), kBlue);
  s.line({-4.592, 11.087}, {-4.953, 11.959}, kBlue);
  s.line(mirror(flank0), {-4.035, 12.289}, kBlue);
  const Pt bz0{-4.893, 11.814}, bz1{-3.975, 12.144};
  s.dim(bz0, bz1);
  s.label(0.5 * (bz0 + bz1) + Pt{-0.15 * kA, 0.6 * kA}, "1/2 BZ");
  s.line(mirror(floor), {-1.059 - 3.5 * kA, 5.8}, kBlue);
  s.arrow({-1.059 - 3.2 * kA, 5.8}, 90.0);
  s.label({-1.059 - 3.2 * kA, 5.8 - 1.5 * kA}, "RZ");
  s.title({0.0, 12.5 + 2.6 * kA}, "Rotor 8");
  s.finish();
}

}  // namespace quelm::model::previews
