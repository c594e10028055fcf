// The preview sketches of the magnet templates: rotor sectors with their magnets, the notes
// on how the templates are used.
#include <array>
#include <cmath>
#include <string_view>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/draw/sketch_lines.h"
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

// The point mirrored about the ray at `deg` degrees through the origin.
Pt mirror_about(Pt p, double deg) { return polar(radius_of(p), 2.0 * deg - angle_of(p)); }

// A point given along (u) and across (v) the ray at `deg` degrees.
Pt along(double deg, double u, double v) { return polar(u, deg) + polar(v, deg + 90.0); }

// Arrow pair on the two arcs r_in and r_out at `deg` degrees, pointing at them from outside.
void band_arrows(const Sketch& s, double r_in, double r_out, double deg) {
  s.arrow(polar(r_in, deg), deg);
  s.arrow(polar(r_out, deg), deg + 180.0);
}

// A radius line from the origin at `deg` to the arc r, its head on the arc pointing back.
void shaft_radius(const Sketch& s, double r, double deg, std::string_view text) {
  s.line({0.0, 0.0}, polar(r, deg), kBlue);
  s.arrow(polar(r, deg), deg);
  s.label(polar(0.55 * r, deg + 8.0), text);
}

// The flux-barrier hole between the shaft and the magnet, symmetric about 30 degrees: arcs
// r_in and r_out, a bottom side at y = 15 from r_in to r_corner and a side from there out.
void barrier_hole(const Sketch& s, double r_in, double r_corner, double r_out, double out_deg) {
  const Pt a{std::sqrt(r_in * r_in - 225.0), 15.0}, b{std::sqrt(r_corner * r_corner - 225.0), 15.0};
  const Pt c = polar(r_out, out_deg);
  s.arc(r_in, angle_of(a), r_in, 60.0 - angle_of(a));
  s.arc(r_out, out_deg, r_out, 60.0 - out_deg);
  s.line(a, b);
  s.line(b, c);
  s.line(mirror_about(a, 30.0), mirror_about(b, 30.0));
  s.line(mirror_about(b, 30.0), mirror_about(c, 30.0));
}

}  // namespace

