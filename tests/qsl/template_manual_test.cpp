// The template reference docs/templates.md against the tables of `pre_models`, `run_models` and
// `post_models`: every name has its entry, every entry names one and says what it does, and
// each picture of a template's preview is the program's own drawing of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qsl/macros/post_models.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/run_models.h"
#include "model/previews/template_previews.h"
#include "preview_svg.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace template_manual_test {
namespace {

// The names of the entries of each "## <command>: ..." section: the headings "### `<name>`".
std::map<std::string, std::vector<std::string>> entries_by_command(const std::string& page) {
  std::map<std::string, std::vector<std::string>> entries;
  std::istringstream in(page);
  std::string line, command;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) command = line.substr(3, line.find(':') - 3);
    if (line.rfind("### `", 0) != 0) continue;
    const std::size_t end = line.rfind('`');
    if (end > 5) entries[command].push_back(line.substr(5, end - 5));
  }
  return entries;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

// Both ways: the names of the table that have no entry, and the entries that are no name.
void compare(const std::vector<std::string>& table, const std::vector<std::string>& documented,
             const char* command) {
  const std::set<std::string> in_table(table.begin(), table.end());
  const std::set<std::string> in_page(documented.begin(), documented.end());
  std::vector<std::string> missing, stale;
  for (const std::string& name : in_table)
    if (in_page.count(name) == 0) missing.push_back(name);
  for (const std::string& name : in_page)
    if (in_table.count(name) == 0) stale.push_back(name);
  EXPECT_TRUE(missing.empty()) << command << " names without an entry: " << joined(missing);
  EXPECT_TRUE(stale.empty()) << command << " entries that name nothing: " << joined(stale);
  EXPECT_EQ(documented.size(), in_page.size()) << command << " has a name with two entries";
}

class TemplateManual : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/docs/templates.md");
    entries_ = entries_by_command(page_);
  }
  std::string page_;
  std::map<std::string, std::vector<std::string>> entries_;
};

TEST_F(TemplateManual, EveryPreModelsNameHasItsEntry) {
  ASSERT_FALSE(page_.empty());
  std::vector<std::string> names;
  for (const PreModelsEntry& e : pre_models_table()) names.emplace_back(e.name);
  compare(names, entries_["pre_models"], "pre_models");
}

TEST_F(TemplateManual, EveryRunModelsNameHasItsEntry) {
  std::vector<std::string> names;
  for (const RunModelsEntry& e : run_models_table()) names.emplace_back(e.name);
  compare(names, entries_["run_models"], "run_models");
}

TEST_F(TemplateManual, EveryPostModelsNameHasItsEntry) {
  std::vector<std::string> names;
  for (const std::string_view n : post_models_names()) names.emplace_back(n);
  compare(names, entries_["post_models"], "post_models");
}

TEST_F(TemplateManual, EveryPictureOfThePageExists) {
  std::vector<std::string> absent;
  int pictures = 0;
  for (std::size_t a = page_.find("](templates/"); a != std::string::npos;
       a = page_.find("](templates/", a + 1)) {
    const std::size_t b = page_.find(')', a);
    const std::string file = page_.substr(a + 2, b - a - 2);
    ++pictures;
    if (!std::filesystem::exists(std::string(QUELM_SOURCE_DIR) + "/docs/" + file))
      absent.push_back(file);
  }
  EXPECT_GT(pictures, 30);
  EXPECT_TRUE(absent.empty()) << "pictures the page shows that are not there: " << joined(absent);
}

// The text of each entry, by its section and name: the lines after "### `<name>`" up to the
// next heading.
std::map<std::string, std::string> bodies_by_entry(const std::string& page) {
  std::map<std::string, std::string> bodies;
  std::istringstream in(page);
  std::string line, command, key;
  while (std::getline(in, line)) {
    if (line.rfind("#", 0) == 0) key.clear();
    if (line.rfind("## ", 0) == 0) command = line.substr(3, line.find(':') - 3);
    if (line.rfind("### `", 0) == 0) {
      const std::size_t end = line.rfind('`');
      key = command + " " + line.substr(5, end - 5);
      bodies[key];
      continue;
    }
    if (!key.empty()) bodies[key] += line + "\n";
  }
  return bodies;
}

// The description of an entry: its first line, unless that is already the dialog title, the
// picture, the field table or the note of a name that reads no field.
std::string description_of(const std::string& body) {
  const std::string first = body.substr(0, body.find('\n'));
  for (const char* other : {"Template dialog title", "![", "|", "Reads no field"})
    if (first.rfind(other, 0) == 0) return "";
  return first;
}

TEST_F(TemplateManual, EveryEntrySaysWhatItBuildsOrComputes) {
  std::vector<std::string> without;
  for (const auto& [key, body] : bodies_by_entry(page_))
    if (description_of(body).size() < 12) without.push_back(key);
  EXPECT_GT(bodies_by_entry(page_).size(), 150u);
  EXPECT_TRUE(without.empty()) << "entries without a description: " << joined(without);
}

// Every entry shows the fields it reads with their meaning, unit and default, or says that it
// reads none; none is left at a name that stopped before it read its fields.
TEST_F(TemplateManual, EveryEntryListsItsFieldsOrSaysItReadsNone) {
  std::vector<std::string> bare, old_table;
  for (const auto& [key, body] : bodies_by_entry(page_)) {
    const bool table = body.find("\n| field | needed | meaning") != std::string::npos;
    const bool none = body.find("Reads no field of `m`") != std::string::npos;
    if (!table && !none) bare.push_back(key);
    if (body.find("| parameter line (label") != std::string::npos) old_table.push_back(key);
  }
  EXPECT_TRUE(bare.empty()) << "entries without fields or a note: " << joined(bare);
  EXPECT_TRUE(old_table.empty()) << "entries in the older layout: " << joined(old_table);
}

