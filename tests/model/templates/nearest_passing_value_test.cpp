// The search of the nearest value at which a template's own check, layout or outline passes:
// the value told is the edge of the passing stretch nearest to the value given, on the side
// asked, also where the test passes again farther on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/templates/nearest_passing_value.h"

namespace quelm::model {
namespace nearest_passing_value_test {

// A test that passes on [from, to] and again from `again` on (the far stretch, NaN: none).
struct Stretch {
  double from, to, again;
  bool operator()(double v) const {
    return (v >= from && v <= to) || (!std::isnan(again) && v >= again);
  }
};
struct Below {
  double from, to, again;
  bool operator()(double v) const {
    return (v <= from && v >= to) || (!std::isnan(again) && v <= again);
  }
};

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

TEST(NearestPassingValue, TellsTheEdgeOfTheNearestStretchThatPasses) {
  struct Case {
    std::string what;
    double given, limit;
    bool up;
    Stretch up_test;
    Below down_test;
    double nearest;  // NaN: none
  };
  const Case cases[] = {
      // A narrow stretch a few micrometres on, the check passing again a millimetre on: plain
      // doubling (4, 8 micrometres) stepped over it and told 11 mm.
      {"narrow stretch near, far one beyond", 10.0, 1e4, true, {10.005, 10.0065, 11.0}, {}, 10.005},
      // Half a millimetre wide half a millimetre on, passing again from 150 mm: 64 even steps
      // up to 250 mm (3.125 mm each) stepped over it and told 150 mm.
      {"stretch near, far one beyond", 50.0, 250.0, true, {50.5, 51.0, 150.0}, {}, 50.5},
      {"one edge far away", 0.0, 1e6, true, {250.0, 1e9, kNone}, {}, 250.0},
      {"edge within a micrometre", 5.0, 6.0, true, {5.0004, 1e9, kNone}, {}, 5.0004},
      {"the limit itself", 1.0, 3.0, true, {3.0, 3.0, kNone}, {}, 3.0},
      {"nothing within the limit", 1.0, 3.0, true, {3.5, 1e9, kNone}, {}, kNone},
      {"the value given passes", 1.0, 3.0, true, {0.0, 2.0, kNone}, {}, kNone},
      {"downwards: narrow stretch near, far one beyond", 30.0, 0.0, false, {}, {29.99, 29.988, 20.0},
       29.99},
      {"downwards to 0", 30.0, 0.0, false, {}, {0.0, -1.0, kNone}, 0.0},
  };
  for (const Case& c : cases) {
    const double found = c.up ? tpl_nearest_passing(c.given, true, c.limit, c.up_test)
                              : tpl_nearest_passing(c.given, false, c.limit, c.down_test);
    if (std::isnan(c.nearest)) {
      EXPECT_TRUE(std::isnan(found)) << c.what << ": " << found;
      continue;
    }
    EXPECT_NEAR(found, c.nearest, 1e-6 * std::max(std::fabs(c.nearest), 1.0)) << c.what;
    EXPECT_TRUE(c.up ? c.up_test(found) : c.down_test(found)) << c.what << ": " << found;
  }
}

}  // namespace nearest_passing_value_test
}  // namespace quelm::model
