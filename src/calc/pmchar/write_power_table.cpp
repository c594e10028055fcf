// The power table of the load page.
#include "calc/pmchar/write_power_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

float write_power_table(int unit, const PowerTableRun& run, PosResultTables::StepColumns& volt_amp,
                        const PosResultTables::StepColumns& volt_phase,
                        const PosResultTables::StepColumns& cur_amp,
                        const PosResultTables::StepColumns& cur_phase) {
  constexpr float kRootTwo = 1.4142135f;
  const std::string tab(1, '\t');
  const auto text = [](const char* s) { return std::string(s); };
  io::write_fmt(unit, "(A)", std::string("[").append(56, '*'));
  io::write_fmt(unit, "(A)", text("Power Situation (VZS): Terminal internal [RMS] values"));
  const char* head = "(A6,A1,A8,3X,A1,A9,A1,A9,A1,A9,A1,A9,A1,A9)";
  io::write_fmt(unit, head, text("W-Key  "), tab, text("Voltage [RMS]"), tab,
                text("Current_1 [RMS]"), tab, text("Angle U-I"), tab, text("cos phi"), tab,
                text("Power P"), tab, text("Power Q"));
  io::write_fmt(unit, head, text("     "), tab, text("[V] "), tab, text(" [A]   "), tab,
                text(" [degr] "), tab, text("     "), tab, text("[kW]  "), tab, text("[kVA]"));
  // The step count is held to 0 .. kMaxGridCurrents, so a negative count writes only the heading.
  const int steps = std::clamp(run.steps, 0, kMaxGridCurrents);
  // The number of keys is a limit too, because each row reads run.keys at its winding index.
  const int windings = std::clamp(run.windings, 0, std::min<int>(kMaxPosWindings, static_cast<int>(run.keys.size())));
  // Declared outside both loops, so the value of the last row written survives as the result.
  float cos_phi = 0.0f;
  for (int k = 1; k <= steps; ++k) {
    const auto kk = static_cast<std::size_t>(k - 1);
    float ptot = 0.0f, qtot = 0.0f;
    for (int j = 1; j <= windings; ++j) {
      const auto jj = static_cast<std::size_t>(j - 1);
      float phi_d = volt_phase[kk][jj] - cur_phase[kk][jj];
      // Moves a negative difference up by one turn: 10 - 50 = -40 becomes 320. The atan2 below
      // brings it back to -40, within -180 .. 180.
      if (phi_d < 0.0f) phi_d += 360.0f;
      const float u = volt_amp[kk][jj];
      const float rad = phi_d * kPi / 180.0f;
      // Uses the signed amplitude, so it must come before the magnitude is taken: -100 V at 30
      // degrees is the same phasor as 100 V at -150 degrees, and phi becomes -150.
      const float phi = std::atan2(u * std::sin(rad), u * std::cos(rad));
      const float mag = std::fabs(u);
      // Changes the caller's column. The phase column is const, so the half turn of a negative
      // amplitude lives only in phi.
      volt_amp[kk][jj] = mag;
      const float current = cur_amp[kk][jj];
      // Half the product of two peak values is the product of their RMS values: 325 V and 10 A
      // give 1625 VA, written as 1.625 kVA.
      const float s = mag * (current * 0.5f) / 1000.0f;
      cos_phi = std::cos(phi);
      const float p = s * cos_phi, q = s * std::sin(phi);
      io::write_fmt(unit, "(I3,A1,G11.4,A1,G11.4,A1,G11.4,A1,G11.4,A1,G11.4,A1,G11.4)",
                    run.keys[jj], tab, mag / kRootTwo, tab, current / kRootTwo, tab,
                    phi * 180.0f / kPi, tab, cos_phi, tab, p, tab, q);
      ptot += p;
      qtot += q;
    }
    io::write_fmt(unit, "(A37,A1,G11.4)", text("Total Active Internal   Power P [kW]:"), tab, ptot);
    io::write_fmt(unit, "(A37,A1,G11.4)", text("Total Reactive Internal Power Q [kW]:"), tab, qtot);
    io::write_fmt(unit, "(A)", text(" "));
    io::write_fmt(unit, "(A37,A1,G11.4)", text("Angle current I vs.Vp [Deg]         :"), tab,
                  run.angle_i_vp);
  }
  return cos_phi;
}

}  // namespace quelm::calc
