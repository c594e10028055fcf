#include "model/templates/rotor_fc_template.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/messages.h"
#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/pole_surface.h"

namespace quelm::model {

namespace rotor_fc {
namespace {

constexpr double kRotorFcMinLength = 1e-6;

double mm(const TplPar& par, int i) {
  return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * 0.001;
}

double seg(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

int nint_d(double v) { return static_cast<int>(std::lround(v)); }

// NINT(weight x length / dist) + 1, or 0 for a length of no extent.
int count_for(double length, double weight, double dist) {
  if (length <= kRotorFcMinLength || dist <= 0.0) return 0;
  return nint_d(weight * length / dist) + 1;
}

// A chain of the half pole between two key points with the node count of a chain number.
struct FcChainRow {
  TplChainKind kind;
  int from, to, count;
};
constexpr TplChainKind kFcLine = TplChainKind::line, kFcPolar = TplChainKind::polar,
                       kFcArc = TplChainKind::arc_origin;
// The opening between the pole pieces, its top and its side.
constexpr FcChainRow kRotorFcOpeningChains[] = {
    {kFcLine, 22, 23, 22}, {kFcLine, 23, 24, 23}, {kFcLine, 23, 5, 3}};
// The axis chains and sides of the opening and strip, and the magnet's top beside the strip.
constexpr FcChainRow kRotorFcStripChains[] = {
    {kFcLine, 3, 4, 3}, {kFcLine, 4, 5, 4}, {kFcLine, 5, 6, 5}, {kFcLine, 6, 7, 6},
    {kFcLine, 8, 9, 8}};
// The magnet's bottom, the hub, the yoke, the pole body and the pole centre line.
constexpr FcChainRow kRotorFcLowerChains[] = {
    {kFcLine, 10, 11, 10}, {kFcPolar, 11, 12, 11}, {kFcArc, 14, 13, 13}, {kFcArc, 15, 12, 13},
    {kFcLine, 12, 13, 12}, {kFcLine, 14, 15, 14},  {kFcLine, 16, 17, 16}, {kFcLine, 17, 18, 17},
    {kFcLine, 18, 19, 18}, {kFcLine, 4, 7, 5},     {kFcPolar, 16, 15, 15}, {kFcPolar, 21, 20, 20}};

}  // namespace
}  // namespace rotor_fc

double RotorFcLayout::layer_edge(int k) const {
  if (k > ns) return y6;
  return yb + sign * (k - 1) * hm / ns;
}

TplPoint RotorFcLayout::magnet_ref(int k) const {
  return {0.0, yb + sign * (k - 0.5) * hm / ns};
}

RotorFcLayout rotor_fc_layout(const TplPar& par, const TplFrameContext& ctx) {
  using rotor_fc::count_for;
  using rotor_fc::mm;
  using rotor_fc::nint_d;
  using rotor_fc::seg;
  RotorFcLayout l;
  l.r1 = ctx.yoke_radius;
  l.r2 = ctx.airgap_radius;
  l.sign = ctx.outer ? -1.0 : 1.0;
  l.hj = mm(par, 2), l.h1 = mm(par, 4), l.h2 = mm(par, 5), l.h3 = mm(par, 6);
  l.b = mm(par, 7), l.bm = mm(par, 8), l.hm = mm(par, 9), l.bfe = mm(par, 10);
  l.rai = mm(par, 11), l.hp = mm(par, 12);
  l.ns = nint_d(par[12]);
  l.half_pitch = ctx.half_pitch;
  l.s = std::sin(l.half_pitch);
  l.c = std::cos(l.half_pitch);
  l.e = l.hp >= 1e-6 ? l.bfe / 2.0 : 0.0;

  // F10: the node distance in the iron from the relative node distance.
  l.q = par[13];
  if (l.q < 0.2) {
    l.q = 1.0, l.f = 1.0;
  } else if (l.q < 0.5) {
    l.q = 0.5, l.f = 0.6597539;
  } else {
    l.f = std::pow(l.q, 0.6);
  }
  l.gd = ctx.airgap_node_dist;
  l.nd = l.f * (ctx.airgap < 0.0015 ? 5.0 : 6.0) * l.gd;
  // A fine relative node distance ties the iron to the model's air gap (the template's own air
  // gap when the model has none yet).
  if (l.q < 1.0) l.nd = 3.1 * (ctx.model_airgap > 0.0 ? ctx.model_airgap : ctx.airgap);

  // F14: the pole surface and the depths. An outer rotor lays its pole surface concentric.
  const double sg = l.sign;
  const bool arc = !ctx.outer && l.rai < l.r2;
  l.p[1] = {l.s * l.r2, l.c * l.r2};
  // The pole surface: an arc of radius RAI below the rotor radius, tangent to the rotor circle
  // on the pole centre line; for RAI above it (a cosine-shaped surface) the inverse-cosine
  // curve that widens the air gap towards the pole edges, down to the opening's depth H1. When
  // neither can be laid the surface is concentric with the rotor.
  PoleSurface shaped;
  if (arc) {
    shaped = pole_surface_arc(l.r2, l.rai, l.half_pitch, ctx.airgap_step, l.b / 2.0);
  } else if (!ctx.outer && l.rai > l.r2 && l.h1 > 0.0) {
    shaped = pole_surface_inverse_cos(l.r2, ctx.airgap, l.half_pitch, ctx.airgap_step,
                                      l.r2 - l.h1);
  }
  double x2 = l.b / 2.0;
  if (shaped.ok) {
    l.surface.clear();
    for (std::size_t i = 0; i < shaped.r.size(); ++i) {
      l.surface.push_back(
          {shaped.r[i] * std::cos(shaped.phi[i]), shaped.r[i] * std::sin(shaped.phi[i])});
    }
    x2 = shaped.x2;
    l.y2 = shaped.y2;
  } else {
    // On the rotor circle above the opening's edge, so that the surface is concentric.
    l.y2 = std::sqrt(std::max(0.0, l.r2 * l.r2 - l.b * l.b / 4.0));
    l.surface.clear();
  }
  l.y3 = l.r2 - sg * l.h1;
  l.y4 = l.y3 - sg * l.h2;
  if (sg * (l.y2 - l.y3) < 0.0) l.y3 = l.y2;
  if (sg * (l.y3 - l.y4) < 0.0) l.y4 = l.y3;
  l.y6 = l.y4 - sg * l.h3;
  l.yb = l.y6 - sg * (l.hm + l.h3);
  auto& P = l.p;
  const double hb = l.b / 2.0, hbm = l.bm / 2.0;
  P[2] = {x2, l.y2};
  P[3] = {0.0, l.y3};
  P[4] = {0.0, l.y4};
  P[5] = {hb, l.y4};
  P[6] = {hb, l.y6};
  P[7] = {0.0, l.y6};
  P[8] = {hb, l.y6};
  P[9] = {hbm, l.y6};
  P[10] = {hbm, l.yb};
  P[11] = {0.0, l.yb};
  P[12] = {0.0, l.r1 + sg * l.hj};
  P[13] = {0.0, l.r1};
  P[14] = {l.s * l.r1, l.c * l.r1};
  P[15] = {l.s * (l.r1 + sg * l.hj), l.c * (l.r1 + sg * l.hj)};
  P[16] = {l.s * (l.r2 - sg * l.hp), l.c * (l.r2 - sg * l.hp)};
  P[17] = {P[16].x - l.e, P[16].y};
  P[18] = {l.bfe + hbm, l.yb};
  P[19] = {hbm, l.yb};
  P[20] = P[16];
  P[21] = P[1];
  P[22] = P[2];
  // The opening's top corner; a widening surface that ends inside the opening ends it there.
  P[23] = {std::min(hb, x2), l.y3};
  P[24] = {0.0, l.y3};

  // F15: node counts, the rules in their order.
  std::array<double, 24> len{};
  for (int k = 1; k <= 23; ++k) len.at(static_cast<std::size_t>(k)) = seg(P.at(k), P.at(k + 1));
  len[13] = l.half_pitch * l.r1;
  auto& N = l.n;
  auto L = [&len](int k) { return len.at(static_cast<std::size_t>(k)); };
  for (int k = 1; k <= 23; ++k) N.at(static_cast<std::size_t>(k)) = count_for(L(k), 1.0, l.nd);
  for (int k : {9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21})
    N.at(static_cast<std::size_t>(k)) = count_for(L(k), 1.5, l.nd);
  N[17] = count_for(L(17), 2.2, l.nd);
  const double gd = l.gd;
  for (int k : {1, 2, 3, 4, 8}) N.at(static_cast<std::size_t>(k)) = nint_d(0.8 * L(k) / gd) + 1;
  N[22] = nint_d(0.6 * L(22) / gd) + 1;
  N[23] = std::max(3, nint_d(0.6 * L(23) / gd) + 1);
  N[20] = nint_d(0.4 * L(20) / gd) + 1;
  N[6] = N[7] = N[4];
  N[9] = nint_d(1.5 * L(9) / l.nd) + 1;
  N[16] += 1;
  N[18] += 1;
  N[10] = nint_d(0.8 * L(4) / gd) + nint_d(0.8 * L(8) / gd) + 1;
  N[21] = N[13];
  for (int& v : N) {
    if (v == 1) v = 2;
  }
  l.nl = l.ns > 0 ? std::max(5, nint_d(0.6 * (l.hm / l.ns) / (l.f * gd)) + 1) : 0;
  return l;
}

TplSector rotor_fc_sector(const RotorFcLayout& l) {
  using rotor_fc::FcChainRow;
  using rotor_fc::kRotorFcLowerChains;
  using rotor_fc::kRotorFcOpeningChains;
  using rotor_fc::kRotorFcStripChains;
  TplSector t;
  const auto& P = l.p;
  const double sg = l.sign;
  auto line = [&t](TplPoint a, TplPoint b, int n) {
    t.chains.push_back({TplChainKind::line, a, b, n, 0.0, {}, 0.0, {}});
  };
  auto polar = [&t](TplPoint a, TplPoint b, int n) {
    t.chains.push_back({TplChainKind::polar, a, b, n, 0.0, {}, 0.0, {}});
  };
  auto arc0 = [&t](TplPoint a, TplPoint b, int n) {
    t.chains.push_back({TplChainKind::arc_origin, a, b, n, 0.0, {}, 0.0, {}});
  };
  t.window = {{l.s * l.r1, l.c * l.r1}, {l.s * l.r2, l.c * l.r2}, {0.0, l.r2}};
  // F16: the pole surface.
  if (!l.surface.empty()) {
    TplChain c;
    c.kind = TplChainKind::points;
    c.points = l.surface;
    t.chains.push_back(c);
  } else {
    arc0(P[1], P[2], l.count(1));
  }
  auto rows = [&](std::span<const FcChainRow> table) {
    for (const FcChainRow& row : table) {
      t.chains.push_back({row.kind, P.at(row.from), P.at(row.to), l.count(row.count), 0.0, {},
                          0.0, {}});
    }
  };
  rows(kRotorFcOpeningChains);
  if (sg * (l.y2 - l.y6) > 0.0 && l.hp > 0.0) polar(P[9], P[17], l.count(1) - 3);
  // (The chain from P7 back to P8 would lie on the one from P6 to P7: it is laid once.)
  rows(kRotorFcStripChains);
  if (l.ns == 1) {
    polar(P[9], P[10], l.count(9));
  } else {
    for (int k = 1; k <= l.ns; ++k)
      line({l.bm / 2.0, l.layer_edge(k)}, {l.bm / 2.0, l.layer_edge(k + 1)}, l.nl);
  }
  rows(kRotorFcLowerChains);

  // F17: the areas of the half pole.
  auto centroid = [&P](int i, int j, int k) {
    return TplPoint{(P.at(i).x + P.at(j).x + P.at(k).x) / 3.0,
                    (P.at(i).y + P.at(j).y + P.at(k).y) / 3.0};
  };
  const TplMaterial pole_iron{true, 4, -1, 1000.0};
  const TplMaterial yoke_iron{true, 15, -1, 1000.0};
  const TplMaterial none{};
  t.areas.push_back({centroid(1, 2, 5), true, "Iron", 15, true, "pole", pole_iron});
  t.areas.push_back({centroid(9, 17, 18), true, "Iron", 15, false, "pole", pole_iron});
  t.areas.push_back({centroid(12, 13, 14), true, "Iron", 1, true, "yoke", yoke_iron});
  if (l.h3 > 0.0 && sg * (l.y4 - l.y6) > 0.0)
    t.areas.push_back({centroid(4, 5, 6), true, "slot", 5, true, "slot", none});
  t.areas.push_back({centroid(11, 12, 15), true, "air ", 7, true, "hub", none});
  if (sg * (l.y3 - l.y4) > 0.0)
    t.areas.push_back({centroid(3, 4, 5), true, "air ", 7, true, "opening", none});

  // F18, F19: mirror about the magnet axis; then the magnet layers across it.
  t.mirror_axis = {TplPoint{0.0, l.y3}, TplPoint{0.0, l.r1}};
  for (int k = 2; k <= l.ns; ++k)
    line({l.bm / 2.0, l.layer_edge(k)}, {-l.bm / 2.0, l.layer_edge(k)}, 2 * l.count(10) - 1);
  // The layer chains belong after the mirror: move them there.
  const auto after = static_cast<std::ptrdiff_t>(std::max(0, l.ns - 1));
  t.chains_after.assign(t.chains.end() - after, t.chains.end());
  t.chains.erase(t.chains.end() - after, t.chains.end());
  for (int k = 1; k <= l.ns; ++k) t.areas_after.push_back({l.magnet_ref(k), true, "", 0, true, "", none});

  // F20 to F24.
  const TplPoint c1{l.s * l.r1, l.c * l.r1}, c2{l.s * l.r2, l.c * l.r2};
  const TplPoint c3{-c2.x, c2.y}, c4{-c1.x, c1.y};
  t.bcond_line = {c4, c1};
  t.corners = {c1, c2, c3, c4};
  // Between the rotor circle and the pole surface, the opening's side and its top lies the air
  // gap between the pole pieces: the join meshes it.
  std::vector<TplPoint> gap = l.surface.empty() ? std::vector<TplPoint>{P[2]} : l.surface;
  gap.push_back(P[23]);
  gap.push_back(P[24]);
  t.open_area = 2.0 * tpl_gap_area(gap, l.r2);
  for (int k = 1; k <= l.ns; ++k) t.magnets.push_back(l.magnet_ref(k));
  return t;
}

void nodechain_rotor_fc(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplSpec spec;
  spec.group = 3;
  spec.entry = 12;
  spec.history_slot = 2;
  spec.counts = TplCountWords::pole;
  spec.pick_factor = 0.05;
  spec.step_format = "( F6.4 )";
  TplHooks hooks;
  hooks.intake = [](const TplPar& p) {
    return TplIntake{rotor_fc::mm(p, 1), rotor_fc::mm(p, 3), std::abs(rotor_fc::mm(p, 15))};
  };
  hooks.check = [](TplPar& p, const TplFrameContext& ctx) {
    if (rotor_fc::mm(p, 11) < ctx.airgap_radius / 20.0) {
      write_mess(" Radius R_RAI too small ");
      return false;
    }
    return true;
  };
  hooks.layout = [](const TplPar& p, const TplFrameContext& ctx) {
    return rotor_fc_sector(rotor_fc_layout(p, ctx));
  };
  hooks.result_words = [](const TplMagnetResult& m, const TplFrameContext&) {
    if (!m.any) return;
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    table.entry(5) = {m.first_group_sr, static_cast<float>(m.x), static_cast<float>(m.y), 6, 1, 0};
    table.counts = {5, 5};
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
