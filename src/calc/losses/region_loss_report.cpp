/*
 * Writes loss results as fixed-format, tab-separated text records and composes the two message
 * texts that go with them. The head takes its figures from the shared program state, while the
 * region function prints an already computed report and needs the state just for the coordinate
 * system and the conductor fill factor. A region's records run from the losses through the
 * harmonic table to the currents. The helper for the currents also starts the message texts, and
 * the region function may then replace the second one.
 */
#include "calc/losses/region_loss_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/materials/loss_data.h"

namespace quelm::calc {

namespace region_loss_report_detail {
namespace {

constexpr std::string_view kTab = "\t";
// Applied to the hysteresis and the eddy-current part separately. The table heading in
// `write_loss_eval_region` repeats the number as text, so the two have to change together.
constexpr float kMinHarmonicLoss = 1e-4f;

void text(int unit, std::string_view line) { io::write_fmt(unit, "(A)", line); }
void dashes(int unit) { text(unit, std::string(40, '-')); }
template <class T>
void value(int unit, std::string_view label, T v) {
  io::write_fmt(unit, "( A47, A1,G11.4 )", label, kTab, v);
}
// Decides between the W and W/mm wording; no figure is converted, so the report has to arrive in
// the matching unit.
bool axisymmetric() { return control().coord_system == kCoordRz; }
std::string g10(float v) { return io::fmt_string("( G10.3 )", v); }

// The currents and current densities of the region; returns the message texts.
RegionLossMessages currents(int unit, const RegionLossReport& r) {
  // A fill factor of 0 would divide by zero below; with 1 the density refers to the whole
  // conductor area.
  float fill = state().model.cu_loss->cufilfact[1];
  if (fill < 1e-6f) fill = 1.0f;
  const float area = r.conductor_area < 1e-6f ? 1.0f : r.conductor_area;
  // The factor 1e-6 turns A/m^2 into A/mm^2: 100 A on 2e-5 m^2 is 5 A/mm^2, and a fill factor of
  // 0.5 raises it to 10.
  const float je = 1e-6f * r.current_sum / area / fill;
  const float peak = r.windings.empty() ? 0.0f : std::fabs(r.windings.front().current);
  text(unit, "");
  text(unit, "currents:");
  text(unit, " ");
  RegionLossMessages m;
  // With at most one winding the density is the one derived from the summed current and the area.
  // With several, each winding brings its own density, which still has to be divided by the fill
  // factor.
  if (r.windings.size() <= 1) {
    const bool none = r.windings.empty();
    io::write_fmt(unit, "(A39,A1,G11.4)",
                  none ? "Peak eff. C-Density [A/mm2] in SE  : " : "Peak eff. C-Density [A/mm2] in WD: ",
                  kTab, je);
    io::write_fmt(unit, "(A39,A1,G11.4)",
                  none ? "Peak eff. Current [A]       in SE  : " : "Peak eff. Current [A]       in WD: ",
                  kTab, peak);
    // Without a winding the density goes to row 24 and row 23 stays empty; with one winding both
    // figures share row 23 and row 24 stays empty.
    if (none) {
      m.row24 = "Peak eff. C-Density       " + g10(je) + "[A/mm2]";
    } else {
      m.row23 = "Peak  Current  in      WD:" + g10(peak) + " [A]             C-Density in WD:" +
                g10(je) + " [A/mm2]";
    }
    return m;
  }
  for (const RegionLossReport::Winding& w : r.windings)
    io::write_fmt(unit, "(A39,A1,I3,A1,G11.4)", "Peak Current [A] in Winding with Key: ", kTab,
                  w.key, kTab, w.current);
  text(unit, " ");
  for (const RegionLossReport::Winding& w : r.windings)
    io::write_fmt(unit, "(A49,A1,I3,A1,G11.4)", "Peak eff. C-Density [A/mm2] in Winding with Key: ",
                  kTab, w.key, kTab, std::fabs(w.value) / fill);
  m.row23 = "Peak  Current  in      WD:";
  m.row24 = "Peak eff. C-Density in WD:";
  // The message rows hold at most three windings: with five, the file lists all five and the rows
  // show the first three.
  const std::size_t shown = std::min<std::size_t>(r.windings.size(), 3);
  for (std::size_t k = 0; k < shown; ++k) {
    const std::string sep = k == 0 ? "" : ",";
    m.row23 += sep + g10(r.windings[k].current);
    m.row24 += sep + g10(std::fabs(r.windings[k].value) / fill);
  }
  m.row23 += " [A]";
  m.row24 += "[A/mm2]";
  return m;
}

}  // namespace
}  // namespace region_loss_report_detail

// Writes from wherever the unit stands, so rewinding is up to the caller. The iron and conductor
// loss data have to exist by now, as both are dereferenced at once.
void write_loss_eval_head(int unit, int stored_positions) {
  using namespace region_loss_report_detail;
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  const model::CuLossParams& cu = *state().model.cu_loss;
  const bool axi = axisymmetric();
  std::string title = axi ? "Losses [W]: in iron and conductors" : "Losses [W/mm]: in iron and conductors";
  if (stored_positions >= 2) title += " from Multi-Move-calc.";
  text(unit, title);
  dashes(unit);
  text(unit, "     ");
  text(unit, "Control parameters for Loss calculation:");
  text(unit, "     ");
  const model::FeLossGroup& o = fe.override_coeffs;
  value(unit, "Frequency f..............................[Hz] ", fe.loss_frequency);
  value(unit, "Base Frequency fo....................... [Hz] ", o.basfreq);
  value(unit, "Base Induction Bo.........................[T] ", o.basind);
  value(unit, "Hysteresis-Coefficient ch .............[W/kg] ", o.ch);
  value(unit, "Eddycurrent-Coefficient cw ............[W/kg] ", o.cw);
  value(unit, "Hysteresis-Frequency-Coefficient              ", o.hyscoef);
  value(unit, "Eddycurrent-Frequency-Coefficient             ", o.edycoef);
  value(unit, "Induction-Coefficient                         ", o.indcoef);
  value(unit, "Specific Weight Iron..................[g/cm3] ", fe.spweight[1]);
  value(unit, "Field factor: oscillat.:= 1.; rotat.:= 1.7-2. ", o.ffactor);
  text(unit, "");
  dashes(unit);
  value(unit, "Conductor space filling-factor: .......       ", cu.cufilfact[1]);
  value(unit, "Relative conductor length (core+end wdg)  [%] ", cu.culength[1]);
  value(unit, "Conductor conductivity..............[1/Ohm m] ", cu.cuconduct[1]);
  value(unit, "Current shape factor:                         ", cu.curr_shape_factor);
  value(unit, "Number of conductor layers (ac-Losses)        ", cu.numlayers[1]);
  value(unit, "Conductor height:          (ac-Losses)   [mm] ", cu.conheight[1]);
  value(unit, "Conductor temperature:                   [oC] ", cu.contemp[1]);
  value(unit, "Diameter single round wire    [mm]            ", cu.dia_wire[1]);
  value(unit, "Number of single wires/conductor              ", cu.conductor_words[0]);
  dashes(unit);
  text(unit, "     ");
  // Without a positive optimal height the head ends with the blank record above.
  if (cu.opt_conheight[1] > 0.0f)
    value(unit, "Optimal Conductor height:  (ac-Losses)   [mm] ", cu.opt_conheight[1]);
}

RegionLossMessages write_loss_eval_region(int unit, const RegionLossReport& r) {
  using namespace region_loss_report_detail;
  const bool axi = axisymmetric();
  // Fortran A15 right-justifies shorter text, so the padding keeps a label such as "Winding" at
  // the left edge of its column.
  const std::string label = blank_pad(r.label, 15);
  // The titles passed in are 28 characters long, hence their inner and trailing blanks: A28 would
  // cut a longer one and push a shorter one to the right.
  const auto line = [&](std::string_view t, std::string_view l, float v) {
    io::write_fmt(unit, "( A28, A1, A15, A1, G12.4 )", t, kTab, l, kTab, v);
  };
  line(axi ? "Iron-Losses [W] in:         " : "Iron-Losses      [W/mm] in: ", label, r.p_fe);
  if (!r.iron_not_evaluated.empty()) text(unit, "Iron-Losses not evaluated: " + r.iron_not_evaluated);
  line(axi ? "Conductor-Losses [W] in:    " : "Conductor-Losses [W/mm] in: ", label, r.p_cu);
  line(axi ? "EC-Losses-Magnets[W] in:    " : "EC-Losses-Magnets [W/mm] in:", label, r.p_ma);
  if (!r.magnet_not_evaluated.empty())
    text(unit, "Magnet-Losses not evaluated: " + r.magnet_not_evaluated);
  // The blank label fills the region column, so the factor lines up with the losses above.
  line("Eddy current-Factor:        ", std::string(15, ' '), r.eddy_factor);
  // Iron losses of zero skip the whole table, headings included.
  if (r.p_fe > 1e-20f) {
    text(unit, "");
    text(unit, "Hysteresis- and Eddy current Losses > 0.0001 [W/mm]:");
    text(unit, "");
    io::write_fmt(unit, "( A15, A1, A20, A1, A20 )", " Frequency [Hz]", kTab, "Hysteresis-Losses",
                  kTab, "Eddy current-Losses");
    text(unit, "");
    const std::size_t n = std::min(r.hysteresis.size(), r.eddy.size());
    for (std::size_t k = 0; k < n; ++k) {
      // One part at or below the limit is enough to drop the row, however large the other is. The
      // limit is compared with the unscaled losses; `sim_factor` enters at printing.
      if (r.hysteresis[k] <= kMinHarmonicLoss || r.eddy[k] <= kMinHarmonicLoss) continue;
      // Index 0 is order 1, so at 50 Hz k = 2 prints as 150 Hz; dropped rows do not shift the
      // frequencies of later ones.
      io::write_fmt(unit, "( F12.4, A1, F12.4, A1, 5X, G12.4 )",
                    static_cast<float>(k + 1) * r.frequency, kTab, r.hysteresis[k] * r.sim_factor,
                    kTab, r.eddy[k] * r.sim_factor);
    }
  }
  RegionLossMessages m = currents(unit, r);
  // Has to follow `currents`, since it overwrites the row 24 composed there. The density displaced
  // from the message is still in the file.
  if (!r.iron_not_evaluated.empty())
    m.row24 = "Iron losses not evaluated: " + r.iron_not_evaluated;
  else if (!r.magnet_not_evaluated.empty())
    m.row24 = "Magnet losses not evaluated: " + r.magnet_not_evaluated;
  return m;
}

}  // namespace quelm::calc
