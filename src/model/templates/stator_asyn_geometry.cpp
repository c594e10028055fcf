/*
 * Turns the slot parameters into dimensions, then into key points of half a slot pitch, then into
 * node counts per chain. The dimensions are read first and thin layers absorbed next; the key
 * points follow and may still change the dimensions and the caller's parameters, so the counts
 * have to come last. Nothing is kept between calls: the state travels in the dimension and point
 * structures.
 */
#include "model/templates/stator_asyn_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/coord_helpers.h"
#include "model/templates/slot_layer_absorb.h"

namespace quelm::model {

namespace {

// Takes the 1-based parameter number, so mm(par, 1) reads par[0]; the direct reads in
// stator_asyn_dims are 0-based, par[12] being parameter 13.
float mm(std::span<const float> par, int i) {
  return std::fabs(par[static_cast<std::size_t>(i - 1)]) * 0.001f;
}

float dist(const StatorAsynPoints& p, int i, int j) {
  const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
  return std::hypot(p.x[b] - p.x[a], p.y[b] - p.y[a]);
}

float radius_of(const StatorAsynPoints& p, int i) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(p.x[static_cast<std::size_t>(i)], p.y[static_cast<std::size_t>(i)], r, phi);
  return r;
}

void set_polar(StatorAsynPoints& p, int i, float r, float phi) {
  pol_to_cart(r, phi, p.x[static_cast<std::size_t>(i)], p.y[static_cast<std::size_t>(i)]);
}

void set_xy(StatorAsynPoints& p, int i, float x, float y) {
  p.x[static_cast<std::size_t>(i)] = x;
  p.y[static_cast<std::size_t>(i)] = y;
}

// Nodes for a length at a node distance; a vanishing length gets none.
int count_for(float length, float step) { return length > 1e-6f ? nint(length / step) + 1 : 0; }

}  // namespace

StatorAsynDims stator_asyn_dims(std::span<const float> par) {
  StatorAsynDims d;
  d.da1 = mm(par, 1);
  d.di1 = mm(par, 2);
  d.hs1 = mm(par, 3);
  d.bs1 = mm(par, 4);
  d.hk1 = mm(par, 5);
  d.bn1 = mm(par, 6);
  d.bn1s = mm(par, 7);
  d.hkr1 = mm(par, 8);
  d.ho1 = mm(par, 9);
  d.hcuo1 = mm(par, 10);
  d.hzw1 = mm(par, 11);
  d.hcuu1 = mm(par, 12);
  d.airgap = mm(par, 15);
  d.layers = nint(par[12] + 0.01f);
  d.coeff = std::fabs(par[13]);
  if (d.coeff < 1.0f) {
    d.coeff = 1.0f;
    d.c8 = 1.0f;
  } else {
    d.c8 = std::pow(d.coeff, 0.8f);
  }
  d.c4 = std::pow(d.coeff, 0.4f);
  d.c3 = std::pow(d.coeff, 0.3f);
  d.iron_length = par[15] != 0.0f ? std::fabs(par[15]) : 1.0f;
  d.ra = d.da1 / 2.0f;
  d.ri = d.di1 / 2.0f;
  d.total = d.hs1 + d.hk1 + d.ho1 + d.hcuo1 + d.hzw1 + d.hcuu1;
  return d;
}

void stator_asyn_absorb(StatorAsynDims& d, float h0) {
  absorb_thin_slot_layers<float>({d.hs1, d.hk1, d.ho1, d.hcuo1, d.hzw1, d.hcuu1, d.hkr1}, d.bn1s,
                                 d.di1, d.total, h0);
}

