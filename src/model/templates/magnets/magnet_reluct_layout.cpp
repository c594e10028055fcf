#include "model/templates/magnets/magnet_reluct_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/numbers.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/magnets/embedded_magnet_parts.h"

namespace quelm::model {

namespace magnet_reluct_layout_detail {

using P = TplPoint;

P mr_add(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P mr_sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P mr_scale(P a, double s) { return {a.x * s, a.y * s}; }
P mr_mid(P a, P b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }
double mr_norm(P a) { return std::hypot(a.x, a.y); }
double mr_angle(P a) { return std::atan2(a.y, a.x); }
P mr_dir(double phi) { return {std::cos(phi), std::sin(phi)}; }
// The unit vector across the direction psi, on its right-hand side.
P mr_across(double psi) { return {std::sin(psi), -std::cos(psi)}; }
P mr_mean4(P a, P b, P c, P d) {
  return {(a.x + b.x + c.x + d.x) / 4.0, (a.y + b.y + c.y + d.y) / 4.0};
}
// Signed area of a polygon (counter-clockwise positive).
double mr_area(std::initializer_list<P> pts) {
  const std::vector<P> v(pts);
  double a = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const P& p = v[i];
    const P& q = v[(i + 1) % v.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2.0;
}

int mr_count(double length, double dist) {
  return ndchn_line_count(static_cast<float>(length), static_cast<float>(dist));
}

// A quadrilateral p0 p1 p2 p3 cut into n pieces across its long sides p0-p1 and p3-p2: the
// chains of both sides piece by piece and the cross lines (the last one, p1-p2, only when
// `last_cross`), and the centres of the pieces (from p0 towards p1).
std::vector<P> mr_quad_strip(P p0, P p1, P p2, P p3, int n, double dist, bool last_cross,
                             std::vector<TplChain>& chains) {
  std::vector<P> centres;
  n = std::max(1, n);
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const P u = mr_add(p0, mr_scale(mr_sub(p1, p0), t));
    const P v = mr_add(p3, mr_scale(mr_sub(p2, p3), t));
    if (i < n || last_cross) chains.push_back(tpl_dist_chain(u, v, dist));
    if (i == n) break;
    const double t2 = static_cast<double>(i + 1) / n;
    const P u2 = mr_add(p0, mr_scale(mr_sub(p1, p0), t2));
    const P v2 = mr_add(p3, mr_scale(mr_sub(p2, p3), t2));
    chains.push_back(tpl_dist_chain(u, u2, dist));
    chains.push_back(tpl_dist_chain(v, v2, dist));
    centres.push_back(mr_mean4(u, u2, v2, v));
  }
  return centres;
}

// The air of the barriers: the triangles, the end circles and central pieces without magnet.
TplArea mr_air_area(P ref, bool first) {
  TplArea a;
  a.ref = ref;
  a.name = "air ";
  a.colour = 7;
  a.group = "air ";
  a.new_subregion = first;
  return a;
}

}  // namespace magnet_reluct_layout_detail

int magnet_reluct_nint(double x) { return static_cast<int>(std::lround(x)); }

double magnet_reluct_contour_radius(double r1, double rc, double alpha) {
  const double d = r1 - rc;
  const double s = std::sin(alpha);
  return d * std::cos(alpha) + std::sqrt(std::max(0.0, rc * rc - d * d * s * s));
}

int magnet_reluct_layers_fit(int ns, double hm, double dm1, double dm, double r2, double r1) {
  while (ns > 0 && r1 < ns * (hm + dm1) + dm + r2) --ns;
  return ns;
}

MagnetReluctLayout magnet_reluct_layout(const MagnetReluctInput& in) {
  using namespace magnet_reluct_layout_detail;
  MagnetReluctLayout L;
  const TplPar& par = in.par;
  L.r1 = in.ra;
  L.r2 = 0.001 * std::abs(par[1]);
  L.hm = 0.001 * par[2];
  L.w = 0.001 * std::abs(par[3]);
  L.width_flag = par[3] < 0.0f && in.poles < 7;
  L.dm = 0.001 * par[4];
  L.dm1 = 0.001 * par[5];
  L.g = par[6] < 0.01f ? 0.0 : 0.001 * par[6];
  L.h1 = std::max(0.0005, 0.001 * std::abs(par[7]));
  L.rc = 0.001 * std::abs(par[8]);
  if (L.hm > 0.0) L.rc = std::min(L.rc, L.hm / 1.5);
  const double nc = par[9];
  L.layers_asked = std::max(2, magnet_reluct_nint(par[10]));
  L.nm = std::clamp(std::abs(magnet_reluct_nint(par[11])), 1, 5);
  L.shrink = par[1] < 0.0f || par[11] < 0.0f;
  const double kf = L.shrink ? 0.85 : 1.0;
  L.contour_r = std::max(0.9 * L.r1, std::min(L.r1, 0.001 * par[12]));
  L.nd = par[13] <= 1.0f ? 1.0 : par[13];
  L.ag = 0.001 * std::abs(par[14]);
  L.tau = 2.0 * kPiDouble / in.poles;
  const double tau = L.tau, th = tau / 2.0;

  double f = 1.3 * tau / std::max(2.0 * L.layers_asked, nc);
  double alpha = 0.45 * f - th;
  L.layers_fit = magnet_reluct_layers_fit(L.layers_asked, L.hm, L.dm1, L.dm, L.r2, L.r1);
  if (L.layers_fit == 0) {
    L.stop = MrStop::no_room;
    L.sector.refused = true;
    return L;
  }
  // The first layer's central magnet ends clear of the legs near the inter-pole axis.
  const double a1 = L.r2 + L.dm + L.hm;
  if (std::abs(std::atan2(-(L.g + L.w) / 2.0, a1)) + 0.8 * f > th) {
    L.w = 2.0 * a1 * std::tan(th - 1.4 * f);
  }
  if (L.w < 0.8 * L.hm) {
    L.centre_flag = true;
    L.w = L.g > 0.0 ? 0.0 : 0.4 * L.hm;
  }

  L.ld = L.r1 * in.airgap_step;
  const double coeff = in.poles_stored <= 2 ? 4.6 : 4.4;
  L.f_dist = coeff * L.ld * (L.nd > 1.0 ? std::pow(L.nd, 0.6) : 1.0);
  const double F = L.f_dist;
  // The contour and the band arcs carry the model's air-gap step, so that the nodes of the
  // other part of the machine meet them.
  L.nq = magnet_reluct_nint(L.r1 * th / L.ld) + 1;

  TplSector& S = L.sector;
  auto& ch = S.chains;
  const P O0{L.r2, 0.0}, O1 = mr_scale(mr_dir(-th), L.r2);
  L.s = {L.r1, 0.0};
  const P Z{L.r1 - L.contour_r, 0.0};
  L.t1 = mr_scale(mr_dir(-th), magnet_reluct_contour_radius(L.r1, L.contour_r, -th));
  S.window = {O0, O1, L.s, mr_scale(mr_dir(th), L.r1), mr_scale(mr_dir(-th), L.r1)};
  ch.push_back(tpl_arc_chain(L.t1, L.s, Z, L.contour_r, L.nq));

  // The layers, from the inner radius out.
  double l1 = L.w / L.nm;
  double chi = 0.0, phi_prev = 0.0, a_prev = 0.0;
  double a = a1;
  bool first_air = true;
  for (int layer = 1; layer <= L.layers_fit; ++layer) {
    MrLayer Y;
    if (layer == 1 && in.nodes) ch.push_back(tpl_dist_chain({a - L.hm, 0.0}, O0, F));
    if (layer > 1 &&
        2.6 * L.rc > std::cos(kPiDouble / 2.0 + alpha - phi_prev) * L.r1 * f) {
      const double before = f;
      f /= kf;
      alpha += f - before;
    }
    const double rho = magnet_reluct_contour_radius(L.r1, L.contour_r, alpha);
    Y.q = mr_scale(mr_dir(alpha), rho - L.h1 - L.rc);
    const P Q = Y.q;
    // A leg end that would reach the pole axis (or the web) leaves no room for this layer.
    if (Q.y + L.rc >= -L.g / 2.0 - 0.5 * L.rc) {
      L.stop = MrStop::too_many;
      break;
    }
    auto ends = [&](double psi) {
      Y.d1 = mr_add(Q, mr_scale(mr_across(psi), L.rc));
      Y.d2 = mr_sub(Q, mr_scale(mr_across(psi), L.rc));
    };
    double psi = 0.0;
    P A, K;
    if (layer == 1 || L.width_flag) {
      A = {a, -(L.g + L.w) / 2.0};
      const P v = mr_sub(A, Q);
      const double d = mr_norm(v);
      if (d <= L.rc * (1.0 + 1e-9)) {
        // The base of the leg lies inside its end circle: no leg can be built.
        L.stop = MrStop::leg_too_short;
        S.refused = true;
        return L;
      }
      // The two tangent points from A; the one of the smaller polar angle starts the leg.
      const double beta = std::acos(L.rc / d);
      const double base = mr_angle(v);
      const P t_a = mr_add(Q, mr_scale(mr_dir(base + beta), L.rc));
      const P t_b = mr_add(Q, mr_scale(mr_dir(base - beta), L.rc));
      const P T = mr_angle(t_a) < mr_angle(t_b) ? t_a : t_b;
      psi = mr_angle(mr_sub(T, A));
      for (int i = 0; i < 2; ++i) {
        const P m = mr_add(A, mr_scale(mr_across(psi), L.hm / 2.0));
        psi = mr_angle(mr_sub(Q, m));
      }
      ends(psi);
      K = mr_add(A, mr_scale(mr_across(psi), L.hm));
      if (layer == 1) chi = mr_angle(mr_sub(Y.d2, A));
    } else {
      bool third = L.w <= 0.0;
      double s = 0.0;
      if (!third) {
        ends(chi);
        s = Y.d2.y + (a - Y.d2.x) * std::tan(0.95 * chi);
        if (s < Y.d2.y + L.rc) s = Y.d2.y + 2.0 * L.rc;
        third = s > -L.g / 2.0;
      }
      if (!third) {
        A = {a, s};
        psi = chi;
        for (int i = 0; i < 4; ++i) {
          if (i > 0) ends(psi);
          K = mr_add(A, mr_scale(mr_across(psi), L.hm));
          psi = mr_angle(mr_sub(Q, mr_mid(A, K)));
        }
      } else {
        // The leg runs straight to the web line y = -g/2.
        auto base_on_web = [&](double dir) {
          ends(dir);
          const double sn = std::sin(dir);
          // The base lies back along the leg from its end; a leg that would meet the web
          // line beyond its end (or never) cannot be built.
          const double t = std::abs(sn) < 1e-12 ? 1.0 : (-L.g / 2.0 - Y.d2.y) / sn;
          if (t >= 0.0) return P{2.0 * L.r1, 0.0};
          return P{Y.d2.x + t * std::cos(dir), -L.g / 2.0};
        };
        A = base_on_web(chi);
        // The layer must also clear the one before it along the axis.
        if (mr_norm(A) >= L.r1 || A.x - L.hm <= a_prev) {
          L.stop = MrStop::too_many;
          break;
        }
        if (mr_norm(A) <= L.r2) {
          L.stop = MrStop::ri_too_large;
          S.refused = true;
          return L;
        }
        K = mr_add(A, mr_scale(mr_across(chi), L.hm));
        psi = mr_angle(mr_sub(Q, mr_mid(A, K)));
        A = base_on_web(psi);
        if (mr_norm(A) >= L.r1 || A.x - L.hm <= a_prev) {
          L.stop = MrStop::too_many;
          break;
        }
        K = mr_add(A, mr_scale(mr_across(psi), L.hm));
        a = A.x;
      }
    }
    // The leg end: a half circle of air beyond the chord D1-D2.
    ch.push_back(tpl_arc_chain(Y.d1, Y.d2, Q, L.rc, 7));
    Y.a = A;
    Y.k = K;
    Y.a2 = {A.x, -L.g / 2.0};
    Y.b2 = {A.x - L.hm, -L.g / 2.0};
    Y.b = {A.x - L.hm, A.y};
    Y.e = {a, 0.0};
    Y.e2 = {a - L.hm, 0.0};
    psi = mr_angle(mr_sub(Q, mr_mid(A, K)));
    Y.phi = psi + kPiDouble / 2.0;

    // The leg: magnet pieces from the circle to the base.
    L.magnet_area += mr_area({Y.d2, A, K, Y.d1});
    const double leg_len = mr_norm(mr_sub(A, Y.d2));
    if (layer == 1) l1 = leg_len / L.nm;
    Y.leg_pieces = layer == 1 ? L.nm : std::max(1, magnet_reluct_nint(leg_len / l1));
    Y.leg_refs = mr_quad_strip(Y.d2, A, K, Y.d1, Y.leg_pieces, F, true, ch);
    if (layer == 1 && in.nodes) {
      L.h = mr_scale(mr_dir(-th), mr_norm(Y.d1));
      ch.push_back(tpl_dist_chain(L.h, Y.d1, 0.7 * F));
    }
    // The central magnet half between A and the web.
    // (A central piece narrower than a micrometre is none.)
    const bool centre = L.w > 0.0 && A.y < Y.a2.y - 1e-6;
    if (centre) {
      const double len = mr_norm(mr_sub(A, Y.a2));
      Y.centre_pieces = std::max(1, magnet_reluct_nint(len / l1));
      Y.centre_refs = mr_quad_strip(A, Y.a2, Y.b2, Y.b, Y.centre_pieces, F, false, ch);
      if (!L.centre_flag) L.magnet_area += mr_area({A, Y.a2, Y.b2, Y.b});
    } else {
      Y.a2 = A;
      Y.b2 = Y.b;
    }
    // The web and the axis across the layer.
    if (in.nodes) {
      const int n_axis = mr_count(L.hm, F / 2.0);
      ch.push_back(tpl_chain(TplChainKind::line, Y.e, Y.e2, n_axis));
      // A'-B' is the axis chain itself when the layer meets the axis.
      if (Y.a2.y < -1e-9) {
        ch.push_back(tpl_chain(TplChainKind::line, Y.a2, Y.b2, n_axis));
      }
      ch.push_back(tpl_dist_chain(Y.a2, Y.e, F));
      ch.push_back(tpl_dist_chain(Y.e2, Y.b2, F));
      if (L.g > 0.0) {
        const P web{(Y.e.x + Y.e2.x + 2.0 * Y.b2.x) / 4.0, (Y.e.y + Y.e2.y + 2.0 * Y.b2.y) / 4.0};
        S.areas.push_back(embedded_iron_area(web, in.iron_curve_key, false));
      }
    }
    // The air triangle and the end circle.
    ch.push_back(tpl_dist_chain(K, Y.b, F));
    if (in.nodes) {
      S.areas.push_back(mr_air_area(mr_scale(mr_add(mr_add(A, Y.b), K), 1.0 / 3.0), first_air));
      first_air = false;
      S.areas.push_back(mr_air_area(mr_add(Q, mr_scale(mr_dir(psi), L.rc / 2.0)), false));
      for (const P& r : Y.leg_refs) S.areas.push_back(embedded_air_area(r));
      for (const P& r : Y.centre_refs) {
        S.areas.push_back(L.centre_flag ? mr_air_area(r, false) : embedded_air_area(r));
      }
    }
    // The pole axis from the layer before.
    if (layer > 1 && in.nodes) {
      const int n = std::max(3, magnet_reluct_nint(std::abs(a_prev - (a - L.hm)) / F) + 1);
      ch.push_back(tpl_chain(TplChainKind::line, {a_prev, 0.0}, Y.e2, n));
    }
    L.layers.push_back(Y);
    phi_prev = Y.phi;
    a_prev = a;
    a = a + L.dm1 + L.hm;
    f *= kf;
    alpha += f;
  }
  if (L.layers.empty()) {
    L.stop = MrStop::no_room;
    S.refused = true;
    return L;
  }
  // The pole axis from the last layer to the contour.
  if (in.nodes) ch.push_back(tpl_dist_chain({a_prev, 0.0}, L.s, F));

  // The side line and the inner arc.
  if (in.nodes) {
    const double q = 2.0 * F * std::pow(L.nd, 0.4);
    ch.push_back(tpl_dist_chain(L.h, L.t1, F / std::sqrt(L.nd)));
    ch.push_back(tpl_chain(TplChainKind::line, L.h, O1,
                           std::max(5, magnet_reluct_nint(mr_norm(mr_sub(L.h, O1)) / q) + 1)));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, O1, O0,
                           std::max(4, magnet_reluct_nint(L.r2 * tau / q) + 1)));
  }
  // The iron: the core under the first layer and the pole rim round all of them.
  L.core_ref = mr_scale(mr_dir(-tau / 4.0), L.r2 + L.dm / 2.0);
  L.rim_ref = mr_scale(mr_dir(-0.98 * th), mr_norm(L.t1) - L.h1 / 2.0);
  if (in.nodes) {
    S.areas.insert(S.areas.begin(), embedded_iron_area(L.core_ref, in.iron_curve_key, true));
    S.areas.insert(S.areas.begin() + 1, embedded_iron_area(L.rim_ref, in.iron_curve_key, false));
  }

