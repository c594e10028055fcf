#include "model/templates/slot_contour_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
  if (d.b1 == 0.0f && d.b2 == 0.0f && d.r1 == 0.0f && d.tw == 0.0f) return S3Stop::no_width;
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
  if (d.stator() && d.r < 1e-6f) return S3Stop::no_bore;
  if (d.n == 0) return S3Stop::none_generated;
  if (q == 1) return S3Stop::one_slot;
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

std::string s3_lining_refusal(const S3Dims& d, const S3Layout& lay) {
  using slot_contour_detail::same;
  if (!lay.lining) return {};
  const auto& p = lay.p;
  // The widest of the flank's ends: a head narrower than the lining is lined across (the
  // lining's corner there goes onto the axis); a flank no wider than it at either end is not.
  float half = p[5].x;
  if (!same(p[22], p[20])) half = std::max(half, p[22].x);
  // (A slot of no width at all, a tooth wider than the pitch, is another bound's.)
  if (d.parallel || half <= 0.0f || half > d.t_ins * (1.0f + 1e-4f)) return {};
  char text[160];
  std::snprintf(text, sizeof text,
                " m.slot_indul = %.3f mm, below %.3f mm: the slot lining within half the slot "
                "width ",
                1000.0 * static_cast<double>(d.t_ins), 1000.0 * static_cast<double>(half));
  return text;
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
    // The opening of a fine mesh is laid at the band height registered for the model; a part
    // given no air gap has none registered and keeps the distance of its air-gap step.
    if (h_ref > 0.0f) dn.d_open = h_ref;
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
        // On the line of the fillet centres, y = x cot alpha + u2, for a rotor as for a stator.
        const float ac = end - u2 - s * d.r2 * ca;
        c2 = {sa * ca * ac, ca * ca * ac + u2};
      } else {
        // On the line of the fillet centres, at the height that puts the fillet's end P21 on
        // the flat slot end (y = R + s HS).
        const float a3 = end - s * d.r2 - u2;
        c2 = {a3 * ta, a3 + u2};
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
  const bool pointed = same(p[22], p[20]);
  if (d.r2 < 1e-6f || d.r2 < t) {
    // The corner of the flank and the fillet's chord P22-P21 (the slot end itself when there
    // is no fillet): a fillet smaller than the lining then leaves the lining under the slot
    // end nearest its thickness. The line from P22 to the slot end's middle would lie well
    // inside the wall (a 1.2 mm lining beside a 0.9 mm fillet: 1.38 mm under a flat slot end
    // by the chord, 1.93 mm by that line).
    const S3Pt next =
        same(p[22], p[20]) ? S3Pt{-p[5].x, p[5].y} : (same(p[21], p[22]) ? p[20] : p[21]);
    p[36] = inner_corner(p[5], p[22], next, t);
    // A slot that ends in a point on its axis has the lining's corner on the axis, where the
    // flank's lining meets its mirror image; moved on to the radius of the slot end less the
    // lining, it would cross the axis.
    if (pointed) p[36].x = 0.0f;
    if (d.top <= 0.0f && !d.top_cut && !pointed) {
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
    // No lining across the slot end: the inner contour ends on the axis at the slot end, or,
    // in a slot that ends in a point, at the lining's corner there.
    p[38] = pointed ? p[36] : p[20];
  }
}

}  // namespace slot_contour_detail

