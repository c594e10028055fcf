// The preview sketch of "ROT_HSM": one pole of a six-pole salient-pole rotor with its pole
// core, the pole shoe and seven damper bars in the shoe, each bar open to the shoe surface
// through a narrow neck.
#include <cmath>

#include "base/numbers.h"
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

constexpr double kHsmArrow = 4.8;  // arrow size
constexpr Pt kShoe{0.0, 53.0};      // the centre of the shoe arc
constexpr double kShoeR = 42.0, kBarsAt = 38.0, kBarR = 2.0, kNeckHalf = 1.0;
constexpr double kBarStep = 8.817;  // degrees about the shoe centre between two bars

// A neck's walls run 1 mm either side of the ray from the shoe centre through the bar's
// centre, from the bar circle out to the shoe surface.
struct Neck {
  double deg;        // the ray's direction
  Pt bar;            // the bar's centre
  Pt wall[2][2];     // right, left wall: on the bar, on the shoe
  double shoe_half;  // half the neck's angle on the shoe surface, degrees
};

Neck hsm_neck(int k) {
  Neck n;
  n.deg = 90.0 + kBarStep * k;
  n.bar = polar(kBarsAt, n.deg, kShoe);
  const Pt u = polar(1.0, n.deg), v = polar(1.0, n.deg + 90.0);
  const double on_bar = kBarsAt + std::sqrt(kBarR * kBarR - kNeckHalf * kNeckHalf);
  const double on_shoe = std::sqrt(kShoeR * kShoeR - kNeckHalf * kNeckHalf);
  for (int side = 0; side < 2; ++side) {
    const double off = side == 0 ? -kNeckHalf : kNeckHalf;
    n.wall[side][0] = kShoe + on_bar * u + off * v;
    n.wall[side][1] = kShoe + on_shoe * u + off * v;
  }
  n.shoe_half = std::asin(kNeckHalf / kShoeR) * kRadToDeg;
  return n;
}

}  // namespace

