#include "qsl/commands/field_calc_commands.h"

#include <cstring>
#include <lua.hpp>

#include "base/text_helpers.h"
#include "base/control_state.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/backends/lua_calc_field_single.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_model_bridge.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"
#include "base/numbers.h"
#include "calc/fastrun/fast_path_setup.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_chains.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

constexpr const char* kWrongCount = "calc_field_single(), wrong number of arguments\n";
constexpr float kFreqLimit = 0.001f;  // rad/s
constexpr const char* kMultiPocFile = "./10p.poc";

struct Request {
  int maxit = 1;
  int rmod = 1;
  float du_u0 = 0.001f;
  int cmod = kCheckAuto;
  float freq = 0.0f;  // Hz
};

// A permeability mode given as a text: "res..." reset, "act..." actual, else -1.
int mode_from_text(const char* text) {
  if (std::strstr(text, "res") != nullptr) return 1;
  if (std::strstr(text, "act") != nullptr) return 0;
  return -1;
}

int check_from_text(const char* text) {
  if (std::strstr(text, "all") != nullptr) return kCheckAll;
  if (std::strstr(text, "auto") != nullptr) return kCheckAuto;
  if (std::strstr(text, "no") != nullptr) return kCheckNone;
  return -1;
}

// The value of a table key on the stack top, taken off: a word read by `from_text` (one it does
// not know, below 0, refused with `unknown`) or a number truncated.
void word_or_number(lua_State* L, int& value, int (*from_text)(const char*), const char* unknown) {
  if (lua_type(L, -1) == LUA_TSTRING) {
    value = from_text(lua_tostring(L, -1));
    if (value < 0) qsl_error(L, unknown);
  } else {
    value = qsl_trunc(luaL_checknumber(L, -1));
  }
  lua_pop(L, 1);
}

// The keys of the table form; any other key refuses the table.
void read_table(lua_State* L, Request& r) {
  const int top = lua_gettop(L);
  const int entries = qsl_table_entries(L, 1);
  int known = 0;
  auto field = [&](const char* key) {
    lua_getfield(L, 1, key);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      return false;
    }
    ++known;
    return true;
  };
  if (field("maxit")) {
    r.maxit = qsl_trunc(luaL_checknumber(L, -1));
    lua_pop(L, 1);
  }
  if (field("maxcop")) {
    r.du_u0 = static_cast<float>(luaL_checknumber(L, -1)) / 100.0f;
    lua_pop(L, 1);
  }
  if (field("permode"))
    word_or_number(L, r.rmod, mode_from_text,
                   "calc_field_single(), unknown permeability mode (reset, actual)\n");
  if (field("check"))
    word_or_number(L, r.cmod, check_from_text,
                   "calc_field_single(), unknown type of internal check (all, auto, none)\n");
  if (field("freq")) {
    r.freq = static_cast<float>(luaL_checknumber(L, -1));
    lua_pop(L, 1);
  }
  if (known != entries)
    qsl_error(L, "calc_field_single(), argument table contains invalid entries, please check\n");
  if (lua_gettop(L) != top) qsl_error(L, "calc_field_single(), Lua stack exception\n");
}

void read_positional(lua_State* L, int args, Request& r) {
  r.maxit = qsl_trunc(luaL_checknumber(L, 1));
  if (lua_type(L, 2) == LUA_TSTRING) {
    r.rmod = mode_from_text(lua_tostring(L, 2));
    if (r.rmod < 0)
      qsl_error(L, "calc_field_single(), unknown permeability mode (restored, actual)\n");
  } else {
    r.rmod = qsl_trunc(luaL_checknumber(L, 2));
    if (qsl_hints_on(L)) qsl_hint("calc_field_single(), please prefer a string as the second argument");
  }
  r.du_u0 = static_cast<float>(luaL_checknumber(L, 3)) / 100.0f;
  r.freq = args == 4 ? static_cast<float>(luaL_checknumber(L, 4)) : 0.0f;
}

// A frequency below 0 has no meaning: the time-harmonic solution takes f >= 0.
void require_frequency(lua_State* L, float freq) {
  if (freq >= 0.0f) return;
  qsl_error(L, "calc_field_single(), the frequency f must not be negative (" +
                   number_text(freq) + " Hz)\n");
}

// The key names a winding of the model; else the refusal names the key and the windings there.
void require_winding(lua_State* L, const char* command, int key) {
  const model::WbTable& t = model::db().wb_table;
  if (t.in_use(key)) return;
  const int count = model::db().db_counters[model::NUMWB];
  std::string text = std::string(command) + "(), winding key " + std::to_string(key) +
                     " names no winding of the model";
  text += count == 0 ? " (it has none)" : " (it has " + std::to_string(count) + ")";
  qsl_error(L, text);
}

}  // namespace