namespace slot_contour_detail {

// The key points of the half pitch by number (S3Layout::p). Several numbers stand for the same
// point unless a variant moves them apart (the groove, the strip, the lining).
enum S3Key : std::size_t {
  kBoreAxis = 1,          // P1: the bore on the slot axis
  kOpeningCorner = 2,     // P2: the opening's corner on the bore
  kBoreCentre = 3,        // P3: the bore on the tooth centre line
  kTipCentre = 4,         // P4: the tooth centre line at the radius of the head end
  kHeadEnd = 5,           // P5: the head's end on the flank, below the upper fillet
  kFilletStart = 6,       // P6: where the line from the opening top touches the upper fillet
  kOpeningTop = 7,        // P7: the opening's top corner
  kOpeningTopAxis = 8,    // P8: the opening's top on the slot axis
  kBoreAxisCopy = 9,      // P9: P1 again
  kTipEdgeStart = 10,     // P10: start of the tooth tip's edge (P4)
  kHeadEndCopy = 11,      // P11: P5 again
  kHeadEndCopy2 = 12,     // P12: P5 again
  kOrigin = 13,           // P13: the origin
  kCentreLineStart = 14,  // P14: start of the tooth centre line beside the flank (P4)
  kFootCentre = 15,       // P15: the tooth centre line at the radius of the flank foot
  kYokeCentre = 16,       // P16: the yoke circle on the tooth centre line
  kYokeAxis = 17,         // P17: the yoke circle on the slot axis
  kFootEdgeStart = 18,    // P18: start of the edge at the flank foot (P15)
  kEndCentre = 19,        // P19: the tooth centre line at the radius of the slot end corner
  kEndAxis = 20,          // P20: the slot end on the slot axis
  kEndCorner = 21,        // P21: the slot end's corner after the lower fillet
  kFlankFoot = 22,        // P22: the flank's foot, where the lower fillet begins
  kFlankStart = 23,       // P23: start of the flank (P5)
  kFlankDivision = 24,    // P24: the point dividing the flank
  kDivisionCentre = 25,   // P25: the tooth centre line at the radius of P24
  kGrooveStart = 26,      // P26: the groove's start on the bore (P2)
  kFaceEdge = 27,         // P27: the groove's or the strip's edge on the tooth face
  kGrooveEnd = 28,        // P28: the groove's end on the tooth centre line (P3)
  kGrooveTip = 29,        // P29: the groove's tip on the tooth centre line
  kGrooveFoot = 30,       // P30: below the groove (P4)
  kLiningTopAxis = 31,    // P31..P38: the inner contour of the slot (the lining's, or the wall)
  kLiningTop = 32,
  kLiningHead = 33,
  kLiningFillet = 34,
  kLiningDivision = 35,
  kLiningEndAxis = 38,
  kStripMid = 40,   // P40: the strip edge between P50 and P51; the layer line's end on the
                    // slot axis with three layers
  kStripTip = 50,   // P50..P53: the strip edge at the tooth tip, the flank foot, the slot
  kStripFoot = 51,  // end and the yoke circle
  kStripEnd = 52,
  kStripYoke = 53,
  kBandAxis = 54,    // P54: the band behind the yoke on the slot axis
  kBandCentre = 55,  // P55: that band on the tooth centre line
};

// The air-gap nodes on the opening's axis line are spaced as on the bore arc, stretched by this
// factor (the line is short beside the arc).
constexpr float kOpeningAxisStretch = 1.8f;
// A head no deeper than this many opening heights takes the opening's count on the tooth tip.
constexpr float kShallowHead = 1.2f;
// A head that ends within one percent of the opening height and the fillet is an arc.
constexpr float kRoundHead = 1.01f;
// P5 moves onto P22 when closer than this share of the lower fillet radius.
constexpr float kHeadOnFoot = 0.1f;
// A slot end corner closer to the axis than this share of the opening width lies on the axis.
constexpr float kEndOnAxis = 0.25f;
// The share of the strip edge's nodes from the tooth tip to P40 (the stator's tip lies on the
// bore side).
constexpr float kStripShareStator = 0.65f;
constexpr float kStripShareRotor = 0.35f;
// The radial yoke chains of a stator: spaced as the yoke arc beside the tooth stretched by
// this factor, with these nodes more.
constexpr float kYokeRadialStretch = 1.3f;
constexpr int kYokeRadialExtra = 3;
// The rotor's short radial yoke chains: a fifth of the slot node distance apart.
constexpr float kRotorYokeSpacing = 0.2f;
// The vertical layer line: three and a half times as dense as the slot's node distance.
constexpr float kAxisLineDensity = 3.5f;
// The horizontal layer line and the lines of three layers: half as dense again.
constexpr float kLayerLineDensity = 1.5f;
// Above this slot count the layer line across the slot is straight; at fewer it follows an arc
// about the origin.
constexpr int kStraightLayerSlots = 12;
// Material codes of the iron (tooth; yoke linear and nonlinear) and subregion types of the air
// areas.
constexpr int kToothColour = 4;
constexpr int kYokeColourLinear = 6;
constexpr int kYokeColourNonlinear = 4;
constexpr int kSlotType = 6;
constexpr int kOutsideType = 7;
constexpr int kGrooveType = 1;

// The point at radius rad on the tooth centre line.
S3Pt on_tooth(const S3Dims& d, float rad) {
  return S3Pt{rad * std::sin(d.alpha), rad * std::cos(d.alpha)};
}

// What the parts of the half pitch share: the dimensions, the densities, the layout being built
// and the variants the key points settle.
struct HalfPitch {
  const S3Dims& d;
  const S3Density& dn;
  S3Layout& lay;
  Builder& b;
  bool nodes;
  bool circle = false;      // the tooth face on a circle of its own
  bool strip = false;       // the tooth-centre strip
  bool strip_band = false;  // the strip with the band of air behind the yoke
  bool top_after = false;   // the slot top laid after the mirror
  bool lower = false;       // the lower fillet built
};

// The key points: the opening, the fillets, the flank, the slot end, the yoke circle, and the
// groove and strip variants.
void key_points(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  auto& p = lay.p;
  const float s = d.s, r = d.r;
  const float b0 = d.b0;
  float b1 = d.b1;
  p[kBoreAxis] = {0.0f, r};
  p[kOpeningCorner] = {b0 / 2.0f, std::sqrt(std::max(r * r - b0 * b0 / 4.0f, 0.0f))};
  p[kBoreCentre] = on_tooth(d, r);
  p[kOpeningTop] = {b0 / 2.0f, p[kOpeningCorner].y + s * d.h1};
  p[kOpeningTopAxis] = {0.0f, r + s * d.h1};
  h.circle = face_circle(d, lay, b0);
  fillet_centres(d, lay, b1);
  flank(d, lay);
  head_point(d, lay);
  if (dist(p[kFlankFoot], p[kHeadEnd]) < kHeadOnFoot * d.r2) {
    p[kHeadEnd] = p[kFlankFoot];
    p[kTipCentre] = p[kFootCentre];
  }
  p[kEndAxis] = {0.0f, r + s * d.hs};
  if (d.r2 == 0.0f && d.b2 == 0.0f && !d.parallel) {
    p[kEndCorner] = p[kFlankFoot] = p[kEndAxis];
  }
  if (b0 > 0.0f && p[kEndCorner].x < kEndOnAxis * b0) p[kEndCorner] = p[kEndAxis];
  if (p[kEndCorner].x < d.t_ins / 2.0f) p[kEndCorner].x = 0.0f;
  lay.z = flank_division(d, lay, h.dn.d_open);
  p[kFlankDivision] = lerp(p[kHeadEnd], p[kFlankFoot], lay.z);
  p[kDivisionCentre] = on_tooth(d, radius_of(p[kFlankDivision]));
  p[kYokeCentre] = on_tooth(d, d.ry);
  p[kYokeAxis] = {0.0f, d.ry};
  p[kEndCentre] = on_tooth(d, radius_of(p[kEndCorner]));
  p[kBoreAxisCopy] = p[kBoreAxis];
  p[kTipEdgeStart] = p[kCentreLineStart] = p[kTipCentre];
  p[kHeadEndCopy] = p[kHeadEndCopy2] = p[kFlankStart] = p[kHeadEnd];
  p[kOrigin] = {};
  p[kFootEdgeStart] = p[kFootCentre];
  // Without a variant the groove and strip points stand for these.
  p[kGrooveStart] = p[kOpeningCorner];
  p[kFaceEdge] = p[kBoreCentre];
  p[kGrooveEnd] = p[kBoreCentre];
  p[kStripTip] = p[kTipCentre];
  p[kStripFoot] = p[kFootCentre];
  p[kStripEnd] = p[kEndCentre];
  p[kStripYoke] = p[kYokeCentre];
  // The tooth-centre strip: a slit of air along the tooth centre line from the tooth face to the
  // yoke circle, with a band of air of the head height behind the yoke.
  h.strip = d.w > 0.0f && !d.slot_only;
  h.strip_band = h.strip && d.yoke;
  if (h.strip) strip_points(d, lay, h.circle);
  if (d.groove) {
    const float a27 = d.alpha - std::asin(std::min(b0 / (2.0f * r), 1.0f));
    p[kFaceEdge] = {r * std::sin(a27), r * std::cos(a27)};
    p[kGrooveTip] = on_tooth(d, r + s * b0 / 2.0f);
    p[kGrooveFoot] = p[kTipCentre];
  }
}

// The window: the key points the drawing frames.
void frame_window(HalfPitch& h) {
  const int last = h.d.layers == 2 ? 22 : 23;
  for (int k = 1; k <= last; ++k) h.lay.window.push_back(h.lay.p[k]);
}

// The node counts, with the groove and the strip sharing the M + 1 bore nodes of the half pitch.
void contour_counts(HalfPitch& h) {
  const S3Dims& d = h.d;
  const S3Density& dn = h.dn;
  auto& p = h.lay.p;
  auto& n = h.lay.nc;
  node_counts(d, dn, h.lay);
  // Without a lining the inner contour is the wall: P31..P35 stand for P8, P7, P6, P5, P24.
  for (int k = 31; k <= 35; ++k) p[k] = p[k == 35 ? 24 : 39 - k];
  p[kLiningEndAxis] = p[kEndAxis];
  if (d.groove) {
    n[26] =
        nint((angle_from_axis(p[kFaceEdge]) - angle_from_axis(p[kOpeningCorner])) / dn.step) + 1;
    n[27] = std::max(2, (dn.m + 1) - n[1] + 1 - n[26] + 1);
    n[28] = std::max(2, nint(dist(p[kGrooveEnd], p[kGrooveTip]) / dn.d_ag) + 1);
    n[29] = std::max(3, nint(dist(p[kGrooveTip], p[kTipCentre]) / dn.d_open) + 1);
  }
  if (h.strip) {
    // Across the strip by the angular step on the tooth face, and the tooth face keeps the rest
    // of the M + 1 bore nodes of the half pitch.
    n[27] = std::max(
        2, nint((angle_from_axis(p[kBoreCentre]) - angle_from_axis(p[kFaceEdge])) / dn.step) + 1);
    n[2] = same(p[kBoreAxis], p[kOpeningCorner]) ? dn.m + 2 - n[27]
                                                 : (dn.m + 1) - n[1] + 1 - n[27] + 1;
    n[2] = std::max(3, n[2]);
  }
}

// The slot top: the opening, the head and the upper fillet.
void slot_top_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  auto& p = lay.p;
  auto& n = lay.nc;
  // Without the bore, the slot top (opening top, head and upper fillet) hangs on the tooth until
  // the winding region is meshed; when that comes after the mirror, so does the slot top.
  const bool axis_meshed = d.from_slot || d.layers == 1 || d.layers == 3;
  h.top_after = d.slot_only && h.nodes && !axis_meshed && d.t_ins <= 0.0f;
  b.after_mirror = h.top_after;
  if (d.b0 > 0.0f) {
    const float d1 = kOpeningAxisStretch * d.r * lay.len[1] / static_cast<float>(n[1] - 1);
    const int n_axis = std::max(3, nint(d.h1 / d1) + 1);
    if (!d.slot_only) b.line(p[kBoreAxis], p[kOpeningTopAxis], n_axis, true);
    b.line(p[kOpeningTop], p[kOpeningTopAxis], n[7]);
    // A slot-only mesh ends at the opening top: the flank would hang loose toward the bore.
    if (!(d.slot_only && h.nodes)) b.line(p[kOpeningCorner], p[kOpeningTop], n_axis);
    if (d.h2 <= kShallowHead * d.h1) n[3] = n_axis;
  }
  if (d.h2 <= (d.h1 + d.r1) * kRoundHead) {
    b.arc0(p[kFilletStart], p[kOpeningTop], n[6]);
  } else {
    b.line(p[kFilletStart], p[kOpeningTop], n[6]);
  }
  if (d.r1 > 0.0f) {
    b.fillet(p[kFilletStart], p[kHeadEnd], lay.c1, d.r1, std::max(n[5], 4));
  } else {
    b.line(p[kHeadEnd], p[kFilletStart], std::max(n[5], 4));
  }
  b.after_mirror = false;
}

