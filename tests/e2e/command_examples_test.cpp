// Every example of docs/commands.md run as written by the program in batch mode, each in a
// folder of its own: alone in an empty folder, or in the setting its line names (after a run of
// an example script in the same folder, at the end of a copy of an example script, with files of
// examples/ beside it). A run that ends with a status other than 0 or logs an "ERROR" fails
// and names the entry, its example and the end of the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/command_page.h"
#include "support/test_support.h"

namespace quelm::test {
namespace command_examples_test {
namespace {

namespace fs = std::filesystem;

// The examples of one setting are cut into groups of at most this many, each a test of its
// own (a failure names the group; the groups of a setting share the run of it, see
// setting_run).
constexpr std::size_t kGroupSize = 20;

struct Example {
  std::string names;
  int line = 0;
  std::string code;
};

struct Group {
  std::string name;
  ExampleSetting setting;
  std::vector<Example> examples;
};

// The name of the group for the test's listing and its failures.
void PrintTo(const Group& group, std::ostream* out) { *out << group.name; }

std::string command_page() { return read_file(std::string(QUELM_SOURCE_DIR) + "/docs/commands.md"); }

std::string test_name(const std::vector<std::string>& words) {
  std::string name;
  for (const std::string& w : words) {
    if (!name.empty()) name += '_';
    for (char c : w) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name.empty() ? "alone" : name;
}

std::vector<Group> groups_of_page() {
  std::map<ExampleSetting, std::vector<Example>> by_setting;
  for (const CommandEntry& e : command_entries(command_page())) {
    const CommandExample example = command_example(e);
    // A line the reader does not take is the manual test's failure (CommandManual).
    if (!example.well_formed) continue;
    by_setting[example.setting].push_back({joined_names(e.names), e.line, example.code});
  }
  std::vector<Group> groups;
  for (const auto& [setting, examples] : by_setting) {
    std::vector<std::string> words = setting.after;
    if (!setting.at_end.empty()) {
      words.push_back("end_of");
      words.insert(words.end(), setting.at_end.begin(), setting.at_end.end());
    }
    if (!setting.beside.empty()) words.push_back("beside");
    words.insert(words.end(), setting.beside.begin(), setting.beside.end());
    const std::size_t size = kGroupSize;
    for (std::size_t k = 0; k < examples.size(); k += size) {
      Group g;
      g.name = test_name(words);
      if (examples.size() > size) g.name += "_" + std::to_string(k / size + 1);
      g.setting = setting;
      g.examples.assign(examples.begin() + static_cast<std::ptrdiff_t>(k),
                        examples.begin() + static_cast<std::ptrdiff_t>(std::min(k + size, examples.size())));
      groups.push_back(g);
    }
  }
  return groups;
}

std::string examples_file(const std::string& name) {
  return std::string(QUELM_SOURCE_DIR) + "/examples/" + name;
}

std::string log_end(const std::string& log) {
  const std::size_t keep = 1500;
  return log.size() > keep ? "..." + log.substr(log.size() - keep) : log;
}

// The run of a setting the examples follow, in a folder each example starts from a copy of:
// made once a process (the suite's groups run in one shard), its failure told to every group.
struct SettingRun {
  ScratchDir folder;
  std::string failure;
};

const SettingRun& setting_run(const ExampleSetting& setting) {
  static std::map<ExampleSetting, std::unique_ptr<SettingRun>> runs;
  std::unique_ptr<SettingRun>& made = runs[setting];
  if (made) return *made;
  made = std::make_unique<SettingRun>();
  if (!setting.after.empty()) {
    std::vector<std::string> args = {"-b", examples_file(setting.after[0])};
    args.insert(args.end(), setting.after.begin() + 1, setting.after.end());
    const RunResult run = run_quelm(args, made->folder.path().string());
    if (run.status != 0)
      made->failure = "the run of the setting: quelm -b " + setting.after[0] + " (status " +
                      std::to_string(run.status) + ")\n" + run.err +
                      log_end(read_file(made->folder.file("QUELM-QSL.log")));
  }
  return *made;
}

class CommandExamples : public testing::TestWithParam<Group> {};

TEST_P(CommandExamples, RunAsWrittenInTheSettingTheirLineNames) {
  const Group& group = GetParam();
  const ExampleSetting& setting = group.setting;
  // The run the examples follow: each example starts from a copy of its folder.
  const SettingRun& after = setting_run(setting);
  ASSERT_EQ(after.failure, "");
  const std::string script = setting.at_end.empty() ? "example.qsl" : setting.at_end[0];
  const std::string head = setting.at_end.empty() ? "" : read_file(examples_file(script)) + "\n";
  for (const Example& example : group.examples) {
    SCOPED_TRACE(example.names + " (docs/commands.md, line " + std::to_string(example.line) + ")");
    ScratchDir dir;
    copy_folder(after.folder.path(), dir.path());
    for (const std::string& name : setting.beside)
      fs::copy(examples_file(name), dir.path() / fs::path(name).filename(),
               fs::copy_options::recursive);
    write_file(dir.file(script), head + example.code);
    std::vector<std::string> args = {"-b", script};
    if (!setting.at_end.empty()) args.insert(args.end(), setting.at_end.begin() + 1, setting.at_end.end());
    const RunResult run = run_quelm(args, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_EQ(run.status, 0) << example.code << run.err << log_end(log);
    EXPECT_EQ(log.find("\nERROR"), std::string::npos) << example.code << log_end(log);
  }
}

INSTANTIATE_TEST_SUITE_P(Page, CommandExamples, testing::ValuesIn(groups_of_page()),
                         [](const testing::TestParamInfo<Group>& param) { return param.param.name; });

// Every example of the page is in one group: none is passed over, and the settings name
// scripts and files of examples/.
TEST(CommandExamplesOfThePage, EveryExampleIsRunAndItsSettingNamesFilesOfTheExamples) {
  int examples = 0, entries = 0;
  for (const CommandEntry& e : command_entries(command_page())) {
    ++entries;
    EXPECT_TRUE(command_example(e).well_formed) << joined_names(e.names);
  }
  for (const Group& g : groups_of_page()) {
    examples += static_cast<int>(g.examples.size());
    for (const auto* run : {&g.setting.after, &g.setting.at_end}) {
      if (run->empty()) continue;
      EXPECT_TRUE(fs::exists(examples_file((*run)[0]))) << (*run)[0];
    }
    for (const std::string& name : g.setting.beside) EXPECT_TRUE(fs::exists(examples_file(name))) << name;
  }
  EXPECT_EQ(examples, entries);
  EXPECT_GT(examples, 240);
}

}  // namespace
}  // namespace command_examples_test
}  // namespace quelm::test
