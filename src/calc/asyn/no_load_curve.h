// The no-load curve of an induction machine: the current of each phase against the flux
// linkage it produces, from almost zero to the full phase current of the model, by repeated
// field solutions with all sources scaled: eleven fixed factors, then further factors where the
// curve bends most. The model is left solved at the relative no-load current.
#pragma once

#include <string>
#include <vector>

namespace quelm::calc {

struct NoLoadInput {
  float dperm_max = 0.0f;  // checked by the reader only
  float i0_rel = 1.0f;     // the sources are left scaled by it
  int points = 10;         // N: N + 1 points per phase (10 .. 100)
  int maxit = 10;
  int restore_mode = 0;
  int symmetry = 1;        // multiplies the written flux linkage; 0 (no symmetry found) counts as 1
  int phases = 0;          // phases 1 .. m (winding keys); 0: all windings
};

// The 11 base factors and the N - 10 further ones, in stored order: level 1, the points of
// interval 1, level 2, ... level 11; the further points go to the intervals in proportion to
// the bends of the curve (slopes from the given phase's currents and fluxes at the levels); a
// curve without bends spreads them evenly.
std::vector<float> no_load_further_factors(const std::vector<double>& current,
                                           const std::vector<double>& flux, int further,
                                           std::vector<int>& shares);

// `calc_noloadcrv`: 0, or non-zero when the result file cannot be opened or a field solution
// failed (the file is still written; the message line tells which).
[[nodiscard]] int calc_noloadcrv(const NoLoadInput& in, const std::string& file_name);

}  // namespace quelm::calc
