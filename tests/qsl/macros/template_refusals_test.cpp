// Templates built into the model a designer has: they keep the parts the model holds, and a
// template whose part would overlap them, or whose dimensions cannot be built, is refused by
// what is wrong (the parameter and its bound), the model left as it was. A value that the
// template cuts to its limit is cut, and the run says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_refusals_test {

// What the readers need beyond the default sets (as the default-set test gives them).
constexpr const char* kBeyondTheSets =
    "m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0 "
    "m.tot_num_holes = m.tot_num_sl m.num_holes_gen = m.num_sl_gen\n";

// The stator the rotor templates go into: the default STATOR_3 (bore 35 mm, outside 65 mm)
// with a coarser mesh.
std::string stator() { return default_set("STATOR_3") + kBeyondTheSets + "m.nodedist = 2\n"; }

// The elements of the model whose centre lies beyond the radius (mm): the stator's.
int elements_beyond(double radius_mm) {
  const model::EleTable& t = model::db().ele_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int type = 0;
    float x = 0.0f, y = 0.0f;
    model::get_ele_centre(k, type, x, y);
    if (std::hypot(x, y) > 0.001 * radius_mm) ++n;
  }
  return n;
}

// The messages of the run, after those of the program's sink.
class Said : public MessageSink {
 public:
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

class TemplateRefusals : public PreModelsFixture {
 protected:
  // The template after `before` (a set and its template, or none) with its default set and the
  // changes: "" when built, else the script error the call wrote.
  std::string build(const std::string& before_set, const char* before, const char* name,
                    const std::string& changes) {
    if (before != nullptr) {
      EXPECT_EQ(run(before_set), "");
      EXPECT_EQ(pre_models(before), "");
    }
    elements_ = model::get_numel();
    superelements_ = model::get_numse();
    chains_ = model::get_numnc();
    stator_elements_ = elements_beyond(34.0);
    EXPECT_EQ(run(default_set(name) + kBeyondTheSets + changes), "");
    auto sink = std::make_unique<Said>();
    said_ = sink.get();
    std::unique_ptr<MessageSink> program = std::move(state().base.messages);
    state().base.messages = std::move(sink);
    const std::string error = pre_models(name);
    messages_ = said_->texts;
    state().base.messages = std::move(program);
    return error;
  }
  // The model holds what it held before the call.
  void expect_unchanged() const {
    EXPECT_EQ(model::get_numel(), elements_);
    EXPECT_EQ(model::get_numse(), superelements_);
    EXPECT_EQ(model::get_numnc(), chains_);
  }
  bool said(std::string_view part) const {
    for (const std::string& t : messages_)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  int elements_ = 0, superelements_ = 0, chains_ = 0, stator_elements_ = 0;
  Said* said_ = nullptr;
  std::vector<std::string> messages_;
};

// Templates × the model they are built into: the stator stays whole; a part that would cross
// it is refused, also where the chains alone would have taken the stator's mesh (ROTOR_5,
// Magnets_EMB: the stator went from 1272 to 852 and 849 elements without a word).
TEST_F(TemplateRefusals, TemplatesKeepThePartsOfTheModelOrAreRefused) {
  struct Case {
    const char* name;
    bool after_stator;
    const char* changes;
    const char* refusal;  // the start of the refusal; nullptr: built beside the stator
  } cases[] = {
      // (A part whose radii reach across the stator is refused before its build, by the
      // radius and the stator's edge.)
      {"ROTOR_5", true, "", "m.rotor_re = 120 mm, below 33.99 mm: the stator's air-gap band"},
      {"ROTOR_5", false, "", nullptr},
      {"Magnets_EMB", true, "", "m.rotor_rad = 300 mm, below 33.99 mm: the stator's air-gap band"},
      {"Magnets_EMB", false, "", nullptr},
      {"ROTOR_KS2", true, "",
       "m.rotor_diam = 84 mm, at most 67.98 mm with m.slot_height = 19.5 mm, at most 17.96 mm: "
       "the stator's air-gap band"},
      {"Rotor_FC", true, "", "m.yoke_rad = 1080 mm, at most 34 mm: the stator's air-gap band"},
      {"Magnet-Sector", true, "", nullptr},
      {"ROTOR_2", true, "", nullptr},
      {"HOLE_TEETH", true, "", "No tooth found: m.hole_circle = 100 mm, the part from r 34 to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.after_stator ? " after STATOR_3" : " in a new model"));
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'parts')"), "");
    const std::string error =
        build(stator(), c.after_stator ? "STATOR_3" : nullptr, c.name, c.changes);
    if (c.refusal != nullptr) {
      EXPECT_NE(error.find(std::string("ERROR: pre_models(),  ") + c.name + ": " + c.refusal),
                std::string::npos)
          << error;
      expect_unchanged();
      continue;
    }
    EXPECT_EQ(error, "");
    EXPECT_GT(model::get_numnc(), chains_);
    EXPECT_EQ(elements_beyond(34.0), stator_elements_);
  }
}

// A part whose mesh leaves a share of its outline without elements is refused by its name, the
// area it meshed and the area of its outline, the model as it was: ROT_HSM laid over the node
// chains of STATOR_6_MAGN closes some of its regions on the stator's chains and meshed 76 % of
// its pole pitch, and said it was built. Alone it is built; so is a rotor whose shaped pole
// contour leaves the gap above it to the stator's band (Magnet Iron 3, 92 % of its ring).
TEST_F(TemplateRefusals, APartWhoseMeshFallsShortOfItsOutlineIsRefused) {
  struct Case {
    const char* before;   // the part built first (nullptr: a new model)
    const char* name;
    const char* refusal;  // nullptr: built
  } cases[] = {
      {"STATOR_6_MAGN", "ROT_HSM",
       "ROT_HSM: 3648.6 mm2 meshed of the 4764.7 mm2 of its outline (76 %); part not built"},
      {nullptr, "ROT_HSM", nullptr},
      {"STATOR_3", "Magnet Iron 3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " after " + (c.before != nullptr ? c.before : "nothing"));
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'outline')"), "");
    const std::string before_set =
        c.before != nullptr ? default_set(c.before) + kBeyondTheSets : std::string();
    const std::string error = build(before_set, c.before, c.name, "");
    if (c.refusal == nullptr) {
      EXPECT_EQ(error, "");
      EXPECT_GT(model::get_numel(), elements_);
      continue;
    }
    EXPECT_NE(error.find(std::string("ERROR: pre_models(),  ") + c.refusal), std::string::npos)
        << error;
    expect_unchanged();
  }
}

// The templates whose call takes more than their argument record (a message text of their own)
// are held to their outline as every template is: cad_muster1 (magnets out to r = 40 mm) laid
// over the node chains of STATOR_6_MAGN closes its regions on the stator's chains and meshed
// 1296.2 of the 1885 mm2 of its two-pole ring (68 %); its reader built it without a word.
// Alone the rotor is built.
TEST_F(TemplateRefusals, ATemplateWithAMessageOfItsOwnIsHeldToItsOutline) {
  constexpr const char* kMuster1 =
      "m.magn_rad = 40 m.yoke_rad = 20 m.magn_height = 3 m.magn_ori = 2 m.nodedist = 1 "
      "m.airgap = 0.6 m.mesh_airgap = 1 m.num_poles = 2 m.npols_gen = 1 m.zeroangl = 0 "
      "m.mcvkey_yoke = 'dummy'";
  struct Case {
    const char* before;   // the part built first (nullptr: a new model)
    const char* refusal;  // nullptr: built
  } cases[] = {
      {"STATOR_6_MAGN",
       "cad_muster1: 1296.2 mm2 meshed of the 1885 mm2 of its outline (68 %); part not built"},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before != nullptr ? c.before : "a new model");
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'own')"), "");
    if (c.before != nullptr) {
      ASSERT_EQ(run(default_set(c.before) + kBeyondTheSets + "m.nodedist = 2\n"), "");
      ASSERT_EQ(pre_models(c.before), "");
    }
    elements_ = model::get_numel();
    superelements_ = model::get_numse();
    chains_ = model::get_numnc();
    ASSERT_EQ(run(kMuster1), "");
    const std::string error = pre_models("cad_muster1");
    if (c.refusal == nullptr) {
      EXPECT_EQ(error, "");
      EXPECT_GT(model::get_numel(), elements_);
      continue;
    }
    EXPECT_NE(error.find(std::string("ERROR: pre_models(),  ") + c.refusal), std::string::npos)
        << error;
    expect_unchanged();
  }
}

