// One-row result bars in the text bar of the graphics window (model/draw/text_bar.h): the loss
// totals and the iron-loss coefficients of a loss evaluation, the node values and material data
// of the mechanical and thermal menus, the field at a picked point, the magnetic energy and a
// picked winding. Every bar is a row of cells whose colours alternate by position, red (1) for
// the odd cells (labels as a rule) and black (8) for the even ones (values), in a box filled in
// colour 7; numbers are written by `print_zahl`. A bar is transient (drawn outside every
// segment, gone at the next fresh start); afterwards the scratch segment "SCRATCH" is open.
//
// The `*_cells` functions give the cells of a bar as the routine that draws it shows them.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quelm::model {

// The colour of cell i (0-based) of a result bar.
int result_bar_colour(std::size_t i);

// The loss totals: iron, magnet eddy-current and conductor losses; the conductor factor; a slip
// (above 0, shown in per cent) or calculation code (below -1 an eddy-current calculation, -2 in
// particular); the flag of the "Mu-" and total-machine texts; the optimal conductor height in mm
// (shown when not 0); the length factor (above 1, or an r-z model, gives totals in W). The layout
// follows the losses present (above 1e-20): iron only, conductor only, magnet only, or the
// general one; the magnet layout adds the penetration depth (mm) and the frequency of the last
// magnet-loss evaluation, which the evaluations leave in control words 44 and 49. A negative
// conductor loss clears the bar.
std::vector<std::string> loss_result_cells(float iron, float magnet, float conductor,
                                           float kw_factor, float slip, int machine_flag,
                                           float opt_height, float length_factor);
void show_loss_result(float iron, float magnet, float conductor, float kw_factor, float slip,
                      int machine_flag, float opt_height, float length_factor);

// The iron-loss coefficients of the last loss evaluation (`mc_loss_coeffs`), the curve key, and
// the base induction and frequency of the first coefficient set, in the upper bar; a negative
// `clear` clears the lower bar instead.
std::vector<std::string> fe_loss_coeff_cells(int curve_key);
void show_fe_loss_coeffs(float clear, int curve_key);

// Counts of the mechanical, thermal and winding bars: negative does nothing at all, 0 clears
// the bar, 1 or more draws it.
// The two values of a node (forces, or the loss of a thermal problem) with the node's key.
std::vector<std::string> mech_result_cells(std::span<const float> values, int key);
void show_mech_results(std::span<const float> values, int key, int count);
// The mechanical or thermal material data (record words numbered from 1) of a selection (kind
// 1) or a subregion (kind 2).
std::vector<std::string> mech_table_cells(std::span<const float> words, int key, int kind);
void show_mech_table(std::span<const float> words, int key, int kind, int count);
// The thermal material data of the thermal material menu (five words).
std::vector<std::string> therm_material_cells(std::span<const float> words, int key);
void show_therm_material(std::span<const float> words, int key, int count);

// The field at a point: B, the remanent part, the permeability, the magnet loss density and
// the share of the machine length (a fraction). A permeability of 0 or less clears the bar.
std::vector<std::string> point_field_cells(float b, float br, float mu, float loss,
                                           float share);
void show_point_field(float b, float br, float mu, float loss, float share);
// The field of the axial correction of a permanent-magnet field: the two components, B, the
// loss kind (above 0 eddy-current losses, else iron losses), the permeability, the loss
// density, the length share and the frequency. A permeability of exactly 0 does nothing at
// all; a negative one clears the bar.
std::vector<std::string> pm3d_result_cells(float first, float second, float b, float kind,
                                           float mu, float loss, float share, float freq);
void show_pm3d_results(float first, float second, float b, float kind, float mu, float loss,
                       float share, float freq);

// The magnetic energy and the permeability "MUER"; a permeability of 0 or less clears the bar.
std::vector<std::string> energy_result_cells(float energy, float mu);
void show_energy_result(float energy, float mu);

// A picked winding: the winding record (32-bit words numbered from 1: 2 the key, 3 the
// excitation kind 1 wire current, 2 wire flux, 3 bar current, 5 wire voltage), its data record
// (words: 5 the excitation value, 7 its second value, 9 the turns, 12 the current density), the
// permeability and conductivity of a bar winding; variant 1 gives the short type texts.
std::vector<std::string> winding_info_cells(std::span<const int> winding,
                                            std::span<const float> data, float mu_bar,
                                            float sigma, int variant);
void show_winding_info(std::span<const int> winding, std::span<const float> data, float mu_bar,
                       float sigma, int count, int variant);

// The heat flow (W per metre of depth) through a polyline, or along a node chain with
// `nodechain`.
std::vector<std::string> heat_flow_cells(bool nodechain, float flow);
void show_heat_flow(bool nodechain, float flow);

}  // namespace quelm::model
