// The template history writer: what a template or macro was run with, kept in the history slot
// `model_part_idx` of `cad_param_history` (cad_param_table.h) and saved with the model.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// `save_cad_param_history`: count labels, reals and integers 1..3 and the 30 parameter labels
// and values of slot `model_part_idx` from the texts of the macro (group, entry) and the values
// as passed (missing values count 0). Nothing for slot 0 or a slot outside 1..100, nor for a
// group or entry outside 1..30; a group above 30 also sets `model_part_idx` to 0.
void save_cad_param_history(int group, int entry, std::span<const float> par,
                            std::span<const float> gpar, std::span<const std::int32_t> ipar);

}  // namespace quelm::model
