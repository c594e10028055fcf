// Material data of every permanent magnet of the model at once: remanence, relative
// permeability, conductivity and relative length. A permanent magnet is a superelement without
// a magnetisation curve whose elements carry a magnetisation.
#pragma once

namespace quelm::calc {

// A value is applied when it is above 0, the remanence when it is 0 or above (-1 leaves a
// property as it is). The remanence scales the magnetisation of every magnet element by
// remanence / (largest magnetisation magnitude of the model), keeping directions and ratios;
// the permeability sets the reluctivity 1/mu_r in both directions. The model's magnet defaults
// are written only while a magnet is processed. A remanence, permeability or relative length
// resets the stored results. Direction mode 0 (each magnet keeps its direction) is the only one;
// the angle is not used. The status is set to 0.
void set_pm_properties(float remanence, float rel_perm, int direction_mode, float angle,
                       float conductivity, float rel_length, int& status);

}  // namespace quelm::calc
