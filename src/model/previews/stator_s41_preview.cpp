// The preview sketch of "Stator_S41": one pitch of 20 degrees of a stator with open slots,
// closed by a wedge, and a round slot end. The wedge's two corners differ: sharp on the
// left, rounded with R2 on the right.
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {
constexpr double kS41Radial = 4.0;  // the arrows of the diameters and the air gap; others 2.8
}  // namespace

void draw_stator_s41() {
  Sketch s(-34.907, 40.0, 0.0, 110.0, 1.26f, 2.8, false);
  const Pt r2_centre{4.467, 54.5}, end_centre{0.0, 76.0};
  s.cross(r2_centre);
  s.cross(end_centre);

  s.outline();
  s.line2(polar(50.0, 80.0), polar(100.0, 80.0));
  s.arc(100.0, 80.0, 100.0, 100.0);
  s.thin();
  s.arc(50.0, 80.0, 50.0, 100.0);
  s.arc(49.0, 80.0, 49.0, 100.0);
  s.arc(48.0, 80.0, 48.0, 100.0);
  s.line2(polar(48.0, 80.0), polar(50.0, 80.0));

  s.outline();
  const Pt open{4.482, 49.799}, side0{5.467, 56.0}, side1{8.938, 75.473};
  s.arc(50.0, 95.143, 50.0, 100.0);
  s.arc(50.0, 80.0, 50.0, 84.857);
  s.line2(open, {4.482, 52.0});
  s.line2(side0, side1);
  // The slot end: 186.75 degrees about (0, 76) over the top.
  s.arc_about(end_centre, 8.953, side1, mirror(side1));
  s.line({-4.482, 52.0}, {-2.967, 53.0});
  s.line({-2.967, 53.0}, {-2.967, 56.0});
  s.line({-2.967, 56.0}, mirror(side0));
  s.line({4.482, 52.0}, {2.967, 53.0});
  s.line({2.967, 53.0}, {2.967, 54.5});
  s.arc_about(r2_centre, 1.5, {4.467, 56.0}, {2.967, 54.5});
  s.line({4.467, 56.0}, side0);

  s.thin();
  s.dims();
  s.arc(100.0, 100.0, 100.0, 102.333, kBlue);
  s.arrow(polar(100.0, 101.667), 101.667, kS41Radial);
  s.label({-19.170, 92.841}, "DO");
  s.arrow(polar(50.0, 105.0), 101.667, kS41Radial);
  s.label({-11.388, 42.501}, "DI");
  s.arc(50.0, 100.0, 50.0, 106.2, kBlue);
  s.arc(48.0, 100.0, 48.0, 102.8, kBlue);
  s.arrow(polar(48.0, 101.667), 101.667, kS41Radial);
  s.arrow(polar(50.0, 101.667), 281.667, kS41Radial);
  s.label({-14.790, 53.705}, "2/3 AIRGAP");
  s.line({0.0, 76.0}, {20.667, 76.0}, kBlue);
  s.line(side0, {20.667, 56.0}, kBlue);
  s.dim({19.467, 76.0}, {19.467, 56.0});
  s.label({20.667, 68.8}, "H");
  s.line({-5.467, 56.0}, {-5.467, 60.0}, kBlue);
  s.line({-2.967, 56.0}, {-2.967, 60.0}, kBlue);
  s.dim({-2.967, 59.2}, {-5.467, 59.2});
  s.label({-3.8, 60.0}, "B1");
  s.line({4.482, 52.0}, {20.667, 52.0}, kBlue);
  s.dim({19.467, 56.0}, {19.467, 52.0});
  s.label({21.067, 53.6}, "H2");
  s.line({0.0, 50.0}, {20.667, 50.0}, kBlue);
  s.dim({19.467, 52.0}, {19.467, 50.0});
  s.label({21.067, 50.667}, "H1");
  // From outside the arc towards its centre.
  const Pt r2_tip{3.717, 55.799};
  s.line(r2_centre, r2_tip, kBlue);
  s.arrow(r2_tip, 300.0);
  s.label({2.867, 58.8}, "R2");
  s.line2(open, {4.482, 43.799}, kBlue);
  s.dim({-4.482, 44.599}, {4.482, 44.599});
  s.label({0.0, 45.399}, "BS");
  s.line2(side0, {5.467, 40.0}, kBlue);
  s.dim({-5.467, 40.8}, {5.467, 40.8});
  s.label({0.0, 41.6}, "BN");
  s.line2(side1, {8.938, 103.6}, kBlue);
  s.dim({-8.938, 102.8}, {8.938, 102.8});
  s.label({0.0, 103.6}, "DK");
  s.title({0.0, 108.0}, "Stator 41");
  s.finish();
}

}  // namespace quelm::model::previews
