#include "model/templates/rotor_hsm_template.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace rotor_hsm {

constexpr double kPiHsm = std::numbers::pi;

using P = HsmPoint;

double abs_of(P p) { return std::hypot(p.x, p.y); }
double dist(P a, P b) { return std::hypot(b.x - a.x, b.y - a.y); }
P mirror(P p) { return {-p.x, p.y}; }
P mean3(P a, P b, P c) { return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0}; }

// The point at radius r on the right sector edge of the pitch.
P on_edge(double r, double alpha) { return {r * std::sin(alpha), r * std::cos(alpha)}; }

// The damper profile Q1..Q11 relative to the shoe-arc centre, slot axis on +y.
std::array<P, 11> damper_profile(const HsmDims& d) {
  const double b = d.bdns / 2.0, rb = d.dd / 2.0;
  const double s = std::sqrt(rb * rb - b * b);
  const double ybar = d.rps - d.hdns - s;
  const double beta = std::atan2(b, s);
  const double a1 = beta + (kPiHsm - beta) / 3.0, a2 = (kPiHsm - beta) / 3.0;
  const double top = d.rps - d.hdns;
  return {P{b, top},
          P{rb * std::sin(a1), ybar + rb * std::cos(a1)},
          P{rb * std::sin(a2), ybar - rb * std::cos(a2)},
          P{0.0, ybar - rb},
          P{-rb * std::sin(a2), ybar - rb * std::cos(a2)},
          P{-rb * std::sin(a1), ybar + rb * std::cos(a1)},
          P{-b, top},
          P{b, top},
          P{b, d.rps},
          P{-b, d.rps},
          P{-b, top}};
}

// The outline of the bar about its centre (0, ybar), relative to the shoe-arc centre: from Q1
// (at the angle beta from the top, seen from the bar centre) round the bottom to Q7, in a
// multiple of the six steps of Q1 .. Q7, then over the top back to Q1; no step above 10 degrees.
std::vector<P> damper_bar_outline(const HsmDims& d, const std::array<P, 11>& profile) {
  constexpr double kMaxStep = kPiHsm / 18.0;
  const double b = d.bdns / 2.0, rb = d.dd / 2.0;
  const double s = std::sqrt(rb * rb - b * b);
  const double ybar = d.rps - d.hdns - s;
  const double beta = std::atan2(b, s);
  const int per_step = static_cast<int>(std::ceil((kPiHsm - beta) / 3.0 / kMaxStep));
  const int low = 6 * per_step;
  const int top = std::max(1, static_cast<int>(std::ceil(2.0 * beta / kMaxStep)));
  const auto at = [&](double t) { return P{rb * std::sin(t), ybar + rb * std::cos(t)}; };
  std::vector<P> out;
  for (int i = 0; i <= low; ++i) {
    out.push_back(i % per_step == 0 ? profile[static_cast<std::size_t>(i / per_step)]
                                    : at(beta + (2.0 * kPiHsm - 2.0 * beta) * i / low));
  }
  for (int i = 1; i < top; ++i) out.push_back(at(-beta + 2.0 * beta * i / top));
  out.push_back(profile[0]);
  return out;
}

// The damper pitch as an angle about the shoe-arc centre.
double delta_of(const HsmDims& d) { return d.taud / d.rps; }

// q turned by psi about the centre (0, yc) of the shoe arc (q given relative to that centre).
P about_centre(P q, double psi, double yc) {
  return {q.x * std::cos(psi) - q.y * std::sin(psi), yc + q.x * std::sin(psi) + q.y * std::cos(psi)};
}

// m points of the arc of radius rs about (0, yc) from a to b, both ends included (two points
// for m <= 2), walked by equal steps of the angle about the centre.
std::vector<P> shoe_arc_points(P a, P b, int m, double yc, double rs) {
  std::vector<P> out{a};
  const double a1 = std::atan2(a.x, a.y - yc), a2 = std::atan2(b.x, b.y - yc);
  if (m >= 3) {
    const double delta = (a1 - a2) / (m - 1);
    for (int j = 1; j <= m - 2; ++j)
      out.push_back({rs * std::sin(a1 - j * delta), yc + rs * std::cos(a1 - j * delta)});
  }
  out.push_back(b);
  return out;
}

int count_for(double length, double d) {
  return length > 1e-6 ? std::max(2, static_cast<int>(length / d) + 1) : 0;
}

}  // namespace rotor_hsm

