// The script commands of the macros: `pre_models("<name>")` builds, `run_models("<name>")`
// calculates, `post_models("<action>", "<array>")` evaluates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace quelm::qsl {

// pre_models(name [, s1 [, s2 [, s3 [, s4]]]]): with the name alone runs the macro
// (qsl/macros/pre_models.h); with one string more writes the squares 1 to 36 into the script
// array it names; two to four strings more are refused ("invalid number of arguments"), more
// than five arguments in all too. Returns 0; a positive status is the script error
// "pre_models(), <message>", a negative one a warning whose status is returned. A DXF capture
// ended by the join counts as success ("DXF Export done.") and ends the program after the run.
int qsl_pre_models(lua_State* L);
// The same with plain values: the status (message: its trimmed text, empty on success).
int pre_models_direct(std::string_view name, std::string& message,
                      const std::vector<std::string>& further);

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
