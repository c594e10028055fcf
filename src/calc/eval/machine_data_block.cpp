/*
 * Writes the general machine data of a run as labelled text rows, after bringing the run's shared
 * state into order. The preparation comes first because it may change the movement kind, the
 * counts of positions and steps and the movement period, which the later rows and the choice of
 * units depend on. Small row writers fix the column layout, and group writers add curves, magnets,
 * files, slots and template parameters where the model calls for them. The values come from the
 * shared machine, control, solver and report records, so the rows show the state at the time of
 * the call.
 */
#include "calc/eval/machine_data_block.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/run_report.h"
#include "calc/solver/solver_control.h"
#include "io/units/fortran_io.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/max_induct.h"
#include "model/regions/magnet_scan.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/cad_slot_param_block.h"
#include "model/templates/template_state.h"
#include "model/windings/write_windings_bch.h"

namespace quelm::calc {

namespace machine_data_block {
namespace {

// `move_flag`, the word of `ctrl_word_block` that tells whether the moving part moves.
constexpr int kLastHistoryCode = 13;  // history slots of a higher code word are not listed
constexpr int kParameterSlot = 31;    // the slot of the calculation macros, always listed
constexpr int kLastTemplateSlot = 16;

const std::string kTab = "\t";

// Label, tab and value form one row; a real value is given with three decimals, so quantities
// below 0.0005 in the printed unit appear as zero.
void real_row(int unit, std::string_view label, float value) {
  io::write_fmt(unit, "( A30, A1, F10.3 )", label, kTab, value);
}
void int_row(int unit, std::string_view label, int value) {
  io::write_fmt(unit, "( A30, A1, I10 )", label, kTab, value);
}
void text_row(int unit, std::string_view text) { io::write_fmt(unit, "(A)", text); }

// Each text is padded to the six columns of the row that prints it. An unknown code gives blanks,
// so the row itself is still written.
std::string_view connection_text(int code) {
  switch (code) {
    case kConnectionOpen: return "Open  ";
    case kConnectionStar: return "Star  ";
    case kConnectionDelta: return "Delta ";
    default: return "      ";
  }
}

// The shape word of a current shape code of the current-waveform reader; empty for a code
// without a word. The codes are the reader's: its table form "inf" is 10 (the row then names
// it, as it names every other shape it reads); 15 ("hsp") and any other code have no word.
std::string_view shape_word(int code) {
  // The position in the table is the code, so the order must be kept: 2 is "sin", 4 is "re6" and
  // 10 is "inf". A new word belongs at the index of its code.
  static constexpr std::string_view kWords[] = {"con", "rec", "sin", "cos", "re6", "har",
                                                "fun", "spe", "exp", "exp2", "inf"};
  // The range is checked before the table is read; -1 and 11 both come back empty, and the caller
  // then leaves out its row.
  if (code < 0 || code >= static_cast<int>(std::size(kWords))) return {};
  return kWords[code];
}

// Halves are rounded away from zero, so 2.5 gives 3, where a plain cast would cut it to 2.
int nint(float v) { return static_cast<int>(std::lround(v)); }

// Brings the movement kind, the positions, the current steps, `run_speed` and `el_ang_freq`
// into a consistent state; false when the run has neither positions nor current steps.
bool prepare_run() {
  // These are references to the shared records, so every correction made below outlasts the call
  // and is seen by later code.
  MachineParam& mp = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  RunReport& r = run_report();
  const bool polar = control().coord_system == kCoordPolar;
  r.run_speed = mp.speed;
  if (mc.move_action == 0) {
    // Revolutions per minute become electrical radians per second: 1500 per minute with 2 pole
    // pairs gives 1500 * 2 pi * 2 / 60 = 314.16. The product is formed in double precision and
    // narrowed once at the end.
    r.el_ang_freq = static_cast<float>(static_cast<double>(mp.speed) * kTwoPiDouble *
                                       mp.num_pol_pair / 60.0);
    if (mc.num_move_pos != 0 && !polar) mc.move_action = 1;
    if (mc.num_move_pos == 0) {
      // Nothing is left to calculate without positions and steps. The counts stay at zero, and the
      // caller stops before writing a row.
      if (mc.nsteps == 0) return false;
      mc.num_move_pos = 1;
      if (!polar) mc.move_action = 1;
    }
  } else {
    // The period is the divisor of the next statement, so zero, tiny and negative values are
    // replaced. The new value is stored in the machine record and is what the period row prints
    // later.
    if (mp.move_period < 1e-6f) mp.move_period = 1.0f;
    // The factor 1000 turns a speed in m/s into mm/s to match a period in mm: 5 m/s over 40 mm
    // gives 5 * 2 pi * 1000 / 40 = 785.4 rad/s.
    r.el_ang_freq =
        static_cast<float>(static_cast<double>(mp.speed) * kTwoPiDouble * 1000.0 / mp.move_period);
    if (mc.num_move_pos == 0) {
      if (mc.nsteps == 0) return false;
      mc.num_move_pos = 1;
    }
  }
  // Reached with at least one position, so a run that just moves still counts as having one
  // current step.
  if (mc.nsteps == 0) mc.nsteps = 1;
  return true;
}

// Each curve in use takes three rows, its name, its losses and its highest flux density, so the
// block grows with the number of curves.
void curve_rows(int unit) {
  for (const model::CurveInUse& c : model::get_max_induct()) {
    io::write_fmt(unit, "( A30, A1, A80)", " MC-File used in calculation", kTab,
                  blank_pad(c.name, 80));
    real_row(unit, " Losses[W/kg] in MC-File    ", c.loss);
    real_row(unit, " Max. flux density [T]      ", c.high);
  }
}

// The values come from two places: the control words hold those of the model, the magnet defaults
// hold the temperature coefficients and the element width.
void magnet_rows(int unit) {
  const CtrlWordBlock& w = control().ctrl_word_block;
  const model::MagnetDefaults& m = *state().model.magnet;
  const RunReport& r = run_report();
  text_row(unit, " Magnet data of the model:");
  real_row(unit, " Perm.-Magnets: Br [T]:      ", w.real(model::kWordMaxMag));
  real_row(unit, " Rel. Permeability:          ", w.real(model::kWordMagnetPerm));
  real_row(unit, " Magn.Temperatur[grad]:      ", w.real(kWordMagnTemp));
  real_row(unit, " Temp.coeficient Br [%/grad]:", m.temcoefbr);
  // The stored conductivity may carry a sign; the row shows its magnitude.
  real_row(unit, " El.Conductivity Magnet [S/m]", std::fabs(w.real(kWordMagnCond)));
  // Lengths are stored in metres and printed in millimetres, so 0.005 appears as 5.000.
  real_row(unit, " Magnet element width    [mm]", m.seg_width * 1000.0f);
  real_row(unit, " Magnet element length z [mm]", w.real(kWordMagnLength) * 1000.0f);
  real_row(unit, " Magnetlossfactor            ", w.real(kWordMagnLossFactor));
  // The sign of the limit selects its meaning. A positive value is a percentage of Hc; zero or a
  // negative one is a field strength in kA/m, and then its temperature coefficient is printed as
  // well.
  if (r.demag_limit > 0.0f) {
    real_row(unit, " Limit demagnetization [%]Hc:", r.demag_limit);
  } else {
    real_row(unit, " Limit demagnetizat Hx [kA/m]", r.demag_limit);
    real_row(unit, " Limit demagn. Temp.Co [kA/m]", m.temcoefhc);
  }
  if (state().calc.fe_contr->allow_demagn > 0.0f)
    io::write_fmt(unit, "( A32)", "Demagnetization during movement");
}

void file_rows(int unit) {
  const RunReport& r = run_report();
  if (!r.txt_files.empty()) {
    io::write_fmt(unit, "( A32)", " TXT-Files used in calculation:");
    for (const std::string& name : r.txt_files) io::write_fmt(unit, "( A80)", blank_pad(name, 80));
  }
  // A shape code above 99 suppresses the row with the file name. Such a code has no shape word
  // either, so neither of the two rows appears.
  if (r.curr_shape_code <= 99)
    io::write_fmt(unit, "( A30, A1, A80)", " POC-File used in calculation:", kTab,
                  blank_pad(state().model.templates->result_file, 80));
  const std::string_view word = shape_word(r.curr_shape_code);
  if (!word.empty())
    io::write_fmt(unit, "( A30, A1, A6 )", " Current control  :     ", kTab, word);
}

void slot_rows(int unit) {
  MachineParam& mp = *state().base.machine;
  // The number of simulated poles divides in the slot-side row, so it is raised to at least 1
  // first, and the shared record keeps the new value.
  if (mp.npols_gen < 1) mp.npols_gen = 1;
  int_row(unit, " Total Number of Slots  :   ", mp.tot_num_slot);
  // The sides of the simulated part are multiplied by the number of such parts in the whole
  // machine. With 4 pole pairs, 2 simulated poles and 12 sides this is 8 / 2 * 12 = 48; the
  // division is done first, in integers.
  int_row(unit, " Total Number of Slot-Sides:",
          (2 * mp.num_pol_pair / mp.npols_gen) * mp.num_coil_sides);
  text_row(unit, " ");
  int_row(unit, " Number of Slot-Sides sim. :", mp.num_coil_sides);
}

void parameter_blocks(int unit) {
  model::CadParamHistory& h = *state().model.cad_history;
  // A slot is listed when its group code is at most 13; the macro slot below bypasses this test.
  auto listed = [&](int slot) {
    if (h.slot(slot).group <= kLastHistoryCode) model::write_cad_slot_param_data(unit, slot);
  };
  // The order in the file is slots 1 to 3, the macros, slots 4 to 16 and the windings. The loop is
  // split in two so that the macros come between.
  for (int slot = 1; slot <= 3; ++slot) listed(slot);
  model::write_cad_slot_param_data(unit, kParameterSlot);
  for (int slot = 4; slot <= kLastTemplateSlot; ++slot) listed(slot);
  model::write_windings_bch(unit);
}

}  // namespace
}  // namespace machine_data_block

void machine_data(int unit) {
  using namespace machine_data_block;
  if (unit <= 0) return;
  // The preparation runs before the calculation flag is tested, so the shared state is brought
  // into order even when no block follows.
  if (!prepare_run()) return;
  const RunReport& r = run_report();
  if (r.calc_flag == 0) return;

  const ProgramState& s = state();
  const MachineParam& mp = *s.base.machine;
  const CtrlWordBlock& w = control().ctrl_word_block;
  const SolverControl& sc = *s.calc.solver;
  const FeContrData& fe = *s.calc.fe_contr;
  // Read after the preparation, which can turn a rotation into a linear movement. Taken earlier,
  // it could choose degrees and 1/min for a linear run.
  const bool rotation = s.calc.multi_ctrl->move_action == 0;
  const bool moving = w.integer(kWordMoveFlag) != 0;

  text_row(unit, "[" + std::string(56, '*') + " ");
  text_row(unit, "General Machine Data:");
  model::calc_model_extents();
  // A pole-pair count of zero triggers a scan of the magnets. Its two results are not used here;
  // the machine record is held by reference, so the rows below print whatever it contains after
  // the scan.
  if (mp.num_pol_pair == 0) {
    int found = 0, status = 0;
    model::scan_se_magnets(found, status);
  }
  io::write_fmt(unit, "( A30, A1, A6 )", " Windings-Connection:        ",
                machine_data_block::kTab, connection_text(r.wdg_connection));
  text_row(unit, "Voltage, Current, Ra, Ld, Lq are phase values");
  // A single section is printed as 0, as the explaining row after it says; 3 sections are printed
  // as 3.
  int_row(unit, " No of parallel wdgs-sections:", mp.num_par_wdgs == 1.0f ? 0 : nint(mp.num_par_wdgs));
  text_row(unit, "(value 0 equals a = 1)");
  real_row(unit, " Angle current I vs.Vp [Deg]", r.angle_i_vp);
  // Without movement the speed field is read as a frequency in hertz, both here and in the period
  // row further down.
  if (!moving) {
    text_row(unit, "  No movement, time simulation");
    real_row(unit, " Frequency [Hz]:            ", mp.speed);
  } else {
    real_row(unit, rotation ? " Speed [1/min]:               " : " Speed [m/s]:               ",
             mp.speed);
  }
  real_row(unit, " Armature Length [mm]:      ", mp.arm_length);
  real_row(unit, rotation ? " Skew angle  [Degr]:        " : " Skew angle    [mm]:        ",
           mp.skew_angle);
  // The number of sections matters just for a positive skew angle. A count below 1 stands for
  // continuous skew and is reported as infinitely many steps.
  if (mp.skew_angle > 0.0f) {
    if (mp.nskew < 1)
      text_row(unit, " infinite skew steps");
    else
      int_row(unit, " number of skew sections    ", mp.nskew);
  }
  // A limit below two iterations leaves no room for updating the permeability, so the solution is
  // reported as linear, without curves and iteration limits.
  if (sc.maxit < 2) {
    text_row(unit, " Linear Calculation");
  } else {
    text_row(unit, " Nonlinear Calculation");
    curve_rows(unit);
    int_row(unit, " Max. No. Iterations:       ", nint(fe.num_nonl_it));
    real_row(unit, " Change of Perm. max %:     ", fe.error_perm);
    // The mode is stored as a real number and is rounded before the comparison. Values other than
    // 0 and 1 print neither row.
    const int perm_mode = nint(fe.perm_mode);
    if (perm_mode == 1) io::write_fmt(unit, "( A32)", " Permeability restored    ");
    if (perm_mode == 0) io::write_fmt(unit, "( A32)", " actual permeability used ");
  }
  real_row(unit, rotation ? " Start angle [Degr]:        " : " Start angle   [mm]:        ",
           state().calc.multi_ctrl->move_start);
  real_row(unit, rotation ? " End angle   [Degr]:        " : " End angle     [mm]:        ",
           r.move_end);
  text_row(unit, " Permeability status of the model:");
  real_row(unit, " Maximum Muer:              ", w.real(model::kWordMaxPerm));
  real_row(unit, " Minimum Muer:              ", w.real(model::kWordMinPerm));
  if (w.integer(model::kWordMagnets) >= 1) magnet_rows(unit);
  file_rows(unit);
  int_row(unit, " Number of Pole pairs :     ", mp.num_pol_pair);
  int_row(unit, " Number of Poles simulated :", mp.npols_gen);
  // With movement the stored period is printed, otherwise the reciprocal of the frequency: 50 Hz
  // gives 0.020. A speed of zero or less prints 0 and avoids the division.
  if (moving)
    real_row(unit, " Period-Length [Degr/mm/s] :", mp.move_period);
  else
    real_row(unit, " Period-Length [1/s] :", mp.speed > 0.0f ? 1.0f / mp.speed : 0.0f);
  real_row(unit, " Phase angle [Degr]:        ", r.phase_angle);
  text_row(unit, " ");
  // Slot counts are given for rotating geometry in motion; any other run goes straight on to the
  // parameter blocks.
  if (control().coord_system == kCoordPolar && moving) slot_rows(unit);
  parameter_blocks(unit);
}

}  // namespace quelm::calc
