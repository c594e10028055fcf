// Two lookups on the curves read for a calculation, for evaluations outside the curve menu:
// the attached curves with their names and specific losses (the loss mask of the machine
// calculation), and the magnetic energy density of a curve at an induction (the energy of
// regions).
#pragma once

#include <array>
#include <string>

#include "model/db/model_db.h"

namespace quelm::model {

struct McNamesLosses {
  int count = 0;                               // curve records
  std::array<int, kMaxCurves> keys{};          // in the order of the curve-file list
  std::array<std::string, kMaxCurves> names;   // first 25 characters, blank-padded
  std::array<float, kMaxCurves> losses{};      // ch + cw of the curve, W/kg
};

// The curve records with the first 25 characters of each name, blank-padded to `name_length`,
// and ch + cw of each curve. The keys (and, for a non-zero name length, the names) are
// cleared first; without curve records nothing else is written.
void get_mc_names_losses(McNamesLosses& out, int name_length);

// The energy density (J/m³) of curve `row` of the curve key at B² = `b_squared` from the
// energy table of the key (keys 1..8). The step is taken from the row given; the row is then
// limited to the key's rows and handed back. Status 0 (also for a key outside 1..20 or
// without rows, value 0) or 1 outside the table: keys 9..20, a zero sample, a step below
// 0.001 T² (value 0), and a B² beyond the last sample, saturated. Within the table linear in
// B² between the samples around it; beyond it the last sample plus ∫H dB on from there with
// the reluctivity of the calculation's lookup of that curve (`mc_nu`).
float mc_energy_density(int key, int& row, float b_squared, int& status);

}  // namespace quelm::model
