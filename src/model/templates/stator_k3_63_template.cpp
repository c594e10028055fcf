// The stator "K3_63": key points of the half tooth, its chains and the routine that lays them.
#include "model/templates/stator_k3_63_template.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_variants.h"
#include "model/geometry/window_extent.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

namespace stator_k3_63_detail {

constexpr float kMm = 0.001f;
constexpr float kSqrt3 = 1.7320509f;

float par_at(const TplPar& par, int i) { return par[static_cast<std::size_t>(i - 1)]; }

// The larger root of a x^2 + b x + c = 0; NaN when there is none.
float larger_root(float a, float b, float c) {
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return std::nanf("");
  return (std::sqrt(disc) - b) / (2.0f * a);
}

float polar_angle(float x, float y) { return std::atan2(y, x); }

// The key points of the half tooth by number (K3Layout::x, y). Several numbers stand for the
// same point: each chain names its own ends.
enum K3Key : int {
  kFaceTop = 0,             // P0: the pole-shoe face on the tooth axis
  kFaceOpening = 1,         // P1: where the slot-opening edge meets the face
  kSlitEnd = 2,             // P2: the end of the slit along the opening edge
  kCoilTip = 3,             // P3: the winding's corner at the shoe
  kShoeFlank = 4,           // P4: the tooth flank's start at the shoe
  kFlankYoke = 5,           // P5: the flank's end at the yoke circle or the flattening
  kCoilYokeInner = 6,       // P6: the coil space's corner at the yoke next to the tooth
  kCoilYokeOuter = 7,       // P7: the coil space's far corner at the yoke
  kBorderFlat = 8,          // P8: the half-pitch border at the flattening
  kBorderOuter = 9,         // P9: the outer circle on the half-pitch border
  kOuterAxis = 10,          // P10: the outer circle on the tooth axis
  kCoilTipCopy = 11,        // P11: P3 again (the coil side's start)
  kCoilSideEnd = 12,        // P12: the coil side's end at the yoke
  kFaceOpeningCopy = 13,    // P13: P1 again
  kBorderFace = 14,         // P14: the half-pitch border on the face circle
  kBorderSlitEnd = 15,      // P15: the slit's end on the half-pitch border
  kSlitEndCopy = 16,        // P16: P2 again
  kShoeAxis = 17,           // P17: the tooth axis at the height of P4
  kOuterAxisCopy = 18,      // P18: P10 again
  kBorderSlitCopy = 19,     // P19: P15 again
  kBorderFlatCopy = 20,     // P20: P8 again
  kBoreAxis = 21,           // P21: the bore on the tooth axis
  kBandMidAxis = 22,        // P22: the air-gap band's middle circle on the axis
  kBandInnerAxis = 23,      // P23: the band's inner circle on the axis
  kBandInnerBorder = 24,    // P24: the band's inner circle on the half-pitch border
  kBandMidBorder = 25,      // P25: the band's middle circle on the half-pitch border
  kBorderFaceCopy = 26,     // P26: P14 again
  kBandMidBorderCopy = 27,  // P27: P25 again
  kBandMidAxisCopy = 28,    // P28: P22 again
  kShoeAxisCopy = 29,       // P29: P17 again
  kBoreAxisCopy = 30,       // P30: P21 again
  kShoeAxisCopy2 = 31,      // P31: P17 again
  kShoeFlankCopy = 32,      // P32: P4 again
};

// A quarter turn in single precision: the half-pitch border's slope is tan(quarter - beta).
constexpr float kQuarterTurn = 1.5707964f;
// The air-gap band below the bore: its middle circle at 0.4 of the air gap, its inner circle
// at 0.6.
constexpr float kBandMiddle = 0.4f;
constexpr float kBandInner = 0.6f;
// Tooth and yoke are meshed four times as coarse as the bore, at the relative density; a
// density below 0.2 is taken as 1, others at least 0.5.
constexpr float kCoarseFactor = 4.0f;
constexpr float kDensityUnset = 0.2f;
constexpr float kDensityLeast = 0.5f;
// The short chain across the slit: its two ends and one node between them.
constexpr int kSlitNodes = 3;

// The dimensions of the parameters in metres and radians.
struct K3Dims {
  int q = 0;
  float ra = 0, ri = 0, rp = 0, s = 0, bz = 0, t = 0, hj = 0, habf = 0, g = 0;
  float sw_deg = 0, wh = 0, r = 0, kind = 0;
  float beta = 0, sb = 0, cb = 0, m = 0, l = 0, yc = 0, u0 = 0, w = 0;
};

K3Dims k3_dims(const TplPar& par, const TplIpar& ipar) {
  K3Dims d;
  d.q = ipar[0];
  d.ra = par_at(par, 1) * kMm / 2.0f, d.ri = par_at(par, 2) * kMm / 2.0f;
  d.rp = par_at(par, 3) * kMm, d.s = par_at(par, 4) * kMm / 2.0f;
  d.bz = par_at(par, 6) * kMm, d.t = d.bz / 2.0f, d.hj = par_at(par, 7) * kMm;
  d.habf = par_at(par, 8) * kMm, d.g = par_at(par, 9) * kMm;
  d.sw_deg = par_at(par, 10), d.wh = par_at(par, 12) * kMm, d.r = par_at(par, 13);
  d.kind = par_at(par, 11);
  return d;
}

// The refusal of dimensions that cannot be built before any point is laid; empty when fine.
std::string_view k3_refusal(const K3Dims& d) {
  if (d.q < 2) return " Der Stator muss mindestens 2 Zaehne haben!";
  if (d.ra <= 0.0f || d.ri <= 0.0f || d.rp <= 0.0f || d.bz <= 0.0f || d.g <= 0.0f || d.hj <= 0.0f ||
      d.habf < 0.0f || d.sw_deg <= 0.0f || d.wh <= 0.0f) {
    return " Da, Di, Rp, Bz, Hj, Airgap, Sw, Wh muessen groesser 0 sein! Habf groesser gleich "
           "0 sein!";
  }
  if (d.kind != 1.0f && d.kind != 0.0f) return " Wicklungsart muss par=1 oder schraeg=0 sein!";
  if (d.ra <= d.ri) return " Da muss groesser als Di sein!";
  if (d.hj >= d.ra - d.ri) return " Jochhoehe zu gross!";
  if (d.hj > d.ra - d.habf) return " Jochhoehe oder Hoehe Abflachung zu gross!";
  return {};
}

// The pitch and the lines the shoe is built on.
void k3_frame(K3Dims& d, K3Layout& out) {
  d.beta = kPi / static_cast<float>(d.q);
  d.sb = std::sin(d.beta), d.cb = std::cos(d.beta);
  d.m = std::tan(kQuarterTurn - d.beta);
  d.l = d.s / d.sb;
  d.yc = d.ri - d.rp;
  d.u0 = d.wh + d.t;
  d.w = d.ra - d.hj;
  out.beta = d.beta;
  out.face_yc = d.yc;
  out.face_r = d.rp;
}

// P0..P4 and P14: the face top, where the slot-opening edge meets the face, the end of the
// slit, the coil's and the flank's start at the shoe, and the border on the face; the fault
// when the opening, the winding or the band do not fit.
std::string_view k3_shoe_points(const K3Dims& d, K3Layout& out) {
  auto& x = out.x;
  auto& y = out.y;
  const float m = d.m, l = d.l, yc = d.yc, rp = d.rp, ri = d.ri, s = d.s, u0 = d.u0;
  x[kFaceTop] = 0.0f, y[kFaceTop] = ri;
  const float a = m * m + 1.0f;
  x[kFaceOpening] = larger_root(a, 2.0f * m * (l - yc), (l - yc) * (l - yc) - rp * rp);
  x[kBorderFace] = larger_root(a, 2.0f * m * (rp - ri), (rp - ri) * (rp - ri) - rp * rp);
  if (!std::isfinite(x[kFaceOpening]) || !std::isfinite(x[kBorderFace]) || x[kFaceOpening] < 0.0f) {
    // The slot opening misses the pole-shoe face: the face would end in nothing.
    return " Nutoeffnung zu gross!";
  }
  y[kFaceOpening] = l + m * x[kFaceOpening];
  x[kSlitEnd] = x[kFaceOpening] + s * d.sb, y[kSlitEnd] = y[kFaceOpening] + s * d.cb;
  if (x[kSlitEnd] < u0) return " Wicklungshoehe zu gross!";
  y[kBorderFace] = m * x[kBorderFace];
  const float r25 = ri - kBandMiddle * d.g;
  if (r25 >= std::hypot(x[kBorderFace], y[kBorderFace])) {
    return " Ueberschneidung mit Luftspaltknotenketten! Rp vergroessern!";
  }
  x[kCoilTip] = u0, y[kCoilTip] = y[kSlitEnd] + (x[kSlitEnd] - u0) / kSqrt3;
  x[kShoeFlank] = d.t, y[kShoeFlank] = y[kSlitEnd] + (x[kSlitEnd] - d.t) / kSqrt3;
  return {};
}

// P5..P8 and P12: the coil space at the yoke, by the flattening or the yoke circle; sets
// `coil_on_circle` when P6..P7 run along the yoke circle. The fault when tooth or winding do
// not fit.
std::string_view k3_coil_space(const K3Dims& d, K3Layout& out, bool& coil_on_circle) {
  auto& x = out.x;
  auto& y = out.y;
  const float w = d.w, t = d.t, u0 = d.u0, m = d.m, habf = d.habf;
  float c = std::sqrt(w * w - habf * habf);
  const float dd = w * d.sb;
  float bflat = habf;
  if (c > dd) {
    out.flat_beyond = true;
    c = dd;
    bflat = w * d.cb;
  }
  const bool flat = out.flat_beyond;
  if (t >= c && (d.kind == 0.0f || flat)) {
    // The tooth reaches the flattening (slanted winding) or fills the pitch at the yoke.
    return " Zahnbreite zu gross!";
  }
  if (d.kind == 1.0f && flat && u0 > c) {
    // The parallel coil side would cross the half-pitch border before the yoke.
    return " Wicklungshoehe zu gross!";
  }
  // The flank meets the yoke circle, or the flattening where that lies nearer the axis.
  x[kFlankYoke] = t, y[kFlankYoke] = t < c ? std::sqrt(w * w - t * t) : bflat;
  const float u = u0, v = y[kCoilTip];
  coil_on_circle = false;
  if (d.kind == 0.0f) {
    if (!flat) {
      x[kCoilYokeInner] = c, y[kCoilYokeInner] = bflat;
      x[kCoilYokeOuter] = u + (bflat - v) / m, y[kCoilYokeOuter] = bflat;
      if (x[kCoilYokeOuter] < c) {
        // The slanted coil side meets the yoke circle before the flattening begins.
        return " Hoehe Abflachung zu klein fuer schraege Wicklung!";
      }
    } else {
      const float gamma = std::asin(u / std::hypot(u, v));
      x[kCoilYokeInner] = w * std::sin(gamma), y[kCoilYokeInner] = w * std::cos(gamma);
      const float up = (w - v + u * d.cb / d.sb) * d.sb;
      x[kCoilYokeOuter] = up, y[kCoilYokeOuter] = w * std::cos(std::asin(std::min(1.0f, up / w)));
      coil_on_circle = true;
    }
    x[kCoilSideEnd] = x[kCoilYokeOuter], y[kCoilSideEnd] = y[kCoilYokeOuter];
  } else if (u0 > c) {
    x[kCoilYokeInner] = std::max(t, c), y[kCoilYokeInner] = habf;
    x[kCoilYokeOuter] = u0, y[kCoilYokeOuter] = bflat;
    x[kCoilSideEnd] = x[kCoilYokeOuter], y[kCoilSideEnd] = y[kCoilYokeOuter];
  } else {
    x[kCoilYokeInner] = u0, y[kCoilYokeInner] = std::sqrt(w * w - u0 * u0);
    x[kCoilSideEnd] = x[kCoilYokeInner], y[kCoilSideEnd] = y[kCoilYokeInner];
    x[kCoilYokeOuter] = c, y[kCoilYokeOuter] = bflat;
    coil_on_circle = true;
  }
  x[kBorderFlat] = std::tan(d.beta) * bflat, y[kBorderFlat] = bflat;
  return {};
}

// P9..P32 beside those: the outer circle, the copies each chain names, the slit on the border
// and the air-gap band.
void k3_border_points(const K3Dims& d, K3Layout& out) {
  auto& x = out.x;
  auto& y = out.y;
  const float ra = d.ra, ri = d.ri, g = d.g, sb = d.sb, cb = d.cb, s = d.s;
  const float r25 = ri - kBandMiddle * g;
  const float r23 = ri - kBandInner * g;
  x[kBorderOuter] = ra * sb, y[kBorderOuter] = ra * cb;
  x[kOuterAxis] = 0.0f, y[kOuterAxis] = ra;
  x[kCoilTipCopy] = x[kCoilTip], y[kCoilTipCopy] = y[kCoilTip];
  x[kFaceOpeningCopy] = x[kFaceOpening], y[kFaceOpeningCopy] = y[kFaceOpening];
  x[kBorderSlitEnd] = x[kBorderFace] + s * sb, y[kBorderSlitEnd] = y[kBorderFace] + s * cb;
  x[kSlitEndCopy] = x[kSlitEnd], y[kSlitEndCopy] = y[kSlitEnd];
  x[kShoeAxis] = 0.0f, y[kShoeAxis] = y[kShoeFlank];
  x[kOuterAxisCopy] = 0.0f, y[kOuterAxisCopy] = ra;
  x[kBorderSlitCopy] = x[kBorderSlitEnd], y[kBorderSlitCopy] = y[kBorderSlitEnd];
  x[kBorderFlatCopy] = x[kBorderFlat], y[kBorderFlatCopy] = y[kBorderFlat];
  x[kBoreAxis] = 0.0f, y[kBoreAxis] = ri;
  x[kBandMidAxis] = 0.0f, y[kBandMidAxis] = r25;
  x[kBandInnerAxis] = 0.0f, y[kBandInnerAxis] = ri - kBandInner * g;
  x[kBandInnerBorder] = r23 * sb, y[kBandInnerBorder] = r23 * cb;
  x[kBandMidBorder] = r25 * sb, y[kBandMidBorder] = r25 * cb;
  x[kBorderFaceCopy] = x[kBorderFace], y[kBorderFaceCopy] = y[kBorderFace];
  x[kBandMidBorderCopy] = x[kBandMidBorder], y[kBandMidBorderCopy] = y[kBandMidBorder];
  x[kBandMidAxisCopy] = x[kBandMidAxis], y[kBandMidAxisCopy] = y[kBandMidAxis];
  x[kShoeAxisCopy] = 0.0f, y[kShoeAxisCopy] = y[kShoeFlank];
  x[kBoreAxisCopy] = 0.0f, y[kBoreAxisCopy] = ri;
  x[kShoeAxisCopy2] = 0.0f, y[kShoeAxisCopy2] = y[kShoeFlank];
  x[kShoeFlankCopy] = x[kShoeFlank], y[kShoeFlankCopy] = y[kShoeFlank];
}

// The chains of the half tooth, at the node distances along the bore and of tooth and yoke.
void k3_chains(const K3Dims& d, bool coil_on_circle, K3Layout& out) {
  const auto& x = out.x;
  const auto& y = out.y;
  const float sw = d.sw_deg * kPi / 180.0f;
  out.node_dist = sw * (d.ri - d.g / 2.0f);
  out.density = d.r < kDensityUnset ? 1.0f : std::max(kDensityLeast, d.r);
  out.coarse_dist = kCoarseFactor * out.node_dist / out.density;
  auto len = [&](int i, int j) { return std::hypot(x[j] - x[i], y[j] - y[i]); };
  auto fine = [&](int i) { return nint(len(i, i + 1) / out.node_dist) + 1; };
  auto coarse = [&](int i, int j) { return nint(len(i, j) / out.coarse_dist) + 1; };
  const int arc_gap = nint(d.beta / sw) + 1;
  using K = K3Chain::Kind;
  auto add = [&](K kind_of, int i, int j, int count, bool axis = false) {
    out.chains.push_back({kind_of, x[i], y[i], x[j], y[j], count, axis});
  };
  // The face runs from the slot opening to the axis, counter-clockwise about its centre; at
  // least its two ends so that the shoe stays closed for a step as wide as the face.
  add(K::face_arc, kFaceOpening, kFaceTop, std::max(2, nint(d.beta / sw) - 1));
  add(K::line, kFaceOpening, kSlitEnd, kSlitNodes);
  add(K::line, kSlitEnd, kCoilTip, fine(kSlitEnd));
  add(K::line, kCoilTip, kShoeFlank, fine(kCoilTip));
  add(K::half_ends, kShoeFlank, kFlankYoke, coarse(kShoeFlank, kFlankYoke));
  add(K::origin_arc, kCoilYokeInner, kFlankYoke, coarse(kFlankYoke, kCoilYokeInner));
  if (out.flat_beyond) {
    add(coil_on_circle ? K::origin_arc : K::line, kCoilYokeOuter, kCoilYokeInner,
        coarse(kCoilYokeInner, kCoilYokeOuter));
    // The yoke circle on to the border (nothing when the coil corner lies on it already).
    if (len(kCoilYokeOuter, kBorderFlat) > 1e-6f) {
      add(K::origin_arc, kBorderFlat, kCoilYokeOuter, coarse(kCoilYokeOuter, kBorderFlat));
    }
    add(K::line, kBorderFlat, kBorderOuter, coarse(kBorderFlat, kBorderOuter));
  } else {
    if (coil_on_circle)
      add(K::origin_arc, kCoilYokeOuter, kCoilYokeInner, coarse(kCoilYokeInner, kCoilYokeOuter));
    else
      add(K::line, kCoilYokeInner, kCoilYokeOuter, coarse(kCoilYokeInner, kCoilYokeOuter));
    add(K::line, kCoilYokeOuter, kBorderFlat, coarse(kCoilYokeOuter, kBorderFlat));
    add(K::line, kBorderFlat, kBorderOuter, coarse(kBorderFlat, kBorderOuter));
  }
  add(K::origin_arc, kBorderOuter, kOuterAxis, coarse(kBorderOuter, kOuterAxis));
  add(K::half_ends, kCoilTipCopy, kCoilSideEnd, coarse(kCoilTipCopy, kCoilSideEnd));
  add(K::line, kFaceOpeningCopy, kBorderFace, fine(kFaceOpeningCopy));
  add(K::line, kBorderFace, kBorderSlitEnd, fine(kBorderFace));
  add(K::line, kBorderSlitEnd, kSlitEndCopy, fine(kBorderSlitEnd));
  add(K::half_ends, kShoeAxis, kOuterAxisCopy, coarse(kShoeAxis, kOuterAxisCopy), true);
  add(K::half_ends, kBorderSlitCopy, kBorderFlatCopy, coarse(kBorderSlitCopy, kBorderFlatCopy));
  add(K::line, kBoreAxis, kBandMidAxis, fine(kBandMidBorder), true);
  add(K::line, kBandMidAxis, kBandInnerAxis, fine(kBandMidAxis), true);
  add(K::line, kBandInnerBorder, kBandMidBorder, fine(kBandInnerBorder));
  add(K::line, kBandMidBorder, kBorderFaceCopy, fine(kBandMidBorder));
  add(K::origin_arc, kBandInnerBorder, kBandInnerAxis, arc_gap);
  add(K::origin_arc, kBandMidBorderCopy, kBandMidAxisCopy, arc_gap);
  add(K::line, kShoeAxisCopy, kBoreAxisCopy, fine(kShoeAxisCopy), true);
  add(K::line, kShoeAxisCopy2, kShoeFlankCopy, fine(kShoeAxisCopy2));
}

}  // namespace stator_k3_63_detail

