// The induction-machine calculation: the steady operation of a rotating or linear induction
// machine at up to three slips from the time-harmonic field solution. The stator windings are
// fed by a sinusoidal voltage system (one phase angle per winding from the voltage file) with
// their phase resistance and end-winding reactance as external impedance; the rotor conductors
// inside the force path carry slip x conductivity while the field is solved at the stator
// frequency. Per slip: torque (force) from the Maxwell stress along the path, rotor losses P2
// from the element losses, T2 = P2 / (s omega / p), phase voltage, current, power factor and
// input power.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/materials/max_induct.h"

namespace quelm::calc {

// The 15 values of the script calculation "asyn_motor", in the order of the script variables
// m.stator_volt, m.connect, m.frequency, m.re_winding, m.l_endwindg, m.arm_length (mm),
// m.eff_arm_len (mm), m.nphases, m.num_pol_pair, m.npols_gen, m.num_par_wdgs, m.slip1 ..
// m.slip3 (%), m.move_action.
using AsynMotorParams = std::array<float, 15>;

// One computed slip of the result table.
struct AsynSlipResult {
  float slip = 0.0f;
  float torque = 0.0f;  // from the path: N m (rotating) or N (linear)
  float u_ph = 0.0f, i_ph = 0.0f, p1 = 0.0f, cos_phi = 0.0f;
  float p2 = 0.0f, t2 = 0.0f;
  std::vector<float> u, i, p, dphi;  // per voltage-table winding
};

// The pointer entry of the force path, made by the user interface: the points of the path (m)
// and the radius of a circle about the origin (0 for a polyline); false when the entry was left
// or gave fewer than two points.
using AsynPathEntry = bool (*)(std::vector<float>& x, std::vector<float>& y, float& radius);

// What a run keeps: the voltage table and the force path, reused by later runs once a run got
// as far as its results (`setup_done`), and the results of the last run.
struct AsynState {
  bool operator==(const AsynState&) const = default;
  int setup_done = 0;  // `im_setup_done`
  std::vector<int> keys;
  std::vector<float> angles;  // degrees
  std::string voltage_file;
  std::vector<float> path_x, path_y;
  int connection = 0;
  float u = 0.0f, f = 0.0f, l_eff = 0.0f, frac = 0.0f, turns = 0.0f, p_max = 0.0f;
  int n_phases = 0;
  std::vector<AsynSlipResult> results;
  AsynPathEntry enter_path = nullptr;  // none: the path must be given by its radius
};

// The slips to compute of the three given (fractions): the second is skipped when equal to
// the first; the third when equal to either.
std::vector<float> asyn_slips(float s1, float s2, float s3);

// The connection code of m.connect: the value + 0.1 rounded half away from zero (0 open,
// 1 star, 2 delta).
[[nodiscard]] int asyn_connection(float value);

// The refusal of values that mean nothing, or an empty text: pole pairs or simulated poles
// below 1, a frequency of at most 0.01 Hz (a negative one too), an iron length not above 0, a
// negative rotor bar length (0 is the iron length). The text is that of the message line;
// `named`, when given, receives it with the value it refuses.
std::string asyn_refusal(const AsynMotorParams& params, std::string* named = nullptr);

// `induction_motor`: 0, or non-zero with its message shown on every early end: the refusals of
// `asyn_refusal` (before anything changes; the text naming the value into `reason` when given),
// a voltage file that cannot be read (its layout shown), no force path (radius 0: the path is
// picked through `enter_path` at a terminal; a batch run cannot), no conductor (the question of
// an external search answered No), a failed field solution or path force (conductivities,
// length factors and winding kinds restored in every case after the set-up). The voltages are
// drawn once the table is read; the results go to the result file and the result mask.
[[nodiscard]] int induction_motor(const AsynMotorParams& params, const std::string& voltage_file, float radius,
                                  std::string* reason = nullptr);

// The result file (ASM): its input part (the machine data of the run and the kind of
// calculation) and its result table (per computed slip the value row, one row per winding, the
// torque from the rotor losses and the rotor losses).

// Powers above this many watts are written in kilowatts.
inline constexpr float kAsynKilowattFrom = 555.0f;
// A winding whose |cos dphi| is below this gives no power and counts as cos dphi 0.
inline constexpr float kAsynMinCos = 0.01f;

// The input part: the values of the script variables as given, `turns` (the wires per slot side
// of the last table winding), "Linear Calculation" for `maxit` below 2, otherwise the curves in
// use with their losses, `maxit` and 100 x `maxcop`; then the title of the results.
void write_asyn_input(int unit, const AsynMotorParams& params, float turns, int maxit,
                      float maxcop, const std::vector<model::CurveInUse>& curves);

// The header of the result table (file and mask): torque (polar `coord_system`) or force, power
// in watts or kilowatts.
std::string_view asyn_table_header(int coord_system, bool kilowatts);

// The result table of the computed slips of `a` in watts, or in kilowatts when `a.p_max` is
// above 555 W; torque or force by `coord_system` (polar: torque).
void write_asyn_results(int unit, const AsynState& a, int coord_system);

}  // namespace quelm::calc
