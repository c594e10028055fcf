// The undo of a turn of the moving part: the model from the temporary model buffer.
#include "ui/templates/tmp_model_restore.h"

#include <gtest/gtest.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/templates/template_state.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace tmp_model_restore_test {

TEST(TmpModelRestore, BringsTheBufferedModelBackAndClearsTheFlag) {
  quelm::test::ScratchDir dir;
  dir.enter();
  store::file_fem_open("motor.I7", io::kModeNew, 1);
  state().model.templates->deform_range_radius = 0.02f;
  ASSERT_EQ(store::save_wrkbuf_tmp_new(), 0);
  state().model.templates->deform_range_radius = 0.05f;
  control().rotate_base_saved = 1;
  // The restore replaces the records; they are looked up again afterwards.
  EXPECT_EQ(rest_tmp_model(control().rotate_base_saved), 0);
  EXPECT_EQ(state().model.templates->deform_range_radius, 0.02f);
  EXPECT_EQ(control().rotate_base_saved, 0);
  // A flag of the caller's own leaves the model's.
  control().rotate_base_saved = 1;
  int own = 1;
  rest_tmp_model(own);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(control().rotate_base_saved, 1);
}

}  // namespace tmp_model_restore_test
}  // namespace quelm::ui
