// The preview sketch of "Magnet Iron V": one rotor pole of 60 degrees (its axis at 30) with
// two magnets in a V, each in three pieces, in air pockets open towards the rotor surface.
// The upper half of the contour is the lower one mirrored about the pole axis.
#include <array>

#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

constexpr int kVPoints = 30;  // every arc
constexpr double kVPointer = 4.0;

Pt v_about_axis(Pt p) { return polar(radius_of(p), 60.0 - angle_of(p)); }

// The lower half of the pole; `f` maps it onto the half drawn. The rotor surface over the
// pole is drawn with the lower half only.
template <typename F>
void v_half(const Sketch& s, F f, bool upper) {
  const double edge = upper ? 60.0 : 0.0;
  Pt prev = polar(55.0, edge);
  for (const double r : {61.049, 67.393, 94.795}) {
    s.line(prev, polar(r, edge));
    prev = polar(r, edge);
  }
  const std::array<Pt, 6> pocket{{{54.370, 27.926}, {55.849, 25.364}, {88.615, 2.421},
                                  {92.816, 2.421}, {92.630, 8.155}, {59.864, 31.099}}};
  for (std::size_t i = 0; i < pocket.size(); ++i)
    s.line(f(pocket[i]), f(pocket[(i + 1) % pocket.size()]));
  // The magnet: its inner side in three pieces, its ends and dividers; its outer side is the
  // pocket's.
  const std::array<Pt, 4> in{{{56.996, 27.003}, {67.918, 19.355}, {78.840, 11.707}, {89.762, 4.060}}};
  const std::array<Pt, 4> out{{{59.864, 31.099}, {70.786, 23.451}, {81.708, 15.803}, {92.630, 8.155}}};
  for (std::size_t i = 1; i < in.size(); ++i) s.line(f(in[i - 1]), f(in[i]));
  for (std::size_t i = 0; i < in.size(); ++i) s.line(f(in[i]), f(out[i]));
  const auto arc = [&](double r1, double a1, double r2, double a2) {
    if (upper) s.arc(r2, 60.0 - a2, r1, 60.0 - a1, kBlack, kVPoints);
    else s.arc(r1, a1, r2, a2, kBlack, kVPoints);
  };
  arc(55.0, 0.0, 55.0, 30.0);
  if (!upper) arc(95.936, 4.69, 95.936, 55.31);
  arc(94.795, 1.24, 95.936, 4.69);
  arc(94.795, 0.0, 94.795, 1.24);
}

}  // namespace

void draw_magnet_iron_v() {
  Sketch s(27.5, 0.0, 55.0, 95.263, 1.26f, kVPointer);
  // The upper half first, then the lower one with the surface over the whole pole.
  v_half(s, v_about_axis, true);
  v_half(s, [](Pt p) { return p; }, false);

  s.thin();
  s.arc(99.385, 0.0, 99.385, 60.0, kBlack, kVPoints);
  s.arc(103.0, 0.0, 103.0, 30.0, kBlack, kVPoints);
  s.arc(103.0, 30.0, 103.0, 60.0, kBlack, kVPoints);
  s.line(polar(94.795, 0.0), polar(103.0, 0.0));
  s.line(polar(94.795, 60.0), polar(103.0, 60.0));

  s.dims();
  s.line({92.816, 2.421}, {92.816, -5.0}, kBlue);
  s.line({94.795, 0.0}, {94.795, -5.0}, kBlue);
  s.arrow({92.816, -4.0}, 0.0);
  s.arrow({94.795, -4.0}, 180.0);
  s.label({97.295, -2.0}, "BR");
  s.label({73.908, -2.0}, "RI < RA");
  s.line({92.630, 8.155}, {95.498, 12.251}, kBlue);
  s.line({59.864, 31.099}, {62.732, 35.194}, kBlue);
  s.dim({61.298, 33.146}, {94.064, 10.203});
  s.label({77.681, 24.276}, "BM");
  s.arrow({73.379, 15.531}, 235.0);
  s.arrow({72.232, 13.893}, 55.0);
  s.label({68.771, 8.069}, "DE_FEM");
  s.arrow({54.117, 34.709}, 120.0, 2.0);
  s.arrow({57.117, 29.512}, 300.0, 2.0);
  s.label({56.117, 31.512}, "HS");
  s.arrow({49.946, 57.996}, 5.0);
  s.arrow({54.927, 58.432}, 185.0);
  s.label({57.927, 60.432}, "HM");
  s.arrow({52.721, 47.141}, 330.0, 6.0);
  s.label({45.721, 51.141}, "NM");
  s.arrow({50.505, 77.17}, 330.0, 6.0);
  s.label({43.505, 81.17}, "BS");
  s.arrow({47.631, 27.5}, 30.0, 6.0);
  s.label({43.631, 27.5}, "RI");
  s.arrow({83.083, 47.968}, 30.0, 6.0);
  s.label({76.283, 47.968}, "RA");
  s.arrow({89.201, 51.5}, 210.0, 6.0);
  s.label({96.001, 57.5}, "2/3 AIRGAP");
  s.arrow({62.06, 73.16}, 30.0, 6.0);
  s.label({58.06, 73.16}, "HA");
  // The V's opening: two arcs about the inner arc's point on the pole axis, the label
  // between them.
  const Pt v{47.631, 27.5};
  s.arc_about(v, 26.0, polar(26.0, -12.4, v), polar(26.0, 22.3, v), kBlue, kVPoints);
  s.arc_about(v, 26.0, polar(26.0, 37.7, v), polar(26.0, 72.8, v), kBlue, kVPoints);
  s.label({70.495, 40.7}, "ALPHA");
  s.title({83.5, 97.201}, "Magnet in Iron V");
  s.finish();
}

}  // namespace quelm::model::previews
