// The script's model commands: a model is started, saved, closed and loaded again by a script,
// the commands refuse a second model, a missing file and a wrong save mode with their texts,
// and the model-opened flags, the model files and the DXF capture follow them.
#include "qsl/commands/model_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "app/exit_roads.h"
#include "qsl/runtime/model_final_save.h"
#include "base/program_state.h"
#include "store/defaults/db_reset.h"
#include "model/draw/dxf_entities.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "model/db/db_curves.h"
#include "model/db/db_nodes.h"
#include "model/draw/dxf_capture.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mc_test_helpers.h"
#include "model/templates/template_state.h"
#include "msk/mask_library.h"
#include "qsl/backends/lua_model_files.h"
#include "qsl/runtime/qsl_file_menu.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"
#include "grf/view_state.h"

namespace quelm::qsl::test {
namespace {

namespace fs = std::filesystem;

class ModelCommands : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    msk::msk_set_mode(msk::kRunBatch);
  }
  io::FileUnits& units() { return *state().io.file_units; }
  // The error line that the last failed command wrote into the log.
  bool logged(const std::string& text) { return log().find(text) != std::string::npos; }
};

TEST_F(ModelCommands, NewModelWritesTheModelFilesAndOpensTheScriptsModel) {
  ASSERT_EQ(run("r = new_model('motor', 'Test motor')"), "");
  EXPECT_EQ(eval("r"), "0");
  for (const char* f : {"motor.I7", "motor.A7", "motor.PROT"}) EXPECT_TRUE(fs::exists(file(f))) << f;
  EXPECT_EQ(units().model_file_name, "./motor.I7");
  EXPECT_GT(units().model_unit, 0);
  EXPECT_EQ(state().grf.view->model_title, "Test motor");
  const QslState& q = qsl_state();
  EXPECT_EQ(q.model_open, 1);
  EXPECT_EQ(q.script_model_flag, 1);
  EXPECT_EQ(q.script_view_flag, 1);
  EXPECT_TRUE(logged("New model \"motor\", \"Test motor\"\n"));
}

TEST_F(ModelCommands, ASecondModelIsRefusedWhileOneIsOpen) {
  ASSERT_EQ(run("new_model('motor', '')"), "");
  for (const char* code : {"new_model('other', '')", "new_model_force('other', '')",
                           "load_model('motor')"}) {
    EXPECT_TRUE(command_error(run(code))) << code;
    EXPECT_TRUE(logged("ERROR: Model already opened\n")) << code;
  }
  EXPECT_FALSE(fs::exists(file("other.I7")));
  EXPECT_EQ(units().model_file_name, "./motor.I7");
}

TEST_F(ModelCommands, AnExistingModelFileIsOnlyOverwrittenByTheForcedForm) {
  ASSERT_EQ(run("new_model('motor', 'first') save_model('close')"), "");
  EXPECT_TRUE(command_error(run("new_model('motor', 'second')")));
  EXPECT_TRUE(logged("ERROR: new_model(), file \"motor\" already exists\n"));
  EXPECT_EQ(qsl_state().model_open, 0);

  ASSERT_EQ(run("new_model_force('motor', 'second') save_model('close')"), "");
  EXPECT_TRUE(fs::exists(file("motor.I7~"))) << "the old file is kept as backup";
  state().grf.view->model_title.clear();
  ASSERT_EQ(run("load_model('motor')"), "");
  EXPECT_EQ(state().grf.view->model_title, "second");
}

TEST_F(ModelCommands, NewModelDoesNotOverwriteAFileInTheChosenModelDirectory) {
  fs::create_directory(file("models"));
  ASSERT_EQ(run("set_dir('models') new_model('motor', '') save_model('close')"), "");
  EXPECT_TRUE(fs::exists(file("models/motor.I7")));
  EXPECT_TRUE(command_error(run("new_model('motor', '')")));
  EXPECT_TRUE(logged("ERROR: new_model(), file \"motor\" already exists\n"));
}