  // The two-layer band over the half pole.
  const double rb = L.r1 + L.ag;
  if (in.band && in.nodes) {
    const P L1 = mr_scale(mr_dir(-th), L.r1 + L.ag / 2.0), L2 = mr_scale(mr_dir(-th), rb);
    const P L3{rb, 0.0}, L4{L.r1 + L.ag / 2.0, 0.0};
    ch.push_back(tpl_dist_chain(L.t1, L1, L.ld));
    ch.push_back(tpl_chain(TplChainKind::line, L4, L.s, 2));
    ch.push_back(tpl_chain(TplChainKind::line, L1, L2, 2));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, L1, L4, L.nq));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, L2, L3, L.nq));
    ch.push_back(tpl_chain(TplChainKind::line, L3, L4, 2));
    S.areas.push_back(embedded_air_area(mr_scale(mr_dir(-tau / 4.0), L.r1 + L.ag / 4.0)));
    S.areas.push_back(embedded_air_area(mr_scale(mr_dir(-tau / 4.0), L.r1 + 0.75 * L.ag)));
  }

  S.mirror_axis = {P{in.band ? rb : L.r1, 0.0}, O0};
  const P O1m{O1.x, -O1.y};
  S.bcond_line = {O1m, O1};
  const P outer = in.band ? mr_scale(mr_dir(-th), rb) : L.t1;
  S.corners = {O1, outer, P{outer.x, -outer.y}, O1m};

  // The magnets of one pole: every piece and its mirror image, magnetised across the legs and
  // along the pole axis in the centre.
  for (const MrLayer& Y : L.layers) {
    for (const P& r : Y.leg_refs) {
      L.magnets.push_back(r);
      L.magnet_axes.push_back(Y.phi);
      L.magnets.push_back({r.x, -r.y});
      L.magnet_axes.push_back(-Y.phi);
    }
    if (L.centre_flag) continue;
    for (const P& r : Y.centre_refs) {
      L.magnets.push_back(r);
      L.magnet_axes.push_back(0.0);
      L.magnets.push_back({r.x, -r.y});
      L.magnet_axes.push_back(0.0);
    }
  }
  return L;
}

std::string magnet_reluct_summary_line(const std::string& step_text, int new_elements,
                                       int total_elements) {
  std::string step6 = step_text.substr(0, 6);
  step6.resize(6, ' ');
  std::string model_text = io::fmt_string("( I6 )", new_elements);
  model_text.resize(7, ' ');
  std::string total_text = io::fmt_string("( I6 )", total_elements).substr(0, 6);
  total_text.resize(6, ' ');
  std::string line = " Airgap mesh width: " + step6 + " [Degr] ";
  line += " No Elem. Model:" + model_text;
  line += " No Elem. Total:" + total_text + " ";
  line.resize(80, ' ');
  return line;
}

std::string magnet_reluct_area_line(double pole_area_m2) {
  std::string line = " Magnet Area  : ";
  line += "   ";
  line += io::fmt_string("( I7 )", magnet_reluct_nint(pole_area_m2 * 1e6));
  line += " [mm**2]";
  line.resize(80, ' ');
  return line;
}

}  // namespace quelm::model