K3Layout k3_63_layout(const TplPar& par, const TplIpar& ipar) {
  using namespace stator_k3_63_detail;
  K3Layout out;
  K3Dims d = k3_dims(par, ipar);
  out.fault = k3_refusal(d);
  if (!out.fault.empty()) return out;
  k3_frame(d, out);
  out.fault = k3_shoe_points(d, out);
  if (!out.fault.empty()) return out;
  bool coil_on_circle = false;
  out.fault = k3_coil_space(d, out, coil_on_circle);
  if (!out.fault.empty()) return out;
  k3_border_points(d, out);
  k3_chains(d, coil_on_circle, out);
  return out;
}

namespace stator_k3_63_detail {

// Lays one chain turned by `angle`; `mirror` lays its image in the tooth axis.
void lay_k3_chain(const K3Chain& ch, const K3Layout& lay, float angle, bool mirror) {
  float x1 = ch.x1, y1 = ch.y1, x2 = ch.x2, y2 = ch.y2;
  if (mirror) {
    x1 = -x1, x2 = -x2;
    // Arcs keep running counter-clockwise: the ends change roles.
    if (ch.kind == K3Chain::Kind::face_arc || ch.kind == K3Chain::Kind::origin_arc) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
  }
  switch (ch.kind) {
    case K3Chain::Kind::line:
      ndchn_line(x1, y1, x2, y2, ch.count, angle);
      break;
    case K3Chain::Kind::half_ends:
      ndchn_line_half_ends(x1, y1, x2, y2, ch.count, angle);
      break;
    case K3Chain::Kind::face_arc: {
      float r2 = std::hypot(x2, y2), p2 = polar_angle(x2, y2);
      ndchn_arc(std::hypot(x1, y1), polar_angle(x1, y1), r2, p2, 0.0f, lay.face_yc, lay.face_r,
                ch.count, angle);
      break;
    }
    case K3Chain::Kind::origin_arc: {
      float r1 = std::hypot(x1, y1), p1 = polar_angle(x1, y1);
      float r2 = std::hypot(x2, y2), p2 = polar_angle(x2, y2);
      ndchn_arc_center(r1, p1, r2, p2, ch.count, angle);
      break;
    }
  }
}

// The window over the key points of the generated half (both halves and the whole circle's
// box when more than one tooth is built), turned into place.
void set_k3_window(const K3Layout& lay, int generated, float rho) {
  if (generated > 1) {
    const float ymax = *std::max_element(lay.y.begin(), lay.y.end());
    set_window_extent(-ymax, -ymax, ymax, ymax, 0);
    return;
  }
  const float cr = std::cos(rho), sr = std::sin(rho);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (std::size_t i = 0; i < lay.x.size(); ++i) {
    const float xt = lay.x[i] * cr - lay.y[i] * sr, yt = lay.x[i] * sr + lay.y[i] * cr;
    x0 = std::min(x0, xt), x1 = std::max(x1, xt);
    y0 = std::min(y0, yt), y1 = std::max(y1, yt);
  }
  set_window_extent(x0, y0, x1, y1, 0);
}

}  // namespace stator_k3_63_detail

