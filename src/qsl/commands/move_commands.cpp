/*
 * Turns or shifts one region of a model, inner or outer, from script arguments: they are read into
 * a settings object whose values then go to rotate_direct or displace_direct. The settings outlast
 * the call, so a table key left out keeps what is stored, while the angle and the x and y shift
 * start at zero each time. Small readers turn words into codes and refuse unknown ones. After a
 * table is read, the pairing of mode and checks is tested and leftover entries are refused.
 * Tracing precedes the move, and a successful move can switch automatic checks off.
 */
#include "qsl/commands/move_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <lua.hpp>
#include <string>

#include "qsl/commands/move_direct.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// The word may stand anywhere in the text and case counts: "inner" matches "in", but "Inner"
// matches neither region word.
bool contains(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// Region words: "in" the inner region (1), else "out" the outer one (0); -1 unknown.
int region_from_text(const char* text) {
  // Tested before "out", so a text holding both counts as inner: "outer ring" gives 1 through the
  // "in" of "ring".
  if (contains(text, "in")) return 1;
  if (contains(text, "out")) return 0;
  return -1;
}

// Mode words, tested in this order; -1 unknown.
int move_mode_from_text(const char* text) {
  if (contains(text, "abs")) return kMoveAbsolute;
  if (contains(text, "inc")) return kMoveIncremental;
  if (contains(text, "save")) return kMoveSave;
  if (contains(text, "reset")) return kMoveReset;
  return -1;
}

// Check words; an automatic check asked for while the checks are off leaves them off.
int check_from_text(const char* text, int current) {
  if (contains(text, "all")) return kMoveCheckAll;
  if (contains(text, "auto")) return current == kMoveCheckNone ? kMoveCheckNone : kMoveCheckAuto;
  // The short word also accepts "none", the spelling the error texts offer.
  if (contains(text, "no")) return kMoveCheckNone;
  return -1;
}

// The words of one command: its name and the texts of its errors.
struct Words {
  const char* region_error;
  const char* check_error;
  const char* mode_error;
};

constexpr Words kRotateWords{"rotate(), unknown region to rotate (in or out)\n",
                             "rotate(), unknown type of internal check (all, auto, none)\n",
                             "rotate(), invalid displacement mode (save, reset, abs, inc)\n"};
constexpr Words kDisplaceWords{"displace(), unknown region to displace (in or out)\n",
                               "displace(), unknown type of internal check (all, auto, none)\n",
                               "displace(), invalid displacement mode (save, reset, abs, inc)\n"};

// The value at `index`: a text read by the word reader (unknown words raise `error`), or a
// number truncated.
int region_value(lua_State* L, int index, const Words& w) {
  // The exact type is asked for because lua_isstring is also true for numbers. A quoted "1" is
  // therefore taken as a word and refused, while a plain 1 goes to the branch below.
  if (lua_type(L, index) == LUA_TSTRING) {
    const int v = region_from_text(lua_tostring(L, index));
    if (v < 0) qsl_error(L, w.region_error);
    return v;
  }
  // No range check is made here: 1.9 becomes 1, and 7 is passed on as 7.
  return qsl_trunc(luaL_checknumber(L, index));
}

// The current setting is handed in because the meaning of "auto" depends on it; a number replaces
// the setting outright.
int check_value(lua_State* L, int index, int current, const Words& w) {
  if (lua_type(L, index) == LUA_TSTRING) {
    const int v = check_from_text(lua_tostring(L, index), current);
    if (v < 0) qsl_error(L, w.check_error);
    return v;
  }
  return qsl_trunc(luaL_checknumber(L, index));
}

// The mode; the word "save" also switches the checks on.
int mode_value(lua_State* L, int index, int& cmod, const Words& w) {
  if (lua_type(L, index) == LUA_TSTRING) {
    const int v = move_mode_from_text(lua_tostring(L, index));
    if (v < 0) qsl_error(L, w.mode_error);
    // Only the word has this side effect; a mode given as a number leaves cmod as it was.
    if (v == kMoveSave) cmod = kMoveCheckAll;
    return v;
  }
  return qsl_trunc(luaL_checknumber(L, index));
}

// Reads the keys of the argument table (index 1) one by one and counts those present; the
// value of a present key is on the stack top while `read` runs and is taken off after it.
class TableKeys {
 public:
  // Members are initialised in the order of their declaration, so the stack height is taken before
  // the table is counted and before a key is read.
  explicit TableKeys(lua_State* L) : L_(L), top_(lua_gettop(L)), entries_(qsl_table_entries(L, 1)) {}
  template <class Read>
  void key(const char* name, Read&& read) {
    // An absent key pushes nil, so there is one value to pop below whether or not the key was
    // found.
    lua_getfield(L_, 1, name);
    if (!lua_isnil(L_, -1)) {
      // Counted before the reader runs, so that the reader can take the count back with
      // not_counted.
      ++found_;
      read();
    }
    lua_pop(L_, 1);
  }
  void not_counted() { --found_; }
  // The checks after the keys: entries the command does not read, and the stack height.
  void finish(const char* command) {
    // Meaningful only after the last call of key. For {angle = 5, foo = 1} the table has two
    // entries but one was found, so the misspelt or unknown key raises the error instead of being
    // ignored.
    if (found_ != entries_)
      qsl_error(L_, std::string(command) +
                        "(), argument table contains invalid entries, please check\n");
    if (lua_gettop(L_) != top_) qsl_error(L_, std::string(command) + "(), Lua stack exception\n");
  }

 private:
  lua_State* L_;
  int top_;
  int entries_;
  int found_ = 0;
};

// Reverses the conversion of qsl_length for the trace lines: with a unit of 0.001 m, a stored
// 0.002 prints as 2.
double in_script_units(double metres) { return metres / qsl_state().unit_of_length; }

// Tests the settings after the whole table is read, since either may come from an earlier call. If
// an absolute move has just turned automatic checks off, a table with mode "inc" and check "auto"
// still fails, because "auto" leaves them off; check "all" passes.
void incremental_needs_checks(lua_State* L, const char* command, int cmod, int dmod) {
  if (cmod == kMoveCheckNone && dmod == kMoveIncremental)
    qsl_error(L, std::string(command) +
                     "(), incremental move mode requires internal checks (cmod>0) \n");
}

// The settings lines after the trace that both commands list.
void print_common_settings(int dsel, int dmod, int cmod, int mfact) {
  qsl_printf(" > dsel  = %d\n", dsel);
  qsl_printf(" > dmod  = %d\n", dmod);
  qsl_printf(" > cmod  = %d\n", cmod);
  qsl_printf(" > mfact = %d\n", mfact);
}

constexpr const char* kResetTrace = "Reset to initial rotation condition\n";

void trace_rotate(const RotateState& s, float angle) {
  if (s.dmod == kMoveReset) {
    qsl_print(kResetTrace);
  } else if (s.dmod == kMoveSave) {
    qsl_print("Save rotation condition\n");
  } else {
    // Any region number other than 1 is reported as outer.
    const char* side = s.dsel == 1 ? "inner" : "outer";
    const double agr = in_script_units(s.agr);
    if (s.dmod != kMoveAbsolute) {
      qsl_printf("Rotate %s region by %g degree (agr=%g, dsel=%d, dmod=%d)\n", side,
                 static_cast<double>(angle), agr, s.dsel, s.dmod);
    } else {
      qsl_print(kResetTrace);
      qsl_printf("Rotate %s region to abs. position of %g degree (agr=%g, dsel=%d, dmod=%d)\n",
                 side, static_cast<double>(angle), agr, s.dsel, s.dmod);
    }
  }
  // showpar is a kept setting too, so once positive it lists the parameters on later traced calls
  // until it is set to 0 or less.
  if (s.showpar <= 0) return;
  qsl_printf(" > agr   = %g\n", in_script_units(s.agr));
  qsl_printf(" > phi   = %g\n", static_cast<double>(angle));
  print_common_settings(s.dsel, s.dmod, s.cmod, s.mfact);
  qsl_printf(" > dphi  = %g\n", static_cast<double>(s.dphi));
}

void trace_displace(const DisplaceState& s, float x, float y) {
  const char* side = s.dsel == 1 ? "inner" : "outer";
  if (s.dmod == kMoveReset) {
    qsl_print(kResetTrace);
  } else if (s.dmod == kMoveSave) {
    qsl_print("Save rotation condition\n");
  } else if (s.dmod != kMoveAbsolute) {
    qsl_printf("displace %s region by x=%g, y=%g gu\n", side, static_cast<double>(x),
               static_cast<double>(y));
  } else {
    qsl_print(kResetTrace);
    qsl_printf("displace %s region to abs. position x=%g, y=%g gu\n", side,
               static_cast<double>(x), static_cast<double>(y));
  }
  if (s.showpar <= 0) return;
  qsl_printf(" > x     = %g\n", in_script_units(x));
  qsl_printf(" > y     = %g\n", in_script_units(y));
  print_common_settings(s.dsel, s.dmod, s.cmod, s.mfact);
  qsl_printf(" > dphi  = %g\n", in_script_units(s.dphi));
  qsl_printf(" > Npp   = %d\n", s.npp);
}

// Binds the rotate texts to the general reader, giving it the two-parameter form that
// qsl_number_or_keyword takes.
int rotate_region_arg(lua_State* L, int arg) { return region_value(L, arg, kRotateWords); }
int rotate_mode_arg(lua_State* L, int arg) {
  // Passes the shared cmod itself, so the word "save" as fourth argument switches the checks on in
  // the kept settings.
  return mode_value(L, arg, rotate_state().cmod, kRotateWords);
}

// The order is fixed here, not by the script's table. "check" must come before "mode": the word
// "save" then overrides a check given in the same table.
void read_rotate_table(lua_State* L, RotateState& s, float& angle) {
  TableKeys keys(L);
  keys.key("airgap", [&] { s.agr = qsl_length(luaL_checknumber(L, -1)); });
  keys.key("angle", [&] { angle = static_cast<float>(luaL_checknumber(L, -1)); });
  keys.key("region", [&] { s.dsel = region_value(L, -1, kRotateWords); });
  keys.key("check", [&] { s.cmod = check_value(L, -1, s.cmod, kRotateWords); });
  keys.key("mode", [&] { s.dmod = mode_value(L, -1, s.cmod, kRotateWords); });
  keys.key("magnfac", [&] { s.mfact = qsl_trunc(luaL_checknumber(L, -1)); });
  // Stored as given, without the length conversion that displace applies to its own "quant".
  keys.key("quant", [&] { s.dphi = static_cast<float>(luaL_checknumber(L, -1)); });
  keys.key("showpar", [&] { s.showpar = qsl_trunc(luaL_checknumber(L, -1)); });
  incremental_needs_checks(L, "rotate", s.cmod, s.dmod);
  keys.finish("rotate");
}

// The numbers of the table on the stack top, in the order of its traversal, as lengths; the
// first kDisplaceMaxPoints are kept. Returns how many numbers the table holds.
int read_corners(lua_State* L, std::array<float, kDisplaceMaxPoints>& out) {
  // An absolute index is needed because the traversal pushes keys and values above the table,
  // which would shift a relative one.
  const int table = lua_gettop(L);
  int n = 0;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -1) == LUA_TNUMBER) {
      // Numbers past the array's end are counted but not stored, so the result can exceed
      // kDisplaceMaxPoints and the caller has to limit it.
      if (n < kDisplaceMaxPoints) out[static_cast<std::size_t>(n)] = qsl_length(lua_tonumber(L, -1));
      ++n;
    }
    // Only the value is removed; lua_next needs the key left on the stack to find the next entry.
    lua_pop(L, 1);
  }
  return n;
}

}  // namespace

