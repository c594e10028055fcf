// Formatted and list-directed reads compared with gfortran reading the same records from a
// file: tests/fixtures/format/read_cases.txt (made by read_cases.f90) holds the records,
// the values read, the status and gfortran's message.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "io/units/fortran_format.h"
#include "io/units/iostat.h"
#include "support/test_support.h"

namespace quelm::io {
namespace format_read_fixture_test {
namespace {

// Replays recorded read statements, each kept as a header line starting with '@' and an outcome
// line after it. The header gives the format, the kinds of the items and the input records; Items
// builds variables of those kinds and hands out references to them, and the read stores through
// these. Afterwards the status, the message and the text form of the variables are compared with
// the outcome. The Items object has to outlive the references taken from it, and shown() is of use
// only after the read.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    std::size_t at = s.find(sep, from);
    // Empty parts are kept: "0|5|" gives "0", "5" and "", and an empty string gives one empty
    // part. The callers rely on both.
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

// The items of one case, holding the values they read, with the starting values of the
// reference program.
class Items {
 public:
  // A kind may carry a repeat count, so "I4*3" makes three I4 items; the MIX names stand for fixed
  // lists, and a count after them has no effect.
  explicit Items(const std::string& kinds) {
    std::string base = kinds;
    int count = 1;
    if (auto star = kinds.find('*'); star != std::string::npos) {
      base = kinds.substr(0, star);
      count = std::stoi(kinds.substr(star + 1));
    }
    if (base == "MIX1") {
      add("I4");
      add("R8");
      add("C8");
      add("L");
    } else if (base == "MIX2") {
      add("C8");
      add("I4");
    } else if (base == "MIX3") {
      add("R4");
      add("R8");
      add("I8");
    } else {
      for (int i = 0; i < count; ++i) add(base);
    }
  }

  // The references point into slots_, so they are valid only while this object lives. The order of
  // the items is the order in which the read fills them.
  std::vector<InRef> refs() {
    std::vector<InRef> r;
    for (Slot& s : slots_) {
      if (s.kind == "I4") r.emplace_back(&s.i4);
      else if (s.kind == "I8") r.emplace_back(&s.i8);
      else if (s.kind == "R4") r.emplace_back(&s.r4);
      else if (s.kind == "R8") r.emplace_back(&s.r8);
      else if (s.kind == "L") r.emplace_back(&s.l);
      else r.emplace_back(TextRef{&s.text, s.length});
    }
    return r;
  }

  // The values as the reference program shows them.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    char buf[32];
    for (const Slot& s : slots_) {
      if (s.kind == "I4") {
        out.push_back(std::to_string(s.i4));
      } else if (s.kind == "I8") {
        out.push_back(std::to_string(s.i8));
      } else if (s.kind == "R4") {
        // Reals are compared by their bits, so a difference in the last place or in the sign of a
        // zero shows up; 1.0F appears as 3F800000.
        std::snprintf(buf, sizeof buf, "%08X", std::bit_cast<std::uint32_t>(s.r4));
        out.push_back(buf);
      } else if (s.kind == "R8") {
        std::snprintf(buf, sizeof buf, "%016llX",
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(s.r8)));
        out.push_back(buf);
      } else if (s.kind == "L") {
        out.push_back(s.l ? "T" : "F");
      } else {
        out.push_back(s.text);
      }
    }
    return out;
  }

 private:
  // The starting values are recognisable, so an item the read never reached still shows -777 or
  // 777.0 and can be told from one that was read as zero.
  struct Slot {
    std::string kind;
    std::int32_t i4 = -777;
    std::int64_t i8 = -777;
    float r4 = 777.0F;
    double r8 = 777.0;
    bool l = true;
    std::string text;
    int length = 0;
  };
  void add(const std::string& kind) {
    Slot s;
    s.kind = kind;
    // The digits after 'C' are the length: "C8" starts as eight 'z' characters.
    if (kind[0] == 'C') {
      s.length = std::stoi(kind.substr(1));
      s.text.assign(s.length, 'z');
    }
    slots_.push_back(s);
  }
  std::deque<Slot> slots_;
};

TEST(FormattedInput, MatchesGfortranForEveryInputCase) {
  std::istringstream in(quelm::test::read_file(quelm::test::fixture("format/read_cases.txt")));
  std::string header, outcome;
  int cases = 0;
  while (std::getline(in, header)) {
    if (header.empty() || header[0] != '@') continue;  // continuation lines of a message
    ASSERT_TRUE(std::getline(in, outcome));
    ++cases;
    std::vector<std::string> h = split(header.substr(1), '|');
    ASSERT_GE(h.size(), 4u) << header;
    const std::string& fmt = h[0];
    // The records may hold '|' only as their terminator.
    std::string input = header.substr(1 + fmt.size() + 1 + h[1].size() + 1);
    // Drops the '|' that ends the records.
    input.pop_back();
    std::vector<std::string> records;
    // A lone "!" stands for a file without records, while an empty input is one empty record,
    // because split returns one empty part for it.
    if (input != "!") records = split(input, '~');

    Items items(h[1]);
    std::vector<InRef> refs = items.refs();
    StringSource source(records);
    ReadResult r = fmt == "*" ? list_read(source, refs) : format_read(Format(fmt), source, refs);

    std::vector<std::string> o = split(outcome.substr(1), '|');
    std::string what = fmt + " " + h[1] + " [" + input + "]";
    // For an error the outcome's last field is the message. Only a positive status is required,
    // not a particular code, but the text must match exactly.
    if (o[0] == "E") {
      EXPECT_GT(r.iostat, 0) << what;
      std::string message = o.back();
      EXPECT_EQ(r.message, message) << what;
      o.pop_back();
    } else {
      EXPECT_EQ(r.iostat, std::stoi(o[0])) << what << ": " << r.message;
      if (r.iostat == kIostatEnd) {
        EXPECT_EQ(r.message, "End of file");
      }
      o.pop_back();  // the empty field after the last '|'
    }
    // What remains after o[0], the status, are the values: "0", "5", "" has lost its empty end and
    // leaves "5".
    std::vector<std::string> expected(o.begin() + 1, o.end());
    // Also compared after a failed read, which checks both the items stored before the fault and
    // those that must keep their starting values.
    EXPECT_EQ(items.shown(), expected) << what;
  }
  EXPECT_GT(cases, 250);
}

}  // namespace
}  // namespace format_read_fixture_test
}  // namespace quelm::io
