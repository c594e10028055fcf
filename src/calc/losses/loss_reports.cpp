/*
 * Writes two text blocks to an already open formatted unit: the loss input data of a run, and the
 * demagnetisation summary. Both go through small row helpers that put a fixed-width label, a tab
 * and one number on each record, so label and value stay separable. The first block reads shared
 * program state and prints the iron data of set 1 and set 2, then the conductor data in the same
 * set order. It depends on the skin factor calculation having run just before. The second block
 * prints just its arguments and reads no loss state.
 */
#include "calc/losses/loss_reports.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/conductor_losses.h"
#include "io/units/fortran_io.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace loss_reports {
namespace {

constexpr std::string_view kTab = "\t";

// Gives "[", 56 asterisks and a blank, 58 characters in all; both blocks open with this record.
std::string block_start() { return "[" + std::string(56, '*') + " "; }
void text(int unit, std::string_view line) { io::write_fmt(unit, "(A)", line); }
void dashes(int unit) { text(unit, std::string(40, '-')); }
void value(int unit, std::string_view label, float v) {
  io::write_fmt(unit, "( A47, A1,G11.4 )", label, kTab, v);
}
// Keeps whole numbers whole: without this overload an integer argument would convert to float and
// print as a real.
void value(int unit, std::string_view label, std::int32_t v) {
  io::write_fmt(unit, "( A47, A1,G11.4 )", label, kTab, v);
}

// The iron data of set 1 (stator) or 2 (rotor): heading, the coefficients the element losses
// applied, the specific weight and the fill factor of the set.
void iron_set(int unit, int set) {
  // `set` must be 1 or 2 and is not checked here. The coefficients in effect sit in a zero-based
  // array, hence set - 1, while `spweight` and `fillfact` take `set` itself; keep the two index
  // styles apart when adding rows.
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  const model::FeLossInEffect& used = fe.in_effect[static_cast<std::size_t>(set - 1)];
  dashes(unit);
  // A model type of 1 or more is printed as its number; 0 or a negative one gives the word Default
  // instead.
  if (used.mcvtype >= 1) {
    io::write_fmt(unit, "( A47, A1, I2 )",
                  set == 1 ? "Stator Fe-Losses Data: Steinmetzmodel,MCVTYPE:"
                           : "Rotor Fe-Losses Data: Steinmetzmodel, MCVTYPE:",
                  kTab, used.mcvtype);
  } else {
    // These texts are 59 and 58 characters long, so A57 cuts trailing blanks only; the word
    // Default ends by column 54.
    io::write_fmt(unit, "( A57 )",
                  set == 1 ? "Stator Fe-Losses Data: Steinmetzmodel,MCVTYPE: Default     "
                           : "Rotor Fe-Losses Data: Steinmetzmodel,MCVTYPE: Default     ");
  }
  dashes(unit);
  const model::FeLossGroup& c = used.coeffs;
  value(unit, "Base Frequency fo....................... [Hz] ", c.basfreq);
  value(unit, "Base Induction Bo.........................[T] ", c.basind);
  value(unit, "Hysteresis-Coefficient ch .............[W/kg] ", c.ch);
  value(unit, "Eddycurrent-Coefficient cw ............[W/kg] ", c.cw);
  value(unit, "Hysteresis-Frequency-Coefficient              ", c.hyscoef);
  value(unit, "Eddycurrent-Frequency-Coefficient             ", c.edycoef);
  value(unit, "Induction-Coefficient                 .       ", c.indcoef);
  value(unit, "Specific Weight Iron..................[g/cm3] ", fe.spweight[set]);
  value(unit, "Fillfactor Iron ..............................", fe.fillfact[set]);
  value(unit, "Material factor:                              ", c.ffactor);
}

// The conductor data of set 1 (stator) or 2 (rotor), closed by a blank record and, when the
// skin effect gives one, the optimal conductor height.
void conductor_set(int unit, int set) {
  // As in `iron_set`, most fields are indexed by `set`, but `conductor_words` is zero-based and
  // takes set - 1.
  const model::CuLossParams& cu = *state().model.cu_loss;
  value(unit, "Conductor space filling-factor:               ", cu.cufilfact[set]);
  value(unit, "Relative conductor length (core+end wdg)  [%] ", cu.culength[set]);
  value(unit, "Conductor conductivity              [1/Ohm m] ", cu.cuconduct[set]);
  value(unit, "Number of conductor layers (ac-Losses)        ", cu.numlayers[set]);
  value(unit, "Conductor height:          (ac-Losses)   [mm] ", cu.conheight[set]);
  value(unit, "Conductor Temperature              [Degree C] ", cu.contemp[set]);
  value(unit, "Diameter single round wire    [mm]            ", cu.dia_wire[set]);
  value(unit, "Number of single wires/conductor              ",
        cu.conductor_words[static_cast<std::size_t>(set - 1)]);
  text(unit, "");
  // An optimal height of 0 means there is none to report, so the row is left out and the blank
  // record ends the set.
  if (cu.opt_conheight[set] > 0.0f)
    value(unit, "Optimal Conductor height:  (ac-Losses)   [mm] ", cu.opt_conheight[set]);
}

}  // namespace
}  // namespace loss_reports

void print_basic_losses_data(int unit) {
  using namespace loss_reports;
  // Tested before the skin factors are computed, so a run that skips its losses neither writes
  // anything nor has that state touched.
  if (state().calc.multi_ctrl->skip_losses != 0) return;
  calc_cu_skin_factor();
  const ProgramState& s = state();
  text(unit, block_start());
  text(unit, "Control parameters for Loss calculation:");
  dashes(unit);
  // Printed with its stored sign: a machine turning backwards at -50 Hz shows -50 here, while
  // `loss_frequency()` hands the loss engines 50.
  value(unit, "Frequency f..............................[Hz] ", s.model.fe_loss->loss_frequency);
  iron_set(unit, 1);
  iron_set(unit, 2);
  dashes(unit);
  value(unit, "Specific Weight copper................[g/cm3] ", s.model.cu_loss->conductor_value);
  value(unit, "Specific Weight magnet................[g/cm3] ",
        control().ctrl_word_block.real(kWordMagnWeight));
  dashes(unit);
  text(unit, "Stator Cu-Losses Data:");
  dashes(unit);
  conductor_set(unit, 1);
  dashes(unit);
  text(unit, "Rotor Cu-Losses Data:");
  dashes(unit);
  conductor_set(unit, 2);
}

// The four values are all floats, so the compiler accepts them in any order; the rows below print
// them in a different order from the parameter list. The block does not depend on
// `multi_skip_losses`.
void print_demagn_data(float area_share, float br_max, float br_min, float hc_limit, int unit) {
  using namespace loss_reports;
  auto row = [unit](std::string_view label, float v) {
    // F10.3 fixes three decimals, unlike the four significant digits of `value`: 12.3456 appears
    // as 12.346.
    io::write_fmt(unit, "( A30, A1, F10.3 )", label, kTab, v);
  };
  text(unit, block_start());
  text(unit, " Demagnetization Data ");
  text(unit, "Stator = area outside air gap");
  text(unit, "Rotor  = area inside  air gap, moved");
  text(unit, "");
  row(" Limit Hc value        [kA/m}", hc_limit);
  row(" Max. Magnetization Br    [T]", br_max);
  row(" Min. Magnetization Br    [T]", br_min);
  row(" Area demagnetized         % ", area_share);
  text(unit, "");
}

}  // namespace quelm::calc
