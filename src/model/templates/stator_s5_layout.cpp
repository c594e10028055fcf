/*
 * Turns raw template parameters into the half pole of a stator whose poles point inward. s5_dims
 * converts and corrects the sizes, s5_check builds the key points while testing them, and
 * s5_layout adds node counts, chains, areas and border data. The functions share no globals;
 * everything passes through S5Dims and S5Layout. s5_layout runs s5_check again for the points but
 * ignores its verdict, so the same dimensions must have passed before.
 */
#include "model/templates/stator_s5_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace stator_s5_detail {

constexpr float kS5MinTipRadius = 0.0005f;
constexpr int kS5SidePathSteps = 200;
// Lengths up to this many metres count as none, for example P3-P4 when RA equals RP.
constexpr float kS5MinLength = 1e-6f;

float s5_norm(S5Pt a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Measured counter-clockwise from +x: the pole axis is at pi/2 and the angle falls towards the
// side ray, the opposite sense to s5_from_axis.
float s5_polar(S5Pt a) { return std::atan2(a.y, a.x); }
// Angle from the pole axis (positive towards +x).
float s5_from_axis(S5Pt a) { return std::atan2(a.x, a.y); }
S5Pt s5_on_ray(float r, float angle_from_axis) {
  return {r * std::sin(angle_from_axis), r * std::cos(angle_from_axis)};
}
TplPoint s5_tp(S5Pt a) { return {a.x, a.y}; }

// Node count of a length at the iron node distance; 0 for no length.
int s5_count(float len, float ai) { return len <= kS5MinLength ? 0 : nint(len / ai) + 1; }

TplChain s5_arc_about(S5Pt a, S5Pt b, S5Pt centre, float radius, int nodes) {
  TplChain c = tpl_chain(TplChainKind::arc, s5_tp(a), s5_tp(b), nodes);
  c.centre = s5_tp(centre);
  c.radius = radius;
  return c;
}

}  // namespace stator_s5_detail

// Entries are read by index without a length test, so par must hold at least 14 values and ipar at
// least 2.
S5Dims s5_dims(std::span<const float> par, std::span<const std::int32_t> ipar) {
  using namespace stator_s5_detail;
  S5Dims d;
  d.re = par[0] * 0.001f;
  d.ra = par[1] * 0.001f;
  d.rp = par[2] * 0.001f;
  d.ri = par[3] * 0.001f;
  d.e1 = par[4] * 0.001f;
  d.r1 = par[5] * 0.001f;
  d.r0 = par[6] * 0.001f;
  d.b1 = par[7] * 0.001f;
  d.b2 = par[8] * 0.001f;
  d.a3 = par[9] * kPi / 180.0f;
  d.e2 = par[10] * 0.001f;
  d.r2 = par[11] * 0.001f;
  d.nodedist = par[12];
  d.gap = std::fabs(par[13]) * 0.001f;
  d.p = ipar[0];
  d.k = ipar[1];
  // A pole pair count of 0 gives u = 0; the pitch test in s5_check then refuses it, because
  // off_ray becomes -x and the tip centre has x > 0.
  d.u = d.p > 0 ? kPi / static_cast<float>(d.p) : 0.0f;
  // With p = 4, u is 45 degrees and 0.8 u is 36, so an A3 of 40 degrees is cut to 36.
  d.m0 = std::min(0.8f * d.u, d.a3);
  // RA is raised before RE is compared with it, which ends in RP <= RA <= RE.
  if (d.ra <= d.rp) d.ra = d.rp;
  if (d.ra >= d.re) d.re = d.ra;
  if (d.b2 > d.b1) {
    d.b2 = d.b1;
    d.m0 = d.u;
  }
  if (d.b1 > 2.0f * d.rp) d.b1 = 1.8f * d.rp;
  d.r0 = std::max(d.r0, kS5MinTipRadius);
  return d;
}

std::string_view s5_refusal_text(S5Refusal r) {
  switch (r) {
    case S5Refusal::none: return {};
    case S5Refusal::bore: return " Radius inner RI >= Radius back RP ";
    case S5Refusal::tip_width: return " Width Pole out B1/2 <= Radius Pole-end R0 ";
    case S5Refusal::shoe_width: return " B1/2 >= R1 + 2*R0 ";
    case S5Refusal::side_radius: return " Radius Pole 2 R2 < B2/2 or R2 <= R0 ";
    case S5Refusal::tip_radius: return " Pole-end inside the pole body (B2 too large) ";
    case S5Refusal::pole_body: return " Pole side arc outside RI .. RP (E2, R2) ";
    case S5Refusal::side_arc: return " Pole body meets the side arc below the pole-end (B2, R2, E2) ";
    case S5Refusal::pitch: return " Pole shoe wider than the pole pitch ";
    case S5Refusal::winding: return " Angle Windings A3 inside the pole body ";
    case S5Refusal::node_distance: return " Relative node distance <= 0 ";
  }
  return {};
}