// The air gap, the tooth face (on its circle, across the strip or round the groove) and the
// tooth centre line below it.
void tooth_face_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  const auto& p = lay.p;
  const auto& n = lay.nc;
  if (d.slot_only) return;
  b.arc0(p[kOpeningCorner], p[kBoreAxis], n[1], true);
  if (h.circle) {
    b.fillet(h.strip ? p[kFaceEdge] : p[kBoreCentre], p[kOpeningCorner], lay.c16,
             std::fabs(d.face_r), n[2]);
    if (h.strip) b.fillet(p[kBoreCentre], p[kFaceEdge], lay.c16, std::fabs(d.face_r), n[27]);
  } else if (h.strip) {
    b.arc0(p[kFaceEdge], p[kOpeningCorner], n[2]);
    b.arc0(p[kBoreCentre], p[kFaceEdge], n[27]);
  } else if (d.groove) {
    b.arc0(p[kOpeningCorner], p[kFaceEdge], n[26]);
    b.fillet(p[kGrooveTip], p[kFaceEdge], p[kBoreCentre], d.b0 / 2.0f, n[27] + 1);
    b.arc0(p[kFaceEdge], p[kGrooveEnd], n[27]);
  } else {
    b.arc0(p[kBoreCentre], p[kOpeningCorner], n[2]);
  }
  if (d.groove) {
    b.line(p[kGrooveEnd], p[kGrooveTip], n[28], true);
    b.line(p[kGrooveTip], p[kTipCentre], n[29], true);
  } else {
    b.line(p[kBoreCentre], p[kTipCentre], n[3], true);
  }
  if (h.strip) {
    b.line(p[kFaceEdge], p[kStripTip], n[3]);
    b.line(p[kTipCentre], p[kStripTip], n[27], true);
  }
}

