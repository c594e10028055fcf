// The preview sketch of "MAGNET_N": a quarter rotor with three flat magnets standing on the
// three faces of its surface. The model, when it has node chains, is drawn first, and the
// sketch over it after the window and the clear.
#include <array>
#include <string>
#include <string_view>

#include "model/db/db_node_chains.h"
#include "model/draw/se_drawing.h"
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

// A label of this sketch: 17 characters, blank-padded.
std::string text17(std::string_view text) {
  std::string out(text.substr(0, 17));
  out.resize(17, ' ');
  return out;
}

// The magnets' corners: inner, inner, outer, outer.
constexpr std::array<std::array<Pt, 4>, 3> kSurfaceMagnets{{
    {{{8.008, 0.746}, {6.837, 4.235}, {8.733, 4.871}, {9.904, 1.382}}},
    {{{6.837, 4.235}, {4.235, 6.837}, {5.649, 8.251}, {8.251, 5.649}}},
    {{{4.235, 6.837}, {0.746, 8.008}, {1.382, 9.904}, {4.871, 8.733}}},
}};

}  // namespace

void draw_magnet_n() {
  if (get_numnc() >= 1) draw_model();
  Sketch s(0.0, 0.0, 0.0, 13.75, 1.26f, 0.5);
  // Every straight line through the plain line routine: on the screen, never captured.
  for (const auto& c : kSurfaceMagnets) {
    const Pt in_mid = 0.5 * (c[0] + c[1]), out_mid = 0.5 * (c[2] + c[3]);
    s.plain(c[0], in_mid);
    s.plain(in_mid, c[1]);
    s.plain(c[1], c[2]);
    s.plain(c[2], out_mid);
    s.plain(out_mid, c[3]);
    s.plain(c[3], c[0]);
  }
  for (const double deg : {0.0, 90.0}) {
    s.plain(polar(3.2, deg), polar(4.8, deg));
    s.plain(polar(4.8, deg), polar(8.043, deg));
  }
  s.arc(3.2, 0.0, 3.2, 90.0);
  s.arc(4.8, 0.0, 4.8, 90.0);
  s.arc(8.043, 0.0, 8.043, 5.32);
  s.arc(8.043, 84.68, 8.043, 90.0);

  s.thin();
  s.plain(kSurfaceMagnets[1][3], kSurfaceMagnets[0][2]);
  s.plain(kSurfaceMagnets[2][3], kSurfaceMagnets[1][2]);
  for (const double deg : {0.0, 90.0}) s.plain(polar(8.043, deg), polar(10.0, deg));
  s.arc(10.0, 0.0, 10.0, 7.95);
  s.arc(10.0, 82.05, 10.0, 90.0);

  s.dims();
  s.plain({9.904, 1.382}, {10.852, 1.701}, kBlue);
  s.plain({8.733, 4.871}, {9.681, 5.189}, kBlue);
  s.arc(10.0, 0.0, 10.0, 90.0, kBlue);
  s.arrow(polar(3.2, 75.0), 75.0, 0.5);
  s.label({0.328, 2.791}, text17("Dis"));
  s.arrow(kSurfaceMagnets[2][2], 82.05, 0.75);
  s.label({1.782, 9.504}, text17("Drr"));
  s.arrow(kSurfaceMagnets[1][3], 34.40, 0.75);
  s.label({7.601, 5.549}, text17("Drr"));
  s.arrow(polar(4.8, 30.0), 30.0, 0.5);
  s.label({3.557, 2.3}, text17("Dir"));
  s.arrow({3.127, 9.319}, 71.45, 0.5);
  s.arrow({2.491, 7.423}, 251.45, 0.5);
  s.label({2.809, 8.371}, text17("hmr"));
  s.arrow({9.365, 5.083}, 108.55, 0.5);
  s.arrow({10.536, 1.595}, 288.55, 0.5);
  s.label({9.951, 3.339}, text17("bmr"));
  s.label({5.3, -0.3}, text17("Magnets_New rotor"));
  s.finish();
}

}  // namespace quelm::model::previews