// A part that joins the model may mesh a region they share anew, as the mover does with the
// air-gap band of a linear stator longer than its row: that is no overlap.
TEST_F(TemplateRefusals, AMoverMeshesTheBandItSharesWithTheStatorAnew) {
  constexpr const char* kLinearStator =
      "m.l_corner_x0 = 0 m.l_corner_y0 = 0 m.slot_height = 12 m.slot_h1 = 1 m.slot_h2 = 1 "
      "m.tip_slot = 3 m.yoke_height = 6 m.slot_r1 = 0 m.slot_r2 = 0 m.width_bz = 10 "
      "m.tooth_width = 5 m.nodedist = 1 m.cood_system = 1 m.airgap = 1 m.middle_line = 0 "
      "m.tot_num_sl = 6 m.num_sl_gen = 6 m.zeroangl = 0 m.mcvkey_yoke = 'dummy'";
  EXPECT_EQ(build(kLinearStator, "STATOR3_Linear", "M-Sector-Lin", ""), "");
  EXPECT_GT(model::get_numse(), superelements_);
}

// Holes cut into the teeth divide the superelements they lie in: that mesh goes, as the holes
// are node chains to be meshed with the part, and the run says so (it said nothing).
TEST_F(TemplateRefusals, HolesCutIntoThePartSayWhatTheyRemoved) {
  const std::string error =
      build(stator(), "STATOR_3", "HOLE_TEETH",
            "m.hole_circle = 44 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 m.hole_b1 = 0 m.hole_b2 = 0 "
            "m.hole_r_dist = 4 m.tot_num_sl = 12 m.num_sl_gen = 3");
  EXPECT_EQ(error, "");
  const int removed = elements_ - model::get_numel();
  ASSERT_GT(removed, 0);
  EXPECT_TRUE(said(" The holes removed " + std::to_string(removed) + " of the model's " +
                   std::to_string(elements_) + " elements; mesh the part again"))
      << (messages_.empty() ? "" : messages_.back());
}

