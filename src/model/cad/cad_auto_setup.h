// The automatic set-up after a DXF import with marker points: the superelement under every
// marker meshed, the iron regions of codes 11, 21 and 22 grouped with their curves, a coil
// position from a last code-41 marker, then the whole model meshed.
#pragma once

#include <cstdint>
#include <string>

namespace quelm::model {

// `auto_mesh_regions`: the curve numbers of the codes 11, 21 and 22 (0 = no curve). Codes 11
// and 21 join subregion 15 with kind code 4, code 22 subregion 16 with kind 16, each with
// relative permeability 1000. The magnet permeability becomes 1.05. Status: that of the final
// mesh of the whole model (0 without markers).
void auto_mesh_regions(int curve_11, int curve_21, int curve_22, int& status);

// `auto_model_setup`: the machine model from the imported segments (a rotor segment about the
// origin, a stator segment outside it): zero-potential sides, slots and poles from the segment
// angles and the marker codes (31 to 33 magnets, 41 and above slots), the segments copied
// round, alternating magnets, then the whole model meshed (joined across the air gap when the
// designer changed the poles simulated). A batch run asks nothing. Status > 0 with the message
// on failure (a loop of more than 10000 nodes, a zero segment angle, no corners, the join's
// failure with its status and text). Copies of the segments or a join that a table has no room
// for leave the model as it was at the call: kStatusModelLimit and the refusal ("Model limit
// reached: nodes (80000 at most, N in use)", the count of that model).
void auto_model_setup(std::string& message, int& status);

}  // namespace quelm::model
