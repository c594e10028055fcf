// Model files through the program binary: a script loads, saves, closes and starts models in
// a batch run, and what it saved reads back; failed model commands end the run with an error.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/program_state.h"
#include "store/defaults/db_reset.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_open.h"
#include "store/modelfile/model_save.h"
#include "model/db/db_nodes.h"
#include "msk/mask_library.h"
#include "support/test_support.h"
#include "grf/view_state.h"

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

// Coordinates in metres, as single floats, which is the form `writ_nod` is given and `node_xy`
// hands back.
struct Node {
  float x, y;
};
// Written in this order under keys 1, 2 and 3, so a node's key is its index plus one. The third
// also fixes numbers printed by a script further down: changing it means changing the expected
// text there.
constexpr Node kNodes[] = {{0.01f, 0.0f}, {0.02f, 0.005f}, {-0.015f, 0.0125f}};

class ModelFileRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    msk::msk_set_mode(msk::kRunBatch);
  }

  // The model "stator" with three nodes, saved and closed as the menus leave it.
  void write_stator() {
    // The model is built in the test process, so the binary meets it only as a file on disk.
    // `status` starts at -1 so that a call that leaves it alone fails the check. A failed ASSERT
    // returns from this helper only, not from the test that called it.
    std::string path;
    int status = -1;
    store::create_new_model("stator", "Stator", path, status, store::NewModelRoad::kScript);
    ASSERT_EQ(status, 0);
    int key = 1;
    for (const Node& n : kNodes) model::writ_nod(key++, 1, 0, 0, 0, n.x, n.y, 0.0f, 0.0f);
    std::string name;
    int open = 1;
    store::file_fem_save(name, open, store::kSaveClose);
    store::init_counters();
  }

  // Replaces job.qsl, then puts its name after the options, so a caller passes options alone: the
  // default gives `-b job.qsl`, an empty list just `job.qsl`. The log is read into `log_` whatever
  // the exit status, because the failure cases look for their report there.
  RunResult run(const std::string& script, std::vector<std::string> options = {"-b"}) {
    write_file(dir_.file("job.qsl"), script);
    options.push_back("job.qsl");
    RunResult r = run_quelm(options, dir_.path().string());
    log_ = read_file(dir_.file("QUELM-QSL.log"));
    return r;
  }

  // Opens the model file in this process as the input file menu does, and closes it again.
  void open_in_process(const std::string& name) {
    // `open` is filled by the dialog and handed on to the close, which discards instead of saving.
    // Callers check the title and node count after this returns, so they rely on the closed
    // model's data still being in memory.
    int open = 0, spare = 0, status = -1;
    store::file_model_dialog(name, 1, open, spare, status);
    ASSERT_EQ(status, 0) << name;
    std::string file;
    store::file_fem_save(file, open, store::kSaveDiscard);
  }

  // googletest makes a new fixture object for each test, so models written by one test are not
  // found by the next.
  ScratchDir dir_;
  std::string log_;
};

TEST_F(ModelFileRun, AScriptLoadsSavesAndStartsModelsThatReadBack) {
  write_stator();
  RunResult r = run(
      "print('load', load_model('stator'))\n"
      "save_model('cont')\n"
      "close_model()\n"
      "print('again', load_model('stator'))\n"
      "save_model('close')\n"
      "print('new', new_model('rotor', 'Rotor of the round trip'))\n"
      "save_model('close')\n"
      "print('reload', load_model('rotor'))\n"
      "close_model()\n");
  ASSERT_EQ(r.status, 0) << r.err << log_;
  // Each entry is searched for on its own, so their order in the log is not checked. Entries that
  // span two lines do require the command's echo to stand directly before the printed status 0.
  for (const char* line : {"Load model \"stator\"\nload\t0\n", "Save model and continue\n",
                           "Close model files\n", "again\t0\n",
                           "New model \"rotor\", \"Rotor of the round trip\"\nnew\t0\n",
                           "Save model and close files\n", "reload\t0\n"})
    EXPECT_NE(log_.find(line), std::string::npos) << line << log_;

  ASSERT_EQ(store::read_model_file(dir_.file("stator.I7"), 1), store::kModelFileOk);
  ASSERT_EQ(model::get_numnd(), 3);
  int key = 1;
  for (const Node& n : kNodes) {
    float x = 0, y = 0;
    ASSERT_TRUE(model::node_xy(key++, x, y));
    // Exact comparison is meant: the coordinates must survive two loads and saves by the binary
    // without changing a bit.
    EXPECT_EQ(x, n.x);
    EXPECT_EQ(y, n.y);
  }
  open_in_process("rotor.I7");
  EXPECT_EQ(state().grf.view->model_title, "Rotor of the round trip");
  // The stator's three nodes were in memory just before, so 0 also shows that opening the rotor
  // replaced them.
  EXPECT_EQ(model::get_numnd(), 0);
}

