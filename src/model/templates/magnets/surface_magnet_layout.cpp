#include "model/templates/magnets/surface_magnet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "base/numbers.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace surface_magnet_layout_detail {

// A point of a local frame: +y along a magnet or pole axis, +x toward smaller polar angles.
struct SmPt {
  float x = 0.0f, y = 0.0f;
};

float sm_abs(SmPt p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float sm_dist(SmPt a, SmPt b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}
SmPt sm_ray(float r, float angle) { return {r * std::sin(angle), r * std::cos(angle)}; }
// The offset of a frame point from the frame axis (positive toward smaller polar angles).
float sm_off(SmPt p) { return std::atan2(p.x, p.y); }

// The node count of a piece: NINT(L / (c h)) + 1, at least 2; 0 for a piece of no length.
int sm_count(float len, float c, float h, float eps) {
  if (len <= eps) return 0;
  return std::max(2, nint(len / (c * h)) + 1);
}

// A point list in polar form, filled piece by piece in the frame of axis angle `axis`.
class SmList {
 public:
  explicit SmList(float axis) : axis_(axis) {}
  void start(SmPt p) {
    r_.push_back(sm_abs(p));
    phi_.push_back(axis_ - sm_off(p));
    last_ = p;
  }
  // N points equally spaced from the last point to p (the first of them is the last point).
  void straight(SmPt p, int n) {
    if (n < 2) return;
    for (int i = 1; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      add({last_.x + t * (p.x - last_.x), last_.y + t * (p.y - last_.y)});
    }
    last_ = p;
  }
  // As straight, the first new point half a step from the start, the last at p.
  void straight_half_first(SmPt p, int n) {
    if (n < 2) return;
    const SmPt a = last_;
    const float len = sm_dist(a, p);
    if (len <= 0.0f) return;
    const float first = len / (2.0f * static_cast<float>(n - 1));
    const float step = (len - first) / static_cast<float>(n - 1);
    for (int i = 1; i < n; ++i) {
      const float s = i == n - 1 ? len : first + static_cast<float>(i - 1) * step;
      const float t = s / len;
      add({a.x + t * (p.x - a.x), a.y + t * (p.y - a.y)});
    }
    last_ = p;
  }
  // N points on the circle of radius `radius` from the polar angle of the last point to the
  // polar angle `to`, equally spaced in angle, the last at `to`.
  void arc_to_angle(float radius, float to, int n) {
    if (n < 2) return;
    const float from = phi_.back();
    for (int i = 1; i < n; ++i) {
      const float a = from + static_cast<float>(i) * (to - from) / static_cast<float>(n - 1);
      r_.push_back(radius);
      phi_.push_back(a);
    }
    last_ = sm_ray(radius, axis_ - to);
  }
  void arc(SmPt p, float radius, int n) { arc_to_angle(radius, axis_ - sm_off(p), n); }
  std::size_t size() const { return r_.size(); }
  SmOp op(SmOpKind kind, int mode) const {
    SmOp o;
    o.kind = kind;
    o.mode = mode;
    o.r = r_;
    o.phi = phi_;
    o.axis = kind == SmOpKind::points_mirror ? axis_ : 0.0f;
    return o;
  }
  // The list with every angle mirrored about the polar angle m.
  SmOp mirrored(float m, int mode) const {
    SmOp o = op(SmOpKind::points, mode);
    for (float& a : o.phi) a = 2.0f * m - a;
    return o;
  }

 private:
  void add(SmPt p) {
    r_.push_back(sm_abs(p));
    phi_.push_back(axis_ - sm_off(p));
  }
  float axis_;
  SmPt last_;
  std::vector<float> r_, phi_;
};

// A list and its mirror image about the axis m, each by `def_nc_points` with mode -2.
void sm_push_pair(std::vector<SmOp>& ops, const SmList& list, float m) {
  if (list.size() < 2) return;
  ops.push_back(list.op(SmOpKind::points, -2));
  ops.push_back(list.mirrored(m, -2));
}

void sm_push_mirror(std::vector<SmOp>& ops, const SmList& list) {
  if (list.size() < 2) return;
  ops.push_back(list.op(SmOpKind::points_mirror, 2));
}

// A straight chain between two frame points (frame axis m) in cartesian form.
SmOp sm_line(SmPt a, float ma, SmPt b, float mb, int nodes) {
  SmOp o;
  o.kind = SmOpKind::line;
  const float ra = sm_abs(a), pa = ma - sm_off(a);
  const float rb = sm_abs(b), pb = mb - sm_off(b);
  o.x1 = ra * std::cos(pa);
  o.y1 = ra * std::sin(pa);
  o.x2 = rb * std::cos(pb);
  o.y2 = rb * std::sin(pb);
  o.nodes = nodes;
  return o;
}

// The width check of one side: a magnet wider than the chord of its share of the pole.
void sm_width_check(float& width, int& count, float radius, float per_pole, float tau,
                    std::string_view message, SmPlan& pl) {
  if (count <= 0) return;
  const float w = 2.0f * radius * std::tan(tau / (2.0f * per_pole));
  if (width <= w) return;
  count = static_cast<int>(tau * radius / width);
  if (count == 0) {
    width = w - 0.001f;
    count = nint(per_pole);
    pl.notes.emplace_back(message);
  }
}

struct SmRotor {
  std::array<SmPt, 19> P{};
  std::array<int, 19> N{};
  float alpha = 0, beta = 0, d0 = 0;
};

// Steps 10 to 12 of the rotor: corrections, key points and counts.
SmRotor sm_rotor_points(SmDims& d, const SmStep& st) {
  SmRotor ro;
  float& b = d.b;
  float& hmr = d.h_mr;
  float& rr = d.r_rr;
  const float r4 = d.r_4r, tau = d.tau;
  const int nr = d.n_r;
  const auto fnr = static_cast<float>(nr);
  float alpha = 2.0f * std::atan2(b / 2.0f, r4);
  float beta = tau / fnr;
  float a = beta;
  bool done = false;
  if (hmr != 0.0f && b != 0.0f && rr > 0.999f * (r4 + hmr) && rr < 1.001f * (r4 + hmr)) {
    a = alpha;
    rr = std::sqrt(b * b / 4.0f + (r4 + hmr) * (r4 + hmr));
  }
  if (hmr > rr - r4) {
    a = alpha;
    if (tau < alpha * fnr) {
      b = 2.0f * r4 * std::tan(tau / (2.0f * fnr));
      alpha = a = 2.0f * std::atan2(b / 2.0f, r4);
    }
  }
  if (hmr != 0.0f && rr == 0.0f) {
    rr = std::sqrt(b * b / 4.0f + (r4 + hmr) * (r4 + hmr));
    a = alpha;
  } else if (hmr == 0.0f && rr != 0.0f) {
    a = alpha;
    hmr = rr - r4;
  }
  if (b == 0.0f) {
    hmr = rr - r4;
    if (nr == 1) {
      alpha = beta = tau;
      done = true;
    } else {
      a = alpha = beta;
      b = 2.0f * r4 * std::tan(beta / 2.0f);
    }
  }
  if (!done) {
    if (tau < alpha * fnr) {
      b = 2.0f * r4 * std::tan(tau / (2.0f * fnr));
      alpha = beta = 2.0f * std::atan2(b / 2.0f, r4);
    } else {
      beta = a;
    }
  }
  ro.alpha = alpha;
  ro.beta = beta;
  ro.d0 = (fnr - 1.0f) * beta / 2.0f;

  auto& P = ro.P;
  const float top = r4 + hmr;
  const float c = b / 2.0f;
  const float circle_y = std::sqrt(std::max(0.0f, rr * rr - c * c));
  P[0] = {0.0f, std::min(rr, top)};
  if (rr > top) {
    P[1] = {std::min(c, std::sqrt(rr * rr - top * top)), top};
  } else {
    P[1] = {c, circle_y};
  }
  const float y2 = std::min(top, circle_y);
  P[2] = {c, y2};
  const float m2 = sm_abs(P[2]);
  // A magnet without a width of its own fills the pole up to the air-gap circle: its top corner
  // lies on that circle (within a rounding of r_4r + h_mr), and the top runs on it from the axis
  // to the edge ray; taking the corner itself there would leave the magnet without a top.
  P[3] = rr > m2 || b == 0.0f ? sm_ray(m2, alpha / 2.0f) : P[2];
  if (b > 0.0f && sm_dist(P[3], P[2]) < 0.05f * b) P[3] = P[2];
  P[4] = b == 0.0f ? sm_ray(r4, alpha / 2.0f) : SmPt{r4 * std::tan(alpha / 2.0f), r4};
  if (P[4].y > P[3].y) P[4] = P[3];
  P[5] = {c, y2};
  P[7] = sm_ray(sm_abs(P[4]), beta / 2.0f);
  P[8] = {c, r4};
  P[9] = {0.0f, r4};
  const float d0 = ro.d0;
  P[11] = sm_ray(m2, d0 + std::atan2(c, y2));
  P[12] = sm_ray(std::max(rr, sm_abs(P[3])), d0 + alpha / 2.0f);
  P[13] = sm_ray(rr, tau / 2.0f);
  P[14] = sm_ray(sm_abs(P[4]), tau / 2.0f);
  P[15] = sm_ray(d.r_i, tau / 2.0f);
  P[16] = {0.0f, d.r_i};
  P[17] = P[14];
  P[18] = sm_ray(sm_abs(P[4]), d0 + beta / 2.0f);

  std::array<float, 19> L{};
  for (int k : {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15, 17}) {
    const auto u = static_cast<std::size_t>(k);
    L[u] = sm_dist(P[u], P[u + 1]);
  }
  auto& N = ro.N;
  const float h = st.h, eps = d.eps;
  for (std::size_t k = 0; k < 19; ++k) N[k] = sm_count(L[k], 2.2f, h, eps);
  for (std::size_t k : {0u, 1u, 2u, 3u, 13u}) N[k] = sm_count(L[k], 0.6f, h, eps);
  if (sm_dist(P[3], P[2]) < 0.1f * hmr && nr > 1) N[2] = 0;
  N[4] = N[3];
  N[7] = sm_count(L[7], 0.5f, h, eps);
  N[11] = sm_count(L[11], 0.7f, h, eps);
  N[12] = std::max(2, nint(L[12] / (st.step * d.r_ag)) + 1);
  N[8] = N[1] >= 1 ? N[0] + N[1] - 1 : N[0] + N[1];
  if (b == 0.0f) N[7] = N[2];
  N[17] = N[12];
  if (d.r_i == r4) N[15] = 0;
  return ro;
}

// Step 14 of the rotor: the chains of every pole and magnet, and corners 3 and 4.
void sm_rotor_chains(const SmDims& d, const SmRotor& ro, SmPlan& pl) {
  const auto& P = ro.P;
  const auto& N = ro.N;
  const float tau = d.tau, rr = d.r_rr, b = d.b;
  const float alpha = ro.alpha, beta = ro.beta, d0 = ro.d0;
  auto& ops = pl.ops;
  for (int p = 1; p <= d.generated; ++p) {
    const float theta = d.theta0 + static_cast<float>(p - 1) * tau;
    const float axis = theta + tau / 2.0f;
    // C1: the pole boundary.
    SmList c1(axis);
    c1.start(P[13]);
    c1.straight_half_first(P[14], N[13]);
    c1.straight_half_first(P[15], N[14]);
    sm_push_mirror(ops, c1);
    if (p == 1) {
      pl.corners[3] = {true, rr * std::cos(d.theta0), rr * std::sin(d.theta0)};
    }
    if (p == d.generated) {
      const float end = d.theta0 + static_cast<float>(d.generated) * tau;
      pl.corners[2] = {true, rr * std::cos(end), rr * std::sin(end)};
    }
    // C2: the inner circle.
    SmList c2(axis);
    c2.start(P[15]);
    c2.arc(P[16], d.r_i, N[15] >= 3 ? N[15] : 2);
    sm_push_mirror(ops, c2);
    if (alpha == beta) {
      // C3: the air-gap circle from the outermost magnet to the pole boundary.
      SmList c3(axis);
      if (N[11] > 1 && b > 0.0f) {
        c3.start(P[11]);
        c3.straight(P[12], N[11]);
      } else {
        c3.start(P[12]);
      }
      c3.arc(P[13], rr, N[12]);
      sm_push_mirror(ops, c3);
      // C4: the base circle from the pole boundary to the outermost magnet.
      SmList c4(axis);
      c4.start(P[17]);
      c4.arc(P[18], sm_abs(P[17]), N[12] >= 3 ? N[12] : 2);
      sm_push_mirror(ops, c4);
    }
  }
  for (int p = 1; p <= d.generated; ++p) {
    const float theta = d.theta0 + static_cast<float>(p - 1) * tau;
    const float axis = theta + tau / 2.0f;
    for (int j = 1; j <= d.n_r; ++j) {
      const float m = axis - d0 + static_cast<float>(j - 1) * beta;
      // M1: the magnet top, straight where level, else on the air-gap circle.
      SmList m1(m);
      m1.start(P[0]);
      for (std::size_t k : {0u, 1u}) {
        if (P[k].y == P[k + 1].y) {
          m1.straight(P[k + 1], N[k]);
        } else {
          m1.arc(P[k + 1], rr, N[k]);
        }
      }
      sm_push_pair(ops, m1, m);
      // M2: from the top corner to the edge ray and down it.
      SmList m2(m);
      m2.start(P[2]);
      if (b > 0.0f) {
        if (0.99f * rr > sm_abs(P[3])) m2.straight(P[3], N[2]);
      } else {
        m2.arc(P[3], rr, N[2]);
      }
      if (tau > alpha && N[3] > 1 && N[7] > 1) m2.straight(P[4], N[3]);
      sm_push_pair(ops, m2, m);
      // Magnets of a row side by side, their top corners on the air-gap circle: the circle
      // between the corners of two neighbours closes the pocket between their sides (without
      // it the pocket would join the air-gap layer over it).
      if (alpha == beta && b > 0.0f && j < d.n_r && !(0.99f * rr > sm_abs(P[3]))) {
        const float corner = sm_off(P[2]);
        const float gap = beta - 2.0f * corner;
        if (gap * rr > d.eps) {
          SmList pocket(m);
          pocket.start(SmPt{-P[2].x, P[2].y});
          pocket.arc_to_angle(rr, m + beta - corner,
                              std::max(2, nint(gap / pl.step.step) + 1));
          ops.push_back(pocket.op(SmOpKind::points, -2));
        }
      }
      // M3: the air-gap circle over the gap between two magnets.
      if (beta > alpha) {
        SmList m3(axis + static_cast<float>(j - 1) * beta);
        m3.start(P[11]);
        if (N[11] >= 2) m3.straight(P[12], N[11]);
        m3.arc_to_angle(rr, theta + static_cast<float>(j - 1) * beta, N[12]);
        sm_push_pair(ops, m3, m);
      }
      const int top_nodes = N[0] + N[1] - (N[1] > 1 ? 1 : 0);
      const float m2abs = sm_abs(P[2]);
      // M4: the air-gap circle over a single magnet.
      if (d.n_r == 1 && rr > m2abs && sm_abs(P[0]) < m2abs && top_nodes > 1) {
        const float phi12 = d0 + alpha / 2.0f;
        const int k = nint(rr * phi12 / (0.3f * pl.step.h));
        SmList m4(m);
        m4.start(SmPt{0.0f, rr});
        m4.arc_to_angle(rr, m - phi12, k < 1 ? 2 : k + 2);
        sm_push_pair(ops, m4, m);
      }
      // M5: the air-gap circle over a magnet of a row, up to the edge ray where the line from
      // the magnet corner (M3) meets the circle (also when the corner itself stands for P3).
      if (d.n_r > 1 && rr > 1.005f * m2abs && top_nodes >= 2) {
        SmList m5(m);
        m5.start(SmPt{0.0f, rr});
        m5.arc_to_angle(rr, m - alpha / 2.0f, std::max(2, N[0]));
        sm_push_pair(ops, m5, m);
      }
    }
  }
  // The magnet bases: from the centre of the base through its corner to the pitch boundary,
  // so that the corner where the magnet side ends is a node of the base (a single chord from
  // the centre to the pitch boundary misses it whenever the magnets do not touch).
  // A base piece of some length always gets its nodes (a magnet of the full pole has none
  // from the top counts).
  const int n8 = N[8] >= 1 ? N[8] : sm_count(sm_dist(P[9], P[8]), 0.6f, pl.step.h, d.eps);
  const int n7 = N[7] >= 1 ? N[7] : sm_count(sm_dist(P[8], P[7]), 0.5f, pl.step.h, d.eps);
  for (int p = 1; p <= d.generated; ++p) {
    const float axis = d.theta0 + static_cast<float>(p - 1) * tau + tau / 2.0f;
    for (int j = 1; j <= d.n_r; ++j) {
      const float m = axis - d0 + static_cast<float>(j - 1) * beta;
      for (const float side : {1.0f, -1.0f}) {
        const SmPt corner{side * P[8].x, P[8].y}, pitch{side * P[7].x, P[7].y};
        ops.push_back(sm_line(P[9], m, corner, m, n8));
        ops.push_back(sm_line(corner, m, pitch, m, n7));
      }
    }
  }
  // The magnet sides.
  if (N[3] > 1 && b > 0.0f) {
    for (int p = 1; p <= d.generated; ++p) {
      const float axis = d.theta0 + static_cast<float>(p - 1) * tau + tau / 2.0f;
      for (int j = 1; j <= d.n_r; ++j) {
        const float m = axis - d0 + static_cast<float>(j - 1) * beta;
        SmList side(m);
        side.start(P[4]);
        side.straight(P[2], N[3]);
        sm_push_pair(ops, side, m);
      }
    }
  }
}

struct SmStator {
  std::array<SmPt, 19> S{};
  std::array<int, 19> N{};
  float a_b = 0, alpha_s = 0, d0_s = 0, r_b = 0;
};

// Steps 1 to 10 of the stator side: defaults, face and bore radius, key points and counts.
SmStator sm_stator_points(SmDims& d, const SmStep& st, bool rotor_flag, float per_pole,
                          bool check_width, SmPlan& pl) {
  SmStator so;
  float& hms = d.h_ms;
  float& bms = d.b_ms;
  float& r4s = d.r_4s;
  float& rsi = d.r_si;
  const float tau = d.tau, ras = d.r_as, hag = d.h_ag;
  bool flag = rotor_flag;
  if (bms == 0.0f) flag = true;
  if (rsi == 0.0f && flag && hms != 0.0f) {
    r4s = 1.5f * hag + d.r_rr + hms;
  } else if (hms == 0.0f && d.r_si != 0.0f && flag) {
    rsi = 1.5f * hag + d.r_rr;
  }
  if (r4s == 0.0f) r4s = ras;
  // Without a given iron radius the width is checked against the default one.
  if (check_width) sm_width_check(bms, d.n_s, r4s, per_pole, tau, kSmBmsCorrected, pl);
  const int ns = d.n_s;
  const auto fns = static_cast<float>(ns);
  float yf = 0.0f, alpha0 = 0.0f;
  if (bms != 0.0f) {
    yf = r4s - hms;
    alpha0 = 2.0f * std::atan2(bms / 2.0f, yf);
  } else {
    hms = r4s - rsi;
    yf = rsi;
    if (ns > 1) {
      alpha0 = tau / fns;
      bms = 2.0f * rsi * std::tan(alpha0 / 2.0f);
    }
  }
  if (yf < rsi && hms > 0.0f) {
    alpha0 = 2.0f * std::atan2(bms / 2.0f, std::sqrt(std::max(0.0f, rsi * rsi - bms * bms / 4.0f)));
  }
  if (tau < alpha0 * fns) {
    bms = 2.0f * rsi * std::tan(tau / (2.0f * fns));
    alpha0 = 2.0f * std::atan2(bms / 2.0f, yf);
  }
  float ab = 0.0f;
  yf = r4s - hms;
  if (hms != 0.0f) {
    ab = ns == 1 ? yf : std::sqrt(yf * yf + bms * bms / 4.0f);
  } else {
    // A magnet without a height fills the stator from the bore to the iron: its face is the
    // bore (a face left at the iron would build a magnet of no height, which vanishes).
    hms = r4s - rsi;
    yf = rsi;
    ab = ns == 1 ? rsi : std::sqrt(rsi * rsi + bms * bms / 4.0f);
  }
  auto& S = so.S;
  const float c = bms / 2.0f;
  float e = 0.0f, g = 0.0f;
  bool skip = false;
  if (bms != 0.0f && rsi > 0.0f && yf >= rsi) {
    S[0] = {0.0f, yf};
    e = yf;
  } else if (bms != 0.0f && rsi == 0.0f) {
    S[0] = {0.0f, yf};
    S[1] = {c, yf};
    e = yf;
    g = ab;
    skip = true;
  } else if (bms != 0.0f && yf < rsi) {
    S[0] = {0.0f, rsi};
    e = yf;
  } else if (bms == 0.0f) {
    S[0] = {0.0f, rsi};
    ab = rsi;
    e = rsi;
  }
  if (!skip) {
    g = ab;
    if (std::fabs(rsi - e) >= 0.002f * rsi) ab = rsi;
    S[1] = {c, e};
    if (bms == 0.0f) {
      S[1] = {c, ab};
      e = ab;
    }
  }
  const float y1 = S[1].y;
  if (ab > y1) {
    const float x = std::sqrt(ab * ab - y1 * y1);
    if (c < x) {
      e = std::sqrt(std::max(0.0f, ab * ab - c * c));
      S[1] = {c, e};
    } else {
      S[1] = {x, y1};
      e = y1;
    }
  }
  float y2 = std::sqrt(std::max(0.0f, g * g - c * c));
  if (S[0].y > y2) y2 = e;
  S[2] = {c, y2};
  if (S[1].x == 0.0f) S[1] = S[2];

  so.a_b = ab;
  const float alpha_s = 2.0f * std::atan2(c, y2);
  const float d0s = (fns - 1.0f) * alpha_s / 2.0f;
  so.alpha_s = alpha_s;
  so.d0_s = d0s;
  const float rb = std::sqrt(r4s * r4s + c * c);
  so.r_b = rb;
  S[3] = S[2];
  S[4] = S[7] = sm_ray(rb, alpha_s / 2.0f);
  S[5] = sm_ray(ras, alpha_s / 2.0f);
  S[6] = S[16] = {0.0f, ras};
  S[8] = S[11] = {c, r4s};
  S[9] = {0.0f, r4s};
  S[10] = S[2];
  S[12] = ab < sm_abs(S[2]) ? sm_ray(ab, alpha_s / 2.0f) : S[2];
  S[13] = sm_ray(ab, tau / 2.0f);
  S[14] = S[17] = sm_ray(rb, tau / 2.0f);
  S[15] = sm_ray(ras, tau / 2.0f);
  S[18] = sm_ray(rb, d0s + alpha_s / 2.0f);

  std::array<float, 19> L{};
  for (std::size_t k : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 10u, 13u, 14u, 15u, 17u})
    L[k] = sm_dist(S[k], S[k + 1]);
  L[12] = sm_dist(sm_ray(sm_abs(S[12]), d0s + sm_off(S[12])), S[13]);
  auto& N = so.N;
  const float h = st.h, eps = d.eps;
  for (std::size_t k = 0; k < 19; ++k) N[k] = sm_count(L[k], 1.5f, h, eps);
  for (std::size_t k : {0u, 1u, 2u}) N[k] = sm_count(L[k], 0.5f, h, eps);
  N[3] = sm_count(L[3], 0.6f, h, eps);
  N[10] = N[3];
  N[7] = sm_count(L[7], 1.0f, h, eps);
  N[17] = sm_count(L[17], 1.0f, h, eps);
  N[12] = sm_count(L[12], 0.5f, h, eps);
  N[13] = sm_count(L[13], 0.6f, h, eps);
  N[8] = N[1] > 0 ? N[0] + N[1] - 1 : N[0] + N[1];
  if (bms == 0.0f) {
    N[7] = N[2];
    if (N[12] > 0) N[17] = N[12];
  }
  if (r4s == ras) {
    N[5] = 0;
    N[15] = 0;
  }
  return so;
}

