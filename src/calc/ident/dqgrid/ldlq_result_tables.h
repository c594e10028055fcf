// The result tables of the Ld-Lq identification over current and angle (`write_ldlq_result_tables`):
// four tab-separated tables of the result file and the formula block of the self and mutual
// inductances. The RMS table (current, beta, Ld, Lq, magnet flux or, with a rotor excitation
// winding, the voltage Up, psi_d, psi_q, torque), the same points in d/q current components,
// the comparison of the FE values with the two-axis model ("Quelm-Values:": torque, voltage,
// angle between Up and U, torque ripple and its order; above its heading two lines when the
// grid run kept the rotor at one position) and the main and difference inductances
// Lho, Lh2. " Voltage Up" is the no-load voltage per mm at the electrical frequency of the
// run's speed (`run_frequency` of `machine_param` speed, pole pairs and movement period, turning
// when `multi_ctrl` `move_action` is 0); with the loss switch the losses per point (`write_ldlq_fe_losses`) between the
// second and the third table.
#pragma once

namespace quelm::calc {

// What the tables read besides `ident_grid` and the machine: the counts of the grid (n_c
// currents with the zero point, n_b angles), the rows of the Lho/Lh2 table (the first
// `lh_rows` currents), the iteration statistic for `write_induction_range`, the no-load
// voltage (peak, V) that the zero-current rows of the comparison show, the speed copy of the
// machine data for the loss tables, and the flags of the run.
struct LdlqTableInputs {
  int n_c = 0;
  int n_b = 0;
  int lh_rows = 0;
  int iterations = 0;
  float noload_voltage = 0.0f;
  float loss_speed = 0.0f;
  int loss_flag = 0;
  int exc_winding = 0;  // a rotor excitation winding: " Voltage Up" in the RMS table
  int windings = 0;     // m, the windings of the winding tables
  int windings_shifted = 0;  // the grid moved the windings on slot by slot, the rotor standing
};

// Appends the tables to the result file on `unit` (nothing when the unit is not open).
void write_ldlq_result_tables(int unit, const LdlqTableInputs& in);

}  // namespace quelm::calc
