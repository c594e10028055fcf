/*
 * Creates, extends and changes the windings of the model for script commands and for direct C++
 * calls. A script command reads and checks its arguments, brings lengths to metres and per cents
 * to fractions, and calls a routine of the model, ts or back-end code; small templates around that
 * call raise a failure or hand it back as status and text. A command that creates a winding leaves
 * its key in the script state, where later commands find it for the key -1. The direct functions
 * neither read nor set that current key; those that create a winding give its key back through a
 * reference.
 */
#include "qsl/commands/winding_commands.h"

#include <algorithm>
#include <lua.hpp>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "qsl/backends/lua_excitation.h"
#include "qsl/backends/lua_shift_windings.h"
#include "qsl/commands/chain_copy_direct.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "ts/wdg_branches.h"
#include "ts/wdg_circuit.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

// Length of a winding or bar name in characters. The script commands read names with this limit,
// and both roads pass them through name16, so the back ends get the same form from either.
constexpr std::size_t kNameLength = 16;
// Limit of a curve file name, applied by the script command as it reads the text and by the direct
// function with substr.
constexpr std::size_t kWindingFileNameLength = 1023;

std::string name16(std::string_view name) { return blank_pad(name, kNameLength); }

// A fill factor in per cent: above 0 and at most 100 (conductor cannot fill more than its
// region).
double fill_percent_arg(lua_State* L, const char* command, int arg) {
  // Zero and below are refused by qsl_positive_arg. The upper limit is inclusive: 100 passes,
  // 100.5 is refused. The value stays in per cent for the trace, and the callers divide it by 100
  // when they call the routine.
  const double fill = qsl_positive_arg(L, arg);
  if (fill > 100.0)
    qsl_error(L, std::string(command) + "(), argument " + std::to_string(arg) +
                     " is a fill factor in per cent: at most 100 (" + number_text(fill) + ")");
  return fill;
}

// The end of a creating command: a failure closes the open trace line, forgets the current
// winding and raises the error; a success makes the new key current and returns it.
int finish_creation(lua_State* L, const char* command, int key, int status,
                    const std::string& text) {
  // Creating commands leave their trace line open, so the failure branch ends it before the error
  // appears. The current key has to be cleared before the raise, which does not come back; a later
  // command with key -1 then stops in qsl_winding_key instead of changing the winding that was
  // current before.
  QslState& s = qsl_state();
  if (status != 0) {
    if (qsl_trace_on(L)) qsl_print("\n");
    s.current_winding_key = 0;
    qsl_raise_on_status(L, command, status, text);
  }
  s.current_winding_key = key;
  if (qsl_trace_on(L)) qsl_printf(", key=%d\n", key);
  lua_pushinteger(L, key);
  return 1;
}

// Any value other than 1 reads as "in", so a direction that may be neither 1 nor -1 has to be
// sorted out beforehand, as coil_side_trace does.
const char* direction_word(int direction) { return direction == 1 ? "out" : "in"; }

// The new kind of the winding's coil sides, with the current densities of their new feeding.
int change_wdg_type_fed(int key, int conductor, int source, std::string& message) {
  // The coil sides and their old feeding are read before the change, because the change may
  // rewrite the type field that the feeding is judged by. A key that is 0 or not in use leaves the
  // list empty; the change routine is still called and its status stands.
  std::vector<std::int32_t> subregions;
  if (model::get_numwb() != 0 && key != 0 && model::db().wb_table.in_use(key))
    model::get_wb_sr(key, subregions);
  // The first subregion speaks for the whole winding.
  const bool was_current_fed =
      !subregions.empty() && model::wdg_current_fed(model::read_sr_fields(subregions.front()).type);
  int status = ts::lua_change_wdg_type(key, conductor, source, message).code;
  // The refeeding reports through the same status and message, so the call can end in a failure
  // after the type itself has been changed.
  if (status == 0 && !subregions.empty()) lua_refeed_winding(key, was_current_fed, status, message);
  return status;
}