void nodechain_k3_63(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace stator_k3_63_detail;
  ierr = 0;
  float& pick = grf::view().max_dist;
  const float saved_pick = pick;
  pick = 0.01f * saved_pick;
  control().coord_system = kCoordPolar;
  TplGeomState& tpl = ndchn_state().tpl;
  if (ipar[1] > ipar[0]) ipar[1] = ipar[0];
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  if (ipar[0] <= 0 || ipar[1] <= 0) {
    ierr = 1;
    pick = saved_pick;
    return;
  }
  const K3Layout lay = k3_63_layout(par, ipar);
  if (!lay.fault.empty()) {
    write_mess(lay.fault);
    ierr = 1;
    pick = saved_pick;
    return;
  }
  tpl.airgap_mesh_width = lay.node_dist;
  const int generated = ipar[1];
  const float rho = gpar[2] * kPi / 180.0f;
  run_restoring_on_error(
      [&] {
        set_k3_window(lay, generated, rho);
        for (int k = 1; k <= generated; ++k) {
          const float angle = rho + static_cast<float>(k - 1) * 2.0f * lay.beta;
          for (const K3Chain& ch : lay.chains) lay_k3_chain(ch, lay, angle, false);
          if (generated == 1) continue;
          // The axis chains are their own mirror images: laid once.
          for (const K3Chain& ch : lay.chains)
            if (!ch.on_axis) lay_k3_chain(ch, lay, angle, true);
        }
      },
      ierr);
  pick = saved_pick;
}

}  // namespace quelm::model
