// Machine data derived from the meshed model and its winding layout. Only the current density
// of one winding is built here so far.
#pragma once

namespace quelm::model {

// Current density of a winding (A/m^2): for each of its subregions in list order, with T the
// winding's turns (replaced by a subregion's own turns when they are positive, and kept so for
// the following subregions) and A the area of the subregion's elements, j = direction x T x
// current / A; the last subregion with an area gives the result. Both 0 for key 0 or a winding
// without subregions.
void winding_element_scan(int wdg_key, float& j_re, float& j_im);

}  // namespace quelm::model
