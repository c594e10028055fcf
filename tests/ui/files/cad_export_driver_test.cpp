// The export step of the CAD exchange in an unattended run: the proposed file written as DXF
// or IGES, the model name the same afterwards.
#include "ui/files/cad_export_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/cad/cad_export.h"
#include "model/db_test_helpers.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace cad_export_driver_test {

// Exports a model of a single line through fem_to_cad, first as DXF and then as IGES, and reads
// both files back. SetUp stores the scratch folder, with its trailing slash, as the input and
// output directory for model files, which is where the exports are expected.
class CadExportDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindModel, in, out, in_form, out_form);
    state().io.model_file->model_name = "motor one";
    model::test::add_line(0.0f, 0.0f, 0.1f, 0.05f);
  }
  quelm::test::ScratchDir dir;
  std::string folder;
};

TEST_F(CadExportDriver, TheChosenFormatIsWrittenUnderTheProposedNameAndTheModelNameStays) {
  std::string name = "drawing";
  int status = -1;
  fem_to_cad(name, model::kExportLines, model::kCadFormatDxf, 2, status);
  EXPECT_EQ(status, 0);
  // The line ends at x = 0.1 in the model and the DXF holds 100, so lengths are written in
  // millimetres.
  EXPECT_NE(quelm::test::read_file(dir.file("drawing.dxf")).find("  100.0000000000000    "), std::string::npos);
  EXPECT_EQ(state().io.model_file->model_name, "motor one");
  // Set again so that the second export starts from the same proposal, whatever the first call
  // left in the variable.
  name = "drawing";
  fem_to_cad(name, model::kExportLines, model::kCadFormatIges, 3, status);
  EXPECT_EQ(status, 0);
  // In the IGES global section unit flag 6 with the name M stands for metres, so this format keeps
  // the model's unit.
  EXPECT_NE(quelm::test::read_file(dir.file("drawing.igs")).find("1.0,6,1HM,"), std::string::npos);
}

}  // namespace cad_export_driver_test
}  // namespace quelm::ui
