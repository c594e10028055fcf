/*
 * Prepares a model for a magnetostatic run in a fixed order: scan the superelements, read the
 * curves if the scan found the model nonlinear, then check the outer chains and the boundary
 * conditions. Unreadable curves end it before both checks. Results go three ways: the returned
 * status, the two messages, and the iteration limit and validity flags in the shared state.
 */
#include "calc/magstat/curve_loading.h"

#include <cstdint>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "calc/solver/solver_control.h"
#include "calc/magstat/static_field_state.h"
#include "model/regions/boundary_chains.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/mesh/mesh_settings.h"
#include "model/materials/punch_zones.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kMessageLength = 60;
constexpr int kNonlinearPasses = 300;

void put(std::string& target, std::string_view text) { target = blank_pad(text, kMessageLength); }

// The punching-zone table once, for the first soft-iron curve with several sub-curves.
void punch_zones_if_needed() {
  const model::McTable& t = model::db().mc_table;
  for (int key = 1; key <= model::kMaxCurves; ++key) {
    if (!t.in_use(key)) continue;
    const model::McKeyEntry* e = model::mc_key_curves().key(key);
    if (e == nullptr) continue;
    // A curve with a single sub-curve needs no zone table, as there is nothing to choose between.
    if ((e->kind == 1 || e->kind == -1) && e->ncurv > 1) {
      model::calc_punch_zones();
      return;
    }
  }
}

}  // namespace

Status load_mc_for_calc(std::string& curve_msg, std::string& check_msg) {
  int status = 0;
  // Too small a model leaves both messages and the shared flags as they were.
  if (model::get_numse() < 2) return status;
  ControlState& c = control();
  SolverControl& sc = *state().calc.solver;
  StaticFieldState& sf = static_field();
  model::scan_se_word3();
  model::calc_model_extents();
  sc.maxit = 1;
  if (c.nonlin_flag != 0) {
    int st = 0;
    std::string message;
    model::read_mc_file(st, message, static_cast<int>(kMessageLength));
    // Set on success too, so check_msg holds the reader's text until a later check replaces it.
    put(check_msg, message);
    if (st > 0) {
      if (st == model::kMcNoRecords) {
        put(curve_msg, "Load B(H)-files in dir  or  Define B(H)-Material at SE drawn");
      } else if (st == model::kMcMissing) {
        put(curve_msg, "Define B(H)-Materials at SE in red with \"Material Constants\"");
      }
      status = kCurvesNotLoaded;
      sc.maxit = 1;
      // The chain check is skipped on this path, so an earlier result of it must not remain.
      sf.bnd_chain_ok = 1;
      return status;
    }
    sc.maxit = kNonlinearPasses;
    status = 0;
    model::set_mc_loaded_flag(1);
    punch_zones_if_needed();
  }
  sf.bnd_chain_ok = 1;

  int count = 0;
  std::vector<std::int32_t> keys, codes;
  model::chk_boundary_chains(sf.bnd_chain_ok, count, keys, codes, 0);
  if (sf.bnd_chain_ok == 0) put(check_msg, "Red ndchns have no mesh on one side boundary-conditions set ");
  int bc_status = 0;
  model::chk_bcond_nodes(bc_status);
  if (bc_status == 1 || bc_status == 2) {
    status = kBcondUnusable;
    // Takes the place of a chain warning written just above, since this result stops the
    // calculation.
    put(check_msg, bc_status == 1 ? model::kTextNoBoundaryConditions
                                  : model::kTextZeroPotentialMissing);
    model::mesh_settings().bcond_valid = 0;
  }
  return status;
}

}  // namespace quelm::calc
