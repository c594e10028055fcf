/*
 * Collects the results of the last run into one plain structure and prints from it the machine
 * data section, deriving loading, force density, power and efficiency on the way. The printing
 * part takes its figures from that structure alone, so it can be run on values set by hand. The
 * entry point joins the two and stores the returned scale factor back into the program state.
 * Index 0 of the loss arrays is no load throughout, and the load case count decides which of the
 * other entries are printed.
 */
#include "calc/pmsim/write_machine_loading.h"

#include <cmath>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "io/units/fortran_io.h"
#include "model/materials/loss_data.h"
#include "model/windings/machine_data.h"

namespace quelm::calc {

namespace {

constexpr const char* kValue = "(A37,A1,F12.4)";
// Inductances need the G form: a value such as 0.00001 H would appear as 0.0000 with four fixed
// decimals.
constexpr const char* kGeneral = "(A37,A1,G12.4)";
constexpr float kNoFlux = 1e-6f;
constexpr float kKiloTorque = 10000.0f;  // N m from which the torque is written in kN m
constexpr float kKiloPower = 1000.0f;    // W from which the power is written in kW
constexpr int kPhases = 3;               // the section always states three phases

void value(int unit, std::string_view label, float v) {
  io::write_fmt(unit, kValue, std::string(label), std::string("\t"), v);
}

void empty(int unit) { io::write_fmt(unit, "(A)"); }

// The losses of one load case.
void case_block(int unit, const MachineLoadingInputs& in, int k) {
  const auto c = static_cast<std::size_t>(k);
  empty(unit);
  value(unit, "Beta-angle                   [Degr] :", in.beta[c]);
  value(unit, "Stator-Fe-Losses                [W] :", in.stator_fe[c]);
  value(unit, "Rotor-Fe-Losses                 [W] :", in.rotor_fe[c]);
  value(unit, "Magnet-Losses                   [W] :", in.magnet[c]);
}

}  // namespace

MachineLoadingInputs machine_loading_inputs() {
  MachineLoadingInputs in;
  const MachineParam& mp = *state().base.machine;
  const CalcResultValues& v = *state().calc.result_values;
  const ShapeSetup& su = loss_state().shape_setup;
  const model::MachineData& md = model::machine_data();
  // Any co-ordinate system other than polar counts as linear, which suppresses the section.
  in.linear = control().coord_system == kCoordPolar ? 0 : 1;
  in.load_cases = v.load_case_index;
  in.radius = mp.fc_radius;
  in.pole_pairs = mp.num_pol_pair;
  in.model_poles = mp.npols_gen;
  in.parallel = mp.num_par_wdgs;
  in.length = mp.arm_length;
  in.speed = mp.speed;
  in.skew_angle = mp.skew_angle;
  // The run keeps the resistance of its copper losses as the stator resistance.
  in.stator_resistance = v.resistance;
  in.cu_resistance = v.resistance;
  in.fill_factor = state().model.cu_loss->cufilfact[1];
  in.conductors = su.total_turns;
  in.conductor_density = su.rows.empty() ? 0.0f : su.rows.front().density_per_ampere;
  in.excitation_winding = md.rotor_exc.winding_flag;
  in.excitation_current = md.rotor_exc.current;
  in.torque = v.torque;
  in.current = v.current;
  in.ld = v.ld;
  in.lq = v.lq;
  in.magnet_flux = v.flux_magnet;
  in.stator_fe[0] = v.fe_losses_stator_noload;
  in.rotor_fe[0] = v.fe_losses_rotor_noload;
  in.magnet[0] = v.losses_magnet_noload;
  // The results number the load cases from 0, whereas here they move up by one to leave index 0 to
  // no load; beta[0] stays 0.
  for (std::size_t k = 1; k <= 3; ++k) {
    in.stator_fe[k] = v.fe_losses_stator[k - 1];
    in.rotor_fe[k] = v.fe_losses_rotor[k - 1];
    in.magnet[k] = v.losses_magnet[k - 1];
    in.beta[k] = v.beta_opt[k - 1];
  }
  return in;
}

float write_loading_section(int unit, int reluctance_flag, const MachineLoadingInputs& in) {
  // Written as a negated comparison so that a radius that is not a number is turned away too.
  if (in.linear != 0 || !(in.radius > 0.0f)) return 0.0f;
  // Clamped to 0 to 3, since the count also serves as an index into arrays of four entries.
  const int n = in.load_cases < 0 ? 0 : in.load_cases > 3 ? 3 : in.load_cases;
  const auto last = static_cast<std::size_t>(n);
  const float a = in.parallel == 0.0f ? 1.0f : in.parallel;
  const float r = in.radius;
  // Scales the modelled part up to the whole machine: 4 pole pairs with 2 poles in the model give
  // 8 / 2 = 4.
  const float poles_factor = 2.0f * static_cast<float>(in.pole_pairs) /
                             static_cast<float>(in.model_poles);
  const float f = poles_factor / a;
  const float i = in.current;
  const float t = in.torque;

  std::string rule(1, '[');
  rule.append(59, '*').append(20, ' ');
  io::write_fmt(unit, "(A)", rule);
  io::write_fmt(unit, "(A)", "Machine Data: ");
  empty(unit);
  io::write_fmt(unit, "(A37,A1,I2)", "Number of phases                    :", "\t", kPhases);
  value(unit, "Phase Current (RMS)             [A] :", i);
  if (n >= 1) value(unit, "Beta-angle                   [Degr] :", in.beta[last]);
  if (in.excitation_winding != 0)
    value(unit, "Exitation Current             [A]    :", in.excitation_current);
  // Ampere-conductors per metre of circumference, divided by 1000 for kA/m. With f = 4, 100
  // conductors, 10 A and r = 0.05 m this is 4000 / 0.314 / 1000, about 12.7 kA/m.
  const float loading = f * in.conductors * i / (kTwoPi * r) / 1000.0f;
  const float density = in.conductor_density * i / a;
  value(unit, "Current loading (RMS)       [kA/m]  :", loading);
  value(unit, "Current Density (RMS)       [A/mm2] :", density);
  value(unit, "Cu fillfactor                 [%]   :", 100.0f * in.fill_factor);
  // The factor 10 turns kA/m into A/cm.
  value(unit, "Therm.Loading A*J (RMS) [A2/cm.mm2] :", 10.0f * loading * density);
  // The comparison is signed, so a negative torque stays in N m however large it is; the power
  // below behaves the same way.
  if (t >= kKiloTorque) value(unit, "torque [kNm]                        :", t / 1000.0f);
  else value(unit, "torque [Nm]                         :", t);
  // Torque over radius is the force, spread over the surface 2 pi r times length. With the length
  // in mm and the rest in SI units the quotient is already in kN/m2: 10 N m, 0.05 m and 100 mm
  // give about 6.4.
  value(unit, "Force Density               [kN/m2] :", std::fabs(t / (2.0f * r * kPi * r * in.length)));
  if (in.skew_angle > 0.0f)
    value(unit, "Axial Force                 [N]     :",
          std::tan(in.skew_angle * kPi / 180.0f) * t / r);
  empty(unit);

  // Inductances, resistance and magnet flux.
  if (std::fabs(in.magnet_flux) > kNoFlux || reluctance_flag != 0) {
    if (in.ld > 0.0f)
      io::write_fmt(unit, kGeneral, "Inductance Ld                   [H] :", "\t", in.ld);
    if (in.lq > 0.0f)
      io::write_fmt(unit, kGeneral, "Inductance Lq                   [H] :", "\t", in.lq);
    if (in.stator_resistance > 0.0f)
      value(unit, "Stator Resistance             [Ohm] :", in.stator_resistance);
    if (std::fabs(in.magnet_flux) > kNoFlux)
      value(unit, "Magn. Flux Psim RMS           [Vs] :", in.magnet_flux);
  } else {
    value(unit, "Stator Resistance              [Ohm] :", in.stator_resistance);
    io::write_fmt(unit, "(A)", "load case Flux Psim not defined");
  }

  value(unit, "Armature Length               [mm] :", in.length);
  value(unit, "Simulation factor:2p/psim           :", poles_factor);
  value(unit, "Speed                       [1/min] :", in.speed);
  // Angular speed is 2 pi n / 60, hence pi / 30: 3000 1/min and 10 N m give about 3142 W, printed
  // as 3.1416 kW.
  const float power = in.speed * kPi * t / 30.0f;
  if (power >= kKiloPower) value(unit, "Mechanical Power               [kW] :", power / 1000.0f);
  else value(unit, "Mechanical Power                [W] :", power);

  // No load and the load cases.
  if (in.stator_fe[0] > 0.0f) {
    empty(unit);
    value(unit, "Stator-Fe-Losses noload         [W] :", in.stator_fe[0]);
    value(unit, "Rotor-Fe-Losses noload          [W] :", in.rotor_fe[0]);
    value(unit, "Magnet-Losses noload            [W] :", in.magnet[0]);
  }
  // Losses in entry 2 start the list there and leave entry 1 out. Three cases with a no-load entry
  // print 2 and 3, and so do two cases without one.
  if (in.stator_fe[2] > 0.0f || in.rotor_fe[2] > 0.0f) {
    // Without a no-load entry the cases run one further; none is held past the third.
    const int m = in.stator_fe[0] != 0.0f ? n : n + 1;
    for (int k = 2; k <= m && k <= 3; ++k) case_block(unit, in, k);
  } else if (in.stator_fe[1] > 0.0f || in.rotor_fe[1] > 0.0f) {
    for (int k = 1; k <= n; ++k) case_block(unit, in, k);
  }

  // Copper losses and efficiency.
  if (n >= 2 || in.stator_fe[0] == 0.0f) {
    const float cu = i * i * static_cast<float>(kPhases) * in.cu_resistance;
    value(unit, "Cu-Losses                       [W] :", cu);
    if (std::fabs(power) > 0.0f) {
      const float losses = n == 0 ? in.stator_fe[0] + in.rotor_fe[0] + cu
                                  : in.stator_fe[last] + in.rotor_fe[last] + in.magnet[last] + cu;
      // Positive power is output, so the losses are added to get the input: 900 W with 100 W lost
      // is 90 %. Negative power is mechanical input, so they are subtracted: 1000 W with 100 W
      // lost is also 90 %.
      const float eta = power > 0.0f ? 100.0f * power / (losses + power)
                                     : 100.0f * (std::fabs(power) - losses) / std::fabs(power);
      value(unit, "Efficiency                           :", eta);
    }
  }
  return f;
}

void write_machine_loading(int unit, int reluctance_flag) {
  const MachineLoadingInputs in = machine_loading_inputs();
  // Repeats the section's own condition so that a skipped section leaves the stored scale factor
  // as it was, instead of overwriting it with 0.
  if (in.linear != 0 || !(in.radius > 0.0f)) return;
  MachineParam& mp = *state().base.machine;
  // The inputs were copied before this correction, which is why the section replaces a parallel
  // count of 0 itself.
  if (mp.num_par_wdgs == 0.0f) mp.num_par_wdgs = 1.0f;
  state().calc.result_values->machine_scale = write_loading_section(unit, reluctance_flag, in);
}

}  // namespace quelm::calc