// A bar carries its current by conduction: the conductivity given must be above 0, and a
// negative one (not given) leaves the region's own, which must then be above 0. An empty text
// when the bar conducts (or no region lies under the point: the back end reports that).
std::string bar_conductivity_refusal(float x, float y, double conductivity) {
  // A value of 0 or above is settled without looking at the model: 5e7 passes, 0 is refused. A
  // value such as -1 leads on to the region under the point and passes if that region's own
  // conductivity is above 0.
  if (conductivity > 0.0) return {};
  if (conductivity == 0.0) return "argument 8 must be above 0 (0): a bar conducts its current";
  int ele = 0, st = 0;
  model::find_ele_at_xy(x, y, ele, st);
  const model::ModelDb& d = model::db();
  if (st != 0 || !d.ele_table.in_use(ele)) return {};
  // The element table may hold the subregion key with a sign, while se_table is indexed by its
  // magnitude: -12 and 12 both lead to entry 12. Key 0 is taken as no subregion and is not used as
  // an index.
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(ele)]));
  if (se == 0 || !d.se_table.in_use(se) || d.se_table.conduc[static_cast<std::size_t>(se)] > 0.0f)
    return {};
  return "the conductivity is not given (" + number_text(conductivity) +
         ") and the region has none (set_mat_cond)";
}

// Conductor "wire" 1 or "bar" 2, source "current" 1, "flux" 2 or "voltage" 3: exact words.
int conductor_kind(lua_State* L, int arg, const char* command) {
  // The match is exact, so "Wire" is refused. As qsl_error does not return, no value is needed at
  // the end.
  std::string text = luaL_checkstring(L, arg);
  if (text == "wire") return ts::kConductorWire;
  if (text == "bar") return ts::kConductorBar;
  qsl_error(L, std::string(command) + "(), wrong conductor type");
}

int source_kind(lua_State* L, int arg, const char* command) {
  std::string text = luaL_checkstring(L, arg);
  if (text == "current") return ts::kSourceCurrent;
  if (text == "flux") return ts::kSourceFlux;
  if (text == "voltage") return ts::kSourceVoltage;
  qsl_error(L, std::string(command) + "(), wrong source type");
}

// The trace of the coil-side commands for the four combinations of direction and connection.
void coil_side_trace(lua_State* L, const char* what, int key, int direction, int connection,
                     const char* tail) {
  if (!qsl_trace_on(L)) return;
  // A direction or connection outside these values prints nothing here, but still reaches the
  // routine, whose status decides.
  if ((direction != 1 && direction != -1) || (connection != 1 && connection != 2)) return;
  qsl_printf("%s: key=%d, dir=%s, con=%s%s", what, key, direction_word(direction),
             connection == 1 ? "par" : "ser", tail);
}

// A direct function's call: `op(status, text)`, then the status with its message.
template <class Op>
int direct_call(std::string& message, Op op) {
  // The routine reports into two locals, so the caller's message is written once, by
  // qsl_direct_text, after the routine has ended.
  int status = 0;
  std::string text;
  op(status, text);
  return qsl_direct_text(status, text, message);
}

// A direct function at a point: the point in metres, `op(x, y, status, text)`, the marker there,
// then the status with its message.
template <class Op>
int direct_at(TPoint p, std::string& message, Op op) {
  // Routine and marker get the same point in metres. The marker is set whatever the status, so a
  // point that failed is shown too.
  const float x = qsl_length(p.x), y = qsl_length(p.y);
  return direct_call(message, [&](int& status, std::string& text) {
    op(x, y, status, text);
    model::mark_command_point(x, y);
  });
}

// A command's call of its routine: `op(status, text)`, a failure raised as the command's error.
template <class Op>
void call_or_raise(lua_State* L, const char* command, Op op) {
  int status = 0;
  std::string text;
  op(status, text);
  qsl_raise_on_status(L, command, status, text);
}

// The end of a command that changes a winding: the call, a failure raised, else 0 returned.
template <class Op>
int change_command(lua_State* L, const char* command, Op op) {
  // The 0 is pushed after a success alone, since a failure leaves through the raise in
  // call_or_raise.
  call_or_raise(L, command, op);
  lua_pushinteger(L, 0);
  return 1;
}

// The same for a coil side at (x, y): the marker there follows the call.
template <class Op>
int change_at(lua_State* L, const char* command, float x, float y, Op op) {
  // The marker sits inside the wrapped call because a failure is raised as soon as that call ends;
  // placed after change_command, it would be missing for a coil side that failed.
  return change_command(L, command, [&](int& status, std::string& text) {
    op(status, text);
    model::mark_command_point(x, y);
  });
}

}  // namespace

