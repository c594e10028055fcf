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

// One re-created phase winding: its key and colour. Entry e of a list belongs to phase row e of
// the tables; the runs put it into their excitation and observed lists.
struct PhaseWdgBuilt {
  int key = 0;
  int colour = 0;
  bool operator==(const PhaseWdgBuilt&) const = default;
};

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
  float slot_pitch_angle = 0.0f;  // rad: 2 pi over the slots of the machine; 0 if not polar
  // The phase windings last re-created from the tables, in phase order.
  std::vector<PhaseWdgBuilt> built;
  // The keys the phases had in the model the preparation took them from, in phase order (the
  // phase list it found, before it re-created the windings at the lowest free keys).
  std::vector<std::int32_t> found;
};

// Status of the coil-side choice and of the phase preparation.
inline constexpr int kPhaseDone = 0;
inline constexpr int kPhaseNoWindings = 1;    // " This model has no windings "
inline constexpr int kPhaseNoneFound = 2;     // " No windings found in specified region"
inline constexpr int kPhaseTablesFull = 3;    // more than 11 phases or 100 coil sides
inline constexpr int kPhaseNoRegion = 4;      // a coil-side centre lies in no superelement
// The messages of the phase preparation's refusals kPhaseTablesFull and kPhaseNoRegion.
inline constexpr const char* kPhaseTablesFullText =
    " Winding shift: more than 11 phases or 100 coil sides";
inline constexpr const char* kPhaseNoRegionText =
    " Phase windings: a coil-side centre lies in no superelement";

// The coil sides of the windings (`model_coil_sides`) on one side of the separating radius (m),
// the limit as `coil_side_limit` moves it: positive takes those outside it, negative those
// inside its magnitude. Outside polar models the "radius" of a coil side is its coordinate
// across the motion (y, or x when the centres spread along y). Ordered along the machine: polar models by angle in
// [0, 2 pi), the inner one first among those within 1.001 times the smallest angle; others
// along x or y, whichever the centres spread over more; each centre marked. With `tell` the
// status texts go to row 23 of the mask screen outside batch runs.
int choose_coil_sides(float radius, std::vector<ModelCoilSide>& sides, bool tell = true);

// `def_phase_wdgs`: the phase windings of one side of the air gap in the canonical form of the
// calculation drivers. The coil sides of `radius` (`calc_coil_centres`: coil-side table and
// phase list) are spread over the phase tables (each phase its row), with the layer count, the
// slot pitch angle and the balance flag (set when every phase balances, else left as it was);
// then every phase winding is deleted (`del_coil_sides`) and re-created from its row at the
// lowest free key: colours 2, 3, 5, 6, 2, ..., the largest phase current, one wire-and-current
// subregion per coil side with its direction and whole turns, the superelement at its centre
// in the winding's colour. The windings re-created are kept in `built` of the tables (empty
// after any other outcome); the drivers publish them as the entries of their per-winding
// tables. Refused, with the tables beside the model (coil-side table, phase list, phase
// tables, layer, slot and coil-side counts) and the windings as they were: no coil side found
// (kPhaseNoneFound, the message is that of the coil-side choice), more than 11 phases or 100
// coil sides (kPhaseTablesFull, " Winding shift: more than 11 phases or 100 coil sides", or the
// choice's " More than 100 coil sides in the specified region"), a coil-side centre in no
// superelement (kPhaseNoRegion, " Phase windings: a coil-side centre lies in no
// superelement"); the messages on row 23.
int def_phase_wdgs(float radius);

}  // namespace quelm::model
