#include "qsl/commands/plot_command.h"

#include <algorithm>
#include <lua.hpp>
#include <vector>

#include "qsl/backends/lua_plot.h"
#include "qsl/commands/graphics_commands.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kLabelLength = 255;
constexpr std::size_t kPlotMessageLength = 60;
constexpr int kDefaultPosition = 31;
// The form with two arrays and a position takes one value fewer than the table form.
constexpr std::size_t kShortFormPoints = kMaxPlotPoints - 1;

struct PlotArgs {
  std::vector<float> x, y;
  int pos = kDefaultPosition;
  int colour = 1;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::string xlabel, ylabel, ylabel2;
};

// An array read by index from 1 up to the first missing entry; a non-numeric entry gives 0.
std::vector<float> read_array(lua_State* L, int arg) {
  std::vector<float> values;
  for (lua_Integer i = 1; values.size() < kShortFormPoints; ++i) {
    if (lua_geti(L, arg, i) == LUA_TNIL) {
      lua_pop(L, 1);
      break;
    }
    values.push_back(static_cast<float>(lua_tonumber(L, -1)));
    lua_pop(L, 1);
  }
  return values;
}

// The numeric values of the table on top of the stack (at most 800), those of integer keys in
// the order of their keys and then those of other keys: x[i] pairs with y[i] also where the
// table keeps entries in its hash part (given by key in a table constructor), whose traversal
// is in no index order.
std::vector<float> numeric_values(lua_State* L) {
  struct Entry {
    bool indexed;
    lua_Integer index;
    float value;
  };
  std::vector<Entry> entries;
  const int table = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -1) == LUA_TNUMBER) {
      const bool indexed = lua_isinteger(L, -2) != 0;
      entries.push_back({indexed, indexed ? lua_tointeger(L, -2) : 0,
                         static_cast<float>(lua_tonumber(L, -1))});
    }
    lua_pop(L, 1);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.indexed != b.indexed ? a.indexed : a.index < b.index;
  });
  std::vector<float> values;
  for (const Entry& e : entries) {
    if (values.size() == kMaxPlotPoints) break;
    values.push_back(e.value);
  }
  return values;
}

std::string label_text(lua_State* L) {
  std::size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  return s == nullptr ? std::string() : std::string(s, std::min(len, kLabelLength));
}

// Looks the key up in the table at `arg`; `read` takes the value from the top of the stack.
// Returns 1 when the key is counted as present.
template <class Read>
int field(lua_State* L, int arg, const char* key, bool table_only, Read read) {
  const int type = lua_getfield(L, arg, key);
  int found = 0;
  if (type != LUA_TNIL && (!table_only || type == LUA_TTABLE)) {
    read();
    found = 1;
  }
  lua_pop(L, 1);
  return found;
}

PlotArgs table_form(lua_State* L) {
  PlotArgs a;
  const int top = lua_gettop(L);
  const int entries = qsl_table_entries(L, 1);
  auto number = [L](float& value) {
    return [L, &value] { value = static_cast<float>(lua_tonumber(L, -1)); };
  };
  // The arrays' values as the arguments' own: a curve of NaN or an infinity draws no diagram.
  qsl_check_field_numbers(L, 1, "x");
  qsl_check_field_numbers(L, 1, "y");
  int found = 0;
  found += field(L, 1, "x", true, [&] { a.x = numeric_values(L); });
  found += field(L, 1, "y", true, [&] { a.y = numeric_values(L); });
  found += field(L, 1, "pos", false, [&] { a.pos = qsl_trunc(lua_tonumber(L, -1)); });
  found += field(L, 1, "color", false, [&] {
    a.colour = lua_type(L, -1) == LUA_TNUMBER ? qsl_trunc(lua_tonumber(L, -1))
                                              : qsl_parse_colour(L, lua_gettop(L));
  });
  found += field(L, 1, "xmin", false, number(a.xmin));
  found += field(L, 1, "xmax", false, number(a.xmax));
  found += field(L, 1, "ymin", false, number(a.ymin));
  found += field(L, 1, "ymax", false, number(a.ymax));
  found += field(L, 1, "xlabel", false, [&] { a.xlabel = label_text(L); });
  found += field(L, 1, "ylabel", false, [&] { a.ylabel = label_text(L); });
  found += field(L, 1, "ylabel2", false, [&] { a.ylabel2 = label_text(L); });
  if (found != entries)
    qsl_error(L, "plot_2d(), argument table contains invalid entries, please check\n");
  if (lua_gettop(L) != top) qsl_error(L, "plot_2d(), Lua stack exception\n");
  return a;
}

PlotArgs short_form(lua_State* L) {
  PlotArgs a;
  if (!lua_istable(L, 1)) qsl_error(L, "plot_2d(), x array expected at first argument");
  a.x = read_array(L, 1);
  if (!lua_istable(L, 2)) qsl_error(L, "plot_2d(), y array expected at first argument");
  a.y = read_array(L, 2);
  a.pos = qsl_int_arg(L, 3);
  return a;
}

}  // namespace

int plot_direct(std::span<const float> x, std::span<const float> y, int count, int pos,
                float xmin, float xmax, float ymin, float ymax, std::string_view xlabel,
                std::string_view ylabel, std::string_view ylabel2, int colour,
                std::string& message) {
  const int n = std::min({count, kMaxPlotPoints, static_cast<int>(x.size()),
                          static_cast<int>(y.size())});
  CallStatus call(kPlotMessageLength);
  lua_plot(x.first(static_cast<std::size_t>(n)), y.first(static_cast<std::size_t>(n)), n, pos,
           xmin, xmax, ymin, ymax, xlabel.substr(0, kLabelLength), ylabel.substr(0, kLabelLength),
           ylabel2.substr(0, kLabelLength), colour, call.status, call.message);
  return qsl_direct_status(call, message, false);
}

int qsl_plot(lua_State* L) {
  const int n = lua_gettop(L);
  PlotArgs a;
  if (n == 3) {
    a = short_form(L);
  } else if (n == 1) {
    if (!lua_istable(L, 1)) qsl_error(L, "plot_2d(), table of arguments expected\n");
    a = table_form(L);
  } else {
    qsl_error(L, "plot_2d(), wrong number of arguments\n");
  }
  if (a.x.size() != a.y.size()) qsl_error(L, "plot_2d(), equal length of x and y arrays expected");
  qsl_graphics_on();
  std::string message;
  if (plot_direct(a.x, a.y, static_cast<int>(a.x.size()), a.pos, a.xmin, a.xmax, a.ymin, a.ymax,
                  a.xlabel, a.ylabel, a.ylabel2, a.colour, message) != 0)
    qsl_error(L, "plot_2d(), " + message);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