int calc_field_single_direct(int maxit, int rmod, float du_u0, int cmod, float omega,
                             std::string& message) {
  ControlState& c = control();
  c.field_freq = omega;
  const int problem = c.problem_type;
  // The problem type of the call comes back also where the solution ends in an internal error.
  struct KeepProblemType {
    ControlState& c;
    int problem;
    ~KeepProblemType() { c.problem_type = problem; }
  } keep{c, problem};
  if (omega > kFreqLimit && problem != kProblemMagnetodynamic) {
    qsl_warning_print(
        "Magnetodynamic calculation requested (f>0), setting problem temporarily to "
        "\"mag_dynamic\"");
    c.problem_type = kProblemMagnetodynamic;
  }
  // Open sides are a condition of their own (the field lines cross them at right angles), which
  // a pole pitch or a half machine does not want: the run goes on and is told.
  const model::OpenSectorSides open = model::open_sector_sides();
  if (open.sides > 0)
    qsl_warning_f("calc_field_single(), " +
                      std::string(open.sides == 1 ? "a side" : "both sides") +
                      " of the sector model without a boundary condition (" +
                      std::to_string(open.nodes) +
                      " nodes): the field lines cross them at right angles; a pole pitch needs "
                      "periodic or antiperiodic sides (def_bcond)");
  int passes = 0, status = 0;
  std::string message1, message2;
  lua_calc_field_single(maxit, rmod, du_u0, passes, cmod, status, message1, message2);
  // The solution has recorded the kind of the field it left (`harmonic_solution`): with the
  // static problem type back, the time-harmonic one still reads as such.
  c.problem_type = problem;
  message.clear();
  if (status == 0) return passes;
  message = std::string(trimmed(message1)) + "\n" + std::string(trimmed(message2));
  return -status;
}

int qsl_calc_field_single(lua_State* L) {
  const int args = lua_gettop(L);
  Request r;
  if (args == 0) {
    r.maxit = 0;
  } else if (args == 1 && lua_istable(L, 1)) {
    read_table(L, r);
  } else if (args == 1) {
    r.freq = static_cast<float>(luaL_checknumber(L, 1));
  } else if (args == 3 || args == 4) {
    read_positional(L, args, r);
  } else {
    qsl_error(L, kWrongCount);
  }
  require_frequency(L, r.freq);
  if (args > 0 && r.maxit <= 0)
    qsl_error(L,
              "calc_field_single(), maximum number of iteration (maxit) has to be greater than 0\n");
  if (r.rmod != 0 && r.rmod != 1)
    qsl_error(L, "calc_field_single(), invalid permeability mode (rmod)\n");
  if (!(r.du_u0 > 0.0f))
    qsl_error(L,
              "calc_field_single(), minimum change of relative permeability (du_u0) has to be "
              "greater than 0\n");
  const bool trace = qsl_trace_on(L);
  if (trace) {
    qsl_printf("Single field calculation: maxit=%d, rmod=%s, cmod=%d, du_u0=%g%%, f=%g Hz\n",
               r.maxit, r.rmod == 1 ? "restore" : "actual", r.cmod,
               static_cast<double>(r.du_u0) * 100.0, static_cast<double>(r.freq));
    if (args == 0)
      qsl_printf("Single field calculation: using global FE control settings, f=%g Hz\n",
                 static_cast<double>(r.freq));
  }
  const float omega = static_cast<float>(kTwoPiDouble * static_cast<double>(r.freq));
  std::string message;
  const int result = calc_field_single_direct(r.maxit, r.rmod, r.du_u0, r.cmod, omega, message);
  if (result < 0) {
    if (trace) qsl_print("\n");
    qsl_error(L, "\ncalc_field_single(),\n" + message);
  }
  if (trace && r.maxit > 1) qsl_printf("  > Number of nonlinear iterations: nlit=%d\n", result);
  // A solution that stopped on its pass limit stands, and the script is told: the warning line
  // and the status as the second result (0 when the solution converged).
  const int limit_status = qsl_report_limit_stops(L);
  lua_pushinteger(L, result);
  lua_pushinteger(L, limit_status);
  return 2;
}

int calc_field_multi_direct(FastMultiInput& in, std::string& message) {
  in.poc_file = kMultiPocFile;
  in.find_radius = true;
  int status = 0;
  fast_multi(in, status, message);
  if (status == 0) {
    message.clear();
  } else {
    message = std::string(trimmed(message)) + "\n";
  }
  return status;
}

