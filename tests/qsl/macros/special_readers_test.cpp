// The readers of the special stators, the induction-machine and yoke family and the rotors: their
// checks and texts, the counts and conversions they hand the templates, the curve keys they
// leave and the slots they record in.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/pre_models_fixture.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl::test {
namespace special_readers_test {

using SpecialReaders = PreModelsFixture;

model::TplParamRec& cells() { return *state().model.tpl_params; }
model::SpRotorCommon& sp() { return *state().model.sp_rotor; }
model::CadParamHistory::Slot& history(int s) { return state().model.cad_history->slot(s); }

// A stator of the unsymmetric slot (36 slots, 2 built).
const char* const kStator7Set =
    "m.yoke_diam = 200 m.gap_diam = 120 m.slot_height = 12 m.slot_h1 = 1 m.slot_h2 = 3 "
    "m.slot_h3 = 2.5 m.slot_h4 = 1.2 m.slot_r1 = 1 m.slot_r2 = 1 m.slot_width = 2.5 "
    "m.tooth_width = 3 m.tooth_width2 = 4 m.tip_width = 2.5 m.nodedist = 1 m.airgap = 1 "
    "m.tot_num_sl = 36 m.num_sl_gen = 2 m.zeroangl = 0 m.mcvkey_yoke = 'dummy'";

TEST_F(SpecialReaders, ChecksRefuseWithTheirTextsBeforeAnythingIsBuilt) {
  struct Case {
    const char* name;
    std::string set;
    const char* change;
    const char* message;
  };
  const Case cases[] = {
      {"STATOR_7", kStator7Set, "m.slot_height = 0", " height slot  = 0 "},
      {"STAT/ROT_7", kStator7Set, "m.slot_height = -2", " height slot  = 0 "},
      {"STATOR_7", kStator7Set, "m.num_sl_gen = 0", " tot_num_sl= 0,  num_sl_gen = 0"},
      {"STATOR3_Linear", default_set("STATOR3_Linear") + " m.mcvkey_yoke = 'dummy'",
       "m.slot_height = 0", " height slot  = 0 "},
      // The radius comes first, although the counts are missing too.
      {"STATOR_5", default_set("STATOR_5") + " m.mcvkey_yoke = 'dummy'",
       "m.rexter = 0 m.num_poles = 0 m.npols_gen = 0", " Radius extern  = 0 "},
      {"STATOR_5", default_set("STATOR_5") + " m.mcvkey_yoke = 'dummy'", "m.npols_gen = 0.9",
       " tot_num_sl= 0,  num_sl_gen = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.change);
    ASSERT_EQ(run(c.set + " " + c.change), "");
    const std::string error = pre_models(c.name);
    EXPECT_NE(error.find("pre_models(), " + std::string(trimmed(c.message))), std::string::npos)
        << error;
    EXPECT_EQ(model::get_numnc(), 0);
    EXPECT_TRUE(history(1).name.is_blank());
    EXPECT_TRUE(history(2).name.is_blank());
  }
}

// After a check's refusal the error tells the bound of a variable the refusal is about: another
// value of the set that is wrong as well is not told as if it were the reason.
TEST_F(SpecialReaders, ARefusalTellsTheBoundOfItsOwnVariableOnly) {
  struct Case {
    const char* name;
    std::string set;
    const char* change;
    const char* told;
    const char* not_told;  // null: nothing to leave out
  };
  const Case cases[] = {
      {"STATOR_5", default_set("STATOR_5") + " m.mcvkey_yoke = 'dummy'",
       "m.rexter = 0 m.num_poles = 0 m.npols_gen = 0", "Radius extern  = 0",
       "m.num_poles"},
      // A bore too small for the teeth besides the slot without height.
      {"STATOR_7", kStator7Set, "m.slot_height = 0 m.gap_diam = 20",
       "height slot  = 0", "m.gap_diam"},
      // The counts' own bound is told.
      {"STATOR_7", kStator7Set, "m.num_sl_gen = 0",
       "tot_num_sl= 0,  num_sl_gen = 0: m.num_sl_gen = 0, at least 1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.change);
    ASSERT_EQ(run(c.set + " " + c.change), "");
    const std::string error = pre_models(c.name);
    EXPECT_NE(error.find(c.told), std::string::npos) << error;
    if (c.not_told != nullptr) {
      EXPECT_EQ(error.find(c.not_told), std::string::npos) << error;
    }
    EXPECT_EQ(model::get_numnc(), 0);
  }
}

// A template that cannot build what it is asked for fails with its own text as the script's
// error, and nothing of it stays.
TEST_F(SpecialReaders, TemplatesThatCannotBuildFailWithTheirOwnText) {
  struct Case {
    const char* name;
    std::string set;
    const char* message;
  };
  const Case cases[] = {
      // All 36 slots asked for where the part is built of two-slot sectors.
      {"STATOR_7", std::string(kStator7Set) + " m.num_sl_gen = 36",
       "NUM_SL_GEN .GT. TOT_NUM_SL/2: the copies would overlap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(c.set), "");
    const std::string error = pre_models(c.name);
    // The text as the template writes it, with its leading blank.
    EXPECT_NE(error.find("ERROR: pre_models(),  " + std::string(c.message)), std::string::npos)
        << error;
    EXPECT_EQ(model::get_numnc(), 0);
    EXPECT_TRUE(history(1).name.is_blank());
    EXPECT_TRUE(history(2).name.is_blank());
  }
}

TEST_F(SpecialReaders, AShortMessageBufferTakesTheHeadOfTheText) {
  ASSERT_EQ(run(std::string(kStator7Set) + " m.slot_height = 0"), "");
  ReaderArgs f;
  f.message.assign(6, ' ');
  f.call.message_len = 6;
  ASSERT_EQ(call([&] { lua_stator_7_input(f.call); }), "");
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.message, " heigh");
}

TEST_F(SpecialReaders, StatRot7IsRecordedOnTheRotorSideUnderItsTableName) {
  ASSERT_EQ(run(kStator7Set), "");
  ASSERT_EQ(pre_models("STAT/ROT_7"), "");
  EXPECT_GT(model::get_numnc(), 0);
  EXPECT_EQ(history(2).group, 2);
  EXPECT_EQ(history(2).entry, 6);
  EXPECT_EQ(history(2).name, "STAT/ROT_7");
  EXPECT_TRUE(history(1).name.is_blank());
}

TEST_F(SpecialReaders, PoleCountsGivenAsRealsAreRoundedForTheTemplate) {
  struct Case {
    float poles;
    int rounded;
  };
  for (const Case c : {Case{7.5f, 8}, Case{6.4f, 6}, Case{-2.5f, -3}}) {
    SCOPED_TRACE(c.poles);
    ASSERT_EQ(run(default_set("Rotor_FC") + " m.mcvkey_yoke = 'dummy' m.num_poles = " +
                  std::to_string(c.poles)),
              "");
    ReaderArgs f;
    ASSERT_EQ(call([&] { lua_rotor_fc_input(f.call); }), "");
    EXPECT_EQ(f.gpar[0], c.poles);
    EXPECT_EQ(f.ipar[0], c.rounded);
    EXPECT_EQ(cells().num_poles, c.poles);
  }
}

// STATOR_6_MAGN, MAGNET, MAGNET_SHELL and Magnets_EMB name their counts m.num_poles and
// m.npols_gen in their parameter lines; a script with the slot counts alone is read too.
TEST_F(SpecialReaders, CountsOfPoleNamedTemplatesComeFromEitherName) {
  struct Case {
    const char* counts;
    int total, gen;
  };
  const Case cases[] = {
      {"m.num_poles = 4 m.npols_gen = 1 m.tot_num_sl = 36 m.num_sl_gen = 9", 4, 1},
      {"m.num_poles = nil m.npols_gen = nil m.tot_num_sl = 6 m.num_sl_gen = 2", 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    ASSERT_EQ(run(default_set("Magnets_EMB") + " m.mcvkey_yoke = 'dummy' " + c.counts), "");
    ReaderArgs f;
    ASSERT_EQ(call([&] { lua_magnets_emb_input(f.call); }), "");
    EXPECT_EQ(f.ipar[0], c.total);
    EXPECT_EQ(f.ipar[1], c.gen);
    EXPECT_EQ(cells().tot_num_sl, c.total);
  }
  ASSERT_EQ(run("m.num_poles = nil m.tot_num_sl = nil"), "");
  EXPECT_NE(pre_models("Magnets_EMB").find("Parameter \"m.num_poles\" undefined"),
            std::string::npos);
}

TEST_F(SpecialReaders, Stator5LeavesTheNodeDistanceAndAirGapCells) {
  cells().nodedist = 3.0f;
  cells().airgap = 0.7f;
  // Refused after its reads: the template, which sets an air gap of its own, does not run.
  ASSERT_EQ(run(default_set("STATOR_5") + " m.mcvkey_yoke = 'dummy' m.npols_gen = 0"), "");
  ReaderArgs f;
  ASSERT_EQ(call([&] { lua_stator_5_input(f.call); }), "");
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.par[12], 1.0f);  // m.nodedist reaches the template's record
  EXPECT_EQ(cells().nodedist, 3.0f);
  EXPECT_EQ(cells().airgap, 0.7f);
  EXPECT_EQ(cells().tot_num_sl, 2);  // m.num_poles
}

// Which readers clear the iron's curve keys, and where a found curve goes.
TEST_F(SpecialReaders, CurveKeysAreClearedOrKeptAndTheFoundKeyGoesWhereTheReaderSays) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  struct Case {
    const char* name;
    void (*reader)(ReaderCall&);
    const char* curve;  // nullptr: the reader reads no curve name
    bool key_1, key_2;  // the key found in mcv_key_1 / mcv_key_2 (false: 0 or kept)
    bool kept;          // both keys as before
  };
  const Case cases[] = {
      {"STATOR_flswi", lua_stator_flswi_input, nullptr, false, false, true},
      {"ROTOR_SR", lua_rotor_sr_input, nullptr, false, false, true},
      {"ROTOR_1", lua_rotor_1_input, nullptr, false, false, false},
      {"STATOR_6_MAGN", lua_stator_6_magn_input, "M330", true, false, false},
      {"Rotor_FC2", lua_rotor_fc2_input, "M330", true, false, false},
      {"STATOR_KW", lua_stator_kw_input, "M330", true, true, false},
      {"ROT_HSM", lua_rot_hsm_input, "M330", true, true, false},
      {"ROTOR_ASYN", lua_rotor_asyn_input, "M330", true, true, false},
      {"STATOR_KW", lua_stator_kw_input, "dummy", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.curve ? c.curve : "-"));
    // Each template in a model of its own: the default sets are parts of different machines
    // (ROTOR_1 would cut into the rotor of ROTOR_SR).
    ASSERT_EQ(run("pcall(close_model) new_model_force('t', 'curves')"), "");
    ASSERT_EQ(run(default_set(c.name) + " m.mcvkey_yoke = '" + (c.curve ? c.curve : "dummy") +
                  "' m.magn_b1 = 30"),
              "");
    cells().mcvkey_yoke = 77;
    cells().mcvkey_word = 78;
    ReaderArgs f;
    ASSERT_EQ(call([&] { c.reader(f.call); }), "");
    if (c.kept) {
      EXPECT_EQ(cells().mcvkey_yoke, 77);
      EXPECT_EQ(cells().mcvkey_word, 78);
      continue;
    }
    EXPECT_EQ(cells().mcvkey_yoke > 0, c.key_1);
    EXPECT_NE(cells().mcvkey_yoke, 77);
    EXPECT_EQ(cells().mcvkey_word, c.key_2 ? cells().mcvkey_yoke : 0);
  }
}

TEST_F(SpecialReaders, TheRotorsThatIgnoreTheirCurveStillRequireIt) {
  for (const char* name : {"ROT_HSM", "ROTOR_ASYN"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run(default_set(name) + " m.mcvkey_yoke = nil"), "");
    EXPECT_NE(pre_models(name).find("Parameter \"m.mcvkey_yoke\" undefined"), std::string::npos);
    EXPECT_EQ(model::get_numnc(), 0);
  }
}

// --- the induction-machine and yoke family ---------------------------------------------------

const char* const kRotorSrAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.slot_hs = 0.5 m.wedge_width1 = 1.5 "
    "m.wedge_height = 1 m.wedge_width2 = 4 m.slot_bns = 3 m.slot_hkr = 0 m.slot_ho = 1 "
    "m.slot_hcuo = 6 m.slot_hzw = 1 m.slot_hcuu = 6 m.nodedist = 3 m.airgap = 1.5 "
    "m.lfedivliR = 0.95 m.num_layer = 2 m.tot_num_sl = 24 m.num_sl_gen = 1 m.zeroangl = 0 "
    "m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' m.muerKeil = 1";

const char* const kRotorKlAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.AK_bs2 = 1 m.AK_hs2 = 0.5 m.AK_b12 = 2 "
    "m.AK_h22 = 1 m.AK_b22 = 3 m.AK_b32 = 3 m.AK_h32 = 2 m.AK_b42 = 2 m.AK_h42 = 1 "
    "m.AK_bstr52 = 1 m.AK_h52 = 4 m.AK_b52 = 2 m.AK_h62 = 4 m.AK_b62 = 1.5 m.AK_bstr62 = 1 "
    "m.AK_h72 = 1 m.nodedist = 1 m.airgap = 1 m.tot_num_sl = 28 m.num_sl_gen = 2 m.zeroangl = 0 "
    "m.AK_mcvRotor = 'dummy' m.muerKeil = 0.5 m.lfedivliR = 0.9 m.AK_kappa2 = 2 m.AK_kappa3 = 3 "
    "m.AK_kappa4 = 4 m.AK_kappa5 = 5 m.AK_kappa6 = 6 m.AK_kappa7 = 7";

const char* const kJochWelleSet =
    "m.JW_typeV2 = 1 m.JW_raJ2 = 100 m.JW_riJ2 = 40 m.JW_raVo2 = 85 m.JW_raVu2 = 60 "
    "m.JW_bVo2 = 8 m.JW_bVi2 = 12 m.JW_bVu2 = 6 m.JW_hVo2 = 10 m.JW_hVu2 = 8 m.JW_bSWo2 = 10 "
    "m.JW_bSWu2 = 14 m.JW_hSW2 = 10 m.JW_nodedistJW2 = 1 m.JW_tnSlotsJW2 = 8 "
    "m.JW_nSlotsgJW2 = 2 m.JW_zeroAngleJW2 = 0 m.JW_mcvJoch2 = 'dummy' m.JW_muerWelle2 = 500 "
    "m.lfedivliR = 1";

TEST_F(SpecialReaders, TheSymmetryOfCalcSymmGivesTheGeneratedSlots) {
  struct Case {
    const char* name;
    std::string set;
    void (*reader)(ReaderCall&);
    bool symmetric;
    const char* counts;
    int generated;
  };
  const std::string stator = default_set("STATOR_ASYN") +
                             " m.lfedivliS = 1 m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' "
                             "m.muerCase = 1 m.muerKeil = 1";
  const Case cases[] = {
      // With a symmetry the generated count is never read.
      {"STATOR_ASYN", stator, lua_stator_asyn_input, true, "m.tot_num_sl = 36 m.num_sl_gen = nil", 9},
      {"STATOR_ASYN", stator, lua_stator_asyn_input, true, "m.tot_num_sl = 38 m.num_sl_gen = nil", 9},
      {"ROTOR_SR_ASYN", kRotorSrAsynSet, lua_rotor_sr_asyn_input, true,
       "m.tot_num_sl = 36 m.num_sl_gen = nil", 9},
      {"ROTOR_KL_ASYN", kRotorKlAsynSet, lua_rotor_kl_asyn_input, true,
       "m.tot_num_sl = 36 m.num_sl_gen = nil", 9},
      // Without one, a 0 means the whole stator but passes on for the rotors.
      {"STATOR_ASYN", stator, lua_stator_asyn_input, false, "m.tot_num_sl = 24 m.num_sl_gen = 0", 24},
      {"ROTOR_SR_ASYN", kRotorSrAsynSet, lua_rotor_sr_asyn_input, false,
       "m.tot_num_sl = 24 m.num_sl_gen = 0", 0},
      {"ROTOR_KL_ASYN", kRotorKlAsynSet, lua_rotor_kl_asyn_input, false,
       "m.tot_num_sl = 24 m.num_sl_gen = 3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.counts);
    // Each case on an empty model of its own: a stator laid over the parts of the case before
    // fails to build, and the template then searches its bounds by building again and again.
    ASSERT_EQ(run("close_model() new_model_force('t', 'readers')"), "");
    sp().symm_flag = c.symmetric ? 1 : 0;
    sp().symm_sections = c.symmetric ? std::array<std::int32_t, 2>{4, 4}
                                     : std::array<std::int32_t, 2>{1, 1};
    ASSERT_EQ(run(c.set + " " + c.counts), "");
    ReaderArgs f;
    ASSERT_EQ(call([&] { c.reader(f.call); }), "");
    EXPECT_EQ(f.ipar[1], c.generated);
    EXPECT_EQ(cells().num_sl_gen, c.generated);
  }
}

TEST_F(SpecialReaders, WedgeAndHousingPermeabilitiesAreBoundedFromBelow) {
  struct Case {
    float given, taken;
  };
  for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.01f, 1.01f}, Case{2.5f, 2.5f}}) {
    SCOPED_TRACE(c.given);
    const std::string mu = std::to_string(c.given);
    ASSERT_EQ(run(std::string(kRotorSrAsynSet) + " m.muerKeil = " + mu), "");
    ReaderArgs f;
    ASSERT_EQ(call([&] { lua_rotor_sr_asyn_input(f.call); }), "");
    EXPECT_EQ(f.par[14], c.taken);
    EXPECT_EQ(sp().muer_keil, c.taken);

    ASSERT_EQ(run(default_set("STATOR_ASYN") +
                  " m.lfedivliS = 1 m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' "
                  "m.muerCase = " + mu + " m.muerKeil = 1"),
              "");
    ReaderArgs s;
    ASSERT_EQ(call([&] { lua_stator_asyn_input(s.call); }), "");
    EXPECT_EQ(sp().muer_case, c.taken);
  }
}

