// The press-fit calculations: the first method (thermal expansion and alignment on the
// geometry, every joint solved alone and superposed on the model split along all joints), the
// second method (thermal loads in the elastic solution, a fixed node per joint, one combined
// solution for up to two joints), and the extended calculation that opens the joint nodes
// under tension and solves again, at most five times; the plain press fit opens a joint that
// is under tension at every node. The user's model is the same
// afterwards; the results (displacements, joint forces, node shifts) and the mechanical work
// buffer hold the calculation's reference model. Messages are at most 60 characters.
#pragma once

#include <string>
#include <vector>

namespace quelm::qsl {

// Status of a failed keeping of the calculation's state.
inline constexpr int kPressFitBufferStatus = 9;
// Status of the extended calculation for an opened node that is in no joint.
inline constexpr int kPressFitNodeError = 1;  // "Error in press fit nodes"

// `lua_calc_mech_pressfit` (commands `calc_mech_pressfit`, `calc_mech_pressfit_sfm`): empties
// the fixed nodes and the open-node lists, analysis mode 1, `mech_pressfit_sfm`; results valid
// on status 0, invalid after a failure (the run has replaced the results before it).
int lua_calc_mech_pressfit(std::string& message);
// `mech_pressfit_sfm`: the driver of the first method; `status` is kept when it is already
// non-zero and set by a failing solution (the later passes still run).
void mech_pressfit_sfm(int& status, std::string& message);

// `lua_calc_mech_pressfit_ftm` (command `calc_mech_pressfit_ftm`): `joint_fixed_nodes`,
// analysis mode 2, `mech_pressfit_ftm`; results valid on status 0.
int lua_calc_mech_pressfit_ftm(std::string& message);
// `joint_fixed_nodes`: per joint with a centroid subregion the node nearest to its (projected)
// centroid within the pick radius, else 0.
void joint_fixed_nodes();
// `mech_pressfit_ftm`: the driver of the second method, statuses as mech_pressfit_sfm.
void mech_pressfit_ftm(int& status, std::string& message);

// `lua_calc_mech_extended` (commands `calc_mech_extended`, `calc_mech_extended_sfm`) and
// `lua_calc_mech_extended_ftm`: analysis mode 1 or 2 and `mech_extended`.
int lua_calc_mech_extended(std::string& message);
int lua_calc_mech_extended_ftm(std::string& message);
// `mech_extended`: the passes in the analysis mode set by the caller; returns the status.
// `passes` receives the number of passes run.
int mech_extended(std::string& message, int* passes = nullptr);

// A joint carries pressure only. The plain press fit (both methods) solves again with a joint
// open, its parts apart and without pressure, when the joint comes out under tension at every
// node; a joint under tension at some nodes only stays as solved. The extended calculation
// opens every node under tension. After a calculation, one line per joint that opened or is
// left under tension: "Joint 1 opened at all its 21 nodes: no pressure, the parts apart",
// "Joint 2 opened at 5 of 21 nodes: no pressure there", "Joint 1 under tension at 5 of 21
// nodes: calc_mech_extended opens it there" (`extended_command` the command named).
std::vector<std::string> press_fit_notes(const std::string& extended_command);

}  // namespace quelm::qsl
