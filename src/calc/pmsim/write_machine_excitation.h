// The section "Machine excitation:" of a machine calculation's result file: what excites the
// rotor (magnets, an excitation winding, nothing but reluctance, or a current-carrying
// superelement).
#pragma once

namespace quelm::calc {

// `write_machine_excitation`: on the open result file `unit`, a blank line of 100 columns, the
// section frame, the title and the first line that applies: the magnets' remanence (T) when
// `magnet_count` is not 0, the rotor winding's `excitation_current` (A), "Rotor with
// reluctance:", the superelement's `se_current` (ampere-turns); nothing more when none
// applies. The caller opens and closes the file.
void write_machine_excitation(int unit, int magnet_count, float remanence,
                              int rotor_winding_flag, int reluctance_flag, int se_current_flag,
                              float se_current, float excitation_current);

// The magnets of the model for this section: how many elements carry a magnetisation, and the
// largest remanence among them (T).
void model_magnets(int& count, float& remanence);

}  // namespace quelm::calc
