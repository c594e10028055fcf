#include "model/templates/joch_welle_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace quelm::model {
namespace joch_welle_layout_test {

// A position rounded to 1e-9 m, so that coincident points compare equal.
using JwKey = std::pair<long long, long long>;
JwKey jw_key(TplPoint p) { return {std::llround(p.x * 1e9), std::llround(p.y * 1e9)}; }
std::pair<JwKey, JwKey> jw_segment(TplPoint a, TplPoint b) {
  const JwKey ka = jw_key(a), kb = jw_key(b);
  return ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
}

// Coincident points are merged so that every connection of either point survives once: the
// chains join exactly the distinct pairs of positions that the table connects, none twice and
// none of zero length.
TEST(JochWelleLayout, MergedPointsKeepEveryConnectionOnce) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::pair<int, float>> changes;
  };
  const Case cases[] = {
      {"plain shaft (arm top and foot, duct corners coincide)", 1, {{12, 0.0f}}},
      {"arms without a top", 0, {{10, 0.0f}}},
      {"hexagon without upper part", 1, {{8, 0.0f}}},
      {"hexagon without lower part, plain shaft", 1, {{9, 0.0f}, {12, 0.0f}}},
      {"round channel down on the arms", 2, {{3, 55.0f}, {8, 10.0f}, {12, 0.0f}}},
      {"two round, no lower circle", 3, {{9, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TplPar par{100, 40, 85, 60, 8, 12, 6, 10, 8, 10, 14, 10, 1, 500, 1};
    for (const auto& [k, v] : c.changes) par.at(static_cast<std::size_t>(k - 1)) = v;
    TplGpar gpar{0, 0, 0};
    TplIpar ipar{8, 2, c.type, 0};
    const JwLayout lay = jw_layout(jw_dims(par, gpar, ipar));
    ASSERT_TRUE(lay.refusal.empty()) << lay.refusal;
    std::set<std::pair<JwKey, JwKey>> wanted;
    int collapsed = 0;
    for (int j = 2; j <= kJwPoints; ++j) {
      for (int i = 1; i < j; ++i) {
        if (lay.links.at(i, j) == 0) continue;
        if (lay.lengths.at(i, j) <= 0.0f) {
          ++collapsed;
          continue;
        }
        wanted.insert(jw_segment(lay.p[i], lay.p[j]));
      }
    }
    EXPECT_GT(collapsed, 0);
    std::set<std::pair<JwKey, JwKey>> laid;
    for (const TplChain& ch : lay.chains) {
      EXPECT_GT(std::hypot(ch.b.x - ch.a.x, ch.b.y - ch.a.y), 1e-5);
      laid.insert(jw_segment(ch.a, ch.b));
    }
    EXPECT_EQ(laid, wanted);
    EXPECT_EQ(lay.chains.size(), wanted.size());
  }
}

}  // namespace joch_welle_layout_test
}  // namespace quelm::model
