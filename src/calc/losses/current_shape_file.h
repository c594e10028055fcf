// The current-shape file (".poc") of a run: `open_list_vc_file` reads it and sets the windings
// of the file up for the run; `corect_poc_file` writes the phase angles the program found back
// into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/db/db_subregions_windings.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {

// Reads the file and sets its windings up: the shape into the run's shape (`multi_wdg_tab`),
// the period and skew into the machine data, and per winding of the file (only the first with
// `mode` > 0) a row of `multi_wdg_tab` (key, kind 7, amplitude, phase, turns, first
// subregion's type) and of `loss_state().shape_setup` (colour, centre, area, current density
// per ampere, peak). `kind` 0 accepts any shape, another code only that shape. With
// `common_amplitude` > 0 every row gets the largest amplitude magnitude. A `file_name` of 6
// characters or less (blanks cut) opens the file selection; the name read is returned in it.
// Returns 0 done; 1 an error in the file's data or a file that cannot be opened; 2 no windings
// in the model or a key of the file that names none; another value is the file selection's.
// `text` receives the message of a failure; `table` the file as read.
[[nodiscard]] int open_list_vc_file(int mode, int kind, int common_amplitude, std::string& file_name,
                                    std::string& text, model::PocFileData& table);

// Writes the file last read anew with the keys and phase angles of `multi_wdg_tab` (rows 1 to
// the file's winding count), keeping its period, shape lines and skew; a cosine file that the
// run took as a sine (the run's shape is the sine) is written as the sine, the shape its angles
// were found for. The new file is written
// beside it and renamed over it, so a failed write leaves the old one. `text` receives
// " Phase angles in poc-file adjusted !!!", which also goes to the result file. No file read:
// nothing happens. A file that can no longer be read is left alone, with its message in `text`;
// a file whose phases are fixed is left as it is, `text` unchanged.
void corect_poc_file(std::string& text);

// Whether the current-shape file read last fixes its phase angles (its flag line, or a table
// file whose angles are all 0): no road of a run then sets the windings' angles anew, neither
// from the no-load flux curves nor from the winding axes.
bool poc_phases_fixed();

// Of the readers that set windings up from a file: whether a winding's current or voltage has a
// part above 1e-10 in magnitude. Its turns they take as every reader does
// (`winding_turns_per_side`).
bool winding_excited(const model::WbFields& w);

}  // namespace quelm::calc
