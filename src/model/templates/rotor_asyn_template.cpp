#include "model/templates/rotor_asyn_template.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_variants.h"
#include "model/db/db_elements.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace {

struct Pt {
  float x = 0.0f, y = 0.0f;
};

float dist(Pt a, Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }

Pt turned(Pt p, float angle) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(p.x, p.y, r, phi);
  Pt q;
  pol_to_cart(r, phi + angle, q.x, q.y);
  return q;
}

Pt polar(float r, float phi) {
  Pt q;
  pol_to_cart(r, phi, q.x, q.y);
  return q;
}

// Restores the pick distance on every return.
class PickDistance {
 public:
  explicit PickDistance(float factor) : saved_(grf::view().max_dist) {
    grf::view().max_dist *= factor;
  }
  ~PickDistance() { grf::view().max_dist = saved_; }
  PickDistance(const PickDistance&) = delete;
  PickDistance& operator=(const PickDistance&) = delete;

 private:
  float saved_;
};

// Lays the chains of the half slot, each turned by rho about the origin.
struct Layer {
  float rho;

  void line(Pt a, Pt b, int n) const {
    float x2 = b.x, y2 = b.y;
    ndchn_line(a.x, a.y, x2, y2, n, rho);
  }
  int line_n(Pt a, Pt b, float d) const {
    int n = 0;
    ndchn_line_n(a.x, a.y, b.x, b.y, d, n, rho);
    return n;
  }
  void half_first(Pt a, Pt b, int n) const { ndchn_line_half_first(a.x, a.y, b.x, b.y, n, rho); }
  // Arc about the origin.
  void arc0(Pt a, Pt b, int n) const {
    float r1 = 0.0f, p1 = 0.0f, r2 = 0.0f, p2 = 0.0f;
    cart_to_pol(a.x, a.y, r1, p1);
    cart_to_pol(b.x, b.y, r2, p2);
    ndchn_arc_center(r1, p1, r2, p2, n, rho);
  }
  // Arc about (xc, yc) whose distance from the centre steps towards `radius`.
  void slot_arc(Pt a, Pt b, float xc, float yc, float radius, int n) const {
    float r1 = 0.0f, p1 = 0.0f, r2 = 0.0f, p2 = 0.0f;
    cart_to_pol(a.x, a.y, r1, p1);
    cart_to_pol(b.x, b.y, r2, p2);
    ndchn_slot_arc(r1, p1, r2, p2, xc, yc, radius, n, rho);
  }
  void rounding(const EllipticRounding& e, float d) const {
    std::vector<float> xs, ys;
    elliptic_rounding_points(e, d, xs, ys);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const Pt p = turned({xs[i], ys[i]}, rho);
      xs[i] = p.x;
      ys[i] = p.y;
    }
    int status = 0;
    ndchn_store(static_cast<int>(xs.size()), xs, ys, status, 1);
  }
};

// Meshes the region around p; a failure of the mesher marks the run.
void mesh_at(Pt p, int& ierr) {
  int status = 0;
  status = mesh_se_at_point(p.x, p.y).code;
  if (status != 0) ierr = 1;
}

// Puts the superelement at p into subregion sr (0: a new one, its key returned).
void subregion_at(Pt p, int& sr, int colour) {
  sel_se_subregion(p.x, p.y, 0, sr, std::string(17, ' '), colour);
}

}  // namespace

int elliptic_rounding_points(const EllipticRounding& e, float dist, std::vector<float>& xs,
                             std::vector<float>& ys) {
  const float len = kPi / 4.0f * (1.5f * (e.a + e.b) - std::sqrt(e.a * e.b));
  int n = nint(len / dist) + 1;
  if (n <= 2) n = 3;
  const float chord = len / static_cast<float>(n);
  const float side = e.up ? 1.0f : -1.0f;
  xs.assign(1, e.xs);
  ys.assign(1, e.ys);
  float e_prev = e.a, d_prev = 0.0f;
  for (int k = 2; k <= n && e_prev > 0.0f; ++k) {
    float u = e_prev, d = d_prev;
    // Along the ellipse in steps of a/100 until the chord from the previous point is reached.
    while (u > -e.a) {
      u -= e.a / 100.0f;
      d = std::sqrt(std::max(0.0f, e.b * e.b - u * u * e.b * e.b / (e.a * e.a)));
      if (std::hypot(u - e_prev, d - d_prev) >= chord) break;
    }
    e_prev = u;
    d_prev = d;
    const float x = e.x0 + u;
    if (x > e.xe) {
      xs.push_back(x);
      ys.push_back(e.y0 + side * d);
    }
  }
  xs.push_back(e.xe);
  ys.push_back(e.ye);
  return n;
}

