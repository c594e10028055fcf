#include "model/templates/magnets/magnet_iron_v_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/magnets/embedded_magnet_parts.h"

namespace quelm::model {

namespace magnet_iron_v_detail {

TplPoint v_add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint v_sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint v_scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double v_norm(TplPoint a) { return std::hypot(a.x, a.y); }
TplPoint v_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
TplPoint v_mean3(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}
double v_sqrt(double x) { return std::sqrt(std::max(0.0, x)); }

// nint(x w / d) + 1 for a length above 1e-6 m, else 0 (no chain).
int v_count(double x, double w, double d) {
  if (x <= 1e-6 || d <= 0.0) return 0;
  return embedded_nint(x * w / d) + 1;
}

// The count a chain laid by node distance gets (the rule of the chain store).
int v_dist_count(TplPoint a, TplPoint b, double d) {
  return ndchn_line_count(static_cast<float>(v_norm(v_sub(b, a))), static_cast<float>(d));
}

}  // namespace magnet_iron_v_detail

MagnetIronVLayout magnet_iron_v_layout(const MagnetIronVInput& in) {
  using namespace magnet_iron_v_detail;
  constexpr double kHalfPi = kPiDouble / 2.0;
  MagnetIronVLayout L;
  const TplPar& par = in.par;
  L.ra = 0.001 * std::abs(par[0]);
  L.ri = 0.001 * par[1];
  L.stator = L.ra < L.ri;
  const double sg = L.stator ? -1.0 : 1.0;
  L.hm = 0.001 * par[2];
  L.bm = 0.001 * par[3];
  L.hs = 0.001 * std::abs(par[5]);
  L.br = 0.001 * std::abs(par[6]);
  // A gap below 0.2 mm is none; a negative one would put the pocket wall inside the magnet.
  L.de = std::abs(par[7]) < 0.2f || par[7] < 0.0f ? 0.0 : 0.001 * par[7];
  L.air_triangles = par[8] > 0.0f;
  L.ha = 0.001 * par[9];
  L.pieces = std::clamp(embedded_nint(par[10]), 1, 49);
  // The relative node distance divides the magnet and iron distances: at least 0.2.
  const double nd = std::max(0.2, static_cast<double>(par[12]));
  L.rs = 0.001 * par[13];
  L.gap = 0.001 * par[14];
  L.theta = kPiDouble / in.poles;
  const double th = L.theta;
  const double ct = std::cos(th), st = std::sin(th);
  const TplPoint ray{ct, st};
  auto side = [&](double r) { return v_scale(ray, r); };

  // Half the opening angle.
  const double alpha = std::abs(par[4]);
  L.gamma = alpha < 20.0 ? 0.17453294 : 0.5 * alpha * kPiDouble / 180.0;
  if (!L.stator && 2.0 * L.gamma > kPiDouble + th) L.gamma = kHalfPi + th / 2.0;
  if (L.stator && 2.0 * L.gamma > kPiDouble - th) L.gamma = kHalfPi - th / 2.0;
  L.par_alpha = 2.0 * L.gamma * 180.0 / kPiDouble;
  const double g = L.gamma, cg = std::cos(g), sgm = std::sin(g);
  if (L.stator || L.ha <= 0.0 || L.ha > L.ra) L.ha = L.ra;
  const double ha = L.ha;
  const double xc = L.ra - ha;
  const TplPoint C{xc, 0.0};
  auto project = [&](TplPoint q) {
    const double b = std::atan2(q.y, q.x - xc);
    return v_add(C, v_polar(ha, b));
  };

  const double hs2 = L.hs / 2.0;
  const double D = L.de + L.hm;
  const double q0 = g > kHalfPi ? hs2 + D * std::sin(g - kHalfPi) : hs2;
  // The magnet direction from the V bottom outwards and the normal towards the pocket wall.
  const TplPoint dir{sg * cg, sgm};
  const TplPoint nrm{-sg * sgm, cg};

  // Air-gap and iron node distances.
  L.s_a = L.ra * in.airgap_step;
  const double sA = L.s_a;
  const double sqn = std::sqrt(nd);
  if (nd >= 1.0 || in.model_airgap <= 0.0) {
    L.a_i = (ha < L.ra ? 5.8 : 4.8) * sA * sqn;
  } else {
    L.a_i = 3.1 * in.model_airgap;
  }
  const double aI = L.a_i;
  const double f = std::pow(nd, 0.6);
  const int na = embedded_nint(th / in.airgap_step) + 1;

  auto& P = L.p;
  P[1] = P[11] = {L.ra, 0.0};
  // The outer end of the magnet's inner face, BR inside the pole contour.
  const double rin = ha - sg * L.br;
  double y12 = q0 + L.bm * sgm;
  double rad = rin * rin - y12 * y12;
  if (rad <= 0.0) {
    L.bm = 1.1 * L.ra * st / sgm;
    y12 = q0 + L.bm * sgm;
    rad = rin * rin - y12 * y12;
    if (rad <= 0.0) {
      L.refused = true;
      L.message = " Magnet width BM too large ";
      return L;
    }
  }
  P[12] = {xc + std::sqrt(rad), y12};
  P[17] = v_sub(P[12], v_scale(dir, L.bm));
  if (!L.stator && v_norm(P[17]) > L.ra - L.br) {
    P[17] = {v_sqrt(std::pow(L.ra - L.br, 2) - q0 * q0), q0};
    P[12] = v_add(P[17], v_scale({cg, sgm}, L.bm));
  }
  P[2] = project(P[12]);
  P[14] = v_add(P[12], v_scale(nrm, D));
  {
    const double x0 = P[14].x - P[14].y / std::tan(th);
    const TplPoint o{x0, 0.0};
    double t13 = v_norm(v_sub(P[12], o));
    // In a narrow V the pocket end faces the air gap: a corner at P12's distance from o would
    // fall short of P14 and fold the end triangle over the magnet. The corner is then taken on
    // P12's circle about the contour centre, and beyond P14 in any case.
    const double t14 = v_norm(v_sub(P[14], o));
    if (t13 < t14 + 0.1 * D) {
      const double b = (o.x - xc) * ray.x;
      const double c = (o.x - xc) * (o.x - xc) - std::pow(v_norm(v_sub(P[12], C)), 2);
      t13 = std::max(-b + v_sqrt(b * b - c), t14 + 0.1 * D);
    }
    P[13] = v_add(o, v_scale(ray, t13));
  }
  P[3] = project(P[13]);
  P[4] = side(v_norm(P[3]));
  P[5] = side(v_norm(P[13]));
  P[6] = side(v_norm(P[14]));
  L.regular_p3 = true;
  const double beta2 = std::atan2(P[2].y, P[2].x - xc);
  const double beta3 = std::atan2(P[3].y, P[3].x - xc);
  if (beta3 < beta2) {
    P[13] = v_add(P[12], v_scale(ray, D * std::cos(th - kHalfPi + g)));
    P[3] = project(P[13]);
    P[5] = side(v_norm(P[12]));
    P[6] = side(v_norm(P[13]));
    L.regular_p3 = false;
  }
  if (std::atan2(P[14].y, P[14].x) >= th) {
    // The pocket reaches beyond the side ray: the magnet is shortened to end at it.
    if (!L.stator) {
      const double r = D * std::cos(g - th);
      const double t = std::tan(th);
      const double v = xc - (hs2 + r) / st;
      const double w = 2.0 * t * t * v;
      const double rr = ha - L.br;
      const double u =
          (v_sqrt(w * w - 4.0 * (t * t + 1.0) * (t * t * v * v - rr * rr)) - w) /
          (2.0 * (t * t + 1.0));
      P[12] = {xc + u, v_sqrt(rr * rr - u * u)};
      P[2] = project(P[12]);
      P[4] = side(v_norm(P[2]));
      P[13] = v_add(P[12], v_scale({-st, ct}, r));
      P[14] = v_add(P[12], v_scale({-sgm, cg}, D));
      P[3] = v_polar(v_norm(P[2]), std::atan2(P[13].y, P[13].x));
      P[5] = side(v_norm(P[2]) - L.br);
      P[6] = side(v_norm(P[2]) - L.br - D * std::sin(g - th));
    } else if (g < kHalfPi - th) {
      P[13] = {L.ra * ct + hs2 / st, L.ra * st};
      P[14] = v_add(P[13], v_scale(ray, D * std::cos(kHalfPi - g - th)));
      P[12] = v_sub(P[14], v_scale({sgm, cg}, D));
      P[3] = v_polar(L.ra, std::atan2(P[13].y, P[13].x));
      P[5] = side(v_norm(P[13]));
      P[6] = side(v_norm(P[14]));
    } else {
      P[12] = {L.ra * ct + hs2 / st, L.ra * st};
      P[14] = v_add(P[12], v_scale({sgm, cg}, D));
      P[13] = v_add(P[12], v_scale(ray, D * std::cos(th + g - kHalfPi)));
      P[3] = v_polar(L.ra, std::atan2(P[12].y, P[12].x));
      P[5] = side(v_norm(P[12]));
      P[6] = side(v_norm(P[13]));
    }
    L.bm = (P[12].y - q0) / sgm;
  }
  P[19] = v_add(P[12], v_scale(nrm, L.hm));
  P[20] = P[12];
  P[2] = project(P[12]);
  P[17] = v_sub(P[12], v_scale(dir, L.bm));
  P[18] = v_add(P[17], v_scale(nrm, L.hm));
  P[15] = v_add(P[17], v_scale(nrm, D));
  P[9] = {P[15].x, 0.0};
  P[10] = {P[17].x, 0.0};
  if (g < kHalfPi) {
    P[16] = {P[15].x, P[17].y};
  } else if (g > kHalfPi) {
    P[16] = {P[17].x, P[15].y};
  } else {
    P[16] = P[15];
  }
  // The V bottom beyond the yoke radius: the yoke radius leaves BR of iron below it.
  const double r16 = v_norm(P[16]);
  if (!L.stator && L.ri > r16) L.ri = r16 - L.br;
  if (L.stator && r16 > L.ri) L.ri = r16 + L.br;
  if (L.ri <= std::abs(P[15].y) + 1e-6) {
    L.refused = true;
    L.message = " Magnet width BM too large ";
    return L;
  }
  L.par_ri = 1000.0 * L.ri;
  L.par_bm = 1000.0 * L.bm;
  P[7] = side(L.ri);
  P[8] = {L.ri, 0.0};
  L.shaft = !L.stator && L.rs < 0.98 * L.ri;
  if (L.shaft) L.rs = std::max(0.0, L.rs);
  P[57] = side(L.rs);
  P[58] = {L.rs, 0.0};
  if (L.br == 0.0) {
    P[12] = P[2];
    P[13] = P[3];
    P[5] = P[4];
    L.regular_p3 = false;
  }
  P[50] = {v_sqrt(L.ri * L.ri - P[15].y * P[15].y), P[15].y};

  std::array<double, 20> len{};
  for (int k = 1; k <= 19; ++k) len[k] = v_norm(v_sub(P[k + 1], P[k]));
  len[7] = L.ri * th;
  if (len[2] < 0.0005) {
    P[3] = P[2];
    P[13] = L.stator ? P[12] : P[14];
    len[2] = len[12] = len[13] = 0.0;
  }

  // Node counts.
  auto& N = L.n;
  N[2] = v_count(len[2], 1.0, sA);
  N[3] = v_count(len[3], 1.0, sA);
  N[1] = na - N[2] - N[3] + 2;
  N[4] = v_count(len[4], 0.4, sA);
  N[5] = v_count(len[5], 0.4, sA);
  N[6] = v_count(len[6], 2.3, aI);
  N[7] = v_count(len[7], L.shaft ? 1.0 : 2.3, aI);
  N[8] = v_count(len[8], L.shaft ? 1.0 : 1.3, aI);
  N[9] = v_count(len[9], 1.0, sA);
  N[10] = v_count(len[10], 1.3, aI);
  N[11] = v_count(len[11], 1.3, aI);
  for (int k = 12; k <= 16; ++k) N[k] = v_count(len[k], 0.5, sA);
  N[17] = v_count(len[17], 0.5, aI);
  N[18] = v_count(len[18], 0.5, aI);
  N[19] = v_count(len[19], 1.0, sA);
  if (N[3] <= 1) N[1] = na - N[2] - N[3] + 1;
  if (N[2] < 2) {
    if (N[1] != 2) N[1] -= 1;
    if (N[2] == 1) N[2] = 2;
  } else if (N[1] == 1) {
    N[1] = 2;
  }
  // A pocket end far out on a short half pole leaves the contour arc to the axis too few nodes.
  N[1] = std::max(N[1], 2);
  for (int k = 3; k <= 16; ++k) {
    if (N[k] == 1) N[k] = 2;
  }
  const double d1 = sA * f, d2 = 2.0 * sA * f;

  TplSector& S = L.sector;
  const double rmin = std::min(L.ra, L.ri), rmax = 1.1 * std::max(L.ra, L.ri);
  S.window = {v_polar(rmin, -th), v_polar(rmin, th), {rmax, 0.0}, v_polar(rmax, -th),
              v_polar(rmax, th)};
  auto& ch = S.chains;
  const bool nodes = in.nodes;
  auto line = [&](TplPoint a, TplPoint b, int count, bool contour) {
    if (nodes || contour) ch.push_back(tpl_chain(TplChainKind::line, a, b, count));
  };
  // A chain laid by node distance; returns its count.
  auto dist = [&](TplPoint a, TplPoint b, double d, bool contour) {
    const int count = v_dist_count(a, b, d);
    if (nodes || contour) ch.push_back(tpl_chain(TplChainKind::line, a, b, count));
    return count;
  };
  auto arc_c = [&](TplPoint a, TplPoint b, int count) {
    TplChain c = tpl_chain(TplChainKind::arc, a, b, count);
    c.centre = C;
    c.radius = ha;
    ch.push_back(c);
  };
  auto arc_o = [&](TplPoint a, TplPoint b, int count, bool contour) {
    if (nodes || contour) ch.push_back(tpl_chain(TplChainKind::arc_origin, a, b, count));
  };
  const bool rotor = !L.stator;
  arc_c(P[1], P[2], N[1]);
  if (len[2] > 1e-6) arc_c(P[2], P[3], N[2]);
  arc_o(P[3], P[4], N[3], true);
  if (rotor) line(P[6], P[14], N[3], false);
  if (rotor && L.regular_p3) line(P[5], P[13], N[3], false);
  if (N[12] >= 1 && L.br > 0.0) line(P[13], P[12], N[2], true);
  if (rotor) line(P[13], P[14], N[5], true);
  line(P[6], P[5], N[5], false);
  if (nodes) ch.push_back(tpl_chain(TplChainKind::polar, P[6], P[7], N[6]));
  arc_o(P[50], P[7], N[7], true);
  dist(P[9], P[8], d2, false);
  dist(P[15], P[50], d2, false);
  N[17] = std::max(N[15], N[16]);
  (g <= kHalfPi ? N[16] : N[15]) = N[17] + (L.de != 0.0 ? 1 : 0);
  if (len[16] > 1e-6) dist(P[16], P[17], d1, true);
  dist(P[9], P[10], d1, false);
  dist(P[10], P[11], d2, false);
  line(P[15], P[16], N[15], true);
  line(P[17], P[18], N[17], true);
  const int ng = dist(P[15], P[18], d2, false);
  int nb = 0;
  if (g <= kHalfPi) {
    nb = dist(P[9], P[16], d1, false);
    line(P[10], P[17], nb, false);
  } else {
    nb = dist(P[9], P[15], d1, false);
    line(P[10], P[16], nb, false);
  }
  arc_o(P[8], P[50], std::max(2, (nodes ? nb : N[2]) + N[15] - 1), true);
  dist(P[2], P[12], d1, false);
  if (L.regular_p3) dist(P[13], P[3], d1, false);
  dist(P[4], P[5], d1, false);
  if (L.stator && g > kHalfPi - th) arc_o(P[12], P[5], N[3], true);

  // The magnet pieces along the upper leg, each with its strip of the pocket gap.
  const int nmx = L.pieces;
  const TplPoint step = v_scale(v_sub(P[12], P[17]), 1.0 / nmx);
  const double piece = L.bm / nmx;
  const double few = embedded_nint(par[10]) <= 2 ? 0.8 : 1.0;
  const int nm = std::max(2, embedded_nint(few * piece / (sA * sqn)) + 1);
  const bool gap_strip = L.de > 0.0;
  auto row = [&](TplPoint start, int i) { return v_add(start, v_scale(step, i - 1)); };
  std::vector<TplPoint> upper;
  for (int i = 1; i <= nmx; ++i) {
    const bool last = i == nmx;
    const TplPoint a0 = row(P[17], i), b0 = row(P[18], i), c0 = row(P[15], i);
    const TplPoint a1 = last ? P[12] : row(P[17], i + 1);
    const TplPoint b1 = last ? P[19] : row(P[18], i + 1);
    const TplPoint c1 = last ? P[14] : row(P[15], i + 1);
    ch.push_back(tpl_chain(TplChainKind::line, a0, a1, nm));
    ch.push_back(tpl_chain(TplChainKind::line, b0, b1, nm));
    ch.push_back(tpl_chain(TplChainKind::line, a1, b1, N[17]));
    const TplPoint m = v_mean3(a0, a1, b1);
    upper.push_back(m);
    if (nodes) S.areas.push_back(embedded_air_area(m));
    if (gap_strip) {
      ch.push_back(tpl_chain(TplChainKind::line, c0, c1, nm));
      ch.push_back(tpl_chain(TplChainKind::line, c1, b1, ng));
      if (nodes) S.areas.push_back(embedded_air_area(v_mean3(c0, c1, b1)));
    }
  }
  if (L.stator) line(P[6], P[14], N[3], false);
  L.magnets = upper;
  for (const TplPoint& m : upper) L.magnets.push_back({m.x, -m.y});

  // The conducting shaft.
  L.shaft = L.shaft && L.ri > 1e-6 && L.ri < L.ra;
  if (L.shaft) {
    const int ns = embedded_nint(1.25 * (L.ri - L.rs) / (aI * sqn)) + 1;
    line(P[8], P[58], ns, true);
    line(P[7], P[57], ns, true);
    int nsa = embedded_nint(1.5 * (L.rs * th / 2.0) / (aI * sqn)) + 1;
    if (nsa < 3) nsa = 4;
    if (L.rs > 0.0) arc_o(P[58], P[57], nsa, true);
    if (nodes) {
      S.areas.push_back(shaft_ring_area(v_mean3(P[8], P[7], P[57]), in.shaft_curve_key));
    }
  }

  // The two-layer air-gap band over the half pole.
  L.band = in.band && std::abs(L.gap) > 1e-6;
  const double hb = sg * L.gap;
  P[26] = {L.ra + hb / 2.0, 0.0};
  P[27] = {L.ra + hb, 0.0};
  P[29] = side(L.ra + hb / 2.0);
  P[28] = side(L.ra + hb);
  if (!L.band) {
    P[27] = P[1];
    P[28] = P[4];
  }

  // The iron areas of the half pole; the end triangles form a second subregion when iron.
  std::vector<TplArea>& A = S.areas;
  const int key = in.iron_curve_key;
  bool first = true;
  auto iron = [&](TplPoint ref) {
    A.push_back(embedded_iron_area(ref, key, first));
    first = false;
  };
  iron(v_mean3(P[6], P[7], P[8]));
  iron(v_add(v_mean3(P[1], P[17], P[10]), {0.0, 1e-4}));
  if (L.hs != 0.0) iron(v_mean3(P[10], P[17], P[9]));
  if (N[2] > 0 && L.br != 0.0 && L.regular_p3) iron(v_mean3(P[2], P[3], P[12]));
  if (N[3] > 0 && N[4] > 0) {
    const TplPoint other = L.stator ? P[12] : P[13];
    const double r = 0.5 * (v_norm(P[4]) + v_norm(other));
    const double phi = 0.5 * (std::atan2(P[4].y, P[4].x) + std::atan2(other.y, other.x));
    iron(v_polar(r, phi));
  }
  if (N[3] > 0 && N[5] > 0 && (rotor || g > kHalfPi - th)) iron(v_mean3(P[5], P[13], P[14]));
  iron(v_mean3(P[8], P[50], P[15]));
  bool first_end = true;
  auto end_triangle = [&](TplPoint ref, bool own_area) {
    TplArea a = L.air_triangles ? embedded_air_area(ref)
                                : embedded_iron_area(ref, key, first_end, "Iron2", 2);
    // A stator's triangle at the air-gap side has no chains of its own: it is part of the
    // iron beside it and is left alone there.
    a.only_if_empty = !own_area;
    if (!L.air_triangles) first_end = false;
    A.push_back(a);
  };
  if (N[15] > 0 && N[16] > 0) end_triangle(v_mean3(P[15], P[16], P[17]), true);
  if (N[12] > 0 && N[13] > 0) end_triangle(v_mean3(P[12], P[13], P[14]), rotor);
  if (!nodes) A.clear();

  // Band chains and layers, mirrored with the half pole.
  if (L.band) {
    EmbeddedBand b;
    b.ra = L.ra;
    b.height = hb;
    b.pitch = th;
    b.arc_nodes = na;
    b.h = sA;
    b.contour_start = P[1];
    b.contour_end = P[4];
    std::vector<TplChain> band_chains;
    std::vector<TplArea> band_areas;
    add_embedded_band(b, band_chains, band_areas);
    if (nodes) {
      ch.insert(ch.end(), band_chains.begin(), band_chains.end());
      A.insert(A.end(), band_areas.begin(), band_areas.end());
    }
  }

  S.mirror_axis = rotor ? std::array<TplPoint, 2>{P[8], P[27]}
                        : std::array<TplPoint, 2>{P[27], P[8]};
  S.bcond = false;
  const double ry = L.shaft ? L.rs : L.ri;
  const TplPoint q4 = side(ry);
  S.corners = {TplPoint{q4.x, -q4.y}, TplPoint{P[28].x, -P[28].y}, P[28], q4};
  return L;
}

}  // namespace quelm::model
