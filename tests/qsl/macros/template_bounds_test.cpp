// Templates given dimensions their geometry cannot build: each is refused by the field's name,
// its value and the bound it breaks, with the model as it was, instead of by the step that
// failed ("Error in Rotate, delete all Nd-chains"); a value the template corrects is taken and
// said. One row per template and family of dimensions: the part's radii, the slot against the
// yoke, widths against the pitch, counts against those on the circle, the part against the
// air-gap band of the part built before, and the element table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_hooks.h"
#include "msk/mask_library.h"
#include "model/db/db_columns.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_bounds_records.h"
#include "model/templates/template_records.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_bounds_test {

constexpr const char* kBeyondTheSets =
    "m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0 "
    "m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' m.muerCase = 1 m.muerKeil = 1 "
    "m.lfedivliS = 1 m.lfedivliR = 1 m.tot_num_holes = m.tot_num_sl "
    "m.num_holes_gen = m.num_sl_gen m.el_order_ag = 1\n";

// The parts built first: the default STATOR_3 (bore 35 mm, its band down to 33.5 mm), a STATOR_2
// of bore 21 mm (band from 20 mm) and the default STATOR_ASYN (bore 110 mm, band from 109.33).
constexpr const char* kStator3 = "STATOR_3";
constexpr const char* kStator2 = "STATOR_2";
constexpr const char* kStatorAsyn = "STATOR_ASYN";
constexpr const char* kStator2Set =
    "m.inside_rad = 21 m.yoke_rad = 35 m.slot_depth = 8 m.num_layer = 0 m.tot_num_sl = 12 "
    "m.num_sl_gen = 3";

// ROTOR_SR_ASYN has no default set: one within its checks.
constexpr const char* kRotorSrAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.slot_hs = 0.5 m.wedge_width1 = 1.5 "
    "m.wedge_height = 1 m.wedge_width2 = 4 m.slot_bns = 3 m.slot_hkr = 0 m.slot_ho = 1 "
    "m.slot_hcuo = 6 m.slot_hzw = 1 m.slot_hcuu = 6 m.nodedist = 3 m.airgap = 1.5 "
    "m.num_layer = 2 m.tot_num_sl = 24 m.num_sl_gen = 1 m.zeroangl = 82.5\n";
// Nor have the cage rotor and the yoke with its shaft.
constexpr const char* kRotorKlAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.AK_bs2 = 1 m.AK_hs2 = 0.5 m.AK_b12 = 2 "
    "m.AK_h22 = 1 m.AK_b22 = 3 m.AK_b32 = 3 m.AK_h32 = 2 m.AK_b42 = 2 m.AK_h42 = 1 "
    "m.AK_bstr52 = 1 m.AK_h52 = 4 m.AK_b52 = 2 m.AK_h62 = 4 m.AK_b62 = 1.5 m.AK_bstr62 = 1 "
    "m.AK_h72 = 1 m.nodedist = 1 m.airgap = 1 m.tot_num_sl = 28 m.num_sl_gen = 2 m.zeroangl = 0 "
    "m.AK_mcvRotor = 'dummy' m.muerKeil = 0.5 m.lfedivliR = 0.9 m.AK_kappa2 = 2 m.AK_kappa3 = 3 "
    "m.AK_kappa4 = 4 m.AK_kappa5 = 5 m.AK_kappa6 = 6 m.AK_kappa7 = 7\n";
constexpr const char* kJochWelleSet =
    "m.JW_typeV2 = 1 m.JW_raJ2 = 100 m.JW_riJ2 = 40 m.JW_raVo2 = 85 m.JW_raVu2 = 60 "
    "m.JW_bVo2 = 8 m.JW_bVi2 = 12 m.JW_bVu2 = 6 m.JW_hVo2 = 10 m.JW_hVu2 = 8 m.JW_bSWo2 = 10 "
    "m.JW_bSWu2 = 14 m.JW_hSW2 = 10 m.JW_nodedistJW2 = 1 m.JW_tnSlotsJW2 = 8 "
    "m.JW_nSlotsgJW2 = 2 m.JW_zeroAngleJW2 = 0 m.JW_mcvJoch2 = 'dummy' m.JW_muerWelle2 = 500 "
    "m.lfedivliR = 1\n";

