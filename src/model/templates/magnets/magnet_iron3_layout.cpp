#include "model/templates/magnets/magnet_iron3_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_iron3_detail {

TplPoint mi3_add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint mi3_sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint mi3_scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double mi3_norm(TplPoint a) { return std::hypot(a.x, a.y); }
TplPoint mi3_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
TplPoint mi3_mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = mi3_add(s, p);
  return mi3_scale(s, 1.0 / static_cast<double>(pts.size()));
}

// The distance of the origin from the segment a-b.
double mi3_origin_distance(TplPoint a, TplPoint b) {
  const TplPoint d = mi3_sub(b, a);
  const double l2 = d.x * d.x + d.y * d.y;
  if (l2 <= 0.0) return mi3_norm(a);
  const double t = std::clamp(-(a.x * d.x + a.y * d.y) / l2, 0.0, 1.0);
  return mi3_norm(mi3_add(a, mi3_scale(d, t)));
}

bool mi3_same(TplPoint a, TplPoint b) { return a.x == b.x && a.y == b.y; }

// A straight chain that repeats one laid before (merged key points can make two chains of the
// pocket fall onto the pole edge) is dropped.
void mi3_drop_repeats(std::vector<TplChain>& chains) {
  std::vector<TplChain> kept;
  for (const TplChain& c : chains) {
    const bool straight = c.kind == TplChainKind::line || c.kind == TplChainKind::line_dist ||
                          c.kind == TplChainKind::half_ends;
    const bool repeat =
        straight && std::any_of(kept.begin(), kept.end(), [&c](const TplChain& k) {
          return (mi3_same(k.a, c.a) && mi3_same(k.b, c.b)) ||
                 (mi3_same(k.a, c.b) && mi3_same(k.b, c.a));
        });
    if (!repeat) kept.push_back(c);
  }
  chains = std::move(kept);
}

}  // namespace magnet_iron3_detail

