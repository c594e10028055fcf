// Results of the last calculations: `calc_results` (result blocks of the multi-position and
// movement calculations) and `calc_result_values` (the single values that the script command
// `getval` returns under its identifiers). `clear_fe_results` sets the values to zero.
#pragma once

#include <array>
#include <cstdint>

#include "calc/multi/motor_sim_results.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

// Rows of the characteristic table of `calc_results` (current steps 0 to 100).
inline constexpr int kCharacteristicRows = 101;
// Current-angle passes of `curve_max_tab` (16 current steps each).
inline constexpr int kCurveMaxRows = 16;

// The motor words that the PM machine result pages (no-load and load) read and write: what the
// motor simulations set before them, and what the pages leave for the result files and the
// later evaluations.
struct PmPageWords {
  bool operator==(const PmPageWords&) const = default;
  // Commutator-run word: 1 while the commutator-motor simulation runs, 0 after the PM motor
  // simulations and identification drivers.
  std::int32_t comm_run = 0;
  // Commutator machine: block commutation, no parallel-circuits text.
  std::int32_t comm_machine = 0;
  // Current-control code of the run: the current shape of its windings as `shape_def` codes
  // it (2 sine, 20 the commutation table: the load page draws the currents apart; 100 and
  // above none: the no-load page draws the synthesized voltage in place of the rectified sum).
  std::int32_t cur_control = 0;
  // Winding current I of a run on a machine without a field source of its own (no magnets,
  // excitation winding or current-carrying region), A: the no-load page shows the winding's
  // inductance then; 0 for a machine with a field source.
  float wdg_current = 0.0f;
  // Magnet flux linkage of the PM simulation, the no-load fundamental per millimetre (Vs/mm,
  // peak); 0 none (a reluctance rotor, a commutator run): the no-load page draws the rectified
  // sum only with one.
  float magnet_flux = 0.0f;
  float resistance = 0.0f;       // resistance value of the motor data, Ohm
  // Electrical angular frequency, rad/s; -p (rotation) or -1 (translation) at standstill.
  float omega = 0.0f;
  float rect_voltage = 0.0f;  // rectified voltage of the last no-load or load page, V
  float comm_width = 0.0f;    // commutation width, degrees
  // Largest cogging harmonic (amplitude, order) of the no-load page.
  float cogg_harm_amp = 0.0f;
  std::int32_t cogg_harm_order = 0;
  // Fourier order count and the harmonic amplitudes (order k at index k) of the last spectrum.
  std::int32_t fourier_orders = 0;
  std::array<float, 101> harm_amp{};
  std::int32_t period_count = 1;  // periods covered by the last torque analysis
  // Voltage constant of the commutated voltage per current step, and the reference value per
  // current step drawn beside it.
  std::array<float, 16> volt_const{};
  std::array<float, 16> comm_ref{};
};

// The machine the result pages draw: the commutator-motor simulation marks its runs as a
// commutator machine's (commutator-run word and commutator flag 1: the commutated voltage, no
// parallel-circuits text) before it runs; a PM motor simulation clears both and the
// commutation width again.
inline void set_commutator_pages(PmPageWords& pm, bool commutator) {
  pm.comm_run = commutator ? 1 : 0;
  pm.comm_machine = commutator ? 1 : 0;
  if (!commutator) pm.comm_width = 0.0f;
}

// The run whose tables the result pages draw, set by the run before its first field: its
// current-control code, the winding current of a machine without a field source (0 for any
// other), no magnet flux linkage until its no-load analysis finds one, and no no-load tables
// until its no-load run keeps them (`keep_noload_results`): the no-load page of a run that made
// none (a reluctance rotor, no no-load run asked for, one that gave nothing) draws nothing, not
// the tables of a run before it.
inline void set_page_run(PmPageWords& pm, MultiPosTab& tables, std::int32_t cur_control,
                         float sourceless_current) {
  pm.cur_control = cur_control;
  pm.wdg_current = sourceless_current;
  pm.magnet_flux = 0.0f;
  tables.noload_pos_count = 0;
}