TEST_F(ModelFileRun, WhatOneRunSavesTheNextRunLoads) {
  write_stator();
  RunResult first = run(
      "new_model('motor', 'Six poles')\n"
      "set_dev_data('num_poles', 6)\n"
      "save_model('close')\n");
  ASSERT_EQ(first.status, 0) << first.err << log_;
  // A second process, so the pole count can reach it only through the saved motor file.
  RunResult second = run(
      "load_model('motor')\n"
      "print('poles', get_dev_data('num_poles'))\n"
      "close_model()\n"
      "load_model('stator')\n"
      "print('nodes', get_mod_data('num_nodes'))\n"
      "print('x', get_node_data('xy', 3))\n"
      "save_model('close')\n");
  ASSERT_EQ(second.status, 0) << second.err << log_;
  // The node's x, the 4-byte real nearest to -0.015 m, divided by the exact unit of 0.001 m
  // and rounded once: -15.
  for (const char* line : {"poles\t6\t", "nodes\t3\t", "x\t-15.0\t12.5\t"})
    EXPECT_NE(log_.find(line), std::string::npos) << line << log_;
}

TEST_F(ModelFileRun, AFailedModelCommandEndsTheBatchRunWithItsErrorAndLine) {
  write_stator();
  // The file has to exist: an absent one stops at the "does not exist" report of the first case,
  // before any loading is tried.
  write_file(dir_.file("broken.I7"), "not a model\n");
  write_file(dir_.file("broken.A7"), "not parameters\n");
  struct Case {
    const char* script;
    const char* report;
  };
  // The cases share one directory and run in order. The second and third need the stator on disk,
  // and the fourth creates `rotor` before its second line fails, so a later case cannot create
  // that name afresh. Save modes are case-sensitive: "Close" is refused where "close" works. The
  // reported line is that of the failing command, for example 2 when `x = 1` comes first.
  const Case cases[] = {
      {"x = 1\nload_model('absent')\n",
       "ERROR: load_model(), file \"absent\" does not exist (looked for ./absent.I7)\n"
       "       job.qsl line 2"},
      {"load_model('stator')\nload_model('stator')\n",
       "ERROR: Model already opened\n       job.qsl line 2"},
      {"new_model('stator', 'again')\n",
       "ERROR: new_model(), file \"stator\" already exists\n       job.qsl line 1"},
      {"new_model('rotor', '')\nsave_model('Close')\n",
       "ERROR: save_model(), invalid save mode specification string \"Close\"\n\n       job.qsl line 2"},
      {"load_model('broken')\n", "ERROR: load_model(), cannot load file\n       job.qsl line 1"},
      {"new_model('missing/rotor', '')\n",
       "ERROR: new_model(), cannot create file: cannot open file 'missing/rotor.I7': No such "
       "file or directory\n       job.qsl line 1"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.script);
    EXPECT_NE(r.status, 0) << c.script;
    EXPECT_NE(log_.find(c.report), std::string::npos) << c.script << log_;
  }
}

TEST_F(ModelFileRun, AModelLeftOpenIsClosedAtTheEndAndStaysLoadable) {
  write_stator();
  RunResult r = run("load_model('stator')\n");
  ASSERT_EQ(r.status, 0) << r.err << log_;
  // The script never saved or closed, so the title and the three nodes must be those written
  // before the run.
  open_in_process("stator.I7");
  EXPECT_EQ(model::get_numnd(), 3);
  EXPECT_EQ(state().grf.view->model_title, "Stator");
}

TEST_F(ModelFileRun, AScriptThatAsksToEndClosesItsModelWithoutAQuestion) {
  // A run with a terminal (no -b) and nothing to read: a question or the main menu would end
  // the run with an error.
  RunResult r = run("new_model('motor', 'kept as created')\nexit_on_end = true\n", {});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("first?"), std::string::npos);
  open_in_process("motor.I7");
  EXPECT_EQ(state().grf.view->model_title, "kept as created");
}

TEST_F(ModelFileRun, UnderTheDxfCaptureOptionEachNewModelIsADrawingThatTheEndOfTheRunCloses) {
  write_stator();
  write_file(dir_.file("job.qsl"), "new_model('outline', '')\nclose_model()\n");
  // The local `run` hides the fixture's helper, so the script is written and named by hand here
  // and `log_` stays empty.
  RunResult run = run_quelm({"-b", "-c", "job.qsl"}, dir_.path().string());
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole file is compared: a drawing without entities still needs its ENTITIES section
  // opened, ended by ENDSEC and followed by EOF.
  EXPECT_EQ(read_file(dir_.file("outline.dxf")),
            "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
}

}  // namespace
}  // namespace quelm::test