TEST_F(ModelCommands, ANewModelNamedWithADirectoryIsCreatedThere) {
  fs::create_directory(file("sub"));
  ASSERT_EQ(run("new_model('sub/rotor', 'in sub') save_model('close')"), "") << log();
  for (const char* made : {"sub/rotor.I7", "sub/rotor.A7", "sub/rotor.PROT"})
    EXPECT_TRUE(fs::exists(file(made))) << made;
  EXPECT_FALSE(fs::exists(file("rotor.I7")));
  EXPECT_TRUE(command_error(run("new_model('sub/rotor', 'again')")));
  EXPECT_TRUE(logged("ERROR: new_model(), file \"sub/rotor\" already exists\n"));
  // A directory that is not there: nothing is created and the model stays closed.
  EXPECT_TRUE(command_error(run("new_model('missing/rotor', '')")));
  EXPECT_TRUE(logged("ERROR: new_model(), cannot create file: cannot open file 'missing/rotor.I7': "
                     "No such file or directory\n"));
  EXPECT_EQ(qsl_state().model_open, 0);
  EXPECT_FALSE(fs::exists(file("rotor.I7")));
  ASSERT_EQ(run("load_model('sub/rotor')"), "") << log();
  EXPECT_EQ(state().grf.view->model_title, "in sub");
}

// One rule for both: a model named with a directory is saved there, the new one and the one
// loaded (not in the model output directory, the run's folder), its lock and protocol beside it.
TEST_F(ModelCommands, AModelNamedWithADirectoryIsSavedThereWhetherNewOrLoaded) {
  fs::create_directory(file("sub"));
  int nodes = 0;
  for (const char* open : {"new_model_force('sub/x', 'there')", "load_model('sub/x')"}) {
    SCOPED_TRACE(open);
    ASSERT_EQ(run(open), "") << log();
    EXPECT_EQ(units().model_file_name, "sub/x.I7");
    EXPECT_TRUE(fs::exists(file("sub/x.I7.lock")));
    EXPECT_EQ(model::get_numnd(), nodes);
    ++nodes;
    model::writ_nod(nodes, 1, 0, 0, 0, 0.01f * static_cast<float>(nodes), 0.02f, 0.0f, 0.0f);
    ASSERT_EQ(run("save_model('close')"), "") << log();
    for (const char* elsewhere : {"x.I7", "x.A7", "x.PROT", "x.I7.lock"})
      EXPECT_FALSE(fs::exists(file(elsewhere))) << elsewhere;
  }
  // The loaded model's save went back into its file.
  store::init_counters();
  ASSERT_EQ(run("load_model('sub/x')"), "") << log();
  EXPECT_EQ(model::get_numnd(), 2);
  ASSERT_EQ(run("close_model()"), "");
}

TEST_F(ModelCommands, SavedModelLoadsBackWithItsNodesAndTitle) {
  ASSERT_EQ(run("new_model('motor', 'Stator 36 slots')"), "");
  model::writ_nod(1, 1, 0, 0, 0, 0.01f, 0.02f, 0.0f, 0.0f);
  model::writ_nod(2, 1, 0, 0, 0, 0.03f, -0.04f, 0.0f, 0.0f);
  ASSERT_EQ(run("save_model('close')"), "");
  store::init_counters();
  state().grf.view->model_title.clear();
  ASSERT_EQ(model::get_numnd(), 0);

  ASSERT_EQ(run("r = load_model('motor')"), "");
  EXPECT_EQ(eval("r"), "0");
  EXPECT_TRUE(logged("Load model \"motor\"\n"));
  EXPECT_EQ(model::get_numnd(), 2);
  float x = 0, y = 0;
  ASSERT_TRUE(model::node_xy(2, x, y));
  EXPECT_EQ(x, 0.03f);
  EXPECT_EQ(y, -0.04f);
  EXPECT_EQ(state().grf.view->model_title, "Stator 36 slots");
  EXPECT_EQ(qsl_state().model_open, 1);
  EXPECT_EQ(qsl_state().script_model_flag, 1);
  EXPECT_EQ(units().model_file_name, "./motor.I7");
}

