// The mesh item of the input file menu with a keyboard, on a fake terminal, over a scratch
// folder: the model a mesh becomes is the menu's model, not a script's.
#include "ui/files/msh_file_select.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "msk/mask_front.h"
#include "qsl/runtime/qsl_state.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace msh_file_select_test {
namespace {

constexpr const char* kDown = "\x1b[B";

// Two triangles of a unit square, one entity.
constexpr const char* kSquareMesh =
    "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n"
    "$Nodes\n4\n1 0 0 0\n2 0.01 0 0\n3 0.01 0.01 0\n4 0 0.01 0\n$EndNodes\n"
    "$Elements\n2\n1 2 2 1 1 1 2 3\n2 2 2 1 1 1 3 4\n$EndElements\n";

class MshFileSelect : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
    folder = dir.path().string() + "/";
    for (int kind : {io::kKindModel, io::kKindText}) {
      std::string in = folder, out = folder;
      std::int32_t in_form = 1, out_form = 1;
      io::file_dirs(io::kDirsStore, kind, in, out, in_form, out_form);
    }
  }
  // Flags that a script's new model leaves, as an earlier script run of the menus may have.
  static void script_flags(int value) {
    qsl::qsl_state().script_model_flag = value;
    qsl::qsl_state().script_view_flag = value;
  }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

// The new model of an imported mesh is the session's own: the main routine draws it after the
// menu, and the menus that ask a script run nothing ask as for any model; leaving the box
// without a file leaves no script's view flag behind either.
TEST_F(MshFileSelect, AnImportedMeshIsAModelOfTheMenusNotOfAScript) {
  quelm::test::write_file(folder + "square.msh", kSquareMesh);
  script_flags(0);
  // FILDIR, then the first file of the box.
  term->type(std::string("\r") + kDown + "\r");
  const int status = select_msh_file();
  ASSERT_EQ(status, 0);
  EXPECT_NE(state().io.file_units->model_file_name.find("square.I7"), std::string::npos)
      << state().io.file_units->model_file_name;
  EXPECT_EQ(qsl::qsl_state().script_model_flag, 0);
  EXPECT_EQ(qsl::qsl_state().script_view_flag, 0);

  // EXIT of the box's menu: no file chosen.
  script_flags(1);
  term->type(std::string(kDown) + kDown + "\r");
  EXPECT_LT(select_msh_file(), 0);
  EXPECT_EQ(qsl::qsl_state().script_view_flag, 0);
  EXPECT_EQ(qsl::qsl_state().script_model_flag, 1);
}

}  // namespace
}  // namespace msh_file_select_test
}  // namespace quelm::ui