class Said : public MessageSink {
 public:
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

class TemplateBounds : public PreModelsFixture {
 protected:
  std::string set_of(const std::string& name) {
    if (name == "ROTOR_SR_ASYN") return std::string(kRotorSrAsynSet) + kBeyondTheSets;
    if (name == "ROTOR_KL_ASYN") return std::string(kRotorKlAsynSet) + kBeyondTheSets;
    if (name == "JOCH_WELLE") return std::string(kJochWelleSet) + kBeyondTheSets;
    return default_set(name) + kBeyondTheSets;
  }
  // Builds `before` (with its default set and `before_changes`), then runs the template with its
  // default set and `changes`: "" when built, else the error the script got.
  std::string build(const char* before, const char* before_changes, const char* name,
                    const char* changes) {
    if (before != nullptr) {
      EXPECT_EQ(run(set_of(before) + " m.nodedist = 2 " + before_changes), "");
      EXPECT_EQ(pre_models(before), "");
    }
    elements_ = model::get_numel();
    superelements_ = model::get_numse();
    chains_ = model::get_numnc();
    EXPECT_EQ(run("m = m or {} " + set_of(name) + changes), "");
    auto sink = std::make_unique<Said>();
    Said* said = sink.get();
    std::unique_ptr<MessageSink> program = std::move(state().base.messages);
    state().base.messages = std::move(sink);
    const std::string error = pre_models(name);
    messages_ = said->texts;
    state().base.messages = std::move(program);
    return error;
  }
  bool unchanged() const {
    return model::get_numel() == elements_ && model::get_numse() == superelements_ &&
           model::get_numnc() == chains_;
  }
  bool said(std::string_view part) const {
    for (const std::string& t : messages_)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  int elements_ = 0, superelements_ = 0, chains_ = 0;
  std::vector<std::string> messages_;
};

// Every refusal names its field with the value and the bound (where the template has words of
// its own for it, after them), and leaves the model as the call found it.
TEST_F(TemplateBounds, ImpossibleDimensionsAreRefusedByFieldValueAndBound) {
  struct Case {
    const char* name;
    const char* before;          // part built first (nullptr: a new model)
    const char* before_changes;  // beside its default set
    const char* changes;         // beside the template's default set
    const char* refusal;         // a part of the script's error
  } cases[] = {
      // The general slot generator: the slot against the yoke (the bound of the yoke's own area,
      // 1 mm builds, 0.7 mm does not; the template's own words where it has them), the slots
      // against the teeth, the opening of a rotor slot against its pitch.
      {"STATOR_3", nullptr, "", "m.slot_height = 29.5", "m.slot_height = 29.5 mm, at most 29.2"},
      {"STATOR_3", nullptr, "", "m.slot_height = 30",
       " height slot greater ABS(RA - RI)/2: m.slot_height = 30 mm, at most 29.2"},
      {"STATOR_3", nullptr, "", "m.tot_num_sl = 3", "m.tot_num_sl = 3, at least 4"},
      {"STATOR_3", nullptr, "", "m.tooth_width = 19", "m.tooth_width = 19 mm, at most 18."},
      {"STA/ROT_3", nullptr, "", "m.inside_diam = 0", "pre_models(), RA = 0, RI = 0: m.inside_diam = 0 mm, above 0 mm"},
      {"STATOR_3", nullptr, "",
       "m.yoke_diam = 94.976 m.inside_diam = 147.882 m.slot_height = 25.145 m.slot_h1 = 1 "
       "m.slot_h2 = 1.3 m.slot_width = 14 m.tooth_width = 6.54 m.airgap = 0 m.tot_num_sl = 36 "
       "m.num_sl_gen = 2 m.nodedist = 2",
       "m.slot_width = 14 mm, at most 3."},
      {"STATOR_1", nullptr, "", "m.tot_num_sl = 4 m.num_sl_gen = 1",
       "error in STATOR_1: m.tot_num_sl = 4, at least 6"},
      {"STATOR_2", nullptr, "", "m.inside_rad = 0", "m.inside_rad = 0 mm, above 0 mm"},
      {"STATOR_4", nullptr, "", "m.slot_height = 40",
       "height slot greater ABS(RA - RI)/2: m.slot_height = 40 mm, at most 29.88 mm"},
      {"STATOR_5", nullptr, "", "m.num_poles = 0", "m.num_poles = 0, above 0"},
      {"STATOR_KW", nullptr, "", "m.tot_num_sl = 0", "TOT_TOOTH = 0: m.tot_num_sl = 0, above 0"},
      {"STATOR_BG", nullptr, "", "m.tooth_width = 0", "T_WIDTH1 = 0: m.tooth_width = 0 mm, above 0"},
      {"STATOR_KS1", nullptr, "", "m.slot_height = 50",
       "height slot greater ABS(yoke_diam - inside_diam)/2: m.slot_height = 50 mm, at most 38.1 mm"},
      {"STATOR_KS2", nullptr, "", "m.inside_diam = 0",
       "pre_models(), yoke_diam = 0, inside_diam = 0: m.inside_diam = 0 mm, above 0 mm"},
      {"STATOR_KS3", nullptr, "", "m.tot_num_sl = 0",
       "tot_num_sl= 0,  num_sl_gen = 0: m.tot_num_sl = 0, at least 4"},
      // (The bound is the deepest slot the call builds: the search's tries are held to the
      // call's checks; 43.9 mm, which the routine laid, is refused by its mesh, 88 % of its
      // outline.)
      {"Stator_OFRUN", nullptr, "", "m.slot_height = 60", "m.slot_height = 60 mm, at most 37.96"},
      {"Stator_S41", nullptr, "", "m.inside_diam = 0", "m.inside_diam = 0 mm, above 0 mm"},
      {"STATOR_7", nullptr, "", "m.num_sl_gen = 5",
       "NUM_SL_GEN .GT. TOT_NUM_SL/2: the copies would overlap: m.num_sl_gen = 5, at most 4"},
      {"STAT/ROT_7", nullptr, "", "m.tot_num_sl = 1", "m.tot_num_sl = 1, at least 2"},
      {"STATOR3_Linear", nullptr, "", "m.tooth_width = 30",
       "Tooth width TW .GE. width BZ: m.tooth_width = 30 mm, below 25 mm"},
      {"STATOR_SR", nullptr, "", "m.slot_bottom_r = 14", "m.slot_bottom_r = 14 mm, below 12 mm"},
      {"STATOR_ASYN", nullptr, "", "m.num_sl_gen = 25",
       "number of teeth total .GT. generated teeth: m.num_sl_gen = 25, at most 24"},
      {"STATOR_flswi", nullptr, "", "m.tot_num_sl = 0", "m.tot_num_sl = 0, above 0"},
      {"STATOR_6_MAGN", nullptr, "", "m.npols_gen = 3",
       "Poles to generate > poles on the circle: m.npols_gen = 3, at most 2"},
      // The rotors: against the stator's air-gap band, their counts and radii.
      {"ROTOR_2", kStator2, kStator2Set, "m.inside_rad = 5 m.rotor_rad = 20",
       "m.rotor_rad = 20 mm, at most 19.99 mm"},
      {"ROTOR_ASYN", kStatorAsyn, "", "m.stator_diam = 220 m.inside_diam = 60 m.airgap = 1",
       "m.airgap = 1 mm, above 1.01 mm"},
      {"ROTOR_ASYN", nullptr, "", "m.tot_num_sl = 0",
       "Number of teeth not defined: m.tot_num_sl = 0, at least 3"},
      {"ROTOR_ASYN", nullptr, "", "m.num_sl_gen = 30", "m.num_sl_gen = 30, at most 18"},
      {"ROTOR_1", nullptr, "", "m.num_sl_gen = 13", "Wrong number of slots !!: m.num_sl_gen = 13"},
      {"ROTOR_3", nullptr, "", "m.inside_diam = 30",
       "Inner Diameter .GT.  Diameter Rotor: m.inside_diam = 30 mm, at most 26 mm"},
      {"ROTOR_4", nullptr, "", "m.rotor_rad = 0", "m.rotor_rad = 0 mm, above 0 mm"},
      {"ROTOR_5", nullptr, "", "m.num_sl_gen = 11",
       "Slots to generate > total slots: m.num_sl_gen = 11, at most 10"},
      {"ROTOR_8", nullptr, "", "m.rotor_diam = 0", "m.rotor_diam = 0 mm, above 0 mm"},
      {"ROTOR_KS2", nullptr, "", "m.tot_num_sl = 0", "m.tot_num_sl = 0, above 0"},
      {"ROTOR_KS3", nullptr, "", "m.tot_num_sl = 0", "m.tot_num_sl = 0, above 0"},
      {"ROT_HSM", nullptr, "", "m.tot_num_sl = 0", "m.tot_num_sl = 0, above 0"},
      {"ROTOR_SR", nullptr, "", "m.tot_num_sl = 2", "Number of poles < 3: m.tot_num_sl = 2, at least 3"},
      {"ROTOR_SR_ASYN", nullptr, "", "m.tot_num_sl = 0", "m.tot_num_sl = 0, above 0"},
      {"Rotor_FC2", nullptr, "", "m.num_poles = 0", "m.num_poles = 0, above 0"},
      // The magnet rotors.
      {"Magnet in Iron", nullptr, "", "m.num_poles = 1", "Number of poles < 2: m.num_poles = 1, at least 2"},
      {"Magnet Iron 2", nullptr, "", "m.num_poles = 2", "Number of poles < 3: m.num_poles = 2, at least 3"},
      {"Magnet Iron 3", nullptr, "", "m.magn_rad = 0", "m.magn_rad = 0 mm, above 0 mm"},
      {"Magnet Iron 4", nullptr, "", "m.num_poles = 0",
       "Number of poles  = 0: m.num_poles = 0, at least 18"},
      {"Magnet Iron 5", nullptr, "", "m.num_poles = 1", "m.num_poles = 1, at least 2"},
      {"Magnet Iron V", nullptr, "", "m.num_poles = 1", "m.num_poles = 1, at least 2"},
      {"Magnet+Reluct", nullptr, "", "m.num_poles = 1", "m.num_poles = 1, at least 2"},
      {"Magnet-Sector", nullptr, "", "m.num_poles = 0", "Number of poles  = 0: m.num_poles = 0, at least 2"},
      {"MAGNET", nullptr, "", "m.num_poles = 0", "m.num_poles = 0, above 0"},
      // One magnet a stator pole in a new model lays the two air-gap layers alone, open-ended
      // chains: it stopped the script with the mesh's box "Red lines are open ended".
      {"MAGNET", nullptr, "",
       "m.st_ma_num = 1 m.ro_ma_num = 0 m.st_diam = 120 m.st_d4s = 80 m.st_drs = 72 "
       "m.st_ma_height = 5 m.st_ma_width = 15",
       "MAGNET: m.st_ma_num = 1, at least 2: the two magnets a stator pole lays chains with"},
      {"MAGNET_N", nullptr, "", "m.num_poles = 0", "m.num_poles = 0, above 0"},
      {"MAGNET_SHELL", nullptr, "", "m.num_poles = 0", "m.num_poles = 0, above 0"},
      {"Magnets_EMB", nullptr, "", "m.num_poles = 0", "TOT_TOOTH = 0: m.num_poles = 0, above 0"},
      {"Magnet-VAC", nullptr, "", "m.num_poles = 2",
       "Number of poles should be 4 or more: m.num_poles = 2, at least 4"},
      {"Magnet_BG", nullptr, "", "m.num_poles = 0", "m.num_poles = 0, above 0"},
      {"M-Sector-Lin", nullptr, "", "m.num_poles = 0", "m.num_poles = 0, above 0"},
      // The element table: copies the model cannot hold, named as the mesh commands name the
      // limit, with the count needed and the field of the node distance.
      {"Rotor_FC", nullptr, "", "m.npols_gen = 38",
       "Model limit reached: elements (70000 at most, 95532 needed): m.nodedist = 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'bounds')"), "");
    const std::string error = build(c.before, c.before_changes, c.name, c.changes);
    EXPECT_NE(error.find("ERROR: pre_models(), "), std::string::npos) << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_EQ(error.find("Error in Rotate"), std::string::npos) << error;
    EXPECT_TRUE(unchanged()) << model::get_numel() << " elements, " << elements_ << " before";
  }
}

// A template's own checks (its radii in their order, a slot between its diameters, a magnet of
// no size) are refused in the template's words with the field typed, its value and its bound
// after them, not by the words alone ("ROTOR_KS2: DI > DA" left the designer to guess which of
// m.rotor_diam and m.inside_diam was meant); a new model each, nothing built.
TEST_F(TemplateBounds, ATemplatesOwnCheckNamesTheFieldItsValueAndBound) {
  struct Case {
    const char* name;
    const char* changes;  // beside the template's default set
    const char* refusal;  // a part of the script's error
  } cases[] = {
      // The inner diameter told leaves the slot its height (at the outer one, 84 mm, the slot
      // height was told "at most 0 mm" with it).
      {"ROTOR_KS2", "m.inside_diam = 90",
       "ROTOR_KS2: DI > DA: m.inside_diam = 90 mm, at most 44.75 mm\n"},
      {"ROTOR_KS3", "m.inside_diam = 60",
       "ROTOR_KS3: DI > DA: m.inside_diam = 60 mm, at most 29.53 mm\n"},
      {"STATOR_KS1", "m.inside_diam = 150 m.slot_height = 4",
       "STATOR_KS1: DI > DA: m.inside_diam = 150 mm, at most 140 mm"},
      {"STATOR_KS3", "m.inside_diam = 150 m.slot_height = 4",
       "STATOR_KS3: DI > DA: m.inside_diam = 150 mm, at most 100 mm"},
      {"Stator_OFRUN", "m.inside_diam = 210 m.slot_height = 4",
       "Stator_OFRUN: DI > DA: m.inside_diam = 210 mm, at most 1"},
      {"ROTOR_8", "m.inside_diam = 30", "ROTOR_8: DI > DR_RA: m.inside_diam = 30 mm, at most 24 mm"},
      {"ROTOR_8", "m.slot_hz = 13", "ROTOR_8: HZ > DR_RA: m.slot_hz = 13 mm, at most 12 mm"},
      {"ROTOR_8", "m.slot_rz = 1", "ROTOR_8: RZ < DS: m.slot_rz = 1 mm, at least 2 mm"},
      {"ROTOR_8", "m.slot_rz = 11", "ROTOR_8: RZ > HZ: m.slot_rz = 11 mm, at most 10."},
      {"ROTOR_5", "m.rotor_ae = 130",
       "ROTOR_5: Radii: RE > RA > RI >= RO >= 0 required: m.rotor_ae = 130 mm, below 120 mm"},
      // Its node distance, winding layers and the slot's side: a radial slot's tooth angle
      // within the pitch (36 degr of 10 slots; the field, a width or an angle by the slot's
      // kind, is told in the width's mm), a parallel slot's width within RI.
      {"ROTOR_5", "m.nodedist = 0",
       "ROTOR_5: Relative node distance must be > 0: m.nodedist = 0, above 0"},
      {"ROTOR_5", "m.num_layer = 0",
       "ROTOR_5: Number of winding layers: 1 .. 5: m.num_layer = 0, at least 1"},
      {"ROTOR_5", "m.num_layer = 6",
       "ROTOR_5: Number of winding layers: 1 .. 5: m.num_layer = 6, at most 5"},
      {"ROTOR_5", "m.slot_b_ang = 40",
       "ROTOR_5: Tooth angle A0 outside 0 .. slot pitch: m.slot_b_ang = 40 degr, at most 36 degr"},
      {"ROTOR_5", "m.slot_b_ang = -1",
       "ROTOR_5: Tooth angle A0 outside 0 .. slot pitch: m.slot_b_ang = -1 degr, at least 0 degr"},
      {"ROTOR_5", "m.slot_ori = 2 m.slot_b_ang = 70",
       "ROTOR_5: Slot width B >= RI: m.slot_b_ang = 70 mm, below 60 mm"},
      {"ROTOR_5", "m.slot_ori = 2 m.slot_b_ang = -1",
       "ROTOR_5: Slot width B >= RI: m.slot_b_ang = -1 mm, at least 0 mm"},
      {"Magnet Iron 3", "m.yoke_rad = 40",
       "Magnet Iron 3: Radius RI > RA: m.yoke_rad = 40 mm, at most 30 mm"},
      {"Magnet Iron 2", "m.magn_height = 0",
       "Magnet Iron 2: Magnet height HM <= 0: m.magn_height = 0 mm, above 0 mm"},
      {"Magnet Iron V", "m.magn_width = 0",
       "Magnet Iron V: Magnet width BM too small: m.magn_width = 0 mm, above 0 mm"},
      {"Magnet in Iron", "m.yoke_rad = 0",
       "Magnet in Iron: Radius RI too small: m.yoke_rad = 0 mm, at least 0.001 mm"},
      {"Magnet-VAC", "m.magn_height = 0",
       "Magnet-VAC: Magnet height HM not defined: m.magn_height = 0 mm, at least 0.001 mm"},
      {"Magnet-Sector", "m.magn_width = 0", "Magnet width  = 0: m.magn_width = 0"},
      {"STATOR_flswi", "m.magn_width = 0",
       "STATOR_flswi: Magnet width BM must be positive: m.magn_width = 0 mm, above 0 mm"},
      {"STATOR_SR", "m.slot_tps = 50", "STATOR_SR: PR .GT. 45.: m.slot_tps = 50 degr, at most 45 degr"},
      {"ROTOR_SR", "m.rotpolta = 50", "ROTOR_SR: PR .GT. 45.: m.rotpolta = 50 degr, at most 45 degr"},
      {"ROTOR_SR", "m.shaftrad = -1",
       "ROTOR_SR: Radii not defined: RA > 0, Rsh >= 0, RA <> Rsh: m.shaftrad = -1 mm, at least 0 mm"},
      {"STATOR_KW", "m.airgap = 0.1",
       "STATOR_KW: Size of airgap too small: m.airgap = 0.1 mm, at least 0.2 mm"},
      // The coils on the bore circle, the widths, the tip against the unwound tooth, the
      // depths in their order and the slot inside the yoke circle.
      {"STATOR_KW", "m.tot_num_sl = 70",
       "STATOR_KW: Number of coils or TW+KW too large: m.tot_num_sl = 70, at most 60"},
      {"STATOR_KW", "m.slot_width = 0",
       "STATOR_KW: Number of coils or TW+KW too large: m.slot_width = 0 mm, above 0 mm"},
      {"STATOR_KW", "m.tooth_width = 0",
       "STATOR_KW: Number of coils or TW+KW too large: m.tooth_width = 0 mm, above 0 mm"},
      {"STATOR_KW", "m.corner_width = 0",
       "STATOR_KW: Number of coils or TW+KW too large: m.corner_width = 0 mm, above 0 mm"},
      {"STATOR_KW", "m.tip_width = -1",
       "STATOR_KW: Number of coils or TW+KW too large: m.tip_width = -1 mm, at least 0 mm"},
      {"STATOR_KW", "m.corner_width = 90",
       "STATOR_KW: Number of coils or TW+KW too large: m.corner_width = 90 mm, at most 81.6"},
      {"STATOR_KW", "m.tip_width = 130",
       "STATOR_KW: Tooth width airgap TB too large: m.tip_width = 130 mm, below 126.5 mm"},
      {"STATOR_KW", "m.slot_t2 = -1",
       "STATOR_KW: Slot depths do not fit between RI and RA: m.slot_t2 = -1 mm, at least 0 mm"},
      {"STATOR_KW", "m.slot_t3 = -1",
       "STATOR_KW: Slot depths do not fit between RI and RA: m.slot_t3 = -1 mm, at least 0 mm"},
      {"STATOR_KW", "m.slot_depth = 3",
       "STATOR_KW: Slot depths do not fit between RI and RA: m.slot_depth = 3 mm, above 4 mm"},
      {"STATOR_KW", "m.slot_depth = 300",
       "STATOR_KW: Slot depths do not fit between RI and RA: m.slot_depth = 300 mm, at most 1"},
      // The strip's opening within the slot, on either sign (15 mm, told as 14.99 mm: the
      // template takes 15 mm as wider), and the slot deeper than its shoe (6 mm, m.slot_h1
      // with the fillet R1) and bottom fillet (5 mm).
      {"STATOR3_Linear", "m.tip_slot = 16",
       "STATOR3_Linear: Slot opening SW wider than the slot: m.tip_slot = 16 mm, at most 14.99 mm"},
      {"STATOR3_Linear", "m.tip_slot = -16",
       "STATOR3_Linear: Slot opening SW wider than the slot: m.tip_slot = -16 mm, at least -14.99 "
       "mm"},
      {"STATOR3_Linear", "m.slot_height = 10",
       "STATOR3_Linear: Slot height H .LE. shoe height + R2: m.slot_height = 10 mm, above 11 mm"},
      // The magnet pole: its face and housing radii, the face's end within its angle, the
      // flank's corner, the pole's width and its end against the housing.
      {"STATOR_6_MAGN", "m.magn_r1 = 0",
       "STATOR_6_MAGN: R1, RP and the pole counts must be > 0: m.magn_r1 = 0 mm, above 0 mm"},
      {"STATOR_6_MAGN", "m.yoke_rp = 0",
       "STATOR_6_MAGN: R1, RP and the pole counts must be > 0: m.yoke_rp = 0 mm, above 0 mm"},
      {"STATOR_6_MAGN", "m.magn_r1 = 40",
       "STATOR_6_MAGN: R1 > RP: m.magn_r1 = 40 mm, at most 35 mm"},
      {"STATOR_6_MAGN", "m.magn_a2 = 90",
       "STATOR_6_MAGN: Angle A2 misses the pole face R1: m.magn_a2 = 90 degr, below 90 degr"},
      {"STATOR_6_MAGN", "m.eccentr = 20 m.magn_a2 = 70",
       "STATOR_6_MAGN: Angle A2 misses the pole face R1: m.magn_a2 = 70 degr, at most 64"},
      {"STATOR_6_MAGN", "m.magn_h2 = 40",
       "STATOR_6_MAGN: H2 - H1 + R1 above the flank radius: m.magn_h2 = 40 mm, below 32 mm"},
      {"STATOR_6_MAGN", "m.magn_b1 = 40 m.magn_a4 = 30",
       "STATOR_6_MAGN: B1/2 > R1: m.magn_b1 = 40 mm, at most 36 mm"},
      {"STATOR_6_MAGN", "m.magn_r1 = 35",
       "STATOR_6_MAGN: Pole end above the arc R4: m.magn_b1 = 60 mm, at most 57."},
      {"STATOR_6_MAGN", "m.magn_a4 = 70",
       "STATOR_6_MAGN: Pole end inside the angle A4: B1 too narrow: m.magn_b1 = 60 mm, at least"},
      {"Magnet-VAC", "m.magn_len = 120",
       "Magnet-VAC: Length of Magnet too large: m.magn_len = 120, at most 115"},
      // The pole-surface radius against the rotor radius given, the magnet's size, and the
      // radius chain from the yoke radius to the pole surface (they named no field).
      {"Rotor_FC2", "m.iron_shape = 1",
       "Rotor_FC2: Radius R_RAI too small: m.iron_shape = 1 mm, at least 2.5 mm"},
      {"Rotor_FC", "m.iron_shape = 10",
       "Rotor_FC: Radius R_RAI too small: m.iron_shape = 10 mm, at least 64.86 mm"},
      {"Rotor_FC2", "m.magn_width = 0",
       "Rotor_FC2: Magnet width or height is 0: m.magn_width = 0 mm, above 0 mm"},
      {"Rotor_FC2", "m.magn_height = 90",
       "Rotor_FC2: Magnet reaches below the ring RI + HJ: m.magn_height = 90 mm, at most 47.97 "
       "mm"},
      // The layouts' own refusals of the magnet templates (they named no field): the values
      // told as layout edges build given back.
      {"Magnet Iron 5", "m.magn_di_ra = 0",
       "Magnet Iron 5: Magnet distance from RA DM <= 0: m.magn_di_ra = 0 mm, above 0 mm"},
      {"Magnet Iron 5", "m.air_space_h = 0",
       "Magnet Iron 5: Air pocket height H_air = 0: m.air_space_h = 0 mm, above 0 mm"},
      {"Magnet Iron 5", "m.magn_width = 0",
       "Magnet Iron 5: No room for the magnet: width BM <= 0: m.magn_width = 0 mm, above 0 mm"},
      {"Magnet Iron 5", "m.magn_height = 200",
       "Magnet Iron 5: Magnet and air pockets do not fit into the pole: m.magn_height = 200 mm, "
       "at most 50.89 mm"},
      {"MAGNET_N", "m.ro_drr = 0",
       "MAGNET_N: Rotor and stator airgap diameter not defined: m.ro_drr = 0 mm, above 0 mm"},
      {"MAGNET_N", "m.ro_ma_num = 0",
       "MAGNET_N: Number of magnets per pole not defined: m.ro_ma_num = 0, at least 1"},
      {"MAGNET_N",
       "m.st_ma_num = 2 m.st_dss = 40 "
       "m.st_ma_height = 3 m.st_ma_width = 5 m.st_diam = 50",
       "MAGNET_N: Das  too small, should be larger 1.3*(Dss +2*hms): m.st_diam = 50 mm, at least "
       "59.81 mm"},
      {"MAGNET_N", "m.ro_ma_height = 0",
       "MAGNET_N: Rotor magnets not defined: Drr, hmr, bmr: m.ro_ma_height = 0 mm, above 0.000125 "
       "mm"},
      {"MAGNET_N",
       "m.st_ma_num = 2 m.st_dss = 40 "
       "m.st_ma_height = 0 m.st_ma_width = 5 m.st_diam = 80",
       "MAGNET_N: Stator magnets not defined: Dss, hms, bms: m.st_ma_height = 0 mm, above 0.0002 "
       "mm"},
      {"MAGNET_N", "m.ro_dir = 20",
       "MAGNET_N: Dir  too large, magnets reach the inner diameter: m.ro_dir = 20 mm, below 19.57 "
       "mm"},
      {"MAGNET_N",
       "m.st_ma_num = 1 m.st_dss = 40 "
       "m.st_ma_height = 1 m.st_ma_width = 38 m.st_diam = 56",
       "MAGNET_N: Das  too small, magnets reach the outer diameter: m.st_diam = 56 mm, above 56.64 "
       "mm"},
      {"MAGNET_SHELL", "m.magn_rp = 0",
       "MAGNET_SHELL: Housing radius Rp not defined: m.magn_rp = 0 mm, above 0 mm"},
      {"MAGNET_SHELL", "m.magn_r1 = 0",
       "MAGNET_SHELL: Inner radius R1 or width B1 not defined: m.magn_r1 = 0 mm, above 0 mm"},
      {"MAGNET_SHELL", "m.yoke_height = 60",
       "MAGNET_SHELL: Housing height D not defined: m.yoke_height = 60 mm, below 52.65 mm"},
      {"MAGNET_SHELL", "m.magn_b1 = 80",
       "MAGNET_SHELL: Magnet wider than the pole pitch: m.magn_b1 = 80 mm, at most 70.19 mm"},
      {"MAGNET_SHELL", "m.magn_h2 = 0",
       "MAGNET_SHELL: Magnet height H2 not defined: m.magn_h2 = 0 mm, above 0 mm"},
      {"MAGNET_SHELL", "m.magn_h1 = 5",
       "MAGNET_SHELL: Magnet end H1 does not fit below R1: m.magn_h1 = 5 mm, at least 18.16 mm"},
      {"MAGNET_SHELL", "m.magn_r4 = 10",
       "MAGNET_SHELL: Back of the magnet R4 does not fit: m.magn_r4 = 10 mm, at least 30.91 mm"},
      {"Magnet_BG", "m.iron_di = 18",
       "Magnet_BG: Diameters must rise: DI < DB < DA: m.iron_di = 18 mm, below 17.8 mm"},
      {"Magnet_BG", "m.iron_db = 22",
       "Magnet_BG: Diameters must rise: DI < DB < DA: m.iron_db = 22 mm, below 21.3 mm"},
      {"Magnet_BG", "m.iron_ma_angle = 30",
       "Magnet_BG: V angle AP too small for the pole pitch: m.iron_ma_angle = 30 degr, above 36.01 "
       "degr"},
      {"Magnet_BG", "m.iron_ma_angle = 170",
       "Magnet_BG: V face meets the pole boundary inside DA: m.iron_ma_angle = 170 degr, at most "
       "139.02 degr"},
      {"Magnet_BG", "m.magn_height = 0",
       "Magnet_BG: Magnet height HM does not reach beyond the horns: m.magn_height = 0 mm, above "
       "0.001 mm"},
      {"Magnet_BG", "m.magn_width = 0",
       "Magnet_BG: Magnet width BM / DBM out of range: m.magn_width = 0 mm, above 0.002 mm"},
      {"Magnet_BG", "m.magn_rad = 1",
       "Magnet_BG: Radius RM / DYM do not close the magnet top: m.magn_rad = 1 mm, at least 4.85 "
       "mm"},
      {"Magnet_BG", "m.hole_diam = 6",
       "Magnet_BG: Hole DR / DK / AH does not fit in the yoke: m.hole_diam = 6 mm, at most 2.03 "
       "mm"},
      {"Magnet_BG", "m.magn_rmc = 3",
       "Magnet_BG: Corner radius RM_C does not fit the magnet: m.magn_rmc = 3 mm, at most 0.922 "
       "mm"},
      {"Magnet+Reluct", "m.inside_rad = 120",
       "Magnet+Reluct: Radius RI larger than RA: m.inside_rad = 120 mm, at most 65 mm"},
      {"Magnet+Reluct", "m.magn_height = 0",
       "Magnet+Reluct: Magnet height HM and circle radius R1 must be positive: m.magn_height = 0 "
       "mm, above 0 mm"},
      {"Magnet+Reluct", "m.corner_rad = 0",
       "Magnet+Reluct: Magnet height HM and circle radius R1 must be positive: m.corner_rad = 0 "
       "mm, above 0 mm"},
      {"Magnet+Reluct", "m.inside_rad = 70",
       "Magnet+Reluct: No layer fits between RI and RA: m.inside_rad = 70 mm, at most 65 mm"},
      // Pockets too wide for the chord at any depth of the magnet: the pocket width is told,
      // at a value the magnet builds with (no depth was, and the words came alone).
      {"Magnet Iron 5", "m.air_space_b = 83",
       "Magnet Iron 5: No room for the magnet: width BM <= 0: m.air_space_b = 83 mm, at most "
       "80.83 mm"},
      // The yoke with its shaft and the cage rotor check their arguments by themselves; the
      // words alone left the designer to find the field among the template's twenty.
      {"JOCH_WELLE", "m.JW_zeroAngleJW2 = 400",
       "JOCH_WELLE: Reference angle greater than 360 Deg.: m.JW_zeroAngleJW2 = 400 degr, at "
       "most 360 degr"},
      {"JOCH_WELLE", "m.JW_tnSlotsJW2 = 0",
       "JOCH_WELLE: Number of channel pitches Z is 0!: m.JW_tnSlotsJW2 = 0, at least 1"},
      {"JOCH_WELLE", "m.JW_nodedistJW2 = 0",
       "JOCH_WELLE: Rel. node distance in iron must lie in (0, 10]!: m.JW_nodedistJW2 = 0, above "
       "0"},
      {"JOCH_WELLE", "m.JW_nodedistJW2 = 12",
       "JOCH_WELLE: Rel. node distance in iron must lie in (0, 10]!: m.JW_nodedistJW2 = 12, at "
       "most 10"},
      {"JOCH_WELLE", "m.JW_nodedistJW2 = -12",
       "JOCH_WELLE: Rel. node distance in iron must lie in (0, 10]!: m.JW_nodedistJW2 = -12, at "
       "least -10"},
      {"ROTOR_KL_ASYN", "m.zeroangl = 400",
       "ROTOR_KL_ASYN: Reference angle greater than 360 Deg.: m.zeroangl = 400 degr, at most 360 "
       "degr"},
      {"ROTOR_KL_ASYN", "m.tot_num_sl = 0",
       "ROTOR_KL_ASYN: No theeth defined!: m.tot_num_sl = 0, at least 1"},
      {"ROTOR_KL_ASYN", "m.nodedist = 0",
       "ROTOR_KL_ASYN: Rel. node distance m.nodedist = 0!: m.nodedist = 0, above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'bounds')"), "");
    const std::string error = build(nullptr, "", c.name, c.changes);
    EXPECT_NE(error.find("ERROR: pre_models(), "), std::string::npos) << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_TRUE(unchanged()) << model::get_numel() << " elements, " << elements_ << " before";
  }
  // Beside a stator the rotor's outer size breaks a bound of its own as well: the inner
  // diameter is told where it leaves the slot its height (it was told at the outer diameter,
  // with "m.slot_height = 19.5 mm, at most 0 mm"), the outer size by the call after it.
  ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'bounds')"), "");
  const std::string beside = build("STATOR_3", "", "ROTOR_KS2", "m.inside_diam = 90");
  EXPECT_NE(beside.find("ROTOR_KS2: DI > DA: m.inside_diam = 90 mm, at most 45 mm\n"),
            std::string::npos)
      << beside;
  EXPECT_TRUE(unchanged());
  // Rotor_FC2 fitted into the 33.5 mm of the bore: its radius chain is held there, not at the
  // 100 mm given (it ended in the template's words alone). A yoke radius that leaves room for
  // no magnet of 35 mm is told with the magnet height; the values told build given back.
  struct Chain {
    const char* changes;
    const char* refusal;
    const char* given_back;
  } chains[] = {
      {"m.yoke_rad = 34",
       "Rotor_FC2: Magnet reaches below the ring RI + HJ: m.yoke_rad = 34 mm, at most 4.74 mm "
       "with m.magn_height = 35 mm, at most 12.08 mm and m.num_poles = 10, at least 11",
       "m.yoke_rad = 4.74 m.magn_height = 12.08 m.num_poles = 11"},
      {"m.yoke_rad = 5",
       "Rotor_FC2: Magnet reaches below the ring RI + HJ: m.magn_height = 35 mm, at most 12.46 mm",
       "m.yoke_rad = 5 m.magn_height = 12.46"},
      {"m.yoke_rad = 20 m.magn_height = 5",
       "Rotor_FC2: Magnet reaches below the ring RI + HJ: m.yoke_rad = 20 mm, at most 12.46 mm "
       "with m.magn_height = 5 mm, at most 3.25 mm",
       "m.yoke_rad = 12.46 m.magn_height = 3.25"},
  };
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'bounds')"), "");
    const std::string error = build(kStator3, "", "Rotor_FC2", c.changes);
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_TRUE(unchanged());
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'bounds')"), "");
    EXPECT_EQ(build(kStator3, "", "Rotor_FC2", c.given_back), "");
  }
}

