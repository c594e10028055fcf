#include "model/templates/slot_contour_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/construction_helpers.h"
#include "model/geometry/polygon_tests.h"

namespace quelm::model {

namespace slot_contour_detail {

float dist(S3Pt a, S3Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }
float radius_of(S3Pt a) { return std::hypot(a.x, a.y); }
// The angle of a point measured from the positive y axis toward +x.
float angle_from_axis(S3Pt a) { return std::atan2(a.x, a.y); }
S3Pt mid(S3Pt a, S3Pt b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }
S3Pt centroid(S3Pt a, S3Pt b, S3Pt c) {
  return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
}
S3Pt lerp(S3Pt a, S3Pt b, float t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }
bool same(S3Pt a, S3Pt b) { return dist(a, b) < 1e-6f; }

// The point where the two wall segments a-b and b-c meet once both are moved by t to their
// left (the slot interior of a stator's wall walked from the opening to the slot end).
S3Pt inner_corner(S3Pt a, S3Pt b, S3Pt c, float t) {
  const float l1 = dist(a, b), l2 = dist(b, c);
  if (l1 < 1e-9f && l2 < 1e-9f) return b;
  if (l1 < 1e-9f) return {b.x - t * (c.y - b.y) / l2, b.y + t * (c.x - b.x) / l2};
  const S3Pt d1{(b.x - a.x) / l1, (b.y - a.y) / l1};
  const S3Pt n1{-d1.y, d1.x};
  if (l2 < 1e-9f) return {b.x + t * n1.x, b.y + t * n1.y};
  const S3Pt d2{(c.x - b.x) / l2, (c.y - b.y) / l2};
  const S3Pt n2{-d2.y, d2.x};
  const float cross = d1.x * d2.y - d1.y * d2.x;
  if (std::fabs(cross) < 1e-6f) return {b.x + t * n1.x, b.y + t * n1.y};
  // b + t n1 + u d1 = b + t n2 + v d2  =>  u d1 - v d2 = t (n2 - n1)
  const float rx = t * (n2.x - n1.x), ry = t * (n2.y - n1.y);
  const float u = (rx * (-d2.y) - ry * (-d2.x)) / (d1.x * (-d2.y) - d1.y * (-d2.x));
  return {b.x + t * n1.x + u * d1.x, b.y + t * n1.y + u * d1.y};
}

class Builder {
 public:
  explicit Builder(S3Layout& lay, bool nodes) : lay_(lay), nodes_(nodes) {}

  void line(S3Pt a, S3Pt b, int n, bool nodes_only = false) {
    push({S3Kind::line, a, b, n, 0.0f, {}, 0.0f, nodes_only});
  }
  void line_dist(S3Pt a, S3Pt b, float d, bool nodes_only = false) {
    push({S3Kind::line_dist, a, b, 0, d, {}, 0.0f, nodes_only});
  }
  // About the origin; laid counter-clockwise (radius interpolated when the radii differ).
  void arc0(S3Pt a, S3Pt b, int n, bool nodes_only = false) {
    // A radial chain is a straight line: laid as one, it cannot turn the wrong way round when
    // the two angles differ in their last digit.
    if (std::fabs(std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) < 1e-5f) {
      line(a, b, n, nodes_only);
      return;
    }
    if (std::atan2(b.y, b.x) < std::atan2(a.y, a.x)) std::swap(a, b);
    push({S3Kind::arc_origin, a, b, n, 0.0f, {}, 0.0f, nodes_only});
  }
  // Straight from a to b with a first interval half as long as the others.
  void polar(S3Pt a, S3Pt b, int n, bool nodes_only = false) {
    push({S3Kind::polar, a, b, n, 0.0f, {}, 0.0f, nodes_only});
  }
  // About c with radius r; laid counter-clockwise over the shorter way.
  void fillet(S3Pt a, S3Pt b, S3Pt c, float r, int n, bool nodes_only = false) {
    float sweep = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    if (sweep > kPi) sweep -= 2.0f * kPi;
    if (sweep < -kPi) sweep += 2.0f * kPi;
    if (sweep < 0.0f) std::swap(a, b);
    push({S3Kind::fillet, a, b, n, 0.0f, c, r, nodes_only});
  }
  void region(S3Pt at, S3Role role, std::string name = {}, int type = 0, bool iron = false,
              int colour = 0) {
    lay_.regions.push_back({at, role, std::move(name), type, iron, colour});
  }
  // While set, chains go after the mirror, each with its mirror image: chains that no mesh
  // holds yet must not hang on the outline the mirror walks.
  bool after_mirror = false;

