// The automatic winding layout: phase zones and polarities of classic windings, their winding
// factors, the phase currents and the refusals of inconsistent inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/machine_param.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_factors.h"
#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace winding_layout_test {
namespace {

GenWindingArgs args(float q, float poles, float m, float layers, float span, float qm) {
  GenWindingArgs a{};
  a[kTotNumSlot] = q;
  a[kNumPoles] = poles;
  a[kNumPhases] = m;
  a[kNumLayers] = layers;
  a[kNumWires] = 10.0f;
  a[kCurrent] = 5.0f;
  a[kCoilSpan] = span;
  a[kNumSlots] = qm;
  a[kMatType] = 1.0f;
  a[kWindType] = 1.0f;
  a[kWinAsym] = 1.0f;
  return a;
}

// Runs the layout quietly; the error flag and message come back.
int layout(const GenWindingArgs& a, std::string& msg) {
  int err = 1;
  gen_winding_layout(a, err, msg);
  return err;
}

std::vector<CoilSidePos> coil_sides() {
  const CoilSideTab& cs = windings().coil_sides;
  std::vector<CoilSidePos> sides;
  for (int i = 0; i < cs.num_coil_sides; ++i) {
    auto k = static_cast<std::size_t>(i);
    sides.push_back({cs.cs_wkey[k], cs.cs_x[k], cs.cs_y[k], cs.cs_turns[k]});
  }
  return sides;
}

// Keys of the coil sides of layer l (1-based) of every slot.
std::vector<int> layer_keys(int layers, int layer) {
  const CoilSideTab& cs = windings().coil_sides;
  std::vector<int> keys;
  for (int c = layer; c <= cs.num_coil_sides; c += layers)
    keys.push_back(cs.cs_wkey[static_cast<std::size_t>(c - 1)]);
  return keys;
}

TEST(WindingLayoutTest, ClassicWindingsHaveTheirFundamentalWindingFactors) {
  struct Case {
    const char* name;
    float q, poles, m, layers, span;
    float kw1;
  };
  const Case cases[] = {
      {"36 slots 4 poles double layer chorded 8/9", 36, 4, 3, 2, 8, 0.945f},
      {"36 slots 4 poles double layer full pitch", 36, 4, 3, 2, 9, 0.960f},
      {"12 slots 10 poles concentrated double layer", 12, 10, 3, 2, 1, 0.933f},
      {"12 slots 10 poles concentrated single layer", 12, 10, 3, 1, 1, 0.966f},
      {"9 slots 8 poles concentrated double layer", 9, 8, 3, 2, 1, 0.945f},
      {"24 slots 4 poles single layer full pitch", 24, 4, 3, 1, 6, 0.966f},
  };
  for (const Case& c : cases) {
    reset_state();
    std::string msg;
    ASSERT_EQ(layout(args(c.q, c.poles, c.m, c.layers, c.span, c.q), msg), 0) << c.name << msg;
    const CoilSideTab& cs = windings().coil_sides;
    EXPECT_EQ(cs.num_coil_sides, static_cast<int>(c.q * c.layers)) << c.name;
    EXPECT_EQ(windings().saved.num_saved_wdgs, 3) << c.name;
    auto sides = coil_sides();
    int p = static_cast<int>(c.poles) / 2;
    int count[4] = {0, 0, 0, 0};
    for (const CoilSidePos& s : sides) ++count[std::abs(s.wkey)];
    for (int phase = 1; phase <= 3; ++phase) {
      EXPECT_EQ(count[phase], cs.num_coil_sides / 3) << c.name << " phase " << phase;
      EXPECT_NEAR(winding_factor(sides, phase, p, 1), c.kw1, 0.0006f)
          << c.name << " phase " << phase;
    }
  }
}

TEST(WindingLayoutTest, DoubleLayerSlotsCarryTheSameKeyInBothLayers) {
  std::string msg;
  ASSERT_EQ(layout(args(12, 4, 3, 2, 3, 12), msg), 0);
  const std::vector<int> own{1, -3, 2, -1, 3, -2, 1, -3, 2, -1, 3, -2};
  EXPECT_EQ(layer_keys(2, 2), own);
  EXPECT_EQ(layer_keys(2, 1), own);  // the return side of slot i lies in slot i + 3
  const CoilSideTab& cs = windings().coil_sides;
  for (int c = 0; c < 24; ++c) EXPECT_EQ(cs.cs_turns[static_cast<std::size_t>(c)], 10.0f);
  // Provisional positions: radius 1 at the slot's angle, both layers alike.
  const float tau = 2.0f * 3.1415927f / 12.0f;
  for (int s = 0; s < 12; ++s) {
    for (int l = 0; l < 2; ++l) {
      auto k = static_cast<std::size_t>(2 * s + l);
      EXPECT_NEAR(cs.cs_x[k], std::cos(s * tau), 1e-5f);
      EXPECT_NEAR(cs.cs_y[k], std::sin(s * tau), 1e-5f);
    }
  }
  EXPECT_EQ(windings().wdg_slots, 12);
  EXPECT_EQ(state().base.machine->tot_num_slot, 12);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
}

TEST(WindingLayoutTest, PhaseZonesFollowThePhaseCount) {
  struct Case {
    const char* name;
    float q, poles, m, span;
    std::vector<int> keys;
    float qm = 0.0f;  // slots in the model; 0: all of them
  };
  const Case cases[] = {
      {"one phase", 4, 2, 1, 2, {1, 1, -1, -1}},
      {"two phases", 8, 2, 2, 4, {1, 1, 2, 2, -1, -1, -2, -2}},
      {"four phases", 8, 2, 4, 4, {1, -4, 2, 3, -1, 4, -2, -3}},
      {"six phases", 12, 2, 6, 6, {1, 2, -5, -6, 3, 4, -1, -2, 5, 6, -3, -4}},
      {"three phases, alternative order", 12, 2, -3, 6, {1, 1, 2, 2, 3, 3, -1, -1, -2, -2, -3, -3}},
      // Slot 3 lies exactly on the border of the first and second 60 degree zone.
      {"three phases, slot on a zone border",
       12,
       2,
       3,
       6,
       {1, 1, -3, -3, 2, 2, -1, -1, 3, 3, -2, -2}},
      // 40000 pole pairs on 240000 slots: every slot lies on a zone border, and the offset that
      // puts it into the zone after the border is less than a millionth of a radian at
      // electrical angles of tens of radians.
      {"many poles, every slot on a zone border",
       240000,
       80000,
       3,
       3,
       {1, -3, 2, -1, 3, -2, 1, -3, 2, -1, 3, -2},
       12},
  };
  for (const Case& c : cases) {
    reset_state();
    std::string msg;
    const float qm = c.qm > 0.0f ? c.qm : c.q;
    ASSERT_EQ(layout(args(c.q, c.poles, c.m, 1, c.span, qm), msg), 0) << c.name << msg;
    EXPECT_EQ(layer_keys(1, 1), c.keys) << c.name;
  }
}

TEST(WindingLayoutTest, ToothCoilsWriteTwoAdjacentSidesOfOppositeSign) {
  std::string msg;
  GenWindingArgs a = args(12, 10, 3, 1, 1, 12);
  ASSERT_EQ(layout(a, msg), 0);
  const CoilSideTab& cs = windings().coil_sides;
  for (int c = 0; c < 12; c += 2) {
    EXPECT_EQ(cs.cs_wkey[static_cast<std::size_t>(c + 1)],
              -cs.cs_wkey[static_cast<std::size_t>(c)]);
  }
  // With a slot-pitch factor of 0.9 the second side lies 0.9 slot pitches after the first.
  reset_state();
  a[kWinAsym] = 0.9f;
  ASSERT_EQ(layout(a, msg), 0) << msg;
  const CoilSideTab& asym = windings().coil_sides;
  float tau = 2.0f * 3.1415927f / 12.0f;
  EXPECT_NEAR(std::atan2(asym.cs_y[1], asym.cs_x[1]), 0.9f * tau, 1e-5f);
  EXPECT_NEAR(std::atan2(asym.cs_y[3], asym.cs_x[3]), 2.9f * tau, 1e-5f);
}

TEST(WindingLayoutTest, ReturnSideLeavingABrokenPeriodKeepsItsSign) {
  // 9 of 36 slots at 4 poles: one pole pitch, the winding reverses from copy to copy.
  std::string msg;
  ASSERT_EQ(layout(args(36, 4, 3, 2, 8, 9), msg), 0) << msg;
  const CoilSideTab& cs = windings().coil_sides;
  ASSERT_EQ(cs.num_coil_sides, 18);
  // Slot 1: its coil stays in the model (side 17, slot 9 layer 1) and returns negated.
  EXPECT_EQ(cs.cs_wkey[16], -cs.cs_wkey[1]);
  // Slot 2: its coil leaves the model and re-enters in slot 1 layer 1 with the same sign.
  EXPECT_EQ(cs.cs_wkey[0], cs.cs_wkey[3]);
}

TEST(WindingLayoutTest, PhaseCurrentsFollowTheCurrentMode) {
  struct Case {
    const char* name;
    float mode, offset;
    float cur1[3], cur2[3];
  };
  const Case cases[] = {
      {"amplitude only", 0, 0, {5, 5, 5}, {0, 0, 0}},
      {"sine and cosine", 1, 0, {0, -4.330127f, 4.330127f}, {5, -2.5f, -2.5f}},
      {"cosine and sine with offset", -1, 30, {4.330127f, -4.330127f, 0}, {-2.5f, -2.5f, 5}},
      {"negative offset clears the imaginary parts",
       -1,
       -30,
       {4.330127f, -4.330127f, 0},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    reset_state();
    GenWindingArgs a = args(12, 4, 3, 2, 3, 12);
    a[kCurrInp] = c.mode;
    a[kDqOffset] = c.offset;
    std::string msg;
    ASSERT_EQ(layout(a, msg), 0) << c.name;
    const SavedWdgTab& sw = windings().saved;
    for (int n = 0; n < 3; ++n) {
      auto k = static_cast<std::size_t>(n);
      EXPECT_EQ(sw.sw_key[k], n + 1);
      EXPECT_EQ(sw.sw_type[k], 1);
      EXPECT_NEAR(sw.sw_cur1[k], c.cur1[n], 1e-4f) << c.name << " phase " << n + 1;
      EXPECT_NEAR(sw.sw_cur2[k], c.cur2[n], 1e-4f) << c.name << " phase " << n + 1;
    }
  }
}

TEST(WindingLayoutTest, InconsistentInputsAreRefusedWithTheirMessage) {
  struct Case {
    const char* name;
    GenWindingArgs a;
    std::string msg;
  };
  GenWindingArgs odd_asym = args(9, 8, 3, 2, 1, 9);
  odd_asym[kWinAsym] = 0.9f;
  const Case cases[] = {
      {"no slots", args(0, 4, 3, 2, 3, 12), " Total Number of slots = 0 "},
      {"one slot in the model", args(12, 4, 3, 2, 3, 1), " Number of slots <= 1"},
      {"model not a period", args(36, 4, 3, 2, 8, 10),
       "Number of slots total/FE-Model are not consistent"},
      {"slots and phases", args(12, 4, 5, 2, 3, 12),
       " Number of slots and even Phases are not consistent! "},
      {"seven phases: the last complaint stays", args(12, 4, 7, 2, 3, 12),
       " Number of slots and even Phases are not consistent! "},
      {"odd slots with asymmetric pitch", odd_asym,
       "Number of slots and asym. slot pitch are not consistent!"},
      {"no phases", args(12, 4, 0, 2, 3, 12), " Number of Phases m = 0 not allowed! "},
      {"no layers", args(12, 4, 3, 0, 3, 12), " Number of Layers per slot = 0 not allowed! "},
      {"no pole pairs", args(12, 1, 3, 2, 3, 12), " Number of Poles 2p < 2 not allowed! "},
      {"more coil sides than the table holds", args(240, 4, 3, 2, 3, 240),
       " Number of slot sides in FE-Model > 400 not allowed! "},
  };
  for (const Case& c : cases) {
    reset_state();
    CoilSideTab& cs = windings().coil_sides;  // the state of this case
    cs.num_coil_sides = 77;
    cs.cs_wkey[0] = 99;
    windings().saved.num_saved_wdgs = 55;
    std::string msg;
    testing::internal::CaptureStderr();
    EXPECT_EQ(layout(c.a, msg), 1) << c.name;
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(msg, c.msg) << c.name;
    // Nothing is generated.
    EXPECT_EQ(cs.num_coil_sides, 77) << c.name;
    EXPECT_EQ(cs.cs_wkey[0], 99) << c.name;
    EXPECT_EQ(windings().saved.num_saved_wdgs, 55) << c.name;
    // Quiet: the message line shows only the missing slots.
    EXPECT_EQ(shown, c.a[kTotNumSlot] < 1 ? " Total Number of slots\n" : "") << c.name;
  }
}

TEST(WindingLayoutTest, ComplaintsAreShownUnlessQuiet) {
  std::string msg;
  int err = 0;
  testing::internal::CaptureStderr();
  gen_winding_layout(args(12, 4, 7, 2, 3, 12), err, msg);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Number of slots and phases are not consistent!\n"
            " Number of slots, phases and layers are not consistent!\n"
            " Number of slots and even Phases are not consistent!\n");
  EXPECT_EQ(err, 1);
}

TEST(WindingLayoutTest, MoreThanTwoHundredPhasesAreRefusedEvenWhenQuiet) {
  std::string msg;
  testing::internal::CaptureStderr();
  EXPECT_EQ(layout(args(402, 4, 201, 1, 1, 402), msg), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Number of Phases m <=  200 allowed! Try again:\n");
  EXPECT_EQ(msg, " Number of Phases m <=  200 allowed! Try again:");
}

TEST(WindingLayoutTest, FiveLayersBecomeFourWithANotice) {
  std::string msg;
  int err = 0;
  testing::internal::CaptureStderr();
  gen_winding_layout(args(12, 4, 3, 5, 3, 12), err, msg);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Actual Restriction: max. Number of Layers per slot are 4\n");
  EXPECT_EQ(err, 0);
  EXPECT_EQ(msg, "max. Number of Layers per slot are 4");
  EXPECT_EQ(windings().coil_sides.num_coil_sides, 48);
  EXPECT_EQ(windings().gen.num_layers, 4);
  // Quiet: no notice, the same layout.
  reset_state();
  EXPECT_EQ(layout(args(12, 4, 3, 5, 3, 12), msg), 0);
  EXPECT_EQ(windings().coil_sides.num_coil_sides, 48);
}

TEST(WindingLayoutTest, GenerationStateKeepsTheDerivedValues) {
  GenWindingArgs a = args(36.4f, -4.0f, 3.0f, 2.0f, 8.0f, 36.0f);
  a[kNumWires] = 0.4f;  // below one turn: one turn
  a[kWdgLocation] = 2.7f;
  a[kCurrInp] = 0.7f;
  std::string msg;
  ASSERT_EQ(layout(a, msg), 0);
  const WdgGenState& g = windings().gen;
  EXPECT_EQ(g.num_phases, 3);
  EXPECT_EQ(g.num_layers, 2);
  EXPECT_EQ(g.coil_span, 8);
  EXPECT_EQ(g.num_wires, 1);
  EXPECT_EQ(g.wdg_location, 2);
  EXPECT_EQ(g.curr_inp, 1);
  EXPECT_EQ(state().base.machine->tot_num_slot, 36);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
  EXPECT_EQ(windings().coil_sides.cs_turns[0], 1.0f);
}

TEST(WindingLayoutTest, TemplateRecordKeepsTheArgumentsAsGiven) {
  struct Case {
    int location_before;  // what the script reader left in the record
    float location_arg;
    int location_after;
  };
  const Case cases[] = {
      {0, 2.7f, 2},   // a design macro's own record: the truncated location
      {-1, 1.0f, -1},  // the script's "centre the template left" keeps its sign
      {1, 2.0f, 2},
  };
  for (const Case& c : cases) {
    TplParamRec& rec = *state().model.tpl_params;
    rec = TplParamRec{};
    rec.wdg_location = c.location_before;
    GenWindingArgs a = args(36.4f, -4.0f, 3.0f, 2.0f, 8.0f, 36.0f);
    a[kNumWires] = 0.4f;
    a[kCurrent] = -7.5f;
    a[kWinAsym] = 1.0f;
    a[kWdgLocation] = c.location_arg;
    a[kCurrInp] = 0.7f;
    a[kDqOffset] = -30.0f;
    std::string msg;
    ASSERT_EQ(layout(a, msg), 0) << msg;
    EXPECT_EQ(rec.tot_num_slot, 36.4f);
    EXPECT_EQ(rec.num_poles, -4.0f);
    EXPECT_EQ(rec.num_phases, 3.0f);
    EXPECT_EQ(rec.num_layers, 2.0f);
    EXPECT_EQ(rec.num_wires, 0.4f);
    EXPECT_EQ(rec.current, -7.5f);
    EXPECT_EQ(rec.coil_span, 8.0f);
    EXPECT_EQ(rec.num_slots, 36.0f);
    EXPECT_EQ(rec.mat_type, 1.0f);
    EXPECT_EQ(rec.wind_type, 1.0f);
    EXPECT_EQ(rec.win_asym, 1.0f);
    EXPECT_EQ(rec.curr_inp, 0.7f);
    EXPECT_EQ(rec.wdg_location, c.location_after) << c.location_arg;
    EXPECT_EQ(rec.dq_offset, 0.0f);  // the offset is not part of the record's copy
  }
}

}  // namespace
}  // namespace winding_layout_test
}  // namespace quelm::model