// Points are stored as the tests proceed, so after a refusal the later fields of out keep their
// earlier values. Several tests protect a root or division further down, so their order matters.
S5Refusal s5_check(const S5Dims& d, S5Layout* out) {
  using namespace stator_s5_detail;
  S5Layout local;
  S5Layout& l = out != nullptr ? *out : local;
  auto& p = l.p;
  if (d.ri >= d.rp) return S5Refusal::bore;
  l.g = d.b1 / 2.0f - d.r0;
  if (l.g <= 0.0f) return S5Refusal::tip_width;
  if (d.b1 / 2.0f >= d.r1 + 2.0f * d.r0) return S5Refusal::shoe_width;
  const float half_b2 = d.b2 / 2.0f;
  if (d.r2 < half_b2 || d.r2 <= d.r0) return S5Refusal::side_radius;

  p[1] = {0.0f, d.e2};
  p[2] = {0.0f, d.ri};
  p[3] = {0.0f, d.rp};
  p[4] = {0.0f, d.ra};
  p[5] = {0.0f, d.re};
  p[6] = {0.0f, -d.e1};
  p[7] = s5_on_ray(d.rp, d.u);
  p[8] = s5_on_ray(d.ra, d.u);
  p[9] = s5_on_ray(d.re, d.u);
  // The tip circle touches the face arc from outside, so its centre lies R0 + R1 from P6 and the
  // touching point P10 divides that line at R1. In mm, R1 = 30, R0 = 2, B1 = 40 and E1 = 0 give G
  // = 18, J = 16.875, I = 24.80 and K = 26.46.
  l.j = l.g * d.r1 / (d.r0 + d.r1);
  l.i = std::sqrt(d.r1 * d.r1 - l.j * l.j);
  l.kc = std::max(l.i * l.g / l.j - d.e1, d.r0);
  l.c = {l.g, l.kc};
  p[10] = {l.j, l.i - d.e1};
  // Extends the line P1-C to the side arc. If C is R2 - R0 from P1, P11 lands R2 from P1; R2 = 20
  // and R0 = 2 stretch 18 to 20.
  const float scale = d.r2 / (d.r2 - d.r0);
  p[11] = {p[1].x + (l.c.x - p[1].x) * scale, p[1].y + (l.c.y - p[1].y) * scale};
  const float r11 = s5_norm(p[11]);
  if (r11 < half_b2) return S5Refusal::tip_radius;
  p[12] = {half_b2, d.e2 + std::sqrt(d.r2 * d.r2 - half_b2 * half_b2)};
  // If the body corner would lie nearer the origin than P11, it slides up the body edge to P11's
  // radius. The tip_radius test above keeps this root real.
  if (s5_norm(p[12]) < r11) p[12] = {half_b2, std::sqrt(r11 * r11 - half_b2 * half_b2)};
  p[15] = {half_b2, std::sqrt(d.rp * d.rp - half_b2 * half_b2)};
  const float r12 = s5_norm(p[12]);
  if (r12 <= d.ri || r12 >= d.rp) return S5Refusal::pole_body;
  // Same radius as P12, so an arc about the origin can join the two.
  p[17] = {0.0f, r12};
  // The side arc runs counter-clockwise about P1 from the tip to the body.
  const S5Pt v11{p[11].x - p[1].x, p[11].y - p[1].y}, v12{p[12].x - p[1].x, p[12].y - p[1].y};
  const float an11 = s5_polar(v11), an12 = s5_polar(v12);
  if (an12 <= an11) return S5Refusal::side_arc;

  // The tip rounding and the pole body stay on the axis side of the side ray.
  const float su = std::sin(d.u), cu = std::cos(d.u);
  // Signed distance from the side ray, positive on the axis side. The tip centre needs more than
  // R0 of it, or its circle would reach the ray.
  auto off_ray = [su, cu](S5Pt a) { return a.y * su - a.x * cu; };
  if (off_ray(l.c) <= d.r0 || off_ray(p[15]) <= 0.0f || off_ray(p[12]) <= 0.0f)
    return S5Refusal::pitch;

  l.m = std::min(d.m0, kPi - s5_polar(p[11]));
  p[14] = s5_on_ray(d.rp, l.m);
  // The winding boundary on the side arc: the last point of the path from P11 to P12 (radius
  // and angle about P1 in equal steps) still beyond the winding angle.
  const float ra11 = s5_norm(v11), ra12 = s5_norm(v12);
  p[16] = p[11];
  // The radius is blended too, since P11 need not lie exactly R2 from P1. If no step is beyond the
  // angle, P16 stays at P11; step 200 is left out, so P12 itself is never chosen.
  for (int k = 1; k < kS5SidePathSteps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(kS5SidePathSteps);
    const float r = ra11 + (ra12 - ra11) * t, a = an11 + (an12 - an11) * t;
    const S5Pt q{p[1].x + r * std::cos(a), p[1].y + r * std::sin(a)};
    if (s5_from_axis(q) > l.m) p[16] = q;
  }
  l.winding = d.b1 > d.b2 && d.rp > d.r2;
  const float body_angle = s5_from_axis(p[15]);
  // P12 has the same x as P15 but lies nearer the origin, so its angle is larger and is the
  // stricter limit when the winding is built.
  if (l.m <= body_angle || (l.winding && l.m <= s5_from_axis(p[12])))
    return S5Refusal::winding;
  // s5_layout divides by a distance derived from this value.
  if (d.nodedist <= 0.0f) return S5Refusal::node_distance;
  return S5Refusal::none;
}

