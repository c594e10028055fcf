// Fields of the masks on the screen and the attributes of their cells: lookup by name, the
// attribute sequences for the terminal, and the value layer of the screen model.
#pragma once

#include <string_view>

#include "msk/msk_state.h"

namespace quelm::msk {

// Looks the 6-character name up among the fields of the current mask level; 0 and the field
// in `field` when found, 1 (not found, `field` unchanged) otherwise.
int mskfind_field(std::string_view name, MaskField& field);
// Empties the six one-entry lookup caches.
void msk_empty_field_caches();

// Brings the terminal to the attribute byte (1 reverse, 2 line graphics, 4 bold, 8 blink),
// starting from normal attributes, and flushes the output.
void mskset_attr(int attr);
// Brings the terminal to the attribute of a cell of the mask layer (layer 0) or the value
// layer (any other layer) with the fewest sequences; does not flush.
void mskset_attr_at(int row, int col, int layer);

// Puts a value text (cut or blank padded to `length`) into the value layer at (row, col) with
// the attribute; nothing when length is below 1.
void mskstore_value(int row, int col, int length, int attr, std::string_view text);
// Blanks the value layer (text and attributes) and the put-text layer over the rectangle.
void mskclear_area(int row1, int row2, int col1, int col2);

// A cell counts as visible in a layer when its character is not blank or it is reverse.
bool msk_cell_visible(const Layer& layer, int row, int col);

}  // namespace quelm::msk
