// The node chains of one pole pitch of the salient-pole rotor: the base node distance and the
// node counts of every boundary, the seed point of every region, the damper cage of pole 1 and
// the straight, circular and elliptic chains, all turned by ALPHAX about the origin.
#pragma once

#include <array>

#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_points.h"

namespace quelm::model {

inline constexpr int kSpChainRows = 70;

// `sp_chain_lengths` and `sp_node_counts` (1..70; 0 where a configuration has no such chain),
// and the counts of the shaft chains (radial lines, lines to the centre, the arc).
struct SpNodeCounts {
  float h = 0.0f;  // base node distance of the rotor
  std::array<float, kSpChainRows + 1> xl{};
  std::array<int, kSpChainRows + 1> nc{};
  int shaft_radial = 0, shaft_centre = 0, shaft_arc = 0;
};

// One damper slot of pole 1: its outline (copies of key points 27 to 34), the centres of its
// rounded ends and its axis angle.
struct SpDamperSlot {
  std::array<SpPoint, 8> o{};
  SpPoint top_centre, bottom_centre;
  float axis = 0.0f;
};

struct SpDamperCage {
  int n = 0;
  float pitch = 0.0f;  // angular pitch (about the origin, or about the arc centre)
  std::array<SpDamperSlot, kSpMaxDamperSlots> slots{};
};

inline constexpr std::string_view kSpDamperWarning =
    "WARNING: Perhaps the number of damping slots is too high!";
inline constexpr std::string_view kSpDamperWarningEccentric =
    " WARNING: Perhaps the number of damping slots is too high!";

SpNodeCounts sp_node_counts(const SpRotorCommon& sp, const SpPitchPoints& g);

// The region seeds, the shaft seeds and the pole-face layer seeds into `sp`.
void sp_region_seeds(SpRotorCommon& sp, const SpPitchPoints& g);

// The damper slots of pole 1 spread over AL_D of the pole pitch, with their seeds in `sp`;
// a pitch at or below 0.013 (0.053 on the eccentric shoe) shows the warning in the graphics
// message line.
SpDamperCage sp_damper_cage(SpRotorCommon& sp, const SpPitchPoints& g);

// Lays every chain of pole 1 (the shaft when `shaft` is set).
void sp_lay_chains(const SpRotorCommon& sp, const SpPitchPoints& g, const SpNodeCounts& n,
                   const SpDamperCage& cage, bool shaft);

}  // namespace quelm::model
