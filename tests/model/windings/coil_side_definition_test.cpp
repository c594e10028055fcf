// Generated and read windings placed on a meshed stator ring: coil sides in their slots,
// windings with their colours, directions, turns and current densities; sector models with and
// without a broken period; the failures of the placement.
#include "model/windings/coil_side_definition.h"
#include "model/db/db_record_change.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "grf/grf_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_library.h"
#include "ring_model.h"

namespace quelm::model {
namespace {

using test::build_ring;
using test::Ring;
using test::RingSpec;

GenWindingArgs args(float q, float poles, float layers, float span, float qm) {
  GenWindingArgs a{};
  a[kTotNumSlot] = q;
  a[kNumPoles] = poles;
  a[kNumPhases] = 3.0f;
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

Ring ring(int q, int qm, int layers) {
  RingSpec spec;
  spec.slots_full = q;
  spec.slots_model = qm;
  spec.layers = layers;
  return build_ring(spec);
}

// The template's reference points: the label points of one slot (0-based), one per layer.
void refer_to_slot(const Ring& r, int slot) {
  CoilRefPoints& rp = windings().coil_ref_points;
  const auto& labels = r.slot_label[static_cast<std::size_t>(slot)];
  for (std::size_t l = 0; l < labels.size(); ++l) {
    rp.x[l] = labels[l].first;
    rp.y[l] = labels[l].second;
  }
}

// Signed winding key (key x stored direction) of the coil side in each slot's layer; 0 where
// the superelement is in no winding.
std::vector<int> slot_keys(const Ring& r, int layer) {
  std::vector<int> keys;
  for (const auto& layers : r.slot_se) {
    int se = layers[static_cast<std::size_t>(layer)], sr = 0, wb = 0;
    get_upkeys_se(2, se, sr, wb);
    int dir = 0;
    if (sr != 0) {
      SrFields f;
      read_sr(2, sr, f);
      dir = f.curdir;
    }
    keys.push_back(wb * dir);
  }
  return keys;
}

TEST(CoilSideDefinitionTest, SingleLayerWindingOfAFullModelFillsEverySlot) {
  Ring r = ring(12, 12, 1);
  refer_to_slot(r, 0);
  int err = 1;
  std::string msg;
  windings_generation(args(12, 2, 1, 6, 12), err, msg);
  ASSERT_EQ(err, 0) << msg;
  ASSERT_EQ(get_numwb(), 3);
  EXPECT_EQ(slot_keys(r, 0), (std::vector<int>{1, 1, -3, -3, 2, 2, -1, -1, 3, 3, -2, -2}));
  // Colours 2, 3, 5; one turns value of 10 for every coil side; the mode word 1.
  const int colours[] = {2, 3, 5};
  for (int wb = 1; wb <= 3; ++wb) {
    WbFields w;
    int k = wb;
    read_wb(2, k, w);
    EXPECT_EQ(w.col, colours[wb - 1]);
    EXPECT_EQ(w.nturns, 10.0f);
    EXPECT_EQ(w.word, 1);
    EXPECT_EQ(w.cur_re, 5.0f);
  }
  // Current densities +-N I / A, kind 1 and scale 1 in every coil side.
  for (std::size_t s = 0; s < 12; ++s) {
    int se = r.slot_se[s][0];
    SeFields f = read_se_fields(se);
    float area = calc_se_area(se);
    int key = slot_keys(r, 0)[s];
    EXPECT_NEAR(f.curd_re, (key > 0 ? 50.0f : -50.0f) / area, 1e-3f * 50.0f / area);
    EXPECT_EQ(f.curd_im, 0.0f);
    EXPECT_EQ(f.cond_typ, kWdgWiresCurrent);
    EXPECT_EQ(f.rlength, 1.0f);
    EXPECT_EQ(f.col, colours[std::abs(key) - 1]);
  }
  // The teeth stay outside every winding.
  for (int se : r.tooth_se) EXPECT_EQ(read_se_fields(se).srkey, 0);
  // The reference points were used up; the location column lists the windings.
  EXPECT_EQ(windings().coil_ref_points.x[0], 0.0f);
  EXPECT_EQ(windings().wdg_loc_keys.count[0], 3);
  EXPECT_EQ(windings().action_title, " Gen. Winding");
}

TEST(CoilSideDefinitionTest, GenerationFramesTheDrawingOnAllNodeChains) {
  // A quarter sector: the window of all node chains differs from the one the test starts with.
  // Whether the coil sides find their slots or not, the model is drawn in that window.
  struct Case {
    const char* name;
    int qm_mesh;
  };
  const Case cases[] = {{"winding placed", 9}, {"a coil side without mesh", 8}};
  for (const Case& c : cases) {
    reset_state();
    Ring r = ring(36, c.qm_mesh, 1);
    refer_to_slot(r, 0);
    const grf::Window start{-5.0f, 5.0f, -5.0f, 5.0f};
    grf::grf_state().zoom_window = start;
    set_window_ndchn(1);
    const grf::Window chains = grf::grf_state().zoom_window;
    ASSERT_NE(chains, start);
    grf::grf_state().zoom_window = start;
    int err = 1;
    std::string msg;
    testing::internal::CaptureStderr();
    windings_generation(args(36, 4, 1, 9, 9), err, msg);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(grf::grf_state().zoom_window, chains) << c.name;
  }
}

TEST(CoilSideDefinitionTest, DoubleLayerCoilSidesGoInnerLayerFirst) {
  // 36 slots, 4 poles, span 8: the two layers of many slots belong to different phases.
  std::string msg;
  int err = 1;
  gen_winding_layout(args(36, 4, 2, 8, 36), err, msg);
  ASSERT_EQ(err, 0);
  std::vector<int> inner, outer;
  const CoilSideTab& cs = windings().coil_sides;
  for (int s = 0; s < 36; ++s) {
    inner.push_back(cs.cs_wkey[static_cast<std::size_t>(2 * s)]);
    outer.push_back(cs.cs_wkey[static_cast<std::size_t>(2 * s + 1)]);
  }
  reset_state();
  Ring r = ring(36, 36, 2);
  refer_to_slot(r, 0);
  err = 1;
  windings_generation(args(36, 4, 2, 8, 36), err, msg);
  ASSERT_EQ(err, 0) << msg;
  EXPECT_EQ(slot_keys(r, 0), inner);
  EXPECT_EQ(slot_keys(r, 1), outer);
  EXPECT_NE(inner, outer);
}

TEST(CoilSideDefinitionTest, SectorModelTurnsOuterCoilSidesInAndReversesThemInABrokenPeriod) {
  struct Case {
    const char* name;
    int qm;
    std::vector<int> keys;
  };
  // Slot 2 is picked for the first coil side, so the last coil side of the table lands one
  // slot beyond the sector and is turned into slot 1.
  const Case cases[] = {
      {"quarter model, one pole: broken period", 9, {-2, 1, 1, 1, -3, -3, -3, 2, 2}},
      {"half model, two poles: periodic",
       18,
       {-2, 1, 1, 1, -3, -3, -3, 2, 2, 2, -1, -1, -1, 3, 3, 3, -2, -2}},
  };
  for (const Case& c : cases) {
    reset_state();
    Ring r = ring(36, c.qm, 1);
    refer_to_slot(r, 1);
    int err = 1;
    std::string msg;
    windings_generation(args(36, 4, 1, 9, static_cast<float>(c.qm)), err, msg);
    ASSERT_EQ(err, 0) << c.name << msg;
    EXPECT_EQ(slot_keys(r, 0), c.keys) << c.name;
  }
}

TEST(CoilSideDefinitionTest, RefusedGenerationKeepsTheModelsWindings) {
  // Each generation is refused on the model, which holds a winding of an earlier definition in
  // slot 4 (turns 3, current 1): that winding stays as it was, coil side and current density.
  struct Case {
    const char* name;
    int qm_mesh;                  // slot pitches the mesh holds (the winding needs 9)
    std::pair<float, float> ref;  // first reference point; (0, 0): the label point of slot 1
    const char* shown;            // the message of the placement
  };
  const Case cases[] = {
      {"a coil side without mesh", 8, {0.0f, 0.0f},
       " No Mesh in slot or Q or 2p not ok  ! Try again:"},
      {"the reference point outside the mesh", 9, {0.5f, 0.5f},
       " No Mesh at Pointer location  ! Try again:"},
  };
  for (const Case& c : cases) {
    reset_state();
    Ring r = ring(36, c.qm_mesh, 1);
    refer_to_slot(r, 0);
    if (c.ref.first != 0.0f) {
      windings().coil_ref_points.x[0] = c.ref.first;
      windings().coil_ref_points.y[0] = c.ref.second;
    }
    int wb = 0, status = 0;
    std::string text;
    def_wdg_se_xy(r.slot_label[3][0].first, r.slot_label[3][0].second, wb, 4, "OLD", 3, 1, 0, 1,
                  status, text);
    ASSERT_EQ(status, 0);
    const int se = r.slot_se[3][0];
    const SeFields before = read_se_fields(se);
    ASSERT_NE(before.curd_re, 0.0f);
    windings().coil_ref_points.x[2] = 0.123f;  // a further template point
    msk::msk_set_mode(msk::kRunBatch);  // a script's run: no picture to redraw in the new window
    int err = 1;
    std::string msg;
    testing::internal::CaptureStderr();
    windings_generation(args(36, 4, 1, 9, 9), err, msg);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.shown) + "\n") << c.name;
    EXPECT_EQ(err, 1) << c.name;
    EXPECT_EQ(msg, " No Mesh in slot or Q or 2p not ok  ! Try again:") << c.name;
    EXPECT_EQ(windings().coil_ref_points.x[2], 0.0f) << c.name;
    // The earlier winding, and it alone, is still there with its coil side.
    ASSERT_EQ(get_numwb(), 1) << c.name;
    int k = 1;
    WbFields w;
    read_wb(2, k, w);
    EXPECT_EQ(w.name.substr(0, 3), "OLD") << c.name;
    int s = se, sr = 0, owner = 0;
    get_upkeys_se(2, s, sr, owner);
    EXPECT_EQ(owner, 1) << c.name;
    const SeFields after = read_se_fields(se);
    EXPECT_EQ(after.curd_re, before.curd_re) << c.name;
    EXPECT_EQ(after.cond_typ, before.cond_typ) << c.name;
    EXPECT_EQ(after.col, before.col) << c.name;
  }
}

TEST(CoilSideDefinitionTest, GenerationReplacesTheModelsWindings) {
  // A placed generation: the earlier winding in slot 4 gives way to the three phases.
  Ring r = ring(12, 12, 1);
  int wb = 0, status = 0;
  std::string text;
  def_wdg_se_xy(r.slot_label[3][0].first, r.slot_label[3][0].second, wb, 4, "OLD", 3, 1, 0, 1,
                status, text);
  ASSERT_EQ(status, 0);
  refer_to_slot(r, 0);
  int err = 1;
  std::string msg;
  windings_generation(args(12, 2, 1, 6, 12), err, msg);
  ASSERT_EQ(err, 0) << msg;
  ASSERT_EQ(get_numwb(), 3);
  EXPECT_EQ(slot_keys(r, 0), (std::vector<int>{1, 1, -3, -3, 2, 2, -1, -1, 3, 3, -2, -2}));
}

TEST(CoilSideDefinitionTest, ReferencePointOutsideTheMeshGivesUpWithoutAsking) {
  Ring r = ring(12, 12, 1);
  windings().coil_ref_points.x[0] = 0.5f;  // far outside the ring
  windings().coil_ref_points.y[0] = 0.5f;
  msk::msk_set_mode(msk::kRunBatch);
  int err = 1;
  std::string msg;
  testing::internal::CaptureStderr();
  windings_generation(args(12, 2, 1, 6, 12), err, msg);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " No Mesh at Pointer location  ! Try again:\n");
  EXPECT_EQ(err, 1);
  EXPECT_EQ(get_numwb(), 0);
}