int qsl_winding_key(lua_State* L, const char* command, int key) {
  // Key -1 stands for the current winding: if that is 7, then -1 gives 7, while 5 stays 5. Other
  // keys are not checked here and are left to the routines.
  if (key != -1) return key;
  // A current key of 0 means that there is none, as after a failed creation.
  key = qsl_state().current_winding_key;
  if (key == 0) qsl_error(L, std::string(command) + "(), define new winding first");
  return key;
}

// The turns are tested as !(turns > 0.0f) so that a NaN is refused together with zero and negative
// counts. The refusal comes before the model is called, so nothing is changed and no marker is
// set.
int def_new_wdg_direct(TPoint p, int& key, int colour, std::string_view name, float turns,
                       float cur_re, float cur_im, int direction, std::string& message) {
  // A coil side of no turns links no flux; the direction is an argument of its own.
  if (!(turns > 0.0f)) {
    key = 0;
    message = "the number of turns must be above 0 (" + number_text(turns) + ")";
    return 1;
  }
  return direct_at(p, message, [&](float x, float y, int& status, std::string& text) {
    model::def_wdg_se_xy(x, y, key, colour, name16(name), turns, cur_re, cur_im, direction,
                         status, text);
    // The routine may have stored a key before it failed; clearing it keeps the caller from using
    // a winding whose creation did not succeed.
    if (status != 0) key = 0;
  });
}

// The length goes to the routine unchanged and so has to be a fraction, 0.8 for 80 per cent, where
// the script command takes per cent. For a permeability, length or reference system that is not
// given, the script command passes -1.
int def_new_bar_direct(TPoint p, int& key, int colour, std::string_view name, float cur_re,
                       float cur_im, int direction, float rlength, float conductivity,
                       float mu_r, int ref_system, float velo_1, float velo_2,
                       std::string& message) {
  // The region is looked up in metres, so the point is converted here as well as in direct_at.
  if (const std::string refusal = bar_conductivity_refusal(qsl_length(p.x), qsl_length(p.y), conductivity);
      !refusal.empty()) {
    key = 0;
    message = refusal;
    return 1;
  }
  return direct_at(p, message, [&](float x, float y, int& status, std::string& text) {
    status = ts::lua_def_new_bar(x, y, key, colour, name16(name), cur_re, cur_im, direction,
                                 rlength, conductivity, mu_r, ref_system, velo_1, velo_2, text)
                 .code;
    if (status != 0) key = 0;
  });
}

// The turns are not remembered as they are by the script command, so a later add_branch_to_wdg
// without turns does not take them over.
int def_branch_of_new_wdg_direct(TPoint p, int& key, int colour, std::string_view name,
                                 int conductor, int source, int direction, int turns,
                                 std::string& message) {
  return direct_at(p, message, [&](float x, float y, int& status, std::string& text) {
    status = ts::lua_def_branch_of_new_wdg(x, y, key, colour, name16(name), conductor, source,
                                           direction, turns, text)
                 .code;
    if (status != 0) key = 0;
  });
}

// The key goes on as given: turning -1 into the current winding is done by the script commands.
int add_branch_to_wdg_direct(TPoint p, int key, int direction, int connection, int turns,
                             std::string& message) {
  return direct_at(p, message, [&](float x, float y, int& status, std::string& text) {
    status = ts::lua_add_branch_to_wdg(x, y, key, turns, direction, connection, text).code;
  });
}

int change_wdg_type_direct(int key, int conductor, int source, std::string& message) {
  return direct_call(message, [&](int& status, std::string& text) {
    status = change_wdg_type_fed(key, conductor, source, text);
  });
}

int add_to_wdg_nt_direct(TPoint p, int key, float turns, int direction, int connection,
                         std::string& message) {
  return direct_at(p, message, [&](float x, float y, int& status, std::string& text) {
    status = ts::lua_add_to_wdg_nt(x, y, key, turns, direction, connection, text).code;
  });
}

int add_to_wdg_direct(TPoint p, int key, int direction, int connection, std::string& message) {
  return direct_at(p, message, [&](float x, float y, int& status, std::string& text) {
    status = ts::lua_add_to_wdg(x, y, key, direction, connection, text).code;
  });
}

// Fill and length come in per cent and go on as fractions: 60 becomes 0.6. The limits that the
// script command puts on conductivity, fill and length are not applied here.
int def_wdg_material_direct(int key, float conductivity, float mu_r, float fill_pct,
                            float length_pct, std::string& message) {
  return direct_call(message, [&](int& status, std::string& text) {
    status = ts::lua_def_wdg_material(key, conductivity, 0, mu_r, fill_pct / 100.0f,
                                      length_pct / 100.0f, text)
                 .code;
  });
}

