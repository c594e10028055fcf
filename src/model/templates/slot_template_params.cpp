// The slot templates on the general slot generator: their checks and the conversion of their
// dimensions into the generator's record. Single precision, as the template arithmetic.
#include "model/templates/slot_template_params.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

bool ks_slot_fits(SlotGenArgs& a, float ra, float ri, float h) {
  if (ra < ri) {
    a.refuse(kSlotMsgInnerAboveOuter);
    return false;
  }
  if (ra < ri + h) {
    a.refuse(kSlotMsgTooHigh);
    return false;
  }
  return true;
}

bool ks_slot_count(SlotGenArgs& a, const TplIpar& ipar, float& half_angle) {
  const int q = ipar[0];
  a.full_circle = q == ipar[1];
  if (q <= 0) {
    a.refuse(kSlotMsgNoSlots);
    return false;
  }
  half_angle = std::min(half_angle, kPi / static_cast<float>(q));
  return true;
}

SlotGenArgs stator_ks1_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SlotGenArgs a;
  a.entry = 8;
  a.nodedist_at = 12;
  const float outer = slot_par(par, 1), inner = slot_par(par, 2);
  const float ro = 0.5f * outer, ri = 0.5f * inner;
  const float alpha = deg_to_rad(slot_par(par, 3));
  const float h = slot_par(par, 4), bk = slot_par(par, 6);
  const float sw = slot_par(par, 7), h1 = slot_par(par, 8);
  const float head = slot_head_height(h1, slot_par(par, 9));

  if (ri > ro) {
    a.refuse(kSlotMsgInnerAboveOuter);
    return a;
  }
  if (ri + h > ro) {
    a.refuse(kSlotMsgTooHigh);
    return a;
  }
  a.counts_stored = true;
  a.full_circle = ipar[0] == ipar[1];
  if (ipar[0] <= 0) {
    a.refuse(kSlotMsgNoSlots);
    return a;
  }
  // The slot count decides the pitch; a pitch angle more than 2 % off is only reported.
  const float t = kPi / static_cast<float>(ipar[0]);
  if (t > 0.51f * alpha || t < 0.49f * alpha) a.messages.emplace_back(kSlotMsgAngleCorrected);

  // Without a tooth width, the one for which the slot is BK wide at its top radius.
  const float b1 = slot_par(par, 13);
  const float tw = b1 >= 1e-6f ? b1 : 2.0f * std::sin(t) * (h + ri - bk / (2.0f * std::tan(t)));

  slot_par(a.par, 1) = outer;
  slot_par(a.par, 2) = inner;
  slot_par(a.par, 3) = h;
  slot_par(a.par, 4) = h1;
  slot_par(a.par, 5) = head;
  slot_par(a.par, 6) = sw;
  slot_par(a.par, 7) = slot_par(par, 10);
  slot_par(a.par, 8) = slot_par(par, 11);
  slot_par(a.par, 11) = slot_par(par, 12);
  slot_par(a.par, 12) = slot_par(par, 14);
  slot_par(a.par, 13) = tw;
  slot_par(a.par, 14) = 1.0f;
  slot_par(a.par, 15) = slot_par(par, 15);
  a.take_counts(gpar, ipar);
  a.part_idx = outer > inner ? 1 : (inner > outer ? 2 : 0);
  return a;
}

SlotGenArgs stator_ks2_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SlotGenArgs a;
  a.entry = 9;
  a.nodedist_at = 13;
  a.part_idx = 1;
  const float ra = 0.5f * slot_par(par, 1), ri = 0.5f * slot_par(par, 2);
  float half = 0.5f * deg_to_rad(slot_par(par, 3));
  const float h = slot_par(par, 4), b = slot_par(par, 5);
  const float sw = slot_par(par, 6), h1 = slot_par(par, 7);
  const float r1 = slot_par(par, 9), r2 = slot_par(par, 10), top = slot_par(par, 12);
  if (!ks_slot_fits(a, ra, ri, h) || !ks_slot_count(a, ipar, half)) return a;

  const float v = slot_head_height(h1, slot_par(par, 8));
  // Half width (less R2) and height of the slot at its top, on a line or on the arc about the
  // centre.
  const float f = 0.5f * b - r2;
  float top_half = f, top_h = h - r2;
  if (top == 0.0f) {
    const float rb = ri + h - r2;
    top_half = f * rb / (ri + h);
    // A slot wider than its top arc has no top.
    if (!(std::fabs(top_half) < rb)) {
      a.refuse(kSlotMsgTopTooWide);
      return a;
    }
    top_h = rb * std::cos(std::asin(top_half / rb)) - ri;
  }
  // Half width of the slot at the head height along the flank, and the fillet R1 between the
  // opening and the flank: its tangent point on the flank gives the middle-point distance and
  // the head height the generator takes.
  const float g = r2 * std::cos(half) + top_half -
                  std::tan(half) * (top_h - r2 * std::sin(half) - v);
  const float incl = std::atan2(v - h1, g - 0.5f * sw);
  const float k = (half + incl + 0.5f * kPi) / 2.0f;
  const float l = k - incl;
  const float j = r1 / std::sin(k);
  const float g2 = g - j * std::cos(l);
  const float y = v + j * std::sin(l);

  slot_par(a.par, 1) = slot_par(par, 1);
  slot_par(a.par, 2) = slot_par(par, 2);
  slot_par(a.par, 3) = h;
  slot_par(a.par, 4) = h1;
  slot_par(a.par, 5) = y;
  slot_par(a.par, 6) = sw;
  slot_par(a.par, 7) = r1;
  slot_par(a.par, 8) = r2;
  slot_par(a.par, 9) = 2.0f * std::max(0.5f * sw, g2);
  slot_par(a.par, 10) = 2.0f * top_half;
  slot_par(a.par, 11) = slot_par(par, 13);
  slot_par(a.par, 12) = slot_par(par, 11);
  slot_par(a.par, 14) = top;
  slot_par(a.par, 15) = slot_par(par, 14);
  a.take_counts(gpar, ipar);
  return a;
}

