// The work records of the thermal solutions, rebuilt by every solution before it assembles:
// the elements taking part with their areas and the equation numbering (node of each
// equation, periodic pairs); and the element heat-flow densities of the colour plots.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::calc {

inline constexpr int kThermElementCapacity = 70000;
// Cells of the periodic pair list (two per pair).
inline constexpr int kThermPairCells = 70000;

struct ThermRecords {
  // `therm_elem_list`
  std::vector<std::int32_t> ele_keys;
  std::vector<float> ele_areas;
  // `therm_numbering`: node key of equation i at eq_node[i] (index 0 unused).
  std::vector<std::int32_t> eq_node;
  int neq = 0;
  // Periodic pairs: the node and the signed equation of its partner (negative: anti-periodic).
  struct Pair {
    std::int32_t node = 0;
    std::int32_t signed_eq = 0;
    std::int32_t partner = 0;
  };
  std::vector<Pair> pairs;
  // |q| per element key (W/m^2) of the last `calc_heat_flow_dens_all`; empty until then.
  std::vector<float> heat_flow_dens;
  // What the field-calculation menu of the thermal problem keeps between two visits: the start
  // of a time-step run (0 zero, 1 the regions' temperatures, 2 the temperature file), its step
  // and end time in seconds, and the number of isotherms drawn.
  struct MenuSettings {
    int start_mode = 1;
    float dt = 0.1f;
    float end_time = 10.0f;
    int isotherms = 20;
  };
  MenuSettings menu;
};

ThermRecords& therm_records();

}  // namespace quelm::calc
