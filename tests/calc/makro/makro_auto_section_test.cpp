// The modelled section of MAKRO_AUTO and its slot, pole and phase checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/transform/message_log.h"
#include "calc/makro/makro_auto_section.h"

namespace quelm::calc {
namespace makro_auto_section_test {
namespace {

constexpr const char* kCogging =
    " Number of slots Q and poles 2*p are not prime to each other -> cogging torque!";

class MakroSectionTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  }
  // A machine of n1 stator and n2 rotor slots, p pole pairs, m phases, coil span w.
  MakroAutoInput machine(float n1, float n2, float p, float m, float w, float rotor_type) {
    MakroAutoInput in;
    in.value[18] = n1;
    in.value[19] = n2;
    in.value[73] = p;
    in.value[75] = m;
    in.value[72] = w;
    in.value[28] = rotor_type;
    in.value[76] = 1.0f;
    return in;
  }
  std::vector<std::string> said;
  MakroSection s;
};

TEST_F(MakroSectionTest, TheSmallestPeriodicSectionAndItsBorders) {
  struct Case {
    float n1, n2, p, m, w, rt;
    int pm, kind, ac, layers;
    float sm;
    bool cogging;
  };
  const Case cases[] = {
      {36, 28, 2, 3, 8, 0, 1, 3, 1, 2, 9, true},    // one pole pitch, anti-periodic
      {36, 30, 2, 3, 8, 0, 2, 4, 1, 2, 18, true},   // half the machine, periodic
      {36, 28, 2, 3, 9, 0, 1, 3, 1, 1, 9, true},    // full pitch: one layer
      {12, 0, 4, 3, 1, 1, 8, 0, 2, 2, 12, false},   // magnets: all poles; 12/8 repeats after 2
      {24, 0, 2, 3, 5, 1, 4, 0, 1, 2, 24, true},    // cogging warning, the run goes on
  };
  for (const Case& c : cases) {
    said.clear();
    ASSERT_TRUE(makro_auto_section(machine(c.n1, c.n2, c.p, c.m, c.w, c.rt), s)) << c.n1;
    EXPECT_EQ(s.pm, c.pm) << c.n1 << "/" << c.n2;
    EXPECT_EQ(s.kind, c.kind) << c.n1 << "/" << c.n2;
    EXPECT_EQ(s.ac, c.ac) << c.n1;
    EXPECT_EQ(s.layers, c.layers) << c.n1;
    EXPECT_EQ(s.sm, c.sm) << c.n1;
    EXPECT_EQ(!said.empty() && said[0] == kCogging, c.cogging) << c.n1;
  }
  ASSERT_TRUE(makro_auto_section(machine(36, 28, 2, 3, 9, 0), s));
  EXPECT_EQ(s.stator_layer_code, 1) << "a coil span of a pole pitch is single-layer";
  EXPECT_EQ(s.weite, 0.0f);
}

TEST_F(MakroSectionTest, InconsistentWindingsEndTheRunWithTheirMessage) {
  EXPECT_FALSE(makro_auto_section(machine(12, 0, 2, 2, 0, 1), s));
  EXPECT_EQ(said, (std::vector<std::string>{
                      kCogging, " Number of slots and even Phases are not consistent!"}));
  said.clear();
  EXPECT_FALSE(makro_auto_section(machine(12, 0, 2, 5, 2, 1), s));
  EXPECT_EQ(said.back(), " Number of slots and phases are not consistent!");
}

TEST_F(MakroSectionTest, TheFundamentalWaveStatorSkipsTheChecks) {
  MakroAutoInput in = machine(13, 0, 2, 2, 0, 1);
  in.value[92] = 1.0f;
  ASSERT_TRUE(makro_auto_section(in, s));
  EXPECT_EQ(s.qs, 4.0f);
  EXPECT_EQ(s.ac, 1);
  EXPECT_TRUE(said.empty());
  // The stator template gets the 2p poles as its count and Pm of them to build, the share of
  // the circumference that the rotor's section covers.
  EXPECT_EQ(s.stator_count, 4);
  EXPECT_EQ(s.stator_generate, s.pm);
}

// Whichever part is the fundamental-wave one, both templates build the same share Pm/2p of the
// circumference: the fundamental-wave part is handed 2p slots, whatever N1 or N2 say.
TEST_F(MakroSectionTest, BothPartsSpanTheSectionWhicheverIsTheFundamentalWaveOne) {
  struct Case {
    float n1, n2, gw_stator, gw_rotor;
    int pm, stator_count, rotor_count;
  };
  const Case cases[] = {
      {13, 28, 1, 0, 1, 4, 28},  // fundamental-wave stator under 28 rotor slots
      {36, 28, 0, 1, 1, 36, 4},  // 36 stator slots over a fundamental-wave rotor
      {36, 0, 0, 1, 1, 36, 4},   // its N2 need not be given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n1 << "/" << c.n2 << " " << c.gw_stator << c.gw_rotor);
    MakroAutoInput in = machine(c.n1, c.n2, 2, 3, 8, 0);
    in.value[92] = c.gw_stator;
    in.value[122] = c.gw_rotor;
    ASSERT_TRUE(makro_auto_section(in, s));
    EXPECT_EQ(s.pm, c.pm);
    EXPECT_EQ(s.stator_count, c.stator_count);
    EXPECT_EQ(s.rotor_count, c.rotor_count);
    const double share = static_cast<double>(s.pm) / 4.0;
    EXPECT_DOUBLE_EQ(static_cast<double>(s.stator_generate) / s.stator_count, share);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.rotor_generate) / s.rotor_count, share);
  }
}

TEST_F(MakroSectionTest, CountsThatAreNoWholeNumbersAreRefusedByLine) {
  struct Case {
    int line;
    float value;
  };
  const Case cases[] = {{73, 0.0f}, {73, 1.5f}, {75, 0.0f}, {18, 0.036f}, {34, 2.5f}};
  for (const Case& c : cases) {
    said.clear();
    MakroAutoInput in = machine(36, 28, 2, 3, 8, 0);
    in.value[static_cast<std::size_t>(c.line)] = c.value;
    EXPECT_FALSE(makro_auto_section(in, s)) << c.line;
    ASSERT_EQ(said.size(), 1u) << c.line;
    EXPECT_NE(said[0].find("Line " + std::to_string(c.line)), std::string::npos) << said[0];
  }
}

TEST_F(MakroSectionTest, HoleFlagsFollowTheBorderAndTheParity) {
  MakroAutoInput in = machine(36, 28, 2, 3, 8, 0);
  in.value[34] = 8.0f;  // stator holes
  in.value[43] = 8.0f;  // rotor holes
  ASSERT_TRUE(makro_auto_section(in, s));
  EXPECT_EQ(s.pm, 1) << "8 holes allow one pole";
  EXPECT_EQ(s.ksm, 2);
  EXPECT_TRUE(s.rotor_holes_even);
  // a = 36 / 12 / 2 = 1.5, b = 4: exactly one whole, the border runs through a slot.
  EXPECT_FALSE(s.border_in_tooth);
  EXPECT_EQ(s.rotor_hole_flag, 0);
  EXPECT_EQ(s.stator_hole_flag, 0);
}

}  // namespace
}  // namespace makro_auto_section_test
}  // namespace quelm::calc
