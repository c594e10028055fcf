/*
 * Keeps the evaluation records in the program state and gives access to them. The record is
 * created by the first call of `evals()`, and the path slots and the region selection are reached
 * through it. The list of superelement keys is independent of that record and is collected from
 * the element table at each call.
 */
#include "calc/eval/eval_state.h"

#include <algorithm>
#include <memory>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"

namespace quelm::calc {

EvalState& evals() {
  auto& records = state().calc.evals;
  if (!records) records = std::make_unique<EvalState>();
  return *records;
}

void clear_evals() {
  // Assigning over the record instead of releasing it keeps references obtained from `evals()`
  // valid.
  if (auto& records = state().calc.evals) *records = EvalState{};
}

// A slot outside 1..5 makes `at` throw std::out_of_range; slot 0 wraps to a huge index and is
// caught too.
PathSlot& path_slot(int slot) { return evals().path_table.at(static_cast<std::size_t>(slot - 1)); }

int set_path_slot(int slot, std::span<const float> x, std::span<const float> y) {
  if (slot < 1 || slot > kPathSlots) return 1;
  const std::size_t n = std::min(x.size(), y.size());
  if (n > static_cast<std::size_t>(kMaxPathPoints)) {
    write_mess(" Number of points too large !!");
    return 1;
  }
  PathSlot& s = path_slot(slot);
  std::copy_n(x.begin(), n, s.x.begin());
  std::copy_n(y.begin(), n, s.y.begin());
  // Coordinates of a longer earlier path remain behind the new end, so readers must stop at
  // `count`.
  s.count = static_cast<int>(n);
  return 0;
}

void set_region_sel_param(int mode, int kind, int value3, int value4, int value5,
                          int /*unused6*/, int /*unused7*/, int value8) {
  evals().region_sel.values = {mode, kind, value3, value4, value5, value8};
}

void get_region_sel_param(int& mode, int& kind, int& value3, int& value4, int& value5,
                          int& value8) {
  const auto& v = evals().region_sel.values;
  mode = v[0];
  kind = v[1];
  value3 = v[2];
  value4 = v[3];
  value5 = v[4];
  value8 = v[5];
}

void get_meshed_se_keys(int& count, std::span<std::int32_t> keys) {
  const int elements = model::get_numel();
  if (elements == 0) return;
  count = 0;
  int key = 0;
  model::EleFields f;
  for (int i = 0; i < elements; ++i) {
    model::read_ele_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    if (key <= 0) break;
    if (f.sekey <= 0) continue;
    // Only the filled part is searched. Elements with superelement keys 3, 0, 7, 3 give the list
    // 3, 7 and a count of 2.
    const auto listed = keys.first(static_cast<std::size_t>(count));
    if (std::find(listed.begin(), listed.end(), f.sekey) != listed.end()) continue;
    // Tested after the duplicate search, so a full list ends the loop only when a further new key
    // turns up.
    if (static_cast<std::size_t>(count) == keys.size()) break;
    keys[static_cast<std::size_t>(count++)] = f.sekey;
  }
}

}  // namespace quelm::calc
