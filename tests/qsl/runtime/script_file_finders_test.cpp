// The script's file finders: scripts, list files, current-waveform files and curve files found
// by name in the directory of the name or the remembered directory of their kind, a missing
// file reported in one form, the current-waveform file kept and the curve file attached.
#include "qsl/runtime/script_file_finders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "io/files/file_dirs.h"
#include "model/materials/data_file_finder.h"
#include "model/db/db_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace script_file_finders_test {
namespace {

// Checks the finders against small files laid out in a scratch directory, with names given
// relative to it. A finder hands back its result through output arguments: a path or file name, a
// status of 0 or 1, and a message limited to the length passed last. What outlasts a call is
// checked too: the remembered directory, the current waveform file and the attached curves. Calls
// within a test therefore depend on their order, as a later one may rely on what an earlier one
// left.
class ScriptFileFinders : public testing::Test {
 protected:
  // The subdirectories are made before the files that go into them. Most files are empty because
  // only their names matter, but the curve file needs real data since attaching it reads it.
  void SetUp() override {
    dir_.enter();
    std::filesystem::create_directory(dir_.file("sub"));
    std::filesystem::create_directory(dir_.file("curves"));
    for (const char* f : {"motor.qsl", "points.txt", "wave.poc", "sub/other.qsl", "sub/b.poc"}) {
      quelm::test::write_file(dir_.file(f), "");
    }
    quelm::test::write_file(dir_.file("curves/M330.MC"), model::test::curve_fixture("M330.MC"));
  }

  static std::string curve_dir() {
    std::string in, out;
    io::file_dirs(io::kDirsFetch, model::kFindCurves, in, out);
    return in;
  }

  quelm::test::ScratchDir dir_;
};

// The starting values are ones no expected result uses, so an output the finder left alone can be
// told from one it set: a success leaves the message at "-", while a miss sets the path to empty.
struct Found {
  int status = -1;
  std::string path = "-", message = "-";
};

TEST_F(ScriptFileFinders, ScriptsAndListsAreFoundByName) {
  using Finder = void (*)(std::string_view, std::string&, int&, std::string&, int);
  struct Case {
    Finder finder;
    const char* name;
    int status;
    const char* path;
    const char* message;
  };
  // The rows run in order and share the remembered directory. The last row finds other.qsl, which
  // lies only in sub, because the row before it named sub. The row "motor" shows that no extension
  // is added to a script name.
  const Case cases[] = {
      {find_txt_file, "points.txt", 0, "./points.txt", "-"},
      {find_txt_file, "none.txt", 1, "", " File not found: none.txt"},
      {find_qsl_file, "motor.qsl", 0, "./motor.qsl", "-"},
      {find_qsl_file, "motor", 1, "", " File not found: motor"},
      // A directory in the name is remembered for the next search.
      {find_qsl_file, "sub/other.qsl", 0, "sub/other.qsl", "-"},
      {find_qsl_file, "other.qsl", 0, "sub/other.qsl", "-"},
  };
  for (const Case& c : cases) {
    Found f;
    c.finder(c.name, f.path, f.status, f.message, 60);
    EXPECT_EQ(f.status, c.status) << c.name;
    EXPECT_EQ(f.path, c.path) << c.name;
    EXPECT_EQ(f.message, c.message) << c.name;
  }
}

TEST_F(ScriptFileFinders, MissingFileMessageIsCutToTheCallersLength) {
  // The prefix has 17 characters and this name 61, so the full message has 78: a limit of 60 keeps
  // 43 characters of the name, and 200 keeps it whole.
  const std::string name = "a_very_long_directory_name/and_an_even_longer_script_name.qsl";
  Found f;
  find_qsl_file(name, f.path, f.status, f.message, 60);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.message, (" File not found: " + name).substr(0, 60));
  find_qsl_file(name, f.path, f.status, f.message, 200);
  EXPECT_EQ(f.message, " File not found: " + name);
}

