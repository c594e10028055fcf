// GWStator_auto end to end: `quelm -b` builds the 12-slot surface-magnet motor from the
// templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models) and saves it; the saved model
// is loaded and the dispatcher's row "GWStator_auto" runs on it in batch, with the four radii
// given: the fundamental-wave stator takes the slotted one's place, and the protocol, the factor
// table and the macro input copy are written beside the model; the same machine whole, with
// all its poles in the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/template/gws/gwstator_auto.h"
#include "calc/ident/template/gws_table.h"
#include "example_runs.h"
#include "gws_motor_script.h"
#include "model/transform/message_log.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::test {
namespace gws_stator_dispatch_test {

namespace {

// Builds the machine of `script` with `quelm -b`, saves it, gives it a design file of 285 lines
// and loads the saved model into this process, in the folder of `dir`.
void load_built_machine(ScratchDir& dir, const std::string& script) {
  const ExampleRun built = run_script(dir, "gws_motor.qsl", script);
  ASSERT_EQ(built.result.status, 0) << built.result.err << built.log;
  ASSERT_TRUE(std::filesystem::exists(dir.file("gws_motor.I7"))) << built.log;
  std::string macro;
  for (int i = 1; i <= 285; ++i) macro += "line " + std::to_string(i) + "\n";
  write_file(dir.file("MAKRO_AUTO.dat"), macro);
  write_file(dir.file("load.qsl"), "exit_on_error = true\nload_model('gws_motor')\n");

  dir.enter();
  qsl::qsl_log_open(1);
  qsl::QslContext& context = qsl::qsl_state().context;
  qsl::qsl_context_create(context);
  ASSERT_EQ(qsl::qsl_run_script(context, dir.file("load.qsl"), {"quelm", "-b", "load.qsl"}), 0)
      << read_file(dir.file("QUELM-QSL.log"));
}

// The machine of kGwsMotorScript whole: all 12 slots and 4 poles in the model.
std::string whole_machine_script() {
  std::string script = kGwsMotorScript;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"m.num_sl_gen = 3 ", "m.num_sl_gen = 12"},
                                 {"m.npols_gen = 1       m.zeroangl = 0        m.cond_shaft = 0",
                                  "m.npols_gen = 4       m.zeroangl = 0        m.cond_shaft = 0"},
                                 {"m.num_slots = 3", "m.num_slots = 12"},
                                 {"m.num_pol_pair = 2 m.npols_gen = 1", "m.num_pol_pair = 2 m.npols_gen = 4"}}) {
    const std::size_t at = script.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) script.replace(at, from.size(), to);
  }
  return script;
}

}  // namespace

TEST(GwsStatorDispatch, TheRowReplacesTheSlottedStatorOfASavedMachineInBatch) {
  ScratchDir dir;
  load_built_machine(dir, kGwsMotorScript);
  if (HasFatalFailure()) return;
  control().batch_mode = 1;
  // GWStator_auto is place (10, 5) of the macro tables.
  int group = 10, entry = 5, ierr = 0;
  ui::TplPar par{33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f, 1.0f, 1.0f, 0.0f};
  ui::TplGpar gpar{};
  ui::TplIpar ipar{4, 1};
  ui::MaskTexts texts;
  ui::makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(calc::gwstator_auto_changed());
  EXPECT_TRUE(calc::model_has_gws_stator());
  // The record holds the GWStator built: bore 35 mm, outer radius 60 % of the way to 65 mm.
  EXPECT_FLOAT_EQ(par[1], 35.0f);
  EXPECT_FLOAT_EQ(par[0], 53.0f);
  const std::string protocol = read_file(dir.file("GWSTAT.LOG"));
  EXPECT_NE(protocol.find(" C_MAG_FEHL = "), std::string::npos) << protocol;
  calc::GwsTable table;
  EXPECT_TRUE(calc::read_gws_table(dir.file("gws_motor.GWS"), table));
  EXPECT_EQ(table.count, 1);
  const std::string copy = read_file(dir.file("MAKRO_AUTO_GW.dat"));
  EXPECT_NE(copy.find("Z75                  M1 ="), std::string::npos);
  reset_state();
}


