// Turning the coil-side and saved-winding tables of a generator or of a winding file into real
// windings on the meshed model.
//
// The provisional coil-side positions of the tables are mapped onto the model by the label
// points of one superelement per layer (picked, or given by a template as reference points);
// every mapped position must fall onto the mesh. The windings, their coil sides (subregions)
// and the current densities of the superelements are then created.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// `machine_type`: 1 rotating (positions on circles about the origin), 21 linear along x, 22
// linear along y. `cs_layers`: coil sides per slot (1 to 4), negative for an asymmetric slot
// pitch, 0 for the reading mode (positions of a file, nothing removed from the model).
// `model_sections`: copies of the model in the whole machine, negative for a broken period.
// Both come back as their magnitudes. `def_status`: 0 done; 1 a coil side found no mesh or
// the picking was given up (no winding is created then).
//
// The generation mode removes every winding of the model once all coil sides are placed; a
// failed placement (status 1) leaves the model's windings untouched.
void def_coil_sides(int machine_type, int& cs_layers, int& model_sections, int& def_status);

// The windings that the last definition at the current winding location created
// (`wdg_loc_keys`), in the order it created them. Only a definition that ended with status 0
// left them; after one that failed they are still those of the definition before.
std::vector<std::int32_t> defined_wdg_keys();

}  // namespace quelm::model
