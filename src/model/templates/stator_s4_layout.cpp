#include "model/templates/stator_s4_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/construction_helpers.h"
#include "model/templates/slot_contour_layout.h"
#include "model/templates/template_airgap.h"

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
  float t = slot_lining_least(thick_mm, clamped_mm);
  if (t <= 0.0f) return 0.0f;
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

namespace quelm::model {

namespace stator_s4_detail {

// The node count `ndchn_line_n` settles for a length at a node distance.
int count_at(float len, float node_dist) {
  if (node_dist > 0.0f && 1.3f * len > node_dist) return nint(len / node_dist) + 1;
  return 2;
}

S4Point centroid(S4Point a, S4Point b, S4Point c) {
  return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
}

S4Point on_ray(float r, float sn, float cs) { return {sn * r, cs * r}; }

class S4Builder {
 public:
  explicit S4Builder(std::vector<S4Step>& out) : out_(out) {}
  void line(S4Point a, S4Point b, int count) { add({S4ChainKind::Line, a, b, count, {}, 0.0f}); }
  // A straight chain by node distance; returns the count it takes.
  int line_dist(S4Point a, S4Point b, float node_dist) {
    const int c = count_at(dist(a, b), node_dist);
    line(a, b, c);
    return c;
  }
  void polar(S4Point a, S4Point b, int count) {
    add({S4ChainKind::Polar, a, b, count, {}, 0.0f});
  }
  void arc(S4Point a, S4Point b, int count) {
    add({S4ChainKind::ArcOrigin, a, b, count, {}, 0.0f});
  }
  void slot_arc(S4Point a, S4Point b, S4Point c, float r, int count) {
    add({S4ChainKind::SlotArc, a, b, count, c, r});
  }
  void centre_arc(S4Point a, S4Point b, S4Point c, float r, int count) {
    add({S4ChainKind::Arc, a, b, count, c, r});
  }
  void region(const S4Region& r) {
    S4Step s;
    s.region = true;
    s.area = r;
    out_.push_back(s);
  }

