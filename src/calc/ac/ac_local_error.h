// The local errors of the time-harmonic solution for the adaptive refinement: one value per
// element by the chosen estimator, their mean and standard deviation.
//
// Estimators (`err_estimator`): 0 the jump of the complex tangential field strength, 1 the
// jump of the complex tangential flux density, 2 and 3 the element-side estimators of the
// static solution (energy jump, energy functional); any other value computes nothing (0).
#pragma once

#include <span>

namespace quelm::calc {

// `c_local_error`: the mean of the element's side values. No sides: "ERROR IN CALCULATING
// LOCAL_ERROR. NUMSID = 0" and `error` is left as it was.
void c_local_error(int key, int estimator, float& error);

// `c_local_errors`: errors(i) of the i-th listed element (an element without a value repeats
// the value before it, 0 before the first), the mean and the standard deviation
// sqrt((sum of squares - sum^2 / n) / (n - 1)); 0 for one element, both 0 for none.
void c_local_errors(std::span<const int> keys, int count, int estimator, std::span<float> errors,
                    float& mean, float& deviation);

}  // namespace quelm::calc
