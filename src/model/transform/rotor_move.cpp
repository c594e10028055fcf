/*
 * Turns or shifts the moving part of a machine model and closes the air gap around it again, as
 * one transaction: a snapshot taken first is put back whenever a step fails. The first position of
 * a sequence searches the boundary, pairs the periodic sides and cuts the gap; later positions
 * replay those cuts from the shared cut state, which is why the caller must have restored the
 * uncut model. After the cuts the move is reduced to the period, sources and nodes follow, and the
 * gap is joined. The cut state, the region sets and the snapshot's room live in the program state
 * and outlast a call.
 */
#include "model/transform/rotor_move.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/airgap/airgap_reconnect.h"
#include "model/chains/mesh_boundary_lists.h"
#include "model/chains/ndchn_corners.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/geometry/plane_geometry.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_order.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/airgap_cuts.h"
#include "model/transform/linear_reconnect.h"
#include "model/transform/move_reduction.h"
#include "model/transform/ndchn_mid_nodes.h"

namespace quelm::model {

namespace {

// Keys may carry a sign as a mark, so the magnitude is the index. The tables are indexed by the
// key itself, whereas the positions in the node lists count from 1 and are passed here as i - 1.
auto rotor_at(int key) { return static_cast<std::size_t>(std::abs(key)); }

// The model as it was when the move began, put back when the move fails, so that a failed
// move never leaves the air gap cut open.
// The copy is made in the room the move before left (an exact copy all the same), and the room
// is left for the next move.
struct MoveSnapshot {
  // The members copy the state at construction, so the snapshot has to be made before the first
  // change to the model, the cuts or the control block.
  std::unique_ptr<ModelDb> model = copy_of_db();
  AirgapCutState cuts = airgap_cut_state();
  ControlState control_state = control();
  float move_period = state().base.machine->move_period;

  MoveSnapshot() = default;
  MoveSnapshot(const MoveSnapshot&) = delete;
  MoveSnapshot& operator=(const MoveSnapshot&) = delete;
  // Whichever model the snapshot holds at the end goes back as room: the copy after a successful
  // move, the failed model after restore().
  ~MoveSnapshot() { state().model.move_snapshot = std::move(model); }

  // Takes the kept room out of the program state and overwrites it with the current model. Only
  // when no room is kept, as on the first move, is a new model allocated by clone().
  static std::unique_ptr<ModelDb> copy_of_db() {
    std::unique_ptr<ModelDb> room = std::move(state().model.move_snapshot);
    if (!room) return db().clone();
    room->assign(db());
    return room;
  }

