// The radial flux density of the present solution along an arc in the air gap of the
// turbogenerator over one pole pitch, its odd harmonics (the distribution continued
// antiperiodically), the flux per pole linked with the stator winding and the induced voltage
// of each order; optionally both tables into the protocol.
#pragma once

#include <span>

namespace quelm::calc {

// `sm_luftspaltind`: protocol 1 writes the tables; the arc of radius r from angle phi0 to phi1
// (coord_mode 2: start = (r, phi0), end = (r, phi1)). The flux density and path length of the
// first points (as many as the spans hold, at most 1000) into b_values and s_values; the
// count of the traced points returned. `coord_system` is 2 afterwards.
int sm_luftspaltind(int protocol, int coord_mode, const float start[2], const float end[2],
                    std::span<float> b_values, std::span<float> s_values);

}  // namespace quelm::calc