HsmDims hsm_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  using namespace rotor_hsm;
  auto m = [&par](int i) { return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * 0.001; };
  HsmDims d;
  d.bsh = m(1), d.dpol = m(2), d.hpk = m(3), d.hpo = m(4), d.rps = m(5), d.bpk2 = m(6);
  d.bpk = m(7), d.bpss = m(8), d.bpsu = m(9), d.bdns = m(10), d.hdns = m(11), d.dd = m(12);
  d.taud = m(13), d.g = m(14), d.db = m(15);
  d.q = ipar[0];
  d.k = ipar[1];
  d.z_deg = gpar[2];
  return d;
}

int hsm_damper_n(const HsmDims& d) {
  using namespace rotor_hsm;
  if (d.dd == 0.0 || d.taud == 0.0 || d.rps <= 0.0) return -1;
  const double delta = d.taud / d.rps;
  const double gamma = std::atan2(d.bpss / 2.0, d.rps);
  return static_cast<int>(2.0 * gamma / delta);
}

std::string hsm_refusal(const HsmDims& d) {
  using namespace rotor_hsm;
  if (d.q < 1) return " TOT_TOOTH = 0 ";
  if (d.k < 1) return " NUM_GEN = 0 ";
  // Widths and heights of the pole are lengths: none below 0.
  const std::pair<double, const char*> lengths[] = {
      {d.hpk, "Pole core height HPK (m.core_height)"},
      {d.hpo, "Pole shoe height HPO (m.pole_height)"},
      {d.bpk2, "Pole core width BPK2 (m.core_width2)"},
      {d.bpk, "Pole core width BPK (m.core_width1)"},
      {d.bpss, "Pole shoe width BPSS (m.pole_width_r)"},
      {d.bpsu, "Pole shoe width BPSU (m.pole_width)"},
  };
  for (const auto& [value, name] : lengths)
    if (value < 0.0) return std::string(" ") + name + " below 0 ";
  if (d.rps == 0.0 || d.db == 0.0) return "Input data are inconsistent ";
  if (d.rps < d.bpss / 2.0) return " Pole radius RPS < BPSS/2 ";
  if (d.dd == 0.0) return {};
  if (d.taud == 0.0) return " Damper bars without slot division TAUD ";
  if (d.dd < d.bdns) return " Damper bar diameter DD < slot width BDNS ";
  const double b = d.bdns / 2.0, rb = d.dd / 2.0;
  if (rb - std::sqrt(rb * rb - b * b) >= d.hdns) return " Damper bar reaches the pole surface ";
  const int n = hsm_damper_n(d);
  if (n >= 1 && d.taud <= d.dd) return " Damper bars overlap: TAUD <= DD ";
  // The outer slot mouths must stay on the shoe arc.
  const double gamma = std::atan2(d.bpss / 2.0, d.rps);
  if (n >= 0 && n * d.taud / d.rps / 2.0 + std::atan2(b, d.rps) >= gamma)
    return " Damper slots reach the pole edge ";
  return {};
}

