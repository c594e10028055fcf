/*
 * Moves numbers, strings and arrays between the globals of a Lua state and C++ variables. One
 * family of entries takes no state, works on that of the run context, sets `status` and raises
 * script errors; its soft variants answer a missing variable with status 1 instead. The other
 * family takes the caller's state and answers with a return code. Reads of a plain or dotted name
 * resolve it in `push_value`, and array writes replace a whole table in `write_array`. The context
 * must have its Lua state before the first family is called.
 */
#include "qsl/runtime/qsl_var_api.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <lua.hpp>

#include "base/text_helpers.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kPartLimit = 50;  // characters of the table part and of the field part
constexpr std::size_t kNameLimit = 95;  // characters of a whole name

lua_State* context_state() { return qsl_state().context.L; }

// Restores the interpreter's stack height when it goes out of scope.
class StackGuard {
 public:
  // Remembers the height on entry, so lookups can return from any branch without popping what they
  // pushed.
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
  lua_State* L_;
  int top_;
};

// Pushes the value a name denotes (nil when it does not resolve); false for a refused name.
bool push_value(lua_State* L, std::string_view name) {
  if (name.size() > kNameLimit) {
    lua_pushnil(L);
    return false;
  }
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    lua_getglobal(L, std::string(name).c_str());
    return true;
  }
  std::string table(name.substr(0, dot)), field;
  if (table.size() > kPartLimit) {
    // A longer table part is cut after 50 characters; its field part starts one later.
    table.resize(kPartLimit);
    // With 60 characters before the dot in "<60 characters>.x", the table name is characters 1 to
    // 50, character 51 is dropped, and the field is the last 9 of the 60 followed by ".x".
    field = name.size() > kPartLimit + 1 ? std::string(name.substr(kPartLimit + 1)) : "";
  } else {
    field = std::string(name.substr(dot + 1));
  }
  if (field.size() > kPartLimit) field.resize(kPartLimit);
  lua_getglobal(L, table.c_str());
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_pushnil(L);
    return true;
  }
  lua_getfield(L, -1, field.c_str());
  // Takes the table out from under the field value, keeping the one-value result.
  lua_remove(L, -2);
  return true;
}

// Lua's own conversion decides what is a number, so a string such as "12" passes too. `value`
// keeps its old content on failure.
bool lookup_number(lua_State* L, std::string_view name, double& value) {
  StackGuard guard(L);
  push_value(L, name);
  int is_num = 0;
  lua_Number n = lua_tonumberx(L, -1, &is_num);
  if (!is_num) return false;
  value = n;
  return true;
}

bool lookup_number(lua_State* L, std::string_view name, float& value) {
  double v = 0.0;
  if (!lookup_number(L, name, v)) return false;
  value = static_cast<float>(v);
  return true;
}

bool lookup_string(lua_State* L, std::string_view name, std::string& text) {
  StackGuard guard(L);
  push_value(L, name);
  // True for numbers as well, which the next call turns into text; that changes the stack copy,
  // not the script's variable.
  if (!lua_isstring(L, -1)) return false;
  std::size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  // Copied while the value is still on the stack, because Lua guarantees the pointer only that
  // long. The explicit length keeps embedded zero bytes.
  text.assign(s, len);
  return true;
}

