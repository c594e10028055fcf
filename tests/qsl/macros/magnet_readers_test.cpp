// The magnet readers: the checks of Magnet-Sector and Magnet Iron 4 (and the pole counts they
// publish only once the values pass), their two-stage curve lookup, the texts of a failed
// template, and what the plain readers hand their templates.
#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_node_chains.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/pre_models_fixture.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl::test {
namespace magnet_readers_test {

using MagnetReaders = PreModelsFixture;

model::TplParamRec& cells() { return *state().model.tpl_params; }
model::CadParamHistory::Slot& history(int s) { return state().model.cad_history->slot(s); }

const std::string kCurves = " m.cond_shaft = 0 m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' ";

TEST_F(MagnetReaders, TheCheckedReadersRefuseAndLeaveThePoleCountsOfTheMachine) {
  struct Case {
    const char* name;
    const char* change;
    const char* message;  // nullptr: the values pass
  };
  const Case cases[] = {
      {"Magnet-Sector", "m.magn_height = 0", " Magnet height  = 0: m.magn_height = 0 mm, above 0 mm "},
      {"Magnet-Sector", "m.magn_rad = -1", " Magnet Radius magn_rad = 0: m.magn_rad = -1 mm, above 0 mm "},
      {"Magnet-Sector", "m.magn_width = 0", " Magnet width  = 0: m.magn_width = 0 mm, above 0 mm "},
      {"Magnet-Sector", "m.magn_width = -12", nullptr},  // 12 mm
      {"Magnet-Sector", "m.npols_gen = 0", " Number of poles  = 0: m.npols_gen = 0, at least 1 "},
      {"Magnet-Sector", "m.num_poles = 5", " Number of poles must be even "},
      {"Magnet-Sector", "m.magn_l = 150", nullptr},
      {"Magnet-Sector", "m.magn_l = 150.5", " Rel. Magnet length > 150 % "},
      {"Magnet Iron 4", "m.npols_gen = 1 m.magn_width = -5",
       " Magnet width  = 0: m.magn_width = -5 mm, above 0 mm "},
      {"Magnet Iron 4", "m.num_poles = 6 m.npols_gen = 0",
       " Number of poles  = 0: m.npols_gen = 0, at least 1 "},
      {"Magnet Iron 4", "m.npols_gen = 1 m.num_poles = 7",
       " Number of poles must be even: m.num_poles = 7, at least 18 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.change);
    ASSERT_EQ(run(default_set(c.name) + kCurves + c.change), "");
    MachineParam& m = *state().base.machine;
    m.num_pol_pair = 11;
    m.npols_gen = 12;
    ReaderArgs f;
    ASSERT_EQ(call([&] {
                (std::string(c.name) == "Magnet-Sector" ? lua_magnet_sector_input
                                                        : lua_magnet_iron_4_input)(f.call);
              }),
              "");
    if (c.message != nullptr) {
      EXPECT_EQ(f.status, 1);
      EXPECT_EQ(f.message, blank_pad(c.message, 80));
      EXPECT_EQ(m.num_pol_pair, 11);
      EXPECT_EQ(m.npols_gen, 12);
      continue;
    }
    EXPECT_NE(f.message.rfind(" Magnet", 0), 0u) << f.message;
    EXPECT_NE(f.message.rfind(" Number", 0), 0u) << f.message;
    EXPECT_EQ(m.num_pol_pair, 2);  // 4 poles
    EXPECT_EQ(m.npols_gen, 1);
  }
}

TEST_F(MagnetReaders, TheShaftConductivityReachesTheTemplateInPar16) {
  for (const char* name : {"Magnet-Sector", "Magnet Iron 4"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run(default_set(name) + kCurves + "m.npols_gen = 1 m.cond_shaft = 5.8e7"), "");
    ReaderArgs f;
    ASSERT_EQ(call([&] {
                (std::string(name) == "Magnet-Sector" ? lua_magnet_sector_input
                                                      : lua_magnet_iron_4_input)(f.call);
              }),
              "");
    EXPECT_EQ(f.par[15], 5.8e7f);
    EXPECT_EQ(cells().cond_shaft, 5.8e7f);
  }
}

// A second part laid over the first fails in its template.
TEST_F(MagnetReaders, AFailedTemplateIsAFailureUnderTheMacrosOwnText) {
  struct Case {
    const char* name;
    void (*reader)(ReaderCall&);
    const char* text;
  };
  const Case cases[] = {
      {"Magnet-Sector", lua_magnet_sector_input, "error in Magnet_Sector"},
      {"Magnet Iron 4", lua_magnet_iron_4_input, "error in Magnet Iron 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(default_set(c.name) + kCurves + "m.npols_gen = 1"), "");
    ReaderArgs first;
    ASSERT_EQ(call([&] { c.reader(first.call); }), "");
    ASSERT_EQ(first.status, 0) << first.message;
    ReaderArgs second;
    ASSERT_EQ(call([&] { c.reader(second.call); }), "");
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(trimmed(second.message), c.text);
  }
}

TEST_F(MagnetReaders, TheShaftCurveIsLookedUpOnlyAfterAYokeCurve) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  quelm::test::write_file(file("SHAFT.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  struct Case {
    const char* yoke;
    const char* shaft;
    bool yoke_key, shaft_key;
  };
  const Case cases[] = {
      {"dummy", "SHAFT", false, false},
      {"M330", "dummy", true, false},
      {"M330", "SHAFT", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.yoke) + " " + c.shaft);
    ASSERT_EQ(run(default_set("Magnet-Sector") + kCurves + "m.mcvkey_yoke = '" + c.yoke +
                  "' m.mcvkey_mshaft = '" + c.shaft + "'"),
              "");
    cells().mcvkey_yoke = 77;
    cells().mcvkey_word = 78;
    cells().mcvkey_mshaft = 79;
    ReaderArgs f;
    ASSERT_EQ(call([&] { lua_magnet_sector_input(f.call); }), "");
    const int shaft = cells().mcvkey_mshaft;
    EXPECT_EQ(cells().mcvkey_word, 78);  // never touched
    // A curve not looked up is linear iron: the keys an earlier part left do not stay.
    if (!c.yoke_key) {
      EXPECT_EQ(cells().mcvkey_yoke, 0);
      EXPECT_EQ(shaft, 0);
      continue;
    }
    EXPECT_GT(cells().mcvkey_yoke, 0);
    EXPECT_NE(cells().mcvkey_yoke, 77);
    if (c.shaft_key) {
      EXPECT_GT(shaft, 0);
      EXPECT_NE(shaft, 79);
    } else {
      EXPECT_EQ(shaft, 0);
    }
  }
}

TEST_F(MagnetReaders, ThePlainReadersHandTheirTemplatesCountsAndDimensions) {
  // MAGNET: counts truncated, no curve variable, both keys cleared.
  ASSERT_EQ(run(default_set("MAGNET") + " m.num_poles = 7.9 m.npols_gen = 1"), "");
  cells().mcvkey_yoke = 77;
  cells().mcvkey_word = 78;
  ReaderArgs magnet;
  ASSERT_EQ(call([&] { lua_magnet_input(magnet.call); }), "");
  EXPECT_EQ(magnet.ipar[0], 7);
  EXPECT_EQ(cells().mcvkey_yoke, 0);
  EXPECT_EQ(cells().mcvkey_word, 0);

  // MAGNET_N: par(6) stays 0 whatever the script holds.
  ASSERT_EQ(run(default_set("MAGNET_N") + kCurves + "m.st_d4s = 99"), "");
  ReaderArgs n;
  ASSERT_EQ(call([&] { lua_magnet_n_input(n.call); }), "");
  EXPECT_EQ(n.par[5], 0.0f);

  // Magnet Iron 5: in the order of its template, the magnet width fourth.
  ASSERT_EQ(run(default_set("Magnet Iron 5") + kCurves), "");
  ReaderArgs mi5;
  ASSERT_EQ(call([&] { lua_magnet_iron_5_input(mi5.call); }), "");
  EXPECT_EQ(mi5.par[3], 120.0f);  // m.magn_width
  EXPECT_EQ(mi5.par[4], 19.0f);   // m.magn_di_ra
  EXPECT_EQ(mi5.par[12], 12.0f);  // m.air_space_b

  // Magnet_BG: the magnet length in per cent, as its parameter line gives it.
  ASSERT_EQ(run(default_set("Magnet_BG") + kCurves + "m.magn_length = 80"), "");
  ReaderArgs bg;
  ASSERT_EQ(call([&] { lua_magnet_bg_input(bg.call); }), "");
  EXPECT_EQ(bg.par[12], 80.0f);

  // Magnet+Reluct reads the inside radius for RI.
  ASSERT_EQ(run(default_set("Magnet+Reluct") + kCurves + "m.inside_rad = 21 m.yoke_rad = 99"), "");
  ReaderArgs mr;
  ASSERT_EQ(call([&] { lua_magnet_reluct_input(mr.call); }), "");
  EXPECT_EQ(mr.par[1], 21.0f);
}

// Magnet_BG's magnet length is given in per cent of the armature length (its parameter line
// and dialog say "[%]", the template builds magnets of that relative length); the reader makes
// it the magnet segment length in metres: one segment over the magnets' whole length. Without
// an armature length (1 mm, the results per millimetre) there is no length to take the per cent
// of, and the segment length stays as it was.
TEST_F(MagnetReaders, MagnetBgMakesItsPerCentOfTheArmatureTheSegmentLength) {
  struct Case {
    float arm_length;  // mm
    const char* length;
    float segment;  // m
  } cases[] = {
      {120.0f, "m.magn_length = 100", 0.12f},
      {120.0f, "m.magn_length = 80", 0.096f},
      {120.0f, "m.magn_length = -50", 0.06f},  // the template takes the magnitude
      {120.0f, "m.magn_length = nil m.magn_len = 75", 0.09f},  // the line's name, as exported
      {1.0f, "m.magn_length = 100", 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ASSERT_EQ(run(default_set("Magnet_BG") + kCurves + c.length), "");
    state().base.machine->arm_length = c.arm_length;
    control().ctrl_word_block.set_real(kWordMagnLength, 0.5f);
    ReaderArgs bg;
    ASSERT_EQ(call([&] { lua_magnet_bg_input(bg.call); }), "");
    EXPECT_FLOAT_EQ(control().ctrl_word_block.real(kWordMagnLength), c.segment);
  }
}

TEST_F(MagnetReaders, TheShellAndTheLinearRowRecordInTheSlotTheirTemplatesUse) {
  struct Case {
    const char* name;
    void (*reader)(ReaderCall&);
    int slot, other;
  };
  const Case cases[] = {
      {"MAGNET_SHELL", lua_magnet_shell_input, 1, 2},
      {"M-Sector-Lin", lua_m_sector_lin_input, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    history(1).name.blank();
    history(2).name.blank();
    ASSERT_EQ(run(default_set(c.name) + kCurves), "");
    ReaderArgs f;
    ASSERT_EQ(call([&] { c.reader(f.call); }), "");
    EXPECT_EQ(history(c.slot).name, c.name);
    EXPECT_EQ(history(c.slot).group, 3);
    EXPECT_TRUE(history(c.other).name.is_blank());
  }
}

}  // namespace magnet_readers_test
}  // namespace quelm::qsl::test
