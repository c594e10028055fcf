// The thermal data of regions: conduction material, insulation layers and surface heat
// transfer (thin layers with equivalent values), loss densities and total losses, the import of
// the losses of the electromagnetic loss calculation and a default material by region kind.
//
// A definition first sets the thermal values in force (specific weight, conductivity and heat
// capacity of the thermal material table, the fill factor of control word 32) and then copies
// them into every superelement of the region at the point: what `get_se_at_pos` returns (the
// superelement of a winding, all superelements of a subregion, or the element's own). Points
// and thicknesses in metres, SI values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelm::model {

// Statuses: kRegionDefOk, kRegionNotFound ("Subregion or superelement not found") and
// kMaterialRefused (the message names the value) of mech_region_defs.h; -1 from
// set_se_therm_values (differing relative lengths) counts as success.
inline constexpr int kThermRelLengthDiffers = -1;
inline constexpr const char* kThicknessNotPositive = " Thickness must be greater then zero!";

// The thermal values in force.
struct ThermInput {
  float& spec_weight;   // kg/m^3 (shared with the mechanical density)
  float& conductivity;  // W/(m K)
  float& capacity;      // J/(kg K)
  float fill_factor;    // fraction; <= 0: each superelement's relative length
};
ThermInput therm_input();
void set_therm_fill_factor(float fill);

// `set_se_therm_values`: the values in force into each superelement (marked in the colour);
// `rlength` is passed on from one to the next, `area` the summed element areas (m^2). 0, or
// -1 when a relative length differs from the one passed in.
int set_se_therm_values(std::span<const std::int32_t> keys, int colour, float& rlength,
                        float& area);
// `set_loss_density_se`: the loss density (W/m^3) of every element of the superelements.
void set_loss_density_se(float density, std::span<const std::int32_t> keys);
// `clear_loss_density`: every element's loss density 0.
void clear_loss_density();
// `set_default_therm_materials`: magnet, iron, conductor or air values by each superelement's
// first element (fill factor: the relative length).
void set_default_therm_materials();
// `draw_se_therm_mark`: fills the superelement in the colour and fill style with a wide line.
void draw_se_therm_mark(int se, int colour, int style);

// `measure_layer_width`: the width (m) of the thin region at the point, from its boundary
// nodes facing its two largest neighbours. 0, kRegionNotFound (no mesh), or kMaterialRefused
// with a message for a region without a second side.
int measure_layer_width(float x, float y, float& width, std::string& message);

// Script back ends. Values that have no physical meaning (negative conductivity, capacity or
// weight, a fill factor above 1, a thickness not above 0) are refused with kMaterialRefused
// before anything is stored.
int lua_def_mat_therm(float x, float y, int colour, float spec_weight, float conductivity,
                      float capacity, float fill, std::string& message);
int lua_def_insulation(float x, float y, int colour, float thickness, float spec_weight,
                       float conductivity, float capacity, std::string& message);
int lua_def_heat_transfer(float x, float y, int colour, float alpha, float area_factor,
                          std::string& message);
int lua_def_loss_density(float x, float y, int colour, float density);
int lua_def_losses(float x, float y, int colour, float losses);
void lua_import_losses_from_quelm_dc();

// The help screens of the thermal material menu: their text lines.
std::vector<std::string> loss_density_help_lines();
std::vector<std::string> therm_conduct_help_lines();

}  // namespace quelm::model
