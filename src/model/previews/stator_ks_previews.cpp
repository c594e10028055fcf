// The preview sketches of the KS stator slots: one slot pitch of 30 degrees with a narrow
// opening, a tooth-tip line (none in KS 3), a fillet R1 into a flank parallel to the sector
// edge and a fillet R2 into a slot top about the axis. The three share the sector, the bore,
// the outer circle, the opening and the marks of the diameters, the air gap and the opening.
#include <array>
#include <string_view>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

constexpr double kKsArrow = 2.8;  // arrow size

// The right half of a slot; the left is its mirror image.
struct KsSlot {
  std::array<double, 4> box;
  std::string_view title;
  Pt title_at;
  double r1;
  Pt c1;          // right R1 centre (KS 3: the centre of both R1 arcs, on the axis)
  bool tip_line;  // a tooth-tip line from the opening's corner to the R1 arc
  Pt r1_from;     // where the R1 arc starts: the tooth-tip line's end or the opening's corner
  Pt flank0, flank1;
  double r2;
  Pt c2;
  Pt top;                       // the R2 arc's end on the slot top
  double top_from, top_to;      // the slot top arc, degrees
  std::array<double, 3> edge;   // the radii where the sector edge's pieces meet
};

constexpr Pt kCorner{1.2, 31.1};  // the upper corner of the opening

void slot_contour(const Sketch& s, const KsSlot& k) {
  Pt prev = polar(30.0, 75.0);
  for (const double r : k.edge) {
    s.line2(prev, polar(r, 75.0));
    prev = polar(r, 75.0);
  }
  s.line2(prev, polar(70.0, 75.0));
  s.arc(70.0, 75.0, 70.0, 105.0);
  s.arc(30.0, 75.0, 30.0, 77.29);
  s.arc(30.0, 77.29, 30.0, 87.71);
  s.arc(30.0, 92.29, 30.0, 102.71);
  s.arc(30.0, 102.71, 30.0, 105.0);
  s.line2({1.2, 29.976}, kCorner);
  if (k.tip_line) s.line2(kCorner, k.r1_from);
  // About the centres counter-clockwise: on the right from the opening to the flank and from
  // the flank to the top, on the left the reverse.
  s.arc_about(k.c1, k.r1, k.r1_from, k.flank0);
  s.arc_about(mirror(k.c1), k.r1, mirror(k.flank0), mirror(k.r1_from));
  s.line2(k.flank0, k.flank1);
  s.arc_about(k.c2, k.r2, k.flank1, k.top);
  s.arc_about(mirror(k.c2), k.r2, mirror(k.top), mirror(k.flank1));
  s.arc(55.6, k.top_from, 55.6, k.top_to);
}

void frame_marks(Sketch& s) {
  s.thin();
  s.arc(29.25, 75.0, 29.25, 105.0);
  s.arc(28.5, 75.0, 28.5, 105.0);
  s.line2(polar(30.0, 75.0), polar(28.5, 75.0));
  s.arc(30.0, 87.71, 30.0, 92.29);
}

// "DO", "DI", "2/3 AIRGAP" and "SW", the same in all three.
void common_marks(const Sketch& s) {
  s.arc(70.0, 105.0, 70.0, 108.5, kBlue);
  s.arrow(polar(70.0, 107.5), 107.5);
  s.label({-19.79, 62.75}, "DO");
  s.arc(30.0, 105.0, 30.0, 114.3, kBlue);
  s.arrow(polar(30.0, 112.5), 107.5);
  s.label({-9.87, 23.84}, "DI");
  s.arc(28.5, 105.0, 28.5, 109.2, kBlue);
  s.arrow(polar(28.5, 107.5), 107.5);
  s.arrow(polar(30.0, 107.5), 287.5);
  s.label({-13.93, 31.60}, "2/3 AIRGAP");
  s.line2({1.2, 29.976}, {1.2, 26.37}, kBlue);
  s.arrow({1.2, 27.0}, 180.0);
  s.arrow({-1.2, 27.0}, 0.0);
  s.label({0.0, 24.76}, "SW");
}