// The slot flank, the tooth centre line beside it and the tooth boundaries (along the strip
// edge when there is a strip).
void flank_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  Builder& b = h.b;
  const auto& p = h.lay.p;
  const auto& n = h.lay.nc;
  const int n_flank = flank_nodes(n);
  b.polar(p[kFlankStart], p[kFlankDivision], n_flank);
  b.polar(p[kFlankFoot], p[kFlankDivision], n_flank);
  b.polar(p[kCentreLineStart], p[kDivisionCentre], n_flank, true);
  b.polar(p[kFootCentre], p[kDivisionCentre], n_flank, true);
  if (h.strip) {
    // The strip edge beside the flank, over P40, with as many nodes as the tooth centre line.
    const float share = d.stator() ? kStripShareStator : kStripShareRotor;
    const int n_40 = std::max(2, nint(share * static_cast<float>(2 * (n_flank - 1))) + 1);
    b.line(p[kStripTip], p[kStripMid], n_40);
    b.line(p[kStripMid], p[kStripFoot], std::max(2, 2 * n_flank - n_40));
    b.line(p[kStripTip], p[kHeadEnd], n[10], true);
    b.line(p[kStripFoot], p[kFlankFoot], n[10], true);
    b.line(p[kStripFoot], p[kFootEdgeStart], n[27], true);
  } else {
    b.line(p[kTipEdgeStart], p[kHeadEnd], n[10], true);
    b.line(p[kFootEdgeStart], p[kFlankFoot], n[10], true);
  }
}

