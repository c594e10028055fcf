// Assembly of the magnetostatic vector-potential system from the solution's element list.
//
// The first pass (`ele_sys_it`) forms the geometric element matrices and sources, keeps them
// in list order (types 1 and 2 in memory, types 3 and 4 in the element-matrix scratch file)
// and assembles them scaled by each element's reluctivity nu' = nu_r nu0 / l (l the relative
// length of its superelement). Every later pass (`ele_sys_nonlin`) takes the reluctivity from
// the element's magnetisation curve at its present flux density, relaxes it, and assembles the
// kept matrices in residual (Newton) form with the tangent term, or in direct form. Both hand
// every entry to the sparse system through `add_sys_entry`, whose next free slot is NELO.
#pragma once

#include <span>

#include "base/status.h"
#include "calc/solver/sparse_store.h"

namespace quelm::calc {

// Control values of the first pass. Both passes run in the model's coordinate system, which
// is 0 (x-y) or 1 (r-z) while they run: a polar model is solved in x-y.
struct LinearPassControls {
  float temp_factor = 1.0f;  // magnet temperature factor T
};

// Control values of a nonlinear pass.
struct NonlinPassControls {
  int pass = 0;              // pass counter of the iteration
  int form = 0;              // 0 residual form (the solution is a correction), else direct form
  float relax_fact = 0.2f;   // relaxation of the reluctivity
  int elem_corr = 1;         // 0 switches the tangent term off
  float allow_demagn = 0.0f; // 1: magnets may demagnetise and turn toward the field
  float temp_factor = 1.0f;  // magnet temperature factor T
  int threads = 0;           // threads of the element blocks; 0: `solution_threads()`, at
                             // most one per 64 blocks of 256 elements
  bool product = true;       // false: every pass hands its entries over one by one (the same
                             // system as the kept product of the passes in direct form)
};

// Status of a degenerate element in the first pass, of a missing magnet curve in a later one.
inline constexpr int kAssemblyDegenerate = 1;
inline constexpr int kAssemblyMagnetCurve = 1;

// First pass: status 0, 1 (a degenerate element: it is drawn and not assembled, all others
// are still computed and kept) or 2 (the store is full; returned at once).
Status ele_sys_it_with(const LinearPassControls& c, SysStoreIt& store, std::span<double> rhs);

// A later pass: status 0, 1 (a magnet curve is missing; kept to the end of the pass) or 2
// (store full). mu_max and mu_min receive the range of relative permeability met; `change`
// the change measure of the pass (sum |1/nu_old - mu| over sum 0.8 (mu_max + mu_min) + 1), valid
// when status is 0; `curve_change`, when given, the mean over the same elements of the relative
// change |mu_curve / mu_old - 1| that the curves' permeability at the pass's field (unrelaxed)
// would make: how far the reluctivities are from their curves, whatever the relaxation and
// however few elements are still off (0 when no element was counted).
Status ele_sys_nonlin_with(const NonlinPassControls& c, SysStoreIt& store, std::span<double> rhs,
                           float& mu_max, float& mu_min, float& change,
                           float* curve_change = nullptr);

// Keeps the threads of the nonlinear passes' element blocks from one pass to the next while it
// lives (the levels of passes of one solution), so that a pass does not wait for threads to
// start and end. The outermost scope ends them: nothing may fork while one lives.
class PassThreadsScope {
 public:
  PassThreadsScope();
  ~PassThreadsScope();
  PassThreadsScope(const PassThreadsScope&) = delete;
  PassThreadsScope& operator=(const PassThreadsScope&) = delete;

 private:
  bool owner_ = false;
};

// The passes with the control values of the program state: the magnet temperature factor of
// `magnet_defaults`; the pass counter, the form (`subst_flag`) and the tangent-term switch
// (`extra_terms`) of `nonlin_state`; `relax_fact`; `allow_demagn`. A successful nonlinear pass
// moves the change measure of `nonlin_state` (`norm` to `norm_prev`, the new measure, or half
// the former one when it is below 1e-20, to `norm`) and sets its stopping measure
// (`curve_change`, the unrelaxed change, likewise).
Status ele_sys_it(SysStoreIt& store, std::span<double> rhs);
Status ele_sys_nonlin(SysStoreIt& store, std::span<double> rhs, float& mu_max, float& mu_min);

}  // namespace quelm::calc
