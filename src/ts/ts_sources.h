// The winding sources of a time step: the wave form of every winding's external source
// evaluated at the time of the step and written where the circuit equations take it from (the
// winding current of a current source, the winding voltage of a voltage source).
#pragma once

#include <string>

#include "base/status.h"

namespace quelm::ts {

inline constexpr const char* kTsNoWindingFoundMsg = "No winding found";
inline constexpr const char* kTsSourceFormMsg = "Form of source not implemented";
inline constexpr const char* kTsSourceTypeMsg = "Type of source not implemented";
inline constexpr const char* kTsSourceKindMsg = "Type of source not implemented for type of winding";

// The periodicity factor of the model section: 2 pole pairs / poles in the model (integer
// division), at least 1; 1 when the model holds no poles.
int ts_period_factor();

// `set_ts_sources` (also `calc_sources_ts`): for every winding in key order, theta = 2 pi (f t -
// phase / 360 - source angle / 360) in [0, 2 pi) and v = A (const), A sin theta (sinus) or A cos
// theta (cosinus); a current source on a current-fed wire or bar sets the winding current (and
// its current densities), a voltage source on a voltage-fed winding the voltage v / p_f.
// Status 1 "No winding found", 2 "Form of source not implemented" (any other wave form), 3
// "Type of source not implemented" (source type 2 on a flux-fed winding), 4 "Type of source not
// implemented for type of winding" (source "extern" on a flux-fed or kind-less winding); the
// walk stops there, the windings before keep their new values. `message` is the 60-character
// text padded to `message_length`.
Status set_ts_sources(float t, std::string& message, int message_length);
inline Status calc_sources_ts(float t, std::string& message, int message_length) {
  return set_ts_sources(t, message, message_length).code;
}

}  // namespace quelm::ts
