// The regions pass of the turbogenerator model: after the node chains exist, the superelement
// under every region marker is made and meshed, every superelement receives the material of
// its region kind (magnetisation curve, permeability, conductivity, length factor, colour),
// and the superelements of each kind are gathered into one subregion named after the kind.
#pragma once

#include <array>
#include <string_view>

namespace quelm::model {

// The twenty region kinds: subregion name (four characters), colour and material class
// (0 air, 1..9 the classes of the record).
struct SmRegionKind {
  std::string_view name;
  int colour;
  int material_class;
};
const std::array<SmRegionKind, 20>& sm_region_kinds();

// The kind of a superelement colour (first match in the colour list), 0 when none matches.
int sm_region_kind_of_colour(int colour);

// `sm_regions_mesh`: mode 0 meshes and names a newly built model from the markers
// 1..marker_next-1, mode 1 reassigns the materials of an existing model by the superelement
// colours; any mode writes the protocol entry "Modell erzeugt, 2.: restliches Netz". Returns
// the status of meshing the regions left (mode 0: 1 when a region could not be meshed, with the
// mesh generator's message on the graphics message line; 0 otherwise).
[[nodiscard]] int sm_regions_mesh(int marker_next, int mode);

}  // namespace quelm::model
