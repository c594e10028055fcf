#include "model/templates/rotor_sr_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

namespace rotor_sr_layout_detail {

constexpr double kMinLength = 1.0e-6;

double len_of(RsrPoint a, RsrPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
double norm_of(RsrPoint a) { return std::hypot(a.x, a.y); }
// Angle of the point from the positive y axis towards +x.
double from_y_axis(RsrPoint a) { return std::atan2(a.x, a.y); }
RsrPoint on_ray(double radius, double sn, double cs) { return {sn * radius, cs * radius}; }
RsrPoint mean4(RsrPoint a, RsrPoint b, RsrPoint c, RsrPoint d) {
  return {(a.x + b.x + c.x + d.x) / 4.0, (a.y + b.y + c.y + d.y) / 4.0};
}
// Mirrored in x, then turned by `angle` about the origin.
RsrPoint mirror_turn(RsrPoint a, double angle, bool mirror) {
  const double x = mirror ? -a.x : a.x;
  const double c = std::cos(angle), s = std::sin(angle);
  return {x * c - a.y * s, x * s + a.y * c};
}
int nint_d(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace rotor_sr_layout_detail

using namespace rotor_sr_layout_detail;

RsrPoint rsr_flank_on_circle(double c, double t, double rc) {
  // (y - c)^2 t^2 + y^2 = rc^2, the root with the larger y.
  const double a = 1.0 + t * t;
  const double disc = std::max(0.0, rc * rc * a - c * c * t * t);
  const double y = (c * t * t + std::sqrt(disc)) / a;
  return {(y - c) * t, y};
}

int rsr_count(double len, double weight, double dist, int add) {
  if (len <= kMinLength || dist <= 0.0) return 0;
  return std::max(2, nint_d(len * weight / dist) + add);
}

double rsr_node_distance(double h, double nodedist) {
  return nodedist <= 1.0 ? 2.8 * h * nodedist : 1.8 * h * std::pow(nodedist, 0.6);
}

RsrIntake rsr_intake(const std::array<float, 30>& par, std::int32_t q, std::int32_t k) {
  RsrIntake in;
  RsrDims& d = in.d;
  auto mm = [&par](int i) { return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * 0.001; };
  d.q = q;
  d.k = std::min(k, q);
  if (q <= 0 || k <= 0) {
    in.refused = true;
    in.refusal = " Number of poles not defined ";
    return in;
  }
  d.rsh = mm(1);
  d.r2 = mm(2);
  d.ra = mm(3);
  d.gap = std::abs(mm(4));
  if (d.gap < 1.0e-7) d.gap = 0.001;
  d.ber = par[4] / 100.0;
  d.tpr_deg = par[5];
  d.fr = std::max(0.0, mm(7));
  d.nodedist = std::max(kRsrMinNodeDist, static_cast<double>(par[7]));
  d.begin_slot = std::lround(static_cast<double>(par[8])) >= 1;
  d.double_sided = par[9] != 0.0f;
  d.lin_pitch = std::max(0.0, mm(11));
  // Rotary: the half pitch must stay below a right angle (the flank construction uses its
  // tangent).
  if (d.lin_pitch <= 0.0 && q < 3) {
    in.refused = true;
    in.refusal = " Number of poles < 3 ";
    return in;
  }
  if (d.rsh < 0.0 || d.ra < 1.0e-6 || std::abs(d.ra - d.rsh) < 1.0e-6) {
    in.refused = true;
    in.refusal = " Radii not defined: RA > 0, Rsh >= 0, RA <> Rsh ";
    return in;
  }

  d.s = d.rsh <= d.ra ? 1 : -1;
  // A layer needs a height: a slot bottom on the shaft line lays none (a layer of no height
  // could not be meshed).
  d.layer = d.s * (d.r2 - d.rsh) > kMinLength;
  if (!d.layer) d.r2 = d.rsh;
  d.outer_marker = d.s == -1;
  const double half_height = std::abs(d.ra - d.rsh) / 2.0;
  if (par[10] > 0.001f && d.lin_pitch < half_height) d.lin_pitch = half_height;
  if (d.linear()) d.fr = 0.0;

  d.yoke_radius = d.rsh;
  d.airgap_radius = d.ra;
  d.rs = d.rsh;
  if (d.double_sided || (d.linear() && d.s == -1)) {
    // The smaller radius becomes the yoke side, the larger the air-gap side; poles point to
    // increasing radius (height) from here on.
    d.yoke_radius = std::min(d.rsh, d.ra);
    d.airgap_radius = std::max(d.rsh, d.ra);
    if (d.double_sided) {
      const double m = (d.rsh + d.ra) / 2.0;
      d.rs = m;
      if (m >= d.r2 - kMinLength) {
        d.r2 = m;
        d.layer = false;
      }
    } else {
      d.rs = d.yoke_radius;
      d.layer = d.r2 > d.rs + kMinLength && d.r2 < d.airgap_radius;
      if (!d.layer) d.r2 = d.rs;
    }
    d.s = 1;
  }
  d.rmin = std::min(d.rsh, d.ra);
  d.tau = 2.0 * kPiDouble / q;
  d.beta = d.linear() ? 0.5 * d.ber * d.lin_pitch : d.ber * d.tau;
  d.taper = d.linear() ? 0.0 : d.tpr_deg * kPiDouble / 180.0 * d.s;

  const double r = d.airgap_radius;
  const double face = d.linear() ? d.beta : r * d.beta / 2.0;
  if (d.fr > face) {
    in.correction = "Top Radius FR too large ";
    d.fr = 0.8 * face;
  }
  if (d.ber >= 0.9 || d.ber <= 0.0) {
    in.refused = true;
    in.refusal = "BeR > 0 OR < 80 % ";
    return in;
  }
  if (d.tpr_deg > 45.0) {
    in.refused = true;
    in.refusal = " PR .GT. 45.";
    return in;
  }
  return in;
}

namespace rotor_sr_layout_detail {

// The key points of the rotary half pitch (slot centre line on the y axis).
void rotary_points(const RsrDims& d, RsrLayout& lo) {
  auto& P = lo.p;
  const double r = d.airgap_radius, rs = d.rs, fr = d.fr;
  const double sn = std::sin(d.tau / 2.0), cs = std::cos(d.tau / 2.0), t = sn / cs;
  const double a = (d.tau - d.beta) / 2.0;
  const RsrPoint tip{r * std::sin(a), r * std::cos(a)};
  const double c = r * std::cos(a) - r * std::sin(a) / t;
  const double c_fillet = c - fr / sn;
  const double s = d.s;
  P[23] = tip;
  P[5] = on_ray(r, sn, cs);
  P[24] = {0.0, r};
  if (fr <= 0.0) {
    P[3] = P[4] = tip;
  } else {
    P[4] = rsr_flank_on_circle(c_fillet, t, r);
    if (from_y_axis(P[4]) > d.tau / 2.0) P[4] = P[5];
    P[3] = rsr_flank_on_circle(c, t, r - s * fr);
    lo.c1 = rsr_flank_on_circle(c_fillet, t, r - s * fr);
  }
  P[2] = rsr_flank_on_circle(c, t, d.r2);
  P[1] = {0.0, P[2].y};
  P[22] = rsr_flank_on_circle(c, t, rs);
  // A flank that reaches the slot centre line above the shaft line (a narrow slot over a deep
  // layer) cannot be extended to it: the layer is split radially under the flank foot instead.
  if (d.layer && P[22].x <= 0.0) {
    const double foot = norm_of(P[2]);
    P[22] = {P[2].x * rs / foot, P[2].y * rs / foot};
  }
  if (std::abs(P[2].x) < d.gap) P[1].x = P[2].x = 0.0;
  P[6] = on_ray(norm_of(P[2]), sn, cs);
  P[7] = on_ray(rs, sn, cs);
  P[8] = {0.0, rs};
  P[9] = {0.0, P[2].y};
  P[10] = {0.0, norm_of(P[3])};
  P[11] = P[3];
  if (!d.layer) {
    P[2] = P[22];
    P[6] = P[7];
    P[1] = P[8] = P[9] = {0.0, P[22].y};
  }
  if (!d.double_sided) return;
  const double m = rs, rmin = d.rmin;
  P[15] = on_ray(rmin, sn, cs);
  P[12] = rsr_flank_on_circle(c, t, 2.0 * m - d.r2);
  if (!d.layer) P[12] = P[22];
  P[11] = {0.0, P[12].y};
  P[19] = P[11];
  // The inner set: the flank meets the inner circles from below, the root with the smaller y
  // would lie beyond the origin, so the same intersection applies.
  if (fr <= 0.0) {
    P[13] = rsr_flank_on_circle(c, t, rmin);
    P[14] = P[13];
  } else {
    P[13] = rsr_flank_on_circle(c, t, rmin + fr);
    P[14] = rsr_flank_on_circle(c_fillet, t, rmin);
    if (from_y_axis(P[14]) > d.tau / 2.0) P[14] = P[15];
    lo.c2 = rsr_flank_on_circle(c_fillet, t, rmin + fr);
  }
  P[16] = on_ray(norm_of(P[12]), sn, cs);
  P[17] = P[7];
  P[18] = P[8];
  P[20] = {0.0, norm_of(P[13])};
}

// The key points of the linear half pitch: x along the motion from the slot centre (0) to the
// pole centre (L/2), y the height.
void linear_points(const RsrDims& d, RsrLayout& lo) {
  auto& P = lo.p;
  const double l = d.lin_pitch, xf = (1.0 - d.ber) * l / 2.0;
  const double y_ra = d.airgap_radius, y_ro = d.r2, y_sh = d.rs;
  P[2] = {xf, y_ro};
  P[3] = P[4] = P[23] = {xf, y_ra};
  P[5] = {l / 2.0, y_ra};
  P[6] = {l / 2.0, y_ro};
  P[7] = {l / 2.0, y_sh};
  P[8] = {0.0, y_sh};
  P[24] = {0.0, y_ra};
  P[1] = P[9] = {0.0, y_ro};
  P[22] = {xf, y_sh};
  P[10] = {0.0, y_ra};
  P[11] = P[3];
  if (!d.layer) {
    P[2] = P[22];
    P[6] = P[7];
    P[1] = P[8] = P[9] = {0.0, y_sh};
  }
  if (!d.double_sided) return;
  const double m = d.rs, rmin = d.rmin, y_io = 2.0 * m - d.r2;
  P[12] = d.layer ? RsrPoint{xf, y_io} : P[22];
  P[11] = P[19] = {0.0, P[12].y};
  P[13] = P[14] = {xf, rmin};
  P[15] = {l / 2.0, rmin};
  P[16] = {l / 2.0, P[12].y};
  P[17] = P[7];
  P[18] = P[8];
  P[20] = {0.0, rmin};
}

// A point inside the slot air of the rotary half pitch. The slot bottom runs from the flank
// foot P2 to P1 on the slot centre line, P1 lying at the height of P2, so it rises from |P1| to
// |P2| towards the flank; the slot opening runs from the flank end P3 to P24 on the air-gap
// circle. Half way from the slot centre line to the flank, the point lies midway between the
// two, whatever the depth of the slot: a corner mean of the key points falls under the slot
// bottom, into the layer, when the poles are short beside a wide slot.
RsrPoint rotary_slot_air_ref(const RsrLayout& lo) {
  const auto& P = lo.p;
  const double a2 = from_y_axis(P[2]), a3 = from_y_axis(P[3]);
  const double a = 0.5 * (a2 > 0.0 ? std::min(a2, a3) : a3);
  const double bottom = a2 > 0.0 ? norm_of(P[1]) + (norm_of(P[2]) - norm_of(P[1])) * a / a2
                                 : norm_of(P[2]);
  const double top = a3 > 0.0 ? norm_of(P[24]) + (norm_of(P[3]) - norm_of(P[24])) * a / a3
                              : norm_of(P[24]);
  return on_ray(0.5 * (bottom + top), std::sin(a), std::cos(a));
}

}  // namespace rotor_sr_layout_detail

RsrLayout rsr_layout(const RsrDims& d, double h) {
  RsrLayout lo;
  lo.h = h;
  lo.d = rsr_node_distance(h, d.nodedist);
  if (d.linear()) {
    linear_points(d, lo);
  } else {
    rotary_points(d, lo);
  }
  const auto& P = lo.p;
  const double r = d.airgap_radius;
  auto& L = lo.len;
  L[1] = len_of(P[1], P[2]);
  L[2] = len_of(P[2], P[3]);
  L[3] = d.fr > 0.0 ? d.fr * (kPiDouble / 2.0 - d.taper) : 0.0;
  if (d.linear()) {
    L[4] = std::abs(P[5].x - P[4].x);
  } else if (d.fr <= 0.0) {
    L[4] = r * d.beta / 2.0;
  } else {
    L[4] = r * std::abs(from_y_axis(P[4]) - from_y_axis(P[5]));
  }
  L[5] = std::abs(r - P[2].y);
  L[6] = std::abs(P[2].y - d.rs);
  L[7] = d.linear() ? std::abs(P[7].x - P[8].x) : d.rs * d.tau / 2.0;
  L[8] = std::abs(P[1].y - P[8].y);
  L[9] = std::abs(r - P[9].y);
  L[10] = d.linear() ? len_of(P[10], P[11]) : std::abs(r * d.tau - 2.0 * L[4]) / 2.0;
  for (int i = 1; i <= 10; ++i) {
    const double w = (i == 1 || i == 2 || i == 9) ? 1.3 : 0.9;
    lo.n[static_cast<std::size_t>(i)] = rsr_count(L[static_cast<std::size_t>(i)], w, lo.d);
  }
  // The air-gap side takes the air-gap node distance.
  if (L[4] > kMinLength) lo.n[4] = rsr_count(L[4], 1.0, h);
  if (L[3] > kMinLength) lo.n[3] = rsr_count(L[3], 1.0, h, 2);
  if (L[1] > kMinLength) lo.n[10] = rsr_count(L[1], 1.0, h);

  lo.ref_pole = mean4(P[2], P[3], P[5], P[6]);
  lo.ref_layer = mean4(P[2], P[8], P[9], P[22]);
  lo.ref_air = d.linear() ? RsrPoint{(P[2].x + P[3].x + 2.0 * P[9].x) / 4.0,
                                      (P[2].y + P[9].y + 2.0 * P[3].y) / 4.0}
                          : rotary_slot_air_ref(lo);
  if (d.double_sided) {
    lo.ref_inner_pole = mean4(P[12], P[14], P[15], P[16]);
    lo.ref_inner_layer = mean4(P[8], P[11], P[12], P[22]);
    lo.ref_inner_air = mean4(P[12], P[13], P[19], P[20]);
  }

  // A slot centre at the reference angle: the half pitch is mirrored in x and turned back by
  // half a pitch, so that the pole centre line becomes the y axis.
  if (d.begin_slot && !d.linear()) {
    const double back = -d.tau / 2.0;
    for (auto& p : lo.p) p = mirror_turn(p, back, true);
    lo.c1 = mirror_turn(lo.c1, back, true);
    lo.c2 = mirror_turn(lo.c2, back, true);
    for (RsrPoint* q : {&lo.ref_pole, &lo.ref_layer, &lo.ref_air, &lo.ref_inner_pole,
                        &lo.ref_inner_layer, &lo.ref_inner_air})
      *q = mirror_turn(*q, back, true);
  }
  // Double-sided: the side line runs across the whole ring.
  RsrPoint p7 = lo.at(7), p8 = lo.at(8);
  if (d.double_sided) {
    p7 = lo.at(15);
    p8 = lo.at(20);
  }
  const bool slot_axis = !d.begin_slot || d.linear();
  const RsrPoint in = slot_axis ? p8 : p7, out = slot_axis ? lo.at(24) : lo.at(5);
  lo.axis = d.s == 1 ? std::array<RsrPoint, 2>{out, in} : std::array<RsrPoint, 2>{in, out};
  // Side points: the line across the pitch opposite the mirror axis and its mirror image.
  const RsrPoint side_in = slot_axis ? p7 : p8, side_out = slot_axis ? lo.at(5) : lo.at(24);
  if (d.s == 1) {
    lo.side = {side_in, side_out, RsrPoint{-side_out.x, side_out.y},
               RsrPoint{-side_in.x, side_in.y}};
  } else {
    lo.side = {side_out, side_in, RsrPoint{-side_in.x, side_in.y},
               RsrPoint{-side_out.x, side_out.y}};
  }
  return lo;
}

}  // namespace quelm::model
