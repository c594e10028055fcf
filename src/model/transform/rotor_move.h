// The rotor move between two positions of a multi-position calculation or of a displacement:
// the mesh is sorted into the part that moves and the part that stands still along a closed
// move path through the air gap, then the moving part is turned or shifted and joined to the
// standing part again across the air gap.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/chains/ndchn_store.h"
#include "model/db/db_room.h"
#include "model/mesh/mesh_settings.h"

namespace quelm::model {

// Status of a move whose air gap was not joined again.
inline constexpr int kRotorNotConnected = 31;
// Status of a move that joined the air gap and meshed it anew: a success.
inline constexpr int kJoinedWithNewMesh = 5;

// Whether the closing of the air gap after a move met a table without room since the watch was
// made: a run of chains across the gap refused (ChainRoomWatch) or a mesh step refused
// (MeshLimitWatch). A closing that failed having met one is refused for want of room.
class MoveRoomWatch {
 public:
  bool hit() const { return chains_.hit() || mesh_.hit(); }
  // Whether a closing that ended with `status` was refused for want of room: the store's own
  // refusal, or a failure after the watch met a table without room.
  bool refused(int status) const {
    return status == kStatusModelLimit || (status != 0 && status != kJoinedWithNewMesh && hit());
  }
  // The refusal: "Model limit reached: nodes (80000 at most, 79990 in use)", the count of the
  // model put back: the limit less it is the room the parts leave the closing, as a join of the
  // gap tells it.
  std::string text() const { return chains_.hit() ? chains_.text() : mesh_.text(); }

