#include "model/templates/unsym_slot_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace unsym_slot_detail {

constexpr float kUsMinLength = 1e-10f;
constexpr int kUsMaxIntervals = 800;
constexpr int kUsIntervalsAboveMax = 798;

int us_nint(float v) { return static_cast<int>(std::lround(v)); }

UsPt us_polar(float r, float a) { return {r * std::sin(a), r * std::cos(a)}; }
float us_len(UsPt a, UsPt b) { return std::hypot(b.x - a.x, b.y - a.y); }
float us_abs(UsPt a) { return std::hypot(a.x, a.y); }
// Angle from the y axis towards +x.
float us_angle(UsPt a) { return std::atan2(a.x, a.y); }
UsPt us_add(UsPt a, UsPt b) { return {a.x + b.x, a.y + b.y}; }
UsPt us_scale(UsPt a, float f) { return {a.x * f, a.y * f}; }
float us_dot(UsPt a, UsPt b) { return a.x * b.x + a.y * b.y; }

// Along the tau ray and across it towards the slot.
struct UsTauFrame {
  UsPt along, across;
  UsPt at(float s, float p) const { return us_add(us_scale(along, s), us_scale(across, p)); }
};
UsTauFrame us_tau_frame(float tau) {
  return {{std::sin(tau), std::cos(tau)}, {-std::cos(tau), std::sin(tau)}};
}

// The fillet of round_corner on the polyline p1 - p2 - p3: t1 on p1-p2, t2 on p2-p3, centre.
void us_fillet(UsPt p1, UsPt p2, UsPt p3, float r, UsPt& t1, UsPt& t2, UsPt& c) {
  round_corner(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, r, t1.x, t1.y, t2.x, t2.y, c.x, c.y);
}

// A tangent point that runs past the far end of its segment (from the corner `from` to `to`)
// is taken back to that end.
void us_keep_on_segment(UsPt from, UsPt to, UsPt& t) {
  const UsPt seg{to.x - from.x, to.y - from.y};
  const UsPt rel{t.x - from.x, t.y - from.y};
  if (us_dot(rel, seg) > us_dot(seg, seg)) t = to;
}

TplPoint us_tp(UsPt p) { return {p.x, p.y}; }

TplChain us_chain(TplChainKind kind, UsPt a, UsPt b, int nodes) {
  return tpl_chain(kind, us_tp(a), us_tp(b), nodes);
}

TplChain us_arc(UsPt a, UsPt b, UsPt centre, float radius, int nodes) {
  TplChain c = us_chain(TplChainKind::arc, a, b, nodes);
  c.centre = us_tp(centre);
  c.radius = radius;
  return c;
}

UsPt us_third(UsPt a, UsPt b, UsPt c) {
  return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
}

}  // namespace unsym_slot_detail

UsDims us_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  UsDims d;
  d.ry = par[0] / 2000.0f;
  d.rg = par[1] / 2000.0f;
  d.g = d.ry > d.rg ? -1.0f : 1.0f;
  d.ag = std::fabs(par[14]) / 1000.0f;
  d.band_asked = par[14] > 0.0f;
  d.h = par[2] / 1000.0f;
  d.h1 = par[3] / 1000.0f;
  d.h2 = par[4] / 1000.0f;
  d.h3 = par[5] / 1000.0f;
  d.h4 = par[6] / 1000.0f;
  d.r1 = par[7] / 1000.0f;
  d.r2 = par[8] / 1000.0f;
  if (d.r1 < 0.01f * d.rg) d.r1 = 0.0f;
  if (d.r2 < 0.01f * d.rg) d.r2 = 0.0f;
  d.sw = par[9] / 1000.0f;
  d.gw = par[10] / 2000.0f;
  d.b2 = par[11] / 2000.0f;
  d.wt = std::max(par[11] / 2.0f, par[12]) / 1000.0f;
  d.nd = par[13];
  d.q = ipar[0];
  d.k = ipar[1];
  d.tau = d.q > 0 ? 2.0f * kPi / static_cast<float>(d.q) : 0.0f;
  d.zeta = kPi * gpar[2] / 180.0f;
  d.theta = d.tau + d.zeta - kPi / 2.0f;
  return d;
}