// Truncation toward zero of a 4-byte real, limited to the integer range.
int truncate_to_int(float f) {
  if (std::isnan(f)) return 0;
  // As a float this limit rounds to 2147483648, so the test catches each value that does not fit;
  // the next smaller float, 2147483520, converts normally.
  if (f >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

[[noreturn]] void undefined(std::string_view name) {
  qsl_error(context_state(), "Parameter \"" + std::string(name) + "\" undefined");
}

// The value of a variable a computational routine reads: a number that is not finite, or one
// beyond the range of the 4-byte real it is read into, is refused with the variable's name
// before any routine builds on it.
bool lookup_real(std::string_view name, float& value) {
  lua_State* L = context_state();
  StackGuard guard(L);
  push_value(L, name);
  int is_num = 0;
  const lua_Number n = lua_tonumberx(L, -1, &is_num);
  if (!is_num) return false;
  const std::string text = "Parameter \"" + std::string(name) + "\" = " + number_text(n);
  if (!std::isfinite(n)) qsl_error(L, text + " is not a finite number");
  const auto real = static_cast<float>(n);
  // The test is repeated after narrowing because 1e39, say, is finite as a double but not as a
  // 4-byte real.
  if (!std::isfinite(real)) qsl_error(L, text + " lies beyond the range of a 4-byte real");
  value = real;
  return true;
}

// The name of a computational array write: up to its first blank.
std::string_view write_name(std::string_view name) {
  std::size_t blank = name.find(' ');
  return blank == std::string_view::npos ? name : name.substr(0, blank);
}

// Writes only where the global is nil or already a table and returns 0 otherwise, so a script's
// number, string or function of that name survives. With `dot_test` a dotted name is refused as
// well; without it the dot is simply part of the global's name.
template <typename T>
int write_array(lua_State* L, std::string_view name, std::span<const T> values, bool dot_test) {
  if (dot_test && name.find('.') != std::string_view::npos) return 0;
  std::string global(name);
  StackGuard guard(L);
  lua_getglobal(L, global.c_str());
  int type = lua_type(L, -1);
  lua_pop(L, 1);
  if (type != LUA_TNIL && type != LUA_TTABLE) return 0;
  // The old table is dropped, not refilled: three values written over five leave a length of 3
  // with no stale tail. Other references the script holds to the old table keep the old contents.
  if (type == LUA_TTABLE) {
    lua_pushnil(L);
    lua_setglobal(L, global.c_str());
  }
  lua_createtable(L, static_cast<int>(values.size()), 0);
  lua_Integer key = 1;
  for (const T& v : values) {
    if constexpr (std::is_floating_point_v<T>) lua_pushnumber(L, static_cast<lua_Number>(v));
    else lua_pushinteger(L, static_cast<lua_Integer>(v));
    // Pops the value and stores it in the table below it; keys start at 1, as Lua's length and
    // `ipairs` expect.
    lua_rawseti(L, -2, key++);
  }
  lua_setglobal(L, global.c_str());
  return 1;
}

// A positive `count` asks for that many elements, zero or less for as many as the limit allows. On
// return it holds the number delivered: asking for 10 from a table with 4 numbers gives 4 and
// status 0. `soft` silences only the unknown array, not an excessive count.
void read_array(std::string_view name, std::vector<float>& array, int& count, int& status,
                bool soft) {
  if (count > kMaxArrayElements) {
    // Set before the call because `qsl_error` does not come back.
    status = 1;
    qsl_error(context_state(), "Maximum number of array elements (" +
                                   std::to_string(kMaxArrayElements) + ") exceeded.");
  }
  std::vector<float> work;
  int n = count > 0 ? count : kMaxArrayElements;
  int result = qsl_get_number_array(context_state(), name, work, n);
  if (result == 0) {
    status = 1;
    if (soft) return;
    qsl_error(context_state(), "Array \"" + std::string(name) + "\" is unknown.");
  }
  // The caller's vector only grows; elements beyond the returned `count` keep their earlier
  // values. It is untouched until the read has succeeded.
  if (array.size() < static_cast<std::size_t>(n)) array.resize(static_cast<std::size_t>(n));
  std::copy(work.begin(), work.begin() + n, array.begin());
  count = n;
  status = 0;
}

// Turns the 0 or 1 of `write_array` into a status and, on failure, a script error that tells a
// dotted name from a global of another type.
template <typename T>
void computational_write(std::string_view name, std::span<const T> values, int& status) {
  std::string_view n = write_name(name);
  if (n.empty()) {
    status = 1;
    qsl_error(context_state(), "Void variable descriptor.");
  }
  bool has_dot = n.find('.') != std::string_view::npos;
  int done = has_dot ? 0 : write_array(context_state(), n, values, false);
  if (done) {
    status = 0;
    return;
  }
  status = 1;
  if (has_dot)
    qsl_error(context_state(), "A dot in array names \"" + std::string(n) + "\" is not permitted.");
  qsl_error(context_state(),
            "The variable \"" + std::string(n) + "\" exists and is no table; the array is not written.");
}

}  // namespace

// A missing variable leaves through the script error, so `status` is only ever set to 0 here.
void qsl_getfloat(std::string_view name, float& value, int& status) {
  if (!lookup_real(name, value)) undefined(name);
  status = 0;
}

void qsl_getint(std::string_view name, int& value, int& status) {
  float f = 0;
  if (!lookup_real(name, f)) undefined(name);
  value = truncate_to_int(f);
  status = 0;
}

void qsl_getstring(std::string_view name, std::string& buffer, int& status, std::size_t length) {
  std::string text;
  if (!lookup_string(context_state(), name, text)) undefined(name);
  text.resize(length, ' ');  // cut at the field length or padded with blanks
  buffer = std::move(text);
  status = 0;
}

void qsl_getfloat_soft(std::string_view name, float& value, int& status) {
  status = lookup_real(name, value) ? 0 : 1;
}

// On failure `value` stays as it was, so a caller can preset a default.
void qsl_getint_soft(std::string_view name, int& value, int& status) {
  float f = 0;
  if (!lookup_real(name, f)) {
    status = 1;
    return;
  }
  value = truncate_to_int(f);
  status = 0;
}

void qsl_getstring_soft(std::string_view name, std::string& buffer, int& status,
                        std::size_t length) {
  std::string text;
  if (!lookup_string(context_state(), name, text)) {
    status = 1;
    return;
  }
  text.resize(length, ' ');
  buffer = std::move(text);
  status = 0;
}

void qsl_getfloatarray(std::string_view name, std::vector<float>& array, int& count, int& status) {
  read_array(name, array, count, status, false);
}

void qsl_getfloatarray_soft(std::string_view name, std::vector<float>& array, int& count,
                            int& status) {
  read_array(name, array, count, status, true);
}

void qsl_setfloatarray(std::string_view name, std::span<const float> values, int& status) {
  computational_write(name, values, status);
}

void qsl_setintarray(std::string_view name, std::span<const std::int32_t> values, int& status) {
  computational_write(name, values, status);
}

void qsl_setintarray2(std::string_view name, std::span<const std::int32_t> values, int& status) {
  computational_write(name, values, status);
}

void qsl_setshortarray(std::string_view name, std::span<const std::int16_t> values, int& status) {
  std::vector<std::int32_t> wide(values.begin(), values.end());
  // The element type is spelled out because a span parameter cannot be deduced from a vector.
  computational_write<std::int32_t>(name, wide, status);
}

void qsl_setbytearray(std::string_view name, std::span<const char> items, int count, int& status) {
  std::vector<std::int32_t> wide;
  // Stops at the first incomplete group of four: 10 bytes with a `count` of 3 give two integers.
  for (int i = 0; i < count && static_cast<std::size_t>(4 * i + 4) <= items.size(); ++i) {
    std::uint32_t v = 0;
    // Lowest byte first: 1, 2, 0, 0 becomes 513. The unsigned cast keeps a byte above 127 from
    // spreading its sign into the higher bits.
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(items[4 * i + b]);
    wide.push_back(static_cast<std::int32_t>(v));
  }
  computational_write<std::int32_t>(name, wide, status);
}

// Takes the name whole and replaces a value of any type, unlike the array writes.
void qsl_setfloat(std::string_view name, float value, int& status) {
  lua_State* L = context_state();
  lua_pushnumber(L, static_cast<lua_Number>(value));
  lua_setglobal(L, std::string(name).c_str());
  status = 0;
}

int qsl_get_number(lua_State* L, std::string_view name, float& value) {
  return lookup_number(L, name, value) ? 1 : 0;
}

int qsl_get_number(lua_State* L, std::string_view name, double& value) {
  return lookup_number(L, name, value) ? 1 : 0;
}

int qsl_get_string(lua_State* L, std::string_view name, std::string& text) {
  return lookup_string(L, name, text) ? 1 : 0;
}

// Returns 0 when the name is no table, leaving `values` and `count` alone, 1 when the request was
// met, and 2 when fewer numbers than wanted were found, with `count` lowered to that number.
// Entries that are not numeric are skipped and do not count.
int qsl_get_number_array(lua_State* L, std::string_view name, std::vector<float>& values,
                         int& count) {
  StackGuard guard(L);
  push_value(L, name);
  if (!lua_istable(L, -1)) return 0;
  int wanted = count;
  std::size_t stored = 0;
  values.clear();
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    int is_num = 0;
    lua_Number v = lua_tonumberx(L, -1, &is_num);
    // Removes the value but leaves the key, from which `lua_next` continues.
    lua_pop(L, 1);
    if (!is_num) continue;
    if (stored >= static_cast<std::size_t>(kMaxArrayElements)) continue;
    values.push_back(static_cast<float>(v));
    ++stored;
    if (wanted > 0 && stored == static_cast<std::size_t>(wanted)) {
      lua_pop(L, 1);  // the key
      break;
    }
  }
  if (wanted <= 0) {
    count = static_cast<int>(stored);
    return 1;
  }
  if (stored == static_cast<std::size_t>(wanted)) return 1;
  count = static_cast<int>(stored);
  return 2;
}

