// The command reference docs/commands.md against the command table and the compatibility
// functions: every registered command and compatibility function has its entry, every entry
// names registered commands or compatibility functions, each entry has its arguments, returns,
// errors and example, and every example is Lua that compiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <lua.hpp>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace command_manual_test {
namespace {

struct Entry {
  std::vector<std::string> names;  // the names in backquotes of its heading
  std::string body;
  int line = 0;
};

// The entries of a reference page: a heading "### `a`" or "### `a`, `b`" and the text up to
// the next heading.
std::vector<Entry> entries_of(const std::string& page) {
  std::vector<Entry> entries;
  std::istringstream in(page);
  std::string line;
  int number = 0;
  bool in_entry = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("#", 0) == 0) in_entry = false;
    if (line.rfind("### ", 0) == 0) {
      Entry e;
      e.line = number;
      for (std::size_t a = line.find('`'); a != std::string::npos; a = line.find('`', a + 1)) {
        const std::size_t b = line.find('`', a + 1);
        if (b == std::string::npos) break;
        e.names.push_back(line.substr(a + 1, b - a - 1));
        a = b;
      }
      entries.push_back(e);
      in_entry = true;
      continue;
    }
    if (in_entry) entries.back().body += line + "\n";
  }
  return entries;
}

// The code blocks marked lua of an entry.
std::vector<std::string> lua_blocks(const std::string& body) {
  std::vector<std::string> blocks;
  const std::string open = "```lua\n";
  for (std::size_t a = body.find(open); a != std::string::npos; a = body.find(open, a)) {
    a += open.size();
    const std::size_t b = body.find("```", a);
    if (b == std::string::npos) break;
    blocks.push_back(body.substr(a, b - a));
    a = b + 3;
  }
  return blocks;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

class CommandManual : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/docs/commands.md");
    entries_ = entries_of(page_);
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
  const char* const parts[] = {"- Arguments:", "- Returns:", "- Errors:", "- Example:"};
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
  for (const Entry& e : entries_of(page)) {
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
  const std::vector<Entry> entries = entries_of(
      "# Title\n## Group\n### `one`, `two`\n- Arguments: none.\n- Example:\n```lua\none()\n```\n"
      "## Next\ntext\n### `three`\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(joined(entries[0].names), "one, two");
  EXPECT_EQ(lua_blocks(entries[0].body), std::vector<std::string>{"one()\n"});
  EXPECT_EQ(entries[0].body.find("text"), std::string::npos);
  EXPECT_EQ(joined(entries[1].names), "three");
  EXPECT_TRUE(lua_blocks(entries[1].body).empty());
}

}  // namespace
}  // namespace command_manual_test
}  // namespace quelm::qsl
