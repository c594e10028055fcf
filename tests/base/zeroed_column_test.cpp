// Zeroed columns hold their limit, start all zero, leave the pages they do not use untouched and
// keep both ends guarded: an access just beyond either end of a column is reported in the test
// programs, whether the column lies in the sanitizer's heap (under 128 kB) or in a block mapped
// of its own.
#include "base/zeroed_column.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace quelm {
namespace {

// A record whose members all start at 0, like the segments of the flux-line levels.
struct Segment {
  std::array<std::int32_t, 2> entry{};
  std::int32_t first = 0, last = 0;
};
struct StartsAtOne {
  std::int32_t count = 1;
};

static_assert(starts_as_zero_bytes<float>() && starts_as_zero_bytes<std::int16_t>());
static_assert(starts_as_zero_bytes<Segment>() && starts_as_zero_bytes<std::array<char, 4>>());
static_assert(!starts_as_zero_bytes<StartsAtOne>());
static_assert(!starts_as_zero_bytes<std::string>());

template <class Column>
bool all_zero_bytes(const Column& v) {
  const auto* b = reinterpret_cast<const unsigned char*>(v.data());
  return std::all_of(b, b + v.size() * sizeof(typename Column::value_type),
                     [](unsigned char c) { return c == 0; });
}

struct Column {
  const char* what;
  std::size_t size;
  std::function<bool(std::size_t)> check;  // true when the column is whole and zero
};

template <class T>
Column column_of(const char* what, std::size_t n) {
  return {what, n, [](std::size_t m) {
            {
              // What the allocators hand out again holds no zeros: leave a block of the size dirty.
              std::vector<T> before(m);
              auto* b = reinterpret_cast<unsigned char*>(before.data());
              std::fill_n(b, m * sizeof(T), 0xA5);
            }
            const auto c = zeroed_column<T>(m);
            return c.size() == m && c.capacity() == m && all_zero_bytes(c);
          }};
}

TEST(ZeroedColumns, HoldTheirSizeAndStartAllZero) {
  const std::size_t beyond_block = 4 * 1024 * 1024 / sizeof(float) + 1;
  const Column cases[] = {
      column_of<std::int32_t>("empty", 0),
      column_of<std::int32_t>("one slot", 1),
      column_of<std::int16_t>("line keys (sanitizer heap)", 20001),
      column_of<float>("node coordinates (kept large block)", 80001),
      column_of<std::int32_t>("node-element cells", 400001),
      column_of<std::array<float, 2>>("picked points", 40000),
      column_of<Segment>("flux-line segments", 70000),
      column_of<float>("longer than the block of zeros", beyond_block),
  };
  for (const Column& c : cases) EXPECT_TRUE(c.check(c.size)) << c.what;
}

// The pages of a column that the system holds in memory.
template <class Column>
std::size_t resident_pages(const Column& c) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(c.data()) / page * page;
  const auto end = reinterpret_cast<std::uintptr_t>(c.data() + c.size());
  std::vector<unsigned char> in((end - first + page - 1) / page);
  if (::mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0) return in.size() + 1;
  return static_cast<std::size_t>(std::count_if(in.begin(), in.end(), [](unsigned char b) {
    return (b & 1) != 0;
  }));
}

TEST(ZeroedColumns, LeaveThePagesTheyDoNotUseUntouched) {
  // 16 MB: a write touches its page (or, with huge pages, its 2 MB), not the column.
  const std::size_t n = std::size_t{4} << 20;
  auto c = zeroed_column<float>(n);
  ASSERT_EQ(c.size(), n);
  EXPECT_EQ(resident_pages(c), 0u);
  c[n / 2] = 1.0f;
  const std::size_t touched = resident_pages(c);
  EXPECT_GE(touched, 1u);
  EXPECT_LT(touched, n * sizeof(float) / 4096 / 4);
}

// Clearing a large column writes zeros where it held values and brings none of the pages that
// nothing touched into memory (reading each page to see whether it is zero did: a new model
// cleared its fifty megabytes of tables so).
TEST(ZeroedColumns, ClearingLeavesThePagesNothingTouchedUntouched) {
  const std::size_t n = std::size_t{4} << 20;
  auto c = zeroed_column<float>(n);
  for (std::size_t at : {std::size_t{0}, std::size_t{1}, n / 3, n / 2, n / 2 + 1, n - 1})
    c[at] = 2.5f;
  const std::size_t touched = resident_pages(c);
  ASSERT_GE(touched, 1u);
  ASSERT_LT(touched, n * sizeof(float) / 4096 / 4);
  fill_column(c, 0.0f);
  EXPECT_LE(resident_pages(c), touched);
  EXPECT_EQ(std::count(c.begin(), c.end(), 0.0f), static_cast<std::ptrdiff_t>(n));
  // Part of a column: the values beyond the part are kept.
  c[10] = c[n - 2] = 1.0f;
  fill_column(c, 0.0f, n - 100);
  EXPECT_EQ(c[10], 0.0f);
  EXPECT_EQ(c[n - 2], 1.0f);
}

