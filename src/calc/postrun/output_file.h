// The position value files of the last multi-position runs: torque over position and the three
// phase flux linkages over position, each for the no-load and for the load run, as plain
// tab-separated text files (`output_file`, the macro "gen_out_file").
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quelm::calc {

// The kinds (file extensions) of the four files, in the order of the switches.
inline constexpr std::array<std::string_view, 4> kPositionFileKinds = {"potnol", "potlo",
                                                                       "potnlfl", "potlfl"};

// `output_file`: par(1) .. par(4) above 0 switch on the torque file of the no-load run, that
// of the load run, the flux file of the no-load run and that of the load run. Each file is
// opened as a result file of its kind (header included) and gets the position count and one
// row per position (degrees, tab, value ...); a switch whose run has no positions writes no
// file. The load tables are read at the current step `n_cur` and the angle step `n_beta` of
// `multi_ctrl` (the step the model file keeps). The protocol gets " WRITE OUTPUT_FILE" first.
// status 0; 1 when a file could not be opened (`text` says which; the other files are still
// written).
void output_file(const std::array<float, 4>& par, int& status, std::string& text);

}  // namespace quelm::calc
