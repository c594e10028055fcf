// The voltage block of the turbogenerator in the result file: the induced phase voltage over
// one period of the fundamental, sample by sample, headed by the excitation current.
#pragma once

#include <span>

namespace quelm::calc {

// `voltage_turbo`: appends the block to the result file `unit`; with `unit` 0 a result file
// ("BCH") is opened first and its unit returned. When none can be opened the block is skipped
// with one message. `count` samples of `voltages` (none for 0 or less).
void voltage_turbo(int& unit, std::span<const float> voltages, float excitation_current, int count);

}  // namespace quelm::calc
