// The script context: the one interpreter state of QSL (Lua 5.3) with the program's commands,
// predefined constants, default tables and compatibility functions, and the two commands that
// set the length settings of the whole runtime (`global_unit`, `ndt`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qsl/runtime/qsl_state.h"

struct lua_State;

namespace quelm::qsl {

// Creates the context (runtime state reset, interpreter, commands, constants, tables, module
// preload, compatibility functions, banner); returns 0. Only for a context not created.
int qsl_context_create(QslContext& context);
// -1 without a record, 1 when already created, else `qsl_context_create`.
int qsl_context_init(QslContext* context);
// Puts the saved pick distance back (unless it is 0.0), closes the interpreter state and marks
// the context as not created; nothing without a record.
void qsl_context_destroy(QslContext* context);
// The interpreter's panic handler: "Lua panic, halt!\n" as a fatal error.
int qsl_panic(lua_State* L);
// The script banner: a box of 69 characters with the program's version.
void qsl_banner();
// Stores the unit of length (metres per script unit); returns -1.
int qsl_set_unit(double value);
// Runs a text as a chunk named "line"; 0 on success, 1 after an error (printed).
int qsl_do_string(lua_State* L, std::string_view text);
// The names of the compatibility functions of the older language level ("printf",
// "math.pow", ...), which every context defines beside the commands.
std::vector<std::string> qsl_compatibility_names();

// Script commands.
int qsl_global_unit(lua_State* L);
int qsl_ndt(lua_State* L);

}  // namespace quelm::qsl
