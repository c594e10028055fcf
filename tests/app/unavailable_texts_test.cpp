// What the program says it cannot do yet, against what the README owns up to: every text
// "<name> is not available in this version" in src/ must be listed by its name, with its
// reason, in the README's "What QUELM does not do yet", and every name listed there must still
// be said by the program. The names are read from the sources as the program forms the text:
// in the literal itself, as the literal argument of a routine that builds the text, as a table
// row of a routine that is not built (no routine, or a `.missing` name), or as the name of a
// step solver that the program did not install.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "support/test_support.h"
#include "ts/ts_state.h"

namespace quelm {
namespace unavailable_texts_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kText = " is not available in this version";

struct Source {
  std::string path;  // relative to the top folder
  std::vector<std::string> lines;
};

std::vector<Source> read_sources() {
  std::vector<Source> out;
  const fs::path top = QUELM_SOURCE_DIR;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(top / "src")) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    Source s;
    s.path = fs::relative(e.path(), top).string();
    std::istringstream in(test::read_file(e.path().string()));
    for (std::string line; std::getline(in, line);) s.lines.push_back(line);
    out.push_back(std::move(s));
  }
  return out;
}

// The string literals of a line, without their quotes.
std::vector<std::string> literals(const std::string& line) {
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  std::vector<std::string> out;
  for (std::sregex_iterator i(line.begin(), line.end(), literal), end; i != end; ++i)
    out.push_back((*i)[1]);
  return out;
}

// The routine whose body holds line `at`: the nearest definition above it that starts in the
// first column.
std::string enclosing_routine(const Source& s, std::size_t at) {
  static const std::regex definition(R"(^[A-Za-z][\w:<>,\*& ]*[\s\*&](\w+)\([^;]*\)\s*(const\s*)?\{\s*$)");
  for (std::size_t i = at + 1; i-- > 0;) {
    const std::string& line = s.lines[i];
    const std::size_t last = line.find_last_not_of(' ');
    if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])) || last == std::string::npos ||
        line[last] != '{')
      continue;
    std::smatch m;
    if (std::regex_match(line, m, definition)) return m[1];
  }
  return "";
}

// Where each name was found (file:line).
using Found = std::map<std::string, std::string>;

void add(Found& found, const std::string& name, const Source& s, std::size_t line) {
  found.emplace(name, s.path + ":" + std::to_string(line + 1));
}

// The names of the text where a routine forms it from a name it is given or looks up.
void resolve_formed_text(const std::vector<Source>& all, const Source& s, std::size_t at,
                         Found& found) {
  const std::string routine = enclosing_routine(s, at);
  if (!routine.empty()) {
    // Called with a literal, or with a member of a table row whose rows name it.
    const std::regex call("\\b" + routine + "\\(\\s*(\"((?:[^\"\\\\]|\\\\.)*)\"|[\\w.>-]*?(\\w+)\\s*[,)])");
    for (const Source& c : all) {
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        if (c.lines[i].find(routine + "(") == std::string::npos) continue;
        for (std::sregex_iterator m(c.lines[i].begin(), c.lines[i].end(), call), end; m != end;
             ++m) {
          if ((*m)[2].matched) {
            add(found, (*m)[2], c, i);
          } else if ((*m)[3].matched) {
            const std::string member = "." + std::string((*m)[3]);
            const std::regex row("\\" + member + R"(\s*=\s*"([^"]+)\")");
            for (std::size_t j = 0; j < c.lines.size(); ++j) {
              if (c.lines[j].find(member) == std::string::npos) continue;
              for (std::sregex_iterator r(c.lines[j].begin(), c.lines[j].end(), row); r != end; ++r)
                add(found, (*r)[1], c, j);
            }
          }
        }
      }
    }
  }
  // A table of names without their routine, a row with no routine, a routine not installed.
  static const std::regex listed(R"(kNotAvailable\w*\s*(?:=\s*)?\{([^}]*)\})");
  static const std::regex no_routine(R"re(\{\s*"([^"]+)"\s*,\s*nullptr\s*\})re");
  static const std::regex not_installed(R"re(nullptr\s*:\s*"([^"]+)")re");
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    const std::string& line = s.lines[i];
    if (line.find("nullptr") == std::string::npos && line.find("kNotAvailable") == std::string::npos)
      continue;
    std::smatch m;
    if (std::regex_search(line, m, listed))
      for (const std::string& name : literals(m[1])) add(found, name, s, i);
    for (const std::regex* re : {&no_routine, &not_installed})
      for (std::sregex_iterator r(line.begin(), line.end(), *re), end; r != end; ++r)
        add(found, (*r)[1], s, i);
  }
}

Found names_in(const std::vector<Source>& all) {
  Found found;
  for (const Source& s : all) {
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
      const std::string& line = s.lines[i];
      // Comments tell of the text; the program says only what its literals hold.
      const std::size_t first = line.find_first_not_of(' ');
      if (line.find(kText) == std::string::npos ||
          (first != std::string::npos && line.compare(first, 2, "//") == 0))
        continue;
      for (const std::string& lit : literals(line)) {
        const std::size_t at = lit.find(kText);
        if (at == std::string::npos) continue;
        if (at > 0) add(found, lit.substr(0, at), s, i);
        else resolve_formed_text(all, s, i, found);
      }
    }
  }
  return found;
}

Found names_in_sources() {
  Found found = names_in(read_sources());
  // The step solvers of the time stepping say so only in a program that has not installed
  // them; this one installs them with its state.
  const ts::TsServices& sv = state().calc.ts_state->services;
  const std::map<std::string, bool> installed = {{"calc_vp_ts_dvp", bool(sv.step_dvp)},
                                                 {"calc_vp_ts_dvp_it", bool(sv.step_dvp_it)},
                                                 {"calc_vp_ts", bool(sv.step_dcur)}};
  for (const auto& [name, is] : installed)
    if (is) found.erase(name);
  return found;
}

// The names the README lists in "What QUELM does not do yet": "- `name`: reason".
std::set<std::string> names_in_readme() {
  const std::string readme = test::read_file(std::string(QUELM_SOURCE_DIR) + "/README.md");
  const std::string heading = "\n## What QUELM does not do yet\n";
  const std::size_t begin = readme.find(heading);
  EXPECT_NE(begin, std::string::npos) << "the README has no section " << heading;
  if (begin == std::string::npos) return {};
  const std::size_t end = readme.find("\n## ", begin + heading.size());
  std::istringstream in(readme.substr(begin, end - begin));
  static const std::regex item(R"(^- `([^`]+)`: \S.*)");
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, item)) names.insert(m[1]);
  }
  return names;
}