// Step 11 of the stator side: the chains of every pole and magnet.
void sm_stator_chains(const SmDims& d, const SmStator& so, SmPlan& pl) {
  const auto& S = so.S;
  const auto& N = so.N;
  const float tau = d.tau, ab = so.a_b, h = pl.step.h, eps = d.eps;
  const float alpha_s = so.alpha_s, d0s = so.d0_s, bms = d.b_ms;
  auto& ops = pl.ops;
  for (int p = 1; p <= d.generated; ++p) {
    const float theta = d.theta0 + static_cast<float>(p - 1) * tau;
    const float axis = theta + tau / 2.0f;
    // The edge line of the outermost magnets.
    const float over = sm_abs(S[3]) - ab;
    if (over > eps) {
      SmList edge(axis - d0s);
      edge.start(S[3]);
      edge.straight(S[12], std::max(2, nint(over / (1.2f * h)) + 1));
      SmOp o = edge.op(SmOpKind::points_mirror, 2);
      o.axis = axis;
      ops.push_back(o);
    }
    // The bore from the outermost magnet to the pole boundary, then the pole boundary.
    SmList bore(axis);
    const SmPt s12 = sm_ray(sm_abs(S[12]), d0s + sm_off(S[12]));
    bore.start(s12);
    const float lb = sm_dist(s12, S[13]);
    bore.arc(S[13], ab, lb <= eps ? 2 : std::max(2, nint(lb / (0.4f * h)) + 1));
    bore.straight(S[14], N[13]);
    bore.straight(S[15], N[14]);
    sm_push_mirror(ops, bore);
    // The back circle between the pole boundary and the outermost magnet.
    if (N[17] >= 2) {
      SmList back(axis);
      back.start(S[17]);
      back.arc(S[18], so.r_b, N[17] < 3 ? 2 : N[17]);
      sm_push_mirror(ops, back);
    }
    for (int j = 1; j <= d.n_s; ++j) {
      const float m = axis - d0s + static_cast<float>(j - 1) * alpha_s;
      const int face = N[0] + N[1] + N[2];
      ops.push_back(sm_line(S[3], m, S[0], m, face));
      ops.push_back(sm_line(SmPt{-S[3].x, S[3].y}, m, S[0], m, face));
      if (sm_abs(S[2]) > ab) {
        SmList arc(m);
        arc.start(SmPt{0.0f, ab});
        arc.arc_to_angle(ab, m - sm_off(S[2]), std::max(2, N[0]));
        sm_push_pair(ops, arc, m);
      }
    }
  }
  for (int p = 1; p <= d.generated; ++p) {
    const float axis = d.theta0 + static_cast<float>(p - 1) * tau + tau / 2.0f;
    for (int j = 1; j <= d.n_s; ++j) {
      const float m = axis - d0s + static_cast<float>(j - 1) * alpha_s;
      SmList back(m);
      back.start(S[7]);
      back.arc(S[8], sm_abs(S[7]), N[7]);
      if (N[8] > 1 && bms != 0.0f) back.straight(S[9], N[8]);
      sm_push_pair(ops, back, m);
    }
  }
  if (N[10] > 1 && bms > 0.0f) {
    for (int p = 1; p <= d.generated; ++p) {
      const float axis = d.theta0 + static_cast<float>(p - 1) * tau + tau / 2.0f;
      for (int j = 1; j <= d.n_s; ++j) {
        const float m = axis - d0s + static_cast<float>(j - 1) * alpha_s;
        SmList side(m);
        side.start(S[10]);
        side.straight(S[11], N[10]);
        sm_push_pair(ops, side, m);
      }
    }
  }
  for (int p = 1; p <= d.generated; ++p) {
    const float theta = d.theta0 + static_cast<float>(p - 1) * tau;
    const float axis = theta + tau / 2.0f;
    SmList outer(axis);
    outer.start(S[6]);
    outer.arc(S[15], d.r_as, N[15] < 3 ? 2 : N[15]);
    sm_push_pair(ops, outer, axis);
  }
}

