#include "base/file_names.h"
#include "base/text_helpers.h"
#include "io/files/dir_file_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/model_file_state.h"

namespace quelm::io {
namespace {

TEST(FileNames, PartBeforeTheLastDot) {
  EXPECT_EQ(file_get_ext("/d/model.I7", 1), "/d/model");
  EXPECT_EQ(file_get_ext("/d/model.I7", 0), "model");
  EXPECT_EQ(file_get_ext("/d/model", 0), "");
  EXPECT_EQ(file_get_ext("/a.b/model", 1), "/a") << "the directory's dot is the last dot";
  EXPECT_EQ(file_get_ext("/d/.I7", 0), "") << "a name of only an extension";
  EXPECT_EQ(file_get_ext(std::string(1024, 'a') + ".I7", 1), "") << "too long";
}

TEST(FileNames, SmallTextHelpers) {
  EXPECT_EQ(left_adjust("   abc  "), "abc");
  EXPECT_EQ(left_adjust("    "), "");
  EXPECT_EQ(to_lower("MFMENU", 6), "mfmenu");
  EXPECT_EQ(to_lower("ABC", 2), "ab");
  EXPECT_EQ(to_lower("ABC", 0), "");
  int position = -1, after = -1, last = -1;
  file_last_bslash("/x.y/a.x", ".x", position, after, last);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(last, 5);
  EXPECT_EQ(after, 2);
  file_last_bslash("/dir/file.I7", ".I7", position, after, last);
  EXPECT_EQ(position, 10);
  EXPECT_EQ(after, 5);
}

TEST(FileNames, CurrentDirectoryNameOfTheModel) {
  state().io.model_file->model_name = "rotor";
  EXPECT_EQ(file_name_curdir("GEO"), "./rotor.GEO");
}

// The script of the run, as the program's message sink reports it.
class ScriptSink : public MessageSink {
 public:
  explicit ScriptSink(std::string script) : script_(std::move(script)) {}
  std::string script_file_in_use() override { return script_; }

 private:
  std::string script_;
};

// A model without a name (a machine built by a script and never saved) names its output files
// after the script that runs, else "unnamed": never a hidden ".REL" or "_001.BCH".
TEST(FileNames, OutputFilesOfAModelWithoutANameAreNamedAfterTheScript) {
  struct Case {
    const char* model;
    const char* script;
    const char* stem;
  };
  const std::string long_name(300, 'm');
  const Case cases[] = {
      {"motor", "", "motor"},
      {"motor", "/work/scripts/salient_pole.qsl", "motor"},
      {"motor  ", "", "motor"},
      {long_name.c_str(), "", nullptr},  // cut to the 255 characters of the name
      {"", "/work/scripts/salient_pole.qsl", "salient_pole"},
      {"   ", "run.qsl", "run"},
      {"m", "/x/sp.qsl", "m"},
      {"", "", "unnamed"},
      {"", "/x/a.qsl", "unnamed"},
  };
  for (const Case& c : cases) {
    state().base.messages = std::make_unique<ScriptSink>(c.script);
    state().io.model_file->model_name = c.model;
    const std::string stem = c.stem != nullptr ? c.stem : std::string(kModelNameLength, 'm');
    EXPECT_EQ(file_name_curdir("REL"), "./" + stem + ".REL")
        << "model '" << c.model << "', script '" << c.script << "'";
  }
}

}  // namespace
}  // namespace quelm::io