int qsl_rotate(lua_State* L) {
  RotateState& s = rotate_state();
  float angle = 0.0f;
  const int args = lua_gettop(L);
  // The positional form sets air gap, angle, region and mode. Magnification, step and showpar keep
  // their stored values, and so does the check setting unless the mode is the word "save".
  if (args == 4) {
    s.agr = qsl_length_arg(L, 1);
    angle = static_cast<float>(luaL_checknumber(L, 2));
    s.dsel = qsl_number_or_keyword(L, 3, rotate_region_arg,
                                   "rotate(), please prefer a string as the 3rd argument");
    s.dmod = qsl_number_or_keyword(L, 4, rotate_mode_arg,
                                   "rotate(), please prefer a string as the 4th argument");
  } else if (args == 1) {
    if (!lua_istable(L, 1)) qsl_error(L, "rotate(), Table of arguments expected\n");
    read_rotate_table(L, s, angle);
  } else {
    qsl_error(L, "rotate(), Wrong number of arguments\n");
  }
  if (qsl_trace_on(L)) trace_rotate(s, angle);

  std::string message;
  const int status = rotate_direct(s.agr, angle, s.dsel, s.dmod, s.cmod, s.mfact, s.dphi, message);
  if (status != 0) qsl_error(L, "rotate(), " + message);
  // Reached only after a successful move. An automatic check thus serves one absolute move, and
  // later calls run without checks until "all", "save" or a number turns them on again.
  if (s.cmod == kMoveCheckAuto && s.dmod == kMoveAbsolute) s.cmod = kMoveCheckNone;
  lua_pushinteger(L, status);
  return 1;
}

