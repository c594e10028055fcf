// The symbols of every superelement drawn over the model (current-direction marks and the
// arrows of the element vectors) and the outline of every subregion.
#pragma once

#include "model/draw/geometry_lines.h"

namespace quelm::model {

// Draws the symbols of every superelement, in key order. Mode 1: the current-direction mark of
// each superelement that carries a current (its real current density, or for a conductor of
// type 2 its subregion's current direction, above 1e-5 in magnitude); mode 2: the element
// vectors of each superelement; mode 3 and above: both, the mark where there is a current and
// the vectors elsewhere. From mode 4 on the vectors are drawn with the scale sign -1 (one arrow
// a superelement); from mode 5 on only the first superelement whose vectors are drawn gets
// them. Vectors are drawn only when the model has magnets (the magnet word of the control
// block, scanned first when it says none) and the last superelement's curve type is not
// negative. Nothing while graphics are off.
void draw_all_se(int mode);

// Every subregion in key order as its group of superelements (`draw_se_boundary`) in its own
// colour. The interrupt flag (the program's Ctrl-C flag unless another is handed over) is
// cleared first and stops the drawing after the subregion in hand once it is set. Nothing while
// graphics are off.
void draw_all_sr(const InterruptFlag& interrupt = {});

}  // namespace quelm::model