// Reading mode: the table holds the positions of a file; nothing is removed from the model.
void table_at_slots(const Ring& r, const std::vector<int>& slots, const std::vector<int>& keys,
                    const std::vector<float>& turns) {
  CoilSideTab& cs = windings().coil_sides;
  cs.num_coil_sides = static_cast<int>(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    cs.cs_wkey[i] = keys[i];
    cs.cs_x[i] = r.slot_label[static_cast<std::size_t>(slots[i])][0].first;
    cs.cs_y[i] = r.slot_label[static_cast<std::size_t>(slots[i])][0].second;
    cs.cs_turns[i] = turns[i];
  }
  SavedWdgTab& sw = windings().saved;
  sw.num_saved_wdgs = 2;
  for (std::size_t k = 0; k < 2; ++k) {
    sw.sw_key[k] = static_cast<int>(k) + 1;
    sw.sw_cur1[k] = 2.0f;
    sw.sw_cur2[k] = 0.0f;
    sw.sw_type[k] = kWdgWiresCurrent;
  }
}

TEST(CoilSideDefinitionTest, ReadingModeKeepsPositionsTurnsAndExistingWindings) {
  Ring r = ring(12, 12, 1);
  // An existing winding in slot 6.
  int old = 0, status = 0;
  std::string text;
  def_wdg_se_xy(r.slot_label[5][0].first, r.slot_label[5][0].second, old, 4, "OLD", 3, 1, 0, 1,
                status, text);
  ASSERT_EQ(status, 0);
  // Winding 1: slots 1, 4 (10 and 12 turns); winding 2: slots 3 and 3 again, and 6 (taken).
  table_at_slots(r, {0, 3, 2, 2, 5}, {1, -1, 2, -2, 2}, {10, 12, 10, 10, 10});
  windings().coil_ref_points.x[0] = r.slot_label[0][0].first;
  windings().coil_ref_points.y[0] = r.slot_label[0][0].second;
  int layers = 0, sections = 0, def_status = 9;
  def_coil_sides(kMachineRotating, layers, sections, def_status);
  EXPECT_EQ(def_status, 0);
  EXPECT_EQ(windings().action_title, " Read Winding");
  ASSERT_EQ(get_numwb(), 3);
  std::vector<int> keys = slot_keys(r, 0);
  // New windings take the keys 2 and 3 (the old one holds 1).
  EXPECT_EQ(keys, (std::vector<int>{2, 0, 3, -2, 0, 1, 0, 0, 0, 0, 0, 0}));
  // Turns 10 and 12: not uniform, each coil side keeps its own.
  WbFields w;
  int k = 2;
  read_wb(2, k, w);
  EXPECT_EQ(w.nturns, 0.0f);
  std::vector<std::int32_t> srs;
  get_wb_sr(2, srs);
  ASSERT_EQ(srs.size(), 2u);
  SrFields s1, s2;
  int a = srs[0], b = srs[1];
  read_sr(2, a, s1);
  read_sr(2, b, s2);
  EXPECT_EQ(s1.nturns + s2.nturns, 22);
  // The second coil side in slot 3 was skipped: winding 3 has one coil side.
  EXPECT_EQ(get_wb_sr(3, srs), 1);
}

}  // namespace
}  // namespace quelm::model

