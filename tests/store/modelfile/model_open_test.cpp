#include "store/modelfile/model_open.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "io/files/model_file_state.h"
#include "store/modelfile/param_file.h"
#include "msk/mask_library.h"
#include "support/test_support.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/grx_file.h"
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"

namespace quelm::io {
namespace model_open_test {
namespace {

namespace fs = std::filesystem;

// Model files in a folder of their own, which is the current directory; no console.
class ModelOpen : public testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    msk::msk_set_mode(msk::kRunBatch);
  }
  // Closes the model's files, keeping the model and parameter files.
  void close_model() {
    FileUnits& u = *state().io.file_units;
    std::string name;
    file_close(u.model_unit, name, 1, -2);
    file_close(u.param_unit, name, 1, -2);
    for (std::int32_t& w : u.work_units) file_close(w, name, 0, 2);
  }
  quelm::test::ScratchDir dir;
};

TEST_F(ModelOpen, ANewModelGetsItsFilesInTheOutputDirectory) {
  std::string path;
  int status = -1;
  store::create_new_model("my motor", "a title", path, status, store::NewModelRoad::kMenu);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(path, "./my_motor.I7");
  EXPECT_EQ(state().io.file_units->model_file_name, path);
  EXPECT_EQ(state().io.model_file->model_name, "my motor");
  EXPECT_EQ(state().grf.view->model_title, "a title");
  EXPECT_GT(state().io.file_units->model_unit, 0);
  EXPECT_TRUE(fs::exists("my_motor.I7"));
  EXPECT_TRUE(fs::exists("my_motor.A7"));
  // The menu's protocol keeps the blanks of the name (the script commands make them "_").
  EXPECT_TRUE(fs::exists("my motor.PROT"));
  EXPECT_FALSE(fs::exists("my_motor.PROT"));
  close_model();
}

// The input file menu hands the title it edited in place, the program's own title text: the
// new model keeps it whole, the first character too, also in the parameter file.
TEST_F(ModelOpen, ANewModelKeepsTheTitleEditedInTheProgramsOwnTitle) {
  const char* titles[] = {"Motor built from the templates", "tplmenus", "M",
                          "a title of forty characters, no more ..."};
  for (const char* title : titles) {
    std::string& own = state().grf.view->model_title;
    own = title;
    std::string path;
    int status = -1;
    store::create_new_model("motor", own, path, status, store::NewModelRoad::kMenu);
    ASSERT_EQ(status, 0) << title;
    EXPECT_EQ(state().grf.view->model_title, title);
    close_model();
    state().grf.view->model_title = "something else";
    int open = 0, spare = -1;
    store::file_model_dialog("motor.I7", 1, open, spare, status);
    EXPECT_EQ(state().grf.view->model_title, title) << "from the parameter file";
    close_model();
  }
}

TEST_F(ModelOpen, TheModelFileEndingOfANewNameIsDropped) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {{"motor", "./motor.I7"},
                        {"motor.I7", "./motor.I7"},
                        {"motor.A7", "./motor.I7"},
                        {"a.I7", "./a.I7"},
                        {"a", "./a.I7"}};
  for (const Case& c : cases) {
    std::string path;
    int status = -1;
    store::create_new_model(c.name, "", path, status, store::NewModelRoad::kScript);
    EXPECT_EQ(path, c.path) << c.name;
    close_model();
  }
}

