// Loss data that come with the magnetisation-curve files (`mc_loss_tab`) and the settings of
// the curve menu and the material handling.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::model {

inline constexpr int kCurveSlots = 20;

// Per curve slot; in the tables the curve slot is the fastest index.
struct McLossTab {
  bool operator==(const McLossTab&) const = default;
  using SlotFloats = std::array<float, kCurveSlots>;

  std::array<SlotFloats, 2> words{};          // per-curve loss parameters 1 and 2
  std::array<std::array<std::int32_t, kCurveSlots>, 2> sizes{};  // table sizes
  std::array<SlotFloats, 20> table_a{};       // 20 x 20
  std::array<std::array<SlotFloats, 20>, 20> table_b{};  // 20 x 20 x 20
  std::array<SlotFloats, 20> table_c{};       // 20 x 20
  std::array<bool, kCurveSlots> flags{};
};

struct CurveSettings {
  bool operator==(const CurveSettings&) const = default;
  // A pair of words per curve slot read by the curve-file reader.
  std::array<std::array<float, kCurveSlots>, 2> file_words{};
  std::array<float, 3> menu_values{};  // curve menu and loss-data lists
  float material_value = 0.0f;          // material record handler
  std::int32_t material_word = 0;
  float view_word = 0.0f;               // curve views
};

}  // namespace quelm::model
