#include "model/templates/stator_s4_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace stator_s4_detail {

constexpr float kTiny = 1e-6f;

float par_at(std::span<const float> par, int i) {
  const auto k = static_cast<std::size_t>(i - 1);
  return k < par.size() ? std::fabs(par[k]) : 0.0f;
}

float dist(S4Point a, S4Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

S4Point mid(S4Point a, S4Point b) { return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f}; }

// A rounded count below 3 becomes 2 (a plain chain without inner nodes).
int floor_two(int n) { return n < 3 ? 2 : n; }

}  // namespace stator_s4_detail

S4Dims s4_dims(std::span<const float> par) {
  using stator_s4_detail::par_at;
  S4Dims d;
  d.ry = 0.0005f * par_at(par, 1);
  d.h = 0.001f * par_at(par, 2);
  d.h1 = 0.001f * par_at(par, 3);
  d.h2 = 0.001f * par_at(par, 4);
  d.h3 = 0.001f * par_at(par, 5);
  d.h4 = 0.001f * par_at(par, 6);
  d.rb = 0.0005f * par_at(par, 7);
  d.r1 = 0.001f * par_at(par, 8);
  d.sw = 0.001f * par_at(par, 9);
  d.b1 = 0.001f * par_at(par, 10);
  d.b2 = 0.001f * par_at(par, 11);
  d.b3 = 0.001f * par_at(par, 12);
  d.hag = 0.001f * par_at(par, 15);
  return d;
}

S4Options s4_options(float layers_par, float nodedist_par) {
  S4Options o;
  int l = nint(layers_par + 0.01f);
  if (l == 1) l = 0;
  if (l > 2) {
    l = 2;
    o.layers_cut = true;
  }
  o.layers = l;
  float f = std::fabs(nodedist_par);
  if (f <= 0.2f) {
    o.f = 1.0f;
    o.fs = 1.0f;
  } else if (f <= 0.5f) {
    o.f = 0.5f;
    o.fs = 0.70710677f;
  } else {
    o.f = f;
    o.fs = std::sqrt(f);
  }
  o.begins_in_slot = nodedist_par < 0.0f;
  o.vertical = o.begins_in_slot || layers_par < 0.0f;
  return o;
}

float s4_insulation(float thick_mm, const S4Dims& d, float layers_par, float& clamped_mm) {
  clamped_mm = thick_mm;
  float t = thick_mm / 1000.0f;
  if (t <= 0.0f) return 0.0f;
  if (t < 0.0005f) {
    t = 0.0005f;
    clamped_mm = 0.5f;
  } else {
    clamped_mm = 1000.0f * t;
  }
  if (t < d.h / 50.0f || t < d.sw / 25.0f) t = 0.0f;
  t = std::min(t, d.sw / 10.0f);
  if (layers_par < 0.0f) t = 0.0f;
  return t;
}

void s4_order_depths(S4Dims& d, float& rr) {
  using stator_s4_detail::kTiny;
  if (d.sw <= 0.0f) d.sw = d.b1;
  rr = d.b3 > 0.0f ? d.r1 / d.b3 : 0.0f;
  if (d.h1 <= 0.0f && d.h2 <= 0.0f && d.h3 <= 0.0f) d.h1 = 0.05f * d.h;
  d.h2 = std::max(d.h2, d.h1);
  d.h3 = std::max(d.h3, d.h2);
  d.h4 = std::max(d.h4, d.h3);
  if (d.h2 == d.h1 && d.h3 == d.h1 && d.h4 == d.h1) d.b1 = d.sw;
  if (d.r1 < d.b3 / 15.0f) {
    d.b3 += 2.0f * d.r1;
    d.r1 = 0.0f;
    rr = 0.0f;
  } else if (0.24f * d.r1 > d.b3) {
    d.r1 += d.b3 / 2.0f;
    d.b3 = 0.0f;
  }
  if (d.b3 < kTiny && d.r1 > kTiny) rr = 1.0f;
}

bool s4_fit_yoke(S4Dims& d, float side) {
  if (side > 0.0f && d.ry <= d.rb + d.h) {
    d.ry = d.rb + d.h;
    return false;
  }
  if (side < 0.0f && d.ry > d.rb - d.h) {
    d.ry = d.rb - d.h;
    return false;
  }
  return true;
}

S4Sizes s4_sizes(float w0, const S4Options& o, float hag, float height_ref) {
  S4Sizes z;
  if (o.f > 1.0f)
    z.g = 4.3f * w0 * std::pow(o.f, 0.8f);
  else
    z.g = height_ref < 1e-6f ? 4.8f * w0 / o.fs : 2.6f * height_ref;
  float w = w0;
  if (w < std::fabs(0.6f * hag)) w *= 2.5f;
  if (w < std::fabs(0.4f * hag)) w *= 3.5f;
  z.w = w;
  z.e = o.f < 1.0f ? 0.9f * w : w * std::pow(o.f, 0.6f);
  return z;
}

bool s4_check_corner(S4Dims& d, float w) {
  if (d.r1 < w / kPi) {
    d.r1 = 0.0f;
    return true;
  }
  const float bx = d.b2 / 2.0f - d.b3 / 2.0f, by = d.h - d.r1 - d.h4;
  return !(0.999f * d.r1 > std::sqrt(bx * bx + by * by));
}

