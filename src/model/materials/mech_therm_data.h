// Material sets of the mechanical and thermal analysis (four sets each) and the node lists of
// the mechanical definitions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/zeroed_column.h"

namespace quelm::model {

inline constexpr int kMaterialSets = 4;
using SetFloats = std::array<float, kMaterialSets>;

// The data sheets and their script variable `m.emodul` give the modulus of elasticity in
// kN/mm2; the sets keep it in N/m2, as the mechanical analysis and the model file do.
inline constexpr float kSheetModulusToSi = 1e9f;  // N/m2 per kN/mm2
inline float modulus_from_sheet(float kn_per_mm2) { return kn_per_mm2 * kSheetModulusToSi; }
inline float modulus_to_sheet(float n_per_m2) { return n_per_m2 / kSheetModulusToSi; }

// A stored modulus from 0.1 up to 1e4 cannot be N/m2 of a solid (steel has 2.1e11): model files
// of older versions hold the sheets' kN/mm2 there; it is read as such.
inline constexpr float kSheetModulusStoredAbove = 0.1f;
inline constexpr float kSheetModulusStoredBelow = 1e4f;
inline float modulus_as_stored(float stored) {
  return stored >= kSheetModulusStoredAbove && stored < kSheetModulusStoredBelow
             ? modulus_from_sheet(stored)
             : stored;
}

// The data sheets and `m.thcap` give the heat capacity in Ws/(g K); the sets keep J/(kg K), as the
// thermal material data and the model file do (steel: 0.48 on the sheet, 480 kept).
inline constexpr float kSheetHeatCapacityToSi = 1000.0f;  // J/(kg K) per Ws/(g K)
inline float heat_capacity_from_sheet(float per_gram) { return per_gram * kSheetHeatCapacityToSi; }
inline float heat_capacity_to_sheet(float per_kg) { return per_kg / kSheetHeatCapacityToSi; }

// A stored heat capacity above 0 and below 20 cannot be J/(kg K) of a solid (lead has 130): model
// files of older versions hold a sheet's Ws/(g K) there; it is read as such.
inline constexpr float kSheetHeatCapacityStoredBelow = 20.0f;
inline float heat_capacity_as_stored(float stored) {
  return stored > 0.0f && stored < kSheetHeatCapacityStoredBelow ? heat_capacity_from_sheet(stored)
                                                                  : stored;
}

// `mech_material_sets`
struct MechMaterialSets {
  bool operator==(const MechMaterialSets&) const = default;
  SetFloats emodul{};   // modulus of elasticity, N/m2
  SetFloats poison{};   // Poisson's ratio
  SetFloats density{};  // kg/m3; also the first array of `therm_material_table`
  SetFloats thcond{};   // thermal conductivity, W/(m K)
  SetFloats thcap{};    // heat capacity, J/(kg K)
  SetFloats dampfact{};
  SetFloats material_array{};  // mechanical material array (also in the mechanical buffer)
  SetFloats load_words_1{}, load_words_2{};      // mechanical load menu
  std::array<std::int32_t, 2> analysis_words{};  // mechanical analysis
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
  std::array<float, 2> menu_pair{};   // thermal menu and mechanical model
  std::array<float, 2> menu_words{};  // thermal menu
};

// `mech_node_lists`: node lists of the mechanical definitions (the press-fit set-up), each a
// block of 80000 entries, with a count and a value per list. A list takes its memory when it
// is first written (`list`); until then every entry reads as 0.
struct MechNodeLists {
  static constexpr int kLists = 64;
  static constexpr int kListLength = 80000;
  using List = std::vector<std::int32_t>;

  // List j (from 0) for writing, allocated on first use.
  List& list(int j);
  // Entry k (from 0) of list j.
  std::int32_t entry(int j, int k) const;
  // Sets every entry of list j to 0.
  void clear_list(int j);
  bool operator==(const MechNodeLists& other) const;

  std::array<List, kLists> lists;  // empty, or kListLength entries
  std::array<std::int32_t, kLists> counts{};
  std::int32_t total = 0;
  std::array<float, kLists> values{};
};

// `mech_se_lists`: superelement lists of the mechanical model (one value per superelement
// key), with a count word and three arrays of 64 words.
struct MechSeLists {
  bool operator==(const MechSeLists&) const = default;
  static constexpr int kLists = 64;
  static constexpr int kListLength = 4000;
  std::int32_t count = 0;
  std::array<std::array<std::int32_t, kLists>, 3> arrays{};
  using List = std::array<std::int32_t, kListLength>;
  ZeroedColumn<List> lists = zeroed_column<List>(kLists);
};

}  // namespace quelm::model
