// Local error estimate, refinement marking and field energy of the adaptive refinement.
//
// Error criteria (`ERRCRI`): 0 jump of the tangential field strength, 1 jump of the tangential
// flux density, 2 jump of the element energy to the neighbours, 3 the energy-functional jump
// (reference potential the mean node potential) times the element's own energy functional.
// An element's error is the mean of its side values, scaled by 1e-8.
#pragma once

#include <span>

namespace quelm::calc {

// `calc_local_error`: the errors of the listed elements (0 for one not in use), their mean and
// standard deviation (over the elements in use; deviation 0 for one). A count of 0 returns
// with the outputs untouched.
void calc_local_error(std::span<const int> keys, int count, int criterion,
                      std::span<float> errors, float& mean, float& deviation);

// `local_error`: the error of one element by the criterion; q is the reference potential of
// criterion 3. An element without sides shows "ERROR IN CALCULATING LOCAL_ERROR. NUMSID = 0"
// and keeps `result` (for criterion 3 times |f|); another criterion leaves it unchanged.
void local_error(int key, float q, int criterion, float& result);

// `ele_energy_jump`: |E_neighbour - E| of the element energies (nu/2 ∫|B|^2) per side, in x-y.
void ele_energy_jump(int key, float* side, int& count, float& spare);

// `ele_residual_factor`: the element's own energy functional with reference potential q (in
// (r, phi) in a polar model, in x-y for an element at the origin).
void ele_residual_factor(int key, float q, float& factor);

// `mark_refine`: appends every listed key whose error exceeds the threshold, with mark 1.
void mark_refine(std::span<const int> keys, int count, std::span<const float> errors,
                 float threshold, std::span<int> marked, std::span<int> marks, int& marked_count);

// The colour an element marked for refinement is drawn in by its mark (1: 5, 2: 3, 3: 2); 0 for
// a mark without one.
[[nodiscard]] int refine_mark_colour(int mark);

// `calc_field_energy`: sum over the listed elements of factor |B|^2 |nu_r| area / 2 (factor the
// mean radius of the nodes in an r-z model, else 1): the field energy over nu0, the global
// quantity of the refinement. An element of the list that is not in use is an integrity error.
float calc_field_energy(std::span<const int> keys, int count, std::span<const float> areas);

}  // namespace quelm::calc
