// Behaviour of the editing engine that the gfortran reference files do not cover: the
// refused formats and their messages, type checks, the forms gfortran lacks ('\'), statements
// sharing one record source, and robustness on arbitrary formats and input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "io/units/fortran_format.h"
#include "io/units/iostat.h"

namespace quelm::io {
namespace {

// Checks the parser and the editing calls with tables of hand-written cases and with seeded random
// ones. A malformed Format can still be constructed: ok() and error() report the fault, and
// format_write and format_read refuse it with the same text. Writes return their records with a
// status, while reads pull lines from a RecordSource and store through InRef references to
// variables of the test. The tables pin exact messages and records; the random tests check
// properties instead, such as field width, a lossless round trip and an orderly status. The last
// test bounds the work and output of heavily repeated formats.
TEST(FormatParse, RefusesMalformedFormatsWithTheRuntimeTexts) {
  struct Case {
    const char* format;
    const char* message;
  };
  const Case cases[] = {
      {"I3", "Missing initial left parenthesis in format \"I3\" at character 1"},
      {"", "Missing initial left parenthesis in format \"\" at character 1"},
      {"(F5)", "Period required in format \"(F5)\" at character 4"},
      {"(G12)", "Period required in format \"(G12)\" at character 5"},
      {"(F5.)", "Nonnegative width required in format \"(F5.)\" at character 5"},
      {"(I)", "Nonnegative width required in format \"(I)\" at character 3"},
      {"(,I3)", "Unexpected element ',' in format \"(,I3)\" at character 2"},
      {"(I3,,I3)", "Unexpected element ',' in format \"(I3,,I3)\" at character 5"},
      {"((I3)", "Unexpected end of format string \"((I3)\" at character 6"},
      {"(I3", "Unexpected end of format string \"(I3\" at character 4"},
      {"(P,F5.1)", "P descriptor requires leading scale factor \"(P,F5.1)\" at character 2"},
      {"(E12.4E)", "Positive exponent width required in format \"(E12.4E)\" at character 8"},
      {"(A0)", "Zero width in format descriptor \"(A0)\" at character 3"},
      {"(L)", "Positive width required in format \"(L)\" at character 3"},
      {"(0I3)", "Expected P edit descriptor in format \"(0I3)\" at character 3"},
      {"(-2X)", "Expected P edit descriptor in format \"(-2X)\" at character 2"},
      {"(T0)", "Positive integer required in format \"(T0)\" at character 3"},
      {"(TL)", "Positive integer required in format \"(TL)\" at character 4"},
      {"(I3,'ab)", "Unterminated character constant in format \"(I3,'ab)\" at character 9"},
      {"(I3,2H)", "Unexpected end of format string \"(I3,2H)\" at character 8"},
      {"(Q5)", "Unexpected element 'Q' in format \"(Q5)\" at character 2"},
      {"(BX)", "Unexpected element 'X' in format \"(BX)\" at character 3"},
      {"(F999999.2)", "Field width too large in format \"(F999999.2)\" at character 9"},
  };
  for (const Case& c : cases) {
    Format f(c.format);
    EXPECT_FALSE(f.ok()) << c.format;
    EXPECT_EQ(f.error(), c.message) << c.format;
    OutValue one[] = {std::int32_t{1}};
    WriteResult w = format_write(f, one);
    EXPECT_EQ(w.iostat, kIostatBadFormat);
    EXPECT_EQ(w.message, c.message);
    std::int32_t i = 0;
    InRef in[] = {&i};
    StringSource source({"1"});
    ReadResult r = format_read(f, source, in);
    EXPECT_EQ(r.iostat, kIostatBadFormat);
    EXPECT_EQ(r.message, c.message);
  }
}

// Only acceptance is checked here, not what the formats write. The list covers left-out and
// surplus commas, blanks inside a descriptor, lower case, X without a count, signed scale factors
// and text after the parenthesis that closes the format.
TEST(FormatParse, AcceptsLenientSpellings) {
  const char* formats[] = {"(I3I3)",   "(X,I3)",     "(1X2I3)",   "(I3,)",      "()",
                           "(I3))xx",  "( I 3 , F 6 . 2 )", " (I3)", "(i3,f5.1,e12.4e2)",
                           "(2P,F5.1)", "(-1PE12.4)", "(+1PE12.4)", "(3('x'))", "(2/)",
                           "(//)",     "(I3,:)",     "($)",       "(\\)",       "(5Habcde)"};
  for (const char* f : formats) EXPECT_TRUE(Format(f).ok()) << f << ": " << Format(f).error();
}

TEST(FormatParse, MovedFormatKeepsItsNodes) {
  Format a("(I3)");
  Format b(std::move(a));
  OutValue v[] = {std::int32_t{7}};
  EXPECT_EQ(format_write(b, v).records, std::vector<std::string>{"  7"});
  Format c("(A)");
  // The target already holds a parsed format, which the assignment must replace: under the old (A)
  // the integer would be refused instead of giving "  7".
  c = std::move(b);
  EXPECT_EQ(format_write(c, v).records, std::vector<std::string>{"  7"});
}

// The first item fits its I3 in every case, so the fault falls on item 2, and the record begun
// with "  5" is still returned along with the error.
TEST(FormattedOutput, ItemOfTheWrongTypeIsRefusedWithItsNumber) {
  struct Case {
    const char* format;
    OutValue value;
    const char* message;
  };
  const Case cases[] = {
      {"(I3,F5.1)", std::int32_t{1}, "Expected REAL for item 2 in formatted transfer, got INTEGER"},
      {"(I3,I3)", 1.5, "Expected INTEGER for item 2 in formatted transfer, got REAL"},
      {"(I3,L2)", std::string_view("x"), "Expected LOGICAL for item 2 in formatted transfer, got CHARACTER"},
      {"(I3,A)", std::int64_t{2}, "Expected CHARACTER for item 2 in formatted transfer, got INTEGER"},
      {"(I3,E12.4)", true, "Expected REAL for item 2 in formatted transfer, got LOGICAL"},
  };
  for (const Case& c : cases) {
    OutValue items[] = {std::int32_t{5}, c.value};
    WriteResult r = format_write(Format(c.format), items);
    EXPECT_EQ(r.iostat, kIostatBadFormat) << c.format;
    EXPECT_EQ(r.message, c.message) << c.format;
    EXPECT_EQ(r.records, std::vector<std::string>{"  5"}) << "what was written before the fault";
  }
}

TEST(FormattedOutput, ScaleFactorOutOfRangeForExponentFormIsRefused) {
  const char* formats[] = {"(E10.0)", "(3PE10.1)", "(-2PE10.2)", "(G10.0)"};
  for (const char* f : formats) {
    OutValue v[] = {1.0};
    WriteResult r = format_write(Format(f), v);
    EXPECT_EQ(r.iostat, kIostatBadFormat) << f;
    EXPECT_EQ(r.message, "Scale factor out of range in format specifier 'E' or 'D'") << f;
  }
  OutValue v[] = {2.5};
  // k = 1 with d = 0 is just inside the range and leaves one digit before the point. 2.5 lies
  // exactly between 2 and 3 and goes to the even digit.
  EXPECT_EQ(format_write(Format("(1PE10.0)"), v).records, std::vector<std::string>{"    2.E+00"});
}

// When items are left at the end of the format, editing resumes at the last inner group. In
// (I3,('y')) the first item uses I3, but the group resumed for the second holds no data
// descriptor, so going on would never use the item up.
TEST(FormattedOutput, FormatWithoutDataDescriptorsCannotTakeItems) {
  OutValue v[] = {std::int32_t{1}, std::int32_t{2}};
  for (const char* f : {"(\"x\")", "()", "(I3,('y'))"}) {
    WriteResult r = format_write(Format(f), v);
    EXPECT_EQ(r.iostat, kIostatBadFormat) << f;
    EXPECT_EQ(r.message, "Insufficient data descriptors in format after reversion") << f;
  }
}

// The open record is reported through advance alone; the text, with its trailing blank, is
// unchanged. ($,A) shows that the descriptor acts on the whole statement and not just on what
// follows it.
TEST(FormattedOutput, DollarAndBackslashLeaveTheRecordOpen) {
  OutValue prompt[] = {std::string_view("Name? ")};
  for (const char* f : {"(A,$)", "(A,\\)", "($,A)"}) {
    WriteResult r = format_write(Format(f), prompt);
    EXPECT_EQ(r.iostat, 0);
    EXPECT_FALSE(r.advance) << f;
    EXPECT_EQ(r.records, std::vector<std::string>{"Name? "});
  }
  // The descriptor must be reached: the output ends at the data descriptor before it.
  WriteResult r = format_write(Format("(A,I3,$)"), prompt);
  EXPECT_TRUE(r.advance);
  EXPECT_TRUE(format_write(Format("(A)"), prompt).advance);
}

// With no items, literals and control descriptors still act until a data descriptor or a colon is
// met, so 'tail' and 'y' are not written. Each slash closes a record and opens another: 2/ after "
// a" leaves two empty records behind it.
TEST(FormattedOutput, WriteWithoutItemsEndsAtTheFirstDataDescriptor) {
  struct Case {
    const char* format;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"(A)", {""}},
      {"('head',I3,'tail')", {"head"}},
      {"(/,'x',:,'y')", {"", "x"}},
      {"(3X,'a',2/)", {"   a", "", ""}},
  };
  for (const Case& c : cases) {
    WriteResult r = format_write(Format(c.format), {});
    EXPECT_EQ(r.iostat, 0);
    EXPECT_EQ(r.records, c.records) << c.format;
  }
}

TEST(FormattedOutput, LongTextsAndWideFieldsAreWrittenWhole) {
  std::string text(5000, 'q');
  OutValue v[] = {std::string_view(text), 1e300};
  WriteResult r = format_write(Format("(A,F400.2)"), v);
  ASSERT_EQ(r.iostat, 0);
  ASSERT_EQ(r.records.size(), 1u);
  // 5000 characters from A, whose width is the length of the text, and 400 from F400.2.
  EXPECT_EQ(r.records[0].size(), 5400u);
  // All 301 digits of the exact binary value, as gfortran prints them.
  EXPECT_EQ(r.records[0].substr(5000, 97), std::string(96, ' ') + "1");
  EXPECT_EQ(r.records[0].substr(5400 - 29), "69472196386865459400540160.00");
}

TEST(ListOutput, EmptyListWritesAnEmptyRecord) {
  WriteResult r = list_write({});
  EXPECT_EQ(r.iostat, 0);
  EXPECT_EQ(r.records, std::vector<std::string>{""});
}

TEST(FormattedInput, ItemOfTheWrongTypeIsRefusedWithItsNumber) {
  std::int32_t i = 0;
  bool l = false;
  std::string text;
  struct Case {
    const char* format;
    // The kind of the variable travels with the reference, so the descriptor can be checked
    // against it before anything is stored.
    InRef second;
    const char* message;
  };
  const Case cases[] = {
      {"(I2,F5.1)", &i, "Expected REAL for item 2 in formatted transfer, got INTEGER"},
      {"(I2,L2)", &i, "Expected LOGICAL for item 2 in formatted transfer, got INTEGER"},
      {"(I2,A)", &l, "Expected CHARACTER for item 2 in formatted transfer, got LOGICAL"},
      {"(I2,I2)", TextRef{&text, 3}, "Expected INTEGER for item 2 in formatted transfer, got CHARACTER"},
  };
  for (const Case& c : cases) {
    std::int32_t first = 0;
    InRef items[] = {&first, c.second};
    StringSource source({"12 34"});
    ReadResult r = format_read(Format(c.format), source, items);
    EXPECT_EQ(r.iostat, kIostatBadFormat) << c.format;
    EXPECT_EQ(r.message, c.message) << c.format;
    EXPECT_EQ(first, 12) << "the item before the fault is read";
  }
}

// The literal is refused even though the record begins with the very same text. Such a format is
// valid for output, so the refusal belongs to the read and not to parsing.
TEST(FormattedInput, ConstantStringInInputFormatIsRefused) {
  std::int32_t i = 0;
  InRef items[] = {&i};
  StringSource source({"abc 12"});
  ReadResult r = format_read(Format("('abc',I3)"), source, items);
  EXPECT_EQ(r.iostat, kIostatBadFormat);
  EXPECT_EQ(r.message, "Constant string in input format");
}

// Each statement starts on a fresh record and drops what it left unread: the first read takes 1
// and the 2 is lost, so the list read begins at "3 4". A statement without items still uses up a
// record, which is why the empty list read after "6" meets the end of the source.
TEST(FormattedInput, ReadsContinueWithTheRecordAfterTheStatement) {
  StringSource source({"1 2", "3 4", "5", "6"});
  std::int32_t a = 0, b = 0;
  InRef one[] = {&a};
  InRef two[] = {&a, &b};
  EXPECT_EQ(format_read(Format("(I1)"), source, one).iostat, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(list_read(source, two).iostat, 0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(format_read(Format("()"), source, {}).iostat, 0);  // passes over "5"
  EXPECT_EQ(list_read(source, one).iostat, 0);
  EXPECT_EQ(a, 6);
  ReadResult end = list_read(source, {});
  EXPECT_EQ(end.iostat, kIostatEnd);
  EXPECT_EQ(end.message, "End of file");
  // Reading again past the end gives the same status.
  EXPECT_EQ(format_read(Format("(I1)"), source, one).iostat, kIostatEnd);
}

// A without a width takes the length of the variable. A wider field keeps its rightmost
// characters, so A6 into length 4 gives "cdef"; a narrower one is padded on the right, so A2 gives
// "ab  ".
TEST(FormattedInput, TextFieldsFollowTheVariableLength) {
  struct Case {
    const char* format;
    const char* record;
    int length;
    const char* expected;
  };
  const Case cases[] = {
      {"(A)", "abcdef", 4, "abcd"},    {"(A)", "ab", 4, "ab  "},       {"(A6)", "abcdef", 4, "cdef"},
      {"(A2)", "abcdef", 4, "ab  "},   {"(A4)", "abcdef", 4, "abcd"},  {"(A)", "abc", 0, ""},
      {"(T2,A3)", "abcdef", 3, "bcd"}, {"(A3,TL1,A2)", "abcdef", 2, "cd"},
  };
  for (const Case& c : cases) {
    std::string text = "unchanged";
    std::string extra;
    InRef items[] = {TextRef{&text, c.length}, TextRef{&extra, 2}};
    StringSource source({c.record});
    // Only the TL case reads two items, and its second one is checked: A3 leaves the position
    // after "abc", TL1 steps back onto the 'c', and A2 then reads "cd".
    std::span<const InRef> list(items, std::string(c.format).find("TL") != std::string::npos ? 2 : 1);
    ASSERT_EQ(format_read(Format(c.format), source, list).iostat, 0) << c.format;
    EXPECT_EQ(list.size() == 2 ? extra : text, c.expected) << c.format << " [" << c.record << "]";
  }
}

// A source that fails on its second record.
class FailingSource : public RecordSource {
 public:
  // The count of calls is the state of the source, so each statement under test needs a new object
  // to get its one good record. On failure the line is left as it was.
  int next_record(std::string& line) override {
    if (calls_++ == 0) {
      line = "1";
      return kIostatOk;
    }
    return kIostatBadRecord;
  }

 private:
  int calls_ = 0;
};

// Both reads need a second record for the second item: (I1) is used again from its start on a new
// record, and the list read runs out of values after "1". The item stored before the failure keeps
// its value.
TEST(FormattedInput, FailureOfTheRecordSourceIsReported) {
  std::int32_t a = 0, b = 0;
  InRef items[] = {&a, &b};
  FailingSource s1;
  ReadResult r = format_read(Format("(I1)"), s1, items);
  EXPECT_EQ(r.iostat, kIostatBadRecord);
  EXPECT_EQ(r.message, "Error reading a record");
  EXPECT_EQ(a, 1);
  FailingSource s2;
  r = list_read(s2, items);
  EXPECT_EQ(r.iostat, kIostatBadRecord);
  EXPECT_EQ(r.message, "Error reading a record");
}

TEST(ListInput, NullTextPointerAndNegativeLengthAreHarmless) {
  InRef items[] = {TextRef{nullptr, 5}, TextRef{nullptr, -3}};
  StringSource source({"'abc' def"});
  EXPECT_EQ(list_read(source, items).iostat, 0);
  StringSource again({"abcdef"});
  // A without a width takes it from the length in the reference, so here the -3 reaches the width
  // calculation as well as the store.
  EXPECT_EQ(format_read(Format("(A,A)"), again, items).iostat, 0);
}

// Arbitrary formats, values and records: every call returns a status, none throws or
// reads or writes outside its buffers (the test build runs with the address sanitizer).
TEST(EditingEngine, NeverFailsAbnormallyOnArbitraryFormatsAndInput) {
  // The fixed seed makes a failing round repeatable, though the standard distributions may give
  // other sequences with another standard library.
  std::mt19937 rng(20240611);
  // Parentheses and commas are listed more than once and so are drawn more often than most other
  // characters.
  const std::string alphabet = "()(),,,.:/$\\'\"0123456789 IFEDGALXTPSBNZHRQ+-*eniflxtr";
  auto pick = [&](const std::string& from, int n) {
    std::string s;
    std::uniform_int_distribution<std::size_t> d(0, from.size() - 1);
    for (int i = 0; i < n; ++i) s += from[d(rng)];
    return s;
  };
  const std::string input_chars = "  0123456789+-.,/*'\"eEdDtTfFinaINA()x;\t";
  std::uniform_int_distribution<int> len(0, 24);
  int parsed = 0;
  for (int round = 0; round < 6000; ++round) {
    std::string spec = "(" + pick(alphabet, len(rng)) + ")";
    // Every third round leaves out the enclosing parentheses, so that the check for the opening
    // one meets arbitrary text as well.
    if (round % 3 == 0) spec = pick(alphabet, len(rng));
    Format f(spec);
    parsed += f.ok();
    std::string text = pick(input_chars, 5);
    // One item of each kind. The exponent runs from -1000 to 999 on top of a factor of up to 32
    // bits, so the largest products overflow to infinity. The view needs text to stay alive until
    // the write is done.
    OutValue out[] = {std::int32_t(rng()), std::int64_t(rng()) << 20, float(std::int32_t(rng())) / 7.0F,
                      std::ldexp(double(rng()), int(rng() % 2000) - 1000), bool(rng() & 1),
                      std::string_view(text)};
    // The format may have failed to parse; the call must then still return a status, so it is not
    // skipped.
    WriteResult w = format_write(f, out);
    EXPECT_GE(w.iostat, 0) << spec;
    if (w.iostat == 0) {
      EXPECT_FALSE(w.records.empty());
    }

    std::int32_t i4 = 0;
    std::int64_t i8 = 0;
    float r4 = 0;
    double r8 = 0;
    bool l = false;
    std::string c;
    InRef in[] = {&i4, &r8, &l, TextRef{&c, 4}, &i8, &r4};
    std::vector<std::string> records = {pick(input_chars, len(rng)), pick(input_chars, len(rng))};
    StringSource s1(records);
    ReadResult r = format_read(f, s1, in);
    EXPECT_TRUE(r.iostat == 0 || r.iostat == kIostatEnd || r.iostat == kIostatBadFormat ||
                r.iostat == kIostatBadData)
        << spec << " " << r.message;
    // A new source, because the formatted read has already moved s1 forward.
    StringSource s2(records);
    r = list_read(s2, in);
    // No format takes part in a list read, so kIostatBadFormat is not among the allowed results.
    EXPECT_TRUE(r.iostat == 0 || r.iostat == kIostatEnd || r.iostat == kIostatBadData) << r.message;
    if (r.iostat != 0) {
      EXPECT_FALSE(r.message.empty());
    }
  }
  EXPECT_GT(parsed, 100);  // the generator does reach the editors
}

}  // namespace
}  // namespace quelm::io

namespace quelm::io {
namespace {

// Random reals of every magnitude, with the special values among them.
class RealGenerator {
 public:
  explicit RealGenerator(unsigned seed) : rng_(seed) {}
  double next() {
    // Five of the sixteen cases give special values: both zeros, infinity, a NaN and multiples of
    // the smallest subnormal. The other eleven give magnitudes up to about 1e41, which goes beyond
    // the range of a float at both ends.
    switch (rng_() % 16) {
      case 0:
        return 0.0;
      case 1:
        return -0.0;
      case 2:
        return std::numeric_limits<double>::infinity();
      case 3:
        return -std::numeric_limits<double>::quiet_NaN();
      case 4:
        return std::numeric_limits<double>::denorm_min() * double(rng_() % 1000);
      default: {
        std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
        std::uniform_int_distribution<int> exponent(-40, 40);
        return mantissa(rng_) * std::pow(10.0, exponent(rng_));
      }
    }
  }
  // Hands out the engine that next() itself uses, so draws made through it and calls of next()
  // advance one common sequence.
  std::mt19937& rng() { return rng_; }

