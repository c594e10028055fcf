#include "model/templates/stator_6_magn_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "base/numbers.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace stator_6_magn_detail {

constexpr float kS6mTiny = 1e-10f;
constexpr float kS6mDegToRad = kPi / 180.0f;
constexpr int kS6mMaxPoints = 6000;

float s6m_len(S6mPoint a, S6mPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
float s6m_abs(S6mPoint a) { return std::hypot(a.x, a.y); }
// A point r at phi from the y axis.
S6mPoint s6m_at(float r, float phi) { return {r * std::sin(phi), r * std::cos(phi)}; }
// The polar angle of a point, from the y axis towards x.
float s6m_angle(S6mPoint a) { return std::atan2(a.x, a.y); }
S6mPoint s6m_towards(S6mPoint dir, float r) {
  const float l = s6m_abs(dir);
  return l > 0.0f ? S6mPoint{dir.x * r / l, dir.y * r / l} : S6mPoint{0.0f, r};
}

// Points closer than this are one point: far below any node distance, far above the rounding
// error of single-precision coordinates.
float s6m_same(const S6mLayout& l) { return 1e-6f * l.rp; }

// NINT(L / divisor) + 1 of a length above 1e-10 m; 0 (no count) otherwise.
int s6m_nint(float v) { return static_cast<int>(std::lround(v)); }

// The list being built: points that repeat the previous one are left out.
class S6mBuilder {
 public:
  S6mBuilder(int kind, float same) : same_(same) { list_.kind = kind; }
  void add(S6mPoint q) {
    if (!list_.local.empty() && s6m_len(list_.local.back(), q) < same_) return;
    if (static_cast<int>(list_.local.size()) >= kS6mMaxPoints) return;
    list_.local.push_back(q);
  }
  // Straight: the n - 2 inner points from a to b, then b.
  void line(S6mPoint a, S6mPoint b, int n, bool inner) {
    if (inner)
      for (int i = 1; i < n - 1; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        add({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      }
    add(b);
  }
  // Polar: angle and radius in n - 1 equal steps from a to b, then b.
  void polar(S6mPoint a, S6mPoint b, int n, bool inner) {
    if (inner) {
      const float ra = s6m_abs(a), rb = s6m_abs(b), fa = s6m_angle(a), fb = s6m_angle(b);
      for (int i = 1; i < n - 1; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        add(s6m_at(ra + (rb - ra) * t, fa + (fb - fa) * t));
      }
    }
    add(b);
  }
  // Arc about c from a to b (the shorter way) at equal angles, then b.
  void arc(S6mPoint c, S6mPoint a, S6mPoint b, int n, bool inner) {
    if (inner) {
      const float r = s6m_len(c, a);
      const float fa = std::atan2(a.y - c.y, a.x - c.x);
      float fb = std::atan2(b.y - c.y, b.x - c.x);
      if (fb - fa > kPi) fb -= kTwoPi;
      if (fa - fb > kPi) fb += kTwoPi;
      for (int i = 1; i < n - 1; ++i) {
        const float f = fa + (fb - fa) * static_cast<float>(i) / static_cast<float>(n - 1);
        add({c.x + r * std::cos(f), c.y + r * std::sin(f)});
      }
    }
    add(b);
  }
  std::size_t size() const { return list_.local.size(); }
  S6mList take() { return std::move(list_); }

 private:
  float same_;
  S6mList list_;
};

// The points of the R4 arc from P6 to P7: rays from the origin at equal polar-angle steps meet
// the R4 circle (its outer crossing); a ray that misses the circle takes the chord point.
std::vector<S6mPoint> s6m_r4_inner(const S6mLayout& l, int n) {
  std::vector<S6mPoint> out;
  const S6mPoint p6 = l.p[6], p7 = l.p[7];
  const float r4p = std::min(l.r4, l.rp);
  const S6mPoint k4 = s6m_at(l.rp - r4p, l.a4);
  const float f6 = s6m_angle(p6), f7 = s6m_angle(p7);
  for (int i = 1; i < n - 1; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const S6mPoint u = s6m_at(1.0f, f6 + (f7 - f6) * t);
    const float b = u.x * k4.x + u.y * k4.y;
    const float disc = b * b - (k4.x * k4.x + k4.y * k4.y) + r4p * r4p;
    if (disc >= 0.0f) {
      const float s = b + std::sqrt(disc);
      out.push_back({u.x * s, u.y * s});
    } else {
      out.push_back({p6.x + (p7.x - p6.x) * t, p6.y + (p7.y - p6.y) * t});
    }
  }
  // A circle R4 smaller than the housing touches it at P7: the air between them ends there in
  // a point, and its last element is as thin as the last interval is short. The interval at P7
  // is taken twice as long.
  if (r4p < l.rp && out.size() >= 2) out.pop_back();
  return out;
}

// The points of the back arc from P7 to P8 on the circle through both whose centre lies on the
// y axis, at equal angles about that centre.
std::vector<S6mPoint> s6m_back_inner(const S6mLayout& l, int n) {
  std::vector<S6mPoint> out;
  const S6mPoint p7 = l.p[7], p8 = l.p[8];
  const float dy = p7.y - p8.y;
  const bool straight = std::abs(dy) < 1e-9f;
  const float cy = straight ? 0.0f : (p7.x * p7.x + p7.y * p7.y - p8.y * p8.y) / (2.0f * dy);
  const float rr = std::abs(p8.y - cy);
  const float f7 = std::atan2(p7.y - cy, p7.x), f8 = std::atan2(p8.y - cy, 0.0f);
  for (int i = 1; i < n - 1; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    if (straight) {
      out.push_back({p7.x + (p8.x - p7.x) * t, p7.y + (p8.y - p7.y) * t});
    } else {
      const float f = f7 + (f8 - f7) * t;
      out.push_back({rr * std::cos(f), cy + rr * std::sin(f)});
    }
  }
  return out;
}

}  // namespace stator_6_magn_detail

S6mLayout stator_6_magn_geometry(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                                 bool with_nodes) {
  using namespace stator_6_magn_detail;
  S6mLayout l;
  l.r1 = 0.001f * par[0];
  l.e1 = 0.001f * par[1];
  l.a2 = par[2] * kS6mDegToRad;
  l.r2 = 0.001f * par[3];
  l.r3 = 0.001f * par[4];
  l.a3 = par[5] * kS6mDegToRad;
  l.b1 = 0.001f * par[6];
  l.h1 = 0.001f * par[7];
  l.h2 = 0.001f * par[8];
  l.rp = 0.001f * par[9];
  l.a4 = par[10] * kS6mDegToRad;
  l.r4 = 0.001f * par[11];
  l.d = 0.001f * par[12];
  l.b2 = 0.001f * par[13];
  l.g = std::abs(par[14]) * 0.001f;
  l.rho = gpar[2] * kPi / 180.0f;
  l.total = ipar[0];
  l.generated = ipar[1];
  auto refuse = [&](std::string_view m) {
    l.messages.push_back(m);
    l.refused = true;
    return l;
  };
  if (l.r1 < kS6mTiny || l.rp < kS6mTiny || l.total <= 0 || l.generated <= 0)
    return refuse(kS6mNoPart);
  if (l.generated > l.total) return refuse(kS6mTooManyPoles);
  l.pitch = kTwoPi / static_cast<float>(l.total);

  // The checks.
  if (l.r1 - l.e1 > l.rp) return refuse(kS6mR1AboveRp);
  if (l.b2 > 0.0f && l.b1 > l.b2) {
    l.messages.push_back(kS6mB2BelowB1);
    l.messages.push_back(kS6mB2Adjusted);
    l.b2 = l.b1;
  }
  if (l.r1 + l.h2 - l.e1 > l.rp) l.messages.push_back(kS6mH2AboveRp);
  if (l.r2 < kS6mTiny) l.r2 = l.r1;
  l.flattened = l.b2 > 0.0f && l.b2 < 2.0f * l.rp;

  // The key points.
  auto& p = l.p;
  const float half_b1 = 0.5f * l.b1;
  const float h = l.r1 + l.h2 - l.h1;
  p[1] = {0.0f, l.r1 - l.e1};
  if (l.a2 < kS6mTiny) {
    p[2] = p[1];
  } else {
    const float t = std::tan(l.a2), q = 1.0f + t * t;
    const float disc = l.e1 * l.e1 - (l.e1 * l.e1 - l.r1 * l.r1) * q;
    if (disc < 0.0f || std::abs(l.a2) >= kHalfPi) return refuse(kS6mNoFace);
    const float y2 = (std::sqrt(disc) - l.e1) / q;
    p[2] = {t * y2, y2};
  }
  const float rho_c = std::max(s6m_abs(p[2]), l.r2);
  if (h >= rho_c) return refuse(kS6mNoFlank);
  S6mPoint c{std::sqrt(rho_c * rho_c - h * h), h};
  // A corner inward of the face end and not outside the face circle would turn the flank back
  // over the face (with E1 0 and R2 up to R1 it lies on the face itself): the face then runs up
  // to the corner height and the pole has no flank and no rounding there.
  const float same = s6m_same(l);
  bool corner_on_face = false;
  if (c.x < p[2].x + same && std::hypot(c.x, c.y + l.e1) <= l.r1 + same) {
    const float above = h + l.e1;
    if (std::abs(above) >= l.r1) return refuse(kS6mNoFlank);
    c = {std::sqrt(l.r1 * l.r1 - above * above), h};
    p[2] = c;
    corner_on_face = true;
  }
  p[3] = p[4] = c;
  p[5] = {half_b1, h + (half_b1 - c.x) * std::tan(l.a3)};
  const float r4p = std::min(l.r4, l.rp);
  const S6mPoint k4 = s6m_at(l.rp - r4p, l.a4);
  const float e = half_b1 - k4.x;
  p[6] = {half_b1, r4p > e ? std::sqrt(r4p * r4p - e * e) + k4.y : p[5].y};
  p[7] = s6m_at(l.rp, l.a4);
  p[8] = {0.0f, l.r1 - l.e1 + l.h2};
  p[9] = p[7];
  p[10] = s6m_towards(p[6], l.rp);
  const float half_pitch = 0.5f * l.pitch;
  const float w = 0.5f * l.b2;
  if (l.flattened) {
    p[11] = s6m_at(l.rp, half_pitch - std::acos(w / l.rp));
    p[12] = s6m_at(w, half_pitch);
    p[13] = s6m_at(w + l.d, half_pitch);
    const float ro = l.rp + l.d;
    p[14] = {p[13].x, std::sqrt(std::max(0.0f, ro * ro - p[13].x * p[13].x))};
  } else {
    p[11] = s6m_towards(p[5], l.rp);
    p[12] = s6m_at(l.rp, half_pitch);
    p[13] = s6m_at(l.rp + l.d, half_pitch);
    p[14] = s6m_towards(p[5], l.rp + l.d);
  }
  p[15] = s6m_towards(p[6], l.rp + l.d);
  p[16] = s6m_at(l.rp + l.d, l.a4);
  p[17] = {0.0f, l.rp + l.d};
  p[19] = s6m_at(2.5f * l.rp, half_pitch);
  p[20] = {0.0f, 2.5f * l.rp};

  // The rounding and narrow-pole rules.
  l.fillet_centre = c;
  // Only a convex corner is rounded (the fillet lies inside the pole); a flank that leans back
  // inwards meets the pole end in a sharp inner corner.
  const bool convex = (c.x - p[2].x) * (p[5].y - c.y) - (c.y - p[2].y) * (p[5].x - c.x) > 0.0f;
  if (corner_on_face || !convex) l.r3 = 0.0f;
  if (with_nodes && !corner_on_face && convex) {
    S6mPoint t1, t2, f;
    if (round_corner(p[2].x, p[2].y, c.x, c.y, p[5].x, p[5].y, l.r3, t1.x, t1.y, t2.x, t2.y, f.x,
                     f.y) == 0) {
      p[3] = t1;
      p[4] = t2;
      l.fillet_centre = f;
    }
  }
  if (p[3].x > half_b1) {
    // The face runs up to the pole width only when the face circle reaches it.
    if (half_b1 > l.r1) return refuse(kS6mPoleTooWide);
    l.r3 = 0.0f;
    const S6mPoint edge{half_b1, std::sqrt(l.r1 * l.r1 - half_b1 * half_b1) - l.e1};
    p[3] = p[4] = edge;
    l.fillet_centre = edge;
    if (half_b1 > p[2].x - same) p[2] = edge;
    if (p[5].y < edge.y + same) p[5].y = edge.y;
  }
  if (p[4].x > p[5].x) p[4] = p[5];
  if (l.flattened && p[10].y <= p[11].y) {
    p[10] = p[11];
    p[15] = p[14];
  }
  // A flank that ends above the housing arc R4 while the arc rises above the flank line: the
  // arc from P6 to P7 would cross the flank and the outline itself.
  if (r4p > e && p[5].y > p[6].y + same && p[5].x > p[4].x + same) {
    const float flank_at_p7 =
        p[4].y + (p[7].x - p[4].x) * (p[5].y - p[4].y) / (p[5].x - p[4].x);
    if (p[7].y > flank_at_p7) return refuse(kS6mPoleEndAboveR4);
  }
  // A pole end nearer the centre line than the angle A4, where the back meets the housing: the
  // arc R4 then runs from the pole end outwards to P7 and the back arc returns from there, so
  // either the two arcs cross or the pole end crosses the back arc; and the housing, laid from
  // A4 to the pole end and on, would lie twice over the same arc with open ends. No value of the
  // other dimensions makes that outline one region.
  if (s6m_len(p[6], p[7]) >= same && s6m_angle(p[6]) < l.a4 - 1e-4f)
    return refuse(kS6mPoleEndInsideA4);
  // Key points that meet are one point, not two a rounding error apart.
  for (const auto& [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}, std::pair{4, 5},
                            std::pair{5, 6}, std::pair{6, 7}, std::pair{10, 11},
                            std::pair{14, 15}, std::pair{15, 16}})
    if (s6m_len(p[static_cast<std::size_t>(a)], p[static_cast<std::size_t>(b)]) < same)
      p[static_cast<std::size_t>(b)] = p[static_cast<std::size_t>(a)];
  p[9] = p[7];
  l.gap = l.rp > 1.0015f * (l.r1 - l.e1 + l.h2);
  return l;
}

S6mLayout stator_6_magn_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                               bool with_nodes, int density) {
  using namespace stator_6_magn_detail;
  S6mLayout l = stator_6_magn_geometry(par, gpar, ipar, with_nodes);
  if (l.refused) return l;
  const bool high = density == 1;
  const float f = high ? 0.65f : 1.0f;
  const float r0 = l.r1 - l.e1;

  // Node distances: d on the pole contour, a on the housing and in the air.
  if (l.g > 0.0f) {
    float s = 4.0f * f * kPi / 360.0f;
    if (r0 * s > 0.7f * l.g) s = (high ? 0.6f : 0.8f) * l.g / r0;
    int m = 4 * s6m_nint(0.25f * l.pitch / s);
    if (m > 2000) m = 1998;
    m = std::max(m, 4);  // a pitch narrower than the step still gets its four steps
    l.airgap_node_dist = l.pitch / static_cast<float>(m);
    l.fine = 2.0f * r0 * l.pitch / static_cast<float>(m);
  } else {
    const float r = 1000.0f * r0;
    const float e = r < 30.0f ? 0.4f : r < 100.0f ? 0.6f : r < 300.0f ? 1.0f : r < 500.0f ? 2.0f
                                                                                      : 4.0f;
    l.airgap_node_dist = e;
    l.fine = 4.0f * f * e / 1000.0f;
  }
  const int per_pole = std::max(1, 180 / l.total);  // more than 180 poles: one degree a pole
  l.coarse = 2.0f * f * l.r1 * l.pitch / static_cast<float>(per_pole);
  const float d = l.fine, a = l.coarse;
  const float same = s6m_same(l);

  // Node counts.
  const auto& p = l.p;
  auto count = [&](float len, float div, auto rule) {
    if (!(len > kS6mTiny)) return 0;
    return rule(s6m_nint(len / div));
  };
  auto at_least_2 = [](int k) { return std::max(k + 1, 2); };
  auto zero_to_3 = [](int k) { return k == 0 ? 3 : k + 1; };
  l.face = count(r0 * l.a2, d, at_least_2);
  l.flank = count(s6m_len(p[2], p[3]), d, [](int k) {
    const int n = std::max(k + 1, 2);
    return n == 2 ? 4 : n;
  });
  float fillet_angle = 0.0f;
  {
    const S6mPoint fc = l.fillet_centre;
    float f3 = std::atan2(p[3].y - fc.y, p[3].x - fc.x);
    float f4 = std::atan2(p[4].y - fc.y, p[4].x - fc.x);
    if (f3 < 0.0f) f3 += kTwoPi;
    if (f4 < 0.0f) f4 += kTwoPi;
    fillet_angle = std::abs(f3 - f4);
    if (fillet_angle > kPi) fillet_angle = kTwoPi - fillet_angle;
  }
  l.fillet = count(l.r3 * fillet_angle, d, [](int k) {
    const int n = std::max(k + 1, 2);
    return n == 2 ? 3 : n;
  });
  const float d12 = 1.2f * d;
  auto raised = [](int k) {
    const int n = std::max(k + 1, 2);
    return n < 3 ? n + 2 : n;
  };
  l.n45 = count(s6m_len(p[4], p[5]), d12, at_least_2);
  l.n56 = count(s6m_len(p[5], p[6]), d12, raised);
  l.n67 = count(s6m_len(p[6], p[7]), d12, raised);
  l.n78 = count(l.a4 * l.rp, a, zero_to_3);
  l.n511 = count(s6m_len(p[5], p[11]), d12, [](int k) { return k == 0 ? 2 : k + 1; });
  l.n1112 = count(s6m_len(p[11], p[12]), a, [](int k) {
    const int n = k == 0 ? 3 : k + 1;
    return n <= 3 ? n + 2 : n;
  });
  l.n1213 = count(s6m_len(p[12], p[13]), a, zero_to_3);
  l.n1319 = count(s6m_len(p[13], p[19]), 3.5f * a, zero_to_3);

  // Whether a piece gets its inner nodes.
  auto curved = [](int n) { return n > 2; };
  auto straight = [&](int n, float len) { return n > 2 && len > 0.5f * a; };

  const std::vector<S6mPoint> r4_nodes =
      straight(l.n67, s6m_len(p[6], p[7])) ? s6m_r4_inner(l, l.n67) : std::vector<S6mPoint>{};
  const std::vector<S6mPoint> back_nodes =
      straight(l.n78, l.a4 * l.rp) ? s6m_back_inner(l, l.n78) : std::vector<S6mPoint>{};

  std::vector<S6mList> half;
  {  // 1: the pole contour from P1 to P8.
    S6mBuilder b(1, same);
    b.add(p[1]);
    b.arc({0.0f, -l.e1}, p[1], p[2], l.face, curved(l.face));
    // The flank is the straight piece the pole-end fillet is tangent to.
    b.line(p[2], p[3], l.flank, straight(l.flank, s6m_len(p[2], p[3])));
    b.arc(l.fillet_centre, p[3], p[4], l.fillet, curved(l.fillet) && l.r3 > 0.0f);
    b.line(p[4], p[5], l.n45, straight(l.n45, s6m_len(p[4], p[5])));
    b.line(p[5], p[6], l.n56, straight(l.n56, s6m_len(p[5], p[6])));
    for (const S6mPoint q : r4_nodes) b.add(q);
    b.add(p[7]);
    for (const S6mPoint q : back_nodes) b.add(q);
    b.add(p[8]);
    half.push_back(b.take());
  }
  {  // 2: the pole end to the housing.
    S6mBuilder b(2, same);
    b.add(p[5]);
    b.line(p[5], p[11], l.n511, straight(l.n511, s6m_len(p[5], p[11])));
    half.push_back(b.take());
  }
  if (l.gap) {  // 3: the housing above the pole back.
    S6mBuilder b(3, same);
    b.add({0.0f, l.rp});
    for (auto it = back_nodes.rbegin(); it != back_nodes.rend(); ++it)
      b.add(s6m_at(l.rp, s6m_angle(*it)));
    b.add(p[7]);
    half.push_back(b.take());
  }
  int housing_steps = 0;  // intervals of the housing list from P13 to P17
  float outer_step = 0.5f * l.d;
  {  // 4: the housing.
    S6mBuilder b(4, same);
    S6mPoint p10 = p[10];
    if (std::abs(s6m_abs(p[6]) - l.rp) > 0.001f * l.rp) {
      b.add(p[9]);
      for (auto it = r4_nodes.rbegin(); it != r4_nodes.rend(); ++it)
        b.add(s6m_at(l.rp, s6m_angle(*it)));
      b.add(p10);
    } else {
      p10 = p[6];
      b.add(p10);
    }
    auto piece = [&](S6mPoint from, S6mPoint to, int n, bool polar) {
      const bool inner = n - 1 > 1 && s6m_len(from, to) > 0.5f * a;
      if (polar) {
        b.polar(from, to, n, inner);
      } else {
        b.line(from, to, n, inner);
      }
      return inner;
    };
    const bool flat = l.flattened;
    piece(p10, p[11], l.n56, true);
    piece(p[11], p[12], l.n1112, !flat);
    piece(p[12], p[13], l.n1213, true);
    const std::size_t at13 = b.size();
    if (piece(p[13], p[14], l.n1112, !flat))
      outer_step = s6m_len(p[13], p[14]) / static_cast<float>(l.n1112 - 1);
    piece(p[14], p[15], l.n56, true);
    piece(p[15], p[16], l.n67, true);
    piece(p[16], p[17], l.n78, true);
    housing_steps = static_cast<int>(b.size() - at13);
    half.push_back(b.take());
  }
  {  // 5: the outer air boundary.
    S6mBuilder b(5, same);
    b.add(p[13]);
    const float reach = s6m_len(p[13], p[19]);
    S6mPoint last = p[13];
    for (const float dist : {outer_step, 3.0f * outer_step}) {
      if (dist >= reach) break;  // no point beyond the outer boundary
      const float t = dist / reach;
      last = {p[13].x + (p[19].x - p[13].x) * t, p[13].y + (p[19].y - p[13].y) * t};
      b.add(last);
    }
    if (l.n1319 > 1 && s6m_len(last, p[19]) > same) {
      b.line(last, p[19], l.n1319 + 1, true);
    } else {
      b.add(p[19]);
    }
    b.polar(p[19], p[20], housing_steps + 1,
            housing_steps > 1 && s6m_len(p[19], p[20]) > 0.5f * a);
    half.push_back(b.take());
  }

  // Every pole: the polar pairs in the model frame.
  for (int k = 0; k < l.generated; ++k) {
    const float turn = -kHalfPi + l.rho + 0.5f * l.pitch + static_cast<float>(k) * l.pitch;
    for (const S6mList& h : half) {
      S6mList out = h;
      for (const S6mPoint q : h.local) {
        out.r.push_back(s6m_abs(q));
        out.phi.push_back(std::atan2(q.y, q.x) + turn);
      }
      l.lists.push_back(std::move(out));
    }
  }
  return l;
}

}  // namespace quelm::model
