// The set-up from the marker points of an imported drawing: the marked superelements meshed
// with their iron, and a rotor and a stator segment turned into a machine model.
#include "model/cad/cad_auto_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/cad/cad_primitive_table.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/geometry/window_extent.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"

namespace quelm::model {
namespace cad_auto_setup_test {

constexpr float kDeg = 3.1415927f / 180.0f;

class AutoSetup : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    control().batch_mode = 1;
    control().coord_system = kCoordPolar;
  }
  void markers(std::vector<DxfMarker> list) {
    state().model.cad_exchange->cad_primitives.markers = list;
    control().ctrl_word_block.set_integer(kWordCadMarkers, static_cast<int>(list.size()));
  }
  // A sector about the origin from r1 to r2 (m), 0 to the angle (degrees).
  static void sector(float r1, float r2, float angle_deg, int arc_nodes) {
    const float a = angle_deg * kDeg;
    float x2 = r2, y2 = 0;
    ndchn_line(r1, 0, x2, y2, 4, 0.0f);
    float ex = r2 * std::cos(a), ey = r2 * std::sin(a);
    ndchn_line(r1 * std::cos(a), r1 * std::sin(a), ex, ey, 4, 0.0f);
    for (float r : {r1, r2}) {
      float rr1 = r, p1 = 0.0f, rr2 = r, p2 = a;
      ndchn_arc_center(rr1, p1, rr2, p2, arc_nodes, 0.0f);
    }
  }
  static DxfMarker at(float r, float angle_deg, int code) {
    return {r * std::cos(angle_deg * kDeg), r * std::sin(angle_deg * kDeg), code};
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  static int kind_of(int se) { return db().se_table.col[static_cast<std::size_t>(se)]; }
  static int subregion_number(int se) {
    const int sr = db().se_table.srkey[static_cast<std::size_t>(se)];
    return sr > 0 ? db().sr_table.col[static_cast<std::size_t>(sr)] : 0;
  }
};

TEST_F(AutoSetup, IronMarkersGroupTheirRegions) {
  set_window_extent(-0.001f, -0.001f, 0.031f, 0.011f, 0);
  // Three squares side by side: two of code 11, one of code 22.
  for (int k = 0; k < 3; ++k) {
    const float x0 = 0.01f * static_cast<float>(k);
    float x = x0 + 0.01f, y = 0;
    ndchn_line(x0, 0, x, y, 3, 0.0f);
    x = x0 + 0.01f, y = 0.01f;
    ndchn_line(x0 + 0.01f, 0, x, y, 3, 0.0f);
    x = x0, y = 0.01f;
    ndchn_line(x0 + 0.01f, 0.01f, x, y, 3, 0.0f);
    x = x0, y = 0;
    ndchn_line(x0, 0.01f, x, y, 3, 0.0f);
  }
  markers({{0.005f, 0.005f, 11}, {0.015f, 0.005f, 11}, {0.025f, 0.005f, 22}});
  int status = -1;
  auto_mesh_regions(7, 0, 9, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(control().ctrl_word_block.real(2), 1.05f);
  std::set<int> subregions;
  for (float x : {0.005f, 0.015f, 0.025f}) {
    const test::MeshRegion r = test::mesh_region_at(x, 0.005f);
    ASSERT_GT(r.se, 0) << x;
    subregions.insert(r.sr);
  }
  const test::MeshRegion a = test::mesh_region_at(0.005f, 0.005f);
  const test::MeshRegion b = test::mesh_region_at(0.015f, 0.005f);
  const test::MeshRegion c = test::mesh_region_at(0.025f, 0.005f);
  EXPECT_EQ(a.sr, b.sr);
  EXPECT_EQ(subregions.size(), 2u);
  EXPECT_EQ(subregion_number(a.se), 15);
  EXPECT_EQ(subregion_number(c.se), 16);
  EXPECT_EQ(kind_of(a.se), 4);
  EXPECT_EQ(kind_of(c.se), 16);
  EXPECT_NEAR(a.reluc, 1.0f / 1000.0f, 1e-7f);
}

TEST_F(AutoSetup, RotorAndStatorSegmentsBecomeTheMachine) {
  set_window_extent(-0.001f, -0.001f, 0.051f, 0.051f, 0);
  sector(0.01f, 0.03f, 45.0f, 6);
  sector(0.031f, 0.05f, 15.0f, 3);
  state().model.magnet->remanence = 1.2f;
  markers({at(0.02f, 22.5f, 31), at(0.04f, 7.5f, 41)});
  int status = -1;
  auto_mesh_regions(0, 0, 0, status);
  ASSERT_EQ(status, 0);
  std::string message;
  status = 0;
  auto_model_setup(message, status);
  ASSERT_EQ(status, 0) << message;
  const MachineParam& m = *state().base.machine;
  EXPECT_EQ(m.num_pol_pair, 4);
  EXPECT_EQ(m.num_slots_gen, 24);
  EXPECT_EQ(m.npols_gen, 8);
  EXPECT_EQ(state().model.cad_exchange->dxf_part_counts,
            (std::array<std::int32_t, 2>{8, 24}));
  // Eight rotor segments with magnets of alternating sign.
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const float phi = (22.5f + 45.0f * static_cast<float>(k)) * kDeg;
    int ele = 0, found = 0;
    find_ele_at_xy(0.02f * std::cos(phi), 0.02f * std::sin(phi), ele, found);
    ASSERT_GT(ele, 0);
    const auto e = static_cast<std::size_t>(ele);
    const float mx = db().ele_table.mag_1[e], my = db().ele_table.mag_2[e];
    EXPECT_NEAR(std::hypot(mx, my), 1.2f, 1e-4f);
    // Odd poles in magnet 1 (+Br), even poles in magnet 2 (-Br).
    EXPECT_EQ(subregion_number(db().ele_table.sekey[e]), k % 2 == 0 ? 1 : 2);
  }
  // The stator ring is complete: an element in the last of the 24 segments.
  int ele = 0, found = 0;
  const float phi = 352.5f * kDeg;
  find_ele_at_xy(0.04f * std::cos(phi), 0.04f * std::sin(phi), ele, found);
  EXPECT_GT(ele, 0);
}

// A designer who takes a quarter of the machine (2 of 8 poles, 6 of 24 slots) has it joined
// across the air gap. Copies of the segments that the node table has no room for fail the
// set-up with the table named and leave the segments as they were. (The refused copies were
// passed over, the segments left apart were joined, and the join's failure was dropped: the
// set-up returned 0.)
TEST_F(AutoSetup, ACopyTheNodeTableHasNoRoomForFailsTheSetUp) {
  const auto build = [&] {
    fresh();
    control().coord_system = kCoordPolar;
    set_window_extent(-0.001f, -0.001f, 0.051f, 0.051f, 0);
    sector(0.01f, 0.03f, 45.0f, 6);
    sector(0.031f, 0.05f, 15.0f, 3);
    state().model.magnet->remanence = 1.2f;
    markers({at(0.02f, 22.5f, 31), at(0.04f, 7.5f, 41)});
    int status = -1;
    auto_mesh_regions(0, 0, 0, status);
    ASSERT_EQ(status, 0);
    control().batch_mode = 0;
    term = quelm::test::install_fake_terminal();
    msk::mskinit("MFCADPA1");
    // The slots as proposed, 6 slots and 2 poles simulated, and the keys of the messages.
    term->type("\r6\r2\r" + std::string(10, '\r'));
  };
  build();
  const int before = get_numnd();
  std::string message;
  int status = 0;
  auto_model_setup(message, status);
  ASSERT_EQ(status, 0) << message;
  ASSERT_EQ(state().model.cad_exchange->dxf_part_counts, (std::array<std::int32_t, 2>{2, 6}));
  ASSERT_EQ(get_numse(), 8 + 1);  // two rotor and six stator segments, and the band
  const int added = get_numnd() - before;

  build();
  // Room for the nodes the quarter takes, not for the copies' own count of what they need.
  test::fill_nodes(added + 20);
  const test::ModelPrint filled = test::model_print();
  message.assign(60, ' ');
  status = 0;
  auto_model_setup(message, status);
  EXPECT_EQ(status, kStatusModelLimit);
  EXPECT_EQ(trimmed(message), "Model limit reached: nodes (80000 at most, " +
                                  std::to_string(kMaxNodes - added - 20) + " in use)");
  EXPECT_EQ(get_numse(), 2);
  EXPECT_TRUE(test::model_print() == filled);
}

// The magnets of the marked rotor of 8 poles point along their pole axis, alternately out and
// in, with |M| = Br: a polar magnet (code 31) radially at every element, a parallel one (code
// 32 last in the list) along the axis through its marker. Measured at the marker point of each
// pole: the radial component is +-Br, the tangential one about 0.
TEST_F(AutoSetup, MarkedMagnetsPointAlongTheirPoleAxisAndAlternate) {
  struct Case {
    const char* what;
    std::vector<DxfMarker> markers;
  };
  const Case cases[] = {
      {"polar", {at(0.02f, 22.5f, 31), at(0.04f, 7.5f, 41)}},
      {"parallel", {at(0.04f, 7.5f, 41), at(0.02f, 22.5f, 32)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    control().batch_mode = 1;
    control().coord_system = kCoordPolar;
    set_window_extent(-0.001f, -0.001f, 0.051f, 0.051f, 0);
    sector(0.01f, 0.03f, 45.0f, 6);
    sector(0.031f, 0.05f, 15.0f, 3);
    state().model.magnet->remanence = 1.2f;
    markers(c.markers);
    int status = -1;
    auto_mesh_regions(0, 0, 0, status);
    ASSERT_EQ(status, 0);
    std::string message;
    status = 0;
    auto_model_setup(message, status);
    ASSERT_EQ(status, 0) << message;
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(k);
      const float phi = (22.5f + 45.0f * static_cast<float>(k)) * kDeg;
      int ele = 0, found = 0;
      find_ele_at_xy(0.02f * std::cos(phi), 0.02f * std::sin(phi), ele, found);
      ASSERT_GT(ele, 0);
      const auto e = static_cast<std::size_t>(ele);
      const float mx = db().ele_table.mag_1[e], my = db().ele_table.mag_2[e];
      const float radial = mx * std::cos(phi) + my * std::sin(phi);
      const float tangential = -mx * std::sin(phi) + my * std::cos(phi);
      const float sign = k % 2 == 0 ? 1.0f : -1.0f;
      EXPECT_NEAR(std::hypot(mx, my), 1.2f, 1e-4f);
      EXPECT_GT(sign * radial, 0.99f * 1.2f);
      EXPECT_LT(std::fabs(tangential), 0.15f * 1.2f);
    }
  }
}

}  // namespace cad_auto_setup_test
}  // namespace quelm::model
