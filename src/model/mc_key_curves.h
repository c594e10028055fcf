// The per-key loss parameters of the magnetisation curves read for the calculation (curve
// keys 1..20). The curve-file list clears a curve's parameters when the curve leaves it.
#pragma once

#include <array>

#include "model/model_db.h"

namespace quelm::model {

struct McKeyCurves {
  using PerKey = std::array<float, kMaxCurves + 1>;  // by curve key, slot 0 unused
  PerKey mck_base_freq{};
  PerKey mck_base_ind{};
  PerKey mck_ch{};
  PerKey mck_cw{};
  PerKey mck_hyst_fcoef{};
  PerKey mck_eddy_fcoef{};
};

// The curve store of this run.
McKeyCurves& mc_key_curves();

}  // namespace quelm::model