TEST_F(SpecialReaders, TheCageRotorRecordsItsValuesAndBuildsTheRotor) {
  ASSERT_EQ(run(kRotorKlAsynSet), "");
  ReaderArgs f;
  ASSERT_EQ(call([&] { lua_rotor_kl_asyn_input(f.call); }), "");
  EXPECT_EQ(f.status, 0) << f.message;
  // "dummy" names no curve: nothing looked up, and the rotor iron is linear.
  EXPECT_EQ(f.message.find("File not found"), std::string::npos) << f.message;
  EXPECT_EQ(sp().kl_rotor_key, 0);
  EXPECT_EQ(sp().kl_outside_diam, 100.0f);
  EXPECT_EQ(sp().kl_inside_diam, 30.0f);
  EXPECT_EQ(sp().ak_dims[0], 1.0f);
  EXPECT_EQ(sp().ak_dims[17], 1.0f);
  EXPECT_EQ(sp().ak_kappa[0], 2.0f);
  EXPECT_EQ(sp().ak_kappa[5], 7.0f);
  EXPECT_EQ(f.par[20], 2.0f);
  EXPECT_EQ(f.par[26], 1.0f);  // m.muerKeil 0.5, bounded
  EXPECT_EQ(f.par[27], 0.9f);
  EXPECT_EQ(sp().lfe_div_li_r, 0.9f);
  EXPECT_EQ(control().model_part_idx, 2);
  EXPECT_EQ(history(2).name, "ROTOR_KL_ASYN");
  EXPECT_GT(model::get_numel(), 0);
}

