// The save actions that end, copy or keep a model.
#include "store/modelfile/model_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/buffer_fixture.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "io/files/run_scratch.h"
#include "io/files/model_file_state.h"
#include "store/buffers/work_buffers.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "support/test_support.h"
#include "grf/view_state.h"

namespace quelm::io {
namespace {

namespace fs = std::filesystem;

// A work file of the model "motor": in the run's scratch folder.
std::string work_file(const std::string& ext) { return run_scratch_dir() + "motor." + ext; }

// Closing actions must leave none of these behind, while a copy under a new name must leave all of
// them, because the old model is opened again. The step file "stp" is not in the list: it may be
// older than the model's opening and then has to survive.
const std::vector<std::string> kWorkExtensions = {"TMP", "TMC", "TMCx", "TMO", "TMR", "TMT",
                                                  "CAL", "mat", "mec", "mtp", "TMD"};

// Each test starts in its scratch folder with a new motor.I7 open and the sample model held in
// memory only. Tests that loop over several actions repeat this by hand with reset_state, enter
// and open_model, because one action may close the model or change the state.
class ModelSave : public testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    open_model();
  }
  // The sample model is built after the file is opened and is not written, so motor.I7 has zero
  // bytes until a save. The tests use that size to tell whether anything was written.
  void open_model() {
    store::file_fem_open("motor.I7", kModeNew, 1);
    test::build_sample_model();
    open_flag_ = 1;
  }
  // Reads a closed model file back into the database.
  static void load(const std::string& file) {
    FileUnits& f = *state().io.file_units;
    // The model unit must be closed before this helper runs, since file_open puts its new unit
    // into the same variable. A test whose action keeps the model open closes the unit first.
    ASSERT_EQ(f.model_unit, 0);
    file_open(file, kFormBinary, kModeOld, f.model_unit);
    state().io.file_dir_table->model_input_form = kFileFormBinary;
    store::rest_wrkbuf();
    std::string unused;
    file_close(f.model_unit, unused, 1, 1);
  }
  // The model has no gaps when the highest node and element numbers equal the counts. Ten nodes
  // whose highest number is 12 would fail, for example, and so would a nod_table.top other than
  // zero.
  static bool compact() {
    const model::ModelDb& d = model::db();
    return d.nod_table.hwm == d.db_counters[model::NUMND] &&
           d.ele_table.hwm == d.db_counters[model::NUMEL] && d.nod_table.top == 0;
  }
  // A unit number of 0 counts as closed. The journal's list_unit is not looked at here, so tests
  // that care about it check it themselves.
  static bool any_unit_open() {
    const FileUnits& f = *state().io.file_units;
    bool open = f.model_unit != 0 || f.param_unit != 0;
    for (int u : f.work_units) open = open || u != 0;
    return open;
  }
  static void open_journal() {
    FileUnits& f = *state().io.file_units;
    file_open("motor.lis", kFormText, kModeNew, f.list_unit);
    f.list_open = 1;
  }
  quelm::test::ScratchDir dir_;
  int open_flag_ = 0;
  // It starts as a text that is no file name of the model, so that a test can see the save replace
  // it with the real name.
  std::string name_ = "proposed";
};

TEST_F(ModelSave, ReturnActionTouchesNothingButTheName) {
  open_journal();
  const test::DbFingerprint before;
  store::file_fem_save(name_, open_flag_, store::kSaveNothing);
  EXPECT_EQ(name_, "motor.I7");
  EXPECT_EQ(open_flag_, 1);
  EXPECT_TRUE(test::DbFingerprint() == before);
  EXPECT_EQ(state().io.file_units->list_open, 1);
  EXPECT_NE(state().io.file_units->model_unit, 0);
  // The size is still zero because the sample model was never written, which shows that this
  // action does not save.
  EXPECT_EQ(fs::file_size("motor.I7"), 0u);
}

