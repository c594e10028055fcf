// The program in a real terminal: tmux runs it in a detached session on a private server; keys
// go in with send-keys and the screen comes back with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plate_turn.h"
#include "support/test_support.h"
#include "tmux_session.h"

namespace quelm {
namespace {

using test::ScratchDir;

using Result = test::ToolResult;
Result run(const std::vector<std::string>& args) { return test::run_tool(args); }
using test::highlighted;

class Tmux : public test::TmuxSession {};

TEST_F(Tmux, TheMainMenuIsShownMovedThroughAndLeftWithExit) {
  start({});
  ASSERT_TRUE(shows("Select Input File")) << screen();
  const std::vector<const char*> texts = {
      "Magnetization Curves", "SAVE / SAVE AS", "EXIT", "Magnetostatic  Field Problems",
      "Third Party Licences: type CTRL-T", "File:", "Version 8.4.0"};
  // The menu may stand before the rest of the screen is drawn: wait for all of it.
  wait_for([&] {
    const std::string now = screen();
    for (const char* text : texts)
      if (now.find(text) == std::string::npos) return false;
    return true;
  });
  std::string s = screen();
  for (const char* text : texts) EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  EXPECT_EQ(pane("#{alternate_on}"), "1\n") << "the program works on the alternate screen";
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("Select Input File")); }));

  keys({"Down", "Down"});
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("Geometry")); })) << screen(true);
  EXPECT_FALSE(highlighted(line_with("Select Input File")));
  EXPECT_FALSE(highlighted(line_with("Graphics  (Window)")));

  keys({"Up", "Up", "Up"});
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("EXIT ")); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(ended_with("0")) << pane("#{pane_dead} #{pane_dead_status}");
  EXPECT_EQ(pane("#{alternate_on}"), "0\n") << "the terminal is given back";
}

TEST_F(Tmux, AStageWithoutAModelShowsTheMessageLineUntilAKeyThatGoesOnToTheMenu) {
  start({});
  ASSERT_TRUE(shows("Select Input File"));
  keys({"Down", "Enter"});
  ASSERT_TRUE(shows("Select Input File First !!!")) << screen();
  EXPECT_NE(line_with("Select Input File First !!!").find(" []"), std::string::npos);
  // The key that takes the hint away is not lost: Up from the proposed SELINP reaches EXIT.
  keys({"Up"});
  EXPECT_TRUE(wait_for([&] { return screen().find("First !!!") == std::string::npos; }));
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("EXIT ")); })) << screen(true);
  keys({"Enter"});
  EXPECT_TRUE(ended_with("0"));
}

TEST_F(Tmux, AnInterruptGivesTheTerminalBackAndEndsAbnormally) {
  start({});
  ASSERT_TRUE(shows("Select Input File"));
  keys({"C-c"});
  ASSERT_TRUE(ended_with("1")) << pane("#{pane_dead} #{pane_dead_status}");
  EXPECT_EQ(pane("#{alternate_on}"), "0\n");
  EXPECT_TRUE(wait_for([&] {
    return tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out.find("Interrupt.") !=
           std::string::npos;
  })) << "the message lands on the normal screen";
}

// Starts a session and creates the model "my motor" through the input file menu.
class TmuxModel : public Tmux {
 protected:
  void create_model() {
    start({});
    ASSERT_TRUE(shows("Select Input File"));
    keys({"Enter"});
    ASSERT_TRUE(shows("*** SELECT INPUT FILE ***")) << screen();
    keys({"Down", "Enter"});
    keys({"my motor", "Enter"});
    ASSERT_TRUE(wait_for([&] { return line_with("Title").find("my motor") != std::string::npos; }))
        << screen();
    keys({"Enter"});
    ASSERT_TRUE(shows("File: ./my_motor.I7")) << screen();
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir_.file(name)); }
};

