// The hardcopy question and the automatic hardcopy of a script run by `hardcopy_type`.
#include "ui/dialogs/hardcopy_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/files/run_scratch.h"
#include "qsl/qsl_fixture.h"
#include "qsl/runtime/qsl_state.h"
#include "model/hardcopy_fixture.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace hardcopy_dialogs_test {

namespace fs = std::filesystem;

TEST(HardcopyType, FirstThreeLettersInAnyCase) {
  struct Case {
    const char* type;
    std::int32_t device;
  };
  const Case cases[] = {{"svg", grf::kHardcopySvg}, {"SVG", grf::kHardcopySvg}, {"Svgxx", grf::kHardcopySvg},
                        {"eps", grf::kHardcopyPsColour}, {"ps", grf::kHardcopyPsColour},
                        {"PSC", grf::kHardcopyPsColour}, {"pdf", 0}, {"sv", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(hardcopy_device_of_type(c.type), c.device) << c.type;
}

class AskHardcopy : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    model::test::hardcopy_test_model(dir.path().string() + "/");
    control().batch_mode = 1;
  }
  bool written(const char* name) const { return fs::exists(dir.file(name)); }
  quelm::test::ScratchDir dir;
};

TEST_F(AskHardcopy, TheTypeOfABatchRunWritesTheNextNumberedFile) {
  quelm::test::write_file(dir.file("motor_0001.svg"), "");
  grf::HardcopyParam& h = *state().grf.hardcopy;
  const std::int32_t device = h.device;
  h.hardcopy_type = "SVG";
  ask_hardcopy();
  EXPECT_TRUE(written("motor_0002.svg"));
  EXPECT_EQ(h.device, device) << "the device setting is kept";
  h.hardcopy_type = "eps";
  ask_hardcopy();
  EXPECT_TRUE(written("motor_0001.PS"));
}

TEST_F(AskHardcopy, AnUnknownOrBlankTypeWritesNothing) {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  for (const char* type : {"pdf", ""}) {
    h.hardcopy_type = type;
    ask_hardcopy();
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // No request: nothing at all, whatever the type.
  h.hardcopy_type = "svg";
  h.hardcopy_request = 0;
  ask_hardcopy();
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The questions a run asks, each answered No.
class Questions : public MessageSink {
 public:
  void choice_dialog(std::string_view question, int, int& answer) override {
    asked.emplace_back(question);
    answer = kAnswerNo;
  }
  std::vector<std::string> asked;
};

// A script that names no hardcopy type goes on without the question; one that names a type
// gets its file and then the question; outside a script the question always comes.
TEST_F(AskHardcopy, ABatchRunWithoutATypeIsNotAsked) {
  auto sink = std::make_unique<Questions>();
  const Questions& questions = *sink;
  state().base.messages = std::move(sink);
  grf::HardcopyParam& h = *state().grf.hardcopy;
  h.hardcopy_type = "";
  ask_hardcopy();
  EXPECT_TRUE(questions.asked.empty());
  h.hardcopy_type = "svg";
  ask_hardcopy();
  EXPECT_TRUE(written("motor_0001.svg"));
  EXPECT_EQ(questions.asked, std::vector<std::string>{" Hardcopy ( Yes/No ) ? "});
  control().batch_mode = 0;
  h.hardcopy_type = "";
  ask_hardcopy();
  EXPECT_EQ(questions.asked.size(), 2U);
}

// The automatic hardcopy alone (what a page of result diagrams gets in a batch run): the file
// of the type in a batch run, nothing outside one.
TEST_F(AskHardcopy, TheScriptHardcopyAloneWritesOnlyInABatchRun) {
  state().grf.hardcopy->hardcopy_type = "svg";
  control().batch_mode = 0;
  write_script_hardcopy();
  EXPECT_TRUE(fs::is_empty(dir.path()));
  control().batch_mode = 1;
  write_script_hardcopy();
  EXPECT_TRUE(written("motor_0001.svg"));
}

// A batch script run: the type comes from the script variable m.hardcopy_type.
class ScriptHardcopy : public qsl::test::QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
    grf::g_init_f(0, "BASE", io::run_scratch_dir() + "KERNEL");
    model::test::hardcopy_test_model(path().string() + "/");
    control().batch_mode = 1;
    qsl::qsl_state().context.running_script_path = "job.qsl";
  }
  void TearDown() override {
    grf::g_close_library();
    QslFixture::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(ScriptHardcopy, TheScriptVariableChoosesTheFileAndAnUnknownTypeIsAScriptError) {
  ASSERT_EQ(run("m = {hardcopy_type = 'Svg'}"), "");
  EXPECT_EQ(failure([] { ask_hardcopy(); }), "");
  EXPECT_TRUE(fs::exists(file("motor_0001.svg")));

  ASSERT_EQ(run("m.hardcopy_type = 'pdf'"), "");
  const std::string error = failure([] { ask_hardcopy(); });
  EXPECT_NE(error.find("Unknown hardcopy type \"pdf\""), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(file("motor_0002.svg")));
  EXPECT_FALSE(fs::exists(file("motor_0001.PS")));
}

}  // namespace hardcopy_dialogs_test
}  // namespace quelm::ui
