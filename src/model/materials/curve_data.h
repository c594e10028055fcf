// Settings of the curve menu, the curve-file reader and the material handling.
#pragma once

#include <array>
#include <cstdint>

#include "model/db/model_db.h"

namespace quelm::model {

struct CurveSettings {
  bool operator==(const CurveSettings&) const = default;
  // A pair of words per curve slot read by the curve-file reader.
  std::array<std::array<float, kMaxCurves>, 2> file_words{};
  std::array<float, 3> menu_values{};  // curve menu and loss-data lists
  float material_value = 0.0f;         // material record handler: iron relative permeability
  std::int32_t material_word = 0;      // `iron_colour`, the colour of soft iron
  float view_word = 0.0f;  // curve views
};

}  // namespace quelm::model