TEST_F(ModelCommands, SaveModesKeepOrCloseTheModel) {
  struct Case {
    const char* mode;
    bool stays_open;
  };
  const Case cases[] = {{"'cont'", true}, {"0", true}, {"'close'", false}, {"1", false}};
  for (const Case& c : cases) {
    ASSERT_EQ(run("new_model_force('motor', '')"), "") << c.mode;
    ASSERT_EQ(run(std::string("save_model(") + c.mode + ")"), "") << c.mode;
    EXPECT_EQ(units().model_unit > 0, c.stays_open) << c.mode;
    EXPECT_EQ(qsl_state().model_open, c.stays_open ? 1 : 0) << c.mode;
    EXPECT_EQ(qsl_state().script_model_flag, c.stays_open ? 1 : 0) << c.mode;
    EXPECT_EQ(units().model_file_name.empty(), !c.stays_open) << c.mode;
    if (c.stays_open) {
      EXPECT_TRUE(command_error(run("load_model('motor')"))) << c.mode;
      ASSERT_EQ(run("close_model()"), "");
    }
  }
  EXPECT_TRUE(logged("Save model and continue\n"));
  EXPECT_TRUE(logged("Save model and close files\n"));
}

TEST_F(ModelCommands, ANumberModeGivesAHintOnlyAboveVerbosityTwo) {
  ASSERT_EQ(run("new_model('motor', '') save_model(0)"), "");
  EXPECT_FALSE(logged("HINT:"));
  ASSERT_EQ(run("verbosity = 3 save_model(1)"), "");
  EXPECT_TRUE(
      logged("HINT: save_model(), please prefer a string as argument (\"close\", \"cont\")"));
}

TEST_F(ModelCommands, ASaveModeIsComparedWhole) {
  ASSERT_EQ(run("new_model('motor', '')"), "");
  for (const char* mode : {"Close", "closed", ""}) {
    EXPECT_TRUE(command_error(run(std::string("save_model('") + mode + "')"))) << mode;
    EXPECT_TRUE(logged(std::string("ERROR: save_model(), invalid save mode specification string \"") + mode +
                       "\"\n"))
        << mode;
  }
  EXPECT_EQ(qsl_state().model_open, 1);
  EXPECT_NE(run("save_model()").find("bad argument #1 to 'save_model'"), std::string::npos);
}

// The name without its extension, then the file looked for with its folder.
TEST_F(ModelCommands, AMissingModelFileIsNamedWithoutItsExtensionAndThenWhereItWasLookedFor) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"load_model('rotor')",
       "ERROR: load_model(), file \"rotor\" does not exist (looked for ./rotor.I7)\n"},
      {"load_model('mesh.msh')",
       "ERROR: load_model(), file \"mesh\" does not exist (looked for ./mesh.msh)\n"},
      {"load_model('sub/mesh.msh')",
       "ERROR: load_model(), file \"sub/mesh\" does not exist (looked for sub/mesh.msh)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(command_error(run(c.code))) << c.code;
    EXPECT_TRUE(logged(c.message)) << c.code;
  }
  EXPECT_EQ(qsl_state().model_open, 0);
}

TEST_F(ModelCommands, LoadModelLooksInTheDirectoryOfSetDir) {
  ASSERT_EQ(run("new_model('rotor', 'in sub') save_model('close')"), "");
  fs::create_directory(file("sub"));
  fs::rename(file("rotor.I7"), file("sub/rotor.I7"));
  fs::rename(file("rotor.A7"), file("sub/rotor.A7"));
  ASSERT_TRUE(command_error(run("load_model('rotor')")));
  ASSERT_EQ(run("set_dir('sub') r = load_model('rotor')"), "");
  EXPECT_EQ(eval("r"), "0");
  EXPECT_EQ(state().grf.view->model_title, "in sub");
  EXPECT_EQ(units().model_file_name, "sub/rotor.I7");
  EXPECT_TRUE(fs::exists(file("sub/rotor.PROT")));
}

