// The SM windings (winding branches) of the winding-matrix analysis as the menu of the
// analysis meets them: the pick of one SM winding with the pointer, and the menu that builds
// them from the sub-windings.
#pragma once

namespace quelm::ui {

// `pick_wn`: the user points at a sub-winding; its SM winding is taken. A sub-winding that
// belongs to two SM windings shows each in black in turn with " Overlapping winding! Select
// this black one ? [Y/N]" until one is taken. `status` 1 when no SM winding was taken.
void pick_wn(int& key, int& status);

// `sm_wind_menu`: the menu of the SM windings (mask MFWIND). Not part of this build: it says
// so on the message line and changes nothing.
void sm_wind_menu();

}  // namespace quelm::ui
