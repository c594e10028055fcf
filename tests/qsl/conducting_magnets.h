// Conducting magnets for the loss tests of the multi-position runs: every superelement that
// holds a magnetised element gets the conductivity `sigma`, and the shared magnet conductivity
// is set negative, so that each magnet uses its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/db/model_db.h"
#include "calc/losses/magnet_losses.h"

namespace quelm::qsl::test {

// The magnet superelements of the model, each once; each made conducting at `sigma` (S/m).
inline std::vector<std::size_t> make_magnets_conducting(float sigma) {
  model::ModelDb& d = model::db();
  std::vector<std::size_t> magnet_ses;
  for (std::size_t e = 1; e < d.ele_table.sekey.size(); ++e) {
    if (!d.ele_table.in_use(static_cast<int>(e)) ||
        (d.ele_table.mag_1[e] == 0.0f && d.ele_table.mag_2[e] == 0.0f))
      continue;
    const auto se = static_cast<std::size_t>(std::abs(d.ele_table.sekey[e]));
    if (std::find(magnet_ses.begin(), magnet_ses.end(), se) == magnet_ses.end())
      magnet_ses.push_back(se);
  }
  EXPECT_FALSE(magnet_ses.empty());
  for (std::size_t se : magnet_ses) d.se_table.conduc[se] = sigma;
  calc::set_shared_magnet_conductivity(-1.0f);
  return magnet_ses;
}

}  // namespace quelm::qsl::test
