// What the loss engines read of a multi-position run and of the loss data: the stored positions
// and flux densities, the scale of the positions, the loss frequency `frq` and the material
// factor of a set, and the calls of the script's loss function `pfe` through the script
// layer's sink.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "calc/losses/loss_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

// Movement modes of the run (`move_action` of the multi-position control).
inline constexpr int kMoveRotation = 0;
inline constexpr int kMoveLinear = 1;
inline constexpr int kMoveTime = 2;
// The protocol switch of the Fourier transforms that writes nothing.
inline constexpr int kFourierNoProtocol = 1;

// The stored positions of the run: `steps` move steps, samples 1..steps + 1 (radians for a
// rotation, metres for a linear movement, seconds for a movement in time).
struct RunSamples {
  int steps = 0;
  std::span<const float> positions;
  float last_position() const {
    return positions.empty() ? 0.0f : positions[static_cast<std::size_t>(steps)];
  }
};
RunSamples run_samples();

// The scale of the positions of the run for the period window: degrees for a rotation,
// millimetres for a linear movement, `time_scale` for a movement in time. A run whose moving
// part does not move is a movement in time (its movement mode becomes 2).
float position_scale(float time_scale);
// The same scale, the movement mode left as it is.
float position_scale_of_run(float time_scale);

// The samples of one stored element or magnet entry at the operating point (i, j): x[l] = t
// times the position, the two components in tesla, l = 1..m (at x[l - 1]). false, and nothing
// read, when the stores do not hold them.
using SampleRow = std::array<float, kMaxPositions + 1>;
bool run_flux_densities(const Array4<std::int16_t>& b1, const Array4<std::int16_t>& b2,
                        int index, int i, int j, int m, float t, SampleRow& x, SampleRow& c1,
                        SampleRow& c2);

// Whether the stores hold flux densities of the run's positions at the operating point (i, j):
// the point lies within them, a value at one of its positions is not 0 and it was stored over
// the positions of the run (`run_point_positions`). A run stores only the operating points it
// solves (a run under load its load cases from j = 2 on, not the no-load case j = 1); the
// others stay cleared, and losses read from them would be 0.
bool run_stored_point(int i, int j);

// Whether values stored over the positions `stored` (an array's `positions_at`) are samples of
// the run: the stored positions start where the run's start, go by the run's step and reach the
// run's end. The stores keep an earlier run's values at the points a later run did not compute
// (a no-load run, then one under load), read together when both ran over the same positions;
// one over other positions would be read with the later run's count and step. Values of
// positions not known (read from a model file) are taken as the run's; a point where nothing
// was stored since the array was allocated holds none. Every reader of the stores asks this of
// the array it reads.
bool run_positions_held(const std::optional<StoredPositions>& stored);
// The same of the element flux densities at the operating point (i, j).
bool run_point_positions(int i, int j);
// What the operating point (i, j) was stored over against the run, short enough for a status
// text: "31 pos. 0..90 deg, run of 7 pos. 0..90 deg" (the count and the range, which give
// the step); empty when it holds the run's positions.
std::string point_positions_text(int i, int j);
// The same two of the magnet flux densities, which the magnet losses of the stored operating
// points read (`calc_magnet_losses_pos`). The magnet arrays are reallocated alone when a later
// run lists more magnet elements: an operating point the element arrays keep from an earlier
// run then holds no magnet flux densities.
bool run_stored_magnet_point(int i, int j);
std::string magnet_point_positions_text(int i, int j);

// `frq`: the frequency of the loss evaluation (Hz), its magnitude.
float loss_frequency();
// `ffactor` of loss set 1 or 2: the material factor of both loss parts.
float loss_ffactor(int set);

// `pfe` of the script with seven or nine arguments, through the script layer's sink. Without a
// script the call fails as a script call fails.
PfeValues call_pfe7(float bx, float by, float khy, float frq, float kfs, float z, float d);
PfeValues call_pfe9(float bx, float by, float bmin, float bmax, float frq, float nu, float elkey,
                    float z, float d);

// The texts of a failed call of `pfe`.
inline constexpr const char* kPfe7CallError =
    "can't call script function 'pvh,pvw,status = pfe(bx,by,khy,frq,kfs,z,d)': ";
inline constexpr const char* kPfe9CallError =
    "Can't call script function 'pvh,pvw,status = pfe(bx,by,bmin,bmax,frq,nu,elkey,z,d)': ";
inline constexpr const char* kPfeNoStatus = "function 'pfe' must return a third number (status)";
inline constexpr const char* kPfeNoEddy =
    "function 'pfe' must return a second number (eddy current losses)";
inline constexpr const char* kPfeNoHysteresis =
    "function 'pfe' must return a first number (hysteresis losses)";
inline constexpr const char* kPfeErrorStatus = "function 'pfe' returns error status";

}  // namespace quelm::calc
