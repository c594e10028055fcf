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

// A web between the central magnet halves thinner than this (mm) is none.
constexpr float kNoWebBelowMm = 0.01f;
// The iron bridge over a leg end is at least half a millimetre (m): thinner iron between the
// leg-end circle and the contour cannot be meshed.
constexpr double kMinBridge = 0.0005;
// The radius of a leg-end circle is at most the magnet height over 1.5, so that the circle
// stays in proportion to the leg it closes.
constexpr double kMagnetOverCircle = 1.5;
// The first leg is cut into 1 to 5 magnet pieces.
constexpr int kMaxLegPieces = 5;
// A negative inside radius or piece count asks for shrinking angle steps: each layer's step
// 85 % of the one before.
constexpr double kShrinkFactor = 0.85;
// The pole contour circle is at least 90 % of the rotor radius: a smaller one cuts into the
// outer layers' bridges.
constexpr double kMinContourShare = 0.9;
// A negative magnet width builds every layer's leg from the tangent, as the first one, on
// machines of up to 6 poles: narrower poles leave no room for it.
constexpr int kWidthFlagPoles = 7;
// The angle step between the leg ends: 1.3 pitches shared among twice the layers (or the
// circle count NC, if larger); the first leg end 0.45 steps from the inter-pole axis.
constexpr double kStepPitches = 1.3;
constexpr double kFirstEndSteps = 0.45;
// The first layer's central magnet ends 0.8 steps clear of the inter-pole axis, or it is
// narrowed to end 1.4 steps clear of it.
constexpr double kCentreClearSteps = 0.8;
constexpr double kCentreNarrowSteps = 1.4;
// A central magnet narrower than 0.8 magnet heights is none: the centre is air, 0.4 heights
// wide (none at all with a web).
constexpr double kCentreMinHeights = 0.8;
constexpr double kCentreAirHeights = 0.4;
// The node distance: 4.6 air-gap steps on a 2-pole model, else 4.4, coarser by the relative
// node distance to the power 0.6.
constexpr double kDistStepsTwoPole = 4.6, kDistSteps = 4.4;
constexpr double kDistPower = 0.6;
// A leg end closer to the leg before it than 2.6 circle radii (measured across that leg over
// one step along the contour) widens the step: the iron between them would be too thin.
constexpr double kLegEndRoomRadii = 2.6;
// A leg end within half a circle radius of the axis (or the web) leaves no room for the layer.
constexpr double kAxisClearRadii = 0.5;
// The leg's direction: two passes aim its middle line at the end circle's centre from a
// tangent; the parallel legs of the later layers four.
constexpr int kTangentPasses = 2;
constexpr int kParallelPasses = 4;
// Later legs start a little steeper than the first one (95 % of its angle) so that they stay
// clear of it towards the axis.
constexpr double kParallelSlope = 0.95;
// A base inside the circle by less than a billionth of its radius counts as inside.
constexpr double kInsideCircle = 1e-9;
// A direction this near to the axis direction never meets the web line.
constexpr double kParallelToAxis = 1e-12;
// The half circle at a leg end: 7 nodes.
constexpr int kEndCircleNodes = 7;
// The side line from the first leg end at 0.7 node distances: the bridge is thin.
constexpr double kBridgeDistance = 0.7;
// A central piece narrower than a micrometre is none; a web side that ends on the axis (to a
// nanometre) is the axis chain itself.
constexpr double kNoCentreBelow = 1e-6;
constexpr double kOnAxis = 1e-9;
// The fewest nodes of the pole axis between two layers, of the side line and the inner arc.
constexpr int kMinAxisNodes = 3;
constexpr int kMinSideNodes = 5;
constexpr int kMinInnerArcNodes = 4;
// The side line and the inner arc at two node distances, coarser by the relative node
// distance to the power 0.4: the iron inside the first layer is meshed coarser.
constexpr double kInnerDistances = 2.0;
constexpr double kInnerPower = 0.4;
// Midway across the half pole: a quarter pitch from the pole axis, where the core's and the
// band's reference points lie (the core half the distance DM above RI).
constexpr double kMidHalfPoleDivisor = 4.0;
// The rim's reference 98 % of half a pitch from the pole axis, halfway through the bridge:
// beside the last leg's end circle.
constexpr double kRimRefShare = 0.98;
// The band's references at a quarter and at three quarters of the band height: one in each of
// its two layers.
constexpr double kBandLowerDivisor = 4.0;
constexpr double kBandUpperShare = 0.75;