TEST_F(ModelCommands, LoadModelLooksWhereTheLoaderReadsModels) {
  // The existence test and the loader agree: a name with its own directory is taken as it
  // stands, any other is looked for in the model input directory, whichever command set it.
  ASSERT_EQ(run("new_model('rotor', 'in sub') save_model('close')"), "");
  ASSERT_EQ(run("new_model('stator', 'here') save_model('close')"), "");
  fs::create_directory(file("sub"));
  fs::rename(file("rotor.I7"), file("sub/rotor.I7"));
  fs::rename(file("rotor.A7"), file("sub/rotor.A7"));
  for (const char* code : {"r = load_model('sub/rotor')",
                           "set_dir_by_type('sub', 'i7') r = load_model('rotor')"}) {
    ASSERT_EQ(run(code), "") << code << log();
    EXPECT_EQ(eval("r"), "0") << code;
    EXPECT_EQ(state().grf.view->model_title, "in sub") << code;
    ASSERT_EQ(run("close_model()"), "");
  }
  // The model input directory is now sub: the file of the current directory is not taken.
  EXPECT_TRUE(command_error(run("load_model('stator')")));
  EXPECT_TRUE(logged("ERROR: load_model(), file \"stator\" does not exist (looked for sub/stator.I7)\n"));
  EXPECT_EQ(qsl_state().model_open, 0);
}

// A name of one character is the file's name with ".I7" (not "a.I7.I7"), and loads back.
TEST_F(ModelCommands, AModelOfAOneLetterNameIsSavedUnderItAndLoadsBack) {
  for (const std::string name : {"a", "ab", "sub/b"}) {
    SCOPED_TRACE(name);
    fs::create_directories(file("sub"));
    ASSERT_EQ(run("new_model_force('" + name + "', 'short " + name + "') save_model('close')"), "")
        << log();
    EXPECT_TRUE(fs::exists(file(name + ".I7")));
    EXPECT_TRUE(fs::exists(file(name + ".A7")));
    EXPECT_FALSE(fs::exists(file(name + ".I7.I7")));
    state().grf.view->model_title.clear();
    ASSERT_EQ(run("load_model('" + name + "') close_model()"), "") << log();
    EXPECT_EQ(state().grf.view->model_title, "short " + name);
  }
}

// One rule for a model's name on save and load: the blanks of the name (not of its directory)
// are "_" in every file of the model. Before, 'a b' saved a_b.I7 with the protocol a b.PROT,
// and load_model('a b') said the file did not exist.
TEST_F(ModelCommands, AModelNameWithBlanksNamesTheSameFilesOnSaveAndLoad) {
  struct Case {
    std::string name;  // as the script gives it
    std::string stem;  // of the files
  };
  const Case cases[] = {{"a b", "a_b"}, {"in dir/motor 2", "in dir/motor_2"}, {"c  d ", "c__d"}};
  fs::create_directories(file("in dir"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run("new_model_force('" + c.name + "', 'blanks') save_model('close')"), "") << log();
    for (const char* extension : {".I7", ".A7", ".PROT"})
      EXPECT_TRUE(fs::exists(file(c.stem + extension))) << extension;
    EXPECT_FALSE(fs::exists(file("a b.PROT")));
    state().grf.view->model_title.clear();
    ASSERT_EQ(run("load_model('" + c.name + "') close_model()"), "") << log();
    EXPECT_EQ(state().grf.view->model_title, "blanks");
  }
}

