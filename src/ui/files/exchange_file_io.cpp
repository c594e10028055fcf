#include "ui/files/exchange_file_io.h"

#include <filesystem>
#include <string>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/templates/template_args.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/file_select_menus.h"
#include "ui/files/own_format_exchange.h"
#include "ui/files/title_input.h"

namespace quelm::ui {

namespace exchange_file_io {
namespace {

constexpr int kAsciiForm = 2;
constexpr int kAskKeepBackup = 1;  // ask before overwriting; the old file stays as a backup
constexpr int kTitleMask = 1;      // the title on its own mask

void exchange(int type, int unit, int action, std::string& title, int& status) {
  if (type == kExchangeGeometry) {
    eximp_geom_own_format(unit, action, title, status);
  } else {
    int work_flag = 0;
    eximp_nc_own_format(unit, action, title, work_flag, status);
  }
}

// Read: an existing file picked from the menu.
void read_file(int type, int action, std::string& path, std::string_view extension,
               std::string& title, int& status) {
  int open_mode = kMenuExistingOnly;
  file_select_menu1(path, extension, extension, io::kKindText, kAsciiForm, open_mode,
                    kAskKeepBackup, status);
  if (status != 0) return;
  int unit = 0;
  io::file_open(path, io::kFormText, open_mode, unit);
  if (unit <= 0) {
    status = 1;  // the reason is on the message line
    return;
  }
  title.assign(io::kModelTitleLength, ' ');
  exchange(type, unit, action, title, status);
  if (unit > 0) io::file_close_keep(unit);
}

// Write: a file named in the output-file dialog, with the title asked first. An old file of
// the name is kept as a backup ("~") and comes back when the routine could not write the new one.
void write_file(int type, std::string& path, std::string_view extension, int& status) {
  int open_mode = 0;
  file_save_dialog(path, extension, extension, io::kKindText, kAsciiForm, open_mode,
                   kAskKeepBackup, status);
  if (status != 0) return;
  const bool had_old = io::file_found(path);
  int kept = 0;
  io::file_keep_backup(path, kept);
  int unit = 0;
  if (kept == 0) io::file_open(path, io::kFormText, io::kModeNew, unit);
  if (unit <= 0) {
    status = 1;  // the reason is on the message line
    return;
  }
  std::string title = grf::view().model_title;
  input_title(kTitleMask, title);
  exchange(type, unit, kExchangeActionWrite, title, status);
  std::string closed;
  io::file_close(unit, closed, status == 0 ? 1 : 0, io::kModeNew);
  if (status != 0 && had_old) io::file_rename_c(path + "~", path, kept);
}

}  // namespace
}  // namespace exchange_file_io

std::string_view exchange_status_message(int status) {
  switch (status) {
    case kExchangeGenerationError: return " Error during node-chains generation";
    case kExchangeUnknownCoords: return " Unknown Co-system of datas. Correct data file!";
    default: return "";
  }
}

void own_format_file_io(int type, int action, int& status) {
  namespace f = exchange_file_io;
  // The generation words start as before every generation of chains by a template: the
  // mesh-complete word is kept in its companion, and the working template switch takes its kept
  // value.
  model::template_prologue();
  std::string& model_name = state().io.model_file->model_name;
  const std::string kept_model_name = model_name;

  const std::string_view extension = type == kExchangeGeometry ? "GEO" : "NCH";
  std::string path = io::file_name_curdir(extension);
  status = 0;
  std::string title;
  if (action == kExchangeActionResetRead || action == kExchangeActionReadAdd) {
    f::read_file(type, action, path, extension, title, status);
  } else if (action == kExchangeActionWrite) {
    f::write_file(type, path, extension, status);
  }
  // A read error names its line in the title, and the message the file the line is in.
  const std::string message =
      status == kExchangeReadError
          ? std::filesystem::path(path).filename().string() + ": " + std::string(trimmed(title))
          : std::string(exchange_status_message(status));
  if (!message.empty()) write_mess_row(message);
  model_name = kept_model_name;
}

void ask_file_action(int type, int& status) {
  constexpr std::string_view kActions = " Reset & read   Read & add     Write to file ";
  constexpr int kActionWidth = 15;
  msk::open_mask("MFACTION", 0);
  int action = 1, term = 0, field_status = 0;
  msk::mskchoice("ACTION", msk::kEditShow, kActions, kActionWidth, 0, action, term, field_status);
  msk::mskchoice("ACTION", msk::kEditInput, kActions, kActionWidth, 4, action, term, field_status);
  msk::mskchoice("ACTION", msk::kEditShow, kActions, kActionWidth, 0, action, term, field_status);
  own_format_file_io(type, action, status);
}

}  // namespace quelm::ui
