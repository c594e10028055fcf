// The script command export_eigenvectors by the status of the export: a written file, an
// existing file (an error: it is not overwritten) and a mode without a positive eigenvalue (a
// warning and the status).
#include "qsl/commands/mech_run_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "calc/mech/mech_mesh.h"
#include "base/control_state.h"
#include "io/files/model_file_state.h"
#include "io/units/write_checks.h"
#include "model/db_test_helpers.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

class MechRunCommands : public QslFixture {
 protected:
  // One steel triangle, the first node fixed, and a result file of its six equations with the
  // eigenvalues 0 (mode 1) and 400 (mode 2).
  void SetUp() override {
    QslFixture::SetUp();
    state().io.model_file->model_name = "rotor";
    control().coord_system = kCoordCartesian;
    const int se = calc::test::add_mech_se({.density = 7850.0f});
    const int a = model::test::add_node(0.0f, 0.0f), b = model::test::add_node(0.1f, 0.0f);
    const int c = model::test::add_node(0.0f, 0.1f);
    model::test::add_element(1, se, {a, b, c});
    model::db().nod_table.bc[static_cast<std::size_t>(a)] = 1;
    std::ofstream out("./rotor.evv");
    char line[80];
    std::snprintf(line, sizeof line, "%10d%10d\n", 6, 2);
    out << line;
    const double lambdas[] = {0.0, 400.0};
    for (int j = 1; j <= 2; ++j) {
      std::snprintf(line, sizeof line, "%10d%15.7E%15.7E\n", j, lambdas[j - 1], 0.0);
      out << line;
      for (int i = 1; i <= 6; ++i) {
        std::snprintf(line, sizeof line, "%10d%10d%15.7E\n", j, i, 0.5);
        out << line;
      }
    }
  }
};

TEST_F(MechRunCommands, ExportEigenvectorsTellsAnExistingFileAndANegativeEigenvalue) {
  struct Case {
    const char* code;
    const char* error;  // "" when the script goes on
    const char* logged;
    const char* result;
  };
  const Case cases[] = {
      {"r = export_eigenvectors(0, 2, 'mode.txt')", "", "Export eigenvectors\n", "0.0"},
      {"r = export_eigenvectors(0, 2, 'mode.txt')", "export_eigenvectors(), File already exist\n",
       "ERROR: export_eigenvectors(), File already exist\n", "nil"},
      {"r = export_eigenvectors(0, 1, 'other.txt')", "",
       "WARNING: export_eigenvectors(), Eigenvalue negativ, no eigenvector stored\n", "2.0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run("r = nil"), "");
    const std::size_t before = log().size();
    const std::string e = run(c.code);
    EXPECT_EQ(e, c.error) << c.code;
    EXPECT_NE(log().find(c.logged, before), std::string::npos) << c.code << ": " << log();
    EXPECT_EQ(eval("r"), c.result) << c.code;
  }
}


// A frame of the movie that cannot be written (the disk full) ends the command with the frame's
// name and the reason, and leaves no frame behind (the frames were made, their failures passed
// over, and the movie made of what was there).
TEST_F(MechRunCommands, AMovieWhoseFrameCannotBeWrittenFailsNamingTheFrame) {
  {
    const io::WriteLimit full("Motor_frame03.png", 100);
    const std::string e = run("movie_of_eigenform(2, 'mode.gif')");
    EXPECT_NE(e.find("Motor_frame03.png"), std::string::npos) << e;
    EXPECT_NE(e.find(std::strerror(ENOSPC)), std::string::npos) << e;
  }
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find("_frame"), std::string::npos)
        << entry.path();
  EXPECT_FALSE(std::filesystem::exists("mode.gif"));
}

}  // namespace
}  // namespace quelm::qsl::test
