/*
 * Prepares a model for the field solution by giving nodes their equation numbers, collecting the
 * elements to be solved and keeping nodes off the axis of r-z models. set_bc_nodes writes the
 * numbers into the node table and keeps the reverse list and the periodic pairs in the shared
 * static field state, while the element list goes to the element state. Both node passes must be
 * complete before the numbers are used, because periodic nodes borrow theirs from a partner.
 * check_node_rco changes only node positions.
 */
#include "calc/magstat/node_numbering.h"

#include <algorithm>
#include <cstdlib>

#include "calc/solver/progress_sink.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/static_field_state.h"
#include "model/db/db_nodes.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"

namespace quelm::calc {

namespace {

constexpr float kMinListedArea = 1e-18f;
constexpr float kNoRadius = 1e34f;
constexpr int kTurnedColour = 1;  // red, as a distorted element of the assembly
constexpr int kMarkColour = 2;
constexpr int kMarkSymbol = 3;

}  // namespace

int set_bc_nodes(int& ele_count, int& nn) {
  model::ModelDb& d = model::db();
  model::NodTable& nt = d.nod_table;
  StaticFieldState& sf = static_field();
  sf.eq_node.clear();
  sf.pairs.clear();

  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    const int code = nt.bc[K];
    if (code == 0) {
      nt.vp_re[K] = 0.0f;
      nt.vp_im[K] = 0.0f;
      sf.eq_node.push_back(k);
      // Equation numbers start at 1, being the list size after the push, so equation q belongs to
      // node eq_node[q - 1]. Number 0 is kept for nodes without an equation.
      nt.sv_pntr[K] = static_cast<std::int32_t>(sf.eq_node.size());
    } else if (model::bcond_class(code) == model::kBcNone) {
      sf.eq_node.push_back(k);
      nt.sv_pntr[K] = static_cast<std::int32_t>(sf.eq_node.size());
    } else {
      nt.sv_pntr[K] = 0;
    }
  }

  // A second pass is needed because a partner may have a higher key than the node that refers to
  // it, and its number must exist before it is copied.
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    const int code = model::bcond_class(nt.bc[K]);
    const int partner = std::abs(nt.per_nd[K]);
    if ((code != 3 && code != 4) || partner == 0) continue;
    const int e = nt.in_range(partner) ? nt.sv_pntr[static_cast<std::size_t>(partner)] : 0;
    nt.sv_pntr[K] = e;
    if (static_cast<int>(sf.pairs.size()) >= kMaxPeriodicPairs) return kPairListFull;
    // The sign carries the kind of periodicity: with the partner at equation 7, code 3 stores -7
    // and code 4 stores 7.
    sf.pairs.push_back({k, code == 3 ? -e : e});
  }

  SolveEleList& list = state().calc.element_state->solve_ele_list;
  list.keys.clear();
  list.areas.clear();
  auto& dnu = state().calc.element_state->dnu_store;
  const model::EleTable& et = d.ele_table;
  int status = 0;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const auto E = static_cast<std::size_t>(e);
    const float area = model::calc_ele_area(et.type[E], e);
    // The loop goes on after a turned element, so that all of them are marked in one run and not
    // just the first.
    if (area < -kMinListedArea && et.sekey[E] != 0) {
      progress().mark_element(e, kTurnedColour);
      status = kTurnedElement;
    }
    // The negated test drops elements of almost no area and also one whose area is NaN.
    if (!(area > kMinListedArea) || et.sekey[E] == 0) continue;
    if (static_cast<int>(list.keys.size()) >= kMaxSolveElements) break;
    list.keys.push_back(e);
    list.areas.push_back(area);
    // Each listed element starts the solution without a stored reluctivity change from an earlier
    // one.
    if (E < dnu.size()) dnu[E] = 0.0f;
  }
  ele_count = list.count();
  nn = static_cast<int>(sf.eq_node.size());
  return status;
}

int check_node_rco(int status) {
  if (control().coord_system != kCoordRz) return status;
  status = 0;
  const model::NodTable& nt = model::db().nod_table;
  float rp = kNoRadius, rm = kNoRadius;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const float r = nt.x[static_cast<std::size_t>(k)];
    // rp becomes the smallest radius above zero, which sets the size of the shift; rm is the
    // smallest of all and shows whether any is negative.
    if (r > 0.0f) rp = std::min(rp, r);
    rm = std::min(rm, r);
  }
  int answer = 2;  // Yes: nodes on the axis move without a question
  if (rm < 0.0f) {
    status = 1;
    answer = 1;
    choice_dialog("Nodes have neg. R-Co, shift to 0", kChoiceNoYes, answer);
  }
  // Without a positive radius there is no length to derive the shift from, so nothing is moved and
  // the status found so far stands.
  if (!(rp < kNoRadius)) return status;
  // With a smallest positive radius of 0.01, t is 0.00999 and the shifted nodes land at
  // 0.00000999, well inside the innermost other node.
  const float t = 0.999f * rp;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    int key = k, bc, per, eq;
    float r, z, vr, vi;
    model::read_nod(model::kByKey, key, 0, bc, per, eq, r, z, vr, vi);
    if (answer == 2) {
      if (r <= 0.0f) {
        model::rewr_nod(key, 0, bc, per, eq, 0.001f * t, z, vr, vi);
        status = 0;
      }
    } else if (r < 0.0f) {
      // After a refusal nothing is moved, not even nodes exactly on the axis; only those with a
      // negative radius are marked.
      progress().mark_point(r, z, kMarkColour, kMarkSymbol);
    }
  }
  return status;
}

}  // namespace quelm::calc
