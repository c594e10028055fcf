#include "support/command_page.h"

#include <sstream>
#include <tuple>

namespace quelm::test {

std::vector<CommandEntry> command_entries(const std::string& page) {
  std::vector<CommandEntry> entries;
  std::istringstream in(page);
  std::string line;
  int number = 0;
  bool in_entry = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("#", 0) == 0) in_entry = false;
    if (line.rfind("### ", 0) == 0) {
      CommandEntry e;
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

std::string joined_names(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

bool ExampleSetting::operator<(const ExampleSetting& o) const {
  return std::tie(after, at_end, beside) < std::tie(o.after, o.at_end, o.beside);
}

bool ExampleSetting::operator==(const ExampleSetting& o) const {
  return after == o.after && at_end == o.at_end && beside == o.beside;
}

namespace {

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> w;
  std::istringstream in(text);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

}  // namespace

namespace {

// Takes `text` at `at` and moves past it; false (and `at` kept) when it does not stand there.
bool take(const std::string& line, std::size_t& at, const std::string& text) {
  if (line.compare(at, text.size(), text) != 0) return false;
  at += text.size();
  return true;
}

// The text up to the next backquote, and past it; false without one.
bool quoted(const std::string& line, std::size_t& at, std::string& text) {
  const std::size_t end = line.find('`', at);
  if (end == std::string::npos) return false;
  text = line.substr(at, end - at);
  at = end + 1;
  return !text.empty();
}

// The setting of the line after "- Example": its parts ", after `quelm -b S A`", ", at the end
// of `quelm -b S A`" (at most one of each, before the files) and ", beside `examples/F`", then
// the colon that ends the line.
bool read_setting(const std::string& line, std::size_t at, ExampleSetting& setting) {
  std::string text;
  while (true) {
    std::vector<std::string>* run = nullptr;
    if (take(line, at, ", after `quelm -b ")) run = &setting.after;
    else if (take(line, at, ", at the end of `quelm -b ")) run = &setting.at_end;
    if (run == nullptr) break;
    if (!run->empty() || !setting.beside.empty() || !quoted(line, at, text)) return false;
    *run = words(text);
  }
  while (take(line, at, ", beside `examples/")) {
    if (!quoted(line, at, text)) return false;
    setting.beside.push_back(text);
  }
  return line.substr(at) == ":";
}

}  // namespace

CommandExample command_example(const CommandEntry& entry) {
  CommandExample example;
  std::istringstream in(entry.body);
  std::string line;
  while (std::getline(in, line) && line.rfind("- Example", 0) != 0) {
  }
  if (line.rfind("- Example", 0) != 0) return example;
  example.line = line;
  std::string block;
  if (!std::getline(in, block) || block != "```lua") return example;
  for (std::string code; std::getline(in, code) && code != "```";) example.code += code + "\n";
  example.well_formed = read_setting(line, std::string("- Example").size(), example.setting);
  if (!example.well_formed) example.setting = {};
  return example;
}

}  // namespace quelm::test
