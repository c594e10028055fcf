// Windings 1 .. n of ten turns each, named W1 .. Wn, without regions: a model that has windings
// for the back ends that count or list them.
#pragma once

#include <string>

#include "model/db/db_subregions_windings.h"

namespace quelm::qsl::test {

inline void add_numbered_windings(int n) {
  for (int k = 1; k <= n; ++k) {
    model::WbFields f;
    f.col = k;
    f.name = "W" + std::to_string(k);
    f.nturns = 10.0f;
    model::writ_wb(k, f);
  }
}

}  // namespace quelm::qsl::test
