// The masks built into the program: screen text, attribute map, double-width rows and field
// list of every mask. They are written in the data files of cmsk/masks/ (one per menu group;
// cmsk/masks/README.md describes the form), which the build compiles into the program: no
// mask file is read at run time.
//
// A mask is held as it looks: `screen` holds its 22 rows of at most 80 characters, one
// line each (a first empty line is allowed; trailing blanks may be left out); line drawings
// are the DEC special-graphics letters (l q k x m j t u v w n) with attribute bit 2 set.
// `attrs` holds one character per cell in the same 22 lines: a blank or "0" for 0, else the
// attribute byte as a hexadecimal digit (1 reverse, 2 line graphics, 4 bold, 8 blink and their
// sums). Each field gives its type data as a text in free form: type 1 "min max", type 2
// "min max 'format'", type 4 "'accepted'", type 5 "first last"; empty for text fields.
#pragma once

#include <span>
#include <string_view>

namespace quelm::cmsk {

struct BuiltinField {
  std::string_view name;
  int type;
  int row;
  int col;
  int length;
  int display_only;
  int input_required;
  std::string_view type_data;
};

struct BuiltinMask {
  std::string_view name;  // "<name>.MASK"
  std::string_view screen;
  std::string_view attrs;
  std::span<const int> double_width_rows;
  std::span<const BuiltinField> fields;
};

// All built-in masks, in lookup order (cmsk/masks/lookup.order). The table is read from the
// data files at the first call; a damaged file stops the program (FatalError).
std::span<const BuiltinMask> builtin_masks();
// Whether the program has the mask of this name (without ".MASK").
bool builtin_mask_exists(std::string_view name);

}  // namespace quelm::cmsk
