// The script command of the model-building macros: `pre_models("<name>")`.
#pragma once

struct lua_State;

namespace quelm::qsl {

// pre_models(name): runs the macro (qsl/macros/pre_models.h). Returns 0; a positive status is
// the script error "pre_models(), <message>", a negative one a warning ("DXF Export done." for
// a DXF capture ended by the join, which counts as success).
int qsl_pre_models(lua_State* L);

}  // namespace quelm::qsl
