#include "model/templates/magnets/magnet_iron2_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_iron2_detail {

TplPoint mi2_add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint mi2_sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint mi2_scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double mi2_norm(TplPoint a) { return std::hypot(a.x, a.y); }
TplPoint mi2_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
TplPoint mi2_mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = mi2_add(s, p);
  return mi2_scale(s, 1.0 / static_cast<double>(pts.size()));
}
// The mirror image of p about the line through the origin in the direction u (unit).
TplPoint mi2_mirror(TplPoint p, TplPoint u) {
  const double d = p.x * u.x + p.y * u.y;
  return {2.0 * d * u.x - p.x, 2.0 * d * u.y - p.y};
}

// The lines of the pocket along its bottom, the magnet's inner face and its outer face.
constexpr std::pair<std::size_t, std::size_t> kMi2PocketLines[] = {
    {32, 33}, {3, 31},  {10, 34}, {63, 33}, {61, 31}, {64, 34}, {4, 41},  {42, 43},
    {11, 44}, {51, 41}, {53, 43}, {54, 44}, {64, 54}, {61, 51}, {63, 53}};

// The area of the quadrilateral a-b-c-d (any orientation).
double mi2_quad_area(TplPoint a, TplPoint b, TplPoint c, TplPoint d) {
  const TplPoint q[4] = {a, b, c, d};
  double s = 0.0;
  for (int i = 0; i < 4; ++i) s += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
  return 0.5 * std::abs(s);
}

// The chains of the pole in laying order. Chains that coincide with one laid before (the gap
// lines fall onto the pocket ends when a gap is 0, the strip lines onto each other when the
// gaps are equal) or that have no length are dropped, so that no chain is laid twice.
class Mi2Chains {
 public:
  Mi2Chains(std::vector<TplChain>& out, double tol) : out_(out), tol_(tol) {}

  void dist(TplPoint a, TplPoint b, double d) {
    TplChain c;
    c.kind = TplChainKind::line_dist;
    c.a = a;
    c.b = b;
    c.dist = d;
    add(c);
  }
  void line(TplPoint a, TplPoint b, int nodes) {
    add(tpl_chain(TplChainKind::line, a, b, std::max(2, nodes)));
  }
  void add(const TplChain& c) {
    if (c.kind == TplChainKind::line || c.kind == TplChainKind::line_dist) {
      if (mi2_norm(mi2_sub(c.a, c.b)) < tol_) return;
      for (const TplChain& o : out_) {
        if (o.kind != TplChainKind::line && o.kind != TplChainKind::line_dist) continue;
        const bool same = (near(o.a, c.a) && near(o.b, c.b)) || (near(o.a, c.b) && near(o.b, c.a));
        if (same) return;
      }
    }
    out_.push_back(c);
  }

 private:
  bool near(TplPoint a, TplPoint b) const { return mi2_norm(mi2_sub(a, b)) < tol_; }
  std::vector<TplChain>& out_;
  double tol_;
};

}  // namespace magnet_iron2_detail

