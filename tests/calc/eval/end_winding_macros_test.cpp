// The end-winding leakage macros: the d/q transformation, the coil chosen and the winding
// layout, the tooth-coil path length, the involute path and its refusals, and the macros on a
// wound ring with their results and their failures.
#include "calc/eval/end_winding_macros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/involute_path.h"
#include "model/materials/loss_data.h"
#include "model/windings/end_winding_paths.h"
#include "model/windings/winding_tables.h"
#include "model/windings/ring_model.h"

namespace quelm::calc {
namespace end_winding_macros_test {
namespace {

TEST(EndWindingLeakage, PhaseToDq0OfOneAndThreePhases) {
  // The start values differ from the expected results, ld = 1 above all, so the 0 expected for a
  // single phase can only come from the call itself.
  double l0 = 0, ld = 1, lq = 0;
  phase_to_dq0(1, {2.5e-6}, l0, ld, lq);
  EXPECT_DOUBLE_EQ(l0, 2.5e-6);
  EXPECT_DOUBLE_EQ(lq, 2.5e-6);
  EXPECT_DOUBLE_EQ(ld, 0.0);
  // The nine values are the 3 x 3 matrix, self inductance on the diagonal and mutual off it. With
  // these numbers l0 = 4.0e-6 - 3.0e-6 = 1.0e-6, and ld and lq are both 4.0e-6 + 1.5e-6 = 5.5e-6,
  // since the mutual inductance is negative.
  const double ls = 4.0e-6, m = -1.5e-6;
  phase_to_dq0(3, {ls, m, m, m, ls, m, m, m, ls}, l0, ld, lq);
  EXPECT_NEAR(l0, ls + 2 * m, 1e-18);
  EXPECT_NEAR(ld, ls - m, 1e-18);
  EXPECT_NEAR(lq, ls - m, 1e-18);
}

// Sides: phase and count in table order.
std::vector<LeakCoilSide> sides(std::vector<std::pair<int, int>> pc) {
  std::vector<LeakCoilSide> s;
  // Every side sits at (0, 0), so the results expected from these lists rest on table order, phase
  // and count alone, not on coordinates.
  for (const auto& [phase, count] : pc) s.push_back({0.0f, 0.0f, phase, count});
  return s;
}

TEST(EndWindingLeakage, TheNarrowestCoilOfOnePhaseOrASingleSide) {
  struct Case {
    std::vector<std::pair<int, int>> pc;
    int layers, first, second, flag;
  };
  // Side numbers count from 1. In the first case phase 1 has +5 at side 1 and -5 at side 3; phase
  // 2 has an equally wide pair at 2 and 4, and the first pair is the one expected. In the second
  // case 1 to 4 and 1 to 5 cancel as well, but span three and four places instead of two.
  const std::vector<Case> cases = {
      {{{1, 5}, {2, 5}, {1, -5}, {2, -5}}, 1, 1, 3, 0},
      {{{1, 5}, {1, 5}, {2, 5}, {1, -5}, {1, -5}}, 2, 2, 4, 0},  // 2 -> 4 is the narrower
      {{{1, 5}, {2, 5}, {1, 5}, {2, 5}}, 1, 1, 0, 2},            // no two sides cancel
      {{{0, 5}, {0, 5}}, 1, 0, 0, 1},  // no side with a phase
  };
  for (const Case& c : cases) {
    int first = 0, second = 0, flag = -1;
    select_end_coil(sides(c.pc), c.layers, first, second, flag);
    EXPECT_EQ(flag, c.flag);
    // With flag 1 neither side number means anything, and with flag 2 only the first does, so the
    // zeros entered in the table for them are not compared.
    if (c.flag != 1) {
      EXPECT_EQ(first, c.first);
    }
    if (c.flag == 0) {
      EXPECT_EQ(second, c.second);
    }
  }
}

TEST(EndWindingLeakage, TwoLayersWithAnOddNumberOfPolesReverseEverySecondSegment) {
  // Six sides of two layers (three slots): phase 1 at the first, +4; the chosen pair 1, 4.
  const std::vector<LeakCoilSide> s = sides({{1, 4}, {2, 4}, {1, 2}, {1, -4}, {2, -4}, {1, -2}});
  LeakLayout layout;
  ASSERT_EQ(end_wdg_layout(s, 2, 3, 3, 2, 1, 0, layout), 0);
  EXPECT_EQ(layout.positions, 9);
  EXPECT_EQ(layout.phases, 2);
  // Slot 3 holds a side of phase 2 and therefore reads 0 for phase 1. The segment 4, 2, 0 returns
  // as -4, -2, 0 and then with its first signs again, which gives 3 slots x 3 segments = 9
  // positions.
  const int want_1[] = {4, 2, 0, -4, -2, 0, 4, 2, 0};  // sides 1, 3, 5 of phase 1, 1, 2
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(layout.at(1, i), want_1[i - 1]) << i;
  // Side 5, with -4 conductors of phase 2, fills slot 3 of the first segment; slot 6 is the same
  // slot one segment on, hence the reversed +4.
  EXPECT_EQ(layout.at(2, 3), -4);
  EXPECT_EQ(layout.at(2, 6), 4);
  // The layout object is reused on purpose of the check below: position 4 held -4 after the first
  // call, so reading +4 shows that a new call replaces the old entries and doesn't add to them.
  ASSERT_EQ(end_wdg_layout(s, 2, 3, 4, 2, 1, 0, layout), 0);
  EXPECT_EQ(layout.at(1, 4), 4) << "an even number of poles keeps the signs";
  EXPECT_NE(end_wdg_layout(s, 2, 3, 3, 2, 1, 2, layout), 0) << "no pair: the layout fails";
  EXPECT_NE(end_wdg_layout(s, 3, 3, 3, 2, 1, 0, layout), 0) << "three layers";
}

// Flag 2, a side without a partner, is accepted here with one layer, while the two-layer call in
// the test before must fail with the same flag.
TEST(EndWindingLeakage, OneLayerSingleSideEntersItsReturnAndCopiesEveryOtherSegment) {
  const std::vector<LeakCoilSide> s = sides({{1, 3}, {1, -3}});
  LeakLayout layout;
  ASSERT_EQ(end_wdg_layout(s, 1, 4, 2, 1, 1, 2, layout), 0);
  EXPECT_EQ(layout.positions, 4);
  // Positions 1 (+3) and N + 2 = 4 (the return, negated); copies after 2 N = 4 for segments 3.
  EXPECT_EQ(layout.at(1, 1), 3);
  EXPECT_EQ(layout.at(1, 4), 3);
  EXPECT_EQ(layout.at(1, 5), 3);
  EXPECT_EQ(layout.at(1, 2), 0);
}

TEST(EndWindingLeakage, TheToothCoilPathLength) {
  const double h = 0.003, height = 0.02, r = 0.05, pitch = 30.0;
  const model::EwPath path = model::ew_path_tooth_coil(10.0, pitch, r, h, height);
  ASSERT_EQ(path.size(), 22u);
  const double chord = 2.0 * r * std::sin(pitch * M_PI / 360.0);
  // Each of the two bends is a quarter circle drawn as 9 chords of 10 degrees, and a chord is 2 h
  // sin 5 degrees long, hence 36 h sin 5 degrees for both. The legs lose h to the bend and the
  // crossing loses 2 h. In numbers: 0.034 + 0.00941 + 0.02588 - 0.006 = 0.0633. The 22 points are
  // 10 for each bend and the two ends.
  const double want = 2.0 * (height - h) + 36.0 * h * std::sin(5.0 * M_PI / 180.0) + chord - 2.0 * h;
  EXPECT_NEAR(model::ew_path_length(path), want, 1e-6 * want);
}

// Builds a symmetrical geometry that evol_wind_path accepts at 40 degrees, with angles in degrees.
// half_pitch is a field of its own, so a change of pitch alone leaves the two inconsistent, which
// the refusal cases make use of.
EvolGeometry involute_end(double pitch) {
  EvolGeometry g;
  g.phi1 = 15.0;
  g.pitch = pitch;
  g.half_pitch = pitch / 2.0;
  g.r1 = g.r2 = 0.05;
  g.top1 = g.top2 = 0.07;
  g.bend_bottom1 = g.bend_bottom2 = g.bend_top1 = g.bend_top2 = 0.002;
  g.bottom1 = g.bottom2 = 0.005;
  g.top_level1 = g.top_level2 = 0.02;
  g.height = 0.05;
  return g;
}

TEST(EndWindingLeakage, AnInvoluteOfFortyDegreesHasTwoStepsPerHalf) {
  model::EwPath path;
  ASSERT_EQ(evol_wind_path(involute_end(40.0), path), kEvolDone);
  // 2 + 9 + V + 9 + 1 + 18 + 1 + 9 + V2 + 9 + 1 with V = V2 = 2.
  EXPECT_EQ(path.size(), 63u);
  EXPECT_DOUBLE_EQ(path.front().z, 0.0);
  EXPECT_DOUBLE_EQ(path.back().z, 0.0);
  EXPECT_NEAR(std::hypot(path.front().x, path.front().y), 0.05, 1e-5);
  // The first coil side lies at 15 degrees and the pitch is 40, so the path must end at 55
  // degrees.
  const double end_angle = std::atan2(path.back().y, path.back().x) * 180.0 / M_PI;
  EXPECT_NEAR(end_angle, 55.0, 1e-3) << "the second coil side one pitch on";
  double highest = 0.0;
  for (const model::Pt3& p : path) highest = std::max(highest, p.z);
  EXPECT_NEAR(highest, 0.05, 1e-9) << "the crossing reaches the end winding height";
  EXPECT_EQ(inv_involute(0.0), 0.0);
}

TEST(EndWindingLeakage, InvolutesThatCannotBeBuiltAreRefused) {
  // Each case alters one field of a fresh, valid geometry, so the code returned can be put down to
  // that field. The lambdas capture nothing, which lets them convert to the plain function
  // pointer.
  struct Case {
    const char* what;
    void (*spoil)(EvolGeometry&);
    int code;
  };
  const Case cases[] = {
      {"no pitch", [](EvolGeometry& g) { g.half_pitch = 0.0; }, kEvolNoInvolute},
      {"pitch not above its half", [](EvolGeometry& g) { g.pitch = g.half_pitch; }, kEvolNoInvolute},
      {"top radius at the coil side", [](EvolGeometry& g) { g.top2 = g.r2; }, kEvolNoInvolute},
      {"a radius of 0", [](EvolGeometry& g) { g.r1 = 0.0; }, kEvolZeroRadius},
      {"equal levels", [](EvolGeometry& g) { g.top_level1 = g.bottom1; }, kEvolTooLow},
      {"too low", [](EvolGeometry& g) { g.height = 0.021; }, kEvolTooLow},
  };
  for (const Case& c : cases) {
    EvolGeometry g = involute_end(40.0);
    c.spoil(g);
    model::EwPath path;
    EXPECT_EQ(evol_wind_path(g, path), c.code) << c.what;
    // A refusal must also leave no partial path behind, so that a caller can't measure or draw
    // half a coil end.
    EXPECT_TRUE(path.empty()) << c.what;
  }
}

class Messages : public MessageSink {
 public:
  // The text is copied into a string because a view need not outlive the call.
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  std::vector<std::string> messages;
};

// A 12-slot ring, one layer, with three phases of coils over three slots.
class LeakageMacros : public ::testing::Test {
 protected:
  // The program state owns the sink; the fixture keeps a bare pointer to it, valid only while that
  // sink stays installed. Anything that resets the state must therefore run SetUp again before
  // messages is read.
  void SetUp() override {
    auto sink = std::make_unique<Messages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
    state().base.machine->fc_radius = 0.045f;
  }
  void wind() {
    const model::test::Ring ring = model::test::ring_of(12, 12, 1);
    // The three entries live outside the slot loop so that the four slots of a phase share one of
    // them. Slot 8, for example, has phase (8 / 2) % 3 = 1 and, as 8 / 6 = 1 is odd, the negative
    // direction.
    int wb[3] = {0, 0, 0};
    for (int s = 0; s < 12; ++s) {
      const int phase = (s / 2) % 3;  // 0 0 1 1 2 2 0 0 ...
      const auto& label = ring.slot_label[static_cast<std::size_t>(s)].front();
      model::test::add_coil_side(label.first, label.second, wb[phase], (s / 6) % 2 == 0 ? 1 : -1, 10.0f);
    }
  }
  LeakParams tooth(float arm_length) const {
    LeakParams p{};
    p[0] = 1;        // segments
    p[1] = 2;        // poles simulated
    p[2] = 45.0f;    // radius between rotor and coil sides, mm
    p[3] = 30.0f;    // end winding height
    p[4] = 3.0f;     // bending radius
    p[5] = 1.0f;     // wire diameter
    p[6] = arm_length;
    return p;
  }
  static int run(int macro, LeakParams& p, std::string& message) {
    std::array<int, 3> ints{};
    std::array<float, 3> reals{};
    // Starting at -1 keeps a macro number that matches no branch, or a call that sets no status,
    // from passing as success.
    int status = -1;
    if (macro == 0) calc_leak_tooth_wind(p, ints, reals, status, message);
    if (macro == 1) calc_leak_dist_wind(p, ints, reals, status, message);
    if (macro == 2) calc_leak_evol_wind(p, ints, reals, status, message);
    return status;
  }
  Messages* messages = nullptr;
};

TEST_F(LeakageMacros, AToothCoilEndGivesItsLengthAndInductances) {
  wind();
  LeakParams p = tooth(0.0f);
  std::string message;
  ASSERT_EQ(run(0, p, message), 0) << message;
  EXPECT_EQ(message, std::string(60, ' '));
  EXPECT_FLOAT_EQ(state().base.machine->arm_length, 1.0f) << "an iron length of 0 becomes 1 mm";
  const float length = p[kLeakLength];
  // The bound counts just the two straight legs, 2 x 27 = 54 mm, without bends or crossing. The
  // macro hands its results back in the parameter array it was given.
  EXPECT_GT(length, 2.0f * (30.0f - 3.0f));
  const std::array<float, 6>& leak = state().model.windings->leak_results;
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(p[kLeakResults + i], leak[i]) << i;
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(p[kLeakResults + i])) << i;
  EXPECT_NE(p[kLeakResults + 3], 0.0f) << "the internal inductance of the coil ends";
  // The end length also goes into the shared copper-loss data, so a run changes program state
  // beyond its own parameters.
  EXPECT_FLOAT_EQ(state().model.cu_loss->culength[1], 100.0f + length);
}

TEST_F(LeakageMacros, FailuresGiveTheirStatusAndTextOutsideBatchRunsOnly) {
  struct Case {
    const char* what;
    bool wound;
    int macro;
    std::size_t slot;
    float value;
    int status;
    const char* text;
  };
  // The slot and value spoil one parameter of a set that is otherwise usable: a bending radius of
  // 80 against a height of 40, a perimeter radius of 10 inside the 45 of the coil sides, two
  // levels both at 5. The first case writes the 1 already there, as the lack of windings alone
  // must fail it.
  const Case cases[] = {
      {"no windings", false, 0, 0, 1.0f, 1, "no windings found"},
      {"bending radius", true, 1, 4, 80.0f, 2, "Bending radius to bid"},
      {"perimeter radius", true, 1, 3, 10.0f, 3, "Perimeter radius to small"},
      {"involute radius 0", true, 2, 3, 0.0f, 4, "one radius is zero"},
      {"involute levels", true, 2, 6, 5.0f, 5, "total high of end winding to small"},
  };
  for (int batch : {0, 1}) {
    for (const Case& c : cases) {
      // The order matters: the reset comes first, SetUp then installs a new sink and refreshes the
      // pointer to it, and the batch mode is set last so that the reset can't undo it.
      reset_state();
      SetUp();
      control().batch_mode = batch;
      if (c.wound) wind();
      // A value unlike the 100 in the parameters, so that a macro storing its iron length before
      // it fails would show.
      state().base.machine->arm_length = 77.0f;
      LeakParams p{};
      p[0] = 1;
      p[1] = 2;
      p[2] = 45.0f;
      if (c.macro == 1) {  // perimeter, vertical bend, height, wire, length
        p[3] = 80.0f, p[4] = 2.0f, p[5] = 40.0f, p[6] = 1.0f, p[7] = 100.0f;
      } else if (c.macro == 2) {  // top radii, levels, height, bend, wire, length
        p[3] = 70.0f, p[4] = 70.0f, p[5] = 5.0f, p[6] = 20.0f, p[7] = 50.0f, p[8] = 2.0f,
        p[9] = 1.0f, p[10] = 100.0f;
      } else {
        p = tooth(100.0f);
      }
      p[c.slot] = c.value;
      std::string message;
      EXPECT_EQ(run(c.macro, p, message), c.status) << c.what;
      // The text comes back padded to 60 characters in batch runs too; there just the message sink
      // stays silent.
      EXPECT_EQ(message, blank_pad(c.text, 60)) << c.what;
      EXPECT_EQ(messages->messages.empty(), batch == 1) << c.what << " batch " << batch;
      EXPECT_FLOAT_EQ(state().base.machine->arm_length, 77.0f) << c.what;
      EXPECT_EQ(p[kLeakResults], 0.0f) << c.what;
    }
  }
}

}  // namespace
}  // namespace end_winding_macros_test
}  // namespace quelm::calc