 private:
  std::mt19937 rng_;
};

// The width must hold whatever the value, since a number that does not fit fills its field with
// asterisks instead of widening it. That is why widths as small as 1 are drawn.
TEST(FormattedOutput, FieldIsAlwaysExactlyItsWidth) {
  RealGenerator gen(7);
  auto& rng = gen.rng();
  const char* letters[] = {"F", "E", "ES", "EN", "D", "G"};
  int written = 0;
  for (int round = 0; round < 20000; ++round) {
    int w = 1 + int(rng() % 30);
    int d = int(rng() % 12);
    int k = int(rng() % 7) - 3;
    std::string letter = letters[rng() % 6];
    std::string spec = "(" + std::to_string(k) + "P," + letter + std::to_string(w) + "." + std::to_string(d);
    // F and D take no exponent width, so the suffix is added only to the other letters.
    if (letter != "F" && letter != "D" && rng() % 2) spec += "E" + std::to_string(1 + rng() % 4);
    spec += ")";
    double v = gen.next();
    // Both branches are wrapped in OutValue; with bare numbers the conditional would convert the
    // float to double and REAL(4) editing would never be exercised.
    OutValue items[] = {rng() % 2 ? OutValue(v) : OutValue(static_cast<float>(v))};
    WriteResult r = format_write(Format(spec), items);
    // Random scale factors from -3 to 3 can fall outside what d allows in exponent form, for
    // example 3 with d = 1. That is the one refusal accepted here.
    if (r.iostat != 0) {
      EXPECT_EQ(r.message, "Scale factor out of range in format specifier 'E' or 'D'") << spec;
      continue;
    }
    ++written;
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0].size(), static_cast<std::size_t>(w)) << spec << " " << v << " [" << r.records[0] << "]";
  }
  EXPECT_GT(written, 10000);
  for (int round = 0; round < 2000; ++round) {
    int w = 1 + int(rng() % 25);
    // The minimum number of digits is drawn from 0 to w, so it never exceeds the width.
    std::string spec = "(I" + std::to_string(w) + "." + std::to_string(rng() % (w + 1)) + ")";
    // The multiplication binds before the shift, so the signed product is shifted. Its magnitude
    // stays below 2^32 * 2^29 = 2^61, which fits in 64 bits.
    OutValue items[] = {std::int64_t(rng()) * std::int64_t(rng() % 3 == 0 ? -1 : 1) << (rng() % 30)};
    WriteResult r = format_write(Format(spec), items);
    ASSERT_EQ(r.iostat, 0);
    EXPECT_EQ(r.records[0].size(), static_cast<std::size_t>(w)) << spec;
  }
}

TEST(EditingEngine, RealsSurviveAWriteAndReadBackUnchanged) {
  RealGenerator gen(11);
  for (int round = 0; round < 5000; ++round) {
    double v = gen.next();
    // The text of a NaN does not carry its bits, so they could not be compared after reading back.
    if (std::isnan(v)) continue;
    auto f = static_cast<float>(v);
    OutValue items[] = {v, f};
    for (bool list : {false, true}) {
      // ES26.17 writes 18 significant digits and ES16.8 writes 9, enough to identify any double
      // (17) and any float (9). E3 leaves room for exponents such as -308.
      WriteResult w = list ? list_write(items) : format_write(Format("(ES26.17E3,1X,ES16.8E2)"), items);
      ASSERT_EQ(w.iostat, 0);
      double back = 0;
      float back_f = 0;
      InRef in[] = {&back, &back_f};
      StringSource source(w.records);
      // The 0 in E26.0 only matters for a field without a decimal point; the written point decides
      // here.
      ReadResult r = list ? list_read(source, in) : format_read(Format("(E26.0,1X,E16.0)"), source, in);
      ASSERT_EQ(r.iostat, 0) << r.message << " [" << w.records[0] << "]";
      // Comparing bits also tells -0.0 from 0.0, which == would take as equal.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << w.records[0];
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back_f), std::bit_cast<std::uint32_t>(f)) << w.records[0];
    }
  }
}

}  // namespace
}  // namespace quelm::io

