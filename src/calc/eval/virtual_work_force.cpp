#include "calc/eval/virtual_work_force.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "base/messages.h"
#include "base/control_state.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/shape_functions.h"
#include "calc/fe/virtual_work.h"
#include "grf/grf_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/draw/model_drawing.h"

namespace quelm::calc {

namespace {

// Corner positions (0-based) of an element type that carry the virtual displacement.
bool is_moving_position(int type, int i) {
  const int g = ele_geo_nodes(type);
  if (i >= g) return false;
  return (type == 3 || type == 4) ? i % 2 == 0 : true;
}

// Middle and side nodes follow the mean of the two corners of their side.
void follow_corners(int type, int nnode, float* d1, float* d2) {
  const int g = ele_geo_nodes(type);
  if (type <= 2 || g == 0) return;
  for (int k = 1; k <= nnode / 2; ++k) {
    int node, a, b;  // 1-based
    if (type == 5) {
      node = g + k;
      a = k;
      b = k % g + 1;
    } else {
      node = 2 * k;
      a = 2 * k - 1;
      b = (2 * k) % g + 1;
    }
    if (node > nnode || a > g || b > nnode) continue;
    d1[node - 1] = 0.5f * (d1[a - 1] + d1[b - 1]);
    d2[node - 1] = 0.5f * (d2[a - 1] + d2[b - 1]);
  }
}

}  // namespace

void calc_force_path_vw(VwForce& out, const float* centre, int rotation,
                        std::span<const float> px, std::span<const float> py,
                        std::span<const std::int32_t> elements, int& error, int draw) {
  out = VwForce{};
  if (elements.size() < 2) return;
  error = 0;
  const int coord = control().coord_system;
  const float ex[2] = {1.0f, 0.0f}, ey[2] = {0.0f, 1.0f};
  std::unordered_set<std::int32_t> done;
  // The corner nodes of the elements summed, whose other elements may belong to the band too.
  std::vector<std::int32_t> corners;
  // Element `key`'s share. An element that lies round a node of the path without being listed
  // (`listed` false) counts only when the displacement deforms it: some of its corners move,
  // some stay.
  auto add_element = [&](std::int32_t key, bool listed) {
    EleData e;
    gather_required_element(key, e);
    const int type = e.type;
    const bool air = !(e.m1 != 0.0f || e.m2 != 0.0f || std::fabs(e.nu1) <= 0.7f);
    if (listed && !air) {
      // Said once for the path (the first element out of the air), and so logged.
      say_element_out_of_air(error);
      model::draw_ele_fill(model::kByKey, key, 1, 0);
      error = 1;
      return;
    }
    to_model_coords(e.nodes);
    auto& x = e.nodes.x;
    auto& y = e.nodes.y;
    auto& a = e.nodes.vp;
    const int nn = e.nodes.n;
    float dxx[kEleDim] = {}, dxy[kEleDim] = {}, dyx[kEleDim] = {}, dyy[kEleDim] = {};
    float drx[kEleDim] = {}, dry[kEleDim] = {};
    int moving = 0, standing = 0;
    for (int i = 0; i < nn; ++i) {
      if (!is_moving_position(type, i)) continue;
      if (listed) corners.push_back(e.nodes.keys[static_cast<std::size_t>(i)]);
      float cx = x[i], cy = y[i];
      if (coord == kCoordPolar) model::pol_to_cart(x[i], y[i], cx, cy);
      // Only a node strictly inside moves: one on the polygon stays, on a horizontal side as
      // on any other (the plain crossing count takes a node on a lower side for inside).
      int edge_start = 0, edge_end = 0;
      if (model::pnt_in_poly_edge(px, py, cx, cy, edge_start, edge_end) != 0) {
        ++standing;
        continue;
      }
      ++moving;
      dco_ds(ex, x[i], y[i], dxx[i], dxy[i]);
      dco_ds(ey, x[i], y[i], dyx[i], dyy[i]);
      if (rotation == 1) dco_dtheta(centre, x[i], y[i], drx[i], dry[i]);
    }
    if (!listed) {
      if (moving == 0 || standing == 0) return;
      if (!air) {
        say_element_out_of_air(error);
        model::draw_ele_fill(model::kByKey, key, 1, 0);
        error = 1;
        return;
      }
    }
    if (draw != 0) {
      model::draw_ele_outline(model::kByKey, key, 4);
      grf::g_flush();
    }
    follow_corners(type, nn, dxx, dxy);
    follow_corners(type, nn, dyx, dyy);
    follow_corners(type, nn, drx, dry);
    float fx = 0.0f, fy = 0.0f, t = 0.0f;
    if (coord != kCoordRz) vwork_ele(type, key, nn, x.data(), y.data(), dxx, dxy, a.data(), fx, 1.0f);
    vwork_ele(type, key, nn, x.data(), y.data(), dyx, dyy, a.data(), fy, 1.0f);
    if (rotation == 1 && coord != kCoordRz) {
      vwork_ele(type, key, nn, x.data(), y.data(), drx, dry, a.data(), t, 1.0f);
    }
    out.force[0] += fx;
    out.force[1] += fy;
    out.torque += t;
    out.force_min[0] = std::min(out.force_min[0], std::fabs(fx));
    out.force_min[1] = std::min(out.force_min[1], std::fabs(fy));
    out.force_max[0] = std::max(out.force_max[0], std::fabs(fx));
    out.force_max[1] = std::max(out.force_max[1], std::fabs(fy));
    out.torque_min = std::min(out.torque_min, std::fabs(t));
    out.torque_max = std::max(out.torque_max, std::fabs(t));
  };
  for (const std::int32_t key : elements) {
    // A path that passes an element twice (round a corner) lists it twice; its energy counts
    // once.
    if (done.insert(key).second) add_element(key, true);
  }
  // Where the path runs along element sides or through nodes, the elements it passes from one
  // to the next round a node, and those on the other side of a side it runs along, are not in
  // its trace; those with corners inside and corners on the path deform as much as the listed
  // ones. A path that crosses element sides only has them all listed: none is added then.
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  std::vector<std::int32_t> round;
  for (std::int32_t node : corners) {
    int nk = node;
    model::read_nd_ele(model::kByKey, nk, 64, round);
    for (const std::int32_t key : round) {
      if (key != 0 && done.insert(std::abs(key)).second) add_element(std::abs(key), false);
    }
  }
}

void calc_force_dens_vw(std::array<float, 2>& force, int key, std::span<const std::int32_t> nodes,
                        int& error) {
  model::draw_ele_outline(model::kByKey, key, 4);
  grf::g_flush();
  force = {0.0f, 0.0f};
  error = 0;
  EleData e;
  gather_required_element(key, e);
  const int type = e.type;
  if (e.m1 != 0.0f || e.m2 != 0.0f || std::fabs(e.nu1) <= 0.99f || std::fabs(e.nu2) <= 0.99f) {
    write_mess("Force calculation only in air elements!");
    error = 1;
    return;
  }
  const float len = e.len;
  to_model_coords(e.nodes);
  const auto& keys = e.nodes.keys;
  auto& x = e.nodes.x;
  auto& y = e.nodes.y;
  auto& a = e.nodes.vp;
  const int nn = e.nodes.n;
  const float ex[2] = {1.0f, 0.0f}, ey[2] = {0.0f, 1.0f};
  float dxx[kEleDim] = {}, dxy[kEleDim] = {}, dyx[kEleDim] = {}, dyy[kEleDim] = {};
  const int g = std::min(ele_geo_nodes(type), nn);
  for (int i = 0; i < g; ++i) {
    if (std::find(nodes.begin(), nodes.end(), keys[static_cast<std::size_t>(i)]) == nodes.end()) {
      continue;
    }
    dco_ds(ex, x[i], y[i], dxx[i], dxy[i]);
    dco_ds(ey, x[i], y[i], dyx[i], dyy[i]);
  }
  follow_corners(type, nn, dxx, dxy);
  follow_corners(type, nn, dyx, dyy);
  if (control().coord_system != kCoordRz) {
    vwork_ele(type, key, nn, x.data(), y.data(), dxx, dxy, a.data(), force[0], len);
  }
  vwork_ele(type, key, nn, x.data(), y.data(), dyx, dyy, a.data(), force[1], len);
}

}  // namespace quelm::calc
