#include "model/templates/template_history.h"

#include <cstddef>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"

namespace quelm::model {

namespace {

template <class T>
T value_at(std::span<const T> values, std::size_t k) {
  return k < values.size() ? values[k] : T{};
}

}  // namespace

void save_cad_param_history(int group, int entry, std::span<const float> par,
                            std::span<const float> gpar, std::span<const std::int32_t> ipar) {
  int& slot_no = control().model_part_idx;
  // A place outside the macro table has no texts: nothing is recorded. Groups above the
  // table (the leakage macros) also end the recording of the run.
  if (group < 1 || group > kCadGroups || entry < 1 || entry > kCadEntries) {
    if (group > kCadGroups) slot_no = 0;
    return;
  }

  // The texts are fetched whether or not anything is recorded, so that a macro without texts
  // is reported in any case.
  ParamLines lines;
  std::string title;
  int nlines = 0;
  input_text(group, entry, lines, title, nlines, 53, 40);
  CountLines count_lines;
  for (std::string& l : count_lines) l.assign(53, ' ');
  int_param_text(group, entry, count_lines, par, 53);

  if (slot_no < 1 || slot_no > kHistorySlots) return;
  CadParamHistory::Slot& slot = state().model.cad_history->slot(slot_no);
  for (std::size_t k = 0; k < 3; ++k) {
    slot.count_labels.at(k) = count_lines.at(k);
    slot.reals.at(k) = value_at(gpar, k);
    slot.ints.at(k) = value_at(ipar, k);
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    slot.labels.at(k) = lines.at(k);
    slot.values.at(k) = value_at(par, k);
  }
}

}  // namespace quelm::model
