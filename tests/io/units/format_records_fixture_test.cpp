// Whole write statements (several items, control edit descriptors, format reversion,
// list-directed output) compared byte for byte with gfortran's records kept in
// tests/fixtures/format/write_records.txt (made by write_records.f90).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "io/units/fortran_format.h"
#include "support/test_support.h"

namespace quelm::io {
namespace format_records_fixture_test {
namespace {

struct Case {
  std::string format;
  std::deque<std::string> texts;  // storage of the character items
  std::vector<OutValue> items;
  std::vector<std::string> records;
};

// Cases are filled in place: their items point into their own texts.
std::deque<Case> load_cases() {
  std::istringstream in(quelm::test::read_file(quelm::test::fixture("format/write_records.txt")));
  std::deque<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind('@', 0) != 0) {
      cases.back().records.push_back(line);
      continue;
    }
    Case& c = cases.emplace_back();
    std::size_t bar = line.find('|');
    c.format = line.substr(1, bar - 1);
    std::size_t from = bar + 1;
    while (from < line.size()) {
      std::size_t end = line.find('|', from);
      std::string item = line.substr(from, end - from);
      from = end + 1;
      if (item[0] == 'C') {
        c.texts.push_back(item.substr(1));
        c.items.emplace_back(std::string_view(c.texts.back()));
        continue;
      }
      std::string value = item.substr(item.find(' ') + 1);
      if (item.rfind("I4", 0) == 0) c.items.emplace_back(static_cast<std::int32_t>(std::stol(value)));
      else if (item.rfind("I8", 0) == 0) c.items.emplace_back(static_cast<std::int64_t>(std::stoll(value)));
      else if (item.rfind("R4", 0) == 0)
        c.items.emplace_back(std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(value, nullptr, 16))));
      else if (item.rfind("R8", 0) == 0)
        c.items.emplace_back(std::bit_cast<double>(std::stoull(value, nullptr, 16)));
      else
        c.items.emplace_back(value == "T");
    }
  }
  return cases;
}

TEST(FormattedRecords, MatchGfortranForWholeStatements) {
  std::deque<Case> cases = load_cases();
  ASSERT_GT(cases.size(), 100u);
  for (const Case& c : cases) {
    WriteResult r = c.format == "*" ? list_write(c.items) : format_write(Format(c.format), c.items);
    ASSERT_EQ(r.iostat, 0) << c.format << ": " << r.message;
    std::vector<std::string> got = r.records;
    if (!r.advance) got.back() += "~";  // the reference program marks a record left open
    EXPECT_EQ(got, c.records) << c.format << " with " << c.items.size() << " items";
  }
}

}  // namespace
}  // namespace format_records_fixture_test
}  // namespace quelm::io
