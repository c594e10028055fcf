/*
 * Counts the coils per winding from the coil sides on one side of a limit radius, then scales the
 * stored end-winding values by that count. The count must agree between the windings, because one
 * number has to serve the whole formula. An error is turned into a text before any result is
 * written.
 */
#include "model/windings/end_winding_leakage.h"

#include <array>
#include <cstdint>
#include <map>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_subregions_windings.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/coil_centres.h"

namespace quelm::model {

namespace end_winding_leakage_detail {

constexpr int kLeakageSlot = 31;  // history slot of the end-winding leakage macros
constexpr int kMessageLength = 60;

// `count_wdg_coils`: the coil count shared by every winding, 0 with error 1 (no windings) or
// 2 (the windings differ).
int count_wdg_coils(float radius, int& error) {
  error = 0;
  const int num_windings = get_numwb();
  if (num_windings == 0) {
    error = 1;
    return 0;
  }
  const std::vector<ModelCoilSide> sides = model_coil_sides();
  if (sides.empty()) {
    error = 1;
    return 0;
  }
  bool outer = true;
  const float limit = coil_side_limit(radius, sides, outer);
  // Two coil sides of a winding on the chosen side of the limit make one coil.
  std::map<std::int32_t, int> taken;
  for (const ModelCoilSide& s : sides) {
    // Adding 0 still creates the map entry, so a winding with no coil side on the chosen side
    // takes part with count 0 and disagrees with a winding that has some. A side lying exactly on
    // the limit belongs to neither side.
    taken[s.wbkey] += (outer ? s.r > limit : s.r < limit) ? 1 : 0;
  }
  int count = -1;
  for (const auto& [wb, n] : taken) {
    // An odd number of sides rounds up: 3 sides and 4 sides both make 2 coils and therefore agree,
    // while 5 sides make 3.
    const int coils = (n + 1) / 2;
    if (count >= 0 && coils != count) {
      error = 2;
      return 0;
    }
    count = coils;
  }
  return count;
}

}  // namespace end_winding_leakage_detail

void calc_wdg_turn_length(float& r1, float& r2, float& r3, int& status, std::string& message) {
  namespace d = end_winding_leakage_detail;
  static constexpr std::array<const char*, 3> kTexts = {"", "no windings found",
                                                        "unequal number of windings"};
  const CadParamHistory::Slot& slot = state().model.cad_history->slot(d::kLeakageSlot);
  int error = 0;
  const int n = d::count_wdg_coils(slot.values[2] / 1000.0f, error);
  status = error;
  if (error != 0) {
    message = blank_pad(kTexts[static_cast<std::size_t>(error)], d::kMessageLength);
    if (control().batch_mode == 0) write_mess(kTexts[static_cast<std::size_t>(error)]);
    return;
  }
  const float coils = static_cast<float>(n);
  const auto result = [&](int i) {
    const float a = slot.values[static_cast<std::size_t>(12 + i)];
    const float b = slot.values[static_cast<std::size_t>(15 + i)];
    return (a * coils + b) * 2.0f * coils;
  };
  r1 = result(0);
  r2 = result(1);
  r3 = result(2);
}

}  // namespace quelm::model
