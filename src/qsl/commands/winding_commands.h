// Script commands that build the windings of a model out of its meshed regions (wire windings,
// solid bars, branches and further coil sides), change their kind, and give them their
// conductor material and outer circuit (external resistance and inductance, cage end rings,
// external sources).
//
// The creating commands make their winding the current winding; the key -1 (`wsamekey`) of
// the extending and exciting commands stands for it.
#pragma once

#include <string>
#include <string_view>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// The winding of a command's key: key -1 is the current winding; without one the script error
// "<command>(), define new winding first".
int qsl_winding_key(lua_State* L, const char* command, int key);

// Direct functions: points in script units; the status, with the trimmed message on failure;
// the creating ones return the new key through `key` (0 on failure).
int def_new_wdg_direct(TPoint p, int& key, int colour, std::string_view name, float turns,
                       float cur_re, float cur_im, int direction, std::string& message);
int def_new_bar_direct(TPoint p, int& key, int colour, std::string_view name, float cur_re,
                       float cur_im, int direction, float rlength, float conductivity,
                       float mu_r, int ref_system, float velo_1, float velo_2,
                       std::string& message);
int def_branch_of_new_wdg_direct(TPoint p, int& key, int colour, std::string_view name,
                                 int conductor, int source, int direction, int turns,
                                 std::string& message);
int add_branch_to_wdg_direct(TPoint p, int key, int direction, int connection, int turns,
                             std::string& message);
int change_wdg_type_direct(int key, int conductor, int source, std::string& message);
int add_to_wdg_nt_direct(TPoint p, int key, float turns, int direction, int connection,
                         std::string& message);
int add_to_wdg_direct(TPoint p, int key, int direction, int connection, std::string& message);
int def_wdg_material_direct(int key, float conductivity, float mu_r, float fill_pct,
                            float length_pct, std::string& message);
int def_wdg_material_nl_direct(int key, float conductivity, std::string_view curve,
                               float fill_pct, float length_pct, std::string& message);
int def_ext_resist_direct(int key, float resistance, float inductance, std::string& message);
int def_cage_resist_direct(int first, int last, float r1, float l1, float r2, float l2,
                           std::string& message);
int def_ext_source_direct(int key, int form, int kind, float amplitude, float phase,
                          float frequency, std::string& message);

// Script commands.
int qsl_def_new_wdg(lua_State* L);
int qsl_def_new_bar(lua_State* L);
int qsl_def_branch_of_new_wdg(lua_State* L);
int qsl_add_branch_to_wdg(lua_State* L);
int qsl_change_wdg_type(lua_State* L);
int qsl_add_to_wdg_nt(lua_State* L);
int qsl_add_to_wdg(lua_State* L);
int qsl_add_to_bar(lua_State* L);
int qsl_def_wdg_material(lua_State* L);
int qsl_def_wdg_material_nl(lua_State* L);
int qsl_def_ext_resist(lua_State* L);
int qsl_def_cage_resist(lua_State* L);
int qsl_def_ext_source(lua_State* L);

// shift_windings([shift]): the phase windings shifted by one slot; the separating radius is the
// argument in script lengths, or without one the stored separating radius of the model (in
// metres, as stored). Returns 1 and the radius in script lengths. `shift_windings_direct` takes
// the radius in metres and hands it back; the status, with the message on failure.
int shift_windings_direct(float& radius, std::string& message);
int qsl_shift_windings(lua_State* L);

// del_all_coils(): every coil side of every winding goes back to a plain subregion and the
// windings are deleted; no results.
int qsl_del_all_coils(lua_State* L);

}  // namespace quelm::qsl
