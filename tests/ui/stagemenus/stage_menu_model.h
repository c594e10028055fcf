// A stage menu on the fake terminal over a small model the test builds: the menu's mask on the
// screen, the test's own folder entered, the program's view hooks and the temporary work file
// in place, a picture file open, an x-y magnetostatic problem. `save_model` then writes what the
// test built as the model file, which QUIT reads back.
#pragma once

#include <string>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/grx_file.h"
#include "msk/mask_fixture.h"
#include "stage_menu_log.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"

namespace quelm::ui::test {

class StageMenuScreen : public quelm::test::MaskScreen {
 protected:
  void begin(const char* mask, const std::string& picture) {
    start(mask);
    dir.enter();
    app::install_app_view_hooks();
    open_tmp_unit(dir);
    grf::g_close_library();
    model::open_grx_file(dir.file(picture));
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
  }
  void save_model() {
    model::set_window_ndchn(1);
    int unit = 0;
    io::file_open(dir.file("model.I7"), io::kFormBinary, io::kModeNew, unit);
    state().io.file_units->model_unit = unit;
    ASSERT_EQ(store::save_wrkbuf(), 0);
  }
  void TearDown() override {
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }

  quelm::test::ScratchDir dir;
};

}  // namespace quelm::ui::test
