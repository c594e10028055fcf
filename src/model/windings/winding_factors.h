// Winding factors of the windings of a rotating model from the positions of their coil sides,
// and the skew factors of a rotor skew, for the harmonics 1 to 29.
#pragma once

#include <span>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxHarmonic = 29;

// One coil side as the factors see it: signed winding key, centre (m), turns.
struct CoilSidePos {
  int wkey = 0;
  float x = 0.0f;
  float y = 0.0f;
  float turns = 0.0f;
};

// k_w = |sum w_j exp(i p nu theta_j)| / sum |w_j| over the coil sides of winding `key`, with
// theta_j the angle of the centre and w_j the turns signed by the direction (turns below 1e-6
// count as +1); 0 without coil sides; values below 0.001 become 0.
float winding_factor(std::span<const CoilSidePos> sides, int key, int p, int nu);
// Continuous skew over alpha degrees: sin(h) / h with h = p nu pi alpha / 360; 1 for |h| <= 1e-6.
float skew_factor_continuous(int p, int nu, float alpha_deg);
// Z skew steps of the electrical step angle M (fundamental): |sum_i exp(i nu i M)| / Z for
// Z >= 2, else 1.
float skew_factor_steps(int nu, float step_angle, int z);
// Electrical angle between two adjacent skew steps for the fundamental: p pi alpha /
// ((Z - 1) 180) for Z >= 2, else 0.
float skew_step_angle(int p, float alpha_deg, int z);

// Two coil sides per slot: the pairs of the table are moved onto the angle of their mean point
// (each keeps its radius). With the model's border cutting a slot (`in_slot` 1) the pairs start
// at the second coil side and the first and last coil sides are closed as the slot search says.
void pair_slot_layers(std::vector<CoilSidePos>& sides, int in_slot, int open_end, float phi_first,
                      float phi_last_max);

// Writes the winding-factor report on the listing unit (unit <= 0: only refreshes the slot
// count of the model and the mean turns of the wire windings of the multi-position winding
// table). Nothing happens without pole pairs or outside the polar coordinate system.
void calc_windings_factors(int unit);

}  // namespace quelm::model