HsmLayout hsm_layout(const HsmDims& d, double step, bool band) {
  using namespace rotor_hsm;
  HsmLayout L;
  L.tau = 2.0 * kPiHsm / d.q;
  L.alpha = L.tau / 2.0;
  L.ri = d.bsh / 2.0;
  L.rp = d.db / 2.0 - d.g;
  L.rw = L.ri != 0.0 ? L.ri : L.rp - d.hpo - d.hpk - d.dpol;
  L.theta0 = d.z_deg * kPiHsm / 180.0 - kPiHsm / 2.0 + L.alpha;
  L.y_sb = L.rp - d.hpo;
  L.y_cd = L.y_sb - d.hpk;
  L.y_cb = L.y_cd - d.dpol;
  L.yc = L.rp - d.rps;
  L.band = band;
  L.h = d.db / 2.0 * step;
  const double a = L.alpha;
  auto& p = L.p;
  p[1] = {0.0, L.ri};
  p[2] = on_edge(L.ri, a);
  p[6] = p[10] = {d.bpk2 / 2.0, L.y_cb};
  p[3] = p[5] = on_edge(abs_of(p[6]), a);
  p[7] = {0.0, L.y_cb};
  p[8] = {0.0, L.y_cd};
  p[9] = p[11] = p[15] = {d.bpk2 / 2.0, L.y_cd};
  p[12] = p[19] = {d.bpk / 2.0, L.y_sb};
  p[13] = p[16] = {d.bpsu / 2.0, L.y_sb};
  p[14] = {d.bpk2 / 2.0 + (d.bpsu - d.bpk) / 2.0, L.y_cd};
  p[17] = {d.bpss / 2.0, L.yc + std::sqrt(d.rps * d.rps - d.bpss * d.bpss / 4.0)};
  p[18] = {0.0, L.rp};
  p[20] = {0.0, L.y_sb};
  p[4] = d.g > 0.0 ? on_edge(d.db / 2.0 - 2.0 * d.g / 3.0, a) : on_edge(abs_of(p[17]), a);
  // A shoe wider than the pitch: the flank of the field-coil space ends on the edge.
  if (std::atan2(p[14].x, L.y_cd) > a) {
    p[14] = p[3] = {std::tan(a) * L.y_cd, L.y_cd};
    p[5] = p[6];
  }

  // Node counts: iron and air chains at 2.5 h, the shoe side and surface at h.
  const double dn = 2.5 * L.h;
  auto& n = L.n;
  for (int i = 1; i <= 17; ++i) n[i] = count_for(dist(p[i], p[i + 1]), dn);
  n[16] = count_for(dist(p[16], p[17]), L.h);
  n[17] = count_for(dist(p[17], p[18]), L.h);
  n[20] = nint(static_cast<float>(dist(p[17], p[4]) / L.h)) + 1;
  if (L.ri == 0.0) n[2] = 0;
  if (L.ri <= 0.98 * L.y_cb) {
    n[1] *= 2;  // the chord P1-P2 covers half of the inner arc
  } else {
    n[1] = 0;
    n[2] = 0;
  }
  n[19] = n[8];
  if (d.dpol < 0.001) {
    // The rim meets the pole core: no air layer.
    n[6] = n[9] = 0;
    p[6] = p[11];
    p[7] = p[8];
  }
  L.rim = n[1] > 0;

  if (band) {
    L.nb = nint(static_cast<float>(L.tau / step)) + 1;
    if (L.nb < 2) L.nb = 2;
    if (L.nb > 900) L.nb = 899;
  }

  // Shoe surface with damper slots: bars symmetric about the pole axis, bar 1 on the right.
  L.damper_n = hsm_damper_n(d);
  if (L.damper_n >= 0) {
    const double delta = d.taud / d.rps;
    const std::array<P, 11> prof = damper_profile(d);
    const std::vector<P> bar = damper_bar_outline(d, prof);
    P start = p[17];
    for (int k = 1; k <= L.damper_n + 1; ++k) {
      const double psi = -L.damper_n * delta / 2.0 + (k - 1) * delta;
      HsmDamperSlot s;
      for (std::size_t i = 0; i < 11; ++i) s.q[i] = about_centre(prof[i], psi, L.yc);
      for (const P& q : bar) s.bar.push_back(about_centre(q, psi, L.yc));
      const P mouth_right = s.q[8];
      const int m = std::max(2, static_cast<int>(dist(start, mouth_right) / L.h) + 1);
      s.surface = shoe_arc_points(start, mouth_right, m, L.yc, d.rps);
      start = s.q[9];
      L.slots.push_back(std::move(s));
    }
    const P end = mirror(p[17]);
    const int m = std::max(2, static_cast<int>(3.0 * dist(end, start) / L.h) + 1);
    L.last_surface = shoe_arc_points(start, end, m, L.yc, d.rps);
  }

  L.shoe_ref = mean3(p[12], p[13], p[17]);
  if (!L.slots.empty()) {
    // Round bars may cover that point: the shoe is found halfway between its bottom line and
    // the lowest bar, above the middle of the bottom line.
    const double b = d.bdns / 2.0, rb = d.dd / 2.0;
    const double ybar = d.rps - d.hdns - std::sqrt(rb * rb - b * b);
    double lowest = L.y_sb + d.hpo;
    for (int k = 1; k <= L.damper_n + 1; ++k) {
      const double psi = -L.damper_n * delta_of(d) / 2.0 + (k - 1) * delta_of(d);
      lowest = std::min(lowest, about_centre({0.0, ybar}, psi, L.yc).y - rb);
    }
    if (lowest > L.y_sb) L.shoe_ref = {(p[12].x + p[13].x) / 2.0, (L.y_sb + lowest) / 2.0};
  }
  L.rim_ref = {0.0, (L.y_cb + L.ri) / 2.0};
  L.core_ref = {0.0, L.y_sb - d.hpk / 2.0};
  L.interpole_ref = mean3(p[13], p[17], p[4]);
  L.layer_ref = {p[6].x / 3.0, (p[6].y + 2.0 * p[9].y) / 3.0};
  L.coil_ref = {(d.bpk / 2.0 + d.bpsu / 2.0) / 2.0, L.y_sb - d.hpk / 2.0};
  const double r17 = abs_of(p[17]);
  const double r_above = (L.rp + r17) / 2.0;
  L.above_ref = {r_above * p[17].x / r17, r_above * p[17].y / r17};
  // Without a rim the part ends at the rim top on the edge.
  const P inner = L.rim ? p[2] : p[3];
  L.corners = {inner, on_edge(d.db / 2.0 - d.g / 3.0, a), mirror(on_edge(d.db / 2.0 - d.g / 3.0, a)),
               mirror(inner)};
  return L;
}

