// The rotor data menus of the turbogenerator part: the checks of the general rotor table and
// of a rotor slot kind, the change records they leave in the protocol, and the menus played
// from input logs on TG2P's key file (save, next similar, look through, drawing).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/files/run_scratch.h"
#include "model/db/model_db.h"
#include "model/db/db_node_chains.h"
#include "model/draw/grx_file.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "model/transform/message_log.h"
#include "msk/mask_fixture.h"
#include "../stagemenus/stage_menu_log.h"
#include "store/buffers/work_buffer_tmp.h"
#include "support/test_support.h"
#include "ui/turbo/sm_data_menus.h"
#include "ui/turbo/sm_menu_main.h"
#include "ui/turbo/sm_rotor_slot_menu.h"

namespace quelm::ui {
namespace sm_rotor_menus_test {
namespace {

using model::sm;

std::string message() {
  const std::string m(trimmed(sm().sm_message_line));
  return m.substr(std::min(m.find_first_not_of(' '), m.size()));
}

class SmRotorTables : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
  void TearDown() override { reset_state(); }
};

TEST_F(SmRotorTables, GeneralRotorChecksGiveTheCodeOfTheirRule) {
  struct Case {
    const char* what;
    float dr, dz, dsw, dswi, rnzid;
    int ppz;
    float kkd;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"equal diameters pass", 1000, 200, 200, 0, 36, 1, 0.8f, 0, ""},
      {"central hole wider than the rotor", 1000, 1001, 0, 0, 36, 1, 0.8f, 1, "Rotor diameters should decrease !"},
      {"shrink shaft wider than the hole", 1000, 200, 250, 0, 36, 1, 0.8f, 1, "Rotor diameters should decrease !"},
      {"inner shaft wider than the outer", 1000, 200, 150, 160, 36, 1, 0.8f, 1, "Rotor diameters should decrease !"},
      {"ideal slot number below 1", 1000, 200, 200, 0, 0.5f, 1, 0.8f, 2, "!"},
      {"no pole pairs", 1000, 200, 200, 0, 36, 0, 0.8f, 3, "Number of pole pairs not SMALL_Ter than 11 !"},
      {"density 0.2 passes", 1000, 200, 200, 0, 36, 1, 0.2f, 0, ""},
      {"density 6 passes", 1000, 200, 200, 0, 36, 1, 6.0f, 0, ""},
      {"density below 0.2", 1000, 200, 200, 0, 36, 1, 0.19f, 4, "node-chain density should be 0.2 - 6 !"},
      {"density above 6", 1000, 200, 200, 0, 36, 1, 6.01f, 4, "node-chain density should be 0.2 - 6 !"},
      {"diameters decide first", 1000, 1001, 0, 0, 0.5f, 0, 0.1f, 1, "Rotor diameters should decrease !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sm().sm_message_line = blank_pad(" old text", model::kSmMessageLength);
    model::SmModelCommon& r = sm();
    r.DR = c.dr; r.DZ = c.dz; r.DSW = c.dsw; r.DSWI = c.dswi; r.RNZID = c.rnzid; r.PPZ = c.ppz; r.KKD = c.kkd;
    const msk::FormValues t = sm_rota_fill();
    EXPECT_EQ(sm_rota_check(t), c.code);
    EXPECT_EQ(message(), c.text);
  }
}

// The table of kind 2 with every entry 0 but the one a case sets.
SmRotorSlotTables zero_kind() {
  SmRotorSlotTables t = sm_rneu2_fill(2);
  for (float& v : t.data.reals) v = 0;
  for (int& v : t.data.ints) v = 0;
  return t;
}

TEST_F(SmRotorTables, ASlotKindOfNoValuesIsRefusedAndOneOfNoSlotsIsNotEntered) {
  struct Case {
    const char* what;
    int entry;  // 1-based; 0 none
    double value;
    int slots;  // entry 2
    bool entered_before;
    int code;
    bool entered;
  };
  const Case cases[] = {
      {"all zero", 0, 0, 0, true, 1, false},
      {"all zero, 3 slots", 0, 0, 3, true, 1, true},      // refused: the mark stays
      {"only the slot count", 0, 0, 3, false, 1, false},  // the count is not summed
      {"a wedge width", 4, 30, 3, false, 0, true},
      {"a conductor count alone", 29, 2, 3, false, 0, true},
      {"a step alone, no slots", 1, 2.5, 0, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sm().rotor_slot_entered[1] = c.entered_before;
    SmRotorSlotTables t = zero_kind();
    t.data.ints[1] = c.slots;
    if (c.entry == 29) t.data.ints[28] = static_cast<int>(c.value);
    else if (c.entry > 0) t.data.reals[static_cast<std::size_t>(c.entry - 1)] = static_cast<float>(c.value);
    EXPECT_EQ(sm_rneu2_check(t, 2), c.code);
    EXPECT_EQ(sm().rotor_slot_entered[1], c.entered);
    if (c.code == 1) {
      EXPECT_EQ(message(), "none");
    }
  }
}

TEST_F(SmRotorTables, TheTablesFollowTheRecordsPartsOfAKind) {
  model::SmModelCommon& r = sm();
  r.K2B1[2] = 41; r.K2B2[2] = 42; r.K2H1[2] = 43; r.K2H2[2] = 44;
  r.rotor_slot_width[2][0] = 34; r.rotor_slot_height[2][0] = 5;
  r.rotor_slot_width[2][1] = 31; r.rotor_slot_height[2][6] = 16; r.rotor_slot_conductors[2][6] = 9;
  r.rotor_slot_conductors[2][0] = 77;  // the damper's count is not on the mask
  r.rotor_slot_count_same[2] = 4;
  r.rotor_slot_last[2] = true;
  const SmRotorSlotTables t = sm_rneu2_fill(3);
  EXPECT_EQ(t.data.reals[5], 41); EXPECT_EQ(t.data.reals[6], 42);
  EXPECT_EQ(t.data.reals[7], 43); EXPECT_EQ(t.data.reals[8], 44);
  EXPECT_EQ(t.data.reals[9], 34); EXPECT_EQ(t.data.reals[10], 5);
  EXPECT_EQ(t.data.reals[11], 31);
  EXPECT_EQ(t.data.reals[27], 16); EXPECT_EQ(t.data.ints[28], 9);
  EXPECT_EQ(t.data.ints[1], 4);
  for (int v : t.data.ints) EXPECT_NE(v, 77);
  EXPECT_EQ(t.last.ints[0], 1);
  EXPECT_EQ(t.last.texts[0], " yes  ");
  EXPECT_EQ(t.last.texts[2], "  no  ");
}

// The menus on the fake terminal with TG2P's key file in a scratch folder and the protocol's
// journal open.
class SmRotorMenus : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    reset_state();
    start("SM_ROTA");
    dir.enter();
    key = dir.file("TG2P.DAT");
    std::filesystem::copy_file(std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT", key);
    sm().dat_file_name = blank_pad(key, model::kSmDatNameLength);
    state().io.model_file->model_name = "TG2P";
    grf::view().model_title = "TG2P";
    model::sm_prot_open(true);
  }
  void TearDown() override { reset_state(); }
  // The question of the key-file read ("Do you want to stop?") answered No.
  static test::StageLog& go_on(test::StageLog& log) { return log.question("YN", 1); }
  // The journal as written: its unit is closed first.
  std::string journal() {
    io::FileUnits& units = *state().io.file_units;
    if (units.list_unit > 0) io::file_close_keep(units.list_unit);
    units.list_open = 0;
    return quelm::test::read_file(dir.file("TG2P.LIS"));
  }
  std::unique_ptr<model::SmModelCommon> key_file() {
    auto back = std::make_unique<model::SmModelCommon>();
    EXPECT_TRUE(model::sm_read_key_file(key, *back).ok);
    return back;
  }

  // The files in the working folder and in the run's scratch folder.
  std::set<std::filesystem::path> folder_files() const {
    std::set<std::filesystem::path> files;
    for (const std::string& folder : {dir.file(""), io::run_scratch_dir()}) {
      if (folder.empty()) continue;
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path());
    }
    return files;
  }

