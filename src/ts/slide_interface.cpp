/*
 * Cuts the mesh along the circle of radius `sl_radius`, so that the part inside can turn against
 * the part outside. The inner nodes of the elements that cross the circle are copied, and those
 * elements, the node chains leading outwards and the outer superelements move to the copies. The
 * originals stay with the inside. The checks on number, radius, spacing and table room come before
 * the first copy is made, because the cut is not undone. The result is kept in `ts_system().slide`
 * as pairs of original and copy in angle order.
 */
#include "ts/slide_interface.h"

#include "model/regions/boundary_conditions.h"
#include "ts/ts_numbering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/element_selection.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_conditions.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "ts/ts_numbering.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

// Spacing and radius tolerance of the copies, as a fraction of the pitch.
constexpr double kSlideSpacingTol = 0.01;

// Computed in double precision from the stored coordinates, so that all comparisons with the
// circle use the same value.
double slide_node_radius(int key) {
  const model::NodTable& nt = model::db().nod_table;
  const auto k = static_cast<std::size_t>(key);
  return std::hypot(static_cast<double>(nt.x[k]), static_cast<double>(nt.y[k]));
}

int slide_code(int key) { return model::bcond_class(model::db().nod_table.bc[static_cast<std::size_t>(key)]); }

// The radius is held in metres and shown in millimetres: 0.0455 appears as 45.500 mm.
std::string slide_refusal(double radius, const char* what, int node) {
  char text[120];
  std::snprintf(text, sizeof text, "Sliding interface at r = %.3f mm: %s%d", radius * 1000.0,
                what, node);
  return text;
}

}  // namespace

void clear_slide_interface() {
  SlideInterface& si = ts_system().slide;
  si = SlideInterface{};
  // Indexed directly by node key, hence one place more than the largest key. The value 0 means
  // that the node is not on the interface.
  si.position.assign(static_cast<std::size_t>(model::kMaxNodes) + 1, 0);
}

