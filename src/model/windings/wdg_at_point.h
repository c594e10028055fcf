// Making the meshed region at a point a coil side of a winding: the routine of the script
// commands and menus, which returns a status and a text, and the one of the templates, which
// shows its refusals in a message box.
#pragma once

#include <string>
#include <string_view>

#include "model/db/point_search.h"  // kNoMeshAtPointer, kMeshDataError

namespace quelm::model {

inline constexpr std::string_view kRegionInWinding =
    "Region belongs to a winding, try next or delete";

// Adds the region (the subregion of the superelement) at (x, y) to winding `wb` with the
// direction (+1 or -1); with `wb` 0 a new winding is created first (colour, the first four
// characters of the name, turns, current) and its key returned in `wb`. A superelement without
// subregion gets a new one (four blank characters). The coil side gets kind 1 (wires and
// current), the turns, the direction and the colour, and becomes the winding's first subregion;
// its superelements become conductors in the colour carrying the current density
// direction x turns x current / (their area). Status 0 done; 1 no mesh at the point; 2 mesh
// without superelement; 3 the region belongs to a winding already (`wb` becomes 0);
// kStatusModelLimit (db_room.h) when the model holds as many windings or subregions as it can
// ("Model limit reached: windings (200 at most, 200 in use)"). On a failure `text` receives the
// reason and the model is unchanged. While meshing is off nothing
// is done and `wb` is 1.
void def_wdg_se_xy(float x, float y, int& wb, int colour, std::string_view name, float turns,
                   float cur_re, float cur_im, int dir, int& status, std::string& text);

// The templates' variant: the same definition with a blank winding name and a real current
// (the winding's first subregion and the subregion colour stay as they are); the refusals (no
// mesh: `wb` unchanged; mesh without superelement; region in a winding: `wb` 0) are shown in a
// message box.
void def_wdg_at_xy(float x, float y, int& wb, int colour, float turns, float current, int dir);

// A new subregion (four blank characters, the colour, direction +1) in winding `wb`'s list,
// holding superelement `se` alone; returns its key.
int new_coil_side_subregion(int wb, int se, int colour);

}  // namespace quelm::model
