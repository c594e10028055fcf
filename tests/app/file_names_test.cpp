// Building and splitting file names.
#include "app/file_names.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

// Blanks that pad a part are dropped, and a directory that already ends in a slash gets no second
// one. An extension of two blanks still leaves the dot and one blank: "data/motor. ".
TEST(FileMakeName, JoinsDirectoryNameAndExtension) {
  struct Case {
    const char *dir, *name, *ext;
    int star;
    const char* expected;
  } cases[] = {
      {"data", "motor", "I7", 0, "data/motor.I7"},
      {"data/", "motor   ", "I7  ", 0, "data/motor.I7"},
      {"data", "motor", "I7", 1, "data/*.I7"},
      {"   ", "motor", "I7", 0, "motor.I7"},
      {"data", "motor", "  ", 0, "data/motor. "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(file_make_name(c.dir, c.name, c.ext, c.star), c.expected) << c.expected;
}

// The dot in "/a.b/model" stands before the last slash, so it stays in the directory and the
// extension is empty.
TEST(FileSplitName, SplitsAtTheLastSeparatorAndTheLastDotAfterIt) {
  struct Case {
    const char *path, *dir, *name, *ext;
  } cases[] = {
      {"/a.b/model", "/a.b", "model", ""},
      {"x.y.z", "", "x.y", "z"},
      {"models/motor.I7  ", "models", "motor", "I7"},
      {"motor", "", "motor", ""},
  };
  for (const Case& c : cases) {
    // Names the path in a failure, since the three comparisons share their lines across all cases.
    SCOPED_TRACE(c.path);
    const SplitName s = file_split_name(c.path);
    EXPECT_EQ(s.directory, c.dir);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.extension, c.ext);
  }
}

}  // namespace
}  // namespace quelm
