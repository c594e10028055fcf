// `machine_param`: the machine data that templates, windings and machine calculations share,
// and `motor_sim_param`, the settings of the motor simulations.
#pragma once

#include <array>
#include <cstdint>

#include "base/numbers.h"

namespace quelm {

struct MachineParam {
  bool operator==(const MachineParam&) const = default;
  std::int32_t num_pol_pair = 0;  // pole pairs
  std::int32_t npols_gen = 0;     // poles in the model section
  float arm_length = 0.0f;        // iron length
  float num_par_wdgs = 0.0f;      // parallel windings
  float speed = 0.0f;             // 1/min
  float skew_angle = 0.0f;
  std::int32_t nskew = 0;  // `NSKEW`, skew sections
  float fc_radius = 0.0f;  // radius of the force and torque path, m
  float fc_radius2 = 0.0f;  // second air-gap path of the fast calculations, m

  std::int32_t tot_num_slot = 0;  // slots on the full circle
  std::int32_t num_slots_gen =
      0;  // slots to generate (slot templates, slot menu, winding geometry)
  std::int32_t num_coil_sides = 0;  // winding export and parameter tables
  std::int32_t num_phases = 0;      // winding generation, selection and winding factors
  std::int32_t num_wdg_layers = 0;  // slot templates, winding generation, coil centres

  // Period of the movement: degrees for a rotation, millimetres for a translation, seconds on
  // a time axis (`move_period_in_run_unit` gives it in the unit of a run's positions).
  float move_period = 0.0f;
  float model_factor = 0.0f;     // losses, axes drawing, multi-position calculation, fast drivers
  std::int32_t sim_flag = 0;     // motor simulation, multi-position calculation, fast drivers
  float omega = 0.0f;            // angular frequency of the machine calculations
  float conductivity = 0.0f;     // `cond_conductivity`: node-chain menu, data sheets, tables
  std::int32_t calc_mode = 0;    // machine-calculation mode (valid 0..3)
  // `asyn_stator_volt`: the induction motor's stator phase voltage, V; induction-machine
  // calculation and parameter tables (0..10000]
  float induction_value = 0.0f;
  // `asyn_bar_length`: the induction motor's effective rotor-bar length, m (0 until given).
  float asyn_bar_length = 0.0f;

  float winding_temp = 0.0f;                    // winding temperature, deg C (m.winding_temp)
  std::int32_t wdg_gen_word = 0;                // winding generation
  std::array<std::int32_t, 6> wdg_geo_words{};  // winding geometry of the fast drivers
  std::int32_t pm_drive_word = 0;               // PM-motor drivers
  float sl_radius = 0.0f;                       // time stepping (m.sl_radius)
  // What the calculation readers publish besides: the signed skew steps of the script (`nskew`
  // is their magnitude) and the peak current of the torque calculation (A).
  float skew_steps = 0.0f;
  float peak_current = 0.0f;
  // The step of the winding shift of the multi-position runs: the slot pitch, rad (0 outside
  // polar models).
  float phase_wdg_step = 0.0f;
};

// The movement period in the unit of a run's positions and ranges: radians for a rotation,
// metres for a translation (`move_period` holds degrees or millimetres).
inline double move_period_in_run_unit(const MachineParam& m, bool rotation) {
  return rotation ? deg_to_rad_dbl(m.move_period) : m.move_period / 1000.0;
}

struct MotorSimParam {
  bool operator==(const MotorSimParam&) const = default;
  float first_word = 0.0f;  // (valid -30..45)
  float sim_word = 0.0f;    // read by the motor simulation and identification drivers (0..120)
  // Values of the PM synchronous motor routines, the Ld/Lq menu and the template loader.
  std::array<float, 25> pm_values{};
  float sim_value = 0.0f;  // motor simulations
};

}  // namespace quelm