void draw_magnet_in_iron() {
  Sketch s(-7.854, -1.0, 0.0, 100.5, 1.26f, 5.0);
  s.line(polar(20.0, 60.0), polar(74.36, 60.0));
  s.line(polar(74.36, 60.0), polar(96.0, 60.0));
  s.arc(20.0, 0.0, 20.0, 60.0, kBlack, 10);
  s.line({20.0, 0.0}, {74.36, 0.0});
  s.line({74.36, 0.0}, {96.0, 0.0});
  barrier_hole(s, 35.0, 50.0, 51.81, 21.68);
  // The magnet pocket across the 30-degree axis, its ends reaching r 91, and the magnet in it.
  const double outer = 81.1, inner = 63.1, half_pocket = 41.26;
  // The outer side in three pieces meeting at the magnet's ends.
  s.line(along(30.0, outer, -half_pocket), along(30.0, outer, -33.0));
  s.line(along(30.0, outer, -33.0), along(30.0, outer, 33.0));
  s.line(along(30.0, outer, 33.0), along(30.0, outer, half_pocket));
  s.line(along(30.0, inner, -33.0), along(30.0, inner, 33.0));
  s.line(along(30.0, inner, -33.0), along(30.0, outer, -half_pocket));
  s.line(along(30.0, inner, 33.0), along(30.0, outer, half_pocket));
  s.line(along(30.0, inner + 3.0, -33.0), along(30.0, inner + 3.0, 33.0));
  s.line(along(30.0, inner + 3.0, 33.0), along(30.0, outer, 33.0));
  s.line(along(30.0, inner + 3.0, -33.0), along(30.0, outer, -33.0));
  // The pole contour: 98 + 2 cos(6 d), d the angle from the pole centre, in 1-degree lines;
  // one half computed, drawn turned to the pole centre and mirrored about it.
  std::array<double, 31> radius{};
  for (std::size_t k = 0; k < radius.size(); ++k)
    radius[k] = 98.0 + 2.0 * std::cos(6.0 * static_cast<double>(k) * 3.14159265358979 / 180.0);
  for (std::size_t k = 0; k + 1 < radius.size(); ++k) {
    const double d = static_cast<double>(k);
    s.line(polar(radius[k], 30.0 + d), polar(radius[k + 1], 31.0 + d));
  }
  for (std::size_t k = 0; k + 1 < radius.size(); ++k) {
    const double d = static_cast<double>(k);
    s.line(polar(radius[k], 30.0 - d), polar(radius[k + 1], 29.0 - d));
  }

  s.thin();
  s.line({96.0, 0.0}, {105.0, 0.0});
  s.line(polar(105.0, 60.0), polar(96.0, 60.0));
  s.arc(105.0, 0.0, 105.0, 60.0, kBlack, 30);
  s.arc(102.5, 0.0, 102.5, 60.0, kBlack, 30);

  s.dims();
  const double quarter = 33.0 - 16.5;
  s.arrow(along(30.0, outer, quarter), 30.0);
  s.arrow(along(30.0, inner + 3.0, quarter), 210.0);
  s.label(along(30.0, 0.5 * (outer + inner + 3.0), quarter - 4.0), "HM");
  s.line(along(30.0, outer, -33.0), along(30.0, 110.0, -33.0), kBlue);
  s.line(along(30.0, outer, 33.0), along(30.0, 110.0, 33.0), kBlue);
  s.dim(along(30.0, 108.0, -33.0), along(30.0, 108.0, 33.0));
  s.label(along(30.0, 111.0, 0.0), "BM");
  const Pt hole_top = mirror_about(polar(51.81, 21.68), 30.0);
  s.dim(polar(20.0, 52.0), polar(35.0, 52.0));
  s.label(polar(27.5, 55.0), "BH");
  s.dim(hole_top, polar(15.0, 30.0, hole_top));
  s.label(polar(7.5, 30.0, hole_top) + Pt{-3.0, 2.0}, "BH");
  s.arrow(along(30.0, inner, -20.0), 210.0);
  s.arrow(along(30.0, inner + 3.0, -20.0), 30.0);
  s.label(along(30.0, inner - 5.0, -20.0), "DE_FEM");
  const Pt bw_from = mirror_about(Pt{std::sqrt(50.0 * 50.0 - 225.0), 15.0}, 30.0);
  s.dim(bw_from, bw_from + polar(15.0, 150.0));
  s.label(bw_from + polar(7.5, 150.0) + Pt{0.0, 2.5}, "BW");
  const Pt pocket_end = along(30.0, outer, -half_pocket);
  // Below the x axis as far as the window reaches (its bottom lies at -7 mm).
  s.line(pocket_end, {pocket_end.x, -6.5}, kBlue);
  s.line({96.0, 0.0}, {96.0, -6.5}, kBlue);
  s.dim({pocket_end.x, -5.5}, {96.0, -5.5});
  s.label({0.5 * (pocket_end.x + 96.0), -4.0}, "HS");
  s.label({39.88, 8.07}, "BW>0,BH>0");
  s.arrow({39.88, 17.0}, 90.0, 7.2);
  const Pt bs_tip = along(30.0, outer - 3.0, half_pocket - 4.0);
  s.line(bs_tip + Pt{-14.0, 0.0}, bs_tip + Pt{-5.0, 0.0}, kBlue);
  s.arrow(bs_tip, 0.0);
  s.label(bs_tip + Pt{-19.0, 0.0}, "BS>0");
  s.label({70.5, 92.28}, "RA-2*HA (1/cos2x)");
  s.arrow(polar(96.3, 58.0), 225.0);
  s.arc(100.0, 30.0, 100.0, 60.0, kBlue, 30);
  s.arc(100.0, 60.0, 100.0, 64.2, kBlue, 30);
  s.arc(105.0, 60.0, 105.0, 64.2, kBlue, 30);
  band_arrows(s, 100.0, 105.0, 63.0);
  s.label(polar(91.0, 63.0), "RA");
  shaft_radius(s, 20.0, 30.0, "RI");
  s.title({52.5, 104.93}, "Magnet in Iron");
  s.finish();
}

