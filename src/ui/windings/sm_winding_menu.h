// The editor of the winding branches ("SM-windings") of the winding-matrix analysis on the mask
// MFWIND: a branch is composed of sub-windings picked on the drawing, each with its current
// direction OUT or IN, and has a name, turns and a colour.
#pragma once

namespace quelm::ui {

// `sm_wind_menu`: the menu until EXIT; " Sub-windings structure not defined !!" and back at once
// without sub-windings.
void sm_wind_menu();

// `pick_wn`: the branch of a sub-winding picked with the locator; with two branches on the
// sub-winding the first is proposed in black (" Overlapping winding! Select this black one ?
// [Y/N]") and the two alternate until Yes. Status 1 when nothing was picked or the sub-winding
// belongs to no branch.
void pick_wn(int& key, int& status);

// The direction of a sub-winding in a branch and the index of the CURDIR choice (11 OUT,
// 13 IN; the other way round in the axisymmetric system).
int curdir_index(int direction);
int curdir_direction(int index);

}  // namespace quelm::ui