// Steps 12 to 16 of the air-gap layers: the two layers, the corners and the sector lines.
void sm_layers(const SmDims& d, float r_a, float s, float last_radius, bool rotor_corners,
               SmPlan& pl) {
  pl.layers = true;
  const int n_ag = pl.step.n_ag;
  const float delta = d.tau / static_cast<float>(n_ag);
  const float hag = d.h_ag;
  std::array<float, 2> first{}, last{};
  for (int p = 1; p <= d.generated; ++p) {
    const float theta = d.theta0 + static_cast<float>(p - 1) * d.tau;
    for (int k = 1; k <= 2; ++k) {
      SmOp o;
      o.kind = SmOpKind::points;
      o.mode = 2;
      o.fine_pick = true;
      const float radius = r_a + static_cast<float>(k) * s * hag / 2.0f;
      const int count = n_ag < 2 ? 1 : n_ag + 1;
      for (int i = 1; i <= count; ++i) {
        o.r.push_back(radius);
        o.phi.push_back(theta + static_cast<float>(i - 1) * delta);
      }
      if (k == 2) {
        if (p == 1) first = {o.r.front(), o.phi.front()};
        if (p == d.generated) last = {o.r.back(), o.phi.back()};
      }
      if (hag > 0.0f) pl.ops.push_back(std::move(o));
    }
  }
  const std::size_t start_corner = rotor_corners ? 3 : 1;
  const std::size_t end_corner = rotor_corners ? 2 : 0;
  pl.corners[start_corner] = {true, first[0] * std::cos(first[1]), first[0] * std::sin(first[1])};
  pl.corners[end_corner] = {true, last[0] * std::cos(last[1]), last[0] * std::sin(last[1])};
  if (hag <= 0.0f) return;
  std::vector<float> sides{d.theta0};
  if (d.total != d.generated) sides.push_back(d.theta0 + static_cast<float>(d.generated) * d.tau);
  const float r_o = r_a + s * hag;
  for (float angle : sides) {
    SmOp o;
    o.kind = SmOpKind::points;
    o.mode = 2;
    o.fine_pick = true;
    o.r = {r_a + s * hag / 2.0f, r_o};
    o.phi = {angle, angle};
    pl.ops.push_back(o);
  }
  for (float angle : sides) {
    SmOp o;
    o.kind = SmOpKind::points;
    o.mode = 2;
    o.fine_pick = true;
    const float dist = r_o - last_radius;
    int k = nint(std::fabs(dist / hag));
    if (k == 0) k = 1;
    for (int i = 0; i <= k; ++i) {
      o.r.push_back(r_o - static_cast<float>(i) * dist / static_cast<float>(k));
      o.phi.push_back(angle);
    }
    pl.ops.push_back(o);
  }
}

}  // namespace surface_magnet_layout_detail