TEST_F(TmuxModel, ANewModelIsCreatedAndTheExitAsksWhetherToSaveIt) {
  // Files of the model's names that this run did not make stay where they are.
  for (const char* name : {"my_motor.TMP", "my_motor.TMC", "my_motor.CAL", "other.GRX"})
    test::write_file(dir_.file(name), "not the run's");
  create_model();
  EXPECT_TRUE(exists("my_motor.I7"));
  EXPECT_TRUE(exists("my_motor.A7"));
  EXPECT_TRUE(exists("my motor.PROT")) << "the menu's protocol keeps the blanks of the name";
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("Graphics  (Window)")); }))
      << "GRAFIC is proposed";

  keys({"Up", "Up", "Enter"});
  ASSERT_TRUE(shows("Save file \"./my_motor.I7\" first?")) << screen();
  EXPECT_NE(screen().find("Yes"), std::string::npos) << "Yes is proposed";
  keys({"Space", "Enter"});  // Cancel, the button after Yes
  ASSERT_TRUE(wait_for([&] { return screen().find("first?") == std::string::npos; }));
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("EXIT ")); })) << "EXIT proposed again";
  keys({"Enter"});
  ASSERT_TRUE(shows("Save file"));
  keys({"Enter"});  // Yes
  ASSERT_TRUE(ended_with("0")) << screen();
  EXPECT_GT(std::filesystem::file_size(dir_.file("my_motor.A7")), 0u);
  EXPECT_FALSE(exists("my_motor.stp"))
      << "a step file made by this run goes with the model's work files";
  for (const char* name : {"my_motor.TMP", "my_motor.TMC", "my_motor.CAL", "other.GRX"})
    EXPECT_EQ(test::read_file(dir_.file(name)), "not the run's") << name;
}

TEST_F(TmuxModel, ASessionRecordedWithCtrlLReplaysToTheSameModelFile) {
  start({});
  ASSERT_TRUE(shows("Select Input File")) << screen();
  keys({"C-g"});  // a hardcopy of the main menu
  EXPECT_TRUE(wait_for([&] { return exists("MFMENU.PS1"); })) << screen();
  keys({"C-l"});
  ASSERT_TRUE(shows("LOG-Filename (without Extension):")) << screen();
  keys({"sess", "Enter"});
  ASSERT_TRUE(wait_for([&] { return exists("sess.MLO"); })) << screen();
  keys({"Enter"});
  ASSERT_TRUE(shows("*** SELECT INPUT FILE ***")) << screen();
  keys({"Down", "Enter"});
  keys({"my motor", "Enter"});
  ASSERT_TRUE(wait_for([&] { return line_with("Title").find("my motor") != std::string::npos; }))
      << screen();
  keys({"Enter"});
  ASSERT_TRUE(shows("File: ./my_motor.I7")) << screen();
  keys({"Up", "Up", "Enter"});
  ASSERT_TRUE(shows("Save file")) << screen();
  keys({"Enter"});
  ASSERT_TRUE(ended_with("0")) << screen();
  const std::string model = test::read_file(dir_.file("my_motor.I7"));
  ASSERT_FALSE(model.empty());
  for (const char* name : {"my_motor.I7", "my_motor.A7", "my motor.PROT"})
    std::filesystem::remove(dir_.file(name));

  tmux({"kill-session", "-t", "q"});
  start({"sess.MLO"});  // no key: the log answers every menu and field
  ASSERT_TRUE(ended_with("0")) << screen() << test::read_file(dir_.file("sess.MLO"));
  EXPECT_EQ(test::read_file(dir_.file("my_motor.I7")), model);
  if (run({"gs", "-v"}).status == 0) {
    EXPECT_EQ(run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
                   "-sOutputFile=" + dir_.file("menu.png"), dir_.file("MFMENU.PS1")})
                  .status,
              0);
  }
}

