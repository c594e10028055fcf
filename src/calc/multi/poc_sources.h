// The excitation list of a multi-position run from a current-waveform file (".poc").
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {
struct PocFileData;
}

namespace quelm::calc {

// The shape of a file as read becomes the run's shape (`multi_wdg_tab`): code, step points or
// harmonics, and the per-winding tables of fun and inf.
void store_poc_shape(const model::PocFileData& data);

// `input_poc_file`: reads the file and makes its windings the excitation list and the observed
// list of `multi_wdg_tab` (kind 7, the file's phase angles, the amplitudes `amplitude`), its
// shape the run's shape (step points, harmonics or per-winding tables) and its period the
// movement period. `status` 0 done; otherwise the reader's status and message, the tables as
// they were.
void input_poc_file(std::string_view path, float amplitude, int& status, std::string& message);

}  // namespace quelm::calc
