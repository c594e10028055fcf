#include "model/pressfit/joint_split.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/materials/mech_model_data.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/pressfit/press_fit_joints.h"
#include "model/pressfit/press_fit_run.h"

namespace quelm::model {

namespace joint_split_detail {

int split_refused(int status, const char* what, int joint, std::string& message) {
  message = std::string(what) + " " + std::to_string(joint);
  if (status == kSplitFewNodes) message = "Joint " + std::to_string(joint) + " has less than 2 nodes";
  return status;
}

}  // namespace joint_split_detail

int split_joint_nodes(std::span<const std::int32_t> superelements, int joint, int type,
                      std::string& message, std::size_t min_nodes) {
  using joint_split_detail::split_refused;
  // 1. The end nodes of the outer boundary loop, seen from far outside the model.
  const grf::Window& w = grf::grf_state().zoom_window;
  const float far_x = 100.0f * std::fabs(w[0] - w[1]), far_y = 100.0f * std::fabs(w[2] - w[3]);
  int first = 0;
  std::vector<std::int32_t> outer;
  if (collect_ndchn_loop(far_x, far_y, first, outer) != kLoopFound)
    return split_refused(kSplitNoLoop, "No outer boundary loop for joint", joint, message);
  // 2. A joint of fewer than 2 nodes stays as it is.
  const std::vector<std::int32_t> old_nodes = joint_nodes(joint - 1);
  if (old_nodes.size() < min_nodes || old_nodes.empty())
    return split_refused(kSplitFewNodes, "", joint, message);

  // A twin for every joint node: a joint the node table has no room for is not split.
  if (std::string full; db_room(NUMND, static_cast<int>(old_nodes.size()), full) != 0) {
    message = "Joint " + std::to_string(joint) + " not split: " + full;
    return kStatusModelLimit;
  }

  // 3. The elements of the listed superelements at the joint keep the old nodes.
  const std::unordered_set<std::int32_t> own(superelements.begin(), superelements.end());
  const EleTable& el = db().ele_table;
  std::unordered_set<std::int32_t> kept;
  std::vector<std::int32_t> elements;
  for (std::int32_t n : old_nodes) {
    float x = 0.0f, y = 0.0f;
    node_xy(n, x, y);
    draw_symbol(x, y, 14, 4);
    int node = n;
    read_nd_ele(kByKey, node, kMaxNodes, elements);
    for (std::int32_t e : elements) {
      if (own.count(std::abs(el.sekey[static_cast<std::size_t>(e)])) == 0) continue;
      if (kept.insert(e).second) draw_ele_outline(kByKey, e, 1);
    }
  }

  // 4., 5. A twin at every joint node, carrying the contact code.
  const int code = type == 2 ? kJointCodeSecond : kJointCodeFirst;
  NodTable& nt = db().nod_table;
  PressFitRun& run = press_fit_run();
  std::unordered_map<std::int32_t, std::int32_t> twin_of;
  std::vector<std::int32_t> made;
  float largest_radius = 0.0f;
  for (std::int32_t n : old_nodes) {
    float x = 0.0f, y = 0.0f;
    node_xy(n, x, y);
    int key = 0;
    nxt_nkey(key);
    writ_nod(key, 0, code, n, 0, x, y, 0.0f, 0.0f);
    nt.bc[static_cast<std::size_t>(key)] = static_cast<std::int16_t>(code);
    nt.per_nd[static_cast<std::size_t>(n)] = key;
    nt.bc[static_cast<std::size_t>(n)] = 0;
    twin_of.emplace(n, key);
    made.push_back(key);
    run.twins.push_back({key, n});
    largest_radius = std::max(largest_radius, std::hypot(x, y));
  }
  // 6. A twin on the outer boundary carries the negative code.
  for (std::int32_t n : outer)
    if (const auto it = twin_of.find(n); it != twin_of.end())
      nt.bc[static_cast<std::size_t>(it->second)] = static_cast<std::int16_t>(-code);

  // 7. Every other element at the joint moves to the twins.
  for (int e = 1; e <= el.hwm; ++e) {
    if (!el.in_use(e) || kept.count(e) != 0) continue;
    int key = e;
    EleNodes nodes{};
    const int count = read_ele_nd(kByKey, key, nodes);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
      const auto it = twin_of.find(nodes[static_cast<std::size_t>(i)]);
      if (it == twin_of.end()) continue;
      nodes[static_cast<std::size_t>(i)] = it->second;
      changed = true;
    }
    if (!changed) continue;
    writ_ele_nd(e, std::span<const std::int32_t>(nodes.data(), static_cast<std::size_t>(count)));
    for (int i = 0; i < count; ++i) add_el_to_nd(nodes[static_cast<std::size_t>(i)], e);
    draw_ele_outline(kByKey, e, 1);
  }
  // 8. The element lists of the twins anew from the elements that hold them; those of the old
  // nodes too, which no longer hold the elements moved to the twins (the thermal expansion of
  // a node and the contact length of a joint node are taken over the elements of its list).
  for (const std::vector<std::int32_t>* keys : {&std::as_const(made), &old_nodes})
    for (std::int32_t key : *keys) {
      get_nd_ele_all(key, elements);
      clear_nd_ele(key);
      writ_nd_ele(key, elements);
    }
  // 9. The twins marked, the second marker slightly displaced.
  const bool cartesian = control().coord_system == kCoordCartesian;
  for (std::int32_t key : made) {
    float x = 0.0f, y = 0.0f;
    node_xy(key, x, y);
    draw_symbol(x, y, 4, 4);
    if (cartesian) {
      draw_symbol(0.99f * x, y, 1, 4);
    } else {
      float r = 0.0f, phi = 0.0f, dx = 0.0f, dy = 0.0f;
      cart_to_pol(x, y, r, phi);
      pol_to_cart(r + 0.02f * largest_radius, phi, dx, dy);
      draw_symbol(dx, dy, 1, 4);
    }
  }
  // 10.
  run.split_node_count[type == 2 ? 1 : 0] = static_cast<std::int32_t>(old_nodes.size());
  return kSplitOk;
}

int split_one_joint(int joint, int type, std::string& message, std::size_t min_nodes) {
  const MechSeLists& entries = *state().model.mech_se;
  const auto u = static_cast<std::size_t>(joint - 1);
  const int count = std::clamp(entries.arrays[kMechSrSeCount][u], 0, MechSeLists::kListLength);
  const std::vector<std::int32_t> ses(entries.lists[u].begin(), entries.lists[u].begin() + count);
  return split_joint_nodes(ses, joint, type, message, min_nodes);
}

int split_joint_mesh(int joint, int type, std::string& message) {
  const int joints = joint_count();
  if (joint < 0 || joint > joints) {
    message = "No joint " + std::to_string(joint);
    return kSplitBadJoint;
  }
  auto split_one = [](int j, int t, std::string& text) { return split_one_joint(j, t, text, 2); };
  if (joint > 0) return split_one(joint, type, message);
  int status = kSplitOk;
  for (int j = 1; j <= joints; ++j) {
    std::string text;
    const int s = split_one(j, 1, text);
    if (s != kSplitOk && status == kSplitOk) {
      status = s;
      message = text;
    }
  }
  return status;
}

}  // namespace quelm::model
