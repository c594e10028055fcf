#include "qsl/backends/lua_join_models.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/draw/dxf_capture.h"
#include "model/templates/cad_param_table.h"
#include "model/regions/boundary_chains.h"
#include "model/regions/magnet_scan.h"
#include "qsl/backends/lua_model_files.h"

namespace quelm::qsl {

namespace {

// Whether a template of the part was run on the model: the stator templates record themselves
// in history slot 1, the rotor templates in slot 2.
bool part_built(int slot) { return state().model.cad_history->slot(slot).group > 0; }

}  // namespace

void join_stator_rotor(int& status, std::string& message, int len) {
  const auto say = [&](std::string_view text) {
    message = blank_pad(text, static_cast<std::size_t>(std::max(len, 0)));
  };
  if (control().ndchn_with_nodes == 0) {
    // A drawing that could not be written whole is no export: the command's error (the writer
    // has named the file and the reason), not the end of a capture.
    const bool whole = model::dxfconv_close();
    status = whole ? kDxfCaptureStatus : kJoinDxfFailed;
    say(whole ? kTextDxfExportCompleted : kTextDxfExportFailed);
    return;
  }
  if (status > 0) {
    status = kJoinNoModel;
    say(kTextModelNotDefined);
    return;
  }
  model::TplGeomState& tpl = model::ndchn_state().tpl;
  const bool stator = part_built(1), rotor = part_built(2);
  const int chains = model::get_numnc();
  if (tpl.stator_rotor_present[0] == 0 || tpl.stator_rotor_present[1] == 0) {
    // Not made by a stator and a rotor template: the join searches the boundary loops.
    for (int k = 0; k < 4; ++k) {
      tpl.airgap_corners.px(k) = 0.0f;
      tpl.airgap_corners.py(k) = 0.0f;
    }
    int found = 0, scan_status = 0;
    model::scan_se_magnets(found, scan_status);
  }
  status = 0;
  std::string turned;
  model::join_airgap_models(message, status, len, state().calc.fe_contr->el_order_ag, &turned);
  if (status != 0) return;
  if (!turned.empty()) {
    status = kJoinRotorTurned;
    say(turned);
  } else if (stator != rotor && model::get_numnc() == chains) {
    // One part built by a template and nothing laid across the gap: there was no other part.
    status = kJoinOnePartOnly;
    say(stator ? kTextStatorAlone : kTextRotorAlone);
  }

  int ok = 1, count = 0;
  std::vector<std::int32_t> keys, codes;
  model::chk_boundary_chains(ok, count, keys, codes, 1);
  if (ok == 0) {
    status = kJoinOneSidedChains;
    say(kTextRedChainsNoMesh);
  }
  int bcond_status = 0;
  if (model::chk_bcond_nodes(bcond_status) == 0) {
    if (bcond_status == 1) {
      status = kJoinBcondIncomplete;
      say(kTextNoBoundaryConditions);
    } else if (bcond_status == 2) {
      status = kJoinBcondIncomplete;
      say(kTextNoZeroPotential);
    }
  }
}

}  // namespace quelm::qsl