void draw_magnet_sector() {
  Sketch s(-13.09, 4.0, 0.0, 120.0, 1.26f, 4.0);
  s.line(polar(85.0, 60.0), polar(20.0, 60.0));
  s.arc(20.0, 0.0, 20.0, 60.0, kBlack, 10);
  s.line({20.0, 0.0}, {85.0, 0.0});
  barrier_hole(s, 35.0, 50.0, 70.0, 23.85);
  s.arc(100.0, 9.45, 100.0, 50.55);
  s.line(polar(100.0, 9.45), polar(85.0, 6.0));
  s.line(polar(100.0, 50.55), polar(85.0, 54.0));
  s.arc(85.0, 0.0, 85.0, 6.0);
  s.arc(85.0, 6.0, 85.0, 54.0);
  s.arc(85.0, 54.0, 85.0, 60.0);

  s.thin();
  s.arc(100.0, 0.0, 100.0, 9.45);
  s.arc(100.0, 50.55, 100.0, 60.0);
  s.line(polar(85.0, 60.0), polar(100.0, 60.0));
  s.line({100.0, 0.0}, {85.0, 0.0});
  s.arc(106.0, 0.0, 106.0, 60.0, kBlack, 30);
  s.arc(103.0, 0.0, 103.0, 60.0, kBlack, 30);
  s.line({100.0, 0.0}, {106.0, 0.0});
  s.line(polar(106.0, 60.0), polar(100.0, 60.0));

  s.dims();
  s.arc(100.0, 60.0, 100.0, 64.2, kBlue, 30);
  s.arc(106.0, 60.0, 106.0, 64.2, kBlue, 30);
  band_arrows(s, 100.0, 106.0, 63.0);
  // Beside the band, below its end: the note lines above the sketch keep their room.
  s.label(polar(112.0, 57.0), "2/3 AIRGAP");
  s.label(polar(93.2, 63.0), "RA");
  s.arrow(polar(85.0, 30.0), 210.0);
  s.arrow(polar(100.0, 30.0), 30.0);
  s.label(polar(92.5, 30.0), "HM");
  const Pt c1 = polar(100.0, 9.45), c2 = polar(100.0, 50.55);
  s.line(c1, c1 + polar(18.5, 30.0), kBlue);
  s.line(c2, c2 + polar(18.5, 30.0), kBlue);
  s.dim(c1 + polar(16.0, 30.0), c2 + polar(16.0, 30.0));
  s.label(0.5 * (c1 + c2) + polar(19.5, 30.0), "BM");
  shaft_radius(s, 20.0, 30.0, "RI");
  s.arc(70.0, 60.0 - 23.85, 70.0, 60.0, kBlue);
  s.arc(35.0, 60.0 - 25.38, 35.0, 60.0, kBlue);
  s.dim(polar(70.0, 62.0), polar(85.0, 62.0));
  s.label(polar(77.5, 65.0), "BH");
  s.dim(polar(20.0, 62.0), polar(35.0, 62.0));
  s.label(polar(27.5, 66.0), "BH");
  const Pt corner = mirror_about(Pt{std::sqrt(50.0 * 50.0 - 225.0), 15.0}, 30.0);
  s.dim(corner, corner + polar(15.0, 150.0));
  s.label(corner + polar(7.5, 150.0) + Pt{0.0, 2.5}, "BW");
  s.label({47.82, 10.83}, "BW>0,BH>0");
  s.arrow({47.82, 19.5}, 90.0, 7.2);
  s.note({50.0, 114.4}, "Generate as Stator magnet: RI > RA", kBlue, 1.26f);
  s.note({50.0, 111.2}, "Generate as  Rotor magnet: RI < RA", kBlue, 1.26f);
  s.note({50.0, 107.6}, "Magnet shown: Arc parallel: Input 2", kBlue, 1.26f);
  s.note({64.92, 104.0}, "Magnet types: Arc:1, Rectangle:3, Rectangle with curve: 4", kBlue,
         1.26f);
  s.title({50.0, 118.0}, "Magnet Sector");
  s.finish();
}