// What the parts of the layout share beyond the layout record.
struct MrFrame {
  double th = 0.0;   // half the pitch
  double kf = 1.0;   // the factor of the angle step from layer to layer
  double nc = 0.0;   // the circle count NC
  P o0, o1;          // RI on the pole axis and on the inter-pole axis
};

// The state of the walk over the layers, from the inner radius out.
struct LayerWalk {
  double f = 0.0;      // the angle step
  double alpha = 0.0;  // the polar angle of the leg end
  double l1 = 0.0;     // the length of a leg piece of the first layer
  double chi = 0.0;    // the direction of the first leg
  double phi_prev = 0.0, a_prev = 0.0;
  double a = 0.0;      // the layer's outer face on the pole axis
  bool first_air = true;
};

// The leg of a layer as placed: its base A, its second base point K and its direction.
struct Leg {
  P a, k;
  double psi = 0.0;
};

// How a layer ended.
enum class LayerEnd {
  built,    // the layer stands: the next one follows
  last,     // no room for it: the layers so far are kept
  refused,  // nothing is built
};

// The working quantities of the argument record.
MrFrame read_dimensions(const MagnetReluctInput& in, MagnetReluctLayout& L) {
  const TplPar& par = in.par;
  MrFrame M;
  L.r1 = in.ra;
  L.r2 = kMetresPerMm * std::abs(par[1]);
  L.hm = kMetresPerMm * par[2];
  L.w = kMetresPerMm * std::abs(par[3]);
  L.width_flag = par[3] < 0.0f && in.poles < kWidthFlagPoles;
  L.dm = kMetresPerMm * par[4];
  L.dm1 = kMetresPerMm * par[5];
  L.g = par[6] < kNoWebBelowMm ? 0.0 : kMetresPerMm * par[6];
  L.h1 = std::max(kMinBridge, kMetresPerMm * std::abs(par[7]));
  L.rc = kMetresPerMm * std::abs(par[8]);
  if (L.hm > 0.0) L.rc = std::min(L.rc, L.hm / kMagnetOverCircle);
  M.nc = par[9];
  L.layers_asked = std::max(2, magnet_reluct_nint(par[10]));
  L.nm = std::clamp(std::abs(magnet_reluct_nint(par[11])), 1, kMaxLegPieces);
  L.shrink = par[1] < 0.0f || par[11] < 0.0f;
  M.kf = L.shrink ? kShrinkFactor : 1.0;
  L.contour_r = std::max(kMinContourShare * L.r1, std::min(L.r1, kMetresPerMm * par[12]));
  L.nd = par[13] <= 1.0f ? 1.0 : par[13];
  L.ag = kMetresPerMm * std::abs(par[14]);
  L.tau = 2.0 * kPiDouble / in.poles;
  M.th = L.tau / 2.0;
  return M;
}

// The first layer's central magnet ends clear of the legs near the inter-pole axis; one too
// narrow is none.
void fit_centre_width(MagnetReluctLayout& L, const MrFrame& M, double f, double a1) {
  if (std::abs(std::atan2(-(L.g + L.w) / 2.0, a1)) + kCentreClearSteps * f > M.th) {
    L.w = 2.0 * a1 * std::tan(M.th - kCentreNarrowSteps * f);
  }
  if (L.w < kCentreMinHeights * L.hm) {
    L.centre_flag = true;
    L.w = L.g > 0.0 ? 0.0 : kCentreAirHeights * L.hm;
  }
}