  quelm::test::ScratchDir dir;
  std::string key;
};

TEST_F(SmRotorMenus, RotorDataSavedAreLoggedStoredAndWritten) {
  test::StageLog log("SM_ROTA");
  go_on(log);
  log.menu(1);
  log.group_real("rota1", 1000.0);
  log.group_int("rota6", 2);
  log.end_group();
  log.menu(3);
  log.play(dir, "rota.MLO");
  int changed = 0;
  sm_menu_rota(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(sm().DR, 1000.0f);
  EXPECT_EQ(sm().PPZ, 2);
  EXPECT_EQ(key_file()->DR, 1000.0f);
  EXPECT_EQ(key_file()->PPZ, 2);
  const std::string j = journal();
  const auto header = j.find("Daten-Aenderung bei Maske: Rotor allgemein");
  const auto dr = j.find("Eintrag bei: Rotordurchmesser ................ [mm]");
  const auto ppz = j.find("Eintrag bei: Polpaarzahl der Maschine ........ []");
  ASSERT_NE(header, std::string::npos);
  ASSERT_NE(dr, std::string::npos);
  ASSERT_NE(ppz, std::string::npos);
  EXPECT_LT(header, dr);
  EXPECT_LT(dr, ppz);
  EXPECT_EQ(j.find("Ideelle Rotornutzahl"), std::string::npos);  // unchanged values leave nothing
}

TEST_F(SmRotorMenus, AFailingRotorCheckRefusesTheSave) {
  const std::string before = quelm::test::read_file(key);
  test::StageLog log("SM_ROTA");
  go_on(log);
  log.menu(1);
  log.group_real("rota5", 0.5);
  log.end_group();
  log.menu(3).menu(2);
  log.play(dir, "rota_bad.MLO");
  int changed = 0;
  sm_menu_rota(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(sm().RNZID, 36.0f);
  EXPECT_EQ(quelm::test::read_file(key), before);
}

TEST_F(SmRotorMenus, NextSimilarStartsTheNextKindFromTheValuesShown) {
  const std::string before = quelm::test::read_file(key);
  test::StageLog log("SM_RNEU2");
  go_on(log);
  log.menu(3);
  log.end_group();  // the choice unchanged
  log.group_int("rno3", 2);
  log.end_group();
  log.menu(2);  // save kind 2
  log.menu(7);
  log.play(dir, "similar.MLO");
  int changed = 0;
  sm_menu_rneu2(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 1);
  const model::SmModelCommon& r = sm();
  EXPECT_EQ(r.K1B[1], 30.0f);
  EXPECT_EQ(r.rotor_slot_width[1][0], 34.0f);
  EXPECT_EQ(r.rotor_slot_step_prev[1], 2.5f);
  EXPECT_EQ(r.rotor_slot_count_same[1], 2);
  EXPECT_TRUE(r.rotor_slot_entered[1]);
  EXPECT_TRUE(r.rotor_slot_last[1]);  // kind 1's choice came along
  EXPECT_EQ(r.rotor_slot_count_same[0], 7);
  // QUIT / RETURN keeps the kinds saved in the record and writes no key file.
  EXPECT_EQ(quelm::test::read_file(key), before);
  const std::string j = journal();
  const auto header = j.find("Daten-Aenderung bei Maske: Rotor-Nuten");
  const auto last = j.find("Eintrag bei: Letzte vor Spiegelung? ... [ja/nein]");
  const auto step = j.find("Eintrag bei: genormter Nutwinkelschr. zu vorherig.Nut");
  const auto count = j.find("Eintrag bei: Anzahl gleicher Art:");
  ASSERT_NE(header, std::string::npos);
  EXPECT_LT(header, last);
  EXPECT_LT(last, step);
  EXPECT_LT(step, count);
}

TEST_F(SmRotorMenus, NextSimilarOnTheFifthKindWrapsToTheFirstAsStored) {
  test::StageLog log("SM_RNEU2");
  go_on(log);
  log.menu(4).menu(4).menu(4).menu(4);  // kinds 2 .. 5
  log.menu(3);                          // back to kind 1, nothing to edit
  log.menu(2);                          // kind 1 saved as it is
  log.menu(7);
  log.play(dir, "wrap.MLO");
  int changed = 0;
  sm_menu_rneu2(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 0);
  EXPECT_NE(sent.find(" Last kind of slots, <= 5 !"), std::string::npos);
  EXPECT_EQ(screen_row(2).substr(27, 7), "      1");  // rno0
  EXPECT_EQ(screen_row(5).substr(21, 4), "   7");     // kind 1's slots
}

TEST_F(SmRotorMenus, SavingAKindOfNoValuesSaysNoneAndStoresNothing) {
  test::StageLog log("SM_RNEU2");
  go_on(log);
  log.menu(4);  // kind 2: steps 1, no slots
  log.menu(1);
  log.end_group();
  log.group_real("rno2", 0.0);
  log.group_real("rno4", 0.0);
  log.end_group();
  log.menu(2);
  log.menu(8);
  log.play(dir, "none.MLO");
  int changed = 0;
  sm_menu_rneu2(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 0);
  EXPECT_NE(sent.find(" none"), std::string::npos);
  EXPECT_EQ(sm().rotor_slot_step_prev[1], 1.0f);
  // SAVE / RETURN writes the key file although the kind was refused.
  EXPECT_EQ(key_file()->rotor_slot_step_prev[1], 1.0f);
  EXPECT_EQ(key_file()->rotor_slot_count_same[0], 7);
}

TEST_F(SmRotorMenus, DrawingOverAModelKeepsTheKindsSavedBefore) {
  // The picture the rotor is drawn into.
  grf::g_close_library();
  model::open_grx_file(dir.file("TG2P.I7"));
  test::StageLog log("SM_RNEU2");
  go_on(log);
  log.menu(1);
  log.end_group();
  log.group_real("rn01", 28.0);
  log.end_group();
  log.menu(2);  // kind 1 saved with a narrower wedge
  log.menu(6);  // the rotor drawn: no model yet, nothing reset
  log.menu(4);  // kind 2
  log.menu(6);
  go_on(log);   // the key file read again after the drawn model is deleted
  log.menu(7);
  log.play(dir, "draw.MLO");
  int changed = 0;
  bool replaced = false;
  sm_menu_rneu2(changed, &replaced);
  EXPECT_TRUE(log.all_read());
  EXPECT_TRUE(replaced);
  EXPECT_NE(sent.find(" Previous model is deleted !"), std::string::npos);
  EXPECT_EQ(sm().K1B[0], 28.0f);
  EXPECT_EQ(sm().rotor_slot_count_same[0], 7);
  EXPECT_GT(model::get_numnc(), 0);
  model::close_graphics();
}

// SM_MAIN on a built model: items 6 and 7 open the rotor menus; a drawing of the rotor replaces
// the model, so that the runs wait for a new build.
TEST_F(SmRotorMenus, MainMenuOpensTheRotorMenusAndADrawingAsksForANewModel) {
  grf::g_close_library();
  model::open_grx_file(dir.file("TG2P.I7"));
  model::sm_prot_close();
  test::StageLog log("SM_MAIN");
  go_on(log);                 // the key file read by the build
  go_on(log);                 // the model taken up: its key file read
  log.menu(6);
  go_on(log);                 // item 6 reads the key file, and so does SM_ROTA
  go_on(log);
  log.menu(2);                // QUIT / RETURN
  log.menu(7);
  go_on(log);
  go_on(log);
  log.menu(6);                // draw rotor over the model
  go_on(log);                 // the key file read again after the model is deleted
  log.menu(7);                // QUIT / RETURN
  log.menu(3);                // no-load: the model has to be built first
  log.menu(11);
  log.play(dir, "main.MLO");
  const std::vector<std::string> curves(4, std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC");
  int status = -1, done = 0;
  model::sm_modell_erzeugen(curves, true, status, done);
  ASSERT_EQ(done, 1) << trimmed(sm().sm_message_line);
  sm_main_menu();
  EXPECT_TRUE(log.all_read());
  EXPECT_NE(sent.find("TURBOGENERATOR :       * * * Rotor general   * * *"), std::string::npos);
  EXPECT_NE(sent.find("Last slot before mirror?"), std::string::npos);
  EXPECT_NE(sent.find("The geometry has been changed  -> new model: << Generate FE-Model >> !"),
            std::string::npos);
  EXPECT_NE(sent.find(" Generate model first"), std::string::npos);
  EXPECT_EQ(sent.find("sm_menu_llks is not available"), std::string::npos);
  model::close_graphics();
}

// SM_MAIN on a model built without a model file (so without work files): the calculation menus
// keep the load point they start from in the temporary buffer, held in memory, and the visit
// writes no work file of its own. The visit once opened a temporary work file for itself
// (in the working folder where the run had no scratch folder) and deleted it on leaving: the
// snapshot the synchronous-reactance menu took went with it, while the buffer stayed marked
// as held, so that putting it back afterwards was refused ("its work file is not open").
TEST_F(SmRotorMenus, WithoutAModelFileTheVisitKeepsTheLoadPointInMemory) {
  ASSERT_EQ(state().io.file_units->work_unit(io::WorkFile::Tmp), 0);
  grf::g_close_library();
  model::open_grx_file(dir.file("TG2P.I7"));
  model::sm_prot_close();
  test::StageLog log("SM_MAIN");
  go_on(log);                 // the key file read by the build
  go_on(log);                 // the model taken up: its key file read
  log.menu(4);                // load calculation: SM_BERE2, which reads the key file
  go_on(log);
  log.menu(2);                // synchronous reactances: the load point kept
  log.end_group();            // its iteration settings as shown
  log.menu(5);                // Escape: the load point put back
  log.menu(8);                // RETURN
  log.menu(11);
  log.play(dir, "main.MLO");
  const std::vector<std::string> curves(4, std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC");
  int status = -1, done = 0;
  model::sm_modell_erzeugen(curves, true, status, done);
  ASSERT_EQ(done, 1) << trimmed(sm().sm_message_line);
  const std::set<std::filesystem::path> files_before = folder_files();
  sm_main_menu();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(state().io.file_units->work_unit(io::WorkFile::Tmp), 0);
  std::set<std::filesystem::path> written;
  for (const auto& f : folder_files())
    if (!files_before.contains(f)) written.insert(f);
  // The menus' own files: the protocol and the model key list of RETURN.
  for (const char* own : {"TG2P.LIS", "TG2P.TU7"}) written.erase(dir.file(own));
  EXPECT_TRUE(written.empty()) << written.begin()->string();
  // The load point of the visit comes back from memory after it.
  const float x = model::db().nod_table.x[1];
  model::db().nod_table.x[1] = x + 0.5f;
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  EXPECT_EQ(store::rest_wrkbuf_tmp(), 0);
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(model::db().nod_table.x[1], x);
  model::close_graphics();
}

// SM_MAIN on a built model: a saved change of the stator slots reports a changed geometry, one
// of the general (rated) data only asks for a new build.
TEST_F(SmRotorMenus, OnlyAChangedGeometryIsReportedAsOne) {
  struct Case {
    const char* what;
    int item;
    const char* field;
    double value;
    bool geometry;
  };
  const Case cases[] = {
      {"stator slots", 9, "stn15", 1.4, true},
      {"general data", 10, "ele01", 400.0, false},
  };
  grf::g_close_library();
  model::open_grx_file(dir.file("TG2P.I7"));
  model::sm_prot_close();
  const std::vector<std::string> curves(4, std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StageLog log("SM_MAIN");
    go_on(log);                      // the key file read by the build
    go_on(log);                      // the model taken up: its key file read
    log.menu(c.item);
    if (c.item != 10) go_on(log);    // items 6 to 9 read the key file before their menu
    go_on(log);                      // and every data menu reads it when it opens
    log.menu(1);
    log.group_real(c.field, c.value);
    log.end_group();
    log.menu(3);                     // SAVE / RETURN
    log.menu(11);
    log.play(dir, "main.MLO");
    int status = -1, done = 0;
    model::sm_modell_erzeugen(curves, true, status, done);
    ASSERT_EQ(done, 1) << trimmed(sm().sm_message_line);
    sent.clear();
    sm_main_menu();
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(sent.find("The geometry has been changed") != std::string::npos, c.geometry);
  }
  model::close_graphics();
}

}  // namespace
}  // namespace sm_rotor_menus_test
}  // namespace quelm::ui