int def_wdg_material_nl_direct(int key, float conductivity, std::string_view curve,
                               float fill_pct, float length_pct, std::string& message) {
  return direct_call(message, [&](int& status, std::string& text) {
    // A start of 0 is valid for a text of any length, so a shorter name, even an empty one, passes
    // whole.
    status = ts::lua_def_wdg_material_nl(key, conductivity, curve.substr(0, kWindingFileNameLength),
                                         fill_pct / 100.0f, length_pct / 100.0f, text)
                 .code;
  });
}

int def_ext_resist_direct(int key, float resistance, float inductance, std::string& message) {
  return direct_call(message, [&](int& status, std::string& text) {
    status = ts::lua_def_ext_resist(key, resistance, inductance, text).code;
  });
}

int def_cage_resist_direct(int first, int last, float r1, float l1, float r2, float l2,
                           std::string& message) {
  return direct_call(message, [&](int& status, std::string& text) {
    model::lua_def_cage_resist(first, last, r1, l1, r2, l2, status, text);
  });
}

// The form is the position in kForms of qsl_def_ext_source, counted from 0, so 2 stands for
// "sinus"; the kind takes the kExtSource values of model.
int def_ext_source_direct(int key, int form, int kind, float amplitude, float phase,
                          float frequency, std::string& message) {
  return direct_call(message, [&](int& status, std::string& text) {
    model::lua_def_ext_source(key, form, kind, amplitude, phase, frequency, status, text);
  });
}

int qsl_def_new_wdg(lua_State* L) {
  // The count chooses the form of the call: 7 arguments give a real current, 8 add its imaginary
  // part as argument 7 and move the direction to 8. The direction is therefore read at index args.
  int args = lua_gettop(L);
  if (args != 7 && args != 8)
    qsl_error(L, "def_new_wdg(), wrong number of arguments (7 or 8 expected)");
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int colour = qsl_number_or_keyword(L, 3, qsl_parse_colour,
                                     "def_new_wdg(), please prefer a string as the 3rd argument");
  std::string name = qsl_text_arg(L, 4, kNameLength);
  double turns = luaL_checknumber(L, 5);
  // A coil side of no turns links no flux; the direction is an argument of its own.
  qsl_require_positive(L, 5, turns);
  double cur_re = luaL_checknumber(L, 6);
  double cur_im = args == 8 ? luaL_checknumber(L, 7) : 0.0;
  int direction = qsl_number_or_keyword(
      L, args, qsl_parse_winding,
      args == 7 ? "def_new_wdg(), please prefer a string as the 7th argument"
                : "def_new_wdg(), please prefer a string as the 8th argument");
  // Neither format ends in a newline: finish_creation completes the line with the key, or breaks
  // it before an error.
  if (qsl_trace_on(L)) {
    if (args == 7)
      qsl_printf("Define new winding: %s, turns=%g, dir=%s, curr=%g", name.c_str(), turns,
                 direction_word(direction), cur_re);
    else
      qsl_printf("Define new winding: %s, turns=%g, dir=%s, curr_re=%g ,curr_im=%g", name.c_str(),
                 turns, direction_word(direction), cur_re, cur_im);
  }
  int key = 0, status = 0;
  std::string text;
  model::def_wdg_se_xy(x, y, key, colour, name16(name), static_cast<float>(turns),
                       static_cast<float>(cur_re), static_cast<float>(cur_im), direction, status,
                       text);
  // The marker has to come before finish_creation, which does not return after a failure.
  model::mark_command_point(x, y);
  return finish_creation(L, "def_new_wdg", key, status, text);
}