// The air-gap step along the contour, the node distance and the nodes of the contour.
void pick_distances(const MagnetReluctInput& in, MagnetReluctLayout& L, const MrFrame& M) {
  L.ld = L.r1 * in.airgap_step;
  const double coeff = in.poles_stored <= 2 ? kDistStepsTwoPole : kDistSteps;
  L.f_dist = coeff * L.ld * (L.nd > 1.0 ? std::pow(L.nd, kDistPower) : 1.0);
  // The contour and the band arcs carry the model's air-gap step, so that the nodes of the
  // other part of the machine meet them.
  L.nq = magnet_reluct_nint(L.r1 * M.th / L.ld) + 1;
}

// The window of the half pole and the pole contour from the inter-pole axis to the pole axis.
void lay_contour(MagnetReluctLayout& L, MrFrame& M) {
  TplSector& S = L.sector;
  M.o0 = {L.r2, 0.0};
  M.o1 = mr_scale(mr_dir(-M.th), L.r2);
  L.s = {L.r1, 0.0};
  const P Z{L.r1 - L.contour_r, 0.0};
  L.t1 = mr_scale(mr_dir(-M.th), magnet_reluct_contour_radius(L.r1, L.contour_r, -M.th));
  S.window = {M.o0, M.o1, L.s, mr_scale(mr_dir(M.th), L.r1), mr_scale(mr_dir(-M.th), L.r1)};
  S.chains.push_back(tpl_arc_chain(L.t1, L.s, Z, L.contour_r, L.nq));
}

// The end points D1, D2 of the leg-end circle's chord across the direction psi.
void set_leg_ends(const MagnetReluctLayout& L, MrLayer& Y, double psi) {
  Y.d1 = mr_add(Y.q, mr_scale(mr_across(psi), L.rc));
  Y.d2 = mr_sub(Y.q, mr_scale(mr_across(psi), L.rc));
}

// The leg end of the layer under the contour: the step widened where the leg ends crowd; no
// room when the end would reach the pole axis (or the web).
bool place_leg_end(MagnetReluctLayout& L, const MrFrame& M, LayerWalk& W, MrLayer& Y,
                   int layer) {
  if (layer > 1 &&
      kLegEndRoomRadii * L.rc > std::cos(kPiDouble / 2.0 + W.alpha - W.phi_prev) * L.r1 * W.f) {
    const double before = W.f;
    W.f /= M.kf;
    W.alpha += W.f - before;
  }
  const double rho = magnet_reluct_contour_radius(L.r1, L.contour_r, W.alpha);
  Y.q = mr_scale(mr_dir(W.alpha), rho - L.h1 - L.rc);
  // A leg end that would reach the pole axis (or the web) leaves no room for this layer.
  if (Y.q.y + L.rc >= -L.g / 2.0 - kAxisClearRadii * L.rc) {
    L.stop = MrStop::too_many;
    return false;
  }
  return true;
}

// The first leg (and every leg of a kept width): from the central magnet's end at the tangent
// to the end circle, its middle line aimed at the circle's centre.
LayerEnd tangent_leg(MagnetReluctLayout& L, LayerWalk& W, MrLayer& Y, int layer, Leg& G) {
  const P Q = Y.q;
  G.a = {W.a, -(L.g + L.w) / 2.0};
  const P v = mr_sub(G.a, Q);
  const double d = mr_norm(v);
  if (d <= L.rc * (1.0 + kInsideCircle)) {
    // The base of the leg lies inside its end circle: no leg can be built.
    L.stop = MrStop::leg_too_short;
    L.sector.refused = true;
    return LayerEnd::refused;
  }
  // The two tangent points from A; the one of the smaller polar angle starts the leg.
  const double beta = std::acos(L.rc / d);
  const double base = mr_angle(v);
  const P t_a = mr_add(Q, mr_scale(mr_dir(base + beta), L.rc));
  const P t_b = mr_add(Q, mr_scale(mr_dir(base - beta), L.rc));
  const P T = mr_angle(t_a) < mr_angle(t_b) ? t_a : t_b;
  G.psi = mr_angle(mr_sub(T, G.a));
  for (int i = 0; i < kTangentPasses; ++i) {
    const P m = mr_add(G.a, mr_scale(mr_across(G.psi), L.hm / 2.0));
    G.psi = mr_angle(mr_sub(Q, m));
  }
  set_leg_ends(L, Y, G.psi);
  G.k = mr_add(G.a, mr_scale(mr_across(G.psi), L.hm));
  if (layer == 1) W.chi = mr_angle(mr_sub(Y.d2, G.a));
  return LayerEnd::built;
}

