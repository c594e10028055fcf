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
#include "model/hardcopy_fixture.h"
#include "support/test_support.h"

namespace quelm::model {
namespace hardcopy_default_test {

class QuickHardcopy : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    test::hardcopy_test_model(dir.path().string() + "/");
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