TEST_F(ModelSave, SaveAndCloseWritesTheCompactedModelAndRemovesTheWorkFiles) {
  store::file_fem_save(name_, open_flag_, store::kSaveClose);
  EXPECT_EQ(open_flag_, 0);
  EXPECT_FALSE(any_unit_open());
  EXPECT_TRUE(compact());
  EXPECT_TRUE(fs::exists("motor.I7"));
  EXPECT_TRUE(fs::exists("motor.A7"));
  EXPECT_GT(fs::file_size("motor.A7"), 0u);
  for (const std::string& ext : kWorkExtensions) EXPECT_FALSE(fs::exists(work_file(ext))) << ext;
  EXPECT_FALSE(fs::exists("motor.stp"));
  // The fingerprint is taken after the save because the save renumbers the model. One taken before
  // would describe the model with its gaps and could not match the file.
  const test::DbFingerprint saved(true);
  // The extra node makes memory differ from the file, so the fingerprints can agree again only if
  // load really replaces the model.
  model::test::add_node(9.0f, 9.0f);
  load("motor.I7");
  EXPECT_TRUE(test::DbFingerprint(true) == saved);
  EXPECT_TRUE(compact());
}

// The model file keeps one amplitude per winding, the windings in key order, as a run that
// lists every winding takes them: a current defined for a winding behind a deleted one stays
// with it through the compaction of the save and the reading back.
TEST_F(ModelSave, DefinedWindingCurrentsKeepTheirAmplitudesThroughCompactionAndSave) {
  // The lowest winding key in use in the sample model. The loop ends at the first hit, and 0 means
  // that there is none.
  int first = 0;
  for (int k = 1; k <= model::db().wb_table.hwm && first == 0; ++k)
    if (model::db().wb_table.in_use(k)) first = k;
  ASSERT_NE(first, 0);
  int middle = 0, last = 0;
  model::nxt_wbkey(middle);
  model::writ_wb(middle, model::WbFields{});
  model::nxt_wbkey(last);
  model::writ_wb(last, model::WbFields{});
  // Deleting the middle of three windings leaves a gap in the keys. With keys 1, 2 and 3, for
  // instance, 1 and 3 remain, and the compaction has to close up the gap without losing the
  // current of the last one.
  model::del_wb(middle);
  ASSERT_EQ(model::get_numwb(), 2);
  ASSERT_EQ(state().calc.multi_wdg->key_count, 0);
  for (const auto& [key, current] : {std::pair{first, 5.0f}, std::pair{last, -7.0f}}) {
    model::WdgData d;
    model::manage_wdg_data(1, key, d);
    d.mask_int(model::kMaskWdgKind) = model::kWdgWiresCurrent;
    d.mask_real(model::kMaskValue1) = current;
    model::manage_wdg_data(-2, key, d);
  }
  store::file_fem_save(name_, open_flag_, store::kSaveClose);
  // The reading replaces the record: it is looked up again afterwards.
  const auto amplitude = [](std::size_t i) { return state().calc.multi_wdg->amplitude[i]; };
  EXPECT_EQ(amplitude(0), 5.0f);
  // The index is the position in key order, not the key. The current was defined as -7 and is
  // expected as 7, so the amplitude carries no sign.
  EXPECT_EQ(amplitude(1), 7.0f);
  // No stored amplitude is negative here, so values of 5 and 7 after the load must come from the
  // file and not from what the save left in memory.
  state().calc.multi_wdg->amplitude.fill(-1.0f);
  load("motor.I7");
  EXPECT_EQ(amplitude(0), 5.0f);
  EXPECT_EQ(amplitude(1), 7.0f);
}

TEST_F(ModelSave, AStepFileThatExistedBeforeSurvivesEveryClosingAction) {
  for (int action : {store::kSaveDiscard, store::kSaveClose, store::kSaveOldLayout, store::kSaveCopy}) {
    SCOPED_TRACE(action);
    reset_state();
    dir_.enter();
    fs::create_directories("copies");
    // The step file has to exist before open_model runs, because the opening is what marks the
    // time-stepping buffer as saved. The assertion below checks that mark before the action is
    // tried.
    quelm::test::write_file("motor.stp", "steps");
    open_model();
    state().io.file_dir_table->pair(kKindModel).out_dir = "copies/";
    ASSERT_EQ(state().io.model_file->saved(WorkBuffer::TimeStepping), 1);
    store::file_fem_save(name_, open_flag_, action);
    // A copy leaves the model open, so the step file's unit is closed here by hand, with the saved
    // mark passed on to file_close. The other three actions close the model themselves.
    if (action == store::kSaveCopy) {
      std::string unused;
      std::int32_t& stp = state().io.file_units->work_unit(WorkFile::Stp);
      file_close(stp, unused, state().io.model_file->saved(WorkBuffer::TimeStepping), 2);
    }
    EXPECT_TRUE(fs::exists("motor.stp"));
    EXPECT_EQ(quelm::test::read_file("motor.stp"), "steps");
  }
}