std::string us_refusal(const UsDims& d) {
  if (d.h < 0.0f) return " H_HIGHT .LT. 0.0 ";
  if (d.nd <= 0.0f) return " NODEDIST .LE. 0.0 ";
  if (d.k > d.q / 2) return " NUM_SL_GEN .GT. TOT_NUM_SL/2: the copies would overlap ";
  if (d.sw <= 0.0f) return " SLOT_WIDTH .LE. 0.0: the slot has no opening ";
  // The yoke keeps a thickness behind the slot bottom.
  if (d.g * (d.rb() - d.ry) <= 1e-6f) return " Slot bottom beyond the yoke: H too large ";
  // The bottom corners lie inside the bottom circle.
  const float rc = d.rb() - d.r2;
  if (d.gw + d.r2 >= rc || d.b2 + d.r2 >= rc) return " Tooth widths B1, B2 too large ";
  // The two walls meet the bottom circle in the order of the pitch.
  if (std::asin(d.gw / d.rb()) + std::asin(d.b2 / d.rb()) >= d.tau)
    return " Tooth widths B1, B2 too large ";
  return {};
}

UsPoints us_points(const UsDims& d) {
  using namespace unsym_slot_detail;
  UsPoints k;
  auto& p = k.p;
  const float rg = d.rg, tau = d.tau, g = d.g;
  const UsTauFrame tf = us_tau_frame(tau);

  // The opening: from u to tau - t on the air-gap circle.
  float wt = d.wt;
  const float s = std::clamp(d.sw / (2.0f * rg), -1.0f, 1.0f);
  k.m0 = 2.0f * rg * std::asin(s);
  if (k.m0 > rg * tau) k.m0 = 0.1f * tau * rg;
  // The head of the B2 tooth is at least as wide as the tooth, on the air-gap circle and at
  // the depth of the opening's flank, so that the flank ends on the slot's side of the wall.
  const float r_flank = rg - g * d.h4;
  if (d.b2 < rg && d.b2 < r_flank) {
    wt = std::max(wt, rg * std::max(std::asin(d.b2 / rg), std::asin(d.b2 / r_flank)));
  }
  k.t = wt / rg;
  k.u = tau - k.m0 / rg - k.t;
  if (k.u < 0.0f) {
    wt = std::max(0.0f, (rg * tau - k.m0) / 2.0f);
    k.t = wt / rg;
    k.u = tau - k.m0 / rg - k.t;
    if (k.u < 0.0f) {
      k.m0 = 0.1f * tau * rg;
      k.u = tau - k.m0 / rg - k.t;
    }
  }
  k.ax = tau - (k.m0 / 2.0f + wt) / rg;

  p[1] = p[23] = {0.0f, rg};
  const UsPt a = us_polar(rg, k.u);
  const UsPt b = us_add(a, us_scale({std::sin(k.ax), std::cos(k.ax)}, -g * d.h1));
  p[2] = a;
  p[3] = p[4] = b;
  const UsPt c1{d.gw, rg - g * d.h3};
  const float rb = d.rb();
  const UsPt w1{d.gw, std::sqrt(rb * rb - d.gw * d.gw)};
  const UsPt w2 = us_polar(rb, tau - std::asin(d.b2 / rb));
  const float rho2 = rg - g * d.h2;
  const UsPt c2 = tf.at(rho2, d.b2);
  const UsPt f = us_polar(rg, tau - k.t);
  const UsPt e = us_add(f, us_scale({std::sin(tau - k.t), std::cos(tau - k.t)}, -g * d.h4));
  p[15] = f;
  p[13] = p[14] = e;

  // The top corner on the B1 side, on the left of the path into the slot.
  if (d.stator()) {
    us_fillet(w1, c1, b, d.r1, p[6], p[5], k.m1);
  } else {
    us_fillet(b, c1, w1, d.r1, p[5], p[6], k.m1);
  }
  us_keep_on_segment(c1, b, p[5]);
  // The bottom corners.
  if (d.stator()) {
    // The bottom is the arc of radius rb: the fillet centres lie on the circle rb - r2, r2 off
    // the walls; the touching points are their feet on the walls and on the bottom circle.
    const float rc = rb - d.r2;
    const float xm = d.gw + d.r2;
    k.m2 = {xm, std::sqrt(rc * rc - xm * xm)};
    p[7] = {d.gw, k.m2.y};
    p[8] = us_scale(k.m2, rb / us_abs(k.m2));
    k.m3 = us_polar(rc, tau - std::asin((d.b2 + d.r2) / rc));
    p[10] = tf.at(us_dot(k.m3, tf.along), d.b2);
    p[9] = us_scale(k.m3, rb / us_abs(k.m3));
  } else {
    us_fillet(p[6], w1, w2, d.r2, p[7], p[8], k.m2);
    us_fillet(p[8], w2, c2, d.r2, p[9], p[10], k.m3);
  }
  // The top corner on the B2 side.
  if (d.stator()) {
    us_fillet(e, c2, p[10], d.r1, p[12], p[11], k.m4);
  } else {
    us_fillet(p[10], c2, e, d.r1, p[11], p[12], k.m4);
  }
  us_keep_on_segment(c2, e, p[12]);

  p[16] = us_polar(rg, tau);
  p[17] = us_polar(us_abs(p[11]), tau);
  p[18] = us_polar(us_abs(p[10]), tau);
  p[19] = us_polar(d.ry, tau);
  p[20] = {0.0f, d.ry};
  p[21] = {0.0f, p[7].y};
  p[22] = {0.0f, p[6].y};
  p[24] = b;
  p[25] = e;
  p[26] = a;
  p[27] = f;
  p[28] = p[6];
  p[29] = p[22];
  p[30] = p[7];
  p[31] = p[21];
  p[32] = p[10];
  p[33] = p[18];
  p[34] = p[11];
  p[35] = p[17];
  return k;
}

