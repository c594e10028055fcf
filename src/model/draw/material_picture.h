// Superelement colours in the model picture: the material picture (every superelement filled
// in its colour, the regions of equal material outlined), the replacement of one colour by
// another, and the mark of one superelement.
#pragma once

namespace quelm::model {

// `draw_materials`: every superelement with elements filled in its colour; superelements are
// grouped by their material (iron by curve key; magnets by iron, anisotropy, moving flag,
// curve key and colour; others by moving and current flags and curve key) and each group is
// outlined once. Nothing while graphics are off.
void draw_materials();
// `replace_se_colour`: every superelement of colour `old_colour` gets `new_colour` in the model
// and is drawn again.
void replace_se_colour(int old_colour, int new_colour);
// `draw_se_mark`: the superelement filled in its own colour with a thick outline in the marking
// colour; the outline colour and line width are put back. Status 1 for a key of 0 or below,
// else 0.
void draw_se_mark(int se, int colour, int& status);

}  // namespace quelm::model