int qsl_def_new_bar(lua_State* L) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int colour = qsl_number_or_keyword(L, 3, qsl_parse_colour,
                                     "def_new_bar, please prefer a string as the 3rd argument");
  std::string name = qsl_text_arg(L, 4, kNameLength);
  double cur_re = luaL_checknumber(L, 5);
  double cur_im = luaL_checknumber(L, 6);
  int direction = qsl_number_or_keyword(L, 7, qsl_parse_winding,
                                        "def_new_bar(), please prefer a string as the 7th argument");
  int args = lua_gettop(L);
  // The count is tested after the first seven arguments have been read, so a call that lacks a
  // number among those is stopped by the reading of it and not by this message.
  if (args < 8 || args > 13) qsl_error(L, "def_new_bar(), wrong number of arguments");
  double conductivity = luaL_checknumber(L, 8);
  // -1 marks a permeability or relative length that is not given. A given length comes in per cent
  // and is divided, so 80 becomes 0.8; the mark itself is not.
  double mu_r = args >= 9 ? luaL_checknumber(L, 9) : -1.0;
  double rlength = args >= 10 ? luaL_checknumber(L, 10) / 100.0 : -1.0;
  // Up to 10 arguments leave the bar without a velocity: system -1 and both components 0. Twelve
  // give both components in the coordinate system now set; thirteen name the system in argument 11
  // and move the components to 12 and 13.
  int ref_system = -1;
  double velo_1 = 0.0, velo_2 = 0.0;
  if (args == 11) {
    ref_system = control().coord_system;
    if (ref_system != kCoordPolar)
      qsl_error(L, "def_new_bar(), the velocity reference system has to be polar");
    // A single velocity fills the second component and leaves the first at 0, a form accepted in
    // polar coordinates alone.
    velo_2 = luaL_checknumber(L, 11);
  } else if (args == 12) {
    ref_system = control().coord_system;
    velo_1 = luaL_checknumber(L, 11);
    velo_2 = luaL_checknumber(L, 12);
  } else if (args == 13) {
    ref_system = qsl_number_or_keyword(
        L, 11, qsl_parse_refsys, "def_new_bar(), please prefer a string as the 11th argument");
    velo_1 = luaL_checknumber(L, 12);
    velo_2 = luaL_checknumber(L, 13);
  }
  if (qsl_trace_on(L))
    qsl_printf("Define new bar: %s, dir=%s, curr_re=%g, curr_im=%g", name.c_str(),
               direction_word(direction), cur_re, cur_im);
  // The check stands before the call of the routine, with the point already in metres, so a
  // refused bar changes nothing in the model.
  if (const std::string refusal = bar_conductivity_refusal(x, y, conductivity); !refusal.empty())
    qsl_error(L, "def_new_bar(), " + refusal);
  int key = 0, status = 0;
  std::string text;
  status =
      ts::lua_def_new_bar(x, y, key, colour, name16(name), static_cast<float>(cur_re),
                          static_cast<float>(cur_im), direction, static_cast<float>(rlength),
                          static_cast<float>(conductivity), static_cast<float>(mu_r), ref_system,
                          static_cast<float>(velo_1), static_cast<float>(velo_2), text)
          .code;
  model::mark_command_point(x, y);
  return finish_creation(L, "def_new_bar", key, status, text);
}

int qsl_def_branch_of_new_wdg(lua_State* L) {
  int args = lua_gettop(L);
  if (args != 7 && args != 8) qsl_error(L, "def_branch_of_new_wdg(), wrong number of arguments");
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int colour = qsl_number_or_keyword(L, 3, qsl_parse_colour,
                                     "def_new_branch, please prefer a string as the 3rd argument");
  std::string name = qsl_text_arg(L, 4, kNameLength);
  int conductor = conductor_kind(L, 5, "def_branch_of_new_wdg");
  int source = source_kind(L, 6, "def_branch_of_new_wdg");
  int direction = qsl_int_arg(L, 7);
  // A missing count means one turn, which is also the largest count allowed for a bar.
  int turns = args == 8 ? qsl_int_arg(L, 8) : 1;
  if (conductor == ts::kConductorBar && turns > 1)
    qsl_error(L, "def_branch_of_new_wdg(), by bar only nturns = 1 possible");
  if (qsl_trace_on(L))
    qsl_printf("Define branch of new winding: %s, turns=%g, dir=%s", name.c_str(),
               static_cast<double>(turns), direction_word(direction));
  int key = 0, status = 0;
  std::string text;
  status = ts::lua_def_branch_of_new_wdg(x, y, key, colour, name16(name), conductor, source,
                                         direction, turns, text)
               .code;
  model::mark_command_point(x, y);
  // Kept for add_branch_to_wdg, which falls back on it when its own turns are missing. The store
  // precedes finish_creation, so the count is kept even if the creation fails.
  qsl_state().current_branch_turns = turns;
  return finish_creation(L, "def_branch_of_new_wdg", key, status, text);
}

