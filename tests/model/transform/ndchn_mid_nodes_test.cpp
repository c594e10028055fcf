/*
 * Checks where update_ndchn_coords puts the mid-side node of a chain. Each case builds a model of
 * two end nodes, a misplaced mid node and one chain joining them, then reads the mid node back.
 */
#include "model/transform/ndchn_mid_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"

namespace quelm::model {
namespace {

TEST(MidSideNodes, FollowTheEndNodesByTheRuleOfTheCoordinateSystemAndTheChainKind) {
  // Cosine and sine of 45 degrees: a radius times r45 gives both coordinates.
  const float r45 = static_cast<float>(std::numbers::sqrt2 / 2.0);
  struct Case {
    const char* what;
    int coord;
    bool arc;  // end keys stored negative
    float xs, ys, xe, ye;
    float xm, ym;  // expected mid-side node
  };
  // In the last case the ends lie at about 177.1 and -177.1 degrees; a plain mean of 0 would put
  // the node at positive x.
  const Case cases[] = {
      {"polar model, straight chain: mean radius and angle", kCoordPolar, false, 0.02f, 0.0f,
       0.0f, 0.02f, 0.02f * r45, 0.02f * r45},
      {"polar model, chain from the origin: the other end's angle", kCoordPolar, false, 0.0f,
       0.0f, 0.02f, 0.02f, 0.01f, 0.01f},
      {"polar model, chain to the origin: the start's angle", kCoordPolar, false, 0.0f, 0.03f,
       0.0f, 0.0f, 0.0f, 0.015f},
      {"cartesian model, arc chain: on the arc", kCoordCartesian, true, 0.03f, 0.0f, 0.0f, 0.03f,
       0.03f * r45, 0.03f * r45},
      {"cartesian model, straight chain: the midpoint", kCoordCartesian, false, 0.02f, 0.0f,
       0.0f, 0.02f, 0.01f, 0.01f},
      {"polar model, ends either side of the negative x axis", kCoordPolar, false, -0.02f, 0.001f,
       -0.02f, -0.001f, -std::hypot(0.02f, 0.001f), 0.0f},
  };
  for (const Case& c : cases) {
    reset_state();
    control().coord_system = c.coord;
    int s = 0, e = 0, m = 0, k = 0;
    nxt_nkey(s);
    writ_nod(s, 0, 0, 0, 0, c.xs, c.ys, 0.0f, 0.0f);
    nxt_nkey(e);
    writ_nod(e, 0, 0, 0, 0, c.xe, c.ye, 0.0f, 0.0f);
    nxt_nkey(m);
    // (0.5, 0.5) is far from each expected point, so a node left unmoved fails.
    writ_nod(m, 0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 0.0f);
    nxt_nckey(k);
    // Both end keys change sign together for an arc; the mid key stays positive.
    writ_ndchn(k, c.arc ? -s : s, c.arc ? -e : e, m);
    update_ndchn_coords();
    float x = 0.0f, y = 0.0f;
    node_xy(m, x, y);
    EXPECT_NEAR(x, c.xm, 1e-7f) << c.what;
    EXPECT_NEAR(y, c.ym, 1e-7f) << c.what;
  }
}

}  // namespace
}  // namespace quelm::model
