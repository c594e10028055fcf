// The commutator armature winding: the realisability checks and their texts, the coil pitch,
// and the coils placed on a meshed two-layer ring (top coil side in the inner layer, the return
// side in the outer layer y slots on).
#include "model/windings/commutator_windings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace commutator_winding_test {
namespace {

struct Design {
  float type = 1, plex_lap = 1, plex_wave = 1, dir = 1, poles = 4, slots = 24, fe_slots = 24;
  float wires = 5, current = 2, wind_type = 1, layers = 1, pitch = 0, dc_ac = 0;
  std::array<float, 13> par() const {
    return {type, plex_lap, plex_wave, dir, poles, slots, fe_slots, wires, current, wind_type,
            layers, pitch, dc_ac};
  }
};

// Runs the generator quietly (as a script does); the status and the trimmed message.
std::pair<int, std::string> generate(const Design& d) {
  int status = 1;
  std::string message;
  const std::array<float, 13> p = d.par();
  gen_cmm_winding(p, status, message);
  return {status, std::string(trimmed(message))};
}

// A two-layer ring of `slots` slots (`in_model` of them meshed, all by default) with the
// reference points on slot 0.
test::Ring ring(int slots, int in_model = 0) {
  test::RingSpec spec;
  spec.slots_full = slots;
  spec.slots_model = in_model > 0 ? in_model : slots;
  spec.layers = 2;
  test::Ring r = test::build_ring(spec);
  CoilRefPoints& refs = windings().coil_ref_points;
  refs.x[0] = r.slot_label[0][0].first;
  refs.y[0] = r.slot_label[0][0].second;
  refs.x[1] = r.slot_label[0][1].first;
  refs.y[1] = r.slot_label[0][1].second;
  return r;
}

// The winding and the stored direction of the coil side in a superelement.
std::pair<int, int> owner(int se) {
  int key = se, sr = 0, wb = 0;
  get_upkeys_se(kByKey, key, sr, wb);
  SrFields s;
  if (sr != 0) read_sr(kByKey, sr, s);
  return {wb, s.curdir};
}

TEST(CommutatorWindingTest, LapWindingPlacedOnTheRing) {
  const test::Ring r = ring(24);
  Design d;
  ASSERT_EQ(generate(d), std::make_pair(0, std::string()));
  EXPECT_EQ(get_numwb(), 12);
  for (int i = 0; i < 24; ++i) {
    const auto top = owner(r.slot_se[static_cast<std::size_t>(i)][0]);
    EXPECT_EQ(top, std::make_pair(i % 12 + 1, 1)) << "slot " << i;
    const auto back = owner(r.slot_se[static_cast<std::size_t>((i + 6) % 24)][1]);
    EXPECT_EQ(back, std::make_pair(i % 12 + 1, -1)) << "slot " << i;
  }
  const CadParamHistory::Slot& h = state().model.cad_history->slot(kCmmHistorySlot);
  EXPECT_EQ(std::string(trimmed(h.name.view())), "GEN_CMM_WDG");
  EXPECT_EQ(h.values[5], 24.0f);
  EXPECT_EQ(control().model_part_idx, kCmmHistorySlot);
  EXPECT_EQ(windings().cmm.wdg_poles, 4);
}

TEST(CommutatorWindingTest, DuplexLapPitchBySense) {
  for (auto [dir, pitch] : {std::pair{1.0f, 7}, std::pair{2.0f, 5}}) {
    SCOPED_TRACE(pitch);
    const test::Ring r = ring(24);
    Design d;
    d.plex_lap = 2;
    d.dir = dir;
    ASSERT_EQ(generate(d).first, 0);
    EXPECT_EQ(owner(r.slot_se[0][0]).first, owner(r.slot_se[static_cast<std::size_t>(pitch)][1]).first);
    EXPECT_EQ(owner(r.slot_se[static_cast<std::size_t>(pitch)][1]).second, -1);
    reset_state();
  }
}

// A short-pitch factor beyond the pole pitch turns the coil back: it returns the other way
// round the circumference and still to a slot of the model.
TEST(CommutatorWindingTest, CoilsReturnWithinTheModelWhateverThePitch) {
  struct Case {
    float beta;
    int pitch, in_model;
  };
  for (const Case& c : {Case{12.0f, -6, 24}, Case{-20.0f, 26, 24}, Case{6.0f, 0, 24},
                        Case{12.0f, -6, 12}, Case{10.0f, -4, 12}}) {
    SCOPED_TRACE(testing::Message() << c.beta << " in " << c.in_model);
    const test::Ring r = ring(24, c.in_model);
    Design d;
    d.pitch = c.beta;
    d.fe_slots = static_cast<float>(c.in_model);
    ASSERT_EQ(generate(d).first, 0);
    for (int i = 0; i < c.in_model; ++i) {
      const int slot = ((i + c.pitch) % c.in_model + c.in_model) % c.in_model;
      const auto back = owner(r.slot_se[static_cast<std::size_t>(slot)][1]);
      EXPECT_EQ(back, std::make_pair(i % 12 + 1, -1)) << "slot " << i;
    }
    reset_state();
  }
}

TEST(CommutatorWindingTest, RefusalsAndTheirTexts) {
  struct Case {
    Design d;
    const char* text;
  };
  std::vector<Case> cases;
  auto with = [](auto change) {
    Design d;
    change(d);
    return d;
  };
  cases.push_back({with([](Design& d) { d.type = 4; }), "Type must be 1,2 or 3"});
  cases.push_back({with([](Design& d) { d.poles = 50; }), "Numbers of poles must be < 50"});
  cases.push_back({with([](Design& d) { d.poles = 5; }), "Numbers of poles must be even"});
  cases.push_back({with([](Design& d) { d.type = 3, d.plex_lap = 2; }),
                   "Numbers of plex of lap must be 1"});
  cases.push_back({with([](Design& d) { d.fe_slots = 7; }),
                   " Number of slots total / FE-Model are not consistent!"});
  // No slots on the whole circumference (a total below one half rounds to none) is no multiple
  // of the slots of the model either.
  cases.push_back({with([](Design& d) { d.slots = 0.4f; }),
                   " Number of slots total / FE-Model are not consistent!"});
  cases.push_back({with([](Design& d) { d.dir = 3; }), "VALUE MUST BE 1 OR 2"});
  cases.push_back({with([](Design& d) { d.layers = 2; }), "u must be 1, u>1 not implemented yet"});
  cases.push_back({with([](Design& d) { d.plex_lap = 3; }),
                   "Lap windings only available for m up to 2"});
  cases.push_back({with([](Design& d) { d.type = 2, d.plex_wave = 5; }),
                   "Wave windings only available for m up to 4"});
  cases.push_back({with([](Design& d) { d.plex_lap = 2, d.slots = d.fe_slots = 22; }),
                   "1.Symmetry condition N/a does not comply"});
  cases.push_back({with([](Design& d) { d.type = 2, d.slots = d.fe_slots = 22; }),
                   "Invalid Value for step of winding y"});
  // The step that the other sense would make whole is named whole, past the 60 characters of
  // the menu's message.
  cases.push_back({with([](Design& d) { d.type = 2, d.poles = 6, d.slots = d.fe_slots = 8; }),
                   "Invalid Value for step of winding y  Apply as retrogressive winding"});
  cases.push_back(
      {with([](Design& d) { d.type = 2, d.dir = 2, d.poles = 6, d.slots = d.fe_slots = 7; }),
       "Invalid Value for step of winding y  Apply as progressive winding"});
  cases.push_back({with([](Design& d) { d.type = 3, d.plex_wave = 3; }),
                   "Plex of wave and lap do not conform"});
  // 202 slots in the model make 404 coil sides: more than the coil-side table holds.
  cases.push_back({with([](Design& d) { d.slots = d.fe_slots = 202; }),
                   " Too many coil sides (> 400) or windings (> 200)"});
  for (const Case& c : cases) {
    EXPECT_EQ(generate(c.d), std::make_pair(1, std::string(c.text)));
    EXPECT_EQ(get_numwb(), 0);
  }
}

TEST(CommutatorWindingTest, WaveWindingsAndTheirEqualizers) {
  ring(21);
  Design wave;
  wave.type = 2;
  wave.slots = wave.fe_slots = 21;
  EXPECT_EQ(generate(wave).first, 0);  // (21 - 1) mod 2 = 0
  reset_state();

  struct Case {
    float poles, slots;
    const char* note;
  };
  for (const Case& c : {Case{6, 20, "Winding requires punga equalizers"},
                        Case{8, 22, "Winding requires type 2 equalizers"}}) {
    ring(static_cast<int>(c.slots));
    Design d;
    d.type = 2;
    d.plex_wave = 2;
    d.poles = c.poles;
    d.slots = d.fe_slots = c.slots;
    int status = 0;  // not quiet: the note shows
    std::string message;
    const std::array<float, 13> p = d.par();
    testing::internal::CaptureStderr();
    gen_cmm_winding(p, status, message);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.note), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_GT(get_numwb(), 0);
    reset_state();
  }
}