// RETURN of the input file menu, and of the script box it opens, brings the main menu back:
// without a model, and after the stage closed an open model (saved at its question), which stays
// closed. The program runs on until EXIT, which then asks nothing.
TEST_F(TmuxModel, ReturnOfTheInputFileMenuOrItsScriptBoxBringsTheMainMenuBack) {
  struct Case {
    bool model;      // a model open before "Select Input File"
    const char* box;  // the item that leaves: RETURN, or the script box and its Return
  };
  const Case cases[] = {{false, "RETURN"}, {true, "RETURN"}, {false, "Select Scriptfile"},
                        {true, "Select Scriptfile"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.box);
    if (c.model) {
      create_model();
      ASSERT_TRUE(go_up_to("Select Input File")) << screen(true);
      keys({"Enter"});
      ASSERT_TRUE(shows("Save file \"./my_motor.I7\" first?")) << screen();
      keys({"Enter"});  // Yes
    } else {
      start({});
      ASSERT_TRUE(shows("Select Input File"));
      keys({"Enter"});
    }
    ASSERT_TRUE(shows("*** SELECT INPUT FILE ***")) << screen();
    ASSERT_TRUE(go_down_to(c.box)) << screen(true);
    keys({"Enter"});
    if (std::string(c.box) != "RETURN") {
      ASSERT_TRUE(shows("Return")) << screen();
      ASSERT_TRUE(go_down_to("Return")) << screen(true);
      keys({"Enter"});
    }
    ASSERT_TRUE(wait_for([&] { return highlighted(line_with("Select Input File")); }))
        << "the main menu, Select Input File proposed\n" << screen(true);
    EXPECT_EQ(pane("#{pane_dead}"), "0\n") << "the program runs on";
    if (c.model) {
      EXPECT_GT(std::filesystem::file_size(dir_.file("my_motor.A7")), 0u) << "saved at the question";
      EXPECT_EQ(screen().find("my_motor.I7"), std::string::npos) << "and closed\n" << screen();
    }
    ASSERT_TRUE(go_up_to("EXIT ")) << screen(true);
    keys({"Enter"});
    ASSERT_TRUE(ended_with("0")) << screen();
    tmux({"kill-session", "-t", "q"});
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      if (e.path().filename().string().rfind("my", 0) == 0) std::filesystem::remove(e.path());
  }
}

TEST_F(TmuxModel, CtrlCWithAModelOpenOnlyInterruptsAndTheSessionGoesOn) {
  create_model();
  keys({"C-c"});
  keys({"Up", "Up", "Enter"});
  ASSERT_TRUE(shows("first?")) << screen();
  keys({"Right"});  // a key that leaves the choice: the proposed Yes
  ASSERT_TRUE(ended_with("0")) << screen();
}

TEST_F(TmuxModel, APreProcessorStageOpensItsMenuAndQuitReturnsToTheNextItem) {
  create_model();
  keys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(shows("*** MESH GENERATION **")) << screen();
  keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
  // The new model's node chains were never checked closed: the node chains come next.
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("Node Chains")); })) << screen(true);
  keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
        "Down", "Down", "Enter"});
  ASSERT_TRUE(shows("Save file")) << screen();
  keys({"Enter"});
  EXPECT_TRUE(ended_with("0"));
}

TEST_F(TmuxModel, TerminationSavesTheModelOnTheMainThreadAndEndsAbnormally) {
  create_model();
  std::string pid = pane("#{pane_pid}");
  ASSERT_FALSE(pid.empty());
  auto size_before = std::filesystem::file_size(dir_.file("my_motor.A7"));
  run({"kill", "-TERM", pid.substr(0, pid.size() - 1)});
  ASSERT_TRUE(ended_with("1")) << screen();
  EXPECT_EQ(pane("#{alternate_on}"), "0\n") << "the terminal is given back";
  EXPECT_TRUE(wait_for([&] {
    std::string all = tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out;
    return all.find("Model saved: ./my_motor.I7") != std::string::npos &&
           all.find("Terminated.") != std::string::npos;
  })) << tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out;
  EXPECT_GE(std::filesystem::file_size(dir_.file("my_motor.A7")), size_before);
  EXPECT_GT(std::filesystem::file_size(dir_.file("my_motor.A7")), 0u);
  EXPECT_FALSE(exists("my_motor.stp"));
}

// The files of the folder whose names end in the text.
std::vector<std::string> files_ending(const std::string& folder, const std::string& ending) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      found.push_back(name);
  }
  return found;
}