// A part whose radii reach across the stator the model holds (a rotor from inside its bore out
// beyond its yoke, an outer rotor with its air gap in its teeth) is refused before anything is
// built, by the template, the radius to change and the stator's edge: a part with its air gap
// outside lies within the stator's band (its innermost node, 34 mm; told by the band's bound of
// the template where it has one), where the frame draws the air gap into the bore by its yoke
// side; one with its air gap inside lies round the stator's outermost node (66.67 mm). A side
// that no field gives alone is held where the part's shape reaches (ROT_HSM's pole surface, an
// air gap inside its bore), and a template that lays both sides (MAGNET) by the side it lays
// beside the stator. (Rotor_FC2 with its defaults stopped with "the mirror of the pitch failed;
// no value of m.num_poles, ... tried builds it"; Rotor_FC, ROTOR_5, ROTOR_KS2, ROTOR_KS3,
// ROT_HSM, MAGNET and Magnets_EMB were built first and refused with the elements of the stator
// they would have removed, ROT_HSM by "m.airgap = 1 mm, above 66.01 mm".) The value told is one
// the part builds at: ROTOR_KS3 was told the band's edge, 68 mm, where its build fails.
TEST_F(TemplateBounds, APartAcrossThePartTheModelHoldsIsRefusedBeforeItsBuild) {
  struct Case {
    const char* name;
    const char* changes;
    const char* refusal;  // nullptr: no edge of the stator refuses it
    const char* before = kStator3;  // the part the model holds, with its default set and
    const char* before_changes = "";
    const char* not_said = nullptr;  // a field the refusal does not advise
  } cases[] = {
      // Its magnets of 35 mm leave no yoke radius room in the 33.5 mm it is fitted to: the
      // yoke radius is told with the magnet height (at the band's 34 mm it was refused with
      // "Magnet reaches below the ring RI + HJ" alone).
      {"Rotor_FC2", "",
       "pre_models(),  Rotor_FC2: m.yoke_rad = 35 mm, at most 4.74 mm with m.magn_height = 35 "
       "mm, at most 12.08 mm and m.num_poles = 10, at least 11: the stator's air-gap band"},
      {"Rotor_FC", "", "pre_models(),  Rotor_FC: m.yoke_rad = 1080 mm, at most 34 mm"},
      {"Rotor_FC2", "m.yoke_rad = 120 m.rotor_rad = 60",
       "pre_models(),  Rotor_FC2: m.rotor_rad = 60 mm, at least 66.67 mm: the stator's outer "
       "edge"},
      {"ROTOR_5", "", "pre_models(),  ROTOR_5: m.rotor_re = 120 mm, below 33.99 mm"},
      {"ROTOR_4", "m.inside_diam = 40 m.rotor_rad = 200",
       "pre_models(),  ROTOR_4: m.rotor_rad = 200 mm, below 67.99 mm"},
      {"Magnet-VAC", "", "pre_models(),  Magnet-VAC: m.rotor_rad = 100 mm, below 33.99 mm"},
      {"Rotor_FC2", "m.yoke_rad = 20", nullptr},
      // Diameters (a rotor from 16 to 42 mm); a rotor within the bore builds. Its default slots
      // (19.5 mm deep) do not fit the 18 mm between 32 mm and 67.98 mm: both are told.
      {"ROTOR_KS2", "",
       "pre_models(),  ROTOR_KS2: m.rotor_diam = 84 mm, at most 67.98 mm with m.slot_height = "
       "19.5 mm, at most 17.96 mm: the stator's air-gap band"},
      {"ROTOR_KS3", "m.rotor_rad = 76 m.inside_diam = 20 m.slot_height = 10",
       "pre_models(),  ROTOR_KS3: m.rotor_rad = 76 mm, at most 67.98 mm"},
      {"ROTOR_KS2", "m.rotor_diam = 66 m.inside_diam = 20 m.slot_height = 10", nullptr},
      // The shaft (30 mm) to the edges of the pitch, two thirds of the air gap inside the bore
      // (99.33 mm): the bore diameter at most twice the band's edge and those two thirds. On the
      // edge of the pole surface (34 mm) its pitch still reaches 34.33 mm: it passed the bound
      // and overlapped the stator when built.
      {"ROT_HSM", "", "pre_models(),  ROT_HSM: m.rotor_diam = 200 mm, at most 69.33 mm"},
      {"ROT_HSM", "m.rotor_diam = 70",
       "pre_models(),  ROT_HSM: m.rotor_diam = 70 mm, at most 69.33 mm: the stator's air-gap "
       "band"},
      // The rotor's magnets of MAGNET (40 to 73.5 mm, its stator side without magnets), and
      // those laid from a tenth of the iron radius where the inner diameter is 0.
      {"MAGNET", "", "pre_models(),  MAGNET: m.ro_drr = 147 mm, below 67.99 mm"},
      {"MAGNET", "m.ro_drr = 66 m.ro_bmr = 40 m.ro_dir = 0 m.ro_ma_height = 5 m.ro_ma_width = 15",
       nullptr},
      {"Magnets_EMB", "", "pre_models(),  Magnets_EMB: m.rotor_rad = 300 mm, below 33.99 mm"},
      {"Magnets_EMB", "m.rotor_rad = 30 m.yoke_rad = 40",
       "pre_models(),  Magnets_EMB: m.rotor_rad = 30 mm, at least 66.67 mm: the stator's outer "
       "edge"},
      // MAGNET's stator magnets (30 to 60 mm, its rotor side without magnets) round a rotor to
      // 34.5 mm; clear of it, one magnet a pole still lays nothing: both fields are told.
      {"MAGNET",
       "m.st_ma_num = 1 m.ro_ma_num = 0 m.st_diam = 120 m.st_d4s = 80 m.st_drs = 60 "
       "m.st_ma_height = 5 m.st_ma_width = 15",
       "pre_models(),  MAGNET: m.st_drs = 60 mm, at least 69 mm with m.st_ma_num = 1, at least 2: "
       "the rotor's outer edge",
       "Magnet-Sector", "m.yoke_rad = 12 m.condshaft_r = 12 m.cond_shaft = 0"},
      // Clear of that rotor (36 mm): two magnets per pole build; one lays no chain of the stator
      // (the air-gap layers the rotor laid already), which stopped with "MAGNET: nothing built".
      {"MAGNET",
       "m.st_ma_num = 1 m.ro_ma_num = 0 m.st_diam = 120 m.st_d4s = 80 m.st_drs = 72 "
       "m.st_ma_height = 5 m.st_ma_width = 15",
       "pre_models(),  MAGNET: m.st_ma_num = 1, at least 2: the two magnets a stator pole lays "
       "chains with",
       "Magnet-Sector", "m.yoke_rad = 12 m.condshaft_r = 12 m.cond_shaft = 0"},
      {"MAGNET",
       "m.st_ma_num = 2 m.ro_ma_num = 0 m.st_diam = 120 m.st_d4s = 80 m.st_drs = 72 "
       "m.st_ma_height = 5 m.st_ma_width = 15",
       nullptr, "Magnet-Sector", "m.yoke_rad = 12 m.condshaft_r = 12 m.cond_shaft = 0"},
      // Parts without the bound before: built, then refused with the elements of the stator
      // they would have removed (ROTOR_8, ROTOR_SR, ROTOR_ASYN, the last told its air gap after
      // them), their mesh short of its outline (MAGNET_N) or their own words (Magnet_BG: "V face
      // meets the pole boundary inside DA"). A surface magnet laid without an air gap is not
      // fitted to the bore.
      {"ROTOR_8", "m.rotor_diam = 100",
       "pre_models(),  ROTOR_8: m.rotor_diam = 100 mm, below 67.99 mm: the stator's air-gap band"},
      {"ROTOR_ASYN", "m.stator_diam = 100 m.inside_diam = 20",
       "pre_models(),  ROTOR_ASYN: m.airgap = 1 mm, above 16.01 mm: m.stator_diam/2 less the "
       "stator's innermost node"},
      {"ROTOR_SR", "m.rotradius = 50",
       "pre_models(),  ROTOR_SR: m.rotradius = 50 mm, below 33.99 mm: the stator's air-gap band"},
      {"MAGNET_N", "m.ro_drr = 100",
       "pre_models(),  MAGNET_N: m.ro_drr = 100 mm, below 67.99 mm: the stator's air-gap band"},
      {"Magnet_BG", "m.iron_da = 100",
       "pre_models(),  Magnet_BG: m.iron_da = 100 mm, below 67.99 mm: the stator's air-gap band"},
      {"Magnet-Sector", "m.magn_rad = 50 m.airgap = 0",
       "Magnet-Sector: m.magn_rad = 50 mm, below 33.99 mm: the inner edge of the model's part"},
      // Fitted to the bore (to 33.5 mm), whatever its radius: the radius is no value to advise
      // (it was told "m.rotor_rad = 100 mm, below 33.99 mm").
      {"Magnet+Reluct", "", "pre_models(),  Magnet+Reluct: No layer fits between RI and RA",
       kStator3, "", "m.rotor_rad"},
      {"Magnet-Sector", "m.magn_rad = 50", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'across')"), "");
    const std::string error = build(c.before, c.before_changes, c.name, c.changes);
    if (c.refusal == nullptr) {
      EXPECT_EQ(error.find("the stator's"), std::string::npos) << error;
      continue;
    }
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    if (c.not_said != nullptr) {
      EXPECT_EQ(error.find(c.not_said), std::string::npos) << error;
    }
    EXPECT_TRUE(unchanged()) << model::get_numel() << " elements, " << elements_ << " before";
  }
}