TEST_F(SpecialReaders, TheInductionRotorPassesItsLayersAndCurveKeysInIpar) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  ASSERT_EQ(run(std::string(kRotorSrAsynSet) +
                " m.num_layer = 2.7 m.mcvNameYoke = 'M330' m.mcvNameTeeth = 'dummy'"),
            "");
  control().nonlin_flag = 0;
  state().calc.solver->maxit = 1;
  state().calc.fe_contr->num_nonl_it = 40.0f;
  ReaderArgs f;
  ASSERT_EQ(call([&] { lua_rotor_sr_asyn_input(f.call); }), "");
  EXPECT_EQ(f.ipar[2], 2);
  EXPECT_GT(f.ipar[3], 0);
  EXPECT_EQ(f.ipar[3], cells().mcvkey_sr_asyn_yoke);
  // "dummy" names no curve: nothing looked up, a key of 0, no warning; the yoke's curve keeps
  // the nonlinear solution on.
  EXPECT_EQ(f.ipar[4], 0);
  EXPECT_EQ(f.message.find("File not found"), std::string::npos) << f.message;
  EXPECT_EQ(control().nonlin_flag, 1);
  EXPECT_EQ(state().calc.solver->maxit, 40);
  EXPECT_EQ(log().find("mc-file not found"), std::string::npos) << log();
}

