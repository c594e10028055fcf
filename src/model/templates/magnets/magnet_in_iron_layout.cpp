#include "model/templates/magnets/magnet_in_iron_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_in_iron_detail {

TplPoint add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double norm(TplPoint a) { return std::hypot(a.x, a.y); }
constexpr auto polar = tpl_polar;  // the frame's helper under this layout's short name
TplPoint mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = add(s, p);
  return scale(s, 1.0 / static_cast<double>(pts.size()));
}

// N = nint(L / d) + 1, at least 2 for a chain of positive length.
int count_for(double length, double d) {
  if (d <= 0.0) return length > 0.0 ? 2 : 1;
  int n = embedded_nint(length / d) + 1;
  if (length > 0.0 && n < 2) n = 2;
  return n;
}

// The radius of the pole contour at the angle psi from the pole axis.
double contour_radius(const PoleContour& pc, double ra, double pitch, int poles, double psi) {
  switch (pc.kind) {
    case PoleContourKind::round:
      return ra;
    case PoleContourKind::cosine:
      return cosine_contour_radius(ra, pc.depth, pitch, psi);
    case PoleContourKind::field_shaped:
      return std::max(field_shaped_radius(ra, pc.delta, poles, psi), ra - pc.depth);
    case PoleContourKind::eccentric: {
      // The ray from the origin meets the circle of radius HA about the point d on the axis.
      const double ce = pc.centre_dist * std::cos(psi);
      const double d2 = pc.centre_dist * pc.centre_dist;
      return ce + std::sqrt(std::max(0.0, pc.arc_radius * pc.arc_radius - d2 + ce * ce));
    }
  }
  return ra;
}

}  // namespace magnet_in_iron_detail

