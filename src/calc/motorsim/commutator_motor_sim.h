// The commutator-motor simulation `cm_motor_sim`: the rotor moved over one period of the
// multi-position calculation, once without armature current (no-load: the phase angles of the
// armature windings, the brush voltage and the voltage constant) and once per current step
// with the commutation currents (load: the torque), the flux tables of the steps left for the
// characteristic routines, the winding lines in a "BCH" result file. The model, the coordinate
// system and `maxcop` are put back at every end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "calc/motorsim/commutator_setup.h"
#include "calc/multi/motor_sim_results.h"

namespace quelm::calc {

// The commutator current file as the caller read it: the status of `read_com_file` (0 read, 2
// no file, other values unreadable) and its path (rewritten with the identified phase angles).
// An interactive run lets the user choose and read the file through `choose` (status and path
// as above); a batch run takes the file the script read. `before_path`, when set, runs just
// before the torque path is laid (the caller derives the path input's point spacing there).
struct CmCurrentFile {
  int status = 0;
  std::string path;
  std::function<int(std::string& path)> choose;
  std::function<void()> before_path;
};

// `cm_motor_sim`: `par` the 30 dialog values (the first 19 used, corrected in place), `gpar`
// and `ipar` the template values (kept as they are); `error` 0 or 1 with `message` (60
// characters).
void cm_motor_sim(CmParams& par, std::array<float, 10>& gpar, std::array<std::int32_t, 10>& ipar,
                  int& error, std::string& message, CmCurrentFile& file);

// The rectified brush voltage over the positions of a run: `flux[i]` the flux linkage of
// armature winding i over the positions (Vs), `angle` the mechanical position angles
// (degrees), `phases` the windings' phase angles (electrical degrees), `brush` the electrical
// brush angle, `omega` the mechanical angular speed (1/s). A winding whose electrical angle
// lies within `half_zone` of a brush contributes nothing, the others the magnitude of their
// induced voltage; the sum over the windings divided by the parallel circuits. The end
// positions take their neighbours' values; fewer than 3 positions give an empty curve.
struct CmBrushInput {
  std::span<const float> angle;
  std::vector<std::vector<float>> flux;
  std::span<const float> phases;
  float brush = 0.0f;
  int pole_pairs = 1;
  float half_zone = 0.0f;
  float omega = 0.0f;
  int circuits = 1;
};
std::vector<float> cm_brush_voltage(const CmBrushInput& in);

// The mean of the brush voltage over one period (its zero-order Fourier coefficient, orders
// round((N - 3) / 2) limited to 3..21); `angle` degrees as above.
float cm_mean_voltage(std::span<const float> angle, std::span<const float> voltage);

// The constants of a run into the flux tables (entry 0 the leading entry, steps 1..K): kE into
// the EMK table as the excitation asks (independent: entry 0; series: entry 1, with 0 in entry
// 0), the three standard steps completed for K below 2 (K becomes 3), then every entry 0..K
// divided by the armature length (mm).
void cm_constants(MotorFluxTables& t, float ke, bool independent, int steps, float length_mm);

// Messages of the run.
inline constexpr const char* kCmNoFileText = " no cmm- file found";
inline constexpr const char* kCmNoInputText =
    " No input file, Use editor to make file with name and extension .cmm";
inline constexpr const char* kCmNoCurrentText = "Armature current <= 0.0";
inline constexpr const char* kCmFieldErrorText = "error in field calculation";
inline constexpr const char* kCmCalcErrorText = " Error in Commutator-Motor Calc. ";
inline constexpr const char* kCmNoArmatureCurrentText = " Armature has no current ";
// More armature windings than the runs over the positions keep flux linkages and phase angles
// for (`kMaxPosWindings`).
inline constexpr const char* kCmTooManyCoilsText = " More than 50 armature windings in the .cmm file ";

}  // namespace quelm::calc