// A name typed in the input file menu: the ending only from five characters on, the model
// file always in the output directory, the protocol where the name's directory says.
TEST_F(ModelOpen, TheMenuNamesANewModelFileInTheOutputDirectory) {
  fs::create_directory("sub");
  struct Case {
    const char* name;
    const char* path;
    const char* param;
    const char* protocol;
  };
  const Case cases[] = {{"a.I7", "./a.I7.I7", "a.I7.A7", "a.I7.PROT"},
                        {"ab.I7", "./ab.I7", "ab.A7", "ab.PROT"},
                        {"motor.A7", "./motor.I7", "motor.A7", "motor.PROT"},
                        {"sub/rotor", "./rotor.I7", "rotor.A7", "sub/rotor.PROT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path;
    int status = -1;
    EXPECT_TRUE(store::create_new_model(c.name, "", path, status, store::NewModelRoad::kMenu));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(state().io.file_units->model_file_name, c.path);
    EXPECT_TRUE(fs::exists(c.param));
    EXPECT_TRUE(fs::exists(c.protocol));
    close_model();
  }
  EXPECT_FALSE(fs::exists("sub/rotor.I7"));
}

// The menu's new model over a file of another output directory: the answer No is passed back,
// and the model is made all the same, the old file kept as its backup.
TEST_F(ModelOpen, TheMenuMakesTheNewModelWhateverTheOverwriteAnswer) {
  fs::create_directory("out");
  quelm::test::write_file("out/motor.I7", "old model");
  std::string in = "./", out = "./out/";
  std::int32_t in_form = 1, out_form = 1;
  file_dirs(kDirsStore, kKindModel, in, out, in_form, out_form);
  std::string path;
  int status = -1;
  EXPECT_TRUE(store::create_new_model("motor", "", path, status, store::NewModelRoad::kMenu));
  EXPECT_EQ(status, kOverwriteNo) << "No, the answer of a run without a console";
  EXPECT_EQ(path, "./out/motor.I7");
  EXPECT_EQ(state().io.file_units->model_file_name, path);
  EXPECT_EQ(quelm::test::read_file("out/motor.I7~"), "old model");
  EXPECT_NE(quelm::test::read_file("out/motor.I7"), "old model");
  close_model();
}

TEST_F(ModelOpen, ANewModelOfAnExistingNameKeepsTheOldFilesAsBackups) {
  quelm::test::write_file("motor.I7", "old model");
  quelm::test::write_file("motor.A7", "old parameters");
  std::string path;
  int status = -1;
  store::create_new_model("motor", "", path, status, store::NewModelRoad::kScript);
  EXPECT_EQ(status, 0) << "equal directories: no question";
  EXPECT_EQ(quelm::test::read_file("motor.I7~"), "old model");
  EXPECT_EQ(quelm::test::read_file("motor.A7~"), "old parameters");
  close_model();
}

TEST_F(ModelOpen, AMissingModelOrParameterFileIsReported) {
  int open = -1, spare = -1, status = -1;
  store::file_model_dialog("./none.I7", 1, open, spare, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(open, 0);
  quelm::test::write_file("lonely.I7", "model without parameters");
  store::file_model_dialog("./lonely.I7", 1, open, spare, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(quelm::test::read_file("lonely.I7"), "model without parameters");
  EXPECT_EQ(state().io.file_units->model_unit, 0);
}

TEST_F(ModelOpen, OpeningNeverDeletesTheOnlyCopyBeforeTheNewOneIsWritten) {
  std::string path;
  int status = -1;
  store::create_new_model("motor", "stator only", path, status, store::NewModelRoad::kScript);
  close_model();
  std::string written = quelm::test::read_file("motor.I7");
  state().grf.view->model_title = "something else";
  int open = 0, spare = -1;
  store::file_model_dialog("motor.I7", 1, open, spare, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(open, 1);
  EXPECT_EQ(spare, 0);
  EXPECT_EQ(state().io.file_units->model_file_name, "./motor.I7")
      << "a path without directory is looked for in model_in_dir";
  EXPECT_EQ(quelm::test::read_file("motor.I7~"), written)
      << "the file read is kept until the model is written anew";
  EXPECT_EQ(fs::file_size("motor.I7"), written.size()) << "and the model is written anew";
  EXPECT_EQ(state().grf.view->model_title, "stator only") << "from the parameter file";
  close_model();
}

// The mechanical results in memory belong to the model they were computed on: a model read
// from its file has none, on the script road as on the menu's.
TEST_F(ModelOpen, AModelReadFromItsFileHasNoValidMechanicalResults) {
  std::string path;
  int status = -1;
  store::create_new_model("motor", "", path, status, store::NewModelRoad::kScript);
  close_model();
  model::mech_state().results_valid = 1;  // a stress calculation of the model before
  int open = 0, spare = 0;
  store::file_model_dialog("motor.I7", 1, open, spare, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(model::mech_state().results_valid, 0);
  close_model();
}

// The menus draw an opened model at once (its window set to the node chains, the pictures
// started afresh): the picture they draw into must be there. Without one the window change
// told "G_LIB:no picture has been opened." and nothing drawn was kept.
TEST_F(ModelOpen, AnOpenedOrNewModelHasAPictureToDrawInto) {
  std::string path;
  int status = -1;
  store::create_new_model("motor", "", path, status, store::NewModelRoad::kScript);
  EXPECT_TRUE(model::picture_file_open());
  float x2 = 0.04f, y2 = 0.0f;
  model::ndchn_line(0.0f, 0.0f, x2, y2, 4, 0.0f);  // a chain, which the window is fitted to
  ASSERT_EQ(store::save_wrkbuf(), store::kModelFileOk);
  close_model();
  model::close_graphics();
  ASSERT_FALSE(model::picture_file_open());
  int open = 0, spare = 0;
  store::file_model_dialog("motor.I7", 1, open, spare, status);
  ASSERT_EQ(open, 1);
  EXPECT_TRUE(model::picture_file_open());
  const int errors = grf::grf_state().lib_errors;
  model::set_window_ndchn(1);
  EXPECT_EQ(grf::grf_state().lib_errors, errors);
  EXPECT_TRUE(grf::grf_state().segment_open) << "the scratch segment takes what is drawn next";
  close_model();
  model::close_graphics();
}

// A model file refused by its reader leaves the program with the model and the working
// parameters it held: the parameter file beside the refused file, read before the model file,
// changes nothing. Both forms; the model file is cut in the middle.
TEST_F(ModelOpen, ARefusedModelFileLeavesTheModelAndItsParametersAsTheyWere) {
  struct Case {
    const char* file;
    int form;
  };
  for (const Case c : {Case{"other.I7", 1}, Case{"other.I7A", 2}}) {
    SCOPED_TRACE(c.file);
    // The other model: two chains, its own title, speed, pole pairs and coordinate system.
    std::string path;
    int status = -1;
    store::create_new_model("other", "theirs", path, status, store::NewModelRoad::kScript);
    float x2 = 0.04f, y2 = 0.0f;
    model::ndchn_line(0.0f, 0.0f, x2, y2, 4, 0.0f);
    x2 = 0.04f, y2 = 0.01f;
    model::ndchn_line(0.0f, 0.01f, x2, y2, 4, 0.0f);
    MachineParam& m = *state().base.machine;
    m.speed = 1500.0f;
    m.num_pol_pair = 4;
    state().base.control->coord_system = kCoordCartesian;
    close_model();
    state().io.file_dir_table->model_file_form = c.form;
    store::file_fem_open(std::string("./") + c.file, kModeNew, 0);
    store::save_par();
    ASSERT_EQ(store::save_wrkbuf(), store::kModelFileOk);
    close_model();
    state().io.file_dir_table->model_file_form = 1;
    const std::string whole = quelm::test::read_file(c.file);
    quelm::test::write_file(c.file, whole.substr(0, whole.size() / 4));

    // The model held: one chain, its own values.
    store::create_new_model("motor", "mine", path, status, store::NewModelRoad::kScript);
    x2 = 0.02f, y2 = 0.0f;
    model::ndchn_line(0.0f, 0.0f, x2, y2, 2, 0.0f);
    m.speed = 2000.0f;
    m.num_pol_pair = 3;
    state().base.control->coord_system = kCoordPolar;
    close_model();
    const model::ModelDb& d = model::db();
    const auto counters = d.db_counters;
    const int chains = d.ndchn_table.hwm, nodes = d.nod_table.hwm;

    int open = 0, spare = 0;
    store::file_model_dialog(std::string("./") + c.file, c.form, open, spare, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(state().grf.view->model_title, "mine");
    EXPECT_EQ(m.speed, 2000.0f);
    EXPECT_EQ(m.num_pol_pair, 3);
    EXPECT_EQ(state().base.control->coord_system, kCoordPolar);
    EXPECT_EQ(d.db_counters, counters);
    EXPECT_EQ(d.ndchn_table.hwm, chains);
    EXPECT_EQ(d.nod_table.hwm, nodes);
    close_model();
  }
}

TEST_F(ModelOpen, ATextModelIsWrittenBackInBinaryForm) {
  std::string path;
  int status = -1;
  store::create_new_model("motor", "", path, status, store::NewModelRoad::kScript);
  close_model();
  // The same model written as a text model file with its text parameter file.
  state().io.file_dir_table->model_file_form = 2;
  store::file_fem_open("./motor.I7A", kModeNew, 0);
  store::save_par();
  ASSERT_EQ(store::save_wrkbuf(), store::kModelFileOk);
  close_model();
  state().io.file_dir_table->model_file_form = 1;
  quelm::test::write_file("motor.I7", "an older binary file");
  int open = 0, spare = 0;
  store::file_model_dialog("./motor.I7A", 2, open, spare, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(state().io.file_units->model_file_name, "./motor.I7");
  EXPECT_TRUE(fs::exists("motor.I7A")) << "the text file stays";
  EXPECT_EQ(quelm::test::read_file("motor.I7~"), "an older binary file");
  EXPECT_EQ(state().io.file_dir_table->model_file_form, 1);
  EXPECT_EQ(state().io.file_dir_table->model_input_form, 1);
  close_model();
}

// A model whose file carries its FE control values has them established: no first run lays
// the defaults over them. Only the binary form in the current layout carries them; the ASCII
// form and the older layout hold none, and their models take the defaults at the first run.
TEST_F(ModelOpen, TheFeControlValuesCountAsEstablishedWhenTheFileCarriesThem) {
  std::string path;
  int status = -1;
  store::create_new_model("motor", "", path, status, store::NewModelRoad::kScript);
  close_model();
  // The text model file with its text parameter file beside the binary one.
  state().io.file_dir_table->model_file_form = 2;
  store::file_fem_open("./text.I7A", kModeNew, 0);
  store::save_par();
  ASSERT_EQ(store::save_wrkbuf(), store::kModelFileOk);
  close_model();
  state().io.file_dir_table->model_file_form = 1;
  fs::copy_file("motor.A7", "older.A7");
  ASSERT_EQ(store::write_model_file_old_version("older.I7"), store::kModelFileOk);

  struct Case {
    const char* file;
    int form;
    int established;
  };
  const Case cases[] = {
      {"./motor.I7", 1, 1},
      {"./older.I7", 1, 0},
      {"./text.I7A", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    control().fe_contr_flag = 0;
    int open = 0, spare = 0;
    store::file_model_dialog(c.file, c.form, open, spare, status);
    ASSERT_EQ(status, 0) << state().io.model_file->message;
    EXPECT_EQ(control().fe_contr_flag, c.established);
    close_model();
  }
}

TEST_F(ModelOpen, AModelOfTheSameNameInAnotherOutputDirectoryStaysWhenNotConfirmed) {
  std::string path;
  int status = -1;
  store::create_new_model("motor", "", path, status, store::NewModelRoad::kScript);
  close_model();
  fs::create_directory("out");
  quelm::test::write_file("out/motor.I7", "someone else's model");
  std::string in = "./", out = "./out/";
  std::int32_t in_form = 1, out_form = 1;
  file_dirs(kDirsStore, kKindModel, in, out, in_form, out_form);
  int open = 0, spare = 0;
  store::file_model_dialog("./motor.I7", 1, open, spare, status);
  EXPECT_EQ(status, 1) << "No, the answer of a run without a console";
  EXPECT_EQ(open, 0);
  EXPECT_EQ(quelm::test::read_file("out/motor.I7"), "someone else's model");
  EXPECT_EQ(state().io.file_units->model_file_name, "");
}

}  // namespace
}  // namespace model_open_test
}  // namespace quelm::io