void stator_asyn_key_points(StatorAsynDims& d, float tau, float g0, std::span<float> par,
                            StatorAsynPoints& p) {
  const float ri = d.ri;
  p.phi_t = kHalfPi - tau / 2.0f;
  const float phi_t = p.phi_t;

  // Slot bottom: flat, rounded corners, or one arc across the bottom.
  const float yb = ri + d.total;
  const float k = d.bn1s / 2.0f;
  // With BN1S = 10 mm, a rounding of 3 mm is within 4.5 mm and gives rounded corners with P17 at x
  // = 2 mm; 5 mm gives one arc with P17 on the slot axis. At the 0.45 limit the flat part is down
  // to a tenth of the width.
  if (d.hkr1 == 0.0f) {
    p.shape = kBottomFlat;
    set_xy(p, 16, k, yb);
    set_xy(p, 17, k, yb);
  } else if (d.hkr1 <= 0.45f * d.bn1s) {
    p.shape = kBottomRounded;
    set_xy(p, 16, k, yb - d.hkr1);
    set_xy(p, 17, k - d.hkr1, yb);
    p.xr = k - d.hkr1;
    p.yr = yb - d.hkr1;
  } else {
    p.shape = kBottomCircular;
    set_xy(p, 16, k, yb - d.hkr1);
    set_xy(p, 17, 0.0f, yb);
    p.xr = 0.0f;
    p.yr = yb - d.hkr1;
  }
  // A slot bottom beyond the outer circle grows the outer diameter.
  const float r17 = radius_of(p, 17);
  // Keeps some yoke behind the slot: with Ra = 100 mm and P17 at 99.95 mm, Ra becomes about 100.05
  // mm. P19 and P20 are placed later from the new value.
  if (r17 > 0.999f * d.ra) {
    d.ra = 1.001f * r17;
    d.da1 = 2.0f * d.ra;
    par[0] = 2.0f * d.ra * 1000.0f;
  }

  set_xy(p, 1, 0.0f, ri);
  const float half_bs = d.bs1 / 2.0f;
  set_xy(p, 2, half_bs, std::sqrt(ri * ri - half_bs * half_bs));
  set_polar(p, 3, ri, phi_t);
  float y5 = ri + d.hs1 + d.hk1;
  // P5 lies at least g0/1.6 above the bore, 1 mm for a gap of 1.6 mm. The layers below start from
  // y5 and shift with it, while the slot bottom stays at yb.
  if (g0 / 1.6f > d.hs1 + d.hk1) y5 = ri + g0 / 1.6f;
  set_xy(p, 5, d.bn1 / 2.0f, y5);
  set_polar(p, 4, radius_of(p, 5), phi_t);
  set_xy(p, 6, half_bs, ri + d.hs1);
  set_xy(p, 7, p.x[2], p.y[2]);
  set_xy(p, 8, 0.0f, ri + d.hs1);

  // A bottom corner beyond the tooth middle line is pulled back inside the pitch.
  float r16 = 0.0f, phi16 = 0.0f;
  cart_to_pol(p.x[16], p.y[16], r16, phi16);
  // Angles count from the x axis, so a smaller angle lies nearer the tooth middle. For tau = 10
  // degrees and P16 at y = 100 mm the corner moves to x = 8.66 mm, one percent short of the middle
  // line. This must precede the flank, which runs through P16.
  if (1.001f * phi_t > phi16) {
    const float xc = 0.99f * std::tan(tau / 2.0f) * p.y[16];
    d.bn1s = 2.0f * xc;
    par[6] = d.bn1s * 1000.0f;
    p.x[16] = xc;
    if (p.shape == kBottomFlat) p.x[17] = xc;
    if (p.shape == kBottomRounded) {
      p.xr = xc - d.hkr1;
      p.x[17] = xc - d.hkr1;
    }
  }

  // The flank is the straight line through P5 and the bottom corner P16.
  const float y9 = y5 + d.ho1;
  const float y12 = y9 + d.hcuo1;
  const float y13 = y12 + d.hzw1;
  auto flank_x = [&](float y) {
    // A vertical flank has no finite slope. Otherwise P5 (3, 100) and P16 (5, 120) give s = 10 and
    // b = 70, so y = 110 yields x = 4.
    if (p.x[16] == p.x[5]) return p.x[5];
    const float s = (p.y[16] - p.y[5]) / (p.x[16] - p.x[5]);
    const float b = p.y[5] - p.x[5] * s;
    return (y - b) / s;
  };
  set_xy(p, 9, flank_x(y9), y9);
  set_xy(p, 12, flank_x(y12), y12);
  set_xy(p, 13, flank_x(y13), y13);

  // Each flank point gets a partner on the tooth middle at the same radius, so the flank points
  // must be set first.
  set_polar(p, 10, radius_of(p, 9), phi_t);
  set_polar(p, 11, radius_of(p, 12), phi_t);
  set_polar(p, 14, radius_of(p, 13), phi_t);
  set_polar(p, 15, radius_of(p, 16), phi_t);
  set_xy(p, 18, 0.0f, p.y[17]);
  set_xy(p, 19, 0.0f, d.ra);
  set_polar(p, 20, d.ra, phi_t);
  set_polar(p, 21, ri - d.airgap, phi_t);
  set_polar(p, 22, ri - d.airgap, kHalfPi);
  set_polar(p, 23, ri - d.airgap / 2.0f, phi_t);
  set_polar(p, 24, ri - d.airgap / 2.0f, kHalfPi);
  set_xy(p, 25, p.x[15], p.y[15]);
  set_xy(p, 26, 0.0f, y9);
}