// A column never grows by elements without a value: its storage may hold what it held before.
template <class Column>
concept grows_without_value = requires(Column c) { c.resize(std::size_t{1}); } ||
                              requires(Column c) { c.emplace_back(); };
static_assert(!grows_without_value<ZeroedColumn<float>>);
static_assert(grows_without_value<std::vector<float>>);

// `column = {}` would empty the column of a table instead of clearing it: not offered.
static_assert(!std::is_assignable_v<ZeroedColumn<float>&, std::initializer_list<float>>);
static_assert(std::is_assignable_v<std::vector<float>&, std::initializer_list<float>>);

TEST(ZeroedColumns, AColumnShortenedAndFilledAgainHoldsTheNewValues) {
  auto c = zeroed_column<std::int32_t>(40000);
  std::fill(c.begin(), c.end(), 7);
  c.assign(10, 1);
  c.resize(40000, 0);
  EXPECT_EQ(std::count(c.begin(), c.end(), 0), 40000 - 10);
  EXPECT_EQ(std::count(c.begin(), c.end(), 1), 10);
  // A copy holds the values and is a column of its own.
  const auto copy = c;
  EXPECT_TRUE(copy == c);
  EXPECT_NE(copy.data(), c.data());
}

#if defined(__SANITIZE_ADDRESS__)
// True when the sanitizer reports an access to the byte (it is poisoned).
bool reported(const void* byte) { return __asan_address_is_poisoned(byte) != 0; }

template <class T>
::testing::AssertionResult ends_guarded(std::size_t n) {
  const auto c = zeroed_column<T>(n);
  const auto* first = reinterpret_cast<const unsigned char*>(c.data());
  const auto* end = first + n * sizeof(T);
  if (!reported(first - 1)) return ::testing::AssertionFailure() << "the byte before the start";
  if (!reported(end)) return ::testing::AssertionFailure() << "the byte after the end";
  if (reported(end - 1) || reported(first)) return ::testing::AssertionFailure() << "an own byte";
  return ::testing::AssertionSuccess();
}

TEST(ZeroedColumns, AnAccessJustBeyondEitherEndIsReported) {
  // 20001 shorts lie in the sanitizer's heap; the others in kept large blocks whose sizes end
  // short of a page boundary (80001 floats by 12 bytes, 400001 ints by 12, 4 MB and one float
  // by 12).
  EXPECT_TRUE(ends_guarded<std::int16_t>(20001)) << "line keys";
  EXPECT_TRUE(ends_guarded<float>(80001)) << "node coordinates";
  EXPECT_TRUE(ends_guarded<std::int32_t>(400001)) << "node-element cells";
  EXPECT_TRUE(ends_guarded<float>(4 * 1024 * 1024 / sizeof(float) + 1)) << "beyond the zeros";
}

TEST(ZeroedColumns, AColumnThatFillsItsPagesEndsAtAnInaccessiblePage) {
  // 32768 ints are 128 kB, whole pages: the byte after the last is the guard page's first.
  EXPECT_EXIT(
      {
        std::signal(SIGSEGV, SIG_DFL);  // the plain signal, without the sanitizer's report
        auto c = zeroed_column<std::int32_t>(32768);
        static_cast<volatile std::int32_t*>(c.data())[32768] = 1;
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(LargeBlocks, AKeptBlockServesALongerRequestOfItsRoundedSizeWhole) {
  // 320004 and 320012 bytes both round to 320016: the second request gets the block of the
  // first, with its eight more bytes usable and the bytes after them still guarded.
  void* first = ::operator new(320004);
  ::operator delete(first);
  auto* second = static_cast<unsigned char*>(::operator new(320012));
  ASSERT_EQ(first, second);
  EXPECT_FALSE(reported(second + 320011));
  EXPECT_TRUE(reported(second + 320012));
  ::operator delete(second);
}
#endif

}  // namespace
}  // namespace quelm
