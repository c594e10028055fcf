// Helpers of the parameter-fetch tests: the place of a macro by name, a fetch into outputs
// pre-filled with one value, and the cell's stored planes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_records.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"
#include "ui/templates/cad_param_fetch.h"

namespace quelm::ui::cad_fetch_test {

inline constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

struct Place {
  int group = 0, entry = 0;
  std::size_t cell() const { return model::CadParamTable::cell(group, entry); }
};

inline Place place_of(std::string_view name) {
  Place p;
  int status = 0;
  std::string message;
  model::find_cad_param_name(name, p.group, p.entry, status, message);
  EXPECT_EQ(status, 0) << name;
  return p;
}

inline model::CadParamTable& tables() { return *state().model.cad_params; }

// Plane k (from 1) of the macro's stored values, real and integer planes.
inline void store_value(std::string_view name, int k, float v) {
  tables().value.at(static_cast<std::size_t>(k - 1))[place_of(name).cell()] = v;
}
inline void store_gvalue(std::string_view name, int k, float v) {
  tables().gvalue.at(static_cast<std::size_t>(k - 1))[place_of(name).cell()] = v;
}
inline void store_ivalue(std::string_view name, int k, std::int32_t v) {
  tables().ivalue.at(static_cast<std::size_t>(k - 1))[place_of(name).cell()] = v;
}

// The outputs of one fetch, every element pre-filled with `fill` before the call.
struct Fetched {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  CadLabels labels;
  std::string title;
  int group = 0, entry = 0;

  float p(int k) const { return par.at(static_cast<std::size_t>(k - 1)); }
  float g(int k) const { return gpar.at(static_cast<std::size_t>(k - 1)); }
  std::int32_t i(int k) const { return ipar.at(static_cast<std::size_t>(k - 1)); }
};

inline Fetched fetch(std::string_view name, float fill = 0.0f, int title_len = 40,
                     int labels_len = 53) {
  Fetched f;
  f.par.fill(fill);
  f.gpar.fill(fill);
  f.ipar.fill(static_cast<std::int32_t>(fill));
  f.labels.fill("label");
  const Place p = place_of(name);
  f.group = p.group;
  f.entry = p.entry;
  get_cad_param(f.group, f.entry, f.par, f.gpar, f.ipar, f.labels, labels_len, f.title,
                title_len);
  return f;
}

// The title without its trailing blanks.
inline std::string word(const Fetched& f) {
  std::string t = f.title;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The names the blocks of a table answer to: their own, and the templates' names their
// templates' blocks serve.
inline std::set<std::string> names_of(std::span<const cad_defaults::FetchBlock> blocks) {
  std::set<std::string> names;
  for (const cad_defaults::FetchBlock& b : blocks) {
    for (const char* n : b.names) {
      if (n != nullptr) names.insert(n);
    }
    for (const model::TemplateRecord& r : model::template_records())
      for (const model::TemplatePlace& p : r.places)
        if (b.matches(p.name)) names.insert(std::string(p.name));
  }
  return names;
}

}  // namespace quelm::ui::cad_fetch_test