StatorAsynCounts stator_asyn_counts(const StatorAsynDims& d, const StatorAsynPoints& p, float h) {
  StatorAsynCounts c;
  std::array<float, 21> len{};
  for (int i = 1; i <= 20; ++i) len[static_cast<std::size_t>(i)] = dist(p, i, i + 1);
  len[16] = kPi * d.hkr1 / 2.0f;  // the quarter circle of the rounding
  auto& n = c.n;
  n[1] = count_for(len[1], 1.5f * h * d.c4);
  n[2] = count_for(len[2], 1.5f * h * d.c4);
  for (int i = 3; i <= 20; ++i) {
    n[static_cast<std::size_t>(i)] = count_for(len[static_cast<std::size_t>(i)], h * d.c4);
  }
  // At least 3 nodes even without a rounding, where the arc length and hence count_for give 0.
  n[16] = std::max(count_for(len[16], 5.0f * h * d.c3), 3);
  n[5] = std::clamp(count_for(len[5], 3.5f * h * d.c8), 3, 6);
  n[14] = count_for(len[14], 2.5f * h * d.c8);
  n[3] = std::clamp(count_for(len[3], 2.5f * h * d.c8), 3, 6);
  n[4] = std::clamp(count_for(len[4], 2.5f * h * d.c8), 3, 6);
  // P15 to P16 faces P4 to P5 across the tooth, and both sides get equal counts.
  n[15] = n[4];
  // The air-gap arc spans the same angle as P1 to P3; P2 is shared and counted once, so 4 and 5
  // nodes give 8.
  n[21] = n[1] + n[2] - 1;

  const float coarse = 3.5f * h * d.c8;
  c.n_zw = nint(dist(p, 12, 13) / coarse) + 1;
  c.n_tm = nint(dist(p, 20, 15) / coarse) + 1;
  c.n_ax = nint(dist(p, 18, 19) / coarse) + 1;
  c.n_up = nint(p.x[9] / (2.5f * h * d.c8)) + 1;

  const bool rounded = p.shape != kBottomFlat;
  n[17] = rounded ? nint(0.2f * dist(p, 17, 18) / (d.c8 * h)) + 1
                  : nint(0.8f * p.x[9] / (d.c8 * h)) + 1;
  n[17] = std::min(n[17], 3);
  // Three nodes fewer than the joined path P15 to P18 with shared corners counted once: 4, 3 and 2
  // nodes give 9 - 5 = 4 when rounded. It needs n[15] to n[17] to be final.
  n[19] = rounded ? n[15] + n[17] + n[16] - 5 : n[17] + n[15] - 4;
  n[19] = std::max(n[19], 4);
  return c;
}

}  // namespace quelm::model