// A leg that runs straight to the web line y = -g/2, clear of the layer before along the axis;
// its base sets the layer's place on the axis.
LayerEnd web_leg(MagnetReluctLayout& L, LayerWalk& W, MrLayer& Y, Leg& G) {
  const P Q = Y.q;
  auto base_on_web = [&](double dir) {
    set_leg_ends(L, Y, dir);
    const double sn = std::sin(dir);
    // The base lies back along the leg from its end; a leg that would meet the web
    // line beyond its end (or never) cannot be built.
    const double t = std::abs(sn) < kParallelToAxis ? 1.0 : (-L.g / 2.0 - Y.d2.y) / sn;
    if (t >= 0.0) return P{2.0 * L.r1, 0.0};
    return P{Y.d2.x + t * std::cos(dir), -L.g / 2.0};
  };
  G.a = base_on_web(W.chi);
  // The layer must also clear the one before it along the axis.
  if (mr_norm(G.a) >= L.r1 || G.a.x - L.hm <= W.a_prev) {
    L.stop = MrStop::too_many;
    return LayerEnd::last;
  }
  if (mr_norm(G.a) <= L.r2) {
    L.stop = MrStop::ri_too_large;
    L.sector.refused = true;
    return LayerEnd::refused;
  }
  G.k = mr_add(G.a, mr_scale(mr_across(W.chi), L.hm));
  G.psi = mr_angle(mr_sub(Q, mr_mid(G.a, G.k)));
  G.a = base_on_web(G.psi);
  if (mr_norm(G.a) >= L.r1 || G.a.x - L.hm <= W.a_prev) {
    L.stop = MrStop::too_many;
    return LayerEnd::last;
  }
  G.k = mr_add(G.a, mr_scale(mr_across(G.psi), L.hm));
  W.a = G.a.x;
  return LayerEnd::built;
}

// A later leg parallel to the first one, its base on the layer's outer face; where that base
// would pass the web line (or there is no central magnet) the leg runs to the web line.
LayerEnd parallel_leg(MagnetReluctLayout& L, LayerWalk& W, MrLayer& Y, Leg& G) {
  const P Q = Y.q;
  bool third = L.w <= 0.0;
  double s = 0.0;
  if (!third) {
    set_leg_ends(L, Y, W.chi);
    s = Y.d2.y + (W.a - Y.d2.x) * std::tan(kParallelSlope * W.chi);
    if (s < Y.d2.y + L.rc) s = Y.d2.y + 2.0 * L.rc;
    third = s > -L.g / 2.0;
  }
  if (third) return web_leg(L, W, Y, G);
  G.a = {W.a, s};
  G.psi = W.chi;
  for (int i = 0; i < kParallelPasses; ++i) {
    if (i > 0) set_leg_ends(L, Y, G.psi);
    G.k = mr_add(G.a, mr_scale(mr_across(G.psi), L.hm));
    G.psi = mr_angle(mr_sub(Q, mr_mid(G.a, G.k)));
  }
  return LayerEnd::built;
}

