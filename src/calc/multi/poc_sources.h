// The shape of a current-waveform file (".poc") as the shape of a multi-position run.
#pragma once

namespace quelm::model {
struct PocFileData;
}

namespace quelm::calc {

// The shape of a file as read becomes the run's shape (`multi_wdg_tab`): code, step points or
// harmonics, and the per-winding tables of fun and inf.
void store_poc_shape(const model::PocFileData& data);

}  // namespace quelm::calc
