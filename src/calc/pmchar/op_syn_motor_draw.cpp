#include "calc/pmchar/op_syn_motor_draw.h"

namespace quelm::calc {

void draw_op_syn_grid(double) {}
OpSynPhasors op_syn_phasors(const OpSynDrawValues&) { return {}; }
void draw_op_syn_motor(const OpSynDrawValues&) {}

}  // namespace quelm::calc
