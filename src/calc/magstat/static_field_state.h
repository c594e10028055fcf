// Records of the static field solution: the numbering of the unknowns of a solution (equation
// to node, periodic pairs), the flux-fed windings coupled into its passes, the words of the
// magnetic field calculation entry and the points of the refinement convergence plot.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/control_state.h"
#include "calc/magstat/nonlin_outcome.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"

namespace quelm::calc {

// Room of the periodic pair list: 35000 pairs (70000 words).
inline constexpr int kMaxPeriodicPairs = 35000;
// Slots of the convergence plot of the refinement levels.
inline constexpr int kConvPlotSlots = 100;
// A refinement stops when more elements than this exist (80 % of the element slots).
inline constexpr int kRefineElementLimit = 56000;

// A periodic node: its key and the signed equation number of its partner (negative for an
// anti-periodic node).
struct PeriodicPair {
  std::int32_t node = 0;
  std::int32_t eq = 0;
};

// A flux-fed winding of the coupled-winding list: key, kind of its first coil side, mode word
// and the end (exclusive, 0-based) of its entries in the coupling list.
struct CoupledWinding {
  std::int32_t key = 0;
  std::int32_t kind = 0;
  std::int32_t mode = 0;
  std::int32_t end = 0;
};

// One entry of the coupling list: how much the potential of the node adds to the flux linkage
// of its winding (turns x direction x shape-function integral / coil-side area).
struct CouplingEntry {
  std::int32_t node = 0;
  double coef = 0.0;
};

struct StaticFieldState {
  // The outcomes of the element blocks of a nonlinear pass, one list per block, kept with their
  // room from pass to pass.
  std::vector<std::vector<NonlinOutcome>> nonlin_outcomes;

  // From `set_bc_nodes`: the node key of equation i at index i - 1, and the periodic pairs.
  std::vector<std::int32_t> eq_node;
  std::vector<PeriodicPair> pairs;

  // From `setup_wdg_coupling`, rebuilt at every pass.
  std::vector<CoupledWinding> windings;
  std::vector<CouplingEntry> coupling;

  // Words of the field calculation entry.
  std::int32_t node_prep_flag = 0;   // 1: `node_bc_arrays` after the passes of each level
  std::int32_t field_calc_done = 0;  // 1 after a static calculation that found field sources
  std::int32_t bnd_chain_ok = 0;     // 1 when the outer boundary chains passed their check

  // The watched element after the last pass: relative permeability and |B|.
  float watch_mu = 1.0f;
  float watch_b = 0.0f;

  // The last run of the refinement driver: levels done and the relative change of the global
  // quantity between the last two levels.
  std::int32_t refine_level = 0;
  float refine_change = 0.0f;

  // Convergence plot: level (x) and change in percent (y) per slot, and the top of the y axis.
  std::array<float, kConvPlotSlots> plot_x{};
  std::array<float, kConvPlotSlots> plot_y{};
  float plot_top = 0.0f;

  // The model as the outermost running work that a close request may end found it
  // (kept_model.h): the database (its storage kept from one work to the next), the solution
  // controls, and the depth of the works running.
  std::unique_ptr<model::ModelDb> kept_db;
  SolverControl kept_solver;
  ControlState kept_control;
  int kept_depth = 0;
};

StaticFieldState& static_field();

}  // namespace quelm::calc
