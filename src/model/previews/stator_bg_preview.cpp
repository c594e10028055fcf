// The preview sketch of the "STATOR_BG" slot: one pitch of 360/7 degrees with a wide opening,
// a tooth-tip face rising from the bore to the opening, a line rising outward to the fillet
// R1, a short side parallel to the sector edge, the fillet R2 and a slot top about the axis.
// Its radii and diameters are marked at the left sector edge.
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {
constexpr double kBgEdge = 64.29;  // the right sector edge, degrees
constexpr double kBgArrow = 1.43;      // arrow size
}  // namespace

void draw_stator_bg() {
  Sketch s(-19.298, 17.82, 0.0, 48.0, 1.26f, kBgArrow);
  const Pt c1{10.234, 28.626}, c2{11.556, 30.910};
  const Pt rise0{3.95, 23.5}, rise1{10.981, 27.211}, side0{11.748, 28.084}, side1{12.860, 30.391},
      top{12.046, 32.222};
  s.line2(polar(22.0, kBgEdge), polar(40.0, kBgEdge));
  // The tooth face is no circle about the axis: from r 22 at the edge to 22.844 at the opening.
  s.arc(22.0, kBgEdge, 22.844, 80.04);
  s.arc(22.844, 99.96, 22.0, 180.0 - kBgEdge);
  s.arc(40.0, kBgEdge, 40.0, 180.0 - kBgEdge);
  s.arc_about(c2, 1.4, side1, top);
  s.arc_about(mirror(c2), 1.4, mirror(top), mirror(side1));
  s.line2(side0, side1);
  s.arc(34.4, 69.5, 34.4, 110.5);
  s.arc_about(c1, 1.6, rise1, side0);
  s.arc_about(mirror(c1), 1.6, mirror(side0), mirror(rise1));
  s.line2(rise0, rise1);
  s.line2({3.95, 22.5}, rise0);

  s.thin();
  for (const Pt c : {c1, c2}) {
    s.cross(c);
    s.cross(mirror(c));
  }
  for (const Pt p : {rise1, side0, side1, top}) {
    s.ring(p);
    s.ring(mirror(p));
  }
  s.arc(21.333, kBgEdge, 21.333, 180.0 - kBgEdge);
  s.arc(21.667, kBgEdge, 21.667, 180.0 - kBgEdge);
  s.arc(22.844, 80.04, 22.844, 99.96);
  s.line2(polar(22.0, kBgEdge), polar(21.333, kBgEdge));

  s.dims();
  const double left = 180.0 - kBgEdge;
  s.arrow({12.689, 31.733}, 36.0, 1.4);
  s.label({10.41, 31.20}, "R2");
  const Pt r1_tip{11.528, 27.685};
  s.line(c1, r1_tip, kBlue);
  s.arrow(r1_tip, -36.0);
  s.label({9.23, 27.77}, "R1");
  s.line2({3.95, 22.5}, {3.95, 19.19}, kBlue);
  s.dim({-3.95, 19.47}, {3.95, 19.47});
  s.label({0.0, 19.90}, "SW");
  s.line({-17.355, 36.039}, {-19.071, 35.212}, kBlue);
  s.arrow({-18.642, 35.419}, left);
  s.label({-17.78, 33.42}, "DA");
  s.line({-9.545, 19.821}, {-11.261, 18.995}, kBlue);
  s.arrow({-10.832, 19.201}, left);
  s.label({-9.83, 17.20}, "DI");
  s.line({-17.355, 36.039}, {-18.322, 38.046}, kBlue);
  s.line(mirror(side1), {-16.864, 38.706}, kBlue);
  s.dim({-18.108, 37.601}, {-16.649, 38.260});
  s.label({-17.52, 39.07}, "1/2 TW");
  s.arc(23.830, 99.54, 23.830, left, kBlue);
  s.arc(22.844, 99.96, 22.844, left, kBlue);
  s.line({-10.339, 21.470}, {-12.055, 20.643}, kBlue);
  s.line({-9.912, 20.582}, {-11.628, 19.755}, kBlue);
  s.dim({-11.199, 19.962}, {-11.626, 20.850});
  s.label({-12.27, 19.98}, "H1");
  s.arc(30.4, 109.67, 30.4, left, kBlue);
  s.line({-13.190, 27.390}, {-14.906, 26.563}, kBlue);
  s.dim({-14.477, 26.770}, {-16.213, 30.373});
  s.label({-16.06, 28.57}, "H3");
  s.arc(34.4, 110.5, 34.4, left, kBlue);
  s.line({-14.926, 30.993}, {-18.644, 29.203}, kBlue);
  s.arrow({-18.215, 29.409}, left);
  s.label({-17.36, 27.41}, "DJ");
  s.title({0.0, 45.05}, "Stator BG");
  s.finish();
}

}  // namespace quelm::model::previews