// A change typed on the command line after the model was written (four nodes of a rectangle),
// and then the terminal is lost: by a hang-up signal, or by the end of the tmux session, which
// ends the terminal's input and hangs it up at once. The change is saved as on a termination;
// no new file of a save and no lock is left beside the model.
TEST_F(TmuxModel, TheLossOfTheTerminalSavesTheChangedModel) {
  struct Case {
    const char* how;
    bool kill_session;
  };
  for (const Case& c : {Case{"SIGHUP", false}, Case{"kill-session", true}}) {
    SCOPED_TRACE(c.how);
    create_model();
    keys({"C-b"});
    ASSERT_TRUE(shows("QCL $")) << screen();
    keys({":qsl", "Enter"});
    ASSERT_TRUE(shows("QSL $")) << screen();
    keys({"nc_rec(0, 0, 10, 10, '----', 0)\\;", "Enter"});
    keys({"print('changed')\\;", "Enter"});
    ASSERT_TRUE(wait_for([&] { return screen().find("\nchanged") != std::string::npos; })) << screen();
    if (c.kill_session) {
      tmux({"kill-session", "-t", "q"});
    } else {
      const std::string pid = pane("#{pane_pid}");
      run({"kill", "-HUP", pid.substr(0, pid.size() - 1)});
      ASSERT_TRUE(ended_with("1")) << screen();
      EXPECT_TRUE(wait_for([&] {
        const std::string all = tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out;
        return all.find("Model saved: ./my_motor.I7\nHangup.") != std::string::npos;
      })) << tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out;
      tmux({"kill-session", "-t", "q"});
    }
    // The run has ended once it gave up the lock of its model.
    ASSERT_TRUE(wait_for([&] { return !exists("my_motor.I7.lock"); }));
    EXPECT_TRUE(files_ending(dir_.path().string(), ".saving").empty());
    test::write_file(dir_.file("reread.qsl"),
                     "load_model('my_motor')\nprintf('nodes %d', get_mod_data('num_nodes'))\n");
    const test::RunResult r = test::run_quelm({"-b", "reread.qsl"}, dir_.path().string());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string log = test::read_file(dir_.file("QUELM-QSL.log"));
    EXPECT_NE(log.find("nodes 40\n"), std::string::npos) << "the change is in the file\n" << log;
    for (const char* name : {"my_motor.I7", "my_motor.A7", "my motor.PROT", "reread.qsl"})
      std::filesystem::remove(dir_.file(name));
  }
}

// The C-core of the examples (its steel curve beside the script), solved and saved; then solved
// again from reset permeabilities, iterating from a field far from the converged one, with a
// tolerance it never reaches: a termination comes in the middle of that solution.
std::string solving_c_core() {
  std::string script = test::read_file(std::string(QUELM_SOURCE_DIR) + "/examples/c_core.qsl");
  script = script.substr(0, script.find("local passes = calc_field_single"));
  return script +
         "calc_field_single({maxit = 300, maxcop = 0.001, permode = 'reset'})\n"
         "printf('solved %.9g', induc_xy(90, 50))\n"
         "save_model('cont')\n"
         "print('solving')\n"
         "calc_field_single({maxit = 100000, maxcop = 1e-9, permode = 'reset'})\n"
         "print('solved again')\n";
}

