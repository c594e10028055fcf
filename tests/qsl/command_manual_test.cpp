// The command reference docs/commands.md against the command table and the compatibility
// functions: every registered command and compatibility function has its entry, every entry
// names registered commands or compatibility functions, each entry has its arguments, returns,
// errors and example, and every example is Lua that compiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <lua.hpp>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl_fixture.h"
#include "support/command_page.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace command_manual_test {
namespace {

using quelm::test::command_entries;
using quelm::test::command_example;
using quelm::test::lua_blocks;
using Entry = quelm::test::CommandEntry;

std::string joined(const std::vector<std::string>& names) { return quelm::test::joined_names(names); }

class CommandManual : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/docs/commands.md");
    entries_ = command_entries(page_);
    for (const std::string& name : qsl_command_names()) registered_.insert(name);
    // The functions of the older language level stand in the manual as the commands do.
    for (const std::string& name : qsl_compatibility_names()) registered_.insert(name);
  }
  std::string page_;
  std::vector<Entry> entries_;
  std::set<std::string> registered_;
};

TEST_F(CommandManual, EveryRegisteredCommandHasOneEntry) {
  ASSERT_FALSE(page_.empty());
  std::map<std::string, int> documented;
  for (const Entry& e : entries_)
    for (const std::string& name : e.names) ++documented[name];
  std::vector<std::string> missing, twice;
  for (const std::string& name : registered_) {
    if (documented.count(name) == 0) missing.push_back(name);
    else if (documented[name] > 1) twice.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << "commands without an entry: " << joined(missing);
  EXPECT_TRUE(twice.empty()) << "commands with two entries: " << joined(twice);
}

TEST_F(CommandManual, EveryEntryNamesRegisteredCommands) {
  std::vector<std::string> stale;
  for (const Entry& e : entries_) {
    if (e.names.empty()) stale.push_back("(heading without a name, line " + std::to_string(e.line) + ")");
    for (const std::string& name : e.names)
      if (registered_.count(name) == 0) stale.push_back(name);
  }
  EXPECT_TRUE(stale.empty()) << "entries that name no command: " << joined(stale);
}

TEST_F(CommandManual, EveryEntryHasItsParts) {
  ASSERT_FALSE(entries_.empty());
  // The example's line may name its setting: "- Example, after `quelm -b c_core.qsl`:".
  const char* const parts[] = {"- Arguments:", "- Returns:", "- Errors:", "- Example"};
  for (const Entry& e : entries_) {
    std::size_t at = 0;
    for (const char* part : parts) {
      const std::size_t found = e.body.find(part);
      EXPECT_NE(found, std::string::npos) << joined(e.names) << " lacks \"" << part << "\"";
      if (found == std::string::npos) continue;
      EXPECT_GE(found, at) << joined(e.names) << ": \"" << part << "\" out of order";
      at = found;
    }
    EXPECT_EQ(lua_blocks(e.body).size(), 1u) << joined(e.names) << " has no single example";
    EXPECT_TRUE(command_example(e).well_formed)
        << joined(e.names) << ": the line of the example names no setting the page explains, or "
        << "its Lua block does not follow it: " << command_example(e).line;
  }
}

TEST_F(CommandManual, EveryExampleCompilesAndCallsItsCommand) {
  lua_State* L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  for (const Entry& e : entries_) {
    for (const std::string& code : lua_blocks(e.body)) {
      EXPECT_EQ(luaL_loadstring(L, code.c_str()), LUA_OK)
          << joined(e.names) << ": " << (lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
      lua_settop(L, 0);
      const bool calls = std::any_of(e.names.begin(), e.names.end(), [&](const std::string& n) {
        return code.find(n + "(") != std::string::npos;
      });
      EXPECT_TRUE(calls) << joined(e.names) << ": the example does not call the command";
    }
  }
  lua_close(L);
}

// The examples that build their own model (a meshed rectangle) run as they stand, each in a
// new model, in a folder that holds the files they name (a steel and a magnet curve, a
// remanence function): a reader learns the names and value counts from them.
class CommandManualExamples : public quelm::qsl::test::QslFixture {};

TEST_F(CommandManualExamples, TheExamplesThatBuildTheirModelRun) {
  for (const auto& [name, fixture] : {std::pair{"M330.MC", "curves/M330.MC"},
                                      std::pair{"NdFeB.MC", "curves/NdFeB.MC"},
                                      std::pair{"magnet.mgn", "material/pm_funct.mgn"}})
    quelm::test::write_file(file(name), quelm::test::read_file(quelm::test::fixture(fixture)));
  const std::string page =
      quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/docs/commands.md");
  int ran = 0;
  for (const Entry& e : command_entries(page)) {
    for (const std::string& code : lua_blocks(e.body)) {
      if (code.rfind("global_unit(\"mm\"); nc_rec(", 0) != 0) continue;
      SCOPED_TRACE(joined(e.names));
      ASSERT_EQ(run("pcall(close_model) new_model_force('example', 'manual')"), "");
      EXPECT_EQ(run(code), "") << code;
      ++ran;
    }
  }
  EXPECT_GE(ran, 55);
}

// The reader of the page itself: a page whose entry lacks a part, names an unknown command
// or holds Lua that does not compile is refused by the checks above.
TEST(CommandManualReader, FindsNamesPartsAndExamples) {
  const std::vector<Entry> entries = command_entries(
      "# Title\n## Group\n### `one`, `two`\n- Arguments: none.\n- Example:\n```lua\none()\n```\n"
      "## Next\ntext\n### `three`\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(joined(entries[0].names), "one, two");
  EXPECT_EQ(lua_blocks(entries[0].body), std::vector<std::string>{"one()\n"});
  EXPECT_EQ(entries[0].body.find("text"), std::string::npos);
  EXPECT_EQ(joined(entries[1].names), "three");
  EXPECT_TRUE(lua_blocks(entries[1].body).empty());
}

// The line of an example and the setting it names; a line the reader does not take is not
// well formed, so that the test of the examples cannot pass over it.
TEST(CommandManualReader, ReadsTheSettingOfAnExample) {
  using quelm::test::ExampleSetting;
  struct Case {
    const char* line;
    bool well_formed;
    ExampleSetting setting;
  } cases[] = {
      {"- Example:", true, {}},
      {"- Example, after `quelm -b c_core.qsl`:", true, {{"c_core.qsl"}, {}, {}}},
      {"- Example, after `quelm -b pm_motor.qsl 3 2`, beside `examples/M330.MC`:", true,
       {{"pm_motor.qsl", "3", "2"}, {}, {"M330.MC"}}},
      {"- Example, at the end of `quelm -b salient_pole.qsl 4`, beside `examples/turbo`, beside "
       "`examples/M330.MC`:",
       true, {{}, {"salient_pole.qsl", "4"}, {"turbo", "M330.MC"}}},
      {"- Example, beside `examples/M330.MC`:", true, {{}, {}, {"M330.MC"}}},
      {"- Example (after c_core.qsl):", false, {}},
      {"- Example, after `c_core.qsl`:", false, {}},
      {"- Example, beside `M330.MC`:", false, {}},
      {"- Example, after `quelm -b a.qsl`, after `quelm -b b.qsl`:", false, {}},
  };
  for (const Case& c : cases) {
    const std::vector<Entry> entries =
        command_entries(std::string("### `one`\n") + c.line + "\n```lua\none()\n```\n");
    ASSERT_EQ(entries.size(), 1u);
    const quelm::test::CommandExample example = command_example(entries[0]);
    EXPECT_EQ(example.line, c.line);
    EXPECT_EQ(example.well_formed, c.well_formed) << c.line;
    if (!c.well_formed) continue;
    EXPECT_TRUE(example.setting == c.setting) << c.line;
    EXPECT_EQ(example.code, "one()\n") << c.line;
  }
  // A line without its block right below it.
  const std::vector<Entry> loose = command_entries("### `one`\n- Example:\ntext\n```lua\none()\n```\n");
  EXPECT_FALSE(command_example(loose[0]).well_formed);
}

}  // namespace
}  // namespace command_manual_test
}  // namespace quelm::qsl