// A name that names no file made the hidden files .I7.I7, .I7.A7, .I7.PROT; a model file that
// cannot be created is refused with the system's reason.
TEST_F(ModelCommands, AModelNameWithoutAFileAndAFileThatCannotBeMadeAreRefusedWithTheReason) {
  struct Case {
    std::string code;
    std::string error;
  };
  const Case cases[] = {
      {"new_model_force('', 't')",
       "new_model_force(), the model name \"\" names no file: a model needs a name"},
      {"new_model('   ', 't')", "new_model(), the model name \"   \" names no file: a model needs a name"},
      {"new_model_force('sub/', 't')",
       "new_model_force(), the model name \"sub/\" names no file: a model needs a name"},
      {"load_model('')", "load_model(), the model name \"\" names no file: a model needs a name"},
      {"new_model_force('missing/m', 't')",
       "new_model(), cannot create file: cannot open file 'missing/m.I7': No such file or "
       "directory"},
      {"new_model_force('" + std::string(300, 'y') + "', 't')",
       "new_model(), cannot create file: cannot open file './" + std::string(300, 'y') +
           ".I7': File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.substr(0, 40));
    const std::string error = run(c.code);
    EXPECT_TRUE(command_error(error)) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(qsl_state().model_open, 0);
  }
  for (const auto& entry : fs::directory_iterator(path()))
    EXPECT_NE(entry.path().filename().string().rfind(".I7", 0), 0u) << entry.path();
}

// The new files of a save that a killed run left beside the model are no model: the model's
// next opening removes them (nobody else saves it while this program holds its lock).
TEST_F(ModelCommands, TheNewFilesOfASaveThatARunLeftBehindGoWhenTheModelOpens) {
  ASSERT_EQ(run("new_model('motor', 'mine') save_model('close')"), "");
  for (const char* left : {"motor.I7.saving", "motor.A7.saving"})
    quelm::test::write_file(file(left), "half a file");
  ASSERT_EQ(run("load_model('motor')"), "") << log();
  EXPECT_EQ(state().grf.view->model_title, "mine");
  for (const char* left : {"motor.I7.saving", "motor.A7.saving"}) EXPECT_FALSE(fs::exists(file(left))) << left;
  ASSERT_EQ(run("close_model()"), "");
}

// Another program that holds the model open: its lock on the model's lock file (taken here
// on a descriptor of its own, as the other program's would be), with its process number.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::string& lock_file) {
    fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
      held_ = ::write(fd_, "4242\n", 5) == 5;
  }
  ~HeldElsewhere() { release(); }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;
  bool held() const { return held_; }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// A model that another program holds open is neither loaded nor made anew here, and its
// files stay as they are; once the other program has let go it opens, also when the lock
// file of an ended program is still there.
TEST_F(ModelCommands, AModelThatAnotherProgramHoldsOpenIsRefusedWithItsProcess) {
  ASSERT_EQ(run("new_model('motor', 'mine') save_model('close')"), "");
  const std::string model = quelm::test::read_file(file("motor.I7"));
  HeldElsewhere other(file("motor.I7.lock"));
  ASSERT_TRUE(other.held());
  const std::string refusal =
      "the model ./motor.I7 is open in another program (process 4242)\n";
  EXPECT_TRUE(command_error(run("load_model('motor')")));
  EXPECT_TRUE(logged("ERROR: load_model(), cannot load file: " + refusal)) << log();
  EXPECT_TRUE(command_error(run("new_model_force('motor', 'theirs')")));
  EXPECT_TRUE(logged("ERROR: new_model(), cannot create file: " + refusal)) << log();
  EXPECT_EQ(qsl_state().model_open, 0);
  EXPECT_EQ(units().model_unit, 0);
  EXPECT_EQ(quelm::test::read_file(file("motor.I7")), model) << "the file is untouched";
  EXPECT_FALSE(fs::exists(file("motor.I7~")));

  other.release();  // the other program has ended: its lock file stays, without a lock
  ASSERT_TRUE(fs::exists(file("motor.I7.lock")));
  state().grf.view->model_title.clear();
  ASSERT_EQ(run("load_model('motor')"), "") << log();
  EXPECT_EQ(state().grf.view->model_title, "mine");
  EXPECT_EQ(quelm::test::read_file(file("motor.I7.lock")), std::to_string(::getpid()) + "\n")
      << "the lock names its holder";
  ASSERT_EQ(run("close_model()"), "");
  EXPECT_FALSE(fs::exists(file("motor.I7.lock"))) << "the lock goes with the model";
}

TEST_F(ModelCommands, AModelFileWithoutItsParameterFileCannotBeLoaded) {
  ASSERT_EQ(run("new_model('rotor', '') save_model('close')"), "");
  fs::remove(file("rotor.A7"));
  EXPECT_TRUE(command_error(run("load_model('rotor')")));
  EXPECT_TRUE(logged("ERROR: load_model(), cannot load file\n"));
  EXPECT_EQ(qsl_state().model_open, 0);
  EXPECT_EQ(qsl_state().script_model_flag, 0);
}

