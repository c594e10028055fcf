#include "model/cad/join_stator_rotor_new.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_window.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

double join_corner_angle(float x, float y, double tol) {
  double phi = std::atan2(static_cast<double>(y), static_cast<double>(x));
  if (phi < 0.0) phi += kTwoPiDouble;
  if (std::fabs(phi - kTwoPiDouble) < tol) phi -= kTwoPiDouble;
  return phi;
}

namespace join_new_detail {
namespace {

struct Corner {
  float x = 0.0f, y = 0.0f;
  double radius() const { return std::hypot(static_cast<double>(x), static_cast<double>(y)); }
};

// Corner 1..8 of the join, 31..34 the side-boundary ends.
Corner corner(const AirgapCorners& ag, int k) {
  switch (k) {
    case 1: case 2: return {ag.ag_pair_stator.x.at(k - 1), ag.ag_pair_stator.y.at(k - 1)};
    case 3: case 4: return {ag.ag_pair_rotor.x.at(k - 3), ag.ag_pair_rotor.y.at(k - 3)};
    case 5: case 6: return {ag.rotor_inner.x.at(k - 5), ag.rotor_inner.y.at(k - 5)};
    case 7: case 8: return {ag.yoke_outer.x.at(k - 7), ag.yoke_outer.y.at(k - 7)};
    default: return {ag.far_x(k - 30), ag.far_y(k - 30)};
  }
}

// The two angles about the origin; the difference taken across 0 as well (359.9999 and 0
// count as aligned).
bool aligned(const Corner& a, const Corner& b) {
  double d = std::fabs(join_corner_angle(a.x, a.y) - join_corner_angle(b.x, b.y));
  d = std::min(d, kTwoPiDouble - d);
  return d <= 1e-5;
}

// The point in the middle of the sector between the end side (a) and the start side (b): the
// mean radius and the angle half way from b counter-clockwise to a.
Corner middle(const Corner& a, const Corner& b) {
  const double pa = join_corner_angle(a.x, a.y, 1e-4), pb = join_corner_angle(b.x, b.y, 1e-4);
  double span = pa - pb;
  if (span <= 0.0) span += kTwoPiDouble;
  const double r = 0.5 * (a.radius() + b.radius()), phi = pb + 0.5 * span;
  return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi))};
}

// A chain of n nodes from corner a to corner b, each moved onto the nearest node of the model
// first (whatever the view shows: the join is a script's); the status of the last search.
int link(Corner a, Corner b, int nodes) {
  int key = 0, status = 0;
  find_nod_near_model(a.x, a.y, 1.0f, key, status);
  find_nod_near_model(b.x, b.y, 1.0f, key, status);
  set_window_extent(std::min(0.95f * a.x, 1.05f * a.x), std::min(0.95f * a.y, 1.05f * a.y),
                    std::max(0.95f * a.x, 1.05f * a.x), std::max(0.95f * a.y, 1.05f * a.y), 1);
  float x2 = b.x, y2 = b.y;
  ndchn_line(a.x, a.y, x2, y2, nodes, 0.0f);
  return status;
}

// Meshes the band at the point (window 1 % of its radius on each side); the mesh status.
int mesh_band(const Corner& at) {
  const float d = static_cast<float>(0.01 * at.radius());
  set_window_extent(at.x - d, at.y - d, at.x + d, at.y + d, 1);
  int status = 0;
  status = mesh_se_at_point(at.x, at.y).code;
  return status;
}

void join(int& status, std::string& message) {
  const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  const Corner c7 = corner(ag, 7);
  const bool yoke = !(c7.x == 0.0f && c7.y == 0.0f);
  constexpr int kColour[] = {0, 1, 1, 3, 3, 3, 3, 2, 2};
  status = 0;
  for (int k = 1; k <= 8; ++k) {
    if (!yoke && k >= 5) break;
    const Corner c = corner(ag, k);
    if (c.radius() < 1e-10) status = 1;
    draw_symbol(c.x, c.y, kColour[k], 3);
  }
  if (status == 1) {
    message = kJoinCornerAtOrigin;
    return;
  }
  // A pair must differ in radius; one that is not aligned is said and joined all the same.
  const auto check_pair = [&](int a, int b, const char* no_distance, const char* not_aligned) {
    const Corner p = corner(ag, a), q = corner(ag, b);
    if (std::fabs(p.radius() - q.radius()) < 1e-5) {
      message = no_distance;
      status = 1;
      return false;
    }
    if (!aligned(p, q)) message = not_aligned;
    return true;
  };
  if (yoke && !(check_pair(5, 7, kJoinYokeNoDistance, kJoinYokeNotAligned) &&
                check_pair(6, 8, kJoinYokeNoDistance, kJoinYokeNotAligned)))
    return;
  status = 0;
  if (!(check_pair(1, 3, kJoinAirgapNoDistance, kJoinAirgapNotAligned) &&
        check_pair(2, 4, kJoinAirgapNoDistance, kJoinAirgapNotAligned)))
    return;

  link(corner(ag, 1), corner(ag, 3), 2);
  link(corner(ag, 2), corner(ag, 4), 2);
  if (mesh_band(middle(corner(ag, 1), corner(ag, 4))) != 0) {
    message = kJoinBandMeshFailed;
    status = 1;
    return;
  }
  if (yoke) {
    link(corner(ag, 5), corner(ag, 7), 5);
    link(corner(ag, 6), corner(ag, 8), 5);
    const Corner at = middle(corner(ag, 5), corner(ag, 8));
    if (mesh_band(at) != 0) {
      message = kJoinYokeMeshFailed;
      status = 1;
      return;
    }
    const SpRotorCommon& sp = *state().model.sp_rotor;
    lua_def_mat_fm(at.x, at.y, ndchn_state().tpl.join_region_colour, sp.jw_yoke_key, 1000.0f,
                   sp.lfe_div_li_r);
  }
  redraw_pictures();
  grf::Window old_window;
  chk_ndchn_extent(old_window);
  draw_model();

  std::array<float, 4> x{}, y{};
  for (int i = 0; i < 4; ++i) {
    const Corner c = corner(ag, 31 + i);
    x.at(static_cast<std::size_t>(i)) = c.x;
    y.at(static_cast<std::size_t>(i)) = c.y;
  }
  MachineParam& machine = *state().base.machine;
  const int pairs = machine.num_pol_pair;
  if (pairs == 0) machine.num_pol_pair = 1;
  const int refused = def_bcond_segments(x, y, state().model.sp_rotor->symm_periodic != 0 ? 4 : 3);
  machine.num_pol_pair = pairs;
  if (refused != 0 && status == 0) {
    status = 1;
    message = std::string(kBcondNotSet);
  }
}

}  // namespace
}  // namespace join_new_detail

void join_stator_rotor_new(int& status, std::string& message) {
  message.clear();
  status = 0;
  const ChainRoomWatch room;
  run_restoring_on_error([&] { join_new_detail::join(status, message); }, status,
                         KeptParts::free);
  // Chains the node or node-chain table had no room for: the model is as it was, and the
  // refusal, not the band mesh that failed after it, is the join's message.
  if (room.hit()) message = room.text();
}

}  // namespace quelm::model