// A part that reaches past the stator's innermost node is told the value its radius may take,
// and that value builds: a part on the template frame takes the nodes of the stator's band and
// may lie on it (at most the band's edge), a part whose slot generator lays its bore on a node
// step of its own leaves a hundredth of a millimetre of air inside it. (ROTOR_KS2 was told
// "m.rotor_diam = 89 mm, at most 88 mm", and 88 mm failed with "the copies of the pitch
// failed", 87.99 mm with its mesh; ROTOR_2 and ROTOR_KS3 were told at most the edge alike.)
TEST_F(TemplateBounds, TheRadiusToldAtTheStatorsEdgeBuilds) {
  struct Case {
    const char* name;
    const char* changes;  // beside the template's default set, the radius last
    const char* field;
    const char* refusal;
    const char* before_changes = "";  // beside the default STATOR_3's set
  } cases[] = {
      {"ROTOR_KS2", "m.rotor_diam = 89", "m.rotor_diam",
       "ROTOR_KS2: m.rotor_diam = 89 mm, at most 87.98 mm: the stator's air-gap band",
       "m.yoke_diam = 150 m.inside_diam = 90 m.slot_height = 20 m.slot_h1 = 2 m.slot_h2 = 4 "
       "m.slot_width = 3 m.tooth_width = 6 m.airgap = 1 m.tot_num_sl = 24 m.num_sl_gen = 24 "
       "m.nodedist = 1"},
      {"ROTOR_KS2", "m.inside_diam = 20 m.slot_height = 10 m.rotor_diam = 69", "m.rotor_diam",
       "ROTOR_KS2: m.rotor_diam = 69 mm, at most 67.98 mm: the stator's air-gap band"},
      {"ROTOR_KS3", "m.inside_diam = 20 m.slot_height = 10 m.rotor_rad = 69", "m.rotor_rad",
       "ROTOR_KS3: m.rotor_rad = 69 mm, at most 67.98 mm: the stator's air-gap band"},
      {"ROTOR_2", "m.rotor_rad = 35", "m.rotor_rad",
       "ROTOR_2: m.rotor_rad = 35 mm, at most 33.99 mm: the stator's air-gap band"},
      // A pole rotor that fits the bore, its pitch's edges on the band (the stator laid it, so
      // the rotor lays none of its own): it left the air above its shoes to the join and was
      // refused by its mesh, 90 % of its outline, at any diameter.
      {"ROT_HSM",
       "m.inside_diam = 21 m.core_height = 7 m.pole_height = 5.6 m.pole_rad = 14.7 "
       "m.core_width2 = 14 m.core_width1 = 14 m.pole_width_r = 17.5 m.pole_width = 18.2 "
       "m.slot_width = 0.7 m.slot_height = 0.7 m.damper_diam = 1.4 m.damper_div = 2.45 "
       "m.rotor_diam = 70",
       "m.rotor_diam", "ROT_HSM: m.rotor_diam = 70 mm, at most 69.33 mm: the stator's air-gap band"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'edge')"), "");
    const std::string error = build(kStator3, c.before_changes, c.name, c.changes);
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_TRUE(unchanged()) << model::get_numel() << " elements, " << elements_ << " before";
    // The value told, given back.
    const std::string_view words = c.refusal;
    const std::size_t from = words.find_first_of("0123456789", words.find(" mm, "));
    const std::string told(words.substr(from, words.find(' ', from) - from));
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'edge')"), "");
    const std::string again = std::string(c.changes) + " " + c.field + " = " + told;
    EXPECT_EQ(build(kStator3, c.before_changes, c.name, again.c_str()), "") << told;
    EXPECT_GT(model::get_numel(), elements_);
  }
}

