// Machine data derived from the meshed model and its winding layout: armature and excitation
// windings, conductor totals, the sectors of the full machine, pole pairs, coil sides and slots,
// and the evaluation path through the air gap. The calculation drivers run `winding_geometry`
// before they read these values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/db/model_db.h"

namespace quelm::model {

// Points of the air-gap path: at most 721 on a sector, 364 on the full ring.
inline constexpr int kAirgapPathMax = 721;

// The rotor excitation of the last calculation driver: whether the rotor carries an excitation
// winding, whether a superelement carries an impressed current (ampere-turns), and the present
// excitation current of the rotor winding with its copy (A). Every driver that scans the
// windings for its run sets it (`set_rotor_excitation`); the result writers and pages of the
// run read it after it (the excitation line of "Machine Data:", the Up columns of the d/q and
// characteristic files, the magnet flux of the identification grid, the no-load page).
struct RotorExcitation {
  bool operator==(const RotorExcitation&) const = default;
  std::int32_t winding_flag = 0;
  std::int32_t se_flag = 0;
  float se_current = 0.0f;
  float current = 0.0f;
  float current_copy = 0.0f;
};

struct MachineData {
  bool operator==(const MachineData&) const = default;
  // Lower and upper angle of the model (rad); outside the polar system the limits of the
  // longer coordinate axis (m).
  float model_phi_min = 0.0f;
  float model_phi_max = 0.0f;
  float airgap_radius_in = 0.0f;    // the air-gap radius handed to winding_geometry, m
  float model_sector_start = 0.0f;  // lower angle of a sector model (2 or more sectors), else 0
  // Currents of the listed windings, by winding key.
  std::array<float, kMaxWindings + 1> wdg_current_re{};
  std::array<float, kMaxWindings + 1> wdg_current_im{};
  float wdg_radius_mean = 0.0f;  // shared with the winding and polarisation drawing
  std::array<std::int32_t, kMaxWindings> arm_wdg_keys{};  // armature windings
  // Conductors of the armature and of the excitation side (turns times sectors): the armature
  // bars and field turns the commutator-motor simulation proposes.
  std::int32_t arm_conductors = 0;
  std::int32_t exc_conductors = 0;
  std::int32_t num_exc_wdgs = 0;  // excitation windings (0, 1, 2)
  std::array<std::int32_t, 2> exc_wdg_keys{};
  std::array<float, 2> exc_wdg_current{};
  std::int32_t exc_model_poles = 0;  // 0, 1 or 2
  std::int32_t num_slots_model = 0;  // slots counted along the coil circle, taken over
  // Air-gap path (m) and its number of points (0 = no path).
  std::vector<float> airgap_path_x;
  std::vector<float> airgap_path_y;
  std::int32_t airgap_path_count = 0;
  // Set by the calculation drivers: 1 for models in the polar system.
  float model_period_factor = 1.0f;
  // `winding_period_class`: what the winding layout asks of the side boundaries: 0 nothing,
  // 1 positive periodic, 2 negative periodic.
  std::int32_t winding_period_class = 0;
  RotorExcitation rotor_exc;
};

// The machine data of this run.
MachineData& machine_data();

// The rotor excitation of a driver's run from its winding scan (`winding_geometry`): an
// excitation winding carrying `winding_current` (A, also its copy), or else current-carrying
// regions outside the windings with `region_current` (ampere-turns); the regions of a rotor
// with an excitation winding are not counted as its excitation. Nothing found: no excitation.
void set_rotor_excitation(int winding_found, int regions_found, float region_current,
                          float winding_current);

// Derives the machine data from the model. `wdg_keys` (at least 200 entries) receives the
// windings met in element order, `num_wdgs` their number. `num_wdgs_out` becomes the number of
// windings, then of armature windings when the armature is identified (unchanged with fewer
// than 2 windings). `airgap_radius` (m, 0 = not given) is set to 0 when it falls into iron.
// Flags: excitation windings found (with `exc_current` the current of the last one, or the
// total current of the current-carrying regions), nothing found (no magnets, excitation or
// current regions), magnets found, current-carrying regions outside the windings. `status` is
// 2 when the model has fewer than 2 elements (nothing else changes then), else 0.
void winding_geometry(std::span<std::int32_t> wdg_keys, int& num_wdgs, int& num_wdgs_out,
                      int& exc_found, float& exc_current, int& nothing_found, int& magnets_found,
                      int& current_regions_found, float& airgap_radius, int& status);

// Number of copies of the model sector in the full circle, from the node angles of all meshed
// elements (1 outside the polar system, for a full model or without elements); sets the model
// angle limits.
void model_sector_count(int& sectors);

// The angle (rad) the model's sector covers, from the node angles of all meshed elements: the
// circle less the widest gap between neighbouring node angles, 2 pi for a model whose angles
// run beyond a full circle, 0 outside the polar system or without elements. Sets the model
// angle limits as `model_sector_count` does.
float model_sector_angle();

// The pole counts of a run against the model they are applied to: the sector the model spans
// holds so many pole pitches, and a run that takes another number of poles for the model
// scales its flux linkages, voltages and torques by the wrong factor.
// The refusal of a run whose `poles_model` (the script's m.npols_gen) poles of a machine of
// `poles` poles do not fill the sector of the meshed model, or an empty text when they do (and
// for a model that is not polar or has no elements). `poles_name` is the script variable the
// machine's poles come from ("m.num_pol_pair" gives pole pairs, `poles` is their double),
// `model_name` the one of the poles of the model.
// The text (at most 60 characters) names both variables, the model's angle and the number of
// pole pitches it holds: "m.npols_gen 1 (m.num_pol_pair 2): 180 deg hold 2 of 4 poles".
std::string model_poles_refusal(int poles, int poles_model, std::string_view poles_name,
                                std::string_view model_name = "m.npols_gen");

// The evaluation path through the air gap at `radius` (m), from 1 degree below the lower to
// 1 degree above the upper model angle (the full ring when the period factor is 1 or less).
void airgap_radius_nodes(float radius);

// Current density (A/m^2) of one winding: direction x turns x current / area of its coil side;
// the last coil side of non-zero area gives the results (0 for key 0 or no coil sides).
void winding_element_scan(int wdg_key, float& j_re, float& j_im);

// Gives every coil side of every winding the subregion type 2.
void mark_wdg_subregions();

}  // namespace quelm::model
