// The rotor slot templates on the general slot generator: their checks and the conversion of
// their dimensions into the generator's record. Single precision, as the template arithmetic.
#include "model/templates/rotor_slot_params.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

SlotGenArgs rotor_8_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SlotGenArgs a;
  a.group = 2;
  a.entry = 7;
  a.nodedist_at = 12;
  const float dra = slot_par(par, 1), di = slot_par(par, 2);
  const float rd = 0.5f * dra, re = 0.5f * di;
  const float hz = slot_par(par, 4), sw = slot_par(par, 5), bz = slot_par(par, 6);
  const float r1 = slot_par(par, 7), r2 = slot_par(par, 8);
  // The tooth foot lies inside the rotor.
  const float c = std::min(slot_par(par, 3), rd);
  if (re > rd || rd < 1e-6f) {
    a.refuse(kRotorMsgInnerAboveRotor);
    return a;
  }
  if (hz > rd) {
    a.refuse(kRotorMsgHeadAboveRotor);
    return a;
  }
  if (re > c) {
    a.refuse(kRotorMsgFootBelowInner);
    return a;
  }
  if (c > hz) {
    a.refuse(kRotorMsgFootAboveHead);
    return a;
  }
  // An opening wider than the rotor has no flank angle.
  if (0.5f * sw > rd) {
    a.refuse(kRotorMsgOpeningTooWide);
    return a;
  }
  float layers = slot_par(par, 9);
  if (layers < 0.0f || layers > 3.0f) layers = 0.0f;

  a.counts_stored = true;
  a.full_circle = ipar[0] == ipar[1];
  if (ipar[0] < 1) {
    a.refuse(kSlotMsgNoSlots);
    return a;
  }
  const float t = kPi / static_cast<float>(ipar[0]);
  const float w = 0.5f * bz;
  // The slot bottom: the tooth foot, or deeper where a tooth BZ wide leaves the slot no width.
  const float cmax = std::max(w / std::sin(t), c);
  const float beta = t - std::asin(0.5f * sw / rd);
  const float hs = rd - cmax;
  const float head = 1.03f * (rd - std::sqrt((hz - r1) * (hz - r1) + (w + r1) * (w + r1)));
  // The opening height: along the ray at the angle beta from the slot axis, from the rotor
  // surface to where the ray crosses the tooth head line; none when the surface point lies
  // beyond the point of the head circle on that line.
  float g = 0.0f;
  if (!(rd * std::sin(beta) > std::sqrt(rd * rd - hz * hz))) {
    const float gx = rd * std::cos(beta) - hz;
    const float gy = rd * std::sin(beta) - std::tan(beta) * hz;
    g = std::sqrt(gx * gx + gy * gy);
  }

  slot_par(a.par, 1) = di;
  slot_par(a.par, 2) = dra;
  slot_par(a.par, 3) = hs;
  slot_par(a.par, 4) = g;
  slot_par(a.par, 5) = head;
  slot_par(a.par, 6) = sw;
  slot_par(a.par, 7) = r1;
  slot_par(a.par, 8) = r2;
  slot_par(a.par, 11) = slot_par(par, 12);
  slot_par(a.par, 12) = layers;
  slot_par(a.par, 13) = bz;
  slot_par(a.par, 15) = slot_par(par, 15);
  a.take_counts(gpar, ipar);
  // Equal diameters make the part neither a rotor nor a stator: the part index is cleared, not
  // left as the template before set it, so that nothing of this one is taken for that part.
  a.part_idx = dra > di ? 2 : (di > dra ? 1 : 0);
  return a;
}

SlotGenArgs rotor_ks2_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SlotGenArgs a;
  a.group = 2;
  a.entry = 8;
  a.nodedist_at = 12;
  a.part_idx = 2;
  const float ra = 0.5f * slot_par(par, 1), ri = 0.5f * slot_par(par, 2);
  float half = 0.5f * deg_to_rad(slot_par(par, 3));
  const float h = slot_par(par, 4), b = slot_par(par, 5), sw = slot_par(par, 6);
  const float h1 = slot_par(par, 7), h2 = slot_par(par, 8);
  const float r1 = slot_par(par, 9), r2 = slot_par(par, 10);
  const float m = slot_head_height(h1, h2);
  if (!ks_slot_fits(a, ra, ri, h) || !ks_slot_count(a, ipar, half)) return a;

  const float f = 0.5f * b - r2;
  const float cs = std::cos(half), sn = std::sin(half), tn = std::tan(half);
  // The head height and the distance of the middle points at the flank's far end.
  const float head = (cs - sn) * r1 + m;
  const float bottom = 2.0f * (tn * r1 + sn * r2 + f + cs * r1 - (h - m) * tn - r1 / cs);

  slot_par(a.par, 1) = slot_par(par, 2);
  slot_par(a.par, 2) = slot_par(par, 1);
  slot_par(a.par, 3) = h;
  slot_par(a.par, 4) = h1;
  slot_par(a.par, 5) = head;
  slot_par(a.par, 6) = sw;
  slot_par(a.par, 7) = r1;
  slot_par(a.par, 8) = r2;
  slot_par(a.par, 9) = 2.0f * f;
  slot_par(a.par, 10) = bottom;
  slot_par(a.par, 11) = slot_par(par, 12);
  slot_par(a.par, 12) = slot_par(par, 11);
  slot_par(a.par, 14) = 1.0f;
  slot_par(a.par, 15) = slot_par(par, 13);
  a.take_counts(gpar, ipar);
  return a;
}

SlotGenArgs rotor_ks3_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SlotGenArgs a;
  a.group = 2;
  a.entry = 9;
  a.nodedist_at = 11;
  a.part_idx = 2;
  const float ra = 0.5f * slot_par(par, 1), ri = 0.5f * slot_par(par, 2);
  float half = 0.5f * deg_to_rad(slot_par(par, 3));
  const float h = slot_par(par, 4), b = slot_par(par, 5);
  const float sw = slot_par(par, 6), h1 = slot_par(par, 7);
  const float r1 = slot_par(par, 8), r2 = slot_par(par, 9);
  // Half the top width; a top narrower than the bottom round is widened beyond it.
  float o = b < 2.0f * r2 ? 1.1f * r2 : 0.5f * b;
  if (!ks_slot_fits(a, ra, ri, h)) return a;
  if (half < 0.001f) {
    a.refuse(kRotorMsgAngleTooSmall);
    return a;
  }
  float r = std::min(o, r1);
  if (!ks_slot_count(a, ipar, half)) return a;

  // The head height where the flanks, tangent to the bottom round R2, meet the top round r.
  float w = r2 / std::sin(half) + (h - r2) - r / std::sin(half) - (o - r) / std::tan(half);
  if (h1 > w) {
    w = h1;
    r = 0.0f;
  } else if (r != 0.0f) {
    o -= r;
  }

  slot_par(a.par, 1) = slot_par(par, 2);
  slot_par(a.par, 2) = slot_par(par, 1);
  slot_par(a.par, 3) = h;
  slot_par(a.par, 4) = h1;
  slot_par(a.par, 5) = w;
  slot_par(a.par, 6) = sw;
  slot_par(a.par, 7) = r;
  slot_par(a.par, 8) = r2;
  slot_par(a.par, 9) = 2.0f * o;
  slot_par(a.par, 11) = slot_par(par, 11);
  slot_par(a.par, 12) = slot_par(par, 10);
  slot_par(a.par, 14) = 1.0f;
  slot_par(a.par, 15) = slot_par(par, 12);
  a.take_counts(gpar, ipar);
  return a;
}

}  // namespace quelm::model
