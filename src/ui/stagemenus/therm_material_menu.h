// The thermal material menu (mask MFMAT3T), the materials stage of a thermal problem: regions
// get their conducting material, insulation layers, windings, air gaps and heat transfer as
// equivalent conductivities, and their loss densities typed in, spread from total losses or
// imported from the loss calculation. QUIT / RETURN puts the model back as it was on entry
// (materials, fill factors and loss densities); SAVE / RETURN writes the model file.
#pragma once

namespace quelm::ui {

// `fem_mater_therm`: runs until QUIT / RETURN or SAVE / RETURN. A run that nobody can answer
// returns at once.
void fem_mater_therm();

}  // namespace quelm::ui