namespace {

// The key points of the half slot (the slot axis the y axis, x the half width), by number.
enum RotorSlotPoint : int {
  kRaAxisOuter = 1,        // the slot axis on the outer circle
  kRaOpeningOuter = 2,     // the opening's edge on the outer circle
  kRaOpeningInner = 3,     // the opening's edge at its inner end
  kRaAxisOpening = 4,      // the axis at the opening's inner end
  kRaCageTop = 5,          // the starting cage's top (the opening's inner end)
  kRaCageSide = 6,         // the starting cage's side at its middle
  kRaBridgeTop = 7,        // the bridge's edge at the cage's foot
  kRaAxisBridgeTop = 8,    // the axis at the cage's foot
  kRaAxisBridgeFoot = 9,   // the axis at the bridge's foot
  kRaBridgeFoot = 10,      // the bridge's edge at its foot
  kRaBarTop = 11,          // the bar's top corner
  kRaBarFoot = 12,         // the bar's bottom corner
  kRaAxisBarFoot = 13,     // the bar's bottom on the axis (below its rounding)
  kRaAxisInner = 14,       // the axis on the inner circle
  kRaToothInner = 15,      // the tooth middle on the inner circle
  kRaToothAtBarFoot = 16,  // the tooth middle at the bar's bottom corner
  kRaToothAtTop = 17,      // the tooth middle at the cage's middle (or the bar's top)
  kRaCentre = 18,          // the centre of the rotor
  kRaToothOuter = 19,      // the tooth middle on the outer circle
  kRaOpeningEnd = 20,      // the opening's edge again, closing the outline
};

// The half slot in its construction frame: the dimensions (metres) after the corrections, the
// node spacing, and the key points P1 to P20 (index = point number).
struct RotorSlot {
  float ri = 0, ro = 0, g = 0;
  float bs2 = 0, hs2 = 0, h32 = 0, b42 = 0, h42 = 0, b52 = 0, b62 = 0, h52 = 0, h62 = 0, h72 = 0;
  float bb = 0;  // width of the bridge
  bool closed = false;
  float c = 1, c4 = 1, c8 = 1;
  int n_tot = 0, n_gen = 0;
  float tau = 0, rho = 0, s = 0, co = 0;
  float h = 0;  // air-gap mesh width
  int n_out = 0, n_band = 0;
  float w = 0, yc = 0, u = 0, v = 0, yt = 0, yb = 0;
  std::array<Pt, 22> P{};