SmDims sm_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SmDims d;
  d.r_as = par[0] / 2000.0f;
  d.h_ms = par[1] / 1000.0f;
  d.b_ms = par[2] / 1000.0f;
  d.r_4s = par[3] / 2000.0f;
  d.r_si = par[4] / 2000.0f;
  d.n_s = static_cast<int>(par[5]);
  d.h_mr = par[6] / 1000.0f;
  d.b = par[7] / 1000.0f;
  d.r_rr = par[9] / 2000.0f;
  d.r_4r = par[8] / 2000.0f;
  if (d.r_4r <= 0.0f) d.r_4r = d.r_rr / 10.0f;
  d.r_i = par[10] / 2000.0f;
  if (d.r_i <= 0.0f) d.r_i = d.r_4r / 10.0f;
  d.n_r = static_cast<int>(par[11]);
  d.f_nd = par[12] <= 0.1f ? 0.3f : par[12];
  d.h_ag = std::fabs(par[13]) / 1000.0f;
  d.total = ipar[0];
  d.generated = std::min(ipar[1], ipar[0]);
  d.theta0 = kPi * gpar[2] / 180.0f;
  d.tau = d.total > 0 ? 2.0f * kPi / static_cast<float>(d.total) : 0.0f;
  d.r_out = std::isnan(d.r_as) ? d.r_rr : std::max(d.r_as, d.r_rr);
  d.eps = 1e-5f * d.r_out;
  if (d.n_s > 0 && d.r_si != 0.0f) {
    d.r_ag = d.r_si;
  } else if (d.n_r > 0 && d.r_rr != 0.0f) {
    d.r_ag = d.r_rr;
  } else {
    d.r_ag = d.r_out;
  }
  return d;
}

