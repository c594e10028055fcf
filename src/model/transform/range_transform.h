// The part of a meshed model inside a range polygon turned about the origin or shifted, with
// its mesh: the node chains that the range crosses are cut, the nodes inside move, the magnets
// and current densities follow the periodic boundaries, the band is closed again across the
// cuts, what is left open is meshed and the result is checked. The pre-processor's
// transformation and the calculation drivers that step the rotor through positions use it;
// a driver reaches every position by one move from the model saved before the first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// Status of a refused or failed transformation: the model is as it was at the call.
inline constexpr int kTransfRefused = 31;
// Status of a shift whose join reported a mesh error (model as at the call).
inline constexpr int kTransfJoinFailed = 100;

// `transf_range_state`: what the transformation keeps between the calls of a driver.
struct TransfRangeState {
  bool operator==(const TransfRangeState&) const = default;
  // `outer_loop_list`: the nodes of the loop of node chains on the outer boundary of the
  // meshed model, closed (the first node repeated at the end); its length is the caller's
  // n_outer.
  std::vector<std::int32_t> outer_loop_list;
};
TransfRangeState& transf_range_state();

// `transf_dialog_mode`: 1 while a transformation runs interactively (the cut search asks
// before it deletes the crossed chains), 2 from the drivers (nothing is asked). It is the
// question word of the cut search.
int transf_dialog_mode();
void set_transf_dialog_mode(int mode);

// The lists of a transformation: the elements and nodes that move, each with its count. A
// count of 0 makes the routine collect the list; a caller that keeps the lists of a first call
// passes them with their counts. A negative element count names the caller's -n_elem
// elements and inverts the node selection (what lies on or outside the range moves).
struct TransfRangeLists {
  int n_elem = 0;
  std::vector<std::int32_t> elements;
  int n_nodes = 0;
  std::vector<std::int32_t> nodes;
  int n_outer = 0;  // length of outer_loop_list; 0: found anew
};

// What a transformation reports besides its status.
struct TransfResult {
  float period = 0.0f;      // rad for a rotation (2 pi without cut and period), m for a shift
  int boundary_kind = 0;    // highest boundary code at the cuts; 3 antiperiodic (in: last call's)
  int sign = 1;             // -1 when an odd number of antiperiodic periods was dropped
  float work_angle = 0.0f;  // the turn applied after the reduction
  int wraps = 0;            // caller's counter, raised by a movement of 0.98 of the period or more
};

// `transf_ndchn_mesh`: moves what lies inside the range polygon (n_range points in cartesian
// metres, closed implicitly; 3 or fewer: nothing) by the angle about the origin (`rotate`)
// or by (dx, dy) (`translate`; in a polar model dx radial and the angle the turn). With
// periodic_mode 0 the infinite boundary layer goes first and no period applies; above 0 the
// move is reduced by whole periods (dx, dy receive the reduced shift), and with 1 the current
// densities of the range's superelements reverse with the sign as the magnets do. After
// success draw_mode 1 draws the node chains, 2 redraws the pictures and the model. Status 0
// success; on every failure the model is as it was at the call: 31 refused (no cut to join, fewer
// than 5 elements, the band not closed, crossing chains or a bad element after the move), the cut
// search's status, 100 the shift's join failed, kStatusModelLimit (db_room.h) when a table had
// no room for the chains of the closing or for a mesh (the refusal said on the message line:
// "Model limit reached: nodes (80000 at most, 79990 in use)"), or the code of a failed
// meshing. The corners of
// the range belong in the band being cut or outside the mesh: the cut search takes the mesh of
// every superelement holding a corner away with the band's.
void transf_ndchn_mesh(int n_range, std::span<const float> range_x, std::span<const float> range_y,
                       float& dx, float& dy, float angle, int rotate, int translate, int& status,
                       int draw_mode, int periodic_mode, TransfRangeLists& lists,
                       TransfResult& result);

}  // namespace quelm::model