  const Pt& at(int i) const { return P[static_cast<std::size_t>(i)]; }
  Pt centroid(int i, int j, int k) const {
    return {(at(i).x + at(j).x + at(k).x) / 3.0f, (at(i).y + at(j).y + at(k).y) / 3.0f};
  }
};

// Lengths in millimetres, taken as absolute values, in metres; the opening at least 0.2 mm
// high; an opening narrower than 0.9 mm closed by an iron bridge 1.5 times its height.
void read_dimensions(const std::array<float, 30>& par, RotorSlot& r) {
  auto mm = [&par](int i) { return std::abs(par.at(static_cast<std::size_t>(i - 1))) * 0.001f; };
  const float delta = mm(3);
  r.ri = mm(2) / 2.0f;
  r.ro = mm(1) / 2.0f - delta;
  r.g = 2.0f * delta / 3.0f;
  r.bs2 = mm(4);
  r.hs2 = std::max(0.0002f, mm(5));
  r.h32 = mm(7), r.b42 = mm(8), r.h42 = mm(9), r.b52 = mm(10), r.b62 = mm(11);
  r.h52 = mm(12), r.h62 = mm(13), r.h72 = mm(14);
  if (r.bs2 < 0.0009f) {
    r.closed = true;
    r.bs2 = 1.5f * r.hs2;
  }
  const float coeff = par[14];
  if (coeff >= 1.0f) {
    r.c = coeff;
    r.c4 = std::pow(coeff, 0.4f);
    r.c8 = std::pow(coeff, 0.8f);
  }
}

// An open single bar (opening 1 mm high, no cage, bridge or top rounding) takes the bar's top
// width for the opening; otherwise the bridge is as wide as the first part that has a height.
void bridge_width(RotorSlot& r) {
  if (r.hs2 == 0.001f && r.h32 == 0.0f && r.h42 == 0.0f && r.h52 == 0.0f) {
    r.bs2 = r.b52;
    r.bb = r.b52;
  } else if (r.h32 != 0.0f || r.h42 != 0.0f) {
    r.bb = r.b42;
  } else if (r.h52 != 0.0f) {
    r.bb = r.bs2;
  } else {
    r.bb = r.b52;
  }
}

void key_points(RotorSlot& r) {
  r.s = std::sin(r.tau / 2.0f);
  r.co = std::cos(r.tau / 2.0f);
  r.w = r.ro - r.hs2;
  r.yc = r.w - r.h32 / 2.0f;
  r.u = r.w - r.h32;
  r.v = r.u - r.h42;
  r.yt = r.v - r.h52;
  r.yb = r.yt - r.h62;
  auto on_circle = [](float half_width, float radius) {
    return Pt{half_width, std::sqrt(radius * radius - half_width * half_width)};
  };
  auto on_tooth_middle = [&r](float radius) { return Pt{radius * r.s, radius * r.co}; };
  auto& P = r.P;
  P[kRaAxisOuter] = {0.0f, r.ro};
  P[kRaOpeningOuter] = on_circle(r.bs2 / 2.0f, r.ro);
  P[kRaOpeningInner] = on_circle(r.bs2 / 2.0f, r.w);
  P[kRaAxisOpening] = {0.0f, r.w};
  P[kRaCageTop] = P[kRaOpeningInner];
  P[kRaCageSide] = on_circle(r.h32 / 2.0f + r.bs2 / 2.0f, r.yc);
  P[kRaBridgeTop] = on_circle(r.bb / 2.0f, r.u);
  P[kRaAxisBridgeTop] = {0.0f, r.u};
  P[kRaAxisBridgeFoot] = {0.0f, r.v};
  P[kRaBridgeFoot] = on_circle(r.bb / 2.0f, r.v);
  P[kRaBarTop] = on_circle(r.b52 / 2.0f, r.yt);
  P[kRaBarFoot] = on_circle(r.b62 / 2.0f, r.yb);
  P[kRaAxisBarFoot] = {0.0f, r.yb - r.h72};
  P[kRaAxisInner] = {0.0f, r.ri};
  P[kRaToothInner] = on_tooth_middle(r.ri);
  P[kRaToothAtBarFoot] = on_tooth_middle(r.yb);
  P[kRaToothAtTop] =
      on_tooth_middle(r.h32 > 0.0f ? r.yc : std::hypot(P[kRaBarTop].x, P[kRaBarTop].y));
  P[kRaCentre] = {0.0f, 0.0f};
  P[kRaToothOuter] = on_tooth_middle(r.ro);
  P[kRaOpeningEnd] = P[kRaOpeningOuter];
}

// The drawing window from the box of the turned key points.
void first_window(const RotorSlot& r) {
  Pt lo = turned(r.at(kRaAxisOuter), r.rho), hi = lo;
  for (int i = kRaOpeningOuter; i <= kRaOpeningEnd; ++i) {
    const Pt q = turned(r.at(i), r.rho);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  set_window_extent(lo.x, lo.y, hi.x, hi.y, 1);
}

// The chains of the half slot; those needed only for the mesh are left out in contour mode.
void lay_half_slot(const RotorSlot& r, bool nodes) {
  const float h = r.h;
  std::array<int, 21> N{};
  for (int i = 1; i <= 20; ++i) {
    const float unit = (i >= 10 && i <= 16) ? 3.0f * h * r.c8 : 4.5f * h * r.c;
    N[static_cast<std::size_t>(i)] = std::max(2, nint(dist(r.at(i), r.at(i + 1)) / unit) + 1);
  }
  N[1] = nint(dist(r.at(kRaAxisOuter), r.at(kRaOpeningOuter)) / (1.5f * h * r.c4)) + 1;
  N[14] = std::max(4, N[14]);
  // The two arcs of the starting cage: 4 to 6 nodes each.
  const float rc = r.at(kRaOpeningInner).y - r.yc;
  const int q = nint((kPi * rc / 2.0f) / (4.5f * h * r.c8)) + 1;
  const int n_cage = q > 3 ? std::min(q, 6) : (rc > 0.0f ? 4 : q);
  const float d8 = 4.5f * h * r.c8;
  auto arc_count = [d8](float length) { return nint(length / d8) + 1; };

  const Layer lay{r.rho};
  const auto& P = r.P;
  lay.arc0(P[kRaOpeningOuter], P[kRaAxisOuter], N[1]);
  lay.line_n(P[kRaOpeningOuter], P[kRaOpeningInner], 2.5f * h * r.c4);
  lay.arc0(P[kRaOpeningInner], P[kRaAxisOpening], N[1]);
  lay.line_n(P[kRaAxisOpening], P[kRaAxisOuter], 2.5f * h * r.c4);
  if (r.h32 > 0.0f) {
    lay.slot_arc(P[kRaCageSide], P[kRaOpeningInner], r.bs2 / 2.0f, r.yc, rc, n_cage);
    lay.slot_arc(P[kRaBridgeTop], P[kRaCageSide], r.bs2 / 2.0f, r.yc, rc, n_cage);
    lay.line(P[kRaAxisOpening], P[kRaAxisBridgeTop], std::max(4, 2 * n_cage - 2));
  }
  const int n_bridge = lay.line_n(P[kRaBridgeTop], P[kRaBridgeFoot], 4.5f * h * r.c4);
  lay.line(P[kRaAxisBridgeTop], P[kRaAxisBridgeFoot], n_bridge);
  if (r.h32 != 0.0f) lay.line(P[kRaBridgeTop], P[kRaAxisBridgeTop], N[7]);
  // The bottom of the bridge parts it from the bar whenever the bridge has a height.
  if (r.h42 != 0.0f) lay.line(P[kRaAxisBridgeFoot], P[kRaBridgeFoot], N[7]);
  if (r.h32 == 0.0f)
    lay.arc0(P[kRaBridgeTop], P[kRaOpeningInner],
             arc_count(dist(P[kRaOpeningInner], P[kRaBridgeTop])));
  if (r.h52 > 0.0f) {
    lay.rounding({r.bb / 2.0f, r.yt, r.b52 / 2.0f - r.bb / 2.0f, P[kRaBridgeFoot].y - r.yt, true,
                  P[kRaBarTop].x, P[kRaBarTop].y, P[kRaBridgeFoot].x, P[kRaBridgeFoot].y},
                 d8);
  } else {
    lay.arc0(P[kRaBarTop], P[kRaBridgeFoot], arc_count(dist(P[kRaBridgeFoot], P[kRaBarTop])));
  }
  if (r.h72 > 0.0f) {
    lay.rounding({0.0f, r.yb, r.b62 / 2.0f, std::abs(P[kRaAxisBarFoot].y - r.yb), false,
                  P[kRaBarFoot].x, P[kRaBarFoot].y, P[kRaAxisBarFoot].x, P[kRaAxisBarFoot].y},
                 d8);
  } else if (nodes) {
    lay.line_n(P[kRaBarFoot], P[kRaAxisBarFoot], d8);
  }
  if (nodes) lay.line_n(P[kRaAxisBridgeFoot], P[kRaAxisBarFoot], d8);
  if (r.h52 == 0.0f && r.h72 == 0.0f) {
    lay.half_first(P[kRaBarTop], P[kRaBarFoot], N[11]);
  } else {
    lay.line(P[kRaBarTop], P[kRaBarFoot], N[11]);
  }
  if (nodes) lay.line_n(P[kRaAxisBarFoot], P[kRaAxisInner], d8);
  lay.arc0(P[kRaToothInner], P[kRaAxisInner], N[14]);
  lay.line_n(P[kRaToothAtTop], P[kRaToothInner], d8);
  lay.line_n(P[kRaToothAtTop], P[kRaToothOuter], d8);
  lay.arc0(P[kRaToothOuter], P[kRaOpeningEnd], r.n_out);
  // The arc across the tooth from its middle to the cage (or to the bar's top corner).
  const Pt end = r.h32 > 0.0f ? P[kRaCageSide] : P[kRaBarTop];
  float r_a = 0.0f, a_a = 0.0f, r_b = 0.0f, a_b = 0.0f;
  cart_to_pol(P[kRaToothAtTop].x, P[kRaToothAtTop].y, r_a, a_a);
  cart_to_pol(end.x, end.y, r_b, a_b);
  lay.arc0(P[kRaToothAtTop], end, std::max(3, arc_count(r_a * std::abs(a_b - a_a))));
}

// Two element rings of the air-gap band over the half pitch, outside the outer circle.
void lay_band(const RotorSlot& r, bool nodes, int& ierr) {
  const Layer lay{r.rho};
  const float phi_t = kPi / 2.0f - r.tau / 2.0f;
  for (const float radius : {r.ro + r.g / 2.0f, r.ro + r.g})
    lay.arc0(polar(radius, phi_t), polar(radius, kPi / 2.0f), r.n_band);
  for (const float turn : {r.rho, r.rho - r.tau / 2.0f}) {
    const Layer radial{turn};
    radial.line_n({0.0f, r.ro}, {0.0f, r.ro + r.g / 2.0f}, r.h);
    radial.line_n({0.0f, r.ro + r.g / 2.0f}, {0.0f, r.ro + r.g}, r.h);
  }
  if (!nodes) return;
  for (const float radius : {r.ro + r.g / 4.0f, r.ro + 0.75f * r.g})
    mesh_at(polar(radius, kPi / 2.0f - r.tau / 8.0f + r.rho), ierr);
}

struct IronMaterial {
  int key = 0;
  float mu_r = 1000.0f;
};

// The regions of the half slot: the open slot's opening (air), the starting cage, the bridge
// and the bar each a subregion of its own; the tooth iron (with a closed opening) one more.
void mesh_regions(const RotorSlot& r, const IronMaterial& iron, int& ierr) {
  const auto& P = r.P;
  const Pt s1 = turned(r.centroid(kRaAxisOuter, kRaOpeningOuter, kRaOpeningInner), r.rho);
  const Pt s2 = turned({(P[kRaOpeningInner].x + P[kRaCageSide].x) / 2.0f,
                        (P[kRaOpeningInner].y + P[kRaCageSide].y) / 2.0f},
                       r.rho);
  const Pt s3 =
      turned({P[kRaBridgeTop].x / 2.0f, (P[kRaBridgeTop].y + P[kRaBridgeFoot].y) / 2.0f}, r.rho);
  const Pt s4 = turned(r.centroid(kRaAxisBridgeFoot, kRaAxisBarFoot, kRaBarTop), r.rho);
  const Pt s6 = turned(r.centroid(kRaBarTop, kRaToothAtTop, kRaToothAtBarFoot), r.rho);
  const Pt s7 = turned(r.centroid(kRaOpeningOuter, kRaToothAtTop, kRaToothOuter), r.rho);
  auto own_subregion = [&ierr](Pt at, int colour) {
    int sr = 0;
    mesh_at(at, ierr);
    subregion_at(at, sr, colour);
  };
  int tooth = 0;
  auto tooth_iron = [&](Pt at, int colour) {
    mesh_at(at, ierr);
    subregion_at(at, tooth, colour);
    def_mat_fm_full(at.x, at.y, 4, iron.key, iron.mu_r);
  };
  const bool opening = r.bs2 != 0.0f && r.hs2 != 0.0f;
  if (opening && !r.closed) own_subregion(s1, 3);
  if (r.h32 != 0.0f) own_subregion(s2, 1);
  if (r.bb != 0.0f && r.h42 != 0.0f) own_subregion(s3, 6);
  own_subregion(s4, 10);
  draw_symbol(s6.x, s6.y, 1, 3);
  tooth_iron(s6, 15);
  if (r.h32 > 0.0f || r.hs2 > 0.0f) {
    draw_symbol(s7.x, s7.y, 1, 3);
    tooth_iron(s7, 15);
  }
  if (opening && r.closed) tooth_iron(s1, 4);
}

// Marks the points on the end side and the start side.
void mark_side_points(Pt end, Pt start, int end_colour, int start_colour) {
  draw_symbol(end.x, end.y, end_colour, 3);
  draw_symbol(start.x, start.y, start_colour, 3);
}

// The pick distance while the rotor is laid, as a share of the designer's: chain ends meet
// only where they coincide, not at a neighbouring node of the fine slot chains.
constexpr float kRotorPickShare = 1e-5f;
// Iron without a curve of its own: the current curve with this relative permeability.
constexpr float kRotorIronMuR = 1000.0f;
// The node distance on the outer circle in air-gap steps (scaled by COEFF^0.4): the rotor's
// surface is coarser than the band, which takes two of its steps per node.
constexpr float kRotorOuterSteps = 1.5f;
// An empty model has no more elements than this: its start clears the air-gap bookkeeping.
constexpr int kRotorEmptyModel = 3;
// A gap thinner than this is none: the band's rings would have no height.
constexpr float kRotorLeastGap = 1e-6f;
constexpr int kRotorFewestSlots = 3;  // the pitch is divided by the slot count
constexpr int kRotorMarkerSymbol = 3;
constexpr int kRotorSummaryRow = 23;

// The start of a run: an empty model clears the markers, the band flags and the air-gap step.
// The elements already in the model.
int rotor_run_start(TplGeomState& tpl) {
  const int numel0 = get_numel();
  if (numel0 < kRotorEmptyModel) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[2] = 0;
    tpl.airgap_angle_step = 0.0f;
  }
  switch_coord_system(kCoordPolar);
  return numel0;
}

// The dimensions and the slot counts; false (after the message) when there are too few slots
// to divide the pitch by.
bool read_slot(const std::array<float, 30>& par, const std::array<std::int32_t, 10>& ipar,
               TplGeomState& tpl, RotorSlot& r) {
  read_dimensions(par, r);
  tpl.tpl_radii = {r.ro, r.ri};  // air-gap side, yoke side
  r.n_tot = ipar[0];
  r.n_gen = ipar[1];
  tpl.tpl_counts[2] = r.n_tot;
  tpl.tpl_counts[3] = r.n_gen;
  if (r.n_tot < kRotorFewestSlots) {
    write_mess(" Number of teeth not defined ");
    return false;
  }
  return true;
}

// Air gap: the rotor may build the band while no template has; otherwise it takes the stored
// angular step, so that its outer circle meets the band's nodes. Sets the pitch, the turn, the
// node counts of the outer circle and of the band and the mesh width; `band` tells whether the
// rotor may lay the band. The step as the summary line writes it.
std::string rotor_airgap_step(std::array<float, 30>& par, const std::array<float, 10>& gpar,
                              TplGeomState& tpl, RotorSlot& r, bool& band) {
  band = false;
  if (tpl.airgap_band_flags[0] == 0) {
    if (r.g >= kRotorLeastGap) {
      band = true;
      par[19] = 1.0f;
    } else {
      r.g = 0.0f;
    }
  }
  tpl.airgap_mesh_width = r.g;
  float step = tpl.airgap_angle_step;
  if (step == 0.0f) calc_airgap_mesh_step(tpl.airgap_mesh_width, r.ro, step);
  r.tau = 2.0f * kPi / static_cast<float>(r.n_tot);
  r.rho = (gpar[2] - 90.0f) * kPi / 180.0f + r.tau / 2.0f;
  const int a3 = nint((r.tau / 2.0f) / (step * kRotorOuterSteps * r.c4));
  r.n_out = a3 + 1;
  r.n_band = 2 * a3 + 1;
  std::string step_text = io::fmt_string("( F7.3 )", 180.0f * step / kPi);
  tpl.airgap_angle_step = step;
  tpl.airgap_mesh_width = r.ro * step;
  r.h = tpl.airgap_mesh_width;
  return step_text;
}

// The iron of the slot pitch and of the shaft: the material words given (a curve key in the
// first or the third), else the current curve for both.
struct RotorIron {
  IronMaterial teeth, shaft;
  bool given = false;
};

RotorIron rotor_iron_of(const std::array<float, 4>& materials) {
  RotorIron m;
  m.teeth = {current_curve_key(), kRotorIronMuR};
  m.shaft = m.teeth;
  m.given = materials[0] != 0.0f || materials[2] != 0.0f;
  if (m.given) {
    m.teeth = {nint(materials[0]), materials[1]};
    m.shaft = {nint(materials[2]), materials[3]};
  }
  return m;
}

// The half slot: its key points, the window, its chains, the band (inside the automatic
// design) and its regions. Whether the band was laid.
bool lay_half_pitch(RotorSlot& r, TplGeomState& tpl, bool band, bool nodes,
                    const IronMaterial& iron, int& ierr) {
  key_points(r);
  first_window(r);
  lay_half_slot(r, nodes);
  const bool band_laid = band && tpl.auto_design_mode == 1;
  if (band_laid) {
    tpl.airgap_band_flags[0] = 1;
    lay_band(r, nodes, ierr);
  }
  if (nodes) mesh_regions(r, iron, ierr);
  return band_laid;
}

// Mirror about the slot axis or about the tooth middle, up to the outermost circle y1 of the
// part. False when the mirror fails.
bool mirror_half_pitch(const RotorSlot& r, float y1, bool about_axis, bool nodes) {
  const Pt a = turned(about_axis ? Pt{0.0f, y1} : r.at(kRaToothInner), r.rho);
  const Pt b = turned(about_axis ? r.at(kRaAxisInner) : Pt{y1 * r.s, y1 * r.co}, r.rho);
  float ax = a.x, ay = a.y, bx = b.x, by = b.y;
  if (nodes) {
    draw_symbol(ax, ay, 1, kRotorMarkerSymbol);
    draw_symbol(bx, by, 1, kRotorMarkerSymbol);
  }
  int status = 0;
  mirror_ndchn(ax, ay, bx, by, status);
  return status == 0;
}

// The shaft sector under the pitch, in the shaft's own iron.
void shaft_under_pitch(const RotorSlot& r, const std::array<float, 10>& gpar, bool about_axis,
                       const RotorIron& iron) {
  ShaftSectorArgs shaft;
  shaft.theta0_deg = gpar[2];
  shaft.n_total = r.n_tot;
  shaft.n_gen = r.n_gen;
  shaft.side_flag = about_axis ? 1 : 0;
  shaft.curve_key = iron.given ? static_cast<float>(iron.shaft.key) : 0.0f;
  shaft.mu_r = iron.shaft.mu_r;
  rotor_shaft_sector(2.0f * r.ri, shaft);
}

// The four corners of the pitch, turned: the outer ones on the outermost circle y1 of the part,
// the inner ones at the centre (with the shaft) or on the inner circle.
void pitch_corners(const RotorSlot& r, float y1, bool about_axis, bool shaft, bool nodes,
                   std::array<float, 4>& cx, std::array<float, 4>& cy) {
  const Pt first_out = about_axis ? Pt{y1 * r.s, y1 * r.co}
                                  : Pt{y1 * std::sin(r.tau), y1 * std::cos(r.tau)};
  const Pt second_out = about_axis ? Pt{-y1 * r.s, y1 * r.co} : Pt{0.0f, y1};
  const Pt& tooth = r.at(kRaToothInner);
  std::array<Pt, 4> corner;
  if (shaft) {
    corner = {Pt{0.0f, 0.0f}, first_out, second_out, Pt{0.0f, 0.0f}};
  } else if (about_axis) {
    corner = {tooth, first_out, second_out, Pt{-tooth.x, tooth.y}};
  } else {
    corner = {Pt{r.ri * std::sin(r.tau), r.ri * std::cos(r.tau)}, first_out, second_out,
              r.at(kRaAxisInner)};
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const Pt t = turned(corner[i], r.rho);
    cx[i] = t.x;
    cy[i] = t.y;
    if (nodes) draw_symbol(t.x, t.y, 1, kRotorMarkerSymbol);
  }
}

// Copies of the pitch round the rotor; false when the copy fails.
bool rotor_copy_round(const RotorSlot& r, const std::array<float, 4>& cx,
                      const std::array<float, 4>& cy) {
  if (r.n_gen <= 1) return true;
  std::array<float, 4> kx = cx, ky = cy;
  int status = 0;
  rotate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], r.n_gen - 1, status);
  return status == 0;
}

