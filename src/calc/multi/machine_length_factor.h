// The factors from the modelled part of a machine to the whole machine: values per millimetre
// of the model times the length factor give the machine, areas of the model times the sector
// count. Every evaluation that scales the model up (the losses of a run and of a picked region,
// the multi-position run and its dialog, the current-angle search, the loss menu) takes them
// from here; each decides for itself whether its run counts the poles of a turning machine.
#pragma once

#include "base/machine_param.h"

namespace quelm::calc {

struct LengthFactor {
  float length_factor = 1.0f;
  float sector = 1.0f;
};

// `turning`: the model holds `npols_gen` of the machine's 2 p poles, length factor
// 2 arm_length p / npols_gen and sector 2 p / npols_gen (a model section without poles counts
// as one pole); otherwise (a linear machine, or a run whose sector the model multiplier
// carries) arm_length model_factor and model_factor. An r-z model holds the whole revolution:
// its length factor is model_factor alone, its sector as above. A model_factor of 0 (never
// set) counts as 1, as a model section without poles counts as one pole. Pole pairs never set
// (0) give a turning machine the factor 0: each caller counts its own first (a rotation run
// one pole pair, the loss menu two, the region losses at a point the iron length alone).
LengthFactor machine_length_factor(const MachineParam& m, bool turning, bool axisymmetric);

}  // namespace quelm::calc