// The whole machine (all 12 slots and 4 poles in the model): the row counts the pole pitches
// its air-gap ring spans, 4, and takes it as it is when the pitch count says 4 (the substitute
// a whole ring, the magnets' fundamental met), and refuses 1 naming both counts before the
// model changes; neither run is told the row is "Not yet implemented". The count is the
// ring's, not the machine data's: with the machine data at 1 (as in a model built from node
// chains) 1 is refused and 4 runs. The row took the machine data's count: with 1 it built a
// sector stator on the whole rotor, a zero magnet flux and error word 0, and refused 4.
TEST(GwsStatorDispatch, AWholeMachineRunsWithAllItsPolesInTheModel) {
  ScratchDir dir;
  load_built_machine(dir, whole_machine_script());
  if (HasFatalFailure()) return;
  ASSERT_EQ(state().base.machine->npols_gen, 4);
  control().batch_mode = 1;
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  struct Case {
    int machine_poles, pitches, ierr;
    const char* said;  // the last message, "" for any
  };
  constexpr const char* kRefused = " GWStator_auto: 1 pole pitches in the model given, the model has 4";
  for (const Case& c : {Case{4, 1, 1, kRefused}, Case{1, 1, 1, kRefused}, Case{1, 4, 0, ""}}) {
    SCOPED_TRACE(std::to_string(c.machine_poles) + " " + std::to_string(c.pitches));
    state().base.machine->npols_gen = c.machine_poles;
    said.clear();
    int group = 10, entry = 5, ierr = -1;
    ui::TplPar par{33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f, 1.0f, 1.0f, 0.0f};
    ui::TplGpar gpar{};
    ui::TplIpar ipar{4, c.pitches};
    ui::MaskTexts texts;
    ui::makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(calc::gwstator_auto_changed(), c.ierr == 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), std::string("Not yet implemented")), 0);
    if (*c.said != '\0') {
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.back(), c.said);
    }
  }
  // The magnets' fundamental of the substitute is that of the real stator.
  const std::string protocol = read_file(dir.file("GWSTAT.LOG"));
  const std::size_t at = protocol.find(" C_MAG_FEHL = ");
  ASSERT_NE(at, std::string::npos) << protocol;
  EXPECT_LT(std::fabs(std::stod(protocol.substr(at + 14))), 0.5) << protocol.substr(at, 40);
  reset_state();
}
// The whole machine with the machine data of a model built from node chains (1 pole pair, 1
// pole): the row counts the harmonics of the ring in the pole pairs of the pitches on the
// circle it is given, and so finds the magnets' fundamental; a circle count that gives the ring
// no fundamental is refused naming the ring. The row took the machine data's pole pair: zero
// magnet flux, a factor table written and error word 0.
TEST(GwsStatorDispatch, AWholeRingTakesThePolePairsOfItsPitchesOnTheCircle) {
  ScratchDir dir;
  load_built_machine(dir, whole_machine_script());
  if (HasFatalFailure()) return;
  control().batch_mode = 1;
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  struct Case {
    int on_circle, ierr;
    const char* said;  // the last message, "" for any
  };
  for (const Case& c : {Case{2, 1, " GWStator_auto: no fundamental on the air-gap ring at r =  34.250 mm (  2 poles on the circle)"},
                        Case{4, 0, ""}}) {
    SCOPED_TRACE(c.on_circle);
    state().base.machine->num_pol_pair = 1;
    state().base.machine->npols_gen = 1;
    said.clear();
    int group = 10, entry = 5, ierr = -1;
    ui::TplPar par{33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f, 1.0f, 1.0f, 0.0f};
    ui::TplGpar gpar{};
    ui::TplIpar ipar{c.on_circle, c.on_circle};
    ui::MaskTexts texts;
    ui::makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(calc::gwstator_auto_changed(), c.ierr == 0);
    if (*c.said != '\0') {
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.back(), c.said);
    }
  }
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
  // The magnets' fundamental on the ring, and that of the substitute the same.
  const std::string protocol = read_file(dir.file("GWSTAT.LOG"));
  EXPECT_NE(protocol.find(" Pole pairs 1 of the machine data taken as 2: 4 pole pitches on the circle"),
            std::string::npos)
      << protocol;
  const std::size_t mag = protocol.find(" C_MAG1 = ");
  ASSERT_NE(mag, std::string::npos) << protocol;
  EXPECT_GT(std::stod(protocol.substr(mag + 10)), 0.5) << protocol.substr(mag, 40);  // T
  const std::size_t error = protocol.find(" C_MAG_FEHL = ");
  ASSERT_NE(error, std::string::npos) << protocol;
  EXPECT_LT(std::fabs(std::stod(protocol.substr(error + 14))), 0.5) << protocol.substr(error, 40);
  reset_state();
}

}  // namespace gws_stator_dispatch_test
}  // namespace quelm::test