TEST_F(Tmux, ATerminationInTheMiddleOfASolutionSavesTheModelAsItWasBeforeIt) {
  std::filesystem::copy_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC",
                             dir_.file("M330.MC"));
  test::write_file(dir_.file("solve.qsl"), solving_c_core());
  start({"-b", "solve.qsl"});
  const std::string log_path = dir_.file("QUELM-QSL.log");
  ASSERT_TRUE(wait_for([&] {
    return std::filesystem::exists(log_path) &&
           test::read_file(log_path).find("solving\n") != std::string::npos;
  })) << screen();
  const std::string first = test::read_file(log_path);
  const std::size_t at = first.find("solved ") + 7;
  const std::string solved = first.substr(at, first.find('\n', at) - at);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well inside a solution
  const std::string pid = pane("#{pane_pid}");
  run({"kill", "-TERM", pid.substr(0, pid.size() - 1)});
  ASSERT_TRUE(ended_with("1")) << screen();
  EXPECT_TRUE(wait_for([&] {
    const std::string all = tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out;
    return all.find("The field solution was interrupted: the model is saved as it was before "
                    "it.\nModel saved: ./c_core.I7\nTerminated.") != std::string::npos;
  })) << tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out;

  test::write_file(dir_.file("reread.qsl"),
                   "load_model('c_core')\nglobal_unit('mm')\ncosys('cartesian')\n"
                   "printf('reread %.9g', induc_xy(90, 50))\n");
  const test::RunResult r = test::run_quelm({"-b", "reread.qsl"}, dir_.path().string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string log = test::read_file(log_path);
  EXPECT_NE(log.find("reread " + solved + "\n"), std::string::npos)
      << "the converged field " << solved << ", not the one of the solution broken off\n" << log;
}

// A script function that writes every node's key and coordinates into a file.
constexpr const char* kNodesToFile = R"(
function nodes_to(file)
  local f = io.open(file, "w")
  for k = 1, get_mod_data("node_hidx") do
    local ok, x, y = pcall(get_node_data, "xy", k)
    if ok then f:write(string.format("%d:%.9g:%.9g\n", k, x, y)) end
  end
  f:close()
end
)";

TEST_F(Tmux, ATerminationInTheMiddleOfAMultiPositionRunSavesTheRotorWhereItStood) {
  test::write_file(dir_.file("multi.qsl"),
                   std::string("exit_on_error = true\ndofile('") +
                       test::fixture("airgap/airgap_machines.qsl") + "')\n" + kNodesToFile + R"(
pm_poles(0, true)
local f = io.open("10p.poc", "w")
f:write("3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n")
f:close()
model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}
save_model('cont')
nodes_to('before.txt')
multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 799, speed = 1500}
calc_field_multi(300, 1, 0.05)
)");
  start({"-b", "multi.qsl"});
  // The status line of each position goes to standard error: the rotor has turned twice.
  const auto history = [&] { return tmux({"capture-pane", "-p", "-S", "-200", "-t", "q"}).out; };
  const auto positions = [&] {
    const std::string all = history();
    int n = 0;
    for (std::size_t at = all.find("M-Pos:"); at != std::string::npos; at = all.find("M-Pos:", at + 1)) ++n;
    return n;
  };
  ASSERT_TRUE(wait_for([&] { return positions() >= 3; })) << screen();
  const std::string pid = pane("#{pane_pid}");
  run({"kill", "-TERM", pid.substr(0, pid.size() - 1)});
  ASSERT_TRUE(ended_with("1")) << screen();
  EXPECT_TRUE(wait_for([&] {
    return history().find("The multi-position run was interrupted: the model is saved as it was "
                          "before it.\nModel saved: ./pm_sector.I7\nTerminated.") != std::string::npos;
  })) << history();

  test::write_file(dir_.file("reread.qsl"),
                   std::string(kNodesToFile) + "load_model('pm_sector')\nnodes_to('after.txt')\n");
  const test::RunResult r = test::run_quelm({"-b", "reread.qsl"}, dir_.path().string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string before = test::read_file(dir_.file("before.txt"));
  EXPECT_GT(before.size(), 1000u);
  EXPECT_TRUE(test::read_file(dir_.file("after.txt")) == before)
      << "the nodes stand where they stood before the run";
}

