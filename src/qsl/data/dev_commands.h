// What the data commands share: the guard that turns an access-layer failure into a script
// error naming the command, the error texts "name(),\nreason", the data-name argument and the
// hand-over of a reader's results to the script.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "qsl/data/dev_access.h"

struct lua_State;

namespace quelm::qsl {

// Runs the body of a command; a DevAccessError it throws becomes the script error
// "<command>(),\n<message>".
int dev_command(lua_State* L, std::string_view command, const std::function<int()>& body);
// A command that reads the model (the data, key and key-list commands): the body runs as by
// dev_command, on the state the last run left when the model is transient
// (`store::TsStateRead`, loaded from the buffer once for all queries until it changes), so that
// the record found at a location and the items read of it are those of one state, the state
// the plots show.
int dev_query(lua_State* L, std::string_view command, const std::function<int()>& body);
// Raises the script error "<command>(),\n<reason>".
[[noreturn]] void dev_raise(lua_State* L, std::string_view command, std::string_view reason);
// The data name, the first argument read as text; a call without arguments raises
// "<command>(), wrong number of arguments".
std::string dev_name_arg(lua_State* L, std::string_view command);
// The key of a get-data command: the key itself (2 arguments) or the key that `locate` finds at
// the location x, y (3 arguments, lengths in the model unit). Raises "<command>(), <entity>
// could not be found at location" or "<command>(), wrong number of arguments".
using DevLocate = std::function<bool(float x, float y, int& key)>;
int dev_key_arg(lua_State* L, std::string_view command, const char* entity,
                const DevLocate& locate);
// The rest of a get-data command: the trace line "Reading data '<name>' from <entity> with key
// <key>", the reading, a failure raised as "<command>(),\n<message>" and the results pushed.
int dev_get_result(lua_State* L, std::string_view command, const char* entity,
                   const std::string& name, int key,
                   const std::function<bool(int& key, DevData& data)>& read);
// A whole set-data command "name, key, value [, value]": 3 or 4 arguments (else the script error
// `count_error`), the trace line, the writing and a failure raised as "<command>(),\n<message>".
using DevWriter = bool (*)(int acc, int& key, std::string_view name, std::span<const float> values,
                           std::string& message);
int dev_set_command(lua_State* L, std::string_view command, const char* entity,
                    const char* count_error, DevWriter write);
// A get command of a whole data structure: the data name as its one argument (else
// "<command>(), wrong number of arguments"), the trace line "Reading '<name>' from <source>",
// the reading, a failure raised as "<command>(),\n<message>" and the plain results pushed.
using DevNamedReader = bool (*)(std::string_view name, DevData& data);
int dev_get_named(lua_State* L, std::string_view command, const char* source,
                  DevNamedReader read);
// A set command of a whole data structure "name, value [, value]": 2 or 3 arguments, the trace
// line "Setting <what> '<name>' to %g" (" and %g" with two values), the writing and a failure
// raised as "<command>(),\n<message>".
using DevNamedWriter = bool (*)(std::string_view name, std::span<const float> values,
                                std::string& message);
int dev_set_named(lua_State* L, std::string_view command, const char* what,
                  DevNamedWriter write);

}  // namespace quelm::qsl
