// The mechanical data of the region under a point by script: its temperature (for the thermal
// expansion, or the prescribed temperature of the thermal model) and its mechanical material.
// The region is what `get_se_at_pos` returns for the point: the superelement of a winding, all
// superelements of a subregion, or the element's own superelement; each is filled in the
// colour given. Neither changes the validity of the mechanical results.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quelm::model {

// Statuses.
inline constexpr int kRegionDefOk = 0;
inline constexpr int kRegionNotFound = 1;  // "Subregion or superelement not found"
inline constexpr int kMaterialRefused = 2; // a value without physical meaning, named

inline constexpr const char* kRegionNotFoundText = "Subregion or superelement not found";

// `lua_def_temp`: the temperature (°C) becomes the current temperature input value, also when
// the point has no region; then every superelement of the region takes it.
int lua_def_temp(float x, float y, int colour, float temperature);
// `set_se_temperature`: the current temperature input value into the superelements, each
// filled in the colour.
void set_se_temperature(std::span<const std::int32_t> superelements, int colour);

// `lua_def_mat_mech`: the specific weight (kg/m³), Young's modulus (N/m²), Poisson's ratio,
// the damping factors and the expansion coefficient (1/K) become the current mechanical
// material, and every superelement of the region at (x, y) takes them. A negative modulus or
// specific weight and a Poisson's ratio outside (-1, 0.5] are refused (kMaterialRefused, the
// message naming the value) before anything is stored.
int lua_def_mat_mech(float x, float y, int colour, float spec_weight, float e_modul,
                     float poisson, float damping_x, float damping_y, float expansion,
                     std::string& message);

}  // namespace quelm::model
