// The magnet losses of a picked area: a least version of this release.
#pragma once

#include <array>
#include <string>

namespace quelm::calc {

// `fast_magnet_losses`: the magnet losses of the area at (p(2), p(3)) mm. Not built in this
// release: status 1 and "fast_magnet_losses is not available in this version"; the results stay.
void fast_magnet_losses(const std::array<float, 30>& p, std::array<float, 4>& results,
                        std::string& text, int& status);

}  // namespace quelm::calc
