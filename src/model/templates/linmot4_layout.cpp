#include "model/templates/linmot4_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace linmot4_layout_detail {

constexpr float kLim4Mm = 0.001f;
constexpr float kLim4Axis = 1e-6f;     // the axis (r-z) or inner edge (x-y) of the mover
constexpr float kLim4SameEnd = 1e-6f;  // two chain ends closer than this are one point
constexpr int kLim4ArcNodes = 5;
constexpr int kLim4PolarNodes = 10;

// Collects the chains, each segment between two points once: a chain whose ends are those of
// a chain laid before (in either direction) is not laid again, and the count of the one
// already there is handed back, so that opposite sides keep matching counts.
class Lim4Chains {
 public:
  explicit Lim4Chains(std::vector<TplChain>& out) : out_(out) {}

  int line(TplPoint a, TplPoint b, int nodes) {
    if (length(a, b) < kLim4SameEnd || nodes < 1) return 0;
    if (const TplChain* old = find(a, b)) return old->nodes;
    out_.push_back(tpl_chain(TplChainKind::line, a, b, nodes));
    return nodes;
  }
  int line_d(TplPoint a, TplPoint b, float dist) {
    if (const TplChain* old = find(a, b)) return old->nodes;
    return line(a, b, ndchn_line_count(length(a, b), dist));
  }
  // A quarter circle about `centre`, counter-clockwise from a to b.
  void arc(TplPoint a, TplPoint b, TplPoint centre, float he) {
    if (length(a, b) < kLim4SameEnd) return;
    TplChain c = tpl_chain(TplChainKind::arc, a, b, kLim4ArcNodes);
    c.centre = centre;
    c.radius = he / 2.0f;
    out_.push_back(c);
  }
  void polar(TplPoint a, TplPoint b) {
    if (length(a, b) < kLim4SameEnd) return;
    out_.push_back(tpl_chain(TplChainKind::polar, a, b, kLim4PolarNodes));
  }

 private:
  static float length(TplPoint a, TplPoint b) {
    return std::hypot(static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y));
  }
  static bool same(TplPoint p, TplPoint q) {
    return std::abs(p.x - q.x) < kLim4SameEnd && std::abs(p.y - q.y) < kLim4SameEnd;
  }
  const TplChain* find(TplPoint a, TplPoint b) const {
    for (const TplChain& c : out_) {
      if (c.kind != TplChainKind::line) continue;
      if ((same(c.a, a) && same(c.b, b)) || (same(c.a, b) && same(c.b, a))) return &c;
    }
    return nullptr;
  }
  std::vector<TplChain>& out_;
};

TplPoint lim4_pt(float x, float y) { return {x, y}; }

TplPoint lim4_centroid(TplPoint a, TplPoint b, TplPoint c) {
  return {static_cast<float>((a.x + b.x + c.x) / 3.0), static_cast<float>((a.y + b.y + c.y) / 3.0)};
}

}  // namespace linmot4_layout_detail

