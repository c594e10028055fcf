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
struct ElematScratch;
}  // namespace io
namespace msk {
struct LunPool;
}  // namespace msk
namespace model {
struct McKeyCurves;
}  // namespace model
namespace grf {
struct GraphWindow;
}  // namespace grf
namespace ui {
struct PunchZones;
}  // namespace ui
namespace calc {
struct SparseState;
struct ElementState;
}  // namespace calc

struct ProgramState {
  ProgramState();
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // File layer: the units connected to files.
  std::unique_ptr<io::UnitTable> units;
  // The single directory search of `findfile`.
  std::unique_ptr<io::DirSearch> dir_search;
  // Unit numbers 99 down to 60 handed out to the program's files.
  std::unique_ptr<msk::LunPool> msk_lun_pool;
  // Sparse systems: stores, triplet lists, kept factorisations, NELO and NEQNS.
  std::unique_ptr<calc::SparseState> sparse;
  // Field-solution element records: element list, kept element matrices, curve splines.
  std::unique_ptr<calc::ElementState> element_state;
  // The magnetisation curves of the curve keys as the calculations use them.
  std::unique_ptr<model::McKeyCurves> mc_key_curves;
  // The element-matrix scratch file of the field solution.
  std::unique_ptr<io::ElematScratch> elemat_scratch;
  // The current window of the graphics kernel.
  std::unique_ptr<grf::GraphWindow> graph_window;
  // Distances of punched iron elements to their punched edges.
  std::unique_ptr<ui::PunchZones> punch_zones;
};

// The state of this run.
ProgramState& state();

// Replaces the state of this run by the default state; everything connected is closed.
void reset_state();

}  // namespace quelm
