#include "model/templates/stator_kw_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace stator_kw_layout {
namespace {

constexpr float kKwMinLength = 1e-6f;
constexpr const char* kKwWidths = " Number of coils or TW+KW too large ";
constexpr const char* kKwAirgap = " Size of airgap too small ";
constexpr const char* kKwTip = " Tooth width airgap TB too large ";
constexpr const char* kKwDepths = " Slot depths do not fit between RI and RA ";

float kw_dist(KwPt a, KwPt b) { return std::hypot(b.x - a.x, b.y - a.y); }
float kw_radius(KwPt a) { return std::hypot(a.x, a.y); }
KwPt kw_on_pitch(float r, float s, float c) { return {r * s, r * c}; }
TplPoint kw_tp(KwPt p) { return {p.x, p.y}; }
TplPoint kw_neg_x(KwPt p) { return {-static_cast<double>(p.x), p.y}; }

// The key points that depend on the slot only (P1..P25 and their aliases); the air-gap points
// P26..P30 are set by the caller. d carries the signs of kw_sign.
struct KwPoints {
  std::array<KwPt, 47> p{};
  float j = 0, g = 0, o = 0, t = 0;
  float i = 0, k = 0, l = 0, dc = 0, m = 0;
  int flank_case = 0;
  bool finite = true;
};

KwPoints kw_key_points(const KwDims& d, float F, float h) {
  KwPoints q;
  auto& P = q.p;
  const float s = std::sin(h), c = std::cos(h);
  q.t = d.tb / 2.0f;
  q.o = d.tw / 2.0f;
  q.j = d.sw + d.tw / 2.0f;
  q.g = (d.kw - d.sw) / 2.0f;
  q.i = F + d.t1;
  q.k = q.i + d.t2;
  q.l = q.k + d.t3;
  q.dc = q.l + d.hs;
  q.m = 2.0f * d.t1;
  const float j = q.j, o = q.o;
  const float af2 = F * F - j * j, tip2 = F * F - q.t * q.t;
  q.finite = af2 > 0.0f && tip2 > 0.0f;
  const float af = std::sqrt(std::max(af2, 0.0f));
  P[1] = {0.0f, F};
  P[2] = {q.t, std::sqrt(std::max(tip2, 0.0f))};
  P[3] = {o, q.i};
  P[4] = {o - q.g, q.k};
  P[5] = {o, q.l};
  P[6] = {o, q.l + q.m};
  P[7] = {o, q.dc};
  P[8] = {j, q.dc};
  // The flank of the unwound tooth: on the circle through the tip corner P3 when the bore lies
  // outside the tip height there (a rotor), else from the bore or from the tip height.
  float y12 = 0.0f;
  const float through_tip = o * o + q.i * q.i - j * j;
  if (F > std::sqrt((d.t1 + af) * (d.t1 + af) + j * j)) {
    q.flank_case = 1;
    if (through_tip <= 0.0f) q.finite = false;
    y12 = std::sqrt(std::max(through_tip, 0.0f));
  } else if (d.closing != 0.0f) {
    q.flank_case = 2;
    y12 = d.t1 + af;
  } else {
    q.flank_case = 3;
    y12 = q.i;
  }
  float y11 = y12 + d.t2, y10 = y11 + d.t3, y9 = y10 + q.m;
  if (q.flank_case == 3) y11 = q.k, y10 = q.l, y9 = q.l + q.m;
  P[9] = {j, y9};
  P[10] = {j, y10};
  P[11] = {j + q.g, y11};
  P[12] = {j, y12};
  P[13] = {j, af};
  const float cr = d.closing > 0.0f ? std::fabs(y10) : q.l;
  const float er = d.closing > 0.0f ? q.m + cr : q.l + q.m;
  P[14] = kw_on_pitch(F, s, c);
  P[15] = kw_on_pitch(cr, s, c);
  P[16] = kw_on_pitch(er, s, c);
  P[17] = kw_on_pitch(kw_radius(P[8]), s, c);
  P[18] = kw_on_pitch(d.ra, s, c);
  P[19] = {0.0f, d.ra};
  P[20] = {0.0f, q.dc};
  P[21] = {0.0f, q.l + q.m};
  P[22] = {0.0f, q.l};
  P[23] = {0.0f, F};
  P[24] = P[2];
  P[25] = P[13];
  P[31] = P[32] = P[14];
  P[33] = P[22];
  const bool no_t3 = d.t3 < 1e-6f && d.t3 > -1e-6f;
  P[34] = no_t3 ? P[4] : P[5];
  P[35] = no_t3 ? P[11] : P[10];
  P[36] = P[15];
  P[37] = P[5];
  P[38] = P[10];
  P[39] = P[6];
  P[40] = P[21];
  P[41] = P[9];
  P[42] = P[16];
  P[43] = P[20];
  P[44] = P[7];
  P[45] = P[8];
  P[46] = P[17];
  return q;
}

// The distance of a point from the pitch boundary, positive on the tooth side.
float kw_from_pitch(KwPt p, float h) { return p.y * std::sin(h) - p.x * std::cos(h); }

}  // namespace
}  // namespace stator_kw_layout

