/*
 * Lets scripts read and write single values of a node in the model's node table. Reading accepts a
 * node key or a position and hands the result to the script; writing accepts a key and one or two
 * numbers. Both commands run inside the shared guard, and the writer reports failure through its
 * return value and message, which its command turns into a script error.
 */
#include "qsl/dev_node_data.h"

#include <cstdint>
#include <lua.hpp>
#include <vector>

#include "model/point_search.h"
#include "qsl/dev_access.h"
#include "qsl/dev_commands.h"
#include "qsl/qsl_conventions.h"
#include "qsl/qsl_output.h"

namespace quelm::qsl {

namespace {

constexpr float kNodePick = 10.0f;

}  // namespace

// Nothing is stored until every check has passed, so a refused call leaves the node's values as
// they were.
bool dev_write_node_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message) {
  message.clear();
  if (values.empty()) {
    message = "number of input values is zero";
    return false;
  }
  if (!dev_writer_select(DevTable::Node, acc, key)) {
    message = "no valid node selected";
    return false;
  }
  model::NodTable& t = model::db().nod_table;
  const auto u = static_cast<std::size_t>(key);
  const std::size_t need = name == "vpot" ? 2 : 1;
  // Must precede the count check: an unknown name also gets a need of 1 and would otherwise be
  // blamed on its arguments.
  if (name != "bndcnd" && name != "pernod" && name != "vpot") {
    message = "unknown node data type to set";
    return false;
  }
  if (values.size() != need) {
    message = "wrong number of arguments";
    return false;
  }
  if (name == "bndcnd") {
    t.bc[u] = static_cast<std::int16_t>(qsl_trunc(values[0]));
  } else if (name == "pernod") {
    t.per_nd[u] = qsl_trunc(values[0]);
  } else {
    t.vp_re[u] = values[0];
    t.vp_im[u] = values[1];
  }
  return true;
}

int qsl_get_node_data(lua_State* L) {
  return dev_command(L, "get_node_data", [&] {
    const int n = lua_gettop(L);
    const std::string name = dev_name_arg(L);
    int key = 0;
    if (n == 2) {
      key = qsl_int_arg(L, 2);
    } else if (n == 3) {
      // The status starts at 1, so the search counts as failed unless it sets 0.
      float x = qsl_length_arg(L, 2), y = qsl_length_arg(L, 3);
      int status = 1;
      model::find_nod_near(x, y, kNodePick, key, status);
      if (status != 0) qsl_error(L, "get_node_data(), node could not be found at location\n");
    } else {
      qsl_error(L, "get_node_data(), wrong number of arguments\n");
    }
    if (key <= 0) qsl_error(L, "get_node_data(), ndkey has to be greater than 0\n");
    if (qsl_trace_on(L)) qsl_printf("Reading data '%s' from node with key %d\n", name.c_str(), key);
    DevData data;
    if (!dev_read_node_data(kAccKey, key, name, data)) dev_raise(L, "get_node_data", data.message);
    return dev_push_data(L, data);
  });
}

int qsl_set_node_data(lua_State* L) {
  return dev_command(L, "set_node_data", [&] {
    const int n = lua_gettop(L);
    // Three arguments carry one value, four carry two: ("vpot", 12, 0.5, 0.1) passes, while
    // "bndcnd" with two values is refused later by the writer.
    if (n != 3 && n != 4) qsl_error(L, "number of arguments have to be 3 or 4");
    const std::string name = dev_name_arg(L);
    int key = qsl_int_arg(L, 2);
    const std::vector<float> values = dev_value_args(L, 3);
    dev_trace_set(L, "node", name, key, values);
    std::string message;
    if (!dev_write_node_data(kAccKey, key, name, values, message))
      dev_raise(L, "set_node_data", message);
    return 0;
  });
}

}  // namespace quelm::qsl