 private:
  void add(const S4Chain& c) {
    S4Step s;
    s.chain = c;
    out_.push_back(s);
  }
  std::vector<S4Step>& out_;
};

}  // namespace stator_s4_detail

S4Layout s4_layout(const S4Dims& d, const S4Options& o, const S4Points& k,
                   const std::array<int, 24>& counts, const S4Sizes& z, const S4Frame& fr) {
  using namespace stator_s4_detail;
  S4Layout out;
  out.n = counts;
  auto N = [&](int i) -> int& { return out.n[static_cast<std::size_t>(i)]; };
  const auto P = [&](int i) { return k.p[static_cast<std::size_t>(i)]; };
  const float s = fr.side, sn = std::sin(fr.h), cs = std::cos(fr.h);
  const float w = z.w, e = z.e, f6 = std::pow(o.f, 0.6f);
  const bool nodes = fr.nodes, divided = o.vertical || o.layers == 0;
  S4Builder b(out.half);

  // Bore arcs.
  b.arc(P(3), P(2), N(2));
  if (nodes) b.arc(P(2), P(1), N(1));

  // Opening, wedge and tooth tip.
  if (d.b2 > d.b1) {
    N(18) = 0;
    if (nodes) N(18) = b.line_dist(P(12), P(14), o.fs * w);
    const bool wedge = d.h4 > d.h3;
    const S4Point q3{0.0f, P(5).y};
    if (d.sw > 0.0f) {
      b.line_dist(P(2), P(7), o.fs * w);
      if (nodes) b.line_dist(P(3), P(10), o.fs * w);
      b.line(P(6), P(7), N(6));
      b.line(P(6), P(5), N(5));
      b.line_dist(P(12), P(5), 1.2f * e);
      if (wedge) {
        b.line(P(12), P(13), N(1));
        b.line_dist(P(1), q3, w * f6);
        b.line_dist(P(13), q3, 1.2f * e);
        // The wedge ends at the depth H3 across the half slot, apart from the opening.
        b.line_dist(q3, P(5), 1.2f * e);
      } else if (nodes) {
        b.line_dist(P(13), P(5), 1.2f * e);
        b.line_dist(P(1), P(8), w * f6);
        b.line_dist(P(13), P(8), 1.2f * e);
      }
    }
    if (wedge) b.region({centroid(q3, P(12), P(13)), S4Role::Wedge, "Wedg"});
    b.region({centroid(P(2), P(1), P(7)), S4Role::Air});
    // The tooth tip is seeded at the mean of its four corners: the centroid of the opening
    // corner, the tooth middle on the bore and P7 falls into the air gap once the bore arc
    // bulges (wide pitches).
    const S4Point tip{(P(2).x + P(3).x + P(10).x + P(12).x) / 4.0f,
                      (P(2).y + P(3).y + P(10).y + P(12).y) / 4.0f};
    b.region({tip, S4Role::Tooth, "StZa"});
  } else {
    b.line(P(6), P(7), N(6));
    if (nodes) b.line(P(3), P(4), N(3));
    const bool opening = d.h1 > 0.0f && d.sw > 0.0f;
    if (opening) {
      const int kk = std::min(std::max(2, nint(1.2f * d.h1 / w)), N(3));
      b.polar(P(2), P(7), kk);
      if (nodes) {
        b.polar(P(1), P(8), kk);
        b.line(P(7), P(8), N(1));
      }
    }
    if (nodes) b.line(P(10), P(11), N(10));
    if (nodes || d.h4 - d.h3 < 1e-6f) b.line(P(11), P(12), N(11));
    if (nodes) b.line(P(12), P(13), N(12));
    if (d.h4 > d.h3)
      b.line(P(5), P(12), std::max(2, nint(0.83333f * dist(P(12), P(5)) / e) + 1));
    if (d.h3 > d.h2) b.line(P(5), P(6), N(5));
    if (d.h4 > d.h1 && nodes) b.line_dist(P(13), P(8), 0.8f * e);
    if (opening) b.region({centroid(P(2), P(1), P(7)), S4Role::Air});
    if (N(10) > 0 && N(11) > 0)
      N(18) = N(11) + N(10) - 1;
    else if (N(10) == 0)
      N(18) = N(11);
    else
      N(18) = N(10);
    if (d.h4 > d.h1) {
      S4Region wedge{centroid(P(8), P(12), P(7)), S4Role::Wedge, "Wedg"};
      wedge.wedge_curve = true;
      b.region(wedge);
    }
    S4Region tip{centroid(P(2), P(3), P(5)), S4Role::Tooth, "Iron"};
    tip.becomes_tooth = true;
    b.region(tip);
  }
  bool have_tooth = d.b2 <= d.b1;

  // Flank and tooth body.
  S4Point pc = P(12), pb{0.0f, P(13).y}, pd = on_ray(std::hypot(P(12).x, P(12).y), sn, cs);
  // Without a yoke the slot bottom borders the winding area alone, which is meshed after the
  // mirror: a bottom laid before it would hang loose on the half pitch's boundary and stop the
  // mirror, so it is laid across the whole slot afterwards. A lining borders it before the
  // mirror and needs it closed there.
  const bool late_bottom = !fr.yoke && !o.vertical && !(fr.t > 0.0f && fr.nodes);
  N(20) = count_at(dist(P(20), P(21)), 2.0f * o.fs * w);
  if (!late_bottom) b.line(P(20), P(21), N(20));
  float g2 = 0.0f;
  int body_count = 0;
  if (divided) {
    pc = {P(12).x + 0.15f * (P(22).x - P(12).x), P(12).y + 0.15f * (P(22).y - P(12).y)};
    pb = {0.0f, pc.y};
    pd = on_ray(std::hypot(pc.x, pc.y), sn, cs);
    int kk = nint(0.3f * std::fabs(pc.y - P(13).y) / e);
    kk = kk <= 2 ? 3 : kk + 1;
    body_count = kk;
    if (o.vertical && fr.t == 0.0f) b.line(P(13), pb, kk);
    b.line(P(12), pc, kk);
    if (nodes) {
      b.line(P(14), pd, kk);
      b.line(pc, pd, N(18));
    }
    S4Region body{centroid(pc, P(12), P(14)), S4Role::Tooth, have_tooth ? "" : "SR02"};
    body.becomes_tooth = !have_tooth;
    b.region(body);
    have_tooth = true;
    g2 = dist(pc, pd) * 1.2f * f6 / static_cast<float>(std::max(N(18) - 1, 1));
    N(14) = std::max(3, nint(0.55f * dist(pc, P(22)) / g2) + 1);
    b.line(pc, P(22), N(14));
    if (nodes) b.line(pd, P(15), N(14));
  }

  // Corner arc and the chain across the tooth at the flank end.
  const auto corner_arc = [&](S4Builder& to, float mirror) {
    const S4Point p21{mirror * P(21).x, P(21).y}, p22{mirror * P(22).x, P(22).y};
    const S4Point c{mirror * k.c.x, k.c.y};
    if (s * mirror > 0.0f)
      to.slot_arc(p22, p21, c, d.r1, N(21));
    else
      to.slot_arc(p21, p22, c, d.r1, N(21));
  };
  if (d.r1 > 0.0f && !late_bottom) corner_arc(b, 1.0f);
  if (divided && o.vertical && fr.t == 0.0f)
    b.line(pb, P(20), d.r1 > 0.0f ? nint(dist(pb, P(20)) / g2) + 1 : N(14));
  if (nodes) b.line(P(19), P(18), N(18));

  // Yoke ring under the slot bottom.
  S4Point pg = P(18), ph = P(20);
  const float ring = P(20).y + 1.5f * d.r1;
  if (d.r1 > 0.0f && ring < d.ry) {
    ph = {0.0f, ring};
    pg = on_ray(ring, sn, cs);
    const int kk = std::max(3, N(18) + N(21) + N(20) - 3);
    if (nodes) b.arc(pg, ph, kk);
    N(16) = kk;
    const float lt = dist(ph, pg) / static_cast<float>(kk - 1);
    if (nodes) {
      b.line(P(15), pg, nint(0.6f * dist(P(15), pg) / lt) + 1);
      b.line(ph, P(20), nint(0.6f * dist(ph, P(20)) / lt) + 1);
    }
  } else {
    N(16) = N(18) + N(20) - 1;
  }

  // Yoke.
  if (fr.yoke) {
    int kk = 4;
    if (N(16) >= 2) {
      kk = nint(0.5f * dist(pg, P(16)) /
                (dist(P(20), P(18)) / static_cast<float>(N(16) - 1))) + 1;
      if (kk < 3) kk = 4;
    }
    if (nodes) {
      b.line(pg, P(16), kk);
      b.line(ph, P(17), kk);
    }
    // A rotor's yoke arc (the shaft side) is laid coarser; the count per pitch is that of the
    // arc as laid, so that it matches the nodes on the circle.
    if (s < 0.0f) N(16) = std::max(2, nint(0.5f * dist(P(16), P(17)) / e) + 1);
    out.yoke_arc_nodes = 2 * N(16) - 2;
    b.arc(P(16), P(17), N(16));
  }

  // Tooth body and yoke regions.
  if (divided) {
    S4Region body{centroid(pd, P(18), pc), S4Role::Tooth};
    body.only_if_empty = true;
    b.region(body);
    out.tooth_point = body.at;
  }
  if (fr.yoke) {
    // The yoke lies beyond the ring, or beyond the slot bottom and the tooth end. On a wide
    // pitch the centroid of its corners falls short of it (into the tooth or the ring): the
    // point half-way through the yoke on the half-pitch's middle line stands in then.
    const bool ring_made = ph.y != P(20).y;
    float inner = std::hypot(ph.x, ph.y);
    if (!ring_made) {
      for (int i : {18, 20, 21, 22}) {
        const float r = std::hypot(P(i).x, P(i).y);
        inner = s > 0.0f ? std::max(inner, r) : std::min(inner, r);
      }
    }
    S4Point yoke_at = centroid(P(17), ph, P(16));
    const float ry = std::hypot(yoke_at.x, yoke_at.y);
    if (s * (ry - inner) <= 0.0f || s * (d.ry - ry) <= 0.0f)
      yoke_at = on_ray((inner + d.ry) / 2.0f, std::sin(fr.h / 2.0f), std::cos(fr.h / 2.0f));
    S4Region yoke{yoke_at, S4Role::Yoke, "StJo"};
    yoke.only_if_empty = true;
    b.region(yoke);
    out.yoke_point = yoke.at;
    if (pg.x != P(18).x && d.r1 > 0.0f) {
      S4Region ring_area{centroid(P(19), P(18), pg), S4Role::Yoke};
      ring_area.only_if_empty = true;
      b.region(ring_area);
      out.yoke_point = ring_area.at;
    }
  }

  // Two layers one above the other: the tooth beside them in two parts.
  if (o.layers == 2 && !o.vertical) {
    const int kk = b.line_dist(P(22), P(23), 1.6f * e);
    const S4Point pr = on_ray(std::hypot(P(23).x, P(23).y), sn, cs);
    if (nodes) {
      b.line(P(15), pr, kk);
      b.line(pr, P(23), N(18));
    }
    N(22) = kk;
    b.line(P(12), P(23), kk);
    if (nodes) b.line(P(14), pr, kk);
    S4Region upper{centroid(P(24), pr, P(14)), S4Role::Tooth, have_tooth ? "" : "StZa"};
    upper.becomes_tooth = !have_tooth;
    upper.only_if_empty = true;
    b.region(upper);
    have_tooth = true;
    out.tooth_point = upper.at;
    if (nodes) {
      S4Region lower{centroid(P(23), P(22), pr), S4Role::Tooth};
      lower.only_if_empty = true;
      b.region(lower);
    }
  }

  // Slot insulation: a strip under the wedge, along the flank and the corner and over the
  // bottom, each a piece of the lining subregion.
  S4Point top23 = P(23);
  int lining_nodes = 0, flank_lining_nodes = 0;
  S4Point p31, p38;
  const float t = fr.t;
  if (t > 0.0f && nodes) {
    const bool two = o.layers == 2 && !o.vertical;
    const float wf = w * f6;
    p31 = {0.0f, P(13).y + s * t};
    const S4Point p32{P(12).x - t, P(12).y + s * t};
    lining_nodes = b.line_dist(p31, p32, wf);
    b.line(p31, P(13), 2);
    b.line(p32, P(12), 2);
    S4Region strip{centroid(P(13), p31, P(12)), S4Role::Lining, "Insu"};
    b.region(strip);
    S4Point p21 = P(21), p37;
    S4Region flank{{}, S4Role::Lining};
    if (d.r1 < 1e-6f) {
      const float a1 = std::atan2(P(20).y - P(21).y, P(20).x - P(21).x);
      const float a2 = std::atan2(P(21).y - P(12).y, P(21).x - P(12).x);
      const float bb = (kPi - (a2 - a1)) / 2.0f, cc = kPi - a2 - bb;
      const float dd = s * t / std::sin(bb);
      const S4Point p34{P(21).x - std::cos(cc) * dd, P(21).y + std::sin(cc) * dd};
      if (two) {
        const S4Point p33 = mid(p34, p32);
        b.line(p32, p33, N(22));
        b.line(p33, p34, N(22));
        top23 = p33;
        flank_lining_nodes = 2;
      } else {
        flank_lining_nodes = body_count + N(14) - 1;
        b.line(p32, p34, flank_lining_nodes);
      }
      b.line(p34, P(21), 2);
      p37 = p34;
      flank.at = centroid(p34, p32, P(21));
    } else {
      const float q = t / d.r1;
      const S4Point p36{P(22).x + (k.c.x - P(22).x) * q, P(22).y + (k.c.y - P(22).y) * q};
      p37 = {P(21).x + (k.c.x - P(21).x) * q, P(21).y + (k.c.y - P(21).y) * q};
      if (p37.x < t / 2.0f) {
        p37.x = 0.0f;
        p21.x = 0.0f;
      }
      S4Point a36 = p36;
      const float r = dist(p36, p37);
      if (r > 2.0f * t) {
        if (s > 0.0f)
          b.centre_arc(p36, p37, k.c, d.r1 - t, N(21));
        else
          b.centre_arc(p37, p36, k.c, d.r1 - t, N(21));
      } else if (r > t / 2.0f) {
        b.line(p36, p37, 2);
      } else {
        a36 = mid(p36, p37);
        p37 = a36;
      }
      b.line(a36, P(22), 2);
      b.line(p37, p21, 2);
      // The corner piece, seeded at the first inner node of its middle arc.
      const S4Point p43{P(22).x + 0.5f * (k.c.x - P(22).x) * q,
                        P(22).y + 0.5f * (k.c.y - P(22).y) * q};
      const S4Point p44{P(21).x + 0.5f * (k.c.x - P(21).x) * q,
                        P(21).y + 0.5f * (k.c.y - P(21).y) * q};
      const S4Point from = s > 0.0f ? p43 : p44, to = s > 0.0f ? p44 : p43;
      S4Region corner{{}, S4Role::Lining};
      arc_first_node(std::hypot(from.x, from.y), std::atan2(from.y, from.x),
                     std::hypot(to.x, to.y), std::atan2(to.y, to.x), k.c.x, k.c.y,
                     d.r1 - t / 2.0f, corner.at.x, corner.at.y, N(21));
      b.region(corner);
      const S4Point p34 = a36;
      if (two) {
        const S4Point p33 = mid(p34, p32);
        b.line(p32, p33, N(22));
        b.line(p33, p34, N(22));
        flank.at = centroid(p32, p33, P(23));
        top23 = p33;
        flank_lining_nodes = 2;
      } else {
        flank_lining_nodes = body_count + N(14);
        b.line(p32, p34, flank_lining_nodes);
        flank.at = centroid(p32, p34, P(12));
      }
    }
    b.region(flank);
    p38 = {P(20).x, P(20).y - s * t};
    if (std::fabs(P(20).x - p37.x) > 0.3f * t) {
      lining_nodes = b.line_dist(p37, p38, wf);
      b.line(p38, P(20), 2);
      b.region({centroid(p38, P(20), p37), S4Role::Lining});
    }
  }

  // A half slot closed along the axis holds one coil side.
  if (o.vertical && nodes) {
    if (t > 0.0f) b.line(p31, p38, flank_lining_nodes);
    const S4Point q{(P(12).x + P(20).x + P(13).x + P(22).x) / 4.0f,
                    (P(12).y + P(20).y + P(13).y + P(22).y) / 4.0f};
    b.region({q, S4Role::Winding});
    out.coil_points = {q, {-q.x, q.y}};
  }

  // The mirror line: the slot axis when the sector begins in a tooth, else the tooth middle.
  // Without a yoke (and the slot bottom laid later) the axis ends at the top of the winding
  // area.
  const S4Point axis_end = late_bottom ? P(13) : P(17);
  out.mirror_axis = o.begins_in_slot ? std::array<S4Point, 2>{P(3), P(16)}
                                     : std::array<S4Point, 2>{axis_end, P(1)};

  // After the mirror: the layer line across the slot and the winding areas.
  S4Builder after(out.whole);
  if (late_bottom) {
    for (float mirror : {1.0f, -1.0f}) {
      after.line(P(20), {mirror * P(21).x, P(21).y}, N(20));
      if (d.r1 > 0.0f) corner_arc(after, mirror);
    }
  }
  if (!o.vertical) {
    float u = std::fabs(P(22).y - P(12).y) / 2.0f;
    std::vector<S4Point> centres;
    if (o.layers == 2) {
      u = std::fabs(P(22).y - top23.y) / 2.0f;
      if (nodes) {
        const S4Point axis{0.0f, top23.y};
        const int across = t > 0.0f ? lining_nodes : N(12);
        after.line(top23, axis, across);
        after.line({-top23.x, top23.y}, axis, across);
      }
      centres.push_back({0.0f, top23.y + s * u});
    }
    if (nodes) {
      centres.push_back({0.0f, P(13).y + s * u});
      out.coil_points.clear();
      for (auto it = centres.rbegin(); it != centres.rend(); ++it) {
        S4Region layer{*it, S4Role::Winding};
        layer.only_if_empty = true;
        after.region(layer);
        out.coil_points.push_back(*it);
      }
    }
  }

  // The air-gap band in the pitch: two rows in front of the bore, centred on the pitch (on the
  // tooth middle when the sector begins in a slot).
  const float offset = o.begins_in_slot ? fr.h : 0.0f;
  const auto polar_pt = [](float r, float phi) {
    return S4Point{r * std::cos(phi), r * std::sin(phi)};
  };
  out.airgap_side_radius = d.rb;
  if (fr.band && nodes) {
    const float r1 = d.rb - s * d.hag / 2.0f, r2 = d.rb - s * d.hag;
    const int nh = nint(fr.h / fr.m) + 1;
    const float mid_angle = kPi / 2.0f - offset;
    const float ends[2] = {mid_angle - fr.h, mid_angle + fr.h};
    after.arc(polar_pt(r1, ends[0]), polar_pt(r1, mid_angle), nh);
    after.arc(polar_pt(r1, mid_angle), polar_pt(r1, ends[1]), nh);
    after.arc(polar_pt(r2, ends[0]), polar_pt(r2, mid_angle), nh);
    after.arc(polar_pt(r2, mid_angle), polar_pt(r2, ends[1]), nh);
    for (float end : ends) {
      after.line(polar_pt(d.rb, end), polar_pt(r1, end), 2);
      after.line(polar_pt(r1, end), polar_pt(r2, end), 2);
    }
    for (const float depth : {0.25f, 0.75f}) {
      S4Region row{polar_pt(d.rb - depth * s * d.hag, mid_angle), S4Role::Air};
      row.airgap_band = true;
      after.region(row);
    }
    out.airgap_side_radius = r2;
  }

  // Sector corners at the polar angles of the sector ends.
  const float pa = kPi / 2.0f - fr.h - offset, pb_ = kPi / 2.0f + fr.h - offset;
  const float ra = out.airgap_side_radius;
  if (s > 0.0f)
    out.corners = {polar_pt(ra, pa), polar_pt(d.ry, pa), polar_pt(d.ry, pb_), polar_pt(ra, pb_)};
  else
    out.corners = {polar_pt(d.ry, pa), polar_pt(ra, pa), polar_pt(ra, pb_), polar_pt(d.ry, pb_)};
  return out;
}

}  // namespace quelm::model