// Chains that the node table has no room for (a model that holds all but 20 of its nodes) are
// the refusal of every template, on the template frame or outside it: named by the table and
// the node distance, the model as it was. (The store ran the table full and ended the program
// with the integrity stop of NXT_NKEY.)
TEST_F(TemplateBounds, ChainsTheNodeTableHasNoRoomForAreRefusedByTheTable) {
  for (const char* name : {"STATOR_3", "STATOR_SR"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'bounds')"), "");
    while (model::get_numnd() < model::kMaxNodes - 20) {
      int key = 0;
      model::nxt_nkey(key);
      model::writ_nod(key, 0, 0, 0, 0, -0.5f, -0.5f, 0.0f, 0.0f);
    }
    const std::uint64_t before = model::db_fingerprint(model::db());
    const std::string error = build(nullptr, "", name, "");
    EXPECT_NE(error.find("ERROR: pre_models(),  Model limit reached: nodes (80000 at most, "),
              std::string::npos)
        << error;
    // The count the build had reached at the limit, not that of the model put back.
    EXPECT_NE(error.find("80000 reached): m.nodedist = "), std::string::npos) << error;
    EXPECT_EQ(model::db_fingerprint(model::db()), before);
  }
}

// Copies of the first pitch that the node table has no room for (the pitch itself finds room)
// are refused by the table, with the count the copies needed and the node distance, as copies
// beyond the element table are; no dimension is tried. The refusal once named what the trial
// builds made of the full table: a mesh that failed, "the copies of the pitch failed", or a
// slot count the geometry would not hold ("m.tot_num_sl = 12, at least 16").
TEST_F(TemplateBounds, CopiesTheNodeTableHasNoRoomForAreRefusedByTheTable) {
  for (const int free : {300, 600, 1000}) {
    SCOPED_TRACE(free);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'bounds')"), "");
    while (model::get_numnd() < model::kMaxNodes - free) {
      int key = 0;
      model::nxt_nkey(key);
      model::writ_nod(key, 0, 0, 0, 0, -0.5f, -0.5f, 0.0f, 0.0f);
    }
    const std::uint64_t before = model::db_fingerprint(model::db());
    const std::string error = build(nullptr, "", "STATOR_3", "");
    EXPECT_NE(error.find("ERROR: pre_models(),  Model limit reached: nodes (80000 at most, "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(" needed): m.nodedist = "), std::string::npos) << error;
    EXPECT_EQ(model::db_fingerprint(model::db()), before);
  }
}

