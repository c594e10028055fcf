// The preloaded script module `vdm` (plane construction geometry: points, lines, circles,
// intersections, tangents, roundings, a local coordinate system). Its source text is
// qsl/runtime/modules/vdm.lua, compiled into the program by the build; a script obtains the
// module table with `require "vdm"`.
#pragma once

#include <string_view>

struct lua_State;

namespace quelm::qsl {

// A script text compiled into the program.
struct ModuleText {
  std::string_view name;  // the file name without its folder, e.g. "vdm.lua"
  std::string_view text;
};

// The source text of `vdm` (made by the build from modules/vdm.lua).
ModuleText vdm_module_text();

// The loader that the context stores in the interpreter's preload table under "vdm": loads the
// text as the chunk "vdm", handing it to the interpreter one line at a time, runs it (which
// writes the heading of QUELM-VDM.log in the working directory), prints the banner line
// "vdm <version> ..." and returns the module table. A log that cannot be created fails the load
// with the interpreter's error.
int qsl_vdm_loader(lua_State* L);

}  // namespace quelm::qsl
