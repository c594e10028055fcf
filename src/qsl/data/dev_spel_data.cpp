/*
 * Reads and writes named items of a superelement, and derives its area, losses and current from
 * its elements. A read goes through selection, then the plain table fields, then the member lists,
 * and last the computed items, and the first stage that knows the name answers. The computed items
 * rest on the element list walked by se_elements, with the per-element sums taken from the element
 * data routines. Reading and writing both mark the selected superelement in the drawing.
 */
#include "qsl/data/dev_spel_data.h"

#include <cstdlib>
#include <lua.hpp>
#include <vector>

#include "base/control_state.h"
#include "qsl/data/dev_commands.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/data/dev_named_fields.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

using model::db;

constexpr ReaderTexts kSpelTexts{"no valid super element selected, key is out of range",
                             "no valid super element selected",
                             "unknown super element data type to read"};
constexpr int kSpelMarkColour = 2;

std::vector<std::int32_t> se_elements(int se) {
  std::vector<std::int32_t> elements;
  dev_walk_list(db().se_el_pool, db().se_table.elpntr[static_cast<std::size_t>(se)], elements);
  return elements;
}

// The nodes of all elements of the superelement, each once, in order of first appearance.
std::vector<std::int32_t> se_nodes(int se) {
  std::vector<std::int32_t> nodes;
  // One flag per node key; the extra entry lets the key equal to the capacity be used as an index,
  // while entry 0 stays unused.
  std::vector<char> seen(static_cast<std::size_t>(db().nod_table.capacity) + 1, 0);
  for (int e : se_elements(se)) {
    if (e == 0) continue;
    DevEleNodes list{};
    int k = e;
    const int n = dev_read_elnd(kAccKey, k, list);
    for (int i = 0; i < n; ++i) {
      const int node = list[static_cast<std::size_t>(i)];
      // The range tests must stand before the lookup in `seen`, which they keep inside its bounds.
      // Elements with nodes 1, 2, 3 and 2, 4, 3 give the list 1, 2, 3, 4.
      if (node < 1 || node > db().nod_table.capacity || seen[static_cast<std::size_t>(node)])
        continue;
      seen[static_cast<std::size_t>(node)] = 1;
      nodes.push_back(node);
    }
  }
  return nodes;
}

// The first node in boundary direction of each boundary chain in use.
std::vector<std::int32_t> se_boundary_nodes(int se) {
  const model::ModelDb& d = db();
  std::vector<std::int32_t> chains, nodes;
  dev_walk_list(d.se_nc_pool, d.se_table.ncpntr[static_cast<std::size_t>(se)], chains);
  for (int c : chains) {
    // The sign of an entry is the direction in which the boundary runs through the chain: entry 7
    // gives ncnod1 of chain 7, entry -7 gives its ncnod2.
    const int chain = std::abs(c);
    if (c == 0 || !d.ndchn_table.in_use(chain)) continue;
    const auto u = static_cast<std::size_t>(chain);
    nodes.push_back(c > 0 ? d.ndchn_table.ncnod1[u] : d.ndchn_table.ncnod2[u]);
  }
  return nodes;
}

}  // namespace

// `area` is written only when every key is valid; one bad key leaves it untouched. An empty list
// gives 0 and true.
bool spel_list_area(std::span<const std::int32_t> keys, float& area) {
  float sum = 0.0f;
  for (int se : keys) {
    if (!dev_key_valid(DevTable::Superelement, se)) return false;
    sum += elem_list_area(se_elements(se));
  }
  area = sum;
  return true;
}

// The outputs are cleared first, so an invalid key returns false with zeros. Element entries that
// are not valid are skipped and add nothing.
bool spel_loss_current(int key, float& loss, float& cur_re, float& cur_im) {
  loss = cur_re = cur_im = 0.0f;
  if (!dev_key_valid(DevTable::Superelement, key)) return false;
  for (int e : se_elements(key)) {
    if (!dev_key_valid(DevTable::Element, e)) continue;
    float l, re, im;
    elem_loss_current(e, l, re, im);
    loss += l;
    cur_re += re;
    cur_im += im;
  }
  return true;
}

// The key must already be valid, since it indexes the table unchecked and the result of the area
// call is not looked at. Current comes either from summing the elements' field results or from the
// stored density times the area; density is returned per square millimetre in both cases.
void spel_current(int key, float current[2], float density[2]) {
  const model::SeTable& t = db().se_table;
  const auto s = static_cast<std::size_t>(key);
  float area = 0.0f;
  const std::int32_t one[1] = {key};
  spel_list_area(one, area);
  if (dev_current_from_field(key)) {
    float loss;
    spel_loss_current(key, loss, current[0], current[1]);
    // Square metres to square millimetres: 2e-4 becomes 200, so a current of 1000 gives a density
    // of 5. A zero area gives density 0 instead of a division by zero.
    const float mm2 = area * 1e6f;
    density[0] = mm2 != 0.0f ? current[0] / mm2 : 0.0f;
    density[1] = mm2 != 0.0f ? current[1] / mm2 : 0.0f;
  } else if (time_harmonic_field(control())) {
    // The stored density is per square metre: 5e6 on an area of 2e-4 gives a current of 1000 and,
    // scaled by 1e-6, a density of 5.
    current[0] = t.curd_re[s] * area;
    current[1] = t.curd_im[s] * area;
    density[0] = t.curd_re[s] * 1e-6f;
    density[1] = t.curd_im[s] * 1e-6f;
  } else {
    // Outside time-harmonic problems only the real part counts, and the imaginary results are set
    // to 0.
    current[0] = t.curd_re[s] * area;
    current[1] = 0.0f;
    density[0] = t.curd_re[s] * 1e-6f;
    density[1] = 0.0f;
  }
}