KwDims kw_dims(std::span<const float> par) {
  auto mm = [&par](std::size_t i) { return i < par.size() ? par[i] * 0.001f : 0.0f; };
  KwDims d;
  d.ri = mm(0);
  d.ra = mm(1);
  d.t1 = mm(2);
  d.t2 = mm(3);
  d.t3 = mm(4);
  d.hs = mm(5);
  d.sw = mm(6);
  d.kw = mm(7);
  d.tw = mm(8);
  d.tb = mm(9);
  d.f = par.size() > 10 ? par[10] : 0.0f;
  d.hag = mm(11);
  d.closing = par.size() > 12 ? par[12] : 0.0f;
  if (d.t1 < 1e-6f) {
    d.t1 = d.tw / 5.0f;
    if (d.t1 > d.hs / 2.0f) d.t1 = d.hs / 5.0f;
  }
  if (d.t2 < 1e-6f && d.t3 < 1e-6f) d.kw = d.sw;
  return d;
}

KwDims kw_sign(const KwDims& d) {
  KwDims s = d;
  if (!d.stator()) {
    s.t1 = -d.t1;
    s.t2 = -d.t2;
    s.t3 = -d.t3;
    s.hs = -d.hs;
    s.hag = -d.hag;
  }
  return s;
}

std::string kw_refusal_text(KwRefusal r) {
  using namespace stator_kw_layout;
  switch (r) {
    case KwRefusal::none: return {};
    case KwRefusal::widths: return kKwWidths;
    case KwRefusal::airgap: return kKwAirgap;
    case KwRefusal::tip: return kKwTip;
    case KwRefusal::depths: return kKwDepths;
  }
  return {};
}

KwRefusal kw_check(const KwDims& d, float f_radius, float h) {
  using namespace stator_kw_layout;
  if (0.6f * d.tw + d.sw > h * f_radius) return KwRefusal::widths;
  if (d.hag < 0.0002f) return KwRefusal::airgap;
  // The shapes the half pitch needs: every width and depth positive, the slot and the corner
  // inside the pitch with an unwound tooth left beside them, the tip short of the unwound
  // tooth, the coil space deeper than the two tip heights and the slot clear of the yoke circle.
  if (d.sw <= 0.0f || d.tw <= 0.0f || d.kw <= 0.0f || d.tb < 0.0f) return KwRefusal::widths;
  const KwPoints q = kw_key_points(kw_sign(d), f_radius, h);
  const auto& P = q.p;
  if (!q.finite || q.g >= q.o) return KwRefusal::widths;
  // The unwound tooth keeps at least a tenth of the wound tooth's width along its flank.
  for (int i : {8, 9, 10, 11, 12, 13}) {
    if (2.0f * kw_from_pitch(P[static_cast<std::size_t>(i)], h) < d.tw / 10.0f) {
      return KwRefusal::widths;
    }
  }
  if (q.t >= q.j) return KwRefusal::tip;
  if (d.t2 < 0.0f || d.t3 < 0.0f || d.hs <= 2.0f * d.t1) return KwRefusal::depths;
  // Along the wound tooth and along the unwound tooth the points follow each other into the
  // depth (s = 1 away from the centre for a stator, towards it for a rotor).
  const float s = d.stator() ? 1.0f : -1.0f;
  if (s * (q.i - P[2].y) <= 0.0f) return KwRefusal::depths;
  const int along_j[] = {13, 12, 10, 9, 8};
  for (std::size_t i = 0; i + 1 < std::size(along_j); ++i) {
    const float a = P[static_cast<std::size_t>(along_j[i])].y;
    const float b = P[static_cast<std::size_t>(along_j[i + 1])].y;
    if (s * (b - a) < 0.0f) return KwRefusal::depths;
  }
  if (s * (P[8].y - P[9].y) <= 0.0f) return KwRefusal::depths;
  if (d.stator()) {
    const float far = std::max({kw_radius(P[8]), kw_radius(P[11]), kw_radius(P[7])});
    if (far >= d.ra) return KwRefusal::depths;
  } else if (q.dc <= d.ra) {
    return KwRefusal::depths;
  }
  return KwRefusal::none;
}

float kw_coarser(float rel) { return rel > 2.5f ? rel + 0.5f : rel + 0.25f; }

