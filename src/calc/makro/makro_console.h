// The console trace of the design macros: list-directed records on standard output, or into
// the protocol of the model while a script runs.
#pragma once

#include <span>

#include "io/units/fortran_format.h"

namespace quelm::calc {

void makro_trace(std::span<const io::OutValue> items);

}  // namespace quelm::calc
