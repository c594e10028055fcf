// The model made ready for the rotor identification's frequency runs: the stator iron
// measured (bore radius, mean permeability of its solution), the stator windings deleted and
// its iron linear of that permeability, the winding currents 0, the rotor's conducting regions
// meshed to a fifth of the skin depth at the highest frequency, non-magnetic and each a winding
// of its own, and the air gap's geometry: rotor outer radius, bore radius, the angular extent
// of the modelled sector. The circle of `fc_radius` separates rotor (inside) from stator.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calc/ident/template/ident_model_setup.h"

namespace quelm::calc {

// What the preparation records of the air gap (angles rad, radii m).
struct RotidGapRec {
  float start_angle = 0.0f;
  float end_angle = 0.0f;
  float r_rotor = 0.0f;  // largest radius of rotor iron or conductors below `fc_radius`
  float r_bore = 0.0f;
  // Set by the frequency runs: evaluation points of the order's ring, the frequency (Hz) of
  // the running solution, the axis (1 d, 2 q), the rotor's electrical d axis and q axis (rad).
  int n_eval = 0;
  float frequency = 0.0f;
  int axis = 1;
  float d_angle = 0.0f;
  float q_angle = 0.0f;
};

// Radius r_bore stays at when no stator iron is found.
inline constexpr float kNoStatorBore = 1.0e7f;
// Size limit of a conductor's elements without conductivity (m).
inline constexpr float kRotidNoSkinSize = 0.05f;
// Refinements of one conductor superelement before it is given up.
inline constexpr int kRotidMaxRefinements = 8;

// `calc_stator_mu_bore`: one magnetostatic solution; r_bore the smallest corner-node radius
// beyond `fc_radius` of the superelements with a magnetisation curve that reach beyond it (the
// stator iron), mu_stat the mean of 1/nu_r over their elements (0 without any, r_bore 1e7).
// Returns the status of the solution; a failed one measures nothing (mu_stat 0, r_bore 1e7).
[[nodiscard]] int calc_stator_mu_bore(float& mu_stat, float& r_bore);
// What the identification returns when that solution failed: no frequency run is started.
// Distinct from the ends of the Ld/Lq step (rotid_ldlq_step.h) and kRotidRingNotBuilt.
inline constexpr int kRotidStatorNotSolved = 8;

// The angular extent of the air gap's rotor-side node angles (radians in [0, 2 pi), distinct):
// sorted, the widest step between neighbours above pi - 0.01 makes the sector wrap round 0
// (start its upper angle - 2 pi, end its lower one); otherwise the first and the last angle.
void rotid_sector_extent(std::vector<float> angles, float& start, float& end);

// One fifth of the skin depth in a conductor of conductivity sigma (S/m) and relative
// permeability mu_r at the frequency (Hz): (25 pi f mu0 mu_r sigma)^(-1/2); 0.05 m when the
// product is 0.
float rotid_conductor_size(float sigma, float mu_r, float frequency);

// The conductor of the superelements `keys` that the pick of its point gave (the
// superelement of a winding's region, such as a damper bar, the element's own superelement or
// the superelements of its subregion), refined superelement by superelement until no element is
// larger than h (m): a pass bisects every element still larger once, at most 8 passes each.
// 1, with the region named in `message`, when a superelement stays larger (the refinement
// failed and put its mesh back, or the passes ran out); the others are refined all the same.
[[nodiscard]] int refine_rotid_conductor(std::span<const std::int32_t> keys, float h, std::string& message);

// `prep_rotid_model`: the model changed as above and `gap` filled; the element reluctivities of
// the solution with the linear stator in `snapshot`. Conductor points (m) of the rotor's
// conducting regions: each refined while an element is larger than the size limit (at most 8
// refinements per superelement, also for a conductor that belongs to a winding such as a damper
// bar; a region that stays larger or cannot be refined is named in `message` and status 1
// returned, the other regions done all the same),
// then made non-magnetic and a winding of wire type 3 with the current 0.
[[nodiscard]] int prep_rotid_model(float mu_stat, float r_bore, float f_max, RotidGapRec& gap,
                                   std::span<const float> xc, std::span<const float> yc,
                                   EleReluctSave& snapshot, std::string& message);

}  // namespace quelm::calc
