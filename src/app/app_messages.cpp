#include "app/app_messages.h"

#include <memory>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "msk/mask_front.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "store/modelfile/protocol_file.h"
#include "ui/files/file_dialogs.h"

namespace quelm::app {

namespace {

class AppMessages : public msk::ScreenMessages {
 public:
  bool script_running() override { return !qsl::qsl_state().context.running_script_path.empty(); }
  // The message line, and the log: it holds every message the run gave, whole.
  void write_mess(std::string_view text) override {
    msk::ScreenMessages::write_mess(text);
    qsl::qsl_log_message(text);
  }
  void ask_output_file(std::string& path, std::string_view extension, int& status) override {
    ui::file_save_dialog2(path, extension, status);
  }
  // The running script, else the one chosen last in the file selection.
  std::string script_file_in_use() override {
    const qsl::QslState& q = qsl::qsl_state();
    return q.context.running_script_path.empty() ? q.script_file_name
                                                 : q.context.running_script_path;
  }
  void write_protocol_line(std::string_view text) override {
    io::FileUnits& u = *state().io.file_units;
    store::write_protocol(u.protocol_unit, u.protocol_name, text);
  }
};

}  // namespace

void install_app_messages() { state().base.messages = std::make_unique<AppMessages>(); }

}  // namespace quelm::app