namespace rotor_hsm {

TplPoint tp(P p) { return {p.x, p.y}; }

TplChain chain(TplChainKind kind, P a, P b, int nodes) {
  return tpl_chain(kind, tp(a), tp(b), nodes);
}

// A chain of the right half and its mirror image.
void with_mirror(std::vector<TplChain>& out, TplChainKind kind, P a, P b, int nodes) {
  out.push_back(chain(kind, a, b, nodes));
  out.push_back(chain(kind, mirror(a), mirror(b), nodes));
}

// Consecutive points as chains of two points each.
void point_pairs(std::vector<TplChain>& out, const std::vector<P>& pts) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    TplChain c;
    c.kind = TplChainKind::points;
    c.points = {tp(pts[i]), tp(pts[i + 1])};
    out.push_back(std::move(c));
  }
}

// An area meshed only (no subregion, no material).
TplArea air_area(P ref) {
  TplArea a;
  a.ref = tp(ref);
  return a;
}

}  // namespace rotor_hsm

TplSector hsm_sector(const HsmDims& d, const HsmLayout& L, int curve_key) {
  using namespace rotor_hsm;
  TplSector s;
  s.mirror = false;
  const auto& p = L.p;
  const auto& n = L.n;
  auto& c = s.chains;
  using K = TplChainKind;
  // Rim, edge lines, air layer, core, field-coil space, shoe sides.
  if (n[1] > 0) c.push_back(chain(K::arc_origin, p[2], mirror(p[2]), n[1]));
  with_mirror(c, K::polar, p[2], p[3], n[2]);
  with_mirror(c, K::polar, p[4], p[3], n[3]);
  with_mirror(c, K::line, p[5], p[6], n[5]);
  with_mirror(c, K::line, p[7], p[6], n[6]);
  with_mirror(c, K::line, p[8], p[9], n[8]);
  with_mirror(c, K::line, p[10], p[9], n[9]);
  with_mirror(c, K::line, p[20], p[19], n[19]);
  for (std::size_t i = 11; i <= 14; ++i) with_mirror(c, K::line, p[i], p[i + 1], n[i]);
  with_mirror(c, K::line, p[16], p[17], n[16]);

  // The shoe surface: a plain arc about the shoe centre, or the damper row.
  if (L.damper_n < 0) {
    TplChain arc = chain(K::arc, p[17], mirror(p[17]), 2 * n[17]);
    arc.centre = {0.0, L.yc};
    arc.radius = d.rps;
    c.push_back(arc);
  } else {
    for (const HsmDamperSlot& slot : L.slots) {
      point_pairs(c, slot.surface);
      point_pairs(c, slot.bar);
      point_pairs(c, {slot.q[7], slot.q[8], slot.q[9], slot.q[10]});
    }
    point_pairs(c, L.last_surface);
  }

  // The air gap over the pitch: the two-layer band, or arcs from the shoe edges to the edges.
  const P band_outer = on_edge(abs_of(p[4]) + d.g / 3.0, L.alpha);
  if (L.band) {
    c.push_back(chain(K::arc_origin, p[4], mirror(p[4]), L.nb));
    c.push_back(chain(K::arc_origin, band_outer, mirror(band_outer), L.nb));
    with_mirror(c, K::line, p[4], band_outer, 2);
  } else {
    c.push_back(chain(K::arc_origin, p[4], p[17], n[20]));
    c.push_back(chain(K::arc_origin, mirror(p[17]), mirror(p[4]), n[20]));
  }

  // Areas: shoe, rim and core one iron subregion (blank name, colour 15); the air areas, the
  // damper bars, their slot openings and the band meshed only. With the band, the air between
  // the poles runs over the shoe into the other half: one area.
  auto iron_area = [&](P ref, bool first) {
    TplArea a = air_area(ref);
    a.name = "    ";
    a.colour = 15;
    a.new_subregion = first;
    a.group = "hsm iron";
    a.material = {true, 4, curve_key, 1000.0};
    s.areas.push_back(a);
  };
  iron_area(L.shoe_ref, true);
  if (L.rim) iron_area(L.rim_ref, false);
  iron_area(L.core_ref, false);
  s.areas.push_back(air_area(L.interpole_ref));
  if (!L.band) s.areas.push_back(air_area(mirror(L.interpole_ref)));
  if (d.dpol >= 0.001) s.areas.push_back(air_area(L.layer_ref));
  s.areas.push_back(air_area(L.coil_ref));
  s.areas.push_back(air_area(mirror(L.coil_ref)));
  if (L.damper_n >= 0) {
    const double b = d.bdns / 2.0, rb = d.dd / 2.0;
    const double ybar = d.rps - d.hdns - std::sqrt(rb * rb - b * b);
    const double delta = d.taud / d.rps;
    // The opening between the top of the bar circle and the shoe surface.
    const double opening = (ybar + rb + d.rps) / 2.0;
    for (int k = 1; k <= L.damper_n + 1; ++k) {
      const double psi = -L.damper_n * delta / 2.0 + (k - 1) * delta;
      s.areas.push_back(air_area(about_centre({0.0, ybar}, psi, L.yc)));
      s.areas.push_back(air_area(about_centre({0.0, opening}, psi, L.yc)));
    }
  }
  if (L.band) s.areas.push_back(air_area({0.0, abs_of(p[4]) + d.g / 6.0}));
  // Without a band of its own (the stator laid it) the pitch ends at the arcs from its edges to
  // the shoe and at the shoe surface: the air above them, up to the corners' radius, is the air
  // gap the join meshes, which the outline leaves open.
  if (!L.band) {
    std::vector<TplPoint> top{tp(p[4])};
    const double from = std::atan2(p[17].x, p[17].y - L.yc);
    constexpr int kArcSteps = 32;
    for (int i = 0; i <= kArcSteps; ++i) {
      const double psi = from * (1.0 - 2.0 * i / kArcSteps);
      top.push_back(tp({d.rps * std::sin(psi), L.yc + d.rps * std::cos(psi)}));
    }
    top.push_back(tp(mirror(p[4])));
    s.open_area = tpl_gap_area(top, abs_of(L.corners[1]));
  }

  // Value zero along the inner boundary; the sector corners for the copies and the join.
  s.bcond_line = {tp(L.corners[3]), tp(L.corners[0])};
  for (std::size_t i = 0; i < 4; ++i) s.corners[i] = tp(L.corners[i]);
  return s;
}

