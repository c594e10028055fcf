// `calc_pmysn`: the simulation core of a synchronous machine (permanent magnets, a current-fed
// rotor winding, a current-carrying rotor superelement, or a pure reluctance rotor) over the
// move positions of one movement period. Two situations, each one multi-position run:
//  - no load: no stator current; the no-load flux linkages fix every winding's voltage phase,
//    the fundamental magnet flux psi_0 and the reference phase phi_0 of the first winding (a
//    reluctance rotor makes no no-load run: a current-angle scan with the test current stands
//    for it when the load situation is asked for);
//  - load: every winding carries the peak current I at its no-load phase angle shifted by the
//    current angle beta (given, or optimised for the largest torque or force).
// The caller opens the result file (the result-file unit of `file_units`), fills the winding
// current table from the current-waveform file, sets the machine data, the move path and the
// counts of `multi_ctrl`, and writes its own sections afterwards.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "calc/multirun/multi_run.h"

namespace quelm::calc {

// Texts of the core (blank-padded to their lengths when shown or written).
inline constexpr const char* kPmSimWorking = "     Working in PM-Syn-Motor             ";
inline constexpr const char* kPmSimRadiusZero = " Error in PM-Syn-motor, Force radius zero";
inline constexpr const char* kPmSimRunError = " Error in PM-Syn-motor calc. ";
inline constexpr const char* kPmSimNoLoadOnly = " Movesteps = 0, No-Load only ";
inline constexpr int kPmSimNameLength = 40;
// An engine condition after the no-load run that counts as success.
inline constexpr int kPmSimAcceptedStatus = 119;
// Runs of at most this many positions rebuild the phase windings on the side of the currents.
inline constexpr int kPmSimFewPositions = 12;
// The current-angle ranges (degrees) of the optimisation: the load situation, and the scan that
// stands for the no-load run of a reluctance rotor.
inline constexpr float kPmSimOptStart = -86.0f, kPmSimOptEnd = 75.0f;
inline constexpr float kPmSimRelStart = -100.0f, kPmSimRelEnd = 140.0f;

// One call of the core, by meaning.
struct PmSimRun {
  int noload = 1;         // in/out: compute the no-load situation (0 after the reluctance scan)
  int load = 1;           // compute the load situation
  int optimise = 0;       // in/out: optimise the current angle (0 after the reluctance scan)
  float current = 0.0f;   // peak winding current of the load situation and the test current, A
  int step_from_mesh = 1; // the periodicity switch of both runs (0: the range is never reduced)
  float beta_g = 0.0f;    // given current angle (current against induced voltage), degrees; 0 none
  int motor = 1;          // 1 motor, 0 generator
  // The force-density file units of the runs, handed to the engines unchanged.
  std::array<int, 17> path1_units{};
  std::array<int, 16> path2_units{};
  std::array<int, 51> line_units{};
  int field_unit = 0;
  // out: the names of the no-load curves along air gap 1, air gap 2 and the additional path
  // (40 characters each).
  std::string name1, name2, name3;
  int status = 0;         // out: 0, or the error of the winding geometry or of an engine
  std::string message;    // out: why a no-load run over its move range was refused
};

// What the core needs of the layers above it; an unset service does nothing. `save_model` and
// `restore_model` keep the model and put it back (around the phase-winding rebuild of a short run;
// the menus and scripts keep it in memory, the model file untouched), `save_fast` and
// `restore_fast` the fast work state (around the reluctance scan; a status other than 0, a snapshot
// not taken or not put back, ends the run with that status and its text in `message`); `multi` the
// services of both multi-position runs. `optimize`, `load_run` and `load_draw`, when set, replace
// the current-angle optimisation (`optimize_be`: result-file unit, start and end angle, rotation,
// reluctance and motor flags, the reference phase angles; the angle left in `beta_angle` of
// `multi_ctrl`), the load run (`calc_motor_sim_multi`, its status in the argument) and its pages
// and result section (`fem_syn_torq_draw`).
struct PmSimServices {
  std::function<int()> save_model, restore_model;
  std::function<int()> save_fast, restore_fast;
  MultiRunServices multi;
  std::function<void(int, float, float, int, int, int, std::span<float>)> optimize;
  // The no-load run in place of the multi-position engine (`calc_field_multi`).
  std::function<void(MultiRunArgs&)> noload_run;
  std::function<void(int&)> load_run;
  std::function<void()> load_draw;
  // The magnets of the model for the excitation section: elements with a magnetisation and the
  // largest remanence among them (T).
  int magnet_count = 0;
  float remanence = 0.0f;
};

void calc_pmysn(PmSimRun& run, const PmSimServices& services = {});

// The harmonic count of the Fourier analysis of n no-load positions: NINT(0.5 n - 1), at most 49.
[[nodiscard]] int pm_sim_harmonic_count(int n);

// What a no-load run over `covered` of the movement period `tau` (both in degrees or both in mm)
// gives: a whole period (0.98 of it or more) the phase angles of the windings' induced voltages
// and the magnet flux; half a period (within 2 % of it) the same, its curves continued
// antiperiodically (the fundamental of a flux linkage turns its sign after half a period); any
// other range neither (the Fourier series of its curves would take the range for a period).
enum class PmSimNoLoadSpan { Whole, Half, Neither };
PmSimNoLoadSpan pm_sim_noload_span(float covered, float tau);
// The message of a refused range, " No-load range 30 [Degr]: period 180 or half of it" ([mm]
// for a linear machine; the numbers as "%g" writes them).
std::string pm_sim_noload_span_message(float covered, float tau, bool rotation);

// The current-angle steps of a load run without optimisation: a reluctance rotor one step at
// the given angle; else a given angle (not 0) as the second of two steps behind 0 (180 for a
// generator or an angle beyond 150 degrees in magnitude); else one step at 0.
struct PmSimBetaSteps {
  int count = 1;
  float beta1 = 0.0f, beta2 = 0.0f;
};
PmSimBetaSteps pm_sim_beta_steps(float beta_g, int motor, int reluctance);

// The no-load flux linkage curves of windings 1..m over the n positions x (degrees or mm) of a
// run covering less than 0.8 of the period tau continued anti-periodically to 2n - 1 points
// (x extended in place beyond n, the curve's working copy in y).
void pm_sim_continue_curve(std::span<float> x, std::span<float> y, int n);

// The Fourier analysis of the no-load flux linkages (`calc_results`: psi_0, phi_0, the mean and
// second harmonic of winding 1's voltage, the harmonic count): the windings' fundamental
// voltages averaged; x the positions in degrees or mm (extended in place when continued).
struct PmSimNoLoadFourier {
  float c1 = 0.0f;       // fundamental voltage amplitude, mean over the windings
  float psi0 = 0.0f;     // fundamental flux per unit of the iron length (c1 / (|omega| L))
  float phi0 = 0.0f;     // rad, atan2(-B'1, A'1) of winding 1
  float mean = 0.0f, c2 = 0.0f;
  int harmonics = 0;
};
PmSimNoLoadFourier pm_sim_noload_fourier(std::span<float> x, int n, int m, float tau,
                                         float omega, float length);

// The phase-angle block of the result file: the frame line, "Current Angles defined from
// no-load test :" and per winding of the current table its key, the current I (given to the
// winding as its amplitude) and its phase angle (degrees).
void write_noload_phase_angles(int unit, float current);

}  // namespace quelm::calc
