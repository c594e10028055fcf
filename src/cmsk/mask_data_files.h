// The mask data files compiled into the program. The build turns every file of cmsk/masks/
// into a generated source that holds its text, and lists them here; the program reads no
// mask file at run time.
#pragma once

#include <span>
#include <string_view>

namespace quelm::cmsk {

struct MaskDataFile {
  std::string_view name;  // the file name without its folder, e.g. "main_menu.masks"
  std::string_view text;
};

// The "*.masks" files, one per menu group, in file-name order.
std::span<const MaskDataFile> mask_data_files();
// The list of all mask names in lookup order ("lookup.order").
MaskDataFile mask_lookup_order();

}  // namespace quelm::cmsk
