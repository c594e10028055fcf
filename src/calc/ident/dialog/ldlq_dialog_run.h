// The calculation steps of the interactive Ld-Lq identification: the set-up of every dialogue
// (the run words, the undo copy, the curves, the motion kind, the result file with its header),
// the reset before a new identification run, the identification itself (`calc_ldlq` with the
// dialogue's current, d-axis offset and winding count) and the common end (demagnetisation
// switch back, result file closed). The dialogue (ui/identdialog/ld_lq_ident_dialog,
// ldlq_motion_run) calls them between its masks and gives what they need of the layers above
// as `LdlqDialogServices`.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calc/ident/dqgrid/calc_ldlq.h"

namespace quelm::calc {

inline constexpr const char* kLdlqProtocolStart = "Ld-/Lq-psi_m-Idendification";
inline constexpr const char* kLdlqProtocolEnd = "End Ld-/Lq-psi_m-Idendification";
inline constexpr const char* kLdlqResultHeading = "*****    Ld-Lq-Identification   ***";

struct LdlqDialogServices {
  // The model into the temporary buffer (the undo copy of the dialogue).
  std::function<void()> save_tmp;
  // One line of the protocol file.
  std::function<void(std::string_view)> protocol;
};

void ldlq_dialog_set_up(const LdlqDialogServices& services);
void ldlq_dialog_reset();
// `allow_demagn` is the demagnetisation switch as the dialogue found it.
void ldlq_dialog_end(float allow_demagn, const LdlqDialogServices& services);

// What the identification takes of the operating-data mask and the preview.
struct LdlqIdentInput {
  float current = 0.0f;   // the identification current (peak), A
  float d_offset = 0.0f;  // the d-axis offset, degrees
  int winding_count = 0;  // windings found by the geometry
  int loss_flag = 0;      // the loss switch kept at the start of the dialogue
};

// The identification: the run record from `in` and `message` (returned with the run's text),
// the model's magnets in `services`, then `identify` (`calc_ldlq` when empty). The run's text
// is shown when the run failed.
LdlqRun ldlq_dialog_identify(const LdlqIdentInput& in, LdlqServices& services,
                             const std::function<void(LdlqRun&, const LdlqServices&)>& identify,
                             std::string& message);

}  // namespace quelm::calc