  // Swaps the models instead of copying them, so a table reference taken from db() before this
  // call then points into the failed model and must not be used further. The saved cuts are moved
  // out, so a snapshot can be restored only once.
  void restore() {
    // The failed model's room is the one kept for the next move.
    std::swap(state().model.db, model);
    // The mesh index was last used with the model just swapped out, so it must not answer for the
    // one put back.
    mesh_index_stale();
    airgap_cut_state() = std::move(cuts);
    control() = control_state;
    state().base.machine->move_period = move_period;
  }
};

// The node turned about the origin by the angle through its polar form, in double precision.
void turn_node(NodTable& nt, int k, double angle) {
  // The coordinates are stored as float; working in double limits the rounding to the final store,
  // which matters when a node is turned many times.
  const double x = nt.x[rotor_at(k)], y = nt.y[rotor_at(k)];
  const double r = std::sqrt(x * x + y * y);
  const double phi = polar_angle_dbl(x, y) + angle;
  nt.x[rotor_at(k)] = static_cast<float>(r * std::cos(phi));
  nt.y[rotor_at(k)] = static_cast<float>(r * std::sin(phi));
}

// Writes condition code and periodic partner together, so that a node never keeps the partner of
// an earlier code. Partner 0 means none.
void set_code(NodTable& nt, int node, int code, int partner) {
  nt.bc[rotor_at(node)] = static_cast<std::int16_t>(code);
  nt.per_nd[rotor_at(node)] = partner;
}

// Outer boundary nodes of the model as a closed list, from the loop seen from far outside.
int outer_boundary_list(std::vector<std::int32_t>& list) {
  float far_x, far_y;
  point_beyond_model(100.0, far_x, far_y);
  int node = 0;
  list.clear();
  const int status = find_region_ndchn_loop(far_x, far_y, node, list);
  // Repeating the first node closes the list; an empty list stays empty, which the caller tests
  // for.
  if (!list.empty()) list.push_back(list.front());
  return status;
}

// Pairs the two straight sides of a sector model node by node (the first side gets the
// periodic code, the second is its partner) and gives the four corners the zero condition.
// Returns the status of the boundary list search (0 with an empty list).
int pair_sector_sides(bool from_a, AirgapCutState& cs) {
  // With from_a the side a-b is paired with d-c, otherwise d-a with c-b. One side is walked
  // forwards and the other backwards from its far end, because both are read from a single list
  // running round the boundary.
  const auto& [a, b, c, d] = cs.corners;
  if (a <= 0 || a == b) return 0;
  const int first = from_a ? a : d;
  std::vector<std::int32_t> list;
  int status = mesh_boundary_node_list_mid(first, list);
  if (list.empty()) return 0;
  // This list replaces the outer boundary found before; the cut search and the boundary count then
  // work with it.
  cs.boundary_nodes = list;
  const int n = static_cast<int>(list.size());
  NodTable& nt = db().nod_table;
  int start = 0, end = 0, partner = 0, code = 0;
  for (int i = 1; i <= n; ++i) {
    const int node = list[rotor_at(i - 1)];
    // If a node occurs twice in the list, its first position counts. A position left at 0 means
    // that the corner was not met.
    if (node == first && start == 0) start = i;
    if (node == (from_a ? b : a) && end == 0) end = i;
    if (node == (from_a ? d : c) && partner == 0) partner = i;
    // The periodic code is the largest one above 2 found on the boundary. Without such a code the
    // model is not periodic and neither the sides nor the corners are touched.
    if (nt.in_use(node) && nt.bc[rotor_at(node)] > 2)
      code = std::max(code, static_cast<int>(nt.bc[rotor_at(node)]));
  }
  if (start != end && code >= 3) {
    if (end > start) {
      // With a, b, c, d at positions 1, 4, 7 and 10 and from_a set, the pairs are 1-10, 2-9, 3-8
      // and 4-7.
      for (int i = start, j = partner; i <= end; ++i, --j) {
        // A partner corner that was not found starts j at 0, so no pair is written and the list is
        // not read before its beginning.
        if (j < 1) continue;
        const int p = list[rotor_at(i - 1)], q = list[rotor_at(j - 1)];
        set_code(nt, p, code, q);
        set_code(nt, q, 0, p);
      }
    }
    // This has to follow the pairing, which has just given the corners a periodic code or a
    // partner; the zero condition must win there.
    for (const int corner : cs.corners) {
      if (corner <= 0 || !nt.in_use(corner)) continue;
      set_code(nt, corner, 1, 0);
      nt.vp_re[rotor_at(corner)] = 0.0f;
      nt.vp_im[rotor_at(corner)] = 0.0f;
    }
  }
  return status;
}

}  // namespace

// Works in two passes: the first indexes the chains by their unordered end nodes, the second looks
// up the chain between the partners. For a chain 5-9 whose ends have partners 25 and 29 it finds
// the chain 25-29, whichever way that one runs.
void pair_periodic_mid_nodes() {
  const ModelDb& d = db();
  NodTable& nt = db().nod_table;
  const NdchnTable& ct = d.ndchn_table;
  std::map<std::pair<int, int>, int> by_ends;
  for (int k = 1; k <= ct.hwm; ++k) {
    if (!ct.in_use(k)) continue;
    const int s = std::abs(ct.ncnod1[rotor_at(k)]), e = std::abs(ct.ncnod2[rotor_at(k)]);
    by_ends[{std::min(s, e), std::max(s, e)}] = k;
  }
  for (int k = 1; k <= ct.hwm; ++k) {
    if (!ct.in_use(k) || ct.ncnodmid[rotor_at(k)] == 0) continue;
    const int s = std::abs(ct.ncnod1[rotor_at(k)]), e = std::abs(ct.ncnod2[rotor_at(k)]);
    // Either end may supply the code. The partner side carries code 0 at its nodes, so its chains
    // drop out at the next test and do not overwrite the pair from the other side.
    const int code = nt.bc[rotor_at(e)] > 2 ? nt.bc[rotor_at(e)] : nt.bc[rotor_at(s)];
    if (code < 3) continue;
    const int ps = std::abs(nt.per_nd[rotor_at(s)]), pe = std::abs(nt.per_nd[rotor_at(e)]);
    if (ps == 0 || pe == 0) continue;
    const auto other = by_ends.find({std::min(ps, pe), std::max(ps, pe)});
    // A chain whose partners are its own two ends would otherwise be paired with itself.
    if (other == by_ends.end() || other->second == k) continue;
    const int m1 = std::abs(ct.ncnodmid[rotor_at(k)]),
              m2 = std::abs(ct.ncnodmid[rotor_at(other->second)]);
    if (m2 == 0 || !nt.in_use(m1) || !nt.in_use(m2)) continue;
    set_code(nt, m1, code, m2);
    set_code(nt, m2, 0, m1);
  }
}

void reuse_airgap_cuts() {
  // The restored model holds the crossed chains again under the same keys.
  for (AirgapCutSet& set : airgap_cut_state().paths) {
    // Deleting by key relies on the restored model using the same keys as at the first position; a
    // key no longer in use is passed over.
    for (const std::int32_t key : set.deleted_chains)
      if (db().ndchn_table.in_use(key)) del_ndchn(key);
    // The closing works on boundary and interior, so each position starts again from the copies
    // saved after the search. The counts and chain lists are left as the state holds them.
    set.boundary = set.saved_boundary;
    set.interior = set.saved_interior;
  }
}

MoveRegionSets& move_region_sets() { return *state().model.move_region; }
AirgapCutState& airgap_cut_state() { return *state().model.airgap_cut; }

// The control word that the rotor movement and the stator-rotor join read.
int move_outer_region() { return control().ctrl_word_block.integer(kWordMoveOuterRegion); }
void set_move_outer_region(int outer) {
  control().ctrl_word_block.set_integer(kWordMoveOuterRegion, outer);
}

void connect_rotor_stator(int np, std::span<const float> xs, std::span<const float> ys, float dx,
                          float dy, float angle, int rotate, int linear, int& status,
                          std::span<const std::int32_t> inside,
                          std::span<const std::int32_t> outside,
                          std::span<const std::int32_t> nodes, float& period, int& period_kind,
                          int& polarity, float step, float& moved_angle, int& boundary_count,
                          int outside_magnets, int inside_magnets, int inside_fewer_windings,
                          int outside_fewer_windings, int& pitch_counter,
                          std::string* refusal, std::array<float, 2>* moved_shift) {
  if (moved_shift != nullptr) *moved_shift = {dx, dy};
  // A closed path needs at least three corners and the repeated first point. A shorter one returns
  // before status and moved_angle are written, so the caller's values stand.
  if (np < 4) return;
  moved_angle = angle;
  status = 0;
  if (linear == 1 && dx == 0.0f && dy == 0.0f) return;
  if (dx == 0.0f && dy == 0.0f && angle == 0.0f) return;

  // Made after the early returns, so that a move by nothing costs no copy of the model, and before
  // the first change below.
  MoveSnapshot snapshot;
  // The reduction overwrites dx and dy, and the period arguments are references into the caller,
  // so their entry values are kept for a failure.
  const float entry_dx = dx, entry_dy = dy;
  const float entry_period = period;
  const int entry_kind = period_kind, entry_polarity = polarity, entry_count = boundary_count,
            entry_pitch = pitch_counter;
  auto fail = [&](int code) {
    snapshot.restore();
    period = entry_period;
    period_kind = entry_kind;
    polarity = entry_polarity;
    boundary_count = entry_count;
    pitch_counter = entry_pitch;
    moved_angle = angle;
    if (moved_shift != nullptr) *moved_shift = {entry_dx, entry_dy};
    status = code;
  };
  // A closing of the gap that a table had no room for: the model put back, the table named.
  const MoveRoomWatch room;
  auto refuse_for_room = [&] {
    // The model has to be put back before the text is made, since the text quotes the count of the
    // model in use.
    fail(kStatusModelLimit);
    const std::string text = room.text();
    write_mess(text);
    if (refusal != nullptr) *refusal = text;
  };

  const bool outer = move_outer_region() == 1;
  // Done after the snapshot, so a failed move gets the deleted conditions back too.
  if (outer) del_infinite_bcond();

  AirgapCutState& cs = airgap_cut_state();
  AirgapCutSet& cut1 = cs.paths[0];
  AirgapCutSet& cut2 = cs.paths[1];
  // A count below 1 marks the first position. The fence is copied into the cut state here because
  // the region sets may be filled anew before a later position needs it.
  if (cut1.airgap_se_count < 1) {
    // The second gap of this sequence is the one the selection fenced the moving part off with.
    const MoveRegionSets& sets = move_region_sets();
    cs.path2_x = sets.fence_x;
    cs.path2_y = sets.fence_y;
    cs.path2_count = static_cast<int>(std::min(cs.path2_x.size(), cs.path2_y.size()));
  }
  // A turn cuts and closes the second gap in a polar model, a shift wherever the shifted part
  // is joined again (cartesian and polar).
  const int system = control().coord_system;
  const bool second_turned = rotate == 1 && system == kCoordPolar;
  const bool second_shifted = linear == 1 && system <= kCoordPolar;
  // Both coordinate lists must hold at least path2_count points, as the count is used to index
  // them.
  const bool second_path =
      cs.path2_count > 0 && (second_turned || second_shifted) &&
      static_cast<int>(std::min(cs.path2_x.size(), cs.path2_y.size())) >= cs.path2_count;
  if (cut1.airgap_se_count < 1) {
    // First position of a sequence: outer boundary, periodic sides, the cuts of the path.
    if (boundary_count == 0 || cs.boundary_nodes.empty()) {
      status = outer_boundary_list(cs.boundary_nodes);
    }
    cs.corners = {};
    std::vector<std::int32_t> corners;
    int corner_count = 0;
    find_outer_corners(corners, corner_count);
    // At most four corners are kept; missing ones stay 0, and pair_sector_sides pairs nothing when
    // the first is 0.
    for (std::size_t i = 0; i < 4 && i < corners.size(); ++i) cs.corners[i] = corners[i];
    // The direction of the move decides which sides are paired: a turn or a shift mainly along x
    // takes a-b with d-c, a shift mainly along y the other two.
    const bool from_a = rotate == 1 || (linear == 1 && std::fabs(dx) > std::fabs(dy));
    const int list_status = pair_sector_sides(from_a, cs);
    if (list_status != 0) status = list_status;
    boundary_count = static_cast<int>(cs.boundary_nodes.size());

    CutSearchResult found;
    if (cut_airgap_ndchn(np, xs, ys, angle, rotate, linear, cut1, cs.boundary_nodes, found) !=
        kCutsFound)
      return fail(kRotorNotConnected);
    // Fewer than two boundary ends and no interior end leave nothing to join the moved part to.
    if (cut1.boundary_count < 2 && cut1.interior_count == 0) {
      write_mess(" Rotor not connected to stator");
      return fail(kRotorNotConnected);
    }
    period = found.period;
    period_kind = found.period_kind;
    // Saved before the closing works on the lists, for reuse_airgap_cuts at the later positions.
    cut1.saved_boundary = cut1.boundary;
    cut1.saved_interior = cut1.interior;
    // Resetting the count makes the next call a first position that searches again. With 6 deleted
    // chains at least 5 superelements are needed to keep the cuts: 4 resets the count to 0, 5
    // stays.
    if (cut1.airgap_se_count < static_cast<int>(cut1.deleted_chains.size()) - 1)
      cut1.airgap_se_count = 0;
    if (second_path) {
      CutSearchResult found2;
      if (cut_airgap_ndchn(cs.path2_count, cs.path2_x, cs.path2_y, angle, rotate, linear, cut2,
                           cs.boundary_nodes, found2) != kCutsFound)
        return fail(kRotorNotConnected);
      if (cut2.boundary_count < 2 && cut2.interior_count == 0) {
        write_mess("rotor not connected to stator");
        return fail(kRotorNotConnected);
      }
      cut2.saved_boundary = cut2.boundary;
      cut2.saved_interior = cut2.interior;
    }
  } else {
    reuse_airgap_cuts();
  }
  if (status > 0) return fail(status);
  if (inside.size() < 5) {
    write_mess("Transformation not successful, no elements in range !!");
    return fail(kRotorNotConnected);
  }

  MachineParam& machine = *state().base.machine;
  if (linear == 1) {
    // Set only while it is still 0, so the first position fixes it for the sequence. Kind 3 counts
    // double: a period of 0.05 gives 50, or 100 with kind 3.
    if (machine.move_period == 0.0f)
      machine.move_period = 1000.0f * period * (period_kind == 3 ? 2.0f : 1.0f);
    // From here on dx and dy are the reduced shift; the nodes, the path and the rejoin must all
    // use the same values.
    reduce_shift(dx, dy, angle, period, period_kind, step, polarity);
    if (moved_shift != nullptr) *moved_shift = {dx, dy};
    // A negative polarity means that the reduced position stands for one of opposite sign, so the
    // currents and magnets of the inside elements are reversed to match.
    if (polarity < 0) {
      negate_current_densities(inside);
      negate_magnets(inside);
    }
  }
  if (rotate == 1) {
    // The period angle is turned from radians into degrees: pi/4 gives 45, or 90 with kind 3.
    if (machine.move_period == 0.0f)
      machine.move_period =
          static_cast<float>(period * 180.0 / kPiDouble) * (period_kind == 3 ? 2.0f : 1.0f);
    // The reduced turn goes to moved_angle and not back into angle, which a failure reports
    // unchanged.
    moved_angle =
        reduce_rotation(angle, period, period_kind, cut1.boundary_count, polarity, pitch_counter);
    turn_move_sources({inside, outside, inside_magnets, outside_magnets, inside_fewer_windings,
                       outside_fewer_windings},
                      outer, moved_angle, polarity);
  }

  NodTable& nt = db().nod_table;
  if (rotate == 1 && moved_angle != 0.0f) {
    for (const std::int32_t k : nodes)
      if (nt.in_use(k)) turn_node(nt, k, moved_angle);
  } else if (linear == 1) {
    for (const std::int32_t k : nodes) {
      if (!nt.in_use(k)) continue;
      // In polar coordinates dx is a change of radius and dy is not used; moved_angle still holds
      // the given angle. A node at (3, 4) with dx = 1 and no angle goes from radius 5 to 6, to
      // (3.6, 4.8).
      if (control().coord_system == kCoordPolar) {
        const double x = nt.x[rotor_at(k)], y = nt.y[rotor_at(k)];
        const double r = std::sqrt(x * x + y * y) + dx;
        const double phi = polar_angle_dbl(x, y) + moved_angle;
        nt.x[rotor_at(k)] = static_cast<float>(r * std::cos(phi));
        nt.y[rotor_at(k)] = static_cast<float>(r * std::sin(phi));
      } else {
        nt.x[rotor_at(k)] += dx;
        nt.y[rotor_at(k)] += dy;
      }
    }
  }
  // The index and the chains have to follow the new node positions before the gap is joined, since
  // the closing works from the moved geometry.
  if (!nodes.empty()) mesh_index_node_changed();
  update_ndchn_coords();

  if (rotate == 1) {
    const std::span<const int> bchains(cut1.boundary_chains);
    const std::span<const int> ichains(cut1.interior_chains);
    // Up to three boundary ends are joined as single cut lines, more than three as pairs.
    if (cut1.boundary_count <= 3) {
      float mx = 0.0f, my = 0.0f;
      reconnect_cut_lines(cut1.boundary, cut1.boundary_count, cut1.interior, cut1.interior_count,
                          bchains, ichains, period_kind != 0 ? 1.0f : 0.0f, 0.0f, 1, status, mx,
                          my, cs.corners);
    } else {
      std::array<float, 2> mx{}, my{};
      reconnect_cut_pairs(cut1.boundary, cut1.boundary_count, cut1.interior, cut1.interior_count,
                          bchains, ichains, status, mx, my);
    }
    // The test for room comes first: a full table can also end in status 2 or 3, and would then be
    // reported as not connected instead of as a model limit.
    if (room.refused(status)) return refuse_for_room();
    if (status == 2 || status == 3) return fail(kRotorNotConnected);
    if (second_path && second_turned && (cut2.boundary_count > 0 || cut2.interior_count > 0)) {
      float mx = 0.0f, my = 0.0f;
      const float x0 = cs.path2_count > 1 ? cs.path2_x[1] : 0.0f;
      const float y0 = cs.path2_count > 1 ? cs.path2_y[1] : 0.0f;
      reconnect_cut_lines(cut2.boundary, cut2.boundary_count, cut2.interior, cut2.interior_count,
                          cut2.boundary_chains, cut2.interior_chains, x0, y0, 1, status, mx, my,
                          cs.corners);
      if (room.refused(status)) return refuse_for_room();
      if (status == 2 || status == 3) return fail(kRotorNotConnected);
    }
  }
  if (linear == 1 && control().coord_system <= kCoordPolar) {
    const int n = std::min({np, static_cast<int>(xs.size()), static_cast<int>(ys.size())});
    std::vector<float> sx(xs.begin(), xs.begin() + n), sy(ys.begin(), ys.begin() + n);
    // The path goes along with the moved part, so the rejoin sees the polygon where that part now
    // lies. The caller's points are const and stay unshifted.
    for (int i = 0; i < n; ++i) {
      sx[rotor_at(i)] += dx;
      sy[rotor_at(i)] += dy;
    }
    reconnect_linear_move(cut1.boundary, cut1.boundary_count, cut1.interior, cut1.interior_count,
                          n, sx, sy, cut1.boundary_chains, dx, dy, status, 1, cs.corners);
    if (room.refused(status)) return refuse_for_room();
    if (status == 100) return fail(status);
    if (second_path && second_shifted && (cut2.boundary_count > 0 || cut2.interior_count > 0)) {
      // The second rejoin reuses status, so a failure of the first has to be caught before it is
      // overwritten.
      if (status != 0 && status != 5) return fail(status);
      // The second polygon holds the standing part beyond the second gap: seen from it, the
      // moved part went the other way, and the polygon stays where it is.
      const int n2 = cs.path2_count;
      reconnect_linear_move(cut2.boundary, cut2.boundary_count, cut2.interior,
                            cut2.interior_count, n2, cs.path2_x, cs.path2_y,
                            cut2.boundary_chains, -dx, -dy, status, 1, cs.corners);
      if (room.refused(status)) return refuse_for_room();
      if (status == 100) return fail(status);
    }
  }
  // Status 5 is let through and reaches the caller, telling it that the gap was meshed anew.
  if (status != 0 && status != 5) return fail(status);

  get_mesh_order();
  // Runs last, because it reads the end nodes and partners of the chains as the closed gap leaves
  // them.
  if (control().elem_order_flag >= 2) pair_periodic_mid_nodes();
}

}  // namespace quelm::model
