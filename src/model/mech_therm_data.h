// Material sets of the mechanical and thermal analysis (four sets each) and the node lists of
// the mechanical definitions.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::model {

inline constexpr int kMaterialSets = 4;
using SetFloats = std::array<float, kMaterialSets>;

// `mech_material_sets`
struct MechMaterialSets {
  bool operator==(const MechMaterialSets&) const = default;
  SetFloats emodul{};   // modulus of elasticity, N/m2
  SetFloats poison{};   // Poisson's ratio
  SetFloats density{};  // kg/m3; also the first array of `therm_material_table`
  SetFloats thcond{};   // thermal conductivity, W/(m K)
  SetFloats thcap{};    // heat capacity, J/(kg K)
  SetFloats dampfact{};
};

// `therm_material_table` and the thermal words beside it.
struct ThermMaterialTable {
  bool operator==(const ThermMaterialTable&) const = default;
  SetFloats slot_insul{};   // slot insulation factor
  SetFloats temperature{};  // read by the temperature definition of the script interface
  SetFloats temperature_2{};
  SetFloats thexp{};  // thermal expansion coefficient, 1/K
  std::array<SetFloats, 3> further{};
  std::array<float, 4> menu_scalars{};  // thermal menu
  float menu_scalar_5 = 0.0f;
};

// `mech_node_lists`: node lists of the mechanical definitions.
struct MechNodeLists {
  bool operator==(const MechNodeLists&) const = default;
  static constexpr int kLists = 5;
  static constexpr int kListLength = 80000;
  std::array<std::array<std::int32_t, kListLength>, kLists> lists{};
  std::array<std::int32_t, kLists> counts{};
  std::int32_t total = 0;
};

}  // namespace quelm::model