int qsl_add_branch_to_wdg(lua_State* L) {
  int args = lua_gettop(L);
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int key = qsl_int_arg(L, 3);
  int direction = qsl_int_arg(L, 4);
  int connection = qsl_int_arg(L, 5);
  // Turns are read when exactly 6 arguments are given. Otherwise the count of the last
  // def_branch_of_new_wdg applies: after a first branch of 12 turns, a call with 5 arguments adds
  // another of 12.
  int turns = args == 6 ? qsl_int_arg(L, 6) : qsl_state().current_branch_turns;
  // Resolved ahead of the trace, so that the line shows the real key and not -1.
  key = qsl_winding_key(L, "add_branch_to_wdg", key);
  if (qsl_trace_on(L) && (direction == 1 || direction == -1) && (connection == 1 || connection == 2))
    qsl_printf("Add branch to winding: key=%d, dir=%s, connect=%s, turns=%g\n", key,
               direction_word(direction), connection == 1 ? "par" : "ser",
               static_cast<double>(turns));
  return change_at(L, "add_branch_to_wdg", x, y, [&](int& status, std::string& text) {
    status = ts::lua_add_branch_to_wdg(x, y, key, turns, direction, connection, text).code;
  });
}

int qsl_change_wdg_type(lua_State* L) {
  int key = qsl_int_arg(L, 1);
  int conductor = conductor_kind(L, 2, "change_wdg_type");
  int source = source_kind(L, 3, "change_wdg_type");
  if (qsl_trace_on(L)) qsl_printf("Change type of winding: key=%d\n", key);
  return change_command(L, "change_wdg_type", [&](int& status, std::string& text) {
    status = change_wdg_type_fed(key, conductor, source, text);
  });
}

int qsl_add_to_wdg_nt(lua_State* L) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  // Key, direction and connection go through the same parser, so each may be a number or a
  // keyword. A key that comes out as -1 is resolved further down.
  int key = qsl_number_or_keyword(L, 3, qsl_parse_winding,
                                  "add_to_wdg_nt(), please prefer a string as the 3rd argument");
  int direction = qsl_number_or_keyword(
      L, 4, qsl_parse_winding, "add_to_wdg_nt(), please prefer a string as the 4th argument");
  int connection = qsl_number_or_keyword(
      L, 5, qsl_parse_winding, "add_to_wdg_nt(), please prefer a string as the 5th argument");
  // Rounded to single precision at once, so the trace shows the number that the routine gets.
  double turns = static_cast<float>(luaL_checknumber(L, 6));
  key = qsl_winding_key(L, "add_to_wdg_nt", key);
  if (qsl_trace_on(L) && (direction == 1 || direction == -1) && (connection == 1 || connection == 2))
    qsl_printf("Add coil side to winding: key=%d, dir=%s, con=%s, turns=%g\n", key,
               direction_word(direction), connection == 1 ? "par" : "ser", turns);
  return change_at(L, "add_to_wdg_nt", x, y, [&](int& status, std::string& text) {
    status =
        ts::lua_add_to_wdg_nt(x, y, key, static_cast<float>(turns), direction, connection, text)
            .code;
  });
}

int qsl_add_to_wdg(lua_State* L) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int key = qsl_number_or_keyword(L, 3, qsl_parse_winding,
                                  "add_to_wdg(), please prefer a string as the 3rd argument");
  int direction = qsl_number_or_keyword(L, 4, qsl_parse_winding,
                                        "add_to_wdg(), please prefer a string as the 4th argument");
  int connection = qsl_number_or_keyword(
      L, 5, qsl_parse_winding, "add_to_wdg(), please prefer a string as the 5th argument");
  key = qsl_winding_key(L, "add_to_wdg", key);
  coil_side_trace(L, "Add coil side to winding", key, direction, connection, "\n");
  return change_at(L, "add_to_wdg", x, y, [&](int& status, std::string& text) {
    status = ts::lua_add_to_wdg(x, y, key, direction, connection, text).code;
  });
}

