// The stator side of the rotor identification's d-axis search: the superelements beyond the
// first air-gap element's outer node become ideal iron, and a node that lies on the air-gap
// circle (a hair above it by rounding) is not taken for that outer node.
#include "calc/ident/rotor/rotid_daxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace rotid_daxis_test {
namespace {

int node(float r, float phi) {
  int k = 0;
  model::nxt_nkey(k);
  model::writ_nod(k, 0, 0, 0, 0, r * std::cos(phi), r * std::sin(phi), 0.0f, 0.0f);
  return k;
}

int superelement() {
  int se = 0;
  model::nxt_sekey(se);
  model::SeFields f;
  f.col = 1;
  model::writ_se(se, f);
  return se;
}

void element(int se, const std::vector<std::int32_t>& nodes) {
  int k = 0;
  model::nxt_ekey(k);
  model::writ_ele(k, 1, se, 1.0f, 1.0f, 0.0f, 0.0f);
  model::writ_ele_nd(k, nodes);
  for (const std::int32_t n : nodes) model::add_el_to_nd(n, k);
  model::add_el_to_se(se, k);
}

bool made_ideal_iron(int se) {
  return model::db().se_table.col[static_cast<std::size_t>(se)] == 2;
}

TEST(RotidDAxis, ANodeOnTheGapCircleDoesNotMakeTheGapBeyondItIron) {
  const float r = 0.05f;  // the air-gap circle, m
  state().base.machine->fc_radius = r;
  const int rotor = superelement();
  element(rotor, {node(0.040f, 0.0f), node(0.045f, 0.0f), node(0.040f, 0.1f)});
  // The one element across the circle; its first node lies on the circle, one rounding step
  // above it, the next beyond it at 52 mm.
  const int gap = superelement();
  element(gap, {node(std::nextafter(r, 1.0f), 0.0f), node(0.052f, 0.1f), node(0.048f, 0.05f)});
  // The outer band of the gap (mean radius 51 mm) and the stator (mean radius 56.5 mm).
  const int band = superelement();
  element(band, {node(0.0505f, 0.2f), node(0.0515f, 0.2f), node(0.051f, 0.25f)});
  const int stator = superelement();
  element(stator, {node(0.053f, 0.3f), node(0.060f, 0.3f), node(0.056f, 0.35f)});

  float phi_d = 0.0f, phi_q = 0.0f;
  (void)search_d_axis_t(phi_d, phi_q, std::vector<std::int32_t>{});
  EXPECT_TRUE(made_ideal_iron(stator));
  EXPECT_FALSE(made_ideal_iron(band)) << "the outer node of the gap element is at 52 mm";
  EXPECT_FALSE(made_ideal_iron(gap));
  EXPECT_FALSE(made_ideal_iron(rotor));
}

}  // namespace
}  // namespace rotid_daxis_test
}  // namespace quelm::calc
