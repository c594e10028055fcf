// Magnetic voltage across one element of a traced path.
#pragma once

#include <array>
#include <span>

namespace quelm::calc {

// Line integral of |nu_r| (B - M) along the two legs entry point -> element centre -> exit
// point (the crossing points of the entry and exit edges, path-trace numbering), each leg in
// `steps` equal steps of the local coordinates with the flux density averaged over each step;
// in polar models (B_r - M_r) dr + (B_phi - M_phi) r dphi. M is the element's magnetisation,
// taken as 0 when its superelement's curve key is negative (and, in polar models, below 0.001
// in both components). T m times the relative reluctivity: the caller multiplies by 1/mu0.
// An edge number of 0, an element key of 0 or below, or no steps give 0. A polar element touching the
// origin is integrated in x-y.
void mag_voltage_ele(int key, int k_in, int k_out, int steps, float& volt);

// Line integral of |nu_r| (B - M) . dl along the polyline of `points` (cartesian metres, the
// path's own points inside element `key`), each straight piece in `steps` equal steps with the
// flux density averaged over each step. B is the element's field at the point (found by its
// local coordinates); in a polar model (Br, Bphi) turned into x and y there, an element that
// touches the origin computed in x-y. M is the element's magnetisation (x and y), 0 when its
// superelement's curve key is negative. Units as mag_voltage_ele. With `draw` the pieces are
// drawn in the path colour. A key not in use, no steps or fewer than two points give 0.
double mag_voltage_piece(int key, std::span<const std::array<double, 2>> points, int steps,
                         bool draw);

}  // namespace quelm::calc