 private:
  void push(S3Chain c) {
    if (c.nodes_only && !nodes_) return;
    if (same(c.a, c.b)) return;
    if (!after_mirror) {
      lay_.half.push_back(c);
      return;
    }
    lay_.across.push_back(c);
    // The image runs the other way round about the origin or the fillet centre.
    const bool turning = c.kind == S3Kind::arc_origin || c.kind == S3Kind::fillet;
    S3Chain m = c;
    m.a = {-(turning ? c.b : c.a).x, (turning ? c.b : c.a).y};
    m.b = {-(turning ? c.a : c.b).x, (turning ? c.a : c.b).y};
    m.centre = {-c.centre.x, c.centre.y};
    lay_.across.push_back(m);
  }
  S3Layout& lay_;
  bool nodes_;
};

}  // namespace slot_contour_detail

S3Stop s3_dims(const TplPar& par, int q, int n, float rotor_gap_radius, S3Dims& d) {
  d = S3Dims{};
  d.slot_only = par[0] < 0.0f;
  d.ry = 0.0005f * std::fabs(par[0]);
  d.r = 0.0005f * par[1];
  d.hs = 0.001f * par[2];
  d.h1 = 0.001f * par[3];
  d.h2 = 0.001f * par[4];
  d.b0 = 0.001f * par[5];
  d.r1 = 0.001f * par[6];
  d.r2 = 0.001f * par[7];
  d.b1 = 0.001f * par[8];
  d.b2 = 0.001f * par[9];
  d.k = std::fabs(par[10]);
  d.from_slot = par[10] < 0.0f;
  d.layers = d.from_slot ? 0 : nint(par[11]);
  d.tw = 0.001f * par[12];
  d.top = par[13];
  d.h = 0.001f * std::fabs(par[14]);
  d.band = par[14] >= 0.0f;
  d.face_r = 0.001f * par[15];
  d.w = std::min(0.8f * d.tw, 0.001f * par[16]);
  if (d.w < 0.0f) d.w = 0.0f;
  d.q = q;
  d.n = std::min(n, q);
  if (q < 1) return S3Stop::no_teeth;
  if (d.tw < 0.0f) return S3Stop::negative_tooth;
  d.tau = 2.0f * kPi / static_cast<float>(q);
  d.alpha = d.tau / 2.0f;
  if (d.h == 0.0f && rotor_gap_radius > 0.0f && rotor_gap_radius < d.r) {
    d.h = 0.66f * (d.r - rotor_gap_radius);
  }
  if (d.tw > 0.0f) {
    d.parallel = true;
    d.b1 = d.b2 = 0.0f;
  } else if (d.b1 == 0.0f && d.b2 == 0.0f && d.r1 > 0.0f && d.r2 == 0.0f) {
    d.b2 = 2.0f * d.r1;
  }
  if (d.b1 == 0.0f && d.b2 == 0.0f && d.r1 == 0.0f && d.tw == 0.0f) return S3Stop::silent;
  d.h1 = std::fabs(d.h1);
  if (d.h2 <= 0.0f || d.h1 > d.h2) d.h2 = d.h1 + d.r1;
  if (d.hs <= 0.0f) return S3Stop::no_height;
  if (d.h1 == 0.0f) {
    // A closed slot: the iron bridges the opening.
    d.closed = true;
    d.r1 = 0.0f;
    d.b0 = 0.0f;
    d.h1 = d.h2 = 0.1f * d.hs;
  }
  // The side follows from the two diameters; a negative yoke diameter (slot only) by magnitude.
  d.s = std::fabs(par[0]) > par[1] ? 1.0f : -1.0f;
  // A stator slot deeper than the room between bore and yoke diameter would lay its end and
  // the teeth beyond the stator's outer diameter. (A slot that reaches just to it builds the
  // teeth without a yoke; a rotor's slots may end inside its yoke circle, without a yoke.)
  if (d.stator() && !d.slot_only && d.hs > d.ry - d.r + 1e-7f) return S3Stop::too_deep;
  if (!d.stator() && d.parallel) {
    const float least = d.r * (1.0f - std::cos(kPi / static_cast<float>(q))) + d.r1;
    if (d.h2 < least) {
      d.h2 = least;
      d.h2_raised = true;
    }
  }
  if ((d.stator() && d.r < 1e-6f) || d.n == 0 || q == 1) return S3Stop::silent;
  // The strips of neighbouring teeth leave iron between them on the innermost circle of the
  // iron (the bore of a stator; a rotor's yoke circle, or its slot ends without a yoke): at most
  // four fifths of the pitch there, as of the tooth.
  if (d.w > 0.0f && !d.slot_only) {
    const float inner = d.stator() ? d.r : std::min(d.ry, d.r - d.hs);
    if (d.w > 0.8f * 2.0f * inner * std::sin(d.alpha)) return S3Stop::wide_strip;
  }
  d.top_cut = q > 4 && d.top >= 1.0f;
  return S3Stop::none;
}

std::string s3_too_deep_text(const S3Dims& d) {
  char text[160];
  std::snprintf(text, sizeof text,
                " height slot greater ABS(RA - RI)/2: H (m.slot_height) = %.3f mm, "
                "ABS(DA - DI)/2 = %.3f mm ",
                1000.0 * static_cast<double>(d.hs),
                1000.0 * std::fabs(static_cast<double>(d.ry) - static_cast<double>(d.r)));
  return text;
}

float slot_lining_least(float setting_mm, float& stored_mm) {
  stored_mm = setting_mm;
  float t = setting_mm / 1000.0f;
  if (t <= 0.0f) return 0.0f;
  if (t < 0.0005f) {
    t = 0.0005f;
    stored_mm = 0.5f;
  } else {
    stored_mm = 1000.0f * t;
  }
  return t;
}

float s3_lining(float setting_mm, const S3Dims& d, float& stored_mm) {
  stored_mm = setting_mm;
  if (!d.stator()) return 0.0f;
  float t = slot_lining_least(setting_mm, stored_mm);
  if (t <= 0.0f) return 0.0f;
  if (t < d.hs / 50.0f) t = 0.0f;
  if (d.parallel) {
    if (t < d.tw / 50.0f) t = 0.0f;
    t = std::min(t, d.tw / 5.0f);
  }
  return t;
}

void s3_limit_opening(S3Dims& d) {
  const float sa = std::sin(d.alpha);
  if (d.b0 < 0.0f) {
    d.groove = d.w <= 0.0f && -d.b0 < d.tau * d.r / 1.5f;
    d.b0 = -d.b0;
  }
  const float bmax = d.parallel ? 2.0f * sa * (d.r - d.tw / (2.0f * std::tan(d.alpha)))
                                : (2.0f * d.r1 + d.b1) * d.r / (d.r + d.s * d.h2);
  d.b0 = std::min(d.b0, std::max(bmax, 0.0f));
  const float e_f = 0.02f * d.tau * (d.r + d.s * d.h2);
  if (d.r1 < e_f) {
    if (!d.parallel) d.b1 += 2.0f * d.r1;
    d.r1 = 0.0f;
  }
  d.yoke = d.stator() ? d.ry > d.r + d.hs : d.ry < d.r - d.hs;
  if (!d.yoke) d.ry = d.r + d.s * d.hs;
  if (d.parallel) {
    d.r2 = std::min(d.r2, (d.r + d.s * d.hs - d.tw / (2.0f * sa)) / (d.s + 1.0f / sa));
  } else if (d.stator()) {
    d.r2 = std::min(d.r2, (d.r + d.hs) / (1.0f + 1.0f / sa));
  }
  d.r2 = std::max(d.r2, 0.0f);
}

void s3_node_factors(S3Dims& d, S3Density& dn) {
  if (d.k <= 0.5f) {
    d.k = 0.5f;
    dn.f_a = 0.8122524f;
    dn.f_c = 0.65975392f;
    dn.fine = true;
  } else {
    dn.f_a = std::pow(d.k, 0.3f);
    dn.f_c = std::pow(d.k, 0.6f);
    dn.fine = d.k < 1.0f;
  }
}

S3Density s3_densities(S3Dims& d, float c_step, int lcm, float h_ref, float band_par) {
  S3Density dn;
  s3_node_factors(d, dn);
  dn.c_step = c_step;
  const float cap = 2.0f * kPi / (12.0f * static_cast<float>(std::max(lcm, 1)));
  dn.step = std::min(c_step, cap);
  dn.d_ag = d.r * dn.step;
  dn.m = dn.step > 0.0f ? nint(d.alpha / dn.step) : 0;
  dn.n_ag = dn.step > 0.0f ? nint(static_cast<float>(d.n) * d.tau / dn.step) + 1 : 0;
  dn.d_open = (d.stator() ? 1.9f : 3.0f) * dn.f_a * d.r * dn.step;
  dn.d_slot = (dn.d_ag < 0.6f * d.h ? 8.3f : 5.3f) * dn.f_c * d.r * c_step;
  if (c_step != 0.0f && dn.fine) {
    dn.d_open = h_ref;
    dn.d_slot = 5.3f * d.r * c_step * std::sqrt(d.k);
  }
  dn.hb = band_par < 0.0f ? 1.125f * d.h : d.h;
  if (dn.hb > 1.75f * dn.d_ag && band_par >= 0.0f) dn.hb /= 1.3f;
  return dn;
}

void s3_limit_fillets(S3Dims& d, float d_ag) {
  const float least = d_ag / kPi;
  if (d.parallel) {
    if (d.r2 < least || d.r2 < d.tw / 20.0f) d.r2 = 0.0f;
    if (d.r1 < least || d.r1 < d.tw / 20.0f) d.r1 = 0.0f;
  } else {
    auto limit = [least](float& r, float& b) {
      if (b == 0.0f && r < least) r = 0.0f;
      if (b > 0.0f && r < b / 10.0f) {
        b += 2.0f * r;
        r = 0.0f;
      }
    };
    limit(d.r1, d.b1);
    limit(d.r2, d.b2);
  }
  if (d.h1 >= d.h2 || d.h1 > d.h2 - d.r1) d.h2 = d.h1 + d.r1;
}

namespace slot_contour_detail {

// The fillet centres, the slot end point P21 and the flank points P5, P22, P4, P15.
void fillet_centres(const S3Dims& d, S3Layout& lay, float& b1) {
  auto& p = lay.p;
  const float s = d.s, r = d.r, sa = std::sin(d.alpha), ca = std::cos(d.alpha);
  const float ta = std::tan(d.alpha), cot = ca / sa;
  S3Pt& c1 = lay.c1;
  S3Pt& c2 = lay.c2;
  if (!d.parallel) {
    c1 = {b1 / 2.0f, r + s * d.h2};
  } else {
    const float u = (d.r1 + d.tw / 2.0f) / sa;
    c1.y = r + s * d.h2;
    c1.x = (c1.y - u) * ta;
    if (d.h2 <= (d.h1 + d.r1) * 1.01f) {
      const float q = r + s * d.h1 + s * d.r1;
      const float disc = u * u * ca * ca - (u * u - q * q);
      const float t = -u * ca + std::sqrt(std::max(disc, 0.0f));
      c1 = {sa * t, u + ca * t};
    }
    b1 = 2.0f * c1.x;
  }
  const float end = r + s * d.hs;
  const int shape = d.top <= 0.0f ? 0 : std::min(nint(d.top), 3);
  const float u2 = (d.tw / 2.0f + d.r2) / sa;
  auto parallel_arc_centre = [&] {
    const float a2 = end - s * d.r2;
    const float disc = 4.0f * u2 * u2 * cot * cot - 4.0f * (u2 * u2 - a2 * a2) * (cot * cot + 1.0f);
    const float x =
        disc <= 0.0f ? 0.0f : (std::sqrt(disc) - 2.0f * u2 * cot) / (2.0f * (cot * cot + 1.0f));
    return S3Pt{x, std::sqrt(std::max(a2 * a2 - x * x, 0.0f))};
  };
  auto radial_end = [&] {
    const float rc = radius_of(c2);
    if (rc < 1e-9f) return c2;
    return S3Pt{c2.x + s * d.r2 * c2.x / rc, c2.y + s * d.r2 * c2.y / rc};
  };
  switch (shape) {
    case 0:
      c2 = d.parallel ? parallel_arc_centre()
                      : S3Pt{d.b2 / 2.0f,
                             std::sqrt(std::max(
                                 (end - s * d.r2) * (end - s * d.r2) - d.b2 * d.b2 / 4.0f, 0.0f))};
      p[21] = radial_end();
      break;
    case 1:
      c2 = d.parallel ? parallel_arc_centre() : S3Pt{d.b2 / 2.0f, end - s * d.r2};
      p[21] = radial_end();
      break;
    case 2:
    case 3:
      if (!d.parallel) {
        c2 = {d.b2 / 2.0f, end - s * d.r2 / ca - s * ta * d.b2 / 2.0f};
      } else if (shape == 2) {
        const float ac = end - u2 - s * d.r2 * ca;
        c2 = {sa * ca * ac, s * ca * ca * ac + u2};
      } else {
        const float a3 = end - s * d.r2 - u2;
        c2 = {a3 * ta, std::sqrt(std::max(a3 * a3 - a3 * ta * a3 * ta, 0.0f))};
      }
      p[21] = shape == 2 ? S3Pt{c2.x + s * d.r2 * sa, c2.y + s * d.r2 * ca}
                         : S3Pt{c2.x, c2.y + s * d.r2};
      break;
    default:
      break;
  }
  if (c2.x < 1e-6f) p[21].x = 0.0f;
}

// The tangent point from `from` to the circle (c, r) with the larger x (the first solution
// when its x is positive, else the second); `keep` when there is none.
S3Pt tangent_point(S3Pt from, S3Pt c, float r, S3Pt keep, bool first_if_positive) {
  float ax = 0, ay = 0, bx = 0, by = 0;
  if (circle_tangent_points(from.x, from.y, r, c.x, c.y, ax, ay, bx, by) != 0) return keep;
  if (first_if_positive) return ax > 0.0f ? S3Pt{ax, ay} : S3Pt{bx, by};
  return ax >= bx ? S3Pt{ax, ay} : S3Pt{bx, by};
}

void flank(const S3Dims& d, S3Layout& lay) {
  auto& p = lay.p;
  const float sa = std::sin(d.alpha), ca = std::cos(d.alpha);
  const S3Pt c1 = lay.c1, c2 = lay.c2;
  auto on_tooth = [&](float r) { return S3Pt{r * sa, r * ca}; };
  if (same(c1, c2)) {
    p[5] = p[22] = {c2.x + d.r2, c2.y};
    p[4] = p[15] = on_tooth(radius_of(p[22]));
  } else if (d.parallel) {
    p[5] = {c1.x + d.r1 * ca, c1.y - d.r1 * sa};
    p[22] = {c2.x + d.r2 * ca, c2.y - d.r2 * sa};
    if (angle_from_axis(p[22]) > d.alpha) p[22] = on_tooth(radius_of(p[22]));
    p[4] = {c1.x + (d.tw / 2.0f + d.r1) * ca, c1.y - (d.tw / 2.0f + d.r1) * sa};
    p[15] = on_tooth(radius_of(p[22]));
  } else {
    const float dx = c2.x - c1.x, dy = c2.y - c1.y;
    const float a0 = (std::fabs(dx) < 1e-6f || std::fabs(dy) < 1e-6f) ? 0.0f : std::atan(dx / dy);
    const float l = dist(c1, c2), dr = d.r2 - d.r1;
    const float a1 = (dr < 1e-6f || l < 1e-6f || l <= dr) ? 0.0f : std::asin(dr / l);
    const float a = a0 - a1;
    p[22] = {c2.x + d.r2 * std::cos(a), c2.y - d.r2 * std::sin(a)};
    p[5] = {c1.x + d.r1 * std::cos(a), c1.y - d.r1 * std::sin(a)};
    if (d.r2 > 0.0f) p[22] = tangent_point(p[5], c2, d.r2, p[22], true);
    if (d.r1 > 0.0f) {
      p[5] = tangent_point(p[22], c1, d.r1, p[5], false);
      if (d.r2 > 0.0f) p[22] = tangent_point(p[5], c2, d.r2, p[22], false);
    }
    p[4] = on_tooth(radius_of(p[5]));
    p[15] = on_tooth(radius_of(p[22]));
  }
}

// P6: where the line from P7 touches the upper fillet.
void head_point(const S3Dims& d, S3Layout& lay) {
  auto& p = lay.p;
  const S3Pt c1 = lay.c1, p7 = p[7];
  const float dd = dist(c1, p7);
  if (d.r1 >= dd) {
    p[6] = p7;
  } else {
    const float g = std::sqrt(dd * dd - d.r1 * d.r1);
    const float a6 = std::atan2(c1.y - p7.y, c1.x - p7.x) - d.s * std::atan2(d.r1, g);
    // The tangent point itself, also where the fillet centre lies on the bore side of P7 (a
    // tooth tip as high as the opening): mirrored to the other side, it would turn the slot
    // head back over the flank.
    p[6] = {p7.x + g * std::cos(a6), p7.y + g * std::sin(a6)};
  }
  p[6].x = std::max(p[6].x, p7.x);
  if (d.stator()) p[6].x = std::min(p[6].x, p[5].x);
}

// The tooth-face circle: P2 (and P1, P7, P8) on the circle about C16. False when the circle
// does not apply or does not meet the opening line.
bool face_circle(const S3Dims& d, S3Layout& lay, float b0) {
  const float f = d.face_r, af = std::fabs(f), r = d.r;
  const bool use = d.stator() ? (f > 0.0f || (f < 0.0f && af >= r)) : (f < 0.0f && af <= r);
  if (!use) return false;
  const float sa = std::sin(d.alpha), ca = std::cos(d.alpha);
  const float rc = d.stator() ? r + f : r - af;
  lay.c16 = {rc * sa, rc * ca};
  const float dx = b0 / 2.0f - lay.c16.x;
  const float disc = af * af - dx * dx;
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  // The face side: toward the origin for a stator (away for a negative radius), away for a rotor.
  const bool lower = d.stator() ? f > 0.0f : false;
  float y2 = lower ? lay.c16.y - root : lay.c16.y + root;
  const float y_r = std::sqrt(std::max(r * r - b0 * b0 / 4.0f, 0.0f));
  y2 = d.stator() ? std::max(y2, y_r) : std::min(y2, y_r);
  auto& p = lay.p;
  p[2] = {b0 / 2.0f, y2};
  p[1] = {0.0f, y2};
  p[7] = d.stator() ? S3Pt{p[2].x + d.h1 * sa, p[2].y + d.h1 * ca} : S3Pt{p[2].x, p[2].y - d.h1};
  p[8] = {0.0f, p[7].y};
  return true;
}

// The edge of the tooth-centre strip is the line parallel to the tooth centre line at half the
// strip width toward the slot. Its point at the radius rho (the larger root).
S3Pt strip_edge_at(const S3Dims& d, float rho) {
  const float sa = std::sin(d.alpha), ca = std::cos(d.alpha), h = d.w / 2.0f;
  const float t = std::sqrt(std::max(rho * rho - h * h, 0.0f));
  return {t * sa - h * ca, t * ca + h * sa};
}

// The strip points: the edge on the tooth face (P27 = P29; on the tooth-face circle when there
// is one), at the tooth tip boundary (P50), at the foot of the flank (P51), at the slot end
// (P52) and on the yoke circle (P53, the slot end without a yoke), and the edge point P40
// between P50 and P51.
void strip_points(const S3Dims& d, S3Layout& lay, bool circle) {
  auto& p = lay.p;
  const float sa = std::sin(d.alpha), ca = std::cos(d.alpha), h = d.w / 2.0f;
  p[27] = strip_edge_at(d, radius_of(p[3]));
  if (circle) {
    // The circle's centre lies on the tooth centre line: of the two crossings with the edge,
    // the one next to the bore.
    const float f = std::fabs(d.face_r);
    const float c = d.stator() ? d.r + d.face_r : d.r - f;
    const float root = std::sqrt(std::max(f * f - h * h, 0.0f));
    const float t = std::fabs(c - root - d.r) <= std::fabs(c + root - d.r) ? c - root : c + root;
    p[27] = {t * sa - h * ca, t * ca + h * sa};
  }
  p[28] = p[3];
  p[29] = p[27];
  p[50] = strip_edge_at(d, radius_of(p[4]));
  p[51] = strip_edge_at(d, radius_of(p[15]));
  p[52] = strip_edge_at(d, radius_of(p[19]));
  p[53] = strip_edge_at(d, d.yoke ? d.ry : radius_of(p[19]));
  p[40] = lerp(p[50], p[51], d.stator() ? 0.65f : 0.35f);
}

// The flank division z (P24 = P5 + z (P22 - P5)).
float flank_division(const S3Dims& d, const S3Layout& lay, float d_open) {
  const auto& p = lay.p;
  const float x5 = p[5].x, x22 = p[22].x;
  if (d.layers != 2 && d.layers != 3) return 0.5f;
  const float rms = std::sqrt((x5 * x5 + x22 * x22) / 2.0f);
  if (!(rms > 3.0f * d_open) || std::fabs(x22 - x5) < 1e-9f) return 0.5f;
  float z = (rms - x5) / (x22 - x5);
  auto balance = [&](float zz) {
    const S3Pt q = lerp(p[5], p[22], zz);
    const float a1 = (x5 + q.x) / 2.0f * (q.y - p[5].y) * d.s;
    const float a2 = (q.x + x22) / 2.0f * (p[22].y - q.y) * d.s;
    return a1 - a2;
  };
  for (int i = 0; i < 2000 && z < 0.6f && balance(z) < 0.0f; ++i) z *= 1.001f;
  for (int i = 0; i < 2000 && z > 0.4f && balance(z) > 0.0f; ++i) z *= 0.999f;
  return z;
}

}  // namespace slot_contour_detail

namespace slot_contour_detail {

constexpr int kIronType = 15;

// The count a straight chain gets from a node distance: NINT(l / d) + 1 when 1.3 l > d, else 2.
int count_at(float len, float d) { return d > 0.0f && 1.3f * len > d ? nint(len / d) + 1 : 2; }

// Counts N1..N31 by length, then the rules of the slot contour.
void node_counts(const S3Dims& d, const S3Density& dn, S3Layout& lay) {
  auto& p = lay.p;
  auto& n = lay.nc;
  auto& l = lay.len;
  for (int k = 1; k <= 33; ++k) l[k] = dist(p[k], p[k + 1]);
  l[1] = angle_from_axis(p[2]);
  l[2] = d.alpha - l[1];
  l[18] = dist(p[22], p[18]);
  for (int k = 1; k <= 31; ++k) n[k] = l[k] > 1e-6f ? nint(l[k] / dn.d_ag) + 1 : 0;
  if (!d.groove) n[27] = 0;
  const float step = dn.step;
  n[1] = nint(l[1] / step) + 1;
  n[2] = (dn.m + 1) - n[1] + 1;
  n[3] = std::max(
      4, d.h2 > 0.0f ? nint(0.8f * l[3] / dn.d_open) + 1 : nint(2.5f * l[3] / dn.d_open) + 1);
  n[5] = std::max(4, nint(l[5] / dn.d_open) + 1);
  if (l[5] < dn.d_ag / 2.0f) {
    p[6] = p[5];
    l[5] = 0.0f;
    l[6] = dist(p[6], p[7]);
    if (l[6] < 1e-6f) p[7] = p[5];
  }
  n[6] = nint(l[6] / dn.d_open) + 1;
  if (n[6] == 2 && l[6] > d.h1 / 2.0f) n[6] = 3;
  if (l[6] < 0.3f * d.h1) p[6] = p[7];
  n[7] = n[1];
  n[10] = nint(2.5f * l[10] / dn.d_slot) + 1;
  n[18] = d.stator() ? n[10] : nint(1.6f * l[18] / dn.d_slot) + 1;
  n[20] = nint(2.2f * l[20] / dn.d_slot) + 1;
  if (d.stator() && d.r2 == 0.0f && n[20] < n[6] - 3) n[20] = n[6] - 2;
  n[21] = d.r2 > 0.0005f ? std::max(4, nint(kPi * d.r2 / dn.d_slot) + 1)
                         : nint(1.6f * l[21] / dn.d_slot) + 1;
  n[23] = nint(1.2f * l[23] / dn.d_slot) + 1;
  for (int k = 1; k <= 21; ++k) n[k] = n[k] <= 2 ? 3 : n[k];
  if (n[3] <= 3) n[3] = 4;
  // The tooth face takes what the opening arc leaves of the M + 1 air-gap nodes of the half
  // pitch, also after the opening arc was raised to its least count: the copies and the
  // air-gap band then meet node for node.
  n[2] = std::max(3, (dn.m + 1) - n[1] + 1);
  if (same(p[1], p[2])) n[2] = dn.m + 1;  // no opening: the tooth face takes all of them
}

// A point inside the lining piece of the slot head: the wall from the opening top (P7, over
// P6) to the head end (P5) and the lining's corners P32 and P33 beside it. The centre of P32,
// P5 and P7 when it lies in the piece; a head lower than the lining puts P33 below P32, and the
// piece then bends round P33, which leaves that centre outside it: the centre of P7, P33 and
// P5, the part of the piece along the wall.
S3Pt head_lining_seed(S3Pt p5, S3Pt p6, S3Pt p7, S3Pt p32, S3Pt p33) {
  const S3Pt seed = centroid(p32, p5, p7);
  std::vector<float> xs{p7.x, p32.x, p33.x, p5.x}, ys{p7.y, p32.y, p33.y, p5.y};
  if (!same(p6, p5) && !same(p6, p7)) {
    xs.push_back(p6.x);
    ys.push_back(p6.y);
  }
  if (pnt_in_poly(xs, ys, seed.x, seed.y) == 0) return seed;
  return centroid(p7, p33, p5);
}

// The nodes of each half of the slot flank (P5 to P24, P22 to P24), and of the lining's inner
// edge beside it.
int flank_nodes(const std::array<int, 34>& n) { return std::max(n[23], 4) + 1; }

// The slot lining along the wall (stator, nodes built): sets P31..P38 and builds its pieces.
void lining(const S3Dims& d, const S3Density& dn, S3Layout& lay, Builder& b) {
  auto& p = lay.p;
  const float t = d.t_ins, d_ag = dn.d_ag, d_open = dn.d_open;
  const auto& n = lay.nc;
  const S3Pt c1 = lay.c1, c2 = lay.c2;
  auto insu = [&](S3Pt at) { b.region(at, S3Role::lining, "insu", 1, false, 1); };
  // Opening top.
  p[31] = {0.0f, p[8].y + d.s * t};
  S3Pt before = same(p[6], p[7]) ? (same(p[5], p[7]) ? p[22] : p[5]) : p[6];
  p[32] = inner_corner(p[8], p[7], before, t);
  p[32].x = std::clamp(p[32].x, 0.0f, std::max(p[5].x - t, 0.0f));
  const int n_top = count_at(dist(p[31], p[8]), 1.5f * d_ag);
  b.line_dist(p[31], p[32], 2.2f * d_ag);
  b.line(p[31], p[8], n_top);
  b.line(p[32], p[7], n_top);
  if (d.b0 > 0.0f) insu(centroid(p[8], p[31], p[7]));
  // Head and upper fillet.
  if (d.r1 < 1e-6f || d.r1 < t) {
    S3Pt after = same(p[6], p[7]) ? p[7] : p[6];
    p[33] = same(p[5], p[7]) ? p[32] : inner_corner(after, p[5], p[22], t);
    p[34] = p[33];
    if (p[33].x < p[32].x) p[33] = p[34] = p[32];
    if (dist(p[32], p[33]) > 0.45f * t) {
      b.line_dist(p[32], p[33], 0.7f * d_open);
    } else {
      p[33] = p[34] = p[32];
    }
    if (!same(p[34], p[32])) {
      b.line(p[34], p[5], 2);
      insu(head_lining_seed(p[5], p[6], p[7], p[32], p[33]));
    }
  } else {
    p[33] = lerp(p[6], c1, t / d.r1);
    p[34] = lerp(p[5], c1, t / d.r1);
    if (dist(p[33], p[32]) > 0.45f * t) {
      b.line(p[33], p[32], n[6]);
      b.line(p[33], p[6], 2);
      insu(centroid(p[33], p[6], p[32]));
    } else {
      p[33] = p[32];
    }
    if (dist(p[34], p[33]) < 0.2f * t) {
      p[34] = p[33];
      b.line(p[34], p[5], 2);
      b.line(p[33], p[6], 2);
      if (!same(p[5], p[6])) insu(centroid(p[5], p[33], p[6]));
    } else {
      b.line(p[34], p[5], 2);
      b.fillet(p[33], p[34], c1, d.r1 - t, n[5]);
      // A point inside the piece: halfway through the lining, midway along the fillet.
      const float a = std::atan2(p[33].y - c1.y, p[33].x - c1.x);
      const float e = std::atan2(p[34].y - c1.y, p[34].x - c1.x);
      const float rr = d.r1 - t / 2.0f;
      const float am = (a + e) / 2.0f;
      insu({c1.x + rr * std::cos(am), c1.y + rr * std::sin(am)});
    }
  }
  // Flank and the corner at the slot end.
  if (d.r2 < 1e-6f || d.r2 < t) {
    const S3Pt next =
        same(p[22], p[20]) ? S3Pt{-p[5].x, p[5].y} : (same(p[21], p[22]) ? p[20] : p[21]);
    p[36] = inner_corner(p[5], p[22], next, t);
    if (d.top <= 0.0f && !d.top_cut) {
      const float phi36 = std::atan2(p[36].y, p[36].x);
      const float phif = std::atan2(p[22].y - p[5].y, p[22].x - p[5].x);
      const float shift = (d.r + d.s * d.hs - t - radius_of(p[36])) / std::cos(phi36 - phif);
      if (std::isfinite(shift)) {
        p[36].x += shift * std::cos(phif);
        p[36].y += shift * std::sin(phif);
      }
    }
    b.line_dist(p[36], p[22], 2.8f * d_ag);
    p[35] = mid(p[34], p[36]);
    // The inner edge of the lining takes the nodes of the flank beside it: a lining thinner
    // than its pieces are long would be meshed as a fan of needles.
    b.polar(p[34], p[35], flank_nodes(n));
    b.polar(p[36], p[35], flank_nodes(n));
    insu({(p[36].x + p[33].x + p[5].x + p[22].x) / 4.0f,
          (p[36].y + p[33].y + p[5].y + p[22].y) / 4.0f});
    p[37] = p[36];
    p[24] = p[35];
  } else {
    p[36] = lerp(p[22], c2, t / d.r2);
    p[35] = lerp(p[34], p[36], lay.z);
    b.polar(p[34], p[35], flank_nodes(n));
    p[37] = lerp(p[21], c2, t / d.r2);
    if (p[37].x < t / 2.0f) p[37].x = p[21].x = 0.0f;
    const float gap = dist(p[36], p[37]);
    if (gap > 2.0f * t) {
      b.fillet(p[36], p[37], c2, d.r2 - t, n[21]);
    } else if (gap > t / 2.0f) {
      b.line(p[36], p[37], 2);
    } else {
      p[36] = p[37] = mid(p[36], p[37]);
    }
    b.polar(p[36], p[35], flank_nodes(n));
    b.line(p[36], p[22], 2);
    b.line(p[37], p[21], 2);
    const float a = std::atan2(p[22].y - c2.y, p[22].x - c2.x);
    const float e = std::atan2(p[21].y - c2.y, p[21].x - c2.x);
    const float rr = d.r2 - t / 2.0f, am = (a + e) / 2.0f;
    insu(n[21] <= 2 ? S3Pt{(p[21].x + p[22].x + p[36].x + p[37].x) / 4.0f,
                           (p[21].y + p[22].y + p[36].y + p[37].y) / 4.0f}
                    : S3Pt{c2.x + rr * std::cos(am), c2.y + rr * std::sin(am)});
    insu(centroid(p[36], p[34], p[5]));
  }
  // Slot end.
  p[38] = {0.0f, p[20].y - d.s * t};
  if (p[37].x > 0.3f * t) {
    const int n_end = std::max(n[20], 2);
    if (d.top >= 2.0f || d.top_cut) {
      b.line(p[37], p[38], n_end);
      b.line(p[38], p[20], 2);
      insu(centroid(p[38], p[20], p[37]));
    } else {
      b.arc0(p[37], p[38], n_end);
      b.line(p[38], p[20], 2);
      const float rr = (radius_of(p[20]) + radius_of(p[38])) / 2.0f;
      const float am = angle_from_axis(p[37]) / 2.0f;
      insu({rr * std::sin(am), rr * std::cos(am)});
    }
  } else {
    p[38] = p[20];
  }
}

}  // namespace slot_contour_detail

S3Layout s3_layout(const S3Dims& d, const S3Density& dn, bool nodes, bool nonlin) {
  using namespace slot_contour_detail;
  S3Layout lay;
  Builder b(lay, nodes);
  auto& p = lay.p;
  auto& n = lay.nc;
  const float s = d.s, r = d.r, sa = std::sin(d.alpha), ca = std::cos(d.alpha);
  const float b0 = d.b0;
  auto on_tooth = [&](float rad) { return S3Pt{rad * sa, rad * ca}; };
  float b1 = d.b1;

  // Opening points and the fillets.
  p[1] = {0.0f, r};
  p[2] = {b0 / 2.0f, std::sqrt(std::max(r * r - b0 * b0 / 4.0f, 0.0f))};
  p[3] = on_tooth(r);
  p[7] = {b0 / 2.0f, p[2].y + s * d.h1};
  p[8] = {0.0f, r + s * d.h1};
  const bool circle = face_circle(d, lay, b0);
  fillet_centres(d, lay, b1);
  flank(d, lay);
  head_point(d, lay);
  if (dist(p[22], p[5]) < 0.1f * d.r2) {
    p[5] = p[22];
    p[4] = p[15];
  }
  p[20] = {0.0f, r + s * d.hs};
  if (d.r2 == 0.0f && d.b2 == 0.0f && !d.parallel) p[21] = p[22] = p[20];
  if (b0 > 0.0f && p[21].x < 0.25f * b0) p[21] = p[20];
  if (p[21].x < d.t_ins / 2.0f) p[21].x = 0.0f;
  lay.z = flank_division(d, lay, dn.d_open);
  p[24] = lerp(p[5], p[22], lay.z);
  p[25] = on_tooth(radius_of(p[24]));
  p[16] = on_tooth(d.ry);
  p[17] = {0.0f, d.ry};
  p[19] = on_tooth(radius_of(p[21]));
  p[9] = p[1];
  p[10] = p[14] = p[4];
  p[11] = p[12] = p[23] = p[5];
  p[13] = {};
  p[18] = p[15];
  // Without a variant the groove and strip points stand for these.
  p[26] = p[2];
  p[27] = p[3];
  p[28] = p[3];
  p[50] = p[4];
  p[51] = p[15];
  p[52] = p[19];
  p[53] = p[16];
  // The tooth-centre strip: a slit of air along the tooth centre line from the tooth face to the
  // yoke circle, with a band of air of the head height behind the yoke.
  const bool strip = d.w > 0.0f && !d.slot_only;
  const bool strip_band = strip && d.yoke;
  if (strip) strip_points(d, lay, circle);
  if (d.groove) {
    const float a27 = d.alpha - std::asin(std::min(b0 / (2.0f * r), 1.0f));
    p[27] = {r * std::sin(a27), r * std::cos(a27)};
    p[29] = on_tooth(r + s * b0 / 2.0f);
    p[30] = p[4];
  }

  // Window: the key points the drawing frames.
  const int last = d.layers == 2 ? 22 : 23;
  for (int k = 1; k <= last; ++k) lay.window.push_back(p[k]);

  node_counts(d, dn, lay);
  // Without a lining the inner contour is the wall: P31..P35 stand for P8, P7, P6, P5, P24.
  for (int k = 31; k <= 35; ++k) p[k] = p[k == 35 ? 24 : 39 - k];
  p[38] = p[20];
  if (d.groove) {
    n[26] = nint((angle_from_axis(p[27]) - angle_from_axis(p[2])) / dn.step) + 1;
    n[27] = std::max(2, (dn.m + 1) - n[1] + 1 - n[26] + 1);
    n[28] = std::max(2, nint(dist(p[28], p[29]) / dn.d_ag) + 1);
    n[29] = std::max(3, nint(dist(p[29], p[4]) / dn.d_open) + 1);
  }
  if (strip) {
    // Across the strip by the angular step on the tooth face, and the tooth face keeps the rest
    // of the M + 1 bore nodes of the half pitch.
    n[27] = std::max(2, nint((angle_from_axis(p[3]) - angle_from_axis(p[27])) / dn.step) + 1);
    n[2] = same(p[1], p[2]) ? dn.m + 2 - n[27] : (dn.m + 1) - n[1] + 1 - n[27] + 1;
    n[2] = std::max(3, n[2]);
  }

  // Without the bore, the slot top (opening top, head and upper fillet) hangs on the tooth until
  // the winding region is meshed; when that comes after the mirror, so does the slot top.
  const bool axis_meshed = d.from_slot || d.layers == 1 || d.layers == 3;
  const bool top_after = d.slot_only && nodes && !axis_meshed && d.t_ins <= 0.0f;
  b.after_mirror = top_after;
  // Opening.
  if (b0 > 0.0f) {
    const float d1 = 1.8f * r * lay.len[1] / static_cast<float>(n[1] - 1);
    const int n_axis = std::max(3, nint(d.h1 / d1) + 1);
    if (!d.slot_only) b.line(p[1], p[8], n_axis, true);
    b.line(p[7], p[8], n[7]);
    // A slot-only mesh ends at the opening top: the flank would hang loose toward the bore.
    if (!(d.slot_only && nodes)) b.line(p[2], p[7], n_axis);
    if (d.h2 <= 1.2f * d.h1) n[3] = n_axis;
  }
  // Slot head and upper fillet.
  if (d.h2 <= (d.h1 + d.r1) * 1.01f) {
    b.arc0(p[6], p[7], n[6]);
  } else {
    b.line(p[6], p[7], n[6]);
  }
  if (d.r1 > 0.0f) {
    b.fillet(p[6], p[5], lay.c1, d.r1, std::max(n[5], 4));
  } else {
    b.line(p[5], p[6], std::max(n[5], 4));
  }
  b.after_mirror = false;
  // Air gap, tooth face and tooth centre line.
  if (!d.slot_only) {
    b.arc0(p[2], p[1], n[1], true);
    if (circle) {
      b.fillet(strip ? p[27] : p[3], p[2], lay.c16, std::fabs(d.face_r), n[2]);
      if (strip) b.fillet(p[3], p[27], lay.c16, std::fabs(d.face_r), n[27]);
    } else if (strip) {
      b.arc0(p[27], p[2], n[2]);
      b.arc0(p[3], p[27], n[27]);
    } else if (d.groove) {
      b.arc0(p[2], p[27], n[26]);
      b.fillet(p[29], p[27], p[3], b0 / 2.0f, n[27] + 1);
      b.arc0(p[27], p[28], n[27]);
    } else {
      b.arc0(p[3], p[2], n[2]);
    }
    if (d.groove) {
      b.line(p[28], p[29], n[28], true);
      b.line(p[29], p[4], n[29], true);
    } else {
      b.line(p[3], p[4], n[3], true);
    }
    if (strip) {
      b.line(p[27], p[50], n[3]);
      b.line(p[4], p[50], n[27], true);
    }
  }
  // Slot flank, tooth centre line beside it and the tooth boundaries.
  const int n_flank = flank_nodes(n);
  b.polar(p[23], p[24], n_flank);
  b.polar(p[22], p[24], n_flank);
  b.polar(p[14], p[25], n_flank, true);
  b.polar(p[15], p[25], n_flank, true);
  if (strip) {
    // The strip edge beside the flank, over P40, with as many nodes as the tooth centre line.
    const float share = d.stator() ? 0.65f : 0.35f;
    const int n_40 = std::max(2, nint(share * static_cast<float>(2 * (n_flank - 1))) + 1);
    b.line(p[50], p[40], n_40);
    b.line(p[40], p[51], std::max(2, 2 * n_flank - n_40));
    b.line(p[50], p[5], n[10], true);
    b.line(p[51], p[22], n[10], true);
    b.line(p[51], p[18], n[27], true);
  } else {
    b.line(p[10], p[5], n[10], true);
    b.line(p[18], p[22], n[10], true);
  }
  // Closed slot: the bridge over the opening.
  // Without the bore only the arc that closes the slot is laid.
  if (d.closed && nodes) {
    if (!d.slot_only) {
      b.line(p[2], p[5], n[3]);
      b.line(p[1], p[8], n[3]);
    }
    // The slot head already runs from P5 to P8 when the fillet and the opening have vanished.
    b.after_mirror = top_after;
    if (!(same(p[6], p[5]) && same(p[7], p[8]))) b.arc0(p[5], p[8], n[1]);
    b.after_mirror = false;
    if (!d.slot_only) b.region(centroid(p[1], p[5], p[8]), S3Role::air);
  }
  // Lower fillet.
  const bool lower = d.r2 > 0.0f && !same(p[22], p[21]);
  if (lower) {
    b.fillet(p[22], p[21], lay.c2, d.r2, n[21]);
    p[19] = on_tooth(radius_of(p[21]));
    const int n_line = n[21] >= 7 ? n[21] - 2 : std::max(2, n[21] - 1);
    b.line(p[15], p[19], n_line);
    if (strip) b.line(p[51], p[52], n_line);
    const S3Pt foot = strip ? p[52] : p[19];
    if (d.stator()) {
      b.arc0(foot, p[21], n[10]);
    } else {
      b.line(foot, p[21], n[10]);
    }
    // Without a yoke this is the outer end of the tooth, across the strip too.
    if (strip && !d.yoke) {
      if (d.stator()) {
        b.arc0(p[19], p[52], n[27]);
      } else {
        b.line(p[19], p[52], n[27]);
      }
    }
  }
  // Slot end. Without a yoke it is the outer boundary of the slot: when nothing divides the
  // slot along its axis before the mirror, the end is laid across the whole slot after the
  // mirror, so that the half pitch has no open chain hanging at the axis.
  const bool straight_end = d.top >= 2.0f || d.top_cut;
  const bool axis_divided = d.from_slot || d.layers == 1 || d.layers == 3;
  const bool end_across = !d.yoke && !axis_divided && !same(p[21], p[20]) && d.t_ins <= 0.0f;
  if (end_across) {
    S3Chain c;
    c.kind = straight_end ? S3Kind::line : S3Kind::arc_origin;
    c.a = p[21];
    c.b = {-p[21].x, p[21].y};
    c.nodes = 2 * n[20] - 1;
    lay.across.push_back(c);
  } else if (straight_end) {
    b.line(p[21], p[20], n[20]);
  } else {
    b.arc0(p[21], p[20], n[20]);
  }
  // Yoke.
  lay.q21 = {d.ry * std::sin(angle_from_axis(p[21])), d.ry * std::cos(angle_from_axis(p[21]))};
  const S3Pt q21 = lay.q21;
  if (!d.yoke) p[16] = p[19];
  if (d.stator()) {
    lay.n_y = std::max(3, lower ? n[10] : n[18]);
  } else {
    lay.n_y = std::max(3, nint(dist(p[16], q21) / dn.d_slot) + 1);
  }
  // One arc on the yoke circle beside the tooth: across the strip, then on to the slot side.
  auto yoke_arc = [&](S3Pt to) {
    if (strip) {
      b.arc0(p[16], p[53], n[27]);
      b.arc0(p[53], to, lay.n_y);
    } else {
      b.arc0(p[16], to, lay.n_y);
    }
  };
  if (d.yoke) {
    if (d.stator()) {
      yoke_arc(q21);
      b.arc0(q21, p[17], n[20]);
      const float d_y = 1.3f * dist(p[16], q21) / static_cast<float>(lay.n_y - 1);
      const int n_rad = nint(dist(p[17], p[20]) / d_y) + 3;
      b.polar(q21, p[21], n_rad, true);
      b.polar(p[16], p[19], n_rad, true);
      b.polar(p[17], p[20], n_rad, true);
      if (strip) b.polar(p[53], p[52], n_rad);
      // With the strip the band behind the yoke is the outermost layer.
      if (nodes && !strip_band) {
        lay.e = lay.len[15] / (2.0f * static_cast<float>(lay.n_y));
        const float ro = d.ry + lay.e, k = ro / d.ry;
        const S3Pt o16{p[16].x * k, p[16].y * k}, o21{q21.x * k, q21.y * k}, o17{0.0f, ro};
        b.arc0(o16, o21, lay.n_y);
        b.arc0(o21, o17, n[20]);
        // One layer over the half pitch, closed by the short radial chains at the tooth centre
        // line and at the slot axis.
        b.line(p[16], o16, 2);
        b.line(p[17], o17, 2);
      }
    } else {
      yoke_arc(p[17]);
      const float dd = 0.2f * dn.d_slot;
      const int n_rad = std::max(2, nint(dist(p[19], p[16]) / dd) + 1);
      b.line(p[19], p[16], n_rad);
      b.line(p[20], p[17], n_rad);
      if (strip) b.line(p[52], p[53], n_rad);
    }
  }
  lay.yoke_arc_nodes = lay.n_y + n[20] - 1 + (strip ? n[27] - 1 : 0);
  // The band behind the yoke: the head height deep (to the origin at most), across the half
  // pitch, with the nodes of the yoke circle on its outer arc.
  if (strip_band) {
    const float y54 = std::max(0.0f, d.ry + s * d.h2);
    p[54] = {0.0f, y54};
    p[55] = on_tooth(y54);
    const int n_band = std::max(2, count_at(std::fabs(y54 - d.ry), dn.d_slot));
    b.line(p[17], p[54], n_band, true);
    b.line(p[55], p[16], n_band, true);
    const int n_yoke = d.stator() ? n[27] + lay.n_y + n[20] - 2 : n[27] + lay.n_y - 1;
    if (y54 > 0.0f) b.arc0(p[55], p[54], n_yoke);
  }

  // The iron, the opening and the outer layer.
  const char* zahn = d.stator() ? "StZa" : "RoZa";
  const char* joch = d.stator() ? "StJo" : "RoJo";
  const int yoke_code = nonlin ? 4 : 6;
  const S3Pt face = d.groove || strip ? p[27] : p[3];
  // The tooth lies beside the strip: its seeds take the strip edge for the tooth centre line.
  const S3Pt tip_foot = strip ? p[50] : p[4], flank_foot = strip ? p[51] : p[15];
  const S3Pt end_foot = strip ? p[52] : p[19], yoke_foot = strip ? p[53] : p[16];
  const bool face_built = !d.slot_only;
  if (face_built && d.closed) {
    lay.tooth_seed = centroid(face, p[2], tip_foot);
    b.region(lay.tooth_seed, S3Role::tooth, zahn, kIronType, true, 4);
  } else if (face_built && d.h1 > 0.0f && d.h2 > 0.0f) {
    lay.tooth_seed = centroid(tip_foot, p[5], face);
    b.region(lay.tooth_seed, S3Role::tooth, zahn, kIronType, true, 4);
  }
  if (!same(p[14], p[15])) {
    const S3Pt at = centroid(p[5], flank_foot, p[22]);
    if (lay.tooth_seed.x == 0.0f && lay.tooth_seed.y == 0.0f) lay.tooth_seed = at;
    b.region(at, S3Role::tooth, zahn, kIronType, true, 4);
  }
  if (lower) {
    b.region(centroid(p[22], flank_foot, end_foot), S3Role::tooth, zahn, kIronType, true, 4);
  }
  if (d.yoke) {
    lay.yoke_seed = centroid(yoke_foot, p[21], end_foot);
    lay.has_yoke_seed = true;
    b.region(lay.yoke_seed, S3Role::yoke, joch, kIronType, true, yoke_code);
    if (d.stator() && dist(p[21], p[20]) > 1e-6f) {
      b.region(centroid(p[21], p[17], p[20]), S3Role::yoke, joch, kIronType, true, yoke_code);
    }
    if (d.stator() && nodes && !strip_band) {
      const float rm = d.ry + lay.e / 2.0f;
      const float a22 = angle_from_axis(p[22]);
      b.region({rm * std::sin(a22), rm * std::cos(a22)}, S3Role::outside, "outside", 7);
    }
  }
  if (face_built && d.h1 > 0.0f && d.h2 > 0.0f && b0 != 0.0f && !d.closed) {
    b.region(centroid(p[2], p[7], p[8]), S3Role::slot, "Slot", 6);
  }
  if (face_built && d.groove) b.region(centroid(p[27], p[28], p[29]), S3Role::groove, "Grov", 1);
  if (strip) {
    b.region(centroid(p[4], p[50], p[27]), S3Role::strip);
    if (!same(p[14], p[15])) b.region(centroid(p[4], p[51], p[18]), S3Role::strip);
    if (!same(p[51], p[53])) {
      b.region({(p[15].x + p[16].x + p[51].x + p[53].x) / 4.0f,
                (p[15].y + p[16].y + p[51].y + p[53].y) / 4.0f},
               S3Role::strip);
    }
    if (strip_band) {
      const float rm = (d.ry + p[54].y) / 2.0f, am = d.alpha / 2.0f;
      b.region({rm * std::sin(am), rm * std::cos(am)}, S3Role::strip);
    }
  }

  // Lining.
  lay.lining = d.t_ins > 0.0f && nodes;
  if (lay.lining) lining(d, dn, lay, b);

  // Layer lines and winding regions.
  const S3Pt top = p[31], bottom = p[38];
  const float l_axis = dist(top, bottom);
  const bool vertical = d.layers == 1 || d.from_slot;
  if (vertical) {
    b.polar(top, bottom, nint(3.5f * l_axis / dn.d_slot) + 1);
    const S3Pt at = centroid(bottom, top, p[34]);
    b.region(at, S3Role::winding);
    lay.coil_refs = {at, {-at.x, at.y}};
  } else if (d.layers == 2) {
    const S3Pt a = p[35], m{-a.x, a.y};
    const float l = dist(a, m);
    const int cnt = std::max(4, nint(1.5f * l / dn.d_slot) + 1);
    S3Chain c;
    c.nodes = cnt;
    if (d.q > 12) {
      c.kind = S3Kind::line;
      c.a = a;
      c.b = m;
    } else {
      c.kind = S3Kind::arc_origin;
      c.a = a;
      c.b = m;  // counter-clockwise from the right half to its mirror image
    }
    lay.across.push_back(c);
    const float yd = d.q > 12 ? a.y : radius_of(a);
    const S3Pt lo{0.0f, (yd + bottom.y) / 2.0f}, hi{0.0f, (top.y + yd) / 2.0f};
    lay.after.push_back(S3Region{lo, S3Role::winding, {}, 0, false, 0});
    lay.after.push_back(S3Region{hi, S3Role::winding, {}, 0, false, 0});
    lay.coil_refs = {lo, hi};
  } else if (d.layers == 3) {
    const S3Pt a = p[35];
    p[40] = d.q > 12 ? S3Pt{0.0f, a.y} : S3Pt{0.0f, radius_of(a)};
    int cnt = nint(1.5f * a.x / dn.d_slot) + 1;
    if (cnt < 3) cnt = 4;
    if (d.q > 12) {
      b.line(a, p[40], cnt);
    } else {
      b.arc0(a, p[40], cnt);
    }
    auto axis_count = [&](S3Pt u, S3Pt v) {
      int c = nint(1.5f * dist(u, v) / dn.d_slot) + 1;
      if (c <= 2) c = 4;
      return std::max(c, n[23]);
    };
    b.arc0(p[40], bottom, axis_count(p[40], bottom));
    b.arc0(p[40], top, axis_count(p[40], top));
    const S3Pt w1 = centroid(a, bottom, p[40]), w2 = centroid(a, top, p[40]);
    b.region(w1, S3Role::winding);
    b.region(w2, S3Role::winding);
    lay.coil_refs = {w1, w2, {-w1.x, w1.y}, {-w2.x, w2.y}};
  } else {
    const S3Pt at{0.0f, (p[8].y + p[20].y) / 2.0f};
    lay.after.push_back(S3Region{at, S3Role::winding, {}, 0, false, 0});
    lay.coil_refs = {at};
  }

  // Mirror axis and pitch corners.
  const float e = lay.e;
  // The outermost radius of the built part: the outer layer, or the band behind the yoke.
  const float outer = strip_band ? p[54].y : d.ry + s * e;
  // Without the bore the mesh reaches the axis it is mirrored at only from the yoke side: the
  // slot end (or the slot top when the slot half is meshed before the mirror) on the slot axis,
  // the tooth body on the tooth centre line.
  const bool bare = d.slot_only && nodes;
  if (!d.from_slot) {
    const S3Pt inner = !bare ? p[1] : d.yoke ? p[20] : p[8];
    lay.mirror_axis = {d.yoke ? S3Pt{0.0f, outer} : bare ? p[20] : p[8], inner};
  } else {
    const S3Pt a = d.yoke ? on_tooth(outer) : p[15];
    lay.mirror_axis = {a, bare ? p[4] : p[3]};
  }
  const float delta = d.from_slot ? d.alpha : 0.0f;
  const float a1 = kPi / 2.0f - d.alpha - delta, a2 = kPi / 2.0f + d.alpha - delta;
  // Without a yoke the pitch ends on the slot end: at the tooth centre lines (P16) when the
  // sector begins at a tooth centre, on the slot axes (P20) when it begins at a slot centre.
  const float ro = d.yoke ? outer : radius_of(d.from_slot ? p[20] : p[16]);
  auto at = [](float rad, float ang) { return S3Pt{rad * std::cos(ang), rad * std::sin(ang)}; };
  // Without the bore the pitch begins where its mesh does: at the tooth body on the tooth
  // centre lines, at the slot top on the slot axes.
  const float ri = !bare ? r : d.from_slot ? p[8].y : radius_of(p[4]);
  if (d.stator()) {
    lay.corners = {at(ri, a1), at(ro, a1), at(ro, a2), at(ri, a2)};
  } else {
    lay.corners = {at(ro, a1), at(ri, a1), at(ri, a2), at(ro, a2)};
  }
  return lay;
}

}  // namespace quelm::model
