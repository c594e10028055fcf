#include "model/airgap/airgap_corner_connect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/airgap/airgap_magnet_probe.h"
#include "model/airgap/airgap_nearest_corners.h"
#include "model/airgap/band_regions.h"
#include "model/chains/ndchn_corners.h"
#include "model/chains/ndchn_services.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_scans.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_commands.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/magnet_scan.h"
#include "model/regions/se_classify.h"
#include "model/windings/machine_data.h"

namespace quelm::model {

namespace {

constexpr int kMarker = 3;
constexpr int kSelectorInner = 1;
constexpr int kSelectorOuter = 2;
constexpr std::size_t kCornerListSize = 40;

struct Xy {
  float x = 0.0f, y = 0.0f;
};

Xy node_at(int key) {
  Xy p;
  node_xy(key, p.x, p.y);
  return p;
}

// One join request: the message buffer, the coordinate system to restore and the outputs.
struct Join {
  std::string& msg;
  int len;
  int& done;
  int& error;
  int coord_entry;
  std::span<const std::int32_t> inner = {}, outer = {};  // the two boundary loops (node keys)
  float rx = 0.0f, ry = 0.0f;  // shared radius extremes of the corner searches
  float turned = 0.0f;         // degrees: the rotor's corners along the gap from the stator's