// The leg end's half circle of air beyond the chord D1-D2, the layer's corners, and the leg:
// magnet pieces from the circle to the base; the first leg's end joined to the side line.
void lay_leg(const MagnetReluctInput& in, MagnetReluctLayout& L, const MrFrame& M, LayerWalk& W,
             MrLayer& Y, int layer, Leg& G) {
  auto& ch = L.sector.chains;
  const P Q = Y.q;
  const P A = G.a, K = G.k;
  ch.push_back(tpl_arc_chain(Y.d1, Y.d2, Q, L.rc, kEndCircleNodes));
  Y.a = A;
  Y.k = K;
  Y.a2 = {A.x, -L.g / 2.0};
  Y.b2 = {A.x - L.hm, -L.g / 2.0};
  Y.b = {A.x - L.hm, A.y};
  Y.e = {W.a, 0.0};
  Y.e2 = {W.a - L.hm, 0.0};
  G.psi = mr_angle(mr_sub(Q, mr_mid(A, K)));
  Y.phi = G.psi + kPiDouble / 2.0;

  L.magnet_area += mr_area({Y.d2, A, K, Y.d1});
  const double leg_len = mr_norm(mr_sub(A, Y.d2));
  if (layer == 1) W.l1 = leg_len / L.nm;
  Y.leg_pieces = layer == 1 ? L.nm : std::max(1, magnet_reluct_nint(leg_len / W.l1));
  Y.leg_refs = mr_quad_strip(Y.d2, A, K, Y.d1, Y.leg_pieces, L.f_dist, true, ch);
  if (layer == 1 && in.nodes) {
    L.h = mr_scale(mr_dir(-M.th), mr_norm(Y.d1));
    ch.push_back(tpl_dist_chain(L.h, Y.d1, kBridgeDistance * L.f_dist));
  }
}

// The central magnet half between A and the web, in pieces of the first leg's length.
void lay_centre(MagnetReluctLayout& L, const LayerWalk& W, MrLayer& Y) {
  const P A = Y.a;
  const bool centre = L.w > 0.0 && A.y < Y.a2.y - kNoCentreBelow;
  if (centre) {
    const double len = mr_norm(mr_sub(A, Y.a2));
    Y.centre_pieces = std::max(1, magnet_reluct_nint(len / W.l1));
    Y.centre_refs =
        mr_quad_strip(A, Y.a2, Y.b2, Y.b, Y.centre_pieces, L.f_dist, false, L.sector.chains);
    if (!L.centre_flag) L.magnet_area += mr_area({A, Y.a2, Y.b2, Y.b});
  } else {
    Y.a2 = A;
    Y.b2 = Y.b;
  }
}

// The web and the axis across the layer.
void lay_web(const MagnetReluctInput& in, MagnetReluctLayout& L, const MrLayer& Y) {
  if (!in.nodes) return;
  TplSector& S = L.sector;
  auto& ch = S.chains;
  const double F = L.f_dist;
  const int n_axis = mr_count(L.hm, F / 2.0);
  ch.push_back(tpl_chain(TplChainKind::line, Y.e, Y.e2, n_axis));
  // A'-B' is the axis chain itself when the layer meets the axis.
  if (Y.a2.y < -kOnAxis) ch.push_back(tpl_chain(TplChainKind::line, Y.a2, Y.b2, n_axis));
  ch.push_back(tpl_dist_chain(Y.a2, Y.e, F));
  ch.push_back(tpl_dist_chain(Y.e2, Y.b2, F));
  if (L.g > 0.0) {
    const P web{(Y.e.x + Y.e2.x + 2.0 * Y.b2.x) / 4.0, (Y.e.y + Y.e2.y + 2.0 * Y.b2.y) / 4.0};
    S.areas.push_back(embedded_iron_area(web, in.iron_curve_key, false));
  }
}

