// Magnetic voltage across one element of a traced path.
#pragma once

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

}  // namespace quelm::calc