KwLayout kw_layout(const KwDims& d, const KwFrame& fr, int curve_key) {
  using namespace stator_kw_layout;
  KwLayout out;
  const float F = fr.f_radius, h = fr.h;
  const float sn = std::sin(h), cs = std::cos(h);
  KwPoints q = kw_key_points(d, F, h);
  auto& P = q.p;
  out.flank_case = q.flank_case;
  // The air-gap band: half way and at its full height in front of the bore.
  const float rm = fr.band ? F - d.hag / 2.0f : F;
  const float ro = fr.band ? F - d.hag : F;
  P[26] = {0.0f, rm};
  P[27] = kw_on_pitch(rm, sn, cs);
  P[28] = {0.0f, ro};
  P[29] = kw_on_pitch(ro, sn, cs);
  P[30] = P[27];

  // Node distances: w along the air gap, b in the iron.
  float rel = d.f, p = 0.0f;
  if (rel < 0.2f) {
    rel = 1.0f;
    p = 1.0f;
  } else if (rel < 0.5f) {
    rel = 0.5f;
    p = 0.6597539f;
  } else {
    p = std::pow(rel, 0.6f);
  }
  out.rel = rel;
  float w = F * fr.step;
  const int nh = nint(h / fr.step) + 1;
  const float hag = std::fabs(d.hag);
  const float b = hag < 0.0015f ? p * 5.5f * w : p * 3.5f * w;
  if (w > b) w = b;
  out.w = w;
  out.b = b;
  out.nh = nh;

  auto& N = out.n;
  std::array<float, 47> D{};
  for (std::size_t i = 1; i <= 45; ++i) {
    D[i] = kw_dist(P[i], P[i + 1]);
    N[i] = D[i] > kKwMinLength ? nint(D[i] / w) + 1 : 0;
  }
  for (std::size_t i : {7u, 8u, 17u, 33u, 39u}) {
    N[i] = D[i] > kKwMinLength ? nint(D[i] / b) + 1 : 0;
  }
  if (D[39] > kKwMinLength) N[39] = nint(1.5f * D[39] / b) + 1;
  if (N[8] <= 3) N[8] = 4;
  if (N[7] <= 2) N[7] = 3;
  N[2] = std::min(N[2], 3);
  N[3] = std::min(N[3], 3);
  N[4] = std::min(N[4], 3);
  N[12] = N[2];
  N[11] = N[3];
  N[6] = N[8];
  N[16] = N[8];
  N[20] = N[8];
  N[10] = N[4];
  // Without T3 the corner piece P10 -> P11 still closes the coil-space side of the unwound tooth.
  if (N[10] == 0 && D[10] > kKwMinLength) N[10] = std::max(nint(D[10] / w) + 1, 2);
  if (N[39] <= 2) N[39] += 1;
  N[22] = std::max(N[2] + N[3] + N[4] - 3, 3);
  N[19] = N[17];
  N[33] = (2 * N[33] == 2 || 2 * N[33] < 1) ? 2 * N[33] + 2 : 2 * N[33] + 1;
  for (std::size_t i = 1; i <= 45; ++i) {
    if (N[i] == 1) N[i] = 2;
  }
  if (N[13] <= 3) N[13] += 1;
  N[17] = std::max(N[17], 3);
  N[19] = std::max(N[19], 3);
  N[39] = std::max(N[39], 3);
  N[18] = N[7] + 2 * N[39] - 2;
  N[24] = nh - N[1] - N[13] + 2;

  // The count of the chains at the node distance 1.4 w, as the first of them settles it.
  const float dk = 1.4f * w, len56 = D[5];
  out.k = (dk > 0.0f && 1.3f * len56 > dk) ? nint(len56 / dk) + 1 : 2;
  const int k = out.k;
  // The opening's share of the bore nodes may come out below two: its chains keep two nodes.
  const int n24 = std::max(N[24], 2);

  TplSector& s = out.sector;
  s.window = {kw_tp(P[14]), kw_tp(P[18]), kw_tp(P[19]), kw_tp(P[1])};
  auto chain = [&s](TplChainKind kind, KwPt a, KwPt b2, int nodes) {
    s.chains.push_back(tpl_chain(kind, kw_tp(a), kw_tp(b2), nodes));
  };
  using K = TplChainKind;
  const bool on = fr.nodes;
  out.closing_region = d.t2 != 0.0f || d.t3 != 0.0f;
  chain(K::arc_origin, P[2], P[1], N[1]);
  chain(K::line, P[2], P[3], N[2]);
  chain(K::line, P[3], P[4], N[3]);
  chain(K::line, P[4], P[5], N[4]);
  chain(K::line, P[5], P[6], k);
  if (on) chain(K::line, P[21], P[22], k);
  chain(K::line, P[9], P[10], k);
  if (on) chain(K::line, P[15], P[16], k);
  chain(K::polar, P[6], P[7], N[6]);
  chain(K::line, P[7], P[8], N[7]);
  chain(K::polar, P[8], P[9], N[8]);
  chain(K::line, P[10], P[11], N[10]);
  chain(K::line, P[11], P[12], N[11]);
  chain(K::line, P[12], P[13], N[12]);
  if (on) {
    chain(K::polar, P[16], P[17], N[16]);
    chain(K::line, P[17], P[18], N[17]);
    chain(K::line, P[19], P[20], N[19]);
    chain(K::polar, P[20], P[21], N[20]);
    chain(K::line, P[23], P[22], N[22]);
    chain(K::line, P[14], P[15], N[22]);
  }
  chain(K::arc_origin, P[14], P[13], N[13]);
  if (on) {
    chain(K::line, P[33], P[34], N[33]);
    chain(K::line, P[35], P[36], N[33]);
    // Without the closing region the line across the slot would run beside the arc that closes
    // the opening, between the same two points: the opening's arc bounds the coil space then.
    if (out.closing_region) chain(K::line, P[5], P[10], n24);
    chain(K::line, P[39], P[40], N[39]);
    chain(K::line, P[41], P[42], N[39]);
    chain(K::line, P[43], P[44], N[39]);
    chain(K::line, P[45], P[46], N[39]);
  }
  chain(K::arc_origin, P[18], P[19], N[18]);
  if (on) {
    chain(K::arc_origin, P[25], P[24], n24);
    chain(K::arc_origin, P[12], P[3], n24);
  }

  // The band in two layers: radial pieces at the tooth axis and the pitch boundary, arcs of nh
  // nodes at the middle and the full band height.
  const bool band = fr.band && on;
  if (band) {
    chain(K::line, P[1], P[26], 2);
    chain(K::line, P[14], P[27], 2);
    chain(K::arc_origin, P[27], P[26], nh);
    chain(K::line, P[26], P[28], 2);
    chain(K::line, P[27], P[29], 2);
    chain(K::arc_origin, P[29], P[28], nh);
  }

  auto seed = [&P](int a, int b2, int c) {
    const KwPt& pa = P[static_cast<std::size_t>(a)];
    const KwPt& pb = P[static_cast<std::size_t>(b2)];
    const KwPt& pc = P[static_cast<std::size_t>(c)];
    return TplPoint{(pa.x + pb.x + pc.x) / 3.0f, (pa.y + pb.y + pc.y) / 3.0f};
  };
  auto air = [&s](TplPoint at) {
    TplArea a;
    a.ref = at;
    s.areas.push_back(a);
  };
  if (band) {
    const float phi = kPi / 2.0f - h / 2.0f;
    for (float r : {F - d.hag / 4.0f, F - 0.75f * d.hag}) {
      air(TplPoint{r * std::cos(phi), r * std::sin(phi)});
    }
  }
  const TplPoint iron[] = {seed(1, 2, 3),   seed(22, 5, 6),  seed(21, 7, 6), seed(20, 7, 19),
                           seed(9, 16, 17), seed(16, 10, 15), seed(12, 13, 14)};
  out.iron_seed = iron[0];
  bool first = true;
  for (const TplPoint& at : iron) {
    TplArea a;
    a.ref = at;
    a.name = "stat";
    a.colour = 15;
    a.group = "stat";
    a.new_subregion = first;
    first = false;
    a.material = {true, 4, curve_key, 1000.0, 1.0};
    s.areas.push_back(a);
  }
  air(seed(6, 7, 8));
  air(seed(13, 2, 3));
  // The closing region between the opening's arc and the line across the slot: in the middle of
  // the slot, half way between them (a centroid of P3, P4 and P11 falls onto the arc without T2).
  if (out.closing_region) {
    const KwPt& a = P[3];
    const KwPt& b2 = P[5];
    const KwPt& c = P[10];
    const KwPt& e = P[12];
    air(TplPoint{(a.x + b2.x + c.x + e.x) / 4.0f, (a.y + b2.y + c.y + e.y) / 4.0f});
  }

  // Mirror about the tooth axis, from the yoke to the band for a stator, the other way round
  // for a rotor; the corners of the pitch and the value zero along the yoke arc.
  const TplPoint yoke_axis = kw_tp(P[19]), band_axis = kw_tp(P[28]);
  s.mirror_axis = d.stator() ? std::array<TplPoint, 2>{yoke_axis, band_axis}
                             : std::array<TplPoint, 2>{band_axis, yoke_axis};
  s.corners = {kw_tp(P[18]), kw_tp(P[29]), kw_neg_x(P[29]), kw_neg_x(P[18])};
  s.bcond_line = d.stator() ? std::array<TplPoint, 2>{kw_tp(P[18]), kw_neg_x(P[18])}
                            : std::array<TplPoint, 2>{kw_neg_x(P[18]), kw_tp(P[18])};
  s.bcond = on;
  for (std::size_t i = 0; i <= 46; ++i) out.p[i] = P[i];
  return out;
}

}  // namespace quelm::model
