// Composing and splitting file names.
#include "base/file_names.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(FileNamesTest, MakeNameJoinsDirectoryNameAndExtension) {
  EXPECT_EQ(file_make_name("data", "motor", "I7", 0), "data/motor.I7");
  EXPECT_EQ(file_make_name("data/", "motor", "I7", 1), "data/*.I7");
  EXPECT_EQ(file_make_name("", "motor  ", "", 0), "motor. ");
  EXPECT_EQ(file_make_name("/data/  ", "motor  ", "I7 ", 0), "/data/motor.I7");
  EXPECT_EQ(file_make_name("   ", "motor", "PROT", 0), "motor.PROT");
}

TEST(FileNamesTest, SplitNameAtLastSeparatorAndLastDot) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"a.b/model", "a.b", "model", ""},  // a dot in the directory is no extension
      {"x.y.z", "", "x.y", "z"},         {"/data/iron.MC  ", "/data", "iron", "MC"},
      {"iron", "", "iron", ""},          {"dir/sub/", "dir/sub", "", ""},
      {"./my motor.I7A", ".", "my motor", "I7A"},  // a blank inside belongs to the name
  };
  for (const Case& c : cases) {
    FileNameParts p = file_split_name(c.path);
    EXPECT_EQ(p.directory, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.extension, c.ext) << c.path;
  }
}

}  // namespace
}  // namespace quelm