void nodechain_hsm(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace rotor_hsm;
  // The dimensions are refused before anything is laid, so nothing needs putting back.
  const HsmDims d = hsm_dims(par, gpar, ipar);
  if (const std::string refusal = hsm_refusal(d); !refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return;
  }
  TplSpec spec;
  spec.group = 2;
  spec.entry = 10;
  spec.history_slot = 2;
  spec.counts = TplCountWords::slot;
  spec.pick_factor = 1.0;  // the pick distance is kept while the chains are laid
  spec.bore_fit = false;
  spec.set_full_circle = true;
  TplHooks hooks;
  // The air-gap step refers to the bore radius; the yoke side is the inner rim circle.
  hooks.intake = [&d](const TplPar&) {
    return TplIntake{d.bsh / 2.0, d.db / 2.0, d.g};
  };
  // The pitch is turned so that its right edge lies at the reference angle.
  hooks.start_angle = [&d](const TplGpar&, const TplFrameContext& ctx) {
    return d.z_deg * kPiHsm / 180.0 - kPiHsm / 2.0 + ctx.half_pitch;
  };
  hooks.layout = [&d](const TplPar&, const TplFrameContext& ctx) {
    const TplGeomState& tpl = ndchn_state().tpl;
    const bool band = tpl.airgap_band_flags[0] == 0 && d.g > 0.0;
    const HsmLayout L = hsm_layout(d, ctx.airgap_step, band);
    set_window_sector(d.q, d.k, static_cast<float>(ctx.pitch + L.theta0), static_cast<float>(L.rw),
                      static_cast<float>(d.db / 2.0));
    return hsm_sector(d, L, state().model.tpl_params->mcvkey_yoke);
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