Lim4Dims lim4_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  using namespace linmot4_layout_detail;
  Lim4Dims d;
  d.rz = par[0] == 1.0f;
  d.iron_length = par[0] * kLim4Mm;
  d.h = par[1] * kLim4Mm;
  d.sw = par[2] * kLim4Mm;
  d.h1 = par[3] * kLim4Mm;
  d.hj = par[4] * kLim4Mm;
  d.tw = par[5] * kLim4Mm;
  d.twe = par[6] * kLim4Mm;
  d.le = par[7] * kLim4Mm;
  d.he = par[8] * kLim4Mm;
  d.da = par[9] * kLim4Mm;
  d.hm = par[10] * kLim4Mm;
  d.tp = par[11] * kLim4Mm;
  d.magn_code = par[12];
  d.hjm = par[13] * kLim4Mm;
  d.di = par[14] * kLim4Mm;
  d.fill = std::min(par[15], 100.0f);
  d.nodedist = par[16];
  d.shift = gpar[2] * kLim4Mm;
  d.slots = std::max(ipar[0], 0);
  d.poles = ipar[1];

  d.fn = d.nodedist < 1.0f ? 1.0f : std::pow(d.nodedist, 0.6f);
  d.ag = d.da / 2.0f - d.hm - d.hjm - d.di / 2.0f;
  if (d.ag < 0.0f) {
    d.gap_corrected = true;
    d.gt = 0.001f;
    d.di -= 0.002f;
    d.s = 0.0004f;
  } else {
    d.gt = d.ag;
    d.s = std::min(0.4f * d.ag, 0.001f);
  }
  d.ai = 3.0f * d.fn * d.s;

  d.x0 = d.da / 2.0f;
  d.x1 = d.x0 + d.h1;
  d.x2 = d.x0 + d.h;
  d.x3 = d.x2 + d.hj;
  d.xb1 = d.x0 - d.gt / 3.0f;
  d.xb2 = d.x0 - 2.0f * d.gt / 3.0f;
  d.xa = kLim4Axis;
  d.xm1 = d.di / 2.0f;
  d.xm2 = d.xm1 + d.hjm;
  d.xm3 = d.xm2 + d.hm;

  d.e = d.tw + d.sw;
  const auto n = static_cast<float>(d.slots);
  d.f = std::max(n * d.e / 2.0f, 1.2f * d.le);
  d.l = 2.0f * d.f + n * d.e;
  d.lm = static_cast<float>(d.poles) * d.tp;
  if (d.lm >= d.l) {
    d.l = d.lm;
    d.f = (d.lm - n * d.e) / 2.0f;
    d.c = 0.0f;
  } else {
    d.c = (d.l - d.lm) / 2.0f + d.shift;
  }

  // The magnet width: percent of the pole pitch, a width in mm below the pitch, else the pitch.
  const float code = d.magn_code;
  if (code < 100.0f) {
    d.bm = d.tp * code / 100.0f;
  } else if (par[11] > code) {
    d.bm = code * kLim4Mm;
  } else {
    d.bm = d.tp;
  }
  d.gaps = d.bm < d.tp;
  return d;
}

std::string_view lim4_check(const Lim4Dims& d) {
  if (d.poles < 1) return kLim4NoPoles;
  if (d.h <= 0.0f || d.h1 <= 0.0f || d.h1 >= d.h || d.sw <= 0.0f || d.tw <= 0.0f || d.hj <= 0.0f ||
      d.hm <= 0.0f || d.hjm <= 0.0f || d.xm1 < 0.0f)
    return kLim4NoSlot;
  if (d.le <= 0.0f) return kLim4NoEnd;
  if (d.he < 0.0f) return kLim4NegativeHe;
  if (d.le < 2.0f * d.he || 2.0f * d.he >= d.h) return kLim4ShortEnd;
  if (d.tp <= 0.0f || d.bm <= 0.0f) return kLim4NoMagnet;
  // A negative air gap is corrected by 1 mm: a larger overlap leaves the mover in the band.
  if (d.xm3 >= d.xb2) return kLim4Overlap;
  if (d.lm < d.l && (d.c <= 0.0f || d.c + d.lm >= d.l)) return kLim4Shift;
  return {};
}

