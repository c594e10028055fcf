// The region of a colour plot of the magnetic problems: the quantity and value range (through
// the colour-gradation options when no quantity is set), then the subregions, superelements or
// windings picked with the pointer, or a polygon enclosed with it, or the whole model, painted
// with the colours of the quantity and the range found shown in the pane.
#pragma once

namespace quelm::ui {

// Region entries of the colour-gradation pane.
inline constexpr int kGradTotal = 1, kGradSubregion = 2, kGradSuperelement = 3, kGradRange = 4,
                     kGradWinding = 5;

// `select_region`: `cancel` 1 when the quantity menu was left by RETURN, else 0. `count` (in:
// the superelements already picked for the same quantity) becomes the number of regions
// painted; `range` the range flag (0 default, 1 set); `quantity` in 0 asks for the quantity,
// else it is kept with the saved range. The settings are stored in the field-plot records,
// the painted element keys there as the selection.
void select_region(int& cancel, int& count, int& range, int& quantity);

// The elements of the last colour gradation painted again with its quantity and range, without
// a dialog; nothing when none are stored (or the mesh has changed since).
void repaint_selection();

}  // namespace quelm::ui