TEST_F(ModelCommands, ADamagedModelFileIsRefusedWithTheReasonInTheLog) {
  ASSERT_EQ(run("new_model('ring', '')"), "");
  // One element in superelement 1, whose element list then links back to its only cell.
  const int se = model::test::add_se();
  model::test::add_element(1, se,
                           {model::test::add_node(0, 0), model::test::add_node(0.01f, 0),
                            model::test::add_node(0, 0.01f)});
  model::ModelDb& d = model::db();
  const int head = d.se_table.elpntr[static_cast<std::size_t>(se)];
  d.se_el_pool.link[static_cast<std::size_t>(head)] = head;
  ASSERT_EQ(run("save_model('close')"), "");
  EXPECT_TRUE(command_error(run("load_model('ring')")));
  EXPECT_TRUE(logged("Model file refused: ./ring.I7 is damaged: the element list of superelement " +
                     std::to_string(se) + " does not end within the 1 cells in use\n"))
      << log();
  EXPECT_TRUE(logged("ERROR: load_model(), cannot load file\n"));
  EXPECT_EQ(qsl_state().model_open, 0);
}

TEST_F(ModelCommands, LoadingIsRefusedWhileTheDrawingIsCapturedAsDxf) {
  ASSERT_EQ(run("new_model('rotor', '') save_model('close')"), "");
  quelm::test::write_file(file("mesh.msh"), "$MeshFormat\n");
  model::dxf_capture().dxf_capture_on = 1;  // a capture as the CAD exchange will open it
  for (const char* code : {"load_model('rotor')", "load_model('mesh.msh')"}) {
    EXPECT_TRUE(command_error(run(code))) << code;
    EXPECT_TRUE(logged("ERROR: load_model(), cannot load file in DXF export mode.\n")) << code;
    EXPECT_EQ(qsl_state().model_open, 0) << code;
    EXPECT_EQ(units().model_unit, 0) << code;
  }
  model::dxfconv_close();
  EXPECT_EQ(model::dxf_capture().dxf_capture_on, 0);
}

TEST_F(ModelCommands, AGmshMeshIsLoadedAsANewModelAndAFileOfAnotherVersionLeavesTheModel) {
  quelm::test::write_file(file("rect.msh"), quelm::test::read_file(quelm::test::fixture("gmsh/rect.msh")));
  quelm::test::write_file(file("new.msh"), quelm::test::read_file(quelm::test::fixture("gmsh/rect41.msh")));
  ASSERT_EQ(run("load_model('rect.msh')"), "") << log();
  EXPECT_EQ(model::db().db_counters[model::NUMEL], 16);
  EXPECT_EQ(qsl_state().model_open, 1);
  EXPECT_TRUE(fs::exists(file("rect.I7")));
  EXPECT_TRUE(logged("  Nodes: 15  Elements: 16  Entities: 1  Nodechains: 12  SuperElements: 1"
                     "  SubRegions: 1\n"))
      << log();
  ASSERT_EQ(run("save_model('close')"), "");
  EXPECT_TRUE(command_error(run("load_model('new.msh')")));
  EXPECT_TRUE(logged("Unsupported version 4.1\n")) << log();
  EXPECT_TRUE(logged("unsupported msh file version\n")) << log();
  EXPECT_TRUE(logged("ERROR: load_model(), cannot load file")) << log();
  EXPECT_FALSE(fs::exists(file("new.I7")));
}

TEST_F(ModelCommands, ANewModelUnderDxfCaptureHasNoFileNameAndCloseModelClosesItsFiles) {
  model::dxf_capture().dxf_capture_on = 1;  // a capture as the CAD exchange will open it
  ASSERT_EQ(run("new_model('stator', '')"), "");
  EXPECT_EQ(units().model_file_name, "");
  EXPECT_GT(units().model_unit, 0);
  EXPECT_EQ(qsl_state().script_model_flag, 1);
  ASSERT_EQ(run("close_model()"), "");
  EXPECT_EQ(units().model_unit, 0);
  EXPECT_EQ(qsl_state().script_model_flag, 0);
  EXPECT_EQ(qsl_state().model_open, 0);
  model::dxfconv_close();
  EXPECT_TRUE(fs::exists(file("stator.dxf"))) << "the capture of the new model is its drawing";
}