bool s4_points(const S4Dims& d, float side, float h, int layers, float t, S4Points& out) {
  using stator_s4_detail::kTiny;
  using stator_s4_detail::mid;
  out = S4Points{};
  auto& p = out.p;
  const float s = side, sn = std::sin(h), cs = std::cos(h);
  const auto depth = [&](float v) { return d.rb + s * v; };
  const float r4 = depth(d.h4);
  p[1] = {0.0f, d.rb};
  p[2] = {d.sw / 2.0f, std::sqrt(d.rb * d.rb - (d.sw / 2.0f) * (d.sw / 2.0f))};
  p[3] = {sn * d.rb, cs * d.rb};
  p[4] = {sn * r4, cs * r4};
  p[10] = p[4];
  p[14] = p[4];
  p[5] = {d.b1 / 2.0f, depth(d.h3)};
  p[6] = {d.b1 / 2.0f, depth(d.h2)};
  p[7] = {d.sw / 2.0f, depth(d.h1)};
  p[8] = {0.0f, depth(d.h1)};
  p[9] = {0.0f, d.rb};
  p[12] = {d.b2 / 2.0f, depth(d.h4)};
  p[11] = d.b2 > d.b1 ? p[12] : S4Point{d.b1 / 2.0f, depth(d.h4)};
  p[13] = {0.0f, depth(d.h4)};
  p[16] = {sn * d.ry, cs * d.ry};
  p[17] = {0.0f, d.ry};
  p[20] = {0.0f, depth(d.h)};
  p[21] = {d.b3 / 2.0f, depth(d.h)};
  p[23] = p[12];
  out.c = {d.b3 / 2.0f, depth(d.h - d.r1)};

  const bool flat43 = d.h4 - d.h3 < kTiny, flat32 = d.h3 - d.h2 < kTiny,
             flat21 = d.h2 - d.h1 < kTiny;
  if (flat43) p[5].y = p[11].y;
  if (flat32) p[6].y = p[5].y;
  if (flat21) p[7].y = p[6].y;
  if (d.h1 == 0.0f) {
    p[7].y = p[2].y;
    p[8].y = d.rb;
  }
  if (flat43 && flat32 && flat21)
    for (int i : {5, 6, 7, 11, 12, 13, 23}) p[static_cast<std::size_t>(i)].y = p[8].y;
  if (std::fabs(d.h3 - d.h2) < 2.1e-4f) p[6].y = p[5].y;
  if (d.b3 / 2.0f < t / 2.0f) p[21].x = 0.0f;

  if (d.r1 > 0.0f) {
    S4Point other;
    if (circle_tangent_points(p[23].x, p[23].y, d.r1, out.c.x, out.c.y, p[22].x, p[22].y,
                              other.x, other.y) != 0)
      return false;
  } else {
    p[22] = p[21];
  }
  p[19] = p[22];
  const float r22 = std::hypot(p[22].x, p[22].y);
  p[15] = {sn * r22, cs * r22};
  p[18] = p[15];
  if (layers == 2) {
    p[23] = mid(p[12], p[22]);
    p[24] = p[12];
    out.last = 23;
  } else {
    p[24] = d.r1 > 0.0f ? mid(p[23], p[22]) : p[12];
    out.last = 22;
  }
  return true;
}

std::array<int, 24> s4_counts(const S4Points& k, const S4Dims& d, float rr, float m, float h,
                              const S4Sizes& z) {
  using stator_s4_detail::dist;
  using stator_s4_detail::floor_two;
  using stator_s4_detail::kTiny;
  std::array<int, 24> n{};
  std::array<float, 24> dd{};
  const auto P = [&](int i) { return k.p[static_cast<std::size_t>(i)]; };
  auto N = [&](int i) -> int& { return n[static_cast<std::size_t>(i)]; };
  auto D = [&](int i) { return dd[static_cast<std::size_t>(i)]; };
  for (int i = 1; i <= k.last; ++i) dd[static_cast<std::size_t>(i)] = dist(P(i), P(i + 1));
  for (int i = 3; i <= k.last; ++i) N(i) = D(i) > kTiny ? nint(D(i) / z.w) + 1 : 0;

  const bool wide_opening = 0.8f * d.b2 < d.sw;
  const float a2 = std::atan2(P(3).x, P(3).y) - std::atan2(P(2).x, P(2).y);
  if (a2 > kTiny) {
    N(2) = nint(a2 / m) + 1;
    if (N(2) <= 2 && wide_opening) N(2) = 4;
  }
  if (D(10) > kTiny) N(10) = std::max(3, nint(0.8f * D(10) / z.e) + 1);
  if (D(11) > kTiny) N(11) = floor_two(nint(0.83333f * D(11) / z.e) + 1);
  if (D(3) > kTiny) N(3) = std::max(3, nint(D(3) / z.e) + 1);
  if (D(5) > kTiny) N(5) = floor_two(nint(D(5) / z.e) + 1);
  if (D(18) > kTiny) N(18) = floor_two(nint(0.3333f * D(18) / z.e) + 1);
  if (D(20) > kTiny) N(20) = floor_two(nint(0.3333f * D(20) / z.e) + 1);
  if (D(6) > kTiny) N(6) = nint(0.833333f * D(6) / z.e) + 1;
  if (rr > 0.06f && d.r1 > kTiny) N(21) = std::max(4, nint(2.1991148f * d.r1 / z.g) + 1);
  if (N(2) <= 4) N(2) = 2 * N(2) - 1;
  const int nh = nint(h / m) + 1;
  N(1) = std::abs(nh - N(2) + 1);
  if (N(1) <= 2 && wide_opening) N(1) = 4;
  for (int i = 2; i <= 11; ++i) N(i) = std::max(N(i), 2);
  N(12) = N(1);
  if (D(20) > 0.0f) N(20) = N(1);
  return n;
}

}  // namespace quelm::model
