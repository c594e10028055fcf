// The section, the checks and the template flags MAKRO_ASYN derives from its design file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/transform/message_log.h"
#include "calc/makro/makro_asyn.h"

namespace quelm::calc {
namespace makro_asyn_plan_test {
namespace {

// Every test starts from a reset state and reads the macro's messages back from said. The log
// keeps adding lines, so a loop that checks messages must clear said before each case.
class MakroAsynPlanTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  }
  // The arguments are not stored in parameter order: span goes to e[1], p to e[2] and m to e[4].
  // The d array keeps its defaults.
  MakroAsynInput machine(float q1, float q2, float p, float m, float span) {
    MakroAsynInput in;
    in.a = {0.5f, 200.0f, 120.0f, 40.0f};
    in.b[0] = q1;
    in.c[0] = q2;
    in.e = {10.0f, span, p, 10.0f, m};
    return in;
  }
  std::vector<std::string> said;
  MakroAsynPlan plan;
};

TEST_F(MakroAsynPlanTest, TheSectionOfSlottingAndWinding) {
  struct Case {
    float q1, q2, p, span;
    int nps;
    float alpha;
    int kind, layers;
  };
  // alpha is half the angle of the section, 180 * nps / (2p): two of four poles give 90, two of
  // six give 60, all four give 180. A span equal to the pole pitch q1 / (2p) gives one layer, as
  // 24 / 4 = 6 does; 36 / 4 = 9 against a span of 8 gives two.
  const Case cases[] = {
      {36, 28, 2, 8, 2, 90.0f, 4, 2},   // the slotting allows one pole, the winding needs two
      {36, 36, 3, 5, 2, 60.0f, 4, 2},   // a third of the circumference
      {24, 18, 2, 5, 2, 90.0f, 4, 2},   // half the machine, two layers
      {24, 18, 2, 6, 2, 90.0f, 4, 1},   // a full-pitch coil is single-layer
      {36, 29, 2, 8, 4, 180.0f, 0, 2},  // no common divisor: the whole machine
  };
  for (const Case& c : cases) {
    said.clear();
    ASSERT_TRUE(makro_asyn_plan(machine(c.q1, c.q2, c.p, 3, c.span), plan)) << c.q1 << "/" << c.q2;
    EXPECT_EQ(plan.nps, c.nps) << c.q1 << "/" << c.q2;
    EXPECT_FLOAT_EQ(plan.alpha, c.alpha) << c.q1 << "/" << c.q2;
    EXPECT_EQ(plan.kind, c.kind) << c.q1 << "/" << c.q2;
    EXPECT_EQ(plan.layers, c.layers) << c.q1 << "/" << c.q2;
  }
}

TEST_F(MakroAsynPlanTest, InconsistentSlotsPhasesAndLayersStopTheMacro) {
  struct Case {
    float q1, p, m, span;
    std::vector<std::string> messages;
  };
  // Slots per pole and phase, q1 / (2pm), are 0.67, 1.5 and 2.25, never whole. The last span, 27 /
  // 4 = 6.75, is exactly the pole pitch.
  const Case cases[] = {
      {12, 3, 3, 1, {" Number of slots and even Phases are not consistent! "}},
      {18, 1, 6, 8, {" Number of slots and even Phases are not consistent! "}},
      {27, 2, 3, 27.0f / 4.0f,
       {" Number of slots and phases are not consistent! ",
        " Number of slots, phases and layers are not consistent! "}},
  };
  for (const Case& c : cases) {
    said.clear();
    // Q2 is set equal to Q1, so the rotor slotting adds no divisor limit of its own.
    EXPECT_FALSE(makro_asyn_plan(machine(c.q1, c.q1, c.p, c.m, c.span), plan)) << c.q1;
    // Comparing the whole list also fixes the order of the messages and rules out extra ones.
    EXPECT_EQ(said, c.messages) << c.q1;
  }
}

TEST_F(MakroAsynPlanTest, FilesTheSearchCannotUseAreRefusedByName) {
  for (float p : {0.0f, 1.5f}) {
    said.clear();
    EXPECT_FALSE(makro_asyn_plan(machine(36, 28, p, 3, 8), plan));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("pole pairs"), std::string::npos) << said[0];
  }
  said.clear();
  EXPECT_FALSE(makro_asyn_plan(machine(36.5f, 28, 2, 3, 8), plan));
  // at() throws if nothing was logged, where an index would read past the end.
  EXPECT_NE(said.at(0).find("Q1"), std::string::npos);
}

TEST_F(MakroAsynPlanTest, TheInnerPartAndItsRing) {
  MakroAsynInput in = machine(36, 28, 2, 3, 8);
  in.c = {28, 1.5f, 0.8f, 3, 3, 1, 1.5f, 5, 3, 1, 10, 1};
  ASSERT_TRUE(makro_asyn_plan(in, plan));
  // The flag runs opposite to its name: 1 stands for no ring, 0 for a ring.
  EXPECT_EQ(plan.ring_flag, 1) << "no inner part, no ring";
  EXPECT_EQ(plan.di2r, 40.0f);
  // Setting d[0] adds the inner part. In the sum below, 59.5 is 120 / 2 - 0.5 and 39.5 is 59.5 -
  // 40 / 2, both from the a array.
  in.d[0] = 12.0f;
  // The same plan object is filled again, so the values of the first call must be overwritten.
  ASSERT_TRUE(makro_asyn_plan(in, plan));
  EXPECT_EQ(plan.ring_flag, 0);
  // Ra 59.5, hyr = 39.5 - 17.3 = 22.2: DI2r = 2 hyr + 40 - 5.
  EXPECT_NEAR(plan.di2r, 79.4f, 1e-4f);
  EXPECT_EQ(plan.n3, 6);
}

}  // namespace
}  // namespace makro_asyn_plan_test
}  // namespace quelm::calc
