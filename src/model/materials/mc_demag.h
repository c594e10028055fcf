// Changing the stored magnetisation of magnets after the fact: demagnetisation by the field of
// a solution, and the conversion of polar magnets of old model files.
#pragma once

namespace quelm::model {

// Magnet kinds read from the reluctivity columns of an element.
inline constexpr int kMagnetParallelAniso = 3;  // nu1 >= 0, nu2 >= 1.01
inline constexpr int kMagnetPolarAniso = 4;     // nu1 < 0, nu2 >= 1.01
inline constexpr int kMagnetParallelIso = 5;    // nu1 >= 0, nu2 < 1.01
inline constexpr int kMagnetPolarIso = 6;       // nu1 < 0, nu2 < 1.01

// After a solution: every magnet element in a region with a magnet curve gets the
// magnetisation its flux density leaves on the curve, the reluctivity 1/1.05 (negative for
// polar magnets), and its region loses the curve. Asks " Calculate Demagnetization ?" once
// (No leaves everything); " No Demagnetization " when there is no such magnet.
void demag_magnets();
// The new magnetisation (m1, m2) of one magnet element of the given kind from its flux
// density and the curve of `key`, against the reference reluctivity `nu_ref`. Its magnitude
// never grows; isotropic magnets turn into the flux direction.
void demag_ele(int element, int key, float& m1, float& m2, float nu_ref, int kind);
// After reading a model file of layout 740 or older: the soft-iron colour from the model, and
// (after a Yes) polar magnets of the old form (radial magnetisation as its first component)
// into the present form (cartesian components, negative first reluctivity).
void conv_old_pm_model();
// The conversion itself (after the Yes): in the polar system every element with |M2| below
// 0.001, |M1| above 0.001 and a positive first reluctivity gets M := M1 (cos phi, sin phi) at
// the polar angle phi of its centre and a negated first reluctivity.
void convert_old_polar_magnets();

}  // namespace quelm::model
