/*
 * Writes the air-gap harmonic coefficients of a run as a tab-separated text section, a head
 * followed by the rows of all angle steps within each current step. The values come from the
 * evaluation tables of the multi-position run, which must be filled beforehand.
 */
#include "calc/multirun/airgap_four_file.h"

#include <algorithm>
#include <string>

#include "base/program_state.h"
#include "calc/eval/result_file_header.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void file_airgap_four(int& unit, int ncur, int nbeta) {
  const MultiPosTab& pos = *state().calc.multi_pos;
  const PositionEvalTables& t = pos.results.eval;
  if (t.ag_harm_on == 0) return;
  if (unit == 0) {
    int flag = 1;
    std::string name(80, ' ');
    open_file_data(unit, flag, name, 80, "BCH", std::string(100, ' '));
    // A dialog that returns a nonzero flag or no valid unit ends the routine with nothing written.
    // The unit is a reference, so the caller receives the opened one and can go on with it.
    if (flag != 0 || unit <= 0) return;
  }
  // The limits also guard the table indices below; a count of 0 becomes 1, so at least one row is
  // written.
  ncur = std::clamp(ncur, 1, kAirgapHarmSteps);
  nbeta = std::clamp(nbeta, 1, kAirgapHarmSteps);
  const char* tab = "\t";
  const std::string blank(100, ' ');
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*') + " ");
  io::write_fmt(unit, "(A)", "Fourier Analysis: Airgap Induction Br [T]");
  io::write_fmt(unit, "(A)", "AN(I):cos term, BN(I):sin term, I = order");
  io::write_fmt(unit, "(A)", blank);
  io::write_fmt(unit, "( A31, A1, I2 )", "Total No. Harmonics evaluated: ", tab, 7);
  io::write_fmt(unit, "(A)", blank);
  // The head names the current and the angle of the last step only, though the rows cover all
  // steps.
  io::write_fmt(unit, "( A32, A1, F11.3 )", "Results for Current RMS     [A]:", tab,
                pos.results.step_irms[static_cast<std::size_t>(ncur - 1)]);
  io::write_fmt(unit, "( A32, A1, F11.3 )", "Results for Angle I-Up [Degree]:", tab,
                state().calc.ident_grid->angles[static_cast<std::size_t>(nbeta - 1)]);
  io::write_fmt(unit, "(A)", blank);
  std::string head =
      "C_STEP B_STEP    AN(1)   BN(1)   AN(3)   BN(3)   AN(5)   BN(5)  AN(7)   BN(7)";
  head.resize(100, ' ');
  io::write_fmt(unit, "(A)", head);
  io::write_fmt(unit, "(A)", "");
  for (int c = 1; c <= ncur; ++c) {
    for (int b = 1; b <= nbeta; ++b) {
      std::string row = io::fmt_string("(I2,A1,I2,A1)", c, tab, b, tab);
      for (int slot = 1; slot <= 4; ++slot) {
        // Slot n holds order 2n - 1, so slot 3 fills the columns AN(5) and BN(5).
        const std::size_t cell = PositionEvalTables::ag_cell(slot, c, b);
        row += io::fmt_string("(F7.4,A1,F7.4,A1)", t.ag_harm_an[cell], tab, t.ag_harm_bn[cell], tab);
      }
      io::write_fmt(unit, "(A)", row);
    }
    io::write_fmt(unit, "(A)", "");
  }
  io::write_fmt(unit, "(A)", blank);
}

}  // namespace quelm::calc