int def_slide_interface_ts(std::string& message) {
  message.clear();
  clear_slide_interface();
  const double rs = static_cast<double>(state().base.machine->sl_radius);
  // Written as a negation so that NaN also means no interface. The lists are already cleared, and
  // the status is 0.
  if (!(rs > 0.0)) return 0;
  // Slim elements are tied before the cut, as before a static solution, so that no tie crosses
  // the interface afterwards.
  ts_tie_slim_elements();
  model::ModelDb& d = model::db();
  model::NodTable& nt = d.nod_table;

  // 1. The elements that cross the circle and the rotor-side nodes to copy, in order.
  std::vector<int> crossing, rotor;
  // Marks the nodes already taken, as neighbouring crossing elements share them.
  std::vector<char> is_rotor(static_cast<std::size_t>(model::kMaxNodes) + 1, 0);
  const model::EleTable& et = d.ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    model::EleNodes nodes{};
    int key = e;
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    bool inside = false, outside = false;
    for (int i = 0; i < n; ++i) {
      const double r = slide_node_radius(nodes[static_cast<std::size_t>(i)]);
      // Both comparisons are strict. A node exactly on the circle counts for neither side, so an
      // element that merely touches the circle is not cut.
      inside = inside || r < rs;
      outside = outside || r > rs;
    }
    if (!(inside && outside)) continue;
    crossing.push_back(e);
    for (int i = 0; i < n; ++i) {
      const int k = nodes[static_cast<std::size_t>(i)];
      if (slide_node_radius(k) < rs && !is_rotor[static_cast<std::size_t>(k)]) {
        is_rotor[static_cast<std::size_t>(k)] = 1;
        rotor.push_back(k);
      }
    }
  }
  const int c = static_cast<int>(rotor.size());
  if (c == 0) return 0;
  // At least two nodes are needed because the pitch of a sector is divided by c - 1.
  if (c < 2 || c > kSlideMaxCopies) {
    message = slide_refusal(rs, "copies needed (2 to 2000 allowed): ", c);
    return kSlideRefused;
  }

  // 5 (checked first). Angle order, the list starting after the largest gap.
  std::vector<double> angle(static_cast<std::size_t>(c));
  for (int i = 0; i < c; ++i) {
    const auto k = static_cast<std::size_t>(rotor[static_cast<std::size_t>(i)]);
    float r, phi;
    model::cart_to_pol(nt.x[k], nt.y[k], r, phi);
    angle[static_cast<std::size_t>(i)] = model::norm_angle_2pi(phi);
  }
  // Indices are sorted instead of angles, so that each angle stays with its node.
  std::vector<int> order(static_cast<std::size_t>(c));
  for (int i = 0; i < c; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return angle[static_cast<std::size_t>(a)] < angle[static_cast<std::size_t>(b)];
  });
  std::vector<int> keys;
  std::vector<double> angles;
  for (int i : order) {
    keys.push_back(rotor[static_cast<std::size_t>(i)]);
    angles.push_back(angle[static_cast<std::size_t>(i)]);
  }
  {
    int gap_at = 0;  // the gap lies after position gap_at (from 0)
    double gap = -1.0;
    for (int i = 0; i + 1 < c; ++i) {
      const double g = angles[static_cast<std::size_t>(i + 1)] - angles[static_cast<std::size_t>(i)];
      if (g > gap) {
        gap = g;
        gap_at = i;
      }
    }
    // The gap across the zero angle. Nodes at 0, 5, 350 and 355 degrees have an inner gap of 345
    // and one of 5 across zero, so the list is turned to 350, 355, 360, 365 and rises without a
    // jump.
    const double across = 2.0 * kPiDouble + angles.front() - angles.back();
    if (gap >= across && gap_at + 1 < c) {
      std::vector<int> k2(keys.begin() + gap_at + 1, keys.end());
      std::vector<double> a2(angles.begin() + gap_at + 1, angles.end());
      for (int i = 0; i <= gap_at; ++i) {
        k2.push_back(keys[static_cast<std::size_t>(i)]);
        a2.push_back(angles[static_cast<std::size_t>(i)] + 2.0 * kPiDouble);
      }
      keys.swap(k2);
      angles.swap(a2);
    }
  }
  // One circle, equal spacing.
  const bool sector = slide_code(keys.front()) == 3 || slide_code(keys.front()) == 4 ||
                      slide_code(keys.back()) == 3 || slide_code(keys.back()) == 4;
  const double pitch =
      sector ? (angles.back() - angles.front()) / (c - 1) : 2.0 * kPiDouble / c;
  double r_mean = 0.0;
  for (int k : keys) r_mean += slide_node_radius(k);
  r_mean /= c;
  for (int k : keys) {
    // The tolerance is a hundredth of the arc between neighbours: at 50 mm and a pitch of 0.1 rad
    // a node may lie 0.05 mm off the mean radius.
    if (std::fabs(slide_node_radius(k) - r_mean) > kSlideSpacingTol * pitch * r_mean) {
      message = slide_refusal(rs, "node off the circle: ", k);
      return kSlideRefused;
    }
  }
  for (int i = 1; i <= c; ++i) {
    // A sector has no closing interval. On a full circle the last pass checks the one from the
    // last node back to the first.
    if (i == c && sector) break;
    const double g = i < c ? angles[static_cast<std::size_t>(i)] -
                                 angles[static_cast<std::size_t>(i - 1)]
                           : 2.0 * kPiDouble + angles.front() - angles.back();
    if (!(std::fabs(g - pitch) <= kSlideSpacingTol * pitch)) {
      message = slide_refusal(rs, "copies not equally spaced at node ",
                              keys[static_cast<std::size_t>(i % c)]);
      return kSlideRefused;
    }
  }

  // A copy of every node and of every chain between two copied nodes: an interface the node or
  // node-chain table has no room for is refused before the model changes.
  {
    std::vector<char> copied(static_cast<std::size_t>(model::kMaxNodes) + 1, 0);
    for (int n : rotor) copied[static_cast<std::size_t>(n)] = 1;
    const model::NdchnTable& ct = d.ndchn_table;
    int twice = 0;
    for (int ch = 1; ch <= ct.hwm; ++ch) {
      if (!ct.in_use(ch)) continue;
      const auto C = static_cast<std::size_t>(ch);
      // Node numbers in the chain table can be negative, so the absolute value is the key.
      if (copied[static_cast<std::size_t>(std::abs(ct.ncnod1[C]))] != 0 &&
          copied[static_cast<std::size_t>(std::abs(ct.ncnod2[C]))] != 0)
        ++twice;
    }
    std::string full;
    if (model::db_room(model::NUMND, c, full) != 0 ||
        model::db_room(model::NUMNC, twice, full) != 0) {
      char text[80];
      std::snprintf(text, sizeof text, "Sliding interface at r = %.3f mm: ", rs * 1000.0);
      message = text + full;
      return model::kStatusModelLimit;
    }
  }

  // 2. Copies, and the crossing elements moved onto them.
  std::map<int, int> copy_of;
  for (int n : rotor) {
    model::NodFields f;
    int key = n;
    model::read_nod_raw(model::kByKey, key, f);
    int copy = 0;
    model::nxt_nkey(copy);
    model::writ_nod(copy, f);
    // This word is copied on its own, after the node record has been written.
    nt.eq_word2[static_cast<std::size_t>(copy)] = nt.eq_word2[static_cast<std::size_t>(n)];
    copy_of[n] = copy;
  }
  for (int e : crossing) {
    model::EleNodes nodes{};
    int key = e;
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    std::vector<std::int32_t> list(nodes.begin(), nodes.begin() + n);
    for (auto& k : list) {
      auto it = copy_of.find(k);
      if (it == copy_of.end() || !(slide_node_radius(k) < rs)) continue;
      // The element lists of both nodes are changed along with the element's own node list, so
      // that the two directions of the link agree.
      model::del_ele_from_nod(k, e);
      model::add_el_to_nd(it->second, e);
      k = it->second;
    }
    model::writ_ele_nd(e, list);
  }
  // 3. Periodic partners among the copies.
  for (const auto& [n, copy] : copy_of) {
    const auto C = static_cast<std::size_t>(copy);
    const int partner = nt.per_nd[C];
    auto it = copy_of.find(std::abs(partner));
    if (partner != 0 && it != copy_of.end()) nt.per_nd[C] = partner < 0 ? -it->second : it->second;
  }
  // 4. Node chains at the copied nodes.
  model::NdchnTable& ct = d.ndchn_table;
  std::vector<int> remembered;
  std::vector<std::int32_t> chains_at;
  for (int n : rotor) {
    const double rn = slide_node_radius(n);
    model::ndchns_at_nod(n, chains_at);
    for (int ch : chains_at) {
      const auto C = static_cast<std::size_t>(ch);
      const bool at_start = std::abs(ct.ncnod1[C]) == n;
      const int other = std::abs(at_start ? ct.ncnod2[C] : ct.ncnod1[C]);
      if (copy_of.count(other)) {
        // Such a chain is met from both of its ends, and noting it only at its start keeps it from
        // being duplicated twice.
        if (at_start) remembered.push_back(ch);
      } else if (slide_node_radius(other) > rn) {
        std::int32_t& end = at_start ? ct.ncnod1[C] : ct.ncnod2[C];
        end = end < 0 ? -copy_of[n] : copy_of[n];
      }
    }
  }
  // 6. The chains between two copied nodes run twice: the new one between the copies.
  std::map<int, int> duplicate;
  // The original chain remains for the inside. The new one joins the copies and keeps the signs of
  // both ends.
  for (int ch : remembered) {
    const auto C = static_cast<std::size_t>(ch);
    const int s = ct.ncnod1[C], e = ct.ncnod2[C];
    const int cs = copy_of[std::abs(s)], ce = copy_of[std::abs(e)];
    int key = 0;
    model::nxt_nckey(key);
    model::writ_ndchn(key, s < 0 ? -cs : cs, e < 0 ? -ce : ce, 0);
    duplicate[ch] = key;
  }
  // 7. Superelements outside the circle take the duplicates.
  if (!duplicate.empty()) {
    const model::SeTable& st = d.se_table;
    for (int se = 1; se <= st.hwm; ++se) {
      if (!st.in_use(se)) continue;
      std::vector<std::int32_t> chains;
      int key = se;
      model::read_se_ndchn(model::kByKey, key, chains);
      bool outer = false;
      for (int ch : chains) {
        const auto C = static_cast<std::size_t>(std::abs(ch));
        if (!ct.in_use(std::abs(ch))) continue;
        outer = outer || slide_node_radius(std::abs(ct.ncnod1[C])) > rs ||
                slide_node_radius(std::abs(ct.ncnod2[C])) > rs;
      }
      // A superelement with no chain end beyond the circle belongs to the inside and keeps the
      // original chains.
      if (!outer) continue;
      bool changed = false;
      for (auto& ch : chains) {
        auto it = duplicate.find(std::abs(ch));
        if (it == duplicate.end()) continue;
        // The sign of the entry is carried over to the duplicate.
        ch = ch < 0 ? -it->second : it->second;
        changed = true;
      }
      if (changed) model::writ_se_ndchn(se, chains);
    }
  }
  // 8, 9. The interface lists, positions and counts.
  SlideInterface& si = ts_system().slide;
  si.radius = rs;
  si.copies = c;
  for (int i = 0; i < c; ++i) {
    const int n = keys[static_cast<std::size_t>(i)];
    si.rotor_node.push_back(n);
    si.stator_node.push_back(copy_of[n]);
    si.angle.push_back(angles[static_cast<std::size_t>(i)]);
    // Positions count from 1, as 0 means not on the interface. The third pair has +3 at the copy
    // and -3 at the original.
    si.position[static_cast<std::size_t>(copy_of[n])] = i + 1;
    si.position[static_cast<std::size_t>(n)] = -(i + 1);
  }
  if (sector) {
    si.positions = c - 1;
  } else {
    si.positions = c;
    // A full circle repeats its first pair at the end, so that the last interval has both its ends
    // in the lists: 36 copies give 37 entries, while `angle` keeps 36.
    si.rotor_node.push_back(si.rotor_node.front());
    si.stator_node.push_back(si.stator_node.front());
  }
  si.slaves = si.positions;
  return 0;
}

}  // namespace quelm::ts
