// The pictures of the PM operating point ("cal_i_beta"): the identification grid it uses (Ld
// and Lq over the current angle and over the current, the magnet flux over the current) and the
// phasor diagram of the operating point with its result table. Each picture ends with the
// page hardcopy question; a batch run never waits, and nothing is drawn while graphics are off.
#pragma once

namespace quelm::calc {

// The three grid drawings of `ident_grid` (its counts `n_cur` and `n_beta` of `multi_ctrl`),
// inductances shown times turns^2 and the flux (RMS) times turns. The caller's window and
// viewport are put back.
void draw_op_syn_grid(double turns);

// What the phasor diagram and result table of the operating point show.
struct OpSynDrawValues {
  double ud = 0, uq = 0, id = 0, iq = 0;
  double current = 0;  // the macro's current I (scales the current phasor when |I| is ~0)
  double up = 0, speed = 0, torque = 0;
  double power_kw = 0, cos_phi = 0, beta = 0;
  double ld_total = 0, lq_total = 0;  // H
  double psi_lm = 0;                  // Vs
  double l_end = 0, turns = 0, cu_losses = 0, l_ext = 0, length = 0, ra = 0, delta = 0;
  double phases = 3, omega = 0;
};

// The start and end points (d, q) of the five phasors: Up, the machine voltage behind the
// external inductance (drawn as (0, 1)), the current, and the two voltage drops; rotated so
// that the machine voltage points up, voltages divided by its length, the current scaled to
// 0.4. Also the labels (14 characters) and colours.
struct OpSynPhasors {
  double xs[5]{}, ys[5]{}, xe[5]{}, ye[5]{};
  const char* labels[5]{};
  int colours[5]{};
  double machine_voltage = 0;  // |Ud' + j Uq'|
};
OpSynPhasors op_syn_phasors(const OpSynDrawValues& v);

// `draw_op_syn_motor`: the phasor diagram, the documentation block, the program stamp and the
// result table, then the hardcopy question.
void draw_op_syn_motor(const OpSynDrawValues& v);

}  // namespace quelm::calc
