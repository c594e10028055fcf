// Drawing of the model's regions: every superelement as a filled polygon in its colour, and
// single superelements, subregions and windings filled in a given colour. The boundary polygon
// of a superelement runs along its signed node chains; a chain marked as an arc whose ends lie
// on one circle about the origin (within the arc tolerance) is drawn bent. Every routine
// returns at once while graphics are off and only reads the model.
#pragma once

#include "model/db/db_access.h"

namespace quelm::model {

// Every superelement in table order filled in its own colour (colour and pattern tables for
// colours 1..16, entry 1 for any other), edged in the superelement colour; the edge is 7 on a
// background of the superelement's colour and 8 for the colours 7, 15 and 16. A superelement
// without elements, or whose last element belongs to no superelement, is not drawn.
void draw_model();
// One superelement in colour c (through the colour and pattern tables): style 0 edge and fill,
// below 0 the edge only, above 0 the fill only; the edge in the superelement outline colour.
// Nothing for a key below 1, a superelement that does not exist, or one whose first element
// is missing or belongs to no superelement. Access as the database's (callers pass kByKey).
void draw_se_fill(int access, int se, int c, int style);
// One superelement filled in its own colour and pattern (entry 1 outside 1..16), edged in the
// superelement outline colour; nothing when its first element belongs to no superelement.
void draw_se_hatch(int access, int se);
void draw_se_hatch(int se);
// Every superelement of a subregion, of a winding, filled without edge in colour c (at most
// 4000 superelements); nothing for a subregion or winding that does not exist.
void draw_sr_fill(int sr, int c);
void draw_wdg_fill(int wb, int c);

}  // namespace quelm::model
