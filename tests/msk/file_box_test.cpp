// The file selection box and the name prompt of the mask FSELBOX.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "cmsk/builtin_masks.h"
#include "mask_fixture.h"
#include "msk/file_box.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::msk {
namespace file_box_test {
namespace {

TEST(FileBoxMask, EveryFieldTheBoxAsksForIsInTheMask) {
  const auto masks = cmsk::builtin_masks();
  auto m = std::find_if(masks.begin(), masks.end(),
                        [](const cmsk::BuiltinMask& b) { return b.name == "FSELBOX.MASK"; });
  ASSERT_NE(m, masks.end());
  std::vector<std::string> wanted = {"DEFDIR", "PGUP0", "PGUP1", "PGUP2", "PGUP3", "PGDWN0", "PGDWN1",
                                     "PGDWN2", "PGDWN3", "PGDWN4", "ABBR", "SELFIL"};
  for (int i = 1; i <= 10; ++i) wanted.push_back(i < 10 ? "FNAM0" + std::to_string(i) : "FNAM10");
  for (const std::string& name : wanted) {
    auto f = std::find_if(m->fields.begin(), m->fields.end(),
                          [&](const cmsk::BuiltinField& b) { return b.name == name; });
    ASSERT_NE(f, m->fields.end()) << name;
    // Only the pattern and the prompt take input; the names and buttons are shown.
    EXPECT_EQ(f->display_only, name == "DEFDIR" || name == "SELFIL" ? 0 : 1) << name;
    if (name == "SELFIL") {
      EXPECT_TRUE(f->row >= 2 && f->row <= 4) << "inside the prompt box";
    } else {
      EXPECT_TRUE(f->row >= 5 && f->row <= 19 && f->col >= 15 && f->col + f->length - 1 <= 61) << name;
    }
  }
}

class FileBox : public test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCOILAC");
    for (int i = 1; i <= 23; ++i) test::write_file(dir.file("log" + std::to_string(100 + i) + ".MLO"), "");
    test::write_file(dir.file("other.txt"), "");
    directory = dir.path().string() + "/";
  }
  test::ScratchDir dir;
  std::string directory;
  std::string filter = "*.MLO";
};

// From FNAM01 down the names to the page buttons: nine DOWNs to FNAM10, one to PGUP0, one more
// to PGDWN0.
const std::string kToPageDown = [] {
  std::string k;
  for (int i = 0; i < 11; ++i) k += "\x1b[B";
  return k;
}();

TEST_F(FileBox, TwentyThreeFilesMakePagesOfTenTenAndThree) {
  std::vector<std::string> names;
  mskdir_list(directory + filter, kBoxMaxNames, names);
  ASSERT_EQ(names.size(), 23u);
  // Two pages down; RETURN on the first name of page 3 picks it.
  term->type(kToPageDown + "\r" + kToPageDown + "\r" + "\r");
  std::string name;
  int chosen = -1;
  mskfsel_box(directory, filter, name, chosen);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(name, names[20]);
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(directory, dir.path().string() + "/");
  EXPECT_EQ(filter, "*.MLO");
  EXPECT_EQ(state().msk.masks->overlay_depth, 0) << "the box is taken away";
}

// A folder whose path is longer than the pattern field: the field shows its first 40
// characters, the box lists and gives back the folder and filter whole.
TEST_F(FileBox, AFolderLongerThanThePatternFieldIsListedWhole) {
  const std::string deep = directory + "a folder whose name alone fills the field/";
  ASSERT_GT(deep.size() + filter.size(), static_cast<std::size_t>(kBoxNameLength));
  std::filesystem::create_directories(deep);
  for (const char* n : {"one.MLO", "two.MLO", "three.txt"}) test::write_file(deep + n, "");
  std::string folder = deep, pattern_filter = filter, name;
  int chosen = -1;
  term->type("\r");  // RETURN on the first name
  mskfsel_box(folder, pattern_filter, name, chosen);
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(name.starts_with("one.MLO") || name.starts_with("two.MLO")) << name;
  EXPECT_EQ(folder, deep);
  EXPECT_EQ(pattern_filter, "*.MLO");
}

TEST_F(FileBox, OnTheLastPageAnEmptyNameSendsTheCursorToThePattern) {
  // Page 3 holds three names: DOWN three times from FNAM01 lands on the pattern. RETURN there
  // leaves it unchanged and acts as UP, which wraps to the page-up button; RETURN on it shows
  // page 2 and RETURN picks its first name.
  term->type(kToPageDown + "\r" + kToPageDown + "\r" + "\x1b[B\x1b[B\x1b[B" + "\r" + "\r" + "\r");
  std::vector<std::string> names;
  mskdir_list(directory + filter, kBoxMaxNames, names);
  std::string name;
  int chosen = -1;
  mskfsel_box(directory, filter, name, chosen);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(name, names[10]);
  EXPECT_TRUE(term->input.empty());
}

// The control keys that a menu acts on come as RETURN with their flag: in the box they act on
// the field under the cursor like RETURN, while a typed letter does nothing.
TEST_F(FileBox, AMenuControlKeyActsOnTheFieldAsReturn) {
  struct Case {
    const char* what;
    std::string keys;
    int chosen;
  };
  const std::vector<Case> cases = {
      {"Ctrl-L on a name", "\x0c", 1},
      {"Ctrl-P on a name", "\x10", 1},
      {"Ctrl-D on a name", "\x04", 1},
      {"Ctrl-B on a name", "\x02", 1},
      {"Ctrl-T on a name", "\x14", 1},
      {"a letter, then RETURN", "x\r", 1},
      {"Ctrl-L on quit", kToPageDown + "\x1b[B\x0c", 0},
  };
  std::vector<std::string> names;
  mskdir_list(directory + filter, kBoxMaxNames, names);
  for (const Case& c : cases) {
    term->type(c.keys);
    std::string name;
    int chosen = -1;
    std::string d = directory, f = filter;
    mskfsel_box(d, f, name, chosen);
    EXPECT_EQ(chosen, c.chosen) << c.what;
    if (c.chosen == 1) {
      EXPECT_EQ(name, names[0]) << c.what;
    }
    EXPECT_TRUE(term->input.empty()) << c.what;
  }
}

TEST_F(FileBox, QuitReturnsNothing) {
  term->type(kToPageDown + "\x1b[B\r");  // PGDWN0, DOWN to quit, RETURN
  std::string name;
  int chosen = -1;
  mskfsel_box(directory, filter, name, chosen);
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(term->input.empty());
}

// A name with a blank, in a folder with a blank, is listed whole: before, the pattern and the
// name were cut at their first blank ("my").
TEST_F(FileBox, ANameIsListedWholeWithItsBlanks) {
  test::ScratchDir other;
  std::filesystem::create_directory(other.file("a b"));
  test::write_file(other.file("a b/my log.MLO"), "");
  std::vector<std::string> names;
  mskdir_list(other.path().string() + "/a b/*.MLO", kBoxMaxNames, names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], std::string("my log.MLO").append(30, ' '));
}

TEST_F(FileBox, ThePromptTakesOneName) {
  term->type("session\r");
  std::string answer;
  int confirmed = -1;
  mskask_name("LOG-Filename (without Extension): ", answer, confirmed);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(answer.substr(0, 8), "session ");
  term->type("\r");
  mskask_name("", answer, confirmed);
  EXPECT_EQ(confirmed, 0);
}

}  // namespace
}  // namespace file_box_test
}  // namespace quelm::msk
