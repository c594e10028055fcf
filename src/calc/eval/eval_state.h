// Records of the field evaluations: the current path definition, the five point lists of the
// movement and force paths, the traced element list of the post-processing, the kind of the
// last journal entry, the kept settings of the force-integration menu and of the last region
// selection; and the list of the superelements that hold elements.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/zeroed_column.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/multi/multi_results.h"  // kMaxPathPoints

namespace quelm::calc {

inline constexpr int kPathSlots = 5;
// Slots of the path table (numbered from 1).
inline constexpr int kSlotMovePath = 1;     // the part to be moved, encircled
inline constexpr int kSlotForce2Copy = 2;   // copy of slot 4 while a multi-position run runs
inline constexpr int kSlotExtraPath = 3;    // additional evaluation lines
inline constexpr int kSlotForcePath2 = 4;   // force integration path 2 (a second air gap)
inline constexpr int kSlotForcePath1 = 5;   // force integration path 1 (torque)

// `path_def`: the definition of the current path.
struct PathDef {
  bool operator==(const PathDef&) const = default;
  int mode = 0;  // 0 closed, 1 open, other: circle without its closing point
  int kind = 0;  // 2 arc by centre, radius and angles; other: by points
  float xc = 0.0f, yc = 0.0f;
  float fc_radius = 0.0f;
  float start_angle = 0.0f, end_angle = 0.0f;
};

// One point list of `path_table` (cartesian model coordinates, m); count 0 = no path.
struct PathSlot {
  PathSlot() : x(zeroed_column<float>(kMaxPathPoints)), y(zeroed_column<float>(kMaxPathPoints)) {}
  bool operator==(const PathSlot&) const = default;
  int count = 0;
  ZeroedColumn<float> x, y;
};

// `path_trace`: the elements of the last traced path with their (entry, exit) edges.
struct PathTraceRecord {
  bool operator==(const PathTraceRecord&) const = default;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int air_flag = 0;
};

// The values the force-integration menu keeps between two visits: 11 integers and 8 reals.
struct ForceIntegSave {
  bool operator==(const ForceIntegSave&) const = default;
  std::array<std::int32_t, 11> ints{};
  std::array<float, 8> reals{};
};

// `region_sel_memory`: the settings of the last region selection of the calculation menus,
// kept for the whole run so that a repeated request can reuse them without its mask: mode,
// object kind (2 subregion, 3 superelement, 4 polygon region, 5 winding) and four further
// values of the selection, taken as they are; zero at start.
struct RegionSelMemory {
  bool operator==(const RegionSelMemory&) const = default;
  std::array<std::int32_t, 6> values{};
};

// `mutind_menu_state`: the five values the mutual-inductance menu remembers between two visits.
struct MutindMenuMemory {
  bool operator==(const MutindMenuMemory&) const = default;
  std::int32_t int1 = 0, int2 = 0;
  float real1 = 0.0f, real2 = 0.0f;
  std::int32_t int3 = 0;
};

struct EvalState {
  bool operator==(const EvalState&) const = default;
  PathDef path_def;
  std::array<PathSlot, kPathSlots> path_table;
  PathTraceRecord path_trace;
  int journ_kind = 0;  // kind of the last journal entry: 0 none, 10 force, 20 and 30 flux
  ForceIntegSave force_integ_save;
  EvalPlots plots;  // the evaluation along lines
  RegionSelMemory region_sel;  // the last region selection of the calculation menus
  MutindMenuMemory mutind_menu;
};

// The evaluation records of this run (made on first use).
EvalState& evals();
// Puts the evaluation records back to their defaults (records not made yet stay so).
void clear_evals();
// Slot 1..5 of the path table.
PathSlot& path_slot(int slot);
// Stores the points in slot 1..5. More points than a slot holds are refused with
// " Number of points too large !!" and the slot is left as it was; returns 0 when stored, 1
// when refused (a slot number outside 1..5 too).
[[nodiscard]] int set_path_slot(int slot, std::span<const float> x, std::span<const float> y);

// Remembers arguments 1 to 5 and 8 in this order; arguments 6 and 7 belong to the caller's
// selection but are not kept.
void set_region_sel_param(int mode, int kind, int value3, int value4, int value5, int unused6,
                          int unused7, int value8);
// The six remembered values, in the order they were stored.
void get_region_sel_param(int& mode, int& kind, int& value3, int& value4, int& value5,
                          int& value8);

// The distinct positive superelement keys of the element table, in the order of their first
// appearance (elements of no superelement and of the infinite layer do not count). Without
// elements count and keys are left as they are; the list stops when keys is full.
void get_meshed_se_keys(int& count, std::span<std::int32_t> keys);

}  // namespace quelm::calc