// A closed slot: the bridge over the opening. Without the bore only the arc that closes the
// slot is laid.
void bridge_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  Builder& b = h.b;
  const auto& p = h.lay.p;
  const auto& n = h.lay.nc;
  if (!(d.closed && h.nodes)) return;
  if (!d.slot_only) {
    b.line(p[kOpeningCorner], p[kHeadEnd], n[3]);
    b.line(p[kBoreAxis], p[kOpeningTopAxis], n[3]);
  }
  // The slot head already runs from P5 to P8 when the fillet and the opening have vanished.
  b.after_mirror = h.top_after;
  if (!(same(p[kFilletStart], p[kHeadEnd]) && same(p[kOpeningTop], p[kOpeningTopAxis]))) {
    b.arc0(p[kHeadEnd], p[kOpeningTopAxis], n[1]);
  }
  b.after_mirror = false;
  if (!d.slot_only) {
    b.region(centroid(p[kBoreAxis], p[kHeadEnd], p[kOpeningTopAxis]), S3Role::air);
  }
}

// The lower fillet and the tooth's chains at its radius.
void lower_fillet_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  auto& p = lay.p;
  const auto& n = lay.nc;
  h.lower = d.r2 > 0.0f && !same(p[kFlankFoot], p[kEndCorner]);
  if (!h.lower) return;
  b.fillet(p[kFlankFoot], p[kEndCorner], lay.c2, d.r2, n[21]);
  p[kEndCentre] = on_tooth(d, radius_of(p[kEndCorner]));
  const int n_line = n[21] >= 7 ? n[21] - 2 : std::max(2, n[21] - 1);
  b.line(p[kFootCentre], p[kEndCentre], n_line);
  if (h.strip) b.line(p[kStripFoot], p[kStripEnd], n_line);
  const S3Pt foot = h.strip ? p[kStripEnd] : p[kEndCentre];
  if (d.stator()) {
    b.arc0(foot, p[kEndCorner], n[10]);
  } else {
    b.line(foot, p[kEndCorner], n[10]);
  }
  // Without a yoke this is the outer end of the tooth, across the strip too.
  if (h.strip && !d.yoke) {
    if (d.stator()) {
      b.arc0(p[kEndCentre], p[kStripEnd], n[27]);
    } else {
      b.line(p[kEndCentre], p[kStripEnd], n[27]);
    }
  }
}

// The slot end. Without a yoke it is the outer boundary of the slot: when nothing divides the
// slot along its axis before the mirror, the end is laid across the whole slot after the
// mirror, so that the half pitch has no open chain hanging at the axis.
void slot_end_chain(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  const auto& p = lay.p;
  const auto& n = lay.nc;
  const bool straight_end = d.top >= 2.0f || d.top_cut;
  const bool axis_divided = d.from_slot || d.layers == 1 || d.layers == 3;
  const bool end_across =
      !d.yoke && !axis_divided && !same(p[kEndCorner], p[kEndAxis]) && d.t_ins <= 0.0f;
  if (end_across) {
    S3Chain c;
    c.kind = straight_end ? S3Kind::line : S3Kind::arc_origin;
    c.a = p[kEndCorner];
    c.b = {-p[kEndCorner].x, p[kEndCorner].y};
    c.nodes = 2 * n[20] - 1;
    lay.across.push_back(c);
  } else if (straight_end) {
    h.b.line(p[kEndCorner], p[kEndAxis], n[20]);
  } else {
    h.b.arc0(p[kEndCorner], p[kEndAxis], n[20]);
  }
}

// The outer layer behind a stator's yoke: one layer over the half pitch, its thickness from
// the yoke arc's node distance.
void outer_layer_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  const auto& p = lay.p;
  const auto& n = lay.nc;
  const S3Pt q21 = lay.q21;
  lay.e = lay.len[15] / (2.0f * static_cast<float>(lay.n_y));
  const float ro = d.ry + lay.e, k = ro / d.ry;
  const S3Pt o16{p[kYokeCentre].x * k, p[kYokeCentre].y * k}, o21{q21.x * k, q21.y * k},
      o17{0.0f, ro};
  b.arc0(o16, o21, lay.n_y);
  b.arc0(o21, o17, n[20]);
  // Closed by the short radial chains at the tooth centre line and at the slot axis.
  b.line(p[kYokeCentre], o16, 2);
  b.line(p[kYokeAxis], o17, 2);
}

