// The place (group, entry) of a macro of the catalogue by its name, for the tests of the
// parameter files and the script export.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "model/templates/cad_param_lookup.h"

namespace quelm::ui::macro_place {

inline std::pair<int, int> place_of(std::string_view name) {
  int g = 0, e = 0, status = 0;
  std::string message;
  model::find_cad_param_name(name, g, e, status, message);
  EXPECT_EQ(status, 0) << name;
  return {g, e};
}

}  // namespace quelm::ui::macro_place