// The air triangle between the central magnet and the leg, the areas of the triangle, the end
// circle and the magnet pieces (air until the magnets are defined), and the pole axis from the
// layer before.
void lay_triangle_and_areas(const MagnetReluctInput& in, MagnetReluctLayout& L, LayerWalk& W,
                            const MrLayer& Y, int layer, const Leg& G) {
  TplSector& S = L.sector;
  auto& ch = S.chains;
  const double F = L.f_dist;
  const P A = Y.a, K = Y.k, Q = Y.q;
  ch.push_back(tpl_dist_chain(K, Y.b, F));
  if (in.nodes) {
    S.areas.push_back(mr_air_area(mr_scale(mr_add(mr_add(A, Y.b), K), 1.0 / 3.0), W.first_air));
    W.first_air = false;
    S.areas.push_back(mr_air_area(mr_add(Q, mr_scale(mr_dir(G.psi), L.rc / 2.0)), false));
    for (const P& r : Y.leg_refs) S.areas.push_back(embedded_air_area(r));
    for (const P& r : Y.centre_refs) {
      S.areas.push_back(L.centre_flag ? mr_air_area(r, false) : embedded_air_area(r));
    }
  }
  if (layer > 1 && in.nodes) {
    const int n =
        std::max(kMinAxisNodes, magnet_reluct_nint(std::abs(W.a_prev - (W.a - L.hm)) / F) + 1);
    ch.push_back(tpl_chain(TplChainKind::line, {W.a_prev, 0.0}, Y.e2, n));
  }
}

// One flux-barrier layer: its leg end, leg, central magnet, web, air triangle and areas.
LayerEnd build_layer(const MagnetReluctInput& in, MagnetReluctLayout& L, const MrFrame& M,
                     LayerWalk& W, int layer) {
  MrLayer Y;
  if (layer == 1 && in.nodes) {
    L.sector.chains.push_back(tpl_dist_chain({W.a - L.hm, 0.0}, M.o0, L.f_dist));
  }
  if (!place_leg_end(L, M, W, Y, layer)) return LayerEnd::last;
  Leg G;
  const LayerEnd placed = layer == 1 || L.width_flag ? tangent_leg(L, W, Y, layer, G)
                                                     : parallel_leg(L, W, Y, G);
  if (placed != LayerEnd::built) return placed;
  lay_leg(in, L, M, W, Y, layer, G);
  lay_centre(L, W, Y);
  lay_web(in, L, Y);
  lay_triangle_and_areas(in, L, W, Y, layer, G);
  L.layers.push_back(Y);
  W.phi_prev = Y.phi;
  W.a_prev = W.a;
  W.a = W.a + L.dm1 + L.hm;
  W.f *= M.kf;
  W.alpha += W.f;
  return LayerEnd::built;
}

// The pole axis from the last layer to the contour, the side line and the inner arc.
void lay_axis_side_and_inner_arc(const MagnetReluctInput& in, MagnetReluctLayout& L,
                                 const MrFrame& M, double a_last) {
  if (!in.nodes) return;
  auto& ch = L.sector.chains;
  const double F = L.f_dist;
  ch.push_back(tpl_dist_chain({a_last, 0.0}, L.s, F));
  const double q = kInnerDistances * F * std::pow(L.nd, kInnerPower);
  ch.push_back(tpl_dist_chain(L.h, L.t1, F / std::sqrt(L.nd)));
  ch.push_back(tpl_chain(TplChainKind::line, L.h, M.o1,
                         std::max(kMinSideNodes,
                                  magnet_reluct_nint(mr_norm(mr_sub(L.h, M.o1)) / q) + 1)));
  ch.push_back(tpl_chain(TplChainKind::arc_origin, M.o1, M.o0,
                         std::max(kMinInnerArcNodes, magnet_reluct_nint(L.r2 * L.tau / q) + 1)));
}

// The iron: the core under the first layer and the pole rim round all of them, first in the
// areas.
void iron_areas(const MagnetReluctInput& in, MagnetReluctLayout& L, const MrFrame& M) {
  TplSector& S = L.sector;
  L.core_ref = mr_scale(mr_dir(-L.tau / kMidHalfPoleDivisor), L.r2 + L.dm / 2.0);
  L.rim_ref = mr_scale(mr_dir(-kRimRefShare * M.th), mr_norm(L.t1) - L.h1 / 2.0);
  if (in.nodes) {
    S.areas.insert(S.areas.begin(), embedded_iron_area(L.core_ref, in.iron_curve_key, true));
    S.areas.insert(S.areas.begin() + 1, embedded_iron_area(L.rim_ref, in.iron_curve_key, false));
  }
}

