// The largest common divisor of a list of counts (slots of the parts, poles): the rotational
// symmetry of a machine model.
#pragma once

#include <span>

namespace quelm::model {

// `gcd_of_counts`: the largest d that divides every entry (the remainder taken with the sign of
// the dividend) among 1 up to the largest entry, at least 1; so a list without a positive
// entry gives 1. An empty list gives 1, a list holding a 0 gives -1.
int gcd_of_counts(std::span<const int> values);

}  // namespace quelm::model
