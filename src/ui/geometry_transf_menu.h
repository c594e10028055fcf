// The geometry transformation menu of the geometry stage: the construction points and lines
// inside a polygon drawn with the pointer translated, rotated, mirrored or scaled, moved or
// copied, with one step of UNDO.
#pragma once

namespace quelm::ui {

// `geom_transf_menu`: the menu on the mask MFGEOMT until UNDO or RETURN.
void geom_transf_menu();

}  // namespace quelm::ui