TEST_F(ScriptFileFinders, FoundWaveformFileBecomesTheModelsAndAMissingOneChangesNothing) {
  Found f;
  find_poc_file("wave.poc", f.path, f.status, f.message, 60);
  ASSERT_EQ(f.status, 0);
  EXPECT_EQ(f.path, "./wave.poc");
  EXPECT_EQ(poc_file_name(), "wave.poc");
  EXPECT_EQ(poc_file_path(), "./wave.poc");
  find_poc_file("sub/b.poc", f.path, f.status, f.message, 60);
  EXPECT_EQ(poc_file_name(), "b.poc");
  EXPECT_EQ(poc_file_path(), "sub/b.poc");

  // The miss follows a successful search, so a finder that cleared or replaced the kept file would
  // show here.
  find_poc_file("missing.poc", f.path, f.status, f.message, 60);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.message, " File not found: missing.poc");
  EXPECT_EQ(poc_file_name(), "b.poc");
  EXPECT_EQ(poc_file_path(), "sub/b.poc");
}

TEST_F(ScriptFileFinders, CurveFileIsFoundAttachedAndTheCurveDirectoryKept) {
  // Taken before the search, whose name carries a directory, to show that curves/ is not
  // remembered the way sub/ is for scripts.
  const std::string before = curve_dir();
  std::string file;
  int key = 0;
  Found f;
  find_mc_file("curves/M330", file, key, f.status, f.message, 60);
  ASSERT_EQ(f.status, 0) << f.message;
  EXPECT_EQ(key, 1);
  EXPECT_EQ(file, "M330.MC");
  EXPECT_EQ(model::mc_curve_data().mc_fname, "M330");
  EXPECT_EQ(model::get_nummc(), 1);
  EXPECT_EQ(curve_dir(), before);
  // The same file again gives the same key.
  int again = 0;
  find_mc_file("curves/M330.MC", file, again, f.status, f.message, 60);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(model::get_nummc(), 1);
}

TEST_F(ScriptFileFinders, TextCurveFileIsAttachedWithTheCurvesOfItsBinaryTwin) {
  quelm::test::write_file(dir_.file("curves/M330.MCA"), model::test::curve_fixture("M330.MCA"));
  std::string file;
  int binary_key = 0, text_key = 0;
  Found f;
  find_mc_file("curves/M330.MC", file, binary_key, f.status, f.message, 60);
  ASSERT_EQ(f.status, 0) << f.message;
  find_mc_file("curves/M330.MCA", file, text_key, f.status, f.message, 60);
  ASSERT_EQ(f.status, 0) << f.message;
  EXPECT_EQ(file, "M330.MCA");
  EXPECT_EQ(model::mc_curve_data().mc_file_form, model::kMcFormText);
  // With equal keys the comparison below would hold a curve against itself and prove nothing.
  ASSERT_NE(text_key, binary_key);
  // The text file carries the values to 7 digits.
  const model::McKeyEntry& bin = *model::mc_key_curves().key(binary_key);
  const model::McKeyEntry& text = *model::mc_key_curves().key(text_key);
  EXPECT_EQ(text.kind, bin.kind);
  // The loop indexes both curves by the binary one's count, so a differing count must end the test
  // first.
  ASSERT_EQ(text.curves[0].npts, bin.curves[0].npts);
  EXPECT_GT(bin.curves[0].npts, 10);
  for (int i = 0; i < bin.curves[0].npts; ++i) {
    const auto p = static_cast<std::size_t>(i);
    // The tolerance is relative: a value of 1.5 may differ by 1.5e-6, and a zero must match
    // exactly.
    EXPECT_NEAR(text.curves[0].b[p], bin.curves[0].b[p], 1e-6f * std::fabs(bin.curves[0].b[p]));
    EXPECT_NEAR(text.curves[0].h[p], bin.curves[0].h[p], 1e-6f * std::fabs(bin.curves[0].h[p]));
  }
}

TEST_F(ScriptFileFinders, MissingOrDamagedCurveFileIsAnError) {
  std::string file = "-";
  int key = 0;
  Found f;
  find_mc_file("M330", file, key, f.status, f.message, 60);  // not in the curve directory
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.message, " File not found: M330.MC");
  EXPECT_EQ(file, "");
  EXPECT_EQ(key, 0);
  EXPECT_EQ(model::get_nummc(), 0);

  // Cut to its first 300 bytes, the file is found but cannot be read as curve data, which gives a
  // different message from a missing file.
  quelm::test::write_file(dir_.file("curves/BAD.MC"),
                   model::test::curve_fixture("M330.MC").substr(0, 300));
  find_mc_file("curves/BAD.MC", file, key, f.status, f.message, 60);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.message.substr(0, 18), "Error in File-data");
  EXPECT_EQ(model::get_nummc(), 0);
}

}  // namespace
}  // namespace script_file_finders_test
}  // namespace quelm::qsl