namespace quelm::model {
namespace {

TEST(CoilTwoPointsTest, OneCoilFromTwoRegions) {
  test::RingSpec spec;
  test::Ring r = test::build_ring(spec);
  const auto& a = r.slot_label[0][0];
  const auto& b = r.slot_label[5][0];
  int status = 9;
  def_coil_two_points(a.first, a.second, b.first, b.second, 20.0f, 3.0f, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(get_numwb(), 1);
  std::vector<int> keys;
  for (const auto& layers : r.slot_se) {
    int se = layers[0], sr = 0, wb = 0;
    get_upkeys_se(2, se, sr, wb);
    SrFields f;
    if (sr != 0) read_sr(2, sr, f);
    keys.push_back(wb * f.curdir);
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0}));
  WbFields w;
  int k = 1;
  read_wb(2, k, w);
  EXPECT_EQ(w.col, 2);
  EXPECT_EQ(w.nturns, 20.0f);
  EXPECT_EQ(w.cur_re, 3.0f);
}

TEST(CoilTwoPointsTest, FailuresAreShownAndEndTheCoil) {
  test::RingSpec spec;
  test::Ring r = test::build_ring(spec);
  const auto& a = r.slot_label[0][0];
  int status = 0;
  testing::internal::CaptureStderr();
  def_coil_two_points(1.0f, 1.0f, a.first, a.second, 20.0f, 3.0f, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " No mesh at pointer location\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(get_numwb(), 0);
  // The second point in the region of the first: it belongs to the winding already.
  testing::internal::CaptureStderr();
  def_coil_two_points(a.first, a.second, a.first, a.second, 20.0f, 3.0f, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Region belongs to a winding, try next or delete\n");
  EXPECT_EQ(status, 3);
}

}  // namespace
}  // namespace quelm::model