SlotGenArgs stator_ks3_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SlotGenArgs a;
  a.entry = 10;
  a.nodedist_at = 12;
  a.part_idx = 1;
  const float ra = 0.5f * slot_par(par, 1), ri = 0.5f * slot_par(par, 2);
  float half = 0.5f * deg_to_rad(slot_par(par, 3));
  const float h = slot_par(par, 4), b = slot_par(par, 5), h1 = slot_par(par, 7);
  const float r1 = slot_par(par, 8), r2 = slot_par(par, 9), top = slot_par(par, 11);
  if (!ks_slot_fits(a, ra, ri, h) || !ks_slot_count(a, ipar, half)) return a;

  // Half width of the slot at its top less R2; an arc top measures it on the arc.
  float o = 0.5f * b - r2;
  if (top == 0.0f) o = o * (ri + h - r2) / (ri + h);

  slot_par(a.par, 1) = slot_par(par, 1);
  slot_par(a.par, 2) = slot_par(par, 2);
  slot_par(a.par, 3) = h;
  slot_par(a.par, 4) = h1;
  slot_par(a.par, 5) = h1 + r1;
  slot_par(a.par, 6) = slot_par(par, 6);
  slot_par(a.par, 7) = r1;
  slot_par(a.par, 8) = r2;
  slot_par(a.par, 10) = 2.0f * o;
  slot_par(a.par, 11) = slot_par(par, 12);
  slot_par(a.par, 12) = slot_par(par, 10);
  slot_par(a.par, 14) = top;
  slot_par(a.par, 15) = slot_par(par, 13);
  a.take_counts(gpar, ipar);
  return a;
}

SlotGenArgs stator_bg_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SlotGenArgs a;
  a.entry = 16;
  a.nodedist_at = 11;
  const float da = slot_par(par, 1), di = slot_par(par, 2), dj = slot_par(par, 3);
  float h1 = slot_par(par, 4);
  const float h3 = slot_par(par, 5), r1 = slot_par(par, 7), tw = slot_par(par, 9);
  a.part_idx = di > da ? 2 : 1;
  if (tw <= 0.0f) {
    a.refuse(kSlotMsgNoToothWidth);
    return a;
  }
  // Slot height between the yoke and the bore.
  const float hs = std::fabs(0.5f * dj - 0.5f * di);
  float y = 0.0f;
  if (h3 >= hs - h1 - r1 || std::fabs(0.5f * da - 0.5f * dj) / 2.0f > h3) {
    a.write_back.emplace_back(5, hs - h1 - r1);
    y = h1 + r1;
  } else if (ipar[0] >= 1) {
    // Where the flank of a tooth TW wide, rounded by R1, meets the slot centre line.
    const float w = 0.5f * tw + r1;
    const float e = da > di ? 0.5f * dj - h3 : 0.5f * dj + h3;
    const float rho = std::sqrt(e * e + w * w);
    const float phi = std::atan2(w, std::fabs(e));
    y = std::fabs(rho * std::cos(kPi / static_cast<float>(ipar[0]) - phi) - 0.5f * di);
  } else {
    // No slot count: the generator refuses; the head height is only a placeholder.
    y = h1 + r1;
  }
  h1 = std::fabs(h1);
  if (y < 0.0f || y > hs) y = h1;

  slot_par(a.par, 1) = da;
  slot_par(a.par, 2) = di;
  slot_par(a.par, 3) = hs;
  slot_par(a.par, 4) = h1;
  slot_par(a.par, 5) = y;
  slot_par(a.par, 6) = slot_par(par, 6);
  slot_par(a.par, 7) = r1;
  slot_par(a.par, 8) = slot_par(par, 8);
  slot_par(a.par, 11) = slot_par(par, 11);
  slot_par(a.par, 12) = slot_par(par, 10);
  slot_par(a.par, 13) = tw;
  slot_par(a.par, 15) = slot_par(par, 12);
  slot_par(a.par, 16) = slot_par(par, 13);
  slot_par(a.par, 17) = slot_par(par, 14);
  a.take_counts(gpar, ipar);
  return a;
}

}  // namespace quelm::model