void draw_magnet_iron_3() {
  Sketch s(-7.5, -2.1, 0.0, 33.0, 1.26f, 1.5);
  // The lower magnet in its own frame: along its long side from the apex, across it inwards.
  const Pt apex{15.16, 15.16};
  const Pt dir = polar(1.0, angle_of(Pt{20.94 - 15.16, 2.83 - 15.16}));
  // Across the magnet, the side facing away from the air gap.
  const Pt normal{-dir.y, dir.x};
  const Pt inward = (normal.x * apex.x + normal.y * apex.y) > 0 ? -1.0 * normal : normal;
  const double length = std::hypot(20.94 - 15.16, 2.83 - 15.16);
  const auto m1 = [&](double u, double v) { return apex + u * dir + v * inward; };
  const auto mm = [&](Pt p) { return mirror_about(p, 45.0); };
  // Magnets 4 mm thick, the pocket's inner boundary 1 mm further in.
  for (const bool upper : {false, true}) {
    const auto f = [&](Pt p) { return upper ? mm(p) : p; };
    s.line(f(m1(0.0, 0.0)), f(m1(length, 0.0)));
    s.line(f(m1(0.0, 4.0)), f(m1(length, 4.0)));
    s.line(f(m1(length, 0.0)), f(m1(length, 4.0)));
    s.line(f(m1(0.0, 0.0)), f(m1(0.0, 4.0)));
    // The pocket's inner boundary, in two pieces meeting beside the magnet's far end.
    s.line(f(m1(0.0, 5.0)), f(m1(length, 5.0)));
    s.line(f(m1(length, 5.0)), f(m1(length + 2.0, 5.0)));
    const Pt end{f(m1(length + 2.0, 5.0))};
    const Pt bent = upper ? Pt{1.5, end.y} : Pt{end.x, 1.5};
    s.line(end, bent);
    const Pt side = upper ? Pt{1.5, 26.0 - 0.75} : Pt{26.0 - 0.75, 1.5};
    s.line(bent, side);
    s.line(side, f(m1(length, 0.0)));
  }
  s.line(m1(0.0, 4.0), mm(m1(0.0, 4.0)));
  // The pocket boundary across the apex, with its corner on the pole axis.
  const Pt apex_in = 0.5 * (m1(0.0, 5.0) + mm(m1(0.0, 5.0)));
  s.line(m1(0.0, 5.0), apex_in);
  s.line(apex_in, mm(m1(0.0, 5.0)));
  s.arc(6.0, 0.0, 6.0, 90.0, kBlack, 10);
  s.line({0.0, 6.0}, {0.0, 26.0});
  s.line({6.0, 0.0}, {26.0, 0.0});
  s.line({26.0, 0.0}, {26.0, 3.7});
  s.line({0.0, 26.0}, {3.7, 26.0});
  // The pole contour 31.5 - 1.5 / cos(2 d) in 56 steps of 0.658 degrees each side.
  const auto contour = [](double d) {
    return 31.5 - 1.5 / std::cos(2.0 * d * 3.14159265358979 / 180.0);
  };
  for (int k = 0; k < 56; ++k) {
    const double d0 = 0.658 * k, d1 = 0.658 * (k + 1);
    s.arc(contour(d0), 45.0 + d0, contour(d1), 45.0 + d1, kBlack, 30);
    s.arc(contour(d1), 45.0 - d1, contour(d0), 45.0 - d0, kBlack, 30);
  }

  s.thin();
  s.line({26.0, 0.0}, {31.0, 0.0});
  s.line({0.0, 31.0}, {0.0, 26.0});
  s.arc(31.0, 0.0, 31.0, 90.0, kBlack, 30);
  s.arc(30.5, 0.0, 30.5, 90.0, kBlack, 30);

  s.dims();
  s.line({25.25, 1.5}, {26.0, 1.5}, kBlue);
  s.label({10.0, -2.0}, "Number of Magnets = 2");
  s.line({0.0, 26.0}, {0.0, 32.8}, kBlue);
  s.line({1.5, 26.0}, {1.5, 32.8}, kBlue);
  s.dim({0.0, 32.2}, {1.5, 32.2});
  s.label({0.75, 33.4}, "1/2 BFE");
  s.line({25.25, 1.5}, {25.25, -3.0}, kBlue);
  s.line({26.0, 0.0}, {26.0, -3.0}, kBlue);
  s.line({25.25, -2.55}, {26.0, -2.55}, kBlue);
  s.arrow({25.25, -2.55}, 0.0);
  s.line({25.25, -2.55}, {23.75, -1.8}, kBlue);
  s.label({23.75, -1.5}, "HS");
  s.arc(30.0, 0.0, 30.0, 45.0, kBlue, 30);
  s.line({30.0, 0.0}, {30.0, -3.0}, kBlue);
  s.dim({26.0, -2.55}, {30.0, -2.55});
  s.label({28.0, -1.5}, "HA");
  const Pt bs = mm(m1(length + 1.0, 2.0));
  s.line(bs + Pt{-5.0, 0.0}, bs + Pt{-1.5, 0.0}, kBlue);
  s.arrow(bs, 0.0);
  s.label({-2.5, bs.y}, "BS>0");
  shaft_radius(s, 6.0, 45.0, "RI");
  s.arc(30.0, 45.0, 30.0, 90.0, kBlue, 30);
  s.line({0.0, 30.0}, {-2.5, 30.0}, kBlue);
  s.line({0.0, 31.0}, {-2.5, 31.0}, kBlue);
  s.arrow({-1.5, 30.0}, 90.0);
  s.arrow({-1.5, 31.0}, 270.0);
  s.label({-4.5, 32.0}, "2/3 AIRGAP");
  s.label({-1.5, 27.6}, "RA");
  const Pt bl = mm(m1(length + 2.0, 5.0)), bl2 = mm(m1(length, 4.0));
  s.dim(bl + polar(3.0, 45.0), bl2 + polar(3.0, 45.0));
  s.label(0.5 * (bl + bl2) + polar(5.0, 45.0), "BL");
  const Pt br = m1(length + 1.0, 5.0), br2 = m1(length, 4.0);
  s.dim(br + polar(3.0, 45.0), br2 + polar(3.0, 45.0));
  s.label(0.5 * (br + br2) + polar(5.0, 45.0), "BR");
  s.arrow(mm(m1(0.5 * length, 4.0)), angle_of(mm(inward)) + 180.0);
  s.arrow(mm(m1(0.5 * length, 5.0)), angle_of(mm(inward)));
  s.label(mm(m1(0.5 * length, 7.0)), "DE_FEM");
  s.arrow(m1(0.6 * length, 0.0), angle_of(-1.0 * inward));
  s.arrow(m1(0.6 * length, 4.0), angle_of(inward));
  s.label(m1(0.6 * length, 2.0), "HM");
  s.title({16.5, 33.25}, "Magnet in Iron 3");
  s.finish();
}