// The CAD model menu's machine data panel, filled from the log of the template road (12 slots,
// 4 poles, one pole simulated, 3 slots in the model), stands beside the menu: after a sub-menu
// (Material Parameter, left with RETURN) and after Ctrl-W every value is there again.
TEST_F(Tmux, TheMachineDataPanelOfTheCadModelMenuStaysAfterASubMenu) {
  // The log makes its model, "tplmenus", from "Select Input File".
  const std::string road =
      test::read_file(std::string(QUELM_SOURCE_DIR) + "/examples/template_main_menu.MLO");
  const auto menu = road.find("  MENUE:  1 <RETURN> \nMFYESNO");
  ASSERT_NE(menu, std::string::npos);
  test::write_file(dir_.file("cad.MLO"), road.substr(0, menu));
  start({"cad.MLO"});
  ASSERT_TRUE(shows("*** CAD Models & Simulation  ***")) << screen();
  const auto panel_shows_values = [&] {
    return wait_for([&] {
      // While the screen is redrawn the label may be missing: no value then (substr would throw).
      const auto value = [&](const std::string& label) {
        const std::string line = line_with(label, false);
        if (line.size() < label.size()) return -1;
        std::istringstream in(line.substr(label.size()));
        int v = -1;
        in >> v;
        return v;
      };
      return value(" Number of Stator slots") == 12 && value(" Number of Poles") == 4 &&
             value(" Simulate Number of Poles") == 1 && value(" Simulate Number of Slots") == 3 &&
             value(" Number of Cogging periods") == 12;
    });
  };
  ASSERT_TRUE(wait_for([&] { return highlighted(line_with("Write Script file")); }))
      << screen(true);
  ASSERT_TRUE(panel_shows_values()) << screen();
  ASSERT_TRUE(go_down_to("Material Parameter")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("Fe-Losses Data Outside")) << screen();
  ASSERT_TRUE(go_down_to("RETURN")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("*** CAD Models & Simulation  ***")) << screen();
  EXPECT_TRUE(panel_shows_values()) << "after the sub-menu\n" << screen();
  keys({"C-w"});
  EXPECT_TRUE(panel_shows_values()) << "after Ctrl-W\n" << screen();
}

