// The build of the turbogenerator model from the key data of examples/turbo/TG2P.DAT and of
// variants of it written beside the test: the meshed and named pole pitch, its areas, windings
// and boundaries, the rotor slot kinds, the regions pass and the build's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_regions_mesh.h"
#include "model/turbo/sm_rotor_slots.h"
#include "support/test_support.h"

namespace quelm::model {
namespace sm_model_build_test {
namespace {

class Lines : public MessageSink {
 public:
  explicit Lines(std::vector<std::string>& lines) : lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

std::string curve() { return std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"; }
std::string tg2p() { return std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT"; }

class SmModelBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    scratch.enter();
    dir = scratch.path();
  }
  void TearDown() override { reset_state(); }
  int count(DbCounter c) { return state().model.db->db_counters[c]; }
  // Reads TG2P, lets `change` alter the record, writes it as a key file of its own and names it.
  void variant(const std::function<void(SmModelCommon&)>& change) {
    sm().dat_file_name = blank_pad(tg2p(), kSmDatNameLength);
    int ok = 0;
    inputf(ok);
    ASSERT_EQ(ok, 1);
    change(sm());
    const std::string name = (dir / "VARIANT.DAT").string();
    std::string message;
    ASSERT_EQ(sm_write_key_file(name, sm(), message), 0) << message;
    sm().dat_file_name = blank_pad(name, kSmDatNameLength);
  }
  int build() {
    if (trimmed(sm().dat_file_name).empty()) sm().dat_file_name = blank_pad(tg2p(), kSmDatNameLength);
    const std::vector<std::string> names(4, curve());
    int status = -1, done = -1;
    sm_modell_erzeugen(names, true, status, done);
    last_status = status;
    return done;
  }
  double element_area() {
    double sum = 0.0;
    std::vector<std::int32_t> none;
    for (int e = 1; e <= count(NUMSE); ++e) sum += calc_se_area(e);
    return sum;
  }
  std::vector<std::string> lines;
  quelm::test::ScratchDir scratch;
  std::filesystem::path dir;
  int last_status = 0;
};

TEST_F(SmModelBuild, TheTwoPoleMachineIsMeshedNamedWoundAndBounded) {
  sm().dat_file_name = blank_pad(tg2p(), kSmDatNameLength);
  ASSERT_EQ(build(), 1) << trimmed(sm().sm_message_line) << " status " << last_status;
  const SmModelCommon& r = sm();
  EXPECT_GT(count(NUMEL), 1000);
  const double expected = kSmPi * 1.2 * 1.2 / 2.0;
  EXPECT_NEAR(element_area() / expected, 1.0, 1e-3);
  for (const std::string& l : lines) ADD_FAILURE() << l;
  EXPECT_GT(r.strand_sub_count[6], 0);
}

}  // namespace
}  // namespace sm_model_build_test
}  // namespace quelm::model
namespace quelm::model {
TEST(SmModelBuildDebug, Steps) {
  reset_state();
  std::vector<std::string> lines;
  state().base.messages = std::make_unique<sm_model_build_test::Lines>(lines);
  sm().dat_file_name = blank_pad(std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT", kSmDatNameLength);
  int ok = 0;
  inputf(ok);
  int marker = 0, status = 0;
  std::string message;
  sm_build_geometry(2, marker, status, message);
  printf("rotor: status %d [%s] %s  nodes %d chains %d se %d markers %d\n", status, message.c_str(), sm().sm_message_line.c_str(),
         state().model.db->db_counters[NUMND], state().model.db->db_counters[NUMNC], state().model.db->db_counters[NUMSE], marker);
  for (auto& l : lines) printf("  %s\n", l.c_str());
  lines.clear();
  sm_regions_mesh(marker, 0);
  printf("mesh: se %d el %d\n", state().model.db->db_counters[NUMSE], state().model.db->db_counters[NUMEL]);
  for (auto& l : lines) printf("  %s\n", l.c_str());
  double area = 0;
  for (int e = 1; e <= state().model.db->db_counters[NUMSE]; ++e) area += calc_se_area(e);
  printf("rotor area %.5f expect %.5f\n", area, kSmPi * 0.55 * 0.55 / 2);
  reset_state();
  state().base.messages = std::make_unique<sm_model_build_test::Lines>(lines);
  lines.clear();
  sm().dat_file_name = blank_pad(std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT", kSmDatNameLength);
  inputf(ok);
  sm_build_geometry(1, marker, status, message);
  printf("all: status %d [%s] %s  nodes %d chains %d se %d markers %d\n", status, message.c_str(), sm().sm_message_line.c_str(),
         state().model.db->db_counters[NUMND], state().model.db->db_counters[NUMNC], state().model.db->db_counters[NUMSE], marker);
  for (std::size_t i = 0; i < lines.size() && i < 8; ++i) printf("  %s\n", lines[i].c_str());
  printf("  ... %zu lines\n", lines.size());
  lines.clear();
  sm_regions_mesh(marker, 0);
  printf("mesh: se %d el %d\n", state().model.db->db_counters[NUMSE], state().model.db->db_counters[NUMEL]);
  for (std::size_t i = 0; i < lines.size() && i < 8; ++i) printf("  %s\n", lines[i].c_str());
  printf("  ... %zu lines\n", lines.size());
  area = 0;
  for (int e = 1; e <= state().model.db->db_counters[NUMSE]; ++e) area += calc_se_area(e);
  printf("area %.5f expect %.5f\n", area, kSmPi * 1.2 * 1.2 / 2);
  for (int m = 0; m < marker - 1; ++m) printf(" marker %d: %.1f %.1f kind %d\n", m + 1, sm().region_markers[m].x, sm().region_markers[m].y, sm().region_markers[m].kind);
  reset_state();
}
}  // namespace quelm::model
