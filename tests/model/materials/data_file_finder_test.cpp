// Finding named input files: the ".MC" default of curve files, the remembered directories of
// the kinds, the exact base name and the letter case of extensions.
#include "model/materials/data_file_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "model/materials/mc_curve_data.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

// Each test works inside its own scratch directory, so that relative names and the blank curve
// directory refer to the files written here.
class DataFileFinderTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    // The spellings matter: steel.mc has a small extension and Copper.MC a capital base name, for
    // the letter case test. The files stay empty because only their names are looked up.
    for (const char* f : {"iron.MC", "curve.MCA", "steel.mc", "Copper.MC", "notes", "x.txt"}) {
      quelm::test::write_file(dir_.file(f), "");
    }
    std::filesystem::create_directory(dir_.file("sub"));
    for (const char* f : {"sub/rotor.MC", "sub/stator.MC", "sub/y.txt"}) {
      quelm::test::write_file(dir_.file(f), "");
    }
  }

  struct Found {
    int status;
    std::string name, path, base, message;
  };
  Found find(const std::string& name, int kind) {
    // The dashes mark outputs that the call has not written, so a failed search can be shown to
    // leave path and base alone.
    Found f{0, name, "-", "-", "-"};
    f.status = find_data_file(f.name, kind, f.path, f.base, f.message);
    return f;
  }

  static std::string in_dir(int kind) {
    std::string in, out;
    io::file_dirs(io::kDirsFetch, kind, in, out);
    return in;
  }

  quelm::test::ScratchDir dir_;
};

TEST_F(DataFileFinderTest, CurveNameWithoutExtensionIsLookedUpAsMc) {
  Found f = find("iron", kFindCurves);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.name, "iron.MC");  // written back with the extension added
  EXPECT_EQ(f.path, "iron.MC");  // the curve directory starts blank: the current one
  EXPECT_EQ(f.base, "iron");
  EXPECT_EQ(mc_curve_data().mc_file_form, kMcFormBinary);
}

TEST_F(DataFileFinderTest, FormattedCurveFileIsFoundByItsOwnName) {
  Found f = find("curve.MCA", kFindCurves);
  EXPECT_EQ(f.status, 0) << f.message;
  EXPECT_EQ(f.name, "curve.MCA");  // no second extension
  EXPECT_EQ(f.path, "curve.MCA");
  // Both curve files are empty, so the form follows from the name: MC gives binary, MCA gives
  // text.
  EXPECT_EQ(mc_curve_data().mc_file_form, kMcFormText);
}

TEST_F(DataFileFinderTest, ExtensionMayDifferInLetterCaseBaseNameMayNot) {
  Found steel = find("steel", kFindCurves);
  EXPECT_EQ(steel.status, 0);
  EXPECT_EQ(steel.path, "steel.mc");  // the file as it is on disk

  Found copper = find("copper", kFindCurves);
  EXPECT_EQ(copper.status, 1);
  EXPECT_EQ(copper.message, " File not found: copper.MC");
  EXPECT_EQ(copper.path, "-");  // untouched on failure
  EXPECT_EQ(copper.base, "-");
}

TEST_F(DataFileFinderTest, DirectoryInTheNameIsRememberedForTheKind) {
  Found rotor = find("sub/rotor.MC", kFindCurves);
  EXPECT_EQ(rotor.status, 0);
  EXPECT_EQ(rotor.path, "sub/rotor.MC");
  EXPECT_EQ(in_dir(kFindCurves), "sub/");

  // This name has no directory and stator.MC exists only in sub, so it is found only because the
  // search for the rotor came first.
  Found stator = find("stator", kFindCurves);
  EXPECT_EQ(stator.status, 0);
  EXPECT_EQ(stator.path, "sub/stator.MC");
  EXPECT_EQ(in_dir(io::kKindText), "./");  // other kinds keep theirs
}

TEST_F(DataFileFinderTest, GeneralKindSearchesTheGeneralDirectoryOnly) {
  std::string in = "sub", out = "sub";
  io::file_dirs(io::kDirsStore, io::kKindModel, in, out);
  in = "./";
  // The curves get the current directory, where x.txt lies. Were the general search to try that
  // directory too, the search for x.txt below would succeed.
  io::file_dirs(io::kDirsStore, kFindCurves, in, out);

  // The directory in the name is dropped: elsewhere does not exist, yet y.txt is found in sub. Nor
  // is it remembered, as the loop at the end shows.
  Found y = find("elsewhere/y.txt", kFindGeneral);
  EXPECT_EQ(y.status, 0);
  EXPECT_EQ(y.path, "sub/y.txt");
  Found x = find("x.txt", kFindGeneral);
  EXPECT_EQ(x.status, 1);  // x.txt lies in the current directory, not the general one
  for (int kind = 2; kind <= 5; ++kind) EXPECT_EQ(in_dir(kind), "sub/") << kind;
}

TEST_F(DataFileFinderTest, OtherKindsTakeTheNameAsItStands) {
  Found notes = find("notes", kFindLists);
  EXPECT_EQ(notes.status, 0);
  EXPECT_EQ(notes.name, "notes");
  // No extension is added for this kind, and its directory starts as "./" rather than blank, hence
  // the prefix that the curve paths lack.
  EXPECT_EQ(notes.path, "./notes");

  Found txt = find("x.TXT", kFindScripts);
  EXPECT_EQ(txt.status, 0);
  EXPECT_EQ(txt.path, "./x.txt");
}

TEST_F(DataFileFinderTest, WildcardsAndBlankNamesAreNeverFound) {
  // With the default extension "iro?" would become "iro?.MC" and match iron.MC if it were taken as
  // a pattern.
  for (const char* name : {"*.MC", "iro?", "*", ""}) {
    Found f = find(name, kFindCurves);
    EXPECT_EQ(f.status, 1) << name;
    EXPECT_EQ(f.message.substr(0, 17), " File not found: ") << name;
  }
}

}  // namespace
}  // namespace quelm::model