void draw_rot_hsm() {
  Sketch s(-62.832, 16.25, 0.0, 120.0, 1.26f, kHsmArrow);
  s.arc(25.0, 60.0, 25.0, 120.0);
  s.arc(96.667, 60.0, 96.667, 120.0);
  s.line2(polar(25.0, 60.0), polar(96.667, 60.0));
  s.line2({26.0, 79.0}, {20.0, 79.0});
  s.line2({26.0, 79.0}, {24.0, 59.0});
  s.line2({18.0, 59.0}, {20.0, 79.0});
  s.line({24.0, 59.0}, {-24.0, 59.0});
  s.line2({30.364, 52.593}, {18.0, 58.0});
  s.line({18.0, 58.0}, {-18.0, 58.0});
  const Pt shoe_end{25.0, 86.749};
  s.line2(shoe_end, {26.0, 79.0});
  // The shoe surface in eight pieces between the seven necks, right to left.
  Pt from = shoe_end;
  for (int k = -3; k <= 3; ++k) {
    const Neck n = hsm_neck(k);
    s.arc_about(kShoe, kShoeR, from, n.wall[0][1]);
    from = n.wall[1][1];
  }
  s.arc_about(kShoe, kShoeR, from, mirror(shoe_end));
  // Each bar from the wall on one side past its bottom to the other: 300 degrees.
  for (int k = -3; k <= 3; ++k) {
    const Neck n = hsm_neck(k);
    s.arc_about(n.bar, kBarR, n.wall[1][0], n.wall[0][0]);
  }
  for (int k = -3; k <= 3; ++k) {
    const Neck n = hsm_neck(k);
    s.line(n.wall[0][0], n.wall[0][1]);
    s.line(n.wall[1][0], n.wall[1][1]);
  }

  s.thin();
  for (int k = -3; k <= 3; ++k) {
    const Neck n = hsm_neck(k);
    s.arc_about(kShoe, kShoeR, n.wall[0][1], n.wall[1][1]);
  }
  s.arc(98.333, 60.0, 98.333, 120.0);
  s.line2(polar(96.667, 60.0), polar(98.333, 60.0));
  for (int k = -3; k <= 3; ++k) {
    const Neck n = hsm_neck(k);
    s.arc_about(n.bar, kBarR, n.wall[0][0], n.wall[1][0]);
  }
  s.cross(kShoe);

  s.dims();
  s.arc(96.667, 120.0, 96.667, 124.0, kBlue);
  s.arrow(polar(96.667, 123.0), 123.0);
  s.label(polar(96.667 - 1.7 * kHsmArrow, 123.0), "DB");
  s.arc(98.333, 120.0, 98.333, 124.0, kBlue);
  s.arrow(polar(98.333, 123.0), 303.0);
  s.label(polar(96.667 + 0.7 * kHsmArrow, 127.5), "1/3 DELO");
  s.arc(25.0, 120.0, 25.0, 130.0, kBlue);
  s.arrow(polar(25.0, 128.0), 128.0);
  s.label(polar(25.0 - 1.7 * kHsmArrow, 128.0), "BSH");
  s.arc_about(kShoe, kShoeR, {37.189, 72.518}, shoe_end, kBlue);
  const Pt rps = polar(kShoeR, 30.0, kShoe);
  s.line(kShoe, rps, kBlue);
  s.arrow(rps, 30.0);
  s.label({rps.x - 1.2 * kHsmArrow, rps.y}, "RPS");
  // The necks' depth: from the circle through the bar tops (r 40) to the shoe surface.
  s.arc_about(kShoe, 40.0, {-18.341, 88.436}, {-31.413, 77.764}, kBlue);
  s.arc_about(kShoe, kShoeR, mirror(shoe_end), {-32.983, 79.002}, kBlue);
  s.arrow(polar(40.0, 139.05, kShoe), 139.05);
  s.arrow(polar(kShoeR, 139.05, kShoe), 139.05 + 180.0);
  s.label({-35.6, 76.6}, "HDNS");
  // The heights on the right, out to the boundary arc's end at 60 degrees.
  const double x_ext = 48.333 + kHsmArrow, x_dim = 48.333 + 0.7 * kHsmArrow, x_text = 48.333 + 1.5 * kHsmArrow;
  s.line({0.0, 95.0}, {x_ext, 95.0}, kBlue);
  s.line({26.0, 79.0}, {x_ext, 79.0}, kBlue);
  s.dim({x_dim, 95.0}, {x_dim, 79.0});
  s.label({x_text, 87.0}, "HPO");
  s.line({26.0, 79.0}, {x_ext, 79.0}, kBlue);
  s.line({24.0, 59.0}, {x_ext, 59.0}, kBlue);
  s.dim({x_dim, 79.0}, {x_dim, 59.0});
  s.label({x_text, 69.0}, "HPK");
  const auto width = [&](Pt p, double y_ext, double y_dim, const char* text) {
    s.line2(p, {p.x, y_ext}, kBlue);
    s.dim({-p.x, y_dim}, {p.x, y_dim});
    s.label({0.0, y_dim + 0.35 * kHsmArrow}, text);
  };
  width({18.0, 58.0}, 40.72, 58.0 - 3.3 * kHsmArrow, "BPK2");
  width({20.0, 79.0}, 8.211, 21.651 - 2.5 * kHsmArrow, "BPK");
  width(shoe_end, 108.64, 107.2, "BPSS");
  width({26.0, 79.0}, 114.4, 107.2 + 1.2 * kHsmArrow, "BPSU");
  const Pt dd = hsm_neck(2).bar;  // the second bar left of the middle
  s.line({dd.x + kBarR, dd.y}, {dd.x + kBarR, 81.534}, kBlue);
  s.line({dd.x - kBarR, dd.y}, {dd.x - kBarR, 81.534}, kBlue);
  s.dim({dd.x + kBarR, 82.974}, {dd.x - kBarR, 82.974});
  s.label({-11.031, 79.614}, "DD");
  const Pt mid = hsm_neck(0).bar, right = hsm_neck(-1).bar;
  const Pt along = (1.0 / radius_of(right - mid)) * (right - mid);
  const Pt down{along.y, -along.x};
  s.line(mid, mid + 7.2 * down, kBlue);
  s.line(right, right + 7.2 * down, kBlue);
  s.dim(mid + 5.76 * down, right + 5.76 * down);
  s.label({2.948, 81.4}, "TAUD");
  s.line2({kNeckHalf, 94.988}, {kNeckHalf, 101.708}, kBlue);
  s.arrow({-kNeckHalf, 100.268}, 0.0);
  s.arrow({kNeckHalf, 100.268}, 180.0);
  s.label({0.48, 103.148}, "BDNS");
  s.title({-45.933, 112.239}, "Rotor HSM");
  s.finish();
}

}  // namespace quelm::model::previews