// The output-file dialog of a hardcopy ("Save picture" of GRAFIC -> Hardcopy) on the C-core:
// the name typed over the proposal names a file that exists, and the dialog asks before it is
// overwritten: No lets the user type another name, which is written; Cancel writes nothing;
// Yes overwrites it.
TEST_F(Tmux, TheOutputFileDialogAsksBeforeAnExistingFileIsOverwritten) {
  const std::string examples = std::string(QUELM_SOURCE_DIR) + "/examples/";
  for (const char* name : {"c_core.qsl", "M330.MC"})
    test::write_file(dir_.file(name), test::read_file(examples + name));
  ASSERT_EQ(test::run_quelm({"-b", "c_core.qsl", "linear"}, dir_.path().string(), "").status, 0);
  const std::string mine = "not a picture";
  test::write_file(dir_.file("old.PS"), mine);
  start({});
  ASSERT_TRUE(shows("Select Input File"));
  keys({"Enter"});
  ASSERT_TRUE(shows("*** SELECT INPUT FILE ***")) << screen();
  ASSERT_TRUE(go_down_to("Open exist. File")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("*** SELECT FILE BOX ***")) << screen();
  ASSERT_TRUE(go_down_to("c_core")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("File: ./c_core.I7")) << screen();
  ASSERT_TRUE(wait_for([&] { return highlighted(line_with("Graphics  (Window)")); }));
  keys({"Enter"});
  ASSERT_TRUE(shows("Draw Sup.Elem.")) << screen();

  struct Case {
    const char* answer;     // to the overwrite question: its button, stepped to with the space bar
    int steps;
    const char* then_name;  // after No: the name typed next
    bool old_kept;
    const char* written;    // the picture file written beside old.PS, or nothing
  };
  const Case cases[] = {{"No", 0, "new", true, "new.PS"},
                        {"Cancel", 2, nullptr, true, nullptr},
                        {"Yes", 1, nullptr, false, nullptr}};
  const auto type_name = [&](const char* name) {
    ASSERT_TRUE(shows("*** OUTPUT FILE ***")) << screen();
    keys({"Enter"});  // the directory kept
    keys({"C-e", "C-u"});
    keys({"-l", name});
    keys({"Enter"});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_TRUE(go_down_to_item("Hardcopy")) << screen(true);
    keys({"Enter"});
    ASSERT_TRUE(shows("*** HARDCOPY ***")) << screen();
    ASSERT_TRUE(go_down_to_item("Save picture")) << screen(true);
    keys({"Enter"});
    ASSERT_TRUE(wait_for([&] { return line_with("File Name", false).find("c_core_0001") !=
                                      std::string::npos; }))
        << "the numbered name proposed\n" << screen();
    type_name("old");
    ASSERT_TRUE(shows("File \"./old.PS\" exists: Overwrite? (N/Y/C)")) << screen();
    for (int i = 0; i < c.steps; ++i) keys({"Space"});
    ASSERT_TRUE(shows(c.answer)) << screen();
    keys({"Enter"});
    if (c.then_name != nullptr) {
      ASSERT_TRUE(wait_for([&] { return screen().find("Overwrite?") == std::string::npos; }));
      type_name(c.then_name);
    }
    ASSERT_TRUE(wait_for([&] { return screen().find("*** OUTPUT FILE ***") == std::string::npos; }))
        << screen();
    if (c.written != nullptr) {
      EXPECT_TRUE(wait_for([&] { return std::filesystem::exists(dir_.file(c.written)); }));
      std::filesystem::remove(dir_.file(c.written));
    }
    if (c.old_kept) {
      EXPECT_EQ(test::read_file(dir_.file("old.PS")), mine);
    } else {
      EXPECT_TRUE(wait_for([&] {
        return test::read_file(dir_.file("old.PS")).rfind("%!PS-Adobe", 0) == 0;
      })) << "overwritten by the picture";
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("c_core_0001.PS")))
        << "the proposal was not taken";
  }
  ASSERT_TRUE(go_down_to_item("RETURN")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(go_up_to("EXIT ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("Save file")) << screen();
  keys({"Enter"});  // Yes
  EXPECT_TRUE(ended_with("0"));
}

TEST_F(Tmux, ScratchFilesOfOthersInTheWorkingFolderStay) {
  const char* others[] = {"old.TMP", "run.CAL", "pic.GRX", "a.GR2", "b.GR3", "c.GR4", "d.TMC"};
  for (const char* name : others) test::write_file(dir_.file(name), "theirs");
  start({});
  ASSERT_TRUE(shows("Select Input File"));
  keys({"Up", "Enter"});
  ASSERT_TRUE(ended_with("0"));
  for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(dir_.file(name))) << name;
}

TEST_F(Tmux, TerminationEndsARunningScriptBetweenItsSteps) {
  test::write_file(dir_.file("loop.qsl"),
                   "local f = io.open('started', 'w') f:close()\nwhile true do end\n");
  start({"-b", "loop.qsl"});
  ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(dir_.file("started")); }));
  std::string pid = pane("#{pane_pid}");
  run({"kill", "-TERM", pid.substr(0, pid.size() - 1)});
  ASSERT_TRUE(ended_with("1")) << screen();
  // The farewell may stand on the last row, which the pane's own end line scrolls away.
  EXPECT_TRUE(wait_for([&] {
    return tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out.find("Terminated.") !=
           std::string::npos;
  })) << screen();
}

TEST_F(Tmux, ABatchRunNeverWaitsForTheKeyboard) {
  test::write_file(dir_.file("job.qsl"), "-- nothing\n");
  start({"-b", "job.qsl"});
  ASSERT_TRUE(ended_with("0")) << screen();
  EXPECT_EQ(screen().find("Select Input File"), std::string::npos) << "no mask is drawn";
}

// A script with a breakpoint on line 3: the run stops there with the debugger's prompt, a
// variable and the traceback are shown, and "c" lets the script run to its end.
constexpr const char* kBreakScript =
    "set_break(3)\n"
    "x = 42\n"
    "y = x + 1\n"
    "local f = io.open('finished', 'w') f:write(y) f:close()\n";

