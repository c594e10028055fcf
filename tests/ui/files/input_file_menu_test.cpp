// The input file menu with a keyboard, on a fake terminal, over a scratch folder.
#include "ui/files/input_file_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "io/files/file_dirs.h"
#include "model/materials/mech_model_data.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace input_file_menu_test {
namespace {

constexpr const char* kDown = "\x1b[B";

// The results of a stress calculation on the model before are not the results of the model
// this visit opens or starts: the menu forgets them however it is left.
TEST(InputFileMenu, AVisitForgetsTheStressResultsOfTheModelBefore) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFMENU", 0);
  quelm::test::ScratchDir dir;
  std::string in = dir.path().string() + "/", out = in;
  std::int32_t in_form = 1, out_form = 1;
  io::file_dirs(io::kDirsStore, io::kKindModel, in, out, in_form, out_form);
  struct Case {
    const char* what;
    std::string keys;
    int status;
  };
  const Case cases[] = {
      {"RETURN at once", std::string(kDown) + kDown + kDown + kDown + kDown + "\r", -1},
      {"an empty list of model files, then RETURN",
       std::string("\r") + "\r" + kDown + kDown + kDown + kDown + kDown + "\r", -1},
  };
  for (const Case& c : cases) {
    model::mech_state().results_valid = 1;
    term->type(c.keys);
    std::string path;
    int model_open = -1, spare = -1, status = 0;
    file_select_menu2(path, model_open, spare, status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(model_open, 0) << c.what;
    EXPECT_EQ(model::mech_state().results_valid, 0) << c.what;
  }
}

}  // namespace
}  // namespace input_file_menu_test
}  // namespace quelm::ui