namespace quelm::io {
namespace {

// In the first two formats one item is transferred, then nested groups ask for about 10^12 passes
// that transfer nothing while the second item waits. Both directions must give up with a status
// instead of looping.
TEST(EditingEngine, RunawayFormatsStopWithAStatus) {
  OutValue two[] = {std::int32_t{1}, std::int32_t{2}};
  WriteResult w = format_write(Format("(I3,999999(999999(SP)))"), two);
  EXPECT_EQ(w.iostat, kIostatBadFormat);
  EXPECT_EQ(w.message, "Format repeats too often without transferring data");

  std::int32_t a = 0, b = 0;
  InRef in[] = {&a, &b};
  StringSource source({"1 2"});
  ReadResult r = format_read(Format("(I2,999999(999999(BN)))"), source, in);
  EXPECT_EQ(r.iostat, kIostatBadFormat);
  EXPECT_EQ(r.message, "Format repeats too often without transferring data");

  // Each pass adds 99999 blanks and an 'x', 100000 characters, so the limit of 67108864 is crossed
  // in pass 672 of nearly 10^8. The error is kIostatError because the format itself is valid.
  w = format_write(Format("(9999(9999(TR99999,'x')))"), {});
  EXPECT_EQ(w.iostat, kIostatError);
  EXPECT_EQ(w.message, "Output of one statement exceeds 67108864 characters");
  // The same limit reached through literals alone: 200 characters a pass cross it after 335545
  // passes.
  std::string literal(200, '-');
  w = format_write(Format("(9999(9999('" + literal + "')))"), {});
  EXPECT_EQ(w.iostat, kIostatError);
  EXPECT_EQ(w.message, "Output of one statement exceeds 67108864 characters");
}

}  // namespace
}  // namespace quelm::io
