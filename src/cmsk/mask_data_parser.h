// The reader of the mask data files (format: cmsk/masks/README.md). A file that breaks the
// format is an integrity error of the program: FatalError with "<file>:<line>: " and what is
// wrong.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "cmsk/builtin_masks.h"
#include "cmsk/mask_data_files.h"

namespace quelm::cmsk {

// One mask of a data file. The texts are views into the file's text: `screen` and `attrs` each
// run from the line break before their first row to the one after their last.
struct MaskData {
  std::string_view name;  // without ".MASK"
  std::string_view file;
  int line = 0;           // of the "mask" line
  std::string_view screen;
  std::string_view attrs;
  std::vector<int> double_width_rows;
  std::vector<BuiltinField> fields;
};

// The masks of one data file, in file order.
std::vector<MaskData> parse_mask_file(std::string_view file, std::string_view text);

// The masks of all data files in the order of the lookup list (one name a line); every mask
// is defined once and listed once.
std::vector<MaskData> masks_in_lookup_order(std::span<const MaskDataFile> files, const MaskDataFile& order);

}  // namespace quelm::cmsk
