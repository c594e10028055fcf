/*
 * Writes weights, areas, inertias and magnet loss data from the totals that the loss evaluation
 * has left in the run report, so that evaluation must come first. Index 0 of each total is the
 * part outside the air gap, index 1 the part inside. Units are chosen from the size of the values,
 * and headings and factors are switched together so that they agree. Besides writing, the magnet
 * part stores the penetration depth in a control word.
 */
#include "calc/eval/machine_param_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "model/runs/multi_ctrl.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/induction_range.h"
#include "calc/eval/run_report.h"
#include "calc/losses/loss_state.h"
#include "io/units/fortran_io.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"

namespace quelm::calc {

namespace machine_param_block {
namespace {

constexpr double kSquareMetresToMm2 = 1.0e6;
constexpr double kMagnetMuR = 1.1;  // the relative permeability of the penetration depth
const std::string kTab = "\t";

std::string frame() { return "[" + std::string(56, '*') + " "; }

void text(int unit, std::string_view t) { io::write_fmt(unit, "(A)", t); }

// The factor is the caller's and must match the heading already written: 1 for kilograms, 1000 for
// grams.
void weights(int unit, const LossRegionTotals& t, std::size_t side, float factor) {
  io::write_fmt(unit, "(12X, F11.3,A1,F11.3,A1,F11.3)", t.iron_weight[side] * factor, kTab,
                t.conductor_weight[side] * factor, kTab, t.magnet_weight[side] * factor);
}

// The product is formed in double precision before narrowing; 0.0012 m2 is printed as 1200.0.
void areas(int unit, const LossRegionTotals& t, std::size_t side) {
  auto mm2 = [](float a) { return static_cast<float>(a * kSquareMetresToMm2); };
  io::write_fmt(unit, "(12X, F12.1, A1,F12.1, A1,F12.1)", mm2(t.iron_area[side]), kTab,
                mm2(t.slot_area[side]), kTab, mm2(t.magnet_area[side]));
}

void inertias(int unit, const LossRegionTotals& t, bool with_length) {
  // The rotor's inertia alone selects the unit, and the stator's is scaled alike so that both rows
  // fit the one heading. A rotor value of 0.02 prints as 20 with the gram heading.
  const bool grams = t.inertia[1] < 1.0f;
  const float factor = grams ? 1000.0f : 1.0f;
  if (with_length)
    text(unit, grams ? "Inertia: GD**2/4 [gr m**2]" : "Inertia: GD**2/4 [kg m**2]");
  else
    text(unit, grams ? "Inertia: GD**2/4 [gr m**2/mm]" : "Inertia: GD**2/4 [kg m**2/mm]");
  io::write_fmt(unit, "(A8, A1,F16.6)", "Stator : ", kTab, t.inertia[0] * factor);
  io::write_fmt(unit, "(A8, A1,F16.6)", "Rotor  : ", kTab, t.inertia[1] * factor);
}

void magnet_loss_data(int unit) {
  CtrlWordBlock& w = control().ctrl_word_block;
  const model::MagnetDefaults& m = *state().model.magnet;
  auto row = [&](std::string_view label, float v) {
    io::write_fmt(unit, "( A30, A1, F10.3 )", label, kTab, v);
  };
  text(unit, "");
  text(unit, frame());
  text(unit, "Magnet loss data: ");
  text(unit, "");
  const float sigma = std::fabs(w.real(kWordMagnCond));
  row(" Magn.Temperatur[grad]:      ", w.real(kWordMagnTemp));
  row(" El.Conductivity Magnet [S/m]", sigma);
  row(" Magnet segment width    [mm]", m.seg_width * 1000.0f);
  row(" Magnet segment length z [mm]", w.real(kWordMagnLength) * 1000.0f);
  // The frequency in the magnets is that of the last magnet-loss evaluation.
  const float freq = loss_state().magnet_freq;
  // With 625000 S/m and 1000 Hz, c is 6.875e8 and the depth comes to about 19.2 mm.
  const double c = static_cast<double>(sigma) * kMagnetMuR * freq;
  // Zero conductivity or zero frequency would mean a division by zero. The depth row is then left
  // out and the control word keeps its former value.
  if (c > 0.0) {
    const auto depth = static_cast<float>(1.0e6 * std::sqrt(10.0 / c) / kTwoPiDouble);
    w.set_real(kWordMagnLossValue, depth);
    row(" Magnet penetration depth[mm]", depth);
  }
  row(" Frequency in Magnet     [Hz]", freq);
  text(unit, std::string(30, ' '));
}

}  // namespace
}  // namespace machine_param_block

void print_machine_parameters(int unit) {
  using namespace machine_param_block;
  const MachineParam& mp = *state().base.machine;
  const ControlState& c = control();
  const RunReport& r = run_report();
  const LossRegionTotals& t = r.loss_region_totals;
  text(unit, frame());
  text(unit, " Basic Machine parameters: ");
  text(unit, "Stator = area outside air gap");
  text(unit, "Rotor  = area inside  air gap");

  // The entries of index 0 decide the unit for every weight row: a largest value of 0.4 kg selects
  // grams and prints as 400.000.
  const float largest = std::max({t.iron_weight[0], t.conductor_weight[0], t.magnet_weight[0]});
  // An axisymmetric model has its full extent without an iron length, so its weights count as
  // absolute and not per millimetre.
  const bool with_length = mp.arm_length > 1.0f || c.coord_system == kCoordRz;
  const float factor = largest > 1.0f ? 1.0f : 1000.0f;
  text(unit, frame());
  if (with_length)
    text(unit, largest > 1.0f ? "Weigths : [kg]" : "Weigths : [gr]");
  else
    text(unit, largest > 1.0f ? "Weigths : [kg/mm]" : "Weigths : [gr/mm]");

  // With separate parts each side gets its own heading. Otherwise one heading serves, with the
  // weights of index 1 and the areas of both indices on two lines.
  if (r.single_part_flag == 0) {
    text(unit, "              Stator-Iron      - Conductors      - Magnets ");
    weights(unit, t, 0, factor);
    text(unit, "              Rotor-Iron       - Conductors       - Magnets  ");
    weights(unit, t, 1, factor);
    text(unit, frame());
    text(unit, "Area [mm**2]: Stator-Iron           - slots         - Magnets  ");
    areas(unit, t, 0);
    text(unit, "Area [mm**2]: Rotor-Iron            - slots         - Magnets ");
    areas(unit, t, 1);
    text(unit, frame());
    // Just polar models get here, so the iron length alone tells absolute inertias from those per
    // millimetre; the axisymmetric case cannot occur.
    if (c.coord_system == kCoordPolar) inertias(unit, t, mp.arm_length > 1.0f);
  } else {
    text(unit, "                 Iron      - Conductors      - Magnets ");
    weights(unit, t, 1, factor);
    text(unit, frame());
    text(unit, "Area [mm**2]:       Iron           - slots         - Magnets  ");
    areas(unit, t, 0);
    areas(unit, t, 1);
  }
  model::calc_model_extents();
  // Without magnets the block ends here, and the induction-range report is left out along with the
  // magnet data.
  if (c.ctrl_word_block.integer(model::kWordMagnets) == 0) return;
  magnet_loss_data(unit);
  write_induction_range(unit, state().calc.multi_ctrl->max_passes);
}

}  // namespace quelm::calc