S5Layout s5_layout(const S5Dims& d, float step, bool nodes, int curve_key) {
  using namespace stator_s5_detail;
  S5Layout l;
  s5_check(d, &l);
  const auto& p = l.p;
  l.sa = step * d.ri;
  // A step of 0.01 rad at a 50 mm bore gives sa = 0.5 mm; a relative distance of 1 then gives ai =
  // 1.65 mm.
  l.ai = 3.3f * l.sa * std::pow(d.nodedist, 0.6f);
  const float ai = l.ai, sa = l.sa;
  auto dist = [](S5Pt a, S5Pt b) { return s5_norm({b.x - a.x, b.y - a.y}); };
  // Shared by P12-P15, P17-P3 and P16-P14, so facing sides of the body and winding regions match.
  // nc and nw are likewise shared by the arcs across them.
  l.np = s5_count(dist(p[15], p[12]), ai);
  l.na = s5_count(p[17].y - p[2].y, ai);
  l.n_lines = {s5_count(dist(p[3], p[4]), ai), s5_count(dist(p[4], p[5]), ai),
               s5_count(dist(p[7], p[8]), ai), s5_count(dist(p[8], p[9]), ai)};
  const float f3 = s5_polar(p[3]), f15 = s5_polar(p[15]), f14 = s5_polar(p[14]),
              f7 = s5_polar(p[7]);
  l.nc = nint((f3 - f15) * d.rp / ai) + 1;
  l.nw = nint((f15 - f14) * d.rp / ai) + 1;
  l.ns = nint((f14 - f7) * d.rp / ai) + 1;
  // The three arcs at RP share two joints, which must count once: 4, 6 and 3 nodes make 11.
  l.nq = l.nc + l.nw + l.ns - 2;
  l.n_face = nint((s5_polar(p[2]) - s5_polar(p[10])) * d.ri / sa) + 1;
  // Counted as a half turn whatever the real sweep: R0 = 2 mm at sa = 0.5 mm gives 14 nodes.
  l.n_tip = nint(kPi * d.r0 / sa) + 1;
  l.n_side = nint((s5_polar(p[16]) - s5_polar(p[11])) * 0.6f * d.r2 / sa) + 1;

  TplSector& s = l.sector;
  using K = TplChainKind;
  // The flag marks outline chains, the only ones kept when nodes is false.
  auto add = [&](bool contour, TplChain c) {
    if (nodes || contour) s.chains.push_back(std::move(c));
  };
  auto tp = s5_tp;
  add(true, tpl_chain(K::polar, tp(p[12]), tp(p[15]), l.np));
  add(false, tpl_chain(K::polar, tp(p[17]), tp(p[3]), l.np));
  // The winding flag also requires B1 > B2, so with nodes on, a winding area has this dividing
  // chain.
  if (d.b1 > d.b2) add(false, tpl_chain(K::polar, tp(p[16]), tp(p[14]), l.np));
  add(false, tpl_chain(K::polar, tp(p[2]), tp(p[17]), l.na));
  add(false, tpl_chain(K::line, tp(p[3]), tp(p[4]), l.n_lines[0]));
  add(false, tpl_chain(K::line, tp(p[4]), tp(p[5]), l.n_lines[1]));
  add(false, tpl_chain(K::line, tp(p[7]), tp(p[8]), l.n_lines[2]));
  add(false, tpl_chain(K::line, tp(p[8]), tp(p[9]), l.n_lines[3]));
  add(false, tpl_chain(K::arc_origin, tp(p[15]), tp(p[3]), l.nc));
  add(false, tpl_chain(K::arc_origin, tp(p[12]), tp(p[17]), l.nc));
  add(true, tpl_chain(K::arc_origin, tp(p[14]), tp(p[15]), l.nw));
  add(true, tpl_chain(K::arc_origin, tp(p[7]), tp(p[14]), l.ns));
  // With RA equal to RP this arc would fall on the arcs at RP, so it is left out; the next line
  // does the same for RE equal to RA.
  if (d.rp < d.ra) add(false, tpl_chain(K::arc_origin, tp(p[8]), tp(p[4]), l.nq));
  if (d.ra < d.re) add(true, tpl_chain(K::arc_origin, tp(p[9]), tp(p[5]), l.nq));
  add(true, s5_arc_about(p[10], p[2], p[6], d.r1, l.n_face));
  add(true, s5_arc_about(p[10], p[11], l.c, d.r0, l.n_tip));
  add(true, s5_arc_about(p[11], p[16], p[1], d.r2, l.n_side));
  add(true, s5_arc_about(p[16], p[12], p[1], d.r2, l.nw));

  auto mean3 = [](S5Pt a, S5Pt b, S5Pt c) {
    return TplPoint{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
  };
  const float from_axis15 = s5_from_axis(p[15]);
  // Each seed must fall inside its own region. Three corners of a region are averaged, or a mid
  // radius is taken at P15's angle, which lies between the axis and the side ray.
  l.body_seed = mean3(p[15], p[3], p[12]);
  l.shoe_seed = mean3(p[17], p[2], p[12]);
  l.yoke_seed = tp(s5_on_ray((d.ra + d.rp) / 2.0f, from_axis15));
  l.ring_seed = tp(s5_on_ray((d.ra + d.re) / 2.0f, from_axis15));
  l.winding_seed = mean3(p[15], p[14], p[12]);

  TplMaterial iron;
  iron.defined = true;
  iron.colour = 4;
  iron.curve_key = curve_key;
  iron.mu_r = 1000.0;
  auto area = [](TplPoint ref, const char* name, int colour, bool fresh, const char* group) {
    TplArea a;
    a.ref = ref;
    a.name = name;
    a.colour = colour;
    a.new_subregion = fresh;
    a.group = group;
    return a;
  };
  TplArea body = area(l.body_seed, "Stpo", 15, true, "pole");
  body.material = iron;
  s.areas.push_back(body);
  // The shoe and yoke do not open a subregion, unlike the body, so they are listed directly after
  // it.
  TplArea shoe = area(l.shoe_seed, "Stpo", 15, false, "pole");
  shoe.material = iron;
  s.areas.push_back(shoe);
  if (d.ra > d.rp) {
    TplArea yoke = area(l.yoke_seed, "Stpo", 4, false, "pole");
    yoke.material = iron;
    s.areas.push_back(yoke);
  }
  if (d.ra < d.re) s.areas.push_back(area(l.ring_seed, "Stpo", 7, true, "ring"));
  if (l.winding) s.areas.push_back(area(l.winding_seed, "", 0, true, ""));

  // The chains cover only the +x half; points with negated x are mirror images, so the window
  // spans the whole pole.
  s.window = {tp(p[2]), tp(p[5]), tp(p[7]), tp(p[9]), {-p[9].x, p[9].y}, {-p[7].x, p[7].y}};
  s.mirror_axis = {tp(p[5]), tp(p[2])};
  // Value zero on the whole outer arc of the pole (the mirror does not carry conditions).
  s.bcond_line = {tp(p[9]), TplPoint{-p[9].x, p[9].y}};
  // The copy takes P7, P9, then their mirror images (the frame swaps the pairs of a part
  // outside the air gap).
  s.corners = {tp(p[9]), tp(p[7]), TplPoint{-p[7].x, p[7].y}, TplPoint{-p[9].x, p[9].y}};
  return l;
}

}  // namespace quelm::model
