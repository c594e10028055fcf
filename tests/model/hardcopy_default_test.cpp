// The quick hardcopy: written under the next numbered name with the letter M in front, without a
// dialog, and the current picture is the same afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/draw/hardcopy.h"
#include "support/test_support.h"

namespace quelm::model {
namespace hardcopy_default_test {

class QuickHardcopy : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("QUELM-DC");
    grf::g_create_segment("LINES");
    grf::g_move(0.0f, 0.0f);
    grf::g_draw(0.5f, 0.5f);
    grf::g_close_segment();
    state().io.file_units->model_file_name = "motor.I7";
    state().io.model_file->model_name = "motor";
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
    state().grf.hardcopy->device = grf::kHardcopySvg;
  }
  quelm::test::ScratchDir dir;
};

TEST_F(QuickHardcopy, EachCallWritesTheNextNumberedFile) {
  open_metafile_default();
  open_metafile_default();
  EXPECT_NE(quelm::test::read_file(dir.file("Motor_0001.svg")).find("<svg"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.file("Motor_0002.svg")));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(grf::grf_state().picture.name, "QUELM-DC");
}

}  // namespace hardcopy_default_test
}  // namespace quelm::model