float sm_step_table(float d) {
  if (d < 0.1f) return 0.1f;
  if (d < 0.21f) return 0.2f;
  if (d < 0.35f) return 0.25f;
  if (d < 0.45f) return 0.4f;
  if (d < 0.6f) return 0.5f;
  if (d < 1.8f) return 1.0f;
  if (d < 2.5f) return 2.0f;
  return static_cast<float>(nint(d));
}

SmStep sm_airgap_step(SmDims& d, const SmModelWords& words) {
  SmStep st;
  if (d.h_ag < d.r_ag / 5000.0f) d.h_ag = 0.0f;
  float step = 0.0f;
  if (d.eps > d.h_ag) {
    const float r = 1000.0f * d.r_ag;
    float w = 0.0028f;
    if (r < 30.0f) {
      w = 0.00028f;
    } else if (r < 100.0f) {
      w = 0.00042f;
    } else if (r < 300.0f) {
      w = 0.0007f;
    } else if (r < 500.0f) {
      w = 0.0014f;
    }
    d.h_ag = 0.0f;
    step = w / d.r_ag;
  } else {
    step = 0.7f * d.h_ag / d.r_ag;
  }
  st.width = step;
  if (words.band_built) d.h_ag = 0.0f;
  if (d.h_ag > 0.0f) {
    st.build_band = true;
  } else if (words.stored_step != 0.0f) {
    step = words.stored_step;
    st.width = step;
    d.h_ag = 0.0f;
  }
  st.step_deg = sm_step_table(step * 180.0f / kPi);
  st.text = io::fmt_string("( F7.3 )", st.step_deg);
  st.step = st.step_deg * kPi / 180.0f;
  int n_ag = 4 * static_cast<int>(0.25f * d.tau / st.step);
  // A pole narrower than four steps still gets one step per quarter.
  if (n_ag < 4) n_ag = 4;
  st.stored_step = d.tau / static_cast<float>(n_ag);
  if (n_ag > kSmListSize) n_ag = kSmListSize - 2;
  st.n_ag = n_ag;
  st.h = 3.0f * st.step * d.r_ag * d.f_nd;
  return st;
}