TEST_F(ModelSave, DiscardClosesWithoutWritingOrCompacting) {
  // The values -1, 6 and 99 stand for no named action and must behave exactly like a discard.
  for (int action : {store::kSaveDiscard, -1, 6, 99}) {
    SCOPED_TRACE(action);
    reset_state();
    dir_.enter();
    open_model();
    const test::DbFingerprint before;
    store::file_fem_save(name_, open_flag_, action);
    EXPECT_EQ(open_flag_, 0);
    EXPECT_FALSE(any_unit_open());
    EXPECT_EQ(fs::file_size("motor.I7"), 0u);
    EXPECT_TRUE(test::DbFingerprint() == before);
    for (const std::string& ext : kWorkExtensions) EXPECT_FALSE(fs::exists(work_file(ext))) << ext;
  }
}

TEST_F(ModelSave, SaveAndCloseReportsBrokenReferencesUnlessInBatch) {
  for (int batch : {0, 1}) {
    SCOPED_TRACE(batch);
    reset_state();
    dir_.enter();
    open_model();
    state().base.control->batch_mode = batch;
    // Node 1 gets a periodic partner that does not exist. This is the broken reference behind the
    // messages expected below; in batch mode the save says nothing but still compacts and writes
    // the model.
    model::db().nod_table.per_nd[1] = 7777;
    // The capture starts after the model is built, so only the output of the save is compared. It
    // must be ended in each pass, since GoogleTest allows one capture of stderr at a time.
    testing::internal::CaptureStderr();
    store::file_fem_save(name_, open_flag_, store::kSaveClose);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, batch ? ""
                         : "Data now will be compressed - wait ...\n"
                           "Error in Periodical boundary conditions: ND_PER_NOD -> 0\n"
                           "Check Boundary conditions and redefine if necessary\n");
    EXPECT_TRUE(fs::exists("motor.I7"));
    EXPECT_GT(fs::file_size("motor.I7"), 0u);
    EXPECT_TRUE(compact());
  }
}

TEST_F(ModelSave, SaveAndKeepOpenWritesTheCompactedModelAndKeepsTheFiles) {
  store::save_wrkbuf_tmp_new();
  store::file_fem_save(name_, open_flag_, store::kSaveKeepOpen);
  EXPECT_EQ(open_flag_, 1);
  EXPECT_TRUE(compact());
  EXPECT_NE(state().io.file_units->model_unit, 0);
  EXPECT_NE(state().io.file_units->work_unit(WorkFile::Tmc), 0);
  EXPECT_GT(fs::file_size("motor.I7"), 0u);
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::TempModel), 1);
}

TEST_F(ModelSave, ACopyUnderTheSameNameIsSavedInPlaceWithoutCompaction) {
  // With this folder the target of the copy is the open model file itself, which turns the copy
  // into a save in place.
  state().io.file_dir_table->pair(kKindModel).out_dir = "./";
  const test::DbFingerprint before(true);
  store::file_fem_save(name_, open_flag_, store::kSaveCopy);
  EXPECT_EQ(name_, "motor.I7");
  EXPECT_EQ(open_flag_, 1);
  EXPECT_TRUE(test::DbFingerprint(true) == before);
  // This also shows that the sample model has gaps to begin with, so the compact() checks of the
  // other tests are not met by chance.
  EXPECT_FALSE(compact());
  EXPECT_NE(state().io.file_units->model_unit, 0);
  std::string unused;
  file_close(state().io.file_units->model_unit, unused, 1, -2);
  model::test::add_node(9.0f, 9.0f);
  load("motor.I7");
  EXPECT_TRUE(test::DbFingerprint(true) == before);
}