MagnetIron3Layout magnet_iron3_layout(const MagnetIron3Input& in) {
  using namespace magnet_iron3_detail;
  MagnetIron3Layout L;
  const TplPar& par = in.par;
  L.ra = 0.001 * par[0];
  L.ri = 0.001 * par[1];
  L.hm = 0.001 * par[2];
  L.b = 0.0005 * par[3];
  L.de = par[4] < 0.01f ? 0.0 : 0.001 * par[4];
  L.air_triangle = par[5] != 0.0f;
  L.hs = std::max(0.001 * std::abs(par[6]), 0.0005);
  L.br_len = 0.001 * std::abs(par[7]);
  L.bl_len = 0.001 * std::abs(par[8]);
  L.rs = std::max(0.0, 0.001 * par[9]);
  L.two_magnets = embedded_nint(par[10]) == 2;
  const double g_in = 0.001 * std::abs(par[14]);
  L.gap = in.band_done ? 0.0 : g_in;
  L.shaft = L.rs < 0.98 * L.ri && L.ri < L.ra && L.ri > 1e-6;
  L.band = in.nodes && L.gap > 0.0;
  L.pitch = 2.0 * kPiDouble / in.poles;
  const double alpha = L.pitch, half = alpha / 2.0;
  const double tol = 1e-5 * L.ra;
  // The mirror image at the pole axis.
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  auto M = [ca, sa](TplPoint q) { return TplPoint{q.x * ca + q.y * sa, q.x * sa - q.y * ca}; };

  L.contour = pick_pole_contour(0.001 * par[12], L.ra, half, g_in, false);
  const double re = L.contour.edge_radius;
  L.nf = embedded_node_factor(par[13]);
  const double nd = L.nf.nodedist, f = L.nf.f;
  L.w = L.ra * in.airgap_step;
  const double w = L.w;
  if (nd > 1.0) {
    L.d_pocket = 1.5 * w;
    L.d_edge = f * 3.5 * w;
  } else if (in.model_airgap >= 1e-6) {
    L.d_pocket = in.model_airgap;
    L.d_edge = 2.1 * in.model_airgap;
  } else {
    L.d_pocket = 1.8 * w / std::sqrt(nd);
    L.d_edge = 3.8 * w / std::sqrt(nd);
  }
  const double dp = L.d_pocket;

  // The pocket search: the pocket floor corner P2 moves inwards until the outer corner of the
  // pocket end keeps the iron height under the contour's edge radius.
  auto& P = L.p;
  const double H = L.hm + L.de;
  double s = 3.0 * L.hs;
  TplPoint u, v;
  auto place = [&]() {
    const double xm = re - L.hs - H + s;
    P[2] = {xm, L.b};
    if (L.two_magnets) {
      const double t0 = std::atan2(L.b, xm);
      L.theta_m = t0 + (alpha - 2.0 * t0) / 4.0;
    } else {
      L.theta_m = half;
    }
    u = {std::cos(L.theta_m), std::sin(L.theta_m)};
    v = {-std::sin(L.theta_m), std::cos(L.theta_m)};
    P[9] = mi3_add(P[2], mi3_scale(u, H));
  };
  place();
  while (mi3_norm(P[9]) + L.hs > re && L.pocket_steps < 10000) {
    s *= 0.999;
    ++L.pocket_steps;
    place();
  }
  const double xm = P[2].x;

  // Key points.
  P[8] = {re, 0.0};
  P[11] = mi3_polar(L.ra, half);
  P[27] = {re - L.hs, L.b};
  P[28] = {re - L.hs, 0.0};
  P[25] = M(P[27]);
  P[26] = mi3_polar(P[28].x, alpha);
  P[3] = M(P[2]);
  P[10] = M(P[9]);
  P[0] = P[6] = {L.ri, 0.0};
  P[5] = mi3_polar(L.ri, alpha);
  P[75] = mi3_polar(L.rs, alpha);
  P[76] = {L.rs, 0.0};
  P[34] = mi3_polar(re, alpha);
  P[12] = {L.ra + L.gap / 2.0, 0.0};
  P[13] = {L.ra + L.gap, 0.0};
  P[14] = mi3_polar(L.ra + L.gap, alpha);
  P[15] = mi3_polar(L.ra + L.gap / 2.0, alpha);
  P[30] = mi3_add(P[2], mi3_scale(v, L.bl_len));
  P[31] = mi3_add(P[2], mi3_scale(u, L.de));
  P[32] = mi3_add(P[30], mi3_scale(u, L.de));
  P[33] = mi3_add(P[32], mi3_scale(u, L.hm));
  P[60] = mi3_add(P[2], mi3_scale(v, L.br_len));
  P[62] = mi3_add(P[60], mi3_scale(u, L.de));
  P[63] = mi3_add(P[62], mi3_scale(u, L.hm));
  P[40] = M(P[30]);
  P[41] = M(P[31]);
  P[42] = M(P[32]);
  P[43] = M(P[33]);
  P[45] = mi3_scale(u, L.ri);
  if (L.two_magnets) {
    P[64] = mi3_polar(mi3_norm(P[31]), half);
    P[65] = mi3_add(P[64], mi3_scale(u, L.hm));
    P[66] = M(P[65]);
    P[68] = mi3_polar(mi3_norm(P[2]), half);
  } else {
    P[64] = mi3_mean({P[62], M(P[62])});
    P[65] = mi3_mean({P[63], M(P[63])});
    P[66] = P[65];
    P[68] = mi3_mean({P[2], P[3]});
  }
  if (!L.air_triangle) {
    P[27] = P[9];
    P[25] = P[10];
    P[28] = {P[9].x, 0.0};
    P[26] = mi3_polar(P[9].x, alpha);
  }
  // A thin yoke under the pocket: the pole edge point moves out towards the bridge; the edge at
  // one pitch moves with it, so that the seams of neighbouring poles meet.
  double x7 = xm;
  if (xm - L.ri < 3.0 * w) x7 = L.ri + 0.6 * (P[28].x - L.ri);
  P[7] = P[1] = {x7, 0.0};
  P[4] = mi3_polar(x7, alpha);
  P[16] = P[65];
  P[17] = P[68];

  // Coincident neighbours are merged.
  for (int i = 0; i <= 43; ++i) {
    TplPoint& a = P[static_cast<std::size_t>(i)];
    TplPoint& b = P[static_cast<std::size_t>(i + 1)];
    if (mi3_norm(mi3_sub(b, a)) < tol) {
      if (std::abs(a.x) < tol) a.x = 0.0;
      if (std::abs(a.y) < tol) a.y = 0.0;
      b = a;
    }
  }

  // A pocket whose floor reaches the inner radius, or whose free ends leave no magnet, cannot
  // be built.
  const double floor_r = std::min(mi3_origin_distance(P[2], P[68]),
                                  mi3_origin_distance(P[68], P[3]));
  if (floor_r <= L.ri + tol) {
    L.refusal = " Magnet pocket reaches the radius RI ";
    return L;
  }
  const double near_len = mi3_norm(mi3_sub(P[68], P[2]));
  const bool no_magnet = L.two_magnets
                             ? L.br_len >= near_len - tol || L.bl_len >= near_len - tol
                             : L.br_len + L.bl_len >= 2.0 * near_len - tol;
  if (no_magnet) {
    L.refusal = " Air BR, BL leave no room for the magnet ";
    return L;
  }

  // Node counts.
  const double l10 = mi3_norm(mi3_sub(P[1], P[0]));
  L.n_edge = embedded_nint(l10 / (1.3 * L.d_edge)) + 1;
  if (L.n_edge == 1 && l10 > 0.0) L.n_edge = 2;
  L.n_surf = embedded_nint(alpha * L.ra / w) + 1;
  L.n_in = std::max(10, embedded_nint(std::abs(L.ri * alpha) / (nd * dp)) + 1);
  L.n_shaft = embedded_nint(0.55 * (L.ri - L.rs) / (w * f)) + 1;

  TplSector& S = L.sector;
  S.mirror = false;
  const double m = std::max(L.ra, L.ri);
  S.window = {{-1.4 * m, 0.0}, {1.4 * m, 0.0}, {1.4 * m, 1.4 * m}, {-1.4 * m, 1.4 * m}};
  auto& ch = S.chains;
  const bool n = in.nodes, bs = L.air_triangle;
  // The pocket.
  if (L.br_len > 0.0 && !bs) {
    ch.push_back(tpl_dist_chain(P[2], P[31], dp));
    ch.push_back(tpl_dist_chain(P[31], P[9], dp));
  }
  if (L.bl_len > 0.0 && !bs) {
    ch.push_back(tpl_dist_chain(P[3], P[41], dp));
    ch.push_back(tpl_dist_chain(P[41], P[10], dp));
  }
  for (const auto& [a, z] : {std::pair{60, 62}, {40, 42}, {68, 64}, {63, 62}, {43, 42}}) {
    ch.push_back(tpl_dist_chain(P[a], P[z], dp));
  }
  if (L.two_magnets) {
    ch.push_back(tpl_dist_chain(P[64], P[65], dp));
    ch.push_back(tpl_dist_chain(P[64], P[66], dp));
  }
  ch.push_back(tpl_dist_chain(P[65], P[66], dp));
  for (const auto& [a, z] : {std::pair{2, 60}, {9, 63}, {3, 40}, {10, 43}, {63, 65}, {66, 43},
                             {62, 64}, {64, 42}, {60, 68}, {68, 40}}) {
    ch.push_back(tpl_dist_chain(P[a], P[z], dp));
  }
  // The pocket ends and the bridges.
  if (!bs) {
    for (const auto& [a, z] : {std::pair{26, 10}, {28, 9}, {1, 2}, {3, 4}, {4, 26}, {1, 28}}) {
      ch.push_back(tpl_dist_chain(P[a], P[z], dp));
    }
  } else {
    ch.push_back(tpl_dist_chain(P[2], P[27], dp));
    ch.push_back(tpl_dist_chain(P[3], P[25], dp));
    if (n) ch.push_back(tpl_dist_chain(P[1], P[28], dp));
    ch.push_back(tpl_dist_chain(P[4], P[26], dp));
    if (n) ch.push_back(tpl_dist_chain(P[27], P[28], dp));
    if (n) ch.push_back(tpl_dist_chain(P[1], P[2], dp));
    for (const auto& [a, z] : {std::pair{25, 26}, {3, 4}, {9, 27}, {10, 25}}) {
      ch.push_back(tpl_dist_chain(P[a], P[z], dp));
    }
  }
  // The inner arc and the pole edges under the bridges.
  ch.push_back(tpl_chain(TplChainKind::arc_origin, {L.ri, 0.0}, P[5], L.n_in));
  if (n) {
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[1], P[0], L.n_edge));
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[4], P[5], L.n_edge));
  }

  // The pole contour from P8 to P34.
  switch (L.contour.kind) {
    case PoleContourKind::round:
      ch.push_back(tpl_arc_chain(P[8], P[34], {0.0, 0.0}, L.ra, L.n_surf));
      break;
    case PoleContourKind::eccentric:
      ch.push_back(tpl_arc_chain(P[8], P[34], mi3_polar(L.contour.centre_dist, half),
                           L.contour.arc_radius, L.n_surf));
      break;
    case PoleContourKind::cosine: {
      TplChain cc;
      cc.kind = TplChainKind::points;
      for (int k = 0; k <= L.n_surf - 2; ++k) {
        const double phi = k * alpha / (L.n_surf - 1);
        const double r = cosine_contour_radius(L.ra, L.contour.depth, alpha, phi - half);
        cc.points.push_back(mi3_polar(r, phi));
      }
      cc.points.push_back(P[34]);
      ch.push_back(cc);
      break;
    }
    case PoleContourKind::field_shaped: {
      const TplPoint p48{re, P[9].y + std::tan(half) * L.hs};
      FieldContourArgs fa;
      fa.ra = L.ra;
      fa.delta = L.contour.delta;
      fa.poles = in.poles_total;
      fa.cut_radius = mi3_norm(p48);
      fa.half_pitch = half;
      fa.max_points = L.n_surf - 1;
      fa.base_step = 1.2 * alpha / std::max(1, L.n_surf - 1);
      fa.stop_at_cut = true;
      const std::vector<ContourPoint> pts = field_shaped_points(fa);
      if (pts.size() < 2) {
        L.refusal = " Airgap shape HA does not fit over the magnets ";
        return L;
      }
      for (const int sign : {-1, 1}) {
        TplChain cc;
        cc.kind = TplChainKind::points;
        cc.points = contour_to_local(pts, half, sign);
        const TplPoint last = cc.points.back();
        ch.push_back(cc);
        const TplPoint edge = sign < 0 ? P[8] : P[34];
        const int nj = embedded_nint(mi3_norm(mi3_sub(last, edge)) / dp) + 1;
        if (sign < 0) {
          ch.push_back(tpl_chain(TplChainKind::arc_origin, edge, last, std::max(2, nj)));
        } else {
          P[49] = last;
          ch.push_back(tpl_chain(TplChainKind::arc_origin, last, edge, std::max(2, nj)));
        }
      }
      break;
    }
  }

  // The conducting shaft ring and its area.
  if (L.shaft) {
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[5], P[75], L.n_shaft));
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[6], P[76], L.n_shaft));
    if (L.rs > 0.0) {
      const int ns = std::max(10, embedded_nint(L.rs * alpha / (f * dp)) + 1);
      ch.push_back(tpl_chain(TplChainKind::arc_origin, P[76], P[75], ns));
    }
    S.areas.push_back(shaft_ring_area(mi3_polar((L.rs + L.ri) / 2.0, half), in.shaft_curve_key));
  }

  // The pole edges over the bridges and the band.
  if (n) {
    ch.push_back(tpl_dist_chain(P[8], P[28], w));
    ch.push_back(tpl_dist_chain(P[26], P[34], w));
  }
  if (L.band) {
    EmbeddedBand band;
    band.ra = L.ra;
    band.height = L.gap;
    band.pitch = alpha;
    band.arc_nodes = L.n_surf;
    band.h = w;
    band.contour_start = P[8];
    band.contour_end = P[34];
    add_embedded_band(band, ch, S.areas);
  }
  mi3_drop_repeats(ch);

  // Areas.
  const int key = in.iron_curve_key;
  L.iron_ref = mi3_mean({P[11], P[16]});
  S.areas.push_back(embedded_iron_area(L.iron_ref, key));
  S.areas.push_back(embedded_iron_area(mi3_mean({P[45], P[17]}), key));
  if (mi3_norm(mi3_sub(P[1], P[2])) > 0.0) {
    S.areas.push_back(embedded_iron_area(mi3_mean({P[2], P[27], P[1], P[28]}), key));
    S.areas.push_back(embedded_iron_area(mi3_mean({P[3], P[25], P[26], P[4]}), key));
  }
  if (bs) {
    S.areas.push_back(embedded_air_area(mi3_mean({P[2], P[27], P[9]})));
    S.areas.push_back(embedded_air_area(mi3_mean({P[3], P[25], P[10]})));
  } else {
    if (L.br_len > 0.0) S.areas.push_back(embedded_air_area(mi3_mean({P[2], P[63], P[9]})));
    if (L.bl_len > 0.0) S.areas.push_back(embedded_air_area(mi3_mean({P[3], P[43], P[10]})));
  }
  if (L.de > 0.0) {
    S.areas.push_back(embedded_air_area(mi3_mean({P[40], P[42], P[68]})));
    S.areas.push_back(embedded_air_area(mi3_mean({P[60], P[62], P[68]})));
  }
  if (L.two_magnets) {
    S.areas.push_back(embedded_air_area(mi3_mean({P[64], P[65], P[66]})));
    // Each magnet at the mean of its own four corners.
    L.magnet_refs = {mi3_mean({P[66], P[64], P[43], P[42]}),
                     mi3_mean({P[65], P[64], P[63], P[62]})};
    L.magnet_axes = {alpha - L.theta_m, L.theta_m};
  } else {
    L.magnet_refs = {mi3_mean({P[65], P[64], P[43], P[42]})};
    L.magnet_axes = {alpha - L.theta_m};
  }
  for (const TplPoint& r : L.magnet_refs) S.areas.push_back(embedded_air_area(r));
  if (!n) S.areas.clear();
  // A reference point with a zero coordinate is not meshed.
  std::erase_if(S.areas, [](const TplArea& a) { return a.ref.x == 0.0 || a.ref.y == 0.0; });

  // The boundary condition on the innermost radius; the sector corners.
  const double inner = L.shaft ? L.rs : L.ri;
  S.bcond = true;
  S.bcond_line = {mi3_polar(inner, alpha), TplPoint{inner, 0.0}};
  L.outer_radius = L.gap > 0.0 ? L.ra + L.gap : re;
  S.corners = {TplPoint{inner, 0.0}, TplPoint{L.outer_radius, 0.0},
               mi3_polar(L.outer_radius, alpha), mi3_polar(inner, alpha)};
  return L;
}

}  // namespace quelm::model