void draw_magnet_iron_5() {
  // The words this preview sets for the template (the band words of `airgap_mesh`:
  // `defined` is the band-built flag `airgap_band_flags[0]`, `ang_step` the node step
  // `airgap_angle_step`, `height` the band height `airgap_height_ref`; `tpl_counts` the rotor
  // total and generated poles). The machine's pole pairs and poles simulated stay: the
  // template frame sets its own when the template runs.
  TplGeomState& tpl = ndchn_state().tpl;
  if (get_numel() <= 2) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_angle_step = 0.0f;
    tpl.airgap_height_ref = 0.006f;
  } else if (tpl.airgap_height_ref == 0.0f) {
    tpl.airgap_height_ref = 0.006f;
  }
  tpl.tpl_counts[2] = 20;
  tpl.tpl_counts[3] = 1;

  Sketch s(475.528, -23.2, 0.0, 303.387, 1.26f, 10.44);
  const Pt up0 = polar(551.19, 21.37), up3 = polar(662.36, 20.42);
  const auto up_at = [&](double r) {
    const double t = (r - 551.19) / (662.36 - 551.19);
    return up0 + t * (up3 - up0);
  };
  // The outline through draw_line_col: the sector's straight edges never reach the capture.
  if (s.on()) grf::g_color(kBlack);
  // The plain line sets its colour when it differs from the one it set last: forget that
  // before each piece, so that every piece is a drawing call of its own on the device.
  const auto col = [&](Pt a, Pt b) {
    grf::view().last_line_colour = -1;
    if (s.on()) draw_line_col(static_cast<float>(a.x * 1e-3), static_cast<float>(a.y * 1e-3),
                              static_cast<float>(b.x * 1e-3), static_cast<float>(b.y * 1e-3),
                              kBlack);
  };
  col({550.0, 0.0}, {623.9, 0.0});
  col({623.9, 0.0}, {649.2, 0.0});
  col({649.2, 0.0}, {662.97, 0.0});
  col(up0, up_at(623.9));
  col(up_at(623.9), up_at(648.8));
  col(up_at(648.8), up3);
  s.arc(550.0, 0.0, 551.19, 21.37);
  s.arc(665.0, 1.61, 665.0, 18.77);
  // The pole's sides: from the surface arc's ends back to the sector edges at r 623.9.
  const Pt pl = polar(665.0, 1.61), pu = polar(665.0, 18.77);
  col(pl, pl + Pt{-6.0, -12.0});
  col(pl + Pt{-6.0, -12.0}, {632.0, 3.0});
  col({632.0, 3.0}, {623.9, 0.0});
  col(pu, pu + Pt{-4.0, -8.0});
  col(pu + Pt{-4.0, -8.0}, up_at(630.0));
  col(up_at(630.0), up_at(623.9));
  // The magnet across the pole axis at 10.5 degrees: three blocks, the slot line 6 mm in.
  const double axis = 10.5, u_out = 642.0, thick = 37.4, half = 156.5 / 2.0;
  const double u_in = u_out - thick, u_slot = u_in - 6.0;
  const std::array<double, 4> v{-half, -half / 3.0, half / 3.0, half};
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    col(along(axis, u_out, v[i]), along(axis, u_out, v[i + 1]));
    col(along(axis, u_in, v[i]), along(axis, u_in, v[i + 1]));
    col(along(axis, u_slot, v[i]), along(axis, u_slot, v[i + 1]));
  }
  for (const double vv : v) col(along(axis, u_out, vv), along(axis, u_in, vv));
  // The air pockets at the magnet's ends, 25.4 wide and about 16 deep, corners rounded.
  for (const double sgn : {-1.0, 1.0}) {
    const double v0 = sgn * half, v1 = sgn * (half + 16.0);
    const Pt a = along(axis, u_out, v0), b = along(axis, u_out - 25.4, v0);
    // A far corner rounded by three short lines: a quarter circle of radius 3 in three
    // chords, from the side to the far side.
    const auto corner = [&](double u_corner, double du) {
      // du +1: the corner at the pocket's inner side; -1 at its outer side.
      const double uc = u_corner + du * 3.0, vc = v1 - sgn * 3.0;
      Pt prev = along(axis, u_corner, vc);
      for (int k = 1; k <= 3; ++k) {
        const double t = k * 30.0 * 3.14159265358979 / 180.0;
        const Pt next = along(axis, uc - du * 3.0 * std::cos(t), vc + sgn * 3.0 * std::sin(t));
        col(prev, next);
        prev = next;
      }
    };
    col(b, along(axis, u_out - 25.4, v1 - sgn * 3.0));
    corner(u_out - 25.4, 1.0);
    // The far side in two pieces, meeting at its middle.
    const Pt far_mid = along(axis, u_out - 12.7, v1);
    col(along(axis, u_out - 22.4, v1), far_mid);
    col(far_mid, along(axis, u_out - 3.0, v1));
    corner(u_out, -1.0);
    col(along(axis, u_out, v1 - sgn * 3.0), a);
    col(along(axis, u_slot, v0), along(axis, u_out - 25.4, v0));
  }

  s.thin();
  s.arc(676.0, 0.0, 675.20, 21.37 - 0.95);
  s.arc(669.49, 0.0, 668.78, 21.37 - 0.95);
  s.line({662.97, 0.0}, {676.0, 0.0});
  s.line(up3, polar(675.20, 20.42));

  s.dims();
  s.arrow(polar(550.5, 10.7), 10.7);
  s.label(polar(520.0, 10.7), "RI");
  const Pt bm0 = along(axis, u_slot, -half), bm1 = along(axis, u_slot, half);
  s.line(bm0, along(axis, u_slot - 30.0, -half), kBlue);
  s.line(bm1, along(axis, u_slot - 30.0, half), kBlue);
  s.arrow(along(axis, u_slot - 25.0, -half), axis - 90.0, 15.66);
  s.arrow(along(axis, u_slot - 25.0, half), axis + 90.0, 15.66);
  s.label(along(axis, u_slot - 36.0, 0.0), "BM");
  const Pt bfe = along(axis, u_out - 12.0, half + 16.0);
  s.line(bfe, bfe + polar(20.0, 7.8 + 90.0), kBlue);
  s.arrow(bfe, 7.8 + 90.0 + 180.0);
  s.arrow(bfe + polar(5.2, 7.8 + 90.0), 7.8 + 90.0);
  s.label(bfe + polar(26.0, 7.8 + 90.0), "BFE");
  const Pt bair = along(axis, u_out - 12.0, -half);
  s.line(bair, bair + polar(30.0, 187.8), kBlue);
  s.arrow(bair + polar(16.0, -90.0 + axis), -90.0 + axis);
  s.arrow(bair, 90.0 + axis);
  s.label(bair + polar(22.0, 187.8), "B_air");
  s.arrow(along(axis, u_slot, 10.0), axis + 180.0);
  s.arrow(along(axis, u_in, 10.0), axis);
  s.label(along(axis, u_in + 10.0, 10.0), "DE_M");
  s.arrow(along(axis, u_in, -40.0), axis + 180.0);
  s.arrow(along(axis, u_out, -40.0), axis);
  s.label(along(axis, 0.5 * (u_in + u_out), -45.0), "HM");
  const Pt h0 = along(axis, u_out, -half - 16.0), h1 = along(axis, u_out - 25.4, -half - 16.0);
  s.line(h0, {h0.x, -15.0}, kBlue);
  s.line(h1, {h1.x, -15.0}, kBlue);
  s.arrow({h1.x, -12.0}, 0.0);
  s.arrow({h0.x, -12.0}, 180.0);
  s.label({0.5 * (h0.x + h1.x), -19.0}, "H_air");
  s.arrow(along(axis, u_out, 50.0), axis + 180.0);
  s.arrow(along(axis, 664.6, 50.0), axis);
  s.label(along(axis, 655.0, 62.0), "DM");
  band_arrows(s, 663.0, 676.0, 13.6);
  s.label(polar(695.0, 13.6), "2/3 AIRGAP");
  s.arrow(polar(665.0, 15.3), 15.3);
  s.label(polar(650.0, 15.8), "RA");
  s.arrow(polar(665.0, 5.1), 5.1 + 180.0);
  s.label(polar(684.0, 5.1), "HA");
  const Pt r1 = along(axis, u_out - 1.0, half + 15.0);
  s.arrow(r1, 67.2);
  s.label(r1 + polar(14.0, 247.2), "R1");
  s.title({676.89, 290.06}, "Magnet in Iron 5");
  s.finish();
}