// The two-layer band over the half pole.
void lay_band(const MagnetReluctInput& in, MagnetReluctLayout& L, const MrFrame& M) {
  if (!in.band || !in.nodes) return;
  TplSector& S = L.sector;
  auto& ch = S.chains;
  const double th = M.th, rb = L.r1 + L.ag;
  const P L1 = mr_scale(mr_dir(-th), L.r1 + L.ag / 2.0), L2 = mr_scale(mr_dir(-th), rb);
  const P L3{rb, 0.0}, L4{L.r1 + L.ag / 2.0, 0.0};
  ch.push_back(tpl_dist_chain(L.t1, L1, L.ld));
  ch.push_back(tpl_chain(TplChainKind::line, L4, L.s, 2));
  ch.push_back(tpl_chain(TplChainKind::line, L1, L2, 2));
  ch.push_back(tpl_chain(TplChainKind::arc_origin, L1, L4, L.nq));
  ch.push_back(tpl_chain(TplChainKind::arc_origin, L2, L3, L.nq));
  ch.push_back(tpl_chain(TplChainKind::line, L3, L4, 2));
  const double mid = -L.tau / kMidHalfPoleDivisor;
  S.areas.push_back(embedded_air_area(mr_scale(mr_dir(mid), L.r1 + L.ag / kBandLowerDivisor)));
  S.areas.push_back(embedded_air_area(mr_scale(mr_dir(mid), L.r1 + kBandUpperShare * L.ag)));
}

// The mirror axis, the value-zero line on the inner arc and the sector corners.
void mirror_and_corners(const MagnetReluctInput& in, MagnetReluctLayout& L, const MrFrame& M) {
  TplSector& S = L.sector;
  const double rb = L.r1 + L.ag;
  S.mirror_axis = {P{in.band ? rb : L.r1, 0.0}, M.o0};
  const P O1m{M.o1.x, -M.o1.y};
  S.bcond_line = {O1m, M.o1};
  const P outer = in.band ? mr_scale(mr_dir(-M.th), rb) : L.t1;
  S.corners = {M.o1, outer, P{outer.x, -outer.y}, O1m};
}

// The magnets of one pole: every piece and its mirror image, magnetised across the legs and
// along the pole axis in the centre.
void pole_magnets(MagnetReluctLayout& L) {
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
  MrFrame M = read_dimensions(in, L);
  LayerWalk W;
  W.f = kStepPitches * L.tau / std::max(2.0 * L.layers_asked, M.nc);
  W.alpha = kFirstEndSteps * W.f - M.th;
  L.layers_fit = magnet_reluct_layers_fit(L.layers_asked, L.hm, L.dm1, L.dm, L.r2, L.r1);
  if (L.layers_fit == 0) {
    L.stop = MrStop::no_room;
    L.sector.refused = true;
    return L;
  }
  const double a1 = L.r2 + L.dm + L.hm;
  fit_centre_width(L, M, W.f, a1);
  pick_distances(in, L, M);
  lay_contour(L, M);

  // The layers, from the inner radius out.
  W.l1 = L.w / L.nm;
  W.a = a1;
  for (int layer = 1; layer <= L.layers_fit; ++layer) {
    const LayerEnd end = build_layer(in, L, M, W, layer);
    if (end == LayerEnd::refused) return L;
    if (end == LayerEnd::last) break;
  }
  if (L.layers.empty()) {
    L.stop = MrStop::no_room;
    L.sector.refused = true;
    return L;
  }
  lay_axis_side_and_inner_arc(in, L, M, W.a_prev);
  iron_areas(in, L, M);
  lay_band(in, L, M);
  mirror_and_corners(in, L, M);
  pole_magnets(L);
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
