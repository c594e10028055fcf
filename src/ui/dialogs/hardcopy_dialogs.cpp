#include "ui/dialogs/hardcopy_dialogs.h"

#include <cctype>
#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/plot_settings.h"
#include "model/draw/hardcopy.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::ui {

namespace {

constexpr std::size_t kHardcopyTypeLength = 5;

bool hardcopy_script_running() { return !qsl::qsl_state().context.running_script_path.empty(); }

// The automatic hardcopy of a script run under the device of the type.
void write_typed_hardcopy(std::int32_t device) {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  const std::int32_t kept = h.device;
  h.device = device;
  std::string name;
  int status = 0;
  model::def_metafile_new(name, status, 0);
  if (status == 0) {
    std::string reason;
    if (model::write_hardcopy(name, reason, qsl::qsl_state().script_model_flag != 0) != 0)
      write_mess("Hardcopy not written: " + reason);
  }
  h.device = kept;
}

}  // namespace

std::int32_t hardcopy_device_of_type(std::string_view type) {
  std::string t(first_chars(trimmed(type), 3));
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "svg") return grf::kHardcopySvg;
  if (t == "eps" || t.starts_with("ps")) return grf::kHardcopyPsColour;
  return 0;
}

void ask_hardcopy() {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  if (h.hardcopy_request == 0) return;
  if (control().batch_mode != 0) {
    if (hardcopy_script_running()) {
      std::string type;
      int status = 0;
      qsl::qsl_getstring_soft("m.hardcopy_type", type, status, kHardcopyTypeLength);
      if (status == 0) h.hardcopy_type = type;
    }
    if (h.hardcopy_type.text().empty()) return;
    const std::int32_t device = hardcopy_device_of_type(h.hardcopy_type.view());
    if (device != 0) {
      write_typed_hardcopy(device);
    } else if (hardcopy_script_running()) {
      qsl::qsl_error_f("Unknown hardcopy type \"" + h.hardcopy_type.str() +
                       "\" (m.hardcopy_type: svg, eps or ps)");
    }
  }
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy ( Yes/No ) ? ", kChoiceNoYes, answer);
  if (answer == kAnswerYes) model::hardcopy_menu();
}

}  // namespace quelm::ui
