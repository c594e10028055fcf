// Turning the moving part of a rotating model (the region inside or outside a circle in the
// air gap) and joining its mesh again to the part that stands still.
#pragma once

#include <string>

#include "calc/multi/move_paths.h"

namespace quelm::calc {

// Length of the message of `rotate_rotor_airgap` (blank-padded).
inline constexpr std::size_t kRotorTurnMessageLength = 60;

// A new move path into path 1 of `multi_ctrl` (path_mode := spec.mode; the second path is
// dropped) from `spec` (its radius comes back as `def_move_path` leaves it); the kept state of
// the air-gap join is cleared, so the next join searches its cuts on this path.
void new_move_path(PathSpec& spec);

// `rotate_rotor_airgap`: turns the region inside (region 1 or more) or outside (below 1) the
// circle of `radius` metres about the origin by `angle` degrees and joins the meshes again.
// With `new_path` above 0 the circle is made anew into path 1 of `multi_ctrl` and the kept
// state of the air-gap join is cleared; with 0 the path of the previous turn and the join state
// are used again. The moving region is selected along path 1 at every turn (the previous join
// may have meshed the air gap anew). `count` (0 becomes 1) is the
// polarity sign the join starts from, `tolerance` (radians, 0 or less becomes one degree) the
// step of its period reduction; both are written back as used. `ierr` is 0 on success, 1 for
// a refused turn, else the failure status of the join (which put the model back as it was);
// `message` gives the reason, blank-padded to 60 characters: for kStatusModelLimit (a table
// had no room for the join's chains or mesh) the refusal that names the table, not cut.
void rotate_rotor_airgap(float radius, float angle, int region, int new_path, int& count,
                         float& tolerance, int& ierr, std::string& message);

}  // namespace quelm::calc