TEST_F(ModelSave, ACopyUnderANewNameGoesOnWithTheModelAndItsUnsavedChanges) {
  fs::create_directories("copies");
  ProgramState& s = state();
  s.io.file_dir_table->pair(kKindModel).out_dir = "copies/";
  s.grf.view->model_title = "Test motor";
  s.io.model_file->model_name = "project";
  open_journal();
  model::test::add_node(7.5f, 7.5f);  // not saved before
  // A count left over from earlier work, which the copy must clear.
  s.calc.loss_lists->loss_pos_count = 4;
  store::file_fem_save(name_, open_flag_, store::kSaveCopy);
  EXPECT_EQ(s.calc.loss_lists->loss_pos_count, 0);

  EXPECT_EQ(name_, "motor.I7");
  EXPECT_EQ(s.io.file_units->model_file_name, "motor.I7");
  EXPECT_EQ(open_flag_, 1);
  EXPECT_TRUE(compact());
  // The old model is opened again during the copy, so the output folder, the project name and the
  // title have to be carried across that opening.
  EXPECT_EQ(s.io.file_dir_table->pair(kKindModel).out_dir, "copies/");
  EXPECT_EQ(s.io.model_file->model_name, "project");
  EXPECT_EQ(s.grf.view->model_title, "Test motor");
  EXPECT_EQ(s.io.file_units->list_open, 0);
  // The old model is open again with new, empty work files, and holds the compacted model.
  EXPECT_NE(s.io.file_units->model_unit, 0);
  for (const std::string& ext : kWorkExtensions) EXPECT_TRUE(fs::exists(work_file(ext))) << ext;
  EXPECT_EQ(s.io.model_file->saved(WorkBuffer::TempModel), 0);
  const test::DbFingerprint in_memory(true);
  // The node added before the save is in memory and in both files.
  EXPECT_NE(model::db().nod_table.x[static_cast<std::size_t>(model::db().nod_table.hwm)], 0.0f);
  EXPECT_EQ(model::db().nod_table.x[static_cast<std::size_t>(model::db().nod_table.hwm)], 7.5f);
  std::string unused;
  file_close(s.io.file_units->model_unit, unused, 1, -2);
  // Both files are compared with the same fingerprint. The second load can follow directly because
  // load closes the model unit when it ends.
  load("motor.I7");
  EXPECT_TRUE(test::DbFingerprint(true) == in_memory);
  load("copies/motor.I7");
  EXPECT_TRUE(test::DbFingerprint(true) == in_memory);
  EXPECT_TRUE(fs::exists("copies/motor.A7"));
}

TEST_F(ModelSave, TheOlderLayoutGoesToTheNewFileAndClosesTheModel) {
  fs::create_directories("copies");
  state().io.file_dir_table->pair(kKindModel).out_dir = "copies/";
  store::file_fem_save(name_, open_flag_, store::kSaveOldLayout);
  // The caller's name becomes the path of the new file, while the state keeps the name of the old
  // model. A copy under a new name differs: there the caller gets "motor.I7" back.
  EXPECT_EQ(name_, "copies/motor.I7");
  EXPECT_EQ(state().io.file_units->model_file_name, "motor.I7");
  EXPECT_EQ(open_flag_, 0);
  EXPECT_FALSE(any_unit_open());
  EXPECT_TRUE(compact());
  EXPECT_GT(fs::file_size("copies/motor.I7"), 0u);
  EXPECT_TRUE(fs::exists("copies/motor.A7"));
  for (const std::string& ext : kWorkExtensions) EXPECT_FALSE(fs::exists(work_file(ext))) << ext;
}

// Closing means that both the flag and the unit go back to 0 while motor.lis stays on disk. The
// return action is left out because it keeps the journal open.
TEST_F(ModelSave, EveryActionButReturnClosesTheJournalAndKeepsIt) {
  for (int action : {store::kSaveDiscard, store::kSaveClose, store::kSaveOldLayout, store::kSaveCopy, store::kSaveKeepOpen}) {
    SCOPED_TRACE(action);
    reset_state();
    dir_.enter();
    fs::create_directories("copies");
    open_model();
    state().io.file_dir_table->pair(kKindModel).out_dir = "copies/";
    open_journal();
    store::file_fem_save(name_, open_flag_, action);
    EXPECT_EQ(state().io.file_units->list_open, 0);
    EXPECT_EQ(state().io.file_units->list_unit, 0);
    EXPECT_TRUE(fs::exists("motor.lis"));
  }
}

}  // namespace
}  // namespace quelm::io
