/*
 * Writes the loss table and the efficiency table of a run, one row per operating point. The first
 * table does more than print: it adds up the losses of each point, derives the efficiency and
 * stores both in the shared operating-point tables. The second table reads these two values back,
 * so it has to be printed after the first. Both get the mechanical power from one helper and share
 * one block of machine data.
 */
#include "calc/multiloss/loss_sections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multiloss/multiloss_state.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"

namespace quelm::calc {

namespace {

constexpr const char* kTab = "\t";
constexpr std::size_t kNameColumns = 80;
constexpr const char* kSectionStart = "[********************************************************";

// The row loops index the tables with this count, so it is held to 0..kMaxOpPoints; a negative
// count prints no rows.
int op_points(const OpTables& op) { return std::clamp(op.op_count, 0, kMaxOpPoints); }

// The temperature factor of the coil losses: only a resistance of the operating-point file is
// at 20 degrees.
float coil_factor(float ra, const OpTables& op) {
  // An exact 0 marks that the file gave no resistance. At a conductor temperature of 120 the
  // factor is 1 + 100 * 3.87 / 1000 = 1.387; below 20 it drops under 1.
  return ra != 0.0f ? 1.0f + (op.cond_temp - 20.0f) * 3.87f / 1000.0f : 1.0f;
}

// Mechanical power in W, with the sign of speed times torque. In polar models the speed is in
// 1/min and 0.10471976 is 2 pi / 60: 3000 1/min at 10 Nm give 314.16 * 10 = 3141.6 W. Other
// coordinate systems take the product without a factor.
float power(const OpTables& op, std::size_t i) {
  const float k = control().coord_system == kCoordPolar ? 0.10471976f : 1.0f;
  return op.op_speed[i] * k * op.op_torque[i];
}

int printed_speed(float speed) { return static_cast<int>(std::lround(speed)); }

// The efficiency of a point of mechanical power p (signed) and losses l: motoring, the
// mechanical power of the electrical one; generating, the electrical power delivered of the
// mechanical one. A point that delivers no power (no speed or torque, or a generator whose
// losses eat its power) has none: NaN.
float point_efficiency(float p, float l) {
  // With losses of 100, a motoring point of 900 gives 900 / 1000 = 0.9, and a generating point of
  // -1000 gives 900 / 1000 = 0.9 too. At -50 the losses exceed the power, neither test holds and
  // the result is NaN.
  if (p > 0.0f) return p / (l + p);
  if (p < 0.0f && -p > l) return (-p - l) / -p;
  return std::numeric_limits<float>::quiet_NaN();
}

// The records shared by both sections: lengths and counts, the two file names, the resistance
// and the temperatures.
void machine_block(int unit, float ra, std::string_view op_file, float turns) {
  const ProgramState& s = state();
  const OpTables& op = multiloss_state().op;
  io::write_fmt(unit, "( A23, A1, F12.4 )", "Armature length:   [mm]", kTab,
                s.base.machine->arm_length);
  io::write_fmt(unit, "( A23, A1, F12.4 )", "No of turns/slot:      ", kTab, turns);
  io::write_fmt(unit, "( A23, A1, F12.4 )", "No of par. windings:   ", kTab,
                s.base.machine->num_par_wdgs);
  io::write_fmt(unit, "( A23, A1, F12.4 )", "No of move steps:      ", kTab,
                static_cast<float>(s.calc.multi_ctrl->num_move_pos));
  io::write_fmt(unit, "(A)", "");
  // The two file names are fields of 80 columns: each from column 1, cut to its first 80.
  io::write_fmt(unit, "(A80)", blank_pad(op_file, kNameColumns));
  io::write_fmt(unit, "(A80)", blank_pad(s.model.templates->current_file, kNameColumns));
  io::write_fmt(unit, "(A)", "");
  // The same test as in coil_factor, so the resistance named here matches the way the coil losses
  // are scaled.
  if (ra == 0.0f) {
    io::write_fmt(unit, "(A)", "RA from machine data   ");
    io::write_fmt(unit, "( A23, A1, F12.4 )", "Resistance RA     [Ohm]", kTab, op.stator_resistance);
  } else {
    io::write_fmt(unit, "(A)", "RA from ntib-File      ");
    io::write_fmt(unit, "( A23, A1, F12.4 )", "RA (20 Degr C)    [Ohm]", kTab, ra);
  }
  io::write_fmt(unit, "( A23, A1, F8.2 )", "Temperature RA [Degr C]", kTab, op.cond_temp);
  io::write_fmt(unit, "( A23, A1, F8.2 )", "Temp. Magnet   [Degr C]", kTab,
                control().ctrl_word_block.real(kWordMagnTemp));
  io::write_fmt(unit, "(A)", "");
}

// The first four characters of a region name; one without a visible character is blank.
std::string section_name(const std::string& name) {
  std::string n = blank_pad(name.substr(0, std::min<std::size_t>(name.size(), 4)), 4);
  // NUL characters count as blank, so a name made only of them prints as four spaces and not as
  // raw zero bytes.
  if (std::all_of(n.begin(), n.end(), [](char c) { return c == ' ' || c == '\0'; }))
    n = "    ";
  return n;
}

}  // namespace

// Fills op_loss_sum and op_eta for the points it prints. The coil loss is scaled in a local only,
// so op_cu_loss keeps its value and a second call does not apply the temperature factor twice.
void print_multi_loss_data(int unit, float ra, std::string_view op_file, float turns) {
  MultiLossRecords& rec = multiloss_state();
  OpTables& op = rec.op;
  io::write_fmt(unit, "(A)", kSectionStart);
  io::write_fmt(unit, "(A)", "Multi-calculation losses [W]");
  io::write_fmt(unit, "(A)", "Stator = area outside air gap");
  io::write_fmt(unit, "(A)", "Rotor  = area inside  air gap");
  io::write_fmt(unit, "(A)", "");
  machine_block(unit, ra, op_file, turns);
  const float kt = coil_factor(ra, op);

  // The first point decides the columns of the whole table. A loss of 0 keeps its column, a
  // negative one removes it, and a removed region is also left out of the loss sums of all later
  // points.
  const bool s2 = op.op_fe_loss_s2[0] >= 0.0f;
  const bool r2 = op.op_fe_loss_r2[0] >= 0.0f;
  const auto section = [&](const char* label, const std::string& name) {
    io::write_fmt(unit, "( A17, A4 )", label, section_name(name));
  };
  section(" Statorsection 1 ", rec.stator.reg_name[0]);
  if (s2) section(" Statorsection 2 ", rec.stator.reg_name[1]);
  section(" Rotorsection 1  ", rec.rotor.reg_name[0]);
  if (r2) section(" Rotorsection 2  ", rec.rotor.reg_name[1]);
  if (s2 != r2) io::write_fmt(unit, "(A)", "");
  // The headings follow the order in which iron is filled below: stator regions, rotor regions,
  // then magnets and coil. A change of columns has to be made in the heading, in iron and in the
  // row format together.
  if (!s2 && !r2) {
    io::write_fmt(unit, "(A)", "Speed       Torque       Current          Beta       Stator         Rotor           Magnets         Coil");
    io::write_fmt(unit, "(A)", "[1/min]      [Nm]        [A] Rms         [Degr]        [W]           [W]             [W]            [W]");
  } else if (s2 && !r2) {
    io::write_fmt(unit, "(A)", "Speed       Torque       Current          Beta     Stator1       Stator2          Rotor           Magnets         Coil");
    io::write_fmt(unit, "(A)", "[1/min]      [Nm]       [A] Rms           [Degr]     [W]           [W]             [W]             [W]            [W]");
  } else if (!s2 && r2) {
    io::write_fmt(unit, "(A)", "Speed       Torque       Current          Beta     Stator1       Rotor1            Rotor2         Magnets        Coil");
    io::write_fmt(unit, "(A)", "[1/min]      [Nm]        [A] Rms          [Degr]     [W]           [W]               [W]            [W]           [W]");
  } else {
    io::write_fmt(unit, "(A)", "Speed       Torque       Current          Beta     Stator1       Stator2           Rotor1         Rotor2          Magnets       Coil");
    io::write_fmt(unit, "(A)", "[1/min]      [Nm]        [A] Rms        [Degr]      [W]           [W]               [W]            [W]             [W]          [W]");
  }
  io::write_fmt(unit, "(A)", "");

  for (int k = 0; k < op_points(op); ++k) {
    const auto i = static_cast<std::size_t>(k);
    const float coil = op.op_cu_loss[i] * kt;
    // The table holds the amplitude and the column shows the RMS value: 14.14 A prints as 10 A.
    const float irms = op.op_current[i] / 1.4142135f;
    std::vector<float> iron = {op.op_fe_loss_s1[i]};
    if (s2) iron.push_back(op.op_fe_loss_s2[i]);
    iron.push_back(op.op_fe_loss_r1[i]);
    if (r2) iron.push_back(op.op_fe_loss_r2[i]);
    // The coil enters at conductor temperature, so the sum agrees with the printed columns apart
    // from their rounding.
    float losses = op.op_magnet_loss[i] + coil;
    for (float v : iron) losses += v;
    op.op_loss_sum[i] = losses;
    op.op_eta[i] = point_efficiency(power(op, i), losses);
    const int speed = printed_speed(op.op_speed[i]);
    // The mean torque of the positions with its sign: a braking point shows it against its
    // power, which is the speed times it.
    const float torque = op.op_torque[i];
    // The number of iron columns selects the format. Three columns mean a second region on one
    // side; only the heading tells which side.
    if (iron.size() == 2) {
      io::write_fmt(unit, "(I7,A1,F9.2,A1,F8.2,A1,F7.1,A1,F8.1,A1,F8.1,A1, F8.2,A1,F8.1)", speed,
                    kTab, torque, kTab, irms, kTab, op.op_beta[i], kTab, iron[0], kTab, iron[1],
                    kTab, op.op_magnet_loss[i], kTab, coil);
    } else if (iron.size() == 3) {
      io::write_fmt(unit, "(I7,A1,F9.2,A1,F8.2,A1,F7.1,A1,F8.1,A1,F8.1,A1, F8.2,A1,F8.2,A1,F8.2)",
                    speed, kTab, torque, kTab, irms, kTab, op.op_beta[i], kTab, iron[0], kTab,
                    iron[1], kTab, iron[2], kTab, op.op_magnet_loss[i], kTab, coil);
    } else {
      io::write_fmt(unit,
                    "(I7,A1,F9.2,A1,F8.2,A1,F7.1,A1,F8.1,A1,F8.1,A1, F8.2,A1,F8.2,A1,F8.2,A1,F8.2)",
                    speed, kTab, torque, kTab, irms, kTab, op.op_beta[i], kTab, iron[0], kTab,
                    iron[1], kTab, iron[2], kTab, iron[3], kTab, op.op_magnet_loss[i], kTab, coil);
    }
  }
}

// The coil scaling is already part of op_loss_sum, so here ra affects nothing but the machine
// block.
void print_multi_eta_data(int unit, float ra, std::string_view op_file, float turns) {
  const OpTables& op = multiloss_state().op;
  io::write_fmt(unit, "(A)", kSectionStart);
  io::write_fmt(unit, "(A)", "Eta-calculation ");
  io::write_fmt(unit, "(A)", "Phase values ");
  io::write_fmt(unit, "(A)", "Stator = area outside air gap");
  io::write_fmt(unit, "(A)", "Rotor  = area inside  air gap");
  io::write_fmt(unit, "(A)", "");
  machine_block(unit, ra, op_file, turns);
  io::write_fmt(unit, "(A)", "Speed       Torque        Power           Current       Beta     Eta      Losses ");
  io::write_fmt(unit, "(A)", "[1/min]      [Nm]         [kW]            [A] Rms       [Degr]   [%]        [W]  ");
  io::write_fmt(unit, "(A)", "");
  for (int k = 0; k < op_points(op); ++k) {
    const auto i = static_cast<std::size_t>(k);
    // A point without an efficiency (it delivers no power) shows "-" in its column.
    const float eta = op.op_eta[i];
    // Both forms are made five characters wide for the A5 field below: 0.953 becomes 95.3 with a
    // leading blank, and the dash is padded to match.
    const std::string eta_cell =
        std::isnan(eta) ? "    -" : io::fmt_string("(F5.1)", 100.0f * eta);
    // Power is printed in kW with its sign, so a braking point can show a negative power beside a
    // positive efficiency.
    io::write_fmt(unit, "(I7,A1,F10.2,A1,F8.3,A1,F8.2,A1,F5.1,A1,A5,A1,F8.1)",
                  printed_speed(op.op_speed[i]), kTab, op.op_torque[i], kTab,
                  power(op, i) / 1000.0f, kTab, op.op_current[i] / 1.4142135f, kTab,
                  op.op_beta[i], kTab, eta_cell, kTab, op.op_loss_sum[i]);
  }
}

}  // namespace quelm::calc
