#include "base/on_demand_array.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/fixed_text.h"

namespace quelm {
namespace {

// A record whose start value is not all zeros, as the planes of blank-padded texts.
struct Plane {
  bool operator==(const Plane&) const = default;
  std::array<FixedText<6>, 4> lines;
  std::array<float, 4> values{};
};
using Planes = OnDemandArray<Plane, 5>;

TEST(OnDemandArray, ReadingGivesTheStartValueAndMakesNothing) {
  const Planes a;
  EXPECT_EQ(a.size(), 5u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i], Plane{}) << i;
    EXPECT_EQ(a[i].lines[3].view(), "      ") << i;
    EXPECT_FALSE(a.made(i)) << i;
  }
  int count = 0;
  for (const Plane& p : a) {
    EXPECT_EQ(p, Plane{});
    ++count;
  }
  EXPECT_EQ(count, 5);
  EXPECT_THROW(a.at(5), std::out_of_range);
}

TEST(OnDemandArray, WritingMakesThatElementAlone) {
  Planes a;
  a[3].lines[1] = "text";
  a.at(1).values[2] = 2.5f;
  const Planes& r = a;
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a.made(i), i == 1 || i == 3) << i;
  EXPECT_EQ(r[3].lines[1].text(), "text");
  EXPECT_EQ(r[3].lines[0].view(), "      ");
  EXPECT_EQ(r[1].values[2], 2.5f);
  EXPECT_EQ(r[0], Plane{});
  EXPECT_THROW(a.at(5), std::out_of_range);
  a.reset();
  EXPECT_FALSE(a.made(3));
  EXPECT_EQ(r[3], Plane{});
}

// Copies and comparisons are those of the values: an element reached for writing but left at
// its start value equals one never made.
TEST(OnDemandArray, CopiesAndComparisonsAreThoseOfTheValues) {
  Planes a, b;
  b[2];  // made, still the start value
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(b == a);
  a[4].values[0] = 1.0f;
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b == a);

  Planes copy = a;
  EXPECT_TRUE(copy == a);
  copy[4].values[0] = 3.0f;
  EXPECT_EQ(std::as_const(a)[4].values[0], 1.0f);
  EXPECT_FALSE(copy == a);

  // Assigning over made elements leaves those the source did not make at the start value.
  copy[0].lines[0] = "x";
  copy = b;
  EXPECT_TRUE(copy == b);
  EXPECT_FALSE(copy.made(0));
  EXPECT_FALSE(copy.made(4));
  EXPECT_TRUE(copy.made(2));

  Planes moved = std::move(a);
  EXPECT_EQ(std::as_const(moved)[4].values[0], 1.0f);
}

// A walk that only reads an element (a writer of a file) makes nothing; one that changes it (a
// reader) makes that element, with the change; on an element made it works in place.
TEST(OnDemandArray, AWalkMakesTheElementOnlyWhenItChangesIt) {
  Planes a;
  std::string seen;
  a.update(0, [&](Plane& p) { seen = p.lines[2].view(); });
  a.update(1, [](auto& p) -> auto& { return p.lines[3]; },
           [&](FixedText<6>& t) { seen += t.view(); });
  EXPECT_EQ(seen, std::string(12, ' '));
  EXPECT_FALSE(a.made(0));
  EXPECT_FALSE(a.made(1));

  a.update(2, [](auto& p) -> auto& { return p.values[1]; }, [](float& v) { v = 4.0f; });
  a.update(3, [](Plane& p) { p.lines[0] = "abc"; });
  EXPECT_TRUE(a.made(2));
  EXPECT_TRUE(a.made(3));
  const Planes& r = a;
  EXPECT_EQ(r[2].values[1], 4.0f);
  EXPECT_EQ(r[2].lines[0].view(), "      ");
  EXPECT_EQ(r[3].lines[0].text(), "abc");

  a.update(2, [](auto& p) -> auto& { return p.values[1]; }, [](float& v) { v += 1.0f; });
  EXPECT_EQ(r[2].values[1], 5.0f);
  EXPECT_THROW(a.update(5, [](Plane&) {}), std::out_of_range);
}

}  // namespace
}  // namespace quelm
