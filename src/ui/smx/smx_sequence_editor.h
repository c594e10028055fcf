// The editor of one sub-winding sequence of the SM winding-matrix analysis (mask MFSWIND):
// superelements, subregions and windings picked with the pointer are numbered in picking
// order; a stator layer is checked pick by pick to lie on the radius of its first entry and one
// slot pitch further counter-clockwise, so that entry i is the coil side in slot i.
#pragma once

#include <vector>

#include "calc/eval/smx_subwindings.h"

namespace quelm::ui {

// Definition types of the editor.
inline constexpr int kDefGeneral = 1;
inline constexpr int kDefSynchronous = 2;

// `smx_edit_sequence`: edits `seq` (the sequence of area `area`, 1 to 4, at most `max_count`
// entries) in place. `changed` becomes 1 when the user leaves with SAVE / RETURN after an
// accepted change, 0 after QUIT. A run without a screen returns at once with `changed` 0.
void smx_edit_sequence(int deftype, int area, int max_count, int nsslot,
                       std::vector<calc::SmxSeqEntry>& seq, int& changed);

}  // namespace quelm::ui
