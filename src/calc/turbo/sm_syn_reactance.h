// The synchronous reactances of the turbogenerator by four methods, each a short series of
// field solutions through the common run steps:
// 1. stator flux prescribed from a voltage in the d or q axis, no excitation: Xd, Xq and the
//    cross reactances with frozen permeabilities and/or from a nonlinear solution;
// 2. no-load voltage over short-circuit current at a series of excitation currents;
// 3. the phasor diagram of the last load point;
// 4. Park's parameters from a unit current in one winding at a time.
// A field solution that fails ends its method; the values of that case stay as cleared.
#pragma once

namespace quelm::calc {

inline constexpr int kSmSynMaxPoints = 200;

// Method 1: option 1 frozen, 2 nonlinear, 3 both; axis 1 d, 2 q, 3 both.
void sm_synrea_flux(int option, int axis);
// The excitation current of point j (0 .. n - 1) of method 2.
float sm_synrea_point_current(int j, int n);
// Method 2 over `syn_count` points.
void synrea_bere2();
// Method 3; refused with a message (status 1) before any load calculation.
[[nodiscard]] int sm_synrea_phasor();
// Method 4: part 0 all three parts, else the one part 1, 2 or 3.
void sm_synrea_park(int part);

}  // namespace quelm::calc