// Every template, data sheet and edit that reads fields says where it builds with the defaults
// its table lists, or what must be set first: with its defaults ROTOR_5 took the mesh of the
// probe's stator, and Gen_winding, Make_Ellipse and others stop at their own checks.
TEST_F(TemplateManual, EveryPreModelsEntrySaysWhereItsDefaultsBuildOrWhatToSetFirst) {
  std::vector<std::string> silent, unhelped;
  for (const auto& [key, body] : bodies_by_entry(page_)) {
    if (key.rfind("pre_models ", 0) != 0) continue;
    if (body.find("\n| field | needed | meaning") == std::string::npos) continue;
    const bool builds = body.find("\nBuilds with the defaults above in ") != std::string::npos;
    const bool no_set = body.find("\nIt has no default set: set every required field first.") !=
                        std::string::npos;
    const bool stops = body.find("\nWith the defaults above it stops with ") != std::string::npos;
    if (!builds && !no_set && !stops) silent.push_back(key);
    if (stops && body.find("Set first: ") == std::string::npos) unhelped.push_back(key);
  }
  EXPECT_TRUE(silent.empty()) << "entries that do not say where their defaults build: "
                              << joined(silent);
  EXPECT_TRUE(unhelped.empty()) << "entries whose defaults stop without what to set first: "
                                << joined(unhelped);
}

// The field rows of a page that give no meaning, as "<entry>: <field>": a row "| `m.<field>` |
// <needed> | <meaning> | ..." (or "| `<name>` (global) | ...") whose third cell is blank.
std::vector<std::string> fields_without_meaning(const std::string& page) {
  std::vector<std::string> bare;
  std::istringstream in(page);
  std::string line, entry;
  while (std::getline(in, line)) {
    if (line.rfind("### `", 0) == 0) entry = line.substr(5, line.rfind('`') - 5);
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::size_t a = 1;
    for (std::size_t b = line.find('|', a); b != std::string::npos; b = line.find('|', a)) {
      // An escaped bar belongs to the cell.
      while (b != std::string::npos && line[b - 1] == '\\') b = line.find('|', b + 1);
      if (b == std::string::npos) break;
      cells.push_back(line.substr(a, b - a));
      a = b + 1;
    }
    if (cells.size() < 3) continue;
    if (cells[2].find_first_not_of(' ') == std::string::npos) {
      const std::string& field = cells[0];
      const std::size_t f = field.find('`'), g = field.find('`', f + 1);
      bare.push_back(entry + ": " + field.substr(f + 1, g - f - 1));
    }
  }
  return bare;
}

TEST_F(TemplateManual, EveryFieldHasItsMeaning) {
  const std::vector<std::string> bare = fields_without_meaning(page_);
  EXPECT_TRUE(bare.empty()) << bare.size() << " fields without a meaning: " << joined(bare);
}

TEST(TemplateManualReader, FindsTheFieldRowsWithoutAMeaning) {
  const std::string page =
      "### `STATOR_3`\n| field | needed | meaning (label of the parameter line) | unit | default |\n"
      "|---|---|---|---|---|\n"
      "| `m.yoke_diam` | required | Outer diameter yoke | mm | 0 |\n"
      "| `m.delta_angle_ndchn` | optional |  |  |  |\n"
      "| `m.hc_min` | required | Limit: &gt; 0 \\| &lt; 0 | % | 95 |\n"
      "### `SP_ROTOR`\n| `UN` (global) | required |  | V |  |\n";
  EXPECT_EQ(joined(fields_without_meaning(page)), "STATOR_3: m.delta_angle_ndchn, SP_ROTOR: UN");
}

// The pictures: each template with a preview shows it, as the program draws it now.
TEST_F(TemplateManual, EveryPreviewPictureIsTheProgramsDrawing) {
  std::vector<std::string> unshown, differing;
  const auto bodies = bodies_by_entry(page_);
  for (const PreModelsEntry& e : pre_models_table()) {
    const model::previews::PreviewRow* row = nullptr;
    for (const model::previews::PreviewRow& r : model::previews::preview_table())
      if (r.name == e.name) row = &r;
    if (row == nullptr) continue;
    const std::string file = tools::file_name(row->name);
    const auto body = bodies.find("pre_models " + std::string(e.name));
    if (body == bodies.end() ||
        body->second.find("](templates/" + file + ")") == std::string::npos) {
      unshown.emplace_back(e.name);
      continue;
    }
    const std::string drawn = tools::preview_svg(*row);
    if (quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/docs/templates/" + file) != drawn)
      differing.push_back(file);
  }
  EXPECT_TRUE(unshown.empty()) << "previews the page does not show: " << joined(unshown);
  EXPECT_TRUE(differing.empty())
      << "pictures that are not the program's drawing (ninja docs_templates writes them): "
      << joined(differing);
}

// The reader of the page: entries counted under the section they stand in.
TEST(TemplateManualReader, CountsEntriesUnderTheirSection) {
  auto entries = entries_by_command(
      "# T\n## pre_models: parts\n### `STATOR_3`\n### `Magnet Iron 2`\n"
      "## run_models: runs\n### `cogg_calc`\n");
  EXPECT_EQ(joined(entries["pre_models"]), "STATOR_3, Magnet Iron 2");
  EXPECT_EQ(joined(entries["run_models"]), "cogg_calc");
  EXPECT_TRUE(entries["post_models"].empty());
}

}  // namespace
}  // namespace template_manual_test
}  // namespace quelm::qsl
