// The rotor identification's result text "<model>.REL" (German texts: the title, per field
// order "Hauptfeld:" with the magnets' flux linkage or "Oberfeld:" with the order, per axis
// "D-Achse" / "Q-Achse" and the ladder table of ladder_network.h) and its progress file
// "./<model>_Prog_01.txt" (the model name cut before its first blank), which always holds
// the two lines " 100" and the percentage done.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

// The progress file of the model in the current directory.
std::string rotid_progress_file_name();

// The progress file rewritten: " 100", then the percentage (list-directed integer).
void write_rotid_progress_file(const std::string& name, int percent);

// One progress step of the identification: `prog_count` + 1, the text on the mask screen
// and the progress file.
void step_rotid_progress_file(const std::string& name);

// "***** Identifikation der fiktiven Rotorelemente *****".
void write_rel_title(int unit);

// The heading of the order nu: the main field (nu equal to the pole pairs) "Hauptfeld:" and
// "Verkettungsfluss des Permanentmagneten = " with the flux linkage (Vs, E12.4) on a line of
// its own; a harmonic "Oberfeld:" with the order (I2, wider
// for an order of more digits); each between empty lines.
void write_rel_order_heading(int unit, int nu, int pole_pairs, float flux);

// "D-Achse" (axis 1) or "Q-Achse" between empty lines.
void write_rel_axis_heading(int unit, int axis);

// The line that stands in an axis block in place of its ladder table, after the heading: why
// the block has none, "Nicht berechnet, <why>" for an axis or order left out before its
// solutions or with them failed, "Keine Anpassung, <why>" for a response without a fit. A
// reader of the blocks finds neither the table's heading nor its "max. Fehler =" there.
void write_rel_not_solved(int unit, std::string_view why);
void write_rel_not_fitted(int unit, std::string_view why);

}  // namespace quelm::calc