// The three rotor and yoke readers built of "dummy" curve names look nothing up and say
// nothing; a name that is not "dummy" and names no file is looked up and reported, and the part
// gets linear iron.
TEST_F(SpecialReaders, InductionReadersLookUpNoCurveForDummy) {
  struct Case {
    const char* set;
    void (*reader)(ReaderCall&);
  };
  const Case cases[] = {{kRotorSrAsynSet, lua_rotor_sr_asyn_input},
                        {kRotorKlAsynSet, lua_rotor_kl_asyn_input},
                        {kJochWelleSet, lua_joch_welle_input}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ASSERT_EQ(run(c.set), "");
    ReaderArgs f;
    ASSERT_EQ(call([&] { c.reader(f.call); }), "");
    EXPECT_EQ(log().find("mc-file not found"), std::string::npos) << log();
  }
  ASSERT_EQ(run(std::string(kRotorSrAsynSet) + " m.mcvNameYoke = 'NOSUCH'"), "");
  ReaderArgs f;
  ASSERT_EQ(call([&] { lua_rotor_sr_asyn_input(f.call); }), "");
  EXPECT_EQ(f.ipar[3], 0);
  EXPECT_NE(log().find("WARNING: mc-file not found: NOSUCH"), std::string::npos) << log();
  EXPECT_EQ(log().find("mc-file not found: dummy"), std::string::npos) << log();
}