std::string us_point_refusal(const UsDims& d, const UsPoints& k) {
  using namespace unsym_slot_detail;
  const auto& p = k.p;
  const UsTauFrame tf = us_tau_frame(d.tau);
  // Both walls run from their top corner away from the air gap.
  const float wall1 = -d.g * (p[7].y - p[6].y);
  const float wall2 = -d.g * (us_dot(p[10], tf.along) - us_dot(p[11], tf.along));
  if (wall1 <= 1e-6f || wall2 <= 1e-6f) return " Slot wall without length: H2, H3 or R1 too large ";
  // The bottom keeps a width between its corners, and the opening lies beyond the B1 wall's
  // corner.
  if (us_angle(p[8]) >= us_angle(p[9])) return " Tooth widths B1, B2 too large ";
  if (us_angle(p[2]) <= us_angle(p[6]))
    return " Slot opening over the B1 tooth: SW or B3 too large ";
  return {};
}

UsCounts us_counts(const UsDims& d, const UsPoints& k, float step, float h, bool band) {
  using namespace unsym_slot_detail;
  UsCounts c;
  const auto& p = k.p;
  auto& n = c.n;
  const float f = std::pow(d.nd, 0.8f);
  const float x = 3.0f * h * f, ck = 1.5f * h, y2 = 2.25f * h * f;
  c.na = 4 * us_nint(d.tau / (4.0f * step));
  if (c.na > kUsMaxIntervals) c.na = kUsIntervalsAboveMax;
  // A step coarser than a quarter pitch still gives each air-gap chain an interval.
  c.na = std::max(c.na, 4);
  std::array<float, 36> len{};
  for (std::size_t i = 1; i <= 34; ++i) len[i] = us_len(p[i], p[i + 1]);
  for (std::size_t i = 1; i <= 34; ++i) {
    n[i] = len[i] > kUsMinLength ? std::max(3, 2 * us_nint(0.4f * len[i] / x) + 1) : 0;
  }
  auto replace = [&](std::size_t i, int v) {
    if (len[i] > kUsMinLength) n[i] = v;
  };
  replace(2, std::max(2, us_nint(len[2] / ck) + 1));
  replace(24, std::max(2, us_nint(len[24] / ck) + 1));
  replace(15, std::max(2, us_nint(len[15] / ck) + 1));
  {
    const int v = us_nint(len[12] / y2);
    replace(12, v < 3 ? 2 : v);
  }
  replace(4, std::max(3, us_nint(len[4] / y2)));
  replace(8, std::max(3, us_nint(0.5f * len[8] / x)));
  if (band) {
    // The band's layers are divided evenly over the pitch and meshed in rows: the opening and
    // the head of the B2 tooth take the intervals their angles hold, so that the nodes of the
    // bore stay beside those of the layer and no row element is drawn out along the gap.
    const float delta = d.tau / static_cast<float>(c.na);
    const float opening = us_angle(p[15]) - us_angle(p[2]);
    const float head = d.tau - us_angle(p[15]);
    if (len[24] > kUsMinLength) n[24] = std::max(2, us_nint(opening / delta) + 1);
    if (len[15] > kUsMinLength) n[15] = std::max(2, us_nint(head / delta) + 1);
  }
  // The three air-gap chains of the pitch share its intervals; the opening and the head of the
  // B2 tooth give way where the B1 side would be left without one.
  while (c.na - n[24] - n[15] + 3 < 2) {
    if (n[24] >= n[15] && n[24] > 2) {
      --n[24];
    } else if (n[15] > 2) {
      --n[15];
    } else {
      break;
    }
  }
  n[1] = c.na - n[24] - n[15] + 3;
  n[14] = n[2];
  n[26] = n[24];
  c.d6 = n[6] >= 2 ? len[6] / static_cast<float>(n[6] - 1) : 0.0f;
  return c;
}

