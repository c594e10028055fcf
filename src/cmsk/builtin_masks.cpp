// The table of the built-in masks, read once from the mask data files compiled into the program.
#include "cmsk/builtin_masks.h"

#include <string>
#include <vector>

#include "cmsk/mask_data_files.h"
#include "cmsk/mask_data_parser.h"

namespace quelm::cmsk {

namespace {

// The entries point into the data files' texts and into the table's own names and lists, which
// are complete before the first entry is made and never change afterwards.
class BuiltinTable {
 public:
  BuiltinTable() : masks_(masks_in_lookup_order(mask_data_files(), mask_lookup_order())) {
    names_.reserve(masks_.size());
    for (const MaskData& m : masks_) names_.push_back(std::string(m.name) + ".MASK");
    entries_.reserve(masks_.size());
    for (std::size_t i = 0; i < masks_.size(); ++i)
      entries_.push_back({names_[i], masks_[i].screen, masks_[i].attrs, masks_[i].double_width_rows,
                          masks_[i].fields});
  }
  BuiltinTable(const BuiltinTable&) = delete;
  BuiltinTable& operator=(const BuiltinTable&) = delete;

  std::span<const BuiltinMask> entries() const { return entries_; }

 private:
  std::vector<MaskData> masks_;
  std::vector<std::string> names_;
  std::vector<BuiltinMask> entries_;
};

}  // namespace

std::span<const BuiltinMask> builtin_masks() {
  static const BuiltinTable table;
  return table.entries();
}

bool builtin_mask_exists(std::string_view name) {
  const std::string wanted = std::string(name) + ".";
  for (const BuiltinMask& m : builtin_masks())
    if (m.name.starts_with(wanted)) return true;
  return false;
}

}  // namespace quelm::cmsk
