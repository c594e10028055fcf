#include "calc/pmchar/draw_pm_syn_motor.h"

namespace quelm::calc {

void draw_pm_syn_motor(const PmCharCurves&, const PmSynDrawValues&) {}

}  // namespace quelm::calc
