// The preview sketch of "STATOR_ASYN", the stator slot of an induction machine with a
// two-layer winding: one pitch of 15 degrees with the opening, the wedge, both coil layers
// and the layer between them, the rounded slot bottom, the half teeth, the yoke and the
// air-gap band. The slot's heights are chained along one dimension line on the left.
#include <array>
#include <string_view>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {
constexpr double kAsynRadial = 3.885;  // the radial pointers and those of "BS1"
constexpr double kAsynWidth = 4.4;     // "BN1", "BN1S" and the rounding's radius
constexpr double kAsynChain = 3.7;     // the chained heights
constexpr double kAsynLeft = 97.5, kAsynRight = 82.5;
}  // namespace

void draw_stator_asyn() {
  Sketch s(-55.5, 92.5, 0.0, 203.5, 0.9f, kAsynRadial, false);
  s.thin();
  for (const double r : {110.0, 108.5, 107.0}) {
    s.arc(r, kAsynRight, r, 90.0);
    s.arc(r, 90.0, r, kAsynLeft);
  }
  s.line2(polar(107.0, kAsynRight), polar(110.0, kAsynRight));

  s.outline();
  const Pt open{1.6, 109.988}, wedge0{1.6, 113.0}, wedge1{7.5, 118.0}, side1{12.0, 161.5},
      bottom{6.0, 167.0}, corner_centre{6.5, 161.5};
  s.arc(110.0, kAsynRight, 110.0, 89.167);
  s.arc(110.0, 90.833, 110.0, kAsynLeft);
  s.line2(open, wedge0);
  s.line2(wedge0, wedge1);
  s.line2(wedge1, side1);
  // The bottom corner's radius grows from 5.5 to 5.523 along it.
  s.arc_about(corner_centre, 5.5, side1, bottom);
  s.arc_about(mirror(corner_centre), 5.5, mirror(bottom), mirror(side1));
  s.line(mirror(bottom), bottom);
  s.arc(185.0, kAsynRight, 185.0, 90.0);
  s.arc(185.0, 90.0, 185.0, kAsynLeft);
  s.line2(polar(185.0, kAsynRight), polar(110.0, kAsynRight));

  s.thin();
  s.dims();
  s.arc(185.0, kAsynLeft, 185.0, 99.25, kBlue);
  s.arrow(polar(185.0, 98.75), 98.75);
  s.label({-27.256, 177.087}, "DA1");
  s.arrow(polar(110.0, 78.75), 81.25);
  s.label({20.323, 102.171}, "DI1");
  s.arc(110.0, 77.85, 110.0, kAsynRight, kBlue);
  s.arc(107.0, 80.4, 107.0, kAsynRight, kBlue);
  s.arrow(polar(107.0, 81.25), 81.25);
  s.arrow(polar(110.0, 81.25), 261.25);
  s.label({22.597, 113.602}, "2/3 AIRGAP");
  s.label({0.0, 102.5}, "BS1");
  s.arrow({1.6, 105.5}, 180.0);
  s.arrow({-1.6, 105.5}, 0.0);
  s.line2({1.6, 110.0}, {1.6, 104.5}, kBlue);
  for (const Pt p : {Pt{0.0, 109.988}, Pt{-1.6, 113.0}, Pt{-7.5, 118.0}, Pt{-7.5, 123.0},
                     Pt{-9.786, 143.0}, Pt{-10.167, 147.0}, Pt{0.0, 167.0}})
    s.line(p, {-31.6, p.y}, kBlue);
  // The layers: the upper coil, the layer between and the lower coil.
  s.line2({8.017, 123.0}, {0.0, 123.0});
  s.line2({10.086, 143.0}, {0.0, 143.0});
  s.line2({10.5, 147.0}, {0.0, 147.0});
  s.line2(wedge1, {7.5, 97.4}, kBlue);
  s.dim({7.5, 98.8}, {-7.5, 98.8}, kAsynWidth);
  s.label({0.0, 99.4}, "BN1");
  s.line2(side1, {12.0, 189.5}, kBlue);
  s.dim({12.0, 188.1}, {-12.0, 188.1}, kAsynWidth);
  s.label({0.0, 188.9}, "BN1S");
  s.ring(side1);
  s.ring(bottom);
  s.label({6.4, 158.5}, "HKR1");
  s.cross({6.0, 161.5});
  s.line({6.0, 161.5}, {9.889, 165.389}, kBlue);
  s.arrow({9.889, 165.389}, 45.0, kAsynWidth);
  struct Height {
    std::string_view text;
    double from, to, at;
  };
  constexpr std::array<Height, 6> kChainRows{{{"HS1", 110.0, 113.0, 111.5},
                                              {"HK1", 113.0, 118.0, 115.5},
                                              {"HO1", 118.0, 123.0, 120.5},
                                              {"HCUO1", 143.0, 123.0, 133.0},
                                              {"HZW1", 143.0, 147.0, 145.0},
                                              {"HCUU1", 167.0, 147.0, 157.0}}};
  for (const Height& h : kChainRows) {
    s.dim({-29.75, h.from}, {-29.75, h.to}, kAsynChain);
    s.label({-34.5, h.at}, h.text);
  }
  s.title({0.0, 195.19}, "ASYN Stator");
  s.finish();
}

}  // namespace quelm::model::previews
