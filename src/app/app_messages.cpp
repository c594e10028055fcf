#include "app/app_messages.h"

#include <memory>

#include "base/program_state.h"
#include "msk/mask_front.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::app {

namespace {

class AppMessages : public msk::ScreenMessages {
 public:
  bool script_running() override { return !qsl::qsl_state().context.running_script_path.empty(); }
};

}  // namespace

void install_app_messages() { state().base.messages = std::make_unique<AppMessages>(); }

}  // namespace quelm::app