int qsl_add_to_bar(lua_State* L) {
  const int args = lua_gettop(L);
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int key = qsl_int_arg(L, 3);
  const int direction = qsl_int_arg(L, 4);
  const int connection = qsl_int_arg(L, 5);
  // -1 stands for not given. Six arguments give the conductivity, seven add the permeability, and
  // eight add the relative length in per cent, where 50 becomes 0.5.
  float conductivity = -1.0f, mu_r = -1.0f, rlength = -1.0f;
  if (args >= 6 && args <= 8) conductivity = static_cast<float>(luaL_checknumber(L, 6));
  if (args >= 7 && args <= 8) mu_r = static_cast<float>(luaL_checknumber(L, 7));
  if (args == 8) rlength = static_cast<float>(luaL_checknumber(L, 8) / 100.0);
  key = qsl_winding_key(L, "add_to_bar", key);
  coil_side_trace(L, "Add bar to winding", key, direction, connection, "\n");
  return change_at(L, "add_to_bar", x, y, [&](int& status, std::string& text) {
    status = ts::lua_add_to_bar(x, y, key, direction, connection, conductivity, mu_r, rlength, text)
                 .code;
  });
}

int qsl_def_wdg_material(lua_State* L) {
  int key = qsl_int_arg(L, 1);
  // A conductivity of 0 is accepted here, unlike for a new bar.
  double conductivity = qsl_nonnegative_arg(L, 2);
  double mu_r = luaL_checknumber(L, 3);
  double fill = fill_percent_arg(L, "def_wdg_material", 4);
  double length = qsl_length_percent_arg(L, 5);
  if (qsl_trace_on(L))
    qsl_printf("Define winding material: key=%d, conductivity=%g, permeability=%g, "
               "fillfactor=%g, relativ lenght=%g\n",
               key, conductivity, mu_r, fill, length);
  float mu = static_cast<float>(mu_r);
  return change_command(L, "def_wdg_material_lin", [&](int& status, std::string& text) {
    status = ts::lua_def_wdg_material(key, static_cast<float>(conductivity), 0, mu,
                                      static_cast<float>(fill / 100.0),
                                      static_cast<float>(length / 100.0), text)
                 .code;
  });
}

int qsl_def_wdg_material_nl(lua_State* L) {
  int key = qsl_int_arg(L, 1);
  double conductivity = qsl_nonnegative_arg(L, 2);
  std::string curve = qsl_text_arg(L, 3, kWindingFileNameLength);
  double fill = fill_percent_arg(L, "def_wdg_material_nl", 4);
  double length = qsl_length_percent_arg(L, 5);
  if (qsl_trace_on(L))
    qsl_printf("Define winding material: key=%d, conductivity=%g, material=%s, fillfactor=%g, "
               "relativ lenght=%g\n",
               key, conductivity, curve.c_str(), fill, length);
  return change_command(L, "def_wdg_material_lin", [&](int& status, std::string& text) {
    status = ts::lua_def_wdg_material_nl(key, static_cast<float>(conductivity), curve,
                                         static_cast<float>(fill / 100.0),
                                         static_cast<float>(length / 100.0), text)
                 .code;
  });
}

int qsl_def_ext_resist(lua_State* L) {
  int key = qsl_int_arg(L, 1);
  // A resistance or inductance below 0 would feed the circuit energy.
  double resistance = qsl_nonnegative_arg(L, 2);
  // Zero is accepted for both, so a script can add one of them and give the other as 0.
  double inductance = qsl_nonnegative_arg(L, 3);
  if (qsl_trace_on(L))
    qsl_printf("Define external winding parameter: key=%d, resistance=%g, inductance=%g\n", key,
               resistance, inductance);
  return change_command(L, "def_ext_resist", [&](int& status, std::string& text) {
    status = ts::lua_def_ext_resist(key, static_cast<float>(resistance),
                                    static_cast<float>(inductance), text)
                 .code;
  });
}

int qsl_def_cage_resist(lua_State* L) {
  int first = qsl_int_arg(L, 1);
  int last = qsl_int_arg(L, 2);
  double r1 = qsl_nonnegative_arg(L, 3);
  double l1 = qsl_nonnegative_arg(L, 4);
  // Four arguments describe a cage with equal sides: side 2 takes the values of side 1. Any other
  // count needs arguments 5 and 6, so a fifth one alone stops the command.
  double r2 = r1, l2 = l1;
  if (lua_gettop(L) != 4) {
    r2 = qsl_nonnegative_arg(L, 5);
    l2 = qsl_nonnegative_arg(L, 6);
  }
  if (qsl_trace_on(L)) {
    qsl_printf("Define cage resistances: from key=%d to key=%d\n", first, last);
    qsl_printf("                 Side 1: resistance=%g, inductance=%g\n", r1, l1);
    qsl_printf("                 Side 2: resistance=%g, inductance=%g\n", r2, l2);
  }
  // call_or_raise is used in place of change_command because this command gives the script no
  // value.
  call_or_raise(L, "def_cage_resist", [&](int& status, std::string& text) {
    model::lua_def_cage_resist(first, last, static_cast<float>(r1), static_cast<float>(l1),
                               static_cast<float>(r2), static_cast<float>(l2), status, text);
  });
  return 0;
}