// Finish: the air-gap corners, the value zero on the inner circle (none inside the shaft) and
// the summary. False when the condition was refused (its words said).
bool rotor_finish_part(const RotorSlot& r, const std::array<float, 10>& gpar, bool about_axis,
                       bool shaft, const std::array<float, 4>& cx, const std::array<float, 4>& cy,
                       const std::string& step_text, int numel0) {
  TplGeomState& tpl = ndchn_state().tpl;
  save_airgap_corners(cx, cy, r.tau, r.ri, r.ro, r.n_gen);
  draw_model();
  // The absolute angles of the first side of the first pitch and of the last side of the last.
  const float theta_start = gpar[2] * kPi / 180.0f - (about_axis ? 0.0f : r.tau / 2.0f);
  const float theta_end = theta_start + static_cast<float>(r.n_gen) * r.tau;
  Pt in_end = polar(r.ri, theta_end), in_start = polar(r.ri, theta_start);
  // The inner ends of the two side boundaries: far corners 2 (end side) and 3 (start side).
  mark_side_points(in_end, in_start, 2, 4);
  tpl.airgap_corners.set_far(2, in_end.x, in_end.y);
  tpl.airgap_corners.set_far(3, in_start.x, in_start.y);
  // With the shaft the inner circle lies inside the model and keeps no condition.
  if (!shaft && def_bcond_line(in_end.x, in_end.y, in_start.x, in_start.y) != 0) return false;
  // The rotor's air-gap corners P2 (end side) and P3 (start side).
  const Pt out_end = polar(r.ro, theta_end), out_start = polar(r.ro, theta_start);
  mark_side_points(out_end, out_start, 2, 1);
  tpl.airgap_corners.ag_pair_rotor.set(1, out_end.x, out_end.y);
  tpl.airgap_corners.ag_pair_rotor.set(2, out_start.x, out_start.y);
  write_mess_at(kRotorSummaryRow, 1, -80, "");
  write_mess_at(kRotorSummaryRow, 1, 5, airgap_summary_line(step_text, get_numel() - numel0));
  tpl.tpl_done_flag = 1;
  tpl.stator_rotor_present[1] = 1;
  return true;
}

}  // namespace

