// The flux density of single elements and the force density on a short segment of an
// evaluation path in the air gap: Maxwell stress on a segment, virtual work on the nodes of a
// segment, the flux density of an element at its own nodes, and a console printout of the flux
// density at the nodes of the element at a point. The force evaluation along the air path uses
// the same formulas. Messages go to `qsl_fatal`, which ends the run unless the user at an
// interactive console continues; the routines then go on as documented.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/numbers.h"

namespace quelm::qsl {

// μ0 and 2μ0 as stored (never recomputed).
inline constexpr double kFdensMu0 = kMu0;
inline constexpr double kFdensTwoMu0 = 2.0 * kMu0;  // exact: 2.5132741228718346e-6
// Lengths at or below this (m) are degenerate.
inline constexpr double kFdensMinLength = 1e-6;

// Maxwell stress of the flux density (Bx, By) on the segment (x1, y1)-(x2, y2). Mode 1:
// out1 = shear stress σt, out2 = normal stress σn (N/m²), with t along the segment and
// n = (−dy, dx)/L; mode 2: out1, out2 = the force density σt·t + σn·n in x and y. A segment
// of length 1e-6 or less gives zeros. Any other mode reports
// "fdens_mws1: mode supported not yet" and leaves the outputs unchanged.
void fdens_mws1(float bx, float by, float x1, float y1, float x2, float y2, float& out1,
                float& out2, int mode);

// Sum of the virtual-work forces of the element on each listed node taken alone, after the
// message "fdens_vwm1: Not yet implemented!" (0 and 0 for an empty list).
void fdens_vwm1(int element, std::span<const std::int32_t> nodes, float& fx_sum, float& fy_sum);

// Force density (N/m²) on the segment between two nodes of the element by virtual work: the
// force on both nodes divided by their distance, doubled for an element whose type word is
// odd. Another number of nodes than 2 reports "fdens_vwm2: Number of nodes have to be 2" and
// goes on with the nodes given.
void fdens_vwm2(int element, std::span<const std::int32_t> nodes, float& fx, float& fy);

// Cartesian flux density of the element at each listed node that is one of its first nine
// nodes, evaluated at that node's local coordinates; returns the number of listed nodes
// matched. Entries of other nodes are left untouched. More than 9 nodes reports
// "ele_induc_nds_xy: Nnds exceeds limits" (only the first 9 are looked at).
int ele_induc_nds_xy(int element, std::span<const std::int32_t> nodes, float* bx, float* by);

// The lines `print_ele_induc_xy` prints: "# elkey: %d\n" of the element holding the point (0
// when none does, and nothing more), then one line per node of the element with Bx, By and the
// radial and tangential components at the node (both 0 for a node within 1e-6 m of the origin).
std::string ele_induc_xy_text(float x, float y);
// Prints `ele_induc_xy_text` on the console of the command-line interpreter.
void print_ele_induc_xy(float x, float y);

// The two flux-density components of the element for the current coordinate system.
void dev_ele_induc(int element, float& b1, float& b2);
// The same in cartesian components (the coordinate system restored afterwards).
void dev_ele_induc_xy(int element, float& bx, float& by);
// Local coordinates of the nodes of the element type (nine each).
void dev_ele_type_tab(int type, std::array<float, 9>& xi, std::array<float, 9>& eta);

}  // namespace quelm::qsl
