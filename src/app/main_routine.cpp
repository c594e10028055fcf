#include "app/main_routine.h"

#include "app/mask_front.h"
#include "app/program_entry.h"
#include "app/program_state.h"
#include "msk/key_input.h"
#include "msk/lun_pool.h"
#include "msk/mask_library.h"
#include "ui/main_menu.h"

namespace quelm {

namespace {

constexpr std::string_view kScriptEndings[] = {".qsl", ".QSL", ".lua", ".LUA"};

// The input-file stage. Opening models is not part of this build yet; the stage says so. Like
// the file menu it stands for, it needs an answer from the keyboard, which a run without a
// console does not have.
void input_file_stage() {
  write_mess("Select Input File: opening models is not available in this version");
  if (msk::msk_get_mode() != msk::kRunInteractive) {
    char c = 0;
    int term = 0, kind = 0;
    msk::mskget_key(c, term, kind);
  }
}

}  // namespace

bool script_arg_search(std::string& name) {
  const auto& args = state().entry->arg_list;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i].substr(0, args[i].find(' '));
    if (arg.empty() || arg[0] == '-' || arg.size() <= 4) continue;
    for (std::string_view ending : kScriptEndings) {
      if (arg.compare(arg.size() - 4, 4, ending) == 0) {
        name = arg;
        return true;
      }
    }
  }
  name.clear();
  return false;
}

int fem_main() {
  msk::msk_options();
  open_mask("MFMENU", 0);
  int stage = ui::kItemSelectInput;
  bool model_open = false;

  std::string script;
  if (script_arg_search(script)) {
    write_mess("Script " + script + " not run: the script runtime is not available in this version");
    if (msk::msk_get_mode() == msk::kRunBatch) stage = ui::kItemExit;
  }
  if (stage != ui::kItemExit) ui::fem_menu(stage, 0, 0);
  // The loop check: without an open model only SELINP and EXIT lead anywhere.
  while (stage != ui::kItemExit) {
    if (stage == ui::kItemSelectInput) {
      input_file_stage();
    } else if (!model_open) {
      write_mess("Select Input File First !!!");
      stage = ui::kItemSelectInput;
    }
    ui::fem_menu(stage, 1, 1);
  }
  msk::mskfinit();
  msk::msk_reset_luns();
  return 0;
}

}  // namespace quelm
