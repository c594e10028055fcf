#include "model/templates/rotor_fc2_template.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/chains/ndchn_graded.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/template_airgap.h"

namespace quelm::model {

namespace rotor_fc2_detail {

constexpr double kPi = std::numbers::pi;

double dist(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

TplPoint centroid(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}

TplPoint on_ray(double radius, double angle_from_y) {
  return {radius * std::sin(angle_from_y), radius * std::cos(angle_from_y)};
}

// Node count of a chain of length len at the distance d: NINT(len / d) + 1, at least 2; 0 for
// no chain.
int count_for(double len, double d) {
  if (len <= 1e-6 || d <= 0.0) return 0;
  return std::max(2, nint(static_cast<float>(len / d)) + 1);
}

// Nodes of one graded part from `from` towards `to`, m nodes, first spacing `first`.
void graded_part(TplPoint from, TplPoint to, double first, int m, std::vector<TplPoint>& out) {
  const double len = dist(from, to);
  const double q = first > 1e-6 ? graded_step_ratio(m, static_cast<float>(first),
                                                    static_cast<float>(len))
                                : 1.0;
  for (int i = 1; i <= m; ++i) {
    double f = static_cast<double>(i - 1) / (m - 1);
    if (q > 1.0 + 1e-9) f = (std::pow(q, i - 1) - 1.0) / (std::pow(q, m - 1) - 1.0);
    out.push_back({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
}

struct SectorBuilder {
  TplSector& s;

  void chain(TplChainKind kind, TplPoint a, TplPoint b, int n) {
    if (n < 1 || dist(a, b) <= 1e-6) return;
    TplChain c;
    c.kind = kind;
    c.a = a;
    c.b = b;
    c.nodes = n;
    s.chains.push_back(c);
  }
  void line(TplPoint a, TplPoint b, int n) { chain(TplChainKind::line, a, b, n); }
  // Arc about the origin.
  void arc0(TplPoint a, TplPoint b, int n) { chain(TplChainKind::arc_origin, a, b, n); }
  // A graded chain as the straight pieces between its nodes.
  void split(TplPoint a, TplPoint b, double d1, double d2, int n) {
    const std::vector<TplPoint> pts = line_split_points(a, b, d1, d2, n);
    for (std::size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i], 2);
  }
  void area(TplPoint ref, const char* name, int colour, TplMaterial mat = {}) {
    TplArea a;
    a.ref = ref;
    a.name = name;
    a.colour = colour;
    a.new_subregion = true;
    a.material = mat;
    s.areas.push_back(a);
  }
};

// The key points of the half pitch by number (RotorFc2Layout::P).
enum Fc2Key : std::size_t {
  kSurfaceStart = 1,     // P1: the pole surface's start on the rotor circle, pole centre line
  kSurfaceEnd = 2,       // P2: the pole surface's end at the opening
  kOpeningTopAxis = 3,   // P3: the opening's top on the magnet axis
  kOpeningFootAxis = 4,  // P4: the opening's foot on the magnet axis
  kOpeningFoot = 5,      // P5: the opening's foot below P2
  kMagnetTop = 6,        // P6: the magnet's top corner
  kMagnetFoot = 7,       // P7: the magnet's foot corner
  kStripCorner = 8,      // P8: the bridge strip's corner at the magnet's foot
  kMagnetFootAxis = 9,   // P9: the magnet's foot on its axis
  kRingAxis = 10,        // P10: the ring RI + HJ on the magnet axis
  kStripFoot = 11,       // P11: the bridge strip's foot on the ring
  kRingWeb = 12,         // P12: the ring where the pocket meets the web
  kRingCentre = 13,      // P13: the ring on the pole centre line
  kInnerCentre = 14,     // P14: the inner radius on the pole centre line
  kInnerAxis = 15,       // P15: the inner radius on the magnet axis
  kRingAxisCopy = 16,    // P16: P10 again (the ring's boundary on the axis)
  kRingCentreCopy = 17,  // P17: P13 again (the web's foot)
  kWebTop = 18,          // P18: the pole centre line at the web's depth HP
  kRotorCentre = 19,     // P19: the rotor circle on the pole centre line
  kWebEdge = 20,         // P20: the web's edge at the depth HP
  kWebShoulder = 21,     // P21: the pole piece's shoulder beside the web
  kPieceFoot = 22,       // P22: the pole piece's foot, BFE beside the magnet
  kMagnetFootCopy = 23,  // P23: P7 again (the pole piece's foot at the magnet)
};

constexpr double kFc2Mm = 0.001;
// Magnet layers: at most this many.
constexpr int kFc2MaxLayers = 10;
// The iron node distance: the air-gap one coarsened as 3.8 q^0.6.
constexpr double kFc2IronFactor = 3.8;
constexpr double kFc2IronPower = 0.6;
// The opening's and the magnet edges' node distance: a little coarser than the air gap's.
constexpr double kFc2OpeningStretch = 1.2;
// The least nodes of the magnet side (or of each of its layers).
constexpr int kFc2LeastMagnetNodes = 7;
// The web's shoulder lies at one and a half times the web's half angle from the pole centre.
constexpr double kFc2ShoulderAngle = 1.5;
// Subregion colours: the opening, the air beside the bridge and the web, and the iron.
constexpr int kFc2SlotColour = 3;
constexpr int kFc2AirColour = 2;
constexpr int kFc2IronColour = 4;
// The iron: material code 4, the yoke curve, relative permeability 1000 when linear.
TplMaterial fc2_iron() { return TplMaterial{true, 4, -1, 1000.0}; }
// The ring above the inner radius: a conductor with the model's conductor data and the curve
// key of the conducting parts.
TplMaterial fc2_ring() {
  const MagnetDefaults& m = *state().model.magnet;
  TplMaterial ring{true, kFc2IronColour, shaft_curve_key(), m.conrelperm};
  ring.conductor = true;
  ring.conductivity = m.conduct;
  return ring;
}

// The dimensions in metres from par (mm), the radii the frame settled and the node distances;
// false (with the refusal) when the slot width is not positive.
bool fc2_dimensions(const TplPar& par, const TplFrameContext& ctx, double step, RotorFc2Layout& L) {
  auto mm = [&par](int i) {
    return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * kFc2Mm;
  };
  L.r1 = ctx.yoke_radius;
  L.r2 = ctx.airgap_radius;
  L.hj = mm(2);
  L.ry = L.r1 + L.hj;
  L.h1 = mm(4);
  L.h2 = mm(5);
  const double bs = mm(6);
  L.bm = mm(7);
  L.hm = mm(8);
  const int ns_raw = nint(par[8]);
  L.layers = ns_raw >= 2;
  L.ns = std::clamp(ns_raw, 1, kFc2MaxLayers);
  L.bfe = mm(10);
  L.rai = mm(11);
  L.hp_depth = mm(12);
  L.bfo = mm(13);
  L.g = ctx.airgap;
  L.q = std::max(0.5, static_cast<double>(par[13]));
  L.hp = ctx.half_pitch;
  L.s = std::sin(L.hp);
  L.c = std::cos(L.hp);
  if (L.bfo / 2.0 > L.r2 - L.hp_depth) L.bfo = 2.0 * (L.r2 - L.hp_depth);
  if (L.hp_depth < 1e-6) L.bfo = 0.0;
  L.w = std::min(bs, L.bm);
  if (L.w <= 0.0) {
    L.refusal = " Slot width BS must be > 0 ";
    return false;
  }
  L.step = step;
  L.gd = step * L.r2;
  L.nd = kFc2IronFactor * std::pow(L.q, kFc2IronPower) * L.gd;
  return true;
}

// The pole surface from P1 to P2 and the magnet's foot below it; false (with the refusal) when
// the surface or the magnet does not fit.
bool fc2_pole_surface(RotorFc2Layout& L) {
  const double r2 = L.r2, hp = L.hp;
  if (L.rai <= r2) {
    L.surface = pole_surface_arc(r2, L.rai, hp, L.step, L.w / 2.0);
    if (!L.surface.ok) {
      L.refusal = " Pole arc RAI does not reach the opening ";
      return false;
    }
  } else {
    if (L.h1 <= 0.0) {
      L.refusal = " RAI > RA needs a slot depth H1 > 0 ";
      return false;
    }
    L.surface = pole_surface_inverse_cos(r2, L.g, hp, L.step, r2 - L.h1);
    if (!L.surface.ok) {
      L.refusal = " Pole surface RAI > RA not possible ";
      return false;
    }
  }
  L.y2 = L.surface.y2;
  if (L.surface.x2 > L.bm / 2.0 + 1e-9) {
    L.refusal = " Pole surface ends beyond the magnet ";
    return false;
  }
  L.yb = L.y2 - L.h1 - L.hm;
  if (!(L.ry < L.yb) || !(L.r1 > 0.0)) {
    L.refusal = " Magnet reaches below the ring RI + HJ ";
    return false;
  }
  return true;
}

// The key points; a web of no depth or a magnet wider than the pitch at its foot moves the
// web's points onto the foot.
void fc2_key_points(RotorFc2Layout& L) {
  auto& P = L.P;
  const double r1 = L.r1, r2 = L.r2, ry = L.ry, hp = L.hp, s = L.s, c = L.c;
  const double x2 = L.surface.x2, y2 = L.y2, yb = L.yb;
  const double rp = r2 - L.hp_depth;
  P[kSurfaceStart] = {s * r2, c * r2};
  P[kSurfaceEnd] = {x2, y2};
  P[kOpeningTopAxis] = {0.0, y2};
  P[kOpeningFootAxis] = {0.0, y2 - L.h1};
  P[kOpeningFoot] = {x2, y2 - L.h1};
  P[kMagnetTop] = {L.bm / 2.0, y2 - L.h1};
  P[kMagnetFoot] = {L.bm / 2.0, yb};
  P[kStripCorner] = {L.h2 / 2.0, yb};
  P[kMagnetFootAxis] = {0.0, yb};
  P[kRingAxis] = {0.0, ry};
  P[kStripFoot] = {L.h2 / 2.0, std::sqrt(std::max(0.0, ry * ry - L.h2 * L.h2 / 4.0))};
  P[kRingWeb] = on_ray(ry, hp - 2.0 * std::asin(std::min(1.0, L.bfo / (4.0 * ry))));
  P[kRingCentre] = {s * ry, c * ry};
  P[kRingCentreCopy] = P[kRingCentre];
  P[kInnerCentre] = {s * r1, c * r1};
  P[kInnerAxis] = {0.0, r1};
  P[kRingAxisCopy] = {0.0, ry};
  P[kWebTop] = {s * rp, c * rp};
  P[kRotorCentre] = {s * r2, c * r2};
  const double sb = rp > 0.0 ? L.bfo / (2.0 * rp) : 2.0;
  if (std::abs(sb) <= 1.0) {
    const double b = std::asin(sb);
    P[kWebEdge] = on_ray(rp, hp - b);
    P[kWebShoulder] = on_ray(rp, hp - kFc2ShoulderAngle * b);
  } else {
    P[kWebEdge] = P[kWebTop];
    P[kWebShoulder] = P[kWebTop];
  }
  P[kPieceFoot] = {L.bfe + L.bm / 2.0, yb};
  P[kMagnetFootCopy] = {L.bm / 2.0, yb};
  if (L.hp_depth == 0.0) {
    const TplPoint foot{s * yb, c * yb};
    P[kWebTop] = P[kWebEdge] = P[kWebShoulder] = P[kPieceFoot] = foot;
  }
  if (std::atan2(L.bm / 2.0, yb) > hp) {
    const TplPoint corner{L.bm / 2.0, (L.bm / 2.0) / std::tan(hp)};
    P[kMagnetFoot] = P[kWebTop] = P[kWebEdge] = P[kWebShoulder] = P[kPieceFoot] =
        P[kMagnetFootCopy] = corner;
    L.bfo = 0.0;
    P[kRingWeb] = P[kRingCentre];
  }
}

// The lengths and node counts of the chains P11..P23 at the iron node distance.
struct Fc2Counts {
  std::array<double, 24> len{};
  std::array<int, 24> N{};
};

Fc2Counts fc2_counts(const RotorFc2Layout& L) {
  const auto& P = L.P;
  Fc2Counts k;
  for (int i = 11; i <= 22; ++i) k.len[i] = dist(P[i], P[i + 1]);
  k.len[14] = L.hp * L.r1;
  k.len[23] = dist(P[kWebTop], P[kWebEdge]);
  for (int i = 11; i <= 22; ++i) k.N[i] = count_for(k.len[i], L.nd);
  return k;
}

// The pole surface as one chain of its local cartesian points.
void fc2_surface_chain(RotorFc2Layout& L) {
  TplChain ch;
  ch.kind = TplChainKind::points;
  for (std::size_t i = 0; i < L.surface.r.size(); ++i)
    ch.points.push_back(
        {L.surface.r[i] * std::cos(L.surface.phi[i]), L.surface.r[i] * std::sin(L.surface.phi[i])});
  ch.a = ch.points.front();
  ch.b = ch.points.back();
  ch.nodes = static_cast<int>(ch.points.size());
  L.sector.chains.push_back(ch);
}

// The opening's top and bottom, the magnet's top and bottom edges, the bridge's foot, the
// opening's sides and the opening; returns the nodes of the magnet's layer lines across both
// halves.
int fc2_opening_chains(RotorFc2Layout& L, SectorBuilder& sb) {
  const auto& P = L.P;
  const double d1 = kFc2OpeningStretch * L.gd;
  const int k23 = count_for(dist(P[kSurfaceEnd], P[kOpeningTopAxis]), d1);
  const int k56 = count_for(dist(P[kOpeningFoot], P[kMagnetTop]), d1);
  const int k98 = std::max(2, count_for(dist(P[kMagnetFootAxis], P[kStripCorner]), d1));
  const int k78 = std::max(2, k56 + k23 - k98);
  sb.line(P[kSurfaceEnd], P[kOpeningTopAxis], k23);
  if (L.h1 > 0.0) sb.line(P[kOpeningFootAxis], P[kOpeningFoot], k23);
  sb.line(P[kOpeningFoot], P[kMagnetTop], k56);
  sb.line(P[kMagnetFootAxis], P[kStripCorner], k98);
  sb.line(P[kRingAxis], P[kStripFoot], k98);
  sb.line(P[kMagnetFoot], P[kStripCorner], k78);
  const int nl = 2 * (k98 + k78) - 3;
  if (L.h1 > 0.0) {
    const int n34 = count_for(L.h1, d1);
    sb.line(P[kOpeningTopAxis], P[kOpeningFootAxis], n34);
    sb.line(P[kSurfaceEnd], P[kOpeningFoot], n34);
    sb.area(centroid(P[kSurfaceEnd], P[kOpeningTopAxis], P[kOpeningFootAxis]), "Slot",
            kFc2SlotColour);
  }
  return nl;
}

// The magnet side, one chain per layer; returns the layer boundaries' heights (empty for one
// block).
std::vector<double> fc2_magnet_side(const RotorFc2Layout& L, SectorBuilder& sb) {
  const auto& P = L.P;
  const double nd = L.nd;
  std::vector<double> a_k;
  if (L.layers) {
    for (int k = 1; k <= L.ns; ++k) a_k.push_back(P[kMagnetFoot].y + (k - 1) * L.hm / L.ns);
    a_k.push_back(P[kMagnetTop].y);
    const int n = std::max(kFc2LeastMagnetNodes, nint(static_cast<float>((L.hm / L.ns) / nd)) + 1);
    for (int k = 0; k < L.ns; ++k) sb.line({L.bm / 2.0, a_k[k]}, {L.bm / 2.0, a_k[k + 1]}, n);
  } else {
    sb.line(P[kMagnetTop], P[kMagnetFoot],
            std::max(kFc2LeastMagnetNodes, nint(static_cast<float>(L.hm / nd)) + 1));
  }
  return a_k;
}

// The bridge strip on the magnet axis and the ring above the inner radius (conducting: the
// ring material).
void fc2_bridge_and_ring(const RotorFc2Layout& L, const Fc2Counts& k, SectorBuilder& sb) {
  const auto& P = L.P;
  const auto& N = k.N;
  const int n910 = count_for(dist(P[kMagnetFootAxis], P[kRingAxis]), L.nd / 2.0);
  sb.line(P[kMagnetFootAxis], P[kRingAxis], n910);
  if (L.ry < L.yb && L.h2 > 0.0) {
    sb.line(P[kStripCorner], P[kStripFoot], n910);
    sb.area(centroid(P[kMagnetFootAxis], P[kRingAxis], P[kStripFoot]), "PAR1", kFc2AirColour);
  }
  sb.line(P[kRingCentre], P[kInnerCentre], N[13]);
  sb.line(P[kInnerAxis], P[kRingAxisCopy], N[15]);
  sb.arc0(P[kInnerCentre], P[kInnerAxis], N[14]);
  if (L.hj > 0.0) {
    sb.arc0(P[kRingCentre], P[kRingWeb], N[12]);
    sb.arc0(P[kRingWeb], P[kStripFoot], N[11]);
    sb.area(centroid(P[kRingAxis], P[kRingCentre], P[kInnerCentre]), "YOKE", kFc2IronColour,
            fc2_ring());
  }
}

// The pole centre line, the web and the pole-piece foot. Without a web (BFO = 0 or HP = 0) the
// pole piece and the pocket are closed along the pole centre line at the iron node distance.
void fc2_web_and_foot(const RotorFc2Layout& L, const Fc2Counts& k, SectorBuilder& sb) {
  const auto& P = L.P;
  const auto& N = k.N;
  const auto& len = k.len;
  const double nd = L.nd, gd = L.gd;
  const bool web = len[23] > 1e-12;
  const double da = web ? std::min(nd, len[23]) : nd;
  const double l18 = dist(P[kWebTop], P[kRotorCentre]);
  const double l17 = dist(P[kRingCentreCopy], P[kWebTop]);
  const int n18 = nint(static_cast<float>((1.0 / da + 1.0 / gd + 2.0 / nd) * l18 / 4.0)) + 1;
  if (l18 > 1e-6) sb.split(P[kWebTop], P[kRotorCentre], da, gd, std::max(2, n18));
  sb.line(P[kWebEdge], P[kWebTop], N[12]);
  const int n17 = std::max(2, nint(static_cast<float>((1.0 / da + 2.0 / nd) * l17 / 3.0)) + 1);
  sb.line(P[kRingCentreCopy], P[kWebTop], n17);
  if (L.bfo > 0.0) {
    sb.line(P[kRingWeb], P[kWebEdge], n17);
    sb.area(centroid(P[kRingWeb], P[kRingCentre], P[kWebTop]), "PAR1", kFc2AirColour);
  }
  sb.line(P[kWebEdge], P[kWebShoulder], N[20]);
  double db = nd;
  if (N[21] > 1 && nd < len[21]) db = len[21] / (N[21] - 1);
  if (web) db = std::min(db, len[20]);
  const double dc = std::min(nd, len[22] > 1e-12 ? len[22] : nd);
  if (db > 1e-12 && len[21] > 1e-6) {
    const int n21 =
        std::max(2, nint(static_cast<float>((1.0 / dc + 1.0 / db + 2.0 / nd) * len[21] / 4.0)) + 1);
    sb.split(P[kWebShoulder], P[kPieceFoot], db, dc, n21);
  }
  sb.line(P[kPieceFoot], P[kMagnetFootCopy], N[22]);
}

// The mirror about the magnet axis; the magnet layers close after it. The boundary line and
// the corners of the sector.
void fc2_mirror_and_layers(RotorFc2Layout& L, const std::vector<double>& a_k, int nl) {
  TplSector& sec = L.sector;
  const double r1 = L.r1, r2 = L.r2, s = L.s, c = L.c;
  sec.mirror_axis = {TplPoint{0.0, L.y2}, TplPoint{0.0, r1}};
  for (int k = 2; k <= L.ns && L.layers; ++k) {
    TplChain ch;
    ch.kind = TplChainKind::line;
    ch.a = {L.bm / 2.0, a_k[static_cast<std::size_t>(k - 1)]};
    ch.b = {-L.bm / 2.0, a_k[static_cast<std::size_t>(k - 1)]};
    ch.nodes = nl;
    sec.chains_after.push_back(ch);
  }
  for (int k = 1; k <= L.ns; ++k) {
    TplArea layer;
    layer.ref = {0.0, L.P[kMagnetFoot].y + (k - 0.5) * L.hm / L.ns};
    sec.areas_after.push_back(layer);
    sec.magnets.push_back(layer.ref);
  }
  sec.bcond_line = {TplPoint{-s * r1, c * r1}, TplPoint{s * r1, c * r1}};
  sec.corners = {TplPoint{s * r1, c * r1}, TplPoint{s * r2, c * r2}, TplPoint{-s * r2, c * r2},
                 TplPoint{-s * r1, c * r1}};
  // Between the rotor circle, the pole surface and the opening's top lies the air gap between
  // the pole pieces: the join meshes it.
  std::vector<TplPoint> gap;
  for (std::size_t i = 0; i < L.surface.r.size(); ++i)
    gap.push_back(tpl_polar(L.surface.r[i], L.surface.phi[i]));
  gap.push_back(L.P[kOpeningTopAxis]);
  sec.open_area = 2.0 * tpl_gap_area(gap, r2);
}

}  // namespace rotor_fc2_detail

int calc_lcm_steps(int a, int b) {
  const int b2 = 2 * b;
  if (a <= 0 || b2 <= 0) return b;
  int ma = a, mb = b2;
  while (ma <= 400 && mb <= 400) {
    if (ma == mb) return ma;
    if (ma < mb) {
      ma += a;
    } else {
      mb += b2;
    }
  }
  return b;
}

double rotor_fc2_airgap_step(double g, double q, double r2, int poles, int slots,
                             double existing) {
  const int pp = poles / 2;
  const int slot_count = slots > 3 ? slots : 12;
  const int lc = std::max(1, calc_lcm_steps(slot_count, pp));
  const double cap = 2.0 * rotor_fc2_detail::kPi / (12.0 * lc);
  float width = static_cast<float>(q > 1.0 ? g * std::pow(q, 0.3) : g);
  float step = 0.0f;
  calc_airgap_mesh_step(width, static_cast<float>(r2), step);
  double result = std::min(static_cast<double>(step), cap);
  if (existing > 0.0) result = std::min(result, existing);
  return result;
}

std::vector<TplPoint> line_split_points(TplPoint a, TplPoint b, double d1, double d2, int n) {
  std::vector<TplPoint> out;
  if (n < 1) return out;
  n = std::min(n, kMaxLineNodes);
  if (d1 + d2 <= 0.0) {
    d1 = 1.0;
    d2 = 1.0;
  }
  const double t = d2 / (d1 + d2);
  const TplPoint split{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  int m = std::max(2, nint(static_cast<float>(n * t)));
  int rest = n - m;
  if (rest < 2) {
    m = std::max(2, n - 2);
    rest = 2;
  }
  rotor_fc2_detail::graded_part(a, split, d1, m, out);
  std::vector<TplPoint> second;
  rotor_fc2_detail::graded_part(b, split, d2, rest, second);
  // The second part runs from b to the split point: append it reversed, without the shared point.
  for (auto it = second.rbegin() + 1; it != second.rend(); ++it) out.push_back(*it);
  return out;
}

double rotor_fc2_coarser(double q) { return q > 2.0 ? q + 0.5 : q + 0.25; }

RotorFc2Layout rotor_fc2_layout(const TplPar& par, const TplFrameContext& ctx, double step) {
  using namespace rotor_fc2_detail;
  RotorFc2Layout L;
  if (!fc2_dimensions(par, ctx, step, L)) return L;
  if (!fc2_pole_surface(L)) return L;
  fc2_key_points(L);
  const Fc2Counts k = fc2_counts(L);
  TplSector& sec = L.sector;
  SectorBuilder sb{sec};
  sec.window = {{L.s * L.r1, L.c * L.r1}, {L.s * L.r2, L.c * L.r2}, {0.0, L.r2}};
  fc2_surface_chain(L);
  const int nl = fc2_opening_chains(L, sb);
  const std::vector<double> a_k = fc2_magnet_side(L, sb);
  fc2_bridge_and_ring(L, k, sb);
  fc2_web_and_foot(L, k, sb);
  // The pole piece, and the pocket under it (meshed, no subregion, no material).
  const auto& P = L.P;
  sb.area(centroid(P[kSurfaceStart], P[kMagnetTop], P[kMagnetFoot]), "Pole", kFc2IronColour,
          fc2_iron());
  TplArea pocket;
  pocket.ref = centroid(P[kMagnetFoot], P[kStripFoot], P[kRingWeb]);
  sec.areas.push_back(pocket);
  fc2_mirror_and_layers(L, a_k, nl);
  L.ok = true;
  return L;
}

void nodechain_rotor_fc2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace rotor_fc2_detail;
  TplSpec spec;
  spec.group = 3;
  spec.entry = 19;
  spec.history_slot = par[0] > par[2] ? 1 : 2;
  spec.counts = TplCountWords::pole;
  spec.pick_factor = 0.05;
  spec.step_format = "( F6.4 )";
  spec.bore_fit = true;
  spec.element_budget = kRotorFc2ElementBudget;

  TplHooks hooks;
  hooks.intake = [](const TplPar& p) {
    TplIntake in;
    in.yoke_radius = p[0] * 0.001;
    in.airgap_radius = p[2] * 0.001;
    in.airgap = std::abs(static_cast<double>(p[14])) * 0.001;
    return in;
  };
  hooks.check = [](TplPar& p, const TplFrameContext& ctx) {
    if (p[10] * 0.001 < ctx.airgap_radius / 40.0) {
      write_mess(" Radius R_RAI too small ");
      return false;
    }
    if (p[7] == 0.0f || p[6] == 0.0f) {
      write_mess(" Magnet width or height is 0 ");
      return false;
    }
    // The shape checks of the layout, before anything is laid.
    const double q = std::max(0.5, static_cast<double>(p[13]));
    const double step = rotor_fc2_airgap_step(ctx.airgap, q, ctx.airgap_radius, ctx.total,
                                              ndchn_state().tpl.tpl_counts[0], ctx.airgap_step);
    const RotorFc2Layout trial = rotor_fc2_layout(p, ctx, step);
    if (!trial.ok) {
      write_mess(trial.refusal);
      return false;
    }
    return true;
  };
  // The rotor's own air-gap step: never coarser than the model's, at most the pitch of the
  // common node grid of stator slots and pole pairs.
  hooks.airgap_step = [](const TplPar& p, const TplFrameContext& ctx, double model_step) {
    const double q = std::max(0.5, static_cast<double>(p[13]));
    return rotor_fc2_airgap_step(ctx.airgap, q, ctx.airgap_radius, ctx.total,
                                 ndchn_state().tpl.tpl_counts[0], model_step);
  };
  hooks.layout = [](const TplPar& p, const TplFrameContext& ctx) {
    RotorFc2Layout L = rotor_fc2_layout(p, ctx, ctx.airgap_step);
    if (!L.ok) {
      write_mess(L.refusal);
      // Nothing to lay: the frame stops here, with these words, before it mirrors no pitch.
      TplSector none;
      none.refused = true;
      return none;
    }
    return L.sector;
  };
  hooks.coarsen = [](TplPar& p) {
    const double q = std::max(0.5, static_cast<double>(p[13]));
    if (q > 20.0) return false;
    p[13] = static_cast<float>(rotor_fc2_coarser(q));
    return true;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