SmPlan sm_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
               const SmModelWords& words) {
  using namespace surface_magnet_layout_detail;
  SmPlan pl;
  SmDims& d = pl.d;
  d = sm_dims(par, gpar, ipar);
  if (d.total <= 0 || d.generated <= 0) {
    pl.refusal = kSmNoPoles;
    return pl;
  }
  if (d.n_s <= 0 && d.n_r <= 0) {
    pl.refusal = kSmNoMagnets;
    return pl;
  }
  if (d.r_rr < 0.7f * (d.r_4r + d.h_mr)) {
    pl.refusal = kSmDrrTooSmall;
    return pl;
  }
  if (d.r_as < 1.3f * (d.h_ms + d.r_si)) {
    pl.refusal = kSmDasTooSmall;
    return pl;
  }
  pl.window_inner = d.r_i;
  sm_width_check(d.b, d.n_r, d.r_4r, par[11], d.tau, kSmBmrCorrected, pl);
  const bool width_deferred = d.r_4s <= 0.0f;
  if (!width_deferred) sm_width_check(d.b_ms, d.n_s, d.r_4s, par[5], d.tau, kSmBmsCorrected, pl);
  pl.step = sm_airgap_step(d, words);

  const bool rotor_ran = d.n_r > 0 && d.r_i > 0.0f;
  pl.rotor_side = rotor_ran;
  if (rotor_ran) {
    const SmRotor ro = sm_rotor_points(d, pl.step);
    sm_rotor_chains(d, ro, pl);
  }
  const bool stator_ran = d.n_s > 0 && d.r_as > 0.0f;
  pl.stator_side = stator_ran;
  bool rotor_flag = d.n_r > 0;
  float a_b = d.r_si, face_y = 0.0f;
  if (stator_ran) {
    if (d.b_ms == 0.0f) rotor_flag = true;
    const SmStator so = sm_stator_points(d, pl.step, d.n_r > 0, par[5], width_deferred, pl);
    a_b = so.a_b;
    face_y = so.S[0].y;
    if (d.n_s >= 2) sm_stator_chains(d, so, pl);
  }
  if (rotor_ran || d.n_s > 0) {
    if (d.n_s > 0 && a_b > 0.0f) {
      float r_a = a_b;
      if (stator_ran && d.h_ag > 0.0f) r_a = std::min(a_b, face_y);
      sm_layers(d, r_a, -1.0f, a_b, false, pl);
    } else if (rotor_flag && d.r_rr > 0.0f) {
      sm_layers(d, d.r_rr, 1.0f, d.r_rr, d.n_s == 0, pl);
    }
  }
  for (const SmOp& o : pl.ops) {
    if (o.r.size() > static_cast<std::size_t>(kSmListSize)) {
      pl.refusal = kSmListFull;
      pl.ops.clear();
      return pl;
    }
  }
  return pl;
}

}  // namespace quelm::model
