// Single values under single edit descriptors, compared byte for byte with the output of
// gfortran kept in tests/fixtures/format/write_edit.txt (made by write_edit.f90).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "io/units/fortran_format.h"
#include "support/test_support.h"

namespace quelm::io {
namespace format_edit_fixture_test {
namespace {

// Replays a table of reference output line by line. A line starting with "F " replaces the current
// list of edit descriptors, and every other line holds one value followed by one bracketed field
// per descriptor, so a value line depends on the "F " line before it. parse_item turns the start
// of a value line into an Item and returns where the fields begin, bracketed_fields cuts them out,
// and the test writes the value under each descriptor in turn and compares the single record with
// the field at the same index.
struct Item {
  std::string kind;
  std::string shown;  // as in the fixture, for messages
  OutValue value;
  std::string text;   // storage of a character value
};

// Parses "<kind> <value>" at the start of a fixture line; returns the position after it.
std::size_t parse_item(const std::string& line, Item& item) {
  // The length prefix, not a delimiter, ends a character value, so the text may itself hold blanks
  // or brackets. For "C3:a b" the colon is at 2, the text is "a b" and the position returned is 6.
  if (line[0] == 'C') {
    std::size_t colon = line.find(':');
    int len = std::stoi(line.substr(1, colon - 1));
    item.kind = "C";
    item.text = line.substr(colon + 1, len);
    item.shown = "'" + item.text + "'";
    return colon + 1 + len;
  }
  std::size_t sp1 = line.find(' ');
  std::size_t sp2 = line.find_first_of(" [", sp1 + 1);
  item.kind = line.substr(0, sp1);
  item.shown = line.substr(sp1 + 1, sp2 - sp1 - 1);
  if (item.kind == "R8") {
    // Reals are stored as the hexadecimal digits of their bits, so the value is exact and owes
    // nothing to a decimal conversion: 3FF0000000000000 is 1.0.
    item.value = std::bit_cast<double>(std::stoull(item.shown, nullptr, 16));
  } else if (item.kind == "R4") {
    item.value = std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(item.shown, nullptr, 16)));
  } else if (item.kind == "I4") {
    item.value = static_cast<std::int32_t>(std::stol(item.shown));
  } else if (item.kind == "I8") {
    item.value = static_cast<std::int64_t>(std::stoll(item.shown));
  } else if (item.kind == "L") {
    item.value = item.shown == "T";
  }
  return sp2;
}

std::vector<std::string> bracketed_fields(const std::string& line, std::size_t from) {
  std::vector<std::string> fields;
  while (true) {
    std::size_t open = line.find('[', from);
    if (open == std::string::npos) break;
    // The first ']' closes the field, so a field can hold blanks, which are kept, but not a ']'.
    std::size_t close = line.find(']', open);
    fields.push_back(line.substr(open + 1, close - open - 1));
    from = close + 1;
  }
  return fields;
}

TEST(FormattedOutput, MatchesGfortranForEveryValueKindAndDescriptor) {
  std::istringstream in(quelm::test::read_file(quelm::test::fixture("format/write_edit.txt")));
  std::string line;
  std::vector<std::string> formats;
  int cases = 0;
  int failures = 0;
  while (std::getline(in, line)) {
    if (line.rfind("F ", 0) == 0) {
      formats.clear();
      std::istringstream f(line.substr(2));
      std::string one;
      while (f >> one) formats.push_back(one);
      continue;
    }
    Item item;
    std::size_t at = parse_item(line, item);
    // parse_item leaves the value of a character item unset. The view points into this Item's own
    // text, so it is made once the Item is in its final place; a copy of the Item would still
    // refer to the text of the first one.
    if (item.kind == "C") item.value = std::string_view(item.text);
    std::vector<std::string> expected = bracketed_fields(line, at);
    ASSERT_EQ(expected.size(), formats.size()) << line;
    for (std::size_t k = 0; k < formats.size(); ++k) {
      ++cases;
      Format format("(" + formats[k] + ")");
      ASSERT_TRUE(format.ok()) << formats[k] << ": " << format.error();
      OutValue values[] = {item.value};
      WriteResult r = format_write(format, values);
      if (expected[k] == "{ERR}") {
        // Every failure is counted, but only the first 40 are printed; the final check reports the
        // total.
        if (r.iostat == 0 && ++failures <= 40)
          ADD_FAILURE() << item.kind << " " << item.shown << " (" << formats[k] << "): expected an error, got ["
                        << r.records[0] << "]";
        continue;
      }
      bool same = r.iostat == 0 && r.records.size() == 1 && r.records[0] == expected[k];
      if (!same && ++failures <= 40)
        ADD_FAILURE() << item.kind << " " << item.shown << " (" << formats[k] << "): expected [" << expected[k]
                      << "], got [" << (r.records.empty() ? "" : r.records[0]) << "] " << r.message;
    }
  }
  EXPECT_EQ(failures, 0) << "of " << cases << " cases";
  // Keeps an empty or cut-off fixture from passing with little or nothing compared.
  EXPECT_GT(cases, 8000);
}

}  // namespace
}  // namespace format_edit_fixture_test
}  // namespace quelm::io
