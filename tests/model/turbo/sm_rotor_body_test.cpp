// The rotor body of the turbogenerator model from the key data of examples/turbo/TG2P.DAT: the
// layers down to the centre with the same node radii on both radial boundaries, the markers of
// the collapsed bore and shaft left out, and the refused radii.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "support/test_support.h"
#include "model/turbo/sm_rotor_body.h"
#include "model/turbo/sm_rotor_slot_check.h"

namespace quelm::model {
namespace sm_rotor_body_test {
namespace {

class Quiet : public MessageSink {
 public:
  void write_mess(std::string_view) override {}
};

class SmRotorBody : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Quiet>();
    sm().dat_file_name = std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT";
    int ok = 0;
    inputf(ok);
    ASSERT_EQ(ok, 1);
    int status = -1, kind = -1;
    std::string message;
    sm_check_rotor_slots(1, status, kind, message);
    ASSERT_EQ(status, 0) << message;
    sm_conductor_divisor();
  }
  void TearDown() override { reset_state(); }
};

// The radii (mm) of the nodes on the ray at `angle`.
std::vector<double> radii_on(double angle) {
  std::vector<double> out;
  const int last = state().model.db->nod_table.hwm;
  for (int key = 1; key <= last; ++key) {
    float x = 0, y = 0;
    if (!node_xy(key, x, y)) continue;
    const double r = std::hypot(x, y);
    const double phi = r > 1e-9 ? std::atan2(y, x) : angle;
    if (std::fabs(std::remainder(phi - angle, 2 * M_PI)) < 1e-4) out.push_back(std::round(r * 1e6) / 1e3);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SmRotorBody, TheLayersReachTheCentreWithTheSameRadiiOnBothBoundaries) {
  EXPECT_EQ(sm().first_conductor_part, 2);
  float slot_bottom = 480.0f;
  int status = -1, marker = 1;
  std::string message;
  sm_rotor_body(slot_bottom, status, marker, message);
  ASSERT_EQ(status, 0) << message;
  // The pole-region corner: the part-1 corner of the first slot, 2.5 slot pitches from the axis.
  const double h = std::sqrt(550.0 * 550.0 - 15.0 * 15.0) - 10 - 15 - 10 - 5 - 100;
  EXPECT_NEAR(slot_bottom, std::hypot(h, 17.0), 1e-3);
  const std::vector<double> at0 = radii_on(0.0), at_pi = radii_on(M_PI);
  EXPECT_EQ(at0, at_pi);
  ASSERT_FALSE(at0.empty());
  EXPECT_EQ(at0.front(), 0.0);  // the centre node
  EXPECT_EQ(sm().rotor_inner_radius, 0.0f);
  // No bore or shaft: only rotor iron markers (the two of the pole region last).
  ASSERT_EQ(marker, 1 + 4);
  for (int m = 0; m < 4; ++m) EXPECT_EQ(sm().region_markers[static_cast<std::size_t>(m)].kind, 1) << m;
  const SmRegionMarker& last = sm().region_markers[3];
  EXPECT_NEAR(std::atan2(last.y, last.x), M_PI - (2.5 * 2 * M_PI / 36 - std::atan2(17.0, h)) / 2, 1e-5);
}

TEST_F(SmRotorBody, ABoreAndAShaftGiveTheirLayersAndMarkers) {
  sm().DZ = 200.0f;
  sm().DSW = 160.0f;
  sm().DSWI = 80.0f;
  float slot_bottom = 480.0f;
  int status = -1, marker = 1;
  std::string message;
  sm_rotor_body(slot_bottom, status, marker, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(radii_on(0.0), radii_on(M_PI));
  std::vector<int> kinds;
  for (int m = 0; m < marker - 1; ++m) kinds.push_back(sm().region_markers[static_cast<std::size_t>(m)].kind);
  EXPECT_EQ(kinds, (std::vector<int>{10, 10, 20, 1, 1, 1, 1}));
  // The body gives the reference point of the rotor iron alone, its last marker; those of the
  // shaft and of the air stay as the reset left them.
  const SmRegionMarker& last = sm().region_markers[static_cast<std::size_t>(marker - 2)];
  EXPECT_EQ(sm().Subregion_X[0], last.x);
  EXPECT_EQ(sm().Subregion_Y[0], last.y);
  for (int kind : {10, 20}) {
    EXPECT_EQ(sm().Subregion_X[static_cast<std::size_t>(kind - 1)], 0.0f) << kind;
    EXPECT_EQ(sm().Subregion_Y[static_cast<std::size_t>(kind - 1)], 0.0f) << kind;
  }
}

TEST_F(SmRotorBody, RadiiOutOfOrderAndNoReferenceLengthAreRefused) {
  struct Case {
    float dz, dsw, dr;
    int status;
    const char* message;
  };
  for (const Case& c : {Case{100, 160, 1100, 1, " Die Radien sind nicht in der richtigen Reihenfolge !"},
                        Case{0, 0, 0, 2, " zu viel Null!"}}) {
    SetUp();
    sm().DZ = c.dz;
    sm().DSW = c.dsw;
    if (c.dr == 0) {
      sm().DR = 0;
      sm().K1B.fill(0);
      sm().K1H.fill(0);
      sm().K2H1.fill(0);
      sm().K2H2.fill(0);
      for (auto& k : sm().rotor_slot_height) k.fill(0);
      sm().reference_length = 0;
      sm().PPZ = 0;
    }
    float slot_bottom = 0.0f;
    int status = -1, marker = 1;
    std::string message;
    sm_rotor_body(slot_bottom, status, marker, message);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(message, blank_pad(c.message, 60));
  }
  EXPECT_FLOAT_EQ(sm_rotate_coord(1, 1, 0, static_cast<float>(M_PI / 2)), 0.0f + std::cos(static_cast<float>(M_PI / 2)));
  EXPECT_FLOAT_EQ(sm_rotate_coord(2, 1, 0, static_cast<float>(M_PI / 2)), 1.0f);
  EXPECT_EQ(sm_rotate_coord(3, 1, 1, 1), 0.0f);
}

}  // namespace
}  // namespace sm_rotor_body_test
}  // namespace quelm::model
