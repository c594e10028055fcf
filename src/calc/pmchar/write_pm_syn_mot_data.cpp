#include "calc/pmchar/write_pm_syn_mot_data.h"

namespace quelm::calc {

float pm_op_list_round_step(float raw) { return raw; }
float pm_op_list_step(float span, int step_count, int) { return span / static_cast<float>(step_count); }
void write_pm_syn_mot_data(std::span<const float>, std::span<const float>, std::span<const float>,
                           std::span<const float>, std::span<const float>, int, int, float, float,
                           std::span<const int>, int) {}

}  // namespace quelm::calc