// A template built with changes to its default set: refused with `refusal`, or built saying
// `said`.
struct RefusalCase {
  const char* name;
  const char* changes;
  const char* refusal;  // nullptr: built, saying `said`
  const char* said;
};

// HOLE_GENERAL and HOLE_MULTI with their default sets put their holes beyond the stator they
// are to cut (r 100 and 200 mm, the part from 34 to about 66 mm): they were meshed as floating
// regions beside it. Holes outside the part are refused by name; a first hole on the part's edge
// (at 0 degrees of the 0 to 90 degree stator) is laid as its half inside, where the whole hole
// hung out of the sector to y = -2.5 mm.
TEST_F(TemplateRefusals, HolesOutsideTheirPartAreRefusedAndAHoleOnItsEdgeIsHalved) {
  const RefusalCase cases[] = {
      {"HOLE_GENERAL", "m.tot_num_sl = 12 m.num_sl_gen = 3",
       " Holes outside the part: m.hole_circle = 100 mm, the part from r 34 to 66.", nullptr},
      {"HOLE_MULTI", "m.tot_num_sl = 12 m.num_sl_gen = 3",
       " Holes outside the part: m.hole_circle = 200 mm, the part from r 34 to 66.", nullptr},
      {"HOLE_GENERAL",
       "m.hole_circle = 60 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 m.hole_r_dist = 3 "
       "m.tot_num_sl = 12 m.num_sl_gen = 3",
       nullptr, " m.hole_first = 0 taken as 1: the first hole lies on the part's edge"},
      {"HOLE_GENERAL",
       "m.hole_circle = 60 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 m.hole_r_dist = 3 "
       "m.tot_num_sl = 12 m.num_sl_gen = 3 m.zeroangl = 1",
       " m.zeroangl = 1 degr: the first hole crosses the part's edge at 0 degr", nullptr},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'holes')"), "");
    const std::string error = build(stator(), "STATOR_3", c.name, c.changes);
    if (c.refusal != nullptr) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      expect_unchanged();
      continue;
    }
    EXPECT_EQ(error, "");
    EXPECT_TRUE(said(c.said)) << (messages_.empty() ? "" : messages_.back());
    ASSERT_EQ(logged("create_mesh()"), "");
    // No node of the model below the sector's first side.
    float lowest = 0.0f;
    const model::NodTable& t = model::db().nod_table;
    for (int k = 1; k <= t.hwm; ++k)
      if (t.in_use(k)) lowest = std::min(lowest, t.y[static_cast<std::size_t>(k)]);
    EXPECT_GT(lowest, -1e-6f);
  }
}