struct CalcResults {
  bool operator==(const CalcResults&) const = default;
  float loss_result = 0.0f;             // L, a loss result of the multi-position run
  std::array<float, 3> move_losses{};   // stator loss, rotor loss, third loss word (movement)
  std::array<float, 3> block_a_row1{};  // values 1..3 of the first row of a result block
  std::array<float, 3> block_b_end{};   // three words at the end of another result block
  std::array<float, 4> multi_pos{};     // the multi-position result block of the result file
  // The characteristic table over the current steps: main current, armature flux and the two
  // further flux columns (row 1 first), carried by the slot-parameter files.
  std::array<std::array<float, kCharacteristicRows>, 4> characteristic{};
  // Written by the multi-position run: the coil current and the current angle of the step at
  // each snapshot index, the conductor losses of the stator and rotor windings per current step
  // (W, the whole machine) and the equivalent resistances (as computed, and the one of the
  // longer loss list first).
  std::array<float, 3> snapshot_current{}, snapshot_beta{};
  std::array<float, 16> cu_loss_stator{}, cu_loss_rotor{};
  std::array<float, 2> equiv_resistance{}, equiv_resistance_ordered{};
  // The demagnetisation row of the multi-position run: the four magnet-class totals of the
  // last current-angle pass times the machine factor; and per skew slice the largest opposing
  // field (kA/m) and the largest demagnetised share (%) over the classes of the last pass.
  std::array<float, 4> demag_row{};
  std::array<float, 24> slice_demag_h{}, slice_demag_share{};
  // The largest torque (or force) of each current step over the positions, per current-angle
  // pass: [pass][current step], both from [0]. The multi-position run fills it from its force
  // curve, the multiple loss calculation from its final torque curve. `curve_max_ref` is the
  // last maximum, set by a run called to write its result rows (second argument 0).
  std::array<std::array<float, 16>, kCurveMaxRows> curve_max_tab{};
  float curve_max_ref = 0.0f;
  PmPageWords pm;
  // The whole movement periods that the last torque spectrum of the result drawings covered
  // (at least 1).
  std::int32_t torque_periods = 1;
  // The motor simulations and their field step.
  MotorSimResults motor_sim;
};

struct CalcResultValues {
  bool operator==(const CalcResultValues&) const = default;
  float torque = 0, cogg_torque = 0, harm_torque = 0;
  float force_x = 0, force_y = 0;
  float current = 0, load_voltage = 0, noload_voltage = 0;
  float cos_phi = 0;
  std::array<float, 3> beta_opt{};
  // The largest opposing field of the magnets over the slices of the last multi-position run
  // (kA/m), in every cell.
  std::array<float, 20> demag_maxima{};
  float flux_load = 0, flux_noload = 0;
  float ld = 0, lq = 0, resistance = 0;
  std::array<float, 3> fe_losses_stator{};
  std::array<float, 3> fe_losses_rotor{};
  std::array<float, 3> losses_magnet{};
  std::array<float, 4> words{};  // four result words without an identifier

  // What `post_models` reads besides (not kept by the model file): the magnet flux, the no-load
  // iron losses of stator and rotor and the magnet losses, the load case of the last run
  // (`load_case_index`, 1 to 3; 0 none), the magnet losses per load case (`magnet_loss_lists`: current-density method in
  // the stator magnets, in the rotor magnets, induction method; W) and the demagnetisation of
  // the last multi-position run (average and maximum kA/m, demagnetised area %).
  float flux_magnet = 0;
  float fe_losses_stator_noload = 0, fe_losses_rotor_noload = 0, losses_magnet_noload = 0;
  std::int32_t load_case_index = 0;
  std::array<std::array<float, 3>, 3> magnet_losses{};
  float av_demagn = 0, max_demagn = 0, area_demagn = 0;
  // The model-to-machine factor (2 p / poles in the model) / parallel windings of the last
  // "Machine Data:" section of a result file.
  float machine_scale = 0;
};

}  // namespace quelm::calc
