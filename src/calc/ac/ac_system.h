// The complex system of a time-harmonic field solution: its unknowns (node potentials,
// massive-conductor unknowns, winding currents), the entry point of every complex entry, the
// element part with constraints and conductor coupling, the winding rows, the right-hand side
// of the conductors and the hand-back of the solution into the model.
//
// Unknowns, numbered from 1: node equations 1 .. n_node (from `set_bc_nodes`), conductor
// unknowns n_node + 1 .. n_node + n_cond (one per bar subregion fed by current whose
// superelements all conduct; the unknown is the driving field u of J = sigma (-j omega A + u),
// its row the conductor current divided by j omega), winding unknowns after them (one per
// flux- or voltage-fed winding of the coupled-winding list; the unknown is the winding current).
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "calc/ac/ac_element_matrix.h"

namespace quelm::calc {

// Outcomes of the element part.
inline constexpr int kAcEleFailed = 1;     // bad element or element type 5
inline constexpr int kAcStoreFull = 2;     // more unknowns, conductors or elements than allowed
inline constexpr int kAcMagnetFreq = 3;    // magnetised element at a frequency

// Limits of a time-harmonic solution.
inline constexpr int kAcMaxUnknowns = 80000;
inline constexpr int kAcMaxConductors = 1000;
inline constexpr int kAcMaxElements = 70000;

// A massive conductor: its subregion, the winding of the subregion and the winding's mode word.
struct AcConductor {
  int sr = 0;
  int wb = 0;
  int mode = 0;
};

// What pass 1 found of one listed element (its arrays go to the element-matrix work file, and
// these attributes tell the later passes which blocks to read back).
struct AcEleRecord {
  bool moving = false;  // conducting and moving: a motion block follows
  bool bar = false;     // massive-conductor kind: a conductor block follows
  int cond_index = 0;  // conductor index of the element's subregion (kind 3), else 0
  bool magnet = false;
  bool xy_form = false;  // a polar element near the centre, integrated in x-y
};

// What the entries of an assembly do: go into the system (a full pass), go into the system and
// take their product with the present solution off the right-hand side (a correction pass:
// the right-hand side is the residual), or only the latter (a post-iteration step on the
// factors of the last pass).
enum class AcAssembly { kSystem, kSystemAndResidual, kResidual };

struct AcSystem {
  int n_node = 0, n_cond = 0, n_wdg = 0;
  std::vector<int> elements;  // the listed elements, in the order of every element loop
  std::vector<AcConductor> conductors;
  std::vector<float> rhs_re, rhs_im;  // n_total, the solution after a solve
  // Given-potential terms of the conductor rows (moved to their right-hand side).
  std::vector<std::complex<double>> cond_fixed;
  std::vector<AcEleRecord> records;  // by position in `elements`, set in pass 1
  bool eddy = false;    // field_freq > 0
  bool moving = false;  // some conducting element moves
  int store_flag = 0;   // 2 once the own store ran full during an assembly
  AcAssembly assembly = AcAssembly::kSystem;
  // The present solution by unknown, in double precision (the model keeps single precision),
  // and the right-hand side of a residual assembly in double precision; its conductor entries
  // are the conductor accumulators (the row products of the conductor rows).
  std::vector<std::complex<double>> x, resid;
  // The real system of the motion solution at zero frequency: entries go to the real LU or the
  // real own store (their real parts; the imaginary parts are zero there).
  bool real_system = false;
  [[nodiscard]] int total() const { return n_node + n_cond + n_wdg; }
  // The angular frequency of the conductor and winding rows: `field_freq`, but 0 in the real
  // system, whose rows are those of zero frequency also when the motion solution runs at a
  // frequency of up to 0.001 rad/s.
  double row_freq() const;
  bool residual() const { return assembly != AcAssembly::kSystem; }
  void clear_rhs();
  // Adds `v` to the right-hand side of unknown `row` (from 1).
  void add_rhs(int row, std::complex<double> v);
};

// `c_add_sys_entry`: one complex entry (row, column from 1) into the system of the solver in
// use: the sparse LU's triplets (direct solver) or the own linked store, whose running full
// sets `s.store_flag` to 2. A residual assembly takes the entry times the present solution off
// the right-hand side of the row instead (or as well).
void c_add_sys_entry(AcSystem& s, int row, int col, double re, double im);

// `c_number_eqs`: numbers the node equations and lists the elements (`set_bc_nodes`); status
// kAcStoreFull beyond the element or unknown limits.
[[nodiscard]] int c_number_eqs(AcSystem& s);

// `get_cond_windings`: the massive conductors after the node equations; every subregion gets
// its conductor index (0 for all others) in its conductor field. Returns kAcStoreFull beyond
// 1000 conductors, else 0.
[[nodiscard]] int get_cond_windings(AcSystem& s);

// `c_set_wdg_sources`: the flux- and voltage-fed windings with their coupling rows; their
// currents start from 0.
void c_set_wdg_sources(AcSystem& s);

// `c_ele_sys_first`: the element part of the system; pass 1 integrates the elements and writes
// their arrays to the element-matrix work file, later passes read them back (each pass after
// a rewind). Returns 0 or one of the outcomes above.
[[nodiscard]] int c_ele_sys_first(int pass, AcSystem& s);

// `c_wdg_coupling`: the rows of the winding unknowns, U = j omega Psi + (R + j omega L) I for a
// voltage-fed winding and Psi + (R + j omega L) I / (j omega) = Psi0 for a flux-fed one, with
// R and L (henries) the winding's external resistance and inductance.
void c_wdg_coupling(AcSystem& s);

// `c_wdg_current_rhs`: the winding rows' part of the residual of the present solution (the
// coupling with the winding currents on the node rows, the rest of each winding row).
void c_wdg_current_rhs(AcSystem& s);

// `c_postiter_rhs`: the residual of the present solution with the present reluctivities from
// the element arrays on the work file (element part, conductor accumulators) and the winding
// rows, into the right-hand side; `c_vp_norm` completes the conductor rows.
[[nodiscard]] int c_postiter_rhs(AcSystem& s);

// `c_vp_norm`: writes the conductor rows' right-hand side, direction x subregion current /
// (j omega) less their given-potential terms (a residual assembly: less the accumulated row
// products as well), and returns the squared norm of the right-hand side (the conductor
// currents counted before the division).
double c_vp_norm(AcSystem& s);

// `c_store_solution`: the node and conductor part of the solution into the present solution
// (mode 0 replaces it, mode 1 adds the correction), the node potentials (periodic partners with
// their sign) and the conductor unknowns of the subregions. Returns the relative change of the
// potentials in mode 1, 1e-20 in mode 0.
float c_store_solution(AcSystem& s, int mode = 0);

// `c_update_wdg_currents`: the winding part of the solution into the winding currents (mode 0
// the whole current, mode 1 a correction); returns the sum of the changes over the sum of the
// previous currents (the plain sum when they were 0; 0 without windings).
float c_update_wdg_currents(AcSystem& s, int mode = 0);

}  // namespace quelm::calc