// Dimensions that make no part are refused by the parameter and its bound, the model as it was.
TEST_F(TemplateRefusals, ImpossibleDimensionsAreRefusedByName) {
  constexpr const char* kKlAsyn =
      "m.outside_diam = 100 m.inside_diam = 120 m.AK_bs2 = 1 m.AK_hs2 = 0.5 m.AK_b12 = 2 "
      "m.AK_h22 = 1 m.AK_b22 = 3 m.AK_b32 = 3 m.AK_h32 = 2 m.AK_b42 = 2 m.AK_h42 = 1 "
      "m.AK_bstr52 = 1 m.AK_h52 = 4 m.AK_b52 = 2 m.AK_h62 = 4 m.AK_b62 = 1.5 m.AK_bstr62 = 1 "
      "m.AK_h72 = 1 m.nodedist = 1 m.airgap = 1 m.tot_num_sl = 28 m.num_sl_gen = 2 "
      "m.zeroangl = 0 m.AK_mcvRotor = 'dummy' m.muerKeil = 1 m.lfedivliR = 0.9 m.AK_kappa2 = 2 "
      "m.AK_kappa3 = 3 m.AK_kappa4 = 4 m.AK_kappa5 = 5 m.AK_kappa6 = 6 m.AK_kappa7 = 7\n";
  struct Case {
    const char* name;
    bool after_stator;
    const char* changes;
    const char* refusal;  // a part of the refusal
  } cases[] = {
      // The magnet would reach down to r = 3.5 mm.
      {"Magnet-Sector", true, "m.yoke_rad = 12 m.condshaft_r = 12 m.magn_height = 30",
       "error in Magnet-Sector: m.magn_height = 30 mm: not below RA - RI = 21.5 mm"},
      // A part from r 20 to 31 mm.
      {"STATOR_2", false, "m.inside_rad = 30",
       "m.inside_rad = 30 mm not below m.yoke_rad = 20 mm (RI < RA)"},
      {"ROTOR_2", false, "m.inside_rad = 25",
       "m.inside_rad = 25 mm not below m.rotor_rad = 20 mm (RI < RA)"},
      {"STATOR_3", false, "m.tooth_width = -9", "Tooth width TW (m.tooth_width) below 0"},
      // No yoke radius: refused by the field, not as a build that failed for other fields.
      {"STATOR_KW", false, "m.yoke_rad = 0",
       "STATOR_KW: m.yoke_rad = 0 mm: no yoke radius to build the teeth on"},
      // (In a new model: its default pole surface, at 99 mm, lies beyond the bore of STATOR_3.)
      {"ROT_HSM", false, "m.core_width1 = -40", "Pole core width BPK (m.core_width1) below 0"},
      {"ROT_HSM", false, "m.core_width2 = -40", "Pole core width BPK2 (m.core_width2) below 0"},
      {"ROTOR_1", true, "m.tooth_width = -2.5",
       "Wrong rotor dimensions !! TW (m.tooth_width) = -2.5 mm not above 0"},
      {"ROTOR_KL_ASYN", false, kKlAsyn,
       "m.inside_diam = 120 mm not below m.outside_diam = 100 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'dimensions')"), "");
    const bool own_set = std::string_view(c.name) == "ROTOR_KL_ASYN";
    std::string error;
    if (own_set) {
      ASSERT_EQ(run(std::string(kBeyondTheSets) + c.changes), "");
      elements_ = model::get_numel(), superelements_ = model::get_numse();
      chains_ = model::get_numnc();
      error = pre_models(c.name);
    } else {
      error = build(stator(), c.after_stator ? "STATOR_3" : nullptr, c.name, c.changes);
    }
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    expect_unchanged();
  }
}