TEST_F(ModelCommands, CloseModelClosesTheFilesWithoutSaving) {
  ASSERT_EQ(run("new_model('motor', 'kept')"), "");
  const std::string written = quelm::test::read_file(file("motor.I7"));
  state().grf.view->model_title = "changed";
  ASSERT_EQ(run("close_model()"), "");
  EXPECT_TRUE(logged("Close model files\n"));
  EXPECT_EQ(units().model_unit, 0);
  EXPECT_EQ(units().param_unit, 0);
  EXPECT_EQ(units().model_file_name, "");
  EXPECT_EQ(qsl_state().model_open, 0);
  EXPECT_EQ(qsl_state().script_view_flag, 0);
  EXPECT_EQ(quelm::test::read_file(file("motor.I7")), written);
  // Nothing open: nothing to close, no error.
  ASSERT_EQ(run("close_model()"), "");
  EXPECT_EQ(units().model_file_name, "");
}

TEST_F(ModelCommands, ASecondStartClosesTheFirstModelsFiles) {
  int status = -1;
  start_new_model("first.I7", "", status);
  ASSERT_EQ(status, 0);
  start_new_model("second.I7", "", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(units().model_file_name, "./second.I7");
  EXPECT_EQ(units().protocol_name, "./second.PROT");
  EXPECT_TRUE(fs::exists(file("first.I7")));
  EXPECT_TRUE(fs::exists(file("first.PROT")));
  // Only the second model's files are open now: closing it leaves no unit in use.
  lua_close_model();
  EXPECT_EQ(units().model_unit, 0);
  EXPECT_EQ(units().param_unit, 0);
  for (std::int32_t unit : units().work_units) EXPECT_EQ(unit, 0);
}

TEST_F(ModelCommands, SearchMcvFileAttachesTheCurveAndReportsAMissingFile) {
  fs::create_directory(file("curves"));
  quelm::test::write_file(file("curves/M330.MC"), model::test::curve_fixture("M330.MC"));
  ASSERT_EQ(run("s, k, f = search_mcv_file('curves/M330')"), "");
  EXPECT_EQ(eval("s"), "0");
  EXPECT_EQ(eval("k"), "0");
  EXPECT_EQ(eval("f"), "");
  EXPECT_EQ(model::get_nummc(), 1);
  EXPECT_TRUE(logged("iret=0,mckey=0,filename_return=,text1=\n"));

  EXPECT_TRUE(command_error(run("search_mcv_file('M400')")));
  EXPECT_TRUE(logged("iret=1,mckey=0,filename_return=,text1= File not found: M400.MC\n"));
  EXPECT_TRUE(logged("ERROR: search_mcv_file(),  File not found: M400.MC\n"));
}

TEST_F(ModelCommands, TheFileMenuRunForgetsTheModelAndRunsNothingWhenLeft) {
  units().model_file_name = "./motor.I7";
  QslState& q = qsl_state();
  q.exit_request = 1;
  q.model_open = 1;
  q.script_view_flag = 1;
  // Without a screen the selection menu is left at once.
  EXPECT_LT(qsl_file_menu_run(), 0);
  EXPECT_EQ(units().model_file_name, "");
  EXPECT_EQ(q.exit_request, 0);
  EXPECT_EQ(q.model_open, 0);
  EXPECT_EQ(q.script_view_flag, 0);
  EXPECT_FALSE(logged("QSL...exe"));
}

TEST_F(ModelCommands, TheFinalSaveSavesAScriptsModelWithoutAFileName) {
  model::dxf_capture().dxf_capture_on = 1;  // a capture as the CAD exchange will open it
  ASSERT_EQ(run("new_model('stator', '')"), "");
  ASSERT_EQ(units().model_file_name, "");
  EXPECT_EQ(emergency_save(1), "");
  EXPECT_EQ(units().model_unit, 0) << "the files of the script's model are closed";
  EXPECT_EQ(qsl_state().script_model_flag, 0);
  EXPECT_EQ(qsl_state().script_view_flag, 0);
  model::dxfconv_close();
}

}  // namespace
}  // namespace quelm::qsl::test
