#include "ui/dialogs/hardcopy_dialogs.h"

#include <cctype>
#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/plot_settings.h"
#include "io/files/file_dirs.h"
#include "model/draw/hardcopy.h"
#include "msk/mask_front.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/dialogs/hardcopy_mask.h"
#include "ui/files/file_select_menus.h"

namespace quelm::ui {

namespace {

constexpr std::size_t kHardcopyTypeLength = 5;

constexpr std::string_view kPictureExtension = "PIC";
constexpr int kTextFiles = 2;  // the file menu's form of text files: picture files are text
constexpr int kWorkingRow = 24;
constexpr int kWorkingColumn = 60;
constexpr std::string_view kWorking = " working...";

bool hardcopy_script_running() { return !qsl::qsl_state().context.running_script_path.empty(); }

// The pictures under the next free numbered name of the current device; nothing when no name
// is found or the output-file dialog is cancelled.
void write_numbered_hardcopy() {
  std::string name;
  int status = 0;
  model::def_metafile_new(name, status, 0);
  if (status != 0) return;
  std::string reason;
  if (model::write_hardcopy(name, reason, qsl::qsl_state().script_model_flag != 0) != 0)
    write_mess("Hardcopy not written: " + reason);
}

// The automatic hardcopy of a script run under the device of the type.
void write_typed_hardcopy(std::int32_t device) {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  const std::int32_t kept = h.device;
  h.device = device;
  write_numbered_hardcopy();
  h.device = kept;
}

// GETP: a stored picture file shown in place of the model's pictures until a key is pressed.
void show_picture_file(HardcopyForm& form, int& item, HardcopyMenu& menu) {
  std::string path;
  int open_mode = kMenuExistingOnly, status = 1;
  file_select_menu1(path, kPictureExtension, kPictureExtension, io::kKindHardcopy, kTextFiles,
                    open_mode, 0, status);
  fem_hardcopy(kHardcopyMaskLoad, item, menu);
  if (status != 0) return;
  hardcopy_form(kHardcopyFormDeviceOnly, form);
  write_mess_at(kWorkingRow, kWorkingColumn, 0, kWorking);
  model::show_metafile(model::kMetafileShow, path);
  write_mess_at(kWorkingRow, kWorkingColumn, -static_cast<int>(kWorking.size()), " ");
  // The pictures are taken away again when the dialog ends: the user looks at them first.
  write_mess(" Press <RETURN> ");
}

}  // namespace

void hardcopy_menu() {
  std::string kept_mask;
  int kept_placement = 0;
  msk::get_mask_on_screen(kept_mask, kept_placement);
  HardcopyForm form = fetch_hardcopy_form();
  model::show_metafile(model::kMetafileKeepState, "");
  HardcopyMenu menu;
  int item = kHardcopySavePicture;
  fem_hardcopy(kHardcopyMaskLoad, item, menu);
  hardcopy_form(kHardcopyFormShow, form);
  for (bool done = false; !done;) {
    fem_hardcopy(kHardcopyMaskChoose, item, menu);
    switch (item) {
      case kHardcopySavePicture:
        hardcopy_form(kHardcopyFormShow, form);
        write_numbered_hardcopy();
        done = true;
        break;
      case kHardcopyGetPicture:
        show_picture_file(form, item, menu);
        done = true;
        break;
      case kHardcopyExit:
        done = true;
        break;
      default:  // OPTION, and any other answer
        hardcopy_form(kHardcopyFormEdit, form);
        store_hardcopy_form(form);
        item = kHardcopySavePicture;
        break;
    }
  }
  model::show_metafile(model::kMetafileGiveBack, "");
  if (!trimmed(kept_mask).empty()) msk::open_mask(kept_mask, kept_placement);
}

std::int32_t hardcopy_device_of_type(std::string_view type) {
  std::string t(first_chars(trimmed(type), 3));
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "svg") return grf::kHardcopySvg;
  if (t == "eps" || t.starts_with("ps")) return grf::kHardcopyPsColour;
  return 0;
}

void write_script_hardcopy() {
  if (control().batch_mode == 0) return;
  grf::HardcopyParam& h = *state().grf.hardcopy;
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

void ask_hardcopy() {
  if (state().grf.hardcopy->hardcopy_request == 0) return;
  write_script_hardcopy();
  // A script that names no hardcopy type wants none: its run goes on without the question.
  if (control().batch_mode != 0 && state().grf.hardcopy->hardcopy_type.text().empty()) return;
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy ( Yes/No ) ? ", kChoiceNoYes, answer);
  if (answer == kAnswerYes) hardcopy_menu();
}

}  // namespace quelm::ui