// Counts and widths that leave the slot generator nothing to build are refused by the field,
// its value and what is wrong, the model as it was; a count of slots to generate beyond the
// circle is taken as the circle and said so. Before, the generator stopped without a word: a
// stator without a bore was told "the build failed; no value of m.slot_height, ... tried builds
// it", ROTOR_3 without slot widths likewise, and one slot of STATOR_KS1 read " Angle ALFA
// inconsistent , corrected: m.tot_num_sl = 1, at least 8" (the note of the slot angle taken for
// the refusal). A reader's own words (" tot_num_sl= 0,  num_sl_gen = 0") take the field that
// is 0 and its bound after them.
TEST_F(TemplateRefusals, NothingToBuildIsRefusedByTheField) {
  const RefusalCase cases[] = {
      {"STATOR_3", "m.inside_diam = 0.001",
       "pre_models(),  STATOR_3: m.inside_diam = 0.001 mm: no bore to build the teeth on", nullptr},
      {"ROTOR_3", "m.slot_r1 = 0 m.b1_width = 0 m.b2_width = 0",
       "pre_models(),  m.b1_width = 0 mm, above 0 mm: a slot width (m.b2_width and m.slot_r1 are "
       "0 too)",
       nullptr},
      {"STATOR_KS1", "m.tot_num_sl = 1 m.num_sl_gen = 1",
       "pre_models(),  m.tot_num_sl = 1, at least 2: two slots", nullptr},
      {"STATOR_KS2", "m.tot_num_sl = 1 m.num_sl_gen = 1",
       "pre_models(),  m.tot_num_sl = 1, at least 2: two slots", nullptr},
      {"STATOR_BG", "m.tot_num_sl = 1 m.num_sl_gen = 1",
       "pre_models(),  m.tot_num_sl = 1, at least 2: two slots", nullptr},
      {"ROTOR_KS2", "m.tot_num_sl = 1 m.num_sl_gen = 1",
       "pre_models(),  m.tot_num_sl = 1, at least 2: two slots", nullptr},
      {"STATOR_3", "m.num_sl_gen = 0",
       "pre_models(),  tot_num_sl= 0,  num_sl_gen = 0: m.num_sl_gen = 0, at least 1", nullptr},
      {"STATOR_KS1", "m.num_sl_gen = 0",
       "pre_models(),  tot_num_sl= 0,  num_sl_gen = 0: m.num_sl_gen = 0, at least 1", nullptr},
      {"ROTOR_3", "m.num_sl_gen = 0", "pre_models(),  m.num_sl_gen = 0, at least 1: one pitch",
       nullptr},
      {"STATOR_3", "m.num_sl_gen = 13", nullptr,
       " m.num_sl_gen = 13 taken as 12: the full circle "},
      {"ROTOR_3", "m.num_sl_gen = 19", nullptr,
       " m.num_sl_gen = 19 taken as 18: the full circle "},
      {"ROTOR_4", "m.num_sl_gen = 99", nullptr,
       " m.num_sl_gen = 99 taken as 12: the full circle "},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'nothing')"), "");
    const std::string error = build("", nullptr, c.name, c.changes);
    if (c.refusal != nullptr) {
      EXPECT_NE(error.find(std::string("ERROR: ") + c.refusal + "\n"), std::string::npos)
          << error;
      expect_unchanged();
      continue;
    }
    EXPECT_EQ(error, "");
    EXPECT_GT(model::get_numel(), elements_);
    EXPECT_TRUE(said(c.said)) << (messages_.empty() ? "" : messages_.front());
  }
}

