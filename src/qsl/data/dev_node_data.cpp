/*
 * Reads or writes one named item of a node that the script picks by key or by location. The writer
 * takes the permitted names and the number of values from the node field list, so a field made
 * writable there can be set here without a change to this code.
 */
#include "qsl/data/dev_node_data.h"

#include <lua.hpp>
#include <vector>

#include "model/db/point_search.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_commands.h"
#include "qsl/data/dev_named_fields.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

constexpr float kNodeDataPick = 10.0f;

}  // namespace

bool dev_write_node_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message) {
  static constexpr WriterTexts kWriterTexts{"number of input values is zero",
                                            "no valid node selected"};
  if (!dev_writer_start(DevTable::Node, acc, key, values, kWriterTexts, message)) return false;
  const std::size_t width = dev_named_width<model::NodFieldList>(name);
  if (width == 0) {
    message = "unknown node data type to set";
    return false;
  }
  // The count has to match before anything is written, because dev_write_named_fields takes one
  // value per field without a bounds check: two fields and one value would read past the end of
  // the span.
  if (values.size() != width) {
    message = "wrong number of arguments";
    return false;
  }
  dev_write_named_fields<model::NodFieldList>(model::db().nod_table, key, name, values);
  return true;
}

int qsl_get_node_data(lua_State* L) {
  return dev_query(L, "get_node_data", [&] {
    const std::string name = dev_name_arg(L, "get_node_data");
    const int key = dev_key_arg(L, "get_node_data", "node", [](float x, float y, int& found) {
      // Starts as a failure, so the location counts as found only when the search sets it to 0.
      int status = 1;
      model::find_nod_near_model(x, y, kNodeDataPick, found, status);
      return status == 0;
    });
    // Rejects a zero or negative key before it can reach the reader.
    if (key <= 0) qsl_error(L, "get_node_data(), ndkey has to be greater than 0\n");
    return dev_get_result(L, "get_node_data", "node", name, key, [&](int& k, DevData& data) {
      return dev_read_node_data(kAccKey, k, name, data);
    });
  });
}

int qsl_set_node_data(lua_State* L) {
  return dev_set_command(L, "set_node_data", "node", "number of arguments have to be 3 or 4",
                         dev_write_node_data);
}

}  // namespace quelm::qsl