 private:
  ChainRoomWatch chains_;
  MeshLimitWatch mesh_;
};

// Largest number of magnet superelements that `move_region_sets` keeps.
inline constexpr int kMaxMagnetSe = 200;

// `move_region_sets`: what the last `sel_moving_region` found, valid until its next call.
// "Active" elements are magnets, iron (relative reluctivity below 1 in magnitude) or carry a
// current density in their superelement.
struct MoveRegionSets {
  bool operator==(const MoveRegionSets&) const = default;
  std::vector<std::int32_t> inside;   // elements inside the move path, in key order
  std::vector<std::int32_t> outside;  // elements outside it
  std::vector<std::int32_t> nodes;    // the nodes to move
  // Magnets on either side, and which side has the fewer windings (1 = yes).
  int inside_magnets = 0, outside_magnets = 0;
  int inside_fewer_windings = 0, outside_fewer_windings = 0;
  // Active elements whose superelement has no subregion, one entry per element.
  std::vector<std::int32_t> inside_free, outside_free;
  // Subregions of active non-magnet elements without winding, each once; inside and outside
  // are both emptied when they hold the same subregion at the same position.
  std::vector<std::int32_t> inside_subregions, outside_subregions;
  // Windings of the elements' subregions, each once.
  std::vector<std::int32_t> inside_windings, outside_windings;
  // 1 when an element of the list is iron (reluctivity below 0.85), a conductor (superelement
  // conductivity above 0.001, non-magnets only), or a source without winding (current density
  // but no winding).
  int inside_iron = 0, outside_iron = 0;
  int inside_conductor = 0, outside_conductor = 0;
  int inside_unwound_source = 0, outside_unwound_source = 0;
  // Superelements of the magnet elements of both lists, each once, the first kMaxMagnetSe.
  std::vector<std::int32_t> magnet_se;
  // By element key: 1 for a magnet element of the inside list, 0 for every other element.
  std::vector<std::int32_t> magnet_marker;
  // The second polygon that fenced the moved nodes off (a path in a second air gap), its
  // points as given; empty when there was none. The move cuts and closes that gap as well.
  std::vector<float> fence_x, fence_y;
};

MoveRegionSets& move_region_sets();

// Whether the region outside the move path (1) or inside it (0) moves: a word of the control
// block set by the callers before `sel_moving_region`.
int move_outer_region();
void set_move_outer_region(int outer);

// `sel_moving_region`: sorts the elements of positive superelements into the inside and the
// outside of the move path (np points, the last repeating the first) and lists the nodes that
// move: with the outer region moving the nodes on or outside the path, else those strictly
// inside. An element with one or two nodes on or beyond the path counts as inside (an air-gap
// element touching the path stays with the rotor); with neither polygon of more than 3 vertices
// every element is inside untested. A second polygon (np2 points, 0 for none) narrows the node
// selection to what lies inside the path and not strictly inside it; it is kept in the sets as
// the fence of the moving part. Fills every field of `move_region_sets`. (cx, cy) receives the
// mean centre of the inside elements (each the mean of its corner nodes, also when the elements
// were not tested); `winding_side` ends 2 when the last element with a winding went inside, 1
// when it went outside, 0 without windings.
void sel_moving_region(int np, std::span<const float> xs, std::span<const float> ys, int np2,
                       std::span<const float> xs2, std::span<const float> ys2, float& cx,
                       float& cy, int& winding_side);

// `connect_rotor_stator`: one move of the selected region by (dx, dy) (`linear` 1) or by the
// angle about the origin (`rotate` 1), then the air gap joined again. At the first position of a
// sequence (reuse marker, the air-gap superelement count of path 1, below 1) the outer boundary
// and its corners are found, the periodic sides paired and the cuts of the path searched
// (`airgap_cut_state`); later positions reuse the cuts (reuse_airgap_cuts). A move whose moving
// part the selection fenced off with a second polygon (a part between two air gaps) cuts and
// closes the second gap along that polygon the same way, a turn in a polar model and a shift
// in either system: the first position takes the polygon from `move_region_sets` into the cut
// state, where the later ones find it. A shift joins the second gap after the first one, by the
// same linear rejoin, seen from the standing part inside the polygon.
// The move is reduced to the period (move_reduction.h), the sources follow, the nodes move and
// the air gap is closed again. The period, its kind, the polarity sign, the boundary count and
// the pitch counter are kept by the caller between positions; `step` gives the tolerance of the
// shift reduction.
// Status 0 or 5 (done, a new mesh stands); on failure (31 not connected, 100 from the linear
// rejoin, or another code of the boundary search or the reconnection) the model, the cut state
// and the in/out arguments are put back as they were at the call, so a failed move never
// leaves the air gap open. Fewer than 5 inside elements fail with 31 and
// "Transformation not successful, no elements in range !!". A closing that fails for want of
// room in a table of the model (its chains, or its mesh) fails so with kStatusModelLimit
// (db_room.h): the refusal
// is said on the message line and given in `refusal` when one is passed ("Model limit reached:
// nodes (80000 at most, 79990 in use)"). `moved_shift`, when one is passed, receives the shift
// (dx, dy) the nodes were actually moved by: the shift reduced to the period (the given one
// when nothing was reduced or the move failed), as `moved_angle` the turn.
void connect_rotor_stator(int np, std::span<const float> xs, std::span<const float> ys, float dx,
                          float dy, float angle, int rotate, int linear, int& status,
                          std::span<const std::int32_t> inside,
                          std::span<const std::int32_t> outside,
                          std::span<const std::int32_t> nodes, float& period, int& period_kind,
                          int& polarity, float step, float& moved_angle, int& boundary_count,
                          int outside_magnets, int inside_magnets, int inside_fewer_windings,
                          int outside_fewer_windings, int& pitch_counter,
                          std::string* refusal = nullptr,
                          std::array<float, 2>* moved_shift = nullptr);

// The mid-side nodes of the periodic boundary chains of a second-order mesh paired as the
// chains' end nodes are: the mid node of a chain whose end nodes carry a periodic code gets the
// code and points to the mid node of the chain between their partners, which points back.
void pair_periodic_mid_nodes();

// The cuts of a sequence at a later position: the chains the first position deleted are deleted
// again by their keys (the caller has restored the model, which holds them again) and the cut
// end nodes found then are copied back; nothing is searched.
void reuse_airgap_cuts();

}  // namespace quelm::model
