// `calc_ldlq_from_psi`: the apparent inductances of a flux-linkage grid over two current axes,
// LA = PA / a along axis 1 and LB = (PB - psi_0) / b along axis 2, psi_0 being the axis-2 flux
// linkage at zero axis-2 current. Where a quotient is undefined (zero current) the entry is the
// value at zero of a clamped cubic spline through the other points of its line, the inductance
// taken as even in the current (a mirror point on the far side of zero).
//
// Axis 1 holds m currents a (ascending, at most 16), axis 2 n currents b (ascending, at most 16);
// the four tables hold m x n values column by column, the axis-1 index running fastest. A
// current counts as zero when its magnitude is at most 1e-5; the zero entry of an axis is the
// first such current. The fast psi-d/psi-q driver passes axis 1 = the q currents with PA = psi_q
// and axis 2 = the d currents with PB = psi_d, and calls it with both counts above 2.
#pragma once

#include <span>

namespace quelm::calc {

inline constexpr int kLdlqMaxAxis = 16;
inline constexpr double kLdlqZeroCurrent = 1e-5;

// `psi_noload` is psi_0 of every line when axis 2 has no zero current (the magnet flux
// linkage of the no-load run, in the unit of PB).
void calc_ldlq_from_psi(int m, std::span<const float> a, int n, std::span<const float> b,
                        std::span<const float> pa, std::span<const float> pb, std::span<float> la,
                        std::span<float> lb, float psi_noload);

}  // namespace quelm::calc