void draw_magnet_vac() {
  Sketch s(-70.0, 14.0, 0.0, 130.0, 1.26f, 6.0);
  const Pt c1{0.0, 58.0}, c2{0.0, 27.0};
  const Pt top{0.0, 100.0}, up_corner{-35.0, 81.22}, low_corner{-35.0, 65.0},
      bottom_end{-29.33, 65.0}, low_top{0.0, 75.0};
  const Pt hole_a = polar(56.31, 180.0 - angle_of(Pt{3.75, std::sqrt(56.31 * 56.31 - 14.06)})),
           hole_b{-18.10, 46.35}, hole_c{-10.60, 33.36};
  const auto half = [&](bool right) {
    const auto f = [&](Pt p) { return right ? mirror(p) : p; };
    const auto arc = [&](double r1, double a1, double r2, double a2) {
      if (right) {
        s.arc(r2, 180.0 - a2, r1, 180.0 - a1, kBlack, 30);
      } else {
        s.arc(r1, a1, r2, a2, kBlack, 30);
      }
    };
    const auto arc_c = [&](Pt c, double r, Pt a, Pt b) {
      if (right) {
        s.arc_about(f(c), r, f(b), f(a));
      } else {
        s.arc_about(c, r, a, b);
      }
    };
    arc(71.31, 90.0, 71.31, 114.28);
    arc(71.31, 114.28, 71.31, 120.0);
    arc_c(c1, 42.0, top, up_corner);
    s.line(f(up_corner), f(low_corner));
    s.line(f(low_corner), f(bottom_end));
    arc_c(c2, 48.0, low_top, bottom_end);
    arc(56.31, 90.0, 56.31, angle_of(hole_a));
    s.line(f(hole_a), f(hole_b));
    s.line(f(hole_b), f(hole_c));
    arc(35.0, 90.0, 35.0, angle_of(hole_c));
    s.line(f(polar(71.31, 120.0)), f(polar(20.0, 120.0)));
    arc(20.0, 90.0, 20.0, 120.0);
  };
  half(false);
  if (s.on()) grf::g_flush();
  half(true);
  if (s.on()) grf::g_flush();

  s.thin();
  s.arc(102.25, 60.0, 102.25, 120.0, kBlack, 30);
  s.arc(104.5, 60.0, 104.5, 120.0, kBlack, 30);
  s.arc(100.0, 60.0, 100.0, 120.0, kBlack, 30);
  for (const double a : {60.0, 120.0}) {
    s.line(polar(71.31, a), polar(100.0, a));
    s.line(polar(100.0, a), polar(104.5, a));
  }
  s.cross(c1);
  s.cross(c2);
  if (s.on()) grf::g_flush();

  s.dims();
  const auto dir_line = [&](Pt from, double deg, double length) {
    if (s.on())
      draw_ray(static_cast<float>(from.x * 1e-3), static_cast<float>(from.y * 1e-3),
               static_cast<float>(deg * 3.14159265358979 / 180.0),
               static_cast<float>(length * 1e-3), kBlue);
  };
  dir_line(up_corner, 90.0, 30.0);
  dir_line(mirror(up_corner), 90.0, 30.0);
  dir_line(mirror(low_corner), 0.0, 33.0);
  dir_line(top, 0.0, 68.0);
  dir_line(low_top, 0.0, 57.0);
  if (s.on()) grf::g_flush();
  s.dim({-35.0, 108.02}, {35.0, 108.02});
  s.label({0.0, 110.0}, "BM");
  s.dim({54.4, 75.0}, {54.4, 100.0});
  s.label({58.0, 87.5}, "HM5");
  s.dim({65.34, 65.0}, {65.34, 100.0});
  s.label({69.5, 82.5}, "HM");
  s.arc(35.0, 60.0, 35.0, 90.0 - 24.0, kBlue, 30);
  s.arc(56.31, 60.0, 56.31, 90.0 - 3.8, kBlue, 30);
  s.dim(polar(20.0, 58.0), polar(35.0, 58.0));
  s.label(polar(27.5, 55.0), "BH");
  s.dim(polar(56.31, 58.0), polar(71.31, 58.0));
  s.label(polar(63.8, 55.0), "BH");
  const Pt sb = mirror(hole_b), sc = mirror(hole_c);
  const Pt off = polar(6.0, angle_of(sb - sc) - 90.0);
  s.line(sb, sb + off + off, kBlue);
  s.line(sc, sc + off + off, kBlue);
  s.dim(sb + off, sc + off);
  s.label(0.5 * (sb + sc) + 3.0 * off, "BH");
  s.line({0.0, 20.0}, {0.0, 0.0}, kBlue);
  s.arrow({0.0, 20.0}, 90.0, 4.5);
  s.label({3.0, 10.0}, "RI");
  s.dim(hole_b, hole_b + polar(7.5, 210.0));
  s.label(hole_b + polar(4.0, 210.0) + Pt{0.0, 2.5}, "BW");
  s.dim(mirror(hole_a), mirror(hole_a) + Pt{-7.5, 0.0});
  s.label(mirror(hole_a) + Pt{-3.75, -2.5}, "BW");
  s.arc(100.0, 120.0, 100.0, 126.3, kBlue, 30);
  s.arrow(polar(100.0, 124.5), 124.5);
  s.label(polar(94.0, 124.5), "RA");
  s.arc(104.5, 120.0, 104.5, 126.3, kBlue, 30);
  s.arrow(polar(104.5, 124.5), 124.5 + 180.0);
  s.label(polar(112.0, 124.5), "2/3 AIRGAP");
  s.arrow_len(c1, 42.0, 110.0);
  s.label(c1 + polar(20.0, 110.0) + Pt{-3.0, 0.0}, "Ra1");
  s.arrow_len(c2, 48.0, 110.0);
  s.label(c2 + polar(28.0, 110.0) + Pt{-3.0, 0.0}, "Ra2");
  s.note({8.0, 133.2}, "Generate as Stator magnet: RI > RA", kBlue, 1.26f);
  s.note({8.0, 129.2}, "Generate as  Rotor magnet: RI < RA", kBlue, 1.26f);
  s.note({19.2, 125.2}, "Magnet shown: Arc parallel: Ra1, Ra2, HM5, HM > 0", kBlue, 1.26f);
  s.note({7.6, 121.2}, "Ra2 = 0: Ra2 = RA - HM5, no gap", kBlue, 1.26f);
  s.title({8.0, 137.6}, "Magnet VAC");
  s.finish();
}

}  // namespace quelm::model::previews