int qsl_set_number_array(lua_State* L, std::string_view name, std::span<const float> values) {
  return write_array(L, name, values, true);
}

int qsl_set_int_array(lua_State* L, std::string_view name, std::span<const std::int32_t> values) {
  return write_array(L, name, values, false);
}

int qsl_set_int_array_nodot(lua_State* L, std::string_view name,
                            std::span<const std::int32_t> values) {
  return write_array(L, name, values, true);
}

int qsl_set_number(lua_State* L, std::string_view name, float value) {
  lua_pushnumber(L, static_cast<lua_Number>(value));
  lua_setglobal(L, std::string(name).c_str());
  return 1;
}

int qsl_get_verbosity(lua_State* L) {
  StackGuard guard(L);
  lua_getglobal(L, "verbosity");
  int is_num = 0;
  lua_Number v = lua_tonumberx(L, -1, &is_num);
  // 100 stands in when the script sets no usable `verbosity`; larger and smaller numbers are
  // clamped to the integer range below.
  if (!is_num || std::isnan(v)) return 100;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

bool qsl_switch_on(lua_State* L, const char* name) {
  StackGuard guard(L);
  lua_getglobal(L, name);
  // Only the boolean true switches on; 1 or "true" does not, although Lua itself treats both as
  // true.
  return lua_isboolean(L, -1) && lua_toboolean(L, -1) != 0;
}

}  // namespace quelm::qsl
