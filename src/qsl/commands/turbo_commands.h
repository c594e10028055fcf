// Script commands of the turbogenerator part: `turbo_dat`.
#pragma once

struct lua_State;

namespace quelm::qsl {

// `turbo_dat()`: reads the key file of `DAT_FILE` into the turbogenerator record and writes
// its check listing "TEST_OUT.DAT"; a failed read stops the script with the reader's message.
int qsl_turbo_dat(lua_State* L);

}  // namespace quelm::qsl