TEST_F(Tmux, AScriptStopsAtItsBreakpointShowsAVariableAndGoesOnWithC) {
  test::write_file(dir_.file("t.qsl"), kBreakScript);
  start({"t.qsl"});
  ASSERT_TRUE(shows("Line 3 $")) << screen();
  keys({"d x", "Enter"});
  ASSERT_TRUE(shows("42")) << screen();
  keys({"T", "Enter"});
  ASSERT_TRUE(shows("t.qsl")) << screen();
  keys({"c", "Enter"});
  // The script creates the file before it writes it: wait for what it writes, not for the file.
  ASSERT_TRUE(wait_for([&] {
    return std::filesystem::exists(dir_.file("finished")) &&
           test::read_file(dir_.file("finished")) == "43";
  })) << screen();
  EXPECT_EQ(test::read_file(dir_.file("finished")), "43");
}

TEST_F(Tmux, InBatchTheBreakpointIsReportedAndTheScriptRunsToItsEnd) {
  test::write_file(dir_.file("t.qsl"), kBreakScript);
  start({"-b", "t.qsl"});
  ASSERT_TRUE(ended_with("0")) << screen();
  EXPECT_EQ(test::read_file(dir_.file("finished")), "43");
}

TEST_F(Tmux, CtrlBOpensTheCommandLineAndTReturnsToTheMenu) {
  start({});
  ASSERT_TRUE(shows("Select Input File")) << screen();
  keys({"C-b"});
  ASSERT_TRUE(shows("QCL $")) << screen();
  keys({"vlength pc 3 4", "Enter"});
  ASSERT_TRUE(shows(" -> 5.000000")) << screen();
  keys({"t", "Enter"});
  ASSERT_TRUE(shows("Select Input File")) << screen();
  EXPECT_EQ(screen().find("QCL $"), std::string::npos) << screen();
  keys({"Up", "Enter"});
  ASSERT_TRUE(ended_with("0")) << screen();
}


// The input log opens the model and, in the stage Transformations, turns the right plate by
// 30 degrees about the origin (ROTATE, move, the range drawn round the plate with the locator:
// a terminal has no window to pick in, so the four corners and the end come from the log).
// The log ends in the menu of the stage; the keys go on from there: SAVE / RETURN, EXIT, Yes.
std::string plate_turn_log() {
  std::string picks;
  char record[80];
  for (const auto& corner : test::kRangeCorners) {
    std::snprintf(record, sizeof record, "%%%%GLOCAT: %.6f %.6f -1\n", corner[0] * 1e-3,
                  corner[1] * 1e-3);
    picks += record;
  }
  return test::plate_turn_log(picks + "%%GLOCAT: 0.000000 0.000000 46\n");
}

TEST_F(Tmux, ARangeTurnedInTheTransformationStageIsSavedWithItsNodesTurned) {
  test::write_file(dir_.file("plates.qsl"), test::kPlatesScript);
  test::write_file(dir_.file("nodes.qsl"), test::kPlateNodesScript);
  const std::string folder = dir_.path().string();
  ASSERT_EQ(test::run_quelm({"-b", "plates.qsl"}, folder).status, 0);
  ASSERT_EQ(test::run_quelm({"-b", "nodes.qsl", "before.txt"}, folder).status, 0);
  test::write_file(dir_.file("turn.MLO"), plate_turn_log());

  start({"turn.MLO"});
  ASSERT_TRUE(shows("*** Transformations ***")) << screen();
  ASSERT_TRUE(shows("30.0000000")) << "the angle of the log\n" << screen();
  // Up from Rotate (the item of the log) round to SAVE / RETURN.
  ASSERT_TRUE(go_up_to("SAVE / RETURN")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("File: ./plates.I7")) << screen();
  ASSERT_TRUE(
      wait_for([&] { return screen().find("*** Transformations ***") == std::string::npos; }));
  ASSERT_TRUE(go_up_to("EXIT ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("Save file \"./plates.I7\" first?")) << screen();
  keys({"Enter"});  // Yes
  ASSERT_TRUE(ended_with("0")) << screen();

  ASSERT_EQ(test::run_quelm({"-b", "nodes.qsl", "after.txt"}, folder).status, 0);
  test::expect_right_plate_turned(test::node_list(test::read_file(dir_.file("before.txt"))),
                                  test::node_list(test::read_file(dir_.file("after.txt"))));
}

}  // namespace
}  // namespace quelm