bool dev_read_spel_data(int acc, int& key, std::string_view name, DevData& data) {
  const store::TsStateRead last_run;
  bool ok = false;
  // A used key marks the superelement, also when only its validity is asked.
  const auto mark = [](int se) { mark_se(se, kSpelMarkColour); };
  // A false return means the request is already settled, and `ok` then holds the answer to pass
  // on.
  if (!dev_select(DevTable::Superelement, acc, key, name, kSpelTexts, data, ok, mark)) return ok;
  const model::ModelDb& d = db();
  const model::SeTable& t = d.se_table;
  const auto s = static_cast<std::size_t>(key);
  const double unit = dev_unit();
  if (dev_read_named_fields<model::SeFieldList>(t, key, name, data)) return true;
  // The chain list has no item of all its members.
  if (dev_read_member_item(name, "el", d.se_el_pool, t.elpntr[s], key, data) ||
      dev_read_member_item(name, "nc", d.se_nc_pool, t.ncpntr[s], key, data, false))
    return true;
  if (name == "key") {
    data.set_int(key);
  } else if (name == "ndkeys") {
    data.set_int_list(se_nodes(key));
  } else if (name == "bndkeys") {
    data.set_int_list(se_boundary_nodes(key));
  } else if (name == "area") {
    float area = 0.0f;
    const std::int32_t one[1] = {key};
    spel_list_area(one, area);
    // Converts from square metres to squared script units: with a dev_unit of 0.001, an area of
    // 2e-4 reads as 200.
    data.set_reals({area / (unit * unit)});
  } else if (name == "curd" || name == "ecurd" || name == "cur" || name == "ecur") {
    // A field solution is demanded only if the current is derived from it; a current given by the
    // stored density can be read without one.
    if (dev_current_from_field(key) && dev_refuse_without_field(data)) return false;
    float current[2], density[2];
    spel_current(key, current, density);
    if (name == "curd" || name == "ecurd") {
      data.set_reals({density[0], density[1]});
    } else {
      data.set_reals({current[0], current[1]});
    }
  } else if (name == "eclos" || name == "curlos") {
    // Losses are summed from element results in every case, so they are refused whenever the field
    // is missing.
    if (dev_refuse_without_field(data)) return false;
    float loss, re, im;
    spel_loss_current(key, loss, re, im);
    data.set_reals({loss * dev_per_length_unit()});
  } else {
    return data.fail(kSpelTexts.unknown);
  }
  return true;
}

bool dev_write_spel_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message) {
  static constexpr WriterTexts kWriterTexts{"Number of input values is zero",
                                            "No valid super element selected"};
  if (!dev_writer_start(DevTable::Superelement, acc, key, values, kWriterTexts, message))
    return false;
  // Marked before the name is checked, so a call with an unknown item still highlights the
  // superelement.
  mark_se(key, kSpelMarkColour);
  const std::size_t width = dev_named_width<model::SeFieldList>(name);
  if (width == 0) {
    message = "Unknown super element data type to set";
    return false;
  }
  // An item of one field takes the first value and ignores further ones; a pair needs exactly two.
  // The write below relies on dev_writer_start having turned away an empty list.
  if (width > 1 && values.size() != width) {
    message = "Wrong number of arguments";
    return false;
  }
  dev_write_named_fields<model::SeFieldList>(db().se_table, key, name, values);
  return true;
}

int qsl_get_spel_data(lua_State* L) {
  return dev_query(L, "get_spel_data", [&] {
    const std::string name = dev_name_arg(L, "get_spel_data");
    // A location is resolved by the element search, which also draws its symbol at the point and
    // moves the element cursor.
    const int key = dev_key_arg(L, "get_spel_data", "super element", get_se_key_xy);
    return dev_get_result(L, "get_spel_data", "super element", name, key,
                          [&](int& k, DevData& data) {
                            return dev_read_spel_data(kAccKey, k, name, data);
                          });
  });
}

int qsl_set_spel_data(lua_State* L) {
  return dev_set_command(L, "set_spel_data", "super element",
                         "Number of arguments have to be equal 3 or 4", dev_write_spel_data);
}

}  // namespace quelm::qsl