// A value the template takes otherwise than given is taken, and the run says so by the field.
TEST_F(TemplateBounds, ValuesTheTemplateCorrectsAreSaid) {
  struct Case {
    const char* name;
    const char* before;
    const char* changes;
    const char* said;
  } cases[] = {
      {"STATOR_3", nullptr, "m.num_sl_gen = 13", " m.num_sl_gen = 13 taken as 12: the full circle"},
      {"STATOR_3", nullptr, "m.slot_width = 25",
       " m.slot_width = 25 mm taken as 9.42 mm: the opening the tooth tips leave"},
      // A rotor of the general slot generator fitted to the bore of the stator it joins.
      {"STATOR_3", kStator3, "m.yoke_diam = 20 m.inside_diam = 70 m.slot_height = 5",
       " m.inside_diam = 70 mm taken as 67 mm: fitted to the bore, 1.5 air gaps off"},
      // Magnet Iron V's magnet wider than its pocket: cut to the pocket (it was cut without a
      // word: 25, 30 and 400 mm all gave the same magnet).
      {"Magnet Iron V", kStator3, "m.magn_width = 400", " m.magn_width = 400 mm taken as 21.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'corrections')"), "");
    EXPECT_EQ(build(c.before, "", c.name, c.changes), "");
    EXPECT_GT(model::get_numel(), elements_);
    EXPECT_TRUE(said(c.said)) << (messages_.empty() ? "" : messages_.back());
  }
}