int qsl_def_ext_source(lua_State* L) {
  int key = qsl_int_arg(L, 1);
  std::string kind_text = luaL_checkstring(L, 2);
  int kind = 0;
  if (kind_text == "extern") kind = model::kExtSourceExtern;
  else if (kind_text == "current") kind = model::kExtSourceCurrent;
  else if (kind_text == "voltage") kind = model::kExtSourceVoltage;
  else qsl_error(L, "def_ext_source(), source type not implemented");
  double amplitude = luaL_checknumber(L, 3);
  std::string form_text = luaL_checkstring(L, 4);
  // The position in this list is the code handed to the routine: "const" gives 0, "rect6" gives 4.
  // Reordering the words would change the source that existing scripts get, so a new word belongs
  // at the end.
  static constexpr const char* kForms[] = {"const", "rect3", "sinus", "cosinus", "rect6"};
  const auto* hit = std::find(std::begin(kForms), std::end(kForms), form_text);
  if (hit == std::end(kForms)) qsl_error(L, "def_ext_sources(), source kind not implemented");
  int form = static_cast<int>(hit - std::begin(kForms));
  double phase = luaL_checknumber(L, 5);
  double frequency = luaL_checknumber(L, 6);
  if (qsl_trace_on(L)) {
    const char* what = kind == model::kExtSourceExtern   ? "external"
                       : kind == model::kExtSourceCurrent ? "current"
                                                          : "voltage";
    qsl_printf("Define %s source: key=%d, form=%s\n", what, key, form_text.c_str());
    // The amplitude of an external source is labelled in A like that of a current source; V is for
    // voltage sources.
    qsl_printf("    ampiltude=%g[%s], phase=%g[deg], frequency=%g[Hz]\n", amplitude,
               kind == model::kExtSourceVoltage ? "V" : "A", phase, frequency);
    qsl_printf("    ampiltude=%g, phase=%g, frequency=%g\n", amplitude, phase, frequency);
  }
  call_or_raise(L, "def_ext_source", [&](int& status, std::string& text) {
    model::lua_def_ext_source(key, form, kind, static_cast<float>(amplitude),
                              static_cast<float>(phase), static_cast<float>(frequency), status,
                              text);
  });
  return 0;
}

int qsl_del_all_coils(lua_State* L) {
  if (qsl_trace_on(L)) qsl_print("Deleting all coils\n");
  del_all_coils_direct();
  return 0;
}

// The radius goes in and comes out in metres through the same reference, because the shift may
// change it.
int shift_windings_direct(float& radius, std::string& message) {
  return lua_shift_windings(radius, message);
}

int qsl_shift_windings(lua_State* L) {
  const int args = lua_gettop(L);
  if (args > 1) qsl_arg_error(L, "Wrong number of arguments");
  if (qsl_trace_on(L)) qsl_print("Shift windings by one slot\n");
  // Metres per script unit: it multiplies the radius on the way in and divides it on the way out.
  const double unit = qsl_state().unit_of_length;
  // Without an argument the radius held in the template state serves; it is in metres already and
  // is not scaled.
  const double given = args == 1 ? luaL_checknumber(L, 1) * unit
                                 : static_cast<double>(state().model.templates->wdg_shift_radius);
  float radius = static_cast<float>(given);
  std::string message;
  if (shift_windings_direct(radius, message) != 0) {
    qsl_error(L, "shift_windings(), " + std::string(trimmed(message)));
  }
  // A radius the shift left as it was goes back as given, not rounded to single precision.
  const double result = radius == static_cast<float>(given) ? given : static_cast<double>(radius);
  lua_pushinteger(L, 1);
  // With a unit of 0.001 an argument of 50 becomes 0.05, which single precision holds as about
  // 0.0500000007. An unchanged radius is divided from the double, so the script gets 50 back and
  // not about 50.0000007. The 1 pushed before it is a fixed first result, as a failure has already
  // raised its error.
  lua_pushnumber(L, result / unit);
  return 2;
}

}  // namespace quelm::qsl
