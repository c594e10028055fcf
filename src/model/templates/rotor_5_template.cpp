#include "model/templates/rotor_5_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_room.h"
#include "model/db/model_db.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"

namespace quelm::model {

namespace rotor5_detail {

constexpr int kR5HistoryGroup = 2;
constexpr int kR5HistoryEntry = 5;
constexpr int kR5ToothLimit = 105;  // points of the tooth contour before its counts are scaled
constexpr int kR5MinCircleCount = 6;  // a hole circle has at least 5 steps

int r5_layers(const TplPar& par) { return static_cast<int>(par[10] + 0.001f); }
bool r5_radial(const TplPar& par) { return static_cast<int>(par[11] + 0.001f) == 1; }

// A count beyond the nodes the model holds: no chain of the model can have it.
constexpr int kR5CountLimit = kMaxNodes + 1;

// Nodes of a length at the node distance d: floor(L / d + 0.8) + 1, held within
// +-kR5CountLimit (a node distance near 0 gives quotients beyond any integer).
int r5_count(float length, float d) {
  const float c = std::floor(length / d + 0.8f) + 1.0f;
  if (!(c < static_cast<float>(kR5CountLimit))) return kR5CountLimit;  // not finite either
  if (c < -static_cast<float>(kR5CountLimit)) return -kR5CountLimit;
  return static_cast<int>(c);
}

// Whether the chains laid out hold more points or segments than the model's tables: the call
// is refused then, so nothing further is laid out.
bool r5_full(const Rotor5Layout& out) {
  return out.points > kMaxNodes || out.segments > kMaxNodeChains;
}

struct R5Vec {
  float x = 0.0f, y = 0.0f;
};
R5Vec r5_polar(float r, float phi) { return {r * std::cos(phi), r * std::sin(phi)}; }

// The chain being built, in the frame of one pitch (angles from the pitch start `base`).
class R5Builder {
 public:
  explicit R5Builder(float base) : base_(base) {}
  void start_polar(float r, float phi) { push_polar(r, phi); }
  // n - 1 equal angle steps on the radius r from `from` to `to` (no step for n < 2).
  void arc(float r, float from, float to, int n) {
    for (int i = 1; i < n; ++i)
      push_polar(r, from + (to - from) * static_cast<float>(i) / static_cast<float>(n - 1));
  }
  // n - 1 equal steps along the straight line from a to b.
  void line(R5Vec a, R5Vec b, int n) {
    for (int i = 1; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      push_xy({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  // Once round the circle of radius `radius` about c from the direction `start` (rad,
  // counter-clockwise) in n - 1 equal steps, ending on the starting point.
  void circle(R5Vec c, float radius, float start, int n) {
    for (int i = 1; i < n; ++i) {
      const float a = i == n - 1 ? start
                                 : start + 2.0f * kPi * static_cast<float>(i) /
                                               static_cast<float>(n - 1);
      push_xy({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
  }
  // The chain when it has two points that are not all in one place; empty otherwise.
  bool take(Rotor5Layout& out) {
    if (c_.r.size() < 2) return false;
    bool spread = false;
    for (std::size_t i = 1; i < c_.r.size() && !spread; ++i)
      spread = std::hypot(xs_[i] - xs_[0], ys_[i] - ys_[0]) > 1e-9f;
    if (!spread) return false;
    const int n = static_cast<int>(std::min<std::size_t>(c_.r.size(), kR5CountLimit));
    out.points = std::min(out.points + n, 2 * kR5CountLimit);
    out.segments = std::min(out.segments + n - 1, 2 * kR5CountLimit);
    out.longest = std::max(out.longest, n);
    out.chains.push_back(c_);
    return true;
  }
  std::size_t size() const { return c_.r.size(); }

 private:
  void push_polar(float r, float phi) {
    c_.r.push_back(r);
    c_.phi.push_back(base_ + phi);
    xs_.push_back(r * std::cos(phi));
    ys_.push_back(r * std::sin(phi));
  }
  void push_xy(R5Vec p) {
    c_.r.push_back(std::hypot(p.x, p.y));
    c_.phi.push_back(base_ + std::atan2(p.y, p.x));
    xs_.push_back(p.x);
    ys_.push_back(p.y);
  }
  float base_;
  Rotor5Chain c_;
  std::vector<float> xs_, ys_;
};

// A radial chain at the angle phi from r1 to r2 with n nodes.
void r5_radial_chain(Rotor5Layout& out, float base, float phi, float r1, float r2,
                     int n) {
  if (n < 2) return;
  R5Builder b(base);
  b.start_polar(r1, phi);
  b.line(r5_polar(r1, phi), r5_polar(r2, phi), n);
  b.take(out);
}

// An arc about the origin of radius r from `from` to `to` with n nodes.
void r5_arc_chain(Rotor5Layout& out, float base, float r, float from, float to,
                  int n) {
  if (n < 2 || r <= 0.0f) return;
  R5Builder b(base);
  b.start_polar(r, from);
  b.arc(r, from, to, n);
  b.take(out);
}

// Millimetres of the parameters.
constexpr float kR5Mm = 0.001f;
// The node distance: this share of the pitch's outline (both radial sides and both arcs),
// scaled by the relative node distance.
constexpr float kR5OutlineParts = 32.0f;
// A tooth contour over the limit is scaled to about this many points.
constexpr int kR5ToothTarget = 100;
// A hole circle is counted as this many half turns long: the circle takes more nodes than its
// length would give.
constexpr float kR5HoleHalfTurns = 3.0f;
// Two holes overlap when their radii exceed the distance of their centres by more than this
// (metres).
constexpr float kR5OverlapLimit = 1e-8f;
// The radial sides and the layer arcs of the highest layer count.
constexpr int kR5MaxLayers = 5;

// The dimensions of a run in metres and radians, as the rules leave them.
struct R5Dims {
  float re = 0, ra = 0, ri = 0, ro = 0;
  float a1 = 0, rr1 = 0, rad1 = 0;  // hole 1: angle, centre radius, radius
  float a2 = 0, rr2 = 0, rad2 = 0;  // hole 2
  int nl = 0;
  bool radial = false;
  float nd = 0;
  int p = 0, k_gen = 0;
  float tau = 0;
  float b = 0, a0 = 0;  // slot width (parallel slot) or tooth angle (radial slot)
  R5Vec c1, c2;         // the hole centres
  bool hole1 = false, hole2 = false, closed_slot = false, start_boundary = false;
  bool reduced = false;  // the tooth has vanished below the node distance

  // The angle of the slot side at the radius r.
  float side(float r) const { return radial ? a0 : tau - std::asin(b / r); }
  // The radius of layer boundary j.
  float layer_r(int j) const {
    return ri + static_cast<float>(j) * (ra - ri) / static_cast<float>(nl);
  }
};

// The parameters read, the holes placed (an unset hole sits between the slot radii, split
// point 0) and the pitch; false (with ierr) when the holes overlap.
bool r5_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar, R5Dims& d,
             Rotor5Layout& out) {
  d.re = kR5Mm * par[0];
  d.ra = kR5Mm * par[1];
  d.ri = kR5Mm * par[2];
  d.ro = kR5Mm * par[3];
  d.a1 = par[4];
  d.rr1 = kR5Mm * par[5];
  d.rad1 = kR5Mm * par[6];
  d.a2 = par[7];
  d.rr2 = kR5Mm * par[8];
  d.rad2 = kR5Mm * par[9];
  d.nl = r5_layers(par);
  d.radial = r5_radial(par);
  d.nd = par[13];
  d.p = ipar[0];
  d.k_gen = ipar[1];
  out.layers = d.nl;
  out.outer_radius = d.re;
  out.zeta = gpar[2] * kPi / 180.0f;
  const bool set1 = d.rad1 != 0.0f || d.rr1 != 0.0f;
  const bool set2 = d.rad2 != 0.0f || d.rr2 != 0.0f;
  if (set1) {
    d.a1 = d.a1 * kPi / 180.0f;
  } else {
    d.a1 = 0.0f;
    d.rr1 = (2.0f * d.ri + d.ra) / 3.0f;
  }
  if (set2) {
    d.a2 = d.a2 * kPi / 180.0f;
  } else {
    d.a2 = 0.0f;
    d.rr2 = (2.0f * d.ra + d.ri) / 3.0f;
  }
  d.c1 = r5_polar(d.rr1, d.a1);
  d.c2 = r5_polar(d.rr2, d.a2);
  if (set1 && set2 &&
      d.rad1 + d.rad2 - std::hypot(d.c1.x - d.c2.x, d.c1.y - d.c2.y) > kR5OverlapLimit &&
      d.rad1 + d.rad2 > kR5OverlapLimit) {
    out.ierr = kRotor5HolesOverlap;
    return false;
  }
  d.tau = 2.0f * kPi / static_cast<float>(d.p);
  out.pitch = d.tau;
  d.b = d.radial ? 0.0f : kR5Mm * par[12];
  d.a0 = d.radial ? par[12] * kPi / 180.0f : 0.0f;
  return true;
}

// The lengths L0..L24 the node counts follow.
std::array<float, 25> r5_lengths(const R5Dims& d) {
  const float ri = d.ri, ra = d.ra, ro = d.ro, re = d.re, tau = d.tau;
  const float nl = static_cast<float>(d.nl);
  std::array<float, 25> len{};
  len[0] = d.a1 * ri;
  len[1] = (d.side(ri) - d.a1) * ri;
  len[2] = d.radial ? (ra - ri) / nl
                    : (std::sqrt(ra * ra - d.b * d.b) - std::sqrt(ri * ri - d.b * d.b)) / nl;
  len[3] = std::abs((d.side(ra) - d.a2) * ra);
  len[4] = d.a2 * ra;
  len[5] = ra - ri;
  len[6] = ri - ro;
  len[7] = tau * ro;
  len[8] = ri - ro;
  len[9] = (ra - ri) / nl;
  len[10] = re - ra;
  len[11] = tau * re;
  len[12] = re - ra;
  len[13] = (tau - d.side(ri)) * ri;
  len[14] = (tau - d.side(ri)) * ra;
  len[15] = d.rr1 - d.rad1 - ri;
  len[16] = kR5HoleHalfTurns * kPi * d.rad1;
  len[17] = ra - d.rr2 - d.rad2;
  len[18] = kR5HoleHalfTurns * kPi * d.rad2;
  for (int j = 0; j <= kR5MaxLayers; ++j) {
    len[static_cast<std::size_t>(19 + j)] = d.radial ? d.layer_r(j) * (tau - d.a0) : d.b;
  }
  return len;
}

// The node counts N0..N24: by length at the node distance, the tooth contour kept near its
// limit, the hole circles at their least count, and a slot too narrow for the mesh closed (the
// tooth fills the pitch).
void r5_counts(R5Dims& d, Rotor5Layout& out) {
  const std::array<float, 25> len = r5_lengths(d);
  const float da =
      (2.0f * std::abs(d.re - d.ro) + d.tau * d.re + d.tau * d.ro) * d.nd / kR5OutlineParts;
  out.node_dist = da;
  std::array<int, 25>& n = out.n;
  for (std::size_t i = 0; i < n.size(); ++i) n[i] = r5_count(len[i], da);
  const int m = n[0] + n[1] + n[2] + n[3] + n[4] + n[5];
  if (m > kR5ToothLimit) {
    for (std::size_t i = 0; i <= 5; ++i)
      if (n[i] > 2) n[i] = n[i] * kR5ToothTarget / (m - 5) + 2;
  }
  d.hole1 = n[16] > 1;
  d.hole2 = n[18] > 1;
  if (n[16] >= 2 && n[16] < kR5MinCircleCount) n[16] = kR5MinCircleCount;
  if (n[18] >= 2 && n[18] < kR5MinCircleCount) n[18] = kR5MinCircleCount;
  if (n[13] + n[14] <= 3) {
    d.radial = true;
    d.a0 = d.tau;
    d.closed_slot = true;
  }
}

// A tooth too narrow for the mesh at RI, or a part without room at RO; false (with ierr) when
// a parallel slot is wider than the pitch at RI.
bool r5_narrow_tooth(R5Dims& d, Rotor5Layout& out) {
  std::array<int, 25>& n = out.n;
  d.start_boundary = d.p != d.k_gen;
  if ((d.hole1 && n[0] <= 1) || n[1] <= 1 || n[7] <= 1) {
    if (n[3] <= 1 && n[4] <= 1) {
      d.start_boundary = false;
      d.reduced = true;
      d.hole1 = d.hole2 = false;
    } else if (!d.radial) {
      if (n[6] <= 1) {
        d.b = d.ri * std::sin(d.tau);  // the tooth ends in a point at (RI, 0)
        n[0] = n[1] = 1;
        d.a1 = d.a2 = 0.0f;
      }
    } else {
      d.ro = 0.0f;
      if (n[6] <= 1) d.ri = 0.0f;
    }
  }
  if (!d.radial && std::asin(d.b / d.ri) > d.tau) {
    out.ierr = kRotor5SlotTooWide;
    return false;
  }
  if (!d.hole1) d.a1 = 0.0f;
  if (!d.hole2) d.a2 = 0.0f;
  out.parallel = !d.radial;
  out.hole1 = d.hole1;
  out.hole2 = d.hole2;
  out.yoke_radius = d.ri;
  out.inner_radius = d.ro;
  return true;
}

// The layer radii and the side's angles at them.
struct R5Layers {
  std::array<float, 6> rj{}, phis{};
  int side_nodes = 0, bound_nodes = 0;
};

R5Layers r5_layer_points(const R5Dims& d, const Rotor5Layout& out) {
  R5Layers l;
  for (int j = 0; j <= d.nl; ++j) {
    l.rj[static_cast<std::size_t>(j)] = d.layer_r(j);
    l.phis[static_cast<std::size_t>(j)] = d.side(d.layer_r(j));
  }
  // A tooth below the node distance has vanished: its side lies on the pitch start all the way
  // from RI to RA, so that the ring above the slots and the first layer close there.
  if (d.reduced) l.phis.fill(0.0f);
  // Every layer radius is a node of the side and of the pitch boundary, where its arc ends.
  l.side_nodes = std::max(2, out.n[2]);
  l.bound_nodes = std::max(2, out.n[9]);
  return l;
}

float r5_pitch_base(const R5Dims& d, const Rotor5Layout& out, int k) {
  return out.zeta + static_cast<float>(k) * d.tau;
}

// The tooth contour of every pitch.
void r5_tooth_contours(const R5Dims& d, const R5Layers& l, Rotor5Layout& out) {
  const auto& n = out.n;
  const std::size_t nl = static_cast<std::size_t>(d.nl);
  for (int k = 0; k < d.k_gen && !r5_full(out); ++k) {
    R5Builder t(r5_pitch_base(d, out, k));
    t.start_polar(d.ri, 0.0f);
    if (!d.reduced) {
      t.arc(d.ri, 0.0f, d.a1, n[0]);
      t.arc(d.ri, d.a1, l.phis[0], n[1]);
    }
    for (std::size_t j = 0; j < nl; ++j) {
      t.line(r5_polar(l.rj[j], l.phis[j]), r5_polar(l.rj[j + 1], l.phis[j + 1]), l.side_nodes);
    }
    if (!d.reduced) {
      t.arc(d.ra, l.phis[nl], d.a2, n[3]);
      t.arc(d.ra, d.a2, 0.0f, n[4]);
    }
    if (k == 0) out.tooth_points = static_cast<int>(t.size());
    t.take(out);
  }
}

// The start boundary of the slot radii, the ring below the slots, the pitch boundaries and the
// ring above them, pitch by pitch, and the start boundaries of the rings.
void r5_rings_and_boundaries(const R5Dims& d, const R5Layers& l, Rotor5Layout& out) {
  const auto& n = out.n;
  const float tau = d.tau;
  if (d.start_boundary) r5_radial_chain(out, out.zeta, 0.0f, d.ra, d.ri, n[5]);
  for (int k = 0; k < d.k_gen && !r5_full(out); ++k) {
    const float base = r5_pitch_base(d, out, k);
    if (n[6] > 1) r5_arc_chain(out, base, d.ro, 0.0f, tau, n[7]);
    r5_radial_chain(out, base, tau, d.ro, d.ri, n[6]);
    // With the slot closed the tooth side already runs along the pitch boundary.
    if (!d.closed_slot) {
      R5Builder s(base);
      s.start_polar(l.rj[0], tau);
      for (std::size_t j = 0; j < static_cast<std::size_t>(d.nl); ++j)
        s.line(r5_polar(l.rj[j], tau), r5_polar(l.rj[j + 1], tau), l.bound_nodes);
      s.take(out);
    }
    r5_radial_chain(out, base, tau, d.ra, d.re, n[10]);
    r5_arc_chain(out, base, d.re, tau, 0.0f, n[11]);
  }
  if (d.p != d.k_gen) {
    r5_radial_chain(out, out.zeta, 0.0f, d.re, d.ra, n[12]);
    r5_radial_chain(out, out.zeta, 0.0f, d.ri, d.ro, n[8]);
  }
}

// The layer arcs across the slot, then the holes with their links to the arcs RI and RA.
void r5_layers_and_holes(const R5Dims& d, const R5Layers& l, Rotor5Layout& out) {
  const auto& n = out.n;
  for (int k = 0; k < d.k_gen && !r5_full(out); ++k) {
    for (std::size_t j = 0; j <= static_cast<std::size_t>(d.nl); ++j)
      r5_arc_chain(out, r5_pitch_base(d, out, k), l.rj[j], d.tau, l.phis[j], n[19 + j]);
  }
  for (int k = 0; k < d.k_gen && !r5_full(out); ++k) {
    const float base = r5_pitch_base(d, out, k);
    if (d.hole1) {
      R5Builder h(base);
      h.start_polar(d.ri, d.a1);
      h.line(r5_polar(d.ri, d.a1), r5_polar(d.rr1 - d.rad1, d.a1), n[15]);
      h.circle(d.c1, d.rad1, d.a1 + kPi, n[16]);
      h.take(out);
    }
    if (d.hole2) {
      R5Builder h(base);
      h.start_polar(d.ra, d.a2);
      h.line(r5_polar(d.ra, d.a2), r5_polar(d.rr2 + d.rad2, d.a2), n[17]);
      h.circle(d.c2, d.rad2, d.a2, n[18]);
      h.take(out);
    }
  }
}

// Whether the model's tables have room for what the chains hand to the node-chain store: a
// node for every point (and a middle node for every segment in a second-order model), a node
// chain for every segment; else false with the refusal, told by the count the chains need.
bool r5_room(const Rotor5Layout& lay, std::string& message) {
  if (lay.longest > kMaxKeyPoints) {
    message = kRotor5ChainTooLong;
    return false;
  }
  const int nodes = lay.points + (control().elem_order_flag == 2 ? lay.segments : 0);
  return db_room_for_build(NUMNC, lay.segments, message) == 0 &&
         db_room_for_build(NUMND, nodes, message) == 0;
}

}  // namespace rotor5_detail

std::string_view rotor_5_check(const TplPar& par, const TplIpar& ipar) {
  using namespace rotor5_detail;
  if (ipar[0] <= 0 || ipar[1] <= 0) return kRotor5NoSlots;
  if (ipar[1] > ipar[0]) return kRotor5TooManySlots;
  if (!(par[13] > 0.0f)) return kRotor5NodeDist;
  const float re = par[0], ra = par[1], ri = par[2], ro = par[3];
  if (!(re > ra && ra > ri && ri >= ro && ro >= 0.0f)) return kRotor5Radii;
  const int nl = r5_layers(par);
  if (nl < 1 || nl > 5) return kRotor5Layers;
  if (r5_radial(par)) {
    const float tau = 2.0f * kPi / static_cast<float>(ipar[0]);
    const float a0 = par[12] * kPi / 180.0f;
    if (a0 < 0.0f || a0 > tau) return kRotor5AngleA0;
  } else if (par[12] < 0.0f || par[12] >= ri) {
    return kRotor5WidthB;
  }
  return {};
}

Rotor5Layout rotor_5_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  using namespace rotor5_detail;
  Rotor5Layout out;
  R5Dims d;
  if (!r5_dims(par, gpar, ipar, d, out)) return out;
  r5_counts(d, out);
  if (!r5_narrow_tooth(d, out)) return out;
  const R5Layers l = r5_layer_points(d, out);
  r5_tooth_contours(d, l, out);
  r5_rings_and_boundaries(d, l, out);
  r5_layers_and_holes(d, l, out);
  return out;
}

void nodechain_rotor_5(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace rotor5_detail;
  template_prologue();
  gpar[0] = 0.0f;
  if (const std::string_view fault = rotor_5_check(par, ipar); !fault.empty()) {
    write_mess(fault);
    ierr = 1;
    return;
  }
  Rotor5Layout lay = rotor_5_layout(par, gpar, ipar);
  // Chains the model has no room for are refused before anything is recorded, as the store
  // would run the node or node-chain table full halfway through them; so is a chain longer
  // than a contour takes, which would not be laid at all.
  if (std::string full; !rotor5_detail::r5_room(lay, full)) {
    write_mess(full);
    ierr = 1;
    return;
  }
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  state().base.machine->num_slots_gen = ipar[1];
  tpl.tpl_radii = {0.001f * par[1], 0.001f * par[2]};
  control().model_part_idx = 2;
  save_cad_param_history(kR5HistoryGroup, kR5HistoryEntry, par, gpar, ipar);
  switch_coord_system(kCoordPolar);

  if (lay.ierr != 0) {
    write_mess(lay.ierr == kRotor5HolesOverlap ? kRotor5HolesOverlapText : kRotor5SlotTooWideText);
    ierr = lay.ierr;
    return;
  }
  tpl.tpl_radii[1] = lay.yoke_radius;
  set_window_sector(ipar[0], ipar[1], lay.zeta, lay.inner_radius, lay.outer_radius);

  const float saved_pick = grf::view().max_dist;
  int chain_err = 0;
  run_restoring_on_error(
      [&] {
        for (Rotor5Chain& c : lay.chains) {
          int status = 0;
          def_nc_points(static_cast<int>(c.r.size()), c.r, c.phi, 2, status);
          if (status == 1) chain_err = 1;
        }
        redraw_pictures();
        draw_ndchn(1);
      },
      chain_err);
  grf::view().max_dist = saved_pick;
  if (chain_err != 0) ierr = 1;
}

}  // namespace quelm::model