// The trial builds of a bound search draw nothing in an open window: only the call itself
// redraws the picture (each trial redrew it, and a search in the menus took minutes). Magnet
// Iron V's magnet of 30 mm in the default STATOR_3 is refused by a height searched by building.
TEST_F(TemplateBounds, TrialBuildsOfABoundSearchDrawNoPicture) {
  class Frames : public grf::ViewHooks {
   public:
    explicit Frames(int& count) : count_(count) {}
    void draw_view_frame(int) override { ++count_; }

   private:
    int& count_;
  };
  ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'trials')"), "");
  int frames = 0;
  const int mode = msk::msk_get_mode();
  msk::msk_set_mode(msk::kRunInteractive);  // a window to draw in
  std::unique_ptr<grf::ViewHooks> kept = grf::install_view_hooks(std::make_unique<Frames>(frames));
  EXPECT_EQ(run(set_of(kStator3) + " m.nodedist = 2"), "");
  EXPECT_EQ(pre_models(kStator3), "");
  const int stator_frames = frames;
  frames = 0;
  const std::string error = build(nullptr, "", "Magnet Iron V", "m.magn_height = 30");
  grf::install_view_hooks(std::move(kept));
  msk::msk_set_mode(mode);
  EXPECT_NE(error.find("m.magn_height"), std::string::npos) << error;
  EXPECT_LE(frames, stator_frames) << "frames drawn by the refused call, " << stator_frames << " by the stator";
}

