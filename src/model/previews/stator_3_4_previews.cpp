// The preview sketches of the general stator slots "STATOR_3" and "STATOR_4" (shown for
// "STA/ROT_3" and "STA/ROT_4" as well): one slot pitch of 30 degrees with the half teeth, the
// yoke up to the outer diameter and the air-gap band under the bore, and the notes that the
// template gives a rotor slot when the outer diameter is entered below the inner one.
#include <iterator>
#include <string_view>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

constexpr double kS34Arrow = 2.2;  // arrow size
constexpr float kS34Note = 1.26f;

void s34_pitch_lines(const Sketch& s, double r1, double r2, double r3 = 0.0) {
  Pt prev = polar(30.0, 75.0);
  for (const double r : {r1, r2, r3, 55.0}) {
    if (r <= 0.0) continue;
    s.line2(prev, polar(r, 75.0));
    prev = polar(r, 75.0);
  }
  s.arc(55.0, 75.0, 55.0, 105.0);
}

// The outer diameter, the bore diameter and the air-gap band, marked at the left pitch line.
void s34_diameters(const Sketch& s, std::string_view outer, Pt outer_label) {
  s.arc(55.0, 105.0, 55.0, 108.5, kBlue);
  s.arrow(polar(55.0, 107.5), 107.5);
  s.label(outer_label, outer);
  s.arrow(polar(30.0, 112.5), 107.5);
  s.label({-10.218, 24.668}, "DI");
}

void airgap_mark(const Sketch& s) {
  s.arc(30.0, 105.0, 30.0, 114.3, kBlue);
  s.arc(28.5, 105.0, 28.5, 109.2, kBlue);
  s.arrow(polar(28.5, 107.5), 107.5);
  s.arrow(polar(30.0, 107.5), 287.5);
  s.label({-12.743, 30.765}, "2/3 AIRGAP");
}

// The band under the bore in thin black: the bore across the opening, the arcs at a third
// and two thirds of the band, the pitch lines continued through it.
void airgap_band(Sketch& s, double open_from) {
  s.thin();
  s.arc(30.0, open_from, 30.0, 180.0 - open_from);
  s.arc(29.25, 75.0, 29.25, 105.0);
  s.arc(28.5, 75.0, 28.5, 105.0);
  s.line2(polar(28.5, 75.0), polar(30.0, 75.0));
  s.dims();
}

// Two pointers at height y with their tips on x = +-half, pointing outward, the line joining
// their tails, the label above.
void outward_pair(const Sketch& s, double half, double y, double join, Pt label,
                  std::string_view text) {
  s.arrow({half, y}, 0.0);
  s.arrow({-half, y}, 180.0);
  s.line({-join, y}, {join, y}, kBlue);
  s.label(label, text);
}

void radius_mark(const Sketch& s, Pt centre, Pt tip, double deg, Pt label,
                 std::string_view text) {
  s.line(centre, tip, kBlue);
  s.arrow(tip, deg);
  s.label(label, text);
}

void s34_height(const Sketch& s, double y, double x0, double x1, double at, Pt label,
            std::string_view text) {
  s.line({x0, y}, {x1, y}, kBlue);
  s.dim({at, 30.0}, {at, y});
  s.label(label, text);
}

}  // namespace

void draw_stator_3() {
  Sketch s(-16.5, 22.5, 5.5, 66.0, 1.26f, kS34Arrow, false);
  const Pt c1{2.780, 35.490}, c2{4.502, 45.779};
  const Pt wedge{4.118, 32.805}, side0{5.678, 34.713}, side1{8.366, 44.744},
      bottom{4.893, 49.760};
  for (const Pt p : {side0, wedge, bottom, side1}) s.ring(p);
  for (const Pt p : {c1, c2, mirror(c1), mirror(c2)}) s.cross(p);

  s.outline();
  s34_pitch_lines(s, 31.5, 35.0, 45.384);
  s.arc(30.0, 75.0, 30.0, 87.134);
  s.arc(30.0, 92.866, 30.0, 105.0);
  // The groove of diameter SW about the bore's crossing with the pitch line, its quarter
  // inside the pitch.
  const Pt groove{7.765, 28.978}, groove_edge{8.153, 30.427}, groove_bore{6.306, 29.330};
  s.arc_about(groove, 1.5, groove_edge, groove_bore, kBlack, 10);
  s.arc_about(mirror(groove), 1.5, mirror(groove_bore), mirror(groove_edge), kBlack, 10);
  s.line2({1.5, 29.962}, {1.5, 31.5});
  s.line2({1.5, 31.5}, wedge);
  s.line2(side0, side1);
  s.arc_about(c1, 3.0, wedge, side0);
  s.arc_about(mirror(c1), 3.0, mirror(side0), mirror(wedge));
  s.arc_about(c2, 4.0, side1, bottom);
  s.arc_about(mirror(c2), 4.0, mirror(bottom), mirror(side1));
  s.arc(50.0, 84.384, 50.0, 95.616);

  s.thin();
  s.dims();
  s34_diameters(s, "DA", {-15.546, 49.307});
  s.arrow({7.408, 29.578}, 135.0, 3.52);
  // Right of the B1 dimension below the slot, clear of its label.
  s.note({14.0, 24.668}, "groove with Diameter SW", kBlue, kS34Note);
  s.note({14.0, 23.168}, " if SW < 0", kBlue, kS34Note);
  airgap_mark(s);
  s.line2({1.5, 29.962}, {1.467, 26.359}, kBlue);
  s.arrow({1.5, 27.0}, 0.0);
  s.arrow({-1.5, 27.0}, 180.0);
  s.label({0.0, 27.44}, "SW");
  airgap_band(s, 87.134);
  s.line({0.0, 30.0}, {17.635, 30.0}, kBlue);
  s.line({1.5, 31.5}, {12.355, 31.5}, kBlue);
  s.arrow({11.746, 30.0}, 90.0);
  s.arrow({11.746, 31.5}, 270.0);
  s.label({12.846, 32.805}, "H1");
  s34_height(s, 35.490, 2.780, 14.995, 14.235, {15.335, 32.805}, "H2");
  s34_height(s, 50.0, 0.0, 17.635, 16.935, {18.035, 39.981}, "H");
  s.line2(c1, {2.780, 23.838}, kBlue);
  outward_pair(s, 2.780, 24.6, 0.58, {0.0, 25.04}, "B1");
  s.line2(c2, {4.502, 57.323}, kBlue);
  outward_pair(s, 4.502, 56.5, 2.302, {0.0, 56.94}, "B2");
  s.arrow({-7.022, 39.729}, 195.0);
  s.arrow({-10.403, 38.823}, 15.0);
  s.label({-14.890, 38.046}, "1/2 TW");
  radius_mark(s, c2, {7.330, 48.608}, 45.0, {3.842, 44.239}, "R2");
  radius_mark(s, c1, {4.901, 33.368}, -45.0, {2.552, 36.537}, "R1");
  s.title({0.0, 63.8}, "Stator 3");
  s.note({0.0, 62.48}, "Generate as Stator slot: DA > DI", kBlue, kS34Note);
  s.note({0.0, 60.94}, "Generate as  Rotor slot: DA < DI", kBlue, kS34Note);
  s.note({0.0, 59.4}, "Input: B1, B2 or Tooth-width TW", kBlue, kS34Note);
  s.finish();
}

