// The phase windings of one side of the air gap in a flat form for the winding shift: the coil
// sides chosen by a separating radius and ordered along the machine, and the phase tables
// (phase x coil-side position) of winding key, current direction and turns.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/windings/coil_centres.h"

namespace quelm::model {

inline constexpr int kMaxPhaseWdgs = 11;       // phases of the phase tables
inline constexpr int kMaxPhasePositions = 100;  // coil-side positions of the phase tables

// `phase_tabs`: entry (p, k) belongs to phase p (its place in the saved-winding table) at
// coil-side position k (its place in the coil-side table); 0 where position k is another
// phase's. 0-based.
struct PhaseTabs {
  bool operator==(const PhaseTabs&) const = default;
  std::int32_t num_phases = 0;
  std::int32_t num_positions = 0;
  std::array<std::array<std::int32_t, kMaxPhasePositions>, kMaxPhaseWdgs> wkey{};
  std::array<std::array<std::int32_t, kMaxPhasePositions>, kMaxPhaseWdgs> dir{};
  std::array<std::array<float, kMaxPhasePositions>, kMaxPhaseWdgs> turns{};
  std::int32_t balanced = 0;  // 1 when the directions of every phase add up to 0
};

// Status of the coil-side choice and of the phase preparation.
inline constexpr int kPhaseDone = 0;
inline constexpr int kPhaseNoWindings = 1;    // " This model has no windings "
inline constexpr int kPhaseNoneFound = 2;     // " No windings found in specified region"
inline constexpr int kPhaseTablesFull = 3;    // more than 11 phases or 100 coil sides

// The coil sides of the windings (`model_coil_sides`) on one side of the separating radius (m),
// the limit as `coil_side_limit` moves it: positive takes those outside it, negative those
// inside its magnitude. Outside polar models the "radius" of a coil side is its coordinate
// across the motion (y, or x when the centres spread along y). Ordered along the machine: polar models by angle in
// [0, 2 pi), the inner one first among those within 1.001 times the smallest angle; others
// along x or y, whichever the centres spread over more; each centre marked. With `tell` the
// status texts go to row 23 of the mask screen outside batch runs.
int choose_coil_sides(float radius, std::vector<ModelCoilSide>& sides, bool tell = true);

// `def_phase_wdgs`: the coil sides of `radius` into the coil-side table (winding key signed by
// the direction as the winding selection signs it, centre, turns), their windings as the phases into the saved-winding
// table (key order), the phase tables, the layer count (2 when the first two coil sides share a
// slot) and the balance flag. kPhaseTablesFull (with the message " Winding shift: more than 11
// phases or 100 coil sides" on row 23) leaves every table as it was.
int def_phase_wdgs(float radius);

}  // namespace quelm::model
