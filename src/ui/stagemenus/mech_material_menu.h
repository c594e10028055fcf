// The mechanical material menu (mask MFMAT31), the materials stage of a mechanical problem:
// the current mechanical input values are edited and given to picked regions, the attributes
// of nodes and regions are shown, and all ferromagnetic regions can take the current values at
// once. QUIT / RETURN puts the model back as it was on entry; SAVE / RETURN writes the model
// file and leaves the mechanical results invalid.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quelm::ui {

// `fem_mater_mech`: runs until QUIT / RETURN or SAVE / RETURN. A run that nobody can answer
// returns at once.
void fem_mater_mech();

// `read_se_mech_values`: the attributes of the listed superelements (the last one's remain)
// become the current input values; `record` the display record (Young's modulus in kN/mm2,
// Poisson's ratio, specific weight in kg/dm3, damping x and y, conductivity, heat capacity,
// expansion coefficient, temperature). `rlength` the last one's relative length, `area` the
// summed element areas (m^2), 0 for an empty list.
void read_se_mech_values(std::span<const std::int32_t> keys, float& rlength, float& area,
                         std::array<float, 9>& record);

// `set_initial_se_values`: with more than two elements, every superelement of a
// non-ferromagnetic element (|first reluctivity| above 0.99: air, conductors, magnets) leaves
// the mechanical model (its nine mechanical and thermal values 0), every other takes the
// current input values; all node forces of meshed nodes become 0.
void set_initial_se_values();

}  // namespace quelm::ui