void nodechain_rotor_asyn_main(std::array<float, 30>& par, const std::array<float, 10>& gpar,
                               const std::array<std::int32_t, 10>& ipar, int& ierr, int side_flag,
                               int shaft_flag, const std::array<float, 4>& materials) {
  TplGeomState& tpl = ndchn_state().tpl;
  const bool nodes = control().ndchn_with_nodes != 0;
  const int numel0 = rotor_run_start(tpl);
  PickDistance pick(kRotorPickShare);
  redraw_pictures();

  RotorSlot r;
  if (!read_slot(par, ipar, tpl, r)) {
    ierr = 1;
    return;
  }
  bool band = false;
  const std::string step_text = rotor_airgap_step(par, gpar, tpl, r, band);
  bridge_width(r);
  const RotorIron iron = rotor_iron_of(materials);
  const bool band_laid = lay_half_pitch(r, tpl, band, nodes, iron.teeth, ierr);

  // Mirror about the slot axis (side flag 1) or about the tooth middle.
  const float y1 = band_laid ? r.ro + r.g : r.ro;
  const bool about_axis = side_flag == 1;
  const bool shaft = shaft_flag == 1;
  if (!mirror_half_pitch(r, y1, about_axis, nodes)) {
    ierr = 1;
    return;
  }
  if (shaft) shaft_under_pitch(r, gpar, about_axis, iron);
  if (nodes) {
    redraw_pictures();
    draw_model();
  }

  std::array<float, 4> cx{}, cy{};
  pitch_corners(r, y1, about_axis, shaft, nodes, cx, cy);
  if (!rotor_copy_round(r, cx, cy)) {
    ierr = 1;
    return;
  }
  if (!nodes) {
    set_window_rotated(4, cx.data(), cy.data(), r.n_gen, r.tau);
    return;
  }
  if (!rotor_finish_part(r, gpar, about_axis, shaft, cx, cy, step_text, numel0)) ierr = 1;
}

void nodechain_rotor_asyn(std::array<float, 30>& par, std::array<float, 10>& gpar,
                          std::array<std::int32_t, 10>& ipar, int& ierr) {
  // Zero material words: the main routine takes the current curve key and permeability 1000.
  const std::array<float, 4> materials{};
  ierr = 0;
  run_restoring_on_error(
      [&] {
        nodechain_rotor_asyn_main(par, gpar, ipar, ierr, 1, 0, materials);
        // The refusal of the slot count has written its message; a failed mirror or copy not.
        if (ierr != 0 && ipar[0] >= 3) write_mess("Error in Rotate, delete all Nd-chains");
      },
      ierr);
}

}  // namespace quelm::model
