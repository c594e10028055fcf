/*
 * Finds the contact lines between mechanically active subregions in the model database, keeps them
 * in the fixed-size records of the program state and sets the overlap of a chosen one. The search
 * collects subregions, groups the chains between them by subregion pair, then merges lines that
 * continue each other; its limits are checked before anything is stored. Storing copies the old
 * nodes and overlaps out before overwriting them, because overlaps are handed on by comparing node
 * sets. A refresh can renumber the joints, so an index should not be kept across one.
 */
#include "model/pressfit/press_fit_joints.h"

#include "model/pressfit/press_fit_run.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/program_state.h"
#include "model/chains/ndchn_relations.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"

namespace quelm::model {

namespace {

// At a radius of 0.1 m this tolerance is an arc of 0.1 mm.
constexpr float kJointSameAngle = 0.001f;  // rad: end nodes on one radial line
constexpr int kJointNodeElementsMax = 1000;

MechNodeLists& joint_lists() { return *state().model.mech_nodes; }
MechSeLists& sr_lists() { return *state().model.mech_se; }

int joint_subregion_of(int se) {
  SeFields f;
  read_se(kByKey, se, f);
  return f.srkey;
}

// Keeps the order of first occurrence, on which the choice of end nodes and the tie between
// equally near nodes depend.
void append_joint_node(std::vector<std::int32_t>& list, std::int32_t node) {
  if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
}

// Step 1: the subregions with at least one mechanically active superelement.
void find_mech_subregions(PressFitJoints& found) {
  const int n = get_numsr();
  int key = 0;
  for (int i = 0; i < n; ++i) {
    SrFields f;
    read_sr(i == 0 ? kFirstRecord : kNextRecord, key, f);
    if (key <= 0) break;
    std::vector<std::int32_t> ses;
    // The lookup gets a copy, so the key that drives the walk through the records stays untouched.
    int sr = key;
    get_sr_se(kByKey, sr, ses);
    std::vector<std::int32_t> active;
    for (std::int32_t se : ses)
      if (se_is_mech(se)) active.push_back(se);
    // A subregion without an active superelement gets no entry at all, which keeps sr_keys and
    // sr_se in step by index.
    if (active.empty()) continue;
    found.sr_keys.push_back(key);
    found.sr_se.push_back(std::move(active));
  }
}

// Steps 2 to 4: the interface chains and the joints of their subregion pairs.
void find_interface_chains(PressFitJoints& found) {
  const int n = get_numnc();
  int key = 0;
  std::vector<std::int32_t> ses;
  for (int c = 0; c < n; ++c) {
    int start = 0, end = 0, mid = 0;
    read_ndchn(c == 0 ? kFirstRecord : kNextRecord, key, start, end, mid);
    if (key <= 0) break;
    // Exactly two superelements are required, which is also what makes ses[0] and ses[1] valid
    // below.
    if (get_ndchn_se_list(key, ses) != 2) continue;
    if (!se_is_mech(ses[0]) || !se_is_mech(ses[1])) continue;
    const int a = joint_subregion_of(ses[0]), b = joint_subregion_of(ses[1]);
    if (a == b) continue;
    // The pair is compared in both orders: a chain between subregions 5 and 3 goes to the joint
    // opened for 3 and 5, whose first subregion stays 3.
    std::size_t j = 0;
    while (j < found.first_sr.size() &&
           !((found.first_sr[j] == a && found.pair_sr[j] == b) ||
             (found.first_sr[j] == b && found.pair_sr[j] == a)))
      ++j;
    if (j == found.first_sr.size()) {
      found.first_sr.push_back(a);
      found.pair_sr.push_back(b);
      found.nodes.emplace_back();
    }
    append_joint_node(found.nodes[j], start);
    append_joint_node(found.nodes[j], end);
  }
}

float joint_node_angle(std::int32_t node) {
  float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
  node_xy(node, x, y);
  cart_to_pol(x, y, r, phi);
  return phi;
}

struct JointEnds {
  std::int32_t first = 0, second = 0;
};

// Step 6: whether joint i goes into joint n, by their end nodes.
bool joints_meet(const JointEnds& n, const JointEnds& i) {
  // The same node counts as aligned without a look at angles, so joints with ends (3, 9) and (9,
  // 3) merge.
  auto along = [](std::int32_t a, std::int32_t b) {
    return a == b || std::abs(joint_node_angle(a) - joint_node_angle(b)) < kJointSameAngle;
  };
  // The first shared end found decides, and the two remaining ends are then compared by angle. The
  // tests against 0 keep rings, whose ends are both 0, from matching each other. With ends (3, 9)
  // and (9, 14), node 9 is shared and the joints meet if nodes 3 and 14 lie within the angle
  // tolerance.
  if (i.first != 0 && i.first == n.first) return along(i.second, n.second);
  if (i.second != 0 && i.second == n.first) return along(i.first, n.second);
  if (i.first != 0 && i.first == n.second) return along(i.second, n.first);
  if (i.second != 0 && i.second == n.second) return along(i.first, n.first);
  return false;
}

int joints_too_many(std::string& message, const char* what, int limit) {
  message = std::string("More than ") + std::to_string(limit) + " " + what;
  return kJointsTooMany;
}

}  // namespace

void joint_end_nodes(const PressFitJoints& found, int j, std::int32_t& end1, std::int32_t& end2) {
  end1 = end2 = 0;
  const std::vector<std::int32_t>& nodes = found.nodes[static_cast<std::size_t>(j)];
  const std::unordered_set<std::int32_t> members(nodes.begin(), nodes.end());
  std::vector<std::int32_t> elements;
  for (std::int32_t p : nodes) {
    int node = p;
    read_nd_ele(kByKey, node, kJointNodeElementsMax, elements);
    std::vector<std::int32_t> neighbours;
    for (std::int32_t e : elements) {
      int key = e;
      EleNodes en{};
      const int count = read_ele_nd(kByKey, key, en);
      for (int k = 0; k < count && neighbours.size() < 2; ++k) {
        const std::int32_t q = en[static_cast<std::size_t>(k)];
        // Two elements can share the same neighbour; counting it twice would make an end node pass
        // for an inner one.
        if (q != p && members.count(q) != 0) append_joint_node(neighbours, q);
      }
      if (neighbours.size() >= 2) break;
    }
    if (neighbours.size() >= 2) continue;
    if (end1 == 0) end1 = p;
    end2 = p;
  }
}

// The indices must differ, since joint i is emptied at the end. Nodes {5, 6, 7} and {7, 8} become
// {5, 6, 7, 8}; the subregion pair of n stays and that of i is dropped.
void merge_press_fit_joints(int n, int i, PressFitJoints& found) {
  auto& into = found.nodes[static_cast<std::size_t>(n)];
  auto& from = found.nodes[static_cast<std::size_t>(i)];
  for (std::int32_t node : from) append_joint_node(into, node);
  from.clear();
  // Running from the back, an erase does not shift the joints still to be checked. The three
  // vectors are linked by index and must be erased together.
  for (std::size_t j = found.nodes.size(); j-- > 0;) {
    if (!found.nodes[j].empty()) continue;
    found.nodes.erase(found.nodes.begin() + static_cast<std::ptrdiff_t>(j));
    found.first_sr.erase(found.first_sr.begin() + static_cast<std::ptrdiff_t>(j));
    found.pair_sr.erase(found.pair_sr.begin() + static_cast<std::ptrdiff_t>(j));
  }
}

int find_press_fit_joints(PressFitJoints& found, std::string& message) {
  found = PressFitJoints{};
  message.clear();
  find_mech_subregions(found);
  find_interface_chains(found);
  // Joints that meet end to end go together, the later into the earlier; the end nodes are
  // found again after every merge, and the comparisons start over.
  bool merged = true;
  // Each merge removes at least one joint, so the loop ends; a pass without a match stops it.
  while (merged) {
    merged = false;
    const int count = static_cast<int>(found.nodes.size());
    std::vector<JointEnds> ends(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j)
      joint_end_nodes(found, j, ends[static_cast<std::size_t>(j)].first,
                      ends[static_cast<std::size_t>(j)].second);
    for (int n = 0; n < count && !merged; ++n)
      for (int i = n + 1; i < count && !merged; ++i)
        if (joints_meet(ends[static_cast<std::size_t>(n)], ends[static_cast<std::size_t>(i)])) {
          merge_press_fit_joints(n, i, found);
          merged = true;
        }
  }
  // The limits apply after merging: 70 subregion pairs that merge into 60 joints pass. On an error
  // `found` stays filled, so the caller has to go by the status.
  if (found.sr_keys.size() > static_cast<std::size_t>(kMaxMechSubregions))
    return joints_too_many(message, "mechanical subregions", kMaxMechSubregions);
  for (const auto& ses : found.sr_se)
    if (ses.size() > static_cast<std::size_t>(kMaxMechSrSuperelements))
      return joints_too_many(message, "superelements in a mechanical subregion",
                      kMaxMechSrSuperelements);
  if (found.nodes.size() > static_cast<std::size_t>(kMaxJoints))
    return joints_too_many(message, "press-fit joints", kMaxJoints);
  for (const auto& nodes : found.nodes)
    if (nodes.size() > static_cast<std::size_t>(kMaxJointNodes))
      return joints_too_many(message, "nodes in a press-fit joint", kMaxJointNodes);
  return kJointsOk;
}

int update_press_fit_joints(std::string& message) {
  PressFitJoints found;
  const int status = find_press_fit_joints(found, message);
  if (status != kJointsOk) return status;

  MechNodeLists& joints = joint_lists();
  std::vector<std::vector<std::int32_t>> old_nodes;
  std::vector<float> old_overlap;
  for (int j = 0; j < std::clamp(joints.total, 0, kMaxJoints); ++j) {
    old_nodes.push_back(joint_nodes(j));
    old_overlap.push_back(joints.values[static_cast<std::size_t>(j)]);
  }

  const int count = static_cast<int>(found.nodes.size());
  joints.total = count;
  for (int j = 0; j < kMaxJoints; ++j) {
    // Every slot is visited, not just those of the joints found, so that nothing remains from a
    // longer earlier list.
    const auto u = static_cast<std::size_t>(j);
    joints.values[u] = 0.0f;
    if (j >= count) {
      joints.counts[u] = 0;
      if (!joints.lists[u].empty()) joints.clear_list(j);
      continue;
    }
    const std::vector<std::int32_t>& nodes = found.nodes[u];
    MechNodeLists::List& list = joints.list(j);
    std::fill(list.begin(), list.end(), 0);
    // The copy does no bounds check of its own and relies on the node limit tested in the search.
    std::copy(nodes.begin(), nodes.end(), list.begin());
    joints.counts[u] = static_cast<std::int32_t>(nodes.size());
    const std::unordered_set<std::int32_t> wanted(nodes.begin(), nodes.end());
    // Old joint {4, 7, 9, 12} hands its overlap to a new joint {4, 7} and also to {9, 12}, so both
    // parts of a divided joint keep it. New joint {4, 15} gets 0, because 15 was not held. There
    // is no early exit, so a later match replaces an earlier one.
    for (std::size_t o = 0; o < old_nodes.size(); ++o) {
      if (old_nodes[o].empty()) continue;
      const std::unordered_set<std::int32_t> held(old_nodes[o].begin(), old_nodes[o].end());
      if (std::all_of(wanted.begin(), wanted.end(),
                      [&](std::int32_t n) { return held.count(n) != 0; }))
        joints.values[u] = old_overlap[o];
    }
  }

  MechSeLists& subregions = sr_lists();
  const int entries = static_cast<int>(found.sr_keys.size());
  subregions.count = entries;
  for (auto& a : subregions.arrays) a.fill(0);
  // Lists past the last entry are zeroed too, before the loop skips them.
  for (int k = 0; k < MechSeLists::kLists; ++k) {
    auto& list = subregions.lists[static_cast<std::size_t>(k)];
    list.fill(0);
    if (k >= entries) continue;
    const std::vector<std::int32_t>& ses = found.sr_se[static_cast<std::size_t>(k)];
    std::copy(ses.begin(), ses.end(), list.begin());
    subregions.arrays[kMechSrKey][static_cast<std::size_t>(k)] = found.sr_keys[static_cast<std::size_t>(k)];
    subregions.arrays[kMechSrSeCount][static_cast<std::size_t>(k)] =
        static_cast<std::int32_t>(ses.size());
  }
  // Has to follow the zeroing of the arrays above, which would wipe these entries.
  for (int j = 0; j < count; ++j)
    subregions.arrays[kJointFirstSr][static_cast<std::size_t>(j)] =
        found.first_sr[static_cast<std::size_t>(j)];
  // The open-node lists of the extended calculation belong to the joints found before.
  press_fit_run().clear_open_nodes();
  return kJointsOk;
}

int lua_set_overlap(float x, float y, float overlap, std::string& message) {
  message.clear();
  // The refresh hands existing overlaps on, so setting one joint does not reset the others unless
  // they gained nodes.
  int status = update_press_fit_joints(message);
  if (status == kJointsOk && joint_count() == 0) {
    status = kNoJoint;
    message = "No node chain found";
  }
  if (status == kJointsOk) {
    float best = 1e32f;
    int joint = 0;
    for (int j = 0; j < joint_count(); ++j)
      for (std::int32_t node : joint_nodes(j)) {
        float nx = 0.0f, ny = 0.0f;
        node_xy(node, nx, ny);
        const float d = std::sqrt((nx - x) * (nx - x) + (ny - y) * (ny - y));
        // The strict comparison leaves a node shared by two joints with the lower-numbered one.
        if (d < best) {
          best = d;
          joint = j;
        }
      }
    joint_lists().values[static_cast<std::size_t>(joint)] = overlap;
    for (std::int32_t node : joint_nodes(joint)) {
      float nx = 0.0f, ny = 0.0f;
      node_xy(node, nx, ny);
      draw_symbol(nx, ny, 8, 4);
      draw_symbol(nx, ny, 8, 3);
    }
  }
  // Reached on every path, so results are marked invalid even when the search failed or found no
  // joint.
  mech_state().results_valid = 0;
  return status;
}

// The clamp keeps loops over the joints within the slots even if the stored total is out of range.
int joint_count() { return std::clamp(joint_lists().total, 0, kMaxJoints); }

// Returns a copy, which lets the refresh hold the old nodes while it rewrites the lists. The index
// j is not checked; the count is clamped.
std::vector<std::int32_t> joint_nodes(int j) {
  const MechNodeLists& joints = joint_lists();
  const int n = std::clamp(joints.counts[static_cast<std::size_t>(j)], 0, kMaxJointNodes);
  std::vector<std::int32_t> nodes;
  nodes.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) nodes.push_back(joints.entry(j, k));
  return nodes;
}

float joint_overlap(int j) { return joint_lists().values[static_cast<std::size_t>(j)]; }

}  // namespace quelm::model
