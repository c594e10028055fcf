/*
 * Scales six stored inductances to the turn count of the model and returns three sums. The stored
 * values are first copied into the shared winding tables, then the turns are counted, and the
 * results are written only after a count without error.
 */
#include "model/windings/end_wind_leak.h"

#include <array>
#include <cstddef>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/cad/wdg_turn_count.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

void calc_end_wind_leak(float& r1, float& r2, float& r3, int& status, std::string& message) {
  static constexpr std::array<const char*, 4> kTexts = {
      "", "no windings found", "unequal number of windings",
      "more than 100 coil sides or 11 windings"};
  constexpr std::size_t kMessageLength = 60;
  constexpr std::size_t kExternal = 12;  // values 13 .. 15
  const CadParamHistory::Slot& slot = state().model.cad_history->slot(kLeakHistorySlot);
  std::array<float, 6>& leak = windings().leak_results;
  // The copy and the change of macro slot come before the count, so both remain in effect even
  // when the count fails.
  for (std::size_t i = 0; i < leak.size(); ++i) leak[i] = slot.values[kExternal + i];
  ControlState& ctl = control();
  ctl.model_part_idx = kLeakHistorySlot;

  int turns = 0;
  int error = 0;
  float radius = slot.values[2] / 1000.0f;
  count_wdg_turns(ctl.coord_system == kCoordPolar ? 1 : 0, radius, turns, error);
  status = error;
  if (error != 0) {
    const char* text = kTexts[static_cast<std::size_t>(error)];
    message = blank_pad(text, kMessageLength);
    if (ctl.batch_mode == 0) write_mess(text);
    return;
  }
  message = std::string(kMessageLength, ' ');
  // Computed in double precision and rounded once into the single-precision results.
  const double n = turns;
  // Entry i is the external and i + 3 the internal value: 2 and 3 with n = 10 give (20 + 3) * 2 *
  // 10 = 460.
  auto scaled = [&](std::size_t i) {
    return static_cast<float>((static_cast<double>(leak[i]) * n + leak[i + 3]) * 2.0 * n);
  };
  r1 = scaled(0);
  r2 = scaled(1);
  r3 = scaled(2);
}

}  // namespace quelm::model
