#include "app/app_view_hooks.h"

#include <memory>

#include "grf/view_hooks.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "store/modelfile/param_file.h"

namespace quelm::app {

namespace {

class AppViewHooks : public grf::ViewHooks {
 public:
  void message_ok(std::string_view text) override { model::message_ok(text); }
  void close_inset_view() override { model::close_inset_view(); }
  void save_par() override { store::save_par(); }
};

}  // namespace

void install_app_view_hooks() { grf::install_view_hooks(std::make_unique<AppViewHooks>()); }

}  // namespace quelm::app
