// The command reference docs/commands.md as the tests read it: its entries (a heading "### `a`"
// or "### `a`, `b`" and the text up to the next heading), the Lua blocks of an entry, and the
// example of an entry with the setting its line names.
#pragma once

#include <string>
#include <vector>

namespace quelm::test {

struct CommandEntry {
  std::vector<std::string> names;  // the names in backquotes of its heading
  std::string body;
  int line = 0;
};

std::vector<CommandEntry> command_entries(const std::string& page);

// The code blocks marked lua of an entry.
std::vector<std::string> lua_blocks(const std::string& body);

// The names of an entry joined by ", ".
std::string joined_names(const std::vector<std::string>& names);

// Where an example runs, from its line "- Example[, after `quelm -b S A`][, at the end of
// `quelm -b S A`][, beside `examples/F`]...:": after a run of the example script S with the
// arguments A in the same folder, appended to a copy of S run with A, with the files or
// folders F of examples/ copied beside it. All empty: alone in an empty folder.
struct ExampleSetting {
  std::vector<std::string> after;   // the script and its arguments
  std::vector<std::string> at_end;  // the script and its arguments
  std::vector<std::string> beside;
  bool operator<(const ExampleSetting& o) const;
  bool operator==(const ExampleSetting& o) const;
};

struct CommandExample {
  std::string line;  // the whole line "- Example...:"
  bool well_formed = false;
  ExampleSetting setting;
  std::string code;
};

// The entry's example: its line and the Lua block right below it; `line` empty when the
// entry has none.
CommandExample command_example(const CommandEntry& entry);

}  // namespace quelm::test
