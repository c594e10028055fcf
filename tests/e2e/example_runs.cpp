/*
 * Starts the program in batch mode in a scratch folder, hands back its status and log, and
 * compares what it printed or left behind with the manual and with .gitignore. A run of an example
 * is framed by two listings of the folder, and names that appear between them are put to git. For
 * the manual, the page and the run's text are both cut into words and numbers by the same routine,
 * so that the page may show fewer digits than the run. Mismatches are reported as test failures
 * inside the helpers, not through return values.
 */
#include "example_runs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace quelm::test {
namespace {

ExampleRun run_batch(ScratchDir& dir, const std::string& script,
                     const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {"-b", script};
  args.insert(args.end(), arguments.begin(), arguments.end());
  ExampleRun run;
  run.result = run_quelm(args, dir.path().string());
  run.log = read_file(dir.file("QUELM-QSL.log"));
  return run;
}

// The paths of `paths` that the checkout's .gitignore ignores (git check-ignore, whether
// tracked or not); false when git cannot tell (no git, or the sources are no checkout).
bool ignored_by_git(const std::vector<std::string>& paths, std::set<std::string>& ignored) {
  ScratchDir io;
  std::string list;
  // Each path ends in a NUL, as -z expects, so blanks or line breaks in a name cannot split it.
  for (const std::string& p : paths) list += p + '\0';
  write_file(io.file("paths"), list);
  // popen gives a pipe in one direction only, here git's output, so the paths go in through a
  // file.
  const std::string command = "git -C '" + std::string(QUELM_SOURCE_DIR) +
                              "' check-ignore --no-index -z --stdin < '" + io.file("paths") +
                              "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string out;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) out += static_cast<char>(c);
  const int status = ::pclose(pipe);
  // 0: some paths ignored, 1: none; anything else: git could not tell.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return false;
  // Takes the text before each NUL; an empty output inserts nothing.
  for (std::size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
    ignored.insert(out.substr(at, end - at));
  return true;
}

void expect_leftovers_ignored(const std::set<std::string>& before, const ScratchDir& dir,
                              const std::string& run) {
  for (const std::string& p : unignored_leftovers(before, dir))
    ADD_FAILURE() << run << " leaves " << p << ", which .gitignore does not cover";
}

// A line taken apart: its words with each number replaced by "#" and the blanks made single,
// and its numbers with the unit of their last printed digit.
struct Figures {
  // "Torque  8.35 N m" gives the words "Torque # N m" and the number 8.35 with the unit 0.01.
  std::string words;
  std::vector<std::pair<double, double>> numbers;
};

Figures figures_of(const std::string& line) {
  // A sign directly before digits belongs to the number, and digits inside a word count too:
  // "M330-50A" becomes "M##A" with 330 and -50.
  static const std::regex kNumber(R"([-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?)");
  Figures f;
  std::string rest = line;
  std::smatch m;
  std::string words;
  while (std::regex_search(rest, m, kNumber)) {
    words += m.prefix().str() + "#";
    const std::string number = m.str();
    const std::size_t point = number.find('.');
    const std::size_t exponent = number.find_first_of("eE");
    const std::size_t end = exponent == std::string::npos ? number.size() : exponent;
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(end - point - 1);
    const int power = exponent == std::string::npos ? 0 : std::stoi(number.substr(exponent + 1));
    // For "1.25e3" there are 2 decimals and the power is 3, so the unit is 10^(3-2) = 10.
    f.numbers.emplace_back(std::stod(number), std::pow(10.0, power - decimals));
    rest = m.suffix().str();
  }
  words += rest;
  std::istringstream in(words);
  for (std::string w; in >> w;) f.words += (f.words.empty() ? "" : " ") + w;
  return f;
}

// The page shows the run's figures to the digit: each of its numbers is the run's number
// rounded to the page's last digit (the same text where both print as many digits).
bool shows_figures(const Figures& page, const Figures& run) {
  // Equal counts are checked first, as the loop indexes both lists with k.
  if (page.words != run.words || page.numbers.size() != run.numbers.size()) return false;
  for (std::size_t k = 0; k < page.numbers.size(); ++k) {
    // The unit is the page's: a page's 8.35 accepts the run's 8.3512, but a page's 8.3512 does not
    // accept 8.35.
    if (!rounds_to(run.numbers[k].first, page.numbers[k].first, page.numbers[k].second))
      return false;
  }
  return true;
}

}  // namespace

// Lists the top level only, so a file added inside a folder that was already there does not show.
std::set<std::string> folder_entries(const ScratchDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
  return names;
}

std::vector<std::string> unignored_leftovers(const std::set<std::string>& before,
                                             const ScratchDir& dir) {
  std::vector<std::string> paths;
  for (const std::string& name : folder_entries(dir)) {
    if (before.count(name)) continue;
    paths.push_back(name);
    // The spelling, with a folder's final "/", must stay as it is sent to git, since the answer is
    // looked up by the same string.
    paths.push_back("examples/" + name);
  }
  std::set<std::string> ignored;
  if (paths.empty() || !ignored_by_git(paths, ignored)) return {};
  std::vector<std::string> left;
  for (const std::string& p : paths)
    if (!ignored.count(p)) left.push_back(p);
  return left;
}

bool rounds_to(double value, double shown, double unit) {
  // The small factor keeps exact halves from failing on floating-point error: 0.125 may be shown
  // as 0.13 or 0.12. A NaN gives false.
  return std::fabs(shown - value) <= 0.5 * unit * (1.0 + 1e-9);
}

void expect_page_figures(const std::string& page, const std::string& text,
                         const std::string& run) {
  const std::string manual = read_file(std::string(QUELM_SOURCE_DIR) + "/" + page);
  const std::string marker = "<!-- printed by " + run + " -->";
  std::vector<Figures> lines;
  std::istringstream all(text);
  // The run's lines are parsed once, as every line of every block is compared with all of them.
  for (std::string line; std::getline(all, line);) lines.push_back(figures_of(line));
  int blocks = 0;
  for (std::size_t at = manual.find(marker); at != std::string::npos;
       at = manual.find(marker, at + marker.size())) {
    ++blocks;
    // The fence may be indented, as in a list item.
    const std::size_t open = manual.find("```", at);
    ASSERT_NE(open, std::string::npos) << page << ", " << marker;
    // Starts after the fence's own line, so a language name behind the backquotes is not read as a
    // figure.
    std::istringstream block(manual.substr(manual.find('\n', open) + 1));
    int shown = 0;
    bool closed = false;
    for (std::string line; !closed && std::getline(block, line);) {
      const std::size_t first = line.find_first_not_of(' ');
      closed = first != std::string::npos && line.compare(first, 3, "```") == 0;
      // A blank line, or "..." where the page leaves rows out.
      if (closed || first == std::string::npos || line.substr(first) == "...") continue;
      ++shown;
      const Figures wanted = figures_of(line);
      bool found = false;
      // Any line of the run will do: neither the order nor the number of occurrences is compared.
      for (const Figures& f : lines) found = found || shows_figures(wanted, f);
      EXPECT_TRUE(found) << page << ", " << run << ": the run printed no line\n  " << line
                         << "\nit printed:\n" << text;
    }
    EXPECT_TRUE(closed) << page << ", block " << blocks << " of " << marker << " has no end";
    EXPECT_GT(shown, 0) << page << ", block " << blocks << " of " << marker << " shows no figures";
  }
  // Without this, a page that lost its marker would pass with nothing compared.
  EXPECT_GT(blocks, 0) << page << " has no " << marker;
}

ExampleRun run_example(ScratchDir& dir, const std::string& name,
                       const std::vector<std::string>& arguments) {
  // Must be taken before the run; files the caller put there earlier are then not counted as
  // leftovers.
  const std::set<std::string> before = folder_entries(dir);
  ExampleRun run = run_batch(dir, std::string(QUELM_SOURCE_DIR) + "/examples/" + name, arguments);
  std::string what = "quelm -b " + name;
  for (const std::string& a : arguments) what += " " + a;
  expect_leftovers_ignored(before, dir, what);
  return run;
}

ExampleRun run_script(ScratchDir& dir, const std::string& name, const std::string& text,
                      const std::vector<std::string>& arguments) {
  // The script itself is written into the folder, and no check of leftovers follows here.
  write_file(dir.file(name), text);
  return run_batch(dir, dir.file(name), arguments);
}

// Takes the first occurrence of the label, even in the middle of a line. A label with no number
// after it gives 0, not NaN.
double printed(const std::string& log, const std::string& label) {
  const std::size_t at = log.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(log.c_str() + at + label.size(), nullptr);
}

// Occurrences inside a line are passed over until one stands at the start of the log or just after
// a line break. A last line without a line break is returned up to the end of the log.
std::string printed_line(const std::string& log, const std::string& label) {
  std::size_t at = log.find(label);
  while (at != std::string::npos && at != 0 && log[at - 1] != '\n') at = log.find(label, at + 1);
  if (at == std::string::npos) return "";
  return log.substr(at, log.find('\n', at) - at);
}

}  // namespace quelm::test