  void say(std::string_view text) {
    if (len > 0) msg = blank_pad(text, static_cast<std::size_t>(len));
  }
  // The corner search of one part; the selector comes back 0 or less when no corners were found.
  std::vector<std::int32_t> corners(std::span<const std::int32_t> loop, int n, int& selector) {
    std::vector<std::int32_t> c(kCornerListSize, 0);
    n = std::min(n, static_cast<int>(loop.size()));
    const std::vector<std::int32_t> list(loop.begin(), loop.begin() + n);
    find_region_corners(list, n, c, selector, rx, ry, msg, error, len);
    control().coord_system = kCoordPolar;
    c.resize(std::max<std::size_t>(c.size(), 4));
    return c;
  }
  void finish_refused() {
    ndchn_state().tpl.airgap_join_pending = 1;
    error = 1;
  }
};

// Corner k (1-based) of a list; 0 when missing.
int corner(const std::vector<std::int32_t>& c, std::size_t k) {
  return k <= c.size() ? c[k - 1] : 0;
}

bool four_corners(const std::vector<std::int32_t>& c) {
  for (std::size_t k = 1; k <= 4; ++k)
    if (corner(c, k) <= 0) return false;
  return true;
}

// Zero potential on the boundary from node a to node b; false when it was refused.
bool zero_between(int a, int b) {
  if (a <= 0 || b <= 0) return true;
  Xy p = node_at(a), q = node_at(b);
  return def_bcond_vpo_line(p.x, p.y, q.x, q.y, 1) == 0;
}

// The closing mesh step: when the boundary check finds a fault, the model is meshed whole in
// the order of its chains.
void closing_mesh(int& error) {
  error = -1;
  test_boundary_chains(error);
  if (error <= 0) return;
  get_ndchn_order();
  ControlState& c = control();
  c.mesh_order_setting = c.ndchn_order_flag == 2.0f ? 2 : 1;
  error = mesh_all_se(c.mesh_order_setting, 1, 1);
}

// The mesh of the band between two full rings, with whatever the band holds (a drawn middle
// line splits it, a region may lie in it): every region that borders the mesh of the parts
// inside the outer loop. A hollow part (a rotor without its shaft) keeps its empty centre,
// which the closing mesh of every enclosed region would fill; that mesh is the fallback when
// no region was meshed or one of them refused its mesh.
void full_ring_band_mesh(std::span<const std::int32_t> outer, int& error) {
  if (mesh_band_regions(outer, error) > 0 && error == 0) return;
  closing_mesh(error);
}

// Part corner entries 1, 4, 5 and 8 (the ends of the two periodic segments).
void store_segment_ends(int e1, int e4, int e5, int e8) {
  AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  const std::array<std::pair<std::size_t, int>, 4> entries{
      {{1, e1}, {4, e4}, {5, e5}, {8, e8}}};
  for (const auto& [entry, key] : entries) {
    const Xy p = node_at(key);
    ag.ag_part_corners.set(entry, p.x, p.y);
  }
}

// The half step from the end-side angle q to the start-side angle s (angles below 0.001 in
// magnitude count as 0), by which the band point is set off the end side.
float band_half_step(float q, float s) {
  if (std::fabs(q) < 0.001f) q = 0.0f;
  if (std::fabs(s) < 0.001f) s = 0.0f;
  float d = 0.0f;
  if (q == 0.0f && s == 0.0f) {
    d = 0.0f;
  } else if (q == 0.0f) {
    d = s / 2.0f;
  } else if (s == 0.0f) {
    d = -q / 2.0f;
  } else if (q < 0.0f && s < 0.0f && q > s) {
    d = (kTwoPi - q + s) / 2.0f;
  } else {
    d = (s - q) / 2.0f;
  }
  if (d == 0.0f) return kPi;
  if (std::fabs(d) < 1e-6f) return 0.02094395f;
  return d;
}

// The tail of every join: the magnet probe, winding and magnet scans, and the boundary
// conditions of the joined model. ag_r: radius of the air-gap point meshed in this call, 0 when
// none.
void join_tail(Join& j, float ag_r) {
  TplGeomState& tpl = ndchn_state().tpl;
  MachineParam& mp = *state().base.machine;
  int found = 0;
  find_first_magnet(found);
  j.error = 1;
  std::array<std::int32_t, 200> keys{};
  int num_wdgs = 0, num_wdgs_out = 0, exc_found = 0, nothing = 0, magnets = 0, currents = 0;
  float exc_current = 0.0f, radius = ag_r;
  winding_geometry(keys, num_wdgs, num_wdgs_out, exc_found, exc_current, nothing, magnets,
                   currents, radius, j.error);
  int present = 0;
  scan_se_magnets(present, j.error);
  int kind = 3;
  const auto end_join = [&] {
    control().coord_system = j.coord_entry;
    tpl.airgap_join_pending = 0;
  };
  if (j.error == 0 && found != 0) {
    del_all_bcond();
    const int parity = mp.npols_gen > 0
                           ? mp.npols_gen
                           : control().ctrl_word_block.integer(kWordMagnets);
    kind = side_kind_from_parity(parity);
  } else {
    if (2 * mp.num_pol_pair == mp.npols_gen) {
      if (!set_vpo_outer_inner()) {
        j.say(kBcondNotSet);
        end_join();
        return;
      }
      j.error = 0;
      tpl.bcond_defined_flag = 1;
      end_join();
      return;
    }
    if (mp.npols_gen <= 0) {
      end_join();
      return;
    }
    if (present == 0) j.error = 0;
    del_all_bcond();
    kind = side_kind_from_parity(mp.npols_gen);
  }
  AirgapCorners& ag = tpl.airgap_corners;
  const std::array<std::size_t, 4> entries{1, 4, 5, 8};
  const std::array<int, 4> colours{1, 2, 4, 3};
  std::array<float, 4> x{}, y{};
  for (std::size_t i = 0; i < 4; ++i) {
    x[i] = ag.ag_part_corners.x[entries[i] - 1];
    y[i] = ag.ag_part_corners.y[entries[i] - 1];
    draw_symbol(x[i], y[i], colours[i], kMarker);
  }
  if (def_bcond_segments(x, y, kind) != 0) {
    j.say(kBcondNotSet);
    j.error = 1;
  } else {
    tpl.bcond_defined_flag = 1;
  }
  end_join();
}

// Whether the straight chain from node a to node b crosses an edge of the closed loop of
// nodes (the edges at a or b not counted).
bool crosses_loop(int a, int b, std::span<const std::int32_t> loop) {
  const Xy pa = node_at(a), pb = node_at(b);
  const std::size_t n = loop.size();
  for (std::size_t k = 0; k < n; ++k) {
    const int c = loop[k], d = loop[(k + 1) % n];
    if (c == a || c == b || d == a || d == b || c == d) continue;
    const Xy pc = node_at(c), pd = node_at(d);
    std::array<float, 4> x{pa.x, pb.x, pc.x, pd.x}, y{pa.y, pb.y, pc.y, pd.y};
    std::array<float, 2> at{};
    if (seg_intersect(x, y, 1, at) == 1) return true;
  }
  return false;
}

// The signed angle (degrees, -180..180) from direction b to direction a.
float degrees_from(float a, float b) {
  float d = angle_in_turn(a - b);
  if (d > kPi) d -= kTwoPi;
  return d * kRadToDegF;
}

// The refusal of a rotor turned so far that a straight chain from a stator corner to the
// rotor's facing corner cuts through a part: its angle and the largest one whose chains stay
// in the gap of radii r_in to r_out (cos t = r_in / r_out, the chain touching the inner
// circle at its end).
std::string turned_too_far_text(float degrees, float r_in, float r_out) {
  const float limit = r_out > r_in && r_in > 0.0f ? std::acos(r_in / r_out) * kRadToDegF : 0.0f;
  char text[80];
  std::snprintf(text, sizeof text, "Rotor turned %.1f deg: joins up to %.1f deg (m.zeroangl)",
                static_cast<double>(degrees), static_cast<double>(limit));
  return text;
}

// Step 5 and 6: both parts have their four corners; the facing pairs are joined and the band
// meshed. Returns false when the join was refused (error set).
bool join_facing_corners(Join& j, const std::vector<std::int32_t>& ci,
                         const std::vector<std::int32_t>& co, float& ag_r) {
  const int kp = corner(ci, 3), kq = corner(co, 4), kr = corner(ci, 2), ks = corner(co, 1);
  const Xy p = node_at(kp), q = node_at(kq), r = node_at(kr), s = node_at(ks);
  draw_symbol(p.x, p.y, 3, kMarker);
  draw_symbol(q.x, q.y, 4, kMarker);
  draw_symbol(r.x, r.y, 2, kMarker);
  draw_symbol(s.x, s.y, 1, kMarker);
  store_segment_ends(corner(co, 3), corner(ci, 4), corner(ci, 1), corner(co, 2));
  if (std::hypot(q.x - p.x, q.y - p.y) < 1e-6f || std::hypot(s.x - r.x, s.y - r.y) < 1e-6f) {
    control().coord_system = kCoordPolar;
    write_mess(kTextCornersTooNear);
    j.say(kTextCornersTooNearMsg);
    j.finish_refused();
    return false;
  }
  float rp, fp, rq, fq, rr, fr, rs, fs;
  cart_to_pol(p.x, p.y, rp, fp);
  cart_to_pol(q.x, q.y, rq, fq);
  cart_to_pol(r.x, r.y, rr, fr);
  cart_to_pol(s.x, s.y, rs, fs);
  // The end of a sector beyond pi has its angle on the other side of the branch cut: the
  // corners face each other the short way round.
  if (angle_apart(fq, fp) > kFacingAngleMax || angle_apart(fs, fr) > kFacingAngleMax) {
    write_mess(kTextCornersDoNotAlign);
    j.say(kTextCornersNotAligned);
    j.finish_refused();
    return false;
  }
  // A rotor built turned is joined by slanted chains; turned too far, a straight chain would
  // leave the gap and cut through the rotor (or the stator) near its end.
  j.turned = degrees_from(fr, fs);
  if (std::fabs(j.turned) > kTurnedJoinDegrees &&
      (crosses_loop(kq, kp, j.inner) || crosses_loop(kq, kp, j.outer) ||
       crosses_loop(ks, kr, j.inner) || crosses_loop(ks, kr, j.outer))) {
    const std::string text =
        turned_too_far_text(j.turned, std::min(rp, rr), std::max(rq, rs));
    write_mess(" " + text);
    j.say(text);
    j.finish_refused();
    return false;
  }
  // The band point: just off the end side, at the mean radius of the two joining chains.
  const float delta = band_half_step(fq, fs);
  const float rm = ((rq + rp) / 2.0f + (rs + rr) / 2.0f) / 2.0f;
  float mx = 0.0f, my = 0.0f;
  pol_to_cart(rm, fq + 0.01f * delta, mx, my);
  draw_symbol(mx, my, 1, kMarker);
  const float step = ndchn_state().tpl.airgap_angle_step;
  const bool stepped = step > 1e-6f;
  const float dist = stepped ? step * rm : 0.0f;
  int mode = stepped ? 0 : 2;
  add_short_ndchn(q.x, q.y, p.x, p.y, kq, kp, dist, mode);
  mode = stepped ? 0 : 2;
  add_short_ndchn(s.x, s.y, r.x, r.y, ks, kr, dist, mode);
  j.done = 0;
  float ag_phi = 0.0f;
  cart_to_pol(mx, my, ag_r, ag_phi);
  j.error = 0;
  j.error = mesh_se_at_point(mx, my).code;
  if (j.error > 0) j.error = mesh_all_regions(j.msg);
  j.error = 0;
  j.done = 1;
  return true;
}

}  // namespace

int side_kind_from_parity(int parity) { return parity > 0 && parity % 2 == 0 ? 4 : 3; }

void connect_airgap_corners(std::string& msg, std::span<const std::int32_t> inner, int n_inner,
                            std::span<const std::int32_t> outer, int n_outer, int& done,
                            int& error, int len, float* turned_degrees) {
  if (get_numnc() < 2) return;
  Join j{msg, len, done, error, control().coord_system};
  j.inner = inner.first(static_cast<std::size_t>(std::clamp<int>(n_inner, 0, static_cast<int>(inner.size()))));
  j.outer = outer.first(static_cast<std::size_t>(std::clamp<int>(n_outer, 0, static_cast<int>(outer.size()))));
  float ag_r = 0.0f;

  if (j.coord_entry != kCoordPolar) {
    if (n_inner <= 0 || n_outer <= 0 || n_inner == n_outer || done != 0) return;
    join_nearest_corners(inner, n_inner, outer, n_outer, msg, error, len);
    done = 1;
    join_tail(j, ag_r);
    return;
  }

  if (n_inner > 0 && n_outer > 0) {
    int sel_in = kSelectorInner, sel_out = kSelectorOuter;
    const std::vector<std::int32_t> ci = j.corners(inner, n_inner, sel_in);
    if (error == 1) return;
    const std::vector<std::int32_t> co = j.corners(outer, n_outer, sel_out);
    if (error == 1) return;
    if (sel_in > 0 && sel_out > 0 && error == 0) {
      // Facing corners need four corners on each part.
      if (!four_corners(ci) || !four_corners(co)) {
        write_mess(kTextNotFourCorners);
        j.say(kTextNotFourCorners);
        j.finish_refused();
        return;
      }
      if (!join_facing_corners(j, ci, co, ag_r)) return;
      if (turned_degrees != nullptr) *turned_degrees = j.turned;
      join_tail(j, ag_r);
      return;
    }
    if (error == kRegionCornersFullModel) {
      // A full ring has no sides: with its segment ends at one point the tail only closes the
      // outer boundary (whatever an earlier join left in the record).
      AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
      for (std::size_t entry : {1, 4, 5, 8}) ag.ag_part_corners.set(entry, 0.0f, 0.0f);
      full_ring_band_mesh(j.outer, error);
      error = 0;
      done = 1;
      join_tail(j, ag_r);
      return;
    }
    if (!zero_between(corner(ci, 4), corner(ci, 1)) ||
        !zero_between(corner(co, 2), corner(co, 3))) {
      j.say(kBcondNotSet);
      error = 1;
      return;
    }
    closing_mesh(error);
    done = 1;
    control().coord_system = kCoordPolar;
    return;
  }

  const bool outer_only = n_inner <= 0 && n_outer > 0 && done == 0;
  const bool inner_only = n_inner > 0 && n_outer <= 0 && done == 0;
  if (!outer_only && !inner_only) {
    join_tail(j, ag_r);
    return;
  }
  const std::span<const std::int32_t> loop = outer_only ? outer : inner;
  const int n = outer_only ? n_outer : n_inner;
  int selector = outer_only ? kSelectorOuter : kSelectorInner;
  const std::vector<std::int32_t> c = j.corners(loop, n, selector);
  if (error > 0) return;
  closing_mesh(error);
  done = 1;
  if (selector <= 0) {
    // No corners: zero potential between the second and the third node of the loop.
    const int second = n > 1 ? loop[1] : 0, third = n > 2 ? loop[2] : 0;
    if (outer_only) zero_between(third, second);
    else zero_between(second, third);
    return;
  }
  store_segment_ends(corner(c, 3), corner(c, 4), corner(c, 1), corner(c, 2));
  join_tail(j, ag_r);
}

}  // namespace quelm::model