// Keeps the texts of the message line.
class SaidTexts : public MessageSink {
 public:
  explicit SaidTexts(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(trimmed(text)); }

 private:
  std::vector<std::string>& texts_;
};

// A script's call (quiet: the caller reports refusals itself) still learns that the winding it
// got needs equalizers: the note is on the message line, the winding generated.
TEST(CommutatorWindingTest, AScriptIsToldOfTheEqualizersItsWindingNeeds) {
  std::vector<std::string> said;
  state().base.messages = std::make_unique<SaidTexts>(said);
  ring(20);
  Design d;
  d.type = 2;
  d.plex_wave = 2;
  d.poles = 6;
  d.slots = d.fe_slots = 20;
  EXPECT_EQ(generate(d), std::make_pair(0, std::string()));
  EXPECT_GT(get_numwb(), 0);
  EXPECT_NE(std::find(said.begin(), said.end(), "Winding requires punga equalizers"), said.end());
  reset_state();
}

TEST(CommutatorWindingTest, FortyEightPolesAreAccepted) {
  ring(48);
  Design d;
  d.poles = 48;
  d.slots = d.fe_slots = 48;
  EXPECT_EQ(generate(d).first, 0);
}

TEST(CommutatorWindingTest, DirectCurrentChangesSignEveryPolePitch) {
  ring(12);
  Design d;
  d.poles = 2;
  d.slots = d.fe_slots = 12;
  d.current = 3.0f;
  ASSERT_EQ(generate(d).first, 0);
  const SavedWdgTab& sw = windings().saved;
  ASSERT_EQ(sw.num_saved_wdgs, 12);
  for (int j = 0; j < 12; ++j) EXPECT_EQ(sw.sw_cur1[static_cast<std::size_t>(j)], j < 6 ? 3.0f : -3.0f);
  d.dc_ac = 1;
  reset_state();
  ring(12);
  ASSERT_EQ(generate(d).first, 0);
  const float theta = 1.0f * 6.2831855f / 12.0f;
  EXPECT_NEAR(windings().saved.sw_cur1[0], 3.0f * std::sin(theta), 1e-5f);
  EXPECT_NEAR(windings().saved.sw_cur2[0], 3.0f * std::cos(theta), 1e-5f);
}

}  // namespace
}  // namespace commutator_winding_test
}  // namespace quelm::model