TplSector us_sector(const UsDims& d, const UsPoints& k, const UsCounts& c, bool nodes, bool band,
                    int curve_key) {
  using namespace unsym_slot_detail;
  using K = TplChainKind;
  const auto& p = k.p;
  const auto& n = c.n;
  const bool st = d.stator();
  TplSector s;
  auto& ch = s.chains;
  const UsPt a = p[2], b = p[3], e = p[13], f = p[15];

  ch.push_back(us_chain(K::arc_origin, a, p[1], n[1]));
  ch.push_back(us_chain(K::line, a, b, n[2]));
  if (n[4] > 1) {
    const bool straight = std::fabs(us_abs(b) - us_abs(p[5])) / d.rg > 0.06f;
    ch.push_back(us_chain(straight ? K::line : K::arc_origin, b, p[5], n[4]));
  }
  // Fillets run counter-clockwise: from the first to the second point for a part inside the
  // air gap, the other way round outside.
  auto fillet = [&](UsPt from, UsPt to, UsPt centre, float r, int count) {
    ch.push_back(st ? us_arc(to, from, centre, r, count) : us_arc(from, to, centre, r, count));
  };
  if (d.r1 > 0.0f) fillet(p[5], p[6], k.m1, d.r1, n[5] + 1);
  ch.push_back(us_chain(K::line, p[6], p[7], n[6]));
  if (d.r2 > 0.0f) fillet(p[7], p[8], k.m2, d.r2, n[7] + 1);
  if (n[8] > 1) {
    ch.push_back(st ? us_chain(K::arc_origin, p[9], p[8], n[8])
                    : us_chain(K::line, p[8], p[9], n[8]));
  }
  if (d.r2 > 0.0f && n[9] > 2) fillet(p[9], p[10], k.m3, d.r2, n[9] + 1);
  ch.push_back(us_chain(K::line, p[10], p[11], n[10]));
  if (d.r1 > 0.0f) fillet(p[11], p[12], k.m4, d.r1, n[11] + 1);
  ch.push_back(us_chain(K::line, p[12], e, n[12]));
  ch.push_back(us_chain(K::line, e, f, n[14]));
  ch.push_back(us_chain(K::arc_origin, p[16], f, n[15]));
  if (nodes) {
    ch.push_back(us_chain(K::arc_origin, e, b, n[24]));
    ch.push_back(us_chain(K::arc_origin, f, a, n[26]));
    auto cut = [&](UsPt from, UsPt to) {
      const int count = c.d6 > 0.0f ? std::max(3, us_nint(us_len(from, to) / c.d6) + 1) : 3;
      ch.push_back(us_chain(K::line, from, to, count));
    };
    cut(p[22], p[6]);
    cut(p[21], p[7]);
    cut(p[18], p[10]);
    cut(p[17], p[11]);
    ch.push_back(us_chain(K::polar, p[16], p[17], std::max(4, n[16] + 2)));
    ch.push_back(us_chain(K::line, p[17], p[18], n[17]));
    ch.push_back(us_chain(K::line, p[18], p[19], n[18]));
  }
  ch.push_back(us_chain(K::arc_origin, p[19], p[20], n[19]));
  if (nodes) {
    ch.push_back(us_chain(K::line, p[20], p[21], n[20]));
    ch.push_back(us_chain(K::line, p[21], p[22], n[6]));
    ch.push_back(us_chain(K::polar, p[23], p[22], std::max(4, n[22] + 2)));
  }

  // The band: two layers of half the air gap in front of the pitch, one element thick.
  const float r_mid = d.rg + d.g * d.ag / 2.0f, r_out = d.rg + d.g * d.ag;
  if (band && nodes) {
    const int na1 = c.na + 1;
    ch.push_back(us_chain(K::arc_origin, us_polar(r_mid, d.tau), {0.0f, r_mid}, na1));
    ch.push_back(us_chain(K::arc_origin, us_polar(r_out, d.tau), {0.0f, r_out}, na1));
    for (float side : {d.tau, 0.0f}) {
      ch.push_back(us_chain(K::line, us_polar(d.rg, side), us_polar(r_mid, side), 2));
      ch.push_back(us_chain(K::line, us_polar(r_mid, side), us_polar(r_out, side), 2));
    }
  }

  // The areas: the five iron areas make one subregion "Iron"; slot and opening are meshed only.
  const TplMaterial iron{true, 4, curve_key, 1000.0, 1.0};
  const UsPt iron_refs[5] = {us_third(p[1], p[22], p[6]), us_third(p[6], p[7], p[22]),
                             us_third(p[16], p[11], p[17]), us_third(p[11], p[17], p[18]),
                             us_third(p[10], p[19], p[18])};
  for (std::size_t i = 0; i < 5; ++i) {
    TplArea ar;
    ar.ref = us_tp(iron_refs[i]);
    ar.name = "Iron";
    ar.colour = 2;
    ar.new_subregion = i == 0;
    ar.material = iron;
    s.areas.push_back(ar);
  }
  for (UsPt ref : {us_third(p[7], p[5], p[9]), us_third(a, f, e)}) {
    TplArea ar;
    ar.ref = us_tp(ref);
    s.areas.push_back(ar);
  }
  if (band && nodes) {
    for (float r : {d.rg + d.g * d.ag / 4.0f, d.rg + 0.75f * d.g * d.ag}) {
      TplArea ar;
      ar.ref = us_tp(us_polar(r, d.tau / 2.0f));
      s.areas.push_back(ar);
    }
  }

  // Mirror about the B1 tooth's centre line, the outer point first; the copies and the corner
  // record take the sector of two slots from the tau ray to its mirror image.
  const float r_gap = band ? r_out : d.rg;
  const TplPoint yoke_axis{0.0, d.ry}, gap_axis{0.0, r_gap};
  s.mirror_axis = st ? std::array<TplPoint, 2>{yoke_axis, gap_axis}
                     : std::array<TplPoint, 2>{gap_axis, yoke_axis};
  s.bcond = false;
  s.corners = {us_tp(us_polar(d.ry, d.tau)), us_tp(us_polar(r_gap, d.tau)),
               us_tp(us_polar(r_gap, -d.tau)), us_tp(us_polar(d.ry, -d.tau))};
  s.copy_pitch = 2.0 * static_cast<double>(d.tau);
  return s;
}

UsPt us_coil_point(const UsPoints& k) {
  const auto& p = k.p;
  return {(p[5].x + p[7].x + p[9].x + p[11].x) / 4.0f, (p[5].y + p[7].y + p[9].y + p[11].y) / 4.0f};
}

float us_coarser(float nd) { return nd > 2.0f ? nd + 0.35f : nd + 0.25f; }

bool UsRebuilds::next(float& nd, long elements) {
  if (!rule.next(elements)) return false;
  nd = us_coarser(nd);
  return true;
}

}  // namespace quelm::model
