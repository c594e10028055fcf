/*
 * Stores and fetches directories and form flags by file kind through file_dirs, and checks how the
 * kinds affect each other. A model store also sets the input directories of kinds 2 to 5, while
 * kinds 2 to 7 share one pair of forms. Several tests expect default values without resetting
 * them, so they need to start from fresh program state.
 */
#include "io/files/file_dirs.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "store/defaults/default_state.h"
#include "io/files/dir_search.h"

namespace quelm::io {
namespace {

struct Fetched {
  std::string in, out;
  // Set to a value no test stores, so a form that a fetch leaves unwritten is noticed.
  std::int32_t in_form = -99, out_form = -99;
  bool operator==(const Fetched&) const = default;
};

Fetched fetch(int kind) {
  Fetched f;
  file_dirs(kDirsFetch, kind, f.in, f.out, f.in_form, f.out_form);
  return f;
}

// The texts are copies: file_dirs takes them by reference and may change them.
void store(int kind, std::string in, std::string out, std::int32_t in_form, std::int32_t out_form) {
  file_dirs(kDirsStore, kind, in, out, in_form, out_form);
}

TEST(FileDirs, EveryKindFallsOnItsPair) {
  store(kKindModel, "m_in", "m_out", 1, 1);
  for (int k = 2; k <= 7; ++k) store(k, "in" + std::to_string(k), "out" + std::to_string(k), 2, 2);
  // Kinds below 1 use the model pair and 9, above the last kind, uses the pair of 7.
  struct Case {
    int kind;
    const char* out;
  } cases[] = {{0, "m_out/"}, {1, "m_out/"}, {-3, "m_out/"}, {2, "out2/"},
               {6, "out6/"},  {7, "out7/"},  {9, "out7/"}};
  for (const Case& c : cases) EXPECT_EQ(fetch(c.kind).out, c.out) << "kind " << c.kind;
  EXPECT_EQ(fetch(0), fetch(1));
  EXPECT_EQ(fetch(-3), fetch(1));
  EXPECT_EQ(fetch(9), fetch(7));
}

TEST(FileDirs, DefaultsAreTheCurrentDirectoryBinaryAndABlankCurveInputDirectory) {
  Fetched model = fetch(kKindModel);
  EXPECT_EQ(model, (Fetched{"./", "./", 1, 1}));
  Fetched curves = fetch(kKindCurves);
  EXPECT_EQ(curves, (Fetched{"", "./", 1, 1}));
}

TEST(FileDirs, AModelStoreSetsTheInputDirectoriesOfCurvesTextCadAndHardcopies) {
  // Stored before the model so that the checks below can show that the model store leaves the
  // matrix directory alone.
  store(kKindMatrix, "mat_in", "mat_out", 1, 1);
  store(kKindModel, "/data/motors", "/data/out", 1, 2);
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(fetch(k).in, "/data/motors/") << "kind " << k;
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(fetch(k).out, "./") << "kind " << k;
  EXPECT_EQ(fetch(kKindMatrix).in, "mat_in/");
  EXPECT_EQ(fetch(kKindOther).in, "./");
  // The input form 1 and output form 2 differ, so a swap of the two fields would be seen.
  EXPECT_EQ(state().io.file_dir_table->model_input_form, 1);
  EXPECT_EQ(state().io.file_dir_table->model_file_form, 2);
}

TEST(FileDirs, OnlyTheModelKindsPropagate) {
  store(kKindText, "scripts", "results", 2, 2);
  EXPECT_EQ(fetch(kKindCad).in, "./");
  EXPECT_EQ(fetch(kKindModel).in, "./");
}

TEST(FileDirs, DataKindsShareOneFormPairAndLeaveTheModelFormsAlone) {
  // Stored through one data kind and read back through all six; 2 and 3 differ from each other and
  // from the default 1.
  store(kKindText, "a", "b", 2, 3);
  for (int k = 2; k <= 7; ++k) {
    EXPECT_EQ(fetch(k).in_form, 2) << "kind " << k;
    EXPECT_EQ(fetch(k).out_form, 3) << "kind " << k;
  }
  EXPECT_EQ(fetch(kKindModel).in_form, 1);
  EXPECT_EQ(fetch(kKindModel).out_form, 1);
}

TEST(FileDirs, StoredTextsBecomeDirectories) {
  // `stored` is what a later fetch returns, `callers_text` what the argument holds after the
  // store. For "tmp   " the separator takes the place of the first blank at the end, so the
  // caller's text keeps its length of 6 while the stored one is "tmp/".
  struct Case {
    const char* given;
    const char* stored;
    const char* callers_text;
  } cases[] = {
      {"tmp", "tmp/", "tmp/"},       {"tmp/", "tmp/", "tmp/"}, {"tmp   ", "tmp/", "tmp/  "},
      {"a/b/c", "a/b/c/", "a/b/c/"}, {"   ", "", "   "},       {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    std::string in = c.given, out = "out";
    std::int32_t f1 = 1, f2 = 1;
    file_dirs(kDirsStore, kKindCad, in, out, f1, f2);
    EXPECT_EQ(fetch(kKindCad).in, c.stored);
    EXPECT_EQ(in, c.callers_text);
  }
}

TEST(FileDirs, TheDefaultsResetTheFormsAndTheCurveInputDirectoryOnly) {
  store(kKindModel, "models", "out", 2, 2);
  // Has to follow the model store, which would otherwise replace "curves" by the model's input
  // directory.
  store(kKindCurves, "curves", "curves_out", 2, 2);
  store::init_defaults();
  EXPECT_EQ(fetch(kKindModel), (Fetched{"models/", "out/", 1, 1}));
  EXPECT_EQ(fetch(kKindCurves), (Fetched{"", "curves_out/", 1, 1}));
  // Kind Cad got this directory from the model store, and the reset leaves it in place.
  EXPECT_EQ(fetch(kKindCad).in, "models/");
}

TEST(FileDirPart, AppendsTheSeparatorOnceAndLeavesEarlierOnesAlone) {
  std::string dir = "C/tmp";
  // The result and the argument both get the separator; a blank text gives an empty result and
  // stays as it was, so it does not turn into the root directory.
  EXPECT_EQ(file_dir_part(dir), "C/tmp/");
  EXPECT_EQ(dir, "C/tmp/");
  std::string blank = "    ";
  EXPECT_EQ(file_dir_part(blank), "");
  EXPECT_EQ(blank, "    ");
}

}  // namespace
}  // namespace quelm::io
