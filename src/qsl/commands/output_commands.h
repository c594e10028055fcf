// Script output commands: the program's own `print` (in place of the base library's) and
// `publish` (to the message queue, which this version has not).
#pragma once

struct lua_State;

namespace quelm::qsl {

// Every argument through `tostring`, separated by tabs, then a line end, each piece through
// the script print routine.
int qsl_print_command(lua_State* L);
// Topic and one or more values: the values' texts joined (at most 515 characters) go to the
// message-queue hook.
int qsl_publish(lua_State* L);

}  // namespace quelm::qsl