// The yoke: its arcs beside the tooth and the slot, the radial chains and the outer layer.
void yoke_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  auto& p = lay.p;
  const auto& n = lay.nc;
  lay.q21 = {d.ry * std::sin(angle_from_axis(p[kEndCorner])),
             d.ry * std::cos(angle_from_axis(p[kEndCorner]))};
  const S3Pt q21 = lay.q21;
  if (!d.yoke) p[kYokeCentre] = p[kEndCentre];
  if (d.stator()) {
    lay.n_y = std::max(3, h.lower ? n[10] : n[18]);
  } else {
    lay.n_y = std::max(3, nint(dist(p[kYokeCentre], q21) / h.dn.d_slot) + 1);
  }
  // One arc on the yoke circle beside the tooth: across the strip, then on to the slot side.
  auto yoke_arc = [&](S3Pt to) {
    if (h.strip) {
      b.arc0(p[kYokeCentre], p[kStripYoke], n[27]);
      b.arc0(p[kStripYoke], to, lay.n_y);
    } else {
      b.arc0(p[kYokeCentre], to, lay.n_y);
    }
  };
  if (d.yoke) {
    if (d.stator()) {
      yoke_arc(q21);
      b.arc0(q21, p[kYokeAxis], n[20]);
      const float d_y =
          kYokeRadialStretch * dist(p[kYokeCentre], q21) / static_cast<float>(lay.n_y - 1);
      const int n_rad = nint(dist(p[kYokeAxis], p[kEndAxis]) / d_y) + kYokeRadialExtra;
      b.polar(q21, p[kEndCorner], n_rad, true);
      b.polar(p[kYokeCentre], p[kEndCentre], n_rad, true);
      b.polar(p[kYokeAxis], p[kEndAxis], n_rad, true);
      if (h.strip) b.polar(p[kStripYoke], p[kStripEnd], n_rad);
      // With the strip the band behind the yoke is the outermost layer.
      if (h.nodes && !h.strip_band) outer_layer_chains(h);
    } else {
      yoke_arc(p[kYokeAxis]);
      const float dd = kRotorYokeSpacing * h.dn.d_slot;
      const int n_rad = std::max(2, nint(dist(p[kEndCentre], p[kYokeCentre]) / dd) + 1);
      b.line(p[kEndCentre], p[kYokeCentre], n_rad);
      b.line(p[kEndAxis], p[kYokeAxis], n_rad);
      if (h.strip) b.line(p[kStripEnd], p[kStripYoke], n_rad);
    }
  }
  lay.yoke_arc_nodes = lay.n_y + n[20] - 1 + (h.strip ? n[27] - 1 : 0);
}

// The band behind the yoke: the head height deep (to the origin at most), across the half
// pitch, with the nodes of the yoke circle on its outer arc.
void strip_band_chains(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  auto& p = lay.p;
  const auto& n = lay.nc;
  if (!h.strip_band) return;
  const float y54 = std::max(0.0f, d.ry + d.s * d.h2);
  p[kBandAxis] = {0.0f, y54};
  p[kBandCentre] = on_tooth(d, y54);
  const int n_band = std::max(2, count_at(std::fabs(y54 - d.ry), h.dn.d_slot));
  b.line(p[kYokeAxis], p[kBandAxis], n_band, true);
  b.line(p[kBandCentre], p[kYokeCentre], n_band, true);
  const int n_yoke = d.stator() ? n[27] + lay.n_y + n[20] - 2 : n[27] + lay.n_y - 1;
  if (y54 > 0.0f) b.arc0(p[kBandCentre], p[kBandAxis], n_yoke);
}

// The air of the tooth-centre strip: beside the tooth tip, beside the flank, at the slot end and
// in the band behind the yoke.
void strip_regions(HalfPitch& h) {
  const S3Dims& d = h.d;
  Builder& b = h.b;
  const auto& p = h.lay.p;
  b.region(centroid(p[kTipCentre], p[kStripTip], p[kFaceEdge]), S3Role::strip);
  if (!same(p[kCentreLineStart], p[kFootCentre])) {
    b.region(centroid(p[kTipCentre], p[kStripFoot], p[kFootEdgeStart]), S3Role::strip);
  }
  if (!same(p[kStripFoot], p[kStripYoke])) {
    b.region({(p[kFootCentre].x + p[kYokeCentre].x + p[kStripFoot].x + p[kStripYoke].x) / 4.0f,
              (p[kFootCentre].y + p[kYokeCentre].y + p[kStripFoot].y + p[kStripYoke].y) / 4.0f},
             S3Role::strip);
  }
  if (h.strip_band) {
    const float rm = (d.ry + p[kBandAxis].y) / 2.0f, am = d.alpha / 2.0f;
    b.region({rm * std::sin(am), rm * std::cos(am)}, S3Role::strip);
  }
}

