/*
 * Sets displacement and temperature conditions along a stretch between two points. Each script
 * command only fills a StretchCommand record and passes it to run_stretch; stretch_command then
 * reads the points, checks the coordinate system and calls the boundary or the node chain routine
 * of the model. Four of the node chain commands go through def_nccond_direct instead, which C++
 * callers can use as well. A failure on either path ends as a script error with the command's
 * name.
 */
#include "qsl/commands/stretch_condition_commands.h"

#include <lua.hpp>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_conditions.h"
#include "model/regions/boundary_conditions.h"
#include "qsl/commands/bcond_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kStretchMessageLength = 200;

// Condition kinds of the routines.
constexpr int kValueZero = 1;
constexpr int kGivenValue = 2;
constexpr int kFirstComponentZero = 5;   // x, or r
constexpr int kSecondComponentZero = 6;  // y, or phi

enum class Stretch { Boundary, Chains };

// One record describes one command. The initialisers below are positional, so another order of
// members here changes the meaning of every entry, and the two neighbouring flags can be swapped
// without a compile error.
struct StretchCommand {
  const char* name;
  const char* trace;
  int kind;
  int required_system;  // kAnyCoordSystem, or the coord_system the command needs
  Stretch stretch;
  bool temperature;     // the temperature is argument 5
  bool direct;          // through def_nccond_direct
};

// Numbers are checked before the trace line and the coordinate system after it, so a missing
// coordinate stops the script with nothing printed, while a command for the wrong system has
// already been traced.
void stretch_command(lua_State* L, const StretchCommand& c) {
  const double x1 = luaL_checknumber(L, 1), y1 = luaL_checknumber(L, 2);
  const double x2 = luaL_checknumber(L, 3), y2 = luaL_checknumber(L, 4);
  float value_2 = 0.0f;
  if (c.temperature) value_2 = static_cast<float>(luaL_checknumber(L, 5));
  if (qsl_trace_on(L)) qsl_print(c.trace);
  qsl_require_coord_system(L, c.required_system);
  // This path ends here without qsl_report_stretch and does not look at c.stretch; its commands
  // are all node chain ones. value_2 stays 0 on it because none of them takes a temperature.
  if (c.direct) {
    std::string message;
    if (def_nccond_direct({x1, y1}, {x2, y2}, 0.0f, value_2, c.kind, message) != 0)
      qsl_error(L, std::string(c.name) + "(),\n" + message);
    return;
  }
  CallStatus call(kStretchMessageLength);
  std::string text;
  const float sx1 = qsl_length(x1), sy1 = qsl_length(y1);
  const float sx2 = qsl_length(x2), sy2 = qsl_length(y2);
  // Only the boundary routine gets this to fill in; after a node chain call the report receives it
  // as constructed.
  model::BoundaryStretch stretch;
  if (c.stretch == Stretch::Boundary)
    call.status = model::def_bcond_mech(sx1, sy1, sx2, sy2, 0.0f, value_2, c.kind, text, &stretch);
  else
    call.status = model::def_nccond(sx1, sy1, sx2, sy2, 0.0f, value_2, c.kind, text);
  // The replacement text is built from the unscaled points, so the user sees the coordinates as
  // typed. It has to come before blank_fill, which makes the message from text.
  if (call.status == model::kPointOffChains) text = off_chain_text(x1, y1, x2, y2);
  call.message = blank_fill(text, kStretchMessageLength);
  if (call.status != 0) qsl_raise_status(L, c.name, call, ErrorForm::B);
  qsl_report_stretch(L, c.name, stretch);
}

int run_stretch(lua_State* L, const StretchCommand& c) {
  stretch_command(L, c);
  return 0;
}

}  // namespace

// re and im are passed on in that order; the script commands give 0 for re and the temperature, if
// there is one, for im.
int def_nccond_direct(TPoint p1, TPoint p2, float re, float im, int kind, std::string& message) {
  CallStatus call(kStretchMessageLength);
  std::string text;
  call.status = model::def_nccond(qsl_length(p1.x), qsl_length(p1.y), qsl_length(p2.x),
                                  qsl_length(p2.y), re, im, kind, text);
  if (call.status == model::kPointOffChains) text = off_chain_text(p1.x, p1.y, p2.x, p2.y);
  call.message = blank_fill(text, kStretchMessageLength);
  return qsl_direct_status(call, message, true);
}

int qsl_def_bcond_do(lua_State* L) {
  return run_stretch(L, {"def_bcond_do", "Displacement x=0, y=0 boundary condition\n", kValueZero,
                         kAnyCoordSystem, Stretch::Boundary, false, false});
}

int qsl_def_bcond_dxo(lua_State* L) {
  return run_stretch(L, {"def_bcond_dxo", "Displacement x=0, y<>0 boundary condition\n",
                         kFirstComponentZero, kCoordCartesian, Stretch::Boundary, false, false});
}

int qsl_def_bcond_dyo(lua_State* L) {
  return run_stretch(L, {"def_bcond_dyo", "Displacement y=0, x<>0 boundary condition\n",
                         kSecondComponentZero, kCoordCartesian, Stretch::Boundary, false, false});
}

int qsl_def_bcond_dro(lua_State* L) {
  // Kind 5 is the first component of whichever system applies, x for def_bcond_dxo and r here, so
  // the required system gives the kind its meaning.
  return run_stretch(L, {"def_bcond_dro", "Displacement r=0, phi<>0 boundary condition\n",
                         kFirstComponentZero, kCoordPolar, Stretch::Boundary, false, false});
}

int qsl_def_bcond_dphio(lua_State* L) {
  return run_stretch(L, {"def_bcond_dphio", "Displacement phi=0, r<>0 boundary condition\n",
                         kSecondComponentZero, kCoordPolar, Stretch::Boundary, false, false});
}

int qsl_def_nccond_to(lua_State* L) {
  return run_stretch(L, {"def_nccond_to", "Temperature zero node chaine condition\n", kValueZero,
                         kAnyCoordSystem, Stretch::Chains, false, false});
}

int qsl_def_nccond_tc(lua_State* L) {
  return run_stretch(L, {"def_nccond_tc", "Temperature constant node chaine condition\n",
                         kGivenValue, kAnyCoordSystem, Stretch::Chains, true, false});
}

int qsl_def_nccond_do(lua_State* L) {
  return run_stretch(L, {"def_nccond_do", "Displacement x=0, y=0 node chaine condition\n",
                         kValueZero, kAnyCoordSystem, Stretch::Chains, false, false});
}

int qsl_def_nccond_dxo(lua_State* L) {
  return run_stretch(L, {"def_nccond_dxo", "Displacement x=0, y<>0 node chaine condition\n",
                         kFirstComponentZero, kCoordCartesian, Stretch::Chains, false, true});
}

int qsl_def_nccond_dyo(lua_State* L) {
  return run_stretch(L, {"def_nccond_dyo", "Displacement y=0, x<>0 node chaine condition\n",
                         kSecondComponentZero, kCoordCartesian, Stretch::Chains, false, true});
}

int qsl_def_nccond_dro(lua_State* L) {
  return run_stretch(L, {"def_nccond_dro", "Displacement r=0, phi<>0 node chaine condition\n",
                         kFirstComponentZero, kCoordPolar, Stretch::Chains, false, true});
}

int qsl_def_nccond_dphio(lua_State* L) {
  return run_stretch(L, {"def_nccond_dphio", "Displacement phi=0, r<>0 node chaine condition\n",
                         kSecondComponentZero, kCoordPolar, Stretch::Chains, false, true});
}

}  // namespace quelm::qsl