TEST(UnavailableTexts, TheProgramSaysSoOnlyForWhatTheReadmeListsWithItsReason) {
  const Found found = names_in_sources();
  const std::set<std::string> listed = names_in_readme();
  std::string all;
  for (const auto& [name, where] : found) all += "  " + name + "  (" + where + ")\n";
  for (const auto& [name, where] : found)
    EXPECT_TRUE(listed.count(name)) << "\"" << name << kText << "\" (" << where
                                    << ") is not listed in the README\nfound:\n" << all;
  for (const std::string& name : listed)
    EXPECT_TRUE(found.count(name)) << "the README lists `" << name
                                   << "`, which the program no longer says\nfound:\n" << all;
}

// The scan itself, on sources of each form of the text.
TEST(UnavailableTexts, TheScanFindsTheNameOfEachFormOfTheText) {
  const auto source = [](const char* path, std::vector<std::string> lines) {
    return Source{path, std::move(lines)};
  };
  const std::vector<Source> sources = {
      source("a.cpp", {"  write_mess(\"plain literal is not available in this version\");"}),
      source("b.cpp", {"void refuse(std::string_view routine) {",
                       "  write_mess(std::string(routine) + \" is not available in this version\");",
                       "}", "  refuse(\"by argument\");", "  refuse(\"second\"); refuse(\"third\");"}),
      source("c.cpp", {"void row_missing(const char* name, int& ierr) {",
                       "  write_mess(std::string(name) + \" is not available in this version\");",
                       "}", "    routine_x(1);", "    row_missing(row.missing, c.ierr);",
                       "    {.names = {\"x\"}, .missing = \"by row\"},"}),
      source("d.cpp", {"constexpr std::array<const char*, 2> kNotAvailable{\"listed1\", \"listed2\"};",
                       "int not_available(lua_State* L) {",
                       "  error(L, std::string(name) + \" is not available in this version\");"}),
      source("e.cpp", {"    {\"with routine\", run_it},", "    {\"without routine\", nullptr},",
                       "int run(const Name& name) {",
                       "    m = std::string(name.text()) + \" is not available in this version\";"}),
      source("f.cpp", {"  return sv.step ? nullptr : \"not installed\";",
                       "const char* missing_step() {", "}", "void drive() {",
                       "  fail(std::string(missing) + \" is not available in this version\");"}),
      source("g.cpp", {"  write_mess(\"is available in this version\");",
                       "  // not a literal: is not available in this version"}),
  };
  const Found found = names_in(sources);
  std::set<std::string> names;
  for (const auto& [name, where] : found) names.insert(name);
  const std::set<std::string> want = {"plain literal", "by argument",     "second",
                                      "third",         "by row",          "listed1",
                                      "listed2",       "without routine", "not installed"};
  EXPECT_EQ(names, want);
  EXPECT_EQ(found.at("by row"), "c.cpp:6");
  EXPECT_EQ(found.at("third"), "b.cpp:5");
}

}  // namespace
}  // namespace unavailable_texts_test
}  // namespace quelm
