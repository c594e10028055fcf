// The operating point of a PM synchronous (or synchronous reluctance) machine at a given
// terminal voltage, torque and speed: the d/q currents from the phasor model of RMS phase
// values, Ud = Ra Id - Xq Iq, Uq = Ra Iq + Up + Xd Id, solved by a damped Newton iteration for
// Ud^2 + Uq^2 = U^2 and Up Iq + (Xd - Xq) Id Iq = T omega / (m p). Ld, Lq and the magnet flux
// are the macro's values, or those of the identification grid (`ident_grid`) interpolated at
// the current and angle of every pass. The macro "cal_i_beta" of the template front end.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::calc {

// The title of the result file this calculation opens when none is open.
inline constexpr std::string_view kOpSynTitle = "calc. i,beta for U,T,n, ld, lq, psim";
// The history slot and the macro place the call is recorded under.
inline constexpr int kOpSynSlot = 16;
inline constexpr int kOpSynGroup = 11, kOpSynEntry = 14;

// The macro's values (par 1 .. 15 of the mask: m.v_term, m.current, m.angl_i_up, m.re_winding,
// m.l_daxis, m.l_qaxis, m.torque, m.l_endwindg, m.l_external, m.magn_flux, m.arm_length,
// m.speed, m.num_pol_pair, m.rel_num_turn, m.field_w_curr).
struct OpSynInput {
  double voltage = 0;     // U, V RMS: the terminal voltage to reach
  double current = 0;     // I, A RMS: the start value of the current
  double beta = 0;        // degrees, only recorded
  double ra = 0;          // Ohm, phase resistance
  double ld = 0, lq = 0;  // H/mm
  double torque = 0;      // T0, Nm: motor (>= 0) or generator (< 0)
  double l_end = 0;       // H, end winding
  double l_ext = 0;       // H, external
  double psi = 0;         // Vs/mm RMS, magnet flux (Up / omega)
  double length = 0;      // lm, mm
  double speed = 0;       // n, 1/min
  double pole_pairs = 0;  // p
  double turns = 1;       // N, relative number of turns: grid inductances times N^2, flux N
  double exc_current = 0; // If, A, shown only
};
OpSynInput op_syn_input(const model::TplPar& par);

// Where the machine model of the iteration comes from.
struct OpSynGrid {
  bool use = false;  // interpolate Ld, Lq and psi in `ident_grid` after every pass
  int n_beta = 1;    // the grid angles handed to `interp_ldlq_table`
};

// The end of the iteration: the currents, the voltages of the last pass's start point, the
// torque quantity mt = Up Iq + (Xd - Xq) Id Iq, angles in degrees and the passes made.
// `singular` when a pass met a zero pivot (no step can be formed).
struct OpSynPoint {
  double id = 0, iq = 0, ud = 0, uq = 0;
  double mt = 0;
  double beta = 0, delta = 0, cos_phi = 0;
  double up = 0;          // induced voltage of the last model, V
  double omega = 0;       // electrical angular frequency, 1/s
  double psi_lm = 0;      // magnet flux times length of the last model, Vs
  double ld_total = 0, lq_total = 0;  // L lm + Le + Lex of the last model, H
  int passes = 0;
  bool singular = false;
};
OpSynPoint op_syn_iterate(const OpSynInput& in, const OpSynGrid& grid);

// The values of the result lines.
struct OpSynResults {
  double voltage = 0, current = 0, torque = 0;
  double power = 0;      // W, terminal power plus iron losses
  double reactive = 0;   // var
  double cos_phi = 0, speed = 0, beta = 0;
  double exc_current = 0;  // the "exc. current" line only when above 0
  double fe_losses = 0, cu_losses = 0, efficiency = 0;
};
OpSynResults op_syn_results(const OpSynInput& in, const OpSynPoint& pt, double fe_losses);

// Appends the characteristics block to the result file on `unit`: the "[****" line, the
// heading, a blank line, the value lines "(A18, 1x, A1, F8.2)" (cos phi F8.4; powers in kW,
// kVA above 8000 W) and a blank line.
void write_op_syn_results(int unit, const OpSynResults& r);

// The one-line summary of row 24 of the screen (80 characters).
std::string op_syn_summary(const OpSynResults& r);

// `op_syn_motor`: the macro "cal_i_beta" with the mask's values (par 1 .. 15), gpar handed to
// the history, ipar(1) set to 1 once recorded; ierr 0, or 1 with `message` (80 characters)
// " current or voltage zero", " speed or pole pairs zero" or " No solution for the operating
// conditions" (the torque beyond a factor 1.5 of T0, or the voltage not reached within 1 %).
// Writes to the open result file, or to one it opens and closes itself.
void op_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                  std::string& message);

}  // namespace quelm::calc