TEST_F(SpecialReaders, StatorAsynKeepsOneCurveWordForYokeAndTeeth) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  const std::string set = default_set("STATOR_ASYN") + " m.lfedivliS = 1 m.muerCase = 1 m.muerKeil = 1 ";
  struct Case {
    const char* curves;
    bool changed, found;
  };
  const Case cases[] = {
      {"m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy'", false, false},
      {"m.mcvNameYoke = 'M330' m.mcvNameTeeth = 'NOSUCH'", true, true},
      {"m.mcvNameYoke = 'NOSUCH' m.mcvNameTeeth = 'dummy'", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curves);
    control().ctrl_word_block.set_integer(kWordCurveKey, 55);
    control().nonlin_flag = 0;
    state().calc.solver->maxit = 7;
    ASSERT_EQ(run(set + c.curves), "");
    ReaderArgs f;
    ASSERT_EQ(call([&] { lua_stator_asyn_input(f.call); }), "");
    const int word = control().ctrl_word_block.integer(kWordCurveKey);
    if (!c.changed) {
      // Nothing looked up: linear iron, the pass count and the nonlinear flag as they were.
      EXPECT_EQ(word, 0);
      EXPECT_EQ(state().calc.solver->maxit, 7);
      EXPECT_EQ(control().nonlin_flag, 0);
      continue;
    }
    EXPECT_EQ(word > 0, c.found);
    EXPECT_NE(word, 55);
    EXPECT_EQ(control().nonlin_flag, c.found ? 1 : 0);
  }
}

TEST_F(SpecialReaders, TheYokeTakesTheShaftCurveOnlyForANegativePermeability) {
  quelm::test::write_file(file("WELLE.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  sp().jw_shaft_key = 33;
  ASSERT_EQ(run(std::string(kJochWelleSet) + " m.JW_muerWelle2 = 0"), "");
  ReaderArgs kept;
  ASSERT_EQ(call([&] { lua_joch_welle_input(kept.call); }), "");
  EXPECT_EQ(kept.ipar[4], 33);
  EXPECT_EQ(kept.ipar[2], 1);  // the channel type
  ASSERT_EQ(run("m.JW_muerWelle2 = -1"), "");
  ReaderArgs f;
  ASSERT_EQ(call([&] { lua_joch_welle_input(f.call); }), "");
  EXPECT_GT(f.ipar[4], 0);
  EXPECT_NE(f.ipar[4], 33);
  EXPECT_EQ(sp().jw_shaft_key, f.ipar[4]);
  EXPECT_EQ(sp().jw_dims[0], 100.0f);
  EXPECT_EQ(sp().jw_tn_slots, 8);
  EXPECT_EQ(f.ipar[1], 2);
}

}  // namespace special_readers_test
}  // namespace quelm::qsl::test
