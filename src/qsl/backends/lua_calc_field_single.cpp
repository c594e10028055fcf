/*
 * Runs one field calculation under temporary iteration controls and turns its outcome into a
 * status and two padded messages. The optional curve check comes first, and its failure suppresses
 * the solution. The solver reads its settings from the shared program state, so the values are
 * written there before the call.
 */
#include "qsl/backends/lua_calc_field_single.h"

#include <cmath>
#include <string_view>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/iteration_controls.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kMessageLength = 80;

// The reason of a failed field calculation; the calculation itself shows it only on the
// message line, which a batch run does not see.
std::string_view failure_reason(int status) {
  // Codes without an entry of their own get the general text, so the second message is never blank
  // after a failed calculation.
  switch (status) {
    case calc::kStatusMagnetCurve: return "B(H) curve of a permanent magnet does not exist";
    case calc::kStatusNegDet: return "Negative element determinant: delete the mesh and mesh again";
    case calc::kStatusRefineStep: return "Refinement step failed";
    case calc::kStatusTooLarge: return "Problem too large: reduce the mesh";
    case calc::kStatusNoElements: return "No elements found";
    case calc::kStatusNoSources:
      return "Model has no field sources: v-potential, currents or magnetization";
    case calc::kStatusSolver: return "Error in the solver";
    case calc::kStatusAcMagnet: return "Model has magnetization and frequency: nothing is solved";
    case calc::kStatusNothingSolved:
      return "Magnetodynamic problem without frequency or motion: nothing is solved";
    case calc::kStatusZeroDiag:
      return "Zero diagonal of the matrix: node chains overlap with zero distance";
    case calc::kStatusWrongProblem:
      return "Problem type is neither mag_static nor mag_dynamic: nothing is solved";
    case calc::kStatusNotFinite:
      return "Field solution not finite: a source or material value is beyond what it holds";
    default: return "Field calculation failed";
  }
}

}  // namespace

void lua_calc_field_single(int maxit, int permode, float du_u0, int& passes, int check,
                           int& status, std::string& message1, std::string& message2) {
  calc::SolverControl& sc = *state().calc.solver;
  calc::FeContrData& fe = *state().calc.fe_contr;
  status = 0;
  message1.assign(kMessageLength, ' ');
  message2.assign(kMessageLength, ' ');
  {
    // The inner block limits the lifetime of `saved`, so the controls are back in place before the
    // pass counter is read.
    calc::SavedIterationControls saved;
    if (maxit > 0) {
      sc.maxit = maxit;
      sc.maxcop = du_u0;
      sc.permode = permode;
      // The count is stored here as well because `sc.maxit` is overwritten below and refilled from
      // this field.
      fe.num_nonl_it = static_cast<float>(maxit);
    }
    write_mess_at(23, 1, -75, "");
    write_mess_at(24, 1, -75, "");
    // One pass is the default for a linear model. With `maxit` 30, a linear model still runs 1
    // pass, while a nonlinear one gets 30 back from `num_nonl_it`.
    sc.maxit = 1;
    if (check > 0) {
      std::string curve_text, check_text;
      status = calc::load_mc_for_calc(curve_text, check_text).code;
      message1 = blank_pad(trimmed(curve_text), kMessageLength);
      message2 = blank_pad(trimmed(check_text), kMessageLength);
      // Only an interactive run shows the text on the message line; a batch run has just the
      // returned messages.
      if (status != 0 && control().batch_mode == 0) write_mess(trimmed(message1));
    }
    if (control().nonlin_flag != 0)
      sc.maxit = static_cast<int>(std::nearbyint(fe.num_nonl_it));
    if (status == 0) {
      status = calc::calc_field_mag().code;
      if (status != 0) {
        // Replaces whatever text the curve check left in both messages, even when that check
        // succeeded.
        message1 = blank_pad(" Field calculation failed, status " + std::to_string(status),
                             kMessageLength);
        message2 = blank_pad(failure_reason(status), kMessageLength);
      }
    }
  }
  // Read after a failed check too, in which case no calculation was started here and the counter
  // is whatever it held.
  passes = state().calc.nonlin->pass;
}

}  // namespace quelm::qsl
