// The set-up records of a time-stepping run: the system dimensions, the sliding interface and
// its links per skew slice, the winding groups, the circuit windings with their coupling
// entries and resistances, the couplings of the current formulation, the element-matrix cache
// of the step and the right-hand side of the direct step. Record held by
// `ts_state`; a run builds it at its set-up and the steps read it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "calc/solver/eigen_bridge.h"
#include "model/db/model_db.h"
#include "ts/slide_interface.h"
#include "ts/slide_links.h"

namespace quelm::ts {

struct TsTripletLists;
struct TsDcurCarry;
struct TsDirectSolver;
// Releases the direct solver record (ts_direct_solve.cpp, where it is complete).
struct TsDirectSolverDeleter {
  void operator()(TsDirectSolver* p) const;
};
struct TsSysStore;

// Winding-group positions and windings per position of the time stepping.
inline constexpr int kTsGroupSlots = 100;
inline constexpr int kTsGroupWindings = 200;
// Values of the element-matrix cache (70000 elements of four nodes, 14 values each).
inline constexpr int kTsElematStoreSize = 980000;

// `sys_dims` of the time stepping.
struct TsDims {
  int elements = 0;      // listed elements
  int n_node = 0;        // node equations of one slice
  int n_unknown = 0;     // unknowns of the first block
  int winding_unknowns = 0;
  int cond_windings = 0;  // massive conductors (current formulation)
  int bar_unknowns = 0;
  int further = 0;        // unknowns after the node equations (current formulation)
  int last_cond = 0;      // n_node + massive conductors
};

// The winding groups: position p = 1 .. 100 at index p - 1; the windings of a position in
// circuit order at `wdg[(k - 1) * 100 + p - 1]`, k = 1 .. 200.
struct TsGroups {
  std::array<int, kTsGroupSlots> list{};  // group keys, -1 ends the list
  std::array<int, kTsGroupSlots> type{};  // 0 open, 1 star, 2 cage
  std::array<int, kTsGroupSlots> nwdg{};
  std::vector<int> wdg = std::vector<int>(kTsGroupSlots * kTsGroupWindings, 0);
  int extra_eq = 0;  // +2 per cage, -1 per voltage-fed star or cage

  int& at(int p, int k) {
    return wdg[static_cast<std::size_t>((k - 1) * kTsGroupSlots + (p - 1))];
  }
  int at(int p, int k) const {
    return wdg[static_cast<std::size_t>((k - 1) * kTsGroupSlots + (p - 1))];
  }
};

// A circuit winding of the vector-potential formulation: key and conductor kind (of its first
// subregion). Circuit i (from 1) owns the unknowns N S + 3i - 2 .. N S + 3i.
struct TsCircuitWdg {
  int key = 0;
  int kind = 0;
};

// One coupling entry: node, coefficient, winding and its kind.
struct TsCoupling {
  int node = 0;
  double coef = 0.0;
  int wdg = 0;
  int kind = 0;
};

// A row of the source-region lists: winding key, kind and winding word.
struct TsSourceRow {
  int key = 0;
  int kind = 0;
  int word = 0;
};

// The couplings of the current formulation: one compressed row per flux- or voltage-fed
// winding, and the bar elements of voltage-fed bars.
struct TsDcurCoupling {
  std::vector<int> row_end;  // one past the last entry of each row (1-based positions)
  std::vector<int> node;
  std::vector<double> coef;
  std::vector<int> tag;  // 0 wire; bars: the element index within the winding (from 1)
  // By winding key: first bar element index - 1 (-1 none), bar elements, total bar area.
  std::vector<int> first_ele = std::vector<int>(model::kMaxWindings + 1, -1);
  std::vector<int> ele_count = std::vector<int>(model::kMaxWindings + 1, 0);
  std::vector<double> total_area = std::vector<double>(model::kMaxWindings + 1, 0.0);
  std::vector<double> ele_area;  // by running bar-element index (from 1, at index - 1)
  // By running bar-element index as ele_area: the element's turn length over the mean turn
  // length of its bar (weighed by the elements' areas); 1 in a plane model, r / r_m in r-z.
  std::vector<double> ele_length;
  int extra_unknowns = 0;        // sum of (bar elements - 1)
};

// The vectors of the direct step (unknown i at index i - 1): the solution at the start of the
// step, the predictor, the iterate of the nonlinear passes; and the winding currents of the
// step and of the step before (by winding key).
struct TsDirectWork {
  std::vector<double> x_old, x_pred, x_it;
  std::vector<float> i_now, i_before;
  // The parts of a step's system that its passes share: the circuit entries of list A and the
  // right-hand side (C + D / dt) x_old with the sources.
  std::vector<calc::RealTriplet> circuit_left;
  std::vector<double> f_step;
  // The step continues the field of an accepted step (not a first solve from the model's
  // reluctivities or from zero): its heavily saturated iron relaxes as late passes do.
  bool continued = false;
  // The change of the last nonlinear assembly without its relaxation: the sum over the updated
  // elements of |1/nu_old - 1/nu_curve| over the normalising sum of the relaxed change, the
  // measure the step's convergence test compares with `maxcop`.
  float settle = 1.0f;
};

struct TsSystem {
  TsSystem();
  ~TsSystem();
  TsSystem(const TsSystem&) = delete;
  TsSystem& operator=(const TsSystem&) = delete;

  TsDims dims;
  SlideInterface slide;
  std::vector<SlideLinks> links;  // one per skew slice
  TsGroups groups;
  // Circuits of the vector-potential formulation, their coupling entries and the DC
  // resistance of every winding (by key).
  std::vector<TsCircuitWdg> circuits;
  std::vector<TsCoupling> coupling;
  std::vector<double> wdg_resist = std::vector<double>(model::kMaxWindings + 1, 0.0);
  // Resistances of the current formulation (by key): of the winding, of a voltage-fed bar
  // winding's first bar.
  std::vector<float> r_w = std::vector<float>(model::kMaxWindings + 1, 0.0f);
  std::vector<float> r1bar = std::vector<float>(model::kMaxWindings + 1, 0.0f);
  // The source-region lists of the current formulation and its couplings.
  std::vector<TsSourceRow> source_rows;
  // The subregions of the massive conductors (current-fed bars) of the current formulation, in
  // the order of their unknowns after the node equations.
  std::vector<int> massive_sr;
  TsDcurCoupling dcur;
  // The element-matrix cache of the step (types 1 and 2) and the right-hand side f.
  std::vector<double> elemat_store;
  std::vector<double> f;
  TsDirectWork work;
  // The four entry lists of the direct step (made on first use).
  std::unique_ptr<TsTripletLists> triplets;
  // The winding state the current formulation carries from step to step (made by its run).
  std::unique_ptr<TsDcurCarry> dcur_carry;
  // The direct solvers of the step with their kept analyses (made on first use).
  std::unique_ptr<TsDirectSolver, TsDirectSolverDeleter> direct;
  // The linked store of the own iterative step (made on first use).
  std::unique_ptr<TsSysStore> it_store;
};

TsSystem& ts_system();

}  // namespace quelm::ts