// The iron (tooth and yoke), the opening, the groove, the outer layer and the strip's air.
void iron_regions(HalfPitch& h, bool nonlin) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  const auto& p = lay.p;
  const char* zahn = d.stator() ? "StZa" : "RoZa";
  const char* joch = d.stator() ? "StJo" : "RoJo";
  const int yoke_code = nonlin ? kYokeColourNonlinear : kYokeColourLinear;
  const S3Pt face = d.groove || h.strip ? p[kFaceEdge] : p[kBoreCentre];
  // The tooth lies beside the strip: its seeds take the strip edge for the tooth centre line.
  const S3Pt tip_foot = h.strip ? p[kStripTip] : p[kTipCentre];
  const S3Pt flank_foot = h.strip ? p[kStripFoot] : p[kFootCentre];
  const S3Pt end_foot = h.strip ? p[kStripEnd] : p[kEndCentre];
  const S3Pt yoke_foot = h.strip ? p[kStripYoke] : p[kYokeCentre];
  auto tooth = [&](S3Pt at) { b.region(at, S3Role::tooth, zahn, kIronType, true, kToothColour); };
  const bool face_built = !d.slot_only;
  if (face_built && d.closed) {
    lay.tooth_seed = centroid(face, p[kOpeningCorner], tip_foot);
    tooth(lay.tooth_seed);
  } else if (face_built && d.h1 > 0.0f && d.h2 > 0.0f) {
    lay.tooth_seed = centroid(tip_foot, p[kHeadEnd], face);
    tooth(lay.tooth_seed);
  }
  if (!same(p[kCentreLineStart], p[kFootCentre])) {
    const S3Pt at = centroid(p[kHeadEnd], flank_foot, p[kFlankFoot]);
    if (lay.tooth_seed.x == 0.0f && lay.tooth_seed.y == 0.0f) lay.tooth_seed = at;
    tooth(at);
  }
  if (h.lower) tooth(centroid(p[kFlankFoot], flank_foot, end_foot));
  if (d.yoke) {
    lay.yoke_seed = centroid(yoke_foot, p[kEndCorner], end_foot);
    lay.has_yoke_seed = true;
    b.region(lay.yoke_seed, S3Role::yoke, joch, kIronType, true, yoke_code);
    if (d.stator() && dist(p[kEndCorner], p[kEndAxis]) > 1e-6f) {
      b.region(centroid(p[kEndCorner], p[kYokeAxis], p[kEndAxis]), S3Role::yoke, joch, kIronType,
               true, yoke_code);
    }
    if (d.stator() && h.nodes && !h.strip_band) {
      const float rm = d.ry + lay.e / 2.0f;
      const float a22 = angle_from_axis(p[kFlankFoot]);
      b.region({rm * std::sin(a22), rm * std::cos(a22)}, S3Role::outside, "outside", kOutsideType);
    }
  }
  if (face_built && d.h1 > 0.0f && d.h2 > 0.0f && d.b0 != 0.0f && !d.closed) {
    b.region(centroid(p[kOpeningCorner], p[kOpeningTop], p[kOpeningTopAxis]), S3Role::slot, "Slot",
             kSlotType);
  }
  if (face_built && d.groove) {
    b.region(centroid(p[kFaceEdge], p[kGrooveEnd], p[kGrooveTip]), S3Role::groove, "Grov",
             kGrooveType);
  }
  if (h.strip) strip_regions(h);
}

// The layer lines of the winding and its regions: one vertical line (one layer, or a sector
// from the slot centre), one line across (two layers), both (three), or none.
void winding_layers(HalfPitch& h) {
  const S3Dims& d = h.d;
  const S3Density& dn = h.dn;
  S3Layout& lay = h.lay;
  Builder& b = h.b;
  auto& p = lay.p;
  const auto& n = lay.nc;
  const S3Pt top = p[kLiningTopAxis], bottom = p[kLiningEndAxis];
  const float l_axis = dist(top, bottom);
  const bool vertical = d.layers == 1 || d.from_slot;
  const bool straight = d.q > kStraightLayerSlots;
  if (vertical) {
    b.polar(top, bottom, nint(kAxisLineDensity * l_axis / dn.d_slot) + 1);
    const S3Pt at = centroid(bottom, top, p[kLiningFillet]);
    b.region(at, S3Role::winding);
    lay.coil_refs = {at, {-at.x, at.y}};
  } else if (d.layers == 2) {
    const S3Pt a = p[kLiningDivision], m{-a.x, a.y};
    const float l = dist(a, m);
    const int cnt = std::max(4, nint(kLayerLineDensity * l / dn.d_slot) + 1);
    S3Chain c;
    c.nodes = cnt;
    if (straight) {
      c.kind = S3Kind::line;
      c.a = a;
      c.b = m;
    } else {
      c.kind = S3Kind::arc_origin;
      c.a = a;
      c.b = m;  // counter-clockwise from the right half to its mirror image
    }
    lay.across.push_back(c);
    const float yd = straight ? a.y : radius_of(a);
    const S3Pt lo{0.0f, (yd + bottom.y) / 2.0f}, hi{0.0f, (top.y + yd) / 2.0f};
    lay.after.push_back(S3Region{lo, S3Role::winding, {}, 0, false, 0});
    lay.after.push_back(S3Region{hi, S3Role::winding, {}, 0, false, 0});
    lay.coil_refs = {lo, hi};
  } else if (d.layers == 3) {
    const S3Pt a = p[kLiningDivision];
    p[kStripMid] = straight ? S3Pt{0.0f, a.y} : S3Pt{0.0f, radius_of(a)};
    int cnt = nint(kLayerLineDensity * a.x / dn.d_slot) + 1;
    if (cnt < 3) cnt = 4;
    if (straight) {
      b.line(a, p[kStripMid], cnt);
    } else {
      b.arc0(a, p[kStripMid], cnt);
    }
    auto axis_count = [&](S3Pt u, S3Pt v) {
      int c = nint(kLayerLineDensity * dist(u, v) / dn.d_slot) + 1;
      if (c <= 2) c = 4;
      return std::max(c, n[23]);
    };
    b.arc0(p[kStripMid], bottom, axis_count(p[kStripMid], bottom));
    b.arc0(p[kStripMid], top, axis_count(p[kStripMid], top));
    const S3Pt w1 = centroid(a, bottom, p[kStripMid]), w2 = centroid(a, top, p[kStripMid]);
    b.region(w1, S3Role::winding);
    b.region(w2, S3Role::winding);
    lay.coil_refs = {w1, w2, {-w1.x, w1.y}, {-w2.x, w2.y}};
  } else {
    const S3Pt at{0.0f, (p[kOpeningTopAxis].y + p[kEndAxis].y) / 2.0f};
    lay.after.push_back(S3Region{at, S3Role::winding, {}, 0, false, 0});
    lay.coil_refs = {at};
  }
}

