// The material menu of magnetic problems (mask MFMAT2), the stage MATER: regions picked in the
// graphics window get soft iron with a curve or a constant permeability, permanent magnets,
// air, a current density or ampere-turns; the attributes of one region are copied to others,
// shown, or the curve assignments shown and reset. QUIT / RETURN reads the model file back
// (every assignment of the stage goes); SAVE / RETURN tests the mesh connection and writes the
// model and parameter files.
#pragma once

#include <string_view>

namespace quelm::ui {

inline constexpr std::string_view kWindingsRefused = " Go to \"Windings\" for current input";

// `fem_mater`: runs until QUIT / RETURN or SAVE / RETURN; returns at once when the node chains
// are not closed.
void fem_mater();

}  // namespace quelm::ui