// The yoke and shaft below an induction-machine rotor slot, and that rotor above the yoke: a
// part that would take the other's mesh is refused as an overlap by what it would remove (the
// yoke's mirror, run on the joined piece, blamed "Error in Rotate"; the rotor named the missing
// "dummy" curve file), the model as it was; a yoke below the rotor's bore is built.
TEST_F(TemplateRefusals, YokeAndRotorSlotsRefuseToOverlapEachOther) {
  // 6 of 24 slots from 0 degrees, bore diameter set by each case.
  constexpr const char* kRotorSrAsyn =
      "m.outside_diam = 100 m.slot_hs = 0.5 m.wedge_width1 = 1.5 m.wedge_height = 1 "
      "m.wedge_width2 = 4 m.slot_bns = 3 m.slot_hkr = 0 m.slot_ho = 1 m.slot_hcuo = 6 "
      "m.slot_hzw = 1 m.slot_hcuu = 6 m.nodedist = 3 m.airgap = 1.5 m.lfedivliR = 0.95 "
      "m.num_layer = 2 m.tot_num_sl = 24 m.num_sl_gen = 6 m.zeroangl = 0 "
      "m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' m.muerKeil = 1\n";
  // 2 of 8 channel pitches from 0 degrees, outer radius set by each case.
  constexpr const char* kJochWelle =
      "m.JW_typeV2 = 1 m.JW_riJ2 = 10 m.JW_raVo2 = 25 m.JW_raVu2 = 17 m.JW_bVo2 = 3 "
      "m.JW_bVi2 = 4 m.JW_bVu2 = 2 m.JW_hVo2 = 3 m.JW_hVu2 = 2 m.JW_bSWo2 = 4 m.JW_bSWu2 = 6 "
      "m.JW_hSW2 = 4 m.JW_nodedistJW2 = 2 m.JW_tnSlotsJW2 = 8 m.JW_nSlotsgJW2 = 2 "
      "m.JW_zeroAngleJW2 = 0 m.JW_mcvJoch2 = 'dummy' m.JW_muerWelle2 = 500\n";
  struct Case {
    const char* first;
    const char* second;
    const char* sizes;
    bool refused;
  } cases[] = {
      {"ROTOR_SR_ASYN", "JOCH_WELLE", "m.inside_diam = 60 m.JW_raJ2 = 30", true},
      {"ROTOR_SR_ASYN", "JOCH_WELLE", "m.inside_diam = 60 m.JW_raJ2 = 45", true},
      {"JOCH_WELLE", "ROTOR_SR_ASYN", "m.inside_diam = 60 m.JW_raJ2 = 30", true},
      {"ROTOR_SR_ASYN", "JOCH_WELLE", "m.inside_diam = 66 m.JW_raJ2 = 30", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + ", then " + c.second + ": " + c.sizes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'yoke')"), "");
    ASSERT_EQ(run(std::string(kRotorSrAsyn) + kJochWelle + c.sizes), "");
    ASSERT_EQ(pre_models(c.first), "");
    elements_ = model::get_numel(), superelements_ = model::get_numse();
    chains_ = model::get_numnc();
    ASSERT_GT(elements_, 0);
    const std::string error = pre_models(c.second);
    if (!c.refused) {
      EXPECT_EQ(error, "");
      EXPECT_GT(model::get_numse(), superelements_);
      continue;
    }
    EXPECT_NE(error.find("ERROR: pre_models(),  " + std::string(c.second) +
                         ": Overlaps the model: would remove "),
              std::string::npos)
        << error;
    expect_unchanged();
  }
}

// A magnet wider than its pole is cut to the pole, as the templates do, and the run says so by
// the parameter's name.
TEST_F(TemplateRefusals, AMagnetWiderThanItsPoleIsCutAndTheRunSaysSo) {
  struct Case {
    const char* name;
    const char* before;
    const char* changes;
    const char* message;
  } cases[] = {
      {"Magnet-Sector", "STATOR_3", "m.magn_width = 150",
       " m.magn_width = 150 % wider than the pole: cut to the pole pitch"},
      {"M-Sector-Lin", "STATOR3_Linear", "m.magn_width = 150",
       " m.magn_width = 150 % wider than the pole: cut to 98 % of m.pole_width"},
      {"Magnet in Iron", "STATOR_3", "m.magn_width = 80",
       " m.magn_width = 80 mm wider than the pole: narrowed to its chord"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'widths')"), "");
    const std::string before =
        std::string_view(c.before) == "STATOR_3" ? stator() : default_set(c.before) + kBeyondTheSets;
    EXPECT_EQ(build(before, c.before, c.name, c.changes), "");
    EXPECT_GT(model::get_numel(), elements_);
    EXPECT_TRUE(said(c.message)) << (messages_.empty() ? "" : messages_.back());
  }
}

}  // namespace template_refusals_test
}  // namespace quelm::qsl::test
