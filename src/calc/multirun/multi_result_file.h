// The main result file of a multi-position run (`file_multi`), appended to the result unit
// whose header the caller wrote: the run notes, the excitation table, the flux tables of a
// single position, the winding flux and voltage tables with their Fourier tables, the current
// Fourier sections, the force and torque tables, the magnet and demagnetisation sections and
// the induction observation tables. The position tables of the run (`multi_pos_tab`), the
// excitation and observed lists (`multi_wdg_tab`), the counts of `multi_ctrl` and the angles
// of `ident_grid` are read from the program state; the settings of the run that live
// elsewhere (speed, iron length, model kind, excitation) come in `ResultFileRun`.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::calc {

struct ResultFileRun {
  // Movement: `move_flag` 0 means no movement (the positions are time steps).
  std::int32_t move_flag = 1;
  std::int32_t coord_system = 2;    // 0 Cartesian, 1 axisymmetric, 2 polar
  std::int32_t move_mode = 0;       // in: as set by the run; out: 0 rotation, 1 linear, 3 none
  float speed = 0.0f;               // 1/min, m/s or Hz by the mode
  std::int32_t pole_pairs = 1;
  float period = 360.0f;      // period of the movement: degrees or millimetres
  float arm_length = 1.0f;    // iron length
  float pos_offset = 0.0f;    // displacement offset of linear runs, mm
  float stator_resistance = 0.0f;
  float num_par_wdgs = 1.0f;
  std::int32_t exc_kind = 1;  // 1 current, 2 magnetisation, 3 flux
  float run_angle_iup = 0.0f;  // current angle of the run, degrees
  // d-current steps and, per step b, the identification current of the run's current index.
  std::int32_t num_id_steps = 0;
  std::array<float, 16> id_amp{};
  std::int32_t four_tab_len = 30;  // length of the harmonic tables
  std::int32_t shape_code = 2;     // current shape of the run
  std::int32_t force_calc_flag = 1;
  std::int32_t calc_mode = 0;  // calculation mode that started the run
  float skew_angle = 0.0f;

  // Magnets and the demagnetisation evaluations of the run (the arrays of `demag`, read at
  // position, current step, beta step, evaluation and magnet).
  std::int32_t demag_switch = 0;
  std::int32_t demag_count = 0;   // evaluations stored; 0 leaves the magnet section out
  std::int32_t beta_layout = 0;   // layouts with step value and beta angle (3 or more windings)
  std::int32_t num_magnets = 0;
  std::array<float, 4> magnet_br_sq{};  // squared remanence of each magnet, T^2
  std::array<float, 4> magnet_area{};   // m^2
  float magnet_nu = 1.0f;               // relative reluctivity of the magnets
  float magnet_temp = 20.0f, magnet_temp_coeff = 0.0f;
  float demag_limit = 0.0f;   // above 0: the layouts of a given limit
  float demag_pct_limit = 0.0f;

  // Written by the file.
  float temp_factor = 1.0f;
  std::array<float, 3> demag_cells{};  // H max, H av and area share of the last line
  float omega_el = 0.0f;  // |2 pi f| of the voltages, 1/s
  float run_speed = 0.0f;
  float machine_freq = 0.0f;       // set in frequency runs only
  std::array<float, 1000> torque_mean_tab{};  // first zero entry takes each mean torque
  std::int32_t n_periods = 1;                 // periods the last torque curve covered
};

// Writes the result file on `unit` (nothing when unit < 1, or with no position and no current
// step). fourier_forces: the torque and force Fourier tables beside the torque one.
void file_multi(int unit, int fourier_forces, ResultFileRun& run);

}  // namespace quelm::calc