// The slot width B between the flank ends, its extension lines up to `up`.
void mark_b(const Sketch& s, const KsSlot& k, double up, double at, double label_y) {
  s.line2(k.flank1, {k.flank1.x, up}, kBlue);
  s.dim({-k.flank1.x, at}, {k.flank1.x, at});
  s.label({0.0, label_y}, "B");
}

// The opening height H1 by two arrows pointing at each other onto y = 30 and y = 31.1.
void mark_h1(const Sketch& s, double x0_end, double x1_end, double at, double size, Pt label) {
  s.line({0.0, 30.0}, {x0_end, 30.0}, kBlue);
  s.line(kCorner, {x1_end, 31.1}, kBlue);
  s.arrow({at, 30.0}, 90.0, size);
  s.arrow({at, 31.1}, 270.0, size);
  s.label(label, "H1");
}

void mark_h(const Sketch& s, double x_end, double at, Pt label) {
  s.line({0.0, 55.6}, {x_end, 55.6}, kBlue);
  s.dim({at, 30.0}, {at, 55.6});
  s.label(label, "H");
}

// The angle between the flanks: an arc about the axis with two short arrows at each end.
void mark_alpha(const Sketch& s, double r, double from, double to, Pt label) {
  s.arc(r, from, r, to, kBlue);
  const Pt right = polar(r, from), left = polar(r, to);
  s.arrow(right, -30.0, 0.3 * kKsArrow);
  s.arrow(right, 30.0, 0.3 * kKsArrow);
  s.arrow(left, 210.0, 0.3 * kKsArrow);
  s.arrow(left, 150.0, 0.3 * kKsArrow);
  s.label(label, "ALPHA");
}

const KsSlot kKs1{{-26.18, 26.64, 2.356, 84.0}, "Stator KS 1", {11.2, 76.5}, 2.0,
                  {2.350, 33.845}, true, {3.197, 32.033}, {4.282, 33.327}, {9.139, 51.452},
                  3.0, {6.241, 52.228}, {6.597, 55.207}, 83.19, 96.81, {31.2, 33.3, 52.06}};
const KsSlot kKs2{{-26.18, 25.5, 0.0, 84.0}, "Stator KS 2", {0.0, 73.92}, 2.8,
                  {1.629, 34.245}, true, {2.602, 31.620}, {4.334, 33.520}, {9.257, 51.896},
                  2.6, {6.746, 52.569}, {7.077, 55.148}, 82.69, 97.31, {31.2, 33.5, 52.52}};
const KsSlot kKs3{{-26.18, 26.64, 2.356, 84.0}, "Stator KS 3", {0.0, 73.92}, 4.0,
                  {0.0, 35.039}, false, kCorner, {4.463, 34.004}, {8.836, 50.325},
                  4.0, {4.973, 51.360}, {5.358, 55.341}, 84.47, 95.53, {31.2, 34.0, 50.90}};

Sketch open(const KsSlot& k) {
  return Sketch(k.box[0], k.box[1], k.box[2], k.box[3], 1.26f, kKsArrow);
}

// The markers of KS 1 and KS 2: the left R1 fillet and the right R2 fillet.
void fillet_markers(const Sketch& s, const KsSlot& k) {
  s.cross(mirror(k.c1));
  s.cross(k.c2);
  s.ring(mirror(k.r1_from));
  s.ring(mirror(k.flank0));
  s.ring(k.flank1);
  s.ring(k.top);
}

}  // namespace