namespace linmot4_layout_detail {
namespace {

// The abscissae and lengths the layout works with: x0 the stator's air-gap side, x1 the slot
// opening's depth, x2 the slot's bottom, x3 the yoke's back; xb1, xb2 the band; xa, xm1..xm3
// the mover's inner edge, yoke and magnets; f the first tooth's middle, u the last one's, l the
// model's length.
struct Lim4Frame {
  float x0 = 0, x1 = 0, x2 = 0, x3 = 0, xb1 = 0, xb2 = 0;
  float s = 0, ai = 0, he = 0, le = 0, f = 0, l = 0, u = 0;
  float xa = 0, xm1 = 0, xm2 = 0, xm3 = 0;
  bool inner = false;  // the mover has an inner region
  bool block = false;  // the end blocks have an end step (HE > 0)
};

// A mover yoke within this of the axis (or inner edge) reaches it.
constexpr float kInnerRegion = 1e-5f;

Lim4Frame lim4_frame(const Lim4Dims& d) {
  Lim4Frame g;
  g.x0 = d.x0, g.x1 = d.x1, g.x2 = d.x2, g.x3 = d.x3, g.xb1 = d.xb1, g.xb2 = d.xb2;
  g.s = d.s, g.ai = d.ai, g.he = d.he, g.le = d.le, g.f = d.f, g.l = d.l;
  g.inner = d.xm1 > d.xa + kInnerRegion;
  g.xa = g.inner ? d.xa : d.xm1;
  g.xm1 = d.xm1, g.xm2 = d.xm2, g.xm3 = d.xm3;
  g.u = d.f + static_cast<float>(d.slots) * d.e;
  g.block = g.he > 0.0f;
  return g;
}

struct Lim4Areas {
  Lim4Layout& lo;
  void add(TplPoint p, Lim4Region kind) { lo.areas.push_back({p, kind}); }
};

// The lower end block: the yoke block, the end piece and the band along it; then the lower
// edge.
void lay_lower_end(const Lim4Frame& g, Lim4Chains& ch, Lim4Areas& area) {
  const auto P = lim4_pt;
  const float x0 = g.x0, x2 = g.x2, x3 = g.x3, xb1 = g.xb1, xb2 = g.xb2;
  const float s = g.s, ai = g.ai, he = g.he, le = g.le, f = g.f;
  const int n8 = ch.line_d(P(x2, f), P(x2, f - he), ai);
  ch.line(P(x3, f - he), P(x3, f), n8);
  ch.line_d(P(x3, f - he), P(x2, f - he), ai);
  ch.line_d(P(x2, f), P(x3, f), ai);
  ch.line_d(P(x0 + 2 * he, f - he), P(x2, f - he), ai);
  ch.arc(P(x0, f - le + he), P(x0 + he, f - le), P(x0 + he, f - le + he), he);
  ch.line_d(P(x0 + he, f - 2 * he), P(x0 + he, f - le), s);
  ch.arc(P(x0 + 2 * he, f - he), P(x0 + he, f - 2 * he), P(x0 + 2 * he, f - 2 * he), he);
  ch.line_d(P(x0, f - le + he), P(x0, f), s);
  const int nb = ch.line_d(P(xb1, f), P(xb1, f - le + he), s);
  ch.line(P(xb2, f), P(xb2, f - le + he), nb);
  const int cc = ch.line_d(P(x0, f), P(xb1, f), s);
  ch.line(P(xb1, f), P(xb2, f), cc);
  ch.line(P(xb1, f - le + he), P(xb2, f - le + he), cc);
  ch.line(P(xb1, f - le + he), P(x0, f - le + he), cc);
  if (g.block) area.add(P((2 * x2 + x3) / 3, f - 2 * he / 3), Lim4Region::stator_yoke);
  area.add(P((x0 + xb1) / 2, f - (le - he) / 2), Lim4Region::air);
  area.add(P((xb1 + xb2) / 2, f - (le - he) / 2), Lim4Region::air);

  // The lower edge.
  ch.line_d(P(xb1, f - le + he), P(xb1, 0), s);
  ch.line_d(P(xb2, f - le + he), P(xb2, 0), s);
  ch.line(P(xb1, 0), P(xb2, 0), cc);
  // The band strip beyond the end piece is closed in any case (also without an end step).
  area.add(P((xb1 + xb2) / 2, (f - le + he) / 2), Lim4Region::air);
  ch.polar(P(xb1, 0), P(x3, 0));
  ch.polar(P(x3, f - he), P(x3, 0));
  // The air at the end, picked below the end piece, where it spans from the band to the back.
  area.add(P((xb1 + 2 * x3) / 3, (f - le) / 2), Lim4Region::air);
}

// The points of one slot pitch, from the middle of a tooth (ya) to the middle of the next
// (yd): on the air-gap side (bore), at the slot opening's depth (open), at the slot's bottom
// (yoke) and the back; "edge" the tooth's edges at TW / 2 from the middles; the band's sides.
struct SlotPitch {
  TplPoint bore_mid, yoke_mid, back_mid, back_next, yoke_next, bore_next;
  TplPoint bore_edge, open_edge, yoke_edge, yoke_edge_next, open_edge_next, bore_edge_next;
  TplPoint band_in, band_out, band_in_next, band_out_next;
};

SlotPitch slot_pitch_points(const Lim4Dims& d, const Lim4Frame& g, float ya, float yd) {
  const auto P = lim4_pt;
  const float yb = ya + d.tw / 2, yc = yd - d.tw / 2;
  SlotPitch t;
  t.bore_mid = P(g.x0, ya), t.yoke_mid = P(g.x2, ya), t.back_mid = P(g.x3, ya);
  t.back_next = P(g.x3, yd), t.yoke_next = P(g.x2, yd), t.bore_next = P(g.x0, yd);
  t.bore_edge = P(g.x0, yb), t.open_edge = P(g.x1, yb), t.yoke_edge = P(g.x2, yb);
  t.yoke_edge_next = P(g.x2, yc), t.open_edge_next = P(g.x1, yc), t.bore_edge_next = P(g.x0, yc);
  t.band_in = P(g.xb1, ya), t.band_out = P(g.xb2, ya);
  t.band_in_next = P(g.xb1, yd), t.band_out_next = P(g.xb2, yd);
  return t;
}

// The slot pitches, each from the middle of one tooth to the middle of the next, with the
// coil sides of the first two.
void lay_slot_pitches(const Lim4Dims& d, const Lim4Frame& g, Lim4Chains& ch, Lim4Areas& area) {
  const float s = g.s, ai = g.ai;
  for (int k = 0; k < d.slots; ++k) {
    const SlotPitch t = slot_pitch_points(d, g, d.f + static_cast<float>(k) * d.e,
                                          d.f + static_cast<float>(k + 1) * d.e);
    const int q1 = ch.line_d(t.bore_mid, t.bore_edge, s);
    ch.line(t.bore_next, t.bore_edge_next, q1);
    const int q2 = ch.line_d(t.bore_edge_next, t.bore_edge, s);
    ch.line(t.open_edge_next, t.open_edge, q2);
    ch.line(t.band_in, t.band_in_next, q2 + 2 * q1 - 2);
    ch.line(t.band_out, t.band_out_next, q2 + 2 * q1 - 2);
    const int q3 = ch.line_d(t.bore_mid, t.band_in, s);
    ch.line(t.band_out, t.band_in, q3);
    ch.line(t.bore_next, t.band_in_next, q3);
    ch.line(t.band_in_next, t.band_out_next, q3);
    const int q4 = ch.line_d(t.yoke_mid, t.yoke_edge, s);
    ch.line(t.yoke_edge_next, t.yoke_next, q4);
    ch.line_d(t.yoke_edge_next, t.yoke_edge, ai);
    const int q6 = ch.line_d(t.open_edge, t.bore_edge, s);
    ch.line(t.bore_edge_next, t.open_edge_next, q6);
    const int q7 = ch.line_d(t.open_edge, t.yoke_edge, ai);
    ch.line(t.yoke_edge_next, t.open_edge_next, q7);
    ch.line(t.bore_mid, t.yoke_mid, q6 + q7 - 1);
    ch.line(t.bore_next, t.yoke_next, q6 + q7 - 1);
    const int q8 = ch.line_d(t.yoke_mid, t.yoke_edge, ai);
    ch.line(t.yoke_next, t.yoke_edge_next, q8);
    const int q9 = ch.line_d(t.yoke_edge_next, t.yoke_edge, ai);
    ch.line(t.back_mid, t.back_next, q9 + 2 * q8 - 2);
    const int q10 = ch.line_d(t.yoke_mid, t.back_mid, ai);
    ch.line(t.yoke_next, t.back_next, q10);

    area.add(lim4_centroid(t.yoke_mid, t.back_mid, t.back_next), Lim4Region::stator_yoke);
    area.add(lim4_centroid(t.bore_mid, t.yoke_mid, t.yoke_edge), Lim4Region::tooth);
    area.add(lim4_centroid(t.bore_next, t.bore_edge_next, t.yoke_next), Lim4Region::tooth);
    area.add(lim4_centroid(t.yoke_edge, t.yoke_edge_next, t.open_edge), Lim4Region::air);
    area.add(lim4_centroid(t.bore_edge, t.open_edge, t.bore_edge_next), Lim4Region::air);
    area.add(lim4_centroid(t.bore_mid, t.band_in, t.bore_next), Lim4Region::air);
    area.add(lim4_centroid(t.band_in, t.band_out, t.band_in_next), Lim4Region::air);
    if (k < 2) {
      area.lo.coil_refs[static_cast<std::size_t>(k)] =
          lim4_centroid(t.yoke_edge, t.yoke_edge_next, t.open_edge);
      area.lo.coil_ref_count = k + 1;
    }
  }
  // Without a slot pitch the two end pieces meet at y = f: the line between them closes both.
  if (d.slots == 0) ch.line_d(lim4_pt(g.x0, g.f), lim4_pt(g.x2, g.f), ai);
}

// The upper end block, the mirror image of the lower one, and the upper edge.
void lay_upper_end(const Lim4Frame& g, Lim4Chains& ch, Lim4Areas& area) {
  const auto P = lim4_pt;
  const float x0 = g.x0, x2 = g.x2, x3 = g.x3, xb1 = g.xb1, xb2 = g.xb2;
  const float s = g.s, ai = g.ai, he = g.he, le = g.le, f = g.f, l = g.l, u = g.u;
  const int n16 = ch.line_d(P(x2, u), P(x2, u + he), ai);
  ch.line(P(x3, u + he), P(x3, u), n16);
  ch.line_d(P(x3, u + he), P(x2, u + he), ai);
  ch.line_d(P(x0 + 2 * he, u + he), P(x2, u + he), ai);
  ch.line_d(P(x0 + he, u + 2 * he), P(x0 + he, u + le), s);
  const int nb2 = ch.line_d(P(x0, u + le - he), P(x0, u), s);
  ch.arc(P(x0 + he, u + 2 * he), P(x0 + 2 * he, u + he), P(x0 + 2 * he, u + 2 * he), he);
  ch.line(P(xb1, u), P(xb1, u + le - he), nb2);
  ch.line(P(xb2, u), P(xb2, u + le - he), nb2);
  const int cc2 = ch.line_d(P(x0, u + le - he), P(xb1, u + le - he), s);
  ch.line(P(xb2, u + le - he), P(xb1, u + le - he), cc2);
  ch.arc(P(x0 + he, u + le), P(x0, u + le - he), P(x0 + he, u + le - he), he);
  if (g.block) {
    area.add(P((2 * x2 + x3) / 3, u + 2 * he / 3), Lim4Region::stator_yoke);
    area.add(P((x0 + 2 * he + 2 * x2) / 3, f - 2 * he / 3), Lim4Region::end_piece);
    area.add(P((x0 + 2 * he + 2 * x2) / 3, u + 2 * he / 3), Lim4Region::end_piece);
  }
  area.add(P((x0 + xb1) / 2, u + (le - he) / 2), Lim4Region::air);
  area.add(P((xb1 + xb2) / 2, u + (le - he) / 2), Lim4Region::air);

  // The upper edge.
  ch.polar(P(x3, u + he), P(x3, l));
  ch.polar(P(xb1, l), P(x3, l));
  ch.line_d(P(xb1, u + le - he), P(xb1, l), s);
  ch.line_d(P(xb2, u + le - he), P(xb2, l), s);
  ch.line(P(xb1, l), P(xb2, l), cc2);
  area.add(P((xb1 + xb2) / 2, (u + le - he + l) / 2), Lim4Region::air);
  area.add(P((xb1 + 2 * x3) / 3, l - (f - le) / 2), Lim4Region::air);
}

// The mover's poles lie from C on at the pole pitch; with gaps the magnets are narrower.
float pole_y(const Lim4Dims& d, int j) { return d.c + static_cast<float>(j) * d.tp; }

// The mover's chains in the iron and the air take twice the air gap's node distance.
constexpr float kMoverSpread = 2.0f;

// One pole of the mover: the magnet's sides and the gaps beside it, the yoke and the inner
// region.
void lay_mover_pole(const Lim4Dims& d, const Lim4Frame& g, int j, Lim4Chains& ch, Lim4Areas& area) {
  const auto P = lim4_pt;
  const float s = g.s, xa = g.xa, xm1 = g.xm1, xm2 = g.xm2, xm3 = g.xm3;
  const bool inner = g.inner;
  const float edge = (d.tp - d.bm) / 2;
  const float y0 = pole_y(d, j - 1), y3 = pole_y(d, j);
  const float ya = d.gaps ? y0 + edge : y0, yb = d.gaps ? y3 - edge : y3;
  const int m1 = ch.line_d(P(xm3, y3), P(xm2, y3), s);
  if (j == 1) ch.line(P(xm2, y0), P(xm3, y0), m1);
  if (d.gaps) {
    ch.line(P(xm3, ya), P(xm2, ya), m1);
    ch.line(P(xm2, yb), P(xm3, yb), m1);
    const int m2 = ch.line_d(P(xm2, y0), P(xm2, ya), s);
    ch.line(P(xm3, ya), P(xm3, y0), m2);
    ch.line(P(xm3, yb), P(xm3, y3), m2);
    ch.line(P(xm2, yb), P(xm2, y3), m2);
  }
  const int m3 = ch.line_d(P(xm2, ya), P(xm2, yb), s);
  ch.line(P(xm3, ya), P(xm3, yb), m3);
  const int m4 = ch.line_d(P(xm1, y0), P(xm1, y3), kMoverSpread * s);
  if (inner) ch.line(P(xa, y0), P(xa, y3), m4);
  const int m5 = ch.line_d(P(xm2, y3), P(xm1, y3), kMoverSpread * s);
  if (j == 1) ch.line(P(xm1, y0), P(xm2, y0), m5);
  if (inner) {
    const int m6 = ch.line_d(P(xm1, y3), P(xa, y3), kMoverSpread * s);
    if (j == 1) ch.line(P(xa, y0), P(xm1, y0), m6);
  }
  const float ym = (y0 + y3) / 2;
  if (inner) area.add(P((xa + xm1) / 2, ym), Lim4Region::air);
  area.add(P((xm1 + xm2) / 2, ym), Lim4Region::mover_yoke);
  if (d.gaps) {
    area.add(P((xm2 + xm3) / 2, (y0 + ya) / 2), Lim4Region::air);
    area.add(P((xm2 + xm3) / 2, (yb + y3) / 2), Lim4Region::air);
  }
}

// The mover: its lower end, the poles, its upper end; then the magnets, the odd poles first.
void lay_mover(const Lim4Dims& d, const Lim4Frame& g, Lim4Chains& ch, Lim4Areas& area) {
  const auto P = lim4_pt;
  const float s = g.s, l = g.l, xa = g.xa, xm2 = g.xm2, xm3 = g.xm3, xb2 = g.xb2;
  const float top = pole_y(d, d.poles);
  const bool below = d.c > 0.0f, above = top < l;
  if (below) {
    ch.line(P(xb2, 0), P(xm3, 0), 2);
    ch.line_d(P(xm3, 0), P(xa, 0), kMoverSpread * s);
    ch.line_d(P(xa, 0), P(xa, d.c), kMoverSpread * s);
  } else {
    ch.line_d(P(xb2, 0), P(xm3, 0), s);
  }
  for (int j = 1; j <= d.poles; ++j) lay_mover_pole(d, g, j, ch, area);
  if (above) {
    ch.line(P(xb2, l), P(xm3, l), 2);
    ch.line_d(P(xm3, l), P(xa, l), kMoverSpread * s);
    ch.line_d(P(xa, l), P(xa, top), kMoverSpread * s);
  } else {
    ch.line_d(P(xb2, l), P(xm3, l), s);
  }
  area.add(P((xm3 + xb2) / 2, l / 2), Lim4Region::air);

  const float edge = (d.tp - d.bm) / 2;
  for (int parity = 1; parity >= 0; --parity) {
    for (int j = 1; j <= d.poles; ++j) {
      if (j % 2 != parity) continue;
      const float y0 = pole_y(d, j - 1), y3 = pole_y(d, j);
      const float ya = d.gaps ? y0 + edge : y0, yb = d.gaps ? y3 - edge : y3;
      area.add(P((2 * xm2 + xm3) / 3, (2 * ya + yb) / 3),
               parity == 1 ? Lim4Region::magnet_odd : Lim4Region::magnet_even);
    }
  }
}

}  // namespace
}  // namespace linmot4_layout_detail

Lim4Layout lim4_layout(const Lim4Dims& d) {
  using namespace linmot4_layout_detail;
  Lim4Layout lo;
  Lim4Chains ch(lo.chains);
  Lim4Areas area{lo};
  const Lim4Frame g = lim4_frame(d);
  lay_lower_end(g, ch, area);
  lay_slot_pitches(d, g, ch, area);
  lay_upper_end(g, ch, area);
  lay_mover(d, g, ch, area);
  const bool below = d.c > 0.0f;
  lo.corners = {lim4_pt(g.x3, g.l), lim4_pt(g.xa, g.l), lim4_pt(below ? g.xa : 0.0f, 0),
                lim4_pt(g.x3, 0)};
  lo.win_hi_x = std::max(d.hjm + d.hm + d.gt + d.h + d.hj, g.x3);
  lo.win_hi_y = std::max(2.0f * static_cast<float>(d.slots) * d.e, g.l);
  return lo;
}

}  // namespace quelm::model
