// The name lookup in the macro tables.
#include "model/templates/cad_param_lookup.h"

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"

namespace quelm::model {

void find_cad_param_name(std::string_view name, int& group, int& entry, int& status,
                         std::string& message, int message_len) {
  status = 0;
  const CadParamTable& t = *state().model.cad_params;
  // A blank name would find the first free place of the table: it names no macro.
  for (int g = 1; g <= kCadGroups; ++g) {
    for (int e = 1; e <= kCadEntries; ++e) {
      if (!trimmed(name).empty() && t.macro_name.at(CadParamTable::cell(g, e)) == name) {
        group = g;
        entry = e;
        return;
      }
    }
  }
  status = 1;
  message = blank_pad("Name does not exist", static_cast<std::size_t>(message_len < 0 ? 0 : message_len));
}

}  // namespace quelm::model