void draw_stator_ks1() {
  const KsSlot& k = kKs1;
  Sketch s = open(k);
  slot_contour(s, k);
  frame_marks(s);
  fillet_markers(s, k);
  s.dims();
  mark_b(s, k, 72.76, 71.5, 72.34);
  s.line({3.760, 31.380}, {10.539, 56.677}, kBlue);
  s.line({-6.710, 42.390}, {-10.539, 56.677}, kBlue);
  s.line({-11.09, 55.6}, {11.09, 55.6}, kBlue);
  s.line2({10.25, 54.2}, {10.25, 75.0}, kBlue);
  s.dim({-10.25, 74.0}, {10.25, 74.0});
  s.label({0.0, 75.0}, "BK");
  common_marks(s);
  mark_h1(s, 20.32, 12.48, 11.05, 0.6 * kKsArrow, {13.32, 30.91});
  s.line(kCorner, {5.017, 32.883}, kBlue);
  s.line({4.041, 32.43}, {16.40, 32.43}, kBlue);
  s.dim({15.0, 32.43}, {15.0, 30.0});
  s.label({16.40, 30.91}, "H2");
  mark_h(s, 20.32, 18.95, {20.35, 42.79});
  s.arrow(polar(k.r2, 45.0, k.c2), 45.0, k.r2);
  s.label({5.39, 50.27}, "R2");
  s.arrow(polar(k.r1, 225.0, mirror(k.c1)), 225.0, k.r1);
  s.label({-2.22, 34.92}, "R1");
  mark_alpha(s, 42.92, 81.0, 99.0, {0.0, 44.09});
  s.title(k.title_at, k.title);
  s.finish();
}

void draw_stator_ks2() {
  const KsSlot& k = kKs2;
  Sketch s = open(k);
  slot_contour(s, k);
  frame_marks(s);
  fillet_markers(s, k);
  s.dims();
  mark_b(s, k, 60.90, 60.06, 60.90);
  common_marks(s);
  mark_h1(s, 20.28, 13.00, 11.13, 0.6 * kKsArrow, {13.00, 30.51});
  s.line({3.760, 31.380}, {6.796, 42.708}, kBlue);
  s.line(kCorner, {4.562, 32.346}, kBlue);
  s.line({3.959, 32.12}, {16.64, 32.12}, kBlue);
  s.dim({15.24, 32.12}, {15.24, 30.0});
  s.label({16.64, 30.51}, "H2");
  mark_h(s, 20.28, 19.34, {20.74, 42.79});
  s.arrow(polar(k.r2, 45.0, k.c2), 45.0, k.r2);
  s.label({5.81, 50.61}, "R2");
  s.arrow(polar(k.r1, 225.0, mirror(k.c1)), 225.0, k.r1);
  s.label({-1.69, 34.91}, "R1");
  mark_alpha(s, 43.25, 80.96, 99.04, {0.0, 44.42});
  s.title(k.title_at, k.title);
  s.finish();
}

void draw_stator_ks3() {
  const KsSlot& k = kKs3;
  Sketch s = open(k);
  // The single R1 arc about its centre on the axis joins the opening's corner (4.12 from the
  // centre) and the flank (4.58 from it) without touching either: its distance from the
  // centre passes linearly from the one to the other.
  slot_contour(s, k);
  frame_marks(s);
  s.cross(k.c1);
  s.cross(k.c2);
  s.ring(k.flank0);
  s.ring(k.flank1);
  s.ring(k.top);
  s.dims();
  mark_b(s, k, 60.96, 60.12, 60.96);
  common_marks(s);
  mark_h1(s, 20.32, 12.48, 10.99, kKsArrow, {13.88, 31.10});
  mark_h(s, 20.32, 19.01, {20.41, 42.79});
  const Pt r2_tip{7.801, 54.188};
  s.line(k.c2, r2_tip, kBlue);
  s.arrow(r2_tip, 45.0);
  s.label({4.13, 49.68}, "R2");
  const Pt r1_tip{2.970, 32.069};
  s.line(k.c1, r1_tip, kBlue);
  s.arrow(r1_tip, -45.0);
  s.label({0.0, 36.44}, "R1");
  mark_alpha(s, 42.69, 81.04, 98.96, {0.0, 43.85});
  s.title(k.title_at, k.title);
  s.finish();
}

}  // namespace quelm::model::previews