int qsl_calc_field_multi(lua_State* L) {
  FastMultiInput in;
  in.maxit = qsl_trunc(luaL_checknumber(L, 1));
  in.rmod = qsl_trunc(luaL_checknumber(L, 2));
  in.du_u0 = static_cast<float>(luaL_checknumber(L, 3));
  // Passes above 0 set the nonlinear iteration of the run, its limit with them.
  if (in.maxit > 0 && !(in.du_u0 > 0.0f))
    qsl_error(L, "calc_field_multi(), argument 3: minimum change of relative permeability "
                 "(du_u0) has to be greater than 0 (" + number_text(in.du_u0) + ")");
  if (qsl_trace_on(L))
    qsl_printf("Multiple field calculation: maxit=%d, rmod=%s, du_u0=%g\n", in.maxit,
               in.rmod == 1 ? "restore" : "reset", static_cast<double>(in.du_u0));
  // The machine and the movement from the script tables; a variable that is missing leaves its
  // value as it is.
  float peak = 0.0f, end = 0.0f, start = 0.0f, steps = 0.0f, speed = 0.0f, poles = 0.0f,
        sim_poles = 0.0f, skew = 0.0f, skew_steps = 0.0f;
  // The lengths as the script holds them, rounded once when scaled.
  double stack = 0.0, diameter = 0.0;
  qsl_get_number(L, "multi.peakcurrent", peak);
  qsl_get_number(L, "multi.movepos1", end);
  qsl_get_number(L, "multi.movepos0", start);
  const bool steps_given = qsl_get_number(L, "multi.movesteps", steps) != 0;
  qsl_get_number(L, "multi.speed", speed);
  qsl_get_number(L, "model.poles", poles);
  qsl_get_number(L, "model.simpoles", sim_poles);
  qsl_get_number(L, "model.stacklength", stack);
  qsl_get_number(L, "model.skew", skew);
  qsl_get_number(L, "model.skewsteps", skew_steps);
  qsl_get_number(L, "model.airgapdiameter", diameter);
  // A count of steps below 1 would run a set of positions of the program's own choosing.
  if (steps_given && !(steps >= 1.0f))
    qsl_error(L, "calc_field_multi(), multi.movesteps must be 1 at least (" + number_text(steps) +
                     ")");
  // Millimetres per script unit, in double precision: each length is rounded once, into the
  // 4-byte real the run's input holds.
  const double mm = qsl_state().unit_of_length * 1000.0;
  in.current = peak;
  in.range_phi = end;
  in.phi_start = start;
  in.start_name = "multi.movepos0";
  in.end_name = "multi.movepos1";
  in.move_steps = qsl_trunc(steps);
  in.speed = speed;
  in.pole_pairs = poles * 0.5f;
  in.model_poles = sim_poles;
  in.arm_length = static_cast<float>(stack * mm);
  in.skew_angle = skew;
  in.skew_steps = skew_steps;
  // The path radius: half the air-gap diameter, else found from the air-gap nodes.
  in.radius1 = diameter > 0.0 ? static_cast<float>(0.5 * diameter * mm) : 0.0f;
  std::string message;
  const int status = calc_field_multi_direct(in, message);
  // Without a path the run names what would have given it: the air-gap diameter of the script
  // table, or the air gap of the model where its radius is found.
  if (status != 0 && message == std::string(calc::kFastPathInputError) + "\n")
    message = std::string(calc::kFastPathInputError) +
              (diameter > 0.0 ? ": no force path at model.airgapdiameter = " +
                                     number_text(diameter) + " (half of it the path radius)"
                               : ": model.airgapdiameter is not given and no air gap of the "
                                 "model gives the path radius") +
              "\n";
  if (status != 0) qsl_error(L, "calc_field_multi(),\n" + message);
  lua_pushinteger(L, status);
  return 1;
}

int qsl_flux_winding_wk(lua_State* L) {
  const int key = qsl_int_arg(L, 1);
  if (qsl_trace_on(L)) qsl_printf("Calculating flux linkage (winding key %d)\n", key);
  // After a run in time the winding and its field are those of the state the run left, as the
  // data commands read them.
  const store::TsStateRead last_run;
  require_winding(L, "flux_winding_wk", key);
  float flux_re = 0.0f, flux_im = 0.0f;
  std::string message;
  if (qsl_flux_winding(key, flux_re, flux_im, message) != 0)
    qsl_error(L, "flux_winding_wk(), " + message);
  lua_pushnumber(L, flux_re);
  lua_pushnumber(L, flux_im);
  lua_pushinteger(L, 0);
  return 3;
}

}  // namespace quelm::qsl
