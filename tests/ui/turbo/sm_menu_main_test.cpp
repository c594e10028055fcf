// The screen of the turbogenerator runs' field solutions: in the visit of the menus every
// solution shows its field-calculation options and then the field mask for its passes; outside
// it the screen stays as it was. Either way the mesh routines' slim-element factor of the model
// comes back after the solution.
#include "ui/turbo/sm_menu_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/run_report.h"
#include "calc/turbo/sm_run_steps.h"
#include "model/templates/template_state.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace sm_menu_main_test {
namespace {

class KeptLines : public MessageSink {
 public:
  explicit KeptLines(std::vector<std::string>& lines) : lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

class SmRunScreenTest : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    reset_state();
    start("MFBCON");
    state().base.messages = std::make_unique<KeptLines>(lines);
    scratch.enter();
  }
  void TearDown() override { reset_state(); }
  // The model of examples/turbo/TG2P.DAT.
  static void build() {
    model::sm().dat_file_name = blank_pad(
        std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT", model::kSmDatNameLength);
    const std::vector<std::string> names(4, std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC");
    int status = -1, done = 0;
    model::sm_modell_erzeugen(names, true, status, done);
    ASSERT_EQ(done, 1) << trimmed(model::sm().sm_message_line);
  }

  std::vector<std::string> lines;
  quelm::test::ScratchDir scratch;
};

TEST_F(SmRunScreenTest, TheVisitOfTheMenusShowsTheFieldMaskOfEverySolution) {
  struct Case {
    const char* what;
    bool in_visit;
    const char* mask;    // on the screen after the solution
    bool field_screen;   // the field calculation's title on the screen
  };
  const Case cases[] = {
      {"in the visit of the menus", true, "MFFIELD", true},
      {"outside the visit", false, "MFBCON", false},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    msk::open_mask("MFBCON", 0);
    state().model.cad_exchange->slim_tolerance = 0.12f;
    calc::run_report().calc_flag = 0;
    {
      std::unique_ptr<SmRunScreen> screen;
      if (c.in_visit) screen = std::make_unique<SmRunScreen>();
      model::sm().field_current = 500.0f;
      ASSERT_EQ(calc::sm_calc_field(40, 0.0005f, 0), 0);
    }
    EXPECT_EQ(std::filesystem::path(state().msk.masks->mask_name).filename(), c.mask);
    EXPECT_EQ(screen_row(2).find("*** FIELD CALCULATION ***") != std::string::npos,
              c.field_screen)
        << screen_row(2);
    EXPECT_FLOAT_EQ(state().model.cad_exchange->slim_tolerance, 0.12f);
    // A field calculation is set up in the model: the result files write its machine data.
    EXPECT_EQ(calc::run_report().calc_flag, 1);
  }
  // The visit over, the solutions show nothing again.
  EXPECT_FALSE(state().calc.sm_display->field_options);
}

}  // namespace
}  // namespace sm_menu_main_test
}  // namespace quelm::ui
