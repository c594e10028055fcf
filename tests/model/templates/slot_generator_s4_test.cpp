#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace slot_generator_s4_test {

// A stator of 120 mm bore and 200 mm yoke diameter, 36 semi-closed slots 15 mm deep: opening
// 2.5 mm wide and 0.8 mm high, wedge from 1.5 to 3 mm (4 to 5 mm wide), bottom 6 mm wide with
// 1 mm corners; two layers, node distance 1, band 0.5 mm.
struct S4Call {
  TplPar par{200, 15, 0.8f, 1.5f, 2.0f, 3.0f, 120, 1.0f, 2.5f, 4.0f, 5.0f, 6.0f, 2, 1, 0.5f};
  TplGpar gpar{};
  TplIpar ipar{36, 36};
  int ierr = -5;
  void run() { nodechain_s4(par, gpar, ipar, ierr); }
  void set(const std::vector<std::pair<int, float>>& changes) {
    for (auto [i, v] : changes) par[static_cast<std::size_t>(i - 1)] = v;
  }
};

// The largest and the smallest node radius of the model.
double node_radius(bool largest) {
  const NodTable& t = db().nod_table;
  double r = largest ? 0.0 : 1e9;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const double q = std::hypot(static_cast<double>(t.x[u]), t.y[u]);
    r = largest ? std::max(r, q) : std::min(r, q);
  }
  return r;
}

class SlotGeneratorS4 : public test::TemplateFixture {
 protected:
  SlotGeneratorS4() : TemplateFixture("stator.I7") {}
  std::string first_message() const { return messages.empty() ? "" : messages.front(); }
};

TEST_F(SlotGeneratorS4, AStatorFillsTheRingFromTheBandToTheYoke) {
  S4Call c;
  c.run();
  ASSERT_EQ(c.ierr, 0) << first_message();
  EXPECT_TRUE(messages.empty()) << first_message();
  const double ri = node_radius(false), ro = node_radius(true);
  EXPECT_NEAR(ri, 0.0595, 1e-6);
  EXPECT_NEAR(ro, 0.1, 1e-6);
  test::expect_sound_mesh(kPiDouble * (ro * ro - ri * ri), 2e-3);
  EXPECT_EQ(log->summary.size(), 80u);
}

}  // namespace slot_generator_s4_test
}  // namespace quelm::model
