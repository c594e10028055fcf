// The field side of the rotor identification's frequency runs: the thin two-layer ring of
// node chains laid into the air gap per field order (closed against the rotor and stator
// boundary of the sector, meshed, its sector-edge nodes given the sector's boundary
// condition), the air-gap response of an AC solution sampled at the centres of the ring's
// outer cells, and the AC runs of one axis over the frequency list into the response file of
// rotor_response.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/ident/rotor/rotid_model_prep.h"

namespace quelm::calc {

// What `ls_make_build` returns for a ring it does not lay: distinct from the ends of the Ld/Lq
// step (rotid_ldlq_step.h), which the identification returns as well.
inline constexpr int kRotidRingNotBuilt = 7;

// `ls_make` build mode: radial chains at the n + 1 cell edges from r1 + d/4 to r1 + 3d/4, arcs
// at r1 + d/4, r1 + d/2, r1 + 3d/4 over the sector, the four closing chains from the sector
// edges' outermost rotor node and innermost stator node, the mesh, and the boundary condition
// of those four nodes (the first non-zero; " BND-COND not set " and 0 when none) on the
// sector-edge nodes between them, start and end edge paired. Returns 0; kRotidRingNotBuilt
// when the gap record cannot hold a ring (evaluation points outside 1 to 498, a bore radius not
// beyond the rotor's) or the mesher fails on it, nothing laid and `message` saying why
// (" Air-gap ring not built: 0 evaluation points (1 to 498)", " Air-gap ring not built: Error
// in mesh generation"); kStatusModelLimit (db_room.h) when the node or node-chain table has no
// room for the ring's chains or for their mesh: the model is then as the build found it,
// nothing meshed, and `message` holds the refusal with the count of that model ("Model limit
// reached: nodes (80000 at most, 79990 in use)": the limit less it is the room the machine's
// parts leave the ring, as a join of the gap tells it).
[[nodiscard]] int ls_make_build(const RotidGapRec& gap, std::string& message);

// Whether the gap's sector is antiperiodic, as the ring of `ls_make_build` takes its edges'
// condition (the first non-zero code of the four nodes above): negative periodic edges make
// it antiperiodic, positive periodic ones periodic; edges of another condition or none leave
// it to the poles in the model, antiperiodic when their number is odd (as the identification's
// analyses of the gap repeat the sector round the circumference).
bool rotid_sector_antiperiodic(const RotidGapRec& gap, int poles_in_model);

// `ls_make` evaluation mode: -j w Psi of the element at each of the n evaluation points
// (r1 + 5d/8, phi1 + (k + 1/2) step), as amplitude and phase, appended to the response file
// open on `unit`. False on a write error.
bool ls_make_eval(const RotidGapRec& gap, int unit);

// What `ac_calc` returns when the response file could not be created or a sample not written.
inline constexpr int kRotidResponseFileFailed = 1;

// `ac_calc`: `MAXIT` 1 (the frozen reluctivities), then per frequency (Hz) one solution (AC
// when w > 1e-5, else static) with its samples into the axis's response file, created anew;
// one progress step each. Returns 0, or the status of the first failing solution, or
// kRotidResponseFileFailed; the file then holds the frequencies before it, whose number goes
// to `solved` when given (all of them on success).
[[nodiscard]] int ac_calc(RotidGapRec& gap, const std::vector<double>& frequencies,
                          std::size_t* solved = nullptr);

}  // namespace quelm::calc
