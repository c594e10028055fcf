// Script variable access: the one door through which the rest of the program reads and writes
// the global variables of the running script by name. A name without a dot is a global; "a.b"
// is the field b of the global table a.
//
// Two families: the computational routines' operations (names and texts as fixed-length
// fields, results by reference, a status, script errors that end the running script) and the
// script command functions' operations (plain names, the Lua state first, a result value).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace quelm::qsl {

// Most values an array read delivers.
inline constexpr int kMaxArrayElements = 1000000;

// --- Operations for computational routines (the context's Lua state) ----------------------

// A number: value set, status 0; otherwise the script error "Parameter \"%s\" undefined". A
// number that is not finite, or beyond the range of a 4-byte real, raises "Parameter \"%s\" =
// nan is not a finite number" or "... lies beyond the range of a 4-byte real" (also in the soft
// forms): no routine builds a part or a calculation on it.
void qsl_getfloat(std::string_view name, float& value, int& status);
// As `qsl_getfloat`, the value truncated toward zero to an integer.
void qsl_getint(std::string_view name, int& value, int& status);
// A text (or a number in its text form): `buffer` becomes it, blank-padded or cut to `length`.
void qsl_getstring(std::string_view name, std::string& buffer, int& status, std::size_t length);
// The soft forms: status 1 and the output unchanged when the variable is missing.
void qsl_getfloat_soft(std::string_view name, float& value, int& status);
void qsl_getint_soft(std::string_view name, int& value, int& status);
void qsl_getstring_soft(std::string_view name, std::string& buffer, int& status,
                        std::size_t length);
// Reads the numbers of a table (traversal order, non-numbers skipped). `count` in: how many
// (0: as many as there are, at most 1,000,000); out: how many were delivered. `array` grows
// when it must; elements beyond the delivered ones stay unchanged. An unknown table raises
// "Array \"%s\" is unknown." (the soft form: status 1).
void qsl_getfloatarray(std::string_view name, std::vector<float>& array, int& count, int& status);
void qsl_getfloatarray_soft(std::string_view name, std::vector<float>& array, int& count,
                            int& status);
// Write the values as the global table of that name (keys 1..n); the name is taken up to its
// first blank. Errors: "Void variable descriptor.", "A dot in array names \"%s\" is not
// permitted.", and a global of that name that holds no table.
void qsl_setfloatarray(std::string_view name, std::span<const float> values, int& status);
void qsl_setintarray(std::string_view name, std::span<const std::int32_t> values, int& status);
void qsl_setintarray2(std::string_view name, std::span<const std::int32_t> values, int& status);
void qsl_setshortarray(std::string_view name, std::span<const std::int16_t> values, int& status);
// Each item of four characters becomes the little-endian 4-byte integer of its bytes.
void qsl_setbytearray(std::string_view name, std::span<const char> items, int count, int& status);
// Sets the global to the value (a floating number); status 0.
void qsl_setfloat(std::string_view name, float value, int& status);

// --- Operations for the script command functions -------------------------------------------

// 1 and the value when found and a number; 0 otherwise (value unchanged).
int qsl_get_number(lua_State* L, std::string_view name, float& value);
// As above, the number as the script holds it (double precision).
int qsl_get_number(lua_State* L, std::string_view name, double& value);
// 1 and the text when found and a text (or number); 0 otherwise.
int qsl_get_string(lua_State* L, std::string_view name, std::string& text);
// 0 not found or no table; 1 complete; 2 fewer numbers than requested (count set to the number
// delivered). A count of 0 or less asks for all (count set to their number, result 1).
int qsl_get_number_array(lua_State* L, std::string_view name, std::vector<float>& values,
                         int& count);
// 1 done; 0 refused (a dot in the name, or the global exists and is no table).
int qsl_set_number_array(lua_State* L, std::string_view name, std::span<const float> values);
// As above with integers; makes no dot test.
int qsl_set_int_array(lua_State* L, std::string_view name, std::span<const std::int32_t> values);
// 0 for a name with a dot, else as `qsl_set_int_array`.
int qsl_set_int_array_nodot(lua_State* L, std::string_view name,
                            std::span<const std::int32_t> values);
// Sets the global to the value; returns 1.
int qsl_set_number(lua_State* L, std::string_view name, float value);
// The integer value of `verbosity` (truncated toward zero); 100 when undefined or no number.
int qsl_get_verbosity(lua_State* L);

// A script switch such as `exit_on_error`: set only when it holds the boolean true (the
// number 1, like the 0 the context stores, counts as false).
bool qsl_switch_on(lua_State* L, const char* name);

}  // namespace quelm::qsl
