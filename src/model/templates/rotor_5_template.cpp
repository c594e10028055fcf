#include "model/templates/rotor_5_template.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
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

// Nodes of a length at the node distance d: floor(L / d + 0.8) + 1.
int r5_count(float length, float d) {
  return static_cast<int>(std::floor(length / d + 0.8f)) + 1;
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
  bool take(std::vector<Rotor5Chain>& out) {
    if (c_.r.size() < 2) return false;
    bool spread = false;
    for (std::size_t i = 1; i < c_.r.size() && !spread; ++i)
      spread = std::hypot(xs_[i] - xs_[0], ys_[i] - ys_[0]) > 1e-9f;
    if (!spread) return false;
    out.push_back(c_);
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
void r5_radial_chain(std::vector<Rotor5Chain>& out, float base, float phi, float r1, float r2,
                     int n) {
  if (n < 2) return;
  R5Builder b(base);
  b.start_polar(r1, phi);
  b.line(r5_polar(r1, phi), r5_polar(r2, phi), n);
  b.take(out);
}

// An arc about the origin of radius r from `from` to `to` with n nodes.
void r5_arc_chain(std::vector<Rotor5Chain>& out, float base, float r, float from, float to,
                  int n) {
  if (n < 2 || r <= 0.0f) return;
  R5Builder b(base);
  b.start_polar(r, from);
  b.arc(r, from, to, n);
  b.take(out);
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
  const float re = 0.001f * par[0];
  const float ra = 0.001f * par[1];
  float ri = 0.001f * par[2];
  float ro = 0.001f * par[3];
  float a1 = par[4], rr1 = 0.001f * par[5], rad1 = 0.001f * par[6];
  float a2 = par[7], rr2 = 0.001f * par[8], rad2 = 0.001f * par[9];
  const int nl = r5_layers(par);
  bool radial = r5_radial(par);
  const float nd = par[13];
  const int p = ipar[0], k_gen = ipar[1];
  out.layers = nl;
  out.outer_radius = re;
  out.zeta = gpar[2] * kPi / 180.0f;

  // The holes as parameter sets; an unset hole sits between the slot radii, split point 0.
  const bool set1 = rad1 != 0.0f || rr1 != 0.0f;
  const bool set2 = rad2 != 0.0f || rr2 != 0.0f;
  if (set1) {
    a1 = a1 * kPi / 180.0f;
  } else {
    a1 = 0.0f;
    rr1 = (2.0f * ri + ra) / 3.0f;
  }
  if (set2) {
    a2 = a2 * kPi / 180.0f;
  } else {
    a2 = 0.0f;
    rr2 = (2.0f * ra + ri) / 3.0f;
  }
  const R5Vec c1 = r5_polar(rr1, a1), c2 = r5_polar(rr2, a2);
  if (set1 && set2 && rad1 + rad2 - std::hypot(c1.x - c2.x, c1.y - c2.y) > 1e-8f &&
      rad1 + rad2 > 1e-8f) {
    out.ierr = kRotor5HolesOverlap;
    return out;
  }

  const float tau = 2.0f * kPi / static_cast<float>(p);
  out.pitch = tau;
  float b = radial ? 0.0f : 0.001f * par[12];
  float a0 = radial ? par[12] * kPi / 180.0f : 0.0f;
  auto side = [&](float r) { return radial ? a0 : tau - std::asin(b / r); };
  auto layer_r = [&](int j) {
    return ri + static_cast<float>(j) * (ra - ri) / static_cast<float>(nl);
  };

  // Lengths and node counts.
  std::array<float, 25> len{};
  len[0] = a1 * ri;
  len[1] = (side(ri) - a1) * ri;
  len[2] = radial ? (ra - ri) / static_cast<float>(nl)
                  : (std::sqrt(ra * ra - b * b) - std::sqrt(ri * ri - b * b)) /
                        static_cast<float>(nl);
  len[3] = std::abs((side(ra) - a2) * ra);
  len[4] = a2 * ra;
  len[5] = ra - ri;
  len[6] = ri - ro;
  len[7] = tau * ro;
  len[8] = ri - ro;
  len[9] = (ra - ri) / static_cast<float>(nl);
  len[10] = re - ra;
  len[11] = tau * re;
  len[12] = re - ra;
  len[13] = (tau - side(ri)) * ri;
  len[14] = (tau - side(ri)) * ra;
  len[15] = rr1 - rad1 - ri;
  len[16] = 3.0f * kPi * rad1;
  len[17] = ra - rr2 - rad2;
  len[18] = 3.0f * kPi * rad2;
  for (int j = 0; j <= 5; ++j) {
    const float rj = ri + static_cast<float>(j) * (ra - ri) / static_cast<float>(nl);
    len[static_cast<std::size_t>(19 + j)] = radial ? rj * (tau - a0) : b;
  }
  const float da = (2.0f * std::abs(re - ro) + tau * re + tau * ro) * nd / 32.0f;
  out.node_dist = da;
  std::array<int, 25>& n = out.n;
  for (std::size_t i = 0; i < n.size(); ++i) n[i] = r5_count(len[i], da);

  // The tooth contour of one pitch stays near the limit.
  const int m = n[0] + n[1] + n[2] + n[3] + n[4] + n[5];
  if (m > kR5ToothLimit) {
    for (std::size_t i = 0; i <= 5; ++i)
      if (n[i] > 2) n[i] = n[i] * 100 / (m - 5) + 2;
  }
  bool hole1 = n[16] > 1, hole2 = n[18] > 1;
  if (n[16] >= 2 && n[16] < kR5MinCircleCount) n[16] = kR5MinCircleCount;
  if (n[18] >= 2 && n[18] < kR5MinCircleCount) n[18] = kR5MinCircleCount;

  // A slot too narrow for the mesh: the tooth fills the pitch.
  bool closed_slot = false;
  if (n[13] + n[14] <= 3) {
    radial = true;
    a0 = tau;
    closed_slot = true;
  }

  // A tooth too narrow for the mesh at RI, or a part without room at RO.
  bool start_boundary = p != k_gen;
  bool reduced = false;
  if ((hole1 && n[0] <= 1) || n[1] <= 1 || n[7] <= 1) {
    if (n[3] <= 1 && n[4] <= 1) {
      start_boundary = false;
      reduced = true;
      hole1 = hole2 = false;
    } else if (!radial) {
      if (n[6] <= 1) {
        b = ri * std::sin(tau);  // the tooth ends in a point at (RI, 0)
        n[0] = n[1] = 1;
        a1 = a2 = 0.0f;
      }
    } else {
      ro = 0.0f;
      if (n[6] <= 1) ri = 0.0f;
    }
  }
  if (!radial && std::asin(b / ri) > tau) {
    out.ierr = kRotor5SlotTooWide;
    return out;
  }
  if (!hole1) a1 = 0.0f;
  if (!hole2) a2 = 0.0f;
  out.parallel = !radial;
  out.hole1 = hole1;
  out.hole2 = hole2;
  out.yoke_radius = ri;
  out.inner_radius = ro;

  std::array<float, 6> rj{}, phis{};
  for (int j = 0; j <= nl; ++j) {
    rj[static_cast<std::size_t>(j)] = layer_r(j);
    phis[static_cast<std::size_t>(j)] = side(layer_r(j));
  }
  // A tooth below the node distance has vanished: its side lies on the pitch start all the way
  // from RI to RA, so that the ring above the slots and the first layer close there.
  if (reduced) phis.fill(0.0f);
  // Every layer radius is a node of the side and of the pitch boundary, where its arc ends.
  const int side_nodes = std::max(2, n[2]);
  const int bound_nodes = std::max(2, n[9]);

  std::vector<Rotor5Chain>& chains = out.chains;
  auto pitch_base = [&](int k) { return out.zeta + static_cast<float>(k) * tau; };

  // The tooth contour of every pitch.
  for (int k = 0; k < k_gen; ++k) {
    R5Builder t(pitch_base(k));
    t.start_polar(ri, 0.0f);
    if (!reduced) {
      t.arc(ri, 0.0f, a1, n[0]);
      t.arc(ri, a1, phis[0], n[1]);
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(nl); ++j)
      t.line(r5_polar(rj[j], phis[j]), r5_polar(rj[j + 1], phis[j + 1]), side_nodes);
    if (!reduced) {
      t.arc(ra, phis[static_cast<std::size_t>(nl)], a2, n[3]);
      t.arc(ra, a2, 0.0f, n[4]);
    }
    if (k == 0) out.tooth_points = static_cast<int>(t.size());
    t.take(chains);
  }
  // The start boundary of the slot radii.
  if (start_boundary) r5_radial_chain(chains, out.zeta, 0.0f, ra, ri, n[5]);
  // The ring below the slots, the pitch boundary and the ring above them, pitch by pitch.
  for (int k = 0; k < k_gen; ++k) {
    const float base = pitch_base(k);
    if (n[6] > 1) r5_arc_chain(chains, base, ro, 0.0f, tau, n[7]);
    r5_radial_chain(chains, base, tau, ro, ri, n[6]);
    // With the slot closed the tooth side already runs along the pitch boundary.
    if (!closed_slot) {
      R5Builder s(base);
      s.start_polar(rj[0], tau);
      for (std::size_t j = 0; j < static_cast<std::size_t>(nl); ++j)
        s.line(r5_polar(rj[j], tau), r5_polar(rj[j + 1], tau), bound_nodes);
      s.take(chains);
    }
    r5_radial_chain(chains, base, tau, ra, re, n[10]);
    r5_arc_chain(chains, base, re, tau, 0.0f, n[11]);
  }
  if (p != k_gen) {
    r5_radial_chain(chains, out.zeta, 0.0f, re, ra, n[12]);
    r5_radial_chain(chains, out.zeta, 0.0f, ri, ro, n[8]);
  }
  // The layer arcs across the slot.
  for (int k = 0; k < k_gen; ++k) {
    for (std::size_t j = 0; j <= static_cast<std::size_t>(nl); ++j)
      r5_arc_chain(chains, pitch_base(k), rj[j], tau, phis[j], n[19 + j]);
  }
  // The holes with their links.
  for (int k = 0; k < k_gen; ++k) {
    const float base = pitch_base(k);
    if (hole1) {
      R5Builder h(base);
      h.start_polar(ri, a1);
      h.line(r5_polar(ri, a1), r5_polar(rr1 - rad1, a1), n[15]);
      h.circle(c1, rad1, a1 + kPi, n[16]);
      h.take(chains);
    }
    if (hole2) {
      R5Builder h(base);
      h.start_polar(ra, a2);
      h.line(r5_polar(ra, a2), r5_polar(rr2 + rad2, a2), n[17]);
      h.circle(c2, rad2, a2, n[18]);
      h.take(chains);
    }
  }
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
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  state().base.machine->num_slots_gen = ipar[1];
  tpl.tpl_radii = {0.001f * par[1], 0.001f * par[2]};
  control().model_part_idx = 2;
  save_cad_param_history(kR5HistoryGroup, kR5HistoryEntry, par, gpar, ipar);
  switch_coord_system(kCoordPolar);

  Rotor5Layout lay = rotor_5_layout(par, gpar, ipar);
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
