// What the motor simulations (the PM synchronous motor simulation and the commutator-motor
// simulation) share with their field step over the move positions (`calc_motor_sim_multi`)
// and with the result sections and drawings that follow: the no-load reference of the run,
// the voltage and torque of every grid point of the load run, the winding-sum curve, the
// identified totals. Part of `calc_results` (`state().calc.results->motor_sim`).
#pragma once

#include <array>
#include <cstdint>

#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

// A value per grid point, [current step][angle step] from 0, as the Ld table of `ident_grid`.
using MotorSimGrid = std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents>;
// Windings of a current step whose voltage fundamental is kept.
inline constexpr int kMotorSimWindings = 50;

// Current steps of the commutator, universal and PM commutator motor simulations.
inline constexpr int kMotorFluxSteps = 16;

// `motor_flux_tables`: per current step k (1..count) the equivalent armature current (A), the
// armature plus field flux, the EMK flux and the torque flux (per metre of armature length for
// the universal motor, Vs for the PM motor, per mm after the commutator-motor run). Entry 0 is
// the leading entry of the commutator-motor run (its voltage constant).
struct MotorFluxTables {
  bool operator==(const MotorFluxTables&) const = default;
  std::int32_t count = 0;
  std::array<float, kMotorFluxSteps + 1> cur{}, psa{}, emk{}, torq{};
};

struct MotorSimResults {
  bool operator==(const MotorSimResults&) const = default;

  MotorFluxTables flux_tables;

  // Set by the simulation that calls the field step.
  std::int32_t cm_sim_flag = 0;        // the commutator-motor simulation runs
  std::int32_t appended_windings = 0;  // its series windings appended to the run's list
  float run_speed = 0.0f;              // speed of the run, 1/min (m/s for a translation)
  // The picture kind of the movie files of the interactive simulation: 0 none, 1 contours and
  // flux lines, 2 |B| and flux lines, 3 demagnetising field (the field plot of each position).
  std::int32_t movie_kind = 0;
  // The no-load reference: the fundamental flux linkage per mm (peak, Vs/mm) and the phase of
  // the first winding's voltage fundamental (rad, 0 to 2 pi).
  float psi_noload = 0.0f;
  float noload_phase = 0.0f;
  // The current of each current step (A): the divisor of its torque constant (0: the step's
  // current amplitude).
  std::array<float, kMaxGridCurrents> step_currents{};
  // What the no-load run leaves: the mean and the second harmonic of the first winding's
  // no-load voltage and the number of harmonics analysed.
  float noload_volt_mean = 0.0f, noload_volt_h2 = 0.0f;
  std::int32_t harm_count = 0;

  // Written by the field step. The positions of the run (radians or metres) as a working copy
  // and the abscissa of the diagrams (degrees, milliseconds or millimetres), both continued
  // over the second half of the period when the run covered the first half; their count.
  std::array<float, kMaxPositions> positions{};
  std::array<float, kMaxPositions> abscissa{};
  std::int32_t curve_points = 0;
  // The winding-sum curve of each current step: the sum of i dpsi/dx over the windings.
  std::array<std::array<float, kMaxPositions>, kMaxGridCurrents> wdg_sum{};
  std::int32_t four_orders = 0;  // Fourier orders of the run
  // Per grid point: the voltage fundamental averaged over the windings (V), the flux linkage
  // it gives per mm (U1 / (omega lm), Vs/mm), the phase of winding 1's voltage fundamental
  // (rad, 0 to 2 pi), the mean torque (N m, or the force in N), the amplitude of the largest
  // ripple harmonic and its order.
  MotorSimGrid volt_fund{}, psi_step{}, volt_phase{}, torque_mean{}, torque_ripple{};
  std::array<std::array<std::int32_t, kMaxGridAngles>, kMaxGridCurrents> ripple_order{};
  // Per current step and winding (at most 50), the voltage fundamental (V) and its phase
  // (degrees) of the last angle step.
  std::array<std::array<float, kMotorSimWindings>, kMaxGridCurrents> wdg_volt{}, wdg_phase{};
  // Per current step: the torque constant (mean torque over the step's current) and the magnet
  // flux found (the copy of the flux column of `ident_grid`).
  std::array<float, kMaxGridCurrents> torque_const{};
  std::array<float, kMaxGridCurrents> psi_magnet_sim{};
  // The total d- and q-axis inductances of the machine (H) of a run with sine currents.
  float machine_ld = 0.0f, machine_lq = 0.0f;
  // The identification state: the step value of the call in both words, the results valid.
  std::array<std::int32_t, 2> ident_words{};
  std::int32_t ident_valid = 0;
  std::int32_t calc_time = 0;  // seconds of the field run
  // The best angle of the last current-angle scan (degrees, turned for a generator, not
  // rounded).
  float best_angle = 0.0f;
};

}  // namespace quelm::calc
