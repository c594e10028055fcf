// Script commands that excite the model: the current or voltage of a winding, the current
// density of a superelement or subregion at a point, and the winding groups of the coupled
// circuits (open windings, star connections, cages).
#pragma once

#include <string>
#include <string_view>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Direct functions: the routine's status, the trimmed message on failure (else empty).
int def_curr_wdg_direct(int key, float re, float im, std::string& message);
int def_volt_wdg_direct(int key, float re, float im, std::string& message);
int def_curr_wb_direct(int key, float re, float im, std::string& message);
// Kind 0 superelement, 1 subregion, 3 either; any other kind returns 1 with "def_currdens(),
// type not valid".
int def_currdens_direct(TPoint p, int kind, float density, std::string& message);
int def_new_grp_direct(std::string_view name, int type, int value, int& key, std::string& message);
int del_grp_direct(int key, std::string& message);
int del_all_grp_direct();
int add_wdg_to_grp_direct(int group, int winding, std::string& message);

// Script commands.
int qsl_def_curr_wdg(lua_State* L);
int qsl_def_volt_wdg(lua_State* L);
int qsl_def_curr_wb(lua_State* L);
int qsl_def_currdens_se(lua_State* L);
int qsl_def_currdens_sr(lua_State* L);
int qsl_def_currdens(lua_State* L);
int qsl_def_new_grp(lua_State* L);
int qsl_del_grp(lua_State* L);
int qsl_del_all_grp(lua_State* L);
int qsl_add_wdg_to_grp(lua_State* L);

}  // namespace quelm::qsl