namespace quelm::model {

S4Pitch s4_pitch(int total, int generated, float total_real) {
  S4Pitch p;
  const int q = total != 0 ? total : nint(total_real);
  if (q < 1) return p;
  p.q = q;
  p.generated = std::min(q, generated);
  p.total_word = q;
  if (q <= 1) {
    p.total_word = 2;
    p.pitch = kPi;
    p.h = kPi / 2.0f;
  } else {
    p.pitch = 2.0f * kPi / static_cast<float>(q);
    p.h = p.pitch / 2.0f;
  }
  return p;
}

float s4_start_angle(float ref_deg, float h, bool begins_in_slot) {
  return (ref_deg - 90.0f) * kPi / 180.0f + h + (begins_in_slot ? h : 0.0f);
}

float s4_airgap_step(float computed, float preset, int lcm, bool asked) {
  float m = airgap_preset_step(computed, preset, asked);
  if (lcm > 0) m = std::min(m, 2.0f * kPi / (12.0f * static_cast<float>(lcm)));
  return m;
}

int s4_element_limit(int elements_at_start) { return elements_at_start < 10 ? 24500 : 52500; }

float s4_coarser_nodedist(float nodedist_par, float f) {
  const float next = f > 2.5f ? f + 0.5f : f + 0.25f;
  return nodedist_par < 0.0f ? -next : next;
}

}  // namespace quelm::model
