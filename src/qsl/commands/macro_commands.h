// The script commands of the macros: `pre_models("<name>")` builds, `run_models("<name>")`
// calculates, `post_models("<action>", "<array>")` evaluates.
#pragma once

#include <string>
#include <string_view>

struct lua_State;

namespace quelm::qsl {

// pre_models(name): runs the macro (qsl/macros/pre_models.h). Returns 0; a positive status is
// the script error "pre_models(), <message>", a negative one a warning ("DXF Export done." for
// a DXF capture ended by the join, which counts as success).
int qsl_pre_models(lua_State* L);

// run_models(name): runs the calculation (qsl/macros/run_models.h) and returns its most
// nonlinear passes; a failure is never an error: the warning "run_models(), <message>" and the
// negated status (scripts test it). A calculation of this build that failed is counted, so
// that a batch run ends with a non-zero status.
int qsl_run_models(lua_State* L);
// The same with plain values: the negated status (message: its trimmed text) or the result.
int run_models_direct(std::string_view name, std::string& message);

// post_models(action, array): the evaluation or stored result into the script array
// (qsl/macros/post_models.h); returns the status; a positive one is the script error
// "post_models(), <message>", a negative one a warning.
int qsl_post_models(lua_State* L);
// The same with plain values: the status (message: its trimmed text, empty on success).
int post_models_direct(std::string_view action, std::string_view array, std::string& message);

}  // namespace quelm::qsl
