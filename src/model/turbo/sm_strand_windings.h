// The strand windings of the turbogenerator model: eleven strands (1..3 the stator strands
// "A   ", "B   ", "C   ", 4..6 spare stator strands, 7 the excitation "ERR ", 8..11 the rotor
// sub-windings KE.., DA.., R1.., R2.. of wedges, dampers and tooth layers), each rebuilt from
// the strand tables of the record and driven by a current or by a prescribed flux linkage.
#pragma once

#include <array>
#include <string>

namespace quelm::model {

inline constexpr int kSmStrands = 11;
inline constexpr int kSmDriveCurrent = 1;
inline constexpr int kSmDriveFlux = 2;

// `sm_strand_wdg_data`: name (four characters), current [A] and turns of sub-winding `index` of
// strand s (1..11): the stator strands carry sqrt 2 I / 2 cos(theta + (s-1) 4 pi/3) / ANZP
// (0 for ANZP < 1), the excitation `field_current` with GGT turns, the others 0 with 1 turn.
void sm_strand_wdg_data(int s, int index, std::string& name, float& current, int& turns);

// The fixed code of a strand (first integer attribute of its winding and subregions).
int sm_strand_code(int s);

// The external (end-winding) inductance per metre of model length of one stator strand of
// the pole-pitch model: 2 ANZP^2 X1S / (2 pi FN LAE/1000 PPZ); 0 without FN, LAE or PPZ.
double sm_end_winding_inductance();

// `sm_set_wdg_currents`: mode 1 (model build) or 2 (a run: every coil and winding is deleted
// first, so that the windings take the keys 1, 2, ... in the order of `strand_list`);
// `drive` per strand 1 current, 2 flux (`strand_flux`); `inductance_flag` > 0 gives the stator
// strands their end-winding inductance. Mode 1 writes the protocol entry
// "Modell erzeugt, 3.: Wicklungsdefinition".
void sm_set_wdg_currents(int mode, const std::array<int, kSmStrands>& drive, int position,
                         int inductance_flag);

}  // namespace quelm::model
