// The conductors of a coupled-circuit model built out of meshed superelements by script: a new
// winding with its first branch, further branches, coil sides in series or parallel, and massive
// bars. Each routine picks the superelement under a point, refuses one that already belongs to a
// winding, creates or extends the subregion and winding records and marks every superelement of
// the affected subregion with the winding's colour, conductor kind, material defaults and current
// density.
//
// Lengths in metres. Every routine returns status 0 on success, else the status and message of
// the table below, and then leaves the model as it was:
//   1 " No mesh at pointer location"
//   2 "Data error: Goto Mesh: Delete Mesh, Define Mesh new"
//   3 "Region belongs to a winding, try next or delete" (also when it is the winding extended)
//   4 "Winding key not exist" / "Winding has no coil side" (a winding to extend)
//   5 "Model limit reached: ..." (windings, subregions or their list cells are used up)
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "model/windings/wdg_circuit_data.h"

namespace quelm::ts {

// Conductor types and source types of the script commands.
inline constexpr int kConductorWire = 1;
inline constexpr int kConductorBar = 2;
inline constexpr int kSourceCurrent = 1;
inline constexpr int kSourceFlux = 2;
inline constexpr int kSourceVoltage = 3;
// Connection of a further branch or coil side.
inline constexpr int kConnectParallel = 1;
inline constexpr int kConnectSeries = 2;

inline constexpr std::string_view kNoMeshMsg = " No mesh at pointer location";
inline constexpr std::string_view kMeshDataMsg =
    "Data error: Goto Mesh: Delete Mesh, Define Mesh new";
inline constexpr std::string_view kInWindingMsg = "Region belongs to a winding, try next or delete";
inline constexpr std::string_view kNoWindingKeyMsg = model::kWdgKeyNotExistMsg;
inline constexpr std::string_view kNoCoilSideMsg = "Winding has no coil side";

// The conductor kind of a wire or bar with a current, flux or voltage source (1 .. 6); 0 for
// any other pair.
int wdg_conductor_kind(int conductor, int source);

// Total current (real, imaginary) of a subregion spread over its superelements: the area of
// their elements goes into the subregion, the density (0 for area 0) into each superelement.
void set_sr_current_density(int sr, float total_re, float total_im);

// A new branch. `key` 0 creates a winding (colour, the first four characters of the name,
// turns, winding word = its own key) and returns its key; a non-zero key adds the branch to that
// winding. The picked superelement's unassigned subregion is taken with all its superelements,
// else a new subregion is made for the superelement. The subregion gets the kind, direction,
// turns and colour and becomes the winding's last subregion; its superelements get conductivity
// 0, relative length 1, current density 0. Status 3 returns key 0.
Status lua_def_branch_of_new_wdg(float x, float y, int& key, int colour, std::string_view name,
                                 int conductor, int source, int direction, int turns,
                                 std::string& message);
// A further branch of the winding (turns 0 = those of the winding's last subregion, returned).
// Parallel: the superelement joins the winding's first subregion, which takes the turns and the
// direction. Series: the picked unassigned subregion, or a new one, is appended with the kind of
// the first subregion. Turns other than the winding's set the winding's turns to 0 (individual
// turns). Status 4 when the key names no winding (0 among them) or the winding has no coil
// side; meshing off: nothing happens, status 0.
Status lua_add_branch_to_wdg(float x, float y, int key, int& turns, int direction, int connection,
                             std::string& message);
// A coil side of kind 1 with the turns of the winding's first subregion (add_to_wdg) or with the
// given turns (add_to_wdg_nt: rounded for the subregion, unrounded for the current density; the
// winding's turns become 0). Its superelements get the current density of winding current x
// direction x turns. Status 4 when the key names no winding (0 among them) or the winding has
// no coil side; meshing off: nothing happens, status 0.
Status lua_add_to_wdg(float x, float y, int key, int direction, int connection,
                      std::string& message);
Status lua_add_to_wdg_nt(float x, float y, int key, float turns, int direction, int connection,
                         std::string& message);
// One more bar (kind 3, one turn) of a cage winding: the superelement at the point (with the
// whole subregion that holds it) joins the winding's first subregion (parallel) or a subregion
// of its own (serial). The bar takes the conductivity, relative permeability and relative
// length given, or (negative, mu_r not above 0) those of the winding's first bar, and always its
// velocity; every superelement of the receiving subregion gets the current density of
// direction x winding current over the subregion's area. Own values colour the bar one below
// the winding (not below 0) and skip the full redraw. Status 2: no mesh at the point; 3: the
// region belongs to a winding; 4: the key names no winding (0 among them) or the winding has no
// bar. Meshing off: nothing happens, status 0.
Status lua_add_to_bar(float x, float y, int key, int direction, int connection, float conductivity,
                      float mu_r, float rlength, std::string& message);
// A massive bar (kind 3, one turn) carrying the current, opened like a new branch (a new winding
// has winding word 0 and the current). Relative length, conductivity and relative permeability
// of -1 keep the present values. The reference system of the velocity (0 cartesian, 1
// cylindrical, 2 polar) and its two components are written when the system is not negative and
// a component reaches 1e-5; otherwise the superelements keep theirs.
Status lua_def_new_bar(float x, float y, int& key, int colour, std::string_view name, float cur_re,
                       float cur_im, int direction, float rlength, float conductivity, float mu_r,
                       int vel_system, float velo_1, float velo_2, std::string& message);

}  // namespace quelm::ts
