// The one program-state object: every table and record of a run lives here, reached through
// `state()`. Each subsystem keeps its records in a struct of its own, declared in its folder;
// this header only names them, so that a change of one subsystem's records recompiles only
// the files that use them.
//
// `reset_state()` replaces the whole state by a default one (tests start from it).
#pragma once

#include <memory>

namespace quelm {

namespace io {
class UnitTable;
struct DirSearch;
struct FileDirTable;
}  // namespace io
namespace msk {
struct LunPool;
struct MskState;
}  // namespace msk
namespace platform {
struct ConsoleState;
struct TtyRestore;
}  // namespace platform
namespace app {
struct StartupState;
}  // namespace app
namespace calc {
struct ControlState;
struct McSplineStore;
}  // namespace calc
namespace qsl {
struct QslState;
struct NumericHelperState;
}  // namespace qsl
namespace model {
struct ModelDb;
struct McKeyCurves;
struct McCurveData;
}  // namespace model
namespace grf {
struct GrfState;
}  // namespace grf
namespace ui {
struct ViewState;
}  // namespace ui

struct ProgramState {
  ProgramState();
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // File layer: the units connected to files.
  std::unique_ptr<io::UnitTable> units;
  // The single directory search of `findfile`.
  std::unique_ptr<io::DirSearch> dir_search;
  // The input and output directory of every file kind.
  std::unique_ptr<io::FileDirTable> file_dir_table;
  // Unit numbers 99 down to 60 handed out to the program's files.
  std::unique_ptr<msk::LunPool> msk_lun_pool;
  // The terminal modes to give back (read by signal handlers).
  std::unique_ptr<platform::TtyRestore> tty;
  // The console screen emulator and its terminal.
  std::unique_ptr<platform::ConsoleState> console;
  // The mask library.
  std::unique_ptr<msk::MskState> msk;
  // Calculation control: coordinate system, problem type, control words.
  std::unique_ptr<calc::ControlState> control;
  // What the program entry keeps of its start: arguments, start directory, run mode.
  std::unique_ptr<app::StartupState> startup;
  // The script runtime: the Lua state, its run state, log and journal.
  std::unique_ptr<qsl::QslState> qsl;
  // The running values of the script layer's numeric helpers.
  std::unique_ptr<qsl::NumericHelperState> qsl_numeric;
  // The model database: tables, link pools, counters.
  std::unique_ptr<model::ModelDb> model_db;
  // The magnetisation curves read for the calculation, per curve key.
  std::unique_ptr<model::McKeyCurves> mc_key_curves;
  // The magnetisation-curve file being worked on.
  std::unique_ptr<model::McCurveData> mc_curve_data;
  // The reluctivity splines of the curves (curve keys and the working curve).
  std::unique_ptr<calc::McSplineStore> mc_spline_store;
  // Graphics kernel: current window, model view window.
  std::unique_ptr<grf::GrfState> grf;
  // Model drawing and view: graphics on, colours, drawing parameters, pick distance.
  std::unique_ptr<ui::ViewState> view;
};

// The state of this run.
ProgramState& state();

// Replaces the state of this run by the default state; everything connected is closed.
void reset_state();

}  // namespace quelm