MagnetInIronLayout magnet_in_iron_layout(const MagnetInIronInput& in) {
  using namespace magnet_in_iron_detail;
  MagnetInIronLayout L;
  const TplPar& par = in.par;
  L.ra = 0.001 * par[0];
  L.ri = 0.001 * par[1];
  L.stator = L.ra < L.ri;
  const double sg = L.stator ? -1.0 : 1.0;
  L.hm = 0.001 * par[2] * sg;
  L.bm = 0.001 * par[3];
  L.de = par[4] < 0.01f ? 0.0 : 0.001 * par[4] * sg;
  L.air_triangle = par[5] != 0.0f;
  L.hs = 0.001 * std::abs(par[6]) * sg;
  L.rs = 0.001 * par[8];
  L.bh = 0.001 * std::abs(par[11]) * sg;
  L.bw = 0.001 * std::abs(par[12]);
  L.gap = in.band_done ? 0.0 : 0.001 * std::abs(par[14]) * sg;
  L.shaft = L.rs < 0.98 * L.ri && L.ri < L.ra;
  L.hole = L.bh > 0.0 && L.bw > 0.0;
  L.band = in.nodes && !in.band_done && std::abs(L.gap) > 1e-8;
  L.pitch = 2.0 * kPiDouble / in.poles;
  L.theta = L.pitch / 2.0;
  const double th = L.theta, c = std::cos(th), s = std::sin(th);
  const TplPoint u{c, s}, t{-s, c};
  const double tol = 1e-5 * L.ra;

  L.contour = pick_pole_contour(0.001 * par[10], L.ra, th, 0.001 * std::abs(par[14]), L.stator);
  const double a0 = L.contour.depth * sg;
  L.nf = embedded_node_factor(par[13]);
  const double f = L.nf.f, nd = L.nf.nodedist;
  L.h = L.ra * in.airgap_step;
  const double h = L.h;
  if (nd > 1.0) {
    L.d_fine = 1.5 * h;
    L.d_coarse = 3.5 * h * f;
  } else if (in.model_airgap >= 1e-6) {
    L.d_fine = in.model_airgap;
    L.d_coarse = 2.1 * in.model_airgap;
  } else {
    L.d_fine = 1.8 * h / std::sqrt(nd);
    L.d_coarse = 3.8 * h / std::sqrt(nd);
  }
  const double dF = L.d_fine, dC = L.d_coarse;

  // Key points.
  auto& P = L.p;
  const double H = L.hm + L.de;
  P[1] = P[7] = {L.ri, 0.0};
  P[9] = {L.ra - a0, 0.0};
  const double rm = P[9].x - L.hs;
  const double al0 = rm - c * H;
  if (L.bm > 2.0 * al0 * s) {
    L.a5 = al0 * s;
    L.narrowed = true;
    P[10] = {rm, H * s};
  } else {
    L.a5 = L.bm / 2.0;
    if (std::abs(a0) <= tol) {
      const double rho = L.ra - L.hs / c;
      const double phi = std::asin(std::clamp(L.a5 / rho, -1.0, 1.0));
      P[10] = polar(rho, th - phi);
    } else {
      P[10] = {rm, (rm - L.a5 / s) * std::tan(th)};
    }
  }
  const double rho10 = norm(P[10]);
  const double phi10 = std::asin(std::clamp(L.a5 / rho10, -1.0, 1.0));
  P[11] = polar(rho10, th + phi10);
  const double al = P[10].x - c * H;
  P[3] = sub(P[10], scale(u, H));
  P[4] = sub(P[11], scale(u, H));
  P[2] = P[8] = {al, 0.0};
  P[5] = polar(P[3].x, L.pitch);
  if (th - phi10 <= 0.0) {
    P[3].y = 0.0;
    P[4] = P[5] = polar(std::abs(al), L.pitch);
  }
  P[6] = scale(u, L.ri);
  P[12] = P[26] = scale(u, L.ra);
  P[13] = {L.ra + L.gap / 2.0, 0.0};
  P[14] = {L.ra + L.gap, 0.0};
  P[15] = polar(L.ra + L.gap, L.pitch);
  P[16] = polar(L.ra + L.gap / 2.0, L.pitch);
  P[17] = mean({P[10], P[11]});
  P[18] = mean({P[3], P[4]});
  const double rho20 = norm(P[18]) - L.bh;
  const double d20 = std::asin(std::clamp(L.bw / (2.0 * rho20), -1.0, 1.0));
  P[20] = polar(rho20, th - d20);
  P[21] = scale(u, rho20);
  P[22] = P[25] = scale(u, L.ri + L.bh);
  P[23] = {std::sqrt(std::max(0.0, std::pow(L.ri + L.bh, 2) - L.bw * L.bw)), L.bw};
  P[24] = {std::sqrt(std::max(0.0, std::pow(L.ri + 2.0 * L.bh, 2) - L.bw * L.bw)), L.bw};
  if (!L.stator) {
    double a = P[9].x - L.hs;
    if (rho10 <= a) a = rho10;
    P[28] = {a, P[3].y};
    P[29] = {a, 0.0};
  } else {
    P[28] = {al, P[10].y};
    P[8].x = norm(P[28]);
    P[29] = {rho10, 0.0};
  }
  P[27] = polar(P[29].x, L.pitch);
  const double ade = std::abs(L.de);
  P[31] = add(P[3], scale(t, ade));
  P[32] = add(P[3], scale(u, L.de));
  P[33] = add(add(P[3], scale(t, ade)), scale(u, L.de));
  P[34] = add(P[33], scale(u, L.hm));
  P[35] = add(P[18], scale(u, L.de));
  if (L.air_triangle) {
    P[34] = P[10];
    P[33] = P[32];
    P[31] = P[3];
  } else {
    P[29] = {rho10, 0.0};
    P[28] = P[10];
    P[27] = polar(rho10, L.pitch);
  }
  // The outer corner of the air triangle lies at the pocket corner's radius on the level of the
  // pocket bottom; with a narrow magnet in a wide pole that can reach the pole contour (or pass
  // it) and leave no iron over the triangle: it is then pulled in to keep the iron height.
  if (L.air_triangle && !L.stator) {
    const double phi28 = std::atan2(P[28].y, P[28].x);
    const double rc = contour_radius(L.contour, L.ra, L.pitch, in.poles_total, th - phi28);
    const double inner = rc - L.hs;
    if (norm(P[28]) > rc - 0.5 * L.hs && inner > std::abs(P[28].y)) {
      const double x = std::sqrt(inner * inner - P[28].y * P[28].y);
      if (x > P[3].x) P[28].x = x;
    }
  }
  P[41] = {L.rs, 0.0};
  P[46] = scale(u, L.rs);
  // A thin yoke: the pocket end on the inter-pole axis moves towards the pole shoe.
  if (3.0 * h > P[8].x - L.ri) {
    P[8].x = L.ri + 0.6 * (P[29].x - L.ri);
    P[8].y = 0.0;
    P[2] = P[8];
  }
  // Coincident neighbours are merged.
  std::array<double, 29> len{};
  for (int i = 1; i <= 28; ++i) {
    len[i] = norm(sub(P[i + 1], P[i]));
    if (len[i] < tol) {
      len[i] = 0.0;
      if (std::abs(P[i].x) < tol) P[i].x = 0.0;
      if (std::abs(P[i].y) < tol) P[i].y = 0.0;
      P[i + 1] = P[i];
    }
  }
  len[6] = L.ri * th;
  len[8] = L.hm;
  len[10] = L.a5;
  len[13] = len[14] = L.ra * th;
  len[19] = std::abs(P[13].x - P[9].x);

  // Node counts.
  auto& N = L.n;
  N[1] = std::max(2, count_for(len[1], 1.3 * dC));
  for (int i = 2; i <= 25; ++i) N[i] = std::max(2, count_for(len[i], h));
  N[10] = std::max(2, count_for(L.a5, 2.0 * h));
  N[6] = count_for(len[6], dC * f);
  L.n_contour = embedded_nint(th / in.airgap_step) + 1;
  // The band arcs carry the air-gap step over the whole pitch, so that the other part's nodes
  // meet them (twice the count of a half pitch misses by one step for an odd step count).
  L.n_band = embedded_nint(L.pitch / in.airgap_step) + 1;
  L.n_shaft = embedded_nint((L.ri - L.rs) * 0.55 / (h * f)) + 1;

  TplSector& S = L.sector;
  S.window = {{-L.ri, 0.0}, {std::max(L.ra, L.ri), L.ra * std::sin(L.pitch)}};
  auto& ch = S.chains;
  // The magnet and its pocket.
  ch.push_back(tpl_dist_chain(P[3], P[32], dF));
  ch.push_back(tpl_dist_chain(P[18], P[35], dF));
  ch.push_back(tpl_dist_chain(P[32], P[10], dF));
  ch.push_back(tpl_dist_chain(P[34], P[33], dF));
  ch.push_back(tpl_dist_chain(P[32], P[33], dF));
  ch.push_back(tpl_dist_chain(P[3], P[31], dF));
  ch.push_back(tpl_dist_chain(P[10], P[34], dF));
  ch.push_back(tpl_chain(TplChainKind::line, P[31], P[18], N[10]));
  ch.push_back(tpl_chain(TplChainKind::line, P[34], P[17], N[10]));
  ch.push_back(tpl_chain(TplChainKind::line, P[33], P[35], N[10]));
  // The yoke, with or without the hole under the pocket.
  if (L.hole) {
    ch.push_back(tpl_dist_chain(P[20], P[24], dF));
    ch.push_back(tpl_chain(TplChainKind::line, P[23], P[24], N[23]));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, P[20], P[21], N[20]));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, P[23], P[22], N[22]));
    ch.push_back(tpl_dist_chain(P[22], P[6], dF));
    ch.push_back(tpl_dist_chain(P[18], P[21], dF));
    ch.push_back(tpl_chain(TplChainKind::line, P[2], P[1], N[1]));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, {L.ri, 0.0}, polar(L.ri, th), N[6]));
  } else {
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[2], P[1], N[1]));
    const int n18 = embedded_nint(norm(sub(P[18], P[6])) / (0.9 * dC)) + 1;
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[18], P[6], n18));
    N[6] = embedded_nint(L.ri * L.pitch / (dC * nd)) + 1;
    ch.push_back(tpl_chain(TplChainKind::arc_origin, {L.ri, 0.0}, polar(L.ri, th),
                           std::max(5, N[6])));
  }
  // The shaft ring, its area at once.
  if (L.shaft) {
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[6], P[46], L.n_shaft));
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[1], P[41], L.n_shaft));
    if (L.rs > 0.0) {
      const int ns = std::max(5, embedded_nint(L.rs * th / (f * dF)) + 1);
      ch.push_back(tpl_chain(TplChainKind::arc_origin, P[41], polar(L.rs, th), ns));
    }
    if (in.nodes) S.areas.push_back(shaft_ring_area(mean({P[6], P[1], P[46]}),
                                                     in.shaft_curve_key));
  }
  // The pole axis above the magnet and the pole contour.
  if (in.nodes) ch.push_back(tpl_dist_chain(P[17], P[26], dF));
  const TplPoint top = scale(u, L.ra);
  switch (L.contour.kind) {
    case PoleContourKind::round:
      ch.push_back(tpl_arc_chain(P[9], top, {0.0, 0.0}, L.ra, L.n_contour));
      break;
    case PoleContourKind::eccentric:
      ch.push_back(tpl_arc_chain(P[9], top, scale(u, L.contour.centre_dist), L.contour.arc_radius,
                             L.n_contour));
      break;
    case PoleContourKind::cosine: {
      TplChain cc;
      cc.kind = TplChainKind::points;
      const int nc = std::max(2, L.n_contour);
      for (int k = 0; k <= nc - 2; ++k) {
        const double psi = k * th / (nc - 1);
        cc.points.push_back(
            polar(cosine_contour_radius(L.ra, L.contour.depth, L.pitch, psi), th - psi));
      }
      cc.points.push_back(P[9]);
      ch.push_back(cc);
      break;
    }
    case PoleContourKind::field_shaped: {
      FieldContourArgs fa;
      fa.ra = L.ra;
      fa.delta = L.contour.delta;
      fa.poles = in.poles_total;
      fa.cut_radius = rho10 + L.hs;
      fa.half_pitch = th;
      fa.max_points = L.n_contour - 1;
      fa.base_step = L.n_contour > 1 ? th / (L.n_contour - 1) : th;
      const std::vector<TplPoint> pts = contour_to_local(field_shaped_points(fa), th, -1);
      if (pts.size() >= 2) {
        TplChain cc;
        cc.kind = TplChainKind::points;
        cc.points = pts;
        ch.push_back(cc);
      }
      const TplPoint last = pts.back();
      const int nl = embedded_nint(norm(sub(last, P[9])) / dF) + 1;
      ch.push_back(tpl_chain(TplChainKind::arc_origin, P[9], last, nl));
      break;
    }
  }
  // The pocket end: the air triangle or the layer along the magnet end.
  if (in.nodes) ch.push_back(tpl_dist_chain(P[2], P[29], dF));
  if (L.air_triangle) ch.push_back(tpl_dist_chain(P[3], P[28], dF));
  if (in.nodes) ch.push_back(tpl_dist_chain(P[9], P[29], dF));
  if (!L.air_triangle) {
    ch.push_back(tpl_dist_chain(P[2], P[3], dF));
    ch.push_back(tpl_dist_chain(P[10], P[29], dF));
  } else if (!L.stator) {
    if (in.nodes) {
      ch.push_back(tpl_dist_chain(P[28], P[29], 0.8 * dF));
      ch.push_back(tpl_dist_chain(P[2], P[3], 0.8 * dF));
    }
    ch.push_back(tpl_dist_chain(P[10], P[28], 0.8 * dF));
  } else {
    ch.push_back(tpl_dist_chain(P[28], P[8], dF));
    ch.push_back(tpl_dist_chain(P[29], P[10], dF));
    ch.push_back(tpl_dist_chain(P[10], P[28], dF));
  }

  // Areas of the half pole.
  const double q20 = L.pitch / 20.0, q4 = L.pitch / 4.0;
  L.shoe_ref = polar((P[9].x + P[29].x) / 2.0, q20);
  // The yoke reference: in the bridge ring above RI when there is a hole (a point further out
  // could fall into the hole), else a fifth of the magnet height above RI.
  double rho2 = L.stator ? L.ri - 0.2 * std::max(std::abs(L.bh), std::abs(L.hm))
                         : L.ri + 0.2 * std::max(L.hm, L.bh);
  if (L.hole) rho2 = L.ri + 0.5 * L.bh;
  const TplPoint yoke_ref = polar(rho2, q4);
  S.areas.push_back(embedded_iron_area(L.shoe_ref, in.iron_curve_key));
  S.areas.back().new_subregion = true;
  S.areas.push_back(embedded_iron_area(yoke_ref, in.iron_curve_key));
  if (norm(sub(P[3], P[2])) > 0.0) {
    const TplPoint m3 = L.stator ? mean({P[29], P[10], P[28], P[8]})
                                 : mean({P[29], P[3], P[28], P[8]});
    S.areas.push_back(embedded_iron_area(m3, in.iron_curve_key));
  }
  if (L.air_triangle) {
    S.areas.push_back(embedded_air_area(mean({P[3], P[10], P[28]})));
  } else if (L.de != 0.0) {
    S.areas.push_back(embedded_air_area(mean({P[34], P[33], P[32], P[10]})));
  }
  if (L.de != 0.0) S.areas.push_back(embedded_air_area(mean({P[33], P[31], P[35], P[18]})));
  if (!in.nodes) S.areas.clear();
  // The frame skips a point with a zero coordinate.
  std::erase_if(S.areas, [](const TplArea& a) { return a.ref.x == 0.0 || a.ref.y == 0.0; });

  // Mirror about the pole axis; then the areas across it: the hole, the magnet, the band.
  S.mirror_axis = {top, scale(u, L.shaft ? L.rs : L.ri)};
  S.bcond = false;
  L.magnet_ref = mean({P[34], P[33], P[35], P[17]});
  if (in.nodes) {
    if (L.hole) S.areas_after.push_back(embedded_air_area(mean({P[21], P[22], P[24]})));
    S.areas_after.push_back(embedded_air_area(L.magnet_ref));
  }
  if (L.band) {
    EmbeddedBand b;
    b.ra = L.ra;
    b.height = L.gap;
    b.pitch = L.pitch;
    b.arc_nodes = L.n_band;
    b.h = h;
    b.contour_start = P[9];
    b.contour_end = polar(norm(P[9]), L.pitch);
    add_embedded_band(b, S.chains_after, S.areas_after);
  }

  // Sector corners: the yoke side (shaft or RI) and the air-gap side (band or contour).
  const bool band_corner = !in.band_done && std::abs(L.gap) > 1e-8;
  L.band_radius = band_corner ? L.ra + L.gap : (L.stator ? L.ra : norm(P[9]));
  const double ry = L.shaft ? L.rs : L.ri;
  S.corners = {polar(ry, 0.0), polar(L.band_radius, 0.0), polar(L.band_radius, L.pitch),
               polar(ry, L.pitch)};
  S.magnets.clear();
  return L;
}

}  // namespace quelm::model