// The mirror axis and the pitch corners.
void mirror_and_corners(HalfPitch& h) {
  const S3Dims& d = h.d;
  S3Layout& lay = h.lay;
  const auto& p = lay.p;
  const float e = lay.e;
  // The outermost radius of the built part: the outer layer, or the band behind the yoke.
  const float outer = h.strip_band ? p[kBandAxis].y : d.ry + d.s * e;
  // Without the bore the mesh reaches the axis it is mirrored at only from the yoke side: the
  // slot end (or the slot top when the slot half is meshed before the mirror) on the slot axis,
  // the tooth body on the tooth centre line.
  const bool bare = d.slot_only && h.nodes;
  if (!d.from_slot) {
    const S3Pt inner = !bare ? p[kBoreAxis] : d.yoke ? p[kEndAxis] : p[kOpeningTopAxis];
    lay.mirror_axis = {d.yoke ? S3Pt{0.0f, outer} : bare ? p[kEndAxis] : p[kOpeningTopAxis], inner};
  } else {
    const S3Pt a = d.yoke ? on_tooth(d, outer) : p[kFootCentre];
    lay.mirror_axis = {a, bare ? p[kTipCentre] : p[kBoreCentre]};
  }
  const float delta = d.from_slot ? d.alpha : 0.0f;
  const float a1 = kPi / 2.0f - d.alpha - delta, a2 = kPi / 2.0f + d.alpha - delta;
  // Without a yoke the pitch ends on the slot end: at the tooth centre lines (P16) when the
  // sector begins at a tooth centre, on the slot axes (P20) when it begins at a slot centre.
  const float ro = d.yoke ? outer : radius_of(d.from_slot ? p[kEndAxis] : p[kYokeCentre]);
  auto at = [](float rad, float ang) { return S3Pt{rad * std::cos(ang), rad * std::sin(ang)}; };
  // Without the bore the pitch begins where its mesh does: at the tooth body on the tooth
  // centre lines, at the slot top on the slot axes.
  const float ri = !bare ? d.r : d.from_slot ? p[kOpeningTopAxis].y : radius_of(p[kTipCentre]);
  if (d.stator()) {
    lay.corners = {at(ri, a1), at(ro, a1), at(ro, a2), at(ri, a2)};
  } else {
    lay.corners = {at(ro, a1), at(ri, a1), at(ri, a2), at(ro, a2)};
  }
}

}  // namespace slot_contour_detail

S3Layout s3_layout(const S3Dims& d, const S3Density& dn, bool nodes, bool nonlin) {
  using namespace slot_contour_detail;
  S3Layout lay;
  Builder b(lay, nodes);
  HalfPitch h{d, dn, lay, b, nodes};
  key_points(h);
  frame_window(h);
  contour_counts(h);
  slot_top_chains(h);
  tooth_face_chains(h);
  flank_chains(h);
  bridge_chains(h);
  lower_fillet_chains(h);
  slot_end_chain(h);
  yoke_chains(h);
  strip_band_chains(h);
  iron_regions(h, nonlin);
  lay.lining = d.t_ins > 0.0f && nodes;
  if (lay.lining) lining(d, dn, lay, b);
  winding_layers(h);
  mirror_and_corners(h);
  return lay;
}

}  // namespace quelm::model
