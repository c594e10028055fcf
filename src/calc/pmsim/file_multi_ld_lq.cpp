// The d/q section of the open winding model in the PM motor result file.
#include "calc/pmsim/file_multi_ld_lq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/machine_data.h"

namespace quelm::calc {

namespace multi_ld_lq_file {

// The arithmetic of the section is that of 4-byte reals, with these constants.
constexpr float kPi = 3.1415927f;
constexpr float kSqrt2 = 1.4142135f;
// Peak current in A below which the section is skipped; the torque constant divides by the
// current.
constexpr float kNoCurrent = 1e-6f;
// No-load flux below this magnitude counts as none, and the rotor then needs the reluctance or
// excitation flag to get its inductances written.
constexpr float kNoFlux = 1e-12f;
constexpr const char* kTitle = "DQ-Parameter for open Winding Modell              ";
constexpr const char* kTab = "\t";

void labelled(int unit, std::string_view label, float v) {
  io::write_fmt(unit, "( A37,A1,G10.3)", label, kTab, v);
}
void fixed(int unit, std::string_view label, float v) {
  io::write_fmt(unit, "( A37,A1,F11.2)", label, kTab, v);
}
void line(int unit, std::string_view text) { io::write_fmt(unit, "(A)", text); }
void empty(int unit) { io::write_fmt(unit, "(A)"); }

// A heading of 12-character fields and a table row of G11.4 values, each field followed by a
// tab: the FORMATs "(n(A12,A1))" and "(n(G11.4,A1))" of one record.
void heading(int unit, std::initializer_list<std::string_view> names) {
  std::string text;
  for (std::string_view n : names) text += io::fmt_string("(A12,A1)", n, kTab);
  line(unit, text);
}
void row(int unit, std::initializer_list<float> values) {
  std::string text;
  for (float v : values) text += io::fmt_string("(G11.4,A1)", v, kTab);
  line(unit, text);
}

// What the section reads, by meaning.
struct LdLqInputs {
  // Mixed units: ia and psi0 are peak values, beta0 is in degrees but phi0 in radians, and radius
  // is in metres while length is in millimetres.
  float ia = 0, beta0 = 0, omega = 0, psi0 = 0, phi0 = 0, length = 0, speed = 0, radius = 0;
  float period = 0;
  int p = 0, m = 0, ni = 0, nb = 0;
  bool linear = false, rz = false, exc = false, reluctance = false;
  bool windings_moved = false;  // the load run kept the rotor and moved the current pattern
  // Borrowed from the program state by ldlq_inputs, not owned; the struct is meant to live no
  // longer than the call that fills it.
  const IdentGrid* grid = nullptr;
  const MotorSimResults* sim = nullptr;