// A build that fails after the bounds passed, at a step (a mesh, the mirror, the copies) whose
// words name no dimension ("Error in nodechains", "Error in Rotate, delete all Nd-chains"), is
// refused by the template's name and a field and its bound, or the step that failed first with
// what to check; the model stays as it was. An induction stator joining the rotor built first
// builds: it took the rotor's air gap in metres, not the script's millimetres.
TEST_F(TemplateBounds, BuildsThatFailAtAStepNameTheTemplateAndWhatToChange) {
  struct Case {
    const char* before;
    const char* before_changes;
    const char* name;
    const char* changes;
    const char* refusal;  // nullptr: the part builds
  } cases[] = {
      {"ROTOR_SR_ASYN", "", "STATOR_ASYN", "", nullptr},
      // Its teeth too thin for the mesh: a narrower slot, which builds (more slots, once told
      // here, narrow the pitch further and are refused on that bore before the build).
      {"ROTOR_SR_ASYN", "", "STATOR_ASYN", "m.inside_diam = 104",
       "pre_models(),  STATOR_ASYN: m.slot_bns = 24 mm, at most 22.01 mm: the slot width the "
       "pitch holds"},
      {"ROTOR_SR_ASYN", "", "STATOR_ASYN", "m.inside_diam = 104 m.slot_bns = 22.01", nullptr},
      // The yoke radius told at the band (34 mm) under the rotor fitted to 33.5 mm: its pole
      // refused by its own words (it went on to mirror the empty pitch: "the mirror of the
      // pitch failed; no value of m.num_poles, ... tried builds it").
      {"STATOR_3", "", "Rotor_FC2", "m.yoke_rad = 34",
       "pre_models(),  Rotor_FC2: Magnet reaches below the ring RI + HJ"},
      // A part on the same part: its chains lie on the other's, so that no element of it is
      // removed, and its first mesh finds the model's.
      {"STATOR_ASYN", "m.nodedist = 1", "STATOR_ASYN", "",
       "pre_models(),  STATOR_ASYN: mesh failed at r = 111.5 mm (the model's mesh lies there); "
       "check its dimensions against the model"},
      {"ROTOR_SR_ASYN", "m.nodedist = 3", "ROTOR_SR_ASYN", "",
       "pre_models(),  ROTOR_SR_ASYN: mesh failed at r = 49.8 mm (the model's mesh lies there); "
       "check its dimensions against the model"},
      // A stator of another slot count on the stator: its chains cross the other's.
      {"STATOR_ASYN", "", "STATOR_ASYN", "m.tot_num_sl = 36 m.num_sl_gen = 9",
       "pre_models(),  STATOR_ASYN: mesh failed at r = 111.5 mm (Closed loop of node-chains "
       "around of (+) not found 2 !!); no value of m.tot_num_sl, m.slot_hcuu, m.slot_bns or "
       "m.slot_hs tried builds it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + ", then " + c.name + ": " + c.changes);
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'steps')"), "");
    const std::string error = build(c.before, c.before_changes, c.name, c.changes);
    if (c.refusal == nullptr) {
      EXPECT_EQ(error, "");
      EXPECT_GT(model::get_numel(), elements_);
      continue;
    }
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_TRUE(unchanged()) << model::get_numel() << " elements, " << elements_ << " before";
  }
}

// A refusal or a note longer than the 80 columns of the message line keeps the words of its
// rule: the message line wraps it, and the log and the script's error hold it whole. (The rule
// was dropped where the line came to more than 80 characters: ROTOR_ASYN in the stator's band
// said only " ROTOR_ASYN: m.airgap = 1 mm, above 1 mm ".)
TEST_F(TemplateBounds, ALongRefusalKeepsTheWordsOfItsRule) {
  ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'long')"), "");
  const std::string error = build(kStatorAsyn, "", "ROTOR_ASYN",
                                  "m.stator_diam = 220 m.inside_diam = 60 m.airgap = 1");
  const std::string whole =
      " ROTOR_ASYN: m.airgap = 1 mm, above 1.01 mm: m.stator_diam/2 less the stator's innermost "
      "node ";
  ASSERT_GT(whole.size(), 80u);
  // The script's error holds the message trimmed.
  EXPECT_NE(error.find("ERROR: pre_models(), " + whole.substr(0, whole.size() - 1) + "\n"),
            std::string::npos)
      << error;
  EXPECT_NE(std::find(messages_.begin(), messages_.end(), whole), messages_.end())
      << (messages_.empty() ? "" : messages_.back());
  EXPECT_TRUE(unchanged());
}

// The texts of the bounds on their own: a refusal before the build and a note of a value taken
// otherwise, each with a rule that takes it past 80 characters.
TEST(TemplateBoundsTexts, ARuleFollowsTheBoundHoweverLongTheLine) {
  constexpr model::TplField kWidth{"m.magn_width", model::TplArg::par, 1, model::TplUnit::mm};
  constexpr std::string_view kRule =
      "the width the pocket between the two bridges and the shaft-side web leaves";
  const model::TplBound bounds[] = {
      {kWidth, model::TplRelation::at_most, model::tpl_constant<12>, kRule}};
  const model::TemplateBounds record{nullptr, bounds, {}, {}};
  model::TplPar par{};
  par[0] = 21.5f;
  const model::TplGpar gpar{};
  const model::TplIpar ipar{};
  const model::TplModelSides sides;
  const model::TplCall call{par, gpar, ipar, sides};
  struct Case {
    const char* what;
    std::string text, expected;
  };
  const Case cases[] = {
      {"refusal", model::tpl_bounds_refusal(record, call),
       " m.magn_width = 21.5 mm, at most 12 mm: " + std::string(kRule) + " "},
      {"note", model::tpl_taken_text(kWidth, 21.5, 12.0, kRule),
       " m.magn_width = 21.5 mm taken as 12 mm: " + std::string(kRule) + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(c.expected.size(), 80u);
    EXPECT_EQ(c.text, c.expected);
  }
}

// Every template the script builds parts with has its record of bounds, and every record's
// fields are named as the script names them.
TEST(TemplateBoundsRecords, EveryTemplateOfTheResetListHasItsBounds) {
  std::vector<std::string> without;
  auto has_bounds = [](std::string_view name) {
    const model::TemplateRecord* t = model::find_template_record(name);
    return t != nullptr && model::template_bounds(t->routine) != nullptr;
  };
  for (const std::string_view name : pre_models_reset_names()) {
    const bool found = has_bounds(name);
    // ROTOR_7 is a name of the list without a template (refused as not found).
    if (!found && name != "ROTOR_7")
      without.emplace_back(name);
  }
  for (const char* name : {"ROTOR_1", "Magnet in Iron"})
    if (!has_bounds(name)) without.emplace_back(name);
  std::string list;
  for (const std::string& n : without) list += n + " ";
  EXPECT_TRUE(without.empty()) << "templates without bounds: " << list;
  for (const model::TemplateBounds* r : model::all_template_bounds()) {
    // Every record of bounds belongs to a template, whose record names it.
    const model::TemplateRecord* t = model::template_record(r->routine);
    ASSERT_NE(t, nullptr) << "bounds of a routine that is no template's";
    for (const model::TplBound& b : r->bounds) {
      EXPECT_EQ(b.field.name.rfind("m.", 0), 0u) << t->name();
      EXPECT_GE(b.field.index, 1) << t->name() << " " << b.field.name;
    }
  }
}

// The refusal of a mesh that falls short of its outline names the template, the area meshed
// and the area meant (mm2) and the share; the chords of the arcs pass, and so does a mesh beyond
// the outline (an air-gap band laid outside it) or a part that registered none.
TEST(TemplateMeshArea, AShortMeshIsRefusedByTheTemplateAndBothAreas) {
  struct Case {
    const char* name;
    double meant, meshed;  // m2
    const char* refusal;   // "" : it stands
  } cases[] = {
      {"STATOR_3", 1e-3, 0.97e-3,
       " STATOR_3: 970 mm2 meshed of the 1000 mm2 of its outline (97 %); part not built "},
      {"", 2.5e-3, 0.775e-3,
       " the template: 775 mm2 meshed of the 2500 mm2 of its outline (31 %); part not built "},
      {"ROT_HSM", 4.7647e-3, 0.0,
       " ROT_HSM: 0 mm2 meshed of the 4764.7 mm2 of its outline (0 %); part not built "},
      {"STATOR_3", 1e-3, 0.985e-3, ""},
      {"STATOR_3", 1e-3, 1.2e-3, ""},
      {"STATOR_SR", 0.0, 0.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.meshed));
    EXPECT_EQ(model::tpl_mesh_area_refusal(c.name, c.meant, c.meshed), c.refusal);
  }
}

}  // namespace template_bounds_test
}  // namespace quelm::qsl::test
