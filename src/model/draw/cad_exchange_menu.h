// The CAD import and export menu as far as the model drawing reaches it: the export of the
// model contour to a DXF file. This version has no CAD exchange, so the menu refuses.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quelm::model {

inline constexpr int kCadexContourExport = 3;  // mode: the model contour to a DXF file

inline constexpr std::string_view kCadExchangeNotAvailable =
    "CAD exchange is not available in this version";

// The CAD exchange menu in `mode` with the superelements, their contour classes and the class
// count. In this version: shows `kCadExchangeNotAvailable` and returns 1 (0 would mean the
// menu ran and its mask screen has to be shown again by the caller).
int fem_cadex(int mode, std::span<const std::int32_t> se_keys, std::span<const std::int32_t> classes,
              int class_count);

}  // namespace quelm::model