  // The grid values at angle step j and current step i, from 1; 0 outside the grid.
  static float cell(const MotorSimGrid& t, int j, int i) {
    // The arguments come as angle, then current, but the table is stored by current first. An
    // empty grid (ni or nb of 0) makes rated_lines ask for step 0, which reads as 0 here.
    if (i < 1 || j < 1) return 0.0f;
    return t.at(static_cast<std::size_t>(i - 1)).at(static_cast<std::size_t>(j - 1));
  }
  float ld(int j, int i) const { return cell(grid->ld, j, i); }
  float lq(int j, int i) const { return cell(grid->lq, j, i); }
  float psi(int i) const {
    return i >= 1 ? grid->magnet_flux.at(static_cast<std::size_t>(i - 1)) : 0.0f;
  }
  // Unlike psi, this and beta have no guard for step 0, so they may be called just from loops that
  // start at 1.
  float cur(int i) const { return grid->currents.at(static_cast<std::size_t>(i - 1)); }
  float beta(int j) const { return grid->angles.at(static_cast<std::size_t>(j - 1)); }
  bool flux() const { return std::abs(psi0) > kNoFlux; }
  bool excited() const { return flux() || reluctance || exc; }
};

// The d/q-model torque per millimetre at a grid point.
float model_torque(const LdLqInputs& in, int j, int i) {
  // Angle of the load voltage against the no-load voltage, in radians. The reference of a
  // reluctance rotor lies a quarter period away, hence the added pi/2.
  float phi = LdLqInputs::cell(in.sim->volt_phase, j, i) - in.phi0;
  if (in.reluctance) phi += kPi / 2.0f;
  const float b = in.beta(j) * kPi / 180.0f;
  const float x = LdLqInputs::cell(in.sim->psi_step, j, i);
  // The bracket is cos(phi + b): a voltage angle of 30 degrees with a current angle of -30 gives
  // 1, the full torque. The grid current is RMS, so kSqrt2 restores the peak that the factor m/2
  // expects.
  return x * in.cur(i) * kSqrt2 * (std::cos(phi) * std::cos(b) - std::sin(phi) * std::sin(b)) *
         static_cast<float>(in.m) * 0.5f * static_cast<float>(in.p);
}

// Writes the rated values from the last grid point (nb, ni), which therefore has to be the one
// computed at the rated current and angle.
void rated_lines(int unit, const LdLqInputs& in) {
  const float theta = in.beta0 * kPi / 180.0f;
  // An angle of 0 puts the whole current on the q axis and a negative one weakens the magnet flux:
  // 10 A at -30 degrees gives iq 8.66 and id -5.
  const float iq = in.ia * std::cos(theta), id = in.ia * std::sin(theta);
  const float ldr = in.ld(in.nb, in.ni), lqr = in.lq(in.nb, in.ni), psir = in.psi(in.ni);
  const float half_m = static_cast<float>(in.m) / 2.0f;
  const float fp = static_cast<float>(in.p);
  // Reluctance plus magnet torque, sign dropped so that a generator shows a positive value. With
  // the currents above, Ld 1e-5, Lq 2e-5, flux 1e-3, p 2 and m 3: (4.33e-4 + 8.66e-3) * 2 * 1.5 =
  // 0.0273 Nm/mm.
  const float t0 = std::abs(((ldr - lqr) * id * iq + iq * psir) * fp * half_m);
  line(unit, std::string("[").append(56, '*'));
  line(unit, kTitle);
  labelled(unit, "Windings Current (peak) I  [A]      :", in.ia);
  labelled(unit, "Angle I vs. Up             [Degr]   :", in.beta0);
  if (in.excited()) {
    if (in.rz) {
      labelled(unit, "LD                         {H]      :", ldr);
      labelled(unit, "LQ  at nom. current        [H]      :", lqr);
    } else {
      labelled(unit, "LD                         [H/mm]   :", ldr);
      labelled(unit, "LQ at nom. current         [H/mm]   :", lqr);
    }
  }
  if (in.linear) {
    // Equal power turns torque into force: F = 2 pi T / (p * period), the 1000 taking the period
    // from mm to m. 0.0273 Nm/mm with a period of 60 mm and p 2 gives about 1.43 N/mm.
    const float f0 = 2.0f * t0 * kPi * 1000.0f / in.period / fp;
    labelled(unit, in.rz ? "Force:                     [N]      :"
                         : "Force:                     [N/mm]   :",
             f0);
  } else {
    labelled(unit, "Torque TO                  [Nm/mm]  :", t0);
    labelled(unit, "Torque constant Kt (peak)  [Nm/A]   :", t0 * in.length / in.ia);
    io::write_fmt(unit, "( A37)", "Kt = TO X L /I                       ");
  }
  if (in.flux()) {
    if (in.rz) {
      labelled(unit, "Magn.Flux no-load (RMS)    [Vs]     :", in.psi0 / kSqrt2);
      labelled(unit, "Magn.Flux load   (RMS)     [Vs]     :", psir / kSqrt2);
    } else {
      labelled(unit, "Magn.Flux no-load (RMS)    [Vs/mm]  :", in.psi0 / kSqrt2);
      labelled(unit, "Voltage Up  (RMS)  no-load [V]      :",
               in.psi0 * in.omega * in.length / kSqrt2);
      labelled(unit, "Magn.Flux load   (RMS)     [Vs/mm]  :", psir / kSqrt2);
      labelled(unit, "Voltage Up  load (RMS)     [V]      :", psir * in.omega * in.length / kSqrt2);
    }
  }
  // At a current angle of 0 the load value equals Kt in magnitude, since id vanishes and the
  // torque is iq times the flux. Both lines are written without a flux test, so a rotor without
  // magnets shows values near 0.
  labelled(unit, "Voltage const Ke noload (peak) [Vs] :", in.psi0 * half_m * in.length * fp);
  labelled(unit, "Voltage const Ke load (peak) [Vs]   :", half_m * psir * in.length * fp);
  io::write_fmt(unit, "( A37)", "Ke = m/2 Flux load x L x POLPAAR_ZAHL");
  if (in.linear) {
    fixed(unit, "Speed                      [m/s]    :", in.speed);
    fixed(unit, "Armature length            [mm]     :", in.length);
  } else {
    fixed(unit, "Speed                      [1/min]  :", in.speed);
    io::write_fmt(unit, "( A37,A1,I3)", "Number of Poles                     :", kTab, 2 * in.p);
    fixed(unit, "Armature length            [mm]     :", in.length);
    fixed(unit, "Airgap diameter            [mm]     :", 2000.0f * in.radius);
  }
}

void parameter_table(int unit, const LdLqInputs& in) {
  // For an excited rotor the flux column becomes a voltage, so the flux is multiplied by the
  // electrical angular speed: 1500 1/min with 2 pole pairs gives 314.16 1/s. Other rotors keep the
  // flux itself.
  const float k = !in.exc ? 1.0f
                  : in.linear
                      ? in.speed * static_cast<float>(in.p)
                      : 2.0f * kPi * in.speed * static_cast<float>(in.p) / 60.0f;
  heading(unit, {"  Wdg.-Curr ", " Angle Beta ", "      Ld    ", "      Lq    ",
                 in.exc ? " Voltage Up " : "   Psi_magn ", "     Psi_d  ", "     Psi_q  ",
                 "   Torque         "});
  heading(unit, {" [A (RMS)]  ", "    [Degr]  ", "    [H/mm]  ", "    [H/mm]  ",
                 in.exc ? "[V/mm(RMS)]" : "[Vs/mm(RMS)]", "[Vs/mm(RMS)]", "[Vs/mm(RMS)]",
                 "   [Nm/mm]  "});
  empty(unit);
  for (int i = 1; i <= in.ni; ++i) {
    for (int j = 1; j <= in.nb; ++j) {
      const float b = in.beta(j) * kPi / 180.0f;
      // Grid currents are RMS here, so the peak magnet flux is divided by kSqrt2 before it joins
      // the d-axis sum.
      row(unit,
          {in.cur(i), in.beta(j), in.ld(j, i), in.lq(j, i), k * in.psi(i) / kSqrt2,
           in.ld(j, i) * in.cur(i) * std::sin(b) + in.psi(i) / kSqrt2,
           in.lq(j, i) * in.cur(i) * std::cos(b), model_torque(in, j, i)});
    }
    empty(unit);
  }
}

void comparison_table(int unit, const LdLqInputs& in) {
  // A short run (12 move steps or fewer) of a winding of more than one slot per pole and phase
  // keeps the rotor and moves the currents on slot by slot: its torque is that of one rotor
  // position, which may lie well off the mean over the rotor positions.
  if (in.windings_moved) write_standing_rotor_note(unit);
  heading(unit, {" Wdg.-Curr  ", " Angle Beta ", " Torque FE  ", " Torque sim ", " Voltage FE ",
                 " Voltage sim", " Angle Up-U "});
  heading(unit, {"  [A (RMS)] ", "    [Degr]  ", "     [Nm]   ", "     [Nm]   ", "  [V (RMS)] ",
                 "  [V (RMS)] ", "   [Degree] "});
  for (int i = 1; i <= in.ni; ++i) {
    for (int j = 1; j <= in.nb; ++j) {
      // The q flux takes Lq of the last current step at the same angle.
      const float psid = in.ld(j, i) * LdLqInputs::cell(in.grid->id, j, i) + in.psi(i);
      const float psiq = in.lq(j, in.ni) * LdLqInputs::cell(in.grid->iq, j, i);
      // Induced voltage of the total flux, without a resistive drop. Fluxes of 0.003 and 0.004
      // Vs/mm give 0.005; at 314.16 1/s and 100 mm that is 111 V. The magnitude of omega keeps it
      // positive for either direction.
      const float usim =
          std::sqrt(psid * psid + psiq * psiq) * std::abs(in.omega) * in.length / kSqrt2;
      // The FE torque is taken as stored, while the model torque is per millimetre and needs the
      // length. The last angle is neither wrapped nor shifted for a reluctance rotor: phases 3 and
      // -1 rad show as 229 degrees.
      row(unit,
          {in.cur(i), in.beta(j), LdLqInputs::cell(in.sim->torque_mean, j, i),
           in.length * model_torque(in, j, i),
           LdLqInputs::cell(in.sim->volt_fund, j, i) / kSqrt2, usim,
           (LdLqInputs::cell(in.sim->volt_phase, j, i) - in.phi0) * 180.0f / kPi});
    }
    empty(unit);
  }
}

void inductance_table(int unit, const LdLqInputs& in) {
  empty(unit);
  for (const char* text :
       {"Self-and Mutal-Inductances Laa and Lab", "Laa =     Lho + Lh2 cos(2alpha)",
        "Lab = -0.5Lho + Lh2 cos(2alpha-2pi/m)", "Lac = -0.5Lho + Lh2 cos(2alpha-4pi/m)",
        "Psim = Psimo cos(alpha)", "", "Ld = 1.5 Lho + 1.5Lh2", "Lq = 1.5 Lho - 1.5Lh2",
        "Lho = (Ld + Lq)/3", "Lh2 = (Ld - Lq)/3", ""}) {
    // An empty text in the list stands for a blank record between the groups of formulas.
    if (*text == '\0')
      empty(unit);
    else
      line(unit, text);
  }
  heading(unit, {"  Wdg.-Curr ", " Angle Beta ", "     Lho    ", "     Lh2    ", "   Psi_magn "});
  heading(unit, {"   [A(RMS)] ", "    [Degr]  ", "    [H/mm]  ", "    [H/mm]  ", "[Vs/mm(RMS)]"});
  for (int i = 1; i <= in.ni; ++i) {
    // Solves the two printed equations for Lho and Lh2. Ld 1.2e-5 and Lq 3e-5 give 1.4e-5 and
    // -0.6e-5, and 1.5 * (1.4e-5 - 0.6e-5) is Ld again; Lh2 is negative whenever Lq exceeds Ld.
    for (int j = 1; j <= in.nb; ++j)
      row(unit,
          {in.cur(i), in.beta(j), (in.ld(j, i) + in.lq(j, i)) / 3.0f,
           (in.ld(j, i) - in.lq(j, i)) / 3.0f, in.psi(i) / kSqrt2});
    empty(unit);
  }
}

}  // namespace multi_ld_lq_file

// Writes its two lines without any test; the caller decides whether the run was of that kind, as
// comparison_table does with windings_moved.
void write_standing_rotor_note(int unit) {
  using multi_ld_lq_file::line;
  line(unit, " Torque FE of 12 move steps or fewer: the rotor at one position, the currents");
  line(unit, " moved on slot by slot; the mean over the rotor positions takes more steps");
}

namespace multi_ld_lq_file {

// The inputs of the section for the peak current per parallel path `current`.
LdLqInputs ldlq_inputs(float current, int reluctance_flag) {
  const MachineParam& mp = *state().base.machine;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  LdLqInputs in;
  // The argument is the current of one parallel path; the section reports the whole winding, so 10
  // A in 2 paths becomes 20 A.
  in.ia = current * mp.num_par_wdgs;
  in.beta0 = mc.beta_angle;
  in.omega = mp.omega;
  in.length = mp.arm_length;
  in.speed = mp.speed;
  in.radius = mp.fc_radius;
  in.period = mp.move_period;
  in.p = mp.num_pol_pair;
  in.m = mc.num_windings;
  // The clamp keeps each later step index inside the grid tables, whatever counts the run control
  // holds; a negative count becomes 0 and the table loops do not run.
  in.ni = std::clamp(mc.n_cur, 0, kMaxGridCurrents);
  in.nb = std::clamp(mc.n_beta, 0, kMaxGridAngles);
  in.linear = mc.linear_flag != 0;
  in.windings_moved = mc.phase_wdg_mode != 0;
  in.rz = control().coord_system == kCoordRz;
  in.exc = model::machine_data().rotor_exc.winding_flag != 0;
  in.reluctance = reluctance_flag != 0;
  in.grid = state().calc.ident_grid.get();
  in.sim = &state().calc.results->motor_sim;
  // The no-load flux and phase are read from the stored results, so they must be in place before
  // the section is written.
  in.psi0 = in.sim->psi_noload;
  in.phi0 = in.sim->noload_phase;
  return in;
}

// The grid identifies the machine's d/q parameters: more than one current angle on a rotor
// with magnet flux, or a reluctance or excited rotor.
bool grid_identifies(const LdLqInputs& in) {
  // A magnet rotor with a single angle step gives false and so gets the rated lines but no tables;
  // a rotor without flux or either flag gives false for any number of angles.
  return (in.nb > 1 && in.flux()) || in.reluctance || in.exc;
}

}  // namespace multi_ld_lq_file

// Stores the inductances of the last grid point for the whole machine. On false the stored values
// stay as they were, so a caller must not take them as belonging to this run.
bool take_rated_ld_lq(float current, int reluctance_flag) {
  using namespace multi_ld_lq_file;  // NOLINT(google-build-using-namespace)
  if (std::abs(current) < kNoCurrent) return false;
  const LdLqInputs in = ldlq_inputs(current, reluctance_flag);
  if (!grid_identifies(in)) return false;
  CalcResultValues& v = *state().calc.result_values;
  // Per-millimetre value times the iron length: 1.2e-5 H/mm over 100 mm is 1.2e-3 H.
  v.ld = in.ld(in.nb, in.ni) * in.length;
  v.lq = in.lq(in.nb, in.ni) * in.length;
  return true;
}

void file_multi_ld_lq(int unit, float current, int reluctance_flag) {
  using namespace multi_ld_lq_file;  // NOLINT(google-build-using-namespace)
  if (std::abs(current) < kNoCurrent) return;
  const LdLqInputs in = ldlq_inputs(current, reluctance_flag);
  // Written before the grid test, so a run with one current angle still gets its rated values.
  rated_lines(unit, in);
  if (!grid_identifies(in)) return;
  line(unit, std::string("[").append(62, '*').append(17, ' '));
  line(unit, kTitle);
  empty(unit);
  parameter_table(unit, in);
  comparison_table(unit, in);
  if (in.excited()) inductance_table(unit, in);
  // Leaves the rated inductances in the program state as well. Its result can be dropped because
  // the same current and grid tests have already passed above.
  take_rated_ld_lq(current, reluctance_flag);
}

}  // namespace quelm::calc
