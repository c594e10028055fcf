#include "calc/eval/run_report.h"

#include "base/program_state.h"

namespace quelm::calc {

RunReport& run_report() { return *state().calc.run_report; }

}  // namespace quelm::calc
