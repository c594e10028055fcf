// Konussystem 1: the key points and segment counts of the plunger magnet, the node chains of a
// reference geometry, the force path and the switches the template leaves.
#include "calc/templates/cone_template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/force_path_tab.h"
#include "grf/view_state.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::calc::cone_template_test {
namespace {

// The reference plunger magnet (mm, the cone angle in degrees) with an air gap of 0.4 mm.
struct Reference {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  Reference() {
    const float p[15] = {2, 20, 10, 5, 2, 45, 22, 15, 5, 1.6f, 3, 1, 2, 8, 20};
    for (std::size_t i = 0; i < 15; ++i) par[i] = p[i];
    gpar[1] = 0.4f;
  }
};

// Records the questions asked.
class QuestionLog : public MessageSink {
 public:
  explicit QuestionLog(std::vector<std::string>& asked) : asked_(asked) {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    asked_.emplace_back(question);
    answer = 2;
  }

 private:
  std::vector<std::string>& asked_;
};

TEST(ConeTemplate, GapBelowATenthOfAMillimetreIsTwoTenths) {
  struct Case {
    float gap_mm, gap_m;
  } cases[] = {{0.0f, 2e-4f}, {0.05f, 2e-4f}, {0.4f, 4e-4f}};
  for (const Case& c : cases) {
    Reference ref;
    ref.gpar[1] = c.gap_mm;
    const ConeKeyPoints p = stat_motor_1_key_points(ref.par, ref.gpar);
    EXPECT_FLOAT_EQ(p.gap, c.gap_m) << c.gap_mm;
    // The core's inner edge and the armature's top face lie one gap below z = 0.
    EXPECT_FLOAT_EQ(p.z[4], -c.gap_m);
    EXPECT_FLOAT_EQ(p.z[12], -c.gap_m);
  }
}

TEST(ConeTemplate, TheConeEndsAtTheShellAboveTheCoreDepth) {
  // 45 degrees over 22 - 10 - 2 = 10 mm from the core depth of 5 mm: z = 10 - 5 mm.
  const Reference ref;
  const ConeKeyPoints p = stat_motor_1_key_points(ref.par, ref.gpar);
  EXPECT_FLOAT_EQ(p.r[7], 0.022f);
  EXPECT_NEAR(p.z[7], 0.005f, 1e-7f);
  // Both contours are closed.
  EXPECT_EQ(p.r[11], p.r[0]);
  EXPECT_EQ(p.z[11], p.z[0]);
  EXPECT_EQ(p.r[22], p.r[12]);
  EXPECT_EQ(p.z[22], p.z[12]);
}

TEST(ConeTemplate, SegmentCountsOfTheReferenceAndOfAnArmatureWithoutRearBore) {
  struct Case {
    float rear_bore_radius;
    std::array<int, 21> counts;
  } cases[] = {
      {1.0f, {21, 25, 2, 2, 19, 5, 19, 6, 16, 6, 21, 4, 3, 16, 2, 3, 2, 47, 19, 25, 3}},
      // No rear bore: segment 15 has no length, segment 17 takes the minimum from it.
      {0.0f, {21, 25, 2, 2, 19, 5, 19, 6, 16, 6, 21, 4, 3, 16, 2, 3, 2, 47, 19, 25, 3}},
  };
  for (const Case& c : cases) {
    Reference ref;
    ref.par[11] = c.rear_bore_radius;
    EXPECT_EQ(stat_motor_1_segment_counts(stat_motor_1_key_points(ref.par, ref.gpar)), c.counts)
        << c.rear_bore_radius;
  }
}

TEST(ConeTemplate, BuildsTheChainsTheForcePathAndLeavesAnRzModel) {
  struct Case {
    float rear_bore_radius;
    std::size_t chains;  // pieces of both contours and the four closing pieces
  } cases[] = {
      {1.0f, 131 + 114 + 4},
      {0.0f, 131 + 113 + 4},  // segment 15 skipped
  };
  for (const Case& c : cases) {
    reset_state();
    control().batch_mode = 1;
    const float pick = grf::view().max_dist;
    Reference ref;
    ref.par[11] = c.rear_bore_radius;
    int ierr = 0;
    nodechain_stat_motor_1(ref.par, ref.gpar, ref.ipar, ierr);
    EXPECT_EQ(model::test::chains().size(), c.chains) << c.rear_bore_radius;
    EXPECT_EQ(control().coord_system, kCoordRz);
    EXPECT_EQ(grf::view().max_dist, pick);
    EXPECT_EQ(ierr, 0);
  }
  // The force path round the armature, through the middle of the gap: M = (10 + 8) / 2 mm.
  const calc::MovePathTab& tab = *state().calc.move_paths;
  EXPECT_EQ(tab.count, 1);
  EXPECT_EQ(tab.points[0], 5);
  EXPECT_EQ(state().calc.force_paths->paths[0].type, calc::kPathPolyline);
  const float r[5] = {-0.0045f, 0.009f, 0.009f, -0.0045f, -0.0045f};
  const float z[5] = {-0.0002f, -0.0002f, -0.0209f, -0.0209f, -0.0002f};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(tab.coord_1[0][i], r[i], 1e-7f) << "point " << i + 1;
    EXPECT_NEAR(tab.coord_2[0][i], z[i], 1e-7f) << "point " << i + 1;
  }
}

TEST(ConeTemplate, TheQuestionIsAskedOnlyWhenSomebodyCanAnswer) {
  for (int batch : {0, 1}) {
    reset_state();
    std::vector<std::string> asked;
    state().base.messages = std::make_unique<QuestionLog>(asked);
    control().batch_mode = batch;
    Reference ref;
    int ierr = 0;
    nodechain_stat_motor_1(ref.par, ref.gpar, ref.ipar, ierr);
    EXPECT_EQ(asked, batch == 0 ? std::vector<std::string>{"VERSUCH TEXT"}
                                : std::vector<std::string>{});
    EXPECT_EQ(state().calc.move_paths->count, 1);
  }
}

}  // namespace
}  // namespace quelm::calc::cone_template_test