int qsl_displace(lua_State* L) {
  if (lua_gettop(L) != 1) qsl_error(L, "displace(), Wrong number of arguments\n");
  if (!lua_istable(L, 1)) qsl_error(L, "displace(), Table of arguments expected\n");
  DisplaceState& s = displace_state();
  float x = 0.0f, y = 0.0f;
  // The corners are gathered in local arrays first, so the stored polygon is untouched until both
  // lists prove to match.
  std::array<float, kDisplaceMaxPoints> px{}, py{};
  int nx = 0, ny = 0;
  TableKeys keys(L);
  keys.key("x", [&] { x = qsl_length(luaL_checknumber(L, -1)); });
  keys.key("y", [&] { y = qsl_length(luaL_checknumber(L, -1)); });
  // A polygon key whose value is not a table counts as an entry the command does not read.
  auto corners = [&](const char* name, std::array<float, kDisplaceMaxPoints>& out, int& n) {
    keys.key(name, [&] {
      if (lua_istable(L, -1)) {
        n = read_corners(L, out);
      } else {
        keys.not_counted();
      }
    });
  };
  corners("ppx", px, nx);
  corners("ppy", py, ny);
  keys.key("region", [&] { s.dsel = region_value(L, -1, kDisplaceWords); });
  keys.key("mpdef", [&] { s.cmod = check_value(L, -1, s.cmod, kDisplaceWords); });
  keys.key("mode", [&] { s.dmod = mode_value(L, -1, s.cmod, kDisplaceWords); });
  keys.key("magnfac", [&] { s.mfact = qsl_trunc(luaL_checknumber(L, -1)); });
  keys.key("quant", [&] { s.dphi = qsl_length(luaL_checknumber(L, -1)); });
  keys.key("showpar", [&] { s.showpar = qsl_trunc(luaL_checknumber(L, -1)); });
  // Compares the full counts, before any limit is applied, so lists of different length are
  // refused even when both exceed the maximum.
  if (nx != ny) qsl_error(L, "displace(), Number of polygon x and y coordinates is different\n");
  // With no corners given, both counts are 0 and the polygon of an earlier call stays in use.
  if (nx != 0) {
    // Keeps the point count within the arrays, since nx also includes numbers that were not
    // stored.
    s.npp = std::min(nx, kDisplaceMaxPoints);
    s.ppx = px;
    s.ppy = py;
  }
  incremental_needs_checks(L, "displace", s.cmod, s.dmod);
  keys.finish("displace");
  if (qsl_trace_on(L)) trace_displace(s, x, y);

  std::string message;
  const int status =
      displace_direct(s.ppx, s.ppy, s.npp, x, y, s.dsel, s.dmod, s.cmod, s.mfact, s.dphi, message);
  if (status != 0) qsl_error(L, "displace(),\n" + message);
  // Follows the same rule as rotate, but on the separate settings of displace, so neither command
  // changes the other's checks here.
  if (s.cmod == kMoveCheckAuto && s.dmod == kMoveAbsolute) s.cmod = kMoveCheckNone;
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
