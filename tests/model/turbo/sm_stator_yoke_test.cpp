// The stator yoke of the turbogenerator model with its tie-bolt holes (key data of
// examples/turbo/TG2P.DAT, slot region up to 750 mm): the layers and holes on both radial
// boundaries at the same radii, the hole markers, the normalised offset and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "support/test_support.h"
#include "model/turbo/sm_stator_yoke.h"

namespace quelm::model {
namespace sm_stator_yoke_test {
namespace {

class Quiet : public MessageSink {
 public:
  void write_mess(std::string_view) override {}
};

class SmStatorYoke : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Quiet>();
    sm().dat_file_name = std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT";
    int ok = 0;
    inputf(ok);
    ASSERT_EQ(ok, 1);
    sm().yoke_inner_radius = 750.0f;
  }
  void TearDown() override { reset_state(); }
  void holes(float offset) {
    sm().tie_bolt_row_enabled[0] = 1;
    sm().AZB[0] = 24;
    sm().DZB[0] = 40.0f;
    sm().RZB[0] = 1000.0f;
    sm().A1 = offset;
  }
};

std::vector<double> radii_on(double angle) {
  std::vector<double> out;
  const int last = state().model.db->nod_table.hwm;
  for (int key = 1; key <= last; ++key) {
    float x = 0, y = 0;
    if (!node_xy(key, x, y)) continue;
    const double r = std::hypot(x, y);
    if (std::fabs(std::remainder(std::atan2(y, x) - angle, 2 * M_PI)) < 1e-5)
      out.push_back(std::round(r * 1e6) / 1e3);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SmStatorYoke, WithoutHolesOneLayerFromTheSlotsToTheOuterCircle) {
  int status = -1, marker = 1;
  std::string message;
  sm_stator_yoke(status, message, marker);
  ASSERT_EQ(status, 0) << message;
  const std::vector<double> at0 = radii_on(0.0);
  EXPECT_EQ(at0, radii_on(M_PI));
  ASSERT_GE(at0.size(), 2u);
  EXPECT_NEAR(at0.front(), 750.0, 1e-3);
  EXPECT_NEAR(at0.back(), 1200.0, 1e-3);
  EXPECT_NEAR(sm().yoke_node_spacing, at0[at0.size() - 1] - at0[at0.size() - 2], 1e-3);
  ASSERT_EQ(marker, 2);  // the iron only
  EXPECT_EQ(sm().region_markers[0].kind, 2);
  EXPECT_NEAR(std::hypot(sm().region_markers[0].x, sm().region_markers[0].y), 0.999 * 1200, 1e-2);
}

// A yoke whose chains the node table has no room for is not built: the model and the markers
// as the call found them, the table named. Before, its polylines took node keys without asking
// until the integrity stop of NXT_NKEY ended the program.
TEST_F(SmStatorYoke, AYokeTheNodeTableHasNoRoomForLeavesTheModelAsItWas) {
  holes(0.0f);
  test::fill_nodes(20, -5.0f, -5.0f);
  const test::ModelPrint before = test::model_print();
  int status = -1, marker = 1;
  std::string message;
  sm_stator_yoke(status, message, marker);
  EXPECT_EQ(status, kStatusModelLimit);
  // Told by the count the yoke reached, not by the model's put back ("79980 in use").
  EXPECT_EQ(trimmed(message), "Model limit reached: nodes (80000 at most, 80000 reached)");
  EXPECT_EQ(message.size(), 60u);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(marker, 1);
}

TEST_F(SmStatorYoke, HolesOnTheBoundariesAreHalvedAndBothBoundariesKeepTheirRadii) {
  holes(0.0f);
  int status = -1, marker = 1;
  std::string message;
  sm_stator_yoke(status, message, marker);
  ASSERT_EQ(status, 0) << message;
  const std::vector<double> at0 = radii_on(0.0);
  EXPECT_EQ(at0, radii_on(M_PI));
  // The boundary runs across the half hole: its edges are boundary nodes.
  EXPECT_NE(std::find(at0.begin(), at0.end(), 980.0), at0.end());
  EXPECT_NE(std::find(at0.begin(), at0.end(), 1020.0), at0.end());
  // 13 holes of the pole pitch (the two halves included), then the iron.
  ASSERT_EQ(marker, 1 + 13 + 1);
  const SmRegionMarker& first = sm().region_markers[0];
  EXPECT_EQ(first.kind, 20);
  EXPECT_NEAR(std::atan2(first.y, first.x), std::atan2(10.0, 1000.0), 1e-6);  // a quarter diameter in
  const SmRegionMarker& half_far = sm().region_markers[12];
  EXPECT_NEAR(std::atan2(half_far.y, half_far.x), M_PI - std::atan2(10.0, 1000.0), 1e-5);
  EXPECT_EQ(sm().region_markers[13].kind, 2);
}

TEST_F(SmStatorYoke, OffsetsAreNormalisedAndHolesCutOffTheirDiameterRefused) {
  holes(-0.25f);
  sm().AZB[0] = 23;  // no hole on the far boundary
  int status = -1, marker = 1;
  std::string message;
  sm_stator_yoke(status, message, marker);
  EXPECT_EQ(status, 0) << message;
  EXPECT_FLOAT_EQ(sm().A1, 0.75f);
  EXPECT_EQ(radii_on(0.0), radii_on(M_PI));

  struct Case {
    int azb;
    float dzb, rzb, offset;
    int row, status;
  };
  for (const Case& c : {Case{24, 40, 600, 0.01f, 1, 11}, Case{24, 40, 600, 0.99f, 1, 11},
                        Case{24, 0, 600, 0.5f, 1, 10}, Case{24, 40, 1000, 0.01f, 2, 11}}) {
    SetUp();
    const auto k = static_cast<std::size_t>(c.row - 1);
    sm().tie_bolt_row_enabled[k] = 1;
    sm().AZB[k] = c.azb;
    sm().DZB[k] = c.dzb;
    sm().RZB[k] = c.rzb;
    (c.row == 1 ? sm().A1 : sm().A2) = c.offset;
    const int nodes = state().model.db->db_counters[NUMND];
    sm_stator_yoke(status, message, marker);
    EXPECT_EQ(status, c.status) << c.offset;
    if (c.status == 11) {
      EXPECT_EQ(message, blank_pad("Versatz zu klein, Kreis NR." + std::to_string(c.row) +
                                       " nicht im Durchm. geschnitten !", 60));
    }
    EXPECT_EQ(state().model.db->db_counters[NUMND], nodes);
  }
}

}  // namespace
}  // namespace sm_stator_yoke_test
}  // namespace quelm::model
