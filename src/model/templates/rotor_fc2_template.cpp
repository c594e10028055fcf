#include "model/templates/rotor_fc2_template.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/messages.h"
#include "model/chains/ndchn_graded.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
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
  auto mm = [&par](int i) { return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * 0.001; };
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
  L.ns = std::clamp(ns_raw, 1, 10);
  L.bfe = mm(10);
  L.rai = mm(11);
  L.hp_depth = mm(12);
  L.bfo = mm(13);
  L.g = ctx.airgap;
  L.q = std::max(0.5, static_cast<double>(par[13]));
  L.hp = ctx.half_pitch;
  L.s = std::sin(L.hp);
  L.c = std::cos(L.hp);
  const double r2 = L.r2, r1 = L.r1, hp = L.hp, s = L.s, c = L.c;
  if (L.bfo / 2.0 > r2 - L.hp_depth) L.bfo = 2.0 * (r2 - L.hp_depth);
  if (L.hp_depth < 1e-6) L.bfo = 0.0;
  L.w = std::min(bs, L.bm);
  if (L.w <= 0.0) {
    L.refusal = " Slot width BS must be > 0 ";
    return L;
  }
  L.step = step;
  L.gd = step * r2;
  L.nd = 3.8 * std::pow(L.q, 0.6) * L.gd;
  const double nd = L.nd, gd = L.gd;

  // The pole surface from P1 to P2.
  if (L.rai <= r2) {
    L.surface = pole_surface_arc(r2, L.rai, hp, step, L.w / 2.0);
    if (!L.surface.ok) {
      L.refusal = " Pole arc RAI does not reach the opening ";
      return L;
    }
  } else {
    if (L.h1 <= 0.0) {
      L.refusal = " RAI > RA needs a slot depth H1 > 0 ";
      return L;
    }
    L.surface = pole_surface_inverse_cos(r2, L.g, hp, step, r2 - L.h1);
    if (!L.surface.ok) {
      L.refusal = " Pole surface RAI > RA not possible ";
      return L;
    }
  }
  const double x2 = L.surface.x2;
  L.y2 = L.surface.y2;
  const double y2 = L.y2;
  if (x2 > L.bm / 2.0 + 1e-9) {
    L.refusal = " Pole surface ends beyond the magnet ";
    return L;
  }
  L.yb = y2 - L.h1 - L.hm;
  const double yb = L.yb, ry = L.ry;
  if (!(ry < yb) || !(r1 > 0.0)) {
    L.refusal = " Magnet reaches below the ring RI + HJ ";
    return L;
  }

  auto& P = L.P;
  const double rp = r2 - L.hp_depth;
  P[1] = {s * r2, c * r2};
  P[2] = {x2, y2};
  P[3] = {0.0, y2};
  P[4] = {0.0, y2 - L.h1};
  P[5] = {x2, y2 - L.h1};
  P[6] = {L.bm / 2.0, y2 - L.h1};
  P[7] = {L.bm / 2.0, yb};
  P[8] = {L.h2 / 2.0, yb};
  P[9] = {0.0, yb};
  P[10] = {0.0, ry};
  P[11] = {L.h2 / 2.0, std::sqrt(std::max(0.0, ry * ry - L.h2 * L.h2 / 4.0))};
  P[12] = on_ray(ry, hp - 2.0 * std::asin(std::min(1.0, L.bfo / (4.0 * ry))));
  P[13] = {s * ry, c * ry};
  P[17] = P[13];
  P[14] = {s * r1, c * r1};
  P[15] = {0.0, r1};
  P[16] = {0.0, ry};
  P[18] = {s * rp, c * rp};
  P[19] = {s * r2, c * r2};
  const double sb = rp > 0.0 ? L.bfo / (2.0 * rp) : 2.0;
  if (std::abs(sb) <= 1.0) {
    const double b = std::asin(sb);
    P[20] = on_ray(rp, hp - b);
    P[21] = on_ray(rp, hp - 1.5 * b);
  } else {
    P[20] = P[18];
    P[21] = P[18];
  }
  P[22] = {L.bfe + L.bm / 2.0, yb};
  P[23] = {L.bm / 2.0, yb};
  if (L.hp_depth == 0.0) {
    const TplPoint foot{s * yb, c * yb};
    P[18] = P[20] = P[21] = P[22] = foot;
  }
  if (std::atan2(L.bm / 2.0, yb) > hp) {
    const TplPoint corner{L.bm / 2.0, (L.bm / 2.0) / std::tan(hp)};
    P[7] = P[18] = P[20] = P[21] = P[22] = P[23] = corner;
    L.bfo = 0.0;
    P[12] = P[13];
  }

  std::array<double, 24> len{};
  std::array<int, 24> N{};
  for (int k = 11; k <= 22; ++k) len[k] = dist(P[k], P[k + 1]);
  len[14] = hp * r1;
  len[23] = dist(P[18], P[20]);
  for (int k = 11; k <= 22; ++k) N[k] = count_for(len[k], nd);

  TplSector& sec = L.sector;
  SectorBuilder sb_{sec};
  sec.window = {{s * r1, c * r1}, {s * r2, c * r2}, {0.0, r2}};

  // 1. The pole surface (local cartesian points).
  {
    TplChain ch;
    ch.kind = TplChainKind::points;
    for (std::size_t i = 0; i < L.surface.r.size(); ++i)
      ch.points.push_back({L.surface.r[i] * std::cos(L.surface.phi[i]),
                           L.surface.r[i] * std::sin(L.surface.phi[i])});
    ch.a = ch.points.front();
    ch.b = ch.points.back();
    ch.nodes = static_cast<int>(ch.points.size());
    sec.chains.push_back(ch);
  }
  // 2. The opening's top and bottom, the magnet's top and bottom edges, the bridge's foot.
  const double d1 = 1.2 * gd;
  const int k23 = count_for(dist(P[2], P[3]), d1);
  const int k56 = count_for(dist(P[5], P[6]), d1);
  const int k98 = std::max(2, count_for(dist(P[9], P[8]), d1));
  const int k78 = std::max(2, k56 + k23 - k98);
  sb_.line(P[2], P[3], k23);
  if (L.h1 > 0.0) sb_.line(P[4], P[5], k23);
  sb_.line(P[5], P[6], k56);
  sb_.line(P[9], P[8], k98);
  sb_.line(P[10], P[11], k98);
  sb_.line(P[7], P[8], k78);
  const int nl = 2 * (k98 + k78) - 3;
  // 3. The opening's sides and the opening.
  if (L.h1 > 0.0) {
    const int n34 = count_for(L.h1, d1);
    sb_.line(P[3], P[4], n34);
    sb_.line(P[2], P[5], n34);
    sb_.area(centroid(P[2], P[3], P[4]), "Slot", 3);
  }
  // 4. The magnet side, one chain per layer.
  std::vector<double> a_k;
  if (L.layers) {
    for (int k = 1; k <= L.ns; ++k) a_k.push_back(P[7].y + (k - 1) * L.hm / L.ns);
    a_k.push_back(P[6].y);
    const int n = std::max(7, nint(static_cast<float>((L.hm / L.ns) / nd)) + 1);
    for (int k = 0; k < L.ns; ++k)
      sb_.line({L.bm / 2.0, a_k[k]}, {L.bm / 2.0, a_k[k + 1]}, n);
  } else {
    sb_.line(P[6], P[7], std::max(7, nint(static_cast<float>(L.hm / nd)) + 1));
  }
  // 5. The bridge strip on the magnet axis.
  const int n910 = count_for(dist(P[9], P[10]), nd / 2.0);
  sb_.line(P[9], P[10], n910);
  if (ry < yb && L.h2 > 0.0) {
    sb_.line(P[8], P[11], n910);
    sb_.area(centroid(P[9], P[10], P[11]), "PAR1", 2);
  }
  // 6, 7. The ring above the inner radius (conducting: the ring material).
  sb_.line(P[13], P[14], N[13]);
  sb_.line(P[15], P[16], N[15]);
  sb_.arc0(P[14], P[15], N[14]);
  if (L.hj > 0.0) {
    sb_.arc0(P[13], P[12], N[12]);
    sb_.arc0(P[12], P[11], N[11]);
    sb_.area(centroid(P[10], P[13], P[14]), "YOKE", 4, TplMaterial{true, 4, -1, 1000.0});
  }
  // 8 to 14. The pole centre line, the web and the pole-piece foot. Without a web (BFO = 0 or
  // HP = 0) the pole piece and the pocket are closed along the pole centre line at the iron
  // node distance.
  const bool web = len[23] > 1e-12;
  const double da = web ? std::min(nd, len[23]) : nd;
  const double l18 = dist(P[18], P[19]);
  const double l17 = dist(P[17], P[18]);
  const int n18 = nint(static_cast<float>((1.0 / da + 1.0 / gd + 2.0 / nd) * l18 / 4.0)) + 1;
  if (l18 > 1e-6) sb_.split(P[18], P[19], da, gd, std::max(2, n18));
  sb_.line(P[20], P[18], N[12]);
  const int n17 = std::max(2, nint(static_cast<float>((1.0 / da + 2.0 / nd) * l17 / 3.0)) + 1);
  sb_.line(P[17], P[18], n17);
  if (L.bfo > 0.0) {
    sb_.line(P[12], P[20], n17);
    sb_.area(centroid(P[12], P[13], P[18]), "PAR1", 2);
  }
  sb_.line(P[20], P[21], N[20]);
  double db = nd;
  if (N[21] > 1 && nd < len[21]) db = len[21] / (N[21] - 1);
  if (web) db = std::min(db, len[20]);
  const double dc = std::min(nd, len[22] > 1e-12 ? len[22] : nd);
  if (db > 1e-12 && len[21] > 1e-6) {
    const int n21 =
        std::max(2, nint(static_cast<float>((1.0 / dc + 1.0 / db + 2.0 / nd) * len[21] / 4.0)) + 1);
    sb_.split(P[21], P[22], db, dc, n21);
  }
  sb_.line(P[22], P[23], N[22]);
  // 15. The pole piece; 16. the pocket under it (meshed, no subregion, no material).
  sb_.area(centroid(P[1], P[6], P[7]), "Pole", 4, TplMaterial{true, 4, -1, 1000.0});
  {
    TplArea pocket;
    pocket.ref = centroid(P[7], P[11], P[12]);
    sec.areas.push_back(pocket);
  }

  // Mirror about the magnet axis; the magnet layers close after it.
  sec.mirror_axis = {TplPoint{0.0, y2}, TplPoint{0.0, r1}};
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
    layer.ref = {0.0, P[7].y + (k - 0.5) * L.hm / L.ns};
    sec.areas_after.push_back(layer);
    sec.magnets.push_back(layer.ref);
  }
  sec.bcond_line = {TplPoint{-s * r1, c * r1}, TplPoint{s * r1, c * r1}};
  sec.corners = {TplPoint{s * r1, c * r1}, TplPoint{s * r2, c * r2}, TplPoint{-s * r2, c * r2},
                 TplPoint{-s * r1, c * r1}};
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
      TplSector none;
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