void draw_stator_4() {
  Sketch s(-16.5, 24.0, 5.5, 66.0, 1.26f, kS34Arrow, false);
  const Pt c1{3.0, 46.0}, top{3.0, 50.0}, touch{6.937, 45.293}, corner{5.0, 34.5};
  s.ring(top);
  s.ring(touch);
  s.cross(c1);
  s.cross(mirror(c1));

  s.outline();
  s34_pitch_lines(s, 34.5, 45.82);
  s.arc(30.0, 75.0, 30.0, 82.338);
  s.arc(30.0, 97.662, 30.0, 105.0);
  const Pt wedge[] = {{4.0, 29.732}, {4.0, 31.5}, {6.0, 32.5}, {6.0, 33.4}, corner};
  for (std::size_t i = 1; i < std::size(wedge); ++i) s.line2(wedge[i - 1], wedge[i]);
  // The slot side is the tangent from the wedge's last corner to R1, in two pieces.
  s.line2(corner, {6.469, 42.685});
  s.line2({6.469, 42.685}, touch);
  s.arc_about(c1, 4.0, touch, top);
  s.arc_about(mirror(c1), 4.0, mirror(top), mirror(touch));
  s.arc(50.090, angle_of(top), 50.090, angle_of(mirror(top)));

  s.thin();
  s.dims();
  s34_diameters(s, "DO", {-15.679, 49.727});
  airgap_mark(s);
  s.line2({4.0, 29.732}, {3.911, 26.109}, kBlue);
  s.dim({4.0, 27.0}, {-4.0, 27.0});
  s.label({0.0, 27.44}, "SW");
  airgap_band(s, 82.338);
  // The heights from the common base line y = 30.
  s.line({0.0, 30.0}, {22.495, 30.0}, kBlue);
  s34_height(s, 31.5, 4.0, 12.8, 11.859, {13.179, 30.75}, "H1");
  s34_height(s, 32.5, 6.0, 14.8, 14.235, {15.555, 30.75}, "H2");
  s34_height(s, 33.4, 6.0, 17.66, 16.635, {17.955, 30.75}, "H3");
  s34_height(s, 34.5, 5.0, 20.4, 19.035, {20.355, 30.75}, "H4");
  s34_height(s, 50.2, 0.0, 22.495, 21.835, {23.155, 40.0}, "H");
  s.line2(corner, {5.0, 23.78}, kBlue);
  s.dim({5.0, 24.6}, {-5.0, 24.6});
  s.label({0.0, 25.04}, "B2");
  s.line2({6.0, 21.311}, {6.0, 32.95}, kBlue);
  s.dim({6.0, 22.2}, {-6.0, 22.2});
  s.label({0.0, 22.64}, "B1");
  s.line2(c1, {3.0, 57.422}, kBlue);
  outward_pair(s, 3.0, 56.5, 0.8, {0.0, 56.94}, "B3");
  radius_mark(s, c1, {5.828, 48.828}, 45.0, {4.1, 48.0}, "R1");
  s.title({0.0, 62.26}, "Stator 4");
  s.note({0.0, 60.94}, "Generate as Stator slot: DO > DI", kBlue, kS34Note);
  s.note({0.0, 59.62}, "Generate as  Rotor slot: DO < DI", kBlue, kS34Note);
  s.finish();
}

}  // namespace quelm::model::previews
