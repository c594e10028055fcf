// The record fields that the script data commands read and write by name, taken from the
// tables' field lists (model/db/db_field_lists.h): a name covers one field or a pair. Whole
// numbers are read as integers, the others as reals; a written value is truncated for a whole
// number column and scaled by the field's write scale for the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/db/db_field_lists.h"
#include "qsl/data/dev_access.h"
#include "qsl/runtime/qsl_conventions.h"

namespace quelm::qsl {

// Reads the fields of record `key` that the script names `name` into `data`; false when no
// readable field has the name.
template <class List>
bool dev_read_named_fields(const typename List::Table& t, int key, std::string_view name,
                           DevData& data) {
  const auto k = static_cast<std::size_t>(key);
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  model::visit_script_fields<List>(name, [&](auto column, const model::ScriptField& s) {
    if (!s.readable) return;
    const auto cell = (t.*column)[k];
    if constexpr (std::is_floating_point_v<decltype(cell)>) {
      reals.push_back(cell);
    } else {
      ints.push_back(cell);
    }
  });
  if (!ints.empty()) {
    data.set_int_values(std::move(ints));
  } else if (!reals.empty()) {
    data.set_real_values(std::move(reals));
  } else {
    return false;
  }
  return true;
}

// How many values a write of `name` takes (0 when the script cannot write it).
template <class List>
std::size_t dev_named_width(std::string_view name) {
  std::size_t n = 0;
  model::visit_script_fields<List>(name, [&](auto, const model::ScriptField& s) {
    if (s.writable) ++n;
  });
  return n;
}

// Writes `values` into the fields of record `key` that the script names `name`, one value a
// field in the order of the list; there must be a value for each field.
template <class List>
void dev_write_named_fields(typename List::Table& t, int key, std::string_view name,
                            std::span<const float> values) {
  const auto k = static_cast<std::size_t>(key);
  std::size_t i = 0;
  model::visit_script_fields<List>(name, [&](auto column, const model::ScriptField& s) {
    if (!s.writable) return;
    auto& cell = (t.*column)[k];
    const float value = values[i++] * s.write_scale;
    if constexpr (std::is_floating_point_v<std::remove_reference_t<decltype(cell)>>) {
      model::put_cell(cell, value);
    } else {
      model::put_cell(cell, qsl_trunc(value));
    }
  });
}

}  // namespace quelm::qsl
