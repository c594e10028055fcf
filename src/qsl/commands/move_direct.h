// The movement settings of the script commands `rotate` and `displace`, kept for the whole run,
// and their plain-value companions that check and execute one movement. A movement starts
// either from the initial state of the command (absolute) or from the current model
// (incremental); `rotate` keeps its initial state in the rotation buffer, `displace` in the
// displacement buffer, so that neither starts from the other's state. A movement that fails
// leaves the model as it was at the call.
#pragma once

#include <array>
#include <string>

#include "qsl/backends/lua_displace.h"  // kDisplaceMaxPoints

namespace quelm::qsl {

// Movement modes.
inline constexpr int kMoveAbsolute = 0;
inline constexpr int kMoveIncremental = 1;
inline constexpr int kMoveReset = 2;
inline constexpr int kMoveSave = 3;

// Internal checks: none, all, automatic (all at the first absolute move, then none).
inline constexpr int kMoveCheckNone = 0;
inline constexpr int kMoveCheckAll = 1;
inline constexpr int kMoveCheckAuto = 2;

// `rotate_state`
struct RotateState {
  bool operator==(const RotateState&) const = default;
  float agr = 0.0f;  // radius of the circle in the air gap, metres
  int dsel = 0;      // 1 the inner region moves, 0 the outer
  int dmod = kMoveAbsolute;
  int cmod = kMoveCheckAll;
  int mfact = 1;      // handed to the movement (0 is taken as 1 there)
  float dphi = -1.0f;  // angle step, radians (0 or less: one degree)
  int showpar = 0;     // above 0: the settings are listed after the trace
  int saved = 0;       // 1 while the initial state is in the rotation buffer
  // 1 while the kept move path and join state were made on the initial state by an absolute
  // turn: only then may a later absolute turn without checks reuse them.
  int path_on_initial = 0;
};

// `displace_state`
struct DisplaceState {
  bool operator==(const DisplaceState&) const = default;
  std::array<float, kDisplaceMaxPoints> ppx{}, ppy{};  // polygon corners, metres
  int npp = 0;
  int dsel = 1;  // 1 the elements inside the polygon move, 0 the outer ones
  int dmod = kMoveAbsolute;
  int cmod = kMoveCheckAll;
  int mfact = 1;
  float dphi = -1.0f;  // step length, metres (0 or less: 0.001)
  int showpar = 0;
  int saved = 0;  // 1 while the initial state is in the displacement buffer
  int path_on_initial = 0;  // as for `rotate`: the kept region and join were made on it
};

RotateState& rotate_state();
DisplaceState& displace_state();

// A model started or loaded anew has no initial state of either command yet: the saved flags
// and the kept path and air-gap cuts (made on the model before) are forgotten, so that the
// first movement of the new model saves it, instead of an absolute move putting back the
// state of the model before. The settings themselves stay.
void forget_initial_moves();

// Turns the inner (dsel 1) or the outer (0) region of a polar model by `angle` degrees along
// the circle of radius `agr` (metres) in the air gap: absolutely from the initial state
// (dmod 0), from the current model (1), or restores the initial state (2, after which the next
// call saves anew) or makes the current model the initial state (3). cmod above 0 makes the
// move path and the air-gap join anew; with cmod 0 an absolute turn reuses those of the
// previous absolute turn (they were made on the same initial state), while any other turn
// makes them anew, since the join state describes the mesh it was made on. Returns the
// status; `message` receives the reason followed by a newline on a non-zero status, else it
// is emptied.
int rotate_direct(float agr, float angle, int dsel, int dmod, int cmod, int mfact, float dphi,
                  std::string& message);

// Shifts the elements inside (dsel 1) or outside (0) the polygon of npp corners (metres) of a
// cartesian model by (x, y) metres, with the modes of `rotate_direct` (cmod above 0 takes the
// polygon anew, with the rules of reuse of `rotate_direct`). Returns the status and the
// message as `rotate_direct` does.
int displace_direct(const std::array<float, kDisplaceMaxPoints>& ppx,
                    const std::array<float, kDisplaceMaxPoints>& ppy, int npp, float x,
                    float y, int dsel, int dmod, int cmod, int mfact, float dphi,
                    std::string& message);

// The execution part of `displace_direct` after its checks: the initial state and the mode,
// then the shift. Returns the status; `message` receives the reason without trailing blanks.
int displace_exec(const std::array<float, kDisplaceMaxPoints>& ppx,
                  const std::array<float, kDisplaceMaxPoints>& ppy, int npp, float x, float y,
                  int dsel, int dmod, int cmod, int mfact, float dphi, std::string& message);

}  // namespace quelm::qsl
