// The script commands that solve the field of the current model once or over many rotor
// positions, and the one that reads a winding's flux linkage from the solution.
#pragma once

#include <string>

struct lua_State;

namespace quelm::calc {
struct FastMultiInput;
}

namespace quelm::qsl {

// `calc_field_single_direct`: stores the angular frequency (rad/s) as the field frequency,
// solves (a frequency above 0.001 makes a static problem magnetodynamic for this call only,
// with a warning) and returns the number of nonlinear passes; on failure the negated status
// with the two messages of the back end, joined by a line end, in `message`.
int calc_field_single_direct(int maxit, int rmod, float du_u0, int cmod, float omega,
                             std::string& message);

// `calc_field_multi_direct`: the fast multi-position calculation with the current-waveform file
// "./10p.poc"; the status, and on a non-zero one the message with a line end.
int calc_field_multi_direct(calc::FastMultiInput& in, std::string& message);

// calc_field_single([f] | {maxit=, maxcop=, permode=, check=, freq=} | maxit, mode, du_u0 [, f])
int qsl_calc_field_single(lua_State* L);
// calc_field_multi(maxit, rmod, du_u0): the multi-position run of the machine described by the
// script variables multi.* and model.*; returns 0.
int qsl_calc_field_multi(lua_State* L);
// flux_winding_wk(key): the two flux-linkage values of the winding and 0.
int qsl_flux_winding_wk(lua_State* L);

}  // namespace quelm::qsl
