// What the data commands share: the guard that turns an access-layer failure into a script
// error naming the command, the error texts "name(),\nreason", the data-name argument and the
// hand-over of a reader's results to the script.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qsl/dev_access.h"

struct lua_State;

namespace quelm::qsl {

// Runs the body of a command; a DevAccessError it throws becomes the script error
// "<command>(),\n<message>".
int dev_command(lua_State* L, std::string_view command, const std::function<int()>& body);
// Raises the script error "<command>(),\n<reason>".
[[noreturn]] void dev_raise(lua_State* L, std::string_view command, std::string_view reason);
// The data name, the first argument read as text.
std::string dev_name_arg(lua_State* L);
// Pushes the reader's results and the integer 1; returns the number of results (2 when a table
// was pushed, else count + 1).
int dev_push_data(lua_State* L, const DevData& data);
// Pushes a plain result (integers as integers, reals widened) and the integer 1.
int dev_push_values(lua_State* L, const DevData& data);
// The trace line of a set command (verbosity above 1): "Setting data '%s' of <entity> with key
// %d to %g" and, with two values, " and %g".
void dev_trace_set(lua_State* L, const char* entity, const std::string& name, int key,
                   const std::vector<float>& values);
// The values of a set command (arguments `first` up to the top) in single precision.
std::vector<float> dev_value_args(lua_State* L, int first);

}  // namespace quelm::qsl