MagnetIron2Layout magnet_iron2_layout(const MagnetIron2Input& in) {
  using namespace magnet_iron2_detail;
  MagnetIron2Layout L;
  const TplPar& par = in.par;
  L.ra = 0.001 * par[0];
  L.ri = 0.001 * par[1];
  L.hm = 0.001 * par[2];
  L.bm = 0.001 * par[3];
  L.de = par[4] < 0.01f ? 0.0 : 0.001 * par[4];
  L.air_triangle = par[5] != 0.0f;
  L.hs = 0.001 * std::abs(par[6]);
  const double br_gap = 0.001 * std::abs(par[7]), bl_gap = 0.001 * std::abs(par[8]);
  L.rs = 0.001 * par[10];
  const double ha = 0.001 * par[12];
  const double band_height = 0.001 * std::abs(par[14]);
  L.gap = in.band_done ? 0.0 : band_height;
  const double tol = 1e-5 * L.ra;
  L.gs = std::min(bl_gap, br_gap);
  L.gl = std::max(bl_gap, br_gap);
  L.bl_narrow = bl_gap <= br_gap;
  // Gaps closer than the point tolerance count as equal (no side strips).
  if (L.gl - L.gs < tol) L.gs = L.gl;
  if (L.gs < tol) L.gs = 0.0;
  L.strips = L.gl > L.gs;
  L.shaft = L.rs < 0.98 * L.ri && L.ra > L.ri && L.ri > 1e-6;
  L.band = in.nodes && L.gap > 1e-8;
  L.pitch = 2.0 * kPiDouble / in.poles;
  L.theta = L.pitch / 2.0;
  const double th = L.theta, c = std::cos(th), s = std::sin(th);
  const TplPoint u{c, s}, t{-s, c};

  L.contour = pick_pole_contour(ha, L.ra, th, band_height, L.ri > L.ra);
  const double a0 = L.contour.depth;
  L.nf = embedded_node_factor(par[13]);
  const double f = L.nf.f;
  L.h = L.ra * in.airgap_step;
  const double h = L.h;
  L.d_fine = 1.7 * h;
  L.d_coarse = 3.5 * h * f;
  const double dF = L.d_fine, dC = L.d_coarse;

  // Key points.
  auto& P = L.p;
  const double H = L.hm + L.de;
  double W = L.bm + br_gap + bl_gap;
  L.a5 = W / 2.0;
  P[1] = P[7] = {L.ri, 0.0};
  P[6] = mi2_polar(L.ri, L.pitch);
  P[9] = {L.contour.edge_radius, 0.0};
  const double rm = P[9].x - L.hs;
  const double al0 = rm - c * H;
  // The widest pocket of the pole: its inner corners on the two inter-pole axes.
  auto narrow_to_chord = [&] {
    L.narrowed = true;
    W = 2.0 * al0 * s;
    L.a5 = al0 * s;
    P[10] = {rm, H * s};
  };
  if (W > 2.0 * al0 * s) {
    narrow_to_chord();
  } else if (a0 < tol) {
    const double rho = L.ra - L.hs / c;
    const double phi = std::asin(std::clamp(L.a5 / rho, -1.0, 1.0));
    P[10] = mi2_polar(rho, th - phi);
    // A pocket whose inner corner would fall beyond the inter-pole axis is narrowed as well.
    if (P[10].y - H * s < 0.0) narrow_to_chord();
  } else {
    P[10] = {rm, (rm - L.a5 / s) * std::tan(th)};
  }
  const double rho10 = mi2_norm(P[10]);
  const double phi10 = std::asin(std::clamp(L.a5 / rho10, -1.0, 1.0));
  P[11] = mi2_polar(rho10, th + phi10);
  P[3] = mi2_sub(P[10], mi2_scale(u, H));
  P[4] = mi2_sub(P[11], mi2_scale(u, H));
  if (L.narrowed) {
    P[3].y = 0.0;
    P[4] = mi2_polar(P[3].x, L.pitch);
  }
  P[2] = P[8] = {P[3].x, 0.0};
  P[12] = mi2_scale(u, L.ra);
  P[17] = mi2_mean({P[10], P[11]});
  P[18] = mi2_mean({P[3], P[4]});
  P[28] = {P[10].x, P[3].y};
  P[29] = {P[10].x, 0.0};
  P[26] = mi2_mirror(P[28], u);
  P[27] = mi2_polar(P[10].x, L.pitch);
  if (!L.air_triangle) {
    P[28] = P[10];
    P[26] = P[11];
  }
  P[31] = mi2_add(P[3], mi2_scale(t, L.gs));
  P[32] = mi2_add(P[3], mi2_scale(u, L.de));
  P[33] = mi2_add(P[31], mi2_scale(u, L.de));
  P[34] = mi2_add(P[33], mi2_scale(u, L.hm));
  P[41] = mi2_sub(P[4], mi2_scale(t, L.gs));
  P[42] = mi2_add(P[4], mi2_scale(u, L.de));
  P[43] = mi2_add(P[41], mi2_scale(u, L.de));
  P[44] = mi2_add(P[43], mi2_scale(u, L.hm));
  P[51] = mi2_sub(P[4], mi2_scale(t, L.gl));
  P[53] = mi2_add(P[51], mi2_scale(u, L.de));
  P[54] = mi2_add(P[53], mi2_scale(u, L.hm));
  P[61] = mi2_add(P[3], mi2_scale(t, L.gl));
  P[63] = mi2_add(P[61], mi2_scale(u, L.de));
  P[64] = mi2_add(P[63], mi2_scale(u, L.hm));
  P[35] = mi2_polar(P[9].x, L.pitch);
  P[45] = mi2_add(P[18], mi2_scale(u, L.de));
  P[46] = mi2_scale(u, L.ri);
  P[49] = mi2_add(P[10], mi2_scale(u, L.hs / c));
  P[76] = mi2_polar(L.rs, L.pitch);
  P[77] = {L.rs, 0.0};
  // A thin yoke under the pocket ends: their corners on the inter-pole axes move out (a
  // narrowed pocket has its inner corners on these axes already).
  if (!L.narrowed && 3.0 * h > P[2].x - L.ri) {
    P[2].x = P[8].x = L.ri + 0.6 * (P[10].x - L.ri);
  }
  P[5] = mi2_polar(P[2].x, L.pitch);

  // Dimensions that leave no sound pole.
  if (L.hs < tol) {
    L.refusal = " Iron height HS too small ";
    return L;
  }
  if (2.0 * L.a5 - 2.0 * L.gl < tol) {
    L.refusal = " Magnet too narrow for its side gaps BR, BL ";
    return L;
  }
  if (mi2_norm(P[18]) - L.ri < tol || P[2].x - L.ri < tol) {
    L.refusal = " Magnet pocket reaches the radius RI ";
    return L;
  }

  // Node counts.
  const double l1 = mi2_norm(mi2_sub(P[2], P[1]));
  const int n1 = std::max(2, embedded_nint(l1 / (1.3 * dC)) + 1);
  const int n6 = embedded_nint(L.ri * L.pitch / (dC * f)) + 1;
  L.n_contour = embedded_nint(L.pitch * L.ra / h) + 1;
  L.n_shaft = std::max(2, embedded_nint(0.55 * (L.ri - L.rs) / (h * f)) + 1);

  TplSector& S = L.sector;
  S.mirror = false;
  const double rg = L.band ? L.ra + L.gap : P[9].x;
  S.window = {{0.0, 0.0}, {rg, 0.0}, mi2_polar(rg, th), mi2_polar(rg, L.pitch)};
  Mi2Chains ch(S.chains, tol);
  const bool nodes = in.nodes;
  // The pocket: its ends, the gap and strip lines across it and the magnet faces.
  if (nodes) {
    ch.dist(P[3], P[32], dF);
    ch.dist(P[4], P[42], dF);
    ch.dist(P[31], P[33], dF);
    ch.dist(P[61], P[63], dF);
    ch.dist(P[41], P[43], dF);
    ch.dist(P[51], P[53], dF);
  }
  ch.dist(P[32], P[10], dF);
  ch.dist(P[42], P[11], dF);
  if (nodes) {
    ch.dist(P[34], P[33], dF);
    ch.dist(P[64], P[63], dF);
    ch.dist(P[44], P[43], dF);
    ch.dist(P[54], P[53], dF);
  }
  for (const auto& [a, b] : kMi2PocketLines) ch.dist(P[a], P[b], dF);
  // The pocket ends: the air triangles or straight walls.
  if (L.air_triangle) {
    ch.dist(P[3], P[28], dF);
    ch.dist(P[4], P[26], dF);
    if (nodes) {
      ch.dist(P[2], P[29], dF);
      ch.dist(P[5], P[27], dF);
      ch.dist(P[28], P[29], dF);
      ch.dist(P[2], P[3], dF);
      ch.dist(P[26], P[27], dF);
      ch.dist(P[4], P[5], dF);
    }
    ch.dist(P[10], P[28], dF);
    ch.dist(P[11], P[26], dF);
  } else {
    ch.dist(P[27], P[11], dF);
    ch.dist(P[29], P[10], dF);
    ch.dist(P[2], P[29], dF);
    ch.dist(P[5], P[27], dF);
    ch.dist(P[4], P[5], dF);
    ch.dist(P[2], P[3], dF);
  }
  // The yoke arc and the yoke sides on the inter-pole axes.
  ch.add(tpl_chain(TplChainKind::arc_origin, P[7], P[6], std::max(n6, 10)));
  if (nodes) {
    ch.line(P[2], P[1], n1);
    ch.line(P[5], P[6], n1);
  }
  // The pole contour from the inter-pole axis at angle 0 to the one at the pitch.
  switch (L.contour.kind) {
    case PoleContourKind::round:
      ch.add(tpl_chain(TplChainKind::arc_origin, P[9], P[35], L.n_contour));
      break;
    case PoleContourKind::eccentric: {
      TplChain e = tpl_chain(TplChainKind::arc, P[9], P[35], L.n_contour);
      e.centre = mi2_scale(u, L.contour.centre_dist);
      e.radius = L.contour.arc_radius;
      ch.add(e);
      break;
    }
    case PoleContourKind::cosine: {
      TplChain cc;
      cc.kind = TplChainKind::points;
      const int nc = std::max(3, L.n_contour);
      for (int k = 0; k <= nc - 2; ++k) {
        const double psi = k * L.pitch / (nc - 1);
        cc.points.push_back(
            mi2_polar(cosine_contour_radius(L.ra, a0, L.pitch, th - psi), psi));
      }
      cc.points.push_back(P[35]);
      ch.add(cc);
      break;
    }
    case PoleContourKind::field_shaped: {
      FieldContourArgs fa;
      fa.ra = L.ra;
      fa.delta = L.contour.delta;
      fa.poles = in.poles_total;
      fa.cut_radius = mi2_norm(P[49]);
      fa.half_pitch = th;
      fa.max_points = L.n_contour - 1;
      fa.base_step = L.n_contour > 1 ? 1.2 * L.pitch / (L.n_contour - 1) : th;
      fa.stop_at_cut = true;
      const std::vector<ContourPoint> pts = field_shaped_points(fa);
      // The half towards the angle 0, then the other; each joined to its inter-pole point.
      for (const int sign : {-1, 1}) {
        const std::vector<TplPoint> local = contour_to_local(pts, th, sign);
        if (local.size() >= 2) {
          TplChain cc;
          cc.kind = TplChainKind::points;
          cc.points = local;
          ch.add(cc);
        }
        const TplPoint end = sign < 0 ? P[9] : P[35];
        const int nl = std::max(2, embedded_nint(mi2_norm(mi2_sub(local.back(), end)) / h) + 1);
        ch.add(tpl_chain(TplChainKind::arc_origin, sign < 0 ? end : local.back(),
                         sign < 0 ? local.back() : end, nl));
      }
      break;
    }
  }
  // The shaft ring, its area at once.
  if (L.shaft) {
    ch.add(tpl_chain(TplChainKind::line, P[6], P[76], L.n_shaft));
    ch.add(tpl_chain(TplChainKind::line, P[7], P[77], L.n_shaft));
    if (L.rs > 0.0) {
      const int ns = std::max(10, embedded_nint(L.rs * L.pitch / (dF * f)) + 1);
      ch.add(tpl_chain(TplChainKind::arc_origin, P[77], P[76], ns));
    }
    if (nodes) {
      S.areas.push_back(
          shaft_ring_area(mi2_polar(0.5 * (L.rs + L.ri), th), in.shaft_curve_key));
    }
  }
  // The inter-pole axes from the contour to the pocket ends, and the band.
  if (nodes) {
    ch.dist(P[9], P[29], h);
    ch.dist(P[27], P[35], h);
  }
  if (L.band) {
    EmbeddedBand b;
    b.ra = L.ra;
    b.height = L.gap;
    b.pitch = L.pitch;
    b.arc_nodes = L.n_contour;
    b.h = h;
    b.contour_start = P[9];
    b.contour_end = P[35];
    add_embedded_band(b, S.chains, S.areas);
  }

  // The iron: pole shoe, yoke and the iron beside the pocket ends on both inter-pole axes.
  L.shoe_ref = mi2_mean({P[12], P[17]});
  S.areas.push_back(embedded_iron_area(L.shoe_ref, in.iron_curve_key, true));
  S.areas.push_back(embedded_iron_area(mi2_mean({P[46], P[18]}), in.iron_curve_key, false));
  // Beside a pocket end lies iron unless the pocket (or its air triangle) reaches the axis.
  if (mi2_quad_area(P[8], P[29], P[28], P[3]) > tol * tol) {
    S.areas.push_back(
        embedded_iron_area(mi2_mean({P[3], P[28], P[8], P[29]}), in.iron_curve_key, false));
    S.areas.push_back(
        embedded_iron_area(mi2_mean({P[4], P[26], P[27], P[5]}), in.iron_curve_key, false));
  }
  // Air and magnet areas: meshed here, the magnets get their material once the pole is copied.
  if (L.air_triangle) {
    S.areas.push_back(embedded_air_area(mi2_mean({P[3], P[10], P[28]})));
    S.areas.push_back(embedded_air_area(mi2_mean({P[4], P[11], P[26]})));
  }
  const bool layer = L.de > 0.0;
  if (L.gs > 0.0) {
    S.areas.push_back(embedded_air_area(mi2_mean({P[32], P[10], P[34]})));
    if (layer) S.areas.push_back(embedded_air_area(mi2_mean({P[3], P[32], P[33]})));
    S.areas.push_back(embedded_air_area(mi2_mean({P[42], P[11], P[44]})));
    if (layer) S.areas.push_back(embedded_air_area(mi2_mean({P[4], P[42], P[43]})));
  }
  L.low_strip_ref = mi2_mean({P[64], P[63], P[34], P[33]});
  L.high_strip_ref = mi2_mean({P[44], P[43], P[54], P[53]});
  L.centre_ref = mi2_mean({P[63], P[64], P[53], P[54]});
  if (L.strips) {
    S.areas.push_back(embedded_air_area(L.low_strip_ref));
    if (layer) S.areas.push_back(embedded_air_area(mi2_mean({P[31], P[63], P[33]})));
    S.areas.push_back(embedded_air_area(L.high_strip_ref));
    if (layer) S.areas.push_back(embedded_air_area(mi2_mean({P[41], P[53], P[43]})));
  }
  S.areas.push_back(embedded_air_area(L.centre_ref));
  if (layer) S.areas.push_back(embedded_air_area(mi2_mean({P[18], P[45]})));
  if (!nodes) S.areas.clear();
  // The frame skips a point with a zero coordinate.
  std::erase_if(S.areas, [](const TplArea& a) { return a.ref.x == 0.0 || a.ref.y == 0.0; });

  // Sector corners: the yoke side (shaft or RI) and the air-gap side (band or contour). The
  // value-zero condition runs along the inner boundary of the pole: the shaft's bore or RI; a
  // full shaft has none.
  L.band_radius = rg;
  const double ry = L.shaft ? L.rs : L.ri;
  S.corners = {mi2_polar(ry, 0.0), mi2_polar(rg, 0.0), mi2_polar(rg, L.pitch),
               mi2_polar(ry, L.pitch)};
  S.bcond = ry > 1e-6;
  S.bcond_line = {S.corners[3], S.corners[0]};
  return L;
}

}  // namespace quelm::model
