// The two adjustments of the fundamental-wave stator's calibration: the air gap widened by a
// factor (the stator side of the gap moved radially outward), and the turns of windings scaled.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::calc {

// `scale_airgap`: widens the air gap 1.5 h above the rotor radius `r_rot` by the factor f. With
// b = (f - 1) 1.5 h every node beyond r_rot + 0.25 h moves radially outward: by b beyond
// r_rot + 1.25 h (the stator bore and the stator), by 2b/3 beyond r_rot + 0.75 h and by b/3
// beyond r_rot + 0.25 h (the two node rings inside the gap); the rotor stays. `fc_radius` grows
// by 2b/3 and h becomes f h. A factor of 0 or below would close the gap and pull the stator
// side into the rotor: it is refused with a message, nothing moved, false.
[[nodiscard]] bool scale_airgap(float f, float r_rot, float& h);

// `scale_wdg_turns`: the turns of every winding of `keys` times f, and the current densities of
// its coil sides refreshed.
void scale_wdg_turns(float f, std::span<const std::int32_t> keys);

}  // namespace quelm::calc
